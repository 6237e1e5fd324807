/*
 * Loads one petty-cash pot, then its budget caps, and presents them as a single scrolling list.
 * _muat stores the replies, tampilkan picks the spinner, error or list page, and bangunBaris
 * flattens the stored data into typed row entries that buatBaris turns into widgets by index. The
 * entries hold positions in pagu_ and transaksi_, so they have to be rebuilt after either changes.
 * Actions on the pot run under text keys through jalankan, which loads the pot again after a
 * successful write.
 */
#include "features/pettycash/pettycash_detail_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/pettycash/pettycash_bukti.h"
#include "features/pettycash/pettycash_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/bilah_kemajuan.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace pettycash {

// Accepts the count in several JSON shapes: 3, "3" and 3.0 all give 3, while a missing field, a
// list or an object gives 0.
int jumlahBukti(const Json& baris)
{
    const Json* b = json::ambil(baris, "bukti");
    if (!b)
        return 0;
    // The limit is applied before narrowing to int: 5000000000 becomes 1000000 instead of
    // overflowing, and -2 becomes 0.
    if (b->is_number_integer())
        return static_cast<int>(std::clamp<qint64>(json::bulat(*b), 0, 1'000'000));
    if (b->is_string()) {
        bool ok = false;
        // toInt clears ok for text such as "abc", "2.5" or an empty string, and for numbers beyond
        // int, which then count as 0.
        const int n = json::teks(*b).trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    if (b->is_number_float()) {
        const double d = json::angka(*b);
        // Only whole values count: 2.0 gives 2, 2.5 gives 0. Clamping comes before the cast
        // because converting a double outside the range of int is undefined.
        return d == std::trunc(d) ? static_cast<int>(std::clamp(d, 0.0, 1.0e6)) : 0;
    }
    return 0;
}

// The status is that of the pot, not of the row, so a pot in any state other than exactly "Active"
// locks all its rows together.
bool bisaDiubah(const Json& baris, const QString& statusPot)
{
    return json::teks(baris, "tipe") == QLatin1String("PENGELUARAN") && statusPot == QLatin1String("Active") &&
           json::teks(baris, "sharedGroup").isEmpty();
}

QString teksPagu(const Json& pagu)
{
    const double realisasi = json::angka(pagu, "realisasi");
    const double batas = json::angka(pagu, "pagu");
    QString t = QStringLiteral("Realisasi ") + format::formatRupiah(realisasi) + QStringLiteral(" dari pagu ") +
                format::formatRupiah(batas);
    // Whether the cap is exceeded is taken from the reply's "lewat" flag and not worked out here;
    // only the excess is calculated. With realisasi 1200000 and pagu 1000000 it is 200000. The
    // literal below already ends in "Rp", so the first "Rp" is cut from the formatted amount to
    // avoid showing it twice.
    if (json::bendera(pagu, "lewat")) {
        QString lebih = format::formatRupiah(realisasi - batas);
        const qsizetype i = lebih.indexOf(QLatin1String("Rp"));
        if (i >= 0)
            lebih.remove(i, 2);
        t += QStringLiteral(", LEWAT Rp") + lebih;
    }
    return t;
}

} // namespace pettycash

namespace {

using teks_label::abu;
using teks_label::teks;

} // namespace

PettyCashDetailScreen::PettyCashDetailScreen(Layanan& layanan, QString noPettyCash, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , pc_(layanan.kontroler<PettyCashController>())
    , berjalan_(aksi_kit::berjalan(layanan))
    , noPettyCash_(std::move(noPettyCash))
{
    // Both loaders are created before anything else, since tampilkan, _muat and the permission
    // handler use them. Each is given the sentence for its own kind of failure.
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat data"), this);
    muatPagu_ = new MuatLayar(QStringLiteral("Gagal memuat anggaran per pos"), this);
    setObjectName(QStringLiteral("pettyCashDetailScreen"));
    auto* kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    appBar_ = new AppBar(noPettyCash_);
    tombolKegiatan_ = appBar_->tambahAksiIkon(QStringLiteral("event_note"), QStringLiteral("Kelola Kegiatan"));
    tombolKegiatan_->setObjectName(QStringLiteral("tombolKelolaKegiatan"));
    connect(tombolKegiatan_, &QToolButton::clicked, this, [this] { _bukaKelolaKegiatan(); });
    connect(appBar_, &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    kolom->addWidget(appBar_);

    tumpuk_ = new QStackedWidget;
    spinner_ = new Spinner;
    auto* tempatSpinner = new QWidget;
    auto* ts = new QVBoxLayout(tempatSpinner);
    ts->addWidget(spinner_, 0, Qt::AlignCenter);
    labelError_ = teks(QString(), 14, 500, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    labelError_->setObjectName(QStringLiteral("errorPot"));
    labelError_->setAlignment(Qt::AlignCenter);
    daftar_ = new DaftarKartu;
    daftar_->setObjectName(QStringLiteral("daftarPot"));
    daftar_->setPadding(QMargins(16, 8, 16, 88));
    // The list asks for a row widget by its index, which buatBaris looks up in baris_.
    daftar_->setPembuat([this](int i) { return buatBaris(i); });
    // The order of these three calls fixes the page numbers used in tampilkan: 0 is the spinner, 1
    // the error, 2 the list.
    tumpuk_->addWidget(tempatSpinner);
    tumpuk_->addWidget(labelError_);
    tumpuk_->addWidget(daftar_);
    kolom->addWidget(tumpuk_, 1);

    fab_ = new TombolMelayang(this, QStringLiteral("Belanja"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolBelanja"));
    // Stays hidden until a loaded pot says through "bisaInput" that it takes purchases.
    fab_->tombol()->hide();
    // Loading the sheet's choices, the sheet and its save run under the pot's key for a new purchase: a second
    // press, also on the screen opened again meanwhile, opens nothing.
    aksi_kit::sambung(fab_->tombol(), berjalan_, kunciPot() + QStringLiteral(":belanja-baru"),
                      [this] { return _bukaTambahBelanja(); });

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { _muat(); });
    // A permission change redraws the rows from the data already held, without a new request.
    // During a load or after a failed one the list is not on show, and the next good load rebuilds
    // it anyway.
    connect(&layanan_.izin(), &Izin::berubah, this, [this] {
        if (!muat_->loading() && !muat_->error())
            bangunBaris();
    });
    tampilkan();
    // The task is not awaited: a QCoro task starts at once and keeps running after its handle is
    // dropped. _muat guards itself against the screen being destroyed meanwhile.
    _muat();
}

PettyCashDetailScreen::~PettyCashDetailScreen() = default;

QPushButton* PettyCashDetailScreen::tombolBelanja() const
{
    return fab_->tombol();
}

void PettyCashDetailScreen::showEvent(QShowEvent* e)
{
    // Looked up at each showing and not in the constructor, where the screen has not yet been
    // placed under a navigator. Without a navigator, or with nothing to go back to, the back
    // button is off.
    Navigator* n = navigasi::dari(this);
    appBar_->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e);
}

QString PettyCashDetailScreen::statusPot() const
{
    return json::teks(json::objek(detail_, "pot"), "status");
}

bool PettyCashDetailScreen::punyaIzin(const QString& izin) const
{
    return layanan_.izin().punya(izin);
}

void PettyCashDetailScreen::kabar(const QString& t, bool ok)
{
    message_bar::tampilkan(this, t, theme::c(ok ? theme::warna::sukses : theme::warna::galat));
}

QString PettyCashDetailScreen::kunciPot() const
{
    return QStringLiteral("pettycash:") + noPettyCash_;
}

QString PettyCashDetailScreen::kunciBaris(const QString& idBaris) const
{
    return kunciPot() + QStringLiteral(":baris:") + idBaris;
}

// The ":bukti:" part keeps a receipt from sharing a key with a ledger line that has the same id.
QString PettyCashDetailScreen::kunciBukti(const QString& idBukti) const
{
    return kunciPot() + QStringLiteral(":bukti:") + idBukti;
}

QCoro::Task<> PettyCashDetailScreen::jalankan(QString kunci,
                                              std::function<QCoro::Task<std::optional<HasilAksi>>()> aksi,
                                              QString teksSukses)
{
    co_await aksi_kit::jalankanTanya(this, berjalan_, std::move(kunci), std::move(aksi), std::move(teksSukses),
                                     [this] { return _muat(); });
}

void PettyCashDetailScreen::tampilkan()
{
    // Loading is tested before the error, so the spinner wins whenever a load is under way.
    if (muat_->loading()) {
        tumpuk_->setCurrentIndex(0);
        fab_->tombol()->hide();
        return;
    }
    if (const std::optional<QString>& error = muat_->error()) {
        labelError_->setText(*error);
        tumpuk_->setCurrentIndex(1);
        fab_->tombol()->hide();
        return;
    }
    tumpuk_->setCurrentIndex(2);
    // Reads detail_, as bangunBaris does, so _muat has to store a new reply before it calls this
    // method.
    fab_->tombol()->setVisible(json::bendera(detail_, "bisaInput"));
    bangunBaris();
}

// Rebuilds the whole row plan. Two caps and three transactions without a caps error give nine
// rows: head, status, caps title, two caps, transactions title, three transactions.
void PettyCashDetailScreen::bangunBaris()
{
    transaksi_.clear();
    // The objects are copied into transaksi_, and row indexes count within that copy. They can
    // differ from positions in the reply when it contains other values.
    for (const Json& t : json::larik(detail_, "transaksi"))
        if (t.is_object())
            transaksi_.push_back(t);
    baris_.clear();
    baris_.push_back({Baris::Jenis::Kepala});
    baris_.push_back({Baris::Jenis::Status});
    // A failed caps' check says so above the caps of the last good one.
    if (galatPagu_ || (pagu_ && !pagu_->empty()))
        baris_.push_back({Baris::Jenis::JudulPagu});
    if (galatPagu_)
        baris_.push_back({Baris::Jenis::GagalPagu});
    if (pagu_ && !pagu_->empty()) {
        for (int i = 0; i < static_cast<int>(pagu_->size()); ++i)
            baris_.push_back({Baris::Jenis::Pagu, i});
    }
    baris_.push_back({Baris::Jenis::JudulTransaksi});
    if (transaksi_.empty())
        baris_.push_back({Baris::Jenis::Kosong});
    for (int i = 0; i < static_cast<int>(transaksi_.size()); ++i)
        baris_.push_back({Baris::Jenis::Transaksi, i});
    daftar_->setJumlah(static_cast<int>(baris_.size()), true);
}

bool PettyCashDetailScreen::memuat() const
{
    return muat_->loading();
}

const std::optional<QString>& PettyCashDetailScreen::error() const
{
    return muat_->error();
}

QCoro::Task<> PettyCashDetailScreen::_muat()
{
    QPointer<PettyCashDetailScreen> diri(this);
    muatPagu_->batalkan(); // the caps belong to this load: a newer load started meanwhile drops them
    auto muat = muat_->muat(pc_.detail(noPettyCash_));
    // Called between starting the load and awaiting it, so that the spinner can show while the
    // request runs.
    tampilkan();
    const bool baik = co_await std::move(muat);
    // If the loader is still loading when this call resumes, a later _muat has taken over and will
    // store and show its own result.
    if (!diri || muat_->loading())
        co_return; // a newer load decides, or the screen is gone
    // A failed load leaves the previous reply in detail_, though the error page covers the list.
    if (baik)
        detail_ = muat_->data();
    tampilkan();
    if (!baik)
        co_return;
    auto muatPagu = muatPagu_->muat(pc_.cekPagu(noPettyCash_));
    const bool pagu = co_await std::move(muatPagu);
    if (!diri || muatPagu_->loading())
        co_return;
    // The error text is replaced after each finished caps load, so a good one clears it. pagu_
    // changes only on success, which is why older caps can stand below a failure message.
    galatPagu_ = muatPagu_->error();
    if (pagu)
        pagu_ = muatPagu_->barisObjek();
    // While the pot itself is loading or has failed, the list is hidden, so rebuilding it is left
    // to the next good load.
    if (!muat_->loading() && !muat_->error())
        bangunBaris();
}

QWidget* PettyCashDetailScreen::buatBaris(int i)
{
    // An index outside the current plan gives no widget.
    if (i < 0 || static_cast<std::size_t>(i) >= baris_.size())
        return nullptr;
    const Baris& b = baris_[static_cast<std::size_t>(i)];
    switch (b.jenis) {
    case Baris::Jenis::Kepala:
        return kartuKepala();
    case Baris::Jenis::Status:
        return blokStatus();
    case Baris::Jenis::JudulPagu: {
        auto* l = teks(QStringLiteral("Anggaran per Pos (dari Request)"), 15, 700);
        l->setObjectName(QStringLiteral("judulPagu"));
        l->setContentsMargins(4, 12, 4, 2);
        return l;
    }
    case Baris::Jenis::Pagu:
        // The index was set by bangunBaris against pagu_ as it was then. Replacing pagu_ with a
        // shorter list without rebuilding would make at() throw.
        return _kartuPagu(pagu_->at(static_cast<std::size_t>(b.indeks)));
    case Baris::Jenis::GagalPagu: {
        // This row is planned only when galatPagu_ holds a text, which the dereference relies on.
        auto* l = teks(*galatPagu_, 13, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
        l->setObjectName(QStringLiteral("galatPagu"));
        l->setWordWrap(true);
        l->setContentsMargins(4, 4, 4, 4);
        return l;
    }
    case Baris::Jenis::JudulTransaksi: {
        auto* l = teks(QStringLiteral("Transaksi"), 15, 700);
        l->setObjectName(QStringLiteral("judulTransaksi"));
        l->setContentsMargins(4, 12, 4, 2);
        return l;
    }
    case Baris::Jenis::Kosong: {
        auto* l = teks(QStringLiteral("Belum ada transaksi."), 14, 400, abu());
        l->setObjectName(QStringLiteral("kosongTransaksi"));
        l->setContentsMargins(4, 4, 4, 4);
        return l;
    }
    case Baris::Jenis::Transaksi:
        return _baris(transaksi_.at(static_cast<std::size_t>(b.indeks)), statusPot());
    }
    return nullptr;
}

namespace {

// Asks before the pot stops taking purchases; nothing when the user declines.
QCoro::Task<std::optional<HasilAksi>> tanyaClosingPot(QPointer<QWidget> layar, PettyCashController* pc, QString no)
{
    auto tanya = dialog_kit::konfirmasi(
        layar, QStringLiteral("Ajukan Closing?"),
        QStringLiteral("Pot ini akan berhenti bisa dipakai belanja sampai diverifikasi Finance/Admin."),
        QStringLiteral("Ajukan"));
    const bool ya = co_await std::move(tanya);
    // If the screen disappeared while the question was open, the closing is not requested, even
    // after a yes.
    if (!layar || !ya)
        co_return std::nullopt;
    auto kirim = aksi_kit::dariGalat(pc->ajukanClosing(no));
    co_return co_await std::move(kirim);
}

} // namespace

QCoro::Task<> PettyCashDetailScreen::_submitPot()
{
    PettyCashController* pc = &pc_;
    const QString no = noPettyCash_;
    co_await jalankan(
        kunciPot(), [pc, no] { return aksi_kit::pasti(aksi_kit::dariGalat(pc->submitPot(no))); },
        QStringLiteral("Pot diajukan untuk disetujui"));
}

QCoro::Task<> PettyCashDetailScreen::_ajukanClosing()
{
    // The guarded pointer lets the question notice that the screen has gone; the pot number is
    // copied so that the action does not read it from the screen.
    QPointer<QWidget> layar(this);
    PettyCashController* pc = &pc_;
    const QString no = noPettyCash_;
    co_await jalankan(
        kunciPot(), [layar, pc, no] { return tanyaClosingPot(layar, pc, no); }, QStringLiteral("Closing diajukan"));
}

QCoro::Task<> PettyCashDetailScreen::_bukaApproval()
{
    QPointer<PettyCashDetailScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    // Opening the approval page writes nothing itself, so no key is taken. The pot is loaded again
    // once the push has finished, as its status may have changed there.
    auto tugas6 = n->push(QStringLiteral("/approval"));
    co_await std::move(tugas6);
    if (diri)
        co_await _muat();
}
