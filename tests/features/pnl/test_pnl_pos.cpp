// The budget lines of the PnL detail as a user drives them: the sections and cards per status, adding, editing
// (stored decimals kept), moving and deleting lines with their bodies, the name check that keeps the dialog open,
// the realised amount by hand, and the automatic fills from invoices, payables and trainer fees.
#include "features/pnl/pnl_detail_screen.h"
#include "features/pnl/pnl_provider.h"
#include "lingkungan_pnl.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/tile_daftar.h"

#include <QComboBox>
#include <QToolButton>
#include <QtTest>

using namespace tes_pnl;
using namespace std::chrono_literals;

namespace {

const char* kBaris = R"("revenue":[{"id":1,"namaPos":"Biaya pelatihan","qty":20,"harga":2250000,"budget":45000000,
                          "real":44000000.5,"realManual":true}],
                        "cost":[{"id":7,"namaPos":"Konsumsi","qty":2.5,"harga":1500.4,"budget":3751,"real":3000},
                                {"id":8,"namaPos":"Honor","qty":4,"harga":2500000,"budget":10000000}])";

// Builds a successful detail reply. Both placeholders are filled in one arg call, so a percent
// sign followed by a digit inside the lines would not be taken for another placeholder.
Json detail(const QString& status, const char* baris = kBaris)
{
    Json r = Json::object();
    r["ok"] = true;
    r["data"] = parse(QStringLiteral(R"({"status":"%1",%2})").arg(status, QString::fromUtf8(baris)));
    return r;
}

// Opens the detail of "PNL-7" above the list and finds its lines by id. That number comes back in
// each expected request body below, so changing it here means changing those bodies too.
struct Pos : Layar {
    // The list is opened underneath the detail and loads as well, so it needs a reply before
    // bukaDetail runs.
    Pos() { setel(QStringLiteral("daftar-pnl"), R"({"ok":true,"data":[]})"); }
    // Sets the reply, opens the list and pushes the detail with the number as its extra data.
    // Returns nullptr when the detail is not on top or its first load has not ended in time, which
    // callers check with QVERIFY.
    PnlDetailScreen* bukaDetail(const Json& balasan)
    {
        setel(QStringLiteral("detail-pnl"), balasan);
        buka(QStringLiteral("/pnl"));
        Json extra = Json::object();
        extra["noPnl"] = "PNL-7";
        router->push(QStringLiteral("/pnl/detail"), extra);
        auto* d = atas<PnlDetailScreen>();
        if (!d || !dimuat(d, 1))
            return nullptr;
        return d;
    }
    // n is the total of detail requests since the environment was made, not the number of new
    // ones: 1 after opening, 2 after the first successful write. Both conditions are needed. The
    // count alone is reached while the reply is still on its way, and memuat alone is already
    // false before a reload has begun.
    bool dimuat(PnlDetailScreen* d, int n)
    {
        return QTest::qWaitFor([this, d, n] { return jumlah(QStringLiteral("detail-pnl")) >= n && !d->memuat(); },
                               5000);
    }
    // Finds a line by its object name, for example "pos:7", and gives nullptr when it is not
    // shown. Tests look a line up again after a reload instead of keeping the old pointer.
    static TileDaftar* tile(PnlDetailScreen* d, int id)
    {
        return d->findChild<TileDaftar*>(QStringLiteral("pos:%1").arg(id));
    }
    // A missing line gives an empty text, so a comparison fails with a readable message instead of
    // a crash.
    static QString sub(PnlDetailScreen* d, int id)
    {
        auto* t = tile(d, id);
        return t ? t->labelSubjudul()->text() : QString();
    }
};

} // namespace

class TestPnlPos : public QObject {
    Q_OBJECT

private slots:
    // The same three lines are shown under each status, so the differences between the rows come
    // from the status alone.
    void kartuMenurutStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("kontrol"); // arrows, bin and "Tambah"
        QTest::addColumn<QString>("subRevenue");
        QTest::addColumn<QString>("subCost");
        // Price 1500.4 is shown as Rp1.500 and the quantity keeps its decimal point. The realised
        // amounts are in the reply too, but a draft must not show them.
        QTest::newRow("Draft") << "Draft" << true << "Qty 20 x Rp2.250.000"
                               << "Qty 2.5 x Rp1.500";
        QTest::newRow("Terbit") << "Terbit" << false << "Qty 20 x Rp2.250.000 · Real: Rp44.000.001 (manual)"
                                << "Qty 2.5 x Rp1.500 · Real: Rp3.000";
        QTest::newRow("Selesai") << "Selesai" << false << "Qty 20 x Rp2.250.000 · Real: Rp44.000.001 (manual)"
                                 << "Qty 2.5 x Rp1.500 · Real: Rp3.000";
        QTest::newRow("Diajukan") << "Diajukan" << false << "Qty 20 x Rp2.250.000"
                                  << "Qty 2.5 x Rp1.500";
        QTest::newRow("Disetujui") << "Disetujui" << false << "Qty 20 x Rp2.250.000"
                                   << "Qty 2.5 x Rp1.500";
    }
    // A draft's lines carry arrows and a bin, the other statuses the planned amount; the realised amount (and
    // "(manual)") shows only once issued.
    void kartuMenurutStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, kontrol);
        QFETCH(QString, subRevenue);
        QFETCH(QString, subCost);
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(status));
        QVERIFY(d);
        QCOMPARE(Pos::tile(d, 1)->labelJudul()->text(), QStringLiteral("Biaya pelatihan"));
        QCOMPARE(Pos::sub(d, 1), subRevenue);
        QCOMPARE(Pos::sub(d, 7), subCost);
        // Three is one button for each line of kBaris, over both sections together.
        QCOMPARE(d->findChildren<QToolButton*>(QStringLiteral("tombolNaik")).size(), kontrol ? 3 : 0);
        QCOMPARE(d->findChildren<QToolButton*>(QStringLiteral("tombolHapusPos")).size(), kontrol ? 3 : 0);
        QCOMPARE(Layar::tombol(d, QStringLiteral("tombolTambah:revenue")) != nullptr, kontrol);
        QCOMPARE(Layar::tombol(d, QStringLiteral("tombolTambah:cost")) != nullptr, kontrol);
        // The planned amount takes the place of the buttons: a line has either the controls or
        // this label, never both.
        const auto budget = d->findChildren<QLabel*>(QStringLiteral("budgetPos"));
        QCOMPARE(budget.size(), kontrol ? 0 : 3);
        if (!kontrol)
            QCOMPARE(budget.first()->text(), QStringLiteral("Rp45.000.000"));
    }

    // A draft without lines still shows both headings with their "Tambah", and no cards.
    void draftTanpaPos()
    {
        Pos s;
        QVERIFY(s.siap());
        // The reply has neither a "revenue" nor a "cost" key, which is a stricter case than two
        // empty lists.
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft"), R"("judul":"Forklift")"));
        QVERIFY(d);
        QVERIFY(d->findChild<QWidget*>(QStringLiteral("kepala:revenue")));
        QVERIFY(d->findChild<QWidget*>(QStringLiteral("kepala:cost")));
        QVERIFY(Layar::tombol(d, QStringLiteral("tombolTambah:revenue")));
        QVERIFY(Layar::tombol(d, QStringLiteral("tombolTambah:cost")));
        QCOMPARE(d->findChildren<QWidget*>(QStringLiteral("kartuPos")).size(), 0);
    }

    // The part after the colon in the button's name is the type the dialog must start on. A null
    // QString leaves a field as the dialog filled it, so the expected form then shows the default.
    void tambah_data()
    {
        QTest::addColumn<QString>("tambah");
        QTest::addColumn<QString>("tipe"); // picked in the dialog, empty to keep
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("qty"); // typed, null to keep
        QTest::addColumn<QString>("harga");
        QTest::addColumn<QString>("form");
        // The spaces around the name must be gone in the request, and untouched numbers still go
        // out as reals: 1 as 1.0 and the empty price as 0.0.
        QTest::newRow("defaults: qty 1.0, price 0.0")
            << "tombolTambah:cost" << QString() << " Konsumsi " << QString() << QString()
            << R"({"tipe":"cost","namaPos":"Konsumsi","qty":1.0,"harga":0.0})";
        // Dots in a price separate thousands, so "1.500.000" is 1500000.0 and not 1.5.
        QTest::newRow("thousands separators are whole rupiah")
            << "tombolTambah:revenue" << QString() << "Biaya pelatihan"
            << "20"
            << "1.500.000"
            << R"({"tipe":"revenue","namaPos":"Biaya pelatihan","qty":20.0,"harga":1500000.0})";
        // A dot in the quantity is a decimal point, unlike in the price: "2.5" stays 2.5. The
        // dialog is opened from the revenue section but the line must be sent as cost.
        QTest::newRow("decimal quantity, type changed")
            << "tombolTambah:revenue"
            << "cost"
            << "Sewa"
            << "2.5"
            << "650000"
            << R"({"tipe":"cost","namaPos":"Sewa","qty":2.5,"harga":650000.0})";
        // The comma is the decimal sign in both fields: "2,5" becomes 2.5, and "1.000,50" loses
        // its thousands dot and becomes 1000.5.
        QTest::newRow("decimal comma, price with cents")
            << "tombolTambah:cost" << QString() << "Sewa"
            << "2,5"
            << "1.000,50"
            << R"({"tipe":"cost","namaPos":"Sewa","qty":2.5,"harga":1000.5})";
    }
    // "Tambah" of a section opens "Tambah Pos" on that type; the line is sent with its type and reals.
    void tambah()
    {
        QFETCH(QString, tambah);
        QFETCH(QString, tipe);
        QFETCH(QString, nama);
        QFETCH(QString, qty);
        QFETCH(QString, harga);
        QFETCH(QString, form);
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft")));
        QVERIFY(d);
        s.setel(QStringLiteral("tambah-pnl-pos"), R"({"ok":true})");
        Layar::klik(Layar::tombol(d, tambah));
        QTRY_VERIFY(Layar::panel());
        auto* p = Layar::panel();
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Tambah Pos"));
        auto* kTipe = p->findChild<KolomPilihan*>(QStringLiteral("pilihanTipe"));
        QVERIFY(kTipe);
        // section() takes what follows the colon, so "tombolTambah:cost" expects "cost". With no
        // type chosen, value_or gives an empty text and the comparison fails.
        QCOMPARE(kTipe->kode().value_or(QString()), tambah.section(QLatin1Char(':'), 1));
        QCOMPARE(p->findChild<KolomTeks*>(QStringLiteral("kolomQty"))->teks(), QStringLiteral("1"));
        if (!tipe.isEmpty())
            kTipe->pilih(tipe);
        Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomNamaPos")), nama);
        // The quantity is set as a whole, replacing the "1" it started with.
        if (!qty.isNull())
            p->findChild<KolomTeks*>(QStringLiteral("kolomQty"))->setTeks(qty);
        if (!harga.isNull())
            Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomHarga")), harga);
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(QStringLiteral("tambah-pnl-pos")), 1);
        // The body is compared as text, so the order of the keys and the ".0" of whole numbers
        // matter as well as the values.
        QCOMPARE(s.body(QStringLiteral("tambah-pnl-pos")),
                 QStringLiteral(R"({"noPnl":"PNL-7","form":)") + form + QLatin1Char('}'));
        QTRY_VERIFY(!Layar::panel());
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("Berhasil"));
        // A saved line must bring the second load of the detail.
        QVERIFY(s.dimuat(d, 2));
    }

    // A new line is a write of the PnL itself: while it runs, "Ajukan" is disabled and a press sends nothing, so the
    // PnL is never submitted before its new line is in.
    void tambahMenahanAjukan()
    {
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft")));
        QVERIFY(d);
        // The delay keeps the write open long enough to look at "Ajukan" and press it while the
        // reply is still due.
        s.setel(QStringLiteral("tambah-pnl-pos"), parse(R"({"ok":true})"), 400ms);
        s.setel(QStringLiteral("ajukan-pnl"), R"({"ok":true})");
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolTambah:cost")));
        QTRY_VERIFY(Layar::panel());
        Layar::ketik(Layar::panel()->findChild<KolomTeks*>(QStringLiteral("kolomNamaPos")), QStringLiteral("Sewa"));
        Layar::simpanPanel();
        // The request has to be out before the button is checked; earlier it could still be
        // enabled for good reason.
        QTRY_COMPARE(s.jumlah(QStringLiteral("tambah-pnl-pos")), 1);
        auto* ajukan = Layar::tombol(d, QStringLiteral("tombolAjukan"));
        QVERIFY(ajukan);
        QVERIFY(!ajukan->isEnabled());
        Layar::klik(ajukan);
        // The count of submissions is read only after the write and the reload have ended, so a
        // press that was merely held back and sent afterwards would be caught too.
        QVERIFY(s.dimuat(d, 2));
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("ajukan-pnl")), 0);
        // The button is looked up again after the reload, and must be usable once the write is
        // over.
        QVERIFY(Layar::tombol(d, QStringLiteral("tombolAjukan"))->isEnabled());
    }

    void ubah_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("harga");
        QTest::addColumn<QString>("form");
        // The field shows 1.500,4 and must give back 1500.4. Sending the rounded 1500 would change
        // a price that nobody touched.
        QTest::newRow("untouched: stored decimals back unchanged")
            << QString() << QString() << R"({"namaPos":"Konsumsi","qty":2.5,"harga":1500.4})";
        // Only name and price are typed, so the quantity has to come back as the stored 2.5.
        QTest::newRow("new price typed") << "Konsumsi siang"
                                         << "1.750.000"
                                         << R"({"namaPos":"Konsumsi siang","qty":2.5,"harga":1750000.0})";
    }
    // Tapping a draft's line opens "Ubah Pos" with its stored name, quantity and unit price (decimals shown);
    // there is no type and none is sent.
    void ubah()
    {
        QFETCH(QString, nama);
        QFETCH(QString, harga);
        QFETCH(QString, form);
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft")));
        QVERIFY(d);
        s.setel(QStringLiteral("ubah-pnl-pos"), R"({"ok":true})");
        Layar::klik(Pos::tile(d, 7));
        QTRY_VERIFY(Layar::panel());
        auto* p = Layar::panel();
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Ubah Pos"));
        // The type can be chosen only when a line is added, so the field must not exist here at
        // all.
        QVERIFY(!p->findChild<KolomPilihan*>(QStringLiteral("pilihanTipe")));
        QCOMPARE(p->findChild<KolomTeks*>(QStringLiteral("kolomNamaPos"))->teks(), QStringLiteral("Konsumsi"));
        // The quantity is shown with a decimal point and the price with a decimal comma, matching
        // how each field reads typed text in the rows of tambah_data.
        QCOMPARE(p->findChild<KolomTeks*>(QStringLiteral("kolomQty"))->teks(), QStringLiteral("2.5"));
        QCOMPARE(p->findChild<KolomTeks*>(QStringLiteral("kolomHarga"))->teks(), QStringLiteral("1.500,4"));
        if (!nama.isNull())
            Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomNamaPos")), nama);
        if (!harga.isNull())
            Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomHarga")), harga);
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-pnl-pos")), 1);
        QCOMPARE(s.body(QStringLiteral("ubah-pnl-pos")),
                 QStringLiteral(R"({"noPnl":"PNL-7","idPos":7,"form":)") + form + QLatin1Char('}'));
        QTRY_VERIFY(!Layar::panel());
    }

    // A section of 150 lines shows the first hundred and a button for the rest; once shown, the last line opens its
    // form and saves like any other.
    void seksiPanjang()
    {
        QStringList pos;
        // Ids run from 1001 to 1150. One arg call fills all three places of %1, so the line with
        // id 1150 is "Pos 1150" with price 1150, and the id, name and price checked at the end all
        // point to the same line.
        for (int i = 1; i <= 150; ++i)
            pos << QStringLiteral(R"({"id":%1,"namaPos":"Pos %1","qty":1,"harga":%1})").arg(1000 + i);
        // The bytes are kept in a variable because detail() gets a bare pointer into them.
        const QByteArray baris = (QStringLiteral(R"("revenue":[],"cost":[)") + pos.join(u',') + u']').toUtf8();
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft"), baris.constData()));
        QVERIFY(d);
        // Id 1100 is the hundredth line and 1101 the first one held back, so this pins the limit
        // exactly. The button then has to name the remaining 150 - 100 = 50.
        QVERIFY(Pos::tile(d, 1100));
        QVERIFY(!Pos::tile(d, 1101));
        auto* sisa = d->findChild<QPushButton*>(QStringLiteral("tombolSisaBaris"));
        QVERIFY(sisa);
        QCOMPARE(sisa->text(), QStringLiteral("Tampilkan 50 pos lainnya"));
        Layar::klik(sisa);
        QTRY_VERIFY(Pos::tile(d, 1150));
        s.setel(QStringLiteral("ubah-pnl-pos"), R"({"ok":true})");
        // The line that was added last must be wired like the first hundred: it opens with its own
        // values and sends its own id.
        Layar::klik(Pos::tile(d, 1150));
        QTRY_VERIFY(Layar::panel());
        QCOMPARE(Layar::panel()->findChild<KolomTeks*>(QStringLiteral("kolomNamaPos"))->teks(),
                 QStringLiteral("Pos 1150"));
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-pnl-pos")), 1);
        QCOMPARE(
            s.body(QStringLiteral("ubah-pnl-pos")),
            QStringLiteral(R"({"noPnl":"PNL-7","idPos":1150,"form":{"namaPos":"Pos 1150","qty":1.0,"harga":1150.0}})"));
    }

    // A name of spaces only is refused in the dialog, which stays open with what was typed; a refusal of the
    // server stays open the same way with the server's text.
    void namaKosongDanDitolak()
    {
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft")));
        QVERIFY(d);
        // The refusal is in place from the start but plays no part in the first save, which must
        // stop before any request is sent.
        s.setel(QStringLiteral("tambah-pnl-pos"), R"({"ok":false})");
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolTambah:cost")));
        QTRY_VERIFY(Layar::panel());
        auto* p = Layar::panel();
        Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomNamaPos")), QStringLiteral("   "));
        Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomHarga")), QStringLiteral("25000"));
        Layar::simpanPanel();
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Nama pos wajib diisi"));
        QCOMPARE(s.jumlah(QStringLiteral("tambah-pnl-pos")), 0);
        // Same pointer, so the dialog was not closed and opened anew. The price typed as 25000 is
        // still there, now grouped as 25.000.
        QCOMPARE(Layar::panel(), p);
        QCOMPARE(p->findChild<KolomTeks*>(QStringLiteral("kolomHarga"))->teks(), QStringLiteral("25.000"));

        Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomNamaPos")), QStringLiteral("ATK"));
        Layar::simpanPanel();
        // The reply has no "error" text, so the dialog's own sentence is expected. The count of
        // one shows that the corrected name did go out.
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Gagal menambah pos"));
        QCOMPARE(s.jumlah(QStringLiteral("tambah-pnl-pos")), 1);
        QCOMPARE(Layar::panel(), p);
        QVERIFY(s.tenang());
        // A refused write leaves the PnL as it was, so the detail must not load again.
        QCOMPARE(s.jumlah(QStringLiteral("detail-pnl")), 1);
    }

    void pindah_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("arah");
        QTest::newRow("first line up") << 1 << "tombolNaik"
                                       << "atas";
        QTest::newRow("last line down") << 8 << "tombolTurun"
                                        << "bawah";
        QTest::newRow("middle line down") << 7 << "tombolTurun"
                                          << "bawah";
    }
    // The arrows of every line are enabled, the first and last included, and send at once; while a move runs,
    // that line takes no second click.
    void pindah()
    {
        QFETCH(int, id);
        QFETCH(QString, tombol);
        QFETCH(QString, arah);
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft")));
        QVERIFY(d);
        // The delay gives the test time to see the line disabled and to click a second time before
        // the reply comes.
        s.setel(QStringLiteral("pindah-pnl-pos"), parse(R"({"ok":true})"), 300ms);
        auto* b = Layar::tombol(Pos::tile(d, id), tombol);
        QVERIFY(b && b->isEnabled());
        Layar::klik(b);
        QTRY_VERIFY(!b->isEnabled());
        // The whole line is held during the move, not just the pressed arrow, so it cannot be
        // deleted in the meantime.
        QVERIFY(!Layar::tombol(Pos::tile(d, id), QStringLiteral("tombolHapusPos"))->isEnabled());
        Layar::klik(b);
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Berhasil"));
        // Counted after the success message, when a second request from the extra click would have
        // shown up.
        QCOMPARE(s.jumlah(QStringLiteral("pindah-pnl-pos")), 1);
        QCOMPARE(s.body(QStringLiteral("pindah-pnl-pos")),
                 QStringLiteral(R"({"noPnl":"PNL-7","idPos":%1,"arah":"%2"})").arg(id).arg(arah));
        QVERIFY(s.dimuat(d, 2));

        // A second move, now refused, on the line as it stands after the reload. Without an
        // "error" text the fallback sentence is shown, in the error colour.
        s.setel(QStringLiteral("pindah-pnl-pos"), R"({"ok":false})");
        Layar::klik(Layar::tombol(Pos::tile(d, id), tombol));
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Gagal memindah urutan pos"));
        QCOMPARE(s.warnaTerakhir(), theme::c(theme::warna::galat));
    }

    // The bin asks '"<name>" akan dihapus.' first; only "Hapus" sends.
    void hapusPos()
    {
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Draft")));
        QVERIFY(d);
        s.setel(QStringLiteral("hapus-pnl-pos"), R"({"ok":true})");
        Layar::klik(Layar::tombol(Pos::tile(d, 8), QStringLiteral("tombolHapusPos")));
        QTRY_VERIFY(Layar::panel());
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Hapus Pos?"));
        QCOMPARE(Layar::panel()->findChild<QLabel*>(QStringLiteral("pesanKonfirmasi"))->text(),
                 QStringLiteral("\"Honor\" akan dihapus."));
        Layar::klik(Layar::panel()->findChild<QPushButton*>(QStringLiteral("tombolYaHapus")));
        QTRY_COMPARE(s.jumlah(QStringLiteral("hapus-pnl-pos")), 1);
        QCOMPARE(s.body(QStringLiteral("hapus-pnl-pos")), QStringLiteral(R"({"noPnl":"PNL-7","idPos":8})"));
        QVERIFY(s.dimuat(d, 2));

        // Answers the next question with no in advance, so it has to come before the click and no
        // panel is pressed here. The count stays at the one deletion from above.
        dialog_kit::setNextAnswer(false);
        Layar::klik(Layar::tombol(Pos::tile(d, 8), QStringLiteral("tombolHapusPos")));
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("hapus-pnl-pos")), 1);
    }

    // A null "ketik" saves the dialog as it opened. The card rounds this amount to Rp44.000.001,
    // but the request must still carry 44000000.5.
    void realisasi_data()
    {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("form");
        QTest::newRow("untouched: stored decimals back") << QString() << R"({"realisasi":44000000.5})";
        QTest::newRow("typed with separators") << "45.250.000"
                                               << R"({"realisasi":45250000.0})";
    }
    // In "Terbit" a tap opens "Realisasi, <name>" with the stored realised amount, decimals kept, and sends the
    // amount as a real.
    void realisasi()
    {
        QFETCH(QString, ketik);
        QFETCH(QString, form);
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Terbit")));
        QVERIFY(d);
        s.setel(QStringLiteral("ubah-pnl-realisasi"), R"({"ok":true})");
        Layar::klik(Pos::tile(d, 1));
        QTRY_VERIFY(Layar::panel());
        auto* p = Layar::panel();
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Realisasi, Biaya pelatihan"));
        auto* nominal = p->findChild<KolomRupiahTersimpan*>(QStringLiteral("kolomRealisasi"));
        // The form shows the stored decimals, not the rounded amount of the card, which is what
        // lets an untouched save return the same value.
        QCOMPARE(nominal->teks(), QStringLiteral("44.000.000,5"));
        if (!ketik.isNull())
            Layar::ketik(nominal, ketik);
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-pnl-realisasi")), 1);
        // The form holds the realised amount alone; name, quantity and price are not sent once the
        // PnL is issued.
        QCOMPARE(s.body(QStringLiteral("ubah-pnl-realisasi")),
                 QStringLiteral(R"({"noPnl":"PNL-7","idPos":1,"form":)") + form + QLatin1Char('}'));
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Berhasil"));
        QVERIFY(s.dimuat(d, 2));
    }

    // "Terbit" and "Draft" are left out because a tap there opens a dialog, as realisasi and ubah
    // check.
    void ketukTanpaAksi_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("Selesai") << "Selesai";
        QTest::newRow("Diajukan") << "Diajukan";
        QTest::newRow("Disetujui") << "Disetujui";
        QTest::newRow("Ditolak") << "Ditolak";
    }
    // Outside "Draft" and "Terbit" a tap on a line does nothing.
    void ketukTanpaAksi()
    {
        QFETCH(QString, status);
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(status));
        QVERIFY(d);
        Layar::klik(Pos::tile(d, 7));
        // That nothing opens cannot be polled for, so the test gives a dialog a short fixed time
        // to appear before checking that there is none.
        QTest::qWait(50);
        QVERIFY(!Layar::panel());
    }

    // "aksi" is the endpoint the button must call. It serves to set the reply, read the body and
    // count the requests, so a button wired to another fill would fail its row.
    void isiOtomatis_data()
    {
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("Dari Invoice") << "tombolDariInvoice"
                                      << "isi-realisasi-otomatis-pnl"
                                      << "Realisasi berhasil diisi otomatis";
        QTest::newRow("Dari Hutang") << "tombolDariHutang"
                                     << "isi-realisasi-hutang-pnl"
                                     << "Realisasi Hutang berhasil diisi otomatis";
        QTest::newRow("Dari Fee Trainer") << "tombolDariFeeTrainer"
                                          << "isi-realisasi-feetrainer-pnl"
                                          << "Realisasi Fee Trainer berhasil diisi otomatis";
    }
    // Each fill sends at once with the status controls disabled meanwhile; success names its source and reloads,
    // a failure says why (or "Gagal mengisi otomatis") and does not reload.
    void isiOtomatis()
    {
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        QFETCH(QString, pesan);
        Pos s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detail(QStringLiteral("Terbit")));
        QVERIFY(d);
        // Delayed so that the busy state lasts long enough for the checks of the four buttons
        // below.
        s.setel(aksi, parse(R"({"ok":true})"), 300ms);
        Layar::klik(Layar::tombol(d, tombol));
        QTRY_VERIFY(d->sibuk());
        // Every fill and the closing button are held during any one fill. The button's name is
        // passed as the message, so a failure tells which one was still enabled.
        for (const char* n : {"tombolDariInvoice", "tombolDariHutang", "tombolDariFeeTrainer", "tombolTutupPnl"})
            QVERIFY2(!Layar::tombol(d, QString::fromLatin1(n))->isEnabled(), n);
        QTRY_COMPARE(s.pesanTerakhir(), pesan);
        QCOMPARE(s.body(aksi), QStringLiteral(R"({"noPnl":"PNL-7"})"));
        QVERIFY(s.dimuat(d, 2));

        // First a failure without a reason, then one with its own text. The two messages differ,
        // so each wait ends only with the reply of its own click.
        s.setel(aksi, R"({"ok":false})");
        Layar::klik(Layar::tombol(d, tombol));
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Gagal mengisi otomatis"));
        s.setel(aksi, R"({"ok":false,"error":"Kode kegiatan kosong"})");
        Layar::klik(Layar::tombol(d, tombol));
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Kode kegiatan kosong"));
        QVERIFY(s.tenang());
        // Two loads are the opening and the one after the successful fill, so neither failure
        // reloaded. Three requests are one success and two failures.
        QCOMPARE(s.jumlah(QStringLiteral("detail-pnl")), 2);
        QCOMPARE(s.jumlah(aksi), 3);
    }
};

// Makes this file a separate test program; the moc include that follows is needed for the Q_OBJECT
// class declared in this .cpp file.
QTEST_MAIN(TestPnlPos)
#include "test_pnl_pos.moc"
