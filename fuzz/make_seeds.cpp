// Writes the committed seed corpus (fuzz/corpus): a few real box files and encoded values.
// Build: g++ -std=c++20 -Isrc fuzz/make_seeds.cpp -Lbuild/<dir>/src/boxstore -lkasora_boxstore -lcrypto -lz
#include "boxstore/binary_writer.h"
#include "boxstore/frame.h"
#include "boxstore/kopa_aes_cipher.h"
#include "boxstore/kopa_impl.h"

#include <fstream>
#include <string>
#include <vector>

using namespace kopa;

namespace {

// Writes the mode as the first byte of the file and the payload straight after it, so an empty
// payload still gives a one-byte file. The path is relative and the stream creates no directories:
// run the program from the directory that holds fuzz/corpus.
void save(const std::string& name, std::uint8_t mode, std::span<const std::uint8_t> bytes)
{
    std::ofstream out("fuzz/corpus/" + name, std::ios::binary);
    out.put(static_cast<char>(mode));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Positions matter: main names the value files by index and takes entries 11 to 14 (map, both date
// types, big integer) for the records file. Append new samples at the end, as one inserted earlier
// shifts both.
std::vector<BoxValue> sampleValues()
{
    return {BoxValue(),
            BoxValue(42),
            BoxValue(-1.5),
            BoxValue(true),
            BoxValue("teks ü"),
            BoxValue(ByteArray{1, 2, 3}),
            BoxValue(BoxList(ListKind::integer, {1, 2})),
            BoxValue(BoxList(ListKind::floating, {0.5})),
            BoxValue(BoxList(ListKind::boolean, {true, false})),
            BoxValue(BoxList(ListKind::text, {"a", "b"})),
            BoxValue(BoxList(ListKind::any, {1, "x", BoxValue()})),
            BoxValue(BoxMap{{"idAksi", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                            {"jumlahPercobaan", 2},
                            {"body", BoxMap{{"form", BoxMap{{"a", 1}}}}}}),
            BoxValue(DateTime{1'700'000'000'000'000, true}),
            BoxValue(DateTimeWithoutTZ{86'400'000'000}),
            BoxValue(BigInt::parse("-123456789012345678901234567890"))};
}

} // namespace

int main()
{
    KopaImpl registry;
    // A fixed 32-entry key, 0, 3, 6 up to 93; decrypting the box files takes this same key.
    std::vector<int> key;
    for (int i = 0; i < 32; ++i)
        key.push_back(i * 3);
    KopaAesCipher cipher(key);

    const auto values = sampleValues();
    BinaryWriterImpl file(registry);
    for (std::size_t i = 0; i < values.size(); ++i) {
        BinaryWriterImpl one(registry);
        one.write(values[i]);
        save("value-" + std::to_string(i), 3, one.toBytes());
        // Even indexes get text keys and odd ones integer keys, so both kinds occur: "kunci-0", 1,
        // "kunci-2", 3.
        file.writeFrame(
            Frame::withValue(i % 2 ? BoxKey(static_cast<int>(i)) : BoxKey("kunci-" + std::to_string(i)), values[i]),
            cipher);
    }
    // Both keys were written by the loop above, so each deletion hits an existing entry, one per
    // key kind.
    file.writeFrame(Frame::deletion(BoxKey(1)), cipher);
    file.writeFrame(Frame::deletion(BoxKey("kunci-0")), cipher);
    save("box-file", 0, file.toBytes());
    save("box-file-fixed", 1, file.toBytes());

    // Records for mode 2: key bytes, then the plaintext typed value.
    std::vector<std::uint8_t> records;
    for (std::size_t i = 0; i < 4; ++i) {
        BinaryWriterImpl keyWriter(registry);
        keyWriter.writeKey(BoxKey("k" + std::to_string(i)));
        BinaryWriterImpl valueWriter(registry);
        valueWriter.write(values[11 + i]);
        // The key length takes one byte, so an encoded key must stay under 256 bytes.
        records.push_back(static_cast<std::uint8_t>(keyWriter.toBytes().size()));
        records.insert(records.end(), keyWriter.toBytes().begin(), keyWriter.toBytes().end());
        const auto n = valueWriter.toBytes().size();
        // The value length takes two bytes, low byte first: 300 is stored as 44, then 1. Encoded
        // values must stay under 65536 bytes.
        records.push_back(static_cast<std::uint8_t>(n));
        records.push_back(static_cast<std::uint8_t>(n >> 8));
        records.insert(records.end(), valueWriter.toBytes().begin(), valueWriter.toBytes().end());
    }
    save("records", 2, records);
    return 0;
}
