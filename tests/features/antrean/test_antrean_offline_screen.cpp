// The offline-queue screen over a real box and the test server.
#include "features/antrean/antrean_offline_screen.h"
#include "lingkungan_layar.h"
#include "shared/widgets/daftar_kartu.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Owns the screen and shows it at once, because isVisible() on a child is true only while its
// window is shown. The Layanan passed in is used by the screen, so it has to be declared before
// this struct in a test and destroyed after it.
struct Layar {
    explicit Layar(Layanan& l)
        : w(l)
    {
        w.resize(520, 4000);
        w.show();
    }
    // Collects the texts in the order findChildren walks the object tree, not by position on
    // screen. Tests that compare two indexOf results lean on that order. A missing text gives -1,
    // which would pass as "earlier", so a test also has to know that the text is there.
    QStringList labelTeks() const
    {
        QStringList out;
        // isVisibleTo(&w) looks at hidden parents up to the screen, so labels inside a hidden
        // section are left out.
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisibleTo(&w))
                out << l->text();
        return out;
    }
    // Matches a part of the caption, so a button whose text carries more than the given words is
    // still found. Hidden buttons don't count, which lets a size of 0 mean that the user sees
    // none.
    QList<QPushButton*> tombol(const QString& teks) const
    {
        QList<QPushButton*> out;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text().contains(teks) && b->isVisibleTo(&w))
                out << b;
        return out;
    }
    AntreanOfflineScreen w;
};

} // namespace

// Each test fills a fresh queue box, scripts the server, and then builds the screen, in that
// order, because the screen reads the box when it opens. Sends run as coroutines on the event
// loop, so results that arrive later are polled with QTRY or awaited with tes::tunggu. What was
// stored is checked in the box itself and not just on the cards.
class TestAntreanOfflineScreen : public QObject {
    Q_OBJECT
private slots:
    void kosong_data()
    {
        QTest::addColumn<bool>("masuk");
        QTest::newRow("tanpa sesi") << false;
        QTest::newRow("tanpa item") << true;
    }
    void kosong()
    {
        QFETCH(bool, masuk);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The box is not empty: it holds a waiting item of another user. The empty sentence
        // therefore proves that the screen filters by the signed-in user, and shows nothing at all
        // without a session.
        l.tambah(QStringLiteral("milik-sari"), QDateTime::currentDateTime(), StatusAntrean::menunggu,
                 QStringLiteral("buat-po"), QStringLiteral("sari"));
        // The session has to go before the screen is built, so that the first load already runs
        // without a user.
        if (!masuk)
            l.env.session->clear();
        Layar s(*l.layanan);
        QVERIFY(s.w.kalimatKosong()->isVisible());
        QCOMPARE(s.w.kalimatKosong()->text(), QStringLiteral("Tidak ada data yang tertunda."));
    }

    void menungguDanRiwayat()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // An hour back keeps the finish times in the past. The two items finish at t+70 and t+80
        // seconds, so the conflict, with the later finish, has to stand above the failed one.
        const QDateTime t = QDateTime::currentDateTime().addSecs(-3600);
        l.tambah(QStringLiteral("gagal"), t.addSecs(10), StatusAntrean::gagal, QStringLiteral("buat-po"));
        l.tambah(QStringLiteral("konflik"), t.addSecs(20), StatusAntrean::konflik, QStringLiteral("reject-request"));
        Layar s(*l.layanan);
        QStringList teks = s.labelTeks();
        // With nothing waiting, the heading of that section must be gone too, not just its cards.
        QVERIFY(!teks.contains(QStringLiteral("Menunggu dikirim")));
        QVERIFY(teks.contains(QStringLiteral("Riwayat")));
        // Newest finished first.
        QVERIFY(teks.indexOf(QStringLiteral("Tolak Request")) < teks.indexOf(QStringLiteral("Buat PO")));
        // Two finished items but one retry button: a failed item can be sent again from its card,
        // a conflict can't.
        QCOMPARE(s.tombol(QStringLiteral("Coba Kirim Lagi")).size(), 1);

        // This action has no label of its own, so its card shows the raw action name, which the
        // checks below look for.
        l.tambah(QStringLiteral("tunggu"), t, StatusAntrean::menunggu, QStringLiteral("aksi-baru"));
        // The item went straight into the box, so the screen is told to reload. The labels are
        // read right afterwards, which needs the cards to be rebuilt by the time the call returns.
        s.w._muat();
        teks = s.labelTeks();
        QVERIFY(teks.indexOf(QStringLiteral("Menunggu dikirim")) < teks.indexOf(QStringLiteral("aksi-baru")));
        QVERIFY(teks.indexOf(QStringLiteral("aksi-baru")) < teks.indexOf(QStringLiteral("Riwayat")));
        QVERIFY(teks.contains(QStringLiteral("Menunggu")) && teks.contains(QStringLiteral("Gagal")) &&
                teks.contains(QStringLiteral("Konflik")));
    }

    void kirimSekarangUntukYangLama()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // 259200 seconds are three days, and the extra 120 put this item just past them. The other
        // one, at two days, stays below the limit, so just one of the two may ask for a manual
        // send.
        l.tambah(QStringLiteral("lama"), QDateTime::currentDateTime().addSecs(-259200 - 120));
        l.tambah(QStringLiteral("baru"), QDateTime::currentDateTime().addDays(-2));
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        Layar s(*l.layanan);
        // Compares the whole set, so a second item that wrongly asks for confirmation fails here
        // as well.
        QCOMPARE(s.w.perluKonfirmasi(), QSet<QString>{QStringLiteral("lama")});
        QVERIFY(s.labelTeks().contains(QStringLiteral("Sudah cukup lama menunggu, kirim manual?")));
        const auto kirim = s.tombol(QStringLiteral("Kirim Sekarang"));
        QCOMPARE(kirim.size(), 1);
        kirim[0]->click();
        // The click only starts the send, so the status is polled. The busy flag is awaited
        // separately because the stored status can change before the pass has ended.
        QTRY_COMPARE(l.store->cari(QStringLiteral("lama"))->status, StatusAntrean::terkirim);
        QTRY_VERIFY(!s.w.sibuk());
        // Sending by hand touches just the item that was pressed; the younger one keeps waiting.
        // No button is left afterwards, since one item is sent and the other isn't old enough.
        QCOMPARE(l.store->cari(QStringLiteral("baru"))->status, StatusAntrean::menunggu);
        QCOMPARE(s.tombol(QStringLiteral("Kirim Sekarang")).size(), 0);
    }

    void susulanGagalCobaLagi()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        const QDateTime t = QDateTime::currentDateTime().addSecs(-600);
        l.tambah(QStringLiteral("induk"), t, StatusAntrean::menunggu, QStringLiteral("simpan-pengeluaran-pribadi"));
        AntreanItem anak = l.tambah(QStringLiteral("anak"), t.addSecs(5), StatusAntrean::gagal,
                                    QStringLiteral("upload-file-pengeluaran-pribadi"));
        // tambah knows neither dependency nor error text, so they are set on the returned copy and
        // saved again under the same idAksi.
        anak.bergantungPada = QStringLiteral("induk");
        anak.pesanError = QStringLiteral("Gagal dikirim");
        tes::tunggu(l.store->simpan(anak));
        Layar s(*l.layanan);
        QVERIFY(s.labelTeks().contains(QStringLiteral("Item susulan (menunggu data induk terkirim dulu)")));
        QVERIFY(s.labelTeks().contains(QStringLiteral("Gagal dikirim")));
        // The retry is run directly and awaited. It puts the child back to waiting and clears its
        // error, but the parent is still waiting, so nothing may go out yet.
        tes::tunggu(s.w._cobaLagi(*l.store->cari(QStringLiteral("anak"))));
        const auto a = *l.store->cari(QStringLiteral("anak"));
        QCOMPARE(a.status, StatusAntrean::menunggu);
        QVERIFY(!a.pesanError);
        // Counts requests of every action, so it also catches a parent that was sent along with
        // the child.
        QCOMPARE(l.env.server.permintaan().size(), 0);
        QVERIFY(!s.w.sibuk());
    }

    // While a pass runs, the title button gives way to the ring and every card button is disabled.
    void sibukSelamaSinkron()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // One waiting item gives the pass something to send. The failed and the uncertain item are
        // there for their card buttons, which have to be disabled during the pass.
        l.tambah(QStringLiteral("a"), QDateTime::currentDateTime().addSecs(-60));
        l.tambah(QStringLiteral("g"), QDateTime::currentDateTime().addSecs(-120), StatusAntrean::gagal);
        l.tambah(QStringLiteral("t"), QDateTime::currentDateTime().addSecs(-180), StatusAntrean::tidakPasti);
        // The answer takes 400 ms, which keeps the pass open long enough to look at the busy
        // state.
        l.env.server.setel(QStringLiteral("buat-request"),
                           TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(400ms));
        Layar s(*l.layanan);
        QVERIFY(s.w.tombolSinkron()->isVisible());
        QCOMPARE(s.w.tombolSinkron()->toolTip(), QStringLiteral("Sinkron sekarang"));
        s.w.tombolSinkron()->click();
        // Checked without polling: the busy flag has to be set inside the click itself, or a quick
        // second press could start another pass.
        QVERIFY(s.w.sibuk());
        QVERIFY(!s.w.tombolSinkron()->isVisible());
        QVERIFY(!s.w.tombolSinkron()->isEnabled());
        // One button comes from the failed card and one from the uncertain card. The size check
        // matters, because the loop below would pass on an empty list.
        const auto tombol = s.tombol(QStringLiteral("Coba Kirim Lagi")) + s.tombol(QStringLiteral("Cek & Putuskan"));
        QCOMPARE(tombol.size(), 2);
        for (QPushButton* b : tombol)
            QVERIFY(!b->isEnabled());
        QTRY_VERIFY(!s.w.sibuk());
        QVERIFY(s.w.tombolSinkron()->isVisible() && s.w.tombolSinkron()->isEnabled());
        QCOMPARE(l.store->cari(QStringLiteral("a"))->status, StatusAntrean::terkirim);
        // The buttons are looked up again because the cards may have been rebuilt when the pass
        // ended, which would leave the pointers collected above dangling.
        for (QPushButton* b : s.tombol(QStringLiteral("Coba Kirim Lagi")))
            QVERIFY(b->isEnabled());
    }

    // A pass outlives the screen: the screen closed and opened again while it runs shows the ring and its buttons
    // disabled, and a press sends nothing more; once the pass ends they are usable again.
    void sibukSaatDibukaUlang()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), QDateTime::currentDateTime().addSecs(-60));
        l.tambah(QStringLiteral("g"), QDateTime::currentDateTime().addSecs(-120), StatusAntrean::gagal);
        TestServer::Balasan tahan = TestServer::Balasan::json(Json{{"ok", true}});
        tahan.perilaku = TestServer::Balasan::Perilaku::Tahan; // answered once the screen was opened again
        l.env.server.setel(QStringLiteral("buat-request"), tahan);
        // Held by pointer so that the screen can be destroyed in the middle of the pass while the
        // services live on.
        auto s = std::make_unique<Layar>(*l.layanan);
        s->w.tombolSinkron()->click();
        // The request must have reached the server before the screen closes, otherwise the test
        // wouldn't show that a running send survives it.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 1);
        // The old screen is destroyed first. Assigning the new one directly would build it while
        // the old one still exists, and the two would overlap.
        s.reset();
        s = std::make_unique<Layar>(*l.layanan);
        QTRY_VERIFY(!s->tombol(QStringLiteral("Coba Kirim Lagi")).isEmpty());
        QVERIFY(s->w.sibuk());
        QVERIFY(!s->w.tombolSinkron()->isEnabled());
        for (QPushButton* b : s->tombol(QStringLiteral("Coba Kirim Lagi")))
            QVERIFY(!b->isEnabled());
        // A second pass asked for while the first is held has to end by itself without sending. If
        // it waited for the held answer, this line would hang, since the answer is released one
        // line later.
        tes::tunggu(s->w._sinkronSekarang());
        // Exactly one held answer is let go, so one request was open. The count of 1 below shows
        // that no other followed it.
        QCOMPARE(l.env.server.lepasTertahan(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!s->w.sibuk(), 10000);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 1);
        QVERIFY(s->w.tombolSinkron()->isEnabled());
        for (QPushButton* b : s->tombol(QStringLiteral("Coba Kirim Lagi")))
            QVERIFY(b->isEnabled());
    }

    void dialogTidakPasti_data()
    {
        QTest::addColumn<QVariant>("jawaban");
        QTest::addColumn<StatusAntrean>("status");
        // The number of posts expected at the server, so that "already there" and "send again",
        // which both end as terkirim, can be told apart.
        QTest::addColumn<int>("kiriman");
        // An invalid QVariant is what a dialog closed without a choice gives. It has to act like
        // "batal": the item stays uncertain and nothing is sent.
        QTest::newRow("ditutup") << QVariant() << StatusAntrean::tidakPasti << 0;
        QTest::newRow("batal") << QVariant(QStringLiteral("batal")) << StatusAntrean::tidakPasti << 0;
        QTest::newRow("sudah ada") << QVariant(QStringLiteral("sudahAda")) << StatusAntrean::terkirim << 0;
        QTest::newRow("belum ada") << QVariant(QStringLiteral("belumAda")) << StatusAntrean::terkirim << 1;
    }
    void dialogTidakPasti()
    {
        QFETCH(QVariant, jawaban);
        QFETCH(StatusAntrean, status);
        QFETCH(int, kiriman);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("t"), QDateTime::currentDateTime().addSecs(-60), StatusAntrean::tidakPasti);
        // The server would accept a post in every row, so a send that shouldn't happen shows up in
        // both the status and the count.
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        Layar s(*l.layanan);
        // Has to be set before the dialog opens, because the answer is taken at that moment and no
        // panel waits for a press.
        dialog_kit::setNextAnswer(jawaban);
        tes::tunggu(s.w._dialogTidakPasti(*l.store->cari(QStringLiteral("t"))));
        QCOMPARE(l.store->cari(QStringLiteral("t"))->status, status);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), kiriman);
        QVERIFY(!s.w.sibuk());
    }

    // The dialog's buttons: "Buka Daftar" only for actions with a list.
    void tombolDialogTidakPasti_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<bool>("bukaDaftar");
        QTest::newRow("reject-request") << "reject-request" << true;
        QTest::newRow("tak dikenal") << "aksi-lain" << false;
    }
    void tombolDialogTidakPasti()
    {
        QFETCH(QString, aksi);
        QFETCH(bool, bukaDaftar);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("t"), QDateTime::currentDateTime(), StatusAntrean::tidakPasti, aksi);
        Layar s(*l.layanan);
        // No answer is scripted here, so the dialog really opens and the coroutine stays suspended
        // in it. The task is kept to be awaited at the end.
        auto tugas = s.w._dialogTidakPasti(*l.store->cari(QStringLiteral("t")));
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        dialog_kit::Panel* p = dialog_kit::panelTerbuka()[0];
        QStringList tombol;
        for (QPushButton* b : p->findChildren<QPushButton*>())
            tombol << b->text();
        QCOMPARE(tombol.contains(QStringLiteral("Buka Daftar")), bukaDaftar);
        QVERIFY(tombol.contains(QStringLiteral("Belum Ada, Kirim Ulang")));
        // The sentence may sit in any label of the panel, so the matches are gathered over all of
        // them. The expected text uses labelAksi, which gives the raw name for the unknown action.
        bool adaTeks = false;
        for (QLabel* lb : p->findChildren<QLabel*>())
            adaTeks |= lb->text().contains(QStringLiteral("Cek dulu di daftar ") +
                                           antrean_offline_screen::labelAksi(aksi) + QStringLiteral(" sebelum"));
        QVERIFY(adaTeks);
        // Closing without an answer ends the coroutine with no change. It is awaited before the
        // screen and the services go out of scope, since it still uses them.
        p->tutup(QVariant());
        tes::tunggu(std::move(tugas));
    }

    void labelRuteDanWaktu()
    {
        using namespace antrean_offline_screen;
        QCOMPARE(labelAksi(QStringLiteral("reject-request")), QStringLiteral("Tolak Request"));
        QCOMPARE(labelAksi(QStringLiteral("upload-bukti")), QStringLiteral("Bukti Petty Cash"));
        // An unknown action falls back to its own name, so a card has a title even for an action
        // the table doesn't list.
        QCOMPARE(labelAksi(QStringLiteral("aksi-lain")), QStringLiteral("aksi-lain"));
        QCOMPARE(ruteDaftar(QStringLiteral("reject-request")), QStringLiteral("/approval"));
        QCOMPARE(ruteDaftar(QStringLiteral("buat-request")), QStringLiteral("/request/daftar"));
        // No route for an unknown action, which fits the missing "Buka Daftar" button in the
        // dialog test above.
        QVERIFY(!ruteDaftar(QStringLiteral("aksi-lain")));
        // Single digits show the zero padding: 5 March, 9:07 becomes "05/03/2025 09:07", day
        // before month.
        QCOMPARE(_fmtTgl(QDateTime(QDate(2025, 3, 5), QTime(9, 7), Qt::LocalTime)), QStringLiteral("05/03/2025 09:07"));
        QCOMPARE(badgeStatus(StatusAntrean::tidakPasti), QStringLiteral("Tidak Pasti"));
    }
};

QTEST_MAIN(TestAntreanOfflineScreen)
#include "test_antrean_offline_screen.moc"
