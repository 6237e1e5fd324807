// The new-PnL form driven as a user would: the body it sends from what was typed and picked, the title check,
// a refusal that keeps everything typed, the date buttons, and a PnL made without a connection that waits in the
// queue, closes the form and reloads the list.
#include "core/antrean/antrean_sync_service.h"
#include "features/pnl/pnl_create_screen.h"
#include "features/pnl/pnl_list_screen.h"
#include "features/pnl/pnl_provider.h"
#include "lingkungan_pnl.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/tombol_memuat.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

using namespace tes_pnl;

namespace {

// Exercises the create screen against a stub server, with each test working on its own Form. A
// test sets the reply for an action with setel, opens the form on top of the list, types and
// presses through the widgets, and then reads what was sent through jumlah and body. A reply has
// to be in place before the step that asks for it. Since the form lies on the list, a router depth
// of 1 means that the form has closed.
struct Form : Layar {
    Form() { setel(QStringLiteral("daftar-pnl"), R"({"ok":true,"data":[]})"); }
    // The list is opened first so that a successful save has a page to return to. Callers check
    // the result with QVERIFY before they use it.
    PnlCreateScreen* bukaForm()
    {
        buka(QStringLiteral("/pnl"));
        router->push(QStringLiteral("/pnl/buat"));
        return atas<PnlCreateScreen>();
    }
    // Goes through the button, unlike halaman()->simpan(), which satuKlikSatuTulis calls to get
    // past a disabled button.
    static void simpan(PnlCreateScreen* f) { klik(f->halaman()->tombolSimpan()); }
};

} // namespace

// QTest runs each private slot as a test, while a slot ending in _data supplies the rows for its
// namesake. Every row builds a new Form, so replies and request counts start afresh.
class TestPnlCreate : public QObject {
    Q_OBJECT

private slots:
    // What a fresh form shows before anything is typed.
    void awal()
    {
        Form s;
        QVERIFY(s.siap());
        auto* f = s.bukaForm();
        QVERIFY(f);
        QCOMPARE(f->halaman()->appBar()->judul(), QStringLiteral("Buat PNL"));
        // A kind is chosen from the start, which is why the rows of body_data with no jenis still
        // expect "inhouse".
        QCOMPARE(f->jenis()->kode(), std::optional<QString>(QStringLiteral("inhouse")));
        QCOMPARE(f->jenis()->comboBox()->count(), 2);
        QCOMPARE(f->jenis()->comboBox()->itemText(1), QStringLiteral("Publik"));
        QCOMPARE(f->tombolMulai()->text(), QStringLiteral("Mulai: Pilih tanggal"));
        QCOMPARE(f->tombolSelesai()->text(), QStringLiteral("Selesai: Pilih tanggal"));
        // The whole label text has to match, because contains looks for an equal element in a list
        // of strings.
        QVERIFY(Layar::label(f).contains(QStringLiteral(
            "PNL yang dibuat dari sini cuma header (Draft), rincian budget per pos (revenue/cost) dilengkapi "
            "belakangan lewat web, layarnya lebih pas di sana.")));
        QVERIFY(
            Layar::label(f).contains(QStringLiteral("Dipakai buat cocokkan otomatis ke Invoice/Hutang LSP kalau ada")));
    }

    // A null jenis leaves the choice alone, an invalid date leaves its calendar closed, and an
    // empty form marks a count that the field must refuse. The expected JSON is compared as text,
    // so the order of its keys matters.
    void body_data()
    {
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("peserta");
        QTest::addColumn<QDate>("mulai");
        QTest::addColumn<QDate>("selesai");
        QTest::addColumn<QString>("form");
        // The blanks around the title are trimmed, an empty count travels as 0 and a date that was
        // not picked as null.
        QTest::newRow("only a title")
            << " Forklift " << QString() << "" << QDate() << QDate()
            << R"({"judul":"Forklift","jenis":"inhouse","klien":"","kodeKegiatan":"","tanggalKegiatan":null,)"
               R"("tanggalSelesai":null,"jumlahPeserta":0})";
        QTest::newRow("public, both dates, 40")
            << "Ahli K3"
            << "public"
            << "40" << QDate(2025, 3, 7) << QDate(2025, 3, 9)
            << R"({"judul":"Ahli K3","jenis":"public","klien":"","kodeKegiatan":"","tanggalKegiatan":"2025-03-07",)"
               R"("tanggalSelesai":"2025-03-09","jumlahPeserta":40})";
        // The point groups thousands, so "1.200" is sent as 1200. This row also shows that an end
        // date may be given without a start date.
        QTest::newRow("participants grouped by a point")
            << "Rigger" << QString() << "1.200" << QDate() << QDate(2025, 12, 31)
            << R"({"judul":"Rigger","jenis":"inhouse","klien":"","kodeKegiatan":"","tanggalKegiatan":null,)"
               R"("tanggalSelesai":"2025-12-31","jumlahPeserta":1200})";
        // A count that cannot be read is refused at the field and nothing is sent (an empty form: refused).
        QTest::newRow("12a participants refused") << "Rigger" << QString() << "12a" << QDate() << QDate() << "";
        // The count must become neither 12 nor 125: a point is not simply dropped or cut at.
        QTest::newRow("12.5 participants refused") << "Rigger" << QString() << "12.5" << QDate() << QDate() << "";
        QTest::newRow("2,5 participants refused") << "Rigger" << QString() << "2,5" << QDate() << QDate() << "";
        QTest::newRow("25 orang refused") << "Rigger" << QString() << "25 orang" << QDate() << QDate() << "";
    }
    // The body is built from the fields as the user left them; dates picked on the calendar show on their buttons
    // without leading zeros and travel as yyyy-MM-dd.
    void body()
    {
        QFETCH(QString, judul);
        QFETCH(QString, jenis);
        QFETCH(QString, peserta);
        QFETCH(QDate, mulai);
        QFETCH(QDate, selesai);
        QFETCH(QString, form);
        Form s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("buat-pnl"), R"({"ok":true,"noPnl":"PNL-16"})");
        auto* f = s.bukaForm();
        QVERIFY(f);
        Layar::ketik(f->judul(), judul);
        // Rows without a kind skip the pick, so that the default itself is seen in the body.
        if (!jenis.isEmpty())
            f->jenis()->pilih(jenis);
        Layar::ketik(f->peserta(), peserta);
        if (mulai.isValid()) {
            // The answer is set before the click because the calendar takes it instead of waiting
            // for a user.
            dialog_kit::setNextAnswer(QVariant(mulai));
            Layar::klik(f->tombolMulai());
            QTRY_COMPARE(f->mulai(), std::optional<QDate>(mulai));
            // day() and month() are plain integers, so 7 March 2025 gives "Mulai: 7/3/2025" and
            // not 07/03.
            QCOMPARE(f->tombolMulai()->text(),
                     QStringLiteral("Mulai: %1/%2/%3").arg(mulai.day()).arg(mulai.month()).arg(mulai.year()));
        }
        if (selesai.isValid()) {
            dialog_kit::setNextAnswer(QVariant(selesai));
            Layar::klik(f->tombolSelesai());
            QTRY_COMPARE(f->selesai(), std::optional<QDate>(selesai));
        }
        Form::simpan(f);
        // The field's error is awaited first. A count of 0 read straight after the press could
        // pass before the save had even been tried.
        if (form.isEmpty()) {
            QTRY_VERIFY(!f->peserta()->error().isEmpty());
            QCOMPARE(f->peserta()->teks(), peserta);
            QCOMPARE(s.jumlah(QStringLiteral("buat-pnl")), 0);
            return;
        }
        QTRY_COMPARE(s.jumlah(QStringLiteral("buat-pnl")), 1);
        // The row holds only the inner object, so the wrapper is added here. An extra, missing or
        // reordered key fails the comparison.
        QCOMPARE(s.body(QStringLiteral("buat-pnl")), QStringLiteral(R"({"form":)") + form + QLatin1Char('}'));
        // Only the presence of the key is checked here; antreDanDikirimSaatOnline compares its
        // value.
        QVERIFY(s.l.env.server.permintaanAksi(QStringLiteral("buat-pnl")).at(0).adaHeader("X-Idempotency-Key"));
        QTRY_COMPARE(s.router->kedalaman(), 1);
        // The number in the message comes from noPnl in the reply set above.
        QCOMPARE(s.pesanTerakhir(),
                 QStringLiteral("PNL PNL-16 tersimpan sebagai Draft, lengkapi rincian budget lewat web"));
        QCOMPARE(s.warnaTerakhir(), theme::c(theme::warna::sukses));
    }

    // The date shown is 7/3/2025 for 7 March 2025; a cancelled calendar changes nothing.
    void tanggal()
    {
        Form s;
        QVERIFY(s.siap());
        auto* f = s.bukaForm();
        QVERIFY(f);
        dialog_kit::setNextAnswer(QVariant(QDate(2025, 3, 7)));
        Layar::klik(f->tombolMulai());
        QTRY_COMPARE(f->tombolMulai()->text(), QStringLiteral("Mulai: 7/3/2025"));
        // An invalid QVariant stands for a calendar closed without a choice.
        dialog_kit::setNextAnswer(QVariant());
        Layar::klik(f->tombolMulai());
        // Lets pending events run. Nothing is expected to change, so a QTRY check would succeed at
        // once and prove little.
        QTest::qWait(0);
        QCOMPARE(f->tombolMulai()->text(), QStringLiteral("Mulai: 7/3/2025"));
        QCOMPARE(f->tombolSelesai()->text(), QStringLiteral("Selesai: Pilih tanggal"));
    }

    void ditolak_data()
    {
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<int>("terkirim");
        // Three blanks count as an empty title. The message is the form's own, since no request is
        // expected.
        QTest::newRow("spaces only: nothing sent") << "   " << QString() << "Judul PNL wajib diisi" << 0;
        QTest::newRow("server's text") << "Forklift"
                                       << R"({"ok":false,"error":"Kode kegiatan sudah dipakai"})"
                                       << "Kode kegiatan sudah dipakai" << 1;
        QTest::newRow("refused without text") << "Forklift"
                                              << R"({"ok":false})"
                                              << "Gagal membuat PNL" << 1;
    }
    // A refused form stays open with everything typed and picked, the message in the banner, and can be saved
    // again.
    void ditolak()
    {
        QFETCH(QString, judul);
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        QFETCH(int, terkirim);
        Form s;
        QVERIFY(s.siap());
        // The row with blanks sets no reply, because its request must not leave the form.
        if (!balasan.isEmpty())
            s.setel(QStringLiteral("buat-pnl"), parse(balasan));
        auto* f = s.bukaForm();
        QVERIFY(f);
        Layar::ketik(f->judul(), judul);
        Layar::ketik(f->klien(), QStringLiteral("PT Maju"));
        Layar::ketik(f->kodeKegiatan(), QStringLiteral("SIP-7"));
        Layar::ketik(f->peserta(), QStringLiteral("20"));
        // Differs from the default "inhouse", so a form that was reset after the refusal would be
        // noticed below.
        f->jenis()->pilih(QStringLiteral("public"));
        dialog_kit::setNextAnswer(QVariant(QDate(2025, 3, 7)));
        Layar::klik(f->tombolMulai());
        // Saving before the picked date has arrived would send the form without it.
        QTRY_VERIFY(f->mulai());
        Form::simpan(f);
        QTRY_COMPARE(f->halaman()->banner()->teks(), pesan);
        // The requests are left to settle first, so that the count in the next check is final.
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("buat-pnl")), terkirim);
        // Compares pointers: it must be the same screen, not a new one filled with the same
        // values.
        QCOMPARE(s.atas<PnlCreateScreen>(), f);
        // The title is compared untrimmed, so the three blanks must still stand in the field.
        QCOMPARE(f->judul()->teks(), judul);
        QCOMPARE(f->klien()->teks(), QStringLiteral("PT Maju"));
        QCOMPARE(f->kodeKegiatan()->teks(), QStringLiteral("SIP-7"));
        QCOMPARE(f->peserta()->teks(), QStringLiteral("20"));
        QCOMPARE(f->jenis()->kode(), std::optional<QString>(QStringLiteral("public")));
        QCOMPARE(f->mulai(), std::optional<QDate>(QDate(2025, 3, 7)));
        QVERIFY(f->halaman()->tombolSimpan()->isEnabled());

        // The title is typed again because the row with blanks could not be saved otherwise.
        s.setel(QStringLiteral("buat-pnl"), R"({"ok":true,"noPnl":"PNL-17"})");
        Layar::ketik(f->judul(), QStringLiteral("Forklift"));
        Form::simpan(f);
        QTRY_COMPARE(s.router->kedalaman(), 1);
    }

    // One press, one write: while the save runs the button is disabled and a second press sends nothing.
    void satuKlikSatuTulis()
    {
        Form s;
        QVERIFY(s.siap());
        // The 300 ms delay keeps the first save running long enough for the second attempt to fall
        // inside it.
        s.setel(QStringLiteral("buat-pnl"), parse(R"({"ok":true,"noPnl":"PNL-18"})"), std::chrono::milliseconds(300));
        auto* f = s.bukaForm();
        QVERIFY(f);
        Layar::ketik(f->judul(), QStringLiteral("Forklift"));
        Form::simpan(f);
        QTRY_VERIFY(!f->halaman()->tombolSimpan()->isEnabled());
        // Calls the save directly, as a click on a disabled button does nothing in Qt. The guard
        // must therefore hold in the save itself and not only in the button.
        f->halaman()->simpan();
        QTRY_COMPARE(s.router->kedalaman(), 1);
        QCOMPARE(s.jumlah(QStringLiteral("buat-pnl")), 1);
    }

    // Without a connection the PnL waits in the queue: the amber notice shows, the form closes, the list loads
    // again, and once the server is back the queue sends it with the same key.
    void antreDanDikirimSaatOnline()
    {
        Form s;
        QVERIFY(s.siap());
        // Set before the list opens, because this test reaches the form through the list's own
        // create button.
        s.izin({QStringLiteral("PNL_BUAT")});
        s.buka(QStringLiteral("/pnl"));
        auto* list = s.atas<PnlListScreen>();
        QVERIFY(list);
        // The first load must be over before the spy starts and the server stops, or its signals
        // would be taken for the reload.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-pnl")), 1);
        QVERIFY(s.tenang());
        Layar::klik(list->tombolBuat());
        QTRY_VERIFY(s.atas<PnlCreateScreen>());
        auto* f = s.atas<PnlCreateScreen>();
        Layar::ketik(f->judul(), QStringLiteral("Forklift"));
        Layar::ketik(f->peserta(), QStringLiteral("20"));
        // A stopped server counts no requests, so the reload of the list is observed through the
        // controller's signal instead.
        QSignalSpy berubah(&pnlControllerProvider(*s.l.layanan), &PnlController::berubah);
        s.l.env.server.hentikan();
        Form::simpan(f);
        QTRY_COMPARE(s.router->kedalaman(), 1);
        QCOMPARE(s.atas<PnlListScreen>(), list);
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("Tersimpan, akan dikirim saat online"));
        QCOMPARE(s.warnaTerakhir(), theme::c(theme::warna::antre));
        QTRY_VERIFY(berubah.size() >= 2); // the list's reload: loading, then its answer
        // A copy taken before the sync. Its key and body are compared later with the request that
        // reaches the server.
        const auto antre = s.l.store->semua();
        QCOMPARE(static_cast<int>(antre.size()), 1);
        QCOMPARE(antre.front().endpoint, QStringLiteral("buat-pnl"));
        QCOMPARE(teks(antre.front().body),
                 QStringLiteral(R"({"form":{"judul":"Forklift","jenis":"inhouse","klien":"","kodeKegiatan":"",)"
                                R"("tanggalKegiatan":null,"tanggalSelesai":null,"jumlahPeserta":20}})"));

        QVERIFY(s.l.env.server.mulaiLagi());
        s.setel(QStringLiteral("buat-pnl"), R"({"ok":true,"noPnl":"PNL-2025-0016"})");
        // The sync is started by hand and awaited, so the checks below see its finished result.
        tes::tunggu(s.l.layanan->kontroler<AntreanSyncService>().sinkronkan());
        // The attempt made while the server was down is not counted, so exactly one request may be
        // recorded.
        QCOMPARE(s.jumlah(QStringLiteral("buat-pnl")), 1);
        // The store is read again because the earlier copy keeps its old status. A sent entry
        // stays in the store and is only marked.
        QVERIFY(s.l.store->semua().front().status == StatusAntrean::terkirim);
        const auto p = s.l.env.server.permintaanAksi(QStringLiteral("buat-pnl")).at(0);
        // A missing header becomes an empty value here, so the comparison fails instead of an
        // empty optional being read.
        QCOMPARE(QString::fromLatin1(p.headerNilai("X-Idempotency-Key").value_or(QByteArray())), antre.front().idAksi);
        QCOMPARE(teks(json::objek(p.json(), "form")), teks(json::objek(antre.front().body, "form")));
    }
};

// Supplies main for this test program. The .moc include below is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestPnlCreate)
#include "test_pnl_create.moc"
