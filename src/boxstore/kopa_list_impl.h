// A read-only list bound to a box name and keys: its elements are the values stored under
// those keys in the open box of that name, resolved on first use and then kept.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/box_value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kopa {

class KopaImpl;

class KopaListImpl {
public:
    KopaListImpl(std::string boxName, std::vector<BoxKey> keys, KopaImpl* kopa);

    const std::string& boxName() const { return boxName_; }
    const std::vector<BoxKey>& keys() const { return keys_; }

    // The keys present in the box, in list order. Fails with the KopaError
    // "To use this list, you have to open the box "<name>" first." when it is not open.
    std::vector<BoxKey> presentKeys();
    // The elements; every list query works on this resolved list.
    const std::vector<BoxValue>& resolved();
    std::size_t length() { return resolved().size(); }
    bool isEmpty() { return resolved().empty(); }
    const BoxValue& operator[](std::size_t i) { return resolved().at(i); }
    auto begin() { return resolved().begin(); }
    auto end() { return resolved().end(); }

private:
    void resolve();
    std::string boxName_;
    std::vector<BoxKey> keys_;
    KopaImpl* kopa_;
    std::optional<std::vector<BoxKey>> presentKeys_;
    std::vector<BoxValue> values_;
};

} // namespace kopa
