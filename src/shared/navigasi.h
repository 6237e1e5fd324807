// How screens move between pages: an abstract navigator that any screen widget can find.
#pragma once

#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

class QWidget;

class Navigator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Navigator() override = default;

    // Replaces the whole stack with the page at path.
    virtual void go(const QString& path) = 0;
    // Puts the page at path on top; resolves with the value the page pops with
    // (null when it is popped without one or leaves the stack otherwise).
    virtual QCoro::Task<Json> push(QString path, Json extra = nullptr) = 0;
    // Closes the topmost page and hands nilai to whoever pushed it.
    virtual void pop(Json nilai = nullptr) = 0;
    // The location of the topmost page; "/" when there is none.
    virtual QString lokasi() const = 0;
    // True when there is a page under the topmost one to go back to.
    virtual bool bisaPop() const = 0;

signals:
    void lokasiBerubah(const QString& lokasi);
};

namespace navigasi {
// The navigator that shows w (found by walking up its parents); nullptr when w is not inside one.
Navigator* dari(const QWidget* w);
// Marks host (and so everything inside it) as shown by nav.
void pasang(QWidget* host, Navigator* nav);
} // namespace navigasi
