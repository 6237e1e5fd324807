// AES-256-CBC on both paths, the processor's AES instructions and libcrypto: the NIST vectors, each against the
// other on random data, a box written on one and read on the other, and the round keys wiped when let go.
#include "box_test_util.h"

#include "boxstore/aes_engine.h"
#include "boxstore/aes_ni.h"
#include "boxstore/kopa_impl.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <new>
#include <random>
#include <tuple>

using namespace kopa;
using boxtest::fromHex;
using boxtest::hex;
using Jalur = AesEngine::Jalur;

// QTest keeps the values of a data row as meta types, so the enum must be known there before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(AesEngine::Jalur)

namespace {

// NIST SP 800-38A, F.2.5 and F.2.6 (CBC-AES256), F.2.1 and F.2.2 (CBC-AES128); the same vector and plaintext.
const char* const kKunciNist = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* const kIvNist = "000102030405060708090a0b0c0d0e0f";
const char* const kPolosNist = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kSandiNist = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                               "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
const char* const kKunciNist128 = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const kSandiNist128 = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                  "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

void lewatiTanpaAesNi(Jalur jalur)
{
    if (jalur == Jalur::aesNi && !aesni::tersedia())
        QSKIP("this processor has no AES instructions");
}

// Takes the low eight bits of each draw. The generator comes in by reference and moves on, so
// successive calls give different bytes, while the same seed repeats the whole sequence.
std::vector<std::uint8_t> acak(std::mt19937& r, std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<std::uint8_t>(r());
    return v;
}

// Runs a whole chain, cut into the given pieces (in blocks), each continuing the one before.
std::vector<std::uint8_t> rantai(Jalur jalur, bool enkripsi, const std::vector<std::uint8_t>& kunci,
                                 const std::vector<std::uint8_t>& iv, std::vector<std::uint8_t> data,
                                 std::size_t potongan, bool diTempat)
{
    AesEngine mesin(kunci.data(), enkripsi, jalur, kunci.size());
    // The IV is set once for the whole chain. From the second piece on, the engine itself must
    // remember the last cipher block, and cutting the data into pieces tests just that.
    mesin.startChain(iv.data());
    std::vector<std::uint8_t> keluar(data.size());
    const std::size_t blok = data.size() / 16;
    for (std::size_t i = 0; i < blok; i += potongan) {
        // The last piece may be shorter: four blocks cut by 3 go through as 3 and then 1.
        const std::size_t n = std::min(potongan, blok - i);
        if (diTempat)
            mesin.processBlocks(data.data() + i * 16, data.data() + i * 16, n);
        else
            mesin.processBlocks(data.data() + i * 16, keluar.data() + i * 16, n);
    }
    // data is this function's own copy, so working in place overwrites nothing of the caller's,
    // and the caller can reuse its plaintext for the next run.
    return diTempat ? data : keluar;
}

} // namespace

class TestAes : public QObject {
    Q_OBJECT
private slots:
    // The automatic path is a static setting shared by the whole process. QTest calls this after
    // each test function and each data row, also after a failed one, so a path set by
    // kotakLintasJalur does not leak into jalurOtomatisMenurutProsesor.
    void cleanup() { AesEngine::setelJalurOtomatis(Jalur::otomatis); }

    void nist_data()
    {
        QTest::addColumn<Jalur>("jalur");
        QTest::addColumn<bool>("enkripsi");
        QTest::addColumn<int>("potongan"); // blocks per call
        QTest::addColumn<bool>("diTempat");
        QTest::addColumn<QByteArray>("kunci");
        QTest::addColumn<QByteArray>("sandi");
        // The nested loops give 48 rows: two paths, two key sizes, two directions, three piece
        // sizes, and in place or not.
        for (const auto& [nama, jalur] :
             {std::pair{"aes-ni", Jalur::aesNi}, std::pair{"libcrypto", Jalur::libcrypto}}) {
            for (const auto& [ukuran, kunci, sandi] :
                 {std::tuple{256, kKunciNist, kSandiNist}, std::tuple{128, kKunciNist128, kSandiNist128}}) {
                for (bool enkripsi : {true, false}) {
                    // The NIST text has four blocks, so these sizes mean four calls, an uneven 3 +
                    // 1, and a single call.
                    for (int potongan : {1, 3, 4}) {
                        for (bool diTempat : {false, true})
                            QTest::addRow("%s aes-%d %s, %d blok per panggilan%s", nama, ukuran,
                                          enkripsi ? "enkripsi" : "dekripsi", potongan, diTempat ? ", di tempat" : "")
                                << jalur << enkripsi << potongan << diTempat << QByteArray(kunci) << QByteArray(sandi);
                    }
                }
            }
        }
    }

    void nist()
    {
        QFETCH(Jalur, jalur);
        QFETCH(bool, enkripsi);
        QFETCH(int, potongan);
        QFETCH(bool, diTempat);
        QFETCH(QByteArray, kunci);
        QFETCH(QByteArray, sandi);
        lewatiTanpaAesNi(jalur);
        // The same pair of texts serves both directions: encryption goes from the plaintext to the
        // row's ciphertext, decryption the other way round.
        const auto masuk = fromHex(enkripsi ? kPolosNist : sandi.constData());
        const auto harapan = fromHex(enkripsi ? sandi.constData() : kPolosNist);
        const auto hasil = rantai(jalur, enkripsi, fromHex(kunci.constData()), fromHex(kIvNist), masuk,
                                  static_cast<std::size_t>(potongan), diTempat);
        QCOMPARE(hex(hasil), hex(harapan));
        // Correct output does not tell which path made it, so the engine is asked for the path it
        // took. The key is still hex text here, two digits a byte: 64 digits are 32 bytes.
        QCOMPARE(
            AesEngine(fromHex(kunci.constData()).data(), enkripsi, jalur, static_cast<std::size_t>(kunci.size() / 2))
                .jalur(),
            jalur);
    }

    void keduaJalurSama_data()
    {
        QTest::addColumn<int>("blok");
        QTest::addColumn<int>("potongan");
        QTest::addColumn<int>("panjangKunci");
        // Around the eight blocks the instructions decrypt side by side, and long chains cut unevenly.
        for (int panjangKunci : {32, 16}) {
            for (int blok : {1, 7, 8, 9, 15, 16, 17, 100, 1000}) {
                // Each length runs once in a single call and once in pieces of five blocks; 17
                // blocks then go through as 5, 5, 5 and 2.
                QTest::addRow("aes-%d, %d blok", panjangKunci * 8, blok) << blok << blok << panjangKunci;
                QTest::addRow("aes-%d, %d blok per 5", panjangKunci * 8, blok) << blok << 5 << panjangKunci;
            }
        }
    }

    void keduaJalurSama()
    {
        QFETCH(int, blok);
        QFETCH(int, potongan);
        QFETCH(int, panjangKunci);
        lewatiTanpaAesNi(Jalur::aesNi);
        // The seed comes from the row, for example 17 * 31 + 5 = 532, so a failing row meets the
        // same data when it is run again.
        std::mt19937 r(static_cast<unsigned>(blok * 31 + potongan));
        for (int ulang = 0; ulang < 4; ++ulang) {
            const auto kunci = acak(r, static_cast<std::size_t>(panjangKunci));
            const auto iv = acak(r, 16);
            const auto polos = acak(r, static_cast<std::size_t>(blok) * 16);
            const auto p = static_cast<std::size_t>(potongan);
            const auto sandiNi = rantai(Jalur::aesNi, true, kunci, iv, polos, p, false);
            // The libcrypto path encrypts in place in odd rounds and the instructions decrypt in
            // place in even ones, so the four rounds cover both ways of handing over the buffer.
            const auto sandiLc = rantai(Jalur::libcrypto, true, kunci, iv, polos, p, ulang % 2 == 1);
            QCOMPARE(hex(sandiNi), hex(sandiLc));
            // Two paths that both passed the data through unchanged would agree with each other;
            // this rules that out.
            QVERIFY(sandiNi != polos);
            // Each path decrypts what the other encrypted, in place or not.
            QCOMPARE(hex(rantai(Jalur::aesNi, false, kunci, iv, sandiLc, p, ulang % 2 == 0)), hex(polos));
            QCOMPARE(hex(rantai(Jalur::libcrypto, false, kunci, iv, sandiNi, p, false)), hex(polos));
        }
    }

    void kotakLintasJalur_data()
    {
        QTest::addColumn<Jalur>("tulis");
        QTest::addColumn<Jalur>("baca");
        QTest::newRow("ditulis aes-ni, dibaca libcrypto") << Jalur::aesNi << Jalur::libcrypto;
        QTest::newRow("ditulis libcrypto, dibaca aes-ni") << Jalur::libcrypto << Jalur::aesNi;
    }

    void kotakLintasJalur()
    {
        QFETCH(Jalur, tulis);
        QFETCH(Jalur, baca);
        // Both rows use the instructions on one side, so the need for them does not depend on the
        // row.
        lewatiTanpaAesNi(Jalur::aesNi);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::string panjang(5000, 'x');
        for (std::size_t i = 0; i < panjang.size(); ++i)
            panjang[i] = static_cast<char>('a' + i % 26);
        {
            // Must come before the box is opened: an engine built without a named path takes the
            // automatic one, as the next check confirms, and the store is given no path of its
            // own.
            AesEngine::setelJalurOtomatis(tulis);
            QCOMPARE(AesEngine(fromHex(kKunciNist).data(), true).jalur(), tulis);
            KopaImpl store;
            store.init(boxtest::toPath(dir.path()));
            auto box = store.openBox("lintas", boxtest::cipher());
            // Entry i holds the first 37 * i letters, from none to 1,813. As 37 is odd, the text
            // lengths reach every remainder modulo the 16-byte block, among them an empty text.
            for (int i = 0; i < 50; ++i)
                box->put("kunci-" + std::to_string(i), BoxMap{{"nomor", i}, {"isi", panjang.substr(0, 37 * i)}});
            box->close();
        }
        {
            // The first box and store are gone by now, so everything read below comes from the
            // file and is decrypted on the other path.
            AesEngine::setelJalurOtomatis(baca);
            QCOMPARE(AesEngine(fromHex(kKunciNist).data(), false).jalur(), baca);
            KopaImpl store;
            store.init(boxtest::toPath(dir.path()));
            auto box = store.openBox("lintas", boxtest::cipher());
            for (int i = 0; i < 50; ++i) {
                const BoxValue v = box->get("kunci-" + std::to_string(i));
                QVERIFY2(v == (BoxValue(BoxMap{{"nomor", i}, {"isi", panjang.substr(0, 37 * i)}})),
                         qPrintable(QString::number(i)));
            }
            box->close();
        }
    }

    void kunciPutaranDihapus_data()
    {
        QTest::addColumn<bool>("enkripsi");
        QTest::newRow("enkripsi") << true;
        QTest::newRow("dekripsi") << false;
    }

    void kunciPutaranDihapus()
    {
        QFETCH(bool, enkripsi);
        lewatiTanpaAesNi(Jalur::aesNi);
        const auto kunci = fromHex(kKunciNist);
        const auto iv = fromHex(kIvNist);
        // The object is built in a buffer of the test's own, because the buffer outlives it and
        // its bytes can still be looked at after the destructor has run. It needs the alignment of
        // the type.
        alignas(aesni::Kunci) std::uint8_t ruang[sizeof(aesni::Kunci)];
        // Starts from zeros, so that what is found later was put there by the object.
        std::fill(std::begin(ruang), std::end(ruang), std::uint8_t{0});
        auto* k = new (ruang) aesni::Kunci(kunci.data(), enkripsi);
        k->mulaiRantai(iv.data());
        std::vector<std::uint8_t> blok = fromHex(kPolosNist);
        // Running a chain first puts the object in the state it has after real use, and the wipe
        // is then checked on that.
        k->proses(blok.data(), blok.data(), 4);
        // The room holds the round keys (the key's first half is the first of the encryption schedule and the
        // last of the decryption one) ...
        QVERIFY(std::search(std::begin(ruang), std::end(ruang), kunci.begin(), kunci.begin() + 16) != std::end(ruang));
        // Few zero bytes show that the object really filled the room; otherwise the final all-zero
        // check could pass on memory that was hardly written.
        QVERIFY(std::count(std::begin(ruang), std::end(ruang), std::uint8_t{0}) < 64);
        // An object made by placement new is ended by calling its destructor; the buffer itself
        // stays.
        k->~Kunci();
        // ... and nothing of them after.
        QVERIFY(std::all_of(std::begin(ruang), std::end(ruang), [](std::uint8_t b) { return b == 0; }));
    }

    void jalurOtomatisMenurutProsesor()
    {
        // Relies on cleanup having put the automatic choice back after earlier tests.
        QCOMPARE(AesEngine::jalurOtomatis(), aesni::tersedia() ? Jalur::aesNi : Jalur::libcrypto);
        const auto kunci = fromHex(kKunciNist);
        QCOMPARE(AesEngine(kunci.data(), true).jalur(), AesEngine::jalurOtomatis());
    }
};

QTEST_GUILESS_MAIN(TestAes)
#include "test_aes.moc"
