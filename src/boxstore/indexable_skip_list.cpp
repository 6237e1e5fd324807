/*
 * Keeps frames ordered by key in linked levels: level 0 links every node, and higher levels skip
 * ahead, so a search starts at the top and drops down. The head is not a node; a null node pointer
 * stands for it, and forward() turns either into its array of links. Changes work by finding the
 * last node before the key on each level and relinking from there.
 */
#include "boxstore/indexable_skip_list.h"

#include <algorithm>
#include <new>

namespace kopa {

IndexableSkipList::IndexableSkipList()
    : random_(std::random_device{}())
{
}

IndexableSkipList::~IndexableSkipList()
{
    // Level 0 reaches each node once. The successor is read before the node is freed.
    Node* node = head_.next[0];
    while (node) {
        Node* next = node->next[0];
        destroyNode(node);
        node = next;
    }
}

auto IndexableSkipList::makeNode(const BoxKey& key, std::shared_ptr<Frame> frame, int levels) -> Node*
{
    // The links start right after the node, so its size must keep them aligned for pointers.
    static_assert(sizeof(Node) % alignof(Node*) == 0);
    void* memory = ::operator new(sizeof(Node) + sizeof(Node*) * static_cast<std::size_t>(levels));
    auto** links = reinterpret_cast<Node**>(static_cast<unsigned char*>(memory) + sizeof(Node));
    std::fill(links, links + levels, nullptr);
    // Copying the key may throw, and the raw memory has no owner yet.
    try {
        return new (memory) Node{key, std::move(frame), levels, links};
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

void IndexableSkipList::destroyNode(Node* node)
{
    node->~Node();
    ::operator delete(node);
}

auto IndexableSkipList::forward(Node* node) const -> Node* const*
{
    return node ? node->next : head_.next.data();
}

auto IndexableSkipList::forward(Node* node) -> Node**
{
    return node ? node->next : head_.next.data();
}

// Each further level has half the chance of the one before, but the list grows by one level at
// most: at height 3, a draw of 7 raises the height to 4 and returns 4. This changes height_, so
// insert saves the old height first.
int IndexableSkipList::randomLevel()
{
    int level = 1;
    while (level < kMaxHeight && (random_() & 1u) != 0)
        ++level;
    if (level > height_) {
        ++height_;
        level = height_;
    }
    return level;
}

IndexableSkipList::Node* IndexableSkipList::getNode(const BoxKey& key) const
{
    Node* current = nullptr; // null stands for the head
    for (int level = height_ - 1; level >= 0; --level) {
        Node* next = forward(current)[level];
        while (next && defaultKeyComparator(next->key, key) < 0) {
            current = next;
            next = forward(current)[level];
        }
    }
    // The walk ended at the last smaller key, so only its successor on level 0 can match.
    Node* candidate = forward(current)[0];
    return candidate && defaultKeyComparator(candidate->key, key) == 0 ? candidate : nullptr;
}

std::shared_ptr<Frame> IndexableSkipList::get(const BoxKey& key) const
{
    Node* node = getNode(key);
    return node ? node->frame : nullptr;
}

std::shared_ptr<Frame> IndexableSkipList::insert(const BoxKey& key, std::shared_ptr<Frame> frame)
{
    // One walk from the top: remember the last node before the key on every level.
    std::array<Node*, kMaxHeight> before{};
    Node* current = nullptr;
    for (int level = height_ - 1; level >= 0; --level) {
        Node* next = forward(current)[level];
        while (next && defaultKeyComparator(next->key, key) < 0) {
            current = next;
            next = forward(current)[level];
        }
        before[static_cast<std::size_t>(level)] = current;
    }
    Node* existing = forward(current)[0];
    if (existing && defaultKeyComparator(existing->key, key) == 0) {
        // The node keeps its key and links. After the swap the parameter holds the old frame,
        // which is returned.
        std::swap(existing->frame, frame);
        return frame;
    }
    const int oldHeight = height_;
    const int levels = randomLevel();
    for (int level = oldHeight; level < height_; ++level)
        before[static_cast<std::size_t>(level)] = nullptr; // a new level starts at the head
    Node* node = makeNode(key, std::move(frame), levels);
    for (int level = 0; level < levels; ++level) {
        Node** link = forward(before[static_cast<std::size_t>(level)]);
        // The new node takes over the successor before its predecessor is pointed at it; the other
        // order would lose the rest of the level.
        node->next[static_cast<std::size_t>(level)] = link[level];
        link[level] = node;
    }
    ++length_;
    return nullptr;
}

void IndexableSkipList::buildSorted(std::vector<std::shared_ptr<Frame>> frames)
{
    if (length_ > 0) {
        for (auto& frame : frames)
            insert(frame->key, std::move(frame));
        return;
    }
    // The last node on every level so far; null stands for the head.
    std::array<Node*, kMaxHeight> last{};
    // Each node is appended to the end of its levels without a search, so unsorted or repeated
    // keys would break later lookups. New nodes start with null links, which keeps every level
    // terminated.
    for (auto& frame : frames) {
        const int levels = randomLevel();
        const BoxKey& key = frame->key; // bound first: the frame moves into the node
        Node* node = makeNode(key, std::move(frame), levels);
        for (int level = 0; level < levels; ++level) {
            forward(last[static_cast<std::size_t>(level)])[level] = node;
            last[static_cast<std::size_t>(level)] = node;
        }
        ++length_;
    }
}

std::shared_ptr<Frame> IndexableSkipList::remove(const BoxKey& key)
{
    Node* target = getNode(key);
    if (!target)
        return nullptr;
    // A second walk finds the predecessor on each level, which getNode does not report. The target
    // is matched by address.
    Node* current = nullptr;
    for (int level = height_ - 1; level >= 0; --level) {
        Node* next = forward(current)[level];
        while (next && next != target && defaultKeyComparator(next->key, key) < 0) {
            current = next;
            next = forward(current)[level];
        }
        if (next == target)
            forward(current)[level] = target->next[static_cast<std::size_t>(level)];
    }
    if (target->levels == height_ && height_ > 1 && head_.next[static_cast<std::size_t>(height_ - 1)] == nullptr)
        --height_;
    --length_;
    // Taken out first, since destroying the node would drop its hold on the frame.
    std::shared_ptr<Frame> frame = std::move(target->frame);
    destroyNode(target);
    return frame;
}

} // namespace kopa
