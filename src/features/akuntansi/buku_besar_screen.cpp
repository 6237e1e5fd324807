/*
 * Shows one account's movements between two dates and loads them again when either date changes.
 * The constructor builds the page and gives the list page three callbacks: _muat to load, kartu to
 * make a row's card and isiKartu to refill one. A changed date goes through ubahUjung to _muat,
 * which asks the controller, keeps the answer in data_ or the failure in error_, and ends in
 * tampilkan. tampilkan draws from loading_, data_ and error_, so code that changes one of them
 * must call it afterwards.
 */
#include "features/akuntansi/buku_besar_screen.h"

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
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
    pemuat_ = new PemuatLayar(this);
}

// The title is built from the member kodeAkun_, since the parameter has been moved from by then.
// This relies on kodeAkun_ being declared before halaman_ in the class, because members are
// initialised in declaration order.
BukuBesarScreen::BukuBesarScreen(Layanan& layanan, QString kodeAkun, QString namaAkun, QWidget* parent)
    : QWidget(parent)
    , ctrl_(akuntansiControllerProvider(layanan))
    , kodeAkun_(std::move(kodeAkun))
    , namaAkun_(std::move(namaAkun))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("buku-besar:"), QStringLiteral("Buku Besar, ") + kodeAkun_,
                                 QStringLiteral("Tidak ada mutasi pada periode ini.")))
{
    setObjectName(QStringLiteral("bukuBesarScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    // The constructor starts no load itself; it only passes _muat on to the list page.
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPembuatKartu([this](const Json& r, int) { return kartu(r); });
    halaman_->setPengisiKartu([](const Json& r, int, QWidget* w) { return isiKartu(r, w); });

    const QDate hariIni = QDate::currentDate();
    // Opened on the 17th, the range runs from the 1st to the 17th; opened on the 1st, both ends
    // are the same day.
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
    // Both dates are filled in before the signals are connected, so this first filling cannot
    // reach ubahUjung and start a load.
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

// Pads month and day to two digits: 5 March 2024 becomes 2024-03-05. An invalid date gives an
// empty string.
QString BukuBesarScreen::_iso(const QDate& tanggal)
{
    return tanggal.toString(QStringLiteral("yyyy-MM-dd"));
}

void BukuBesarScreen::ubahUjung(bool dari, const std::optional<QDate>& tanggal)
{
    // A reference to the member, so the assignment below changes the chosen end itself and not a
    // copy.
    QDate& ujung = dari ? tanggalDari_ : tanggalSampai_;
    if (!tanggal) {
        // A range always has both ends: an emptied field shows its date again and nothing is loaded.
        (dari ? dari_ : sampai_)->setTanggal(ujung);
        return;
    }
    // The same date reported again costs no request.
    if (*tanggal == ujung)
        return;
    ujung = *tanggal;
    // The returned task is dropped on purpose of flow: a QCoro task starts at once and runs on
    // without its handle.
    _muat();
}

QCoro::Task<> BukuBesarScreen::_muat()
{
    // The screen can be destroyed during the wait. After it, diri has to be tested before any
    // member is touched, pemuat_ included.
    QPointer<BukuBesarScreen> diri(this);
    // The number is taken before the request and compared after it. When both ends are changed
    // quickly, two loads run; the first answer fails the comparison and leaves loading_ set, so
    // the list stays in its loading state until the second arrives.
    const quint64 ke = pemuat_->mulai();
    loading_ = true;
    tampilkan();
    auto tugas = ctrl_.bukuBesar(kodeAkun_, _iso(tanggalDari_), _iso(tanggalSampai_));
    const Json reply = co_await std::move(tugas);
    // A range chosen later has its own load; this older answer is dropped.
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return;
    loading_ = false;
    if (json::benar(reply, "ok")) {
        const Json& data = json::objek(reply, "data");
        // A reply whose data is not an object becomes an empty one, which tampilkan treats as
        // having no data.
        data_ = data.is_object() ? data : Json::object();
        error_.reset();
    } else {
        // data_ is left alone here, so after a failure the last good reply is still held next to
        // the error.
        error_ = hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat buku besar"));
    }
    tampilkan();
}

void BukuBesarScreen::tampilkan()
{
    const bool adaData = !data_.empty();
    // What counts is whether a reply is held, not its amount: an opening balance of zero is shown
    // too.
    saldoAwal_->setVisible(!loading_ && adaData);
    teks_label::setel(teksSaldoAwal_,
                      QStringLiteral("Saldo Awal: ") + format::formatRupiah(json::angka(data_, "saldoAwal")));
    std::vector<Json> baris;
    for (const Json& r : json::larik(data_, "baris"))
        baris.push_back(r);
    // While loading, the list gets no rows, so those of the previous range do not stand under the
    // new dates.
    halaman_->tampilkan(loading_, error_, loading_ ? std::vector<Json>{} : std::move(baris));
}

// A movement's card: made empty and filled by isiKartu, also again for other rows as the list scrolls.
QWidget* BukuBesarScreen::kartu(const Json& r)
{
    auto* kanan = new QWidget;
    auto* v = new QVBoxLayout(kanan);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* jumlah = teks_label::teks(QString(), 14, 700);
    // The object names given here are how isiKartu finds the labels and recognises the card; a
    // name changed in one place must be changed in the other.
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
    // One amount is shown for each row. A debit of 50000 reads "D " and that amount; with a debit
    // of zero the credit is shown after "K ", even if it is zero as well.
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
