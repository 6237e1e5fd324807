// When a box rewrites its file: more than 60 dead frames that exceed 15 % of the live keys.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>

namespace kopa {

using CompactionStrategy = std::function<bool(std::size_t entries, std::size_t deletedEntries)>;

inline bool defaultCompactionStrategy(std::size_t entries, std::size_t deletedEntries)
{
    const double ratio = entries == 0 ? std::numeric_limits<double>::infinity()
                                      : static_cast<double>(deletedEntries) / static_cast<double>(entries);
    return deletedEntries > 60 && ratio > 0.15;
}

} // namespace kopa
