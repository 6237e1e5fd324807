// The newest-load-wins loader of a screen: loads that overlap answer out of order, and only the newest decides.
#include "core/daftar_muat.h"

#include "tugas_latar.h"

#include <QObject>
#include <QtTest>
#include <qcorosignal.h>

namespace {

// Replies held until the test lets each one go, in any order.
class Balasan : public QObject {
    Q_OBJECT
public:
    QCoro::Task<Json> tahan(int no)
    {
        while (true) {
            const int dilepas = co_await qCoro(this, &Balasan::lepas);
            if (dilepas == no)
                break;
        }
        Json j = Json::object();
        j["no"] = no;
        co_return j;
    }
signals:
    void lepas(int no);
};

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
    QTest::addColumn<QList<int>>("urutan"); // the order the replies of loads 1, 2 and 3 come in
    QTest::newRow("berurutan") << QList<int>{1, 2, 3};
    QTest::newRow("terbalik") << QList<int>{3, 2, 1};
    QTest::newRow("yang lama terakhir") << QList<int>{2, 3, 1};
}

// Three loads started one after the other: only the third one's reply is handed on, whenever it comes.
void TestPemuatLayar::urutanJawaban()
{
    QFETCH(QList<int>, urutan);
    PemuatLayar pemuat;
    Balasan b;
    std::vector<std::shared_ptr<tes::Janji<std::optional<Json>>>> muat;
    for (int no = 1; no <= 3; ++no)
        muat.push_back(tes::mulai(pemuat.ambil(b.tahan(no))));
    for (int no : urutan)
        emit b.lepas(no);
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
    Balasan b;
    PemuatLayar pemuat;
    auto dibatalkan = tes::mulai(pemuat.ambil(b.tahan(1)));
    pemuat.batalkan();
    emit b.lepas(1);
    QTRY_VERIFY(dibatalkan->selesai);
    QVERIFY(!dibatalkan->hasil->has_value());

    auto* hilang = new PemuatLayar;
    auto m = tes::mulai(hilang->ambil(b.tahan(2)));
    delete hilang;
    emit b.lepas(2);
    QTRY_VERIFY(m->selesai);
    QVERIFY(!m->hasil->has_value());
}

QTEST_GUILESS_MAIN(TestPemuatLayar)
#include "test_pemuat_layar.moc"
