/*
 * Turns each change to a box into frames and sends them down one path: the put and delete calls
 * end in writeFrames, which stages the change in the keystore, appends through the backend, then
 * commits or cancels. Reads are answered from the keystore. Because every change is an append, a
 * committed write may be followed by a compaction. After close(), reads and writes of entries fail
 * with a KopaError.
 */
#include "boxstore/box_impl.h"

#include "boxstore/frame.h"
#include "boxstore/keystore.h"
#include "boxstore/kopa_error.h"
#include "boxstore/kopa_impl.h"
#include "boxstore/storage_backend_vm.h"

#include <iostream>

namespace kopa {

BoxBaseImpl::BoxBaseImpl(std::string name, KopaImpl& kopa, std::unique_ptr<StorageBackendVm> backend,
                         CompactionStrategy strategy)
    : name_(std::move(name))
    , kopa_(kopa)
    , strategy_(std::move(strategy))
    , backend_(std::move(backend))
    , keystore_(std::make_unique<Keystore>())
{
}

BoxBaseImpl::~BoxBaseImpl() = default;

void BoxBaseImpl::checkOpen() const
{
    if (!open_)
        throw KopaError("Box has already been closed.");
}

void BoxBaseImpl::initialize()
{
    backend_->initialize(kopa_, *keystore_);
}

void BoxBaseImpl::put(const BoxKey& key, BoxValue value)
{
    std::vector<std::pair<BoxKey, BoxValue>> entries;
    entries.emplace_back(key, std::move(value));
    putAll(std::move(entries));
}

void BoxBaseImpl::putAll(std::vector<std::pair<BoxKey, BoxValue>> entries)
{
    checkOpen();
    std::vector<std::shared_ptr<Frame>> frames;
    frames.reserve(entries.size());
    for (auto& [key, value] : entries)
        frames.push_back(std::make_shared<Frame>(Frame::withValue(key, std::move(value))));
    // All entries go down as one batch, so a failed append cancels the whole call and not just one
    // entry.
    writeFrames(std::move(frames));
}

void BoxBaseImpl::deleteKey(const BoxKey& key)
{
    deleteAll({key});
}

void BoxBaseImpl::deleteAll(const std::vector<BoxKey>& keys)
{
    checkOpen();
    std::vector<std::shared_ptr<Frame>> frames;
    for (const auto& key : keys) {
        if (keystore_->containsKey(key))
            frames.push_back(std::make_shared<Frame>(Frame::deletion(key)));
    }
    writeFrames(std::move(frames));
}

void BoxBaseImpl::writeFrames(std::vector<std::shared_ptr<Frame>> frames)
{
    checkOpen();
    // On false the call ends here, with no append, commit or compaction check.
    if (!keystore_->beginTransaction(frames))
        return;
    try {
        backend_->writeFrames(frames);
    } catch (...) {
        // Without this, reads would go on showing a change whose append failed.
        keystore_->cancelTransaction();
        throw;
    }
    // Commit comes before the compaction check, since compact() rewrites the file from the
    // keystore's frames.
    keystore_->commitTransaction();
    performCompactionIfNeeded();
}

void BoxBaseImpl::performCompactionIfNeeded()
{
    // With the default strategy, 61 deleted entries against 400 live ones trigger it (0.1525 >
    // 0.15), while 61 against 500 do not (0.122).
    if (!strategy_(keystore_->length(), keystore_->deletedEntries()))
        return;
    // The write is on disk already: a failed compaction is reported once and tried again
    // after a later write; it never turns the write into a failure.
    try {
        compact();
        compactionFailureReported_ = false;
    } catch (const std::exception& e) {
        if (!compactionFailureReported_)
            std::cerr << "Kopa: compaction of box \"" << name_ << "\" failed, will retry: " << e.what() << std::endl;
        compactionFailureReported_ = true;
    }
}

void BoxBaseImpl::compact()
{
    checkOpen();
    if (keystore_->deletedEntries() == 0)
        return;
    backend_->compact(keystore_->frames());
    // Reset only after the rewrite has succeeded: if the backend throws, the count stays and the
    // strategy can ask again after the next write.
    keystore_->resetDeletedEntries();
}

void BoxBaseImpl::close()
{
    if (!open_)
        return;
    // Cleared before the backend closes, so the box counts as closed even when that throws, and a
    // second close() does nothing.
    open_ = false;
    try {
        backend_->close();
    } catch (...) {
        kopa_.unregisterBox(name_);
        throw;
    }
    // Last: the store may hold the only reference to this box.
    kopa_.unregisterBox(name_);
}

bool BoxBaseImpl::containsKey(const BoxKey& key) const
{
    checkOpen();
    return keystore_->containsKey(key);
}

std::vector<BoxKey> BoxBaseImpl::keys() const
{
    checkOpen();
    return keystore_->getKeys();
}

std::size_t BoxBaseImpl::length() const
{
    checkOpen();
    return keystore_->length();
}

std::size_t BoxBaseImpl::deletedEntries() const
{
    return keystore_->deletedEntries();
}

BoxValue BoxImpl::get(const BoxKey& key) const
{
    checkOpen();
    const auto frame = keystore().get(key);
    return frame ? frame->decodedValue() : BoxValue();
}

std::vector<BoxValue> BoxImpl::values() const
{
    checkOpen();
    return keystore().getValues();
}

} // namespace kopa
