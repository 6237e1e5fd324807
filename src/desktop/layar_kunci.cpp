#include "desktop/layar_kunci.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace layar_kunci {

QString petunjuk()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Buka dengan Windows Hello (PIN atau sidik jari laptop).");
#else
    // An account without a password (or with a locked one) cannot answer the check: say how to leave.
    return QStringLiteral("Buka dengan kata sandi akun komputer ini. Akun tanpa kata sandi: pilih "
                          "\u201CKeluar & login ulang\u201D.");
#endif
}

QString awalanGalat()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Windows Hello gagal: ");
#else
    return QStringLiteral("Verifikasi pengguna gagal: ");
#endif
}

namespace {
constexpr const char* kTandaBagian = "kasoraBagianKunci";
}

void tandaiBagian(QWidget* w)
{
    if (w)
        w->setProperty(kTandaBagian, true);
}

bool bagian(const QWidget* w)
{
    return w && w->property(kTandaBagian).toBool();
}

} // namespace layar_kunci

LayarKunci::LayarKunci(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("layarKunci"));
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus); // holds the keyboard while its buttons are disabled
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::c(theme::warna::permukaan));
    setPalette(pal);

    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(24, 24, 24, 24);
    luar->addStretch(1);
    auto* kolom = new QWidget(this);
    kolom->setFixedWidth(360);
    auto* l = new QVBoxLayout(kolom);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    QLabel* ikon = ikon::label(u"lock", 56, theme::c(theme::warna::primer), kolom);
    l->addWidget(ikon, 0, Qt::AlignHCenter);
    l->addSpacing(16);
    auto* judul = new LabelTeks(QStringLiteral("Kasora terkunci"), kolom);
    judul->setObjectName(QStringLiteral("layarKunciJudul"));
    judul->setFont(theme::huruf(20, 800));
    judul->setAlignment(Qt::AlignHCenter);
    l->addWidget(judul);
    l->addSpacing(8);
    auto* teks = new LabelTeks(layar_kunci::petunjuk(), kolom);
    teks->setObjectName(QStringLiteral("layarKunciPetunjuk"));
    teks->setWordWrap(true);
    teks->setAlignment(Qt::AlignHCenter);
    teks->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    l->addWidget(teks);
    l->addSpacing(24);
    buka_ = new QPushButton(QStringLiteral("Buka kunci"), kolom);
    buka_->setObjectName(QStringLiteral("tombolBukaKunci"));
    buka_->setProperty("gaya", theme::gaya::raised);
    buka_->setDefault(true);
    l->addWidget(buka_);
    l->addSpacing(8);
    keluar_ = new QPushButton(QStringLiteral("Keluar && login ulang"), kolom);
    keluar_->setObjectName(QStringLiteral("tombolKeluarPaksa"));
    keluar_->setProperty("gaya", theme::gaya::text);
    l->addWidget(keluar_, 0, Qt::AlignHCenter);

    luar->addWidget(kolom, 0, Qt::AlignHCenter);
    luar->addStretch(1);

    connect(buka_, &QPushButton::clicked, this, &LayarKunci::bukaDiminta);
    connect(keluar_, &QPushButton::clicked, this, &LayarKunci::keluarDiminta);
}

void LayarKunci::setSibuk(bool sibuk)
{
    // The keyboard stays on the lock screen while its buttons are disabled (never on the page behind it), and
    // comes back to "Buka kunci" when the attempt ends, also when it was cancelled.
    if (sibuk && isVisible())
        setFocus();
    buka_->setEnabled(!sibuk);
    keluar_->setEnabled(!sibuk);
    if (!sibuk && isVisible())
        buka_->setFocus();
}

void LayarKunci::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::c(theme::warna::permukaan));
}
