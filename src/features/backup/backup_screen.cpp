/*
 * Shows the server's database backups as a read-only list of cards with name, date and size. The
 * list widget asks for data through _muat, which feeds the reply to muat_; its berubah signal then
 * leads to tampilkan, which passes the state back to the list. Cards are built by kartu and filled
 * by isiKartu, so a new card and a refilled one get their text from the same code.
 */
#include "features/backup/backup_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QRgb kBiruPucat = theme::warna::infoIsi;
const QRgb kBiruTeks = theme::warna::infoTeks;

} // namespace

BackupScreen::BackupScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("backup:"), QStringLiteral("Backup Database"),
                                 QStringLiteral("Belum ada file backup.")))
    , catatan_(new LabelTeks(QStringLiteral("Unduh file backup tetap lewat web, daftar di sini cuma untuk memantau.")))
{
    // Created and connected before the list gets its callbacks and before the first tampilkan,
    // both of which reach through muat_.
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat daftar backup"), this);
    connect(muat_, &MuatLayar::berubah, this, &BackupScreen::tampilkan);
    setObjectName(QStringLiteral("backupScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    auto* catatan = static_cast<QLabel*>(catatan_);
    catatan->setObjectName(QStringLiteral("catatanBackup"));
    // Plain text keeps Qt from guessing at markup in the text.
    catatan->setTextFormat(Qt::PlainText);
    catatan->setWordWrap(true);
    catatan->setFont(theme::huruf(13));
    catatan->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; padding: 10px 12px; }")
            .arg(theme::css(kBiruPucat), theme::css(kBiruTeks)));
    halaman_->tambahKepala(catatan);

    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPembuatKartu([this](const Json& baris, int) { return kartu(baris); });
    // The filler answers whether it could use the given widget; false means that the widget is not
    // one of these cards.
    halaman_->setPengisiKartu([this](const Json& baris, int, QWidget* w) { return isiKartu(baris, w); });
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    // Brings the list to the starting state by hand, since no berubah has been sent yet.
    tampilkan();
}

BackupScreen::~BackupScreen() = default;

void BackupScreen::showEvent(QShowEvent* e)
{
    // Looked up at each show because the page's place in the navigation can differ from one show
    // to the next. Without a navigator, or with nothing to go back to, the button stays off.
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e);
}

QString BackupScreen::_ukuran(const Json& ukuran)
{
    double n = 0;
    if (ukuran.is_number()) {
        n = json::angka(ukuran);
    } else if (ukuran.is_string()) {
        bool ok = false;
        // A text that is not wholly a number fails as a whole: "12 MB" does not become 12.
        const double d = json::teks(ukuran).trimmed().toDouble(&ok);
        n = ok ? d : 0;
    }
    if (n > 1048576)
        return QString::number(n / 1048576, 'f', 1) + QStringLiteral(" MB");
    if (n > 1024)
        return QString::number(n / 1024, 'f', 1) + QStringLiteral(" KB");
    // The number as it is (whole numbers without a decimal part).
    return QString::number(n, 'g', 15) + QStringLiteral(" B");
}

bool BackupScreen::memuat() const
{
    return muat_->loading();
}

std::optional<QString> BackupScreen::error() const
{
    return muat_->error();
}

std::vector<Json> BackupScreen::rows() const
{
    return muat_->barisObjek();
}

void BackupScreen::tampilkan()
{
    // While loading only the spinner shows; the rows come back with the answer (or stay after a failure).
    catatan_->setVisible(!muat_->loading());
    // The loading branch passes neither rows nor an error, so an earlier failure is not shown next
    // to the spinner.
    if (muat_->loading())
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, muat_->error(), rows());
}

QCoro::Task<> BackupScreen::_muat()
{
    // The reply is not returned from here: muat_ keeps rows, error and loading flag, and the
    // awaited task only tells the list when the load is over.
    auto muat = muat_->muat(layanan_.apiClient().post(QStringLiteral("daftar-backup")));
    co_await std::move(muat);
}

// Builds the empty frame of a card and leaves the texts to isiKartu. The object names given here
// are how isiKartu finds the labels again, so both methods must change together.
QWidget* BackupScreen::kartu(const Json& baris) const
{
    auto* isi = new QWidget;
    auto* l = new QHBoxLayout(isi);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(14);
    l->addWidget(ikon::label(u"storage", 26, theme::c(theme::warna::tombolGaris)), 0, Qt::AlignVCenter);
    auto* kolom = new QVBoxLayout;
    kolom->setSpacing(2);
    auto* nama = new LabelTeks;
    nama->setObjectName(QStringLiteral("namaBackup"));
    // Names come from the server; as plain text a "<" in one is shown and not read as markup.
    nama->setTextFormat(Qt::PlainText);
    nama->setWordWrap(true);
    nama->setFont(theme::huruf(14, 600));
    nama->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kolom->addWidget(nama);
    auto* sub = new LabelTeks;
    sub->setObjectName(QStringLiteral("subjudulBackup"));
    sub->setTextFormat(Qt::PlainText);
    sub->setFont(theme::huruf(12));
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    kolom->addWidget(sub);
    l->addLayout(kolom, 1);
    auto* kartu = new NeuCard(isi);
    // Must be set before isiKartu runs, which refuses a widget of any other name and would leave
    // the card blank.
    kartu->setObjectName(QStringLiteral("kartuBackup"));
    isiKartu(baris, kartu);
    return kartu;
}

bool BackupScreen::isiKartu(const Json& baris, QWidget* kartu) const
{
    // A widget of another name gives a null nama, which skips the second search and ends in false
    // before anything is written. The labels are thus either both filled or both left alone.
    auto* nama = kartu->objectName() == QLatin1String("kartuBackup")
                     ? kartu->findChild<QLabel*>(QStringLiteral("namaBackup"))
                     : nullptr;
    auto* sub = nama ? kartu->findChild<QLabel*>(QStringLiteral("subjudulBackup")) : nullptr;
    if (!sub)
        return false;
    teks_label::setel(nama, format::atauStrip(json::teks(baris, "nama")));
    // A row without ukuran is passed on as a null value, which _ukuran shows as "0 B".
    const Json* ukuran = json::ambil(baris, "ukuran");
    teks_label::setel(sub, format::atauStrip(json::teks(baris, "tanggal")) + QStringLiteral(" · ") +
                               _ukuran(ukuran ? *ukuran : Json()));
    return true;
}
