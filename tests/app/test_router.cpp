// The router: the redirect guard, push answering the popped value, not-found page, refresh.
#include "app/halaman_tidak_ditemukan.h"
#include "app/router.h"
#include "app/rute.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/fokus_awal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A page that says which route made it.
QWidget* halamanUji(const RuteCocok& c, const QString& nama)
{
    auto* w = new QLabel(nama);
    w->setObjectName(nama);
    w->setProperty("lokasi", c.lokasi);
    w->setProperty("extra", QString::fromStdString(c.extra.dump()));
    w->setProperty("id", c.angka(u"id"_s));
    return w;
}

std::vector<Rute> ruteUji()
{
    std::vector<Rute> r;
    for (const char* p : {"/login", "/dashboard", "/backup", "/po", "/po/buat", "/ganti-password"})
        r.push_back({QString::fromLatin1(p), [p](const RuteCocok& c) {
                         return halamanUji(c, QString::fromLatin1(p));
                     }});
    r.push_back({u"/pesan/:id"_s, [](const RuteCocok& c) {
                     return halamanUji(c, u"/pesan/:id"_s);
                 }});
    return r;
}

// Stands in for the session: signed in or not, and the page keys.
struct SesiPalsu {
    bool masuk = false;
    std::optional<QStringList> halaman;
    Router::Redirect redirect()
    {
        return [this](const QString& lokasi) {
            return rute::redirect(masuk, halaman, lokasi);
        };
    }
};

// Pushes path and keeps what the push answers.
struct Pendorong {
    std::optional<Json> hasil;
    QCoro::Task<> dorong(Navigator& nav, QString path, Json extra = nullptr)
    {
        hasil = co_await nav.push(std::move(path), std::move(extra));
    }
};

// A page that pushes from a coroutine of its own and, once answered, moves on as a screen would.
class HalamanPendorong : public QLabel {
public:
    enum class Lanjut { Diam, Go, Push, Pop };
    Lanjut lanjut = Lanjut::Diam;
    std::optional<Json> hasil;

    QCoro::Task<> buka(QString path)
    {
        QPointer<HalamanPendorong> self(this);
        Navigator* nav = navigasi::dari(this);
        const Json h = co_await nav->push(std::move(path));
        if (!self)
            co_return;
        hasil = h;
        switch (lanjut) {
        case Lanjut::Diam:
            break;
        case Lanjut::Go:
            nav->go(u"/po"_s);
            break;
        case Lanjut::Push:
            nav->push(u"/po/buat"_s);
            break;
        case Lanjut::Pop:
            nav->pop();
            break;
        }
    }
};

// Remembers, when shown, whether its navigator offered a way back.
class HalamanKembali : public QLabel {
public:
    std::optional<bool> bisaKembali;

protected:
    void showEvent(QShowEvent* e) override
    {
        QLabel::showEvent(e);
        if (Navigator* n = navigasi::dari(this))
            bisaKembali = n->bisaPop();
    }
};

} // namespace

class TestRouter : public QObject {
    Q_OBJECT
private slots:
    void redirect_data();
    void redirect();
    void pushMenjawabNilaiPop_data();
    void pushMenjawabNilaiPop();
    void goMenjawabPushYangTerbuang();
    void pushYangDialihkan();
    void halamanTidakDitemukan();
    void parameterId_data();
    void parameterId();
    void segarkanSaatSesiBerubah();
    void navigatorDitemukanDariHalaman();
    void routerHilangSaatMenunggu();
    void goSaatPushMenunggu_data();
    void goSaatPushMenunggu();
    void halamanTahuJalanKembaliSaatTampil();
    void halamanDibuatDiTumpukan();
    void fokusBidangPertama_data();
    void fokusBidangPertama();
    void cacheGambarDilepasSetelahHalamanPergi_data();
    void cacheGambarDilepasSetelahHalamanPergi();
};

// Page keys in a table cell: "-" for no list at all, else the keys separated by ",".
std::optional<QStringList> kunci(const QString& sel)
{
    if (sel == u"-"_s)
        return std::nullopt;
    return sel.split(u',', Qt::SkipEmptyParts);
}

void TestRouter::redirect_data()
{
    QTest::addColumn<bool>("masuk");
    QTest::addColumn<QString>("halaman");
    QTest::addColumn<QString>("lokasi");
    QTest::addColumn<QString>("tujuan");

    const QString tanpa = u"-"_s;
    const QString kosong;
    const QString semua = u"master,auditlog,backup,integritas,email-queue,izin,direktur"_s;

    QTest::newRow("keluar di /dashboard") << false << tanpa << u"/dashboard"_s << u"/login"_s;
    QTest::newRow("keluar di /login tetap") << false << tanpa << u"/login"_s << u"/login"_s;
    QTest::newRow("keluar di /backup dengan kunci") << false << semua << u"/backup"_s << u"/login"_s;
    QTest::newRow("keluar di jalur tak dikenal") << false << tanpa << u"/tidak-ada"_s << u"/login"_s;
    QTest::newRow("masuk di /login") << true << tanpa << u"/login"_s << u"/dashboard"_s;
    QTest::newRow("masuk di /login?x=1") << true << semua << u"/login?x=1"_s << u"/dashboard"_s;
    QTest::newRow("masuk di /dashboard") << true << tanpa << u"/dashboard"_s << u"/dashboard"_s;
    QTest::newRow("masuk di /po tanpa kunci (tidak dijaga)") << true << kosong << u"/po"_s << u"/po"_s;
    QTest::newRow("masuk di /ganti-password") << true << tanpa << u"/ganti-password"_s << u"/ganti-password"_s;
    QTest::newRow("kunci cocok tapi jalur lain") << true << u"backup"_s << u"/backup/lain"_s << u"/backup/lain"_s;
    QTest::newRow("kunci huruf besar bukan kunci") << true << u"BACKUP"_s << u"/backup"_s << u"/dashboard"_s;

    // Each guarded path: before the profile load (no list), with an empty list, with another key, with its key.
    for (const auto& [jalur, k] : rute::penjaga()) {
        const QByteArray j = jalur.toUtf8();
        QTest::newRow(QByteArray("baru masuk, profil belum dimuat: " + j).constData())
            << true << tanpa << jalur << u"/dashboard"_s;
        QTest::newRow(QByteArray("daftar kosong: " + j).constData()) << true << kosong << jalur << u"/dashboard"_s;
        QTest::newRow(QByteArray("kunci lain: " + j).constData())
            << true << u"pettycash,po"_s << jalur << u"/dashboard"_s;
        QTest::newRow(QByteArray("kunci ada: " + j).constData()) << true << (u"po,"_s + k) << jalur << jalur;
        QTest::newRow(QByteArray("garis miring di akhir: " + j).constData())
            << true << kosong << (jalur + u"/"_s) << u"/dashboard"_s;
        QTest::newRow(QByteArray("dengan query: " + j).constData())
            << true << kosong << (jalur + u"?a=b"_s) << u"/dashboard"_s;
    }
}

void TestRouter::redirect()
{
    QFETCH(bool, masuk);
    QFETCH(QString, halaman);
    QFETCH(QString, lokasi);
    QFETCH(QString, tujuan);
    QCOMPARE(rute::redirect(masuk, kunci(halaman), lokasi), tujuan);
}

void TestRouter::pushMenjawabNilaiPop_data()
{
    QTest::addColumn<bool>("adaNilai");
    QTest::addColumn<QString>("nilai"); // JSON text
    QTest::newRow("true setelah simpan") << true << u"true"_s;
    QTest::newRow("objek") << true << uR"({"no":"PO-1"})"_s;
    QTest::newRow("tanpa nilai") << false << u"null"_s;
}

void TestRouter::pushMenjawabNilaiPop()
{
    QFETCH(bool, adaNilai);
    QFETCH(QString, nilai);
    SesiPalsu sesi{true, QStringList{}};
    Router r(ruteUji(), sesi.redirect(), u"/po"_s);
    QCOMPARE(r.lokasi(), u"/po"_s);
    QSignalSpy lokasiSpy(&r, &Navigator::lokasiBerubah);

    Pendorong p;
    p.dorong(r, u"/po/buat"_s, Json{{"a", 1}});
    QCOMPARE(r.lokasi(), u"/po/buat"_s);
    QCOMPARE(r.kedalaman(), 2);
    QVERIFY(r.bisaPop());
    QCOMPARE(r.halamanAtas()->objectName(), u"/po/buat"_s);
    QCOMPARE(r.halamanAtas()->property("extra").toString(), uR"({"a":1})"_s);
    QVERIFY(!p.hasil);
    QPointer<QWidget> atas = r.halamanAtas();

    if (adaNilai)
        r.pop(Json::parse(nilai.toStdString()));
    else
        r.pop();
    QVERIFY(p.hasil);
    QCOMPARE(QString::fromStdString(p.hasil->dump()), nilai);
    QCOMPARE(r.lokasi(), u"/po"_s);
    QCOMPARE(r.kedalaman(), 1);
    QVERIFY(!r.bisaPop());
    QCOMPARE(qobject_cast<QStackedWidget*>(r.tampilan())->currentWidget(), r.halamanAtas());
    QCOMPARE(lokasiSpy.size(), 2);
    QCOMPARE(lokasiSpy.at(1).at(0).toString(), u"/po"_s);
    // The popped page is destroyed.
    QTRY_VERIFY(atas.isNull());

    // Popping the last page does nothing.
    r.pop(true);
    QCOMPARE(r.lokasi(), u"/po"_s);
}

void TestRouter::goMenjawabPushYangTerbuang()
{
    SesiPalsu sesi{true, QStringList{}};
    Router r(ruteUji(), sesi.redirect(), u"/dashboard"_s);
    Pendorong a, b;
    a.dorong(r, u"/po"_s);
    b.dorong(r, u"/po/buat"_s);
    QCOMPARE(r.kedalaman(), 3);
    r.go(u"/ganti-password"_s);
    QCOMPARE(r.kedalaman(), 1);
    QCOMPARE(r.lokasi(), u"/ganti-password"_s);
    QVERIFY(a.hasil && a.hasil->is_null());
    QVERIFY(b.hasil && b.hasil->is_null());
}

void TestRouter::pushYangDialihkan()
{
    SesiPalsu sesi{true, QStringList{u"po"_s}};
    Router r(ruteUji(), sesi.redirect(), u"/po"_s);
    Pendorong p;
    p.dorong(r, u"/backup"_s);
    // No key "backup": the push lands on the dashboard and answers nothing.
    QVERIFY(p.hasil && p.hasil->is_null());
    QCOMPARE(r.lokasi(), u"/dashboard"_s);
    QCOMPARE(r.kedalaman(), 1);
}

void TestRouter::halamanTidakDitemukan()
{
    SesiPalsu sesi{true, QStringList{}};
    std::vector<Rute> tanpaDashboard;
    tanpaDashboard.push_back({u"/login"_s, [](const RuteCocok& c) {
                                  return halamanUji(c, u"/login"_s);
                              }});
    Router r(std::move(tanpaDashboard), sesi.redirect(), u"/tidak/ada?x=<b>1</b>"_s);

    auto* halaman = qobject_cast<HalamanTidakDitemukan*>(r.halamanAtas());
    QVERIFY(halaman);
    QCOMPARE(halaman->findChild<QLabel*>(u"judulTidakDitemukan"_s)->text(), u"Halaman tidak ditemukan"_s);
    auto* jalur = halaman->findChild<QLabel*>(u"jalurTidakDitemukan"_s);
    QCOMPARE(jalur->text(), u"/tidak/ada"_s);
    QCOMPARE(jalur->textFormat(), Qt::PlainText);

    halaman->resize(640, 400);
    QVERIFY(halaman->grab().save(QCoreApplication::applicationDirPath() + u"/tidak_ditemukan.png"_s));

    auto* tombol = halaman->findChild<QPushButton*>(u"tombolKeDashboard"_s);
    QVERIFY(tombol);
    tombol->click();
    QCOMPARE(r.lokasi(), u"/dashboard"_s);
    // "/dashboard" has no route in this table either: the not-found page answers it.
    QVERIFY(qobject_cast<HalamanTidakDitemukan*>(r.halamanAtas()));
    QCOMPARE(r.halamanAtas()->findChild<QLabel*>(u"jalurTidakDitemukan"_s)->text(), u"/dashboard"_s);
}

void TestRouter::parameterId_data()
{
    QTest::addColumn<QString>("lokasi");
    QTest::addColumn<qint64>("id");
    QTest::newRow("angka") << u"/pesan/42"_s << qint64(42);
    QTest::newRow("bukan angka") << u"/pesan/abc"_s << qint64(0);
    QTest::newRow("campuran") << u"/pesan/12abc"_s << qint64(0);
    QTest::newRow("pecahan") << u"/pesan/1.5"_s << qint64(0);
    QTest::newRow("dengan query") << u"/pesan/7?judul=x"_s << qint64(7);
}

void TestRouter::parameterId()
{
    QFETCH(QString, lokasi);
    QFETCH(qint64, id);
    SesiPalsu sesi{true, QStringList{}};
    Router r(ruteUji(), sesi.redirect(), lokasi);
    QCOMPARE(r.halamanAtas()->objectName(), u"/pesan/:id"_s);
    QCOMPARE(r.halamanAtas()->property("id").toLongLong(), id);
    QCOMPARE(r.halamanAtas()->property("lokasi").toString(), lokasi);
}

void TestRouter::segarkanSaatSesiBerubah()
{
    SesiPalsu sesi;
    Router r(ruteUji(), sesi.redirect(), u"/login"_s);
    QCOMPARE(r.lokasi(), u"/login"_s);

    // Signed in, profile not loaded yet: on to the dashboard; the guarded page stays shut.
    sesi.masuk = true;
    r.segarkan();
    QCOMPARE(r.lokasi(), u"/dashboard"_s);
    r.go(u"/backup"_s);
    QCOMPARE(r.lokasi(), u"/dashboard"_s);

    // The profile brings the key.
    sesi.halaman = QStringList{u"backup"_s};
    r.go(u"/backup"_s);
    QCOMPARE(r.lokasi(), u"/backup"_s);

    // The key is taken away while the page is open.
    sesi.halaman = QStringList{};
    r.segarkan();
    QCOMPARE(r.lokasi(), u"/dashboard"_s);

    // Session cleared with pages stacked: back to the sign-in page alone.
    Pendorong p;
    p.dorong(r, u"/ganti-password"_s);
    QCOMPARE(r.kedalaman(), 2);
    sesi = SesiPalsu{};
    r.segarkan();
    QCOMPARE(r.lokasi(), u"/login"_s);
    QCOMPARE(r.kedalaman(), 1);
    QVERIFY(p.hasil && p.hasil->is_null());

    // Nothing changed: nothing moves.
    QSignalSpy spy(&r, &Navigator::lokasiBerubah);
    r.segarkan();
    QCOMPARE(spy.size(), 0);
}

void TestRouter::navigatorDitemukanDariHalaman()
{
    SesiPalsu sesi{true, QStringList{}};
    auto r = std::make_unique<Router>(ruteUji(), sesi.redirect(), u"/dashboard"_s);
    auto* anak = new QWidget(r->halamanAtas());
    QCOMPARE(navigasi::dari(anak), r.get());
    QWidget lepas;
    QCOMPARE(navigasi::dari(&lepas), nullptr);
}

void TestRouter::routerHilangSaatMenunggu()
{
    SesiPalsu sesi{true, QStringList{}};
    auto r = std::make_unique<Router>(ruteUji(), sesi.redirect(), u"/po"_s);
    Pendorong p;
    p.dorong(*r, u"/po/buat"_s);
    QPointer<QWidget> layar = r->tampilan();
    r.reset();
    QVERIFY(layar.isNull());
    QVERIFY(p.hasil && p.hasil->is_null());
}

void TestRouter::goSaatPushMenunggu_data()
{
    QTest::addColumn<int>("lanjut");
    QTest::addColumn<QString>("lokasiAkhir");
    QTest::addColumn<int>("kedalamanAkhir");
    using L = HalamanPendorong::Lanjut;
    QTest::newRow("pendorong diam") << int(L::Diam) << u"/dashboard"_s << 1;
    QTest::newRow("pendorong lalu go") << int(L::Go) << u"/po"_s << 1;
    QTest::newRow("pendorong lalu push") << int(L::Push) << u"/po/buat"_s << 2;
    QTest::newRow("pendorong lalu pop") << int(L::Pop) << u"/dashboard"_s << 1;
}

// A page waits for the page it pushed (which itself waits for one more) when the side menu replaces the
// stack: every waiting push answers null once, the pages go, and the pusher may navigate again at once.
void TestRouter::goSaatPushMenunggu()
{
    QFETCH(int, lanjut);
    QFETCH(QString, lokasiAkhir);
    QFETCH(int, kedalamanAkhir);
    SesiPalsu sesi{true, QStringList{}};
    std::vector<Rute> rute = ruteUji();
    QList<QPointer<HalamanPendorong>> pendorong;
    for (const QString& p : {u"/dashboard"_s, u"/antrean-offline"_s}) {
        rute.insert(rute.begin(), Rute{p, [&pendorong, p](const RuteCocok&) {
                                           auto* h = new HalamanPendorong;
                                           h->setObjectName(p);
                                           pendorong << h;
                                           return h;
                                       }});
    }
    Router r(std::move(rute), sesi.redirect(), u"/dashboard"_s);
    r.tampilan()->show();
    QPointer<HalamanPendorong> dashboard = pendorong.at(0);
    dashboard->lanjut = HalamanPendorong::Lanjut(lanjut);
    dashboard->buka(u"/antrean-offline"_s);
    QPointer<HalamanPendorong> antrean = pendorong.at(1);
    antrean->buka(u"/po/buat"_s);
    QCOMPARE(r.kedalaman(), 3);

    r.go(u"/dashboard"_s);
    QVERIFY(dashboard && dashboard->hasil && dashboard->hasil->is_null());
    QVERIFY(antrean && antrean->hasil && antrean->hasil->is_null());
    QCOMPARE(r.lokasi(), lokasiAkhir);
    QCOMPARE(r.kedalaman(), kedalamanAkhir);
    QCOMPARE(qobject_cast<QStackedWidget*>(r.tampilan())->currentWidget(), r.halamanAtas());
    QTRY_VERIFY(dashboard.isNull() && antrean.isNull());

    // The same once more from the new stack, then the router goes while a push still waits.
    Pendorong p;
    p.dorong(r, u"/ganti-password"_s);
    r.go(u"/po"_s);
    QVERIFY(p.hasil && p.hasil->is_null());
    QCOMPARE(r.kedalaman(), 1);
}

// A shown router over the test routes and "/profil" (made by `buat`), with "/profil" pushed onto it.
struct RouterDenganProfil {
    SesiPalsu sesi{true, QStringList{}};
    Pendorong p;
    std::unique_ptr<Router> r;
    explicit RouterDenganProfil(std::function<QWidget*(const RuteCocok&)> buat)
    {
        std::vector<Rute> rute = ruteUji();
        rute.push_back(Rute{u"/profil"_s, std::move(buat)});
        r = std::make_unique<Router>(std::move(rute), sesi.redirect(), u"/dashboard"_s);
        r->tampilan()->show();
        p.dorong(*r, u"/profil"_s);
    }
};

void TestRouter::halamanTahuJalanKembaliSaatTampil()
{
    QPointer<HalamanKembali> terakhir;
    RouterDenganProfil rp([&terakhir](const RuteCocok&) {
        auto* h = new HalamanKembali;
        terakhir = h;
        return h;
    });
    QVERIFY(terakhir && terakhir->isVisible());
    QCOMPARE(terakhir->bisaKembali, std::optional<bool>(true));
    QCOMPARE(rp.r->lokasi(), u"/profil"_s);
    rp.r->go(u"/profil"_s);
    QCOMPARE(terakhir->bisaKembali, std::optional<bool>(false));
}

// A page is made inside the stack it is shown in (handed as its parent), so it is styled once as it is built and
// never moved in afterwards.
void TestRouter::halamanDibuatDiTumpukan()
{
    QWidget* indukSaatDibuat = nullptr;
    QPointer<QWidget> halaman;
    RouterDenganProfil rp([&](const RuteCocok& c) {
        auto* h = new QWidget(c.induk);
        indukSaatDibuat = h->parentWidget();
        halaman = h;
        return h;
    });
    QVERIFY(halaman && halaman->isVisible());
    QVERIFY(indukSaatDibuat);
    QCOMPARE(halaman->parentWidget(), indukSaatDibuat);
    QVERIFY(rp.r->tampilan()->isAncestorOf(halaman));
}

// A form page: from the top a read-only field, a disabled one, a hidden one, then (placed right of it) a combo
// box and, to the left on the same row, a text field; a text area further down.
QWidget* halamanForm()
{
    auto* h = new QWidget;
    auto* bacaSaja = new QLineEdit(h);
    bacaSaja->setObjectName(u"bacaSaja"_s);
    bacaSaja->setReadOnly(true);
    bacaSaja->setGeometry(10, 0, 200, 24);
    auto* mati = new QLineEdit(h);
    mati->setObjectName(u"mati"_s);
    mati->setEnabled(false);
    mati->setGeometry(10, 30, 200, 24);
    auto* sembunyi = new QLineEdit(h);
    sembunyi->setObjectName(u"sembunyi"_s);
    sembunyi->setGeometry(10, 50, 200, 24);
    sembunyi->setVisible(false);
    // Made before the text field, so creation order alone would pick it.
    auto* pilihan = new QComboBox(h);
    pilihan->setObjectName(u"pilihan"_s);
    pilihan->setGeometry(220, 60, 200, 24);
    auto* nama = new QLineEdit(h);
    nama->setObjectName(u"nama"_s);
    nama->setGeometry(10, 60, 200, 24);
    auto* catatan = new QPlainTextEdit(h);
    catatan->setObjectName(u"catatan"_s);
    catatan->setGeometry(10, 100, 200, 60);
    return h;
}

void TestRouter::fokusBidangPertama_data()
{
    QTest::addColumn<bool>("adaPanel");
    QTest::addColumn<QString>("terfokus");
    QTest::newRow("halaman dibuka") << false << u"nama"_s;
    // A sheet opened meanwhile keeps the focus.
    QTest::newRow("lembar terbuka") << true << QString();
}

void TestRouter::fokusBidangPertama()
{
    QFETCH(bool, adaPanel);
    QFETCH(QString, terfokus);
    SesiPalsu sesi{true, QStringList{}};
    std::vector<Rute> rute = ruteUji();
    rute.push_back(Rute{u"/form"_s, [](const RuteCocok&) {
                            return halamanForm();
                        }});
    Router r(std::move(rute), sesi.redirect(), u"/dashboard"_s);
    r.tampilan()->resize(600, 400);
    r.tampilan()->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.tampilan()));
    r.tampilan()->activateWindow();
    QPointer<dialog_kit::Panel> panel;
    r.go(u"/form"_s);
    if (adaPanel) {
        panel = new dialog_kit::Panel(r.tampilan(), u"Lembar"_s, dialog_kit::Bentuk::Lembar);
        panel->tampil();
    }
    QWidget* halaman = r.tampilan()->findChild<QLineEdit*>(u"nama"_s)->parentWidget();
    QCOMPARE(fokus_awal::bidangPertama(halaman)->objectName(), u"nama"_s);
    if (adaPanel) {
        // Nothing to wait for but the one turn of the event loop in which the page would have taken it.
        QCoreApplication::processEvents();
        QWidget* f = QApplication::focusWidget();
        QVERIFY(!f || !halaman->isAncestorOf(f));
        panel->tutup(QVariant());
    } else {
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), terfokus);
    }
    // A page without fields has none.
    QLabel tanpaBidang(u"Kosong"_s);
    QCOMPARE(fokus_awal::bidangPertama(&tanpaBidang), nullptr);
}

void TestRouter::cacheGambarDilepasSetelahHalamanPergi_data()
{
    QTest::addColumn<bool>("lewatPop");
    QTest::newRow("go") << false;
    QTest::newRow("pop") << true;
}

// What the pages drew into the shared pixmap cache is let go once a page has left and navigation settled; a
// push alone (the page below stays) keeps it.
void TestRouter::cacheGambarDilepasSetelahHalamanPergi()
{
    QFETCH(bool, lewatPop);
    SesiPalsu sesi{true, QStringList{}};
    Router r(ruteUji(), sesi.redirect(), u"/po"_s);
    const QString kunci = u"uji-router-latar"_s;
    QPixmap latar(64, 64);
    latar.fill(Qt::red);
    QVERIFY(QPixmapCache::insert(kunci, latar));

    Pendorong p;
    p.dorong(r, u"/po/buat"_s);
    QTest::qWait(Router::kJedaKembalikanMemoriMs + 1000);
    QPixmap ada;
    QVERIFY(QPixmapCache::find(kunci, &ada));

    if (lewatPop)
        r.pop();
    else
        r.go(u"/dashboard"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!QPixmapCache::find(kunci, &ada), 5000);
}

QTEST_MAIN(TestRouter)
#include "test_router.moc"
