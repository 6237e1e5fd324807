/*
 * Turns the raw bytes of a box into frames and hands them to the keystore in file order.
 * framesFromBuffer does the parsing; framesFromBytes feeds it a private copy and framesFromFile
 * the contents of a file. Value frames point into the parsed buffer, which stays alive as long as
 * one of them refers to it.
 */
#include "boxstore/frame_helper.h"

#include "boxstore/binary_reader.h"
#include "boxstore/file_io.h"
#include "boxstore/keystore.h"
#include "boxstore/kopa_aes_cipher.h"

#include <cstring>

namespace kopa {

std::int64_t FrameHelper::framesFromBuffer(const std::shared_ptr<std::uint8_t[]>& bytes, std::size_t size,
                                           Keystore& keystore, const TypeRegistryImpl& registry, KopaAesCipher& cipher)
{
    BinaryReaderImpl reader(bytes.get(), size, registry);
    std::vector<std::shared_ptr<Frame>> frames;
    std::int64_t stop = -1;
    while (reader.availableBytes() > 0) {
        const auto offset = static_cast<std::int64_t>(reader.usedBytes());
        std::optional<BinaryReaderImpl::FrameHead> head = reader.beginFrame(cipher);
        if (!head) {
            // The start of the unsound frame, not the place where parsing gave up. Frames before
            // it are still loaded.
            stop = offset;
            break;
        }
        // A frame counts as a deletion until bytes are found after its key.
        auto frame = std::make_shared<Frame>(Frame::deletion(std::move(head->key)));
        if (const std::size_t n = reader.availableBytes(); n > 0) {
            std::uint8_t* valuePart = bytes.get() + reader.usedBytes();
            const std::size_t plainLength = cipher.decryptInPlace(valuePart, n);
            // The first 16 bytes are the IV, and the plaintext replaces the ciphertext behind it.
            const std::uint8_t* plain = valuePart + 16;
            BinaryReaderImpl check(plain, plainLength, registry);
            check.skipValue();
            // Points at the plaintext but shares ownership of the whole buffer, so nothing is
            // copied.
            frame->encoded = std::shared_ptr<const std::uint8_t>(bytes, plain);
            frame->encodedLength = static_cast<std::uint32_t>(check.usedBytes());
            frame->registry = &registry;
            frame->deleted = false;
        }
        frame->length = head->length;
        frame->offset = offset;
        reader.finishFrame();
        frames.push_back(std::move(frame));
    }
    keystore.load(std::move(frames));
    return stop;
}

std::int64_t FrameHelper::framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                          const TypeRegistryImpl& registry, KopaAesCipher& cipher)
{
    std::shared_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
    if (!bytes.empty())
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    const std::int64_t stop = framesFromBuffer(copy, bytes.size(), keystore, registry, cipher);
    // Visits only what the index holds, so frames replaced or deleted during the load are not
    // decoded.
    for (const auto& frame : keystore.index())
        frame->decodedValue();
    return stop;
}

std::int64_t FrameIoHelper::framesFromFile(const std::filesystem::path& path, Keystore& keystore,
                                           const TypeRegistryImpl& registry, KopaAesCipher& cipher,
                                           std::vector<std::uint8_t>* tailOut)
{
    const file_io::File file(path, file_io::Mode::read);
    std::size_t size = static_cast<std::size_t>(file.length());
    // Not zero-filled: every byte used is read from the file first.
    std::shared_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    // The read can return fewer bytes than the length asked for above, so only what arrived is
    // parsed.
    size = file.readAt(0, bytes.get(), size);
    const std::int64_t stop = FrameHelper::framesFromBuffer(bytes, size, keystore, registry, cipher);
    if (tailOut && stop >= 0)
        tailOut->assign(bytes.get() + stop, bytes.get() + size);
    return stop;
}

} // namespace kopa
