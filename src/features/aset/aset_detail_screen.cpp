/*
 * Shows one asset in three parts: a card of its values, its documents and its history of moves.
 * The constructor draws the row it was given at once and starts _muat(), which first fetches the
 * detail reply for the two lists and then reloads the register for a fresh row. aset_ feeds the
 * card, the title and the action buttons, while muat_ holds the state of the detail load and
 * bacaData() copies its reply into the lists. The gambar functions empty their layout and rebuild
 * it from these members, so data must be updated before they are called.
 */
#include "features/aset/aset_detail_screen.h"

#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/aset/aset_dialog.h"
#include "features/aset/aset_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAktif = QStringLiteral("AKTIF");

// Empties a layout for redrawing. takeAt() hands over the item, which is deleted here, but the
// widget is released through deleteLater(): a redraw can follow from a click on a button inside
// the very list being cleared. Widgets inside a nested layout would be left behind, so content
// should be added as direct widgets.
void kosongkan(QLayout* l)
{
    while (QLayoutItem* it = l->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
}

// Shows a dash where the row has no value, so that joined texts such as "old → new" keep both
// sides.
QString atauStrip(const Json& r, std::string_view kunci)
{
    const auto t = json::teksOpsional(r, kunci);
    return t ? *t : QStringLiteral("-");
}

QString warnaTeks(QRgb w)
{
    return QStringLiteral("color: %1;").arg(theme::css(w));
}

QLabel* judulSeksi(const QString& teks)
{
    auto* l = teks_label::teks(teks, 15, 700);
    l->setContentsMargins(4, 12, 4, 2);
    return l;
}

QLabel* kalimatAbu(const QString& teks, const QString& nama)
{
    auto* l = teks_label::teks(teks, 13, 400, warnaTeks(theme::warna::sekunder));
    l->setObjectName(nama);
    l->setWordWrap(true);
    return l;
}

} // namespace

// A value that is not an object is replaced by an empty one, so later lookups and the write in
// simpanKondisi() work on an object.
AsetDetailScreen::AsetDetailScreen(Layanan& layanan, const Json& aset, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(asetControllerProvider(layanan))
    , aset_(aset.is_object() ? aset : Json::object())
{
    // Created before the rest because the drawing functions ask it for the load's state.
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat detail aset"), this);
    setObjectName(QStringLiteral("asetDetailScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    appBar_ = new AppBar(kode());
    l->addWidget(appBar_);

    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* isi = new QWidget;
    auto* kolom = new QVBoxLayout(isi);
    // The bottom margin leaves room for a floating button, so the last entries can be scrolled
    // clear of it.
    kolom->setContentsMargins(16, 8, 16, message_bar::kRuangTombolMengambang);
    kolom->setSpacing(8);
    gulir->setWidget(isi);
    l->addWidget(gulir, 1);

    auto* wadahKartu = new QWidget;
    kartu_ = new QVBoxLayout(wadahKartu);
    kartu_->setContentsMargins(0, 0, 0, 0);
    kolom->addWidget(wadahKartu);

    // The three action buttons share one container, so gambar() and _muat() can show or hide them
    // together by status.
    aksi_ = new QWidget;
    aksi_->setObjectName(QStringLiteral("aksiAset"));
    auto* aksiKolom = new QVBoxLayout(aksi_);
    aksiKolom->setContentsMargins(0, 0, 0, 0);
    auto* baris = new QHBoxLayout;
    auto* kondisi = tombol::buat(QStringLiteral("Ubah Kondisi"), tombol::Gaya::Outlined, QStringLiteral("settings"));
    kondisi->setObjectName(QStringLiteral("tombolUbahKondisi"));
    auto* pindah = tombol::buat(QStringLiteral("Pindah"), tombol::Gaya::Outlined, QStringLiteral("compare_arrows"));
    pindah->setObjectName(QStringLiteral("tombolPindah"));
    baris->addWidget(kondisi, 1);
    baris->addWidget(pindah, 1);
    aksiKolom->addLayout(baris);
    auto* lepas = tombol::buat(QStringLiteral("Ajukan Pelepasan"), tombol::Gaya::Outlined, QStringLiteral("block"));
    lepas->setObjectName(QStringLiteral("tombolAjukanPelepasan"));
    tombol::setBahaya(lepas);
    aksiKolom->addWidget(lepas);
    // The action, upload and delete buttons on this page are all tied to the same register of
    // running actions under the key from kunciAksi().
    aksi_kit::sambung(kondisi, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _bukaUbahKondisi(); });
    aksi_kit::sambung(pindah, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _bukaPindah(); });
    aksi_kit::sambung(lepas, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _bukaAjukanPelepasan(); });
    kolom->addWidget(aksi_);

    kolom->addWidget(judulSeksi(QStringLiteral("Dokumen (faktur, garansi)")));
    // One label serves both lists: gambarDokumen() fills it, and an error in the detail load is
    // shown here only, not again under the history.
    galat_ = teks_label::teks(QString(), 13, 400, warnaTeks(theme::warna::galat));
    galat_->setObjectName(QStringLiteral("galatDetailAset"));
    galat_->setWordWrap(true);
    kolom->addWidget(galat_);
    auto* wadahDok = new QWidget;
    dokumenKolom_ = new QVBoxLayout(wadahDok);
    dokumenKolom_->setContentsMargins(0, 0, 0, 0);
    kolom->addWidget(wadahDok);
    tombolDokumen_ = new QWidget;
    auto* bd = new QHBoxLayout(tombolDokumen_);
    bd->setContentsMargins(0, 0, 0, 0);
    auto* foto = tombol::buat(QStringLiteral("Foto"), tombol::Gaya::Outlined, QStringLiteral("camera_alt"));
    foto->setObjectName(QStringLiteral("tombolUnggahFoto"));
    auto* pdf = tombol::buat(QStringLiteral("PDF"), tombol::Gaya::Outlined, QStringLiteral("picture_as_pdf"));
    pdf->setObjectName(QStringLiteral("tombolUnggahPdf"));
    bd->addWidget(foto, 1);
    bd->addWidget(pdf, 1);
    aksi_kit::sambung(foto, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _unggahDokumen(false); });
    aksi_kit::sambung(pdf, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _unggahDokumen(true); });
    kolom->addWidget(tombolDokumen_);

    kolom->addWidget(judulSeksi(QStringLiteral("Riwayat Perpindahan")));
    auto* wadahRiwayat = new QWidget;
    riwayatKolom_ = new QVBoxLayout(wadahRiwayat);
    riwayatKolom_->setContentsMargins(0, 0, 0, 0);
    kolom->addWidget(wadahRiwayat);
    kolom->addStretch(1);

    // Draws the row the caller passed in, so the card is readable while the load runs. It must
    // follow the building of all the layouts above, and the load comes after it.
    gambar();
    _muat();
}

AsetDetailScreen::~AsetDetailScreen() = default;

QString AsetDetailScreen::kode() const
{
    return json::teks(aset_, "kode");
}

// Redraws the whole page from the members without fetching anything. The action buttons appear
// only for status AKTIF.
void AsetDetailScreen::gambar()
{
    appBar_->setJudul(kode());
    gambarKartu();
    aksi_->setVisible(json::teks(aset_, "status") == kAktif);
    gambarDokumen();
    gambarRiwayat();
}

// Rebuilds the card from aset_ alone, so simpanKondisi() can call it after changing that row
// without touching the lists.
void AsetDetailScreen::gambarKartu()
{
    kosongkan(kartu_);
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(18, 16, 18, 16);
    l->setSpacing(6);
    // The card's values come from the register: when its load failed, the card says so above what it still holds.
    if (const std::optional<QString>& galat = controller_.state().error) {
        auto* banner = new ErrorBanner(*galat);
        banner->setObjectName(QStringLiteral("galatRegister"));
        l->addWidget(banner);
    }
    auto* nama = teks_label::teksPilih(atauStrip(aset_, "nama"), 20, 700);
    nama->setObjectName(QStringLiteral("namaAset"));
    l->addWidget(nama);
    l->addWidget(
        teks_label::teksPilih(atauStrip(aset_, "kelompok") + QStringLiteral(" · Status: ") + atauStrip(aset_, "status"),
                              13, 400, theme::css(theme::warna::sekunder)));
    auto* garis = new QFrame;
    garis->setFrameShape(QFrame::HLine);
    garis->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::garis)));
    l->addWidget(garis);

    // One line: the label in grey in a fixed column and the value beside it; nothing for an empty value.
    auto baris = [l](const QString& label, const QString& nilai, bool tebal = false) {
        // An empty value drops the line entirely: with no location there is no "Lokasi" label
        // either. The name and group above show a dash instead.
        if (nilai.isEmpty())
            return;
        auto* h = new QHBoxLayout;
        auto* lb = teks_label::teks(label, 13, 400, warnaTeks(theme::warna::sekunder));
        lb->setFixedWidth(170);
        h->addWidget(lb);
        auto* v = tebal ? teks_label::teksPilih(nilai, 14, 700, theme::css(theme::warna::primer))
                        : teks_label::teksPilih(nilai, 14);
        // The label becomes part of the object name, as in "nilai:Lokasi", so each value can be
        // found by its line.
        v->setObjectName(QStringLiteral("nilai:") + label);
        h->addWidget(v, 1);
        l->addLayout(h);
    };
    // A missing amount is formatted as zero.
    auto rupiah = [this](std::string_view kunci) {
        const Json* v = json::ambil(aset_, kunci);
        return format::formatRupiah(v ? *v : Json(0));
    };
    baris(QStringLiteral("Harga Perolehan"), rupiah("hargaPerolehan"));
    baris(QStringLiteral("Akumulasi Penyusutan"), rupiah("akumulasiPenyusutan"));
    baris(QStringLiteral("Nilai Buku Berjalan"), rupiah("nilaiBuku"), true);
    baris(QStringLiteral("Tanggal Perolehan"), json::teks(aset_, "tanggalPerolehan"));
    baris(QStringLiteral("Pemegang"), json::teks(aset_, "pemegang"));
    baris(QStringLiteral("Lokasi"), json::teks(aset_, "lokasi"));
    baris(QStringLiteral("Kondisi"), json::teks(aset_, "kondisi"));
    baris(QStringLiteral("Garansi Sampai"), json::teks(aset_, "garansiBerlakuSampai"));
    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuAset"));
    kartu_->addWidget(kartu);
}

// Sets the error text and the upload buttons first, because they must be right even when one of
// the early returns below leaves the list empty.
void AsetDetailScreen::gambarDokumen()
{
    kosongkan(dokumenKolom_);
    // Said in red in place of the sections, so a failure never reads as "no documents".
    galat_->setText(muat_->error().value_or(QString()));
    galat_->setVisible(muat_->error().has_value());
    tombolDokumen_->setVisible(bolehUbahDokumen_);
    // Before the first answer the list stays blank; the spinner for the same load is shown in the
    // history section.
    if (belumDijawab())
        return;
    // The "nothing yet" sentence needs an answer without an error. With an error and no rows, only
    // the red message is shown.
    if (dokumen_.empty()) {
        if (!muat_->error())
            dokumenKolom_->addWidget(
                kalimatAbu(QStringLiteral("Belum ada faktur atau kartu garansi."), QStringLiteral("tanpaDokumen")));
        return;
    }
    // Rows kept from an earlier load are still drawn when a reload fails, below the red message.
    batas_baris::tambah(dokumenKolom_, dokumen_, QStringLiteral("dokumen"), [this](const Json& d) {
        const QString jenis = aset::labelJenis(json::teks(d, "jenis"));
        const QString ket = json::teks(d, "keterangan");
        const QString sub = jenis + QStringLiteral(" · ") + atauStrip(d, "oleh") + QStringLiteral(" · ") +
                            aset::bagianTanggal(json::teks(d, "waktu"));
        QWidget* hapus = nullptr;
        // Without the right to change documents the tile gets no delete button, but it can still
        // be opened with a click.
        if (bolehUbahDokumen_) {
            auto* t = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus dokumen"));
            t->setObjectName(QStringLiteral("tombolHapusDokumen"));
            t->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat)));
            // The row is captured by value because a reload replaces dokumen_ while the action may
            // still be running. The last callback reloads the page to bring the list up to date.
            aksi_kit::pasang(
                t, this, aksi_kit::berjalan(layanan_), kunciAksi(), [this, d] { return _hapusDokumen(d); },
                QStringLiteral("Dokumen dihapus"), [this] { return _muat(); });
            hapus = t;
        }
        // The title is the description, or the type's label when there is none. The line below
        // always starts with the type, so a document without a description shows it twice.
        auto* tile = TileDaftar::bungkus(TileDaftar::avatarIkon(QStringLiteral("description")),
                                         ket.isEmpty() ? jenis : ket, sub, hapus);
        tile->setObjectName(QStringLiteral("kartuDokumen"));
        connect(tile, &TileDaftar::clicked, this, [this, d] { _bukaDokumen(d); });
        dokumenKolom_->addWidget(new NeuCard(tile));
    });
}

// Follows the same states as gambarDokumen(): a spinner before the first answer, a sentence for an
// empty list without error, and otherwise the rows.
void AsetDetailScreen::gambarRiwayat()
{
    kosongkan(riwayatKolom_);
    if (belumDijawab()) {
        riwayatKolom_->addWidget(new Spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (riwayat_.empty()) {
        // On an error the section stays empty, since the message already stands under the
        // documents heading.
        if (!muat_->error())
            riwayatKolom_->addWidget(
                kalimatAbu(QStringLiteral("Belum ada riwayat perpindahan."), QStringLiteral("tanpaRiwayat")));
        return;
    }
    batas_baris::tambah(riwayatKolom_, riwayat_, QStringLiteral("riwayat"), [this](const Json& r) {
        // A missing side becomes a dash: with no old location and "Gudang" as the new one, the
        // title reads "- → Gudang". The holders on the next line work the same way.
        const QString judul = atauStrip(r, "lokasi_lama") + QStringLiteral(" → ") + atauStrip(r, "lokasi_baru");
        QString sub = atauStrip(r, "pemegang_lama") + QStringLiteral(" → ") + atauStrip(r, "pemegang_baru");
        const QString ket = json::teks(r, "keterangan");
        // The note goes on a line of its own, and without one no blank line is left.
        if (!ket.isEmpty())
            sub += QLatin1Char('\n') + ket;
        auto* tanggal =
            teks_label::teks(aset::bagianTanggal(json::teks(r, "tanggal")), 11, 400, warnaTeks(theme::warna::sekunder));
        auto* tile = TileDaftar::bungkus(TileDaftar::avatarIkon(QStringLiteral("compare_arrows")), judul, sub, tanggal);
        tile->setObjectName(QStringLiteral("kartuRiwayat"));
        riwayatKolom_->addWidget(new NeuCard(tile));
    });
}

bool AsetDetailScreen::memuat() const
{
    return muat_->loading();
}

// True only until the first answer, good or bad. It differs from memuat(), which also covers later
// reloads: during those the lists stay on screen instead of giving way to the spinner.
bool AsetDetailScreen::belumDijawab() const
{
    return !muat_->adaData() && !muat_->error();
}

// Copies the detail reply into the members that the lists are drawn from. Both lists are cleared
// first, so a reload replaces the rows instead of adding to them, and entries that are not objects
// are skipped.
void AsetDetailScreen::bacaData()
{
    const Json& reply = muat_->data();
    riwayat_.clear();
    for (const Json& r : json::larik(reply, "riwayat"))
        if (r.is_object())
            riwayat_.push_back(r);
    dokumen_.clear();
    for (const Json& d : json::larik(reply, "dokumen"))
        if (d.is_object())
            dokumen_.push_back(d);
    // The right to add or delete documents comes with each reply, so it can change from one load
    // to the next.
    bolehUbahDokumen_ = json::bendera(reply, "bolehUbahDokumen");
}

// Loads in two steps: the detail reply for the lists, then the register for the asset's own row.
// The lists are drawn after the first step, so they need not wait for the second. It is also the
// reload after a move, an upload or a deletion.
QCoro::Task<> AsetDetailScreen::_muat()
{
    QPointer<AsetDetailScreen> self(this);
    auto muat = muat_->muat(controller_.detail(kode()));
    co_await std::move(muat);
    // The screen is checked first, because muat_ belongs to it. If a newer load is still running,
    // this one stops without drawing and leaves the result to that load.
    if (!self || muat_->loading())
        co_return; // a newer load decides, or the screen is gone
    // Must come before the drawing, which reads the lists and the flag set here.
    bacaData();
    gambar();
    // Until this returns, the card still shows the previous row. The screen may close during this
    // wait too, hence the second check.
    co_await controller_.muat();
    if (!self)
        co_return;
    // Only a register that loaded now speaks for the row: after a failed load it still holds the rows of an
    // earlier one, which would put back what this page has changed since (a new condition, say).
    if (!controller_.state().error)
        if (auto baru = controller_.baris(kode()))
            aset_ = std::move(*baru);
    // Only the row's own parts: the sections already show this load's answer.
    appBar_->setJudul(kode());
    // Drawn even when the register failed or no longer has the row: the old values stay, and after
    // a failure the card gains the error banner.
    gambarKartu();
    // The fresh row may carry another status, so the buttons are decided again: an asset that is
    // no longer AKTIF loses them here.
    aksi_->setVisible(json::teks(aset_, "status") == kAktif);
}
