// Frames: exact layout, checksum continued from the key's CRC, AES-256-CBC with PKCS#7,
// and every way a frame can be unsound.
#include "box_test_util.h"

#include "boxstore/crc32.h"
#include "boxstore/frame_helper.h"
#include "boxstore/keystore.h"
#include "boxstore/sha256.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <openssl/evp.h>
#include <zlib.h>

using namespace kopa;
using boxtest::fromHex;
using boxtest::hex;

namespace {

std::vector<std::uint8_t> frameBytes(const KopaImpl& registry, KopaAesCipher& cipher, const Frame& frame)
{
    BinaryWriterImpl writer(registry);
    writer.writeFrame(frame, cipher);
    return {writer.toBytes().begin(), writer.toBytes().end()};
}

// The checksum as the file format defines it: plain CRC-32 of SHA-256(key) followed by the frame bytes.
std::uint32_t referenceChecksum(const std::vector<int>& key, const std::uint8_t* frame, std::size_t n)
{
    std::vector<std::uint8_t> keyBytes(key.begin(), key.end());
    unsigned char digest[32];
    unsigned int len = 0;
    EVP_Digest(keyBytes.data(), keyBytes.size(), digest, &len, EVP_sha256(), nullptr);
    std::vector<std::uint8_t> all(digest, digest + 32);
    all.insert(all.end(), frame, frame + n);
    return static_cast<std::uint32_t>(crc32(0, all.data(), static_cast<uInt>(all.size())));
}

std::uint32_t storedChecksum(const std::vector<std::uint8_t>& frame)
{
    const std::size_t at = frame.size() - 4;
    return static_cast<std::uint32_t>(frame[at]) | (static_cast<std::uint32_t>(frame[at + 1]) << 8) |
           (static_cast<std::uint32_t>(frame[at + 2]) << 16) | (static_cast<std::uint32_t>(frame[at + 3]) << 24);
}

// Standard AES-256-CBC decryption with PKCS#7 padding, independent of the store's code.
std::vector<std::uint8_t> referenceDecrypt(const std::vector<int>& key, const std::uint8_t* iv, const std::uint8_t* in,
                                           int n)
{
    std::vector<std::uint8_t> keyBytes(key.begin(), key.end());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n) + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int a = 0, b = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, keyBytes.data(), iv);
    EVP_DecryptUpdate(ctx, out.data(), &a, in, n);
    const int ok = EVP_DecryptFinal_ex(ctx, out.data() + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(ok == 1 ? static_cast<std::size_t>(a + b) : 0);
    return out;
}

std::optional<Frame> readOne(const KopaImpl& registry, KopaAesCipher& cipher, const std::vector<std::uint8_t>& bytes)
{
    BinaryReaderImpl reader(bytes.data(), bytes.size(), registry);
    return reader.readFrame(cipher, 0);
}

const std::string kQueueKey = "0f8fad5b-d9cb-469f-a165-70867728950e";

} // namespace

class TestFrames : public QObject {
    Q_OBJECT

private:
    KopaImpl registry;
    std::vector<int> key = boxtest::keyInts(3);
    KopaAesCipher cipher{key};

private slots:
    void crc32MatchesZlib()
    {
        const std::string check = "123456789";
        const auto* p = reinterpret_cast<const std::uint8_t*>(check.data());
        QCOMPARE(Crc32::compute(p, check.size()), 0xCBF43926u);
        // Continuing from a CRC equals the CRC of the joined bytes.
        QCOMPARE(Crc32::compute(p + 4, 5, Crc32::compute(p, 4)), 0xCBF43926u);
        const std::vector<std::uint8_t> bytes(p, p + check.size());
        QCOMPARE(Crc32::compute(bytes, 4, 5, Crc32::compute(bytes, 0, 4)), 0xCBF43926u);
    }

    void sha256MatchesLibcrypto_data()
    {
        QTest::addColumn<int>("length");
        // Around the block edges: the length field fits in the last block up to 55 bytes, else a block is added.
        for (int n : {0, 1, 3, 32, 55, 56, 63, 64, 65, 119, 120, 128, 1000})
            QTest::addRow("%d bytes", n) << n;
    }

    void sha256MatchesLibcrypto()
    {
        QFETCH(int, length);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 131 + 7);
        unsigned char expected[32];
        unsigned int n = 0;
        QVERIFY(EVP_Digest(data.data(), data.size(), expected, &n, EVP_sha256(), nullptr) == 1);
        QCOMPARE(hex(sha256(data.data(), data.size())), hex(std::span<const std::uint8_t>(expected, n)));
        // The room it worked in (state, message schedule, the padded tail that holds the key) is wiped afterwards.
        RuangSha256 ruang;
        std::memset(&ruang, 0xAA, sizeof ruang);
        QCOMPARE(hex(sha256(data.data(), data.size(), ruang)), hex(std::span<const std::uint8_t>(expected, n)));
        const auto* b = reinterpret_cast<const std::uint8_t*>(&ruang);
        QVERIFY(std::all_of(b, b + sizeof ruang, [](std::uint8_t x) { return x == 0; }));
    }

    void sha256KnownAnswer()
    {
        // FIPS 180-4 examples: one block and two blocks.
        const std::string abc = "abc";
        QCOMPARE(hex(sha256(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size())),
                 QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        const std::string dua = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
        QCOMPARE(hex(sha256(reinterpret_cast<const std::uint8_t*>(dua.data()), dua.size())),
                 QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"));
    }

    void aesKnownAnswer()
    {
        // NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt, first two blocks, plus a padding block.
        const auto nistKey = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
        const auto iv = fromHex("000102030405060708090a0b0c0d0e0f");
        const auto plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
        AesCbcPkcs7 aes(std::span<const std::uint8_t, 32>(nistKey.data(), 32));
        std::vector<std::uint8_t> out(48);
        QCOMPARE(aes.encrypt(iv.data(), plain.data(), plain.size(), out.data(), 0), std::size_t{48});
        QCOMPARE(hex(std::span(out).first(32)),
                 QByteArray("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"));
        std::vector<std::uint8_t> back(48);
        QCOMPARE(aes.decrypt(iv.data(), out.data(), 0, 48, back.data()), std::size_t{32});
        QCOMPARE(hex(std::span(back).first(32)), hex(plain));
        // Both directions again with the same object: the round keys are kept.
        QCOMPARE(aes.encrypt(iv.data(), plain.data(), 16, out.data(), 0), std::size_t{32});
        QCOMPARE(hex(std::span(out).first(16)), QByteArray("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    }

    void badPadBlock()
    {
        std::vector<std::uint8_t> out(64);
        const std::vector<std::uint8_t> plain(5, 7);
        const std::size_t n = cipher.encrypt(plain.data(), plain.size(), out.data(), 0);
        QCOMPARE(n, std::size_t{32});
        std::vector<std::uint8_t> back(32);
        QCOMPARE(cipher.decrypt(out.data(), 0, n, back.data()), std::size_t{5});
        out[n - 1] ^= 0x01; // changes the last plaintext block completely
        try {
            cipher.decrypt(out.data(), 0, n, back.data());
            QFAIL("a damaged last block decrypted");
        } catch (const ArgumentError& e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Invalid or corrupted pad block"));
        }
    }

    void keyValidation_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("badValue");
        QTest::newRow("31 values") << 31 << 0;
        QTest::newRow("33 values") << 33 << 0;
        QTest::newRow("a 256") << 32 << 256;
        QTest::newRow("a -1") << 32 << -1;
    }

    void keyValidation()
    {
        QFETCH(int, size);
        QFETCH(int, badValue);
        std::vector<int> bad(static_cast<std::size_t>(size), 1);
        if (badValue != 0)
            bad[7] = badValue;
        try {
            KopaAesCipher c(bad);
            QFAIL("the key was accepted");
        } catch (const ArgumentError& e) {
            QCOMPARE(QString::fromLatin1(e.what()),
                     QStringLiteral("The encryption key has to be a 32 byte (256 bit) array."));
        }
    }

    void deletionFrames_data()
    {
        QTest::addColumn<QString>("textKey");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("int 5") << QString() << QByteArray("0d0000000005000000");
        QTest::newRow("text ab") << QStringLiteral("ab") << QByteArray("0c00000001026162");
    }

    void deletionFrames()
    {
        QFETCH(QString, textKey);
        QFETCH(QByteArray, head);
        const BoxKey k = textKey.isEmpty() ? BoxKey(5) : BoxKey(textKey.toStdString());
        const auto bytes = frameBytes(registry, cipher, Frame::deletion(k));
        QCOMPARE(hex(bytes).left(head.size()), head);
        QCOMPARE(bytes.size(), static_cast<std::size_t>(head.size() / 2 + 4));
        QCOMPARE(storedChecksum(bytes), referenceChecksum(key, bytes.data(), bytes.size() - 4));
        const auto read = readOne(registry, cipher, bytes);
        QVERIFY(read.has_value());
        QVERIFY(read->deleted);
        QVERIFY(read->key == k);
        QCOMPARE(read->length, static_cast<std::uint32_t>(bytes.size()));
    }

    void queueKeyFrameSizes()
    {
        QCOMPARE(frameBytes(registry, cipher, Frame::deletion(kQueueKey)).size(), std::size_t{46});
        // A value whose encoding is 16 bytes (id 4, count, 11 characters) gets a whole padding block.
        const BoxValue sixteen("12345678901");
        QCOMPARE(boxtest::encode(registry, sixteen).size(), std::size_t{16});
        const auto frame = frameBytes(registry, cipher, Frame::withValue(kQueueKey, sixteen));
        QCOMPARE(frame.size(), std::size_t{94});
    }

    void valueFrameIsStandardCbc_data()
    {
        QTest::addColumn<int>("noteLength");
        QTest::addColumn<bool>("afterLargeFrame");
        QTest::newRow("short map") << -1 << false;
        QTest::newRow("plaintext a whole number of blocks") << 5 << false;
        QTest::newRow("plaintext grows past the first buffer") << 5000 << false;
        QTest::newRow("larger than the buffer a writer keeps") << 1100000 << false;
        QTest::newRow("short map after a large frame") << -1 << true;
    }

    // One writer writes frames one after another and is reset between appends: every frame must be
    // the standard encryption of the value's encoding, wherever it starts in the writer's buffer.
    void valueFrameIsStandardCbc()
    {
        QFETCH(int, noteLength);
        QFETCH(bool, afterLargeFrame);
        BoxMap map{{"status", "menunggu"}, {"jumlahPercobaan", 0}};
        if (noteLength >= 0)
            map.set("catatan", std::string(static_cast<std::size_t>(noteLength), 'c'));
        const BoxValue value = map;
        if (noteLength == 5)
            QCOMPARE(boxtest::encode(registry, value).size() % 16, std::size_t{0});

        const auto check = [&](std::span<const std::uint8_t> frame) {
            const std::uint32_t length = static_cast<std::uint32_t>(frame[0]) |
                                         (static_cast<std::uint32_t>(frame[1]) << 8) |
                                         (static_cast<std::uint32_t>(frame[2]) << 16);
            QCOMPARE(static_cast<std::size_t>(length), frame.size());
            QCOMPARE(hex(frame.subspan(4, 5)), QByteArray("0009000000"));
            const std::uint8_t* iv = frame.data() + 9;
            const std::uint8_t* ciphertext = iv + 16;
            const int cipherLength = static_cast<int>(frame.size()) - 9 - 16 - 4;
            QCOMPARE(cipherLength % 16, 0);
            const auto plain = referenceDecrypt(key, iv, ciphertext, cipherLength);
            QCOMPARE(hex(plain), hex(boxtest::encode(registry, value)));
            const std::vector<std::uint8_t> bytes(frame.begin(), frame.end());
            QCOMPARE(storedChecksum(bytes), referenceChecksum(key, bytes.data(), bytes.size() - 4));
        };

        BinaryWriterImpl writer(registry);
        if (afterLargeFrame) {
            writer.writeFrame(Frame::withValue("besar", std::string(1100000, 'b')), cipher);
            writer.reset();
        }
        const std::uint32_t first = writer.writeFrame(Frame::withValue("sebelumnya", "x"), cipher);
        const std::uint32_t second = writer.writeFrame(Frame::withValue(BoxKey(9), value), cipher);
        QCOMPARE(writer.position(), std::size_t{first} + second);
        check(writer.toBytes().subspan(first));
        if (QTest::currentTestFailed())
            return;
        writer.reset();
        QCOMPARE(writer.writeFrame(Frame::withValue(BoxKey(9), value), cipher), second);
        check(writer.toBytes());
    }

    void freshVectorPerFrame()
    {
        const BoxValue value("sama");
        const auto a = frameBytes(registry, cipher, Frame::withValue("k", value));
        const auto b = frameBytes(registry, cipher, Frame::withValue("k", value));
        QVERIFY(a != b);
        QVERIFY(readOne(registry, cipher, a)->value == value);
        QVERIFY(readOne(registry, cipher, b)->value == value);
    }

    void everyBitFlipIsCaught()
    {
        const auto frame = frameBytes(registry, cipher, Frame::withValue("kunci", BoxMap{{"a", 1}, {"b", "dua"}}));
        for (std::size_t byte = 4; byte < frame.size(); ++byte) {
            for (int bit = 0; bit < 8; ++bit) {
                auto damaged = frame;
                damaged[byte] ^= static_cast<std::uint8_t>(1 << bit);
                if (readOne(registry, cipher, damaged).has_value())
                    QFAIL(qPrintable(QStringLiteral("flip of bit %1 in byte %2 went unnoticed").arg(bit).arg(byte)));
            }
        }
    }

    void unsoundFrames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("stop");
        // A sound deletion frame of key 5 is 13 bytes; what follows it decides the outcome.
        QTest::newRow("three bytes after the last frame") << QByteArray("aabbcc") << qint64(13);
        QTest::newRow("length below 8") << QByteArray("07000000000000") << qint64(13);
        QTest::newRow("length past the end") << QByteArray("ff00000000050000000000000000") << qint64(13);
        QTest::newRow("length of 4 billion") << QByteArray("ffffffff0000") << qint64(13);
        QTest::newRow("nothing after") << QByteArray("") << qint64(-1);
        QTest::newRow("zeroes") << QByteArray("0000000000000000") << qint64(13);
    }

    void unsoundFrames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, stop);
        auto file = frameBytes(registry, cipher, Frame::deletion(5));
        const auto tail = fromHex(bytes.constData());
        file.insert(file.end(), tail.begin(), tail.end());
        Keystore keystore;
        QCOMPARE(static_cast<qint64>(FrameHelper::framesFromBytes(file, keystore, registry, cipher)), stop);
    }

    void otherKeyStopsAtFirstFrame()
    {
        BinaryWriterImpl writer(registry);
        writer.writeFrame(Frame::withValue(1, "satu"), cipher);
        writer.writeFrame(Frame::withValue(2, "dua"), cipher);
        const std::vector<std::uint8_t> file(writer.toBytes().begin(), writer.toBytes().end());
        KopaAesCipher other(boxtest::keyInts(4));
        Keystore keystore;
        QCOMPARE(FrameHelper::framesFromBytes(file, keystore, registry, other), std::int64_t{0});
        QCOMPARE(keystore.length(), std::size_t{0});
        Keystore right;
        QCOMPARE(FrameHelper::framesFromBytes(file, right, registry, cipher), std::int64_t{-1});
        QCOMPARE(right.length(), std::size_t{2});
    }

    void laterFramesWin()
    {
        BinaryWriterImpl writer(registry);
        writer.writeFrame(Frame::withValue("a", 1), cipher);
        writer.writeFrame(Frame::withValue("b", 2), cipher);
        const auto thirdAt = static_cast<std::int64_t>(writer.position());
        writer.writeFrame(Frame::withValue("a", 3), cipher);
        writer.writeFrame(Frame::deletion("b"), cipher);
        const std::vector<std::uint8_t> file(writer.toBytes().begin(), writer.toBytes().end());
        Keystore keystore;
        QCOMPARE(FrameHelper::framesFromBytes(file, keystore, registry, cipher), std::int64_t{-1});
        QCOMPARE(keystore.length(), std::size_t{1});
        QCOMPARE(*keystore.get("a")->value.asInt(), std::int64_t{3});
        QCOMPARE(keystore.get("a")->offset, thirdAt);
        QCOMPARE(keystore.deletedEntries(), std::size_t{2});
    }

    void errorsAfterAPassedChecksum()
    {
        // A frame with a sound checksum whose key type is 2 fails the read instead of cutting the file.
        std::vector<std::uint8_t> frame = fromHex("0d000000020500000000000000");
        const std::uint32_t crc = Crc32::compute(frame.data(), 9, cipher.keyCrc());
        for (int i = 0; i < 4; ++i)
            frame[9 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        Keystore keystore;
        try {
            FrameHelper::framesFromBytes(frame, keystore, registry, cipher);
            QFAIL("no error");
        } catch (const KopaError& e) {
            QCOMPARE(QString::fromStdString(e.message()),
                     QStringLiteral("Unsupported key type. Frame might be corrupted."));
        }
        // A value part that is no whole number of blocks is refused the same way.
        std::vector<std::uint8_t> odd = fromHex("1600000000010000000102030405060708090a0b0c00000000");
        odd.resize(0x16);
        const std::uint32_t crc2 = Crc32::compute(odd.data(), 0x12, cipher.keyCrc());
        for (int i = 0; i < 4; ++i)
            odd[0x12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc2 >> (8 * i));
        QVERIFY_THROWS_EXCEPTION(ArgumentError, FrameHelper::framesFromBytes(odd, keystore, registry, cipher));
    }
};

QTEST_GUILESS_MAIN(TestFrames)
#include "test_frames.moc"
