/*
 * Builds a fixed-height bar from a back arrow, a title that takes the free width and a row of
 * actions. The arrow starts hidden, and each show event sets it from the navigator until a caller
 * fixes it. Clicks and Alt+Left both end in klikKembali, which either hands the step to a
 * connected screen or pops the page.
 */
#include "shared/widgets/app_bar.h"

#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QShortcut>
#include <QToolButton>

AppBar::AppBar(const QString& judul, QWidget* parent)
    : QWidget(parent)
    , judul_(new LabelPotong(this))
    , kembali_(tombol::ikon(QStringLiteral("arrow_back"), QStringLiteral("Kembali"), this))
    , aksi_(new QHBoxLayout)
{
    setObjectName(QStringLiteral("kasoraAppBar"));
    setAttribute(Qt::WA_StyledBackground);
    // One height on every page, whatever the actions hold.
    setFixedHeight(kTinggi);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(12, 0, 8, 0);
    l->setSpacing(8);
    kembali_->setObjectName(QStringLiteral("appBarKembali"));
    kembali_->hide();
    connect(kembali_, &QToolButton::clicked, this, &AppBar::klikKembali);
    // Alt+Left goes back, as the arrow does, while the arrow is shown and no dialog or sheet is open over it.
    auto* pintas = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), kembali_);
    pintas->setContext(Qt::WindowShortcut);
    connect(pintas, &QShortcut::activated, this, [this] {
        if (kembali_->isVisible() && dialog_kit::panelTerbuka().isEmpty())
            kembali_->click();
    });
    judul_->setObjectName(QStringLiteral("kasoraAppBarJudul"));
    judul_->setTextFormat(Qt::PlainText);
    judul_->setFont(theme::huruf(17, 800));
    label_kit::abaikan(judul_);
    // One line, cut with "…" at the bar's width: a long title never widens the page or the window.
    judul_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy alone would let the layout shrink the title to nothing.
    judul_->setMinimumWidth(10);
    l->addWidget(kembali_);
    l->addWidget(judul_, 1);
    aksi_->setSpacing(4);
    l->addLayout(aksi_);
    setJudul(judul);
}

void AppBar::setJudul(const QString& judul)
{
    judulPenuh_ = judul;
    judul_->setText(teks_label::potong(judul));
    label_kit::tandai(this, label_kit::Jenis::Judul, judul);
}

QString AppBar::judul() const
{
    return judulPenuh_;
}

void AppBar::tambahAksi(QWidget* aksi)
{
    aksi_->addWidget(aksi);
}

QToolButton* AppBar::tambahAksiIkon(const QString& namaIkon, const QString& tooltip)
{
    auto* b = tombol::ikon(namaIkon, tooltip, this);
    aksi_->addWidget(b);
    return b;
}

void AppBar::setTombolKembali(bool tampil)
{
    // Set for false as well as true: from here on showEvent leaves the arrow alone.
    kembaliTetap_ = true;
    kembali_->setVisible(tampil);
}

bool AppBar::tombolKembaliTampil() const
{
    // Reads the arrow's own hidden flag, so the answer holds while the page is off screen, where
    // isVisible() would be false.
    return !kembali_->isHidden();
}

void AppBar::showEvent(QShowEvent* e)
{
    // Asked at every show, because the stack under the page can differ from one show to the next.
    if (!kembaliTetap_) {
        Navigator* n = navigasi::dari(this);
        kembali_->setVisible(n && n->bisaPop());
    }
    QWidget::showEvent(e);
}

void AppBar::klikKembali()
{
    // One connection to kembali() is enough to stop the automatic pop, so the connected screen
    // must leave the page itself.
    if (isSignalConnected(QMetaMethod::fromSignal(&AppBar::kembali))) {
        emit kembali();
        return;
    }
    if (Navigator* n = navigasi::dari(this); n && n->bisaPop())
        n->pop();
}
