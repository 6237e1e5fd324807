// Start-up helpers around the first paint of the window: waiting for it, and holding the user's input back
// until the rest of start-up has finished.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

// While it lives, no key, pointer, wheel or touch input reaches any widget of the window: the page is painted
// but cannot be used yet. Other windows of the program are not touched.
class PenahanMasukan final : public QObject {
    Q_OBJECT
public:
    explicit PenahanMasukan(QWidget* jendela, QObject* parent = nullptr);
    ~PenahanMasukan() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> jendela_;
};

namespace desktop {
// Completes once the window (or anything inside it) has been painted and that paint pass has ended; at once
// when the window is not visible (started in the tray) or is gone meanwhile.
QCoro::Task<> tungguCatPertama(QWidget* jendela);
} // namespace desktop
