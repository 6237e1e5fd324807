// What reaches the shell from outside its pages: the tray menu, closing the window, the notifications it
// posts, the program's shortcuts, and the key and pointer activity that restarts the idle timer.
#include "desktop/desktop_shell.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/fokus_awal.h"
#include "shared/widgets/urutan_tab.h"

#include "desktop/desktop.h"
#include "desktop/jendela_utama.h"
#include "desktop/tray.h"
#include "platform/desktop_notifications.h"
#include "platform/startup_entry.h"
#include "shared/navigasi.h"

#include <QKeyEvent>
#include <QPointer>
#include <QUuid>

void DesktopShell::susunMenuTray()
{
    startupTercentang_ = desktop_.startup().ada();
    using J = ItemMenuTray::Jenis;
    desktop_.tray().setMenu({
        {QStringLiteral("buka"), QStringLiteral("Buka Kasora"), J::Biasa, false},
        {QStringLiteral("pesan"), QStringLiteral("Pesan"), J::Biasa, false},
        {QString(), QString(), J::Pemisah, false},
        {QStringLiteral("kunci"), QStringLiteral("Kunci sekarang"), J::Biasa, false},
        {QStringLiteral("startup"), QStringLiteral("Jalan saat Windows mulai"), J::Centang, startupTercentang_},
        {QStringLiteral("update"), QStringLiteral("Cek versi baru"), J::Biasa, false},
        {QString(), QString(), J::Pemisah, false},
        {QStringLiteral("keluar"), QStringLiteral("Keluar"), J::Biasa, false},
    });
}

QCoro::Task<> DesktopShell::onTrayMenuItemClick(QString kunci)
{
    QPointer<DesktopShell> self(this);
    if (kunci == QLatin1String("buka")) {
        tampilkan();
    } else if (kunci == QLatin1String("pesan")) {
        tampilkan(QStringLiteral("/pesan"));
    } else if (kunci == QLatin1String("kunci")) {
        this->kunci();
        tampilkan();
    } else if (kunci == QLatin1String("startup")) {
        if (startupTercentang_)
            desktop_.startup().hapus();
        else
            desktop_.startup().buat();
        susunMenuTray();
    } else if (kunci == QLatin1String("update")) {
        tampilkan();
        co_await cekVersiBaru(false);
    } else if (kunci == QLatin1String("keluar")) {
        desktop_.akhiri();
    }
    Q_UNUSED(self)
}

void DesktopShell::onWindowClose()
{
    // Hidden without a tray icon the program would run on with no way back: closing quits instead.
    if (!desktop_.tray().tersedia()) {
        desktop_.akhiri();
        return;
    }
    if (JendelaUtama* w = desktop_.jendela())
        w->hide();
    if (sudahDiberitahuTutup_)
        return;
    sudahDiberitahuTutup_ = true;
    notif(QStringLiteral("Kasora masih berjalan"),
          QStringLiteral("Klik ikon di pojok kanan bawah untuk membuka. Pilih Keluar di menu ikon untuk menutup."));
}

void DesktopShell::notif(const QString& judul, const QString& isi, const QString& rute)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ruteNotif_.insert(id, rute);
    desktop_.notifikasi().tampilkan(id, judul, isi);
}

bool DesktopShell::jalankanPintasan(int key)
{
    switch (key) {
    case Qt::Key_N:
        if (sudahMasuk() && !layarKunciTampak())
            nav_.push(QStringLiteral("/request-create"));
        return true;
    case Qt::Key_M:
        if (sudahMasuk() && !layarKunciTampak())
            nav_.push(QStringLiteral("/pesan"));
        return true;
    case Qt::Key_H:
        if (sudahMasuk() && !layarKunciTampak())
            nav_.go(QStringLiteral("/dashboard"));
        return true;
    case Qt::Key_L:
        kunci();
        return true;
    case Qt::Key_F6:
        // From the side menu (or anywhere in the shell) straight to the page's first field, or its first control
        // when it has no field.
        if (!layarKunciTampak() && kolom_) {
            QWidget* w = fokus_awal::bidangPertama(kolom_);
            if (!w)
                for (QWidget* x : urutan_tab::urutanTerlihat(kolom_))
                    if (x->isEnabled()) {
                        w = x;
                        break;
                    }
            if (w)
                w->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    default:
        return false;
    }
}

bool DesktopShell::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::MouseButtonPress &&
        t != QEvent::MouseButtonDblClick && t != QEvent::Wheel && t != QEvent::TouchBegin)
        return false;
    // Widgets of any window of the program: the main window, its dialogs and sheets, the other windows.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return false;

    if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mod = ke->modifiers() & ~Qt::KeypadModifier;
        const int key = ke->key();
        // Ctrl+L locks from every window; the three others act only with the focus inside the shell.
        const bool diShell = w == this || isAncestorOf(w);
        const bool pintasan =
            (mod == Qt::ControlModifier &&
             (key == Qt::Key_L || (diShell && (key == Qt::Key_N || key == Qt::Key_M || key == Qt::Key_H)))) ||
            (mod == Qt::NoModifier && key == Qt::Key_F6 && diShell && dialog_kit::panelTerbuka().isEmpty());
        if (t == QEvent::ShortcutOverride) {
            // Claim our keys before any page shortcut or text field does.
            if (pintasan) {
                e->accept();
                return true;
            }
            return false;
        }
        mulaiTimerDiam();
        if (pintasan && !ke->isAutoRepeat())
            return jalankanPintasan(key);
        return false;
    }

    // Pointer presses and wheel turns anywhere in the program; movement alone does not count.
    mulaiTimerDiam();
    return false;
}
