// The payables list: grouping, kind filter and search, the card of a payable (its lines and the buttons it
// offers), the summary, open groups kept across reloads, and the pages the list pushes.
#include "features/hutang/hutang_create_screen.h"
#include "features/hutang/hutang_list_screen.h"
#include "features/hutang/hutang_provider.h"
#include "features/hutang/lsp_screen.h"
#include "lingkungan_hutang.h"

#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tile_lipat.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_hutang::parse;

// Makes Json a metatype, so that a QTest column can hold it in a QVariant and QFETCH can take it
// out again.
Q_DECLARE_METATYPE(Json)

namespace {

// Rows of every kind, in the server's order.
Json barisContoh()
{
    // The dates are out of order and four rows (B3, V1, G1, B4) have none, so a sort has something
    // to do and undated rows have an order to keep. Only B1 and I1 are "Lunas"; "Sebagian" and an
    // absent status both count as unpaid, which makes 6 of the 8 unpaid. Changing a row here
    // shifts the expected strings in kelompok_data() and the counts in
    // layarMenyaringDanMengingatGrupTerbuka().
    return parse(R"([
        {"jenis":"BNSP","noInvoice":"B1","namaLSP":"Bina","kodeSIP":"SIP-7","tanggalInvoice":"2025-01-10",
         "statusPembayaran":"Lunas","namaPeserta":["Ani Rahma","Dodi"]},
        {"jenis":"BNSP","noInvoice":"B2","namaLSP":"Abadi","kodeSIP":"SIP-7","tanggalInvoice":"2025-03-01",
         "statusPembayaran":"Belum Bayar"},
        {"jenis":"BNSP","noInvoice":"B3","kodeLSP":"LSP-X"},
        {"jenis":"KEMNAKER","noInvoice":"K1","kegiatan":"Ahli K3 Umum","tanggalInvoice":"2025-02-01"},
        {"jenis":"IVRO","noInvoice":"I1","tanggalInvoice":"2024-12-01","statusPembayaran":"Lunas"},
        {"jenis":"VESTRA_RCA","noInvoice":"V1"},
        {"jenis":"GWO","noInvoice":"G1"},
        {"jenis":"BNSP","noInvoice":"B4","namaLSP":"Bina","statusPembayaran":"Sebagian"}
    ])");
}

// "name[buka|tutup,unpaid]:no,no | ..."
QString ringkas(const std::vector<hutang::Grup>& grup)
{
    // Flattens the groups into one string, so a single QCOMPARE covers their names, order, start
    // state, unpaid count and payables. No groups at all gives "", which the row "tidak ada yang
    // cocok" expects.
    QStringList out;
    for (const hutang::Grup& g : grup) {
        QStringList no;
        for (const Json& b : g.baris)
            no << json::teks(b, "noInvoice");
        // The first arg() fills %1 and %2 together, the next two fill %3 and %4. A group "Bina"
        // that starts open with only the paid B1 becomes "Bina[buka,0]:B1".
        out << QStringLiteral("%1[%2,%3]:%4")
                   .arg(g.nama, g.terbukaAwal ? QStringLiteral("buka") : QStringLiteral("tutup"))
                   .arg(g.belumLunas)
                   .arg(no.join(QLatin1Char(',')));
    }
    return out.join(QStringLiteral(" | "));
}

// Registers the list and the two pages it pushes with the environment's navigator. The page
// factories and the member hold references to the LingkunganHutang, so it has to be declared
// before the Layar and outlive it.
struct Layar {
    explicit Layar(LingkunganHutang& l)
        : l(l)
    {
        // The form gets the pushed extra, which is how the row of the card whose Edit was clicked
        // reaches it; the other two pages take only the service.
        l.nav->daftar(QStringLiteral("/hutang/form"),
                      [&l](const QString&, const Json& extra) { return new HutangCreateScreen(*l.layanan, extra); });
        l.nav->daftar(QStringLiteral("/hutang/lsp"),
                      [&l](const QString&, const Json&) { return new LspScreen(*l.layanan); });
        l.nav->daftar(QStringLiteral("/hutang"),
                      [&l](const QString&, const Json&) { return new HutangListScreen(*l.layanan); });
    }
    // Opens the list through its route instead of constructing it, so its pushes go through the
    // same navigator. The result is null when the top page is not a HutangListScreen. Replies must
    // be set on the server before this call, because opening the page starts the load.
    HutangListScreen* buka()
    {
        l.buka(QStringLiteral("/hutang"));
        auto* s = qobject_cast<HutangListScreen*>(l.nav->halamanAtas());
        return s;
    }
    LingkunganHutang& l;
};

// The cards made now, in order: group headers as "#name (subtitle)", payables as their invoice line.
QStringList kartuTerlihat(HutangListScreen* s)
{
    // Walks only the rows that have a widget at this moment, so the result can be short while the
    // list is still building; callers therefore poll it with QTRY_COMPARE. A header reads like
    // "#Bina / 2 hutang · 1 belum lunas".
    QStringList out;
    DaftarKartu* d = s->halaman()->daftar();
    for (int i : d->barisTerbuat()) {
        QWidget* w = d->widgetBaris(i);
        if (auto* tile = w->findChild<TileLipat*>()) {
            // U+E000 to U+F8FF is the private use area where icon fonts put their glyphs. front()
            // needs a non-empty string, so this relies on teksTerlihat() returning no empty texts.
            QStringList teks;
            // Icon glyphs (the chevron) are no text.
            for (const QString& t : tes_hutang::teksTerlihat(tile))
                if (t.front().unicode() < 0xE000 || t.front().unicode() > 0xF8FF)
                    teks << t;
            out << QStringLiteral("#") + teks.join(QStringLiteral(" / "));
        } else if (w->objectName() == QLatin1String("kartuHutang")) {
            // The prefix "No. Invoice: " is 13 characters long. From "No. Invoice: B1 · Kode SIP:
            // SIP-7" mid(13) leaves "B1 · Kode SIP: SIP-7", and the section up to the first space
            // is "B1". An invoice number with a space in it would be cut short here.
            for (const QString& t : tes_hutang::teksTerlihat(w))
                if (t.startsWith(QStringLiteral("No. Invoice: ")))
                    out << t.mid(13).section(QLatin1Char(' '), 0, 0);
        }
    }
    return out;
}

// Finds the first payable card that has been built, passing over group headers. It gives null
// while the list is loading or when every group is closed, so callers poll it until a card turns
// up.
QWidget* kartuPertama(HutangListScreen* s)
{
    DaftarKartu* d = s->halaman()->daftar();
    for (int i : d->barisTerbuat())
        if (QWidget* w = d->widgetBaris(i); w && w->objectName() == QLatin1String("kartuHutang"))
            return w;
    return nullptr;
}

} // namespace

// Each slot that opens a page makes its own LingkunganHutang, so replies and request counts do not
// carry over from one data row or slot to the next.
class TestHutangList : public QObject {
    Q_OBJECT

private slots:
    void kelompok_data()
    {
        // The first two columns are the arguments of hutang::kelompokkan(), the third is the
        // result in the notation of ringkas().
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("hasil");
        // Newest first gives B2 (March), K1 (February), B1 (January), I1 (December before). The
        // undated B3, V1, G1 and B4 follow in the order the server sent them.
        QTest::newRow("semua: satu grup terbuka, tanggal terbaru dulu, tanpa tanggal terakhir")
            << "SEMUA"
            << ""
            << "Semua hutang[buka,6]:B2,K1,B1,I1,B3,V1,G1,B4";
        // B3 has no namaLSP, so its kodeLSP "LSP-X" names the group. "Bina" holds B1 and B4, of
        // which only the partly paid B4 counts as unpaid.
        QTest::newRow("BNSP: grup per mitra urut nama, tertutup")
            << "BNSP"
            << ""
            << "Abadi[tutup,1]:B2 | Bina[tutup,1]:B1,B4 | LSP-X[tutup,1]:B3";
        // The search ignores case and reads kodeSIP. B4 has no SIP code and drops out, so the
        // unpaid count of "Bina" falls from 1 to 0: counts cover the rows left by the search, not
        // the whole group.
        QTest::newRow("BNSP: pencarian yang cocok di dua grup membuka keduanya")
            << "BNSP"
            << "sip-7"
            << "Abadi[buka,1]:B2 | Bina[buka,0]:B1";
        // The text is trimmed before it is judged empty. Taken as a search, three spaces would
        // open the groups or leave none of them.
        QTest::newRow("BNSP: spasi saja tidak menyaring")
            << "BNSP"
            << "   "
            << "Abadi[tutup,1]:B2 | Bina[tutup,1]:B1,B4 | LSP-X[tutup,1]:B3";
        // Trimmed and compared without case, "RAHMA" is found inside "Ani Rahma", one entry of the
        // namaPeserta array. B1 is paid, hence 0 unpaid.
        QTest::newRow("nama peserta saja") << "SEMUA"
                                           << "  RAHMA "
                                           << "Semua hutang[buka,0]:B1";
        // The partner code is searched as well as the name; B3 has only the code.
        QTest::newRow("kode LSP") << "BNSP"
                                  << "lsp-x"
                                  << "LSP-X[buka,1]:B3";
        // A match may start in the middle of the text: "k3 umum" is the tail of "Ahli K3 Umum".
        QTest::newRow("kegiatan") << "SEMUA"
                                  << "k3 umum"
                                  << "Semua hutang[buka,1]:K1";
        // Outside BNSP a kind is not split by partner: it makes one group that starts open, headed
        // by the kind's display name.
        QTest::newRow("KEMNAKER") << "KEMNAKER"
                                  << ""
                                  << "Kemnaker[buka,1]:K1";
        QTest::newRow("IVRO") << "IVRO"
                              << ""
                              << "IVRO[buka,0]:I1";
        QTest::newRow("VESTRA_RCA") << "VESTRA_RCA"
                                    << ""
                                    << "Vestra RCA[buka,1]:V1";
        // A kind without a display name of its own keeps its raw value as the heading, so its
        // payables stay reachable under a filter.
        QTest::newRow("jenis tak dikenal di bawah jenisnya sendiri") << "GWO"
                                                                     << ""
                                                                     << "GWO[buka,1]:G1";
        // When nothing matches there is no group at all, not even an empty "Semua hutang".
        QTest::newRow("tidak ada yang cocok") << "SEMUA"
                                              << "zzz"
                                              << "";
    }
    void kelompok()
    {
        QFETCH(QString, filter);
        QFETCH(QString, cari);
        QFETCH(QString, hasil);
        const Json rows = barisContoh();
        // kelompokkan() takes a vector of rows, so the elements of the Json array are copied into
        // one first.
        const std::vector<Json> baris(rows.begin(), rows.end());
        QCOMPARE(ringkas(hutang::kelompokkan(baris, filter, cari)), hasil);
    }

    void penyediaDanJumlah_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("penyedia");
        QTest::addColumn<QString>("jumlah");
        // The name wins over the code when both are present. A BNSP amount comes from "sisa" and
        // is shown in whole rupiah: 1500000.4 becomes Rp1.500.000.
        QTest::newRow("BNSP nama") << parse(R"({"jenis":"BNSP","namaLSP":"Bina","kodeLSP":"B","sisa":1500000.4})")
                                   << "Bina"
                                   << "Sisa: Rp1.500.000";
        // Without a name the code stands in, and an absent "sisa" counts as 0.
        QTest::newRow("BNSP kode") << parse(R"({"jenis":"BNSP","kodeLSP":"B"})") << "B"
                                   << "Sisa: Rp0";
        // The total of 5 must not stand in for the absent "sisa": a BNSP card shows what is left
        // to pay or zero.
        QTest::newRow("BNSP tanpa mitra") << parse(R"({"jenis":"BNSP","total":5})") << "-"
                                          << "Sisa: Rp0";
        // Here "total" is read and the "sisa" of 1 is ignored. The total is stored as text, and a
        // numeric string has to count as a number.
        QTest::newRow("KEMNAKER") << parse(R"({"jenis":"KEMNAKER","total":"2000000","sisa":1})") << "Kemnaker"
                                  << "Total: Rp2.000.000";
        // IVRO and VESTRA_RCA read "sisaUsd" and ignore the rupiah fields. Dollars carry two
        // decimals and no thousands separator.
        QTest::newRow("IVRO dolar dua desimal") << parse(R"({"jenis":"IVRO","sisaUsd":1250,"total":9})") << "IVRO"
                                                << "Sisa: $1250.00";
        // The third decimal is rounded, not cut off: 12.345 gives $12.35.
        QTest::newRow("VESTRA_RCA") << parse(R"({"jenis":"VESTRA_RCA","sisaUsd":12.345})") << "Vestra RCA"
                                    << "Sisa: $12.35";
        // Any other kind, or none, is treated as rupiah with "total" as its amount; a row without
        // a kind gets "-" as its provider.
        QTest::newRow("jenis lain") << parse(R"({"jenis":"GWO","total":700})") << "GWO"
                                    << "Total: Rp700";
        QTest::newRow("tanpa jenis") << parse(R"({"total":700})") << "-"
                                     << "Total: Rp700";
    }
    void penyediaDanJumlah()
    {
        QFETCH(Json, baris);
        QFETCH(QString, penyedia);
        QFETCH(QString, jumlah);
        QCOMPARE(hutang::penyedia(baris), penyedia);
        QCOMPARE(hutang::teksJumlah(baris), jumlah);
    }

    void kartu_data()
    {
        // "tombol" must equal the card's buttons exactly and in order. "teks" need only be among
        // the shown texts, so a row lists just the lines it is about.
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QStringList>("tombol");
        QTest::addColumn<QStringList>("teks");  // lines that must be shown
        QTest::addColumn<QStringList>("tidak"); // texts that must not be shown

        // With no manual flags the participants and the assessment date are marked "(otomatis)".
        // The count 3 comes from the names, as there is no "peserta" field. The assessment date is
        // turned round to 07/03/2025, while the due date is shown as stored.
        QTest::newRow("BNSP belum lunas dengan PPh23")
            << parse(R"({"jenis":"BNSP","noInvoice":"INV-001","namaLSP":"Bina","kodeSIP":"SIP-1",
                "kegiatan":"Ahli K3","statusPembayaran":"Belum Bayar","sisa":1500000,"pph23":true,
                "namaPeserta":["Ani","Budi","Cici"],"jatuhTempo":"2025-04-30","tanggalAsesmen":"2025-03-07"})")
            << QStringList{"Bayar", "Edit", "Asesmen/Peserta", "Sertifikat: Belum", "Setor PPh23"}
            << QStringList{"Bina",
                           "No. Invoice: INV-001 · Kode SIP: SIP-1",
                           "Jatuh Tempo: 2025-04-30",
                           "Training: Ahli K3",
                           "Peserta (3): Ani, Budi, Cici (otomatis)",
                           "Tgl Asesmen: 07/03/2025 (otomatis)",
                           "Sisa: Rp1.500.000",
                           "Belum Bayar",
                           "BNSP"}
            << QStringList{};
        // Flags may arrive as true, 1 or "1". Here 1 in "pph23" has to bring the deposit button,
        // and "1" and 1 in the two manual flags have to remove the "(otomatis)" marks.
        QTest::newRow("flag tersimpan sebagai 1 dan \"1\"")
            << parse(
                   R"({"jenis":"BNSP","noInvoice":"INV-003","namaLSP":"Bina","statusPembayaran":"Belum Bayar","sisa":1500000,
                "pph23":1,"namaPeserta":["Ani"],"pesertaManual":"1","tanggalAsesmen":"2025-03-07","asesmenManual":1})")
            << QStringList{"Bayar", "Edit", "Asesmen/Peserta", "Sertifikat: Belum", "Setor PPh23"}
            << QStringList{"Peserta (1): Ani", "Tgl Asesmen: 07/03/2025"}
            << QStringList{"Peserta (1): Ani (otomatis)", "Tgl Asesmen: 07/03/2025 (otomatis)"};
        // "Lunas" takes away Bayar and "Sudah Input" takes away Setor PPh23. The stored "peserta"
        // of 5 wins over the single name for the count, "tanggalExpired" fills in for the absent
        // "jatuhTempo", and the partner's code is the title.
        QTest::newRow("BNSP lunas PPh23 sudah disetor")
            << parse(R"({"jenis":"BNSP","noInvoice":"INV-002","kodeLSP":"LSP-B","statusPembayaran":"Lunas",
                "pph23":true,"statusPPh23":"Sudah Input","statusSertifikat":"Terbit","namaPeserta":["Ani"],
                "pesertaManual":true,"peserta":5,"tanggalAsesmen":"2025-03-07","asesmenManual":true,
                "tanggalExpired":"2026-01-01"})")
            << QStringList{"Edit", "Asesmen/Peserta", "Sertifikat: Terbit"}
            << QStringList{"LSP-B", "Peserta (5): Ani", "Tgl Asesmen: 07/03/2025", "Jatuh Tempo: 2026-01-01", "Lunas"}
            << QStringList{"Peserta (5): Ani (otomatis)", "Tgl Asesmen: 07/03/2025 (otomatis)"};
        // The activity is already the title here, so a "Training:" line would repeat it. The
        // "pph23" flag brings no deposit button for this kind, "Sebagian" can still be paid, and
        // the incomplete date "2025-03" is shown as "-".
        QTest::newRow("KEMNAKER tanpa peserta, tanggal pendek")
            << parse(R"({"jenis":"KEMNAKER","noInvoice":"K-1","kegiatan":"Ahli K3 Umum","total":2000000,
                "pph23":true,"statusPembayaran":"Sebagian","tanggalAsesmen":"2025-03"})")
            << QStringList{"Bayar", "Edit", "Asesmen/Peserta", "Sertifikat: Belum"}
            << QStringList{"Ahli K3 Umum",       "No. Invoice: K-1 · Kode SIP: -",
                           "Peserta (0): -",     "Tgl Asesmen: - (otomatis)",
                           "Total: Rp2.000.000", "Sebagian"}
            << QStringList{"Training: Ahli K3 Umum"};
        // Bayar is absent although the payable is unpaid. The SIP code is the title, and the
        // assessment line carries no "(otomatis)" mark even without a manual flag.
        QTest::newRow("IVRO tidak pernah dibayar dari sini")
            << parse(R"({"jenis":"IVRO","noInvoice":"IV-1","kodeSIP":"SIP-9","statusPembayaran":"Belum Bayar",
                "sisaUsd":1250})")
            << QStringList{"Edit", "Asesmen/Peserta", "Sertifikat: Belum"}
            << QStringList{"SIP-9", "Sisa: $1250.00", "Tgl Asesmen: -"} << QStringList{"Tgl Asesmen: - (otomatis)"};
        // With no status the payable counts as unpaid, so Bayar is offered. The title has nothing
        // to show and falls back to "-", while the raw kind still appears.
        QTest::newRow("jenis tak dikenal dibayar dalam rupiah")
            << parse(R"({"jenis":"GWO","noInvoice":"G-1","total":700000})")
            << QStringList{"Bayar", "Edit", "Asesmen/Peserta", "Sertifikat: Belum"}
            << QStringList{"-", "Total: Rp700.000", "GWO"} << QStringList{};
    }
    void kartu()
    {
        QFETCH(Json, baris);
        QFETCH(QStringList, tombol);
        QFETCH(QStringList, teks);
        QFETCH(QStringList, tidak);
        LingkunganHutang l;
        QVERIFY(l.siap());
        Json balasan = Json::object();
        balasan["ok"] = true;
        balasan["data"] = Json::array({baris});
        // The reply has to be in place before buka(), since the page loads as it opens.
        l.env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(balasan));
        Layar layar(l);
        HutangListScreen* s = layar.buka();
        QVERIFY(s);
        QWidget* k = nullptr;
        // The assignment sits inside the polled condition, so k ends up holding the card found by
        // the last, successful try.
        QTRY_VERIFY((k = kartuPertama(s)) != nullptr);
        QStringList tombolKartu;
        // Catatan and Diskusi are left out of the comparison, so the expected lists name only the
        // buttons that belong to the payable itself.
        for (const QString& t : tes_hutang::tombolTerlihat(k))
            if (t != QLatin1String("Catatan") && t != QLatin1String("Diskusi"))
                tombolKartu << t;
        QCOMPARE(tombolKartu, tombol);
        const QStringList terlihat = tes_hutang::teksTerlihat(k);
        // contains() compares whole strings: "Peserta (1): Ani (otomatis)" does not satisfy
        // "Peserta (1): Ani". On a miss the message lists everything the card did show.
        for (const QString& t : teks)
            QVERIFY2(terlihat.contains(t), qPrintable(t + QStringLiteral(" | ") + terlihat.join(QLatin1Char('|'))));
        for (const QString& t : tidak)
            QVERIFY2(!terlihat.contains(t), qPrintable(t));
    }

    void layarMenyaringDanMengingatGrupTerbuka()
    {
        LingkunganHutang l;
        QVERIFY(l.siap());
        Json balasan = Json::object();
        balasan["ok"] = true;
        balasan["data"] = barisContoh();
        l.env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(balasan));
        Layar layar(l);
        HutangListScreen* s = layar.buka();
        // One header and eight payables make nine rows, as the single group "Semua hutang" starts
        // open.
        QTRY_COMPARE(s->halaman()->baris().size(), std::size_t(9));
        QCOMPARE(kartuTerlihat(s).front(), QStringLiteral("#Semua hutang / 8 hutang · 6 belum lunas"));

        // BNSP: three closed groups.
        s->setFilter(QStringLiteral("BNSP"));
        // The filter was set from code, not by a click, so the chip has to follow it.
        QCOMPARE(s->kolomCari()->chip()->kode(), std::optional<QString>(QStringLiteral("BNSP")));
        QTRY_COMPARE(kartuTerlihat(s),
                     (QStringList{"#Abadi / 1 hutang · 1 belum lunas", "#Bina / 2 hutang · 1 belum lunas",
                                  "#LSP-X / 1 hutang · 1 belum lunas"}));
        // Opening "Bina" shows its payables, and it stays open across a reload.
        s->halaman()->daftar()->widgetBaris(1)->findChild<TileLipat*>()->kepala()->click();
        // Row 1 is "Bina" because a closed group takes up only its header row; once it is open,
        // its two cards push "LSP-X" from row 2 to row 4.
        QTRY_COMPARE(kartuTerlihat(s),
                     (QStringList{"#Abadi / 1 hutang · 1 belum lunas", "#Bina / 2 hutang · 1 belum lunas", "B1", "B4",
                                  "#LSP-X / 1 hutang · 1 belum lunas"}));
        // The reload goes through the controller rather than the page, so the page has to keep its
        // open groups when new rows reach it from outside.
        tes::tunggu(hutangControllerProvider(*l.layanan).muat());
        // Three headers and the two cards of "Bina" make five; a list rebuilt with closed groups
        // would have three.
        QTRY_COMPARE(kartuTerlihat(s).size(), 5);

        // A search opens every group it leaves; clearing it brings back the closed start.
        s->kolomCari()->lineEdit()->setText(QStringLiteral("sip-7"));
        // The header of "Bina" loses its "belum lunas" part, because the only payable left in it
        // is paid and a count of zero is not written.
        QTRY_COMPARE(kartuTerlihat(s),
                     (QStringList{"#Abadi / 1 hutang · 1 belum lunas", "B2", "#Bina / 1 hutang", "B1"}));
        s->kolomCari()->lineEdit()->setText(QStringLiteral("tidak ada"));
        QTRY_VERIFY(s->halaman()->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
        QCOMPARE(s->halaman()->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->text(),
                 QStringLiteral("Tidak ada data hutang."));

        // Choosing the chosen chip again keeps it chosen.
        s->kolomCari()->lineEdit()->clear();
        for (QAbstractButton* b : s->kolomCari()->chip()->findChildren<QAbstractButton*>())
            if (b->text() == QLatin1String("BNSP"))
                b->click();
        // The chip button was clicked while already chosen. Were that to deselect it, kode() would
        // be empty and the list would stand without a kind.
        QCOMPARE(s->filter(), QStringLiteral("BNSP"));
        QCOMPARE(s->kolomCari()->chip()->kode(), std::optional<QString>(QStringLiteral("BNSP")));
    }

    void ringkasan_data()
    {
        // An empty "belum" marks a row where the load fails; "outstanding" then holds the message
        // expected in place of the figures.
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("belum");       // "" when the load failed
        QTest::addColumn<QString>("outstanding"); // the failure's text when it failed
        QTest::newRow("ok") << parse(R"({"ok":true,"belumLunas":3,"totalOutstanding":1500000.4})") << "Belum Lunas: 3"
                            << "Outstanding: Rp1.500.000";
        // A successful reply without figures shows zeros, not an error.
        QTest::newRow("ok tanpa angka") << parse(R"({"ok":true})") << "Belum Lunas: 0"
                                        << "Outstanding: Rp0";
        // "ok" decides alone: the 3 sent along with the failure must not be shown.
        QTest::newRow("gagal, teksnya tampil") << parse(R"({"ok":false,"error":"x","belumLunas":3})") << ""
                                               << "x";
        // An empty error text would leave a blank card, so the default sentence replaces it.
        QTest::newRow("gagal, error kosong") << parse(R"({"ok":false,"error":""})") << ""
                                             << "Gagal memuat ringkasan";
    }
    void ringkasan()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, belum);
        QFETCH(QString, outstanding);
        LingkunganHutang l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(parse(R"({"ok":true,"data":[]})")));
        l.env.server.setel(QStringLiteral("ringkasan-hutang"), Balasan::json(balasan));
        Layar layar(l);
        HutangListScreen* s = layar.buka();
        // A counted request does not yet mean that its reply is on the screen, so the test goes on
        // to tenang() and one more round of events before it reads any label.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ringkasan-hutang")), 1);
        QVERIFY(l.tenang());
        QCoreApplication::processEvents();
        QVERIFY(s->kartuRingkasan()->isVisible());
        if (belum.isEmpty()) {
            // A failure shows its text in red where the figures stand.
            QVERIFY(!s->kartuRingkasan()->angka()->isVisible());
            QVERIFY(s->kartuRingkasan()->labelGalat()->isVisible());
            QCOMPARE(s->kartuRingkasan()->labelGalat()->text(), outstanding);
            return;
        }
        QCOMPARE(s->kartuRingkasan()->findChild<QLabel*>(QStringLiteral("jumlahBelumLunas"))->text(), belum);
        QCOMPARE(s->kartuRingkasan()->findChild<QLabel*>(QStringLiteral("totalOutstanding"))->text(), outstanding);
        // A reload does not ask for the summary again.
        tes::tunggu(s->halaman()->muatUlang());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ringkasan-hutang")), 1);
    }

    void galatMuatMenyimpanBaris()
    {
        LingkunganHutang l;
        QVERIFY(l.siap());
        // The queued reply serves the first load and the standing one set below serves those after
        // it, so opening the page succeeds and the reload fails.
        l.env.server.antrekan(QStringLiteral("daftar-hutang"),
                              Balasan::json(parse(R"({"ok":true,"data":[{"jenis":"KEMNAKER","noInvoice":"K1"}]})")));
        l.env.server.setel(QStringLiteral("daftar-hutang"),
                           Balasan::json(parse(R"({"ok":false,"error":"Server sibuk"})")));
        Layar layar(l);
        HutangListScreen* s = layar.buka();
        QTRY_COMPARE(kartuTerlihat(s), (QStringList{"#Semua hutang / 1 hutang · 1 belum lunas", "K1"}));
        tes::tunggu(s->halaman()->muatUlang());
        QTRY_VERIFY(tes_hutang::teksTerlihat(s).contains(QStringLiteral("Server sibuk")));
        // The error text appears beside the old rows: a failed reload must not empty a list that
        // was already loaded.
        QCOMPARE(kartuTerlihat(s), (QStringList{"#Semua hutang / 1 hutang · 1 belum lunas", "K1"}));
    }

    void editMembukaFormDanMemuatUlangSetelahSimpan()
    {
        LingkunganHutang l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-hutang"),
                           Balasan::json(parse(R"({"ok":true,"data":[{"jenis":"KEMNAKER","noInvoice":"K1",
                               "rincian":[{"kegiatan":"Ahli K3","peserta":2,"hargaSatuan":750000}]}]})")));
        l.env.server.setel(QStringLiteral("daftar-lsp"), Balasan::json(parse(R"({"ok":true,"data":[]})")));
        // The exchange rate fails on purpose; the rupiah payable still has to load into the form
        // and be saved.
        l.env.server.setel(QStringLiteral("kurs-usd-hari-ini"), Balasan::json(parse(R"({"ok":false})")));
        l.env.server.setel(QStringLiteral("ubah-hutang-kemnaker"), Balasan::json(parse(R"({"ok":true})")));
        Layar layar(l);
        HutangListScreen* s = layar.buka();
        QWidget* k = nullptr;
        QTRY_VERIFY((k = kartuPertama(s)) != nullptr);
        k->findChild<QPushButton*>(QStringLiteral("tombolEdit"))->click();
        QTRY_COMPARE(l.nav->riwayat.last(), QStringLiteral("push /hutang/form"));
        // The card hands over its row as the extra of the push, and the form is filled from it.
        QCOMPARE(json::teks(l.nav->extraTerakhir, "noInvoice"), QStringLiteral("K1"));
        auto* form = qobject_cast<HutangCreateScreen*>(l.nav->halamanAtas());
        QVERIFY(form);
        // Saving waits until the form has finished loading, so that it does not send half-filled
        // values.
        QTRY_VERIFY(!form->memuat());
        // Counted after the form is ready and before the save, so only loads caused by saving are
        // measured. With one load so far, the count has to end at 3.
        const int sebelum = l.env.server.jumlah(QStringLiteral("daftar-hutang"));
        tes::tunggu(form->halaman()->simpan());
        // Depth 1 means that the form has closed and only the list is left.
        QTRY_COMPARE(l.nav->kedalaman(), 1);
        // The controller reloads before the form answers, and the list loads once more after it closed with true.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-hutang")), sebelum + 2);
        QVERIFY(l.pesan().contains(QStringLiteral("Hutang tersimpan")));
    }

    void appBarMembukaLsp()
    {
        LingkunganHutang l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(parse(R"({"ok":true,"data":[]})")));
        // The page pushed by the button loads the partners, so it needs a reply of its own.
        l.env.server.setel(QStringLiteral("daftar-lsp"), Balasan::json(parse(R"({"ok":true,"data":[]})")));
        Layar layar(l);
        HutangListScreen* s = layar.buka();
        auto* t = s->findChild<QToolButton*>(QStringLiteral("tombolKelolaLsp"));
        QVERIFY(t);
        QCOMPARE(t->toolTip(), QStringLiteral("Kelola LSP"));
        t->click();
        QTRY_VERIFY(qobject_cast<LspScreen*>(l.nav->halamanAtas()) != nullptr);
    }
};

// Supplies main() with a QApplication, which widgets need. The include below it brings in the moc
// code for a Q_OBJECT class that is defined in a .cpp file.
QTEST_MAIN(TestHutangList)
#include "test_hutang_list.moc"
