/*
 * Looks adapters up by linear scan over a vector, either by type id or by asking each adapter
 * about a value.
 */
#include "boxstore/type_registry.h"

namespace kopa {

void TypeRegistryImpl::registerAdapter(std::shared_ptr<const TypeAdapter> adapter)
{
    const std::uint8_t id = adapter->typeId();
    for (auto& entry : adapters_) {
        if (entry.typeId == id) {
            entry.adapter = std::move(adapter);
            return;
        }
    }
    // Growing the vector can move its entries, so a pointer from an earlier lookup may dangle
    // afterwards.
    adapters_.push_back({std::move(adapter), id});
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForTypeId(std::uint8_t typeId) const
{
    for (const auto& entry : adapters_) {
        if (entry.typeId == typeId)
            return &entry;
    }
    return nullptr;
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForValue(const BoxValue& value) const
{
    for (const auto& entry : adapters_) {
        if (entry.adapter->handlesExactly(value))
            return &entry;
    }
    // Runs when no exact match exists, so an earlier registered supertype adapter cannot shadow an
    // exact one.
    for (const auto& entry : adapters_) {
        if (entry.adapter->handles(value))
            return &entry;
    }
    return nullptr;
}

} // namespace kopa
