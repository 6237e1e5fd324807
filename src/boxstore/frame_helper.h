// Reads a whole box file's bytes into a keystore, frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace kopa {

class Keystore;
class TypeRegistryImpl;
class KopaAesCipher;

class FrameHelper {
public:
    // -1 when every byte belongs to a sound frame, else the offset of the first unsound frame.
    // Errors after a frame's checksum has passed propagate. Every value is decoded.
    static std::int64_t framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                        const TypeRegistryImpl& registry, KopaAesCipher& cipher);

    // The same over a buffer the loaded frames then share: each value is decrypted in place
    // and checked (every error a decode could raise is raised here), but decoded only when
    // first read. Bytes from the returned offset on are left as they were.
    static std::int64_t framesFromBuffer(const std::shared_ptr<std::uint8_t[]>& bytes, std::size_t size,
                                         Keystore& keystore, const TypeRegistryImpl& registry, KopaAesCipher& cipher);
};

class FrameIoHelper {
public:
    // Reads the whole file into memory and loads it with framesFromBuffer. When reading
    // stopped before the end, the bytes from that offset on are handed back through tailOut.
    static std::int64_t framesFromFile(const std::filesystem::path& path, Keystore& keystore,
                                       const TypeRegistryImpl& registry, KopaAesCipher& cipher,
                                       std::vector<std::uint8_t>* tailOut = nullptr);
};

} // namespace kopa
