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
// itself once done, so that the waiting coroutine may finish (and drop its wait) inside the resume; a child of the
// window, so that it never outlives the window (nor the application, whose filters it leaves when destroyed).
class PengamatCat final : public QObject {
public:
    explicit PengamatCat(QWidget* jendela)
        : QObject(jendela)
        , jendela_(jendela)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // A window the system never exposes (minimised, on a hidden desktop) holds start-up back no longer.
        QTimer::singleShot(kBatasTunggu, this, &PengamatCat::selesai);
    }
    ~PengamatCat() override
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (app)
            app->removeEventFilter(this);
        // Destroyed with a window closed before it was painted: the wait ends, in the next turn (not inside the
        // window's destruction).
        if (std::coroutine_handle<> h = std::exchange(lanjut_, {}); h && app)
            QMetaObject::invokeMethod(
                app, [h] { h.resume(); }, Qt::QueuedConnection);
    }

    bool sudahSelesai() const { return selesai_; }
    void tunggu(std::coroutine_handle<> lanjut) { lanjut_ = lanjut; }
    void lupakan() { lanjut_ = {}; }

    void selesai()
    {
        if (selesai_)
            return;
        selesai_ = true;
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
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
    // A named wait, not a temporary: g++ 12 destroyed the temporary of this co_await twice (a corrupted heap in the
    // release build).
    TungguCat tunggu{new PengamatCat(jendela)};
    co_await tunggu;
}

} // namespace desktop
