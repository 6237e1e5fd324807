// The newest-load-wins loader of a screen: loads that overlap are answered out of order by the test server, and
// only the newest decides. And the base of a whole-run controller: what drops its loads and what ends the
// generation its writes belong to.
#include "core/daftar_muat.h"
#include "core/layanan.h"

#include "lingkungan_api.h"
#include "tugas_latar.h"

#include <QtTest>

#include <functional>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

Json bodyNo(int no)
{
    Json b = Json::object();
    b["no"] = no;
    return b;
}

// A whole-run controller over the core's base, its numbering opened to the test.
class Kontroler : public MuatTerbaru<DaftarState> {
public:
    using MuatTerbaru<DaftarState>::MuatTerbaru;
    using MuatTerbaru<DaftarState>::batalkanMuat;
    using MuatTerbaru<DaftarState>::generasi;
    using MuatTerbaru<DaftarState>::masihGenerasi;
    using MuatTerbaru<DaftarState>::masihTerbaru;
    using MuatTerbaru<DaftarState>::mulaiMuat;

    void isi()
    {
        DaftarState s;
        s.rows.push_back(Json::object());
        setState(std::move(s));
    }
};

using Peristiwa = std::function<void(LingkunganApi&, Kontroler&)>;

} // namespace

Q_DECLARE_METATYPE(Peristiwa)

class TestPemuatLayar : public QObject {
    Q_OBJECT
private slots:
    void urutanJawaban_data();
    void urutanJawaban();
    void batalkanDanHilang();
    void muatDanGenerasi_data();
    void muatDanGenerasi();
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

void TestPemuatLayar::muatDanGenerasi_data()
{
    QTest::addColumn<Peristiwa>("peristiwa"); // what happens while a load and a write are on their way
    QTest::addColumn<bool>("muatMasih");      // the load still decides
    QTest::addColumn<bool>("generasiMasih");  // the write's reply may still change the state
    QTest::addColumn<bool>("barisTetap");     // the rows shown stay
    QTest::newRow("tidak ada") << Peristiwa([](LingkunganApi&, Kontroler&) {}) << true << true << true;
    QTest::newRow("muat yang lebih baru")
        << Peristiwa([](LingkunganApi&, Kontroler& k) { k.mulaiMuat(); }) << false << true << true;
    QTest::newRow("mulai lagi tanpa akhir sesi")
        << Peristiwa([](LingkunganApi&, Kontroler& k) { k.batalkanMuat(); }) << false << true << true;
    QTest::newRow("sesi berakhir") << Peristiwa([](LingkunganApi& env, Kontroler&) { env.session->clear(); }) << false
                                   << false << false;
    QTest::newRow("sesi berubah tanpa berakhir")
        << Peristiwa([](LingkunganApi& env, Kontroler&) { env.session->setRole(QStringLiteral("ADMIN")); }) << true
        << true << true;
}

void TestPemuatLayar::muatDanGenerasi()
{
    QFETCH(Peristiwa, peristiwa);
    QFETCH(bool, muatMasih);
    QFETCH(bool, generasiMasih);
    QFETCH(bool, barisTetap);
    LingkunganApi env;
    QVERIFY(env.siap());
    env.masuk();
    Layanan layanan;
    env.isiLayanan(layanan);
    Kontroler k(layanan);
    k.isi();
    const quint64 ke = k.mulaiMuat();
    const quint64 g = k.generasi();
    peristiwa(env, k);
    QCOMPARE(k.masihTerbaru(ke), muatMasih);
    QCOMPARE(k.masihGenerasi(g), generasiMasih);
    QCOMPARE(!k.state().rows.empty(), barisTetap);
}

QTEST_GUILESS_MAIN(TestPemuatLayar)
#include "test_pemuat_layar.moc"
