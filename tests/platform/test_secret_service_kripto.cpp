// What the secure store encrypts its secrets with on the way to the Secret Service: HMAC-SHA256 and HKDF-SHA256
// against their published vectors, the 1024-bit modular exponentiation against values worked out with Python's
// pow(), and the session's key agreement and encryption against a transfer worked out the same way (the AES
// by openssl enc).
#include "boxstore/bilangan1024.h"
#include "boxstore/sha256.h"
#include "platform/secret_service_dh.h"

#include <QtTest>

namespace {

QByteArray dariHex(const char* teks)
{
    return QByteArray::fromHex(QByteArray(teks));
}

// Gives a view, not a copy: the pointer holds as long as the QByteArray lives and is not changed.
const std::uint8_t* u8(const QByteArray& b)
{
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

// Right-aligns the bytes in a zeroed number whose most significant byte comes first, so short
// values can be written short: "02" fills the last byte and leaves zeros before it. The text must
// not hold more bytes than an Angka, or the copy would start before the array.
kopa::bil1024::Angka angka(const char* hex)
{
    const QByteArray b = dariHex(hex);
    kopa::bil1024::Angka a{};
    std::copy(b.begin(), b.end(), a.end() - b.size());
    return a;
}

// Keeps the leading zeros, so the text has the same width for any value. Two numbers can be
// compared this way only if both go through here.
QByteArray keHex(const kopa::bil1024::Angka& a)
{
    return QByteArray(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(a.size())).toHex();
}

// The modulus p of the session tests, also used for most exponentiation rows. Its last hex digit
// is f, so p-1 is had by lowering that digit, with no borrow.
const char* const kPrima =
    "ffffffffffffffffc90fdaa22168c234c4c6628b80dc1cd129024e088a67cc74020bbea63b139b22514a08798e3404"
    "ddef9519b3cd3a431b302b0a6df25f14374fe1356d6d51c245e485b576625e7ec6f44c42e9a637ed6b0bff5cb6f406"
    "b7edee386bfb5a899fa5ae9f24117c4b1fe649286651ece65381ffffffffffffffff";

// A session worked out with Python: our exponent x and public key 2^x, the service's public key, and a secret
// the service sent under the key both agree on (AES-128-CBC by openssl enc).
const char* const kEksponen =
    "f631e1b743c60f03cda96af38c59468997505c6df3e026eb63f35c086c942109754b6000b67eabe7ec7da1add94d1"
    "7f428d350b21bd2730ed622ce40db0adb3ef631e1b743c60f03cda96af38c59468997505c6df3e026eb63f35c086"
    "c942109754b6000b67eabe7ec7da1add94d17f428d350b21bd2730ed622ce40db0adb3e";
const char* const kPublikKita =
    "4248d2236ef9bc911eb61a2cc140f227280d82c281531d9e788c519e73ad8cb408f6f38528d5a3439aff605e969"
    "91e975308a639f130069a62c460d9ca02eec20bf7421dc995d0e2bcccb3b38723b3dc9030301c67b072c986f43"
    "727039e9cc3be9648a2eafb412e6ae547d3a88d1091eb8bdd3165997068bf72b8e95007cb4e";
const char* const kPublikLayanan =
    "37decbc003b6ba2fb199dc7ea95b019ab80652292410c5b92801db38d63e0dc5b1894220c4e29384f761da2"
    "f2b48726bd7cf56e69ad3493c7cd61d0260fe0a29ac184e26104fe99ca3cbb4b676c74a62421eedfc3a65a3"
    "e508c1d98447b1f7434cd5f2e91aa41ee3c2e78737a45318cf9164a385c2532f214dd00b7858b53c9e";
// 16 bytes, one AES block. The ciphertext below is two blocks, 32 bytes, for a text of 23 bytes:
// the padding fills the other 9.
const char* const kIvLayanan = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
const char* const kSandiLayanan = "a4466eb725b457b72cdef868b4367328cb26c37e4010432d70695b8024177b27";
const char* const kPolosLayanan = "6b756e636920616e747265616e204b61736f726120c3bc";

} // namespace

// QTest runs the slots in the order they are declared, with a slot named like another plus "_data"
// supplying its rows. The hash functions and the exponentiation come before the session that is
// built on them, so the first failure points to the lowest layer that is wrong.
class TestSecretServiceKripto : public QObject {
    Q_OBJECT
private slots:
    void hmac_data()
    {
        QTest::addColumn<QByteArray>("kunci");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("mac");
        // A key shorter than SHA-256's 64-byte block is padded with zeros; the 20 bytes here and
        // the 4 of the next row take that path.
        QTest::newRow("kasus 1") << QByteArray(20, '\x0b') << QByteArray("Hi There")
                                 << dariHex("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
        QTest::newRow("kasus 2") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                                 << dariHex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
        QTest::newRow("kasus 3") << QByteArray(20, '\xaa') << QByteArray(50, '\xdd')
                                 << dariHex("773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe");
        QTest::newRow("kasus 4") << dariHex("0102030405060708090a0b0c0d0e0f10111213141516171819")
                                 << QByteArray(50, '\xcd')
                                 << dariHex("82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b");
        // A key of 131 bytes exceeds the 64-byte block, so HMAC first replaces it with its 32-byte
        // hash. The next row does the same with a message that also spans several blocks.
        QTest::newRow("kasus 6, kunci lebih dari satu blok")
            << QByteArray(131, '\xaa') << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
            << dariHex("60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
        QTest::newRow("kasus 7, kunci dan data lebih dari satu blok")
            << QByteArray(131, '\xaa')
            << QByteArray("This is a test using a larger than block-size key and a larger than block-size data. The "
                          "key needs to be hashed before being used by the HMAC algorithm.")
            << dariHex("9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2");
    }

    void hmac()
    {
        QFETCH(QByteArray, kunci);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, mac);
        const auto hasil = kopa::hmacSha256(u8(kunci), static_cast<std::size_t>(kunci.size()), u8(data),
                                            static_cast<std::size_t>(data.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(hasil.data()), 32).toHex(), mac.toHex());
    }

    void hkdf_data()
    {
        QTest::addColumn<QByteArray>("masukan");
        QTest::addColumn<QByteArray>("garam");
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QByteArray>("keluaran");
        // The 42 bytes asked for are more than one HMAC output of 32, so the expansion must run
        // twice and use just 10 bytes of the second block.
        QTest::newRow("kasus 1") << QByteArray(22, '\x0b') << dariHex("000102030405060708090a0b0c")
                                 << dariHex("f0f1f2f3f4f5f6f7f8f9")
                                 << dariHex(
                                        "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b8"
                                        "87185865");
        QByteArray masukan2, garam2, info2;
        // Builds three inputs of 80 bytes with running values: 0x00 to 0x4f, 0x60 to 0xaf and 0xb0
        // to 0xff. The salt is the HMAC key of the first step, and at 80 bytes it is longer than a
        // block. The 82 bytes of output take three rounds: 32, 32 and 18.
        for (int i = 0; i < 0x50; ++i) {
            masukan2 += static_cast<char>(i);
            garam2 += static_cast<char>(0x60 + i);
            info2 += static_cast<char>(0xb0 + i);
        }
        QTest::newRow("kasus 2, masukan panjang")
            << masukan2 << garam2 << info2
            << dariHex("b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19"
                       "afa97c59045a99cac7827271cb41c65e590e09da3275600c2f09b8367"
                       "793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87");
        // An empty salt gives the same result as 32 zero bytes, because HMAC pads its key with
        // zeros. The pointers go in with length 0.
        QTest::newRow("kasus 3, tanpa garam dan info")
            << QByteArray(22, '\x0b') << QByteArray() << QByteArray()
            << dariHex("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8");
        // Same input as the row above, cut to 16 bytes, the size of an AES-128 key. The result is
        // the start of the longer one, as the requested length does not enter the computation.
        QTest::newRow("kasus 3, 16 byte")
            << QByteArray(22, '\x0b') << QByteArray() << QByteArray() << dariHex("8da4e775a563c18f715f802a063c5a31");
    }

    void hkdf()
    {
        QFETCH(QByteArray, masukan);
        QFETCH(QByteArray, garam);
        QFETCH(QByteArray, info);
        QFETCH(QByteArray, keluaran);
        // The expected value sets the length: the buffer is sized from it, and that size is passed
        // on as the number of bytes to derive.
        QByteArray hasil(keluaran.size(), '\0');
        kopa::hkdfSha256(u8(masukan), static_cast<std::size_t>(masukan.size()), u8(garam),
                         static_cast<std::size_t>(garam.size()), u8(info), static_cast<std::size_t>(info.size()),
                         reinterpret_cast<std::uint8_t*>(hasil.data()), static_cast<std::size_t>(hasil.size()));
        QCOMPARE(hasil.toHex(), keluaran.toHex());
    }

    void pangkatModulo_data()
    {
        // The numbers travel as hex text and not as bytes, because angka takes a C string; a
        // QByteArray's constData ends in a zero byte.
        QTest::addColumn<QByteArray>("basis");
        QTest::addColumn<QByteArray>("eksponen");
        QTest::addColumn<QByteArray>("modulus");
        QTest::addColumn<int>("bit"); // of the exponent read
        QTest::addColumn<QByteArray>("hasil");
        // 2 to our exponent must give our public key, the same pair sesiDenganNilaiDiketahui
        // expects from SesiDh.
        QTest::newRow("pembangkit") << QByteArray("02") << QByteArray(kEksponen) << QByteArray(kPrima) << 1024
                                    << QByteArray(kPublikKita);
        QTest::newRow("basis dan eksponen acak")
            << QByteArray("9a14fdbd9fc1b60d834b0558058a4adb973a16bad1456753a72b7d7b0f9b04e13b1662e3bbfc24d6f3b0fbb9a4cb"
                          "88e5941fd264454937a20dc97a00d775623a9a14fdbd9fc1b60d834b0558058a4adb973a16bad1456753a72b7d7b"
                          "0f9b04e13b1662e3bbfc24d6f3b0fbb9a4cb88e5941fd264454937a20dc97a00d775623a")
            << QByteArray("5a86ee8700bf3b4fd19e8ef87ba7abb8cb36087a78704fd4381c930489d09a3d12273997fb7dd9e7a54715ff6493"
                          "482cb397945ea6eba9a9cdcc4e7998c494bd")
            << QByteArray(kPrima) << 1024
            << QByteArray("23fed114826cda4b11177b970b242b3e57488636d702887fa4581852f527685e2f9cca15b9ed0ab663a5722c50f1"
                          "b9caf6b9535221c6ac0597f24ea878877846e78651ebdcf40a4d0ffc21369bc39e2b607426d2beca14a178faa50d"
                          "deaa833ad2f4bd4dc5e8e6343ef761872f1cfab6b7ae3a2019d7e47351f17e17d5f072a3");
        // No exponent bit is set, so the result must be the neutral 1 and not the base or 0.
        QTest::newRow("eksponen nol") << QByteArray("02") << QByteArray("00") << QByteArray(kPrima) << 1024
                                      << QByteArray("01");
        QByteArray pKurangSatu(kPrima);
        // This is the hex text of p, so changing the final "f" to "e" subtracts one. For a prime
        // p, 3 to the power p-1 leaves 1, which gives an expected value that needs no outside
        // calculation.
        pKurangSatu.back() = 'e';
        QTest::newRow("pangkat p-1 (Fermat)")
            << QByteArray("03") << pKurangSatu << QByteArray(kPrima) << 1024 << QByteArray("01");
        // The modulus has 9 bytes, so most of the 1024-bit number is leading zeros; a reduction
        // that counts on a set top bit would fail here.
        QTest::newRow("modulus kecil") << QByteArray("0123456789abcdef")
                                       << QByteArray("fedcba9876543210fedcba9876543210")
                                       << QByteArray("0f123456789abcdef1") << 1024 << QByteArray("0ab1b99473b13aa264");

        // A shorter exponent: only its low bits count, whatever lies above them.
        const QByteArray basis("9a14fdbd9fc1b60d834b0558058a4adb973a16bad1456753a72b7d7b0f9b04e13b1662e3bbfc24d6f3b0fbb"
                               "9a4cb88e5941fd264454937"
                               "a20dc97a00d775623a9a14fdbd9fc1b60d834b0558058a4adb973a16bad1456753a72b7d7b0f9b04e13b166"
                               "2e3bbfc24d6f3b0fbb9a4cb"
                               "88e5941fd264454937a20dc97a00d775623a");
        QTest::newRow("eksponen 256 bit")
            << basis << QByteArray(kEksponen) << QByteArray(kPrima) << 256
            << QByteArray(
                   "5a3b2f1c533df01c78f39cf23a7f1f80f4f03b3fefb8776736e172e37721a283a0272656a1b16508066cecef621aa9"
                   "e5d28246ad5ede1d87d2026068f2923c87d8b8e22b704e224d9dc23d900d457e258ddea5ccf22869d94b40669bd902"
                   "6baff953788693176881d86526a33f10679ef387074bd6d0be32bb615bee58ab3b31");
        // 254 leaves 2 when divided by 4, so reading the exponent in steps of 4 bits, for example,
        // means one shorter step. The expected value differs from that of the 256-bit row, so the
        // two bits left out do matter.
        QTest::newRow("eksponen 254 bit, bukan kelipatan jendela")
            << basis << QByteArray(kEksponen) << QByteArray(kPrima) << 254
            << QByteArray(
                   "5682454c7e64a7e08bf25606aa889a2e2de2e46af816113302b6ad8cf64698dfd74c8dda5d3969c1981b5f70f1b70f"
                   "8de4d6b76a18dd8e59e8851fa30f0ab29418e8c0b7c636c694b668b0211ce87fbb63879a93d749914531dff738eab5"
                   "5125b47e0691440bee335e90bb97b54b6c30b309446ddb2a4c78736f7729823bcfb8");
    }

    void pangkatModulo()
    {
        QFETCH(QByteArray, basis);
        QFETCH(QByteArray, eksponen);
        QFETCH(QByteArray, modulus);
        QFETCH(int, bit);
        QFETCH(QByteArray, hasil);
        const auto r = kopa::bil1024::pangkatModulo(angka(basis.constData()), angka(eksponen.constData()),
                                                    angka(modulus.constData()), bit);
        QCOMPARE(keHex(r), keHex(angka(hasil.constData())));
    }

    void pangkatModuloMenolak()
    {
        // The base must be below the modulus; here they are equal, the smallest base to be
        // refused. The call leaves out the bit count, which has a default.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 kopa::bil1024::pangkatModulo(angka(kPrima), angka("02"), angka(kPrima)));
        // 0x0100 is an even modulus, while the base and exponent are ones that other calls accept.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 kopa::bil1024::pangkatModulo(angka("02"), angka("02"), angka("0100")));
        // These counts lie just outside the range; the rows above show 1024 accepted.
        for (int bit : {0, 1025})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     kopa::bil1024::pangkatModulo(angka("02"), angka("02"), angka(kPrima), bit));
    }

    // A transfer worked out elsewhere decrypts here: the exponentiation, the key's derivation and AES-128-CBC
    // all agree with the service's side.
    void sesiDenganNilaiDiketahui()
    {
        // A fixed exponent makes the public key and the shared key repeatable, which the known
        // values need; the sessions made without one below differ from each other.
        secret_service::SesiDh dh(angka(kEksponen));
        QCOMPARE(dh.kunciPublik().toHex(), QByteArray(kPublikKita));
        // The session is not ready until sepakati has accepted the other side's public key, so
        // encryption and decryption come after it.
        QVERIFY(!dh.siap());
        QVERIFY(dh.sepakati(dariHex(kPublikLayanan)));
        QByteArray polos;
        QVERIFY(dh.dekripsi(dariHex(kIvLayanan), dariHex(kSandiLayanan), polos));
        QCOMPARE(polos.toHex(), QByteArray(kPolosLayanan));

        // The wrong vector changes the first block, so the padding fails or the text differs.
        QByteArray lain;
        QByteArray ivSalah = dariHex(kIvLayanan);
        ivSalah[0] = static_cast<char>(ivSalah[0] ^ 1);
        // In CBC the vector is mixed into the first block alone. The text has 23 bytes, so the
        // padding lies in the second block and stays valid here: the call can succeed, with one
        // bit of the text changed. The second half of the condition covers that.
        QVERIFY(!dh.dekripsi(ivSalah, dariHex(kSandiLayanan), lain) || lain != polos);
        // 24 bytes are not a whole number of 16-byte blocks, so the call must fail. It must also
        // leave the output empty, although the variable may still hold the text from the call
        // before.
        QVERIFY(!dh.dekripsi(dariHex(kIvLayanan), dariHex(kSandiLayanan).left(24), lain));
        QVERIFY(lain.isEmpty());
    }

    // Two sessions agree with each other whatever their exponents: each decrypts what the other encrypted, under
    // a new vector every time.
    void duaSesiSepakat_data()
    {
        QTest::addColumn<QByteArray>("polos");
        QTest::newRow("kosong") << QByteArray();
        QTest::newRow("kurang dari satu blok") << QByteArray("kunci");
        QTest::newRow("tepat satu blok") << QByteArray(16, 'k');
        QTest::newRow("panjang") << QByteArray(5000, 'z');
    }

    void duaSesiSepakat()
    {
        QFETCH(QByteArray, polos);
        secret_service::SesiDh kita, layanan;
        QVERIFY(kita.kunciPublik() != layanan.kunciPublik());
        // Both sides must take the other's key before a message passes: one needs the shared key
        // to encrypt, the other to decrypt.
        QVERIFY(kita.sepakati(layanan.kunciPublik()));
        QVERIFY(layanan.sepakati(kita.kunciPublik()));
        QByteArray iv1, sandi1, iv2, sandi2, dibuka;
        kita.enkripsi(polos, iv1, sandi1);
        kita.enkripsi(polos, iv2, sandi2);
        QCOMPARE(iv1.size(), 16);
        QVERIFY(iv1 != iv2);
        // The same text under the same key must look different each time, which comes from the new
        // vector. This holds for the empty text too, as its one block is pure padding.
        QVERIFY(sandi1 != sandi2);
        // Padding adds 1 to 16 bytes, so a text that fills its blocks gets one more: lengths 0, 5,
        // 16 and 5000 give 16, 16, 32 and 5008.
        QCOMPARE(sandi1.size(), 16 * (polos.size() / 16 + 1));
        // The first message is opened after a second one was made, so decryption depends on the
        // vector passed with it and not on the order of calls.
        QVERIFY(layanan.dekripsi(iv1, sandi1, dibuka));
        QCOMPARE(dibuka, polos);
    }

    // A public key that would fix the shared value, or does not fit, is refused; leading zeros are not.
    void kunciPublikLayananDiperiksa_data()
    {
        QTest::addColumn<QByteArray>("kunci");
        QTest::addColumn<bool>("diterima");
        QByteArray pKurangSatu = dariHex(kPrima);
        // These are bytes, not hex text, so the last one goes from 0xff to 0xfe.
        pKurangSatu.back() = static_cast<char>(pKurangSatu.back() - 1);
        QTest::newRow("nol") << QByteArray(128, '\0') << false;
        QTest::newRow("kosong") << QByteArray() << false;
        QTest::newRow("satu") << dariHex("01") << false;
        // Modulo p this is -1, whose powers are just 1 and p-1, so the shared value would be one
        // of two whatever our exponent. The keys 0, 1 and p are refused for the same reason: they
        // give 0 or 1.
        QTest::newRow("p-1") << pKurangSatu << false;
        QTest::newRow("p") << dariHex(kPrima) << false;
        QTest::newRow("129 byte") << (QByteArray(1, '\x01') + dariHex(kPublikLayanan)) << false;
        QTest::newRow("dua") << dariHex("02") << true;
        // 131 bytes long yet accepted: the value counts, not the length. The 129-byte row is
        // refused because its extra leading byte is not zero.
        QTest::newRow("dengan nol di depan") << (QByteArray(3, '\0') + dariHex(kPublikLayanan)) << true;
    }

    void kunciPublikLayananDiperiksa()
    {
        QFETCH(QByteArray, kunci);
        QFETCH(bool, diterima);
        secret_service::SesiDh dh;
        QCOMPARE(dh.sepakati(kunci), diterima);
        // A refused key must leave the session unready, so that nothing can be encrypted under a
        // value the other side fixed.
        QCOMPARE(dh.siap(), diterima);
    }
};

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(TestSecretServiceKripto)
#include "test_secret_service_kripto.moc"
