// The outcome of a write read from its reply map, and the permission keys the screens test.
#include "core/hasil_aksi.h"
#include "core/izin.h"
#include "core/layanan.h"

#include <QtTest>

Q_DECLARE_METATYPE(HasilAksi::Jenis)

class TestHasilIzin : public QObject {
    Q_OBJECT
private slots:
    void dariBalasan_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<HasilAksi::Jenis>("jenis");
        QTest::addColumn<QString>("pesan");
        using J = HasilAksi::Jenis;
        QTest::newRow("ok") << QByteArray(R"({"ok":true})") << J::Ok << QString();
        QTest::newRow("diantrekan") << QByteArray(R"({"ok":true,"_diantrekan":true})") << J::Diantrekan << QString();
        QTest::newRow("diantrekan teks bukan antre")
            << QByteArray(R"({"ok":true,"_diantrekan":"true"})") << J::Ok << QString();
        QTest::newRow("antre tanpa ok gagal")
            << QByteArray(R"({"ok":false,"_diantrekan":true,"error":"x"})") << J::Gagal << QStringLiteral("x");
        QTest::newRow("ok teks true gagal") << QByteArray(R"({"ok":"true"})") << J::Gagal << QStringLiteral("Cadangan");
        QTest::newRow("ok angka 1 gagal") << QByteArray(R"({"ok":1})") << J::Gagal << QStringLiteral("Cadangan");
        QTest::newRow("tanpa ok") << QByteArray(R"({"error":"Sesi habis"})") << J::Gagal
                                  << QStringLiteral("Sesi habis");
        QTest::newRow("error null pakai cadangan")
            << QByteArray(R"({"ok":false,"error":null})") << J::Gagal << QStringLiteral("Cadangan");
        QTest::newRow("error angka jadi teks")
            << QByteArray(R"({"ok":false,"error":404})") << J::Gagal << QStringLiteral("404");
        QTest::newRow("error kosong tetap kosong") << QByteArray(R"({"ok":false,"error":""})") << J::Gagal << QString();
        QTest::newRow("bukan objek") << QByteArray(R"([true])") << J::Gagal << QStringLiteral("Cadangan");
    }
    void dariBalasan()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(HasilAksi::Jenis, jenis);
        QFETCH(QString, pesan);
        const Json reply = json::parse(balasan).value();
        const HasilAksi h = HasilAksi::dari(reply, QStringLiteral("Cadangan"));
        QCOMPARE(h.jenis, jenis);
        QCOMPARE(h.pesan, pesan);
        QCOMPARE(h.ok(), jenis != HasilAksi::Jenis::Gagal);
        QCOMPARE(h.diantrekan(), jenis == HasilAksi::Jenis::Diantrekan);
        // The controllers' form: nothing on success, the same text on failure.
        const std::optional<QString> galat = hasil_aksi::galat(reply, QStringLiteral("Cadangan"));
        QCOMPARE(galat.has_value(), !h.ok());
        if (galat)
            QCOMPARE(*galat, pesan);
    }

    void cadanganBawaanGagal() { QCOMPARE(HasilAksi::dari(Json::object()).pesan, QStringLiteral("Gagal")); }

    void izinBerubahHanyaBilaBeda()
    {
        Izin izin;
        QSignalSpy spy(&izin, &Izin::berubah);
        izin.setKunci({QStringLiteral("HITUNG_PILIH")});
        izin.setKunci({QStringLiteral("HITUNG_PILIH")});
        QCOMPARE(spy.size(), 1);
        QVERIFY(izin.punya(QStringLiteral("HITUNG_PILIH")));
        QVERIFY(!izin.punya(QStringLiteral("hitung_pilih"))); // exact, case-sensitive
        QVERIFY(!izin.punya(QStringLiteral("HITUNG")));
        izin.kosongkan();
        QCOMPARE(spy.size(), 2);
        QVERIFY(!izin.punya(QStringLiteral("HITUNG_PILIH")));
        izin.kosongkan();
        QCOMPARE(spy.size(), 2);
    }

    void izinDariLayanan()
    {
        // Present without main filling anything, and one object for the whole run.
        Layanan layanan;
        Izin& a = layanan.izin();
        QVERIFY(a.kunci().isEmpty());
        a.setKunci({QStringLiteral("MASUKAN_MENU")});
        QVERIFY(layanan.izin().punya(QStringLiteral("MASUKAN_MENU")));
        QCOMPARE(&layanan.izin(), &a);
    }
};

QTEST_GUILESS_MAIN(TestHasilIzin)
#include "test_hasil_izin.moc"
