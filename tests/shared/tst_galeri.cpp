// The gallery: every kit piece rendered offscreen on one themed page, saved as pictures in "<test folder>/gambar".
#include "kit_tes.h"
#include "shared/format.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tombol.h"

#include <QBuffer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <qcorotimer.h>

using namespace std::chrono_literals;

namespace {

// Shows kit widgets in real windows, saves pictures of them and checks a few pixels, states and
// texts on the way. The coroutines at the top stand in for the server: they deliver an image or
// nothing, never answer, or return a PDF, so the widgets pass through their asynchronous states
// without a network. Each test builds its own window, waits until it is exposed or loaded, and
// takes the picture only when the state it wants to show has been reached.
QCoro::Task<std::optional<QByteArray>> unduhGambar(bool ada)
{
    // Suspends once, so the caller gets an unfinished task and the answer arrives later from the
    // event loop, as a download would.
    co_await QCoro::sleepFor(1ms);
    // No value means the download failed; kartuDanGambar expects the Gagal state from it.
    if (!ada)
        co_return std::nullopt;
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 320, 200);
    g.setColorAt(0, QColor(0xF5, 0xE6, 0xC8));
    g.setColorAt(1, QColor(0xC9, 0xA2, 0x6B));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("NOTA  Rp1.500.000"));
    // Drawing is finished here, before save() reads the pixels.
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    co_return b;
}

// The wait of a day outlasts the test run, so a photo fed by this task is still waiting when its
// picture is taken.
QCoro::Task<std::optional<QByteArray>> tidakPernahSelesai()
{
    co_await QCoro::sleepFor(24h);
    co_return std::nullopt;
}

// Ignores both arguments and gives the same reply each time. The PDF travels as base64 because a
// JSON string cannot carry raw bytes, and "total" is what the caption in pratinjau reads.
QCoro::Task<Json> kirimPdf(QString, Json)
{
    QByteArray pdf;
    QBuffer buf(&pdf);
    buf.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and the writer after it, which completes the
        // document. Encoding pdf while they are still alive would give a cut-off file.
        QPdfWriter w(&buf);
        w.setPageSize(QPageSize(QPageSize::A5));
        QPainter p(&w);
        p.setFont(QFont(QStringLiteral("Inter"), 14, QFont::Bold));
        // Positions are in device units. At QPdfWriter's default of 1200 dots per inch, x = 300 is
        // a quarter of an inch from the left of the printable area.
        p.drawText(QPointF(300, 500), QStringLiteral("PERMINTAAN DANA MINGGUAN"));
        p.setFont(QFont(QStringLiteral("Inter"), 10));
        p.drawText(QPointF(300, 900), QStringLiteral("Keperluan: Operasional pelatihan K3"));
        p.drawText(QPointF(300, 1100), QStringLiteral("Total: Rp12.500.000"));
    }
    co_await QCoro::sleepFor(1ms);
    co_return Json{{"ok", true}, {"pdf", pdf.toBase64().toStdString()}, {"total", 12500000}};
}

// The label is returned without a parent; the layout it is added to hands it to the window, which
// then deletes it.
QWidget* judulBagian(const QString& t)
{
    auto* l = new QLabel(t);
    l->setFont(theme::huruf(12, 700));
    l->setStyleSheet(QStringLiteral("color: %1; margin-top: 8px;").arg(theme::css(theme::warna::sekunder)));
    return l;
}

} // namespace

class TstGaleri : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots. The pixel checks in formDanTombol compare
    // with theme colours, so the theme must be in place before a widget is built.
    void initTestCase() { kit_tes::pasangTema(); }
    void formDanTombol();
    void kartuDanGambar();
    void pratinjau();
    void dialogDanLembar();
};

void TstGaleri::formDanTombol()
{
    // The window lives on the stack and owns the widgets added through its layouts, so everything
    // made with new below goes when the test returns.
    QWidget halaman;
    halaman.setAutoFillBackground(true);
    auto* l = new QVBoxLayout(&halaman);
    l->setContentsMargins(0, 0, 0, 16);
    auto* bar = new AppBar(QStringLiteral("Buat Request"));
    bar->setTombolKembali(true);
    bar->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang"));
    l->addWidget(bar);
    // A nested layout carries the 16 pixel side margins, so the app bar above it spans the full
    // width while the content is inset.
    auto* isi = new QVBoxLayout;
    isi->setContentsMargins(16, 0, 16, 0);
    isi->setSpacing(12);
    l->addLayout(isi);
    isi->addWidget(judulBagian(QStringLiteral("TOMBOL")));
    auto* tombolBaris = new QHBoxLayout;
    auto* raised = tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Raised, QStringLiteral("save"));
    raised->setObjectName(QStringLiteral("raised"));
    tombolBaris->addWidget(raised);
    tombolBaris->addWidget(tombol::buat(QStringLiteral("Kirim"), tombol::Gaya::Filled, QStringLiteral("send")));
    tombolBaris->addWidget(tombol::buat(QStringLiteral("Cetak"), tombol::Gaya::Outlined, QStringLiteral("print")));
    tombolBaris->addWidget(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text));
    auto* mati = tombol::buat(QStringLiteral("Mengirim..."), tombol::Gaya::Filled);
    mati->setEnabled(false);
    tombolBaris->addWidget(mati);
    isi->addLayout(tombolBaris);
    isi->addWidget(judulBagian(QStringLiteral("KOLOM")));
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    auto* vendor = new KolomTeks(QStringLiteral("Vendor"), QStringLiteral("Nama vendor"));
    vendor->setObjectName(QStringLiteral("vendor"));
    grid->addWidget(vendor, 0, 0);
    auto* nominal = new KolomRupiah(QStringLiteral("Nominal"));
    nominal->setNilai(1500000);
    grid->addWidget(nominal, 0, 1);
    auto* salah = new KolomTeks(QStringLiteral("Keperluan"));
    salah->setError(QStringLiteral("Keperluan wajib diisi"));
    grid->addWidget(salah, 1, 0);
    auto* jumlah = new KolomAngka(QStringLiteral("Jumlah (boleh desimal)"));
    jumlah->setNilai(2.5);
    grid->addWidget(jumlah, 1, 1);
    auto* sumber = new KolomPilihan(QStringLiteral("Sumber dana"));
    sumber->setOpsi(
        {{QStringLiteral("KTR"), QStringLiteral("Kantor")}, {QStringLiteral("WUN"), QStringLiteral("WUN")}});
    sumber->pilih(QStringLiteral("KTR"));
    grid->addWidget(sumber, 2, 0);
    auto* tanggal = new KolomTanggal(QStringLiteral("Tanggal"));
    tanggal->setTanggal(QDate(2025, 3, 7));
    grid->addWidget(tanggal, 2, 1);
    isi->addLayout(grid);
    auto* rentang = new KolomRentangTanggal;
    rentang->dari()->setTanggal(QDate(2025, 3, 1));
    rentang->sampai()->setTanggal(QDate(2025, 3, 31));
    isi->addWidget(rentang);
    auto* usulan = new KolomTeks(QStringLiteral("Usulan"), QStringLiteral("Tulis usulan"), 3);
    isi->addWidget(usulan);
    isi->addWidget(judulBagian(QStringLiteral("PILIHAN")));
    auto* centang = new BarisCentang(QStringLiteral("Sudah termasuk PPN"), QStringLiteral("PPN 11% dihitung dari DPP"));
    centang->setDicentang(true);
    isi->addWidget(centang);
    auto* chip = new BarisChip({{QStringLiteral("RENDAH"), QStringLiteral("Rendah")},
                                {QStringLiteral("SEDANG"), QStringLiteral("Sedang")},
                                {QStringLiteral("TINGGI"), QStringLiteral("Tinggi")}});
    chip->pilih({QStringLiteral("SEDANG")});
    isi->addWidget(chip);
    auto* tab = new Tab;
    tab->addTab(new QWidget, QStringLiteral("Menunggu"));
    tab->addTab(new QWidget, QStringLiteral("Disetujui"));
    tab->addTab(new QWidget, QStringLiteral("Ditolak"));
    // The tab pages are empty, so the height is held to little more than the row of tabs.
    tab->setFixedHeight(48);
    isi->addWidget(tab);
    isi->addWidget(garisPemisah());
    // Takes the height left over, so the rows above keep to the top instead of spreading over the
    // 980 pixels.
    l->addStretch();
    halaman.resize(720, 980);
    halaman.show();
    // Sizes and positions are settled only once the window is shown; the grab and the mapTo calls
    // below rely on them.
    QVERIFY(QTest::qWaitForWindowExposed(&halaman));
    vendor->lineEdit()->setFocus();
    QTest::keyClicks(vendor->lineEdit(), QStringLiteral("CV Sinar"));
    // Focus arrives only when the window becomes active, which may take some turns of the event
    // loop. The keys are sent straight to the line edit and do not depend on it, but the picture
    // should show the focused look.
    QTRY_VERIFY(vendor->lineEdit()->hasFocus());
    const QImage img = halaman.grab().toImage();
    QVERIFY(kit_tes::simpanGambar(&halaman, QStringLiteral("galeri_form")));
    // The filled look: the raised button is primary, a field is filled with the field colour.
    const QPoint pb = raised->mapTo(&halaman, QPoint(6, raised->height() / 2));
    // The sample lies 6 pixels in from the left edge at half height, to hit plain fill rather than
    // the icon or text. mapTo gives logical coordinates, which match image pixels at a device
    // pixel ratio of 1. The comparison includes alpha, so the colour must be opaque.
    QCOMPARE(img.pixelColor(pb).rgba(), theme::warna::primer);
    const QPoint pk = nominal->mapTo(&halaman, QPoint(nominal->width() - 20, 20));
    // Taken 20 pixels in from the right and top edges, clear of the field's border.
    QCOMPARE(img.pixelColor(pk).rgba(), theme::warna::isianKolom);
}

void TstGaleri::kartuDanGambar()
{
    QWidget halaman;
    halaman.setAutoFillBackground(true);
    auto* l = new QVBoxLayout(&halaman);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(0);
    l->addWidget(new ErrorBanner(QStringLiteral("Gagal memuat daftar pettycash")));
    // A list card with a receipt photo, a footer and a coloured card.
    auto* isi = new QWidget;
    auto* il = new QVBoxLayout(isi);
    il->setContentsMargins(16, 14, 16, 10);
    auto* judul = new QLabel(QStringLiteral("PC-2025-0012  ·  Kas Kegiatan Maret"));
    judul->setFont(theme::huruf(15, 700));
    il->addWidget(judul);
    il->addWidget(new QLabel(QStringLiteral("Saldo ") + format::formatRupiah(1750000.0) + QStringLiteral("  ·  ") +
                             format::tanggalId(Json("2025-03-07"))));
    auto* foto = new QHBoxLayout;
    // The three photos differ only in their loader: one gets an image, one gets nothing, one waits
    // on. Their order matters, because the checks below pick them by index.
    foto->addWidget(new FotoTerproteksi([](QString) { return unduhGambar(true); }, QStringLiteral("/u/a.png"), 120));
    foto->addWidget(new FotoTerproteksi([](QString) { return unduhGambar(false); }, QStringLiteral("/u/b.png"), 120));
    foto->addWidget(new FotoTerproteksi([](QString) { return tidakPernahSelesai(); }, QStringLiteral("/u/c.png"), 120));
    il->addLayout(foto);
    auto* kaki = new QLabel(QStringLiteral("Status & Keterangan: menunggu persetujuan direktur"));
    kaki->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    l->addWidget(new NeuCard(isi, QMargins(0, 10, 0, 10), std::nullopt, kaki));
    auto* isi2 = new QLabel(QStringLiteral("Kartu berwarna (mis. baris yang ditolak)"));
    isi2->setContentsMargins(16, 16, 16, 16);
    l->addWidget(new NeuCard(isi2, QMargins(0, 10, 0, 10), QColor(0xFF, 0xF4, 0xE5)));
    // Selection sum over a small list.
    auto* daftar = new QWidget;
    auto* dl = new QVBoxLayout(daftar);
    QList<QLabel*> label;
    // The amounts are written differently on purpose, with and without a space after "Rp". Both
    // must be read for the sum to be right: 1.500.000 + 250.000 = 1.750.000.
    for (const char* t : {"Beli kertas A4  Rp 1.500.000", "Servis AC  Rp250.000"}) {
        auto* lab = new QLabel(QString::fromUtf8(t));
        label << lab;
        dl->addWidget(lab);
    }
    auto* hp = new HitungPilih(daftar, true);
    hp->setFixedHeight(130);
    l->addWidget(hp);
    auto* spin = new QHBoxLayout;
    spin->addWidget(new Spinner(32, 3));
    spin->addStretch();
    l->addLayout(spin);
    l->addStretch();
    halaman.resize(640, 720);
    halaman.show();
    QVERIFY(QTest::qWaitForWindowExposed(&halaman));
    // Selects from the first label to the last, so both amounts count towards the total checked at
    // the end.
    hp->pilihRentang(label[0], label[1]);
    message_bar::tampilkan(&halaman, QStringLiteral("Tersimpan, akan dikirim saat online"),
                           theme::c(theme::warna::antre));
    message_bar::tampilkan(&halaman, QStringLiteral("Request tersimpan"), theme::c(theme::warna::sukses));
    message_bar::tampilkan(&halaman, QStringLiteral("Saldo pettycash tidak cukup"), theme::c(theme::warna::galat));
    // Index 1 is the photo whose loader returns nothing, index 0 the one with an image. Both waits
    // run the event loop until the loaders finish, so the picture shows the final states. The
    // third photo is not waited for, as its loader does not finish.
    QTRY_VERIFY(halaman.findChildren<FotoTerproteksi*>()[1]->keadaan() == FotoTerproteksi::Keadaan::Gagal);
    QTRY_VERIFY(halaman.findChildren<FotoTerproteksi*>()[0]->keadaan() == FotoTerproteksi::Keadaan::Ada);
    QVERIFY(kit_tes::simpanGambar(&halaman, QStringLiteral("galeri_kartu")));
    QCOMPARE(hp->findChild<QLabel*>(QStringLiteral("hitungTotal"))->text(), QStringLiteral("Rp1.750.000"));
}

void TstGaleri::pratinjau()
{
    auto* keperluan = new KolomTeks(QStringLiteral("Keperluan"));
    keperluan->setTeks(QStringLiteral("Operasional pelatihan K3"));
    auto* nominal = new KolomRupiah(QStringLiteral("Total"));
    nominal->setNilai(12500000);
    PratinjauPdf::Opsi opsi;
    // Builds the caption from the reply. The lookup is tested before it is dereferenced, and a
    // reply without "total" falls back to 0, shown as "Rp0".
    opsi.keterangan = [](const Json& r) -> QString {
        return QStringLiteral("Total ") +
               format::formatRupiah(json::ambil(r, "total") ? *json::ambil(r, "total") : Json(0));
    };
    // The form lambda keeps a plain pointer to keperluan and reads its text at the moment of the
    // call, so the field must live as long as the preview can ask for the form.
    auto* p = new PratinjauPdf(
        kirimPdf, QStringLiteral("pratinjau-permintaan-dana"),
        [keperluan] {
            return Json{{"form", {{"keperluan", json::s(keperluan->teks())}}}};
        },
        QStringLiteral("Pratinjau PDF Anggaran"), opsi);
    // Only keperluan is watched: it is the one field the form JSON contains, while nominal is just
    // shown beside it.
    p->pantau(keperluan);
    FormDenganPratinjau f({keperluan, nominal}, p);
    f.setAutoFillBackground(true);
    f.resize(1000, 640);
    // The spy is connected before show(), and wait() returns true only for a signal that arrives
    // while it waits. The short sleep in kirimPdf keeps the reply from being ready at once.
    QSignalSpy dimuat(p, &PratinjauPdf::dimuat);
    f.show();
    QVERIFY(dimuat.wait(5000));
    QVERIFY(f.berdampingan());
    // kirimPdf draws everything on one A5 page and starts no second one.
    QCOMPARE(p->halaman().size(), 1);
    // The page is drawn as wide as the box, proportions kept.
    QTRY_VERIFY(p->findChild<QWidget*>(QStringLiteral("halamanPratinjau")) &&
                p->findChild<QWidget*>(QStringLiteral("halamanPratinjau"))->height() > 300);
    QVERIFY(kit_tes::simpanGambar(&f, QStringLiteral("galeri_pratinjau")));
}

void TstGaleri::dialogDanLembar()
{
    QWidget jendela;
    jendela.setAutoFillBackground(true);
    jendela.resize(640, 520);
    jendela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&jendela));
    // The dialog is a task that ends when it is answered. It is started without being awaited, so
    // the test can go on to photograph the panel and close it.
    auto k = kit_tes::mulai(dialog_kit::konfirmasi(&jendela, QStringLiteral("Hapus catatan"),
                                                   QStringLiteral("Hapus catatan ini?"), QStringLiteral("Hapus")));
    QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
    QVERIFY(kit_tes::simpanGambar(&jendela, QStringLiteral("galeri_dialog")));
    // Closes the panel opened last with an empty QVariant, that is, without choosing anything;
    // this lets the waiting task end.
    dialog_kit::panelTerbuka().back()->tutup(QVariant());
    // The first task must be over before the next dialog is started on the same window.
    QTRY_VERIFY(k->selesai);
    QList<dialog_kit::Opsi> opsi{{QStringLiteral("Buka"), QStringLiteral("open_in_new")},
                                 {QStringLiteral("Cetak"), QStringLiteral("print")},
                                 {QStringLiteral("Simpan ke folder..."), QStringLiteral("save")}};
    auto p = kit_tes::mulai(dialog_kit::pilih(&jendela, QStringLiteral("laporan-maret.pdf"), opsi));
    QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
    QVERIFY(kit_tes::simpanGambar(&jendela, QStringLiteral("galeri_dokumen")));
    dialog_kit::panelTerbuka().back()->tutup(QVariant());
    // The task was given the address of jendela, a local, so it has to end before this function
    // returns.
    QTRY_VERIFY(p->selesai);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TstGaleri)
#include "tst_galeri.moc"
