/*
 * Shows the fund requests as cards and runs the actions their status allows. Rows come from the
 * controller: berubah triggers tampilkan, which hands the state to the list page, and that page
 * gets a card per row from kartu. A press on a card's button starts one of the coroutines below
 * with a copy of the row. Except for the plain reading of details, these run under the request's
 * key from kunciPd, so one request has a single action at a time. Editing happens on the form
 * page, whose result decides whether the list is loaded again.
 */
#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "features/permintaandana/permintaandana_provider.h"
#include "features/permintaandana/permintaandana_screen.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char* kPropAksi = "kasoraAksiKartu"; // the card's own buttons (true: those of the request's actions)
const char* kPropNo = "kasoraNoPd";

// A request's key in the whole-run set of running actions: its PDF, edit, proof, delete and completeness request
// run one at a time, also across the list closed and opened again.
QString kunciPd(const QString& no)
{
    return QStringLiteral("pd:") + no;
}

QLabel* teks(const QString& isi, int ukuran, int bobot = 400, const QString& warnaCss = {})
{
    return teks_label::teksPilih(isi, ukuran, bobot, warnaCss);
}

} // namespace

PermintaanDanaListScreen::PermintaanDanaListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(permintaanDanaControllerProvider(layanan))
    // The cards bind their action buttons to the request's key ("pd:" + no) themselves, so that "Rincian" stays
    // usable while one runs; the page's own row keys are of another prefix, which no write runs under.
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("permintaan-dana:"), QStringLiteral("Permintaan Dana"),
                                 QStringLiteral("Belum ada permintaan dana.")))
{
    setObjectName(QStringLiteral("permintaanDanaListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setMuat([this]() -> QCoro::Task<> { return controller_.muat(); });
    halaman_->setKartuBaris([this](const Json& baris, int) { return kartu(baris); });
    // A request without its number is shown, its buttons disabled: nothing is sent with an empty number.
    halaman_->setPengenal("no");
    connect(&controller_, &PermintaanDanaController::berubah, this, &PermintaanDanaListScreen::tampilkan);
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    // Shows the state the controller already has; later changes arrive through berubah.
    tampilkan();
}

PermintaanDanaListScreen::~PermintaanDanaListScreen() = default;

void PermintaanDanaListScreen::showEvent(QShowEvent* e)
{
    // Asked at each show instead of once in the constructor, because the answer depends on the
    // navigator the page sits in at that moment.
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e); // the list page loads right after its first frame
}

// While loading, neither the old error nor the old rows are passed on; once loading is done, both
// are.
void PermintaanDanaListScreen::tampilkan()
{
    const PermintaanDanaState& s = controller_.state();
    if (s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, s.error, s.data);
}

// Looks up the same key the card's buttons are bound to, so it also answers for an action started
// before this page was opened.
bool PermintaanDanaListScreen::sedangDiproses(const QString& no) const
{
    return aksi_kit::berjalan(layanan_).berjalan(kunciPd(no));
}

namespace {

// The card's small buttons, in the order they show; which of them a request offers follows its status.
struct TombolPd {
    const char* nama;
    const char* teks;
    const char* ikon;
};
// The order is a contract with kartu(): its aksi table has the entry for button i at index i, so
// an entry added, removed or moved here needs the same change there.
const TombolPd kTombolPd[] = {
    {"tombolRincian", "Rincian", "receipt_long"},
    {"tombolDownloadPdf", "Download PDF", "picture_as_pdf"},
    {"tombolEdit", "Edit", "edit"},
    {"tombolUploadBuktiTf", "Upload Bukti TF", "upload"},
    {"tombolHapus", "Hapus", "delete"},
    {"tombolMintaKelengkapan", "Minta Kelengkapan", "assignment"},
};

// Builds the full set of buttons whatever the status; the fill function in kartu() hides those not
// offered and sets the handlers. Layout positions must stay equal to table indexes, so nothing
// else may be added to this layout.
QWidget* barisTombolPd()
{
    auto* wadah = new QWidget;
    auto* alir = new TataAlir(wadah, 8, 8);
    for (const TombolPd& t : kTombolPd) {
        QPushButton* b = tombol::buat(QString::fromUtf8(t.teks), tombol::Gaya::Outlined, QString::fromLatin1(t.ikon));
        b->setObjectName(QString::fromLatin1(t.nama));
        b->setProperty(kPropAksi, qstrcmp(t.nama, "tombolRincian") != 0);
        b->setFont(theme::huruf(12, 600));
        b->setStyleSheet(QStringLiteral("padding: 6px 12px; border-radius: 10px;"));
        alir->addWidget(b);
    }
    QPushButton* hapus = wadah->findChild<QPushButton*>(QStringLiteral("tombolHapus"));
    // A new style sheet replaces the one set in the loop, so padding and radius are given again
    // beside the colour.
    hapus->setStyleSheet(
        QStringLiteral("padding: 6px 12px; border-radius: 10px; color: %1;").arg(theme::css(theme::warna::galat)));
    hapus->setIcon(ikon::icon(QStringLiteral("delete"), theme::c(theme::warna::galat), 18));
    return wadah;
}

// kartu() takes the approved label by its position, 1, so it must stay the second item in the row.
QWidget* barisJumlahPd()
{
    auto* w = new QWidget;
    auto* jumlah = new QHBoxLayout(w);
    jumlah->setContentsMargins(0, 0, 0, 0);
    auto* diminta = teks(QString(), 14, 700, theme::css(theme::warna::primer));
    diminta->setObjectName(QStringLiteral("dimintaPd"));
    jumlah->addWidget(diminta, 1);
    auto* setuju = teks(QString(), 12, 500, theme::css(theme::warna::sukses));
    setuju->setObjectName(QStringLiteral("disetujuiPd"));
    setuju->setWordWrap(false);
    jumlah->addWidget(setuju, 0, Qt::AlignRight);
    return w;
}

} // namespace

// Describes the card for one row; a composite part gets a function that builds its widgets and one
// that fills them with values. The fill functions may run after this call has returned, so they
// hold copies and not references to baris.
KartuBaris PermintaanDanaListScreen::kartu(const Json& baris)
{
    const QString no = json::teks(baris, "no");
    const QString status = json::teks(baris, "status");

    KartuBaris k(no);
    k.status(format::atauStrip(status), permintaan_dana::warnaStatus(status));
    const auto pemohon = json::teksOpsional(baris, "pemohon");
    const auto tanggal = json::teksOpsional(baris, "tanggal");
    k.baris(format::atauStrip(pemohon.value_or(QString())) + QStringLiteral(" · ") +
            format::atauStrip(tanggal.value_or(QString())));

    const Json* diminta = json::ambil(baris, "diminta");
    const QString teksDiminta = QStringLiteral("Diminta: ") + format::formatRupiah(diminta ? *diminta : Json(0));
    const Json* disetujui = json::ambil(baris, "disetujui");
    // A missing amount and a 0 both count as not approved, and the empty text hides the label.
    const QString teksSetuju = disetujui && json::angka(*disetujui) != 0
                                   ? QStringLiteral("Disetujui: ") + format::formatRupiah(*disetujui)
                                   : QString();
    k.bagian(QStringLiteral("jumlahPd"), &barisJumlahPd, [teksDiminta, teksSetuju](QWidget* w) {
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("dimintaPd")), teksDiminta);
        auto* setuju = static_cast<QLabel*>(w->layout()->itemAt(1)->widget());
        teks_label::setel(setuju, teksSetuju);
        kartu_baris::tampilkanBagian(setuju, !teksSetuju.isEmpty(), "disetujuiPd");
    });

    const bool adaBukti = !json::teks(baris, "buktiTfUrl").isEmpty();
    if (adaBukti)
        k.label(QStringLiteral("buktiTfPd"), QStringLiteral("✓ Bukti transfer sudah diunggah"), 12, 600,
                QStringLiteral("color: %1;").arg(theme::css(theme::warna::sukses)));

    // The request's actions run under its key for the whole run: disabled while one runs (its dialog or page
    // open included), and a press meanwhile does nothing. "Rincian" only reads.
    const bool bolehEdit = status == QLatin1String("Draft") || status == QLatin1String("Waiting Approval");
    // An approved request without proof gets the upload button; once the row has a proof URL, the
    // label above stands in its place.
    const bool bolehBukti = status == QLatin1String("Approved") && !adaBukti;
    const bool bolehHapus = status == QLatin1String("Draft");
    k.bagian(QStringLiteral("tombolPd"), &barisTombolPd,
             [this, row = baris, no, bolehEdit, bolehBukti, bolehHapus](QWidget* w) {
                 QPointer<PermintaanDanaListScreen> diri(this);
                 using Aksi = QCoro::Task<> (PermintaanDanaListScreen::*)(Json);
                 // A write (the proof upload, the delete) goes through the runner's door, which shows its outcome.
                 using Tulis = QCoro::Task<std::optional<HasilAksi>> (PermintaanDanaListScreen::*)(Json);
                 // An entry has second for an action that opens something, tulis for a write, and
                 // neither for "Rincian", whose press goes straight to _rincian without a key.
                 struct AksiPd {
                     bool first;
                     Aksi second;
                     Tulis tulis;
                     const char* sukses;
                 };
                 // A Draft shows Rincian, Download PDF, Edit, Hapus and Minta Kelengkapan; Waiting
                 // Approval loses Hapus; Approved without proof has Rincian, Download PDF, Upload
                 // Bukti TF and Minta Kelengkapan.
                 const AksiPd aksi[] = {
                     {true, nullptr, nullptr, ""},
                     {true, &PermintaanDanaListScreen::_downloadPdf, nullptr, ""},
                     {bolehEdit, &PermintaanDanaListScreen::_edit, nullptr, ""},
                     {bolehBukti, nullptr, &PermintaanDanaListScreen::_uploadBuktiTf, "Bukti transfer tersimpan"},
                     {bolehHapus, nullptr, &PermintaanDanaListScreen::_hapus, "Dihapus"},
                     {true, &PermintaanDanaListScreen::_mintaKelengkapan, nullptr, ""},
                 };
                 AksiBerjalan& set = aksi_kit::berjalan(layanan_);
                 // The handlers below run at some later press, so they hold the page, and where
                 // needed the set, through QPointers and do nothing if one is gone.
                 QPointer<AksiBerjalan> s(&set);
                 const QString kunci = kunciPd(no);
                 for (int i = 0; i < w->layout()->count(); ++i) {
                     auto* b = static_cast<QPushButton*>(w->layout()->itemAt(i)->widget());
                     const bool ada = aksi[i].first;
                     const Aksi jalankan = aksi[i].second;
                     const Tulis tulis = aksi[i].tulis;
                     kartu_baris::tampilkanBagian(b, ada, kTombolPd[i].nama);
                     if (ada && tulis) {
                         set.ikat(b, kunci);
                         const QString sukses = QString::fromUtf8(aksi[i].sukses);
                         // jalankanTanya takes a task with an optional result, so a write can end
                         // without an outcome, as _hapus does when the user declines.
                         kartu_baris::saatDitekan(b, [diri, s, kunci, row, tulis, sukses] {
                             if (diri && s)
                                 aksi_kit::jalankanTanya(
                                     diri, *s, kunci, [diri, row, tulis] { return (diri.data()->*tulis)(row); },
                                     sukses);
                         });
                     } else if (!jalankan) {
                         kartu_baris::saatDitekan(b, [diri, row] {
                             if (diri)
                                 diri->_rincian(row);
                         });
                     } else if (!ada) {
                         kartu_baris::saatDitekan(b, {});
                     } else {
                         set.ikat(b, kunci);
                         kartu_baris::saatDitekan(b, [diri, s, kunci, row, jalankan] {
                             if (diri && s)
                                 aksi_kit::buka(*s, kunci, [diri, row, jalankan]() -> QCoro::Task<> {
                                     // The function has to return a task on both paths, so a
                                     // closed page yields one that ends at once.
                                     return diri ? (diri->*jalankan)(row) : []() -> QCoro::Task<> {
                                         co_return;
                                     }();
                                 });
                         });
                     }
                 }
             });

    // The callback holds the controller and not the page, since reloading needs nothing else.
    QPointer<PermintaanDanaController> ctrl(&controller_);
    keterangan_dok::catatanKartu(k, layanan_, QStringLiteral("PD"), no, baris, [ctrl]() -> QCoro::Task<> {
        if (ctrl)
            co_await ctrl->muat();
    });
    k.nama(QStringLiteral("kartuPd"));
    k.properti(kPropNo, no);
    return k;
}

// Takes the row by value: a coroutine keeps its parameters in its own frame, so the copy outlives
// the card that was pressed. The same holds for the other actions below. Details are fetched at
// each press, and the sheet is built once they have arrived.
QCoro::Task<> PermintaanDanaListScreen::_rincian(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    const Json reply = co_await controller_.rincian(no);
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat rincian"))) {
        message_bar::galat(this, *galat);
        co_return;
    }
    auto* panel = new dialog_kit::Panel(this, QString(), dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("lembarRincian"));
    auto* isi = new QWidget;
    auto* kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(4, 0, 4, 8);
    kolom->setSpacing(10);
    auto* judul = teks(QStringLiteral("Rincian ") + no, 16, 700);
    judul->setObjectName(QStringLiteral("judulRincian"));
    kolom->addWidget(judul);
    // json::larik hands out a reference, so reply has to live while the sheet is built and open;
    // it does, as a local of this coroutine.
    const Json& data = json::larik(reply, "data");
    if (data.empty()) {
        auto* kosong = teks(QStringLiteral("Tidak ada rincian."), 13, 400, theme::css(theme::warna::sekunder));
        kosong->setObjectName(QStringLiteral("rincianKosong"));
        kolom->addWidget(kosong);
    }
    batas_baris::tambah(kolom, data, QStringLiteral("rincian"), [&](const Json& r) {
        auto* barisW = new QWidget;
        barisW->setObjectName(QStringLiteral("barisRincianPd"));
        auto* h = new QHBoxLayout(barisW);
        h->setContentsMargins(0, 0, 0, 0);
        auto* kiri = new QVBoxLayout;
        kiri->setSpacing(2);
        kiri->addWidget(teks(format::atauStrip(json::teks(r, "keterangan")), 13));
        const QString kelompok = json::teks(r, "kelompok");
        if (!kelompok.isEmpty())
            kiri->addWidget(teks(kelompok, 11, 400, theme::css(theme::warna::sekunder)));
        h->addLayout(kiri, 1);
        const Json* nominal = json::ambil(r, "nominal");
        h->addWidget(teks(format::formatRupiah(nominal ? *nominal : Json(0)), 13, 700), 0, Qt::AlignTop);
        kolom->addWidget(barisW);
    });
    // Keeps a short list at the top when the sheet is taller than its lines.
    kolom->addStretch();
    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidget(isi);
    // The minimum height follows the content up to 520: a hint of 200 gives 208, one of 900 gives
    // 520 and the rest scrolls.
    gulir->setMinimumHeight(std::min(520, isi->sizeHint().height() + 8));
    panel->isi()->addWidget(gulir);
    panel->tambahTombol(tombol::buat(QStringLiteral("Tutup"), tombol::Gaya::Text), QVariant());
    co_await dialog_kit::tampilkan(panel);
}

QCoro::Task<> PermintaanDanaListScreen::_downloadPdf(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    // Held as a local because the second request goes out before the page is tested, and layanan_
    // must not be read through a page that may be closed.
    ApiClient& api = layanan_.apiClient();
    Json body = permintaan_dana::bodyNo(no);
    const Json reply = co_await api.post(QStringLiteral("export-pdf-permintaan-dana"), std::move(body));
    std::optional<QByteArray> file;
    const QString cadangan = QStringLiteral("Gagal mengunduh PDF");
    const std::optional<QString> galat = hasil_aksi::galat(reply, cadangan);
    const QString url = galat ? QString() : json::teks(reply, "url");
    // Two requests are needed: the first makes the PDF and returns its URL, the second fetches the
    // bytes. A refusal, an empty URL and a failed download each leave file empty and meet in one
    // message below.
    if (!url.isEmpty())
        file = co_await api.unduhFile(url);
    if (!diri)
        co_return;
    if (!file) {
        message_bar::galat(this, hasil_aksi::pesan(reply, cadangan));
        co_return;
    }
    // The number becomes part of a file name: only safe characters, and always inside the documents folder.
    const dokumen_lokal::Simpanan simpan =
        dokumen_lokal::simpanUnduhan(*file, permintaan_dana::namaFilePdf(no), dokumen_lokal::Boleh::Pdf);
    const std::optional<QString>& path = simpan.path;
    if (!path) {
        message_bar::galat(this, QStringLiteral("Gagal menyimpan PDF: ") + simpan.alasan);
        co_return;
    }
    // Set before the wait below, since the page may be gone after it.
    pdfTerakhir_ = *path;
    co_await dokumen_lokal::bukaDokumenLokal(this, *path);
}

// Loads the details first, as the form is filled from what it is handed. A failure is shown here
// and the form is not opened.
QCoro::Task<> PermintaanDanaListScreen::_edit(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    const Json reply = co_await controller_.rincian(no);
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat rincian"))) {
        message_bar::galat(this, *galat);
        co_return;
    }
    Navigator* nav = navigasi::dari(this);
    if (!nav)
        co_return;
    Json extra = Json::object();
    // These are the keys the form's constructor reads; the number makes it an edit instead of a
    // new request.
    extra["no"] = json::s(no);
    extra["rincian"] = json::larik(reply, "data");
    // The wait lasts until the form page is popped. A saved form pops true; other results leave
    // the list as it is.
    const Json hasil = co_await nav->push(QStringLiteral("/permintaandana/buat"), std::move(extra));
    if (hasil.is_boolean() && hasil.get<bool>()) {
        QPointer<PermintaanDanaController> ctrl(&controller_);
        if (ctrl)
            ctrl->muat();
    }
}

QCoro::Task<std::optional<HasilAksi>> PermintaanDanaListScreen::_uploadBuktiTf(Json baris)
{
    // Picked, read and sent as the door's task; a file that can no longer be read is refused before anything goes.
    const QString no = json::teks(baris, "no");
    PermintaanDanaController* c = &controller_;
    // Captures the controller and the number but not the page, and dariGalat turns the
    // controller's outcome into the result type the runner works with.
    pilih_foto::KirimFoto kirim = [c, no](pilih_foto::FotoTerbaca f) {
        return aksi_kit::dariGalat(c->uploadBuktiTf(no, std::move(f)));
    };
    auto tugas = pilih_foto::unggah(this, std::move(kirim));
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<HasilAksi>> PermintaanDanaListScreen::_hapus(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    const QString judul = QStringLiteral("Hapus Permintaan?");
    const QString pesan = QStringLiteral("Permintaan Dana %1 (Draft) akan dihapus. Lanjutkan?").arg(no);
    const QString teksYa = QStringLiteral("Hapus");
    const bool ya = co_await dialog_kit::konfirmasi(this, judul, pesan, teksYa);
    // An empty optional tells the runner that no delete was sent: the user declined or the page
    // closed while the question was open.
    if (!diri || !ya)
        co_return std::nullopt;
    auto tugas = aksi_kit::dariGalat(controller_.hapus(no));
    co_return co_await std::move(tugas);
}

QCoro::Task<> PermintaanDanaListScreen::_mintaKelengkapan(Json baris)
{
    const QString jenis = QStringLiteral("PERMINTAAN_DANA");
    const QString no = json::teks(baris, "no");
    // Awaited so that this task, and with it the request's key, lasts as long as what was opened;
    // without it the buttons would be free again at once.
    co_await kelengkapan_provider::bukaMintaKelengkapan(this, layanan_, jenis, no);
}
