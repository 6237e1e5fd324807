// Whether a shared library is mapped into this process: a line of /proc/self/maps names a file whose path holds
// the given part of its name (for example "libcrypto.so"). Plain C++, for test programs with or without Qt.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace tes {

inline bool pustakaDimuat(std::string_view bagianNama)
{
    std::ifstream peta("/proc/self/maps");
    std::string baris;
    while (std::getline(peta, baris)) {
        if (baris.find(bagianNama) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace tes
