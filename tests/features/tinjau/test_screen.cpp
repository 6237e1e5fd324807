// The category-review screen: the card lines, the locked pot, and the category dialog: group then category,
// a new group clearing the category, the save that keeps the dialog open on failure, and a silent master.
#include "features/tinjau/perbaiki_kategori_form.h"
#include "features/tinjau/tinjau_list_screen.h"
#include "lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// The first row has every field the card shows. B-2 lacks date and person and has an empty
// activity. Row 7 is locked and has little more than an amount, so it shows the dashes used for
// absent values.
const char* kDaftar = R"({"ok": true, "data": [
  {"idBaris": 41, "keterangan": "Galon", "noPC": "PC-14", "tanggal": "2025-03-04", "oleh": "Budi",
   "kegNama": "Pelatihan K3", "nominal": 145000, "terkunci": false},
  {"idBaris": "B-2", "keterangan": "Ongkir", "noPC": "PC-14", "kegNama": "", "nominal": 62000},
  {"idBaris": 7, "terkunci": true, "nominal": 90000}
]})";

// Covers a normal group, a group without categories, and a code that is a number. The groups are
// not in alphabetical order, and dialogPilihan() expects them in the order given here.
const char* kKategori = R"({"ok": true, "data": {
  "Operasional": [{"kode": "OP-BBM", "nama": "Bensin"}, {"kode": "OP-TOL", "nama": "Tol"}],
  "Kosong": [],
  "ATK": [{"kode": 501, "nama": "Cetak"}]
}})";

// Owns the screen but only refers to the environment, so it must be declared after it: locals are
// destroyed in reverse order, and the screen then goes before the services it uses.
struct Layar {
    // The replies are set before the screen is created, since the screen starts its own loads and
    // no test asks for them.
    explicit Layar(LingkunganLayar& l, const char* kategori = kKategori)
        : env(l)
    {
        l.env.server.setel(QStringLiteral("daftar-perlu-tinjau"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.setel(QStringLiteral("daftar-kategori"), TestServer::Balasan::json(dari(kategori)));
        w = new TinjauListScreen(*l.layanan);
        w->resize(760, 2000);
        w->show();
    }
    ~Layar() { delete w; }
    // memuat() alone could be false before the first request, so both requests must also have been
    // seen. The category count shows only that the request arrived, not that its reply was
    // handled; tests that need the groups also wait for kategori().
    bool dimuat() const
    {
        return !w->halaman()->memuat() && env.env.server.jumlah(QStringLiteral("daftar-perlu-tinjau")) > 0 &&
               env.env.server.jumlah(QStringLiteral("daftar-kategori")) > 0;
    }
    // The id is compared as text, so the numeric 41 is found as "41". Cards that are not showing
    // are passed over, and null means there is no such card yet, which suits a QTRY_VERIFY.
    NeuCard* kartu(const QString& id) const
    {
        for (NeuCard* k : w->findChildren<NeuCard*>())
            if (k->isVisibleTo(w) && k->property("idBaris").toString() == id)
                return k;
        return nullptr;
    }
    // Texts in the order the labels are found, skipping those the card has hidden. Without a card
    // the list is empty.
    QStringList teks(const QString& id) const
    {
        QStringList out;
        if (NeuCard* k = kartu(id))
            for (QLabel* lb : k->findChildren<QLabel*>())
                if (!lb->isHidden()) // the texts the card shows
                    out << lb->text();
        return out;
    }
    // Looked up anew on each call, so tests do not hold a pointer to a button across a reload.
    // Null means either no card or, as for the locked row, a card without the button.
    QPushButton* tombol(const QString& id) const
    {
        NeuCard* k = kartu(id);
        return k ? k->findChild<QPushButton*>(QStringLiteral("tombolPerbaiki")) : nullptr;
    }
    // Gives each visible message as its text, a bar and its colour name, so one comparison tells
    // success from failure as well as the wording.
    QStringList bar() const
    {
        QStringList out;
        for (const auto& b : MessageBarHost::dari(w)->terlihat())
            out << b.teks + QLatin1Char('|') + b.warna.name();
        return out;
    }
    LingkunganLayar& env;
    TinjauListScreen* w = nullptr;
};

// The panel opened last, or null when none is open. Waiting for null is how the tests see that a
// dialog has closed.
dialog_kit::Panel* panelAtas()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.last();
}

QPushButton* simpanDi(dialog_kit::Panel* p)
{
    return p ? p->findChild<QPushButton*>(QStringLiteral("tombolSimpan")) : nullptr;
}

// Writes each choice as code=name, for example "OP-BBM=Bensin", so codes, names and order are
// compared together.
QStringList opsi(KolomPilihan* k)
{
    QStringList out;
    for (const auto& o : k->opsi())
        out << o.kode + QLatin1Char('=') + o.nama;
    return out;
}

} // namespace

// The tests act on the real screen over a test server: wait for the load, press a row's button,
// choose in the dialog, then compare the dialog, the message bar and the requests. Panels are
// found through dialog_kit and not through the screen, so tests that open one also see it closed
// before they end.
class TestTinjauScreen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the theme is in place before a screen is
    // built.
    void initTestCase() { theme::pasangPadaAplikasi(); }

    // Expected texts from top to bottom. An absent date or person becomes "-", so B-2 gives "No.
    // PC: PC-14 · - · Oleh: -". An empty activity drops its line altogether, and a locked pot adds
    // a line and takes away the button.
    void kartu_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("teks");
        QTest::addColumn<bool>("adaTombol");
        QTest::newRow("lengkap") << "41"
                                 << QStringList{"Galon", "No. PC: PC-14 · 2025-03-04 · Oleh: Budi",
                                                "Kegiatan: Pelatihan K3", "Rp145.000"}
                                 << true;
        QTest::newRow("tanpa kegiatan") << "B-2" << QStringList{"Ongkir", "No. PC: PC-14 · - · Oleh: -", "Rp62.000"}
                                        << true;
        QTest::newRow("terkunci") << "7"
                                  << QStringList{"-", "No. PC: - · - · Oleh: -", "Rp90.000", "Pot terkunci (Completed)"}
                                  << false;
    }
    void kartu()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, teks);
        QFETCH(bool, adaTombol);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        QTRY_VERIFY(s.kartu(id));
        QStringList t = s.teks(id);
        // Labels without text can be visible yet show nothing, so they are left out before
        // comparing.
        t.removeAll(QString());
        QCOMPARE(t, teks);
        QCOMPARE(s.tombol(id) != nullptr, adaTombol);
    }

    void dialogPilihan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        // The groups must have arrived before the click; with an empty master the screen would ask
        // for it again first.
        QTRY_VERIFY(!s.w->kategori().empty());
        QTRY_VERIFY(s.tombol(QStringLiteral("41")));
        s.tombol(QStringLiteral("41"))->click();
        QTRY_VERIFY(panelAtas());
        auto* form = panelAtas()->findChild<PerbaikiKategoriForm*>();
        QVERIFY(form);
        KolomPilihan* grup = form->kolomGrup();
        KolomPilihan* rincian = form->kolomRincian();
        QCOMPARE(grup->label(), QStringLiteral("Kategori (Master)"));
        // A group has no code of its own, so its name serves as both. "Kosong" is offered although
        // it has no categories.
        QCOMPARE(opsi(grup), (QStringList{"Operasional=Operasional", "Kosong=Kosong", "ATK=ATK"}));
        QCOMPARE(rincian->label(), QStringLiteral("Rincian (pilih Master dulu)"));
        QVERIFY(!rincian->isEnabled());
        QTRY_VERIFY(simpanDi(panelAtas()) && !simpanDi(panelAtas())->isEnabled());

        grup->pilih(QStringLiteral("Operasional"));
        QCOMPARE(rincian->label(), QStringLiteral("Rincian"));
        QVERIFY(rincian->isEnabled());
        QCOMPARE(opsi(rincian), (QStringList{"OP-BBM=Bensin", "OP-TOL=Tol"}));
        // Choosing a group is not enough to save; the button waits for a category.
        QVERIFY(!simpanDi(panelAtas())->isEnabled());
        rincian->pilih(QStringLiteral("OP-TOL"));
        QVERIFY(simpanDi(panelAtas())->isEnabled());
        // Another group clears the category and disables "Simpan" again.
        grup->pilih(QStringLiteral("Kosong"));
        QVERIFY(!form->kode());
        QVERIFY(opsi(rincian).isEmpty());
        QVERIFY(!simpanDi(panelAtas())->isEnabled());
        // A code that is a number in the master travels as text.
        grup->pilih(QStringLiteral("ATK"));
        rincian->pilih(QStringLiteral("501"));
        QVERIFY(simpanDi(panelAtas())->isEnabled());
        l.env.server.setel(QStringLiteral("perbaiki-kategori"), TestServer::Balasan::json(dari(R"({"ok": true})")));
        simpanDi(panelAtas())->click();
        // The dialog closes by itself once the correction succeeds, so the request has been
        // answered when its body is read.
        QTRY_VERIFY(!panelAtas());
        // Row id 41 and code 501 are both numbers in the replies, and both must be sent as text.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("perbaiki-kategori")).at(0).json(),
                 dari(R"({"idBaris": "41", "kodeBaru": "501"})"));
        QTRY_COMPARE(s.bar(), QStringList{QStringLiteral("Kategori diperbarui|") +
                                          QColor::fromRgba(theme::warna::sukses).name()});
        // The load at opening and the reload after the correction.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-perlu-tinjau")), 2);
    }

    // A refused correction keeps the dialog open with the choice and the server's text; the row's button
    // is disabled while the correction is sent.
    void gagalTetapTerbuka()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        // The 300 ms delay leaves time to see the row's button disabled before the refusal
        // arrives.
        l.env.server.setel(
            QStringLiteral("perbaiki-kategori"),
            TestServer::Balasan::json(dari(R"({"ok": false, "error": "Pot sudah Completed"})")).denganTunda(300ms));
        QTRY_VERIFY(s.dimuat());
        QTRY_VERIFY(!s.w->kategori().empty());
        QTRY_VERIFY(s.tombol(QStringLiteral("B-2")));
        s.tombol(QStringLiteral("B-2"))->click();
        QTRY_VERIFY(panelAtas());
        auto* form = panelAtas()->findChild<PerbaikiKategoriForm*>();
        form->kolomGrup()->pilih(QStringLiteral("Operasional"));
        form->kolomRincian()->pilih(QStringLiteral("OP-BBM"));
        simpanDi(panelAtas())->click();
        QTRY_VERIFY(!s.tombol(QStringLiteral("B-2"))->isEnabled());
        // Only the row being corrected is blocked; the others stay usable.
        QVERIFY(s.tombol(QStringLiteral("41"))->isEnabled());
        QTRY_COMPARE(panelAtas()->banner()->teks(), QStringLiteral("Pot sudah Completed"));
        QCOMPARE(form->kode(), std::optional<QString>(QStringLiteral("OP-BBM")));
        // The choice is still there and saving is possible again, so the user can retry without
        // starting over.
        QVERIFY(simpanDi(panelAtas())->isEnabled());
        QTRY_VERIFY(s.tombol(QStringLiteral("B-2"))->isEnabled());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("perbaiki-kategori")), 1);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-perlu-tinjau")), 1);
        // The refusal is shown in the dialog's own banner, so the screen's message bar must stay
        // empty.
        QVERIFY(s.bar().isEmpty());
        // Closed by hand, since a refused save leaves it open and panelAtas() would otherwise find
        // it in the next test.
        panelAtas()->tutup(QVariant(false));
    }

    // A failed category list says so in red (the fallback for an empty error); the dialog asks for the list
    // again and opens only once it comes, never offering no group.
    void masterGagalTampil_data()
    {
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("dengan teks") << R"({"ok": false, "error": "Server sibuk"})"
                                     << "Server sibuk";
        QTest::newRow("error kosong") << R"({"ok": false, "error": ""})"
                                      << "Gagal memuat kategori";
    }
    void masterGagalTampil()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        LingkunganLayar l;
        QVERIFY(l.siap());
        const QByteArray gagal = balasan.toUtf8();
        Layar s(l, gagal.constData());
        QTRY_VERIFY(s.dimuat());
        QVERIFY(s.w->kategori().empty());
        // Built in the same text, bar and colour form as bar() returns, so the wording and the red
        // are compared at once.
        const QString merah = pesan + QLatin1Char('|') + theme::c(theme::warna::galat).name();
        QTRY_COMPARE(s.bar(), QStringList{merah});
        QTRY_VERIFY(s.tombol(QStringLiteral("41")));
        // Still failing: asked again, said again, no dialog.
        s.tombol(QStringLiteral("41"))->click();
        // The first request came from opening the screen, the second from this click.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-kategori")), 2);
        // A dialog that must not open gives nothing to wait for, so a short pause lets one appear
        // if it is going to.
        QTest::qWait(50);
        QVERIFY(!panelAtas());
        // contains() is used because the same message may be in the bar more than once, from the
        // opening and from the click.
        QVERIFY(s.bar().contains(merah));
        // Now it comes: the dialog opens with its groups.
        l.env.server.setel(QStringLiteral("daftar-kategori"), TestServer::Balasan::json(dari(kKategori)));
        s.tombol(QStringLiteral("41"))->click();
        QTRY_VERIFY(panelAtas());
        QVERIFY(!s.w->kategori().empty());
        QVERIFY(!panelAtas()->findChild<PerbaikiKategoriForm*>()->kolomGrup()->opsi().empty());
        panelAtas()->tutup(QVariant(false));
        QTRY_VERIFY(!panelAtas());
        // Closing the dialog with false must not send a correction.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("perbaiki-kategori")), 0);
    }

    void kosong()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // A successful reply without data counts as an empty list. The Layar helper is not used
        // because its constructor would set kDaftar as the reply.
        l.env.server.setel(QStringLiteral("daftar-perlu-tinjau"), TestServer::Balasan::json(dari(R"({"ok": true})")));
        auto* w = new TinjauListScreen(*l.layanan);
        w->resize(600, 600);
        w->show();
        auto* kosong = w->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        // The label exists from the start and is found before the load ends, so the test waits for
        // it to become visible and not for it to appear.
        QTRY_VERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Tidak ada transaksi berkategori \"Lainnya\"."));
        delete w;
    }
};

QTEST_MAIN(TestTinjauScreen)
#include "test_screen.moc"
