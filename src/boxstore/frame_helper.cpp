#include "boxstore/frame_helper.h"

#include "boxstore/binary_reader.h"
#include "boxstore/file_io.h"
#include "boxstore/keystore.h"

namespace kopa {

std::int64_t FrameHelper::framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                          const TypeRegistryImpl& registry, KopaAesCipher& cipher)
{
    BinaryReaderImpl reader(bytes.data(), bytes.size(), registry);
    while (reader.availableBytes() > 0) {
        const auto offset = static_cast<std::int64_t>(reader.usedBytes());
        std::optional<Frame> frame = reader.readFrame(cipher, offset);
        if (!frame)
            return offset;
        keystore.insert(std::make_shared<Frame>(std::move(*frame)));
    }
    return -1;
}

std::int64_t FrameIoHelper::framesFromFile(const std::filesystem::path& path, Keystore& keystore,
                                           const TypeRegistryImpl& registry, KopaAesCipher& cipher,
                                           std::vector<std::uint8_t>* bytesOut)
{
    std::vector<std::uint8_t> bytes = file_io::File(path, file_io::Mode::read).readAll();
    const std::int64_t result = FrameHelper::framesFromBytes(bytes, keystore, registry, cipher);
    if (bytesOut)
        *bytesOut = std::move(bytes);
    return result;
}

} // namespace kopa
