// Reads a whole box file's bytes into a keystore, frame by frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kopa {

class Keystore;
class TypeRegistryImpl;
class KopaAesCipher;

class FrameHelper {
public:
    // -1 when every byte belongs to a sound frame, else the offset of the first unsound frame.
    // Errors after a frame's checksum has passed propagate.
    static std::int64_t framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                        const TypeRegistryImpl& registry, KopaAesCipher& cipher);
};

class FrameIoHelper {
public:
    // Reads the whole file into memory and calls framesFromBytes; the bytes are handed back
    // through bytesOut when it is given.
    static std::int64_t framesFromFile(const std::filesystem::path& path, Keystore& keystore,
                                       const TypeRegistryImpl& registry, KopaAesCipher& cipher,
                                       std::vector<std::uint8_t>* bytesOut = nullptr);
};

} // namespace kopa
