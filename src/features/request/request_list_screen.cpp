/*
 * Shows the spending requests and starts the actions each one allows. The free functions in
 * request_list derive buttons, colours and texts from a request's JSON and the finance permission;
 * the widget joins them to the controller's data. A change of the controller, the filter or the
 * permissions ends in tampilkan, which filters the loaded rows and hands them to halaman_. A
 * pressed button comes back through jalankan, which ignores a busy row and otherwise starts a
 * coroutine; several of these ask the user first and then post through _prosesAksi. tampilkan
 * needs halaman_, so the constructor calls it last.
 */
#include "features/request/request_list_screen.h"

#include "features/request/request_kartu.h"

#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

namespace request_list {

namespace {
const QString kApproved = QStringLiteral("Approved");
const QString kBayar = QStringLiteral("BAYAR");
} // namespace

QString label(Aksi a)
{
    switch (a) {
    case Aksi::KonfirmasiDibayar:
        return QStringLiteral("Konfirmasi Dibayar");
    case Aksi::TolakPengajuan:
        return QStringLiteral("Tolak Pengajuan");
    case Aksi::AjukanSudahDibayar:
        return QStringLiteral("Ajukan Sudah Dibayar");
    case Aksi::Edit:
        return QStringLiteral("Edit");
    case Aksi::TandaiDibeli:
        return QStringLiteral("Tandai Dibeli");
    case Aksi::TandaiDibayar:
        return QStringLiteral("Tandai Dibayar");
    case Aksi::UbahKategori:
        return QStringLiteral("Ubah Kategori");
    case Aksi::Hapus:
        return QStringLiteral("Hapus");
    case Aksi::Ingatkan:
        return QStringLiteral("Ingatkan");
    case Aksi::MintaKelengkapan:
        return QStringLiteral("Minta Kelengkapan");
    }
    // The switch has no default, so a compiler can warn about an enumerator without a label; only
    // a value outside the enum gets here.
    return {};
}

// Tests the rules one after another in the order of Aksi, which is also the button order, so a new
// rule belongs at its enumerator's place. An approved BAYAR request with a claim, seen by finance,
// gives KonfirmasiDibayar, TolakPengajuan, UbahKategori, then Ingatkan if flagged, and
// MintaKelengkapan.
std::vector<Aksi> aksiKartu(const Json& r, bool finance)
{
    const QString status = json::teks(r, "status");
    const QString jenis = json::teks(r, "jenis");
    // A claim exists when the request carries a proof URL. It decides whether finance answers the
    // claim or marks the payment itself.
    const bool klaim = !json::teks(r, "klaimBayarUrl").isEmpty();
    const bool pemilik = json::bendera(r, "milikSaya");
    const bool approved = status == kApproved;
    std::vector<Aksi> out;
    if (approved && jenis == kBayar && klaim && finance) {
        out.push_back(Aksi::KonfirmasiDibayar);
        out.push_back(Aksi::TolakPengajuan);
    }
    if (approved && jenis == kBayar && !klaim && !finance && pemilik)
        out.push_back(Aksi::AjukanSudahDibayar);
    if ((status == QLatin1String("Draft") || status == QLatin1String("Waiting Approval")) && pemilik)
        out.push_back(Aksi::Edit);
    if (approved && jenis == QLatin1String("BELI"))
        out.push_back(Aksi::TandaiDibeli);
    // A BAYAR request with a claim is left out because finance already has the confirm and reject
    // buttons for it.
    if (approved && finance && (jenis == QLatin1String("REIMBURSE") || (jenis == kBayar && !klaim)))
        out.push_back(Aksi::TandaiDibayar);
    if (jenis != QLatin1String("BUDGET") && status != QLatin1String("Rejected"))
        out.push_back(Aksi::UbahKategori);
    if (status == QLatin1String("Draft") && pemilik)
        out.push_back(Aksi::Hapus);
    if (json::bendera(r, "bolehIngatkan"))
        out.push_back(Aksi::Ingatkan);
    // Added without a condition, so the result is never empty.
    out.push_back(Aksi::MintaKelengkapan);
    return out;
}

QColor warnaStatus(const QString& status)
{
    if (status == QLatin1String("Approved") || status == QLatin1String("Paid"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Waiting Approval"))
        return theme::c(theme::warna::statusOranye);
    if (status == QLatin1String("Rejected"))
        return theme::c(theme::warna::galat);
    if (status == QLatin1String("Draft"))
        return theme::c(theme::warna::statusAbu);
    return theme::c(theme::warna::statusRedup);
}

std::vector<Json> saring(const std::vector<Json>& data, const QString& filter)
{
    if (filter.isEmpty())
        return data;
    std::vector<Json> out;
    // Matches the raw status text exactly, case included, and keeps the order of data.
    for (const Json& r : data)
        if (json::teks(r, "status") == filter)
            out.push_back(r);
    return out;
}

QString teksItem(const Json& r)
{
    const Json& items = json::larik(r, "items");
    if (items.empty())
        return {};
    QStringList bagian;
    for (const Json& it : items) {
        const double nominal = json::angka(it, "nominal");
        QString s = json::teks(it, "keterangan") + QLatin1Char(' ') + format::formatRupiah(nominal);
        const Json* disetujui = json::ambil(it, "nominalDisetujui");
        // The approved amount is added only when it is lower than the requested one: 1500 of 2000
        // gets the suffix, 2000 of 2000 does not, and neither does a null value.
        if (disetujui && !disetujui->is_null() && json::angka(*disetujui, nominal) < nominal)
            s += QStringLiteral(" (disetujui %1)").arg(format::formatRupiah(json::angka(*disetujui)));
        bagian << s;
    }
    return QStringLiteral("Item: ") + bagian.join(QStringLiteral(" · "));
}

// In each pair the first text is the filter value that saring compares with the status, the second
// is the label on the chip. The static vector is built once, so the returned reference stays
// valid.
const std::vector<std::pair<QString, QString>>& chipStatus()
{
    static const std::vector<std::pair<QString, QString>> chip{
        {QString(), QStringLiteral("Semua")},
        {QStringLiteral("Waiting Approval"), QStringLiteral("Waiting Approval")},
        {QStringLiteral("Approved"), QStringLiteral("Approved")},
        {QStringLiteral("Paid"), QStringLiteral("Paid")},
        {QStringLiteral("Draft"), QStringLiteral("Draft")},
        {QStringLiteral("Rejected"), QStringLiteral("Rejected")},
    };
    return chip;
}

} // namespace request_list

using namespace request_list;

RequestListScreen::RequestListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(layanan.kontroler<RequestListController>())
{
    setObjectName(QStringLiteral("requestListScreen"));
    halaman_ = new HalamanDaftar(layanan, QStringLiteral("request:"), QStringLiteral("Daftar Request"),
                                 QStringLiteral("Tidak ada request."));
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPengenal("no");
    // A card is built once by _kartu and later refilled by _isiKartu, so whatever depends on the
    // request has to be set in request_kartu::isi, which both call.
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });

    std::vector<OpsiPilihan> opsi;
    for (const auto& [kode, nama] : chipStatus())
        opsi.push_back({kode, nama});
    chip_ = new BarisChip(opsi);
    chip_->setObjectName(QStringLiteral("chipStatus"));
    // Chosen before the connect below, so the handler cannot run while the constructor is still
    // building the screen.
    chip_->pilih({QString()});
    connect(chip_, &BarisChip::berubah, this, [this](const QStringList& t) {
        if (t.isEmpty()) { // a second tap on the chosen chip keeps it
            chip_->pilih({filter_});
            return;
        }
        setFilter(t.front());
    });
    auto* gulir = new GulirHalaman;
    gulir->setObjectName(QStringLiteral("gulirChip"));
    gulir->setWidget(chip_);
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The vertical scroll bar is off, so the area must be tall enough for the whole chip row: a
    // hint of 32 gives a height of 48.
    gulir->setFixedHeight(chip_->sizeHint().height() + 16);
    gulir->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    halaman_->tambahKepala(gulir);

    Izin& izin = layanan_.izin();
    hitung_ = new HitungPilih(halaman_, izin.punya(QStringLiteral("HITUNG_PILIH")));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hitung_);

    // The controller comes from layanan and is not owned here; with this as receiver, Qt drops the
    // connection when the screen is destroyed.
    connect(&ctrl_, &RequestListController::berubah, this, &RequestListScreen::tampilkan);
    connect(&izin, &Izin::berubah, this, [this, &izin] {
        hitung_->setBoleh(izin.punya(QStringLiteral("HITUNG_PILIH")));
        tampilkan(); // the finance buttons follow the permission keys
    });
    // Shows what the controller already holds, without waiting for its next change.
    tampilkan();
}

RequestListScreen::~RequestListScreen() = default;

bool RequestListScreen::finance() const
{
    // Asked anew on each call and not stored, so cards filled after a permission change get the
    // right buttons.
    return layanan_.izin().punya(QStringLiteral("PERMINTAAN_DANA_FINANCE"));
}

void RequestListScreen::setFilter(const QString& filter)
{
    filter_ = filter;
    // kode() without a choice reads as the empty text, which is also the value of "Semua". The
    // second test tells the two apart, so that chip is selected again when none is. If the chip
    // already matches, it is left alone.
    if (chip_->kode().value_or(QString()) != filter || chip_->terpilih().isEmpty())
        chip_->pilih({filter});
    tampilkan();
}

bool RequestListScreen::sedangBerjalan(const QString& no) const
{
    return halaman_->sedangBerjalan(no);
}

void RequestListScreen::tampilkan()
{
    const RequestListState& s = ctrl_.state();
    // The filter works on the rows already loaded, so changing it needs no request to the server.
    // Loading and error state pass through unfiltered.
    halaman_->tampilkan(s.loading, s.error, saring(s.data, filter_));
}

QWidget* RequestListScreen::_kartu(const Json& r)
{
    QPointer<RequestListScreen> diri(this);
    // buat gets no request, so the card has no content until isi fills it below. The action
    // callback receives the request shown at the moment of the press and does nothing once the
    // screen is gone.
    QWidget* kartu = request_kartu::buat(
        layanan_, [this] { return ctrl_.muat(); },
        [diri](Aksi a, const Json& baris) {
            if (diri)
                diri->jalankan(a, baris);
        });
    request_kartu::isi(kartu, r, finance());
    return kartu;
}

bool RequestListScreen::_isiKartu(const Json& r, QWidget* w)
{
    return request_kartu::isi(w, r, finance());
}

// The tasks are dropped on purpose: a QCoro coroutine starts at once and runs on without its task
// object. Each handler takes the Json by value, so its copy survives when the card is refilled
// during a dialog.
void RequestListScreen::jalankan(Aksi a, const Json& r)
{
    // Stops a second press while an earlier action on the same request is still running.
    if (sedangBerjalan(json::teks(r, "no")))
        return;
    switch (a) {
    case Aksi::KonfirmasiDibayar:
        _konfirmasiKlaim(r);
        break;
    case Aksi::TolakPengajuan:
        _tolakKlaim(r);
        break;
    case Aksi::AjukanSudahDibayar:
        _ajukanSudahDibayar(r);
        break;
    case Aksi::Edit:
        _edit(r);
        break;
    case Aksi::TandaiDibeli:
        _bukaTandaiDibeli(r);
        break;
    case Aksi::TandaiDibayar:
        _bukaTandaiDibayar(r);
        break;
    case Aksi::UbahKategori:
        _bukaUbahKategori(r);
        break;
    case Aksi::Hapus:
        _konfirmasiHapus(r);
        break;
    case Aksi::Ingatkan:
        _ingatkan(r);
        break;
    case Aksi::MintaKelengkapan:
        _mintaKelengkapan(r);
        break;
    }
}

QCoro::Task<> RequestListScreen::_prosesAksi(QString no, AksiBaris aksi)
{
    // aksi is called only when jalankanTanya runs the lambda, not here. dariGalat turns its
    // optional error text into a HasilAksi, and the final then drops that result so that callers
    // get a plain task.
    return aksi_kit::jalankanTanya(
               this, halaman_->berjalan(), halaman_->kunciAksi(no),
               [aksi = std::move(aksi)] { return aksi_kit::pasti(aksi_kit::dariGalat(aksi())); },
               QStringLiteral("Berhasil"))
        .then([](const std::optional<HasilAksi>&) {});
}

QCoro::Task<> RequestListScreen::_edit(Json r)
{
    Navigator* nav = navigasi::dari(this);
    if (!nav)
        co_return;
    QPointer<RequestListScreen> diri(this);
    // Suspends until the pushed page returns, by which time this screen may be gone; hence the
    // test of diri before ctrl_ is used.
    const Json hasil = co_await nav->push(QStringLiteral("/request-create"), r);
    if (!diri)
        co_return;
    // Only a boolean true reloads the list. A page left with any other result changes nothing
    // here.
    if (hasil.is_boolean() && json::benar(hasil))
        co_await ctrl_.muat();
}

// Posts straight away without a question. Nothing of the screen is used after a suspension, so no
// QPointer is needed.
QCoro::Task<> RequestListScreen::_ingatkan(Json r)
{
    const QString no = json::teks(r, "no");
    RequestListController* c = &ctrl_;
    const AksiBaris aksi = [c, no] {
        return c->ingatkan(no);
    };
    return _prosesAksi(no, aksi);
}

QCoro::Task<> RequestListScreen::_mintaKelengkapan(Json r)
{
    return kelengkapan_provider::bukaMintaKelengkapan(this, layanan_, QStringLiteral("REQUEST"), json::teks(r, "no"));
}

QCoro::Task<> RequestListScreen::_konfirmasiHapus(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<RequestListScreen> diri(this);
    // The "(Draft)" in the question is fixed text; it fits because aksiKartu offers Hapus only for
    // the user's own drafts.
    const bool ya = co_await dialog_kit::konfirmasi(
        this, QStringLiteral("Hapus Request?"), QStringLiteral("Request %1 (Draft) akan dihapus. Lanjutkan?").arg(no),
        QStringLiteral("Hapus"), QStringLiteral("Batal"));
    if (!diri || !ya)
        co_return;
    RequestListController* c = &ctrl_;
    // Holds the controller and the number by value, since the post may still be running after this
    // coroutine has ended.
    const AksiBaris aksi = [c, no] {
        return c->hapus(no);
    };
    _prosesAksi(no, aksi);
}
