// The in-memory index of one box, with the writes that are applied but not yet on disk.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/box_value.h"
#include "boxstore/frame.h"
#include "boxstore/indexable_skip_list.h"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace kopa {

struct KeyLess {
    bool operator()(const BoxKey& a, const BoxKey& b) const { return defaultKeyComparator(a, b) < 0; }
};

// One write applied to the index and not yet confirmed on disk.
struct KeyTransaction {
    std::vector<BoxKey> added;                                   // keys that got a new value, in frame order
    std::map<BoxKey, std::shared_ptr<Frame>, KeyLess> displaced; // frames this write replaced or removed
};

class Keystore {
public:
    // Applies a frame: a deletion removes the key, a value frame replaces the key's frame.
    // Returns the frame removed or replaced (then the deleted count goes up by one).
    std::shared_ptr<Frame> insert(std::shared_ptr<Frame> frame);
    // Applies frames read from the box file, in file order, as insert would one by one
    // (later frames of a key win, deletions remove it, each frame replaced or removed
    // counts as deleted). An empty index is built in one pass over the sorted keys.
    void load(std::vector<std::shared_ptr<Frame>> frames);

    // Applies the frames and queues them as one transaction; false when nothing changed.
    bool beginTransaction(const std::vector<std::shared_ptr<Frame>>& frames);
    void commitTransaction(); // the oldest pending write reached the disk
    void cancelTransaction(); // the oldest pending write failed: undo it

    std::shared_ptr<Frame> get(const BoxKey& key) const { return index_.get(key); }
    bool containsKey(const BoxKey& key) const { return index_.getNode(key) != nullptr; }
    std::vector<BoxValue> getValues() const;
    std::vector<BoxKey> getKeys() const;
    std::vector<std::shared_ptr<Frame>> frames() const; // live frames in key order
    std::size_t length() const { return index_.length(); }
    std::size_t deletedEntries() const { return deleted_; }
    void resetDeletedEntries() { deleted_ = 0; }
    std::size_t pendingTransactions() const { return pending_.size(); }
    const IndexableSkipList& index() const { return index_; }

private:
    IndexableSkipList index_;
    std::size_t deleted_ = 0;
    std::deque<KeyTransaction> pending_;
};

} // namespace kopa
