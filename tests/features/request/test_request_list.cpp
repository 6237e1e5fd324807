// The spending request list: the action rule, the card lines, the status chips, the running-action set and the
// card actions with their dialogs, against the test server.
#include "features/profil/profil_provider.h"
#include "features/request/request_list_screen.h"
#include "lingkungan_layar.h"
#include "shared/navigasi.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;
using namespace request_list;

namespace {

// A literal that does not parse gives a null Json instead of stopping the test, so a typo in a
// fixture shows up later as a missing card or a failed comparison.
Json dariTeks(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// The rows are counted on by several tests: five in all, two of them Approved (RQ-2 and RQ-5),
// none Paid, and RQ-4 with a status the screen does not know. RQ-5 is a BAYAR row with a payment
// claim, RQ-3 is the only draft, and RQ-2 asks for 2500000.0 but has 2400000 approved. Changing a
// row means rechecking those counts and the prices expected in the dialogs.
const char* kDaftar = R"({"ok": true, "data": [
  {"no": "RQ-1", "status": "Waiting Approval", "jenis": "BAYAR", "judul": "Sewa tenda", "tanggal": "2025-03-01",
   "pemohon": "Budi", "kategoriNama": "Operasional", "diminta": 1500000, "milikSaya": true, "bolehIngatkan": true,
   "items": [{"keterangan": "Tenda", "nominal": 1000000, "nominalDisetujui": 1000000},
             {"keterangan": "Kursi", "nominal": 500000, "nominalDisetujui": 400000}]},
  {"no": "RQ-2", "status": "Approved", "jenis": "BELI", "judul": "Printer", "diminta": 2500000.0, "disetujui": 2400000},
  {"no": "RQ-3", "status": "Draft", "jenis": "REIMBURSE", "judul": "Taksi", "milikSaya": true, "diminta": 85000},
  {"no": "RQ-4", "status": "Dibatalkan", "jenis": "BAYAR", "judul": "Lama"},
  {"no": "RQ-5", "status": "Approved", "jenis": "BAYAR", "judul": "Catering", "kodeKategori": "OP002",
   "judulTraining": "", "klaimBayarUrl": "/files/klaim.jpg", "klaimBayarAt": "2025-03-02 10:00", "diminta": 700000}
]})";

// Records the pages pushed and answers each push with true, as a form that saved.
class NavigatorCatat final : public Navigator {
public:
    // The path and extra are stored before the coroutine returns, and the answer comes without
    // waiting, so the caller goes straight on to what it does after a saved form. hapusDanEdit
    // relies on this to see the reload that follows an edit.
    QCoro::Task<Json> push(QString path, Json extra) override
    {
        dorong.append({path, extra});
        co_return Json(true);
    }
    void go(const QString&) override {}
    void pop(Json) override {}
    QString lokasi() const override { return QStringLiteral("/request/daftar"); }
    bool bisaPop() const override { return false; }
    QList<std::pair<QString, Json>> dorong;
};

// Picture bytes: the signature of a JPEG or PNG, then the given text.
QByteArray jpeg(const char* isi)
{
    // The text is appended to the array and not written into the literal, because a hex escape
    // takes in every hex digit after it: a text starting with "a" would change the last signature
    // byte.
    return QByteArray("\xFF\xD8\xFF", 3) + isi;
}
QByteArray png(const char* isi)
{
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + isi;
}

// One shown screen with its server answers and navigator, plus lookups into its cards. It keeps a
// reference to the LingkunganLayar, which must therefore be declared before it in a test, so that
// the screen is destroyed first.
struct Layar {
    explicit Layar(LingkunganLayar& l, const char* daftar = kDaftar, const QStringList& izin = {})
        : env(l)
    {
        // The profile is answered and fully loaded before the screen is built, so the permissions
        // in izin already hold when the first cards are drawn. An empty izin gives a user without
        // the finance buttons.
        Json profil = Json::object();
        profil["ok"] = true;
        profil["izin"] = Json::array();
        for (const QString& i : izin)
            profil["izin"].push_back(json::s(i));
        l.env.server.setel(QStringLiteral("profil-saya"), TestServer::Balasan::json(profil));
        tes::tunggu(l.layanan->kontroler<ProfilController>().muat());
        // The list answer has to be in place before the screen exists, since the screen asks for
        // it by itself; the tests only wait for the cards to appear.
        l.env.server.setel(QStringLiteral("daftar-request"), TestServer::Balasan::json(dariTeks(daftar)));
        w = new RequestListScreen(*l.layanan);
        // The navigator is attached before the screen is shown, so no action can run without one.
        navigasi::pasang(w, &nav);
        w->resize(760, 4000);
        w->show();
    }
    // The screen has no parent and is owned here. It is deleted in the destructor body, while nav
    // is still alive, because members are destroyed only after the body has run.
    ~Layar() { delete w; }
    bool dimuat() const
    {
        return !w->halaman()->memuat() && env.env.server.jumlah(QStringLiteral("daftar-request")) > 0;
    }
    // Only cards with a noRQ property count, which leaves out other NeuCard widgets inside the
    // screen. isVisibleTo asks whether a card is hidden within the screen, so cards removed by a
    // filter drop out while cards merely scrolled out of view stay in.
    QList<NeuCard*> kartu() const
    {
        QList<NeuCard*> out;
        for (NeuCard* k : w->findChildren<NeuCard*>())
            if (k->isVisibleTo(w) && k->property("noRQ").isValid())
                out << k;
        return out;
    }
    // Gives null when no visible card has the number. The search runs afresh on each call, so a
    // QTRY_ macro polling it notices a card that appears later.
    NeuCard* kartu(const QString& no) const
    {
        for (NeuCard* k : kartu())
            if (k->property("noRQ").toString() == no)
                return k;
        return nullptr;
    }
    // Buttons are found by object name, "aksi_" followed by the label. Null means either no such
    // card or no such action on it, so a test must wait for a non-null result before it clicks or
    // asks isEnabled.
    QPushButton* tombol(const QString& no, const QString& label) const
    {
        NeuCard* k = kartu(no);
        return k ? k->findChild<QPushButton*>(QStringLiteral("aksi_") + label) : nullptr;
    }
    QStringList tombolKartu(const QString& no) const
    {
        QStringList out;
        if (NeuCard* k = kartu(no))
            for (QPushButton* b : k->findChild<QWidget*>(QStringLiteral("aksiKartu"))->findChildren<QPushButton*>())
                out << b->text();
        return out;
    }
    // The full text of each label inside the card's content. Callers compare whole labels, so an
    // expected line has to match from its first to its last character.
    QStringList teksKartu(const QString& no) const
    {
        QStringList out;
        if (NeuCard* k = kartu(no))
            for (QLabel* l : k->child()->findChildren<QLabel*>())
                out << l->text();
        return out;
    }
    // The messages on show at this moment. Earlier ones may still be among them, which is why the
    // tests look for a text with contains and do not compare the whole list.
    QStringList bar() const
    {
        QStringList out;
        for (const auto& b : MessageBarHost::dari(w)->terlihat())
            out << b.teks;
        return out;
    }
    // A photo file with the given bytes (a JPEG by default).
    QString foto(const QString& nama, const QByteArray& isi = jpeg("isi")) const
    {
        // The file goes into the test's own home folder. It is closed when f leaves scope, so the
        // bytes are on disk by the time the caller uses the path.
        const QString path = QDir(env.env.rumah.akar()).filePath(nama);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(isi);
        return path;
    }
    // The body of the latest request for the action, or a null Json when none was sent. Earlier
    // bodies are not looked at, so tests that send twice also check the count.
    Json kiriman(const QString& aksi) const
    {
        const auto p = env.env.server.permintaanAksi(aksi);
        return p.isEmpty() ? Json() : p.last().json();
    }

    LingkunganLayar& env;
    // Declared as a member so that it lives as long as the screen that points to it.
    NavigatorCatat nav;
    RequestListScreen* w = nullptr;
};

QString b64(const QByteArray& isi)
{
    return QString::fromLatin1(isi.toBase64());
}

// The last panel in the open list, or null when none is open, so it also serves as the check that
// a dialog has opened or closed.
dialog_kit::Panel* panelAtas()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.last();
}

} // namespace

// Apart from the pure rule test, each test builds its own LingkunganLayar and Layar, so server
// answers and request counts start from nothing. The queued dialog answers and open panels belong
// to dialog_kit and are shared by the tests, which is why init resets them.
class TestRequestList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }
    // QtTest runs this before each test function and each data row. A failed check returns from a
    // test at once and can leave an answer queued or a dialog open; without the reset the next
    // test would pick those up.
    void init()
    {
        dialog_kit::bersihkanJawaban();
        for (auto* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
    }

    // Each row gives a request, whether the user is finance, and the expected labels joined with
    // "|". The join makes the order of the buttons part of the check, not just which ones are
    // there.
    void aturanAksi_data()
    {
        QTest::addColumn<QString>("baris");
        QTest::addColumn<bool>("finance");
        QTest::addColumn<QString>("tombol");
        // Used by the next two rows, so the finance flag is the only thing that differs between
        // them.
        const char* bayarKlaim =
            R"({"status": "Approved", "jenis": "BAYAR", "klaimBayarUrl": "/k.jpg", "milikSaya": true})";
        QTest::newRow("bayar, klaim, finance")
            << bayarKlaim << true << "Konfirmasi Dibayar|Tolak Pengajuan|Ubah Kategori|Minta Kelengkapan";
        // The owner of a claim that is already sent can neither confirm it nor send another one:
        // "Ajukan Sudah Dibayar" appears only while klaimBayarUrl is absent.
        QTest::newRow("bayar, klaim, pemilik") << bayarKlaim << false << "Ubah Kategori|Minta Kelengkapan";
        QTest::newRow("bayar tanpa klaim, pemilik") << R"({"status": "Approved", "jenis": "BAYAR", "milikSaya": true})"
                                                    << false << "Ajukan Sudah Dibayar|Ubah Kategori|Minta Kelengkapan";
        QTest::newRow("bayar tanpa klaim, bukan pemilik")
            << R"({"status": "Approved", "jenis": "BAYAR"})" << false << "Ubah Kategori|Minta Kelengkapan";
        // Finance goes before ownership: a finance user who owns the request marks it paid
        // directly and is not offered the claim.
        QTest::newRow("bayar tanpa klaim, finance") << R"({"status": "Approved", "jenis": "BAYAR", "milikSaya": true})"
                                                    << true << "Tandai Dibayar|Ubah Kategori|Minta Kelengkapan";
        // The claim changes the buttons for BAYAR only. A REIMBURSE row with a claim address still
        // gets "Tandai Dibayar" and no confirm or reject.
        QTest::newRow("reimburse dengan klaim, finance")
            << R"({"status": "Approved", "jenis": "REIMBURSE", "klaimBayarUrl": "/k.jpg"})" << true
            << "Tandai Dibayar|Ubah Kategori|Minta Kelengkapan";
        QTest::newRow("beli disetujui") << R"({"status": "Approved", "jenis": "BELI"})" << false
                                        << "Tandai Dibeli|Ubah Kategori|Minta Kelengkapan";
        QTest::newRow("draft pemilik") << R"({"status": "Draft", "jenis": "BAYAR", "milikSaya": true})" << false
                                       << "Edit|Ubah Kategori|Hapus|Minta Kelengkapan";
        // The finance right does not open someone else's draft: editing and deleting depend on
        // milikSaya alone.
        QTest::newRow("draft orang lain")
            << R"({"status": "Draft", "jenis": "BAYAR"})" << true << "Ubah Kategori|Minta Kelengkapan";
        // Compared with the draft, a waiting request can still be edited by its owner but no
        // longer deleted, and the reminder needs bolehIngatkan.
        QTest::newRow("menunggu, boleh ingatkan")
            << R"({"status": "Waiting Approval", "jenis": "BELI", "milikSaya": true, "bolehIngatkan": true})" << false
            << "Edit|Ubah Kategori|Ingatkan|Minta Kelengkapan";
        // Even with both ownership and the finance right, a rejected request loses the category
        // change and keeps only the request for missing papers.
        QTest::newRow("ditolak") << R"({"status": "Rejected", "jenis": "BAYAR", "milikSaya": true})" << true
                                 << "Minta Kelengkapan";
        // A BUDGET draft has the same edit and delete as other drafts but no category change.
        QTest::newRow("budget draft") << R"({"status": "Draft", "jenis": "BUDGET", "milikSaya": true})" << false
                                      << "Edit|Hapus|Minta Kelengkapan";
        // With every key missing the rule must still give an answer: no status, type or owner
        // matches, so only the two general actions are left.
        QTest::newRow("baris kosong") << "{}" << false << "Ubah Kategori|Minta Kelengkapan";
    }
    void aturanAksi()
    {
        QFETCH(QString, baris);
        QFETCH(bool, finance);
        QFETCH(QString, tombol);
        QStringList label;
        // The local list named label hides the function, so the call has to name its namespace.
        for (Aksi a : aksiKartu(dariTeks(baris.toUtf8().constData()), finance))
            label << request_list::label(a);
        QCOMPARE(label.join(QLatin1Char('|')), tombol);
    }

    // The columns are the row, the lines that must be on the card and the lines that must not.
    // Each line stands for a whole label, not a part of one.
    void barisKartu_data()
    {
        QTest::addColumn<QString>("baris");
        QTest::addColumn<QStringList>("ada");
        QTest::addColumn<QStringList>("tidakAda");
        // Missing names and dates are shown as "-", so "- · -" is a line with both parts absent.
        // The amount 1500 comes out as "Rp1.500", with a dot between thousands.
        QTest::newRow("dibayar tanpa bukti")
            << R"({"no": "A", "status": "Paid", "jenis": "REIMBURSE", "judul": "X", "diminta": 1500})"
            << QStringList{"Dibayar tanpa bukti", "Diminta: Rp1.500", "REIMBURSE · A · -", "- · -"} << QStringList{};
        // Same Paid status without proof, but viaPo is set, and that alone must suppress the
        // "Dibayar tanpa bukti" line.
        QTest::newRow("dibayar lewat PO") << R"({"no": "A", "status": "Paid", "jenis": "BAYAR", "viaPo": "PO-1"})"
                                          << QStringList{} << QStringList{"Dibayar tanpa bukti"};
        QTest::newRow("klaim menunggu tanpa nama")
            << R"({"no": "A", "status": "Approved", "jenis": "BAYAR", "klaimBayarUrl": "/k.jpg",
                  "klaimBayarCatatan": "foto buram"})"
            << QStringList{"Menunggu konfirmasi dibayar (bukti dari pemohon, )",
                           "Pengajuan dibayar ditolak: foto buram"}
            << QStringList{};
        // The approved amount is added only where it differs from the amount asked: Tenda has 1000
        // for both and shows one figure, Kursi asked 500 and got 400 and shows both. Meja has no
        // amounts and falls back to Rp0.
        QTest::newRow("item disetujui sama dan kurang")
            << R"({"no": "A", "status": "Approved", "jenis": "BELI", "disetujui": 900,
                  "items": [{"keterangan": "Tenda", "nominal": 1000, "nominalDisetujui": 1000},
                            {"keterangan": "Kursi", "nominal": 500, "nominalDisetujui": 400}, {"keterangan": "Meja"}]})"
            << QStringList{"Item: Tenda Rp1.000 · Kursi Rp500 (disetujui Rp400) · Meja Rp0", "Disetujui: Rp900"}
            << QStringList{};
    }
    void barisKartu()
    {
        QFETCH(QString, baris);
        QFETCH(QStringList, ada);
        QFETCH(QStringList, tidakAda);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // Wraps the single row in the same envelope as a server answer, so it passes through the
        // normal loading path. The array is a named local because Layar receives a bare pointer
        // into it.
        const QByteArray daftar = "{\"ok\": true, \"data\": [" + baris.toUtf8() + "]}";
        Layar s(l, daftar.constData());
        QTRY_VERIFY(s.kartu(QStringLiteral("A")));
        const QStringList teks = s.teksKartu(QStringLiteral("A"));
        // QStringList::contains compares whole entries; on failure the message lists every label
        // found on the card.
        for (const QString& t : ada)
            QVERIFY2(teks.contains(t), qPrintable(t + QStringLiteral(" ∉ ") + teks.join(QLatin1Char('|'))));
        for (const QString& t : tidakAda)
            QVERIFY2(!teks.contains(t), qPrintable(t));
    }

    void chipStatus()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_COMPARE(s.kartu().size(), 5);
        // Server order, every status under "Semua", the unknown one in the faint colour.
        QCOMPARE(s.kartu().front()->property("noRQ").toString(), QStringLiteral("RQ-1"));
        // An alpha of 0x61 is 97 out of 255, about 38 percent opaque; it marks the fallback colour
        // for a status that is not known.
        QCOMPARE(warnaStatus(QStringLiteral("Dibatalkan")).alpha(), 0x61);
        QCOMPARE(warnaStatus(QStringLiteral("Paid")), warnaStatus(QStringLiteral("Approved")));

        // Looks the chip up by its text each time. The cast on the last line gives both returns
        // the type QPushButton*, which a lambda without a declared return type needs.
        const auto chip = [&s](const QString& nama) {
            for (QPushButton* b : s.w->findChild<QWidget*>(QStringLiteral("chipStatus"))->findChildren<QPushButton*>())
                if (b->text() == nama)
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        chip(QStringLiteral("Approved"))->click();
        QCOMPARE(s.w->filter(), QStringLiteral("Approved"));
        // RQ-2 and RQ-5 are the Approved rows.
        QTRY_COMPARE(s.kartu().size(), 2);
        chip(QStringLiteral("Approved"))->click(); // tapping the chosen chip keeps it
        QCOMPARE(s.w->filter(), QStringLiteral("Approved"));
        QVERIFY(chip(QStringLiteral("Approved"))->isChecked());
        QTRY_COMPARE(s.kartu().size(), 2);

        chip(QStringLiteral("Paid"))->click();
        // No fixture row is Paid, so this filter leads to the empty list. It stays chosen during
        // the failed reload below, which makes that check stricter.
        QTRY_COMPARE(s.kartu().size(), 0);
        auto* kosong = s.w->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QVERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Tidak ada request."));

        // A failed reload keeps the list, shows the banner, and no empty sentence.
        l.env.server.setel(QStringLiteral("daftar-request"),
                           TestServer::Balasan::json(dariTeks(R"({"ok": false, "error": "Server sibuk"})")));
        tes::tunggu(s.w->halaman()->muatUlang());
        QCOMPARE(s.w->controller().state().error, std::optional<QString>(QStringLiteral("Server sibuk")));
        // The state holds all five rows although the Paid filter shows none: the filter works on
        // the view and the failed load did not clear the data.
        QCOMPARE(s.w->controller().state().data.size(), std::size_t(5));
        // The filter still matches nothing here, so only the error can be what hides the sentence.
        QVERIFY(!kosong->isVisible());
        QCOMPARE(s.w->findChild<ErrorBanner*>()->teks(), QStringLiteral("Server sibuk"));
        // Going back to all statuses proves that the kept rows can still be drawn after the error.
        chip(QStringLiteral("Semua"))->click();
        QTRY_COMPARE(s.kartu().size(), 5);
    }

    void aksiBerjalanMenguncBaris()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Ingatkan")));
        // The delay keeps the action running long enough to look at the locked row; an immediate
        // answer could release it before the checks.
        l.env.server.setel(QStringLiteral("ingatkan-request"),
                           TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(400ms));
        const int muat = l.env.server.jumlah(QStringLiteral("daftar-request"));
        s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Ingatkan"))->click();
        // Checked without waiting: the row must be marked as running within the click itself, or a
        // quick second click could send the action twice.
        QVERIFY(s.w->sedangBerjalan(QStringLiteral("RQ-1")));
        for (QPushButton* b : s.kartu(QStringLiteral("RQ-1"))->findChildren<QPushButton*>())
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        // The lock belongs to one request number, so the buttons of another row stay usable.
        for (QPushButton* b : s.kartu(QStringLiteral("RQ-3"))->findChildren<QPushButton*>())
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
        QTRY_VERIFY(!s.w->sedangBerjalan(QStringLiteral("RQ-1")));
        QVERIFY(s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Ingatkan"))->isEnabled());
        QVERIFY(s.bar().contains(QStringLiteral("Berhasil")));
        QCOMPARE(s.kiriman(QStringLiteral("ingatkan-request")), dariTeks(R"({"noRQ": "RQ-1"})"));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-request")), muat); // a reminder does not reload

        // A refused action shows the server's text (or the fixed one) and leaves the row usable.
        l.env.server.setel(QStringLiteral("ingatkan-request"), TestServer::Balasan::json(Json{{"ok", false}}));
        // This answer has no error text, so the message expected next is the screen's own fixed
        // one.
        s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Ingatkan"))->click();
        QTRY_VERIFY(s.bar().contains(QStringLiteral("Gagal mengirim pengingat")));
        QVERIFY(!s.w->sedangBerjalan(QStringLiteral("RQ-1")));
    }

    void hapusDanEdit()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-3"), QStringLiteral("Hapus")));
        l.env.server.setel(QStringLiteral("hapus-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        // The answer has to be queued before the click, because the confirmation takes it when it
        // opens. False stands for a refusal, so no delete may be sent.
        dialog_kit::setNextAnswer(false);
        s.tombol(QStringLiteral("RQ-3"), QStringLiteral("Hapus"))->click();
        QCOMPARE(l.env.server.jumlah(QStringLiteral("hapus-request")), 0);

        // The starting count for both reloads below: one after the delete and one after the edit.
        const int muat = l.env.server.jumlah(QStringLiteral("daftar-request"));
        dialog_kit::setNextAnswer(true);
        s.tombol(QStringLiteral("RQ-3"), QStringLiteral("Hapus"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-request")), muat + 1);
        QCOMPARE(s.kiriman(QStringLiteral("hapus-request")), dariTeks(R"({"noRQ": "RQ-3"})"));
        QTRY_VERIFY(s.bar().contains(QStringLiteral("Berhasil")));

        // The delete reloaded the list, so the button is looked up and waited for again.
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Edit")));
        s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Edit"))->click();
        // The second reload comes from the navigator answering true, as a form does after saving.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-request")), muat + 2);
        QCOMPARE(s.nav.dorong.size(), 1);
        QCOMPARE(s.nav.dorong.at(0).first, QStringLiteral("/request-create"));
        // The form receives the whole row, not just its number: the two items of RQ-1 come along.
        QCOMPARE(json::teks(s.nav.dorong.at(0).second, "no"), QStringLiteral("RQ-1"));
        QCOMPARE(json::larik(s.nav.dorong.at(0).second, "items").size(), std::size_t(2));
    }

    void tandaiDibeli()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        l.env.server.setel(QStringLiteral("tandai-dibeli"), TestServer::Balasan::json(Json{{"ok", true}}));
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli")));
        s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli"))->click();
        // No answer is queued, so the real dialog opens and the test works its widgets directly.
        QTRY_VERIFY(panelAtas());
        dialog_kit::Panel* p = panelAtas();
        auto* harga = p->findChild<KolomTeks*>(QStringLiteral("kolomHargaFinal"));
        auto* struk = p->findChild<QPushButton*>(QStringLiteral("tombolFotoStruk"));
        auto* garansi = p->findChild<QPushButton*>(QStringLiteral("tombolFotoGaransi"));
        auto* simpan = p->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
        QCOMPARE(harga->teks(), QStringLiteral("2.500.000")); // "diminta" written as 2500000.0
        QCOMPARE(struk->text(), QStringLiteral("Foto Struk (wajib)"));

        // Without a receipt photo nothing is sent; the dialog keeps the price.
        simpan->click();
        QTRY_VERIFY(p->banner()->teks() == QStringLiteral("Harga final & foto struk wajib diisi"));
        QVERIFY(!p->tertutup());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-dibeli")), 0);

        // The same file is picked twice on purpose: receipts are counted as picks, duplicates
        // included, and both copies must be sent.
        const QString f1 = s.foto(QStringLiteral("struk1.jpg"), jpeg("struk-1"));
        dialog_kit::setNextAnswer(f1);
        struk->click();
        QTRY_COMPARE(struk->text(), QStringLiteral("1 foto struk, tambah lagi?"));
        dialog_kit::setNextAnswer(f1);
        struk->click();
        QTRY_COMPARE(struk->text(), QStringLiteral("2 foto struk, tambah lagi?"));
        const QString g1 = s.foto(QStringLiteral("garansi1.jpg"));
        // A PNG named .jpg goes as a PNG.
        const QString g2 = s.foto(QStringLiteral("garansi2.jpg"), png("garansi-2"));
        dialog_kit::setNextAnswer(g1);
        garansi->click();
        QTRY_COMPARE(garansi->text(), QStringLiteral("Garansi terpilih"));
        // Picking a second warranty photo replaces the first, unlike the receipts, which add up.
        // Only the bytes of garansi2.jpg are expected in the request.
        dialog_kit::setNextAnswer(g2);
        garansi->click();
        harga->setTeks(QStringLiteral("2.450.000"));
        simpan->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("tandai-dibeli")), 1);
        // The expected type comes from the first bytes of the file, and the content is the whole
        // file in base64, signature included.
        const Json foto1 = Json{{"mime", "image/jpeg"}, {"base64", json::s(b64(jpeg("struk-1")))}};
        Json harapan = Json::object();
        harapan["noRQ"] = "RQ-2";
        harapan["form"] = Json::object();
        // The text "2.450.000" has to reach the server as a number, with the thousands dots
        // removed.
        harapan["form"]["hargaFinal"] = 2450000.0;
        harapan["form"]["strukList"] = Json::array({foto1, foto1});
        harapan["form"]["garansi"] = Json{{"mime", "image/png"}, {"base64", json::s(b64(png("garansi-2")))}};
        QCOMPARE(json::q(json::dump(s.kiriman(QStringLiteral("tandai-dibeli")))), json::q(json::dump(harapan)));
        QTRY_VERIFY(s.bar().contains(QStringLiteral("Berhasil")));
    }

    void tandaiDibeliSatuStrukDanBatas()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        l.env.server.setel(QStringLiteral("tandai-dibeli"), TestServer::Balasan::json(Json{{"ok", true}}));
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli")));
        s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli"))->click();
        QTRY_VERIFY(panelAtas());
        dialog_kit::Panel* p = panelAtas();
        auto* struk = p->findChild<QPushButton*>(QStringLiteral("tombolFotoStruk"));
        const QString f = s.foto(QStringLiteral("s.jpg"));
        dialog_kit::setNextAnswer(f);
        struk->click();
        QTRY_COMPARE(struk->text(), QStringLiteral("1 foto struk, tambah lagi?"));
        p->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("tandai-dibeli")), 1);
        const Json form = json::objek(s.kiriman(QStringLiteral("tandai-dibeli")), "form");
        // The shape depends on the count: one receipt goes as a single object under struk, while
        // two, as in tandaiDibeli, go as an array under strukList. The two keys do not appear
        // together, and without a warranty photo its key is left out altogether.
        QVERIFY(json::ambil(form, "struk"));
        QVERIFY(!json::ambil(form, "strukList"));
        QVERIFY(!json::ambil(form, "garansi"));
        // The price was not touched, so this is the prefilled amount. It comes from diminta,
        // 2500000, and not from the approved 2400000.
        QCOMPARE(json::angka(form, "hargaFinal"), 2500000.0);

        // Ten receipt photos disable the button.
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli")) &&
                    s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli"))->isEnabled());
        // The previous purchase must have released the row first, because click does nothing on a
        // disabled button.
        s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli"))->click();
        QTRY_VERIFY(panelAtas());
        p = panelAtas();
        struk = p->findChild<QPushButton*>(QStringLiteral("tombolFotoStruk"));
        // Each pick uses up one queued answer, so the answer is set again before every click. Only
        // the final count is waited for.
        for (int i = 0; i < 10; ++i) {
            dialog_kit::setNextAnswer(f);
            struk->click();
        }
        QTRY_COMPARE(struk->text(), QStringLiteral("10 foto struk, tambah lagi?"));
        QVERIFY(!struk->isEnabled());
        // Closed with an empty answer, as a cancel, so the ten photos are not sent.
        p->tutup(QVariant());
    }

    void fotoBuktiDanKlaim()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The finance right is what turns the claim on RQ-5 into the confirm and reject buttons.
        Layar s(l, kDaftar, {QStringLiteral("PERMINTAAN_DANA_FINANCE")});
        for (const char* aksi : {"tandai-dibayar", "konfirmasi-bayar-request", "tolak-klaim-bayar-request"})
            l.env.server.setel(QString::fromLatin1(aksi), TestServer::Balasan::json(Json{{"ok", true}}));
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Konfirmasi Dibayar")));
        // A claim replaces the direct payment action; offering both would give two ways to settle
        // one request.
        QVERIFY(!s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Tandai Dibayar")));

        // RQ-5 waits for a claim: confirm sends only the number.
        dialog_kit::setNextAnswer(false);
        s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Konfirmasi Dibayar"))->click();
        QCOMPARE(l.env.server.jumlah(QStringLiteral("konfirmasi-bayar-request")), 0);
        dialog_kit::setNextAnswer(true);
        s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Konfirmasi Dibayar"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("konfirmasi-bayar-request")), 1);
        QCOMPARE(s.kiriman(QStringLiteral("konfirmasi-bayar-request")), dariTeks(R"({"noRQ": "RQ-5"})"));

        // Waits until the confirmation has finished and the row is free again, since a click on a
        // locked button would be lost without a sign.
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Tolak Pengajuan")) &&
                    s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Tolak Pengajuan"))->isEnabled());
        // The spaces and the line break around the reason must be gone in the request, while the
        // text between them stays as it is.
        dialog_kit::setNextAnswer(QStringLiteral("  foto buram, kirim ulang \n"));
        s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Tolak Pengajuan"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("tolak-klaim-bayar-request")), 1);
        QCOMPARE(s.kiriman(QStringLiteral("tolak-klaim-bayar-request")),
                 dariTeks(R"({"noRQ": "RQ-5", "alasan": "foto buram, kirim ulang"})"));
    }

    // Rejecting a payment claim: a blank reason and a refusal keep the dialog open with the reason as typed and
    // the message; the row's buttons stay off while it is open; once the server takes it, the dialog closes.
    void tolakKlaimSimpanAlasan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l, kDaftar, {QStringLiteral("PERMINTAAN_DANA_FINANCE")});
        const QString aksi = QStringLiteral("tolak-klaim-bayar-request");
        // The server refuses at first; the answer is changed to success further down, while the
        // same dialog is still open.
        l.env.server.setel(aksi, TestServer::Balasan::json(Json{{"ok", false}, {"error", "Klaim sudah diproses"}}));
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Tolak Pengajuan")));
        s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Tolak Pengajuan"))->click();
        QTRY_VERIFY(panelAtas());
        dialog_kit::Panel* p = panelAtas();
        auto* kolom = p->findChild<KolomTeks*>();
        QVERIFY(kolom);
        QPushButton* tolak = nullptr;
        for (QPushButton* b : p->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Tolak"))
                tolak = b;
        QVERIFY(tolak);
        QVERIFY(!s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Konfirmasi Dibayar"))->isEnabled());

        // Only spaces and a line break: the reason is trimmed before the check, so this counts as
        // empty and nothing is sent.
        kolom->textEdit()->setPlainText(QStringLiteral("  \n "));
        tolak->click();
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Wajib diisi"));
        QCOMPARE(l.env.server.jumlah(aksi), 0);

        kolom->textEdit()->setPlainText(QStringLiteral("foto buram"));
        tolak->click();
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Klaim sudah diproses"));
        // Comparing the pointer shows that the same dialog stayed open, rather than being closed
        // and opened again.
        QCOMPARE(panelAtas(), p);
        QCOMPARE(kolom->teks(), QStringLiteral("foto buram"));
        QCOMPARE(l.env.server.jumlah(aksi), 1);

        l.env.server.setel(aksi, TestServer::Balasan::json(Json{{"ok", true}}));
        // Sent again without typing anything, so the request can only carry the reason kept from
        // the refused try.
        tolak->click();
        QTRY_VERIFY(!panelAtas());
        // Two requests in all: the refused one and the accepted one. The blank reason did not add
        // to the count.
        QCOMPARE(l.env.server.jumlah(aksi), 2);
        QCOMPARE(s.kiriman(aksi), dariTeks(R"({"noRQ": "RQ-5", "alasan": "foto buram"})"));
    }

    void tandaiDibayarDenganFoto()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        const char* daftar = R"({"ok": true, "data": [{"no": "RQ-8", "status": "Approved", "jenis": "REIMBURSE"}]})";
        Layar s(l, daftar, {QStringLiteral("PERMINTAAN_DANA_FINANCE")});
        l.env.server.setel(QStringLiteral("tandai-dibayar"), TestServer::Balasan::json(Json{{"ok", true}}));
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-8"), QStringLiteral("Tandai Dibayar")));
        dialog_kit::setNextAnswer(QVariant()); // cancelled: nothing
        s.tombol(QStringLiteral("RQ-8"), QStringLiteral("Tandai Dibayar"))->click();
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-dibayar")), 0);
        // A cancelled picker must also release the row, or its buttons would stay off until
        // something else cleared it.
        QVERIFY(!s.w->sedangBerjalan(QStringLiteral("RQ-8")));

        // A photo that cannot be read says so and sends nothing.
        dialog_kit::setNextAnswer(QDir(l.env.rumah.akar()).filePath(QStringLiteral("hilang.jpg")));
        // The path points to a file that was never written, so reading it fails. The message names
        // the file without its folder.
        s.tombol(QStringLiteral("RQ-8"), QStringLiteral("Tandai Dibayar"))->click();
        QTRY_VERIFY(s.bar().contains(QStringLiteral("Foto \"hilang.jpg\" tidak bisa dibaca lagi, pilih foto lain")));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-dibayar")), 0);
        // Nor is a file that is no picture, whatever its name says.
        dialog_kit::setNextAnswer(s.foto(QStringLiteral("palsu.jpg"), QByteArrayLiteral("bukan foto")));
        // The name ends in .jpg but the bytes have no picture signature, so the content decides
        // and the file is turned down.
        s.tombol(QStringLiteral("RQ-8"), QStringLiteral("Tandai Dibayar"))->click();
        QTRY_VERIFY(
            s.bar().contains(QStringLiteral("Berkas \"palsu.jpg\" bukan foto JPG, PNG atau WEBP, pilih foto lain")));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-dibayar")), 0);

        dialog_kit::setNextAnswer(s.foto(QStringLiteral("bukti.jpg")));
        s.tombol(QStringLiteral("RQ-8"), QStringLiteral("Tandai Dibayar"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("tandai-dibayar")), 1);
        Json harapan = Json::object();
        harapan["noRQ"] = "RQ-8";
        // The proof is one object, not a list, and its bytes are the default content that foto
        // writes.
        harapan["bukti"] = Json{{"mime", "image/jpeg"}, {"base64", json::s(b64(jpeg("isi")))}};
        QCOMPARE(s.kiriman(QStringLiteral("tandai-dibayar")), harapan);
    }

    void ubahKategori()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Ubah Kategori")));
        // The categories are fetched when the action starts. If that fails, the server's text is
        // shown and no dialog opens, since there would be nothing to choose from.
        l.env.server.setel(
            QStringLiteral("daftar-kategori"),
            TestServer::Balasan::json(dariTeks(R"({"ok": false, "error": "Kategori tidak bisa dimuat"})")));
        s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Ubah Kategori"))->click();
        QTRY_VERIFY(s.bar().contains(QStringLiteral("Kategori tidak bisa dimuat")));
        QVERIFY(!panelAtas());

        l.env.server.setel(QStringLiteral("daftar-kategori"),
                           TestServer::Balasan::json(dariTeks(R"({"ok": true, "data": {
                               "Operasional": [{"kode": "OP001", "nama": "ATK"}, {"kode": "OP002", "nama": "Konsumsi"}],
                               "Marketing": [{"kode": "AP001", "nama": "Ads"}]}})")));
        l.env.server.setel(QStringLiteral("ubah-kategori-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        // No category before, none chosen: nothing is sent.
        dialog_kit::setNextAnswer(true);
        s.tombol(QStringLiteral("RQ-1"), QStringLiteral("Ubah Kategori"))->click();
        // Two requests for the categories: the failed one and this one. A failed load is not
        // remembered, so the action can simply be tried again.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-kategori")), 2);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-kategori-request")), 0);

        // No answer is queued this time, so the real dialog stays open with RQ-5's current
        // category, OP002, already chosen.
        s.tombol(QStringLiteral("RQ-5"), QStringLiteral("Ubah Kategori"))->click();
        QTRY_VERIFY(panelAtas());
        dialog_kit::Panel* p = panelAtas();
        auto* kategori = p->findChild<KolomPilihan*>(QStringLiteral("pilihKategori"));
        QCOMPARE(kategori->kode(), std::optional<QString>(QStringLiteral("OP002")));
        QStringList label;
        for (const auto& o : kategori->opsi())
            label << o.nama;
        // Each option is the group name followed by the category name, in the order the server
        // sent them. Sorting the groups by name would put Marketing before Operasional and fail
        // here.
        QCOMPARE(label, (QStringList{"Operasional, ATK", "Operasional, Konsumsi", "Marketing, Ads"}));
        s.w->window()->resize(760, 900);
        // The picture is written to the working directory for looking at; the test does not check
        // that saving worked.
        p->grab().save(QDir::current().filePath(QStringLiteral("request_dialog_kategori.png")));
        kategori->pilih(QStringLiteral("AP001"));
        p->findChild<KolomTeks*>(QStringLiteral("kolomJudulTraining"))->setTeks(QStringLiteral("  Ahli K3 Umum "));
        for (QPushButton* b : p->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Simpan"))
                b->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-kategori-request")), 1);
        // The new code replaces OP002, and the training title arrives without the spaces typed
        // around it.
        QCOMPARE(s.kiriman(QStringLiteral("ubah-kategori-request")),
                 dariTeks(R"({"noRQ": "RQ-5", "kodeKategori": "AP001", "judulTraining": "Ahli K3 Umum"})"));
    }

    void mintaKelengkapanDariKartu()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        l.env.server.setel(QStringLiteral("minta-kelengkapan"), TestServer::Balasan::json(Json{{"ok", true}}));
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-4"), QStringLiteral("Minta Kelengkapan")));
        const int muat = l.env.server.jumlah(QStringLiteral("daftar-request"));
        // The queued text stands for the note typed into the dialog, which is sent as catatan
        // together with the kind and number of the record.
        dialog_kit::setNextAnswer(QStringLiteral("Faktur pajak belum ada"));
        s.tombol(QStringLiteral("RQ-4"), QStringLiteral("Minta Kelengkapan"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("minta-kelengkapan")), 1);
        QCOMPARE(s.kiriman(QStringLiteral("minta-kelengkapan")),
                 dariTeks(R"({"refTipe": "REQUEST", "refId": "RQ-4", "catatan": "Faktur pajak belum ada"})"));
        QTRY_VERIFY(s.bar().contains(QStringLiteral("Permintaan kelengkapan terkirim")));
        // Asking for papers leaves the list as it is, so the count must not have moved once the
        // success message is on show.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-request")), muat);
    }

    // Draws the list and the purchase dialog into two image files. Its checks only make sure that
    // the cards and the dialog are there before each picture is taken.
    void gambar()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l, kDaftar, {QStringLiteral("PERMINTAAN_DANA_FINANCE")});
        QTRY_COMPARE(s.kartu().size(), 5);
        s.w->resize(760, 1400);
        QTRY_VERIFY(s.kartu(QStringLiteral("RQ-1")));
        s.w->grab().save(QDir::current().filePath(QStringLiteral("request_list.png")));
        s.tombol(QStringLiteral("RQ-2"), QStringLiteral("Tandai Dibeli"))->click();
        QTRY_VERIFY(panelAtas());
        // Queued only after the dialog is open. Set before the click on "Tandai Dibeli", the path
        // would be taken as the answer to that dialog and not to the photo picker.
        dialog_kit::setNextAnswer(s.foto(QStringLiteral("s.jpg")));
        panelAtas()->findChild<QPushButton*>(QStringLiteral("tombolFotoStruk"))->click();
        s.w->resize(760, 900);
        // Lets the pending resize and layout events run, so the picture shows the window at its
        // new size.
        QCoreApplication::processEvents();
        s.w->grab().save(QDir::current().filePath(QStringLiteral("request_dialog_dibeli.png")));
        panelAtas()->tutup(QVariant());
    }
};

// Creates the application object and runs the private slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRequestList)
#include "test_request_list.moc"
