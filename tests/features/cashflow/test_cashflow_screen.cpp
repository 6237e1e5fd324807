// The cash-flow screen driven like a user: the parts in order (period, warning, source cards, at most 20 deposits),
// what users without "CASHFLOW_EDIT" see, recording a deposit through the dialog (amounts typed with dots, refusals
// that keep what was typed), a missing source list, deleting once per press, and failed loads.
#include "core/izin.h"
#include "core/layanan.h"
#include "features/cashflow/cashflow_provider.h"
#include "features/cashflow/cashflow_screen.h"
#include "features/cashflow/setoran_dialog.h"
#include "fixture_antrean.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tile_daftar.h"
#include "tunggu.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Takes a QString because the replies in the data tables are stored as QString columns. Text that
// does not parse becomes a default Json.
Json parse(const QString& s)
{
    return json::parse(s.toStdString()).value_or(Json());
}

// Builds a full reply with three sources: one that keeps a balance, one without a name whose saldo
// of 900 must not be shown, and one with neither name nor code. Only the number of deposits
// varies.
Json dataCashflow(int jumlahSetoran)
{
    Json d = parse(QStringLiteral(R"({"ok":true,"periode":"Desember 2026",
        "sumber":[{"kode":"KTR","nama":"Kas Kantor","masuk":38500000,"keluar":39750000,"saldo":-100,"punyaSaldo":true},
                  {"kode":"WUN","masuk":0,"keluar":4275000,"saldo":900,"punyaSaldo":false},
                  {"nama":"","kode":""}],
        "kasMinus":{"saldo":-1500000,"sejak":"2025-03-07"}})"));
    Json setoran = Json::array();
    for (int i = 0; i < jumlahSetoran; ++i) {
        Json r = Json::object();
        // Ids count down from 100, so the first deposit is 100 and the second 99. The delete tests
        // rely on these numbers to tell which one was sent.
        r["id"] = 100 - i;
        r["sumber"] = "Kas Kantor";
        r["nominal"] = 2500000;
        r["tanggal"] = "2026-12-10";
        // Only the first deposit has a note; the others show the "-" fallback, which also makes
        // the cards easy to tell apart.
        r["keterangan"] = i == 0 ? "Sisa kas" : "";
        setoran.push_back(std::move(r));
    }
    d["setoran"] = std::move(setoran);
    return d;
}

// The order matters: KTR is the entry the dialog selects at first, and index 1 is WUN.
const char* kSumber = R"({"ok":true,"data":[{"kode":"KTR","nama":"Kas Kantor"},{"kode":"WUN","nama":"Dana WUN"}]})";

// One screen with its own services and test server. Tests call siap(), then buka(), and then act
// on the screen through the helpers; the destructor clears what dialogs and messages keep outside
// the screen.
struct Layar {
    Layar()
    {
        // Prepared dialog answers are shared by the whole program, so any left from an earlier
        // test are dropped before this one starts.
        dialog_kit::bersihkanJawaban();
        theme::pasangPadaAplikasi();
    }
    // Answers, open panels and messages go first, while the screen still exists. The screen is
    // deleted next, and the member l is destroyed after this body, so the services outlive the
    // screen.
    ~Layar()
    {
        dialog_kit::bersihkanJawaban();
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
        if (s)
            if (auto* host = MessageBarHost::dari(s))
                host->bersihkan();
        // The QPointer turns null when the screen has been deleted elsewhere, and deleting null
        // does nothing.
        delete s.data();
    }
    bool siap() const { return l.siap(); }
    TestServer& server() { return l.env.server; }
    // The reply stays in force for later requests of the same action until it is set again. tunda
    // holds the answer back, which gives a test time to act while the request is running.
    void setel(const QString& aksi, const Json& reply, std::chrono::milliseconds tunda = 0ms)
    {
        server().setel(aksi, Balasan::json(reply).denganTunda(tunda));
    }

    // Shows the screen with these permission keys and waits for its first load.
    bool buka(const Json& data, const QStringList& izin = {QStringLiteral("CASHFLOW_EDIT")})
    {
        // Permissions and the reply are set before the screen exists, so its first load and first
        // layout already use them.
        l.layanan->izin().setKunci(izin);
        setel(QStringLiteral("data-cashflow"), data);
        s = new CashflowScreen(*l.layanan);
        s->resize(900, 1400);
        s->show();
        // Waits for exactly one request since the server started, so this suits only the first
        // opening in a test. On a timeout it returns false, and the caller has to check that.
        return QTest::qWaitFor(
            [this] { return server().jumlah(QStringLiteral("data-cashflow")) == 1 && !ctrl().state().loading; }, 5000);
    }
    // The provider gives the controller belonging to these services, so its loading state can be
    // read without going through the widgets.
    CashflowController& ctrl() const { return cashflowControllerProvider(*l.layanan); }

    // Reads the kinds from the page's row data and not from widgets, so rows far below the visible
    // part are counted too.
    QStringList jenisBaris() const
    {
        QStringList out;
        for (const Json& r : s->halaman()->baris())
            out << json::teks(r, "_jenis");
        return out;
    }
    // The made widget of row i (scrolled into view).
    QWidget* baris(int i) const
    {
        // A row outside the view may have no widget yet, so the list scrolls there and the event
        // loop runs once before the widget is asked for. The call therefore moves the list.
        s->halaman()->daftar()->gulirKe(i);
        QCoreApplication::processEvents();
        return s->halaman()->daftar()->widgetBaris(i);
    }
    // Position of the first row of this kind, or -1 when there is none. Tests use it where the
    // warning row may be missing and shift the rows below it.
    int indeks(const char* jenis) const { return static_cast<int>(jenisBaris().indexOf(QLatin1String(jenis))); }
    QStringList pesan() const
    {
        QStringList out;
        if (auto* host = MessageBarHost::dari(s))
            for (const auto& b : host->terlihat())
                out << b.teks;
        return out;
    }
    // Walks the same visible messages in the same order as pesan(), so equal positions belong to
    // the same message.
    QList<QColor> warnaPesan() const
    {
        QList<QColor> out;
        if (auto* host = MessageBarHost::dari(s))
            for (const auto& b : host->terlihat())
                out << b.warna;
        return out;
    }
    // The last of the open panels, or null when none is open. It is static because open panels are
    // tracked for the program and not for one screen.
    static dialog_kit::Panel* panel()
    {
        const auto p = dialog_kit::panelTerbuka();
        return p.isEmpty() ? nullptr : p.back();
    }
    // Null both when no panel is open and when the open one holds another kind of content, so it
    // can be polled until the dialog appears.
    static setoran_dialog::IsiSetoran* form()
    {
        return panel() ? panel()->findChild<setoran_dialog::IsiSetoran*>() : nullptr;
    }
    // Sends key presses instead of setting the text, so the field's formatting while typing takes
    // part. Select all and Backspace empty it first; with an empty text it simply stays empty.
    static void ketik(KolomTeks* k, const QString& teks)
    {
        auto* le = k->lineEdit();
        le->selectAll();
        QTest::keyClick(le, Qt::Key_Backspace);
        QTest::keyClicks(le, teks);
    }
    // Needs an open panel with a save button: neither lookup is checked for null.
    static void simpan()
    {
        QTest::mouseClick(panel()->findChild<QPushButton*>(QStringLiteral("tombolSimpan")), Qt::LeftButton);
    }
    // The i-th request body of this action exactly as sent, so number formatting and key order are
    // compared too. at() requires that the request has already arrived.
    QString body(const QString& aksi, int i = 0) { return QString::fromUtf8(server().permintaanAksi(aksi).at(i).isi); }

    LingkunganLayanan l;
    // Does not own the screen; it only notices when it is gone. The destructor of Layar does the
    // deleting.
    QPointer<CashflowScreen> s;
};

} // namespace

class TestCashflowScreen : public QObject {
    Q_OBJECT

private slots:
    // Period, the warning, the source cards in the server's order, then 20 of 35 deposits.
    void bagianBerurutan()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(35)));
        // Seven rows come before the deposits: period, warning, heading, three sources and the
        // second heading. The first deposit is therefore row 7, and the sources are rows 3 to 5.
        QStringList harap{"periode", "minus", "judul", "sumber", "sumber", "sumber", "judul"};
        for (int i = 0; i < 20; ++i)
            harap << QStringLiteral("setoran");
        QCOMPARE(t.jenisBaris(), harap);

        QCOMPARE(qobject_cast<QLabel*>(t.baris(0))->text(), QStringLiteral("Periode: Desember 2026"));
        // Compared with the helper's own result first, then with a fixed beginning, so a change in
        // the helper cannot pass unnoticed on both sides.
        QCOMPARE(t.baris(1)->findChild<QLabel*>(QStringLiteral("teksMinus"))->text(),
                 cashflow::teksMinus(parse(QStringLiteral(R"({"saldo":-1500000,"sejak":"2025-03-07"})"))));
        QVERIFY(t.baris(1)
                    ->findChild<QLabel*>(QStringLiteral("teksMinus"))
                    ->text()
                    .startsWith(QStringLiteral("Saldo Kantor minus Rp1.500.000 sejak 07/03/2025. Biasanya")));

        // Kas Kantor keeps a balance; WUN does not, even with a saldo; a row without name or code reads "-".
        QWidget* ktr = t.baris(3);
        QCOMPARE(ktr->findChild<QLabel*>(QStringLiteral("namaSumber"))->text(), QStringLiteral("Kas Kantor"));
        QCOMPARE(ktr->findChild<QLabel*>(QStringLiteral("nilaiMasuk"))->text(), QStringLiteral("Rp38.500.000"));
        QCOMPARE(ktr->findChild<QLabel*>(QStringLiteral("nilaiKeluar"))->text(), QStringLiteral("Rp39.750.000"));
        // The minus sign stands before the currency: -100 reads "-Rp100".
        QCOMPARE(ktr->findChild<QLabel*>(QStringLiteral("nilaiSaldo"))->text(), QStringLiteral("-Rp100"));
        QWidget* wun = t.baris(4);
        QCOMPARE(wun->findChild<QLabel*>(QStringLiteral("namaSumber"))->text(), QStringLiteral("WUN"));
        // The label is not created at all when punyaSaldo is false; it is not merely hidden.
        QVERIFY(!wun->findChild<QLabel*>(QStringLiteral("nilaiSaldo")));
        QWidget* kosong = t.baris(5);
        QCOMPARE(kosong->findChild<QLabel*>(QStringLiteral("namaSumber"))->text(), QStringLiteral("-"));
        // An amount missing from the reply reads as zero.
        QCOMPARE(kosong->findChild<QLabel*>(QStringLiteral("nilaiMasuk"))->text(), QStringLiteral("Rp0"));

        auto* tile = t.baris(7)->findChild<TileDaftar*>(QStringLiteral("barisSetoran"));
        QVERIFY(tile);
        QCOMPARE(tile->labelJudul()->text(), QStringLiteral("Kas Kantor, Rp2.500.000"));
        QCOMPARE(tile->labelSubjudul()->text(), QStringLiteral("2026-12-10 · Sisa kas"));
        tile = t.baris(8)->findChild<TileDaftar*>(QStringLiteral("barisSetoran"));
        // The second deposit has an empty note, which is shown as "-".
        QCOMPARE(tile->labelSubjudul()->text(), QStringLiteral("2026-12-10 · -"));
    }

    // No deposits: the sentence under the heading; no kasMinus: no warning.
    void tanpaSetoran()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QStringLiteral(R"({"ok":true,"sumber":[{"kode":"KTR","masuk":1}]})"))));
        // Without a period and without kasMinus those rows are left out altogether, so the first
        // heading moves up to row 0 and the sentence is row 3.
        QCOMPARE(t.jenisBaris(), (QStringList{"judul", "sumber", "judul", "kosong"}));
        QCOMPARE(qobject_cast<QLabel*>(t.baris(3))->text(), QStringLiteral("Belum ada setoran."));
    }

    void izin_data()
    {
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<bool>("ubah");
        QTest::newRow("with CASHFLOW_EDIT") << QStringList{"CASHFLOW_EDIT"} << true;
        QTest::newRow("without") << QStringList{"HITUNG_PILIH"} << false;
        // Keys are compared with their case, so the lower-case spelling grants nothing.
        QTest::newRow("case matters") << QStringList{"cashflow_edit"} << false;
    }
    // Without the permission neither the floating button nor the delete icons; the warning shows either way.
    void izin()
    {
        QFETCH(QStringList, izin);
        QFETCH(bool, ubah);
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(2), izin));
        QCOMPARE(t.s->tombolSetoran()->isVisible(), ubah);
        // The icon must be absent, not just disabled, so the check is whether the child exists.
        QCOMPARE(t.baris(t.indeks("setoran"))->findChild<QToolButton*>(QStringLiteral("tombolHapusSetoran")) != nullptr,
                 ubah);
        QVERIFY(t.baris(1)
                    ->findChild<QLabel*>(QStringLiteral("teksMinus"))
                    ->text()
                    .contains(QStringLiteral("tombol Setoran")));

        // Taking the permission away while the screen is open hides both.
        t.l.layanan->izin().setKunci({});
        // The floating button follows the permission at once, without waiting for events. The card
        // is fetched again on the next line because its row has to be filled anew.
        QVERIFY(!t.s->tombolSetoran()->isVisible());
        QVERIFY(!t.baris(t.indeks("setoran"))->findChild<QToolButton*>(QStringLiteral("tombolHapusSetoran")));
    }

    // An amount typed as Indonesians write it is read exactly, cents kept, and travels as a real number; the note is
    // trimmed; the chosen source goes by its code; success closes the dialog, says so (in amber when the write is
    // kept for later) and reloads.
    void catatSetoran_data()
    {
        // nominal is what the user types, dikirim the number text expected in the request:
        // "1.500.000" must arrive as 1500000.0.
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("dikirim");
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<QRgb>("warna");
        QTest::newRow("titik ribuan") << "1.500.000"
                                      << "1500000.0"
                                      << R"({"ok":true})"
                                      << "Setoran tercatat" << theme::warna::sukses;
        // Dots group the thousands and the comma starts the cents, so "Rp 1.500.000,50" is sent as
        // 1500000.5.
        QTest::newRow("Rp dan sen") << "Rp 1.500.000,50"
                                    << "1500000.5"
                                    << R"({"ok":true})"
                                    << "Setoran tercatat" << theme::warna::sukses;
        // The reply is a success with the extra mark _diantrekan, which changes only the sentence
        // and its colour; the dialog still closes and the figures still reload.
        QTest::newRow("disimpan untuk nanti") << "1.500.000"
                                              << "1500000.0"
                                              << R"({"ok":true,"_diantrekan":true})"
                                              << "Tersimpan, akan dikirim saat online" << theme::warna::antre;
    }
    void catatSetoran()
    {
        QFETCH(QString, nominal);
        QFETCH(QString, dikirim);
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        QFETCH(QRgb, warna);
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(1)));
        // Both replies are prepared before the click, because pressing the button asks for the
        // sources before the dialog opens.
        t.setel(QStringLiteral("daftar-sumber-dana"), parse(QString::fromLatin1(kSumber)));
        t.setel(QStringLiteral("catat-setoran"), parse(balasan));
        QTest::mouseClick(t.s->tombolSetoran(), Qt::LeftButton);
        QTRY_VERIFY(Layar::form());
        auto* f = Layar::form();
        // The first source is selected on opening. Choosing another one next shows that the
        // request follows the choice and not the default.
        QCOMPARE(f->sumber()->kode().value_or(QString()), QStringLiteral("KTR"));
        f->sumber()->comboBox()->setCurrentIndex(1);
        Layar::ketik(f->nominal(), nominal);
        Layar::ketik(f->keterangan(), QStringLiteral("  Sisa kas  "));
        Layar::simpan();
        // The dialog closes only after the answer has come, so from here the request is known to
        // have been received.
        QTRY_VERIFY(!Layar::panel());
        QCOMPARE(t.body(QStringLiteral("catat-setoran")),
                 QStringLiteral(R"({"form":{"sumberDana":"WUN","nominal":%1,"keterangan":"Sisa kas"}})").arg(dikirim));
        QTRY_VERIFY(!t.pesan().isEmpty());
        // Compares the whole list, so a second message beside the expected one would fail too.
        QCOMPARE(t.pesan(), QStringList{pesan});
        QCOMPARE(t.warnaPesan().back().rgba(), warna);
        // Two is the first load plus the one reload after the write.
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("data-cashflow")), 2);
    }

    // The deposit dialog runs under one key for the whole run: the screen opened again while the first press still
    // loads the sources shows the button disabled and opens nothing until that has ended.
    void setoranDibukaUlang()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(1)));
        // The 600 ms keep the first press busy while the screen is deleted and opened again.
        t.setel(QStringLiteral("daftar-sumber-dana"), parse(QString::fromLatin1(kSumber)), 600ms);
        QTest::mouseClick(t.s->tombolSetoran(), Qt::LeftButton);
        QVERIFY(!t.s->tombolSetoran()->isEnabled());
        // The screen goes away while its request is still running. The answer then arrives with no
        // screen left that asked for it.
        delete t.s.data();
        t.s = new CashflowScreen(*t.l.layanan);
        t.s->show();
        // The new screen was not pressed itself, so its disabled button shows that the running
        // state is kept outside the screen.
        QVERIFY(!t.s->tombolSetoran()->isEnabled());
        // A press on a disabled button has no effect; the request count below confirms it.
        QTest::mouseClick(t.s->tombolSetoran(), Qt::LeftButton);
        QTRY_VERIFY(t.s->tombolSetoran()->isEnabled());
        // One request in all: neither the new screen nor the second press asked for the sources
        // again.
        QCOMPARE(t.server().jumlah(QStringLiteral("daftar-sumber-dana")), 1);
        QVERIFY(!Layar::panel());
    }

    void catatDitolak_data()
    {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        // Number of write requests the server should have seen: 0 when the dialog itself refuses
        // the amount, 1 when the server does.
        QTest::addColumn<int>("terkirim");
        QTest::newRow("empty amount") << ""
                                      << R"({"ok":true})"
                                      << "Nominal harus lebih dari 0" << 0;
        QTest::newRow("zero") << "0"
                              << R"({"ok":true})"
                              << "Nominal harus lebih dari 0" << 0;
        // What the amount field cannot read exactly is refused at the field, never sent as another number.
        const QString contoh = QStringLiteral("Nominal: Tulis nominal seperti 1.500.000 atau 1.500.000,50");
        // With a dot as thousands mark, "150000.5" could only be sent by guessing: as 1500005 or
        // as 150000.5. It is refused instead.
        QTest::newRow("decimal point") << "150000.5"
                                       << R"({"ok":true})" << contoh << 0;
        QTest::newRow("comma thousands") << "1,500,000"
                                         << R"({"ok":true})" << contoh << 0;
        QTest::newRow("letters") << "12a"
                                 << R"({"ok":true})" << contoh << 0;
        QTest::newRow("server refuses") << "250000"
                                        << R"({"ok":false,"error":"Periode sudah ditutup"})"
                                        << "Periode sudah ditutup" << 1;
        QTest::newRow("server without error") << "250000"
                                              << R"({"ok":false})"
                                              << "Gagal mencatat setoran" << 1;
    }
    // A refusal keeps the dialog open with everything typed and shows why; nothing is reloaded.
    void catatDitolak()
    {
        QFETCH(QString, nominal);
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        QFETCH(int, terkirim);
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(1)));
        t.setel(QStringLiteral("daftar-sumber-dana"), parse(QString::fromLatin1(kSumber)));
        t.setel(QStringLiteral("catat-setoran"), parse(balasan));
        QTest::mouseClick(t.s->tombolSetoran(), Qt::LeftButton);
        QTRY_VERIFY(Layar::form());
        auto* f = Layar::form();
        f->sumber()->comboBox()->setCurrentIndex(1);
        Layar::ketik(f->nominal(), nominal);
        Layar::ketik(f->keterangan(), QStringLiteral("Setoran sore"));
        Layar::simpan();
        // Read through the open panel, so the dialog must still be there when the refusal arrives.
        QTRY_COMPARE(Layar::panel()->banner()->teks(), pesan);
        QCOMPARE(t.server().jumlah(QStringLiteral("catat-setoran")), terkirim);
        QVERIFY(Layar::form());
        QCOMPARE(Layar::form()->keterangan()->teks(), QStringLiteral("Setoran sore"));
        QCOMPARE(Layar::form()->nominal()->lineEdit()->text(),
                 nominal == QLatin1String("250000")     ? QStringLiteral("250.000")
                 : nominal == QLatin1String("150000.5") ? QStringLiteral("150.000.5")
                                                        : nominal);
        // The choice of WUN must survive the refusal as well; a rebuilt dialog would be back at
        // KTR.
        QCOMPARE(Layar::form()->sumber()->kode().value_or(QString()), QStringLiteral("WUN"));
        QCOMPARE(t.server().jumlah(QStringLiteral("data-cashflow")), 1);
    }

    void sumberGagal_data()
    {
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("refused") << R"({"ok":false,"error":"Server sibuk"})"
                                 << "Server sibuk";
        // An empty error text counts as none, so the fixed sentence is shown and not a blank
        // message.
        QTest::newRow("refused without text") << R"({"ok":false,"error":""})"
                                              << "Gagal memuat daftar sumber dana";
        QTest::newRow("empty list") << R"({"ok":true,"data":[]})"
                                    << "Gagal memuat daftar sumber dana";
        // A source without a code could not be named in the request, so such rows are dropped.
        // Here that leaves an empty list.
        QTest::newRow("rows without code") << R"({"ok":true,"data":[{"nama":"Kas"}]})"
                                           << "Gagal memuat daftar sumber dana";
    }
    // Without any fund source the dialog does not open; a refused load says the server's reason.
    void sumberGagal()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(1)));
        t.setel(QStringLiteral("daftar-sumber-dana"), parse(balasan));
        QTest::mouseClick(t.s->tombolSetoran(), Qt::LeftButton);
        // There is no dialog to hold a banner, so the reason appears as a message on the screen.
        QTRY_VERIFY(t.pesan().contains(pesan));
        QVERIFY(!Layar::panel());
        // The button must be usable again after the failure, so the user can try once more.
        QVERIFY(t.s->tombolSetoran()->isEnabled());
    }

    // Deleting asks first, sends the id as text once however often it is pressed, and reloads.
    void hapus()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(2)));
        // The delay keeps the first delete running while the second attempt is made.
        t.setel(QStringLiteral("hapus-setoran"), parse(QStringLiteral(R"({"ok":true})")), 400ms);
        const int i = t.indeks("setoran");
        auto* b = t.baris(i)->findChild<QToolButton*>(QStringLiteral("tombolHapusSetoran"));
        QVERIFY(b);
        // Decides in advance what the next confirmation answers. False stands for cancelling,
        // after which nothing may be sent.
        dialog_kit::setNextAnswer(false);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(t.server().jumlah(QStringLiteral("hapus-setoran")), 0);

        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("hapus-setoran")), 1);
        // The button is looked up again through its row, since the card may have been filled anew
        // when the delete started.
        QVERIFY(!t.baris(i)->findChild<QToolButton*>(QStringLiteral("tombolHapusSetoran"))->isEnabled());
        dialog_kit::setNextAnswer(true);
        // Called directly because the disabled button would swallow a click. This reaches the
        // guard behind the button, which must stop a second delete of the same deposit. The row
        // keeps its deposit under "isi".
        t.s->_konfirmasiHapusSetoran(json::objek(t.s->halaman()->baris().at(std::size_t(i)), "isi"));
        QTRY_VERIFY(t.pesan().contains(QStringLiteral("Setoran dihapus")));
        QCOMPARE(t.server().jumlah(QStringLiteral("hapus-setoran")), 1);
        // The id was the number 100 in the list but goes out as text.
        QCOMPARE(t.body(QStringLiteral("hapus-setoran")), QStringLiteral(R"({"id":"100"})"));
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("data-cashflow")), 2);
        // The reload returned the same deposits, so row i is the same one again and its button
        // must have been released.
        QTRY_VERIFY(t.baris(i)->findChild<QToolButton*>(QStringLiteral("tombolHapusSetoran"))->isEnabled());
    }

    // A reload whose rows shift (no cash warning now, the deposits in another order) fills every row again with a
    // widget of its own kind; a deposit's delete button acts on the deposit its card shows.
    void barisDiisiUlang()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(2)));
        t.setel(QStringLiteral("hapus-setoran"), parse(QStringLiteral(R"({"ok":false})")));
        // Remembers the widget of each of the nine rows before the reload, to see afterwards
        // whether the cards are reused.
        QSet<QWidget*> awal;
        for (int i = 0; i < static_cast<int>(t.s->halaman()->baris().size()); ++i)
            awal << t.baris(i);
        Json lain = dataCashflow(2);
        // Leaving out the warning moves the rows below it up by one: the first deposit goes from
        // row 7 to row 6. Together with the swap, a row's old place no longer says what it shows.
        lain.erase("kasMinus");
        std::swap(lain["setoran"][0], lain["setoran"][1]);
        t.setel(QStringLiteral("data-cashflow"), lain);
        QVERIFY(QMetaObject::invokeMethod(t.s->halaman(), [&t] { t.s->halaman()->muatUlang(); }));
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("data-cashflow")), 2);
        // The request count rises before the answer is shown, so the changed rows are awaited as
        // well.
        QTRY_VERIFY(!t.jenisBaris().contains(QStringLiteral("minus")));
        const int i = t.indeks("setoran");
        QWidget* kartu = t.baris(i);
        // The card must be one of the earlier widgets, because the point is that a reused card is
        // filled correctly.
        QVERIFY(awal.contains(kartu));
        QCOMPARE(kartu->objectName(), QStringLiteral("kartuSetoran"));
        // The "-" belongs to deposit 99, now first; the old first deposit had "Sisa kas".
        QCOMPARE(kartu->findChild<QLabel*>(QStringLiteral("tileSubjudul"))->text(), QStringLiteral("2026-12-10 · -"));
        QVERIFY(!t.baris(0)->findChild<QLabel*>(QStringLiteral("teksMinus")));
        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(kartu->findChild<QToolButton*>(QStringLiteral("tombolHapusSetoran")), Qt::LeftButton);
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("hapus-setoran")), 1);
        // A button still tied to the deposit its card showed earlier would send another id than
        // 99.
        QCOMPARE(t.body(QStringLiteral("hapus-setoran")), QStringLiteral(R"({"id":"99"})"));
    }

    void hapusGagal()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(1)));
        t.setel(QStringLiteral("hapus-setoran"), parse(QStringLiteral(R"({"ok":false,"error":"Sudah dibukukan"})")));
        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(t.baris(t.indeks("setoran"))->findChild<QToolButton*>(QStringLiteral("tombolHapusSetoran")),
                          Qt::LeftButton);
        QTRY_VERIFY(t.pesan().contains(QStringLiteral("Sudah dibukukan")));
        // Still only the first load: a refused delete changes nothing on the server, so nothing is
        // fetched again.
        QCOMPARE(t.server().jumlah(QStringLiteral("data-cashflow")), 1);
    }

    // A failed reload keeps the cards under the error; a failed first load shows the error alone, never the
    // empty-figures sentence.
    void muatGagal()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(dataCashflow(1)));
        t.setel(QStringLiteral("data-cashflow"), parse(QStringLiteral(R"({"ok":false,"error":"Server sibuk"})")));
        // Waits for the reload task itself, so the banner can be read right after it.
        tes::tunggu(t.s->halaman()->muatUlang());
        QCOMPARE(t.s->halaman()->findChild<ErrorBanner*>()->teks(), QStringLiteral("Server sibuk"));
        // Row 3 means that the period, the warning and the heading are still above the source
        // cards, so the whole page was kept.
        QCOMPARE(t.indeks("sumber"), 3);

        // Ending the session and logging in as another user drops the earlier figures. The next
        // failure therefore has nothing to keep, just like a failed first load.
        t.l.layanan->session().clear();
        t.l.env.masuk(QStringLiteral("sari"));
        tes::tunggu(t.s->halaman()->muatUlang());
        QCOMPARE(t.s->halaman()->findChild<ErrorBanner*>()->teks(), QStringLiteral("Server sibuk"));
        QVERIFY(t.jenisBaris().isEmpty());
        // isVisibleTo() asks whether the sentence would show inside the screen, whatever the state
        // of the window itself.
        QVERIFY(!t.s->halaman()->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisibleTo(t.s));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCashflowScreen)
#include "test_cashflow_screen.moc"
