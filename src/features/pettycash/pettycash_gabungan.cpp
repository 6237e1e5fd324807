// The combined purchase: one receipt split over two or more activities of the pot.
#include "core/nominal.h"
#include "features/pettycash/pettycash_belanja.h"

#include "core/layanan.h"
#include "features/pettycash/pettycash_detail_screen.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Takes one receipt and shares it out over several of the pot's activities. The form keeps a
// description, a category, a training title and a list of part rows; bagian_ mirrors the rows on
// screen, and splits() and periksa() read from it. _bukaBelanjaGabungan() shows the form in a
// sheet whose save action runs simpanGabungan(), which checks the form first and then passes its
// values to the controller. After a successful save the pot is loaded again. Screen and form can
// both disappear during a wait, so the coroutines hold them through QPointer.
FormBelanjaGabungan::FormBelanjaGabungan(const Json& kategori, const Json& kegiatan, QWidget* parent)
    : QWidget(parent)
    , opsiKegiatan_(KolomPilihan::dariBaris(kegiatan))
{
    setObjectName(QStringLiteral("formBelanjaGabungan"));
    setMinimumWidth(480);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    v->addWidget(
        teks_label::teks(QStringLiteral("1 nota dibagi ke beberapa kegiatan sekaligus"), 12, 400, teks_label::abu()));
    keterangan_ = new KolomTeks(QStringLiteral("Keterangan"));
    keterangan_->setObjectName(QStringLiteral("kolomKeterangan"));
    v->addWidget(keterangan_);
    kategori_ = new KolomPilihan(QStringLiteral("Kategori"));
    kategori_->setObjectName(QStringLiteral("pilihanKategori"));
    kategori_->setOpsi(pettycash::opsiKategori(kategori));
    v->addWidget(kategori_);
    judul_ = new KolomTeks(QStringLiteral("Judul Training (wajib untuk Ads)"));
    judul_->setObjectName(QStringLiteral("kolomJudulTraining"));
    judul_->hide();
    v->addWidget(judul_);
    // The title field starts hidden, and this handler is what shows it: visibility follows each
    // category choice.
    connect(kategori_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        judul_->setVisible(k.value_or(QString()) == QLatin1String(pettycash::kKategoriAds));
    });

    auto* judulBagian = new LabelTeks(QStringLiteral("Bagi ke Kegiatan"));
    judulBagian->setFont(theme::huruf(14, 700));
    v->addWidget(judulBagian);
    auto* wadah = new QWidget;
    daftarBagian_ = new QVBoxLayout(wadah);
    daftarBagian_->setContentsMargins(0, 0, 0, 0);
    daftarBagian_->setSpacing(8);
    v->addWidget(wadah);
    tambah_ = tombol::buat(QStringLiteral("Tambah Bagian"), tombol::Gaya::Text, QStringLiteral("add"));
    tambah_->setObjectName(QStringLiteral("tombolTambahBagian"));
    connect(tambah_, &QPushButton::clicked, this, [this] {
        tambahBagian(opsiKegiatan_.empty() ? std::nullopt : std::optional<QString>(opsiKegiatan_.front().kode));
    });
    v->addWidget(tambah_, 0, Qt::AlignLeft);

    // Two rows are there from the start because a split needs at least two parts. They are preset
    // to the first and second activity so that they differ; where an activity is lacking, its row
    // starts with no choice.
    const Json& k = kegiatan;
    tambahBagian(k.size() > 0 ? json::teksOpsional(k.at(0), "kode") : std::nullopt);
    tambahBagian(k.size() > 1 ? json::teksOpsional(k.at(1), "kode") : std::nullopt);
}

void FormBelanjaGabungan::tambahBagian(const std::optional<QString>& kegiatan)
{
    auto* baris = new QWidget;
    baris->setObjectName(QStringLiteral("barisBagian"));
    auto* h = new QHBoxLayout(baris);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* keg = new KolomPilihan(QStringLiteral("Kegiatan"));
    keg->setObjectName(QStringLiteral("pilihanKegiatanBagian"));
    keg->setOpsi(opsiKegiatan_);
    keg->pilih(kegiatan);
    auto* nominal = new KolomRupiah(QStringLiteral("Nominal"));
    nominal->setObjectName(QStringLiteral("kolomNominalBagian"));
    auto* hapus = tombol::ikon(QStringLiteral("close"), QStringLiteral("Hapus bagian"));
    hapus->setObjectName(QStringLiteral("tombolHapusBagian"));
    h->addWidget(keg, 2);
    h->addWidget(nominal, 1);
    h->addWidget(hapus, 0, Qt::AlignBottom);
    // The handler remembers the row widget and not its index, since indexes shift when an earlier
    // row is removed.
    connect(hapus, &QToolButton::clicked, this, [this, baris] { hapusBagian(baris); });
    daftarBagian_->addWidget(baris);
    bagian_.push_back({baris, keg, nominal, hapus});
    // Adding the third row has to unlock the delete buttons of the two before it as well, so all
    // rows are refreshed.
    perbarui();
}

void FormBelanjaGabungan::hapusBagian(QWidget* baris)
{
    // Keeps the minimum of two rows even if the call does not come from an enabled button.
    if (bagian_.size() <= 2)
        return;
    for (auto it = bagian_.begin(); it != bagian_.end(); ++it)
        if (it->baris == baris) {
            bagian_.erase(it);
            break;
        }
    // The clicked button is a child of this row, so deleting the row directly would destroy the
    // button during its own signal. It is hidden now and freed once control is back in the event
    // loop.
    baris->hide();
    baris->deleteLater();
    perbarui();
}

void FormBelanjaGabungan::perbarui()
{
    const bool boleh = bagian_.size() > 2;
    for (const Bagian& b : bagian_)
        b.hapus->setEnabled(boleh);
}

// Rows without an activity or with an amount not above 0 are left out: amounts of 50000, blank and
// 25000 give two parts. Two rows for the same activity stay two parts.
std::vector<pettycash::Bagian> FormBelanjaGabungan::splits() const
{
    std::vector<pettycash::Bagian> hasil;
    for (const Bagian& b : bagian_) {
        const auto keg = b.kegiatan->kode();
        const auto sen = b.nominal ? b.nominal->nilaiSen() : std::nullopt;
        const double n = sen ? nominal::keReal(*sen) : 0;
        if (keg && n > 0)
            hasil.push_back({*keg, n});
    }
    return hasil;
}

std::optional<QString> FormBelanjaGabungan::periksa() const
{
    if (keterangan_->teks().trimmed().isEmpty() || !kategori_->kode())
        return QStringLiteral("Lengkapi keterangan dan kategori dulu");
    // Counts usable parts, not rows, so two rows with one amount still blank are refused.
    if (splits().size() < 2)
        return QStringLiteral("Isi minimal 2 bagian dengan kegiatan & nominal valid");
    return std::nullopt;
}

namespace {

QCoro::Task<std::optional<QString>> simpanGabungan(PettyCashController* pc, QPointer<FormBelanjaGabungan> form,
                                                   QString no)
{
    if (!form)
        co_return QStringLiteral("Gagal");
    if (const auto pesan = form->periksa())
        co_return pesan;
    // The form is read in full while the arguments are built, before the first wait, so closing it
    // later cannot affect the call.
    auto tugas13 =
        pc->tambahBelanjaShared(no, form->keterangan()->teks().trimmed(), form->kategori()->kode().value_or(QString()),
                                form->splits(), form->judul()->teks().trimmed());
    co_return co_await std::move(tugas13);
}

} // namespace

QCoro::Task<> PettyCashDetailScreen::_bukaBelanjaGabungan()
{
    QPointer<PettyCashDetailScreen> diri(this);
    const Json& kegiatan = json::larik(detail_, "kegiatan");
    if (kegiatan.size() < 2) {
        kabar(QStringLiteral("Butuh minimal 2 kegiatan di pot ini untuk belanja gabungan"), false);
        co_return;
    }
    auto* form = new FormBelanjaGabungan(json::objek(detail_, "kategori"), kegiatan);
    QPointer<FormBelanjaGabungan> pf(form);
    PettyCashController* pc = &pc_;
    const QString no = noPettyCash_;
    auto tugas18 = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Belanja Gabungan"), form,
        [pc, pf, no] { return aksi_kit::dariGalat(simpanGabungan(pc, pf, no)); },
        QStringLiteral("Belanja gabungan tersimpan"), dialog_kit::Bentuk::Lembar);
    const bool simpan = co_await std::move(tugas18);
    // diri is tested before _muat(), which needs a living screen.
    if (!diri || !simpan)
        co_return;
    co_await _muat();
}
