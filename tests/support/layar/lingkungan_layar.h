// The fixture of screen tests: shared services over the test server with a signed-in user, and a window
// whose navigator stacks pages and hands back the value a page closes with; with it the readers and hands every
// screen test uses (message bars, the open dialog, typing, clicking, labels and buttons by name).
// Tests that run the program's own router use layar_rute.h beside it.
#pragma once

#include "contoh_pdf.h"
#include "fixture_antrean.h"

#include "core/layanan.h"
#include "layar/navigator_tes.h"
#include "lingkungan_api.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "tunggu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <qcorosignal.h>

#include <functional>
#include <memory>
#include <vector>

namespace tes_layar {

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

// Runs the event loop until the client has no request in flight.
inline bool tenang(const ApiClient* api, std::chrono::milliseconds batas = std::chrono::seconds(10))
{
    if (!api)
        return true;
    QDeadlineTimer habis(batas);
    while (!habis.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (api->kirimanBerjalan() == 0)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

// The message bars shown now over the window of w, oldest first.
inline QList<MessageBarHost::Bar> bar(QWidget* w)
{
    auto* host = w ? MessageBarHost::dari(w) : nullptr;
    return host ? host->terlihat() : QList<MessageBarHost::Bar>();
}
inline QStringList pesan(QWidget* w)
{
    QStringList out;
    for (const auto& b : bar(w))
        out << b.teks;
    return out;
}
inline QList<QColor> warnaPesan(QWidget* w)
{
    QList<QColor> out;
    for (const auto& b : bar(w))
        out << b.warna;
    return out;
}
// Takes every message bar away, closes the open dialogs and forgets the answers scripted for them.
inline void bereskan(QWidget* w)
{
    dialog_kit::bersihkanJawaban();
    for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
        p->tutup(QVariant());
    if (auto* host = w ? MessageBarHost::dari(w) : nullptr)
        host->bersihkan();
}

// Readers and hands of a screen test: the open dialog, typing, clicking, labels and buttons by name.
struct Alat {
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
    // Replaces the text of a field as typed keys.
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
    // Presses the save button of the open dialog.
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
    // The button inside w with that object name.
    template <class T = QAbstractButton> static T* tombol(const QWidget* w, const QString& nama)
    {
        return w ? w->findChild<T*>(nama) : nullptr;
    }
};

} // namespace tes_layar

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
        // A push resumes on a queued signal once its page is popped: a page popped just before the end must hand
        // back its value while the screen that awaits it still stands, or that wait is never ended.
        QCoreApplication::sendPostedEvents(nav.get(), QEvent::MetaCall);
        tes_layar::bereskan(jendela.get());
        jendela.reset();
        nav.reset();
        tenang();
    }

    // Runs the event loop until the client has no request in flight.
    bool tenang(std::chrono::milliseconds batas = std::chrono::seconds(10)) const
    {
        return tes_layar::tenang(env.api.get(), batas);
    }

    void buka(const QString& path)
    {
        nav->go(path);
        jendela->show();
    }
    QStringList pesan() const { return tes_layar::pesan(jendela.get()); }
    QList<QColor> warnaPesan() const { return tes_layar::warnaPesan(jendela.get()); }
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

// A one-page PDF with one line of text.
inline QByteArray pdf(const QString& teks = QStringLiteral("INVOICE"))
{
    return tes::pdfSekali(QStringLiteral("layar:") + teks, [&teks](QPdfWriter& w) {
        QPainter p(&w);
        p.drawText(QPointF(60, 80), teks);
    });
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
