// The asset detail: what it shows for a row and its detail, a failed detail said in red, and each change with
// its exact body, its message, what it reloads and what stays typed when it fails; documents opened and deleted.
#include "features/aset/aset_dialog.h"
#include "lingkungan_aset.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tile_daftar.h"

#include <QToolButton>
#include <QtTest>

#include <functional>

using tes_aset::baris;

namespace {

// Answer of a good detail load. The gaps are deliberate: the move has no pemegang_baru, and the
// second document has an empty keterangan and no oleh. The texts with "-" in tampilan() come from
// these gaps, so filling one in changes what that test must expect. Pass false to get the same
// data without the right to change documents.
Json detailOk(bool boleh = true)
{
    return {{"ok", true},
            {"bolehUbahDokumen", boleh},
            {"riwayat",
             {{{"lokasi_lama", "Gudang"},
               {"lokasi_baru", "Kantor"},
               {"pemegang_lama", "Budi"},
               {"keterangan", "Dipakai tim"},
               {"tanggal", "2025-02-01 09:30:00"}}}},
            {"dokumen",
             {{{"id", 31},
               {"jenis", "FAKTUR"},
               {"keterangan", "Faktur beli"},
               {"oleh", "Budi"},
               {"waktu", "2025-01-16 10:02:11"},
               {"url", "https://keuangan.qor.co.id/files/nota.pdf"}},
              {{"id", 32}, {"jenis", "KTP"}, {"keterangan", ""}, {"waktu", "2025-01-17 08:00:00"}, {"url", "x"}}}}};
}

// Fixture for one detail screen with its own environment. Call buka() first, then wait for siap()
// before using the helpers that go through s(), because they dereference the screen without
// checking it.
struct Detail {
    LingkunganAset l;
    std::shared_ptr<tes::Janji<Json>> hasil;
    Json aset;

    // Returns false when the environment does not come up, so callers wrap it in QVERIFY. The same
    // row goes to the register and to the push, so a refresh from the register leaves the card as
    // the test described it.
    bool buka(Json row = baris("AST-1", "Laptop"), const Json& detail = detailOk())
    {
        if (!l.siap())
            return false;
        aset = row;
        // The answers for the detail and the register must be set before the push below, which
        // starts the screen's loading.
        l.env.server.setel(QStringLiteral("detail-aset"), Balasan::json(detail));
        l.setelDaftar(Json::array({row}));
        l.buka(QStringLiteral("/aset"));
        // The push stays pending while the screen is open, so its result is kept here instead of
        // being waited for. pelepasan() later checks that it finished with true, and the refusal
        // tests check that it did not finish.
        hasil = tes::mulai(l.nav->push(QStringLiteral("/aset/detail"), row));
        return true;
    }
    AsetDetailScreen* s() const { return l.detail.data(); }
    // The order matters: s() is tested first, so a poll made while there is no screen yet gives
    // false instead of dereferencing null.
    bool siap() const { return s() && !s()->memuat() && l.tenang(); }
    QStringList teks() const { return tes_aset::teks(s()); }
    // Finds by object name and gives null when there is no such button. Hidden buttons are found
    // too, which is why the tests ask isVisible() on the result.
    QPushButton* tombol(const char* nama) const { return s()->findChild<QPushButton*>(QString::fromLatin1(nama)); }
    // One "title | subtitle" string for each tile with this object name, so a single compare
    // checks the number of tiles, their order and both texts.
    QStringList judulTile(const char* nama) const
    {
        QStringList out;
        for (auto* t : s()->findChildren<TileDaftar*>(QString::fromLatin1(nama)))
            out << t->labelJudul()->text() + QStringLiteral(" | ") + t->labelSubjudul()->text();
        return out;
    }
    // Dialog buttons are looked up through the environment and not under s(), unlike tombol(),
    // which searches only the screen's children.
    void klikPanel(const char* nama) { l.tombolPanel(QString::fromLatin1(nama))->click(); }
};

} // namespace

// Each test builds its own Detail, so server answers and request counts start fresh for every data
// row. Most tests follow one pattern: load, set the answer of the change, note a request count,
// act, then check the body, the message and the count.
class TestAsetDetail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }
    // Qt runs this after every test function and every data row, also after a failed one, so a
    // dialog answer left over from one case does not reach the next.
    void cleanup() { dialog_kit::bersihkanJawaban(); }

    void tampilan()
    {
        Json row = baris("AST-1", "Laptop");
        row["garansiBerlakuSampai"] = "2027-01-31";
        Detail d;
        QVERIFY(d.buka(row));
        QTRY_VERIFY(d.siap());
        const QStringList t = d.teks();
        // The three amounts belong together: 12.500.000 less 3.125.000 gives 9.375.000. The list
        // is only checked for presence, so the order of the lines on the card is free.
        for (const char* s : {"Laptop", "Kelompok 1 · Status: AKTIF", "Harga Perolehan", "Rp12.500.000",
                              "Akumulasi Penyusutan", "Rp3.125.000", "Nilai Buku Berjalan", "Rp9.375.000", "2025-01-15",
                              "Sari", "Jakarta", "Baik", "Garansi Sampai", "2027-01-31"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        QVERIFY(d.tombol("tombolUbahKondisi")->isVisible());
        QVERIFY(d.tombol("tombolAjukanPelepasan")->isVisible());
        // The first tile shows FAKTUR as "Faktur" and cuts the time 10:02:11 off the date. In the
        // second, the empty keterangan, the type KTP and the missing oleh each read "-", so a type
        // without a label here is not shown raw.
        QCOMPARE(d.judulTile("kartuDokumen"),
                 (QStringList{"Faktur beli | Faktur · Budi · 2025-01-16", "- | - · - · 2025-01-17"}));
        // Places come first, then holders. The new holder is missing from the data, hence "Budi →
        // -", and the note follows on a line of its own.
        QCOMPARE(d.judulTile("kartuRiwayat"), QStringList{"Gudang → Kantor | Budi → -\nDipakai tim"});
        // One delete button for each of the two documents, since detailOk() allows changes.
        QCOMPARE(d.s()->findChildren<QToolButton*>(QStringLiteral("tombolHapusDokumen")).size(), 2);
        QVERIFY(d.tombol("tombolUnggahFoto")->isVisible());
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("aset_detail"));
    }

    // Not active: no changes, but documents and, when allowed, their buttons; empty values give no line.
    void tidakAktif()
    {
        // Covers both kinds of missing value: garansiBerlakuSampai is present but empty, while the
        // place, the holder and the purchase date are not in the row at all. Neither kind may
        // leave a line on the card.
        Json row = {{"kode", "AST-5"}, {"nama", "Mobil"}, {"status", "DILEPAS"}, {"garansiBerlakuSampai", ""}};
        Detail d;
        QVERIFY(d.buka(row));
        QTRY_VERIFY(d.siap());
        QVERIFY(!d.tombol("tombolUbahKondisi")->isVisible());
        QVERIFY(!d.tombol("tombolPindah")->isVisible());
        QVERIFY(!d.tombol("tombolAjukanPelepasan")->isVisible());
        // The upload button follows bolehUbahDokumen from the detail and not the status, so it
        // stays visible for a DILEPAS row.
        QVERIFY(d.tombol("tombolUnggahPdf")->isVisible());
        const QStringList t = d.teks();
        for (const char* s : {"Garansi Sampai", "Lokasi", "Pemegang", "Tanggal Perolehan"})
            QVERIFY2(!t.contains(QString::fromUtf8(s)), s);
        QVERIFY(t.contains(QStringLiteral("Harga Perolehan"))); // a missing amount reads Rp0
    }

    // While loading neither documents nor their sentence; then the empty sentences; a failure says so instead.
    void muatDanGagal()
    {
        Detail d;
        QVERIFY(d.l.siap());
        // The 300 ms delay leaves time to look at the loading state before the answer arrives. The
        // flag is the string "true" and not the boolean, which the last check on this screen
        // relies on.
        d.l.env.server.setel(
            QStringLiteral("detail-aset"),
            Balasan::json({{"ok", true}, {"bolehUbahDokumen", "true"}}).denganTunda(std::chrono::milliseconds(300)));
        d.l.buka(QStringLiteral("/aset"));
        d.hasil = tes::mulai(d.l.nav->push(QStringLiteral("/aset/detail"), baris("AST-1", "Laptop")));
        // Checked at once and not with QTRY: the screen must exist and be loading as soon as
        // push() returns.
        QVERIFY(d.s()->memuat());
        QVERIFY(!d.s()->findChild<QLabel*>(QStringLiteral("tanpaDokumen")));
        QTRY_VERIFY(d.siap());
        QVERIFY(d.s()->findChild<QLabel*>(QStringLiteral("tanpaDokumen")));
        QCOMPARE(d.s()->findChild<QLabel*>(QStringLiteral("tanpaRiwayat"))->text(),
                 QStringLiteral("Belum ada riwayat perpindahan."));
        QVERIFY(!d.tombol("tombolUnggahFoto")->isVisible()); // only exactly true allows changes

        Detail e;
        // The detail fails while the register loads well. The two errors are separate:
        // galatDetailAset appears, the empty sentences do not, since nothing is known about the
        // documents or moves, and galatRegister stays away.
        QVERIFY(e.buka(baris("AST-1", "Laptop"), Json{{"ok", false}, {"error", "Aset tidak ditemukan"}}));
        QTRY_VERIFY(e.siap());
        QCOMPARE(e.s()->findChild<QLabel*>(QStringLiteral("galatDetailAset"))->text(),
                 QStringLiteral("Aset tidak ditemukan"));
        QVERIFY(!e.s()->findChild<QLabel*>(QStringLiteral("tanpaDokumen")));
        QVERIFY(!e.s()->findChild<QLabel*>(QStringLiteral("tanpaRiwayat")));
        QVERIFY(e.teks().contains(QStringLiteral("Laptop"))); // the card still shows the row
        QVERIFY(!e.s()->findChild<ErrorBanner*>(QStringLiteral("galatRegister")));

        // The register refused after a good load: the card keeps the row it has and says why it may be stale.
        Detail f;
        QVERIFY(f.buka());
        // The push has already been made inside buka(), so this replaces the good register only
        // for requests the server answers from here on.
        f.l.env.server.setel(QStringLiteral("daftar-aset"),
                             Balasan::json({{"ok", false}, {"error", "Register aset sedang dikunci"}}));
        QTRY_VERIFY(f.siap());
        QTRY_VERIFY(f.s()->findChild<ErrorBanner*>(QStringLiteral("galatRegister")));
        QCOMPARE(f.s()->findChild<ErrorBanner*>(QStringLiteral("galatRegister"))->teks(),
                 QStringLiteral("Register aset sedang dikunci"));
        QVERIFY(f.teks().contains(QStringLiteral("Laptop")));
    }

    // After loading, the row is the register's fresh one.
    void barisSegar()
    {
        Detail d;
        QVERIFY(d.l.siap());
        d.l.env.server.setel(QStringLiteral("detail-aset"), Balasan::json(detailOk()));
        Json baru = baris("AST-1", "Laptop");
        // The register's row differs from the pushed one only in kondisi, so seeing "Rusak Berat"
        // on the screen proves that the value came from the register.
        baru["kondisi"] = "Rusak Berat";
        d.l.setelDaftar(Json::array({baru}));
        // The screen is opened over /kosong and not over /aset, so the refresh is tested without
        // the register page underneath.
        d.l.buka(QStringLiteral("/kosong"));
        d.hasil = tes::mulai(d.l.nav->push(QStringLiteral("/aset/detail"), baris("AST-1", "Laptop")));
        QTRY_COMPARE(json::teks(d.s()->aset(), "kondisi"), QStringLiteral("Rusak Berat"));
        // Only the code is sent. The compare is on the whole body text, so an added key, a space
        // or another key order fails it.
        QCOMPARE(d.l.bodyTerakhir(QStringLiteral("detail-aset")), QStringLiteral(R"({"kodeAset":"AST-1"})"));
    }

    // Each row gives the stored condition, what is picked in the dialog and what must be sent.
    // Only the first row picks anything; the other three show what the dialog sends when it is
    // saved as it opened.
    void kondisi_data()
    {
        QTest::addColumn<QString>("tersimpan");
        QTest::addColumn<QString>("pilih"); // empty: untouched
        QTest::addColumn<QString>("dikirim");
        QTest::newRow("diubah") << "Baik"
                                << "Rusak Berat"
                                << "Rusak Berat";
        // Saving without a change still sends the request; the dialog does not skip an equal
        // value.
        QTest::newRow("sama dikirim juga") << "Rusak Ringan"
                                           << ""
                                           << "Rusak Ringan";
        // A stored value that is not among the usual choices is sent back as it is, so opening and
        // saving the dialog does not silently turn it into one of them.
        QTest::newRow("di luar tiga tetap") << "Hilang sebagian"
                                            << ""
                                            << "Hilang sebagian";
        // An empty condition is the one stored value that gets replaced: the dialog starts from
        // "Baik" and sends that.
        QTest::newRow("kosong jadi baik") << ""
                                          << ""
                                          << "Baik";
    }
    void kondisi()
    {
        QFETCH(QString, tersimpan);
        QFETCH(QString, pilih);
        QFETCH(QString, dikirim);
        Json row = baris("AST-1", "Laptop");
        row["kondisi"] = json::s(tersimpan);
        Detail d;
        QVERIFY(d.buka(row));
        QTRY_VERIFY(d.siap());
        d.l.env.server.setel(QStringLiteral("ubah-kondisi"), Balasan::json({{"ok", true}}));
        // Taken after siap(), so the screen's first load is already in the number and only later
        // requests can change it.
        const int detailSebelum = d.l.env.server.jumlah(QStringLiteral("detail-aset"));
        d.tombol("tombolUbahKondisi")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormKondisi>());
        if (!pilih.isEmpty())
            d.l.formTerbuka<FormKondisi>()->pilihan()->pilih(pilih);
        d.klikPanel("tombolSimpan");
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Kondisi diubah")));
        QCOMPARE(d.l.bodyTerakhir(QStringLiteral("ubah-kondisi")),
                 QStringLiteral(R"({"kodeAset":"AST-1","kondisiBaru":"%1"})").arg(dikirim));
        // The card takes the sent value into its own copy of the row. The count below shows that
        // the detail is not asked for again, so no fresh answer could have brought it.
        QCOMPARE(json::teks(d.s()->aset(), "kondisi"), dikirim);
        QVERIFY(d.teks().contains(dikirim));
        // Settle first and count afterwards, otherwise a reload still on its way could be missed
        // by the compare.
        QVERIFY(d.l.tenang());
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("detail-aset")), detailSebelum);
    }

    // A changed condition stays on the card when a later reload of the register fails (that register still
    // holds the old row); a register that loads again speaks for the row.
    void kondisiSetelahMuatUlang_data()
    {
        QTest::addColumn<bool>("daftarGagal");
        QTest::addColumn<QString>("kondisi"); // on the card after the reload
        QTest::newRow("register gagal dimuat") << true << "Rusak Ringan";
        QTest::newRow("register dimuat") << false << "Rusak Berat";
    }
    void kondisiSetelahMuatUlang()
    {
        QFETCH(bool, daftarGagal);
        QFETCH(QString, kondisi);
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        d.l.env.server.setel(QStringLiteral("ubah-kondisi"), Balasan::json({{"ok", true}}));
        d.tombol("tombolUbahKondisi")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormKondisi>());
        d.l.formTerbuka<FormKondisi>()->pilihan()->pilih(QStringLiteral("Rusak Ringan"));
        d.klikPanel("tombolSimpan");
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Kondisi diubah")));
        if (daftarGagal) {
            // Only the register's answer changes; the detail keeps succeeding, so the reload fails
            // in exactly one of its two parts.
            d.l.env.server.setel(QStringLiteral("daftar-aset"),
                                 Balasan::json({{"ok", false}, {"error", "Server sibuk"}}));
        } else {
            Json row = baris("AST-1", "Laptop");
            row["kondisi"] = "Rusak Berat";
            d.l.setelDaftar(Json::array({row}));
        }
        const int daftar = d.l.env.server.jumlah(QStringLiteral("daftar-aset"));
        // The reload is started directly, because saving a condition does not trigger one, as
        // kondisi() shows.
        tes::mulaiVoid(d.s()->_muat());
        // Wait until the register has really been asked again. Without this, the failing case
        // could pass on the card as it was before the reload.
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("daftar-aset")), daftar + 1);
        QVERIFY(d.l.tenang());
        QCOMPARE(json::teks(d.s()->aset(), "kondisi"), kondisi);
        QVERIFY(d.teks().contains(kondisi));
    }

    // A refused change keeps its dialog open with the choice and the message; the card stays.
    void kondisiDitolak()
    {
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        // The answer carries no error text, so the dialog must fall back to its own sentence,
        // "Gagal mengubah kondisi".
        d.l.env.server.setel(QStringLiteral("ubah-kondisi"), Balasan::json({{"ok", false}}));
        d.tombol("tombolUbahKondisi")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormKondisi>());
        d.l.formTerbuka<FormKondisi>()->pilihan()->pilih(QStringLiteral("Rusak Ringan"));
        d.klikPanel("tombolSimpan");
        // Keeping the pointer is fine here because a refusal leaves the panel open; after an
        // accepted change it must not be used like this.
        auto* panel = dialog_kit::panelTerbuka().back();
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Gagal mengubah kondisi"));
        QCOMPARE(d.l.formTerbuka<FormKondisi>()->kondisi(), QStringLiteral("Rusak Ringan"));
        // The condition goes onto the card only after the server accepts it, so the row still
        // holds the value it was opened with.
        QCOMPARE(json::teks(d.s()->aset(), "kondisi"), QStringLiteral("Baik"));
    }

    // Holder and place are left out of the body when nothing was given, while keterangan is always
    // sent, even empty. Every row compares the complete form object, so a key that should be
    // absent is caught as well.
    void pindah_data()
    {
        QTest::addColumn<QString>("pemegang");
        QTest::addColumn<QString>("lokasi");
        QTest::addColumn<QString>("catatan");
        QTest::addColumn<QString>("body");
        // Spaces around the place and the note are cut: " Bekasi " is sent as "Bekasi". The
        // holder's id goes out as the string "7", although the user list gives it as the number 7.
        QTest::newRow("lengkap")
            << "7"
            << " Bekasi "
            << " Rotasi "
            << R"({"form":{"kodeAset":"AST-1","pemegangBaruId":"7","lokasiBaru":"Bekasi","keterangan":"Rotasi"}})";
        // A place made only of spaces is empty once trimmed, so lokasiBaru is dropped instead of
        // being sent as "", which would read as a new, blank place.
        QTest::newRow("hanya catatan, lokasi spasi") << ""
                                                     << "   "
                                                     << "Cek"
                                                     << R"({"form":{"kodeAset":"AST-1","keterangan":"Cek"}})";
        // An entirely empty form is still sent; the dialog does not ask for at least one change.
        QTest::newRow("kosong") << ""
                                << ""
                                << ""
                                << R"({"form":{"kodeAset":"AST-1","keterangan":""}})";
    }
    void pindah()
    {
        QFETCH(QString, pemegang);
        QFETCH(QString, lokasi);
        QFETCH(QString, catatan);
        QFETCH(QString, body);
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        // The user list must be set before the click below, since the move button is what asks for
        // it.
        d.l.env.server.setel(QStringLiteral("daftar-user-aktif"),
                             Balasan::json({{"ok", true}, {"data", {{{"id", 7}, {"nama", "Sari"}}}}}));
        d.l.env.server.setel(QStringLiteral("ubah-pemegang-lokasi"), Balasan::json({{"ok", true}}));
        const int detailSebelum = d.l.env.server.jumlah(QStringLiteral("detail-aset"));
        d.tombol("tombolPindah")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormPindah>());
        auto* f = d.l.formTerbuka<FormPindah>();
        // The holder is picked by id and not by the name shown. With an empty column the choice is
        // left alone, which is how pemegangBaruId comes to be missing.
        if (!pemegang.isEmpty())
            f->pemegang()->pilih(pemegang);
        f->lokasi()->setTeks(lokasi);
        f->keterangan()->setTeks(catatan);
        d.klikPanel("tombolSimpan");
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Aset dipindahkan")));
        QCOMPARE(d.l.bodyTerakhir(QStringLiteral("ubah-pemegang-lokasi")), body);
        // Unlike a changed condition, a move loads the detail again, exactly once.
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("detail-aset")), detailSebelum + 1);
        // The users are fetched once per screen.
        d.tombol("tombolPindah")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormPindah>());
        // Still one request after the second opening, so a list that loaded well is reused.
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("daftar-user-aktif")), 1);
    }

    // A failed user list says so in the dialog; the next move asks again. A refused move keeps what was typed.
    void pindahGagal()
    {
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        d.l.env.server.setel(QStringLiteral("daftar-user-aktif"), Balasan::json({{"ok", false}, {"error", "Sibuk"}}));
        d.l.env.server.setel(QStringLiteral("ubah-pemegang-lokasi"),
                             Balasan::json({{"ok", false}, {"error", "Lokasi tidak dikenal"}}));
        d.tombol("tombolPindah")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormPindah>());
        // The dialog opens in spite of the failed list, so the place and the note can still be
        // changed without picking a holder.
        QVERIFY(tes_aset::teks(d.l.formTerbuka<FormPindah>()).contains(QStringLiteral("Sibuk")));
        d.l.formTerbuka<FormPindah>()->lokasi()->setTeks(QStringLiteral("Planet"));
        d.klikPanel("tombolSimpan");
        auto* panel = dialog_kit::panelTerbuka().back();
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Lokasi tidak dikenal"));
        // The refused text is still in the field, so it can be corrected without typing it again.
        QCOMPARE(d.l.formTerbuka<FormPindah>()->lokasi()->teks(), QStringLiteral("Planet"));
        // Closed with an empty value, as when cancelled, so the move button can open a new dialog.
        // The panel pointer is not used after this.
        panel->tutup(QVariant());
        d.tombol("tombolPindah")->click();
        // The second request shows that a failed list is not kept the way a good one is in
        // pindah().
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("daftar-user-aktif")), 2);
    }

    // The rows cover how the typed amount becomes a number and how the answer picks the message.
    // nilaiJual is sent as a floating point number, so whole amounts carry ".0" in the expected
    // body.
    void pelepasan_data()
    {
        QTest::addColumn<QString>("nilai");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("pesan");
        // perluApproval set to true selects the waiting message; the other rows leave the key out
        // and get the direct one. The spaces around 2500000 are ignored.
        QTest::newRow("perlu approval")
            << " 2500000 " << Json{{"ok", true}, {"perluApproval", true}}
            << R"({"form":{"kodeAset":"AST-1","jenisPelepasan":"Dihibahkan","nilaiJual":2500000.0,"keterangan":"Rusak"}})"
            << "Diajukan, menunggu approval (nilai buku di atas ambang)";
        // Dots separate thousands, so "15.000.000" is fifteen million and not fifteen.
        QTest::newRow("langsung, titik ribuan")
            << "15.000.000" << Json{{"ok", true}}
            << R"({"form":{"kodeAset":"AST-1","jenisPelepasan":"Dihibahkan","nilaiJual":15000000.0,"keterangan":"Rusak"}})"
            << "Aset langsung dilepas";
        // The "Rp" is skipped, the dots are dropped and the comma starts the fraction: "Rp
        // 15.000.000,50" becomes 15000000.5.
        QTest::newRow("dengan Rp dan sen")
            << "Rp 15.000.000,50" << Json{{"ok", true}}
            << R"({"form":{"kodeAset":"AST-1","jenisPelepasan":"Dihibahkan","nilaiJual":15000000.5,"keterangan":"Rusak"}})"
            << "Aset langsung dilepas";
        // The sale value is optional. An empty field is sent as 0.0 and is not refused like
        // unreadable text.
        QTest::newRow("kosong berarti nol")
            << "" << Json{{"ok", true}}
            << R"({"form":{"kodeAset":"AST-1","jenisPelepasan":"Dihibahkan","nilaiJual":0.0,"keterangan":"Rusak"}})"
            << "Aset langsung dilepas";
    }
    void pelepasan()
    {
        QFETCH(QString, nilai);
        QFETCH(Json, balasan);
        QFETCH(QString, body);
        QFETCH(QString, pesan);
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        d.l.env.server.setel(QStringLiteral("ajukan-pelepasan"), Balasan::json(balasan));
        const int muat = d.l.env.server.jumlah(QStringLiteral("daftar-aset"));
        d.tombol("tombolAjukanPelepasan")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormPelepasan>());
        auto* f = d.l.formTerbuka<FormPelepasan>();
        // "Dijual" is the kind chosen when the dialog opens. The test then picks another one, so
        // the body proves that the choice is read and not just the default.
        QCOMPARE(f->jenisPelepasan(), QStringLiteral("Dijual"));
        f->jenis()->pilih(QStringLiteral("Dihibahkan"));
        f->nilaiJual()->setTeks(nilai);
        f->keterangan()->setTeks(QStringLiteral(" Rusak "));
        d.klikPanel("tombolSimpan");
        // An accepted disposal closes the whole screen and not just the dialog. Wait for this
        // before reading the result on the next line, which is dereferenced without a check.
        QTRY_VERIFY(d.hasil->selesai);
        QCOMPARE(*d.hasil->hasil, Json(true));
        QCOMPARE(d.l.bodyTerakhir(QStringLiteral("ajukan-pelepasan")), body);
        QVERIFY(d.l.pesan().contains(pesan));
        // Only "more than before" is asked, not an exact number. Closing with true makes the
        // register page underneath load again.
        QVERIFY(d.l.env.server.jumlah(QStringLiteral("daftar-aset")) > muat);
    }

    // A sale value the field cannot read exactly is refused in the dialog, which stays open with it; nothing is sent.
    void pelepasanNilaiTakTerbaca_data()
    {
        QTest::addColumn<QString>("nilai");
        QTest::newRow("huruf") << "dua juta";
        QTest::newRow("titik desimal") << "150000.5";
        QTest::newRow("koma ribuan") << "15,000,000";
    }
    void pelepasanNilaiTakTerbaca()
    {
        QFETCH(QString, nilai);
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        // The server would accept the request, so the later count of 0 shows that the refusal
        // comes from the dialog itself.
        d.l.env.server.setel(QStringLiteral("ajukan-pelepasan"), Balasan::json(Json{{"ok", true}}));
        d.tombol("tombolAjukanPelepasan")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormPelepasan>());
        d.l.formTerbuka<FormPelepasan>()->nilaiJual()->setTeks(nilai);
        d.klikPanel("tombolSimpan");
        // The empty check must come before last(), which may not be called on an empty list.
        QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty() && !dialog_kit::panelTerbuka().last()->banner()->kosong());
        // The field's label stands before the hint, so the message says which input to correct.
        QCOMPARE(dialog_kit::panelTerbuka().last()->banner()->teks(),
                 QStringLiteral("Nilai Jual (opsional): Tulis nominal seperti 1.500.000 atau 1.500.000,50"));
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("ajukan-pelepasan")), 0);
        QCOMPARE(d.l.formTerbuka<FormPelepasan>()->nilaiJual()->teks(), nilai);
        QVERIFY(!d.hasil->selesai);
    }

    // Without an error text in the answer, the dialog shows its own sentence. The note stays
    // typed, and the push is still pending, so the screen stays open for another try.
    void pelepasanDitolak()
    {
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        d.l.env.server.setel(QStringLiteral("ajukan-pelepasan"), Balasan::json({{"ok", false}}));
        d.tombol("tombolAjukanPelepasan")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormPelepasan>());
        d.l.formTerbuka<FormPelepasan>()->keterangan()->setTeks(QStringLiteral("Hilang di jalan"));
        d.klikPanel("tombolSimpan");
        auto* panel = dialog_kit::panelTerbuka().back();
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Gagal mengajukan pelepasan"));
        QCOMPARE(d.l.formTerbuka<FormPelepasan>()->catatan(), QStringLiteral("Hilang di jalan"));
        QVERIFY(!d.hasil->selesai);
    }

    // Pictures go with their own type (a PNG as image/png, a JPEG named .png as image/jpeg), PDFs as PDF.
    void unggah_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QByteArray>("format"); // of the picture; empty for a PDF
        QTest::addColumn<QString>("mime");
        QTest::newRow("png") << false << "kartu.png" << QByteArray("PNG") << "image/png";
        // JPEG bytes under a .png name. Expecting image/jpeg proves that the type is read from the
        // content and not from the extension.
        QTest::newRow("jpeg bernama png") << false << "foto.png" << QByteArray("JPG") << "image/jpeg";
        // Writing this picture needs Qt's WebP image plugin; where it is not installed, img.save()
        // returns false and the row fails before the upload is tried.
        QTest::newRow("webp") << false << "garansi.webp" << QByteArray("WEBP") << "image/webp";
        QTest::newRow("pdf") << true << "faktur.pdf" << QByteArray() << "application/pdf";
    }
    void unggah()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, nama);
        QFETCH(QByteArray, format);
        QFETCH(QString, mime);
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        const QString path = QDir(d.l.env.rumah.akar()).filePath(nama);
        // A header and a few bytes are enough to pass as a PDF here. The QFile lives only in this
        // block, so its destructor writes and closes the file before it is read back below.
        if (pdf) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 faktur");
        } else {
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(Qt::blue);
            // The format is given explicitly, otherwise Qt would choose it from the file name and
            // the mismatched row would hold a real PNG.
            QVERIFY(img.save(path, format.constData()));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The expected base64 is made from the bytes on disk, so the test also fails if the upload
        // encodes the picture again.
        const QByteArray isi = f.readAll();
        d.l.env.server.setel(QStringLiteral("unggah-dokumen-aset"), Balasan::json({{"ok", true}}));
        const int detailSebelum = d.l.env.server.jumlah(QStringLiteral("detail-aset"));
        d.tombol(pdf ? "tombolUnggahPdf" : "tombolUnggahFoto")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormUnggah>());
        // The two buttons pick their file through different dialogs, so the answer is prepared in
        // different ways. Either one must be ready before the click on tombolSimpan.
        if (pdf)
            dialog_kit::setNextFileName(path);
        else
            dialog_kit::setNextAnswer(path); // the photo dialog's answer
        d.l.formTerbuka<FormUnggah>()->jenis()->pilih(QStringLiteral("GARANSI"));
        d.l.formTerbuka<FormUnggah>()->keterangan()->setTeks(QStringLiteral(" Kartu garansi "));
        d.klikPanel("tombolSimpan");
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Dokumen tersimpan")));
        // The file travels inside the JSON body as its type and base64 text, with the spaces
        // around the note cut off.
        QCOMPARE(d.l.bodyTerakhir(QStringLiteral("unggah-dokumen-aset")),
                 QStringLiteral(R"({"kodeAset":"AST-1","jenis":"GARANSI","keterangan":"Kartu garansi","file":)"
                                R"({"mime":"%1","base64":"%2"}})")
                     .arg(mime, QString::fromLatin1(isi.toBase64())));
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("detail-aset")), detailSebelum + 1);
    }

    // A file whose bytes are not what its button uploads (no picture, no PDF) is refused in the dialog, which keeps
    // its inputs; nothing is sent.
    void unggahBukanFoto_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("foto") << false << "palsu.jpg"
                              << "Berkas bukan foto JPG, PNG atau WEBP.";
        QTest::newRow("pdf") << true << "palsu.pdf"
                             << "Berkas bukan PDF.";
    }
    void unggahBukanFoto()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, nama);
        QFETCH(QString, pesan);
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        const QString path = QDir(d.l.env.rumah.akar()).filePath(nama);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho bukan foto\n");
        // The file object lives until the end of the test, so it must be closed here; otherwise
        // the text might still sit in its buffer when the upload reads the file.
        f.close();
        d.tombol(pdf ? "tombolUnggahPdf" : "tombolUnggahFoto")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormUnggah>());
        if (pdf)
            dialog_kit::setNextFileName(path);
        else
            dialog_kit::setNextAnswer(path);
        d.l.formTerbuka<FormUnggah>()->keterangan()->setTeks(QStringLiteral("Nota"));
        d.klikPanel("tombolSimpan");
        auto* panel = dialog_kit::panelTerbuka().back();
        QTRY_COMPARE(panel->banner()->teks(), pesan);
        QCOMPARE(d.l.formTerbuka<FormUnggah>()->catatan(), QStringLiteral("Nota"));
        // No answer was set for this upload, and none is needed: the content is checked before a
        // request is made.
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("unggah-dokumen-aset")), 0);
    }

    void bukaDokumen()
    {
        Json det = detailOk();
        det["dokumen"][0]["url"] = "";
        Detail d;
        // The environment comes up before buka() because the document addresses below need the
        // running server's own address.
        QVERIFY(d.l.siap());
        d.l.env.server.setelPath(QStringLiteral("/files/nota.pdf"),
                                 Balasan::teks(QByteArrayLiteral("%PDF-1.4 nota"), "application/pdf"));
        det["dokumen"][0]["url"] = json::s(d.l.env.server.alamat(QStringLiteral("/files/nota.pdf")));
        // This file is not set on the server, since a .sh name must be turned down before any
        // request.
        det["dokumen"][1]["url"] = json::s(d.l.env.server.alamat(QStringLiteral("/files/skrip.sh")));
        QVERIFY(d.buka(baris("AST-1", "Laptop"), det));
        QTRY_VERIFY(d.siap());
        auto tiles = d.s()->findChildren<TileDaftar*>(QStringLiteral("kartuDokumen"));
        QCOMPARE(tiles.size(), 2);
        QString dibuka;
        // Stands in for the system's opener, so no outside program starts, and records the local
        // file it was given. Returning true reports that the file was opened.
        dokumen_lokal::setPembuka([&dibuka](const QUrl& u) {
            dibuka = u.toLocalFile();
            return true;
        });
        dialog_kit::setNextAnswer(0); // "Buka"
        tiles[0]->click();
        QTRY_VERIFY(!dibuka.isEmpty());
        // The local copy keeps the name from the address, so the opener sees the .pdf extension.
        QCOMPARE(QFileInfo(dibuka).fileName(), QStringLiteral("nota.pdf"));
        // A name outside the allowed types is not fetched and says so in red.
        d.l.env.server.lupakan();
        tiles[1]->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Gagal mengunduh dokumen")));
        // Holds only because the request log was emptied just before the click; the first
        // document's download would count otherwise.
        QCOMPARE(d.l.env.server.permintaan().size(), 0);
        // The opener writes into the local variable dibuka, so it must be taken out before this
        // function returns.
        dokumen_lokal::setPembuka({});
    }

    // muatLagi is the number of extra detail loads: 1 after a deletion, 0 after a refusal. A
    // refusal without a text gives plain "Gagal", and one with a text shows it as sent.
    void hapusDokumen_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<int>("muatLagi");
        QTest::newRow("ok") << Json{{"ok", true}} << "Dokumen dihapus" << 1;
        QTest::newRow("gagal") << Json{{"ok", false}} << "Gagal" << 0;
        QTest::newRow("gagal dengan error") << Json{{"ok", false}, {"error", "Terkunci"}} << "Terkunci" << 0;
    }
    void hapusDokumen()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        QFETCH(int, muatLagi);
        Detail d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.siap());
        d.l.env.server.setel(QStringLiteral("hapus-dokumen-aset"), Balasan::json(balasan));
        const int detailSebelum = d.l.env.server.jumlah(QStringLiteral("detail-aset"));
        // Deleting asks first, so the yes must be ready before the click.
        dialog_kit::setNextAnswer(true);
        // Takes the second button on purpose: the body must then carry id 32, which proves that
        // each button belongs to its own document.
        d.s()->findChildren<QToolButton*>(QStringLiteral("tombolHapusDokumen")).at(1)->click();
        QTRY_VERIFY(d.l.pesan().contains(pesan));
        QCOMPARE(d.l.bodyTerakhir(QStringLiteral("hapus-dokumen-aset")), QStringLiteral(R"({"id":32})"));
        QVERIFY(d.l.tenang());
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("detail-aset")), detailSebelum + muatLagi);
        // Saying no sends nothing.
        dialog_kit::setNextAnswer(false);
        // The button is looked up again and not kept from before, because the reload after a
        // successful deletion may have rebuilt the tiles. The count stays at the 1 request made
        // above.
        d.s()->findChildren<QToolButton*>(QStringLiteral("tombolHapusDokumen")).at(0)->click();
        QVERIFY(d.l.tenang());
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("hapus-dokumen-aset")), 1);
    }
};

// Creates the application object and runs the slots. The .moc include after it is needed because a
// class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestAsetDetail)
#include "test_aset_detail.moc"
