// The fixture of the PnL screens' tests: shared services over the test server with a signed-in user, the program's
// own router over its route table (so pushes and pops run as in the program), and small readers of what the user
// sees: message bars, the open dialog, labels and buttons by name.
#pragma once

#include "app/router.h"
#include "app/rute.h"
#include "core/izin.h"
#include "fixture_antrean.h"
#include "shared/theme.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace tes_pnl {

inline Json parse(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

inline Json parse(const QString& s)
{
    return json::parse(s.toStdString()).value_or(Json());
}

inline QString teks(const Json& j)
{
    return QString::fromStdString(json::dump(j));
}

struct Layar {
    Layar()
    {
        dialog_kit::bersihkanJawaban();
        theme::pasang(*qApp, theme::buildQorTheme());
    }
    ~Layar()
    {
        dialog_kit::bersihkanJawaban();
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
        if (router)
            if (auto* host = MessageBarHost::dari(router->tampilan()))
                host->bersihkan();
        router.reset();
        tenang();
    }
    bool siap() const { return l.siap(); }

    void izin(const QStringList& kunci) { l.layanan->izin().setKunci(kunci); }

    // Opens the program's router at a path, in a window of its own.
    void buka(const QString& path, QSize ukuran = QSize(1000, 1400))
    {
        router = std::make_unique<Router>(
            rute::daftar(*l.layanan), [](const QString& p) { return p; }, path);
        router->tampilan()->resize(ukuran);
        router->tampilan()->show();
    }
    template <class T> T* atas() const { return router ? qobject_cast<T*>(router->halamanAtas()) : nullptr; }

    void setel(const QString& aksi, const Json& reply, std::chrono::milliseconds tunda = {})
    {
        l.env.server.setel(aksi, TestServer::Balasan::json(reply).denganTunda(tunda));
    }
    void setel(const QString& aksi, const char* reply) { setel(aksi, parse(reply)); }
    int jumlah(const QString& aksi) const { return l.env.server.jumlah(aksi); }
    QString body(const QString& aksi, int i = 0) const
    {
        const auto p = l.env.server.permintaanAksi(aksi);
        return i < p.size() ? teks(p.at(i).json()) : QString();
    }

    QStringList pesan() const
    {
        QStringList out;
        if (auto* host = router ? MessageBarHost::dari(router->tampilan()) : nullptr)
            for (const auto& b : host->terlihat())
                out << b.teks;
        return out;
    }
    QString pesanTerakhir() const
    {
        const QStringList p = pesan();
        return p.isEmpty() ? QString() : p.back();
    }
    QColor warnaTerakhir() const
    {
        auto* host = router ? MessageBarHost::dari(router->tampilan()) : nullptr;
        if (!host || host->terlihat().isEmpty())
            return {};
        return host->terlihat().back().warna;
    }

    // The dialog or sheet open now (the newest), or nullptr.
    static dialog_kit::Panel* panel()
    {
        const auto p = dialog_kit::panelTerbuka();
        return p.isEmpty() ? nullptr : p.back();
    }
    static QString judulPanel()
    {
        auto* p = panel();
        auto* j = p ? p->findChild<QLabel*>(QStringLiteral("dialogJudul")) : nullptr;
        return j ? j->text() : QString();
    }
    static void ketik(KolomTeks* k, const QString& isi)
    {
        QWidget* e = k->editor();
        if (auto* le = qobject_cast<QLineEdit*>(e)) {
            le->selectAll();
            QTest::keyClick(le, Qt::Key_Backspace);
            QTest::keyClicks(le, isi);
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(e)) {
            pe->selectAll();
            QTest::keyClick(pe, Qt::Key_Backspace);
            QTest::keyClicks(pe, isi);
        }
    }
    static void klik(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void simpanPanel()
    {
        if (auto* p = panel())
            klik(p->findChild<QPushButton*>(QStringLiteral("tombolSimpan")));
    }
    // Every non-empty label text inside w.
    static QStringList label(const QWidget* w)
    {
        QStringList out;
        if (w)
            for (QLabel* b : w->findChildren<QLabel*>())
                if (!b->text().isEmpty())
                    out << b->text();
        return out;
    }
    // The buttons inside w with that object name.
    template <class T = QAbstractButton> static T* tombol(const QWidget* w, const QString& nama)
    {
        return w ? w->findChild<T*>(nama) : nullptr;
    }

    // Runs the event loop until the client has no request in flight.
    bool tenang(std::chrono::milliseconds batas = std::chrono::seconds(10)) const
    {
        if (!l.env.api)
            return true;
        QDeadlineTimer habis(batas);
        while (!habis.hasExpired()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (l.env.api->findChildren<QNetworkReply*>().isEmpty())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

    LingkunganLayanan l;
    std::unique_ptr<Router> router;
};

} // namespace tes_pnl
