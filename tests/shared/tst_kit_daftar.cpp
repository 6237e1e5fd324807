// The list page: lazy cards over thousands of rows, its states, refresh by F5 and the app bar, running actions.
#include "core/layanan.h"
#include "kit_tes.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "tunggu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <qcorosignal.h>

namespace {

std::vector<Json> barisContoh(int n)
{
    std::vector<Json> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v.push_back(Json{{"noRequest", "RQ-" + std::to_string(i)}, {"nominal", 1000 * (i + 1)}});
    return v;
}

// A card with a title, and two buttons of which the second is disabled by the card itself.
QWidget* kartuContoh(const Json& baris, int)
{
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(16, 12, 16, 12);
    auto* judul = new QLabel(json::teks(baris, "noRequest"));
    judul->setObjectName(QStringLiteral("judulKartu"));
    l->addWidget(judul);
    auto* setuju = tombol::buat(QStringLiteral("Setujui"), tombol::Gaya::Filled);
    setuju->setObjectName(QStringLiteral("setujui"));
    auto* hapus = tombol::buat(QStringLiteral("Hapus"), tombol::Gaya::Outlined);
    hapus->setObjectName(QStringLiteral("hapus"));
    hapus->setEnabled(false);
    l->addWidget(setuju);
    l->addWidget(hapus);
    return new NeuCard(isi);
}

class Halaman : public QObject {
public:
    explicit Halaman(QObject* p = nullptr)
        : QObject(p)
    {
    }
    QCoro::Task<> muat()
    {
        ++jumlahMuat;
        co_await qCoro(this, &QObject::objectNameChanged); // waits until the test lets it finish
    }
    void lepas() { setObjectName(objectName() + QLatin1Char('x')); }
    int jumlahMuat = 0;
};

} // namespace

namespace {

// Scrolls d by page steps, or by one jump, until row tujuan is made; false when the end came first.
bool gulirSampai(DaftarKartu* d, int tujuan, bool perHalaman)
{
    QScrollBar* sb = d->verticalScrollBar();
    while (!d->widgetBaris(tujuan)) {
        if (perHalaman)
            sb->setValue(sb->value() + sb->pageStep());
        else
            d->gulirKe(tujuan);
        QCoreApplication::processEvents();
        if (sb->value() >= sb->maximum())
            return false;
    }
    return true;
}

// Waits while the idle slices make the reserve around the view (until dibuat stops growing).
void tungguTenang(const int& dibuat)
{
    int tenang = 0;
    for (int k = 0; k < 200 && tenang < 3; ++k) {
        const int sebelum = dibuat;
        QTest::qWait(5);
        tenang = dibuat == sebelum ? tenang + 1 : 0;
    }
}

} // namespace

class TstKitDaftar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kit_tes::pasangTema(); }
    void lazyLimaRibu();
    void keadaan_data();
    void keadaan();
    void muatUlangF5DanTombol();
    void aksiBerjalan();
    void barisTanpaPengenal_data();
    void barisTanpaPengenal();
    void muatUlangTetapTampil();
    void gambar();
    void barisDiisiUlang();
    void daftarTersembunyiTidakMembuat();
    void cadanganSaatSenggang_data();
    void cadanganSaatSenggang();
    void kartuDiisiUlang_data();
    void kartuDiisiUlang();
    void kartuBarisDipakaiUlang_data();
    void kartuBarisDipakaiUlang();
    void kartuBarisTanpaNama();
    void langkahSekaliDilukis_data();
    void langkahSekaliDilukis();
};

void TstKitDaftar::lazyLimaRibu()
{
    Layanan layanan;
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request"), QStringLiteral("Belum ada request"));
    h.setPembuatKartu(kartuContoh);
    h.resize(480, 700);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    h.tampilkan(false, std::nullopt, barisContoh(5000));
    DaftarKartu* d = h.daftar();
    QCOMPARE(d->jumlah(), 5000);
    const auto awal = d->barisTerbuat();
    QVERIFY(!awal.empty());
    QCOMPARE(awal.front(), 0);
    QVERIFY2(awal.size() < 40, qPrintable(QString::number(awal.size()))); // only rows near the view exist
    // A card without its own margin takes the list's row spacing.
    auto* kartu = qobject_cast<NeuCard*>(d->widgetBaris(0));
    QVERIFY(kartu);
    QCOMPARE(kartu->margin(), QMargins(16, 6, 16, 6));
    // Scrolling to the end makes the last rows and drops the first ones.
    d->verticalScrollBar()->setValue(d->verticalScrollBar()->maximum());
    QTRY_VERIFY(d->widgetBaris(4999) != nullptr);
    QVERIFY(d->widgetBaris(0) == nullptr);
    QVERIFY(d->barisTerbuat().size() < 40);
    QCOMPARE(d->widgetBaris(4999)->findChild<QLabel*>(QStringLiteral("judulKartu"))->text(), QStringLiteral("RQ-4999"));
    // The last card ends inside the view (the measured heights add up to the scroll range).
    const QRect g = d->widgetBaris(4999)->geometry();
    QVERIFY2(g.bottom() <= d->viewport()->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(g.bottom()).arg(d->viewport()->height())));
    // (Below it the list keeps room for the floating feedback button.)
    QVERIFY(g.bottom() > d->viewport()->height() - 40 - message_bar::kRuangTombolMengambang);
    QVERIFY(g.bottom() <= d->viewport()->height() - message_bar::kRuangTombolMengambang);
}

void TstKitDaftar::keadaan_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("jumlah");
    QTest::addColumn<QString>("terlihat"); // spinner, kosong or daftar
    QTest::addColumn<bool>("banner");
    QTest::newRow("memuat pertama") << true << QString() << 0 << "spinner" << false;
    QTest::newRow("kosong") << false << QString() << 0 << "kosong" << false;
    QTest::newRow("gagal tanpa data") << false << QStringLiteral("Gagal memuat request") << 0 << "daftar" << true;
    QTest::newRow("gagal dengan data lama") << false << QStringLiteral("Gagal memuat request") << 3 << "daftar" << true;
    QTest::newRow("memuat ulang dengan data") << true << QString() << 3 << "daftar" << false;
    QTest::newRow("ada data") << false << QString() << 3 << "daftar" << false;
}

void TstKitDaftar::keadaan()
{
    QFETCH(bool, loading);
    QFETCH(QString, error);
    QFETCH(int, jumlah);
    QFETCH(QString, terlihat);
    QFETCH(bool, banner);
    Layanan layanan;
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request"), QStringLiteral("Belum ada request"));
    h.setPembuatKartu(kartuContoh);
    h.resize(480, 600);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    h.tampilkan(loading, error.isEmpty() ? std::nullopt : std::optional<QString>(error), barisContoh(jumlah));
    QCOMPARE(h.findChild<Spinner*>()->isVisible(), terlihat == QLatin1String("spinner"));
    auto* kosong = h.findChild<QLabel*>(QStringLiteral("kalimatKosong"));
    QCOMPARE(kosong->isVisible(), terlihat == QLatin1String("kosong"));
    QCOMPARE(kosong->text(), QStringLiteral("Belum ada request"));
    QCOMPARE(h.daftar()->isVisible(), terlihat == QLatin1String("daftar"));
    auto* b = h.findChild<ErrorBanner*>();
    QCOMPARE(b->isVisible(), banner);
    QCOMPARE(b->teks(), error);
    QCOMPARE(static_cast<int>(h.daftar()->barisTerbuat().size()), jumlah);
}

void TstKitDaftar::muatUlangF5DanTombol()
{
    Halaman ctl;
    Layanan layanan;
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request"), QStringLiteral("Belum ada request"));
    h.setMuat([&ctl] { return ctl.muat(); });
    h.resize(480, 600);
    h.show(); // opening loads once
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    QCOMPARE(ctl.jumlahMuat, 1);
    auto* tombolMuat = h.appBar()->findChild<QToolButton*>(QStringLiteral("tombolMuatUlang"));
    QVERIFY(tombolMuat);
    QVERIFY(!tombolMuat->isEnabled()); // a load is running: no second one
    QTest::keyClick(&h, Qt::Key_F5);
    QCOMPARE(ctl.jumlahMuat, 1);
    ctl.lepas();
    QTRY_VERIFY(tombolMuat->isEnabled());
    h.setFocus();
    QTest::keyClick(&h, Qt::Key_F5);
    QCOMPARE(ctl.jumlahMuat, 2);
    ctl.lepas();
    QTRY_VERIFY(tombolMuat->isEnabled());
    tombolMuat->click();
    QCOMPARE(ctl.jumlahMuat, 3);
    ctl.lepas();
    QTRY_VERIFY(tombolMuat->isEnabled());
}

// A reload that hands no rows while it runs (as the screens do) keeps the rows shown, their buttons working;
// its answer replaces them, also with none.
void TstKitDaftar::muatUlangTetapTampil()
{
    Layanan layanan;
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request"), QStringLiteral("Belum ada request"));
    h.setPembuatKartu(kartuContoh);
    h.resize(480, 600);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    h.tampilkan(false, std::nullopt, barisContoh(3));
    QPointer<QWidget> kartu = h.daftar()->widgetBaris(0);
    QVERIFY(kartu);
    h.tampilkan(true, std::nullopt, {});
    QVERIFY(h.memuat());
    QVERIFY(h.daftar()->isVisible());
    QVERIFY(!h.findChild<Spinner*>()->isVisible());
    QCOMPARE(h.baris().size(), std::size_t(3));
    QCOMPARE(h.daftar()->widgetBaris(0), kartu.data());
    auto* setujui = kartu->findChild<QPushButton*>(QStringLiteral("setujui"));
    QVERIFY(setujui->isVisible() && setujui->isEnabled());
    h.tampilkan(false, std::nullopt, {});
    QVERIFY(h.findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
    QVERIFY(h.baris().empty());
}

void TstKitDaftar::aksiBerjalan()
{
    Layanan layanan;
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request"), QStringLiteral("Belum ada request"));
    h.setPembuatKartu(kartuContoh);
    h.setKunci([](const Json& b) { return json::teks(b, "noRequest"); });
    h.resize(480, 600);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    h.tampilkan(false, std::nullopt, barisContoh(200));
    auto tombolDi = [&](int i, const char* nama) {
        return h.daftar()->widgetBaris(i)->findChild<QPushButton*>(QString::fromLatin1(nama));
    };
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("RQ-1")));
    QVERIFY(!tombolDi(1, "setujui")->isEnabled());
    QVERIFY(tombolDi(0, "setujui")->isEnabled()); // other cards are untouched
    QVERIFY(tombolDi(2, "setujui")->isEnabled());
    // A card made while its action runs comes disabled.
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("RQ-150")));
    h.daftar()->gulirKe(150);
    QTRY_VERIFY(h.daftar()->widgetBaris(150) != nullptr);
    QVERIFY(!tombolDi(150, "setujui")->isEnabled());
    h.berjalan().selesai(h.kunciAksi(QStringLiteral("RQ-150")));
    QVERIFY(tombolDi(150, "setujui")->isEnabled());
    QVERIFY(!tombolDi(150, "hapus")->isEnabled()); // disabled by the card itself, stays so
    QVERIFY(h.sedangBerjalan(QStringLiteral("RQ-1")));
    h.berjalan().selesai(h.kunciAksi(QStringLiteral("RQ-1")));
    QVERIFY(!h.sedangBerjalan(QStringLiteral("RQ-1")));
}

// A row acts only when its identifier is there: without it the card is shown, its buttons and fields stay
// disabled (also after another action of the list ends), a click on it opens nothing and no action of it runs.
void TstKitDaftar::barisTanpaPengenal_data()
{
    QTest::addColumn<QByteArray>("nomor"); // the value of "noRequest", or empty for none at all
    QTest::addColumn<bool>("bertindak");
    QTest::newRow("teks") << QByteArray(R"("RQ-1")") << true;
    QTest::newRow("angka") << QByteArray("7") << true;
    QTest::newRow("tidak ada") << QByteArray() << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("kosong") << QByteArray(R"("")") << false;
    QTest::newRow("spasi") << QByteArray(R"("  ")") << false;
    QTest::newRow("pecahan") << QByteArray("1.5") << false;
    QTest::newRow("objek") << QByteArray(R"({"no":1})") << false;
}

void TstKitDaftar::barisTanpaPengenal()
{
    QFETCH(QByteArray, nomor);
    QFETCH(bool, bertindak);
    Json baris = Json::object();
    baris["judul"] = "Baris";
    if (!nomor.isEmpty())
        baris["noRequest"] = json::parse(nomor).value();
    Layanan layanan;
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request"), QStringLiteral("Belum ada request"));
    int diklik = 0;
    h.setPembuatKartu([&diklik](const Json& b, int i) {
        QWidget* kartu = kartuContoh(b, i);
        auto* kolom = new QLineEdit(kartu);
        kolom->setObjectName(QStringLiteral("komentar"));
        kartu_baris::saatDiklik(kartu, [&diklik] { ++diklik; });
        return kartu;
    });
    h.setPengenal("noRequest");
    h.resize(480, 600);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    h.tampilkan(false, std::nullopt, {baris});
    QTRY_VERIFY(h.daftar()->widgetBaris(0) != nullptr);
    QWidget* kartu = h.daftar()->widgetBaris(0);
    QVERIFY(kartu->isVisible());
    auto* setujui = kartu->findChild<QPushButton*>(QStringLiteral("setujui"));
    QCOMPARE(setujui->isEnabled(), bertindak);
    QCOMPARE(kartu->findChild<QLineEdit*>(QStringLiteral("komentar"))->isEnabled(), bertindak);
    // Another action of the list starting and ending enables nothing here.
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("RQ-9")));
    h.berjalan().selesai(h.kunciAksi(QStringLiteral("RQ-9")));
    QCOMPARE(setujui->isEnabled(), bertindak);
    QTest::mouseClick(kartu, Qt::LeftButton, {}, QPoint(kartu->width() / 2, 4));
    QCOMPARE(diklik, bertindak ? 1 : 0);
    // The row's own action, asked for by its number as the page reads it.
    const QString kunci = kartu->property("kasoraNomor").toString();
    QCOMPARE(kunci.isEmpty(), !bertindak);
    int jalan = 0;
    auto tugas = aksi_kit::jalankanTanya(
        &h, h.berjalan(), h.kunciAksi(kunci),
        [&jalan]() -> QCoro::Task<std::optional<HasilAksi>> {
            ++jalan;
            co_return HasilAksi::sukses();
        },
        QString());
    const auto hasil = tes::tunggu(std::move(tugas));
    QCOMPARE(jalan, bertindak ? 1 : 0);
    QCOMPARE(hasil.has_value(), bertindak);
    bool dibuka = false;
    auto buka = h.bukaAksi(kunci, [&dibuka]() -> QCoro::Task<> {
        dibuka = true;
        co_return;
    });
    QCOMPARE(tes::tunggu(std::move(buka)), bertindak);
    QCOMPARE(dibuka, bertindak);
}

void TstKitDaftar::gambar()
{
    Layanan layanan;
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request Pembayaran"),
                    QStringLiteral("Belum ada request"));
    h.setPembuatKartu(kartuContoh);
    h.resize(480, 560);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    h.tampilkan(false, QStringLiteral("Tidak bisa terhubung ke server, cek koneksi internet"), barisContoh(30));
    QVERIFY(kit_tes::simpanGambar(&h, QStringLiteral("halaman_daftar")));
}

// Rows of two kinds (every seventh a heading only a heading widget can show), texts of three lengths.
namespace isi_ulang {

bool kepala(int i)
{
    return i % 7 == 0;
}

QString teks(int i, int panjang = -1)
{
    const int n = panjang >= 0 ? panjang : i % 3;
    QString t = QStringLiteral("Baris %1").arg(i);
    for (int k = 0; k < n * 12; ++k)
        t += QStringLiteral(" kata");
    return t;
}

QLabel* buat(int i, int* dibuat)
{
    ++*dibuat;
    auto* l = new QLabel(teks(i));
    l->setWordWrap(true);
    l->setProperty("kepala", kepala(i));
    return l;
}

// Each made row shows its own row's text and kind, at the height its text needs at the list's width.
void periksaBaris(DaftarKartu& d, const QHash<int, QString>& ganti = {})
{
    for (int i : d.barisTerbuat()) {
        auto* l = qobject_cast<QLabel*>(d.widgetBaris(i));
        QVERIFY(l);
        QCOMPARE(l->text(), ganti.value(i, teks(i)));
        QCOMPARE(l->property("kepala").toBool(), kepala(i));
        if (l->isVisible() && l->geometry().intersects(d.viewport()->rect()))
            QCOMPARE(l->height(), l->heightForWidth(l->width()));
    }
}

} // namespace isi_ulang

// A list under a page that is not shown (a tab not chosen) makes no row, even when it is resized or given its rows;
// shown, it has the rows in view before its first paint.
void TstKitDaftar::daftarTersembunyiTidakMembuat()
{
    QStackedWidget tumpuk;
    tumpuk.resize(420, 600);
    int dibuat[2] = {0, 0};
    DaftarKartu* daftar[2];
    for (int k = 0; k < 2; ++k) {
        daftar[k] = new DaftarKartu;
        int* n = &dibuat[k];
        daftar[k]->setPembuat([n](int i) {
            ++*n;
            auto* l = new QLabel(QStringLiteral("Baris %1").arg(i));
            l->setMinimumHeight(40);
            return l;
        });
        tumpuk.addWidget(daftar[k]);
    }
    tumpuk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tumpuk));
    for (DaftarKartu* d : daftar)
        d->setJumlah(1000);
    tumpuk.resize(440, 640);
    QTest::qWait(100); // the idle slices too
    QVERIFY(dibuat[0] > 0);
    QCOMPARE(dibuat[1], 0);
    QVERIFY(daftar[1]->barisTerbuat().empty());
    // Chosen: its rows in view stand before anything is painted.
    bool dicat = false;
    struct Pengamat : QObject {
        bool* dicat;
        QWidget* vp;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == vp && e->type() == QEvent::Paint)
                *dicat = true;
            return false;
        }
    } pengamat;
    pengamat.dicat = &dicat;
    pengamat.vp = daftar[1]->viewport();
    daftar[1]->viewport()->installEventFilter(&pengamat);
    tumpuk.setCurrentIndex(1);
    QVERIFY(!dicat);
    QVERIFY(daftar[1]->widgetBaris(0));
    QVERIFY(daftar[1]->widgetBaris(0)->isVisible());
    QVERIFY(dibuat[1] > 0);
}

void TstKitDaftar::barisDiisiUlang()
{
    using namespace isi_ulang;
    DaftarKartu d;
    d.resize(420, 600);
    int dibuat = 0;
    QHash<int, QString> ganti; // rows whose data changed
    d.setPembuat([&](int i) {
        QLabel* l = buat(i, &dibuat);
        l->setText(ganti.value(i, teks(i)));
        return l;
    });
    d.setPengisi([&](int i, QWidget* w) {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || l->property("kepala").toBool() != kepala(i))
            return false;
        l->setText(ganti.value(i, teks(i)));
        return true;
    });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.setJumlah(3000);
    QCoreApplication::processEvents();
    periksaBaris(d);
    // Resting, the list makes its reserve and the hidden rows a long scroll fills again, and then stops making.
    QTest::qWait(300);
    const int setelahDiam = dibuat;
    QTest::qWait(100);
    QCOMPARE(dibuat, setelahDiam);
    // The first page steps fill those again: no row is made while the user pages.
    QScrollBar* sb0 = d.verticalScrollBar();
    for (int k = 0; k < 3; ++k) {
        sb0->setValue(sb0->value() + sb0->pageStep());
        QCoreApplication::processEvents();
    }
    QCOMPARE(dibuat, setelahDiam);

    // Page by page to the end: rows that leave the view are filled again for the ones that come in.
    QScrollBar* sb = d.verticalScrollBar();
    // The first pass measures every row; once all heights are known, another pass makes no widget.
    int setelahPutaranKedua = 0;
    for (int putaran = 0; putaran < 3; ++putaran) {
        sb->setValue(0);
        QCoreApplication::processEvents();
        while (sb->value() < sb->maximum()) {
            sb->setValue(sb->value() + sb->pageStep());
            QCoreApplication::processEvents();
            periksaBaris(d);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(d.widgetBaris(2999));
        if (putaran == 1)
            setelahPutaranKedua = dibuat;
    }
    QCOMPARE(dibuat, setelahPutaranKedua);

    // A row whose data changed is measured again when it is made again.
    sb->setValue(0);
    QCoreApplication::processEvents();
    const int tinggiLama = d.widgetBaris(1)->height();
    ganti.insert(1, teks(1, 8));
    d.buatUlang(1);
    QCoreApplication::processEvents();
    periksaBaris(d, ganti);
    QVERIFY(d.widgetBaris(1)->height() > tinggiLama);
    QCOMPARE(d.posisiBaris(2), d.posisiBaris(1) + d.widgetBaris(1)->height());

    // Heights follow the width, also back at a width measured before.
    for (int lebar : {300, 420}) {
        d.resize(lebar, 600);
        QCoreApplication::processEvents();
        periksaBaris(d, ganti);
    }
}

namespace {
// A row of a fixed height that says which row it is.
class BarisTetap : public QLabel {
public:
    explicit BarisTetap(int i)
        : QLabel(QStringLiteral("Baris %1").arg(i))
    {
    }
    QSize sizeHint() const override { return {200, 100}; }
};
} // namespace

void TstKitDaftar::cadanganSaatSenggang_data()
{
    QTest::addColumn<int>("langkah"); // pixels per scroll step; 0: a page
    QTest::newRow("roda") << 120;
    QTest::newRow("halaman") << 0;
}

// A scroll step makes only the rows that come into view and have no widget yet; the rows of about a page around
// the view are made while the event loop is idle, so a wheel notch or a page step finds its rows made. Rows left
// far behind leave at once and are destroyed afterwards, not within the step.
void TstKitDaftar::cadanganSaatSenggang()
{
    QFETCH(int, langkah);
    DaftarKartu d;
    d.resize(420, 600);
    int dibuat = 0;
    d.setPembuat([&](int i) {
        ++dibuat;
        return new BarisTetap(i);
    });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QScrollBar* sb = d.verticalScrollBar();
    const int tinggiView = d.viewport()->height();
    auto barisTerlihat = [&] {
        std::vector<int> v;
        for (int i = 0; i < d.jumlah(); ++i) {
            const int y = d.posisiBaris(i) - sb->value();
            if (y >= tinggiView)
                break;
            if (y + 100 > 0)
                v.push_back(i);
        }
        return v;
    };
    auto senggang = [&] {
        // The idle slices go on until the reserve is made.
        int tenang = 0;
        for (int k = 0; k < 200 && tenang < 3; ++k) {
            const int sebelum = dibuat;
            QTest::qWait(5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            tenang = dibuat == sebelum ? tenang + 1 : 0;
        }
    };

    d.setJumlah(1000);
    QCOMPARE(dibuat, static_cast<int>(barisTerlihat().size())); // the view's rows, nothing more yet
    senggang();
    const int cadangan = dibuat;
    QVERIFY2(d.widgetBaris(barisTerlihat().back() + tinggiView / 100), qPrintable(QString::number(cadangan)));

    QPointer<QWidget> pertama = d.widgetBaris(0);
    QVERIFY(pertama);
    const int jarak = langkah > 0 ? langkah : sb->pageStep();
    bool pertamaLepas = false;
    for (int k = 0; k < 16; ++k) {
        const int sebelum = dibuat;
        sb->setValue(sb->value() + jarak);
        QCOMPARE(dibuat, sebelum); // the step found its rows made
        for (int i : barisTerlihat()) {
            QWidget* w = d.widgetBaris(i);
            QVERIFY(w && w->isVisible());
            QCOMPARE(qobject_cast<QLabel*>(w)->text(), QStringLiteral("Baris %1").arg(i));
            QCOMPARE(w->y(), d.posisiBaris(i) - sb->value());
        }
        if (!pertamaLepas && d.widgetBaris(0) == nullptr) {
            // Left behind: gone from the list and hidden now, destroyed once the loop is idle.
            pertamaLepas = true;
            QVERIFY(pertama);
            QVERIFY(!pertama->isVisible());
        }
        senggang();
        QVERIFY(d.barisTerbuat().size() < 40);
    }
    QVERIFY(pertamaLepas);
    QVERIFY(!pertama);
}

namespace kartu_isi {

// A card that is filled again: its title, a "Setujui" button connected once that acts on the row the card shows
// now, and a notes button bound to the row's notes key in the whole set.
struct Kartu {
    NeuCard* kartu;
    QLabel* judul;
    QPushButton* setujui;
    QPushButton* catatan;
};

Kartu bagian(QWidget* w)
{
    return {qobject_cast<NeuCard*>(w), w->findChild<QLabel*>(QStringLiteral("judulKartu")),
            w->findChild<QPushButton*>(QStringLiteral("setujui")),
            w->findChild<QPushButton*>(QStringLiteral("catatan"))};
}

QString kunciCatatan(const Json& baris)
{
    return QStringLiteral("catatan:") + json::teks(baris, "noRequest");
}

} // namespace kartu_isi

void TstKitDaftar::kartuDiisiUlang_data()
{
    QTest::addColumn<bool>("perHalaman"); // page steps, or one jump far down
    QTest::newRow("per halaman") << true;
    QTest::newRow("lompat") << false;
}

void TstKitDaftar::kartuDiisiUlang()
{
    using namespace kartu_isi;
    QFETCH(bool, perHalaman);
    Layanan layanan;
    AksiBerjalan& set = aksi_kit::berjalan(layanan);
    HalamanDaftar h(layanan, QStringLiteral("rq:"), QStringLiteral("Request"), QStringLiteral("Belum ada request"));
    h.setKunci([](const Json& b) { return json::teks(b, "noRequest"); });
    int dibuat = 0;
    QStringList disetujui; // the rows whose "Setujui" was pressed, as each card's action saw them
    const auto isi = [&set](const Json& baris, QWidget* w) {
        Kartu k = bagian(w);
        k.judul->setText(json::teks(baris, "noRequest"));
        k.kartu->setProperty("noBaris", json::teks(baris, "noRequest"));
        // Every fifth row may not be approved: the card disables that button itself.
        k.setujui->setEnabled(json::bulat(baris, "nominal") % 5000 != 0);
        w->findChild<QPushButton*>(QStringLiteral("hapus"))->setEnabled(false);
        set.ikat(k.catatan, kunciCatatan(baris));
    };
    h.setPembuatKartu([&](const Json& baris, int) {
        ++dibuat;
        QWidget* w = kartuContoh(baris, 0);
        auto* catatan = tombol::buat(QStringLiteral("Catatan"), tombol::Gaya::Text);
        catatan->setObjectName(QStringLiteral("catatan"));
        w->findChild<QLabel*>(QStringLiteral("judulKartu"))->parentWidget()->layout()->addWidget(catatan);
        Kartu k = bagian(w);
        QObject::connect(k.setujui, &QPushButton::clicked, k.kartu,
                         [&disetujui, c = k.kartu] { disetujui << c->property("noBaris").toString(); });
        isi(baris, w);
        return w;
    });
    h.setPengisiKartu([&](const Json& baris, int, QWidget* w) {
        if (!bagian(w).setujui)
            return false;
        isi(baris, w);
        return true;
    });
    h.resize(480, 600);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    const std::vector<Json> semua = barisContoh(3000);
    h.tampilkan(false, std::nullopt, semua);
    DaftarKartu* d = h.daftar();
    QCoreApplication::processEvents();

    // Row 1's action and row 2's notes run while their cards are in view.
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("RQ-1")));
    set.mulai(kunciCatatan(semua[2]));
    QVERIFY(!bagian(d->widgetBaris(1)).setujui->isEnabled());
    QVERIFY(!bagian(d->widgetBaris(2)).catatan->isEnabled());
    QSet<QWidget*> awal;
    for (int i : d->barisTerbuat())
        awal.insert(d->widgetBaris(i));

    const int tujuan = 2000;
    QVERIFY(gulirSampai(d, tujuan, perHalaman));
    // The idle slices make the reserve around the view.
    const auto senggang = [&dibuat] {
        tungguTenang(dibuat);
    };
    senggang();
    const int dibuatSetelahGulir = dibuat;

    // Every card in view shows its own row, whatever row it showed before; none keeps the running rows' state.
    int diisiUlang = 0;
    for (int i : d->barisTerbuat()) {
        QWidget* w = d->widgetBaris(i);
        if (!w->isVisible() || !w->geometry().intersects(d->viewport()->rect()))
            continue;
        const Json& baris = semua[static_cast<std::size_t>(i)];
        Kartu k = bagian(w);
        diisiUlang += awal.contains(w) ? 1 : 0; // a jump hands the first cards straight to the rows it reaches
        QCOMPARE(k.judul->text(), json::teks(baris, "noRequest"));
        QCOMPARE(w->property("kasoraNomor").toString(), json::teks(baris, "noRequest"));
        QCOMPARE(k.setujui->isEnabled(), json::bulat(baris, "nominal") % 5000 != 0);
        QVERIFY(k.catatan->isEnabled());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("hapus"))->isEnabled()); // disabled by the maker
        if (k.setujui->isEnabled()) {
            disetujui.clear();
            k.setujui->click();
            QCOMPARE(disetujui, QStringList{json::teks(baris, "noRequest")});
        }
    }
    // The cards that showed the first rows came back for later ones: two thousand rows went by on a few dozen cards.
    QVERIFY(diisiUlang > 0 || perHalaman);
    QVERIFY2(dibuat < tujuan / 20, qPrintable(QString::number(dibuat)));

    // The keys the cards had before reach none of them now; their new rows' keys do.
    QWidget* w = d->widgetBaris(tujuan);
    QVERIFY(w);
    h.berjalan().selesai(h.kunciAksi(QStringLiteral("RQ-1")));
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("RQ-1")));
    set.selesai(kunciCatatan(semua[2]));
    set.mulai(kunciCatatan(semua[2]));
    QVERIFY(bagian(w).setujui->isEnabled() && bagian(w).catatan->isEnabled());
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("RQ-2000")));
    QVERIFY(!bagian(w).setujui->isEnabled());
    set.mulai(kunciCatatan(semua[tujuan]));
    QVERIFY(!bagian(w).catatan->isEnabled());
    h.berjalan().selesai(h.kunciAksi(QStringLiteral("RQ-2000")));
    set.selesai(kunciCatatan(semua[tujuan]));
    QVERIFY(bagian(w).setujui->isEnabled() && bagian(w).catatan->isEnabled());

    // A reload of the same rows fills the cards again instead of making new ones.
    h.tampilkan(false, std::nullopt, semua);
    d->gulirKe(tujuan);
    QTRY_VERIFY(d->widgetBaris(tujuan));
    QCOMPARE(bagian(d->widgetBaris(tujuan)).judul->text(), QStringLiteral("RQ-2000"));
    senggang();
    QCOMPARE(dibuat, dibuatSetelahGulir);
}

namespace kartu_bernama {

// The card of row i: its parts vary with i, so a card filled again shows another set of them.
KartuBaris kartu(const Json& baris, AksiBerjalan& set, int& dibuat, QStringList& ditekan)
{
    const QString no = json::teks(baris, "no");
    const int i = static_cast<int>(json::bulat(baris, "i"));
    KartuBaris k(no);
    if (i % 3 == 0)
        k.status(QStringLiteral("Lunas ") + no, Qt::darkGreen);
    k.baris(QStringLiteral("Baris ") + no);
    if (i % 2 == 0)
        k.baris(QStringLiteral("Ekstra ") + no);
    k.jumlah(json::angka(baris, "nominal"));
    k.bagian(
        QStringLiteral("bagianTetap"),
        [&dibuat] {
            ++dibuat;
            return new QLabel;
        },
        [no](QWidget* w) { teks_label::setel(static_cast<QLabel*>(w), QStringLiteral("Tetap ") + no); });
    if (i % 4 == 0)
        k.label(QStringLiteral("catatanMerah"), QStringLiteral("Merah ") + no, 12, 600);
    if (i % 2 == 0) // a pill among the lines, besides the status pill
        k.bagian(
            QStringLiteral("pilJenis"), [] { return new PilStatus(QString(), Qt::blue); },
            [no](QWidget* w) { static_cast<PilStatus*>(w)->setStatus(QStringLiteral("Jenis ") + no, Qt::blue); });
    k.aksi({.nama = QStringLiteral("tombolSetujui"),
            .teks = QStringLiteral("Setujui"),
            .gaya = tombol::Gaya::Raised, // a button with a child of its own (its shadow)
            .klik = [&ditekan, no] { ditekan << QStringLiteral("setujui ") + no; },
            .aktif = i % 5 != 0});
    if (i % 3 == 1)
        k.aksi({.nama = QStringLiteral("tombolHapus"),
                .teks = QStringLiteral("Hapus ") + no,
                .gaya = tombol::Gaya::Text,
                .ikon = QStringLiteral("delete"),
                .klik = [&ditekan, no] { ditekan << QStringLiteral("hapus ") + no; },
                .bahaya = true,
                .set = &set,
                .kunci = QStringLiteral("hapus:") + no});
    if (i % 2 == 1)
        k.saatDiklik([&ditekan, no] { ditekan << QStringLiteral("buka ") + no; });
    k.properti("noBaris", no);
    return k;
}

// What a card made for row i alone would show; fails on anything of another row left in it.
void periksa(QWidget* w, int i, QStringList& ditekan)
{
    const QString no = QStringLiteral("K-%1").arg(i);
    QCOMPARE(w->property("noBaris").toString(), no);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("kartuJudul"))->text(), no);
    auto* pil = w->findChild<PilStatus*>(QStringLiteral("pilStatus"));
    QCOMPARE(pil != nullptr, i % 3 == 0);
    if (pil)
        QCOMPARE(pil->text(), QStringLiteral("Lunas ") + no);
    auto* jenis = w->findChild<PilStatus*>(QStringLiteral("pilJenis"));
    QCOMPARE(jenis != nullptr, i % 2 == 0);
    if (jenis)
        QCOMPARE(jenis->text(), QStringLiteral("Jenis ") + no);
    for (PilStatus* p : w->findChildren<PilStatus*>())
        QCOMPARE(p->isVisibleTo(w), p == pil || p == jenis);
    // Every part a row has is named and shown; every part it lacks is hidden and nameless.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && c->objectName() != QLatin1String("qt_scrollarea_viewport"))
            QVERIFY2(c->isVisibleTo(w), qPrintable(c->objectName()));
    QStringList detail;
    for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("kartuDetail")))
        detail << l->text();
    QStringList harap{QStringLiteral("Baris ") + no};
    if (i % 2 == 0)
        harap << QStringLiteral("Ekstra ") + no;
    QCOMPARE(detail, harap);
    QCOMPARE(w->findChildren<QLabel*>(QStringLiteral("kartuJumlah")).size(), 1);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("bagianTetap"))->text(), QStringLiteral("Tetap ") + no);
    auto* merah = w->findChild<QLabel*>(QStringLiteral("catatanMerah"));
    QCOMPARE(merah != nullptr, i % 4 == 0);
    if (merah)
        QCOMPARE(merah->text(), QStringLiteral("Merah ") + no);
    auto* setujui = w->findChild<QPushButton*>(QStringLiteral("tombolSetujui"));
    QVERIFY(setujui);
    QCOMPARE(setujui->isEnabled(), i % 5 != 0);
    auto* hapus = w->findChild<QPushButton*>(QStringLiteral("tombolHapus"));
    QCOMPARE(hapus != nullptr, i % 3 == 1);
    // Pressed, each button acts on the row the card shows now.
    ditekan.clear();
    if (setujui->isEnabled())
        setujui->click();
    if (hapus) {
        QCOMPARE(hapus->text(), QStringLiteral("Hapus ") + no);
        QVERIFY(tombol::bahaya(hapus));
        QVERIFY(hapus->isEnabled());
        hapus->click();
    }
    QWidget* isi = static_cast<NeuCard*>(w)->child();
    QTest::mouseClick(isi, Qt::LeftButton, {}, QPoint(4, 4));
    QStringList harapTekan;
    if (i % 5 != 0)
        harapTekan << QStringLiteral("setujui ") + no;
    if (i % 3 == 1)
        harapTekan << QStringLiteral("hapus ") + no;
    if (i % 2 == 1)
        harapTekan << QStringLiteral("buka ") + no;
    QCOMPARE(ditekan, harapTekan);
}

} // namespace kartu_bernama

void TstKitDaftar::kartuBarisDipakaiUlang_data()
{
    kartuDiisiUlang_data();
}

void TstKitDaftar::kartuBarisDipakaiUlang()
{
    QFETCH(bool, perHalaman);
    Layanan layanan;
    AksiBerjalan& set = aksi_kit::berjalan(layanan);
    HalamanDaftar h(layanan, QStringLiteral("k:"), QStringLiteral("Kartu"), QStringLiteral("Belum ada kartu"));
    h.setKunci([](const Json& b) { return json::teks(b, "no"); });
    int dibuat = 0;
    QStringList ditekan;
    h.setKartuBaris([&](const Json& baris, int) { return kartu_bernama::kartu(baris, set, dibuat, ditekan); });
    h.resize(480, 600);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    std::vector<Json> semua;
    for (int i = 0; i < 3000; ++i)
        semua.push_back(Json{{"no", "K-" + std::to_string(i)}, {"i", i}, {"nominal", 1000 * i}});
    h.tampilkan(false, std::nullopt, semua);
    DaftarKartu* d = h.daftar();
    QCoreApplication::processEvents();
    // The first rows' actions run while their cards show them.
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("K-1")));
    set.mulai(QStringLiteral("hapus:K-1"));
    QVERIFY(d->widgetBaris(1));
    QVERIFY(!d->widgetBaris(1)->findChild<QPushButton*>(QStringLiteral("tombolHapus"))->isEnabled());
    QSet<QWidget*> awal;
    for (int i : d->barisTerbuat())
        awal.insert(d->widgetBaris(i));

    const auto senggang = [&dibuat] {
        tungguTenang(dibuat);
    };
    // geser: the rows stand that many places earlier than their numbers.
    const auto periksaTampak = [&](int& diisiUlang, int geser) {
        int diperiksa = 0;
        for (int i : d->barisTerbuat()) {
            QWidget* w = d->widgetBaris(i);
            if (!w->isVisible() || !w->geometry().intersects(d->viewport()->rect()))
                continue;
            diisiUlang += awal.contains(w) ? 1 : 0;
            kartu_bernama::periksa(w, i + geser, ditekan);
            if (QTest::currentTestFailed())
                return;
            ++diperiksa;
        }
        QVERIFY(diperiksa > 0);
    };

    const int tujuan = 2000;
    QVERIFY(gulirSampai(d, tujuan, perHalaman));
    senggang();
    int diisiUlang = 0;
    periksaTampak(diisiUlang, 0);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(diisiUlang > 0 || perHalaman);
    QVERIFY2(dibuat < tujuan / 20, qPrintable(QString::number(dibuat)));
    const int dibuatSetelahGulir = dibuat;

    // The running keys of the rows the cards showed before reach none of them; their own rows' keys do.
    int j = -1;
    for (int i : d->barisTerbuat())
        if (i % 3 == 1 && i > 100 && j < 0)
            j = i;
    QWidget* w = d->widgetBaris(j);
    QVERIFY(w);
    const QString noJ = QStringLiteral("K-%1").arg(j);
    set.selesai(QStringLiteral("hapus:K-1"));
    set.mulai(QStringLiteral("hapus:K-1"));
    h.berjalan().selesai(h.kunciAksi(QStringLiteral("K-1")));
    h.berjalan().mulai(h.kunciAksi(QStringLiteral("K-1")));
    auto* hapus = w->findChild<QPushButton*>(QStringLiteral("tombolHapus"));
    QVERIFY(hapus && hapus->isEnabled());
    set.mulai(QStringLiteral("hapus:") + noJ);
    QVERIFY(!hapus->isEnabled());
    set.selesai(QStringLiteral("hapus:") + noJ);
    QVERIFY(hapus->isEnabled());
    h.berjalan().mulai(h.kunciAksi(noJ));
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("tombolSetujui"))->isEnabled());
    h.berjalan().selesai(h.kunciAksi(noJ));

    // A reload with every row one place earlier fills the cards again with their new rows, making none.
    const std::vector<Json> geser(semua.begin() + 1, semua.end());
    h.tampilkan(false, std::nullopt, geser);
    d->gulirKe(tujuan);
    QTRY_VERIFY(d->widgetBaris(tujuan));
    senggang();
    periksaTampak(diisiUlang, 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dibuat, dibuatSetelahGulir);
    h.berjalan().selesai(h.kunciAksi(QStringLiteral("K-1")));
    set.selesai(QStringLiteral("hapus:K-1"));
}

void TstKitDaftar::kartuBarisTanpaNama()
{
    // A builder with a widget or a button of its own cannot fill a card; what it was given goes with it.
    NeuCard* kartu = KartuBaris(QStringLiteral("A")).baris(QStringLiteral("x")).buat();
    QPointer<QLabel> label = new QLabel(QStringLiteral("y"));
    QPointer<QPushButton> tombol = tombol::buat(QStringLiteral("Ubah"));
    {
        KartuBaris k(QStringLiteral("B"));
        k.tambah(label).aksi(tombol);
        QVERIFY(!k.isiUlang(kartu));
    }
    QVERIFY(!label && !tombol);
    QCOMPARE(kartu->findChild<QLabel*>(QStringLiteral("kartuJudul"))->text(), QStringLiteral("A"));
    // Nor can any builder fill a card that holds such parts.
    QPointer<QPushButton> lama = tombol::buat(QStringLiteral("Lama"));
    NeuCard* kartuLama = KartuBaris(QStringLiteral("C")).aksi(lama).buat();
    QVERIFY(!KartuBaris(QStringLiteral("D")).isiUlang(kartuLama));
    QVERIFY(lama);
    delete kartu;
    delete kartuLama;
}

namespace sekali {

// A card filled again with a button made for its row (as a card whose actions follow the row's state), that counts
// how often the list measures it.
class Kartu : public NeuCard {
public:
    explicit Kartu(QWidget* isi)
        : NeuCard(isi)
    {
    }
    int heightForWidth(int lebar) const override
    {
        ++diukur;
        return NeuCard::heightForWidth(lebar);
    }
    mutable int diukur = 0;
};

void isi(QWidget* kartu, int i)
{
    kartu->findChild<QLabel*>(QStringLiteral("judul"))->setText(QStringLiteral("Baris %1").arg(i));
    auto* aksi = kartu->findChild<QWidget*>(QStringLiteral("aksi"));
    delete aksi->findChild<QPushButton*>();
    aksi->layout()->addWidget(tombol::buat(i % 2 ? QStringLiteral("Setujui") : QStringLiteral("Tolak")));
}

QWidget* buat(int i)
{
    auto* isiKartu = new QWidget;
    auto* l = new QVBoxLayout(isiKartu);
    auto* judul = new QLabel;
    judul->setObjectName(QStringLiteral("judul"));
    l->addWidget(judul);
    auto* aksi = new QWidget;
    aksi->setObjectName(QStringLiteral("aksi"));
    new QHBoxLayout(aksi);
    l->addWidget(aksi);
    auto* k = new Kartu(isiKartu);
    isi(k, i);
    return k;
}

} // namespace sekali

void TstKitDaftar::langkahSekaliDilukis_data()
{
    QTest::addColumn<bool>("isiUlang"); // cards filled again, or made for each row
    QTest::newRow("diisi ulang") << true;
    QTest::newRow("dibuat") << false;
}

// A page step paints each row in view once: rows shown by the step, with widgets just made in them, are not
// painted again once the loop is idle, nor measured again.
void TstKitDaftar::langkahSekaliDilukis()
{
    QFETCH(bool, isiUlang);
    DaftarKartu d;
    d.resize(420, 600);
    d.setPembuat([](int i) { return sekali::buat(i); });
    if (isiUlang)
        d.setPengisi([](int i, QWidget* w) {
            sekali::isi(w, i);
            return true;
        });
    QHash<QWidget*, int> dilukis; // paints per row
    struct Pengamat : QObject {
        QHash<QWidget*, int>* dilukis;
        QWidget* vp;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->parentWidget() == vp)
                ++(*dilukis)[static_cast<QWidget*>(o)];
            return false;
        }
    } pengamat;
    pengamat.dilukis = &dilukis;
    pengamat.vp = d.viewport();
    qApp->installEventFilter(&pengamat);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.setJumlah(500);
    QScrollBar* sb = d.verticalScrollBar();
    const auto diam = [] {
        for (int k = 0; k < 10; ++k)
            QTest::qWait(10);
    };
    diam();
    const auto diLayar = [&d] {
        std::vector<sekali::Kartu*> v;
        for (int i : d.barisTerbuat()) {
            auto* w = static_cast<sekali::Kartu*>(d.widgetBaris(i));
            if (w->isVisible() && w->geometry().intersects(d.viewport()->rect()))
                v.push_back(w);
        }
        return v;
    };
    const auto periksa = [&](const QString& saat, int lukis) {
        for (sekali::Kartu* w : diLayar()) {
            const QString baris = w->findChild<QLabel*>()->text();
            QVERIFY2(dilukis.value(w) == lukis,
                     qPrintable(QStringLiteral("%1, %2: dilukis %3 kali").arg(saat, baris).arg(dilukis.value(w))));
            QVERIFY2(w->diukur <= 1,
                     qPrintable(QStringLiteral("%1, %2: diukur %3 kali").arg(saat, baris).arg(w->diukur)));
        }
    };
    // Page steps back to back, faster than the idle work makes the reserve: the step shows rows it has just made or
    // filled. Each row in view is measured at most once (when it is filled) and painted once.
    for (int k = 0; k < 12; ++k) {
        dilukis.clear();
        for (int i : d.barisTerbuat())
            static_cast<sekali::Kartu*>(d.widgetBaris(i))->diukur = 0;
        sb->setValue(sb->value() + sb->pageStep());
        QCoreApplication::processEvents();
        periksa(QStringLiteral("langkah %1").arg(k), 1);
        if (QTest::currentTestFailed())
            return;
    }
    // Then at rest: the idle work makes the reserve out of view, and never paints or measures a row in view again.
    dilukis.clear();
    for (sekali::Kartu* w : diLayar())
        w->diukur = 0;
    diam();
    periksa(QStringLiteral("diam"), 0);
    qApp->removeEventFilter(&pengamat);
}

QTEST_MAIN(TstKitDaftar)
#include "tst_kit_daftar.moc"
