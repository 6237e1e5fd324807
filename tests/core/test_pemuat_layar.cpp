// The newest-load-wins loader of a screen: loads that overlap are answered out of order by the test server, and
// only the newest decides.
#include "core/daftar_muat.h"

#include "lingkungan_api.h"
#include "tugas_latar.h"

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

} // namespace

class TestPemuatLayar : public QObject {
    Q_OBJECT
private slots:
    void urutanJawaban_data();
    void urutanJawaban();
    void batalkanDanHilang();
};

void TestPemuatLayar::urutanJawaban_data()
{
    QTest::addColumn<QList<int>>("tunda"); // how long the replies of loads 1, 2 and 3 take, in ms
    QTest::newRow("berurutan") << QList<int>{0, 100, 200};
    QTest::newRow("terbalik") << QList<int>{300, 150, 0};
    QTest::newRow("yang lama terakhir") << QList<int>{300, 0, 100};
}

// Three loads started one after the other: only the third one's reply is handed on, whenever it comes.
void TestPemuatLayar::urutanJawaban()
{
    QFETCH(QList<int>, tunda);
    LingkunganApi env;
    QVERIFY(env.siap());
    env.server.setPenangan([&tunda](const TestServer::Permintaan& p) -> std::optional<Balasan> {
        const int no = static_cast<int>(json::bulat(p.json(), "no"));
        if (no < 1 || no > 3)
            return std::nullopt;
        return Balasan::json(bodyNo(no)).denganTunda(std::chrono::milliseconds(tunda[no - 1]));
    });
    PemuatLayar pemuat;
    std::vector<std::shared_ptr<tes::Janji<std::optional<Json>>>> muat;
    for (int no = 1; no <= 3; ++no)
        muat.push_back(tes::mulai(pemuat.ambil(env.api->post(QStringLiteral("daftar-uji"), bodyNo(no)))));
    for (auto& m : muat)
        QTRY_VERIFY(m->selesai);
    QVERIFY(!muat[0]->hasil->has_value());
    QVERIFY(!muat[1]->hasil->has_value());
    QVERIFY(muat[2]->hasil->has_value());
    QCOMPARE(json::bulat(**muat[2]->hasil, "no"), 3);
}

// batalkan() drops the load on its way; a loader gone (its screen closed) hands on nothing.
void TestPemuatLayar::batalkanDanHilang()
{
    LingkunganApi env;
    QVERIFY(env.siap());
    env.server.setel(QStringLiteral("daftar-uji"), Balasan::json(bodyNo(1)).denganTunda(100ms));
    PemuatLayar pemuat;
    auto dibatalkan = tes::mulai(pemuat.ambil(env.api->post(QStringLiteral("daftar-uji"))));
    pemuat.batalkan();
    QTRY_VERIFY(dibatalkan->selesai);
    QVERIFY(!dibatalkan->hasil->has_value());

    auto* hilang = new PemuatLayar;
    auto m = tes::mulai(hilang->ambil(env.api->post(QStringLiteral("daftar-uji"))));
    delete hilang;
    QTRY_VERIFY(m->selesai);
    QVERIFY(!m->hasil->has_value());
}

QTEST_GUILESS_MAIN(TestPemuatLayar)
#include "test_pemuat_layar.moc"
