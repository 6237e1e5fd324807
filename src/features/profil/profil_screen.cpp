/*
 * Shows the profile held by the whole-run ProfilController and lets the user replace the photo.
 * Loads start at the first show, from the refresh button or with F5; their result comes back
 * through berubah to render(), which fills the labels and fetches the photo when its address has
 * changed. A photo change passes from gantiFoto() through the source picker, the file picker and
 * fotoKeBase64() to the controller, whose new state reaches render() again. The camera button
 * follows the shared set of running actions, not a flag of this screen.
 */
#include "features/profil/profil_screen.h"

#include "core/api_client.h"
#include "core/jenis_berkas.h"
#include "core/layanan.h"
#include "features/profil/profil_provider.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcorosignal.h>
#include <qcorotimer.h>

namespace {
// The photo change runs on the whole-run set: a profile closed and opened again while the upload waits shows it
// running and cannot send a second one.
const QString kKunciFoto = QStringLiteral("profil:foto");
} // namespace

namespace profil_screen {

std::optional<QString> fotoKeBase64(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading stops one byte past the limit: a huge file is not loaded whole, yet an oversized one
    // still arrives longer than kBatasGambar and can be told from one that just fits.
    QImage img = foto_terproteksi::baca(f.read(jenis_berkas::kBatasGambar + 1), true);
    if (img.isNull())
        return std::nullopt;
    // Only the width is limited and the height follows it: 1600 x 1200 becomes 800 x 600, while
    // 600 x 3000 keeps its size.
    if (img.width() > 800)
        img = img.scaledToWidth(800, Qt::SmoothTransformation);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    // JPEG stores no transparency, so the image is brought to a format without alpha before it is
    // encoded at quality 80.
    if (!img.convertToFormat(QImage::Format_RGB32).save(&buf, "JPEG", 80))
        return std::nullopt;
    return QString::fromLatin1(data.toBase64());
}

QString hurufAvatar(const QString& nama)
{
    const QString t = nama.trimmed();
    // The name is trimmed first, so "  budi" gives "B", and a name of spaces alone gives "?" like
    // an empty one.
    return t.isEmpty() ? QStringLiteral("?") : t.left(1).toUpper();
}

} // namespace profil_screen

namespace {

QCoro::Task<std::optional<QString>> pilihSumberBawaan(QWidget* induk)
{
    QPointer<QMenu> menu = new QMenu(induk);
    menu->setObjectName(QStringLiteral("lembarSumberFoto"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The answer is shared with the menu's actions because the menu deletes itself on closing,
    // while this coroutine reads the answer afterwards. It stays empty when the menu is dismissed
    // without a choice.
    auto pilihan = std::make_shared<std::optional<QString>>();
    menu->addAction(ikon::icon(u"camera_alt", theme::c(theme::warna::tombolGaris)), QStringLiteral("Ambil dari Kamera"),
                    menu, [pilihan] { *pilihan = QStringLiteral("kamera"); });
    menu->addAction(ikon::icon(u"photo", theme::c(theme::warna::tombolGaris)), QStringLiteral("Pilih dari Galeri"),
                    menu, [pilihan] { *pilihan = QStringLiteral("galeri"); });
    // popup() returns at once, so the wait below suspends only this coroutine and no nested event
    // loop is started.
    menu->popup(induk->mapToGlobal(QPoint(0, induk->height())));
    co_await qCoro(menu.data(), &QMenu::aboutToHide);
    // The chosen action runs right after the menu hides.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return *pilihan;
}

QCoro::Task<std::optional<QString>> pilihFileBawaan(QWidget* induk, QString sumber)
{
    // Choosing the camera only shows a message and counts as no file, so gantiFoto() ends there
    // without an upload.
    if (sumber == QLatin1String("kamera")) {
        message_bar::tampilkan(induk, QStringLiteral("Kamera tidak tersedia di komputer ini, pilih foto dari galeri."),
                               theme::c(theme::warna::galat));
        co_return std::nullopt;
    }
    QPointer<QFileDialog> d = new QFileDialog(induk, QStringLiteral("Pilih foto"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setNameFilter(QStringLiteral("Foto (*.jpg *.jpeg *.png *.webp)"));
    // A cancelled dialog emits no fileSelected and leaves this empty, which the caller takes as
    // "nothing chosen".
    auto hasil = std::make_shared<std::optional<QString>>();
    QObject::connect(d, &QFileDialog::fileSelected, d, [hasil](const QString& f) { *hasil = f; });
    d->open();
    co_await qCoro(d.data(), &QDialog::finished);
    co_return *hasil;
}

// Builds a card with a small caption above a value and hands the still empty value label back
// through nilai, so that render() can fill it later. The value is plain text, so markup in profile
// data is shown as typed, and it can be selected with the mouse for copying.
QWidget* barisKartu(const QString& label, QLabel** nilai, QWidget* parent)
{
    auto* isi = new QWidget();
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(2);
    auto* kecil = new LabelTeks(label, isi);
    kecil->setFont(theme::huruf(12, 400));
    kecil->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    l->addWidget(kecil);
    *nilai = new LabelTeks(isi);
    (*nilai)->setTextFormat(Qt::PlainText);
    (*nilai)->setFont(theme::huruf(14, 600));
    (*nilai)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(*nilai);
    return new NeuCard(isi, std::nullopt, std::nullopt, nullptr, parent);
}

} // namespace

AvatarProfil::AvatarProfil(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("avatarProfil"));
    setFixedSize(104, 104);
}

void AvatarProfil::setHuruf(const QString& huruf)
{
    huruf_ = huruf;
    update();
}

void AvatarProfil::setFoto(const QPixmap& foto)
{
    foto_ = foto;
    update();
}

void AvatarProfil::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bulat;
    bulat.addEllipse(QRectF(rect()));
    // The primary colour at alpha 0x24 (36 of 255, about 14 percent) is laid over the opaque
    // surface colour, which gives the pale disc behind the letter.
    QColor pucat = theme::c(theme::warna::primer);
    pucat.setAlpha(0x24);
    p.fillPath(bulat, theme::c(theme::warna::permukaan));
    p.fillPath(bulat, pucat);
    if (!foto_.isNull()) {
        p.setClipPath(bulat);
        // The photo is scaled to cover the square and the clip path cuts it round. A 400 x 200
        // photo becomes 208 x 104 and is drawn from x = (104 - 208) / 2 = -52, so its middle stays
        // in view.
        const QPixmap isi = foto_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap((width() - isi.width()) / 2, (height() - isi.height()) / 2, isi);
        return;
    }
    p.setPen(theme::c(theme::warna::primer));
    p.setFont(theme::huruf(40, 800));
    p.drawText(rect(), Qt::AlignCenter, huruf_);
}

ProfilScreen::ProfilScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , profil_(layanan.kontroler<ProfilController>())
    , pilihSumber_(&pilihSumberBawaan)
    , pilihFile_(&pilihFileBawaan)
    , api_(layanan.apiClient())
    , berjalan_(aksi_kit::berjalan(layanan))
{
    setObjectName(QStringLiteral("profilScreen"));
    // Key events go to the widget with the focus, so the screen must accept focus for F5 to reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("kasoraAppBar"));
    auto* lb = new QHBoxLayout(bar);
    lb->setContentsMargins(8, 8, 8, 8);
    auto* kembali = new QToolButton(bar);
    kembali->setObjectName(QStringLiteral("tombolKembali"));
    kembali->setProperty("gaya", "ikon");
    kembali->setIcon(ikon::icon(u"arrow_back", theme::c(theme::warna::tinta)));
    kembali->setToolTip(QStringLiteral("Kembali"));
    connect(kembali, &QToolButton::clicked, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    lb->addWidget(kembali);
    auto* judul = new LabelTeks(QStringLiteral("Profil Saya"), bar);
    judul->setObjectName(QStringLiteral("kasoraAppBarJudul"));
    lb->addWidget(judul, 1);
    auto* segarkan = new QToolButton(bar);
    segarkan->setProperty("gaya", "ikon");
    segarkan->setIcon(ikon::icon(u"refresh", theme::c(theme::warna::tinta)));
    segarkan->setToolTip(QStringLiteral("Muat ulang"));
    connect(segarkan, &QToolButton::clicked, this, &ProfilScreen::muatUlang);
    lb->addWidget(segarkan);
    l->addWidget(bar);

    // The order in which pages are added matters: render() selects them by index, 0 for the
    // spinner and 1 for the content.
    tumpuk_ = new QStackedWidget(this);
    auto* halamanSpinner = new QWidget(tumpuk_);
    auto* ls = new QVBoxLayout(halamanSpinner);
    ls->addWidget(new Spinner(32, 3, halamanSpinner), 0, Qt::AlignCenter);
    tumpuk_->addWidget(halamanSpinner);

    auto* gulir = new GulirHalaman(tumpuk_);
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* isi = new QWidget(gulir);
    auto* li = new QVBoxLayout(isi);
    li->setContentsMargins(16, 16, 16, 24);
    li->setSpacing(0);
    error_ = new ErrorBanner(std::nullopt, isi);
    li->addWidget(error_);

    // This holder has no layout, so the camera button can overlap the avatar; both are placed by
    // hand and rely on the fixed size of 104.
    auto* wadahAvatar = new QWidget(isi);
    wadahAvatar->setFixedSize(104, 104);
    avatar_ = new AvatarProfil(wadahAvatar);
    avatar_->move(0, 0);
    kamera_ = new QToolButton(wadahAvatar);
    kamera_->setObjectName(QStringLiteral("tombolGantiFoto"));
    kamera_->setToolTip(QStringLiteral("Ganti foto"));
    kamera_->setIcon(ikon::icon(u"camera_alt", Qt::white, 18));
    kamera_->setIconSize(QSize(18, 18));
    kamera_->setFixedSize(34, 34);
    kamera_->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 2px solid white; border-radius: 17px; }")
            .arg(theme::css(theme::warna::primer)));
    // The offset of 104 - 34 = 70 puts the button into the bottom right corner of the avatar.
    kamera_->move(104 - 34, 104 - 34);
    spinnerKamera_ = new Spinner(16, 2, kamera_);
    spinnerKamera_->setStyleSheet(QStringLiteral("color: white;"));
    // (34 - 16) / 2 = 9 centres the spinner on the button.
    spinnerKamera_->move(9, 9);
    spinnerKamera_->hide();
    connect(kamera_, &QToolButton::clicked, this, [this] { gantiFoto(); });
    // The set reports other actions too, so the key is compared before the button is redrawn.
    connect(&berjalan_, &AksiBerjalan::berubah, this, [this](const QString& kunci, bool) {
        if (kunci == kKunciFoto)
            perbaruiKamera();
    });
    // An upload begun from an earlier instance of this screen may still be running, so the button
    // takes its state from the set straight away.
    perbaruiKamera();
    li->addWidget(wadahAvatar, 0, Qt::AlignHCenter);
    li->addSpacing(12);

    nama_ = new LabelTeks(isi);
    nama_->setObjectName(QStringLiteral("profilNama"));
    nama_->setTextFormat(Qt::PlainText);
    nama_->setFont(theme::huruf(18, 700));
    nama_->setAlignment(Qt::AlignHCenter);
    li->addWidget(nama_);
    role_ = new LabelTeks(isi);
    role_->setObjectName(QStringLiteral("profilRole"));
    role_->setTextFormat(Qt::PlainText);
    role_->setAlignment(Qt::AlignHCenter);
    role_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    li->addWidget(role_);
    li->addSpacing(16);
    barisEmail_ = barisKartu(QStringLiteral("Email"), &email_, isi);
    barisEmail_->setObjectName(QStringLiteral("barisEmail"));
    li->addWidget(barisEmail_);
    barisUsername_ = barisKartu(QStringLiteral("Username"), &username_, isi);
    barisUsername_->setObjectName(QStringLiteral("barisUsername"));
    li->addWidget(barisUsername_);
    li->addStretch(1);
    gulir->setWidget(isi);
    tumpuk_->addWidget(gulir);
    l->addWidget(tumpuk_, 1);

    connect(&profil_, &ProfilController::berubah, this, &ProfilScreen::render);
    // The controller may already hold a profile from an earlier load, which is shown at once
    // instead of waiting for the next change.
    render();
}

// Replaces the two pickers that gantiFoto() awaits. Both must hold a callable, since they are
// called without a test; an empty optional from either ends the photo change.
void ProfilScreen::setPemilih(PilihSumber sumber, PilihFile file)
{
    pilihSumber_ = std::move(sumber);
    pilihFile_ = std::move(file);
}

void ProfilScreen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show event comes each time the screen becomes visible again; the flag lets only the first
    // one start a load.
    if (sudahMuat_)
        return;
    sudahMuat_ = true;
    // Right after the first frame.
    QTimer::singleShot(0, this, &ProfilScreen::muatUlang);
}

void ProfilScreen::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        muatUlang();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ProfilScreen::muatUlang()
{
    // The returned task is not awaited: dropping it does not stop the load, and the outcome, error
    // included, arrives in render() through berubah.
    profil_.muat();
}

void ProfilScreen::render()
{
    const ProfilState& s = profil_.state();
    tumpuk_->setCurrentIndex(s.loading ? 0 : 1);
    error_->setTeks(s.error);
    teks_label::setel(nama_, s.nama);
    teks_label::setel(role_, s.role);
    teks_label::setel(email_, s.email);
    teks_label::setel(username_, s.username);
    barisEmail_->setVisible(!s.email.isEmpty());
    barisUsername_->setVisible(!s.username.isEmpty());
    avatar_->setHuruf(profil_screen::hurufAvatar(s.nama));
    // render() runs for every state change, so the photo is fetched only when its address differs
    // from the one last asked for. The address is noted before the download starts because
    // muatFoto() compares against it, and the old photo is removed so that the letter shows
    // meanwhile.
    if (s.fotoUrl != fotoDimuat_) {
        fotoDimuat_ = s.fotoUrl;
        avatar_->setFoto({});
        if (!s.fotoUrl.isEmpty())
            muatFoto(s.fotoUrl);
    }
}

QCoro::Task<> ProfilScreen::muatFoto(QString url)
{
    QPointer<ProfilScreen> self(this);
    // Fetched directly by its address, without the session's cookies, and only from the server's own origin.
    auto unduh = api_.unduhGambar(url, false);
    const std::optional<QByteArray> isi = co_await std::move(unduh);
    // If the address changed from A to B during the download, the late image of A is dropped here
    // and cannot cover that of B.
    if (!self || url != fotoDimuat_ || !isi)
        co_return;
    const QImage foto = foto_terproteksi::baca(*isi);
    if (!foto.isNull())
        avatar_->setFoto(QPixmap::fromImage(foto));
}

bool ProfilScreen::sedangUnggah() const
{
    return berjalan_.berjalan(kKunciFoto);
}

void ProfilScreen::perbaruiKamera()
{
    const bool unggah = sedangUnggah();
    kamera_->setEnabled(!unggah);
    kamera_->setIcon(unggah ? QIcon() : ikon::icon(u"camera_alt", Qt::white, 18));
    spinnerKamera_->setVisible(unggah);
}

QCoro::Task<> ProfilScreen::gantiFoto()
{
    // The shared set only knows an upload once it has begun; memilih_ also covers the time in
    // which the menu or the file dialog is open, so a second click cannot open another.
    if (sedangUnggah() || memilih_)
        co_return;
    QPointer<ProfilScreen> self(this);
    memilih_ = true;
    // The guard clears the flag on every way out, including the early returns below, and does
    // nothing if the screen was destroyed during a wait.
    const auto selesaiMemilih = qScopeGuard([self] {
        if (self)
            self->memilih_ = false;
    });
    const std::optional<QString> sumber = co_await pilihSumber_(kamera_);
    if (!self || !sumber)
        co_return;
    const std::optional<QString> file = co_await pilihFile_(this, *sumber);
    if (!self || !file)
        co_return;
    const std::optional<QString> base64 = profil_screen::fotoKeBase64(*file);
    if (!base64) {
        message_bar::tampilkan(this, QStringLiteral("Foto tidak bisa dibaca"), theme::c(theme::warna::galat));
        co_return;
    }
    // The action captures the controller and its own copy of the text, not this, because the
    // screen may be closed while the upload runs and the controller lives on.
    ProfilController* profil = &profil_;
    co_await aksi_kit::jalankanTanya(
        this, berjalan_, kKunciFoto,
        [profil, base64 = *base64] { return aksi_kit::pasti(aksi_kit::dariGalat(profil->gantiFoto(base64))); },
        QStringLiteral("Foto profil diganti"));
}
