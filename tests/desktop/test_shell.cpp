// The desktop shell: docking at 900 pixels, shortcuts, the idle lock and its unlock paths,
// hide-on-close, the tray menu and its actions.
#include "desktop/jendela_utama.h"
#include "desktop/layar_kunci.h"
#include "desktop/verifikasi_sandi.h"
#include "features/menu/menu_samping.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"

#include "shell_fixture.h"
#include "tunggu.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace std::chrono_literals;
using Status = UserVerification::Hasil::Status;

namespace {

// The account check behind the password dialog: "benar" is the password, "rusak" breaks the check itself.
QCoro::Task<user_verification::HasilPam> periksaPalsu(QString, QByteArray sandi)
{
    using S = user_verification::HasilPam::Status;
    // Three outcomes for the dialog to handle: a match unlocks, an error ends the dialog and its
    // text reaches the message bar, and anything else is a wrong password that leaves room for
    // another try.
    if (sandi == "benar")
        co_return user_verification::HasilPam{S::Cocok, 0, {}};
    if (sandi == "rusak")
        co_return user_verification::HasilPam{S::Galat, 28, QStringLiteral("layanan mati")};
    // Any text other than the two above lands here, so the tests may type what they like as a
    // wrong password.
    co_return user_verification::HasilPam{S::Salah, 7, {}};
}

// The real password dialog over the stand-in check, on a machine where the check is always there.
class SandiUji final : public UserVerification {
public:
    // The dialog's parent is looked up through a QPointer each time it is needed, so a window that
    // is gone gives null and not a dangling pointer.
    explicit SandiUji(JendelaUtama* jendela)
        : v_([j = QPointer<JendelaUtama>(jendela)]() -> QWidget* { return j.data(); }, &periksaPalsu)
    {
    }
    QCoro::Task<bool> tersedia() override { co_return true; }
    QCoro::Task<Hasil> verifikasi(QString alasan) override { return v_.verifikasi(std::move(alasan)); }

private:
    VerifikasiSandi v_;
};

DialogSandi* dialogSandi()
{
    // Takes a visible dialog only. One that has been closed but not yet deleted must not be
    // mistaken for the dialog of the next try.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<DialogSandi*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

QDialog* dialogDesktop()
{
    // Finds hidden dialogs too, unlike dialogSandi: the lock hides this one, and a test waits for
    // it to be gone altogether.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == QStringLiteral("dialogDesktop"))
            return d;
    }
    return nullptr;
}

QCoro::Task<std::optional<QString>> simpanBerhasil(int* jumlah)
{
    ++*jumlah;
    // No error text means that saving worked, so the form closes and its task gives true.
    co_return std::nullopt;
}

// A sheet with one text field, as a feature's form would open it; answers the field.
QLineEdit* bukaLembar(ShellFixture& f, int* simpan, std::optional<QCoro::Task<bool>>& tugas)
{
    auto* isian = new QLineEdit;
    isian->setObjectName(QStringLiteral("isianLembar"));
    // The form stays open after this function returns. Its task is kept in the caller's tugas, to
    // be awaited once the test has answered the sheet; awaiting it earlier would wait for an
    // answer that nobody gives.
    tugas.emplace(dialog_kit::jalankanForm(
        f.isian(), QStringLiteral("Catatan"), isian, [simpan] { return simpanBerhasil(simpan); },
        dialog_kit::Bentuk::Lembar));
    return isian;
}

bool diLayarKunci(ShellFixture& f, const QPoint& diJendela)
{
    // childAt gives the topmost visible widget at the point, or null outside the window. It
    // therefore tells what the user would hit there, not merely whether the lock screen exists.
    QWidget* w = f.jendela()->childAt(diJendela);
    return w && (w == f.shell->layarKunci() || f.shell->layarKunci()->isAncestorOf(w));
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

    // With KASORA_GAMBAR_KUNCI set (a run on a real display), the whole screen is saved there.
    static void simpanLayar(ShellFixture& f)
    {
        // Without the variable this does nothing, so an ordinary run needs no real display.
        const QString path = qEnvironmentVariable("KASORA_GAMBAR_KUNCI");
        if (path.isEmpty())
            return;
        f.jendela()->raise();
        f.jendela()->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(f.jendela()));
        f.jendela()->repaint();
        QCoreApplication::processEvents();
        // Window 0 stands for the whole screen, so other windows showing beside or above the lock
        // would be in the picture too.
        QVERIFY(f.jendela()->screen()->grabWindow(0).save(path));
    }

private slots:
    void tataLetakDiBatas900_data()
    {
        QTest::addColumn<bool>("masuk");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<int>("lebarHalaman");
        QTest::newRow("899 masuk") << true << 899 << false << 899;
        // 265 is the 264-pixel menu and its one-pixel line, which leaves 635 for the page at the
        // narrowest docked width.
        QTest::newRow("900 masuk") << true << 900 << true << 900 - 265;
        // The menu leaves 1335, but the page stops growing at 1100.
        QTest::newRow("1600 masuk") << true << 1600 << true << 1100;
        // Signed out there is no docked menu at any width, and the page gets the full width
        // without the cap.
        QTest::newRow("1600 keluar") << false << 1600 << false << 1600;
    }
    void tataLetakDiBatas900()
    {
        QFETCH(bool, masuk);
        QFETCH(int, lebar);
        QFETCH(bool, docked);
        QFETCH(int, lebarHalaman);
        ShellFixture f(masuk);
        f.jendela()->show();
        f.jendela()->resize(lebar, 800);
        // Waits because the new size reaches the shell through events. The layout checks below
        // would otherwise read the old one.
        QTRY_COMPARE(f.shell->width(), lebar);
        QCOMPARE(f.shell->docked(), docked);
        QCOMPARE(f.shell->menuDocked()->isVisible(), docked);
        // A page asks this to learn whether the menu already stands beside it, so the answer has
        // to agree with the shell's own.
        QCOMPARE(MenuSampingAktif::di(f.kolom), docked);
        QCOMPARE(f.kolom->width(), lebarHalaman);
        if (docked) {
            // Beside the 264-pixel menu and its line, centred in the rest.
            const int x = f.kolom->mapTo(f.shell.data(), QPoint(0, 0)).x();
            // At 1600 this is 265 + (1335 - 1100) / 2 = 382 in whole pixels. At 900 nothing is
            // left over and the page starts right at 265.
            QCOMPARE(x, 265 + (lebar - 265 - lebarHalaman) / 2);
        }
    }

    void dockMengikutiSesi()
    {
        ShellFixture f(false);
        f.jendela()->show();
        f.jendela()->resize(1200, 800);
        QTRY_COMPARE(f.shell->width(), 1200);
        QVERIFY(!f.shell->docked());
        // The width does not change here, only the session. The shell must follow within the call
        // itself, as the next line checks without waiting.
        f.env.masuk();
        QVERIFY(f.shell->docked());
        f.env.session->clear();
        QVERIFY(!f.shell->docked());
        // The page stays in view when the menu goes away.
        QVERIFY(f.isian()->isVisible());
    }

    void menuDockedPergiKeDashboardLaluPush()
    {
        ShellFixture f(false);
        f.env.masuk();
        // An item first goes to the dashboard and then pushes its page, so pages do not pile up
        // and the way back leads to the dashboard. The dashboard item itself needs just the go.
        f.shell->menuDocked()->findChild<QAbstractButton*>(QStringLiteral("menuItem:/pettycash"))->click();
        f.shell->menuDocked()->findChild<QAbstractButton*>(QStringLiteral("menuItem:/dashboard"))->click();
        QCOMPARE(f.nav.langkah, (QStringList{"go /dashboard", "push /pettycash", "go /dashboard"}));
    }

    void pintasan_data()
    {
        QTest::addColumn<bool>("masuk");
        QTest::addColumn<int>("tombol");
        QTest::addColumn<int>("mod");
        QTest::addColumn<QStringList>("langkah");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("ctrl+n") << true << int(Qt::Key_N) << ctrl << QStringList{"push /request-create"};
        QTest::newRow("ctrl+m") << true << int(Qt::Key_M) << ctrl << QStringList{"push /pesan"};
        QTest::newRow("ctrl+h") << true << int(Qt::Key_H) << ctrl << QStringList{"go /dashboard"};
        // Signed out the shortcut does nothing, since there is no user to open the page for.
        QTest::newRow("ctrl+n keluar") << false << int(Qt::Key_N) << ctrl << QStringList{};
        // The modifiers must match exactly: Shift in addition to Ctrl makes it a different key,
        // and so does Alt in its place.
        QTest::newRow("ctrl+shift+n") << true << int(Qt::Key_N) << ctrlShift << QStringList{};
        QTest::newRow("alt+n") << true << int(Qt::Key_N) << int(Qt::AltModifier) << QStringList{};
    }
    void pintasan()
    {
        QFETCH(bool, masuk);
        QFETCH(int, tombol);
        QFETCH(int, mod);
        QFETCH(QStringList, langkah);
        // Signing in after the start leaves the shell unlocked.
        ShellFixture f(false);
        if (masuk)
            f.env.masuk();
        f.jendela()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.jendela()));
        f.isian()->setFocus();
        // Drops anything noted so far, so that the comparison sees the key's own steps.
        f.nav.langkah.clear();
        // Sent to the text field on purpose: the shortcuts must work while the user is typing on
        // the page.
        QTest::keyClick(f.isian(), Qt::Key(tombol), Qt::KeyboardModifiers(mod));
        QCOMPARE(f.nav.langkah, langkah);
    }

    void ctrlLMengunciDanTerkunciHanyaCtrlL()
    {
        ShellFixture f(false);
        f.env.masuk();
        f.jendela()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.jendela()));
        QVERIFY(!f.shell->layarKunciTampak());
        f.isian()->setFocus();
        QTest::keyClick(f.isian(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(f.shell->layarKunciTampak());
        // The page below takes no keys and no pointer; the other shortcuts do nothing.
        QVERIFY(!f.isian()->isEnabled());
        // Sent to the window rather than to the lock screen, to show that a key does not find its
        // way to the field below.
        QTest::keyClick(f.jendela(), Qt::Key_A);
        QTest::keyClick(f.shell->layarKunci(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(f.shell->layarKunci(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(f.isian()->text(), QString());
        QCOMPARE(f.nav.langkah, QStringList{});
        // Clicks where the field lies. The lock screen is above it, so the click must not put the
        // focus there.
        QTest::mouseClick(f.jendela(), Qt::LeftButton, {}, f.isian()->mapTo(f.jendela(), QPoint(5, 5)));
        QVERIFY(!f.isian()->hasFocus());
    }

    void mulaiDenganSesiTersimpanTerkunci()
    {
        // Applied so that the saved picture looks like the real program. The style sheet belongs
        // to the whole application and is taken off again at the end, before other tests run.
        theme::pasangPadaAplikasi();
        // A stored session and a start in the tray: the window is hidden, but the lock is already
        // in place before anyone opens it.
        ShellFixture f(true, true);
        QVERIFY(!f.jendela()->isVisible());
        QVERIFY(f.shell->layarKunciTampak());
        // A left click on the icon brings the window back, and it must come up with the lock
        // showing rather than the page.
        f.tray->klikKiri();
        QVERIFY(f.jendela()->isVisible());
        QVERIFY(f.shell->layarKunci()->isVisible());
        f.jendela()->resize(1200, 800);
        f.jendela()->grab().save(QStringLiteral("layar_kunci.png"));
        // Started locked, the screen says the way out for an account that cannot answer the check: the button
        // it names is there.
        auto* petunjuk = f.shell->layarKunci()->findChild<QLabel*>(QStringLiteral("layarKunciPetunjuk"));
        QVERIFY(petunjuk);
        // In a button's text "&&" stands for one visible "&", while the hint is plain text. Both
        // are brought to the visible form before they are compared.
        const QString keluar =
            f.shell->layarKunci()->tombolKeluar()->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        QVERIFY2(petunjuk->text().contains(keluar), qPrintable(petunjuk->text()));
        qApp->setStyleSheet(QString());
    }

    // The window opens inside the screen's free area (without its panels), whole with its title bar, at
    // 1200 x 800 where that fits; its minimum size fits too.
    void jendelaDiDalamLayar_data()
    {
        QTest::addColumn<QRect>("tersedia");
        QTest::addColumn<QSize>("harap");
        // The frame takes 16 of the width and 40 of the height: 1024 - 16 = 1008 and 600 - 40 =
        // 560.
        QTest::newRow("1024x600") << QRect(0, 0, 1024, 600) << QSize(1008, 560);
        // The width has room for the full 1200. The height is what the panel leaves less the
        // frame: 741 - 40 = 701.
        QTest::newRow("1366x768 dengan panel") << QRect(0, 27, 1366, 741) << QSize(1200, 701);
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1040) << QSize(1200, 800);
        // The free area does not start at 0 here, so a window placed by size alone would open on
        // the wrong screen.
        QTest::newRow("layar kedua") << QRect(1920, 0, 1280, 1024) << QSize(1200, 800);
    }
    void jendelaDiDalamLayar()
    {
        QFETCH(QRect, tersedia);
        QFETCH(QSize, harap);
        const QRect r = desktop::geometriAwal(tersedia);
        QCOMPARE(r.size(), harap);
        // The frame (title bar above, borders around) stays on the free area too.
        QVERIFY2(tersedia.contains(r.adjusted(-8, -32, 8, 8)),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        const QSize minimum = desktop::ukuranMinimum(tersedia);
        QVERIFY(minimum.width() <= r.width() && minimum.height() <= r.height());
        // 420 is the usual minimum width, but it may not exceed the opening width, or a small
        // screen could not hold the window.
        QCOMPARE(minimum.width(), std::min(420, r.width()));
    }

    // The program's icon at every size it offers the window system: the brand square with rounded corners and a
    // white K (stem on the left, arm to the top right, leg to the bottom right, open between them on the right).
    void ikonProgramDiSetiapUkuran()
    {
        const QIcon ikon = desktop::ikonProgram();
        const QList<QSize> ukuran = ikon.availableSizes();
        QVERIFY(!ukuran.isEmpty());
        const QColor merek = theme::c(theme::warna::primer);
        for (const QSize& s : ukuran) {
            // Converted to a format with plain alpha, so that the colours read below do not depend
            // on how the icon stores its pixels.
            const QImage g = ikon.pixmap(s).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(g.size(), s);
            const int u = s.width();
            // Takes a point as fractions of the side, so one set of points serves each size: 0.5
            // is pixel 32 at 64 and pixel 8 at 16.
            auto di = [&](qreal x, qreal y) {
                return g.pixelColor(int(x * u), int(y * u));
            };
            auto putih = [&](qreal x, qreal y) {
                return di(x, y).lightness() > 200;
            };
            auto latar = [&](qreal x, qreal y) {
                const QColor c = di(x, y);
                // Adds up the differences of the three channels and allows less than 60, which
                // leaves room for smoothing at the edges. The point must also be fully opaque.
                return std::abs(c.red() - merek.red()) + std::abs(c.green() - merek.green()) +
                               std::abs(c.blue() - merek.blue()) <
                           60 &&
                       c.alpha() == 255;
            };
            // Kept in a variable because nama points into its bytes. It names the size in a
            // failure message.
            const QByteArray ukuranTeks = QByteArray::number(u);
            const char* nama = ukuranTeks.constData();
            QVERIFY2(di(0, 0).alpha() < 128, nama); // rounded corner
            QVERIFY2(latar(0.12, 0.5) && latar(0.5, 0.12) && latar(0.5, 0.85), nama);
            QVERIFY2(putih(0.36, 0.5), nama); // stem
            QVERIFY2(putih(0.6, 0.3), nama);  // arm
            QVERIFY2(putih(0.62, 0.7), nama); // leg
            QVERIFY2(latar(0.72, 0.5), nama); // open between them on the right
        }
    }

    void tanpaSesiTidakTerkunciLaluTetapTerbuka()
    {
        ShellFixture f(false);
        QVERIFY(f.jendela()->isVisible());
        QVERIFY(!f.shell->terkunci());
        f.env.masuk();
        QVERIFY(!f.shell->layarKunciTampak());
    }

    void kunciSaatDiam()
    {
        ShellFixture f(false);
        // Signed out: the idle time passes without a lock.
        f.jam->majukan(600s);
        QVERIFY(!f.shell->terkunci());
        f.env.masuk();
        // Starts the wait anew at the clock's present time, so the 600 seconds that passed while
        // signed out do not count.
        f.shell->mulaiTimerDiam();
        // One second short of the 600 that lock.
        f.jam->majukan(599s);
        QVERIFY(!f.shell->terkunci());
        // A key press, a pointer press and a wheel turn each start the wait again; movement does not.
        QTest::keyClick(f.isian(), Qt::Key_A);
        // 599 + 599 is far beyond 600, so the shell can be open here only if the key press
        // restarted the wait. The same holds for each step that follows.
        f.jam->majukan(599s);
        QVERIFY(!f.shell->terkunci());
        QTest::mousePress(f.isian(), Qt::LeftButton);
        QTest::mouseRelease(f.isian(), Qt::LeftButton);
        f.jam->majukan(599s);
        QVERIFY(!f.shell->terkunci());
        // Built by hand and sent straight to the field; the 120 is one notch of an ordinary wheel.
        QWheelEvent roda(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.isian(), &roda);
        f.jam->majukan(599s);
        QVERIFY(!f.shell->terkunci());
        // 599 seconds have already passed since the wheel turn. If movement counted, the one
        // second that follows would not reach 600 and the lock would stay away.
        QTest::mouseMove(f.isian(), QPoint(3, 3));
        f.jam->majukan(1s);
        QVERIFY(f.shell->layarKunciTampak());
    }

    void bukaKunci_data()
    {
        QTest::addColumn<bool>("tersedia");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("tetapTerkunci");
        QTest::addColumn<bool>("tetapMasuk");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("berhasil") << true << int(Status::Berhasil) << false << true << QString();
        // Cancelling and failing keep the lock and the session and show nothing: the user can
        // simply try again.
        QTest::newRow("batal") << true << int(Status::Batal) << true << true << QString();
        QTest::newRow("gagal") << true << int(Status::Gagal) << true << true << QString();
        // An error of the check itself is shown, with the platform's text after the fixed prefix.
        QTest::newRow("galat platform") << true << int(Status::GalatPlatform) << true << true
                                        << layar_kunci::awalanGalat() + QStringLiteral("layanan mati");
        // Where no check exists the lock must not just open: the user is signed out instead. The
        // status in this row is a trap, as a success that must not be used.
        QTest::newRow("tidak tersedia") << false << int(Status::Berhasil) << false << false << QString();
    }
    void bukaKunci()
    {
        QFETCH(bool, tersedia);
        QFETCH(int, status);
        QFETCH(bool, tetapTerkunci);
        QFETCH(bool, tetapMasuk);
        QFETCH(QString, pesan);
        ShellFixture f(true);
        f.jendela()->show();
        QVERIFY(f.shell->layarKunciTampak());
        f.verifikasi->adaLayanan = tersedia;
        // Each row carries the same code and text, so the empty message in most of them shows that
        // the text is passed on for a platform error alone.
        f.verifikasi->jawaban.push_back({Status(status), QStringLiteral("-5"), QStringLiteral("layanan mati")});
        QSignalSpy bar(MessageBarHost::dari(f.shell), &MessageBarHost::ditampilkan);
        f.shell->layarKunci()->tombolBuka()->click();
        // The button is off while the check runs. It is over when the button is back on, or when
        // the session has been ended instead.
        QTRY_VERIFY(f.shell->layarKunci()->tombolBuka()->isEnabled() || !f.env.session->sudahMasuk());
        QCOMPARE(f.shell->layarKunciTampak(), tetapTerkunci);
        QCOMPARE(f.env.session->sudahMasuk(), tetapMasuk);
        // Without the service the check is not even asked, hence the empty list.
        QCOMPARE(f.verifikasi->alasanDiminta, tersedia ? QStringList{"Buka Kasora"} : QStringList{});
        if (pesan.isEmpty()) {
            QCOMPARE(bar.size(), 0);
        } else {
            QCOMPARE(bar.size(), 1);
            QCOMPARE(bar.at(0).at(0).toString(), pesan);
        }
        if (!tetapMasuk) {
            // The forced sign-out opened the lock; the next sign-in is not locked.
            QVERIFY(!f.shell->terkunci());
            f.env.masuk();
            QVERIFY(!f.shell->layarKunciTampak());
        }
    }

    // The real password dialog: however it ends without the right password, the lock screen stays usable.
    void bukaKunciDenganDialogSandi_data()
    {
        QTest::addColumn<QStringList>("langkah"); // "sandi:<text>" typed and entered, "esc", "batal"
        QTest::addColumn<bool>("terbuka");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("Esc") << QStringList{"esc"} << false << QString();
        QTest::newRow("Batal") << QStringList{"batal"} << false << QString();
        QTest::newRow("salah lalu Esc") << QStringList{"sandi:keliru", "esc"} << false << QString();
        QTest::newRow("salah lalu Batal") << QStringList{"sandi:keliru", "batal"} << false << QString();
        // The third wrong password closes the dialog by itself: the steps end there, with no Esc
        // or Batal.
        QTest::newRow("salah tiga kali") << QStringList{"sandi:a", "sandi:b", "sandi:c"} << false << QString();
        QTest::newRow("salah lalu benar") << QStringList{"sandi:keliru", "sandi:benar"} << true << QString();
        // A broken check does not invite another try in the same dialog. It closes and the error
        // goes to the message bar.
        QTest::newRow("pemeriksaan rusak")
            << QStringList{"sandi:rusak"} << false << layar_kunci::awalanGalat() + QStringLiteral("layanan mati");
    }
    void bukaKunciDenganDialogSandi()
    {
        QFETCH(QStringList, langkah);
        QFETCH(bool, terbuka);
        QFETCH(QString, pesan);
        // Uses the real dialog, so f.verifikasi is null in this test and the answers are typed.
        ShellFixture f(true, false, true, [](JendelaUtama* j) { return std::make_unique<SandiUji>(j); });
        QVERIFY(QTest::qWaitForWindowExposed(f.jendela()));
        QVERIFY(f.shell->layarKunciTampak());
        LayarKunci* layar = f.shell->layarKunci();
        QSignalSpy bar(MessageBarHost::dari(f.shell), &MessageBarHost::ditampilkan);

        layar->tombolBuka()->click();
        QTRY_VERIFY(dialogSandi());
        QPointer<DialogSandi> d = dialogSandi();
        // While the dialog is open the button is off, so a second click cannot open a second
        // dialog.
        QVERIFY(!layar->tombolBuka()->isEnabled());
        for (const QString& l : langkah) {
            QVERIFY(d && d->isVisible());
            if (l.startsWith(QStringLiteral("sandi:"))) {
                d->kolomSandi()->setText(l.mid(6));
                // QString copies share one buffer until one of them is changed the usual way. If
                // the dialog overwrites the characters in place, this copy shows it: same length,
                // all null characters. If it merely set a new text, the password would still be
                // readable here.
                const QString dilihat = d->kolomSandi()->text(); // shares the field's own text
                QTest::keyClick(d->kolomSandi(), Qt::Key_Return);
                // Read once for the check, the password does not stay behind in the field's text.
                QCOMPARE(dilihat, QString(dilihat.size(), QChar()));
                // The dialog may already be deleted after the right password or the last try, and
                // the QPointer is null then.
                if (d)
                    QCOMPARE(d->kolomSandi()->text(), QString());
            } else if (l == QStringLiteral("esc")) {
                QTest::keyClick(d->kolomSandi(), Qt::Key_Escape);
            } else {
                // Runs over a copy of the list of children, so a click that closes the dialog does
                // not disturb the loop.
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Batal"))
                        b->click();
            }
        }
        // The QPointer turns null on deletion, so this checks that the dialog is destroyed and not
        // just hidden, with what was typed into it.
        QTRY_VERIFY(d.isNull()); // closed and gone
        QTRY_COMPARE(f.shell->layarKunciTampak(), !terbuka);
        // However the attempts end, the user stays signed in. A wrong password costs the try, not
        // the session.
        QVERIFY(f.env.session->sudahMasuk());
        if (terbuka)
            return;
        QTRY_VERIFY(layar->tombolBuka()->isEnabled());
        QVERIFY(layar->tombolKeluar()->isEnabled());
        // The keyboard is back on "Buka kunci" (never on the page behind the lock), the one control that shows
        // the focus.
        QTRY_COMPARE(f.jendela()->focusWidget(), layar->tombolBuka());
        if (pesan.isEmpty()) {
            QCOMPARE(bar.size(), 0);
        } else {
            QCOMPARE(bar.size(), 1);
            QCOMPARE(bar.at(0).at(0).toString(), pesan);
            // The lock's own message shows over the lock screen.
            bool tampak = false;
            // Looks for a visible label with the exact text, since the signal alone does not prove
            // that the message can be seen while locked.
            for (QLabel* l : f.jendela()->findChildren<QLabel*>())
                tampak = tampak || (l->text() == pesan && l->isVisible());
            QVERIFY(tampak);
        }

        // Another try goes through.
        layar->tombolBuka()->click();
        QTRY_VERIFY(dialogSandi());
        // An earlier run of wrong passwords must not block this one: a new dialog starts afresh.
        dialogSandi()->kolomSandi()->setText(QStringLiteral("benar"));
        QTest::keyClick(dialogSandi()->kolomSandi(), Qt::Key_Return);
        QTRY_VERIFY(!f.shell->layarKunciTampak());
    }

    // While locked nothing but the lock screen can be seen or used; afterwards everything is back as it was.
    void kunciMenahanDialogDanLembar()
    {
        dialog_kit::bersihkanJawaban();
        ShellFixture f(false);
        f.env.masuk();
        f.jendela()->resize(1000, 760);
        QVERIFY(QTest::qWaitForWindowExposed(f.jendela()));
        int simpan = 0;
        std::optional<QCoro::Task<bool>> lembar;
        QLineEdit* isian = bukaLembar(f, &simpan, lembar);
        QPointer<dialog_kit::Panel> panel = dialog_kit::panelTerbuka().back();
        QVERIFY(panel->isVisible());
        QTest::keyClicks(isian, QStringLiteral("sebagian catatan"));
        // Worked out while the sheet is visible, to be used as a plain point once the lock has
        // hidden it.
        const QPoint tengahLembar = panel->mapTo(f.jendela(), panel->rect().center());
        // And a dialog window of its own.
        const auto sistem = dialog_desktop::buatSistem();
        // The task is left pending while the lock comes and goes, and is awaited near the end. The
        // dialog is already open when the call returns.
        auto tanya = sistem->tanya(f.isian(), QStringLiteral("Versi baru"), QStringLiteral("Pasang sekarang?"),
                                   QStringLiteral("Nanti"), QStringLiteral("Pasang"));
        QPointer<QDialog> jendelaDialog = dialogDesktop();
        QVERIFY(jendelaDialog && jendelaDialog->isVisible());

        // Ctrl+L from that other window.
        QTest::keyClick(jendelaDialog, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(f.shell->layarKunciTampak());
        QVERIFY(!panel->isVisible());
        // Hiding is not enough: a field that stayed enabled could still take keys sent to it, as
        // the next lines try.
        QVERIFY(!isian->isEnabled());
        QVERIFY(!jendelaDialog->isVisible());
        QVERIFY(!jendelaDialog->isEnabled());
        QTest::keyClicks(isian, QStringLiteral("xy"));
        QCOMPARE(isian->text(), QStringLiteral("sebagian catatan"));
        // At the spot where the sheet was, the lock screen is now what a click would hit.
        QVERIFY(diLayarKunci(f, tengahLembar));
        // Focus depends on the window being active, which the platform may refuse, so the check
        // applies only when it is.
        QVERIFY(f.shell->layarKunci()->tombolBuka()->hasFocus() || !f.jendela()->isActiveWindow());
        // Opened while locked: held as it shows.
        auto lagi = dialog_kit::konfirmasi(f.isian(), QStringLiteral("Hapus?"), QStringLiteral("Yakin?"));
        // The last entry is the newest panel. It is in the list although the lock keeps it from
        // showing.
        QPointer<dialog_kit::Panel> panelLagi = dialog_kit::panelTerbuka().back();
        QVERIFY(panelLagi.data() != panel.data());
        QVERIFY(!panelLagi->isVisible());
        QVERIFY(diLayarKunci(f, panelLagi->mapTo(f.jendela(), panelLagi->rect().center())));
        simpanLayar(f);

        f.verifikasi->jawaban.push_back({Status::Berhasil, {}, {}});
        f.shell->layarKunci()->tombolBuka()->click();
        QTRY_VERIFY(!f.shell->layarKunciTampak());
        QVERIFY(panel->isVisible());
        QVERIFY(isian->isEnabled());
        QCOMPARE(isian->text(), QStringLiteral("sebagian catatan"));
        // The separate window needs both parts undone: shown again and enabled again.
        QVERIFY(jendelaDialog && jendelaDialog->isVisible() && jendelaDialog->isEnabled());
        QVERIFY(panelLagi->isVisible());

        // Each still answers.
        panelLagi->tutup(QVariant(true));
        // The tasks survived the lock: each gives the answer chosen now, not one forced by hiding
        // its dialog.
        QVERIFY(tes::tunggu(std::move(lagi)));
        jendelaDialog->accept();
        QVERIFY(tes::tunggu(std::move(tanya)));
        panel->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
        QVERIFY(tes::tunggu(std::move(*lembar)));
        // Saved once, by the click above: neither the lock nor the unlock pressed the button or
        // ran the action a second time.
        QCOMPARE(simpan, 1);
    }

    // Leaving the locked run closes what was held: nothing of it comes back for the next user.
    void keluarSaatTerkunciMenutupYangDitahan_data()
    {
        QTest::addColumn<bool>("paksa");
        // The two ways out of a locked session: the button on the lock screen, and the session
        // ending from elsewhere.
        QTest::newRow("Keluar & login ulang") << true;
        QTest::newRow("sesi berakhir") << false;
    }
    void keluarSaatTerkunciMenutupYangDitahan()
    {
        QFETCH(bool, paksa);
        dialog_kit::bersihkanJawaban();
        ShellFixture f(false);
        f.env.masuk();
        QVERIFY(QTest::qWaitForWindowExposed(f.jendela()));
        int simpan = 0;
        std::optional<QCoro::Task<bool>> lembar;
        bukaLembar(f, &simpan, lembar);
        const auto sistem = dialog_desktop::buatSistem();
        auto tanya = sistem->tanya(f.isian(), QStringLiteral("Versi baru"), QStringLiteral("Pasang sekarang?"),
                                   QStringLiteral("Nanti"), QStringLiteral("Pasang"));
        // Locks with the sheet and the dialog window still open, so both are being held when the
        // session ends.
        f.shell->kunci();
        QVERIFY(f.shell->layarKunciTampak());
        if (paksa)
            f.shell->layarKunci()->tombolKeluar()->click();
        else
            f.env.session->clear();
        QTRY_VERIFY(!f.env.session->sudahMasuk());
        // Both waiting tasks must finish, and with a no. A held dialog that was dropped without an
        // answer would leave its caller waiting for good.
        QVERIFY(!tes::tunggu(std::move(*lembar)));
        QVERIFY(!tes::tunggu(std::move(tanya)));
        QCOMPARE(simpan, 0);
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        // The window may be deleted a little after it is closed, so this waits for it. A hidden
        // leftover would be found too.
        QTRY_VERIFY(!dialogDesktop());
    }

    // Typing or clicking in a sheet or another window counts as activity; Ctrl+L locks from there too.
    void aktivitasDiDialogMenundaKunci()
    {
        dialog_kit::bersihkanJawaban();
        ShellFixture f(false);
        f.env.masuk();
        QVERIFY(QTest::qWaitForWindowExposed(f.jendela()));
        int simpan = 0;
        std::optional<QCoro::Task<bool>> lembar;
        QLineEdit* isian = bukaLembar(f, &simpan, lembar);
        // A window that has no tie to the shell: activity is noticed across the application, not
        // just below the shell.
        QDialog lain;
        auto* isianLain = new QLineEdit(&lain);
        lain.show();
        // Started once, after signing in. From here on the presses and clicks have to keep the
        // lock away.
        f.shell->mulaiTimerDiam();

        f.jam->majukan(599s);
        QTest::keyClick(isian, Qt::Key_A);
        f.jam->majukan(599s);
        QTest::mouseClick(isian, Qt::LeftButton);
        f.jam->majukan(599s);
        QTest::keyClick(isianLain, Qt::Key_B);
        f.jam->majukan(599s);
        QTest::mouseClick(isianLain, Qt::LeftButton);
        f.jam->majukan(599s);
        // Five stretches of 599 seconds have passed with one action between each two. Had any
        // single action not counted, the lock would have come in the stretch after it.
        QVERIFY(!f.shell->terkunci());
        QCOMPARE(isian->text(), QStringLiteral("a"));

        // The page's shortcuts stay with the page; Ctrl+L works anywhere.
        QTest::keyClick(isian, Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N is tied to the page, and the sheet is not the page: no step is noted although the
        // user is signed in.
        QCOMPARE(f.nav.langkah, QStringList{});
        QTest::keyClick(isian, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(f.shell->layarKunciTampak());
        // The lock also hides a plain dialog that was not opened through the program's own dialog
        // code.
        QVERIFY(!lain.isVisible());
    }

    void tanpaTrayTutupBerartiKeluar()
    {
        ShellFixture f(false, false, false);
        QVERIFY(f.jendela()->isVisible());
        // With no icon to bring the window back, closing may not hide it. It ends the program,
        // takes the tray down and gives no notice about still running.
        f.jendela()->close();
        QCOMPARE(f.jumlahAkhiri, 1);
        QVERIFY(f.tray->dihapus);
        QVERIFY(f.notifikasi->tercatat.empty());
    }

    void tanpaTrayMulaiDiTrayTetapTampil()
    {
        ShellFixture f(true, true, false);
        // The start asked for a hidden window, but without a tray there would be no way to open
        // it. It shows, locked as usual for a stored session.
        QVERIFY(f.jendela()->isVisible());
        QVERIFY(f.shell->layarKunciTampak());
    }

    void keluarPaksaTanpaServer()
    {
        ShellFixture f(true);
        f.shell->layarKunci()->tombolKeluar()->click();
        QTRY_VERIFY(!f.env.session->sudahMasuk());
        QVERIFY(!f.shell->terkunci());
        // The forced way out ends the session here and does not ask the server, so it works
        // without a connection.
        QCOMPARE(f.env.server.jumlah(QStringLiteral("logout")), 0);
    }

    // A run that resumes a stored session starts locked; once that session is gone, by a rejection from the
    // server or a sign-out, the next sign-in is a fresh one and finds the program open. A lock taken while
    // signed in goes with the user too.
    void masukBaruTidakTerkunci_data()
    {
        QTest::addColumn<QString>("cara");
        QTest::newRow("sesi tersimpan ditolak server") << "ditolak";
        QTest::newRow("keluar lewat jalan lain") << "keluar";
        QTest::newRow("Ctrl+L lalu keluar") << "ctrlL";
    }
    void masukBaruTidakTerkunci()
    {
        QFETCH(QString, cara);
        // The first two ways need a session that is there before the shell starts. For Ctrl+L the
        // shell starts signed out and the lock is taken by hand after signing in.
        ShellFixture f(cara != QLatin1String("ctrlL"));
        if (cara == QLatin1String("ctrlL")) {
            f.env.masuk();
            f.shell->kunci();
        }
        QVERIFY(f.shell->layarKunciTampak());
        if (cara == QLatin1String("ditolak")) {
            // Stands for a server that no longer knows the token. The stored session is still
            // there locally until some request gets this reply.
            f.env.server.setel(
                QStringLiteral("profil-saya"),
                TestServer::Balasan::json(Json{{"ok", false}, {"error", "Sesi habis, silakan login ulang"}}));
            // Any ordinary call will do: the rejection is noticed on the way through the API
            // client, which ends the session, and the lock goes with it.
            tes::tunggu(f.env.api->post(QStringLiteral("profil-saya"), Json::object()));
        } else {
            f.env.session->clear();
        }
        QVERIFY(!f.env.session->sudahMasuk());
        QVERIFY(!f.shell->layarKunciTampak());
        // Another user and token, so the lock that belonged to the old session has no reason to
        // come back.
        f.env.masuk(QStringLiteral("staf"), QStringLiteral("token-baru"));
        QVERIFY(!f.shell->terkunci());
        QVERIFY(!f.shell->layarKunciTampak());
        // The page takes input at once.
        QVERIFY(f.isian()->isEnabled());
        QTest::keyClicks(f.isian(), QStringLiteral("ok"));
        QCOMPARE(f.isian()->text(), QStringLiteral("ok"));
    }

    // F6 takes the keyboard from the side menu (or wherever it is in the shell) to the page's first field.
    void f6KeBidangPertama()
    {
        ShellFixture f(false);
        f.env.masuk();
        f.jendela()->show();
        f.jendela()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.jendela()));
        // Into the side menu with Tab, as a user coming from the menu.
        for (int i = 0; i < 12 && !f.shell->menuDocked()->isAncestorOf(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.jendela(), Qt::Key_Tab);
        // The loop above gives up after 12 presses. If the menu was not reached by then, the test
        // stops here and F6 is not tried from the wrong place.
        QVERIFY(f.shell->menuDocked()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.jendela(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), f.isian());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(f.isian()->text(), QStringLiteral("abc"));
    }

    void tutupDuaKali()
    {
        ShellFixture f(false);
        QVERIFY(f.jendela()->isVisible());
        // With a tray, closing hides the window and the program goes on. The notice says so, since
        // it would otherwise look as if the program had ended.
        f.jendela()->close();
        QVERIFY(!f.jendela()->isVisible());
        QCOMPARE(f.notifikasi->tercatat.size(), size_t(1));
        QCOMPARE(f.notifikasi->tercatat[0].judul, QStringLiteral("Kasora masih berjalan"));
        QCOMPARE(
            f.notifikasi->tercatat[0].isi,
            QStringLiteral("Klik ikon di pojok kanan bawah untuk membuka. Pilih Keluar di menu ikon untuk menutup."));
        f.tray->klikKiri();
        QVERIFY(f.jendela()->isVisible());
        f.jendela()->close();
        QVERIFY(!f.jendela()->isVisible());
        // Still one: the notice comes with the first close and is not repeated for the second.
        QCOMPARE(f.notifikasi->tercatat.size(), size_t(1));
        // Clicking the notice shows the window again.
        f.notifikasi->klik(f.notifikasi->tercatat[0].id);
        QVERIFY(f.jendela()->isVisible());
        // This notice carries no page to open, so a click on it shows the window and leaves the
        // navigation alone.
        QCOMPARE(f.nav.langkah, QStringList{});
    }

    void menuTrayDanCentangStartup()
    {
        ShellFixture f(false);
        QStringList kunci;
        for (const auto& i : f.tray->menu)
            kunci << i.kunci;
        // The whole list is compared, so the order and the two entries with an empty key are part
        // of what is checked.
        QCOMPARE(kunci, (QStringList{"buka", "pesan", "", "kunci", "startup", "update", "", "keluar"}));
        QCOMPARE(f.tray->item("startup")->label, QStringLiteral("Jalan saat Windows mulai"));
        QCOMPARE(f.tray->item("startup")->dicentang, false);
        // One choice creates the entry and the next removes it. The tick is read again after each
        // to show that the menu was brought up to date.
        f.tray->pilih("startup");
        QVERIFY(f.startup->adaEntri);
        QCOMPARE(f.tray->item("startup")->dicentang, true);
        f.tray->pilih("startup");
        QVERIFY(!f.startup->adaEntri);
        QCOMPARE(f.tray->item("startup")->dicentang, false);
        // A write that fails: the tick shows what is really there.
        f.startup->gagal = true;
        // Nothing was stored, so the tick must stay off. It follows the entry itself and not the
        // user's wish.
        f.tray->pilih("startup");
        QCOMPARE(f.tray->item("startup")->dicentang, false);
        QCOMPARE(f.tray->tooltip, QStringLiteral("Kasora 1.4.0"));
    }

    void aksiTray()
    {
        ShellFixture f(false, true);
        f.env.masuk();
        QVERIFY(!f.jendela()->isVisible());
        // The action has to bring up the hidden window as well as push the page, or the user would
        // see nothing happen.
        f.tray->pilih("pesan");
        QVERIFY(f.jendela()->isVisible());
        QCOMPARE(f.nav.langkah, QStringList{"push /pesan"});
        f.tray->pilih("kunci");
        QVERIFY(f.shell->layarKunciTampak());
        // A key that no entry has is passed over: the lock and the count of endings stay as they
        // are.
        f.tray->pilih("lain");
        f.tray->pilih("keluar");
        QVERIFY(f.tray->dihapus);
        QCOMPARE(f.jumlahAkhiri, 1);
        // Once the program is ending, a close must go through. If it were still caught, the window
        // would just hide and hold up the end.
        QVERIFY(!f.jendela()->cegatTutup());
    }

    void notifikasiDiklikMendorongRute()
    {
        ShellFixture f(false);
        f.shell->notif(QStringLiteral("Pesan baru"), QStringLiteral("3 pesan belum dibaca"), QStringLiteral("/pesan"));
        f.notifikasi->klik(f.notifikasi->tercatat.back().id);
        // The route is not followed without a session: there is no user to open the page for.
        QCOMPARE(f.nav.langkah, QStringList{}); // signed out: only shown
        f.env.masuk();
        // The same notice clicked again after signing in. The session is looked at on the click,
        // not when the notice was made, so now the route is pushed.
        f.notifikasi->klik(f.notifikasi->tercatat.back().id);
        QCOMPARE(f.nav.langkah, QStringList{"push /pesan"});
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
