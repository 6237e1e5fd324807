#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dialog_kit_dalam.h"
#include "shared/widgets/dialog_kit_tirai.h"
#include "shared/widgets/urutan_tab.h"

#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/fokus_awal.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include "shared/widgets/gulir_halaman.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace dialog_kit {
namespace {

QList<QPointer<Panel>>& semuaPanel()
{
    static QList<QPointer<Panel>> l;
    return l;
}

} // namespace

void dalam::lanjutkanSetelahHancur(std::coroutine_handle<> h)
{
    if (h)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
}

namespace {

constexpr int kRadius = 24;

// The button Enter presses: the last filled (or raised) button of the row; none while it is hidden or disabled.
QPushButton* tombolUtama(const QWidget* panel, const QList<QPushButton*>& tombol)
{
    for (auto it = tombol.crbegin(); it != tombol.crend(); ++it) {
        const QString gaya = (*it)->property("gaya").toString();
        if (gaya == QLatin1String(theme::gaya::filled) || gaya == QLatin1String(theme::gaya::raised))
            return (*it)->isVisibleTo(panel) && (*it)->isEnabled() ? *it : nullptr;
    }
    return nullptr;
}

// A scroll area that asks for its content's full size, so a panel grows with its content up to the window.
class GulirPas : public GulirHalaman {
public:
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const QSize isi = widget()->sizeHint();
        return {isi.width() + verticalScrollBar()->sizeHint().width(), isi.height() + 4};
    }
    QSize minimumSizeHint() const override { return {120, 48}; }
    void pasang(QWidget* isi)
    {
        setWidget(isi);
        isi->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The content changed size: the panel's layout must ask again (item size hints are cached).
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return GulirHalaman::eventFilter(o, e);
    }
};

} // namespace

Panel::Panel(QWidget* konteks, const QString& judul, Bentuk bentuk)
    : QWidget(nullptr)
    , bentuk_(bentuk)
    , isi_(new QVBoxLayout)
    , tombol_(new QHBoxLayout)
    , banner_(new ErrorBanner)
{
    setObjectName(bentuk == Bentuk::Dialog ? QStringLiteral("dialogPanel") : QStringLiteral("lembarPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    QWidget* jendela = konteks ? konteks->window() : nullptr;
    if (jendela) {
        tirai_ = new Tirai(jendela, this, bentuk);
        setParent(tirai_);
        tirai_->hide();
    } else {
        setWindowFlags(Qt::Dialog);
        setWindowTitle(judul);
    }
    semuaPanel().append(this);
    qApp->installEventFilter(this);
    // Tab goes through the fields and buttons in the order they are seen, and round again from the last to the
    // first: the keyboard never leaves the panel for the page behind its cover.
    urutan_tab::pasang(this, true);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, bentuk == Bentuk::Lembar ? 12 : 22, 24, 18);
    l->setSpacing(12);
    if (bentuk == Bentuk::Lembar) {
        auto* pegangan = new QWidget;
        pegangan->setFixedSize(36, 4);
        pegangan->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 2px;").arg(theme::css(theme::warna::garis)));
        l->addWidget(pegangan, 0, Qt::AlignHCenter);
    }
    if (!judul.isEmpty()) {
        auto* j = new LabelTeks(judul);
        j->setObjectName(QStringLiteral("dialogJudul"));
        j->setTextFormat(Qt::PlainText);
        j->setWordWrap(true);
        j->setFont(theme::huruf(19, 700));
        label_kit::tandai(j, label_kit::Jenis::Judul, judul);
        l->addWidget(j);
    }
    auto* gulir = new GulirPas;
    gulir->setFocusPolicy(Qt::NoFocus); // no stop of its own between the fields
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* wadah = new QWidget;
    wadah->setAutoFillBackground(false);
    auto* wl = new QVBoxLayout(wadah);
    wl->setContentsMargins(0, 0, 4, 0);
    wl->setSpacing(0);
    isi_->setSpacing(12);
    isi_->setContentsMargins(0, 0, 0, 0);
    wl->addLayout(isi_);
    wl->addStretch();
    gulir->pasang(wadah);
    gulir->viewport()->setAutoFillBackground(false);
    // Only the holder itself: a bare declaration would reach every widget inside and strip filled buttons of
    // their colour, leaving white text on the sheet.
    wadah->setObjectName(QStringLiteral("wadahPanel"));
    wadah->setStyleSheet(QStringLiteral("QWidget#wadahPanel { background: transparent; }"));
    l->addWidget(gulir, 1);
    l->addWidget(banner_);
    tombol_->addStretch();
    tombol_->setSpacing(8);
    l->addLayout(tombol_);
}

Panel::~Panel()
{
    semuaPanel().removeAll(QPointer<Panel>());
    semuaPanel().removeAll(this);
    if (!tertutup_) {
        tertutup_ = true;
        // Deleted without a close, as a child of its window or page that is being destroyed: the wait is
        // answered as dismissed later, never inside that destruction.
        if (Penanti* p = std::exchange(penanti_, nullptr)) {
            p->hasil_ = {QVariant(), true};
            dalam::lanjutkanSetelahHancur(p->handle_);
        }
        emit kejadian(QVariant(), true);
        emit selesai(QVariant());
    }
}

void Panel::kabari(const Kejadian& k)
{
    if (Penanti* p = std::exchange(penanti_, nullptr)) {
        p->hasil_ = k;
        p->handle_.resume();
    }
}

QPushButton* Panel::tambahTombol(QPushButton* tombol, const QVariant& hasil)
{
    tombol_->addWidget(tombol);
    tombolSemua_ << tombol;
    connect(tombol, &QPushButton::clicked, this, [this, hasil] { tutup(hasil); });
    return tombol;
}

QPushButton* Panel::tambahTombolAksi(QPushButton* tombol)
{
    tombol_->addWidget(tombol);
    tombolSemua_ << tombol;
    connect(tombol, &QPushButton::clicked, this, [this, tombol] {
        if (!sibuk_) {
            const QVariant nilai = tombol->property("kasoraLabel");
            kabari({nilai, false});
            emit kejadian(nilai, false);
        }
    });
    return tombol;
}

void Panel::setError(const std::optional<QString>& error)
{
    banner_->setTeks(error);
    if (tirai_)
        tirai_->tata();
}

void Panel::setSibuk(bool sibuk)
{
    sibuk_ = sibuk;
    for (QPushButton* b : tombolSemua_)
        b->setEnabled(!sibuk);
    // Closed while busy: it goes now, with its cover (a cover left behind would lay out a panel that is gone
    // when its window is resized).
    if (!sibuk && tertutup_) {
        if (tirai_)
            tirai_->deleteLater();
        else
            deleteLater();
    }
}

void Panel::tampil()
{
    if (tirai_) {
        tirai_->show();
        tirai_->raise();
        show();
        // Sizes are known once the content is shown and its layouts have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        tirai_->tata();
    } else {
        resize(std::max(sizeHint().width(), 420), sizeHint().height());
        show();
    }
    activateWindow();
    if (!pernahTampil_) {
        pernahTampil_ = true;
        QWidget* fokus = QApplication::focusWidget();
        for (QWidget* w = fokus; w && !isAncestorOf(w) && w != this; w = w->parentWidget()) {
            pembuka_ << QPointer<QWidget>(w);
            if (w->isWindow())
                break;
        }
    }
    // The keyboard goes into the panel, on the control to start with, so typing goes into its first field and
    // page shortcuts (F5) do not act behind it.
    if (QWidget* w = fokusAwal())
        w->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

QWidget* Panel::fokusAwal() const
{
    auto* diri = const_cast<Panel*>(this);
    if (QWidget* w = fokus_awal::bidangPertama(diri))
        return w;
    // A question without fields starts on its answer, unless that answer deletes or voids.
    if (enter_ == Enter::Tekan)
        if (QPushButton* b = tombolUtama(this, tombolSemua_); b && !b->property(theme::kPropBahaya).toBool())
            return b;
    for (QWidget* w : urutan_tab::urutanTerlihat(diri))
        if (w->isEnabled())
            return w;
    return nullptr;
}

void Panel::kembalikanFokus()
{
    // Back to the control that opened the panel; when it went (its row was decided and removed), to the nearest
    // of its parents still shown, never to whatever control happens to come next.
    for (const QPointer<QWidget>& w : std::as_const(pembuka_))
        if (w && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
}

void Panel::tutup(const QVariant& hasil)
{
    if (tertutup_)
        return;
    tertutup_ = true;
    semuaPanel().removeAll(this);
    // The keyboard goes back before the panel hides, so it never passes through the page's next control.
    const bool adaFokus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    if (adaFokus)
        kembalikanFokus();
    hide();
    if (tirai_)
        tirai_->hide();
    QPointer<Panel> diri(this);
    kabari({hasil, true});
    if (!diri)
        return;
    emit kejadian(hasil, true);
    emit selesai(hasil);
    if (!sibuk_) {
        if (tirai_)
            tirai_->deleteLater();
        else
            deleteLater();
    }
}

QCoro::Task<QVariant> Panel::tunggu()
{
    if (tertutup_)
        co_return QVariant();
    tampil();
    while (true) {
        const Kejadian k = co_await tungguKejadian();
        if (k.tutup)
            co_return k.nilai;
    }
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::c(theme::warna::permukaan));
    if (bentuk_ == Bentuk::Dialog) {
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    } else {
        // A sheet: rounded top corners, square bottom.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        path.addRect(QRectF(0, height() / 2.0, width(), height() / 2.0));
        // The two shapes overlap; with the default odd-even rule the overlap would stay unpainted.
        path.setFillRule(Qt::WindingFill);
        p.drawPath(path.simplified());
    }
}

void Panel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && !sibuk_) {
        tutup(QVariant());
        return;
    }
    // Enter that no field took (a one-line field passes it on; a multi-line field keeps it for a new line)
    // presses the panel's filled button.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const bool tekan =
            enter_ == Enter::Tekan || (enter_ == Enter::Otomatis && fokus_awal::bidangPertama(this) != nullptr);
        // On a button Enter presses that button, as Space does; on a sheet that shows a record it presses none.
        if (auto* fokus = qobject_cast<QPushButton*>(QApplication::focusWidget()); fokus && isAncestorOf(fokus)) {
            if (tekan && !sibuk_ && !e->isAutoRepeat() && fokus->isEnabled())
                fokus->click();
            return;
        }
        if (QPushButton* b = !tekan || sibuk_ || e->isAutoRepeat() ? nullptr : tombolUtama(this, tombolSemua_))
            b->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool Panel::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || o != QApplication::focusWidget() || !isAncestorOf(static_cast<QWidget*>(o)))
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape || (enter && qobject_cast<QPushButton*>(o))) {
        keyPressEvent(k);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

QList<Panel*> panelTerbuka()
{
    QList<Panel*> hasil;
    for (const auto& p : semuaPanel())
        if (p && !p->tertutup())
            hasil << p.data();
    return hasil;
}

QCoro::Task<std::optional<QString>> langsung(std::optional<QString> pesan)
{
    co_return pesan;
}

QCoro::Task<QVariant> tampilkan(Panel* panel)
{
    if (auto j = dalam::ambilJawaban()) {
        panel->tutup(*j);
        co_return *j;
    }
    co_return co_await panel->tunggu();
}

} // namespace dialog_kit
