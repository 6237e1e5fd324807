#include "desktop/penahan_masukan.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <qcorosignal.h>

#include <chrono>

PenahanMasukan::PenahanMasukan(QWidget* jendela, QObject* parent)
    : QObject(parent)
    , jendela_(jendela)
{
    QCoreApplication::instance()->installEventFilter(this);
}

PenahanMasukan::~PenahanMasukan()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool PenahanMasukan::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    if (!jendela_ || !o->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(o);
    return w->window() == jendela_.data();
}

namespace desktop {

namespace {

// Reports the end of the first paint pass of one window.
class PengamatCat final : public QObject {
    Q_OBJECT
public:
    explicit PengamatCat(QWidget* jendela)
        : jendela_(jendela)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // A window that is closed before it is painted is not waited for.
        connect(jendela, &QObject::destroyed, this, &PengamatCat::selesai);
        // A window the system never exposes (minimised, on a hidden desktop) holds start-up back no longer.
        QTimer::singleShot(kBatasTunggu, this, &PengamatCat::selesai);
    }
    ~PengamatCat() override { QCoreApplication::instance()->removeEventFilter(this); }

signals:
    void selesai();

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A window covered by opaque children gets no paint of its own: the first paint of any widget in it
        // counts.
        if (e->type() != QEvent::Paint || sudah_ || !o->isWidgetType() || !jendela_ ||
            static_cast<QWidget*>(o)->window() != jendela_.data())
            return false;
        sudah_ = true;
        // After the whole pass (the other widgets included) has been drawn and flushed.
        QTimer::singleShot(0, this, &PengamatCat::selesai);
        return false;
    }

private:
    static constexpr std::chrono::milliseconds kBatasTunggu{2000};
    QPointer<QWidget> jendela_;
    bool sudah_ = false;
};

} // namespace

QCoro::Task<> tungguCatPertama(QWidget* jendela)
{
    if (!jendela || !jendela->isVisible())
        co_return;
    PengamatCat pengamat(jendela);
    co_await qCoro(&pengamat, &PengamatCat::selesai);
}

} // namespace desktop

#include "penahan_masukan.moc"
