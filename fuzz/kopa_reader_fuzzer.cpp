// libFuzzer target over the box store's frame and file reader.
//
// The first input byte picks how the rest is used:
//   0: raw box file bytes (framing, lengths and checksums);
//   1: box file bytes whose frame checksums are fixed up first, so keys, vectors and
//      padding are reached;
//   2: a list of (key bytes, plaintext) records made into properly encrypted frames, so
//      the value decoder is reached through the frame reader;
//   3: one typed value read directly, then re-encoded: encoding what was read and reading
//      it again must give the same bytes.
// Expected failures are exceptions; anything else (crash, leak, undefined behaviour, a
// broken round trip) is a finding.
#include "boxstore/binary_reader.h"
#include "boxstore/binary_writer.h"
#include "boxstore/crc32.h"
#include "boxstore/frame_helper.h"
#include "boxstore/keystore.h"
#include "boxstore/kopa_aes_cipher.h"
#include "boxstore/kopa_error.h"
#include "boxstore/kopa_impl.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace {

kopa::KopaAesCipher& cipher()
{
    static auto* c = [] {
        std::vector<int> key;
        for (int i = 0; i < 32; ++i)
            key.push_back(i * 3);
        return new kopa::KopaAesCipher(key);
    }();
    return *c;
}

kopa::KopaImpl& registry()
{
    static auto* r = new kopa::KopaImpl();
    return *r;
}

void putUint32(std::uint8_t* p, std::uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(n >> (8 * i));
}

std::uint32_t getUint32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void readFile(const std::vector<std::uint8_t>& bytes)
{
    kopa::Keystore keystore;
    try {
        const std::int64_t stop = kopa::FrameHelper::framesFromBytes(bytes, keystore, registry(), cipher());
        if (stop > static_cast<std::int64_t>(bytes.size()))
            std::abort();
    } catch (const std::exception&) {
    }
    // Whatever was loaded must be walkable in key order.
    const auto frames = keystore.frames();
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (kopa::defaultKeyComparator(frames[i - 1]->key, frames[i]->key) >= 0)
            std::abort();
    }
}

void fixChecksums(std::vector<std::uint8_t>& bytes)
{
    std::size_t pos = 0;
    while (pos + 4 <= bytes.size()) {
        const std::uint32_t length = getUint32(&bytes[pos]);
        if (length < 8 || length > bytes.size() - pos)
            break;
        putUint32(&bytes[pos + length - 4], kopa::Crc32::compute(&bytes[pos], length - 4, cipher().keyCrc()));
        pos += length;
    }
}

std::vector<std::uint8_t> encryptedFrames(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file;
    std::size_t pos = 0;
    while (pos + 3 <= size) {
        const std::size_t keyLength = std::min<std::size_t>(data[pos], size - pos - 1);
        const std::uint8_t* key = data + pos + 1;
        pos += 1 + keyLength;
        if (pos + 2 > size)
            break;
        const std::size_t valueLength = std::min<std::size_t>(data[pos] | (data[pos + 1] << 8), size - pos - 2);
        const std::uint8_t* value = data + pos + 2;
        pos += 2 + valueLength;

        const std::size_t start = file.size();
        file.resize(start + 4 + keyLength + valueLength + 64);
        std::memcpy(&file[start + 4], key, keyLength);
        std::size_t end = start + 4 + keyLength;
        if (valueLength > 0)
            end += cipher().encrypt(value, valueLength, file.data(), end);
        const auto length = static_cast<std::uint32_t>(end - start + 4);
        file.resize(start + length);
        putUint32(&file[start], length);
        putUint32(&file[start + length - 4], kopa::Crc32::compute(&file[start], length - 4, cipher().keyCrc()));
    }
    return file;
}

void valueRoundTrip(const std::uint8_t* data, std::size_t size)
{
    kopa::BoxValue value;
    try {
        kopa::BinaryReaderImpl reader(data, size, registry());
        value = reader.read();
    } catch (const std::exception&) {
        return;
    }
    std::vector<std::uint8_t> first;
    try {
        kopa::BinaryWriterImpl writer(registry());
        writer.write(value);
        first.assign(writer.toBytes().begin(), writer.toBytes().end());
    } catch (const kopa::KopaError&) {
        return; // a key list whose box is not open cannot be written
    }
    kopa::BinaryReaderImpl again(first.data(), first.size(), registry());
    kopa::BinaryWriterImpl writer(registry());
    writer.write(again.read());
    if (writer.toBytes().size() != first.size() ||
        std::memcmp(writer.toBytes().data(), first.data(), first.size()) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 4;
    ++data;
    --size;
    switch (mode) {
    case 0:
        readFile(std::vector<std::uint8_t>(data, data + size));
        break;
    case 1: {
        std::vector<std::uint8_t> bytes(data, data + size);
        fixChecksums(bytes);
        readFile(bytes);
        break;
    }
    case 2:
        readFile(encryptedFrames(data, size));
        break;
    case 3:
        valueRoundTrip(data, size);
        break;
    }
    return 0;
}
