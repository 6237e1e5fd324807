#include "features/akuntansi/buku_besar_screen.h"

#include "core/muat_layar.h"
#include "features/akuntansi/akuntansi_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QDate kAwal(2015, 1, 1);
const QDate kAkhir(2035, 1, 1);

} // namespace

BukuBesarScreen::BukuBesarScreen(Layanan& layanan, const Json& extra, QWidget* parent)
    : BukuBesarScreen(layanan, json::teks(extra, "kodeAkun"), json::teks(extra, "namaAkun"), parent)
{
}

BukuBesarScreen::BukuBesarScreen(Layanan& layanan, QString kodeAkun, QString namaAkun, QWidget* parent)
    : QWidget(parent)
    , ctrl_(akuntansiControllerProvider(layanan))
    , kodeAkun_(std::move(kodeAkun))
    , namaAkun_(std::move(namaAkun))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("buku-besar:"), QStringLiteral("Buku Besar, ") + kodeAkun_,
                                 QStringLiteral("Tidak ada mutasi pada periode ini.")))
    , muat_(new MuatLayar(QStringLiteral("Gagal memuat buku besar"), this))
{
    connect(muat_, &MuatLayar::berubah, this, &BukuBesarScreen::tampilkan);
    setObjectName(QStringLiteral("bukuBesarScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPembuatKartu([this](const Json& r, int) { return kartu(r); });
    halaman_->setPengisiKartu([](const Json& r, int, QWidget* w) { return isiKartu(r, w); });

    const QDate hariIni = QDate::currentDate();
    tanggalDari_ = QDate(hariIni.year(), hariIni.month(), 1);
    tanggalSampai_ = hariIni;
    auto* rentang = new QWidget;
    auto* h = new QHBoxLayout(rentang);
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(12);
    dari_ = new KolomTanggal(QStringLiteral("Dari"));
    dari_->setObjectName(QStringLiteral("kolomDari"));
    sampai_ = new KolomTanggal(QStringLiteral("Sampai"));
    sampai_->setObjectName(QStringLiteral("kolomSampai"));
    for (KolomTanggal* k : {dari_, sampai_}) {
        k->setBatas(kAwal, kAkhir);
        h->addWidget(k, 1);
    }
    dari_->setTanggal(tanggalDari_);
    sampai_->setTanggal(tanggalSampai_);
    connect(dari_, &KolomTanggal::tanggalBerubah, this, [this](const std::optional<QDate>& t) { ubahUjung(true, t); });
    connect(sampai_, &KolomTanggal::tanggalBerubah, this,
            [this](const std::optional<QDate>& t) { ubahUjung(false, t); });
    halaman_->tambahKepala(rentang);

    auto* isiSaldo = new QWidget;
    auto* hs = new QHBoxLayout(isiSaldo);
    hs->setContentsMargins(16, 12, 16, 12);
    auto* nama = teks_label::teksPilih(namaAkun_, 14, 700);
    nama->setObjectName(QStringLiteral("namaAkun"));
    teksSaldoAwal_ = teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder));
    teksSaldoAwal_->setObjectName(QStringLiteral("saldoAwal"));
    hs->addWidget(nama, 1);
    hs->addWidget(teksSaldoAwal_);
    saldoAwal_ = new NeuCard(isiSaldo);
    saldoAwal_->setObjectName(QStringLiteral("kartuSaldoAwal"));
    saldoAwal_->hide();
    halaman_->tambahKepala(saldoAwal_);
    tampilkan();
}

BukuBesarScreen::~BukuBesarScreen() = default;

QString BukuBesarScreen::_iso(const QDate& tanggal)
{
    return tanggal.toString(QStringLiteral("yyyy-MM-dd"));
}

void BukuBesarScreen::ubahUjung(bool dari, const std::optional<QDate>& tanggal)
{
    QDate& ujung = dari ? tanggalDari_ : tanggalSampai_;
    if (!tanggal) {
        // A range always has both ends: an emptied field shows its date again and nothing is loaded.
        (dari ? dari_ : sampai_)->setTanggal(ujung);
        return;
    }
    if (*tanggal == ujung)
        return;
    ujung = *tanggal;
    _muat();
}

QCoro::Task<> BukuBesarScreen::_muat()
{
    // A range chosen later has its own load; this older answer is dropped.
    auto muat = muat_->muat(ctrl_.bukuBesar(kodeAkun_, _iso(tanggalDari_), _iso(tanggalSampai_)));
    co_await std::move(muat);
}

void BukuBesarScreen::tampilkan()
{
    const bool loading = muat_->loading();
    const Json& data = json::objek(muat_->data(), "data");
    saldoAwal_->setVisible(!loading && muat_->adaData());
    teks_label::setel(teksSaldoAwal_,
                      QStringLiteral("Saldo Awal: ") + format::formatRupiah(json::angka(data, "saldoAwal")));
    std::vector<Json> baris;
    for (const Json& r : json::larik(data, "baris"))
        baris.push_back(r);
    halaman_->tampilkan(loading, muat_->error(), loading ? std::vector<Json>{} : std::move(baris));
}

// A movement's card: made empty and filled by isiKartu, also again for other rows as the list scrolls.
QWidget* BukuBesarScreen::kartu(const Json& r)
{
    auto* kanan = new QWidget;
    auto* v = new QVBoxLayout(kanan);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* jumlah = teks_label::teks(QString(), 14, 700);
    jumlah->setObjectName(QStringLiteral("jumlahMutasi"));
    jumlah->setAlignment(Qt::AlignRight);
    auto* saldo =
        teks_label::teks(QString(), 11, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    saldo->setObjectName(QStringLiteral("saldoBerjalan"));
    saldo->setAlignment(Qt::AlignRight);
    v->addWidget(jumlah);
    v->addWidget(saldo);
    auto* tile = new TileDaftar(nullptr, QString(), QString(), kanan, true);
    tile->setObjectName(QStringLiteral("barisMutasi"));
    auto* k = new NeuCard(tile);
    k->setObjectName(QStringLiteral("kartuMutasi"));
    isiKartu(r, k);
    return k;
}

bool BukuBesarScreen::isiKartu(const Json& r, QWidget* w)
{
    auto* tile = kartu_baris::isiBernama<TileDaftar>(w, QLatin1String("kartuMutasi"));
    if (!tile)
        return false;
    const double debit = json::angka(r, "debit");
    teks_label::setel(tile->findChild<QLabel*>(QStringLiteral("jumlahMutasi")),
                      debit > 0 ? QStringLiteral("D ") + format::formatRupiah(debit)
                                : QStringLiteral("K ") + format::formatRupiah(json::angka(r, "kredit")));
    teks_label::setel(tile->findChild<QLabel*>(QStringLiteral("saldoBerjalan")),
                      QStringLiteral("Saldo ") + format::formatRupiah(json::angka(r, "saldoBerjalan")));
    tile->setTeks(format::atauStrip(json::teks(r, "keterangan")),
                  json::teks(r, "tanggal") + QStringLiteral(" · ") + json::teks(r, "noJurnal"));
    return true;
}
