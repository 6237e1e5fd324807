#include "boxstore/keystore.h"

#include <algorithm>

namespace kopa {

std::shared_ptr<Frame> Keystore::insert(std::shared_ptr<Frame> frame)
{
    std::shared_ptr<Frame> old = frame->deleted ? index_.remove(frame->key) : index_.insert(frame->key, frame);
    if (old)
        ++deleted_;
    return old;
}

bool Keystore::beginTransaction(const std::vector<std::shared_ptr<Frame>>& frames)
{
    KeyTransaction transaction;
    for (const auto& frame : frames) {
        if (!frame->deleted)
            transaction.added.push_back(frame->key);
        if (auto old = insert(frame))
            transaction.displaced[frame->key] = std::move(old);
    }
    if (transaction.added.empty() && transaction.displaced.empty())
        return false;
    pending_.push_back(std::move(transaction));
    return true;
}

void Keystore::commitTransaction()
{
    if (!pending_.empty())
        pending_.pop_front();
}

void Keystore::cancelTransaction()
{
    if (pending_.empty())
        return;
    KeyTransaction canceled = std::move(pending_.front());
    pending_.pop_front();

    for (auto& [key, frame] : canceled.displaced) {
        bool handedOn = false;
        for (auto& later : pending_) {
            const bool laterAdded = std::find(later.added.begin(), later.added.end(), key) != later.added.end();
            if (later.displaced.count(key) || laterAdded) {
                later.displaced[key] = frame;
                handedOn = true;
                break;
            }
        }
        if (!handedOn)
            index_.insert(key, frame);
    }

    for (const auto& key : canceled.added) {
        const bool replaced = canceled.displaced.count(key) > 0;
        bool handled = false;
        for (auto& later : pending_) {
            auto it = later.displaced.find(key);
            if (it != later.displaced.end()) {
                if (!replaced)
                    later.displaced.erase(it);
                handled = true;
                break;
            }
            if (std::find(later.added.begin(), later.added.end(), key) != later.added.end()) {
                handled = true;
                break;
            }
        }
        if (!handled && !replaced)
            index_.remove(key);
    }
}

std::vector<BoxValue> Keystore::getValues() const
{
    std::vector<BoxValue> values;
    values.reserve(index_.length());
    for (const auto& frame : index_)
        values.push_back(frame->value);
    return values;
}

std::vector<BoxKey> Keystore::getKeys() const
{
    std::vector<BoxKey> keys;
    keys.reserve(index_.length());
    for (const auto& frame : index_)
        keys.push_back(frame->key);
    return keys;
}

std::vector<std::shared_ptr<Frame>> Keystore::frames() const
{
    std::vector<std::shared_ptr<Frame>> frames;
    frames.reserve(index_.length());
    for (const auto& frame : index_)
        frames.push_back(frame);
    return frames;
}

} // namespace kopa
