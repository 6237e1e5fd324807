// The state of a screen that holds what it shows: loads answered out of order by the test server (only the newest
// decides), a failure after a good load and "Coba lagi" after it, and a screen closed while its load runs.
#include "core/muat_layar.h"

#include "lingkungan_api.h"
#include "tugas_latar.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

Json bodyNo(int no)
{
    Json b = Json::object();
    b["no"] = no;
    return b;
}

Json baik(int no)
{
    Json b = bodyNo(no);
    b["ok"] = true;
    return b;
}

} // namespace

Q_DECLARE_METATYPE(TestServer::Balasan)

class TestMuatLayar : public QObject {
    Q_OBJECT
private slots:
    void terbaruMenang_data();
    void terbaruMenang();
    void gagalLaluCobaLagi_data();
    void gagalLaluCobaLagi();
    void layarDitutup();
};

void TestMuatLayar::terbaruMenang_data()
{
    QTest::addColumn<QList<int>>("tunda");   // how long the replies of loads 1, 2 and 3 take, in ms
    QTest::addColumn<bool>("yangLamaGagal"); // loads 1 and 2 fail
    QTest::newRow("berurutan") << QList<int>{0, 100, 200} << false;
    QTest::newRow("terbalik") << QList<int>{300, 150, 0} << false;
    QTest::newRow("yang lama terakhir") << QList<int>{300, 0, 100} << false;
    QTest::newRow("yang lama gagal terakhir") << QList<int>{300, 200, 0} << true;
}

// Three loads started one after the other: only the third one's reply fills the state, whenever it comes, and an
// older failure that comes later shows no error.
void TestMuatLayar::terbaruMenang()
{
    QFETCH(QList<int>, tunda);
    QFETCH(bool, yangLamaGagal);
    LingkunganApi env;
    QVERIFY(env.siap());
    env.server.setPenangan([&](const TestServer::Permintaan& p) -> std::optional<Balasan> {
        const int no = static_cast<int>(json::bulat(p.json(), "no"));
        if (no < 1 || no > 3)
            return std::nullopt;
        Json isi = baik(no);
        if (yangLamaGagal && no < 3)
            isi = Json::parse(R"({"ok":false,"error":"lama"})");
        return Balasan::json(isi).denganTunda(std::chrono::milliseconds(tunda[no - 1]));
    });
    MuatLayar muat(QStringLiteral("Gagal memuat"));
    QVERIFY(muat.loading()); // nothing loaded yet
    std::vector<std::shared_ptr<tes::Janji<bool>>> jalan;
    for (int no = 1; no <= 3; ++no)
        jalan.push_back(tes::mulai(muat.muat(env.api->post(QStringLiteral("detail-uji"), bodyNo(no)))));
    QVERIFY(muat.loading());
    for (auto& j : jalan)
        QTRY_VERIFY(j->selesai);
    QCOMPARE(*jalan[0]->hasil, false);
    QCOMPARE(*jalan[1]->hasil, false);
    QCOMPARE(*jalan[2]->hasil, true);
    QVERIFY(!muat.loading());
    QVERIFY(!muat.error());
    QVERIFY(muat.adaData());
    QCOMPARE(json::bulat(muat.data(), "no"), 3);
}

void TestMuatLayar::gagalLaluCobaLagi_data()
{
    QTest::addColumn<Balasan>("gagal");
    QTest::addColumn<QString>("pesan"); // the error shown; empty: any text but none empty
    QTest::newRow("error dari server") << Balasan::json(Json::parse(R"({"ok":false,"error":"PO tidak ada"})"))
                                       << QStringLiteral("PO tidak ada");
    QTest::newRow("error kosong") << Balasan::json(Json::parse(R"({"ok":false,"error":"  "})"))
                                  << QStringLiteral("Gagal memuat");
    QTest::newRow("error null") << Balasan::json(Json::parse(R"({"ok":false,"error":null})"))
                                << QStringLiteral("Gagal memuat");
    QTest::newRow("ok berupa teks") << Balasan::json(Json::parse(R"({"ok":"true","no":9})"))
                                    << QStringLiteral("Gagal memuat");
    QTest::newRow("status 500") << Balasan::json(Json::parse(R"({"ok":false,"error":"Server sibuk"})"), 500)
                                << QString();
    QTest::newRow("koneksi putus") << Balasan::putus() << QString();
}

// A good load, then a failed one: the error shows and the good reply stays under it; "Coba lagi" with a good
// reply clears the error and shows the new reply.
void TestMuatLayar::gagalLaluCobaLagi()
{
    QFETCH(Balasan, gagal);
    QFETCH(QString, pesan);
    LingkunganApi env;
    QVERIFY(env.siap());
    MuatLayar muat(QStringLiteral("Gagal memuat"));
    QSignalSpy berubah(&muat, &MuatLayar::berubah);

    env.server.setel(QStringLiteral("detail-uji"), Balasan::json(baik(1)));
    auto pertama = tes::mulai(muat.muat(env.api->post(QStringLiteral("detail-uji"))));
    QTRY_VERIFY(pertama->selesai);
    QCOMPARE(*pertama->hasil, true);
    QCOMPARE(berubah.size(), 2); // loading, then the reply

    env.server.setel(QStringLiteral("detail-uji"), std::move(gagal));
    auto kedua = tes::mulai(muat.muat(env.api->post(QStringLiteral("detail-uji"))));
    QVERIFY(muat.loading());
    QTRY_VERIFY(kedua->selesai);
    QCOMPARE(*kedua->hasil, false);
    QVERIFY(!muat.loading());
    QVERIFY(muat.error().has_value());
    QVERIFY(!muat.error()->trimmed().isEmpty());
    if (!pesan.isEmpty())
        QCOMPARE(*muat.error(), pesan);
    QCOMPARE(json::bulat(muat.data(), "no"), 1); // the good reply stays under the error

    env.server.setel(QStringLiteral("detail-uji"), Balasan::json(baik(2)));
    auto coba = tes::mulai(muat.muat(env.api->post(QStringLiteral("detail-uji"))));
    QTRY_VERIFY(coba->selesai);
    QCOMPARE(*coba->hasil, true);
    QVERIFY(!muat.error());
    QCOMPARE(json::bulat(muat.data(), "no"), 2);
}

// A screen closed while its load runs (the loader goes with it) gets nothing and nothing touches it; a load
// stopped with hentikan() changes nothing either and ends the loading shown.
void TestMuatLayar::layarDitutup()
{
    LingkunganApi env;
    QVERIFY(env.siap());
    env.server.setel(QStringLiteral("detail-uji"), Balasan::json(baik(1)).denganTunda(100ms));

    auto* layar = new QObject;
    auto* muat = new MuatLayar(QStringLiteral("Gagal memuat"), layar);
    int berubahSesudah = 0;
    auto jalan = tes::mulai(muat->muat(env.api->post(QStringLiteral("detail-uji"))));
    QObject::connect(muat, &MuatLayar::berubah, [&berubahSesudah] { ++berubahSesudah; });
    delete layar;
    QTRY_VERIFY(jalan->selesai);
    QCOMPARE(*jalan->hasil, false);
    QCOMPARE(berubahSesudah, 0);

    MuatLayar dihentikan(QStringLiteral("Gagal memuat"));
    auto henti = tes::mulai(dihentikan.muat(env.api->post(QStringLiteral("detail-uji"))));
    dihentikan.hentikan();
    QVERIFY(!dihentikan.loading());
    QTRY_VERIFY(henti->selesai);
    QCOMPARE(*henti->hasil, false);
    QVERIFY(!dihentikan.adaData());
    QVERIFY(!dihentikan.error());
}

QTEST_GUILESS_MAIN(TestMuatLayar)
#include "test_muat_layar.moc"
