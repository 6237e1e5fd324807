/*
 * Applies frames to the ordered index and counts those replaced or removed. Writes become visible
 * before they are on disk: beginTransaction applies them and queues what they displaced, and each
 * queued write is then settled, oldest first, by commitTransaction or cancelTransaction. Those
 * calls must therefore come in the order the writes began. load fills an empty index by sorting
 * once.
 */
#include "boxstore/keystore.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace kopa {

std::shared_ptr<Frame> Keystore::insert(std::shared_ptr<Frame> frame)
{
    // A deletion frame is not stored itself. Deleting an absent key returns null and leaves the
    // count alone.
    std::shared_ptr<Frame> old = frame->deleted ? index_.remove(frame->key) : index_.insert(frame->key, frame);
    if (old)
        ++deleted_;
    return old;
}

namespace {

// A key reduced for sorting: integers by value, texts by their first eight bytes. When
// those differ in a byte that orders the same in UTF-8 and UTF-16 they decide; otherwise
// the keys are compared whole.
struct SortKey {
    std::uint64_t prefix;
    std::uint32_t index; // file order
    bool text;
};

SortKey sortKeyOf(const BoxKey& key, std::uint32_t index)
{
    // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFFFFFFFFFF
    // and 0 becomes 0x8000000000000000.
    if (key.isInt())
        return {static_cast<std::uint64_t>(key.asInt()) ^ (std::uint64_t{1} << 63), index, false};
    const std::string& text = key.asText();
    std::uint64_t prefix = 0;
    // The first byte lands highest and short texts are padded with zeros, so "ab" gives
    // 0x6162000000000000. Equal prefixes do not prove equal texts.
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return {prefix, index, true};
}

// Whether the first differing byte of two text prefixes orders both texts by itself.
bool prefixDecides(std::uint64_t a, std::uint64_t b)
{
    // The prefixes must differ, or the shift would be negative. For "ab" and "ac" the XOR has 15
    // leading zero bits, 15 / 8 is 1, and shift 48 picks the second byte.
    const int shift = 56 - (std::countl_zero(a ^ b) / 8) * 8;
    const auto ba = static_cast<unsigned>(a >> shift) & 0xFFu;
    const auto bb = static_cast<unsigned>(b >> shift) & 0xFFu;
    // Lead bytes of U+E000..U+FFFF against those of supplementary characters sort
    // differently by UTF-16 code units.
    return !(ba >= 0xEE && bb >= 0xEE && (ba >= 0xF0) != (bb >= 0xF0));
}

} // namespace

void Keystore::load(std::vector<std::shared_ptr<Frame>> frames)
{
    if (index_.length() > 0) {
        for (auto& frame : frames)
            insert(std::move(frame));
        return;
    }
    // Sort by key, file order within a key, then keep what the last frame of each key left.
    std::vector<SortKey> order;
    order.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        order.push_back(sortKeyOf(frames[i]->key, static_cast<std::uint32_t>(i)));
    const auto compareKeys = [&frames](const SortKey& a, const SortKey& b) {
        // Integers come before texts, as in defaultKeyComparator. The index searches by that
        // order, so this must agree with it.
        if (a.text != b.text)
            return a.text ? 1 : -1;
        if (a.prefix != b.prefix && (!a.text || prefixDecides(a.prefix, b.prefix)))
            return a.prefix < b.prefix ? -1 : 1;
        if (!a.text)
            return 0;
        return defaultKeyComparator(frames[a.index]->key, frames[b.index]->key);
    };
    std::sort(order.begin(), order.end(), [&](const SortKey& a, const SortKey& b) {
        const int c = compareKeys(a, b);
        // std::sort is not stable, so the index keeps frames of one key in file order.
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<std::shared_ptr<Frame>> live;
    live.reserve(frames.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && compareKeys(order[end], order[i]) == 0)
            ++end;
        bool present = false;
        // Replays one key's frames: value, value, deletion adds 2 to the count and keeps nothing.
        // A deletion with no value before it adds nothing.
        for (std::size_t k = i; k < end; ++k) {
            if (present)
                ++deleted_; // replaced by this frame, or removed by it
            present = !frames[order[k].index]->deleted;
        }
        if (present)
            live.push_back(std::move(frames[order[end - 1].index]));
        i = end;
    }
    index_.buildSorted(std::move(live));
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
    // Happens when the frames only deleted absent keys. Nothing is queued then, so no commit or
    // cancel may follow for it.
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

    // If a later pending write touched the key, the index already shows that write's result, so
    // the old frame becomes what it would restore. With A stored, then B and C written, cancelling
    // B leaves C in place and makes A the frame that cancelling C brings back.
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
        // Goes straight to the index, so undoing does not raise the deleted count.
        if (!handedOn)
            index_.insert(key, frame);
    }

    for (const auto& key : canceled.added) {
        const bool replaced = canceled.displaced.count(key) > 0;
        bool handled = false;
        for (auto& later : pending_) {
            auto it = later.displaced.find(key);
            if (it != later.displaced.end()) {
                // The key did not exist before the cancelled write, so the later write must not
                // restore the cancelled frame. Cancelling that one too then removes the key.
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
    // May decode loaded frames on first use, even though this method is const.
    for (const auto& frame : index_)
        values.push_back(frame->decodedValue());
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

// The pointers are shared with the index, so a change to a frame shows in both.
std::vector<std::shared_ptr<Frame>> Keystore::frames() const
{
    std::vector<std::shared_ptr<Frame>> frames;
    frames.reserve(index_.length());
    for (const auto& frame : index_)
        frames.push_back(frame);
    return frames;
}

} // namespace kopa
