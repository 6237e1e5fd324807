#include "boxstore/indexable_skip_list.h"

namespace kopa {

IndexableSkipList::IndexableSkipList() : random_(std::random_device{}())
{
}

IndexableSkipList::~IndexableSkipList()
{
    Node* node = head_.next[0];
    while (node) {
        Node* next = node->next[0];
        delete node;
        node = next;
    }
}

auto IndexableSkipList::forward(Node* node) const -> Node* const*
{
    return node ? node->next.get() : head_.next.data();
}

auto IndexableSkipList::forward(Node* node) -> Node**
{
    return node ? node->next.get() : head_.next.data();
}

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
        std::swap(existing->frame, frame);
        return frame;
    }
    const int oldHeight = height_;
    const int levels = randomLevel();
    for (int level = oldHeight; level < height_; ++level)
        before[static_cast<std::size_t>(level)] = nullptr; // a new level starts at the head
    auto* node = new Node{key, std::move(frame), levels, std::make_unique<Node*[]>(static_cast<std::size_t>(levels))};
    for (int level = 0; level < levels; ++level) {
        Node** link = forward(before[static_cast<std::size_t>(level)]);
        node->next[static_cast<std::size_t>(level)] = link[level];
        link[level] = node;
    }
    ++length_;
    return nullptr;
}

std::shared_ptr<Frame> IndexableSkipList::remove(const BoxKey& key)
{
    Node* target = getNode(key);
    if (!target)
        return nullptr;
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
    std::shared_ptr<Frame> frame = std::move(target->frame);
    delete target;
    return frame;
}

} // namespace kopa
