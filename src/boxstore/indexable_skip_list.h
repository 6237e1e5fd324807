// The ordered index of a box: a skip list from key to frame, at most 12 levels high.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/frame.h"

#include <array>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

namespace kopa {

class IndexableSkipList {
public:
    static constexpr int kMaxHeight = 12;

    // One allocation per node: the forward links follow the node itself.
    struct Node {
        BoxKey key;
        std::shared_ptr<Frame> frame;
        int levels = 0;
        Node** next = nullptr;
    };

    IndexableSkipList();
    ~IndexableSkipList();
    IndexableSkipList(const IndexableSkipList&) = delete;
    IndexableSkipList& operator=(const IndexableSkipList&) = delete;

    // Returns the frame it replaced, or null.
    std::shared_ptr<Frame> insert(const BoxKey& key, std::shared_ptr<Frame> frame);
    // Returns the frame it removed, or null.
    std::shared_ptr<Frame> remove(const BoxKey& key);
    // Fills an empty list in one pass from frames in strictly ascending key order.
    void buildSorted(std::vector<std::shared_ptr<Frame>> frames);
    Node* getNode(const BoxKey& key) const; // _getNode
    std::shared_ptr<Frame> get(const BoxKey& key) const;

    std::size_t length() const { return length_; }
    int height() const { return height_; }

    class Iterator {
    public:
        explicit Iterator(Node* node)
            : node_(node)
        {
        }
        const std::shared_ptr<Frame>& operator*() const { return node_->frame; }
        Iterator& operator++()
        {
            node_ = node_->next[0];
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Node* node_;
    };
    Iterator begin() const { return Iterator(head_.next[0]); }
    Iterator end() const { return Iterator(nullptr); }

private:
    int randomLevel();
    static Node* makeNode(const BoxKey& key, std::shared_ptr<Frame> frame, int levels);
    static void destroyNode(Node* node);

    struct Head {
        std::array<Node*, kMaxHeight> next{};
    } head_;
    Node* const* forward(Node* node) const;
    Node** forward(Node* node);

    int height_ = 1;
    std::size_t length_ = 0;
    std::minstd_rand random_;
};

} // namespace kopa
