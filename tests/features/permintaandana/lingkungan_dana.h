// The fixture of the fund-request and expense screens: shared services over the test server, a real
// encrypted queue box, a signed-in user, and a window whose navigator stacks pages and hands back the value
// a page closes with.
#pragma once

#include "fixture_antrean.h"

#include "tugas_latar.h"

#include "core/antrean/antrean_store.h"
#include "core/layanan.h"
#include "lingkungan_api.h"
#include "platform/secure_store_memori.h"
#include "shared/navigasi.h"
#include "shared/theme.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"
#include "tunggu.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QNetworkReply>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <qcorosignal.h>

#include <functional>
#include <memory>
#include <vector>

// Pages stacked the way the program's router keeps them; push answers the value the page pops with.
class NavigatorDana final : public Navigator {
    Q_OBJECT
public:
    using Pembuat = std::function<QWidget*(const Json& extra)>;

    explicit NavigatorDana(QStackedWidget* layar)
        : layar_(layar)
    {
        navigasi::pasang(layar_, this);
    }

    void daftar(const QString& path, Pembuat p) { pembuat_.insert(path, std::move(p)); }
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
            QWidget* ditutup = co_await qCoro(this, &NavigatorDana::halamanDitutup);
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

signals:
    void halamanDitutup(QWidget* w);

private:
    QWidget* tambah(const QString& path, const Json& extra)
    {
        const auto it = pembuat_.constFind(path);
        QWidget* w = it != pembuat_.constEnd() ? (*it)(extra) : new QWidget;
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
    QHash<QString, Pembuat> pembuat_;
    std::vector<std::pair<QString, QPointer<QWidget>>> tumpukan_;
    QHash<QWidget*, Json> hasil_;
};

struct LingkunganDana : LingkunganLayanan {
    LingkunganDana(QSize ukuran = QSize(1200, 900))
    {
        dialog_kit::bersihkanJawaban();

        jendela = std::make_unique<QWidget>();
        jendela->setObjectName(QStringLiteral("jendelaDana"));
        auto* l = new QVBoxLayout(jendela.get());
        l->setContentsMargins(0, 0, 0, 0);
        layar = new QStackedWidget;
        l->addWidget(layar);
        nav = std::make_unique<NavigatorDana>(layar);
        jendela->resize(ukuran);
    }
    ~LingkunganDana()
    {
        dialog_kit::bersihkanJawaban();
        if (auto* host = MessageBarHost::dari(jendela.get()))
            host->bersihkan();
        jendela.reset();
        nav.reset();
        // Requests the closed screens started still finish before the client goes.
        tenang();
    }

    // Runs the event loop until the client has no request in flight (the test server answers at once).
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

    // Opens a page as the first one and shows the window.
    void buka(const QString& path)
    {
        nav->go(path);
        jendela->show();
    }
    // The texts of the message bars shown now.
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
    // A small JPEG file in the test's home.
    QString foto(const QString& nama, QColor warna = Qt::red) const
    {
        const QString path = QDir(env.rumah.akar()).filePath(nama);
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(warna);
        img.save(path, "JPG");
        return path;
    }
    // The simple picture of a folder with the screens, for the eye.
    bool simpanGambar(QWidget* w, const QString& nama) const
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
        QDir().mkpath(folder);
        return w->grab().save(folder + QLatin1Char('/') + nama + QStringLiteral(".png"));
    }

    std::unique_ptr<QWidget> jendela;
    QStackedWidget* layar = nullptr;
    std::unique_ptr<NavigatorDana> nav;
};

namespace tes_dana {

// A PDF of n pages with a line of text on each, as Base64 text.
inline std::string pdfBase64(int halaman = 1)
{
    QByteArray pdf;
    QBuffer buf(&pdf);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&buf);
        w.setResolution(96);
        QPainter p(&w);
        for (int i = 0; i < halaman; ++i) {
            if (i > 0)
                w.newPage();
            QFont f = p.font();
            f.setPixelSize(22);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QPointF(60, 80), QStringLiteral("PERMINTAAN DANA MINGGUAN"));
            f.setPixelSize(13);
            f.setBold(false);
            p.setFont(f);
            p.drawText(QPointF(60, 110), QStringLiteral("Halaman %1").arg(i + 1));
            for (int r = 0; r < 6; ++r) {
                p.drawRect(QRectF(60, 140 + r * 28, 600, 28));
                p.drawText(QPointF(70, 160 + r * 28),
                           r == 0 ? QStringLiteral("Keterangan") : QStringLiteral("Rincian %1").arg(r));
                p.drawText(QPointF(520, 160 + r * 28),
                           r == 0 ? QStringLiteral("Nominal") : QStringLiteral("Rp%1.000").arg(r * 125));
            }
        }
    }
    return pdf.toBase64().toStdString();
}

inline void pasangTema()
{
    theme::pasang(*qApp, theme::buildQorTheme());
}

} // namespace tes_dana

namespace tes_dana {
using tes::Janji;
using tes::mulai;
using tes::mulaiVoid;
} // namespace tes_dana
