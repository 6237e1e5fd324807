#include "features/pengeluaranpribadi/pengeluaranpribadi_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/pengeluaranpribadi/pengeluaranpribadi_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The orange of a save whose photos did not all arrive.
const QRgb kOranye = theme::warna::peringatan;

QLabel* teks(const QString& isi, int ukuran, int bobot = 400, const QString& warnaCss = {})
{
    return teks_label::teksPilih(isi, ukuran, bobot, warnaCss);
}

} // namespace

PengeluaranPribadiScreen::PengeluaranPribadiScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(pengeluaranPribadiControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("pengeluaran-pribadi:"), QStringLiteral("Pengeluaran Pribadi"),
                                 QStringLiteral("Belum ada pengeluaran.")))
    , tambah_(tombol::buat(QStringLiteral("Tambah"), tombol::Gaya::Raised, QStringLiteral("add"), this))
{
    setObjectName(QStringLiteral("pengeluaranPribadiScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    // Room under the last card so the floating button never covers it.
    halaman_->daftar()->setPadding(QMargins(0, 4, 0, 72));
    halaman_->setMuat([this]() -> QCoro::Task<> { return controller_.muat(); });
    halaman_->setKartuBaris([this](const Json& baris, int) { return kartu(baris); });
    // An expense without its number is shown, its VAT chip and buttons disabled: nothing is sent with an empty id.
    halaman_->setPengenal("id");
    connect(&controller_, &PengeluaranPribadiController::berubah, this, &PengeluaranPribadiScreen::tampilkan);
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    tambah_->setObjectName(QStringLiteral("tombolTambah"));
    tambah_->setMinimumHeight(48);
    tambah_->setStyleSheet(QStringLiteral("padding: 0 22px; border-radius: 16px;"));
    tambah_->raise();
    connect(tambah_, &QPushButton::clicked, this, [this] { _tambah(); });
    tampilkan();
}

PengeluaranPribadiScreen::~PengeluaranPribadiScreen() = default;

void PengeluaranPribadiScreen::showEvent(QShowEvent* e)
{
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e); // the list loads right after its first frame
    if (!sudahTampil_) {
        sudahTampil_ = true;
        _muatKategori();
    }
    tempatkanTombol();
}

void PengeluaranPribadiScreen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    tempatkanTombol();
}

void PengeluaranPribadiScreen::tempatkanTombol()
{
    tambah_->adjustSize();
    tambah_->move(width() - tambah_->width() - 20, height() - tambah_->height() - 20);
    tambah_->raise();
}

QCoro::Task<> PengeluaranPribadiScreen::_muatKategori()
{
    QPointer<PengeluaranPribadiScreen> diri(this);
    const Json reply = co_await controller_.daftarKategori();
    if (!diri)
        co_return;
    // A failure is said in the add sheet, at the field that needs them.
    galatKategori_ = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat kategori"));
    if (galatKategori_)
        co_return;
    kategori_ = json::objek(reply, "data");
}

void PengeluaranPribadiScreen::tampilkan()
{
    const PengeluaranPribadiState& s = controller_.state();
    if (s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, s.error, s.data);
}

namespace {

// The description and its date and category at the left, the amount at the right.
QWidget* kepalaPengeluaran()
{
    auto* w = new QWidget;
    auto* atas = new QHBoxLayout(w);
    atas->setContentsMargins(0, 0, 0, 0);
    auto* kiri = new QVBoxLayout;
    kiri->setSpacing(2);
    auto* ket = teks(QString(), 14, 700);
    ket->setObjectName(QStringLiteral("keteranganPengeluaran"));
    kiri->addWidget(ket);
    auto* sub = teks(QString(), 12, 400, theme::css(theme::warna::sekunder));
    sub->setObjectName(QStringLiteral("subPengeluaran"));
    kiri->addWidget(sub);
    atas->addLayout(kiri, 1);
    auto* jumlah = teks(QString(), 14, 700, theme::css(theme::warna::primer));
    jumlah->setObjectName(QStringLiteral("nominalPengeluaran"));
    jumlah->setWordWrap(false);
    atas->addWidget(jumlah, 0, Qt::AlignTop);
    return w;
}

// The VAT chip and the two photo buttons, in a row that wraps.
QWidget* kendaliPengeluaran()
{
    auto* wadah = new QWidget;
    auto* alir = new TataAlir(wadah, 8, 8);
    auto* chip = new BarisChip({OpsiPilihan{QStringLiteral("1"), QString()}}, true);
    chip->setObjectName(QStringLiteral("chipPpn"));
    alir->addWidget(chip);
    for (const auto& [label, nama] : {std::pair{"Bukti TF", "tombolBuktiTf"}, std::pair{"Invoice", "tombolInvoice"}}) {
        QPushButton* b = tombol::buat(QString::fromLatin1(label), tombol::Gaya::Outlined, QString());
        b->setObjectName(QString::fromLatin1(nama));
        b->setFont(theme::huruf(12, 600));
        b->setStyleSheet(QStringLiteral("padding: 6px 12px; border-radius: 10px;"));
        b->setIconSize(QSize(18, 18));
        alir->addWidget(b);
    }
    return wadah;
}

} // namespace

KartuBaris PengeluaranPribadiScreen::kartu(const Json& baris)
{
    KartuBaris k{QString()};
    const Json* nominal = json::ambil(baris, "nominal");
    const QString ket = format::atauStrip(json::teks(baris, "keterangan"));
    const QString sub = format::atauStrip(json::teks(baris, "tanggal")) + QStringLiteral(" · ") +
                        format::atauStrip(json::teks(baris, "kategori"));
    const QString jumlah = format::formatRupiah(nominal ? *nominal : Json(0));
    k.bagian(QStringLiteral("kepalaPengeluaran"), &kepalaPengeluaran, [ket, sub, jumlah](QWidget* w) {
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("keteranganPengeluaran")), ket);
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("subPengeluaran")), sub);
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("nominalPengeluaran")), jumlah);
    });
    k.bagian(QStringLiteral("kendaliPengeluaran"), &kendaliPengeluaran,
             [this, row = baris, pemilik = controller_.state().pemilik](QWidget* w) { isiKendali(w, row, pemilik); });
    k.nama(QStringLiteral("kartuPengeluaran"));
    return k;
}

void PengeluaranPribadiScreen::isiKendali(QWidget* w, const Json& row, const QString& pemilik)
{
    QLayout* alir = w->layout();
    auto* chip = static_cast<BarisChip*>(alir->itemAt(0)->widget());
    const bool adaPpn = pengeluaran_pribadi::adaPpn(pemilik);
    kartu_baris::tampilkanBagian(chip, adaPpn, "chipPpn");
    auto* tekan = chip->findChild<QPushButton*>();
    if (adaPpn) {
        const QString ppn = json::teks(row, "ppn");
        chip->setNama(QStringLiteral("1"), pengeluaran_pribadi::labelPpn(ppn));
        {
            const QSignalBlocker blok(chip); // the row's own mark: nothing is sent
            chip->pilih(ppn == QLatin1String("1") ? QStringList{QStringLiteral("1")} : QStringList{});
        }
        const bool bisaDiubah = pengeluaran_pribadi::ppnBisaDiubah(pemilik);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents, !bisaDiubah);
        chip->setProperty("kasoraHanyaBaca", bisaDiubah ? QVariant() : QVariant(true));
        for (QWidget* c : chip->findChildren<QWidget*>())
            c->setFocusPolicy(bisaDiubah ? Qt::StrongFocus : Qt::NoFocus);
        if (bisaDiubah) {
            // The mark sent is the one the chip shows now, after the click: never the one the row was drawn with.
            const QString id = json::teks(row, "id");
            kartu_baris::saatDitekan(tekan, [this, id, tekan] {
                _ubahPpn(id, tekan->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            });
            aksi_kit::berjalan(layanan_).ikat(chip, kunciPengeluaran(id));
        } else {
            kartu_baris::saatDitekan(tekan, {});
        }
    } else {
        kartu_baris::saatDitekan(tekan, {});
    }

    const struct {
        const char* kunci;
        const char* tipe;
    } foto[] = {{"buktiTf", "tf"}, {"buktiInvoice", "invoice"}};
    for (int i = 0; i < 2; ++i) {
        auto* b = static_cast<QPushButton*>(alir->itemAt(i + 1)->widget());
        const bool ada = !json::teks(row, foto[i].kunci).isEmpty();
        b->setIcon(ada ? ikon::icon(QStringLiteral("check_circle"), theme::c(theme::warna::sukses), 18)
                       : ikon::icon(QStringLiteral("camera_alt"), theme::c(theme::warna::tombolGaris), 18));
        b->setProperty("kasoraAdaFoto", ada);
        kartu_baris::saatDitekan(b, [this, row, tipe = QString::fromLatin1(foto[i].tipe)] { _unggahFoto(row, tipe); });
    }
}

QCoro::Task<> PengeluaranPribadiScreen::_unggahFoto(Json baris, QString tipe)
{
    QPointer<PengeluaranPribadiScreen> diri(this);
    const std::optional<pilih_foto::FileFoto> foto = co_await pilih_foto::pilihSumberFoto(this);
    if (!diri || !foto)
        co_return;
    QFile f(foto->path);
    if (!f.open(QIODevice::ReadOnly)) {
        message_bar::tampilkan(this, QStringLiteral("Foto tidak bisa dibaca: ") + f.errorString(),
                               theme::c(theme::warna::galat));
        co_return;
    }
    const QString base64 = QString::fromLatin1(f.readAll().toBase64());
    f.close();
    const QString id = json::teks(baris, "id");
    const std::optional<QString> error = co_await controller_.uploadFile(id, tipe, base64);
    if (!diri)
        co_return;
    if (error)
        message_bar::tampilkan(this, *error, theme::c(theme::warna::galat));
    else
        message_bar::tampilkan(this, QStringLiteral("File terunggah"), theme::c(theme::warna::sukses));
}

QString PengeluaranPribadiScreen::kunciPengeluaran(const QString& id)
{
    return QStringLiteral("pengeluaran-pribadi:") + id;
}

QCoro::Task<> PengeluaranPribadiScreen::_ubahPpn(QString id, QString ppn)
{
    QPointer<PengeluaranPribadiScreen> diri(this);
    PengeluaranPribadiController* c = &controller_;
    const auto hasil = co_await aksi_kit::jalankanTanya(
        this, aksi_kit::berjalan(layanan_), kunciPengeluaran(id),
        [c, id, ppn] { return aksi_kit::pasti(aksi_kit::dariGalat(c->setPpn(id, ppn))); }, QString());
    if (diri && (!hasil || !hasil->ok()))
        tampilkan(); // the chip goes back to the mark the server holds
}

QCoro::Task<> PengeluaranPribadiScreen::_tambah()
{
    auto* form = new FormPengeluaranPribadi(kategori_, pengeluaran_pribadi::adaPpn(controller_.state().pemilik));
    PengeluaranPribadiController* c = &controller_;
    form->setMuatKategori([c] { return c->daftarKategori(); }, galatKategori_);
    QPointer<FormPengeluaranPribadi> pf(form);
    QPointer<PengeluaranPribadiScreen> diri(this);
    dialog_kit::Simpan simpan = [diri, pf]() -> QCoro::Task<std::optional<QString>> {
        return diri ? diri->_simpanForm(pf) : PengeluaranPribadiScreen::tanpaAksi();
    };
    const QString judul = QStringLiteral("Tambah Pengeluaran Pribadi");
    co_await dialog_kit::jalankanForm(this, judul, form, std::move(simpan), dialog_kit::Bentuk::Lembar);
}

QCoro::Task<std::optional<QString>> PengeluaranPribadiScreen::_simpanForm(QPointer<FormPengeluaranPribadi> form)
{
    QPointer<PengeluaranPribadiScreen> diri(this);
    if (!form)
        co_return std::nullopt;
    const QString keterangan = form->keterangan()->teks().trimmed();
    const double nominal = static_cast<double>(form->nominal()->nilai().value_or(0));
    if (keterangan.isEmpty() || nominal <= 0) {
        const QString pesan = QStringLiteral("Lengkapi keterangan dan nominal dulu");
        message_bar::tampilkan(this, pesan, theme::c(theme::warna::galat), std::chrono::seconds(4));
        co_return pesan; // the sheet stays open with everything typed
    }
    const QString kode = form->kodeKategori();
    const std::optional<bool> ppn = form->ppn();
    const std::optional<pilih_foto::FileFoto> fotoTf = form->fotoTf();
    const std::optional<pilih_foto::FileFoto> fotoInvoice = form->fotoInvoice();
    const Json reply = co_await controller_.simpan(keterangan, nominal, kode, ppn, fotoTf, fotoInvoice);
    if (!diri)
        co_return std::nullopt;
    if (!json::benar(reply, "ok")) {
        snackbar_hasil::tampilkanHasilAksi(this, reply, QStringLiteral("Tersimpan"));
        co_return hasil_aksi::pesan(reply, QStringLiteral("Gagal menyimpan"));
    }
    // Saved (or queued): the sheet closes, so the same expense is never offered for saving again.
    if (const auto pesan = json::teksOpsional(reply, "_pesanFotoGagal"))
        message_bar::tampilkan(this, *pesan, QColor::fromRgba(kOranye), std::chrono::seconds(8));
    else
        snackbar_hasil::tampilkanHasilAksi(this, reply, QStringLiteral("Tersimpan"));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PengeluaranPribadiScreen::tanpaAksi()
{
    co_return std::nullopt;
}
