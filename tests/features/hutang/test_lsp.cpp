// The LSP master: the partner cards, the load and its failure, and the partner sheet (its start values, its check
// that keeps it open, and the form map it sends for a new partner and a change).
#include "core/json_nilai.h"
#include "features/hutang/hutang_provider.h"
#include "features/hutang/lsp_screen.h"
#include "lingkungan_hutang.h"

#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol_melayang.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_hutang::parse;

Q_DECLARE_METATYPE(Json)

namespace {

// Bodies are compared as text because QCOMPARE prints both strings when they differ, which shows
// the field that is wrong.
QString teksJson(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// Owns its environment and opens the page at once, so the list reply is a constructor argument: it
// must be set before the page starts to load. The page factory captures this, so a Layar must stay
// where it was constructed.
struct Layar {
    explicit Layar(const char* daftar)
    {
        l.env.server.setel(QStringLiteral("daftar-lsp"), Balasan::json(parse(daftar)));
        l.nav->daftar(QStringLiteral("/hutang/lsp"),
                      [this](const QString&, const Json&) { return new LspScreen(*l.layanan); });
        l.buka(QStringLiteral("/hutang/lsp"));
        s = qobject_cast<LspScreen*>(l.nav->halamanAtas());
    }
    // Gives the widget of row i, which can be null until the list has built it; tests poll for
    // that before they look inside.
    QWidget* kartu(int i) const
    {
        DaftarKartu* d = s->halaman()->daftar();
        return d->widgetBaris(i);
    }
    LingkunganHutang l;
    // Stays null when the top page is not an LspScreen. A constructor cannot report a test
    // failure, so slots check it with QVERIFY afterwards.
    LspScreen* s = nullptr;
};

} // namespace

class TestLsp : public QObject {
    Q_OBJECT

private slots:
    void subjudul_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("subjudul");
        // The full form has three lines: contact with the withholding state, tax number, and bank
        // account. A line whose field is absent is dropped, as the rows below show.
        QTest::newRow("lengkap") << parse(R"({"pic":"Rina","potongPPh23":true,"npwp":"0123","bank":"BCA",
            "noRekening":"555","atasNama":"PT Abadi"})")
                                 << "Rina · Potong PPh23\nNPWP 0123\nBCA 555 a.n. PT Abadi";
        // The text "true" does not count as a set flag, unlike 1 and "1" in the next two rows. An
        // absent contact is written as "-".
        QTest::newRow("tanpa pic dan tanpa PPh23") << parse(R"({"potongPPh23":"true"})") << "- · Tanpa PPh23";
        QTest::newRow("potong tersimpan sebagai 1") << parse(R"({"potongPPh23":1})") << "- · Potong PPh23";
        QTest::newRow("potong tersimpan sebagai \"1\"") << parse(R"({"potongPPh23":"1"})") << "- · Potong PPh23";
        QTest::newRow("tanpa potong sebagai 0") << parse(R"({"potongPPh23":0})") << "- · Tanpa PPh23";
        // The account number alone decides on the bank line; without a bank or holder it stands
        // bare, with no stray space or "a.n.".
        QTest::newRow("rekening tanpa bank") << parse(R"({"pic":"R","noRekening":"555"})") << "R · Tanpa PPh23\n555";
        // A bank and a holder without an account number give no line at all.
        QTest::newRow("bank tanpa rekening")
            << parse(R"({"pic":"R","bank":"BCA","atasNama":"X"})") << "R · Tanpa PPh23";
    }
    void subjudul()
    {
        QFETCH(Json, baris);
        QFETCH(QString, subjudul);
        QCOMPARE(hutang::subjudulLsp(baris), subjudul);
    }

    void daftarDanKosong()
    {
        {
            Layar x(R"({"ok":true,"data":[{"kode":"A1","nama":"Abadi","pic":"Rina"},{"kode":"B2"}]})");
            QVERIFY(x.l.siap() && x.s);
            // Waits for the second card, the last of the two, before reading either.
            QTRY_VERIFY(x.kartu(1) != nullptr);
            QVERIFY(tes_hutang::teksTerlihat(x.kartu(0)).contains(QStringLiteral("Abadi (A1)")));
            QVERIFY(tes_hutang::teksTerlihat(x.kartu(1)).contains(QStringLiteral("- (B2)")));
        }
        {
            Layar x(R"({"ok":true,"data":[]})");
            QTRY_VERIFY(x.s->halaman()->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
            QCOMPARE(x.s->halaman()->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->text(),
                     QStringLiteral("Belum ada LSP."));
        }
        {
            // A failed load shows only the banner, never the empty sentence.
            Layar x(R"({"ok":false})");
            // The reply carries no error text, so the default message is expected. Waiting for it
            // also makes sure that the load has ended before the empty sentence is checked.
            QTRY_VERIFY(tes_hutang::teksTerlihat(x.s).contains(QStringLiteral("Gagal memuat LSP")));
            QVERIFY(!x.s->halaman()->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
        }
    }

    void simpan_data()
    {
        QTest::addColumn<Json>("lsp");          // the row changed; null for a new partner
        QTest::addColumn<QStringList>("ketik"); // "key=text" typed over the start values
        QTest::addColumn<QString>("galat");     // kept open with this message; "" when saved
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("form");
        // Spaces around the code and name are removed, untouched fields go out as "", and the tax
        // number keeps its leading zero because it stays text. "potongPPh23" is true since
        // simpan() flips a box that starts unticked.
        QTest::newRow("baru, teks dirapikan")
            << Json() << QStringList{"kode= L-9 ", "nama= Nusantara ", "npwp=0123456789012345", "noRekening=777"} << ""
            << "tambah-lsp"
            << parse(R"({"kode":"L-9","nama":"Nusantara","pic":"","kontak":"","catatan":"","npwp":"0123456789012345",
                "bank":"","noRekening":"777","atasNama":"","potongPPh23":true})");
        // A name of spaces only counts as not filled in. "pic" is typed so that the test can see
        // the input survive the refusal; the form is null because nothing may be sent.
        QTest::newRow("nama kosong tetap terbuka")
            << Json() << QStringList{"kode=L-9", "nama=  ", "pic=Rina"} << "Belum diisi: Nama LSP"
            << "tambah-lsp" << Json();
        // Both fields are named in one message, in the order of the form, so the user need not
        // save twice to learn of the second.
        QTest::newRow("kode dan nama kosong")
            << Json() << QStringList{"kode= ", "nama=", "pic=Rina"} << "Belum diisi: Kode LSP, Nama LSP"
            << "tambah-lsp" << Json();
        // The form sends its full map, not only what changed: "bank" keeps its start value, and
        // absent fields go out as "". The flag starts true and is flipped to false.
        QTest::newRow("ubah membawa kodenya")
            << parse(R"({"kode":"A1","nama":"Abadi","pic":"Rina","potongPPh23":true,"bank":"BCA"})")
            << QStringList{"nama=Abadi Jaya"} << ""
            << "ubah-lsp" << parse(R"({"kode":"A1","nama":"Abadi Jaya","pic":"Rina","kontak":"","catatan":"","npwp":"",
                "bank":"BCA","noRekening":"","atasNama":"","potongPPh23":false})");
        // A withholding partner stored as 1 is shown ticked (the test unticks it, so false goes back).
        QTest::newRow("potong tersimpan sebagai 1")
            << parse(R"({"kode":"A2","nama":"Bina","potongPPh23":1})") << QStringList{} << ""
            << "ubah-lsp" << parse(R"({"kode":"A2","nama":"Bina","pic":"","kontak":"","catatan":"","npwp":"",
                "bank":"","noRekening":"","atasNama":"","potongPPh23":false})");
    }
    void simpan()
    {
        QFETCH(Json, lsp);
        QFETCH(QStringList, ketik);
        QFETCH(QString, galat);
        QFETCH(QString, aksi);
        QFETCH(Json, form);
        Layar x(R"({"ok":true,"data":[]})");
        QVERIFY(x.l.siap() && x.s);
        x.l.env.server.setel(aksi, Balasan::json(parse(R"({"ok":true})")));
        // The first load must be counted before the sheet opens, so that a second one can only
        // come from the save.
        QTRY_COMPARE(x.l.env.server.jumlah(QStringLiteral("daftar-lsp")), 1);
        x.s->_bukaForm(lsp);
        QTRY_VERIFY(tes_hutang::panelSatu());
        auto* f = tes_hutang::panelSatu()->findChild<FormLsp*>();
        QVERIFY(f);
        QVERIFY(tes_hutang::teksTerlihat(tes_hutang::panelSatu())
                    .contains(lsp.is_object() ? QStringLiteral("Ubah LSP") : QStringLiteral("Tambah LSP")));
        // The code identifies the partner on the server, so it can be typed only for a new one.
        QCOMPARE(f->kolom("kode")->isEnabled(), !lsp.is_object());
        QCOMPARE(f->kolom("kode")->teks(), json::teks(lsp, "kode"));
        QCOMPARE(f->potongPph23()->isChecked(), json::bendera(lsp, "potongPPh23"));
        // Splits at the first "=" and keeps the rest as it is, spaces included: "kode= L-9 " sets
        // the field "kode" to " L-9 ".
        for (const QString& k : ketik)
            f->kolom(k.section(QLatin1Char('='), 0, 0).toLatin1().constData())->setTeks(k.section(QLatin1Char('='), 1));
        // Flips the box in every row, so the value sent has to come from the box and not from the
        // row it started with.
        f->potongPph23()->setChecked(!f->potongPph23()->isChecked());
        tes_hutang::tombolPanel(QStringLiteral("Simpan"))->click();
        // A refused form stays open with its message and its typed text, and no request goes out.
        if (!galat.isEmpty()) {
            QTRY_COMPARE(tes_hutang::galatPanel(), galat);
            QCOMPARE(f->kolom("pic")->teks(), QStringLiteral("Rina"));
            QCOMPARE(x.l.env.server.jumlah(aksi), 0);
            return;
        }
        QTRY_COMPARE(x.l.body(aksi).size(), 1);
        Json harap = Json::object();
        harap["form"] = form;
        // The fields travel under a "form" key, not at the top level of the body.
        QCOMPARE(teksJson(x.l.body(aksi).front()), teksJson(harap));
        QTRY_VERIFY(x.l.pesan().contains(QStringLiteral("Tersimpan")));
        // One load from opening the page and one after the save make two.
        QTRY_COMPARE(x.l.env.server.jumlah(QStringLiteral("daftar-lsp")), 2);
    }

    void simpanDitolakTetapTerbukaTanpaMuatUlang()
    {
        Layar x(R"({"ok":true,"data":[{"kode":"A1","nama":"Abadi"}]})");
        QVERIFY(x.l.siap() && x.s);
        // The refusal has no error text, so the sheet has to fall back to its own sentence for a
        // change.
        x.l.env.server.setel(QStringLiteral("ubah-lsp"), Balasan::json(parse(R"({"ok":false})")));
        QTRY_VERIFY(x.kartu(0) != nullptr);
        x.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolUbahLsp"))->click();
        QTRY_VERIFY(tes_hutang::panelSatu());
        // Nothing is edited: the start values pass the check for empty fields, so the request goes
        // out and it is the server that refuses it.
        tes_hutang::tombolPanel(QStringLiteral("Simpan"))->click();
        QTRY_COMPARE(tes_hutang::galatPanel(), QStringLiteral("Gagal mengubah LSP"));
        // Only a successful save reloads the list, so the count stays at the one load from
        // opening.
        QCOMPARE(x.l.env.server.jumlah(QStringLiteral("daftar-lsp")), 1);
        // The sheet is still open after the refusal and has to be closed by hand. The empty
        // QVariant carries no result, so no success message may follow.
        tes_hutang::panelSatu()->tutup(QVariant());
        QTRY_VERIFY(!tes_hutang::panelSatu());
        QVERIFY(!x.l.pesan().contains(QStringLiteral("Tersimpan")));
    }
};

QTEST_MAIN(TestLsp)
#include "test_lsp.moc"
