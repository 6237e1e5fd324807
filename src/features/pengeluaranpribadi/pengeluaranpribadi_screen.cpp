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
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The orange of a save whose photos did not all arrive.
const QRgb kOranye = theme::warna::peringatan;

QLabel* teks(const QString& isi, int ukuran, int bobot = 400, const QString& warnaCss = {})
{
    return teks_label::teksPilih(isi, ukuran, bobot, warnaCss);
}

// Gives a drop-down a new label (the kit's field keeps its label in its first label).
void gantiLabel(KolomPilihan* kolom, const QString& lama, const QString& baru)
{
    for (QLabel* l : kolom->findChildren<QLabel*>())
        if (l->text() == lama) {
            l->setText(baru);
            break;
        }
    label_kit::tandai(kolom, label_kit::Jenis::Kolom, baru);
}

const QString kLabelRincianKosong = QStringLiteral("Rincian (pilih Master dulu)");
const QString kLabelRincian = QStringLiteral("Rincian");

} // namespace

// ---- the add sheet's form ----

FormPengeluaranPribadi::FormPengeluaranPribadi(const Json& kategori, bool denganPpn, QWidget* parent)
    : QWidget(parent)
    , kategori_(kategori.is_object() ? kategori : Json::object())
    , keterangan_(new KolomTeks(QStringLiteral("Keterangan")))
    , master_(new KolomPilihan(QStringLiteral("Kategori (Master)")))
    , rincian_(new KolomPilihan(kLabelRincianKosong))
    , nominal_(new KolomRupiah(QStringLiteral("Nominal")))
    , tombolTf_(tombol::buat(QStringLiteral("Foto Bukti TF (opsional)"), tombol::Gaya::Outlined,
                             QStringLiteral("camera_alt")))
    , tombolInvoice_(
          tombol::buat(QStringLiteral("Foto Invoice (opsional)"), tombol::Gaya::Outlined, QStringLiteral("camera_alt")))
{
    setObjectName(QStringLiteral("formPengeluaranPribadi"));
    setMinimumWidth(420);
    keterangan_->setObjectName(QStringLiteral("kolomKeterangan"));
    master_->setObjectName(QStringLiteral("kolomMaster"));
    rincian_->setObjectName(QStringLiteral("kolomRincian"));
    nominal_->setObjectName(QStringLiteral("kolomNominal"));
    tombolTf_->setObjectName(QStringLiteral("tombolFotoTf"));
    tombolInvoice_->setObjectName(QStringLiteral("tombolFotoInvoice"));

    isiMaster();
    rincian_->setEnabled(false);
    connect(master_, &KolomPilihan::dipilih, this, &FormPengeluaranPribadi::masterDipilih);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(keterangan_);
    l->addWidget(master_);
    l->addWidget(rincian_);
    l->addWidget(nominal_);
    if (denganPpn) {
        kenaPpn_ = new BarisCentang(QStringLiteral("Kena PPN"));
        kenaPpn_->setObjectName(QStringLiteral("barisKenaPpn"));
        l->addWidget(kenaPpn_);
    }
    l->addWidget(tombolTf_);
    l->addWidget(tombolInvoice_);
    connect(tombolTf_, &QPushButton::clicked, this, [this] { pilihFoto(QStringLiteral("tf")); });
    connect(tombolInvoice_, &QPushButton::clicked, this, [this] { pilihFoto(QStringLiteral("invoice")); });
}

namespace {
// The master categories of a category map: its keys, each its own name.
std::vector<OpsiPilihan> grupKategori(const Json& kategori)
{
    std::vector<OpsiPilihan> grup;
    for (auto it = kategori.begin(); it != kategori.end(); ++it)
        grup.push_back({QString::fromStdString(it.key()), QString::fromStdString(it.key())});
    return grup;
}
} // namespace

void FormPengeluaranPribadi::isiMaster()
{
    master_->setOpsi(grupKategori(kategori_));
}

void FormPengeluaranPribadi::setMuatKategori(std::function<QCoro::Task<Json>()> muat,
                                             const std::optional<QString>& galat)
{
    master_->setMuatOpsi(
        std::move(muat),
        [this](const Json& reply) {
            kategori_ = json::objek(reply, "data");
            return grupKategori(kategori_);
        },
        QStringLiteral("Gagal memuat kategori"));
    if (galat)
        master_->setGagalMuat(galat);
    else if (kategori_.empty())
        master_->muatOpsi(); // the page's own load has not answered yet (or gave nothing): the field asks itself
}

void FormPengeluaranPribadi::masterDipilih(const std::optional<QString>& master)
{
    // A new group empties the chosen detail.
    std::vector<OpsiPilihan> opsi;
    if (master)
        for (const Json& r : json::larik(kategori_, json::s(*master)))
            if (const QString kode = json::teks(r, "kode"); !kode.isEmpty())
                opsi.push_back({kode, json::teks(r, "nama")});
    rincian_->pilih(std::nullopt);
    rincian_->setOpsi(opsi);
    rincian_->setEnabled(master.has_value());
    const bool ada = master.has_value();
    gantiLabel(rincian_, ada ? kLabelRincianKosong : kLabelRincian, ada ? kLabelRincian : kLabelRincianKosong);
}

QString FormPengeluaranPribadi::kodeKategori() const
{
    return rincian_->kode().value_or(QString());
}

std::optional<bool> FormPengeluaranPribadi::ppn() const
{
    if (!kenaPpn_)
        return std::nullopt;
    return kenaPpn_->dicentang();
}

void FormPengeluaranPribadi::perbaruiTombolFoto()
{
    const QColor hijau = theme::c(theme::warna::sukses);
    const QColor biasa = theme::c(theme::warna::tombolGaris);
    tombolTf_->setText(fotoTf_ ? QStringLiteral("Bukti TF terpasang, ganti?")
                               : QStringLiteral("Foto Bukti TF (opsional)"));
    tombolTf_->setIcon(fotoTf_ ? ikon::icon(QStringLiteral("check_circle"), hijau, 18)
                               : ikon::icon(QStringLiteral("camera_alt"), biasa, 18));
    tombolInvoice_->setText(fotoInvoice_ ? QStringLiteral("Invoice terpasang, ganti?")
                                         : QStringLiteral("Foto Invoice (opsional)"));
    tombolInvoice_->setIcon(fotoInvoice_ ? ikon::icon(QStringLiteral("check_circle"), hijau, 18)
                                         : ikon::icon(QStringLiteral("camera_alt"), biasa, 18));
    label_kit::tandai(tombolTf_, label_kit::Jenis::Tombol, tombolTf_->text());
    label_kit::tandai(tombolInvoice_, label_kit::Jenis::Tombol, tombolInvoice_->text());
}

QCoro::Task<> FormPengeluaranPribadi::pilihFoto(QString tipe)
{
    QPointer<FormPengeluaranPribadi> diri(this);
    const std::optional<pilih_foto::FileFoto> foto = co_await pilih_foto::pilihSumberFoto(this);
    if (!diri || !foto)
        co_return;
    if (tipe == QLatin1String("tf"))
        fotoTf_ = foto;
    else
        fotoInvoice_ = foto;
    perbaruiTombolFoto();
}

// ---- the screen ----

PengeluaranPribadiScreen::PengeluaranPribadiScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(pengeluaranPribadiControllerProvider(layanan))
    , halaman_(new HalamanDaftar(QStringLiteral("Pengeluaran Pribadi"), QStringLiteral("Belum ada pengeluaran.")))
    , tambah_(tombol::buat(QStringLiteral("Tambah"), tombol::Gaya::Raised, QStringLiteral("add"), this))
{
    setObjectName(QStringLiteral("pengeluaranPribadiScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    // Room under the last card so the floating button never covers it.
    halaman_->daftar()->setPadding(QMargins(0, 4, 0, 72));
    halaman_->setMuat([this]() -> QCoro::Task<> { return controller_.muat(); });
    halaman_->setPembuatKartu([this](const Json& baris, int) { return kartu(baris); });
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
    if (!json::benar(reply, "ok")) {
        // Said in the add sheet, at the field that needs them.
        galatKategori_ = hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat kategori"));
        co_return;
    }
    galatKategori_.reset();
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

QWidget* PengeluaranPribadiScreen::kartu(const Json& baris)
{
    const QString pemilik = controller_.state().pemilik;
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(8);

    auto* atas = new QHBoxLayout;
    auto* kiri = new QVBoxLayout;
    kiri->setSpacing(2);
    auto* ket = teks(format::atauStrip(json::teks(baris, "keterangan")), 14, 700);
    ket->setObjectName(QStringLiteral("keteranganPengeluaran"));
    kiri->addWidget(ket);
    auto* sub = teks(format::atauStrip(json::teks(baris, "tanggal")) + QStringLiteral(" · ") +
                         format::atauStrip(json::teks(baris, "kategori")),
                     12, 400, theme::css(theme::warna::sekunder));
    sub->setObjectName(QStringLiteral("subPengeluaran"));
    kiri->addWidget(sub);
    atas->addLayout(kiri, 1);
    const Json* nominal = json::ambil(baris, "nominal");
    auto* jumlah = teks(format::formatRupiah(nominal ? *nominal : Json(0)), 14, 700, theme::css(theme::warna::primer));
    jumlah->setObjectName(QStringLiteral("nominalPengeluaran"));
    jumlah->setWordWrap(false);
    atas->addWidget(jumlah, 0, Qt::AlignTop);
    l->addLayout(atas);

    auto* wadah = new QWidget;
    auto* alir = new TataAlir(wadah, 8, 8);
    const Json row = baris;
    if (pengeluaran_pribadi::adaPpn(pemilik)) {
        const QString ppn = json::teks(baris, "ppn");
        auto* chip = new BarisChip({OpsiPilihan{QStringLiteral("1"), pengeluaran_pribadi::labelPpn(ppn)}}, true);
        chip->setObjectName(QStringLiteral("chipPpn"));
        chip->pilih(ppn == QLatin1String("1") ? QStringList{QStringLiteral("1")} : QStringList{});
        if (pengeluaran_pribadi::ppnBisaDiubah(pemilik)) {
            // The mark sent is the one the chip shows now, after the click: never the one copied when it was drawn.
            const QString id = json::teks(baris, "id");
            connect(chip, &BarisChip::berubah, this, [this, id](const QStringList& terpilih) {
                _ubahPpn(id, terpilih.contains(QStringLiteral("1")) ? QStringLiteral("1") : QStringLiteral("0"));
            });
            aksi_kit::berjalan(layanan_).ikat(chip, kunciPengeluaran(id));
        } else {
            chip->setAttribute(Qt::WA_TransparentForMouseEvents);
            chip->setFocusPolicy(Qt::NoFocus);
            for (QWidget* w : chip->findChildren<QWidget*>())
                w->setFocusPolicy(Qt::NoFocus);
            chip->setProperty("kasoraHanyaBaca", true);
        }
        alir->addWidget(chip);
    }
    auto tombolFoto = [&](const QString& label, const QString& kunci, const QString& nama) {
        const bool ada = !json::teks(baris, json::s(kunci)).isEmpty();
        QPushButton* b = tombol::buat(label, tombol::Gaya::Outlined, QString());
        b->setObjectName(nama);
        b->setFont(theme::huruf(12, 600));
        b->setStyleSheet(QStringLiteral("padding: 6px 12px; border-radius: 10px;"));
        b->setIconSize(QSize(18, 18));
        b->setIcon(ada ? ikon::icon(QStringLiteral("check_circle"), theme::c(theme::warna::sukses), 18)
                       : ikon::icon(QStringLiteral("camera_alt"), theme::c(theme::warna::tombolGaris), 18));
        b->setProperty("kasoraAdaFoto", ada);
        alir->addWidget(b);
        return b;
    };
    connect(tombolFoto(QStringLiteral("Bukti TF"), QStringLiteral("buktiTf"), QStringLiteral("tombolBuktiTf")),
            &QPushButton::clicked, this, [this, row] { _unggahFoto(row, QStringLiteral("tf")); });
    connect(tombolFoto(QStringLiteral("Invoice"), QStringLiteral("buktiInvoice"), QStringLiteral("tombolInvoice")),
            &QPushButton::clicked, this, [this, row] { _unggahFoto(row, QStringLiteral("invoice")); });
    l->addWidget(wadah);

    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuPengeluaran"));
    return kartu;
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
