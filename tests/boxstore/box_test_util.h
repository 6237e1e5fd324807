// Small helpers shared by the box store tests.
#pragma once

#include "boxstore/binary_reader.h"
#include "boxstore/binary_writer.h"
#include "boxstore/kopa.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace boxtest {

// Builds a repeatable 32-byte key: with seed 1 the bytes run 13, 20, 27 up to 230. Non-negative
// seeds that differ modulo 256 give different first bytes, since 13 is odd, so another seed stands
// for a wrong key.
inline std::vector<int> keyInts(int seed = 1)
{
    std::vector<int> key;
    for (int i = 0; i < 32; ++i)
        key.push_back((i * 7 + seed * 13) % 256);
    return key;
}

inline kopa::KopaAesCipher cipher(int seed = 1)
{
    return kopa::KopaAesCipher(keyInts(seed));
}

inline QByteArray hex(std::span<const std::uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toHex();
}

inline std::vector<std::uint8_t> fromHex(const char* text)
{
    const QByteArray raw = QByteArray::fromHex(QByteArray(text));
    return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

inline std::vector<std::uint8_t> encode(const kopa::TypeRegistryImpl& registry, const kopa::BoxValue& value)
{
    kopa::BinaryWriterImpl writer(registry);
    writer.write(value);
    const auto bytes = writer.toBytes();
    return {bytes.begin(), bytes.end()};
}

// Reads one value from the front; bytes left over after it go unnoticed here.
inline kopa::BoxValue decode(const kopa::TypeRegistryImpl& registry, const std::vector<std::uint8_t>& bytes)
{
    kopa::BinaryReaderImpl reader(bytes.data(), bytes.size(), registry);
    return reader.read();
}

// A file that cannot be opened gives an empty vector, the same result as an empty file.
inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content: trunc keeps an older, longer file from leaving its tail behind the
// new bytes.
inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

} // namespace boxtest
