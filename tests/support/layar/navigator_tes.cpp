/*
 * Keeps a stack of pages on a QStackedWidget and logs each navigation. go empties the stack and
 * starts a new one, push adds a page and suspends until it closes, and pop closes the top one. All
 * closing runs through tutupAtas, which leaves the value in hasil_ and emits halamanDitutup for
 * the waiting push.
 */
#include "layar/navigator_tes.h"

#include <QStackedWidget>
#include <QWidget>
#include <qcorosignal.h>

NavigatorTes::NavigatorTes(QStackedWidget* layar)
    : layar_(layar)
{
    navigasi::pasang(layar_, this);
}

void NavigatorTes::go(const QString& path)
{
    riwayat << QStringLiteral("go ") + path;
    // Closing from the top lets each waiting push finish with a default Json; from /a, /b,
    // go("/c") announces /a, /, /c.
    while (!tumpukan_.empty())
        tutupAtas(Json());
    tambah(path, Json());
}

QCoro::Task<Json> NavigatorTes::push(QString path, Json extra)
{
    riwayat << QStringLiteral("push ") + path;
    extraTerakhir = extra;
    QWidget* w = tambah(path, extra);
    while (true) {
        QWidget* ditutup = co_await qCoro(this, &NavigatorTes::halamanDitutup);
        // Every waiting push wakes at any close, so each checks for its own page.
        if (ditutup == w)
            co_return hasil_.take(w);
    }
}

void NavigatorTes::pop(Json nilai)
{
    riwayat << QStringLiteral("pop");
    // The bottom page stays, though the call is already logged.
    if (tumpukan_.size() < 2)
        return;
    tutupAtas(std::move(nilai));
}

QString NavigatorTes::lokasi() const
{
    return tumpukan_.empty() ? QStringLiteral("/") : tumpukan_.back().first;
}

QWidget* NavigatorTes::halamanAtas() const
{
    return tumpukan_.empty() ? nullptr : tumpukan_.back().second.data();
}

QWidget* NavigatorTes::tambah(const QString& path, const Json& extra)
{
    QWidget* w = nullptr;
    if (const auto it = tepat_.constFind(path); it != tepat_.constEnd())
        w = (*it)(extra);
    // The first prefix builder that returns a page wins; a null result lets the next one try.
    for (const auto& [awalan, p] : pembuat_)
        if (!w && path.startsWith(awalan))
            w = p(path, extra);
    if (!w)
        w = new QWidget;
    layar_->addWidget(w);
    layar_->setCurrentWidget(w);
    tumpukan_.emplace_back(path, w);
    emit lokasiBerubah(path);
    return w;
}

void NavigatorTes::tutupAtas(Json nilai)
{
    QPointer<QWidget> w = tumpukan_.back().second;
    tumpukan_.pop_back();
    if (!tumpukan_.empty())
        layar_->setCurrentWidget(tumpukan_.back().second);
    // Stored before the signal, because the resumed push takes it from hasil_.
    hasil_.insert(w.data(), std::move(nilai));
    emit halamanDitutup(w.data());
    if (w)
        w->deleteLater();
    emit lokasiBerubah(lokasi());
}
