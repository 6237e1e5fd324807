/*
 * Builds the sign-in form and keeps it in step with the shared AuthController. A submit hands the
 * typed values to login, and the controller's state comes back through berubah to render, which
 * sets the banner, the button and the two-step code box. The form itself never decides whether a
 * code is needed; it only follows perlu2fa. The code box is created on first need, so kotakKode_,
 * kode_ and ingat_ are null until then and must be checked before use.
 */
#include "features/auth/login_screen.h"

#include "core/layanan.h"
#include "features/auth/auth_provider.h"
#include "shared/gambar_mentah.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol_memuat.h"

#include <QAction>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Widest the column gets, in logical pixels; its minimum below is 300.
constexpr int kLebarKolom = 380;
constexpr int kUkuranIkon = 20;

QLineEdit* buatIsian(const QString& nama, const QString& petunjuk, const QString& ikonNama, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nama);
    e->setPlaceholderText(petunjuk);
    e->setMinimumHeight(48);
    e->addAction(ikon::icon(ikonNama, theme::c(theme::warna::sekunder), kUkuranIkon), QLineEdit::LeadingPosition);
    return e;
}

// The two-step code may be typed with blanks between its digits; they are never sent.
QString tanpaSpasi(QString s)
{
    // Static, so the pattern is compiled once. It removes every run of blanks, not only those at
    // the ends: "123 456" becomes "123456".
    static const QRegularExpression spasi(QStringLiteral("\\s+"));
    return s.remove(spasi);
}

// The logo at 88 px: the raw copy the build made for this density when there is one, else decoded from
// the PNG (read as PNG straight away: guessing the format would first scan every image plugin).
QPixmap gambarLogo(qreal dpr)
{
    QImage gambar;
    // Raw copies exist for these two densities only. At 1.5, for example, the picture stays null
    // and the PNG is scaled to fit 132 x 132 pixels below; a raw copy that fails to load takes the
    // same way.
    if (dpr == 1.0 || dpr == 2.0)
        gambar = gambar_mentah::muat(dpr == 1.0 ? QStringLiteral(":/mentah/logo_88.kgm")
                                                : QStringLiteral(":/mentah/logo_176.kgm"));
    if (gambar.isNull()) {
        QImageReader pembaca(QStringLiteral(":/assets/images/logo.png"), "png");
        pembaca.setAutoDetectImageFormat(false);
        gambar = pembaca.read().scaled(QSize(88, 88) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pm = QPixmap::fromImage(gambar);
    // Tells Qt that these are device pixels: 176 pixels at a density of 2 are drawn 88 wide.
    // Without it the logo would appear twice as large there.
    pm.setDevicePixelRatio(dpr);
    return pm;
}

} // namespace

LoginScreen::LoginScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , auth_(layanan.kontroler<AuthController>())
{
    setObjectName(QStringLiteral("loginScreen"));

    // The column scrolls when the window is low and stays centred when it is tall.
    auto* gulir = new GulirHalaman(this);
    gulir->setObjectName(QStringLiteral("gulirLogin"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column is built inside the scroll area, which styles it once; a column moved in afterwards would be
    // styled again, whole.
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("isiLogin"));
    gulir->setWidget(isi);
    auto* tengah = new QHBoxLayout(isi);
    tengah->setContentsMargins(24, 24, 24, 24);
    tengah->addStretch(1);
    tengah->addWidget(buatKolom(isi), 0, Qt::AlignVCenter);
    tengah->addStretch(1);

    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->addWidget(gulir);

    // The controller outlives single attempts and may already hold a state, so the first render is
    // called by hand after connecting instead of waiting for the next signal.
    connect(&auth_, &AuthController::berubah, this, &LoginScreen::render);
    render();
}

LoginScreen::~LoginScreen() = default;

QWidget* LoginScreen::buatKolom(QWidget* induk)
{
    auto* kolom = new QWidget(induk);
    kolom->setObjectName(QStringLiteral("kolomLogin"));
    kolom->setMaximumWidth(kLebarKolom);
    kolom->setMinimumWidth(qMin(kLebarKolom, 300));
    // Maximum keeps the column from growing above its natural height, so a tall window leaves the
    // spare space around it and not between the fields.
    kolom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* v = new QVBoxLayout(kolom);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* logo = new LabelTeks(kolom);
    logo->setObjectName(QStringLiteral("logoLogin"));
    const qreal dpr = devicePixelRatioF();
    logo->setPixmap(gambarLogo(dpr));
    logo->setAlignment(Qt::AlignCenter);
    v->addWidget(logo);
    v->addSpacing(16);

    auto* judul = new LabelTeks(QStringLiteral("Kasora"), kolom);
    judul->setObjectName(QStringLiteral("judulLogin"));
    judul->setAlignment(Qt::AlignCenter);
    judul->setStyleSheet(
        QStringLiteral("font-size: 26px; font-weight: 800; color: %1;").arg(theme::css(theme::warna::tinta)));
    v->addWidget(judul);
    v->addSpacing(6);

    auto* sub = new LabelTeks(QStringLiteral("Masuk pakai akun yang sama seperti di web"), kolom);
    sub->setObjectName(QStringLiteral("subjudulLogin"));
    sub->setAlignment(Qt::AlignCenter);
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(theme::css(theme::warna::sekunder)));
    v->addWidget(sub);
    v->addSpacing(24);

    banner_ = new ErrorBanner(std::nullopt, kolom);
    banner_->setObjectName(QStringLiteral("bannerGalatLogin"));
    v->addWidget(banner_);

    idLogin_ =
        buatIsian(QStringLiteral("isianIdLogin"), QStringLiteral("Username / Email"), QStringLiteral("person"), kolom);
    v->addWidget(idLogin_);
    v->addSpacing(12);

    password_ = buatIsian(QStringLiteral("isianPassword"), QStringLiteral("Password"), QStringLiteral("lock"), kolom);
    // Hidden text shows "•" whatever the style's own choice would be.
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    // Made without an icon: _setLihatPassword fills in the icon and the tooltip, so the action
    // must exist before that call.
    mata_ = password_->addAction(QIcon(), QLineEdit::TrailingPosition);
    mata_->setObjectName(QStringLiteral("tombolLihatPassword"));
    connect(mata_, &QAction::triggered, this, [this] { _setLihatPassword(!lihatPassword_); });
    // Starts hidden, and through the same method as the toggle, so that the echo mode, the icon
    // and the flag agree from the beginning.
    _setLihatPassword(false);
    v->addWidget(password_);

    // The two-step code box is made when the server first asks for a code (buatKotakKode); it goes here.
    kolomLayout_ = v;
    v->addSpacing(20);

    // Everything from here on sits below the place of the code box, which is later inserted by the
    // position of password_ and not by a fixed index.
    masuk_ = new TombolMemuat(QStringLiteral("Masuk"), kolom);
    masuk_->setObjectName(QStringLiteral("tombolMasuk"));
    masuk_->setProperty("gaya", theme::gaya::raised);
    masuk_->setMinimumHeight(50);
    masuk_->setCursor(Qt::PointingHandCursor);
    v->addWidget(masuk_);

    connect(idLogin_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
    connect(password_, &QLineEdit::returnPressed, this, [this] { _submit(); });
    connect(masuk_, &QPushButton::clicked, this, [this] { _submit(); });
    return kolom;
}

void LoginScreen::buatKotakKode()
{
    // The layout was set on the column, so its parent widget is that column; the box is owned by
    // it and goes away with the screen.
    kotakKode_ = new QWidget(kolomLayout_->parentWidget());
    kotakKode_->setObjectName(QStringLiteral("kotakKode"));
    auto* vk = new QVBoxLayout(kotakKode_);
    vk->setContentsMargins(0, 12, 0, 0);
    vk->setSpacing(4);
    kode_ =
        buatIsian(QStringLiteral("isianKode"), QStringLiteral("Kode verifikasi"), QStringLiteral("shield"), kotakKode_);
    // The limit counts what is typed, blanks included, since they are removed only at submit: "123
    // 456" uses 7 of the 11.
    kode_->setMaxLength(11);
    kode_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    vk->addWidget(kode_);
    auto* bantuan = new LabelTeks(QStringLiteral("6 digit dari aplikasi autentikator, atau kode cadangan"), kotakKode_);
    bantuan->setObjectName(QStringLiteral("bantuanKode"));
    bantuan->setWordWrap(true);
    bantuan->setContentsMargins(12, 0, 12, 0);
    bantuan->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(theme::css(theme::warna::sekunder)));
    vk->addWidget(bantuan);
    ingat_ = new QCheckBox(QStringLiteral("Ingat perangkat ini 30 hari"), kotakKode_);
    ingat_->setObjectName(QStringLiteral("cekIngatPerangkat"));
    // Set before the connection below, so taking over the stored choice does not run the handler.
    ingat_->setChecked(ingatPerangkat_);
    connect(ingat_, &QCheckBox::toggled, this, [this](bool v) { ingatPerangkat_ = v; });
    vk->addSpacing(4);
    vk->addWidget(ingat_);
    connect(kode_, &QLineEdit::returnPressed, this, [this] { _submit(); });
    // Right under the password field.
    kolomLayout_->insertWidget(kolomLayout_->indexOf(password_) + 1, kotakKode_);
}

// Keeps the flag, the echo mode, the icon and the tooltip together; the toggle reads
// lihatPassword_ to find the opposite, so changing the echo mode elsewhere would leave it out of
// step.
void LoginScreen::_setLihatPassword(bool lihat)
{
    lihatPassword_ = lihat;
    password_->setEchoMode(lihat ? QLineEdit::Normal : QLineEdit::Password);
    // An open eye while the text is hidden, a crossed-out eye while it is shown.
    const auto nama = lihat ? QStringLiteral("visibility_off") : QStringLiteral("visibility");
    mata_->setIcon(ikon::icon(nama, theme::c(theme::warna::sekunder), kUkuranIkon));
    mata_->setToolTip(lihat ? QStringLiteral("Sembunyikan password") : QStringLiteral("Tampilkan password"));
}

void LoginScreen::render()
{
    const LoginState& s = auth_.state();
    banner_->setTeks(s.error);
    masuk_->setMemuat(s.loading);

    const bool tampil = s.perlu2fa;
    // Must come before kode_ and ingat_ are used below, which this call creates.
    if (tampil && !kotakKode_)
        buatKotakKode();
    // Once made, the box is hidden and shown again, never rebuilt, so its connections are made
    // once.
    if (kotakKode_) {
        kotakKode_->setVisible(tampil);
        ingat_->setVisible(tampil && s.bisaIngat);
    }
    // Focus moves only when the box goes from hidden to shown. render also runs when loading
    // starts and ends; without kodeTampil_ each of those runs would pull the cursor back into the
    // code field.
    if (tampil && !kodeTampil_)
        kode_->setFocus();
    kodeTampil_ = tampil;
}

QCoro::Task<> LoginScreen::_submit()
{
    // Only the login id is trimmed: " budi " goes out as "budi", while a password keeps its blanks
    // and may even consist of them.
    const QString idLogin = idLogin_->text().trimmed();
    const QString password = password_->text();
    // An empty field ends the submit silently; the banner and the state stay as they were.
    if (idLogin.isEmpty() || password.isEmpty())
        co_return;
    // One sign-in at a time, also when Enter is pressed while one runs.
    if (auth_.state().loading)
        co_return;
    // Before the first request for a code there is no field, and the empty text tells login to
    // leave the code out.
    const QString kode = kode_ ? tanpaSpasi(kode_->text()) : QString();

    // Destroying the screen does not end the login, which runs in the controller; self shows
    // afterwards whether the members still exist.
    QPointer<LoginScreen> self(this);
    co_await auth_.login(idLogin, password, ingatPerangkat_, kode);
    if (!self)
        co_return;
    // A code is dropped after each attempt, accepted or refused, so the next submit does not
    // repeat the old one. The id and the password stay for another try.
    if (kode_)
        kode_->clear();
}
