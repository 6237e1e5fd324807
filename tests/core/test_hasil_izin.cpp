// The outcome of a write read from its reply map, a row's stored flags and identifiers, and the permission keys
// the screens test.
#include "core/hasil_aksi.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"

#include <QtTest>

// Lets the enum be a column of test data. It has to stand outside the class and before the first
// addColumn that uses it.
Q_DECLARE_METATYPE(HasilAksi::Jenis)

class TestHasilIzin : public QObject {
    Q_OBJECT
private slots:
    // Rows for the rule that ok must be the boolean true. When it is not, the message is the
    // reply's own error if that holds any text, or else the caller's fallback.
    void dariBalasan_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<HasilAksi::Jenis>("jenis");
        QTest::addColumn<QString>("pesan");
        using J = HasilAksi::Jenis;
        QTest::newRow("ok") << QByteArray(R"({"ok":true})") << J::Ok << QString();
        QTest::newRow("diantrekan") << QByteArray(R"({"ok":true,"_diantrekan":true})") << J::Diantrekan << QString();
        // The queue mark must be a boolean as well. As text it is ignored, and the reply stays a
        // plain success.
        QTest::newRow("diantrekan teks bukan antre")
            << QByteArray(R"({"ok":true,"_diantrekan":"true"})") << J::Ok << QString();
        // ok is decided first: a queue mark on a failed reply does not turn it into a queued
        // write.
        QTest::newRow("antre tanpa ok gagal")
            << QByteArray(R"({"ok":false,"_diantrekan":true,"error":"x"})") << J::Gagal << QStringLiteral("x");
        // Stricter than json::bendera, which takes 1 and "1" as set: for ok neither a text nor a
        // number will do.
        QTest::newRow("ok teks true gagal") << QByteArray(R"({"ok":"true"})") << J::Gagal << QStringLiteral("Cadangan");
        QTest::newRow("ok angka 1 gagal") << QByteArray(R"({"ok":1})") << J::Gagal << QStringLiteral("Cadangan");
        QTest::newRow("tanpa ok") << QByteArray(R"({"error":"Sesi habis"})") << J::Gagal
                                  << QStringLiteral("Sesi habis");
        QTest::newRow("error null pakai cadangan")
            << QByteArray(R"({"ok":false,"error":null})") << J::Gagal << QStringLiteral("Cadangan");
        // A number is shown as its digits and not replaced by the fallback.
        QTest::newRow("error angka jadi teks")
            << QByteArray(R"({"ok":false,"error":404})") << J::Gagal << QStringLiteral("404");
        QTest::newRow("error kosong pakai cadangan")
            << QByteArray(R"({"ok":false,"error":""})") << J::Gagal << QStringLiteral("Cadangan");
        QTest::newRow("error spasi pakai cadangan")
            << QByteArray(R"({"ok":false,"error":"  "})") << J::Gagal << QStringLiteral("Cadangan");
        // A reply that is not an object has no ok and no error, so it is a failure with the
        // fallback text.
        QTest::newRow("bukan objek") << QByteArray(R"([true])") << J::Gagal << QStringLiteral("Cadangan");
    }
    void dariBalasan()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(HasilAksi::Jenis, jenis);
        QFETCH(QString, pesan);
        // value() throws when the text does not parse, so a mistyped row stops the test and is not
        // taken for a failed reply.
        const Json reply = json::parse(balasan).value();
        const HasilAksi h = HasilAksi::dari(reply, QStringLiteral("Cadangan"));
        QCOMPARE(h.jenis, jenis);
        QCOMPARE(h.pesan, pesan);
        // A queued write counts as ok too; diantrekan() is what tells it apart from one the server
        // has carried out.
        QCOMPARE(h.ok(), jenis != HasilAksi::Jenis::Gagal);
        QCOMPARE(h.diantrekan(), jenis == HasilAksi::Jenis::Diantrekan);
        if (!h.ok())
            QCOMPARE(hasil_aksi::pesan(reply, QStringLiteral("Cadangan")), pesan);
        // The controllers' form: nothing on success, the same text on failure.
        const std::optional<QString> galat = hasil_aksi::galat(reply, QStringLiteral("Cadangan"));
        QCOMPARE(galat.has_value(), !h.ok());
        if (galat)
            QCOMPARE(*galat, pesan);
    }

    // Without a fallback from the caller, an empty reply still gives a text to show.
    void cadanganBawaanGagal() { QCOMPARE(HasilAksi::dari(Json::object()).pesan, QStringLiteral("Gagal")); }

    // A stored flag is set for true, 1 and "1" only; a row's identifier is present only when it names something, and
    // a numbered one only when it is a whole number above 0.
    void benderaDanPengenal_data()
    {
        QTest::addColumn<QByteArray>("nilai");
        QTest::addColumn<bool>("bendera");
        QTest::addColumn<QString>("pengenal"); // "-" when there is none
        QTest::addColumn<qint64>("nomor");     // 0 when there is none
        QTest::newRow("true") << QByteArray("true") << true << "-" << qint64(0);
        QTest::newRow("false") << QByteArray("false") << false << "-" << qint64(0);
        QTest::newRow("angka 1") << QByteArray("1") << true << "1" << qint64(1);
        // A number with no fraction is treated as whole: the identifier is "1", not "1.0", and
        // equals that of the row before.
        QTest::newRow("angka 1.0") << QByteArray("1.0") << true << "1" << qint64(1);
        QTest::newRow("teks 1") << QByteArray(R"("1")") << true << "1" << qint64(1);
        // Zero names a row as text but is not a valid number for one, so pengenal gives "0" while
        // nomor gives nothing. The negative row below splits in the same way.
        QTest::newRow("angka 0") << QByteArray("0") << false << "0" << qint64(0);
        QTest::newRow("teks 0") << QByteArray(R"("0")") << false << "0" << qint64(0);
        // The reverse of a loose truth test: 2 is a good identifier and number, but not a set
        // flag.
        QTest::newRow("angka 2") << QByteArray("2") << false << "2" << qint64(2);
        QTest::newRow("teks true") << QByteArray(R"("true")") << false << "true" << qint64(0);
        QTest::newRow("teks kosong") << QByteArray(R"("")") << false << "-" << qint64(0);
        QTest::newRow("teks spasi") << QByteArray(R"("  ")") << false << "-" << qint64(0);
        QTest::newRow("nomor") << QByteArray(R"("PO/2024/001")") << false << "PO/2024/001" << qint64(0);
        QTest::newRow("negatif") << QByteArray("-3") << false << "-3" << qint64(0);
        // A fraction gives no identifier at all, not even as text, unlike the negative whole
        // number above.
        QTest::newRow("pecahan") << QByteArray("1.5") << false << "-" << qint64(0);
        QTest::newRow("null") << QByteArray("null") << false << "-" << qint64(0);
        QTest::newRow("larik") << QByteArray("[1]") << false << "-" << qint64(0);
        QTest::newRow("objek") << QByteArray(R"({"no":"x"})") << false << "-" << qint64(0);
    }
    void benderaDanPengenal()
    {
        QFETCH(QByteArray, nilai);
        QFETCH(bool, bendera);
        QFETCH(QString, pengenal);
        QFETCH(qint64, nomor);
        // Puts the value under the key "k" of a row, so 1.5 becomes {"k":1.5} and is read just as
        // a stored field would be.
        const Json baris = json::parse(QByteArray(R"({"k":)") + nilai + '}').value();
        QCOMPARE(json::bendera(baris, "k"), bendera);
        QCOMPARE(json::pengenal(baris, "k").value_or(QStringLiteral("-")), pengenal);
        QCOMPARE(json::nomor(baris, "k").value_or(0), nomor);
        QVERIFY(!json::nomor(baris, "lain"));
        // Absent, or not an object at all: neither.
        QVERIFY(!json::bendera(baris, "lain"));
        QVERIFY(!json::pengenal(baris, "lain"));
        QVERIFY(!json::bendera(Json::array({true}), "k"));
    }

    // A row named by two keys is named only when both are present.
    void pengenalGabungan_data()
    {
        QTest::addColumn<QByteArray>("baris");
        QTest::addColumn<QString>("pengenal"); // "-" when there is none
        // The parts are joined in the order of the keys with the separator between them, and the
        // number 7 is written as text.
        QTest::newRow("keduanya") << QByteArray(R"({"jenis":"BNSP","no":7})") << "BNSP:7";
        QTest::newRow("tanpa nomor") << QByteArray(R"({"jenis":"BNSP"})") << "-";
        // An empty text counts as absent, as for a single key, so no half name such as "BNSP:" can
        // come out.
        QTest::newRow("nomor kosong") << QByteArray(R"({"jenis":"BNSP","no":""})") << "-";
        QTest::newRow("jenis null") << QByteArray(R"({"jenis":null,"no":"X"})") << "-";
    }
    void pengenalGabungan()
    {
        QFETCH(QByteArray, baris);
        QFETCH(QString, pengenal);
        const Json b = json::parse(baris).value();
        QCOMPARE(json::pengenal(b, {"jenis", "no"}, QLatin1Char(':')).value_or(QStringLiteral("-")), pengenal);
    }

    void izinBerubahHanyaBilaBeda()
    {
        Izin izin;
        QSignalSpy spy(&izin, &Izin::berubah);
        izin.setKunci({QStringLiteral("HITUNG_PILIH")});
        izin.setKunci({QStringLiteral("HITUNG_PILIH")});
        // The second call brings the same keys and sends no signal, so listeners do no work for a
        // set that did not change.
        QCOMPARE(spy.size(), 1);
        QVERIFY(izin.punya(QStringLiteral("HITUNG_PILIH")));
        QVERIFY(!izin.punya(QStringLiteral("hitung_pilih"))); // exact, case-sensitive
        QVERIFY(!izin.punya(QStringLiteral("HITUNG")));
        izin.kosongkan();
        QCOMPARE(spy.size(), 2);
        QVERIFY(!izin.punya(QStringLiteral("HITUNG_PILIH")));
        izin.kosongkan();
        // Clearing a set that is already empty is no change either, so the count stays at 2.
        QCOMPARE(spy.size(), 2);
    }

    void izinDariLayanan()
    {
        // Present without main filling anything, and one object for the whole run.
        Layanan layanan;
        // Must be held as a reference: the keys set through it are then read back through a second
        // call of layanan.izin(), and the addresses are compared.
        Izin& a = layanan.izin();
        QVERIFY(a.kunci().isEmpty());
        a.setKunci({QStringLiteral("MASUKAN_MENU")});
        QVERIFY(layanan.izin().punya(QStringLiteral("MASUKAN_MENU")));
        QCOMPARE(&layanan.izin(), &a);
    }
};

// Runs with a QCoreApplication only, so these tests need no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestHasilIzin)
#include "test_hasil_izin.moc"
