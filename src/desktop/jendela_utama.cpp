#include "desktop/jendela_utama.h"

#include "shared/theme.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

JendelaUtama::JendelaUtama(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("jendelaUtama"));
    setWindowTitle(QStringLiteral("Kasora"));
    setWindowIcon(desktop::ikonProgram());
    setMinimumSize(420, 640);
    resize(1200, 800);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::c(theme::warna::permukaan));
    setPalette(pal);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (QScreen* layar = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(layar->availableGeometry().center());
        move(r.topLeft());
    }
}

void JendelaUtama::setIsi(QWidget* isi)
{
    if (isi_ == isi)
        return;
    delete isi_;
    isi_ = isi;
    if (isi_)
        layout()->addWidget(isi_);
}

void JendelaUtama::tampilkanDanFokus()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void JendelaUtama::hancurkan()
{
    cegatTutup_ = false;
    close();
    deleteLater();
}

void JendelaUtama::closeEvent(QCloseEvent* e)
{
    if (cegatTutup_) {
        e->ignore();
        emit tutupDiminta();
        return;
    }
    QWidget::closeEvent(e);
}

namespace desktop {

QIcon ikonProgram()
{
    QIcon ikon;
    for (int ukuran : {16, 22, 32, 48, 64, 128}) {
        QPixmap pm(ukuran, ukuran);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::c(theme::warna::primer));
        const qreal r = ukuran * 0.22;
        p.drawRoundedRect(QRectF(0, 0, ukuran, ukuran), r, r);
        p.setPen(Qt::white);
        p.setFont(theme::huruf(static_cast<int>(ukuran * 0.66), 800));
        p.drawText(QRect(0, 0, ukuran, ukuran), Qt::AlignCenter, QStringLiteral("K"));
        p.end();
        ikon.addPixmap(pm);
    }
    return ikon;
}

} // namespace desktop
