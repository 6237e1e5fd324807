/*
 * Looks up the list's keys in its box once, on first use, and serves later calls from the stored
 * result.
 */
#include "boxstore/kopa_list_impl.h"

#include "boxstore/kopa_error.h"
#include "boxstore/kopa_impl.h"

namespace kopa {

KopaListImpl::KopaListImpl(std::string boxName, std::vector<BoxKey> keys, KopaImpl* kopa)
    : boxName_(std::move(boxName))
    , keys_(std::move(keys))
    , kopa_(kopa)
{
}

void KopaListImpl::resolve()
{
    // Set even when no key was found, so an empty result is not looked up again.
    if (presentKeys_)
        return;
    if (!kopa_ || !kopa_->isBoxOpen(boxName_))
        throw KopaError("To use this list, you have to open the box \"" + boxName_ + "\" first.");
    const auto box = kopa_->box(boxName_);
    std::vector<BoxKey> present;
    for (const auto& key : keys_) {
        // Absent keys are skipped in both vectors, which keeps them parallel: keys a, b, c without
        // b give a, c and their two values.
        if (box->containsKey(key)) {
            present.push_back(key);
            values_.push_back(box->get(key));
        }
    }
    presentKeys_ = std::move(present);
}

std::vector<BoxKey> KopaListImpl::presentKeys()
{
    resolve();
    return *presentKeys_;
}

const std::vector<BoxValue>& KopaListImpl::resolved()
{
    resolve();
    return values_;
}

} // namespace kopa
