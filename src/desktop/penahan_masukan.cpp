#include "desktop/penahan_masukan.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <utility>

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

// Reports the end of the first paint pass of one window by resuming the coroutine that waits for it right there,
// in the turn of the event loop that ends the pass: a queued resume would wait until the window system's events
// that came meanwhile were handled, tens of milliseconds under a real X server. Made on the heap and let go by
// itself once done, so that the waiting coroutine may finish (and drop its wait) inside the resume.
class PengamatCat final : public QObject {
public:
    explicit PengamatCat(QWidget* jendela)
        : jendela_(jendela)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // A window that is closed before it is painted is not waited for.
        connect(jendela, &QObject::destroyed, this, &PengamatCat::selesai, Qt::QueuedConnection);
        // A window the system never exposes (minimised, on a hidden desktop) holds start-up back no longer.
        QTimer::singleShot(kBatasTunggu, this, &PengamatCat::selesai);
    }
    ~PengamatCat() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool sudahSelesai() const { return selesai_; }
    void tunggu(std::coroutine_handle<> lanjut) { lanjut_ = lanjut; }
    void lupakan() { lanjut_ = {}; }

    void selesai()
    {
        if (selesai_)
            return;
        selesai_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
        if (std::coroutine_handle<> h = std::exchange(lanjut_, {}))
            h.resume();
    }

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
    std::coroutine_handle<> lanjut_;
    bool sudah_ = false;
    bool selesai_ = false;
};

// The wait in the coroutine's frame; a coroutine dropped while it waits is not resumed.
struct TungguCat {
    QPointer<PengamatCat> pengamat;
    bool await_ready() const noexcept { return !pengamat || pengamat->sudahSelesai(); }
    void await_suspend(std::coroutine_handle<> h) noexcept { pengamat->tunggu(h); }
    void await_resume() const noexcept {}
    ~TungguCat()
    {
        if (pengamat)
            pengamat->lupakan();
    }
};

} // namespace

QCoro::Task<> tungguCatPertama(QWidget* jendela)
{
    if (!jendela || !jendela->isVisible())
        co_return;
    co_await TungguCat{new PengamatCat(jendela)};
}

} // namespace desktop
