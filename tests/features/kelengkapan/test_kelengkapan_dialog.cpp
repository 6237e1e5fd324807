// The "Minta Kelengkapan" dialog that asks a document's owner to complete it.
#include "features/kelengkapan/kelengkapan_provider.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Opens the request dialog over a plain widget, fills in the note and presses a button, then
// checks the request sent, the message bar and whether the dialog stayed open. The dialog is not
// returned by the call that opens it, so the tests find it among the open panels and learn that it
// is finished through a continuation on the returned task. One test also deletes the calling
// widget while the request is under way. This helper gives the bar's visible messages as
// "text|colour", so one comparison covers the wording and the colour.
QStringList bar(QWidget* w)
{
    QStringList out;
    for (const auto& b : MessageBarHost::dari(w)->terlihat())
        out << b.teks + QLatin1Char('|') + b.warna.name();
    return out;
}

// Takes the last of the open panels, or null when there is none. The tests use it both to wait for
// the dialog to appear and to see that it has gone.
dialog_kit::Panel* panelAtas()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.last();
}

// Matches the whole caption and gives null when no button has it.
QPushButton* tombol(dialog_kit::Panel* p, const QString& teks)
{
    for (QPushButton* b : p->findChildren<QPushButton*>())
        if (b->text() == teks)
            return b;
    return nullptr;
}

} // namespace

class TestKelengkapanDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests and their data tables, so the theme is in place when
    // jawaban_data() reads the green it expects.
    void initTestCase() { theme::pasangPadaAplikasi(); }
    void init() { dialog_kit::bersihkanJawaban(); }

    // What "Kirim" does with the note typed: a blank note and a refusal keep the dialog open with the note and
    // the message (nothing is lost); a request sent closes it with the green bar; "Batal" sends nothing.
    void jawaban_data()
    {
        QTest::addColumn<QString>("catatan");    // typed; a null text: "Batal" is pressed
        QTest::addColumn<QByteArray>("balasan"); // the server's reply, empty: not scripted
        QTest::addColumn<QString>("dikirim");    // the note sent, empty: nothing sent
        QTest::addColumn<QString>("pesan");      // the message bar, "text|colour", empty: none
        QTest::addColumn<QString>("galat");      // the message in the dialog left open, empty: the dialog closed
        const QString hijau = theme::c(theme::warna::sukses).name();
        // The null note is what selects "Batal"; an empty but non-null text would press "Kirim"
        // instead.
        QTest::newRow("batal") << QString() << QByteArray() << QString() << QString() << QString();
        // Spaces and a line break alone count as no note, so the dialog answers by itself and the
        // server gets no request.
        QTest::newRow("kosong setelah dipangkas") << QStringLiteral("  \n ") << QByteArray() << QString() << QString()
                                                  << QStringLiteral("Catatan wajib diisi");
        // The note is sent without the blanks around it: "  Faktur pajak belum ada\n" goes out as
        // "Faktur pajak belum ada".
        QTest::newRow("terkirim") << QStringLiteral("  Faktur pajak belum ada\n") << QByteArray(R"({"ok": true})")
                                  << QStringLiteral("Faktur pajak belum ada")
                                  << QStringLiteral("Permintaan kelengkapan terkirim|") + hijau << QString();
        QTest::newRow("ditolak server") << QStringLiteral("NPWP")
                                        << QByteArray(R"({"ok": false, "error": "Bukan dokumen Anda"})")
                                        << QStringLiteral("NPWP") << QString() << QStringLiteral("Bukan dokumen Anda");
        QTest::newRow("ditolak tanpa pesan")
            << QStringLiteral("NPWP") << QByteArray(R"({"ok": false})") << QStringLiteral("NPWP") << QString()
            << QStringLiteral("Gagal meminta kelengkapan");
    }
    // One body serves all rows: galat decides whether the dialog must close or stay, and dikirim
    // whether a request must have gone out. The two are independent, since a refused request was
    // sent and still leaves the dialog open.
    void jawaban()
    {
        QFETCH(QString, catatan);
        QFETCH(QByteArray, balasan);
        QFETCH(QString, dikirim);
        QFETCH(QString, pesan);
        QFETCH(QString, galat);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // Only rows that expect a request script a reply.
        if (!balasan.isEmpty())
            l.env.server.setel(QStringLiteral("minta-kelengkapan"), TestServer::Balasan::json(*json::parse(balasan)));
        QWidget layar;
        layar.resize(600, 400);
        layar.show();
        bool selesai = false;
        auto tugas = kelengkapan_provider::bukaMintaKelengkapan(&layar, *l.layanan, QStringLiteral("PERMINTAAN_DANA"),
                                                                QStringLiteral("PD-2025-014"));
        tugas.then([&selesai] { selesai = true; });
        QTRY_VERIFY(panelAtas());
        dialog_kit::Panel* p = panelAtas();
        auto* kolom = p->findChild<KolomTeks*>();
        QVERIFY(kolom);
        // isNull() and not isEmpty(), because the blank note must still reach "Kirim".
        QPushButton* tekan = tombol(p, catatan.isNull() ? QStringLiteral("Batal") : QStringLiteral("Kirim"));
        QVERIFY(tekan);
        kolom->textEdit()->setPlainText(catatan);
        tekan->click();
        if (galat.isEmpty()) {
            // The task has to finish after "Batal" as well, or a caller waiting for it would hang.
            QTRY_VERIFY(selesai);
            QVERIFY(!panelAtas());
        } else {
            QTRY_COMPARE(p->banner()->teks(), galat);
            // While the dialog is open the task stays pending, so the caller does not take the
            // refusal for an end.
            QVERIFY(!selesai);
            // The very same panel, not a new one opened with the error.
            QCOMPARE(panelAtas(), p);
            QVERIFY(p->isVisible());
            // The field keeps the text as typed, blanks included; trimming applies only to what is
            // sent.
            QCOMPARE(kolom->teks(), catatan); // the note as typed
            // The button must be usable again after the failure, as the second attempt below
            // presses it.
            QVERIFY(tekan->isEnabled());
        }
        if (dikirim.isEmpty()) {
            QCOMPARE(l.env.server.jumlah(QStringLiteral("minta-kelengkapan")), 0);
        } else {
            QCOMPARE(l.env.server.jumlah(QStringLiteral("minta-kelengkapan")), 1);
            Json harapan = Json::object();
            harapan["refTipe"] = "PERMINTAAN_DANA";
            harapan["refId"] = "PD-2025-014";
            harapan["catatan"] = json::s(dikirim);
            // The note is trimmed in the expected body, while the document type and number pass
            // through unchanged.
            QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("minta-kelengkapan")).at(0).json(), harapan);
        }
        // A refusal shows its message inside the dialog only, so the bar stays empty until a
        // request succeeds.
        QCOMPARE(bar(&layar), pesan.isEmpty() ? QStringList() : QStringList{pesan});
        if (!galat.isEmpty()) {
            // Sent again once the server takes it: the dialog closes with the green bar.
            l.env.server.setel(QStringLiteral("minta-kelengkapan"), TestServer::Balasan::json(Json{{"ok", true}}));
            kolom->textEdit()->setPlainText(QStringLiteral("NPWP perusahaan"));
            tekan->click();
            QTRY_VERIFY(selesai);
            // last(), because a row refused by the server has its first request in the record too,
            // while the blank note has only this one.
            QCOMPARE(
                json::teks(l.env.server.permintaanAksi(QStringLiteral("minta-kelengkapan")).last().json(), "catatan"),
                QStringLiteral("NPWP perusahaan"));
            QCOMPARE(bar(&layar), QStringList{QStringLiteral("Permintaan kelengkapan terkirim|") +
                                              theme::c(theme::warna::sukses).name()});
        }
    }

    // Follows the dialog as a user would, with key presses instead of setting the text, and checks
    // the label and where the cursor starts.
    void dialogDitampilkan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("minta-kelengkapan"), TestServer::Balasan::json(Json{{"ok", true}}));
        QWidget layar;
        layar.resize(700, 500);
        layar.show();
        bool selesai = false;
        auto tugas = kelengkapan_provider::bukaMintaKelengkapan(&layar, *l.layanan, QStringLiteral("REQUEST"),
                                                                QStringLiteral("RQ-77"));
        tugas.then([&selesai] { selesai = true; });
        QTRY_VERIFY(panelAtas());
        dialog_kit::Panel* p = panelAtas();
        auto* kolom = p->findChild<KolomTeks*>();
        QVERIFY(kolom);
        QCOMPARE(kolom->label(), QStringLiteral("Apa yang kurang? (wajib)"));
        QVERIFY(kolom->textEdit()); // a multi-line field
        // The focus must arrive without a click, so that the user can type at once.
        QTRY_VERIFY(kolom->textEdit()->hasFocus());
        QTest::keyClicks(kolom->textEdit(), QStringLiteral("Kuitansi asli belum dilampirkan"));
        // The picture is saved in the working directory for looking at; no check depends on it.
        layar.grab().save(QDir::current().filePath(QStringLiteral("kelengkapan_dialog.png")));
        QPushButton* kirim = tombol(p, QStringLiteral("Kirim"));
        QVERIFY(kirim && kirim->isEnabled());
        kirim->click();
        QTRY_VERIFY(selesai);
        QCOMPARE(json::teks(l.env.server.permintaanAksi(QStringLiteral("minta-kelengkapan")).at(0).json(), "catatan"),
                 QStringLiteral("Kuitansi asli belum dilampirkan"));
        QCOMPARE(bar(&layar), QStringList{QStringLiteral("Permintaan kelengkapan terkirim|") +
                                          theme::c(theme::warna::sukses).name()});
    }

    // The calling widget is deleted between the request and its reply. The task must still finish,
    // without sending again and without reporting on a screen that no longer exists.
    void layarDitutupSebelumBalasan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The delay keeps the reply back long enough for the deletion to come first.
        l.env.server.setel(QStringLiteral("minta-kelengkapan"),
                           TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(200ms));
        QWidget jendela;
        jendela.resize(600, 400);
        // A child of the window, so it can be deleted alone while the window stays and can be
        // searched for messages afterwards.
        auto* layar = new QWidget(&jendela);
        jendela.show();
        bool selesai = false;
        auto tugas = kelengkapan_provider::bukaMintaKelengkapan(layar, *l.layanan, QStringLiteral("INVOICE"),
                                                                QStringLiteral("INV-9"));
        tugas.then([&selesai] { selesai = true; });
        QTRY_VERIFY(panelAtas());
        dialog_kit::Panel* p = panelAtas();
        p->findChild<KolomTeks*>()->textEdit()->setPlainText(QStringLiteral("Kurang tanda tangan"));
        tombol(p, QStringLiteral("Kirim"))->click();
        // Deleting before the request has reached the server would test a different case, a dialog
        // closed before sending.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("minta-kelengkapan")), 1);
        delete layar; // the calling screen closes while the request is under way
        QTRY_VERIFY(selesai);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("minta-kelengkapan")), 1);
        // Looked up on the window, as the screen is gone: even a successful reply brings no green
        // bar here.
        QVERIFY(bar(&jendela).isEmpty());
    }
};

QTEST_MAIN(TestKelengkapanDialog)
#include "test_kelengkapan_dialog.moc"
