// The fixture of screen tests: shared services over the test server with a signed-in user, and a window
// whose navigator stacks pages and hands back the value a page closes with.
#pragma once

#include "fixture_antrean.h"

#include "core/layanan.h"
#include "lingkungan_api.h"
#include "shared/navigasi.h"
#include "shared/theme.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/message_bar.h"
#include "tunggu.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QNetworkReply>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <qcorosignal.h>

#include <functional>
#include <memory>
#include <vector>

// Pages stacked the way the program's router keeps them; push answers the value the page pops with.
class NavigatorTes final : public Navigator {
    Q_OBJECT
public:
    using Pembuat = std::function<QWidget*(const QString& path, const Json& extra)>;

    explicit NavigatorTes(QStackedWidget* layar)
        : layar_(layar)
    {
        navigasi::pasang(layar_, this);
    }

    // Pages whose path begins with awalan.
    void daftar(const QString& awalan, Pembuat p) { pembuat_.emplace_back(awalan, std::move(p)); }
    QStringList riwayat; // "push <path>" / "go <path>" / "pop"
    Json extraTerakhir;

    void go(const QString& path) override
    {
        riwayat << QStringLiteral("go ") + path;
        while (!tumpukan_.empty())
            tutupAtas(Json());
        tambah(path, Json());
    }
    QCoro::Task<Json> push(QString path, Json extra) override
    {
        riwayat << QStringLiteral("push ") + path;
        extraTerakhir = extra;
        QWidget* w = tambah(path, extra);
        while (true) {
            QWidget* ditutup = co_await qCoro(this, &NavigatorTes::halamanDitutup);
            if (ditutup == w)
                co_return hasil_.take(w);
        }
    }
    void pop(Json nilai) override
    {
        riwayat << QStringLiteral("pop");
        if (tumpukan_.size() < 2)
            return;
        tutupAtas(std::move(nilai));
    }
    QString lokasi() const override { return tumpukan_.empty() ? QStringLiteral("/") : tumpukan_.back().first; }
    bool bisaPop() const override { return tumpukan_.size() > 1; }
    QWidget* halamanAtas() const { return tumpukan_.empty() ? nullptr : tumpukan_.back().second.data(); }
    int kedalaman() const { return static_cast<int>(tumpukan_.size()); }

signals:
    void halamanDitutup(QWidget* w);

private:
    QWidget* tambah(const QString& path, const Json& extra)
    {
        QWidget* w = nullptr;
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
    void tutupAtas(Json nilai)
    {
        QPointer<QWidget> w = tumpukan_.back().second;
        tumpukan_.pop_back();
        if (!tumpukan_.empty())
            layar_->setCurrentWidget(tumpukan_.back().second);
        hasil_.insert(w.data(), std::move(nilai));
        emit halamanDitutup(w.data());
        if (w)
            w->deleteLater();
        emit lokasiBerubah(lokasi());
    }

    QStackedWidget* layar_;
    std::vector<std::pair<QString, Pembuat>> pembuat_;
    std::vector<std::pair<QString, QPointer<QWidget>>> tumpukan_;
    QHash<QWidget*, Json> hasil_;
};

struct LingkunganLayar : LingkunganLayanan {
    explicit LingkunganLayar(QSize ukuran = QSize(1200, 900))
    {
        dialog_kit::bersihkanJawaban();
        jendela = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(jendela.get());
        l->setContentsMargins(0, 0, 0, 0);
        layar = new QStackedWidget;
        l->addWidget(layar);
        nav = std::make_unique<NavigatorTes>(layar);
        jendela->resize(ukuran);
    }
    ~LingkunganLayar()
    {
        dialog_kit::bersihkanJawaban();
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
        if (auto* host = MessageBarHost::dari(jendela.get()))
            host->bersihkan();
        jendela.reset();
        nav.reset();
        tenang();
    }

    // Runs the event loop until the client has no request in flight.
    bool tenang(std::chrono::milliseconds batas = std::chrono::seconds(10)) const
    {
        if (!env.api)
            return true;
        QDeadlineTimer habis(batas);
        while (!habis.hasExpired()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (env.api->findChildren<QNetworkReply*>().isEmpty())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

    void buka(const QString& path)
    {
        nav->go(path);
        jendela->show();
    }
    QStringList pesan() const
    {
        QStringList out;
        if (auto* host = MessageBarHost::dari(jendela.get()))
            for (const auto& b : host->terlihat())
                out << b.teks;
        return out;
    }
    QList<QColor> warnaPesan() const
    {
        QList<QColor> out;
        if (auto* host = MessageBarHost::dari(jendela.get()))
            for (const auto& b : host->terlihat())
                out << b.warna;
        return out;
    }
    // The bodies the server received for an action, oldest first.
    QList<Json> body(const QString& aksi) const
    {
        QList<Json> out;
        for (const auto& p : env.server.permintaanAksi(aksi))
            out << json::parse(p.isi).value_or(Json());
        return out;
    }

    std::unique_ptr<QWidget> jendela;
    QStackedWidget* layar = nullptr;
    std::unique_ptr<NavigatorTes> nav;
};

namespace tes_layar {

inline Json parse(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// A one-page PDF with one line of text.
inline QByteArray pdf(const QString& teks = QStringLiteral("INVOICE"))
{
    QByteArray isi;
    QBuffer buf(&isi);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&buf);
        QPainter p(&w);
        p.drawText(QPointF(60, 80), teks);
    }
    return isi;
}

// The texts of every label under w that is shown.
inline QStringList teksTerlihat(const QWidget* w)
{
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text();
    return out;
}

// The texts of every button under w that is shown.
inline QStringList tombolTerlihat(const QWidget* w)
{
    QStringList out;
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisibleTo(w) && !b->text().isEmpty())
            out << b->text();
    return out;
}

// The one dialog open now, or nullptr.
inline dialog_kit::Panel* panelSatu()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.size() == 1 ? p.front() : nullptr;
}

// The button of the open dialog that reads teks, or nullptr.
inline QPushButton* tombolPanel(const QString& teks)
{
    dialog_kit::Panel* p = panelSatu();
    if (!p)
        return nullptr;
    for (QPushButton* b : p->findChildren<QPushButton*>())
        if (b->text() == teks && b->isVisible())
            return b;
    return nullptr;
}

// The text of the open dialog's error banner ("" when none is shown).
inline QString galatPanel()
{
    dialog_kit::Panel* p = panelSatu();
    return p ? p->banner()->teks() : QString();
}

} // namespace tes_layar
