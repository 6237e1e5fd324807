// A box: an ordered map from keys to values, held whole in memory and persisted in one
// encrypted append-only file. Every completed write is on stable storage when it returns.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/box_value.h"
#include "boxstore/compaction_strategy.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kopa {

class KopaImpl;
class Keystore;
class StorageBackendVm;
struct Frame;

class BoxBaseImpl {
public:
    BoxBaseImpl(std::string name, KopaImpl& kopa, std::unique_ptr<StorageBackendVm> backend,
                CompactionStrategy strategy = defaultCompactionStrategy);
    virtual ~BoxBaseImpl();
    BoxBaseImpl(const BoxBaseImpl&) = delete;
    BoxBaseImpl& operator=(const BoxBaseImpl&) = delete;

    const std::string& name() const { return name_; }
    bool isOpen() const { return open_; }

    // Each write changes the index at once and returns once its frames are durable; when
    // the append fails, the change is undone and the error is passed on.
    void put(const BoxKey& key, BoxValue value);
    void putAll(std::vector<std::pair<BoxKey, BoxValue>> entries);
    // Writes a deletion frame only for a key that has an entry.
    void deleteKey(const BoxKey& key);
    void deleteAll(const std::vector<BoxKey>& keys);

    bool containsKey(const BoxKey& key) const;
    std::vector<BoxKey> keys() const;
    std::size_t length() const;
    std::size_t deletedEntries() const;

    // Rewrites the box file without dead frames (only when there are any).
    void compact();
    void close();

    // Loads the box file into the index (run once, by the store, right after opening).
    void initialize();
    StorageBackendVm& backend() { return *backend_; }

protected:
    void checkOpen() const;
    const Keystore& keystore() const { return *keystore_; }

private:
    void writeFrames(std::vector<std::shared_ptr<Frame>> frames);
    void performCompactionIfNeeded();

    std::string name_;
    KopaImpl& kopa_;
    CompactionStrategy strategy_;
    std::unique_ptr<StorageBackendVm> backend_;
    std::unique_ptr<Keystore> keystore_;
    bool open_ = true;
    bool compactionFailureReported_ = false;
};

class BoxImpl : public BoxBaseImpl {
public:
    using BoxBaseImpl::BoxBaseImpl;

    // The value stored under the key (the very object that was put), or an absent value.
    BoxValue get(const BoxKey& key) const;
    // All values in key order: integer keys ascending, then text keys by UTF-16 code units.
    std::vector<BoxValue> values() const;
};

} // namespace kopa
