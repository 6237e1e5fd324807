// The registry of type adapters, in registration order.
#pragma once

#include "boxstore/type_adapter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kopa {

struct ResolvedAdapter {
    std::shared_ptr<const TypeAdapter> adapter;
    std::uint8_t typeId = 0;
};

class TypeRegistryImpl {
public:
    virtual ~TypeRegistryImpl() = default;

    // A later registration under the same type id replaces the earlier one in its place.
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter);
    const ResolvedAdapter* findAdapterForTypeId(std::uint8_t typeId) const;
    // First an adapter of exactly the value's type, then one of a type the value belongs to.
    const ResolvedAdapter* findAdapterForValue(const BoxValue& value) const;

private:
    std::vector<ResolvedAdapter> adapters_;
};

} // namespace kopa
