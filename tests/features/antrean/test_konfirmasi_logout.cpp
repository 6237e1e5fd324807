// Signing out with waiting queue items: send first, discard, or stay signed in.
#include "features/antrean/konfirmasi_logout.h"
#include "lingkungan_layar.h"
#include "shared/widgets/message_bar.h"

#include <QPushButton>
#include <QtTest>

namespace {
// Counts a sign-out in place of doing one, so tests can tell whether the question let it through
// while the session stays as it was. The pointer refers to a local of the test, which must outlive
// the task.
QCoro::Task<> catatLogout(int* jumlah)
{
    ++*jumlah;
    co_return;
}
} // namespace

// Most tests follow one path: put items in the box, script the dialog's answer, run
// logoutDenganKonfirmasi with a counting callback, then check the counter, the box and the
// session. Tests on the dialog itself script no answer and work on the open panel. Tasks are
// awaited before the widgets and services they use go away, except where a test destroys the
// screen on purpose.
class TestKonfirmasiLogout : public QObject {
    Q_OBJECT
private slots:
    void tanpaItemLangsungLogout()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // Neither item may raise the question: this one is the user's own but finished, and the
        // next one is waiting but belongs to somebody else.
        l.tambah(QStringLiteral("gagal"), QDateTime::currentDateTime(), StatusAntrean::gagal);
        l.tambah(QStringLiteral("lain"), QDateTime::currentDateTime(), StatusAntrean::menunggu,
                 QStringLiteral("buat-po"), QStringLiteral("sari"));
        QWidget layar;
        int logout = 0;
        dialog_kit::setNextAnswer(QStringLiteral("batal")); // would be used if a dialog were shown
        tes::tunggu(
            konfirmasi_logout::logoutDenganKonfirmasi(&layar, *l.layanan, [&] { return catatLogout(&logout); }));
        QCOMPARE(logout, 1);
        // No dialog took the answer.
        QVERIFY(!tes::tunggu(dialog_kit::konfirmasi(&layar, QStringLiteral("x"), QStringLiteral("y"))));
    }

    void batalAtauDitutup_data()
    {
        QTest::addColumn<QVariant>("jawaban");
        QTest::newRow("Batal") << QVariant(QStringLiteral("batal"));
        // An invalid QVariant is a dialog closed without a choice, which must count as staying
        // signed in.
        QTest::newRow("ditutup") << QVariant();
    }
    void batalAtauDitutup()
    {
        QFETCH(QVariant, jawaban);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), QDateTime::currentDateTime());
        QWidget layar;
        int logout = 0;
        dialog_kit::setNextAnswer(jawaban);
        tes::tunggu(
            konfirmasi_logout::logoutDenganKonfirmasi(&layar, *l.layanan, [&] { return catatLogout(&logout); }));
        QCOMPARE(logout, 0);
        // Cancelling leaves everything as it was: the item still waits and the session is still
        // open.
        QCOMPARE(l.store->jumlahMenunggu(QStringLiteral("budi")), 1);
        QVERIFY(l.env.session->sudahMasuk());
    }

    // A click beside the question decides nothing: only "Batal" or Esc close it, and both keep the user in.
    void klikDiLuarTidakMenutup_data()
    {
        QTest::addColumn<bool>("denganEsc");
        QTest::newRow("lalu Batal") << false;
        QTest::newRow("lalu Esc") << true;
    }
    void klikDiLuarTidakMenutup()
    {
        QFETCH(bool, denganEsc);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), QDateTime::currentDateTime());
        QWidget layar;
        // The window must be clearly larger than the panel so that the point (5, 5) lies beside
        // it. The geometry check below makes sure of that before the click.
        layar.resize(800, 600);
        layar.show();
        int logout = 0;
        auto tugas =
            konfirmasi_logout::logoutDenganKonfirmasi(&layar, *l.layanan, [&] { return catatLogout(&logout); });
        // Not polled: the coroutine has to run as far as the open dialog before the call returns
        // its task.
        QCOMPARE(dialog_kit::panelTerbuka().size(), 1);
        // Guarded, because a click that closes the panel may also delete it. The check after the
        // click then fails cleanly and doesn't read freed memory.
        QPointer<dialog_kit::Panel> panel = dialog_kit::panelTerbuka().at(0);
        QCOMPARE(panel->objectName(), QStringLiteral("dialogKonfirmasiLogout"));
        QVERIFY(panel->isVisible());
        // The click has to land on the widget around the panel, since that is where a click beside
        // a dialog arrives.
        QWidget* tirai = panel->parentWidget();
        QVERIFY(!panel->geometry().contains(QPoint(5, 5)));
        QTest::mouseClick(tirai, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(panel && !panel->tertutup());
        QVERIFY(panel->isVisible());

        // Both ways out are tried after the ignored click, which also shows that the click didn't
        // leave the dialog stuck.
        if (denganEsc) {
            QTest::keyClick(panel, Qt::Key_Escape);
        } else {
            for (QPushButton* b : panel->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Batal"))
                    b->click();
        }
        tes::tunggu(std::move(tugas));
        QCOMPARE(logout, 0);
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(l.store->jumlahMenunggu(QStringLiteral("budi")), 1);
        QVERIFY(l.env.session->sudahMasuk());
    }

    // Other dialogs still close on a click beside them, like "Batal".
    void dialogLainTertutupKlikDiLuar()
    {
        // This test uses no LingkunganLayar, so nothing else clears old answers. One left over
        // would close the question before a panel opens.
        dialog_kit::bersihkanJawaban();
        QWidget layar;
        layar.resize(800, 600);
        layar.show();
        auto tugas = dialog_kit::konfirmasi(&layar, QStringLiteral("Hapus?"), QStringLiteral("Yakin?"));
        QCOMPARE(dialog_kit::panelTerbuka().size(), 1);
        QTest::mouseClick(dialog_kit::panelTerbuka().at(0)->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        // The same click at (5, 5) that the sign-out question ignores ends this dialog, with the
        // result of a refusal.
        QVERIFY(!tes::tunggu(std::move(tugas)));
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    }

    void kirimDuluMasihOffline()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), QDateTime::currentDateTime().addSecs(-20));
        l.tambah(QStringLiteral("b"), QDateTime::currentDateTime().addSecs(-10));
        // Stopped before the sign-out starts, so both sends fail for lack of a connection and the
        // items stay waiting.
        l.env.server.hentikan();
        QWidget layar;
        layar.show();
        int logout = 0;
        dialog_kit::setNextAnswer(QStringLiteral("kirim"));
        tes::tunggu(
            konfirmasi_logout::logoutDenganKonfirmasi(&layar, *l.layanan, [&] { return catatLogout(&logout); }));
        QCOMPARE(logout, 0);
        // The message is looked up on the screen that asked, and its number 2 is what still waits
        // after the attempt.
        const auto bar = MessageBarHost::dari(&layar)->terlihat();
        QCOMPARE(bar.size(), 1);
        QCOMPARE(bar[0].teks,
                 QStringLiteral("Masih ada 2 data belum terkirim (cek layar Antrean Offline). Logout dibatalkan."));
        QVERIFY(dialog_kit::panelTerbuka().isEmpty()); // the spinner dialog is closed
        // The failed pass must release the service, or the queue couldn't be sent once the
        // connection is back.
        QVERIFY(!l.layanan->kontroler<AntreanSyncService>().sibuk());
    }

    // Items that end failed no longer hold the sign-out back.
    void kirimDuluLaluLogout()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), QDateTime::currentDateTime().addSecs(-20));
        l.tambah(QStringLiteral("b"), QDateTime::currentDateTime().addSecs(-10));
        // Replies are used up in the order they are queued, and items go out oldest first. Item
        // "a", 20 seconds old, gets the success, and "b", 10 seconds old, gets the refusal.
        l.env.server.antrekan(QStringLiteral("buat-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        l.env.server.antrekan(QStringLiteral("buat-request"),
                              TestServer::Balasan::json(Json{{"ok", false}, {"error", "Ditolak"}}));
        QWidget layar;
        int logout = 0;
        dialog_kit::setNextAnswer(QStringLiteral("kirim"));
        tes::tunggu(
            konfirmasi_logout::logoutDenganKonfirmasi(&layar, *l.layanan, [&] { return catatLogout(&logout); }));
        // A refusal by the server ends "b" as gagal. Nothing is waiting any more, so the sign-out
        // goes ahead, unlike in the offline case, where both stay waiting.
        QCOMPARE(logout, 1);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 2);
        QCOMPARE(l.store->cari(QStringLiteral("b"))->status, StatusAntrean::gagal);
    }

    void buangLaluLogout()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        QStringList salinan;
        for (const char* id : {"a", "b", "c"}) {
            AntreanItem it = l.tambah(QString::fromLatin1(id), QDateTime::currentDateTime());
            // Gives each waiting item a real file, so the test can see that discarding also
            // removes the attachments from disk. The second save replaces the item stored by
            // tambah.
            it.lampiran = {l.berkas(QString::fromLatin1(id) + QStringLiteral(".jpg"))};
            salinan << it.lampiran;
            tes::tunggu(l.store->simpan(it));
        }
        // The failed item and the other user's waiting item must both survive: discarding covers
        // just the waiting items of the user who signs out.
        l.tambah(QStringLiteral("gagal"), QDateTime::currentDateTime(), StatusAntrean::gagal);
        l.tambah(QStringLiteral("sari"), QDateTime::currentDateTime(), StatusAntrean::menunggu,
                 QStringLiteral("buat-po"), QStringLiteral("sari"));
        QWidget layar;
        int logout = 0;
        dialog_kit::setNextAnswer(QStringLiteral("buang"));
        tes::tunggu(
            konfirmasi_logout::logoutDenganKonfirmasi(&layar, *l.layanan, [&] { return catatLogout(&logout); }));
        QCOMPARE(logout, 1);
        QCOMPARE(l.store->milikUser(QStringLiteral("budi")).size(), std::size_t(1));
        QCOMPARE(l.store->milikUser(QStringLiteral("budi"))[0].idAksi, QStringLiteral("gagal"));
        // Checks the paths gathered before the sign-out, because the items that named them are
        // gone from the box.
        for (const QString& s : salinan)
            QVERIFY(!QFile::exists(s));
        QCOMPARE(l.store->jumlahMenunggu(QStringLiteral("sari")), 1);
        // Discarding is purely local: no request of any kind reaches the server.
        QCOMPARE(l.env.server.permintaan().size(), 0);
    }

    void layarHilangSaatMenunggu()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), QDateTime::currentDateTime());
        // The delay keeps the send running while the screen is deleted below.
        l.env.server.setel(QStringLiteral("buat-request"),
                           TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(std::chrono::milliseconds(200)));
        auto* layar = new QWidget;
        int logout = 0;
        dialog_kit::setNextAnswer(QStringLiteral("kirim"));
        auto tugas = konfirmasi_logout::logoutDenganKonfirmasi(layar, *l.layanan, [&] { return catatLogout(&logout); });
        // Deleted while the coroutine is suspended in the send. It must notice this when it
        // resumes and touch neither the screen nor the spinner dialog on it.
        delete layar;
        tes::tunggu(std::move(tugas));
        // The send itself succeeds, but with the screen gone the sign-out isn't carried out.
        QCOMPARE(logout, 0);
    }

    // One sign-out at a time for the whole run: a second press, and a press on a screen opened again while the
    // post runs, send nothing and find the button off.
    void keluarSekaliSaja()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // 300 ms give the test time to press again, close the screen and open another while the
        // post is under way.
        l.env.server.setel(QStringLiteral("logout"),
                           TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(std::chrono::milliseconds(300)));
        auto* layar = new QWidget;
        auto* tombol = new QPushButton(QStringLiteral("Keluar"), layar);
        konfirmasi_logout::sambung(tombol, layar, *l.layanan);
        tombol->click();
        // Checked right after the click: the button must be off before the event loop runs again.
        QVERIFY(!tombol->isEnabled());
        // Qt ignores click() on a disabled button, so this press must add no second post.
        tombol->click();
        // The first button dies with its screen, but the running sign-out goes on, since it
        // belongs to the whole run and not to a widget.
        delete layar;

        QWidget lagi;
        auto* tombolLagi = new QPushButton(QStringLiteral("Keluar"), &lagi);
        // Connecting a button also takes over the current state, so a button made in the middle of
        // a sign-out starts disabled.
        konfirmasi_logout::sambung(tombolLagi, &lagi, *l.layanan);
        QVERIFY(!tombolLagi->isEnabled());
        // The way in without a button (the menu) is refused the same way.
        int kedua = 0;
        tes::tunggu(konfirmasi_logout::logoutDenganKonfirmasi(&lagi, *l.layanan, [&] { return catatLogout(&kedua); }));
        QCOMPARE(kedua, 0);
        QTRY_VERIFY(!l.env.session->sudahMasuk());
        // Leaves the event loop some time for a stray second post to arrive before the count, and
        // for the new button to be enabled again.
        QTest::qWait(50);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("logout")), 1);
        QVERIFY(tombolLagi->isEnabled());
    }

    void teksDialog()
    {
        // The count is put into the sentence. The full text is compared because it warns the user
        // about data that will not be sent.
        QCOMPARE(konfirmasi_logout::pesanKonfirmasi(3),
                 QStringLiteral("Ada 3 data yang belum sempat dikirim ke server (masih menunggu koneksi). Kalau logout "
                                "sekarang tanpa dikirim dulu, data itu TIDAK otomatis terkirim kalau akun lain login "
                                "berikutnya di HP ini."));
    }
};

QTEST_MAIN(TestKonfirmasiLogout)
#include "test_konfirmasi_logout.moc"
