// The creation form: the three option lists asked for together, the checks in their order with everything
// typed kept, the two bodies exactly, a refused save, and option lists that failed saying so.
#include "lingkungan_aset.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/tombol_memuat.h"

#include <QtTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

// The two groups are picked by code in the tests: KEL_1 passes with the default method, while
// BGN_TDK_PERMANEN sets off the rule that ties buildings to the straight-line method.
const Json kKelompok = {{"ok", true},
                        {"data",
                         {{{"kode_kelompok", "KEL_1"}, {"nama_kelompok", "Kelompok 1"}},
                          {{"kode_kelompok", "BGN_TDK_PERMANEN"}, {"nama_kelompok", "Bangunan Tidak Permanen"}}}}};
// The entries differ in type on purpose of the checks below: the first carries nominal and refId
// as numbers, the second as strings. Tests pick them by position, "0" or "1", so reordering them
// changes the label and body that bodyDariTransaksi expects.
const Json kKandidat = {{"ok", true},
                        {"data",
                         {{{"keterangan", "Printer"},
                           {"nominal", 2650000},
                           {"tanggal", "2025-05-20"},
                           {"refModul", "REQUEST"},
                           {"refId", 142}},
                          {{"keterangan", "Meja"},
                           {"nominal", "8500000.50"},
                           {"tanggal", "2025-06-02"},
                           {"refModul", "PO"},
                           {"refId", "PO-31"}}}}};
// The ids are numbers here, yet the form's option is picked as "7" and the save body carries it as
// a string.
const Json kUser = {{"ok", true}, {"data", {{{"id", 3}, {"nama", "Budi"}}, {{"id", 7}, {"nama", "Sari"}}}}};

// Each test, and each data row, builds its own Form, so replies, request counts and typed text
// never carry over. hasil is the pending result of the push; it finishes once the form closes.
struct Form {
    LingkunganAset l;
    std::shared_ptr<tes::Janji<Json>> hasil;

    // Sets the three list replies before the push, because opening the form is what asks for them.
    // It returns without waiting for the lists, so callers must still wait until s() is set and
    // memuat() is false before touching a field. False means the environment was not ready.
    bool buka(const Json& kelompok = kKelompok, const Json& kandidat = kKandidat, const Json& user = kUser)
    {
        if (!l.siap())
            return false;
        l.env.server.setel(QStringLiteral("daftar-kelompok-penyusutan"), Balasan::json(kelompok));
        l.env.server.setel(QStringLiteral("daftar-kandidat-transaksi"), Balasan::json(kandidat));
        l.env.server.setel(QStringLiteral("daftar-user-aktif"), Balasan::json(user));
        l.buka(QStringLiteral("/kosong"));
        hasil = tes::mulai(l.nav->push(QStringLiteral("/aset/buat"), nullptr));
        return true;
    }
    // Null while no form is open and again after a pop, so fetch it afresh instead of keeping the
    // pointer. The helpers below dereference it unchecked and need an open form.
    AsetCreateScreen* s() const { return l.buat.data(); }
    QString banner() const { return s()->halaman()->banner()->teks(); }
    // Waits for the save to end. False covers a failed check, a refusal by the server and a save
    // held back by an earlier one; the banner or the request counts tell them apart. Use
    // tes::mulai on the save when it has to stay pending.
    bool simpan() { return tes::tunggu(s()->halaman()->simpan()); }
    void transaksi() { s()->mode()->tombol(QStringLiteral("transaksi"))->click(); }
    // Adds up both create endpoints, so 0 proves that nothing was sent in either mode.
    int dibuat() const
    {
        return l.env.server.jumlah(QStringLiteral("buat-aset-manual")) +
               l.env.server.jumlah(QStringLiteral("buat-aset-dari-transaksi"));
    }
};

using Isi = std::function<void(Form&)>;

// Fills just enough for a valid manual save; rows then spoil one thing, so only that check can
// fail. The spaces around the name test trimming, and the dots are thousands separators:
// "12.500.000" is sent as 12500000.0. The method is left at its default, which bodyManual expects
// to be GARIS_LURUS.
void manualLengkap(Form& f)
{
    f.s()->kelompok()->pilih(QStringLiteral("KEL_1"));
    f.s()->nama()->setTeks(QStringLiteral("  Laptop Lenovo "));
    f.s()->harga()->setTeks(QStringLiteral("12.500.000"));
    f.s()->tanggalPerolehan()->setTanggal(QDate(2025, 3, 5));
}

} // namespace

// Lets QtTest store a function in a data column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace, and before addColumn and QFETCH use the
// type.
Q_DECLARE_METATYPE(Isi)

class TestAsetCreate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    // All three lists are asked for before any answers.
    void muatBersamaan()
    {
        Form f;
        QVERIFY(f.l.siap());
        // The delay keeps the answers out long enough for the loading state to be observed; buka()
        // would answer without one. Empty lists with ok true still count as loaded.
        for (const char* a : {"daftar-kelompok-penyusutan", "daftar-kandidat-transaksi", "daftar-user-aktif"})
            f.l.env.server.setel(QString::fromLatin1(a),
                                 Balasan::json(Json{{"ok", true}, {"data", Json::array()}}).denganTunda(400ms));
        f.l.buka(QStringLiteral("/kosong"));
        f.hasil = tes::mulai(f.l.nav->push(QStringLiteral("/aset/buat"), nullptr));
        QVERIFY(f.s()->memuat());
        // Counts every request the server has seen, so a further request from this page or the one
        // beneath it would fail here too.
        QTRY_COMPARE(f.l.env.server.permintaan().size(), 3);
        QVERIFY(f.s()->memuat());
        QVERIFY(!f.s()->nama()->isVisible());
        QTRY_VERIFY(!f.s()->memuat());
        QVERIFY(f.s()->nama()->isVisible());
    }

    void urutanPemeriksaan_data()
    {
        // Each row carries its own steps, run on a freshly loaded form, and the exact banner that
        // the save must then show.
        QTest::addColumn<Isi>("isi");
        QTest::addColumn<QString>("pesan");
        // Every empty required field is named at once, by the labels the fields show.
        QTest::newRow("semua kosong") << Isi([](Form& f) { f.s()->tanggalPerolehan()->setTanggal(std::nullopt); })
                                      << "Belum diisi: Nama Aset, Kelompok Penyusutan, Tanggal Perolehan";
        // Every other field is valid here, so only the pairing of group and method can stop the
        // save. bodyDariTransaksi saves the same group with GARIS_LURUS.
        QTest::newRow("bangunan saldo menurun") << Isi([](Form& f) {
            manualLengkap(f);
            f.s()->kelompok()->pilih(QStringLiteral("BGN_TDK_PERMANEN"));
            f.s()->metode()->pilih(QStringLiteral("SALDO_MENURUN"));
        }) << "Bangunan wajib pakai metode garis lurus";
        // The name is left untouched as well, yet the banner asks for the candidate: that check
        // comes before the one for empty fields.
        QTest::newRow("transaksi tanpa kandidat") << Isi([](Form& f) {
            f.transaksi();
            f.s()->kelompok()->pilih(QStringLiteral("KEL_1"));
        }) << "Pilih transaksi kandidat dulu";
        // A name of blanks only counts as empty. It is typed after the candidate is picked, so the
        // blanks are what the save sees.
        QTest::newRow("transaksi tanpa nama") << Isi([](Form& f) {
            f.transaksi();
            f.s()->kelompok()->pilih(QStringLiteral("KEL_1"));
            f.s()->kandidat()->pilih(QStringLiteral("0"));
            f.s()->nama()->setTeks(QStringLiteral("   "));
        }) << "Belum diisi: Nama Aset";
        // With a candidate chosen, the empty fields are gathered into one message, name before
        // group.
        QTest::newRow("transaksi tanpa nama dan kelompok") << Isi([](Form& f) {
            f.transaksi();
            f.s()->kandidat()->pilih(QStringLiteral("0"));
            f.s()->nama()->setTeks(QString());
        }) << "Belum diisi: Nama Aset, Kelompok Penyusutan";
        // Neither name nor price is typed, but only the name is reported: the price is judged once
        // the required fields are filled.
        QTest::newRow("manual nama sebelum harga") << Isi([](Form& f) {
            f.s()->kelompok()->pilih(QStringLiteral("KEL_1"));
            f.s()->tanggalPerolehan()->setTanggal(QDate(2025, 3, 5));
        }) << "Belum diisi: Nama Aset";
        // An empty price is not listed under "Belum diisi"; it gets the same message as a price of
        // zero.
        QTest::newRow("harga kosong") << Isi([](Form& f) {
            manualLengkap(f);
            f.s()->harga()->setTeks(QString());
        }) << "Harga perolehan tidak valid";
        QTest::newRow("harga nol") << Isi([](Form& f) {
            manualLengkap(f);
            f.s()->harga()->setTeks(QStringLiteral("0"));
        }) << "Harga perolehan tidak valid";
        // A price the kit's amount field cannot read exactly is refused at the field, never sent as 0.
        QTest::newRow("harga berkoma ribuan") << Isi([](Form& f) {
            manualLengkap(f);
            f.s()->harga()->setTeks(QStringLiteral("1,500,000"));
        }) << "Harga Perolehan: Tulis nominal seperti 1.500.000 atau 1.500.000,50";
        // A dot only groups thousands and a comma marks decimals, so "12500000.5" is refused while
        // "12.500.000" passes.
        QTest::newRow("harga titik desimal") << Isi([](Form& f) {
            manualLengkap(f);
            f.s()->harga()->setTeks(QStringLiteral("12500000.5"));
        }) << "Harga Perolehan: Tulis nominal seperti 1.500.000 atau 1.500.000,50";
        QTest::newRow("tanpa tanggal perolehan") << Isi([](Form& f) {
            manualLengkap(f);
            f.s()->tanggalPerolehan()->setTanggal(std::nullopt);
        }) << "Belum diisi: Tanggal Perolehan";
    }
    void urutanPemeriksaan()
    {
        QFETCH(Isi, isi);
        QFETCH(QString, pesan);
        Form f;
        QVERIFY(f.buka());
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        isi(f);
        // Taken after the row's steps and before the save, as raw text: a name of three blanks
        // must come back as three blanks, not trimmed.
        const QString nama = f.s()->nama()->teks();
        QVERIFY(!f.simpan());
        QCOMPARE(f.banner(), pesan);
        // The checks have to stop the save before any request goes out, not merely report a
        // failure afterwards.
        QCOMPARE(f.dibuat(), 0);
        QCOMPARE(f.s()->nama()->teks(), nama);
        QVERIFY(f.s()->halaman()->tombolSimpan()->isEnabled());
    }

    void bodyManual()
    {
        Form f;
        QVERIFY(f.buka());
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        // Setting this reply after loading is fine, since the endpoint is only called by the save.
        f.l.env.server.setel(QStringLiteral("buat-aset-manual"), Balasan::json({{"ok", true}, {"kodeAset", "AST-9"}}));
        manualLengkap(f);
        f.s()->pemegang()->pilih(QStringLiteral("7"));
        f.s()->lokasi()->setTeks(QStringLiteral(" Jakarta "));
        f.s()->garansi()->setTanggal(QDate(2027, 1, 31));
        f.s()->keteranganGaransi()->setTeks(QStringLiteral(" 2 tahun "));
        QVERIFY(f.simpan());
        // Compared as text, so key order and number format count too: the price is a JSON number
        // with ".0", the holder id a string, and name, place and warranty note have lost their
        // outer spaces.
        QCOMPARE(f.l.bodyTerakhir(QStringLiteral("buat-aset-manual")),
                 QStringLiteral(R"({"form":{"namaAset":"Laptop Lenovo","kelompokPenyusutan":"KEL_1",)"
                                R"("metodePenyusutan":"GARIS_LURUS","hargaPerolehan":12500000.0,)"
                                R"("tanggalPerolehan":"2025-03-05","pemegangUserId":"7","lokasi":"Jakarta",)"
                                R"("garansiBerlakuSampai":"2027-01-31","garansiKeterangan":"2 tahun"}})"));
        QTRY_VERIFY(f.hasil->selesai);
        // The page that pushed the form receives true after a successful save.
        QCOMPARE(*f.hasil->hasil, Json(true));
        QVERIFY(f.l.pesan().contains(QStringLiteral("Aset AST-9 tersimpan")));
        QVERIFY(f.l.env.server.jumlah(QStringLiteral("daftar-aset")) >= 1); // the controller reloaded first
    }

    // The form opened again while the first save waits for its answer keeps its save held, also once its own
    // options are in: the asset is created once.
    void dibukaUlangSaatMenyimpan()
    {
        Form f;
        QVERIFY(f.buka());
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        // The delay must outlast the pop, the reopening and the loading of the second form's
        // lists; the check on pertama below fails if it does not.
        f.l.env.server.setel(QStringLiteral("buat-aset-manual"),
                             Balasan::json({{"ok", true}, {"kodeAset", "AST-9"}}).denganTunda(1500ms));
        manualLengkap(f);
        // Started without waiting, since f.simpan() would block until the answer arrived and leave
        // nothing pending.
        auto pertama = tes::mulai(f.s()->halaman()->simpan());
        f.l.nav->pop(Json());
        // Waits until the first form is gone; otherwise s() could still point to it and the checks
        // below would test the wrong form.
        QTRY_VERIFY(!f.s());
        f.hasil = tes::mulai(f.l.nav->push(QStringLiteral("/aset/buat"), nullptr));
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        QVERIFY(!pertama->selesai);
        QVERIFY(!f.s()->halaman()->tombolSimpan()->isEnabled());
        // The second form is filled completely, so the refused save comes from the hold and not
        // from a missing field.
        manualLengkap(f);
        QCOMPARE(f.simpan(), false);
        QTRY_VERIFY(pertama->selesai);
        // The hold ends with the first save, even though that save was started from a form that no
        // longer exists.
        QTRY_VERIFY(f.s()->halaman()->tombolSimpan()->isEnabled());
        QCOMPARE(f.dibuat(), 1);
    }

    // From a transaction the candidate's values go back unchanged; price and date are not sent even when typed.
    void bodyDariTransaksi()
    {
        Form f;
        QVERIFY(f.buka());
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        f.l.env.server.setel(QStringLiteral("buat-aset-dari-transaksi"), Balasan::json({{"ok", true}}));
        f.s()->nama()->setTeks(QStringLiteral("Meja training"));
        f.s()->harga()->setTeks(QStringLiteral("abc")); // typed before switching: kept, not sent
        f.transaksi();
        QVERIFY(!f.s()->harga()->isVisible());
        QVERIFY(f.s()->kandidat()->isVisible());
        // The label joins description and amount, with the number 2650000 shown as Rp2.650.000.
        QCOMPARE(f.s()->kandidat()->opsi().at(0).nama, QStringLiteral("Printer, Rp2.650.000"));
        f.s()->kelompok()->pilih(QStringLiteral("BGN_TDK_PERMANEN"));
        // Position 1 is the second candidate, the one with string values.
        f.s()->kandidat()->pilih(QStringLiteral("1"));
        QVERIFY(f.simpan());
        // The amount stays the string "8500000.50" and is not turned into the number 8500000.5.
        // Optional fields left empty are sent as empty strings, not left out.
        QCOMPARE(f.l.bodyTerakhir(QStringLiteral("buat-aset-dari-transaksi")),
                 QStringLiteral(R"({"form":{"namaAset":"Meja training","kelompokPenyusutan":"BGN_TDK_PERMANEN",)"
                                R"("metodePenyusutan":"GARIS_LURUS","nominal":"8500000.50","tanggal":"2025-06-02",)"
                                R"("refModul":"PO","refId":"PO-31","pemegangUserId":"","lokasi":"",)"
                                R"("garansiBerlakuSampai":"","garansiKeterangan":""}})"));
        // A reply without the code still closes the form.
        QVERIFY(f.l.pesan().contains(QStringLiteral("Aset  tersimpan")));
        QTRY_VERIFY(f.hasil->selesai);
    }

    void ditolakServer_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        // The server's own text is shown when there is one; the next row covers the fallback when
        // the reply only says ok false.
        QTest::newRow("dengan error") << Json{{"ok", false}, {"error", "Kode bentrok"}} << "Kode bentrok";
        QTest::newRow("tanpa error") << Json{{"ok", false}} << "Gagal menyimpan aset";
    }
    void ditolakServer()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        Form f;
        QVERIFY(f.buka());
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        f.l.env.server.setel(QStringLiteral("buat-aset-manual"), Balasan::json(balasan));
        manualLengkap(f);
        QVERIFY(!f.simpan());
        QCOMPARE(f.banner(), pesan);
        // The price keeps its typed form with dots, not the number read from it.
        QCOMPARE(f.s()->harga()->teks(), QStringLiteral("12.500.000"));
        QCOMPARE(f.s()->kelompok()->kode(), std::optional<QString>(QStringLiteral("KEL_1")));
        QVERIFY(f.s()->halaman()->tombolSimpan()->isEnabled());
        QVERIFY(!f.hasil->selesai);
        // A refused save does not reload the asset list, unlike the successful one in bodyManual.
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("daftar-aset")), 0);
    }

    // A list that failed says so; saving then stops where that list is needed.
    void daftarGagal()
    {
        Form f;
        // One failure brings its own text and two bring none, so both the server's message and the
        // form's fallback texts are covered.
        QVERIFY(
            f.buka(Json{{"ok", false}, {"error", "Tabel kelompok rusak"}}, Json{{"ok", false}}, Json{{"ok", false}}));
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        QVERIFY(f.s()->kelompok()->opsi().empty());
        QVERIFY(tes_aset::teks(f.s()).contains(QStringLiteral("Tabel kelompok rusak")));
        QVERIFY(tes_aset::teks(f.s()).contains(QStringLiteral("Gagal memuat daftar pengguna")));
        f.transaksi();
        QTRY_VERIFY(f.s()->tanpaKandidat()->isVisible());
        QCOMPARE(f.s()->tanpaKandidat()->text(), QStringLiteral("Gagal memuat transaksi kandidat"));
        // The group is unset too, as its list is empty, but the candidate check speaks first.
        QVERIFY(!f.simpan());
        QCOMPARE(f.banner(), QStringLiteral("Pilih transaksi kandidat dulu"));
    }

    void tanpaKandidat()
    {
        Form f;
        // A successful but empty list must read differently from a failed one: this text says
        // there is nothing to pick, while daftarGagal expects a loading error.
        QVERIFY(f.buka(kKelompok, Json{{"ok", true}, {"data", Json::array()}}));
        QTRY_VERIFY(f.s() && !f.s()->memuat());
        f.transaksi();
        QTRY_VERIFY(f.s()->tanpaKandidat()->isVisible());
        QCOMPARE(f.s()->tanpaKandidat()->text(),
                 QStringLiteral("Tidak ada transaksi Capex yang bisa dijadikan aset saat ini."));
        QVERIFY(!f.s()->kandidat()->isVisible());
        // Group and name are filled so that the missing candidate is the only thing left to stop
        // the save.
        f.s()->kelompok()->pilih(QStringLiteral("KEL_1"));
        f.s()->nama()->setTeks(QStringLiteral("Meja"));
        QVERIFY(!f.simpan());
        QCOMPARE(f.banner(), QStringLiteral("Pilih transaksi kandidat dulu"));
        // Taken last, so the picture shows transaction mode with the empty-list text and the
        // banner.
        f.l.simpanGambar(f.l.jendela.get(), QStringLiteral("aset_form_transaksi"));
    }
};

// The .moc include below must stay after the class: Q_OBJECT is used in a .cpp file, and the
// generated code needs the full class definition.
QTEST_MAIN(TestAsetCreate)
#include "test_aset_create.moc"
