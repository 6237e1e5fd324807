// The toll-card screens: "/etoll" following the permission keys, the card lines, the failed load shown as its
// error, the card form (stored values sent back unchanged, the vehicle check, a refusal keeping the entries),
// the card history, and sorting an entry onto an active card.
#include "lingkungan_etoll.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"

#include <QCheckBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Holds the environment of one test and looks the route's content up on each call instead of
// keeping a pointer, because a change of the permission keys swaps the screen under "/etoll".
struct Layar {
    LingkunganEtoll l;

    // Opens the route first and grants the key afterwards, so the sorting screen is reached
    // through a change of permissions. True means only that the environment was set up: the swap
    // may still be pending, so callers wait for pilah() before using it.
    bool bukaKelola()
    {
        if (!l.siap())
            return false;
        l.buka(QStringLiteral("/etoll"));
        l.setIzin({QStringLiteral("ETOLL_ACCESS")});
        return true;
    }
    // Null both while there is no route and while the route shows another kind of screen, which
    // lets a test poll it with QTRY_VERIFY.
    EtollListScreen* pilah() const { return l.rute ? qobject_cast<EtollListScreen*>(l.rute->isi()) : nullptr; }
    EtollKartuScreen* milik() const { return l.rute ? qobject_cast<EtollKartuScreen*>(l.rute->isi()) : nullptr; }
};

// Gives null for a missing list page. Rows appear only after the server's answer, so a test waits
// for the highest index it needs before it dereferences any row.
QWidget* kartuKe(HalamanDaftar* h, int i)
{
    return h ? h->daftar()->widgetBaris(i) : nullptr;
}

} // namespace

class TestEtollKartu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    // Before the profile has come the keys are empty: own cards; the sorting screen once "ETOLL_ACCESS" arrives,
    // and back when it goes.
    void ruteMengikutiIzin()
    {
        Layar d;
        QVERIFY(d.l.siap());
        // No keys are set before this, which is the state of a profile that has not arrived.
        d.l.buka(QStringLiteral("/etoll"));
        QTRY_VERIFY(d.milik());
        QVERIFY(!d.milik()->kelola());
        QTRY_COMPARE(d.l.env.server.jumlah("daftar-etoll"), 1);
        // Needs no waiting, since the line above has already waited for the request of the own
        // cards: only one of the two lists may have been asked for.
        QCOMPARE(d.l.env.server.jumlah("daftar-perlu-dipilah-etoll"), 0);
        d.l.setIzin({QStringLiteral("ETOLL_ACCESS")});
        QTRY_VERIFY(d.pilah());
        QTRY_COMPARE(d.l.env.server.jumlah("daftar-perlu-dipilah-etoll"), 1);
        // Another key takes its place rather than an empty list, so it is the absence of
        // "ETOLL_ACCESS" that brings the own cards back.
        d.l.setIzin({QStringLiteral("MASUKAN_MENU")});
        QTRY_VERIFY(d.milik());
    }

    // A card stored active as 1 or "1" reads active, in the list and on its form (never switched off on save).
    void aktifTersimpanSebagaiAngka_data()
    {
        // The column is Json and not int or text, so that the number 1 and the text "1" reach the
        // card as two different stored values.
        QTest::addColumn<Json>("aktif");
        QTest::addColumn<bool>("harap");
        QTest::newRow("1") << Json(1) << true;
        QTest::newRow("\"1\"") << Json("1") << true;
        QTest::newRow("0") << Json(0) << false;
        QTest::newRow("\"0\"") << Json("0") << false;
    }
    void aktifTersimpanSebagaiAngka()
    {
        QFETCH(Json, aktif);
        QFETCH(bool, harap);
        Layar d;
        QVERIFY(d.l.siap());
        // Only the flag of this sample card is replaced; its other fields stay and serve as the
        // expected values after the save.
        Json kartu = LingkunganEtoll::kartuContoh().at(0);
        kartu["aktif"] = aktif;
        // The cards have to be in place before the route is opened, because opening it loads the
        // list.
        d.l.setelKartu(Json::array({kartu}));
        d.l.buka(QStringLiteral("/etoll/kelola"));
        QTRY_VERIFY(d.l.kelola && kartuKe(d.l.kelola->halaman(), 0));
        // Joining the texts allows a search for part of a label, where QStringList::contains would
        // want the whole text. "· Aktif" cannot match inside "· Nonaktif", since there an N
        // follows the dot and the space.
        const QString baris = tes_etoll::teks(kartuKe(d.l.kelola->halaman(), 0)).join(QLatin1Char('|'));
        QVERIFY2(baris.contains(harap ? QStringLiteral("· Aktif") : QStringLiteral("· Nonaktif")), qPrintable(baris));
        kartuKe(d.l.kelola->halaman(), 0)->findChild<QPushButton*>(QStringLiteral("tombolUbahKartu"))->click();
        QTRY_VERIFY(d.l.formTerbuka<FormKartu>());
        QCOMPARE(d.l.formTerbuka<FormKartu>()->aktif()->isChecked(), harap);
        // Saved untouched, the flag goes back as the bool the form names, with the card's stored values.
        d.l.env.server.setel("ubah-etoll", Balasan::json(tes_etoll::ok()));
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Tersimpan")));
        const Json form = json::objek(d.l.body("ubah-etoll"), "form");
        // The default Json() is null, so a form that leaves the flag out fails here as well as one
        // that sends the wrong value.
        QCOMPARE(form.value("aktif", Json()), Json(harap));
        QCOMPARE(form.value("kode", Json()), kartu.value("kode", Json()));
        QCOMPARE(form.value("jenisKartu", Json()), kartu.value("jenisKartu", Json()));
    }

    void kartuMilik()
    {
        Layar d;
        QVERIFY(d.l.siap());
        d.l.buka(QStringLiteral("/etoll"));
        QTRY_VERIFY(d.milik());
        auto* h = d.milik()->halaman();
        // Index 2 is the third card, so once it is there the two before it can be read without
        // further waiting.
        QTRY_VERIFY(kartuKe(h, 2));
        const QStringList satu = tes_etoll::teks(kartuKe(h, 0));
        // Each entry must equal the whole text of one label, as the list is searched for equal
        // elements. The conversion from UTF-8 is needed for the "·" in the narrow literals.
        for (const char* t : {"Innova B 1234", "Mandiri e-Money: 6032001 · Aktif", "Pemegang: Budi", "Rp487.500"})
            QVERIFY2(satu.contains(QString::fromUtf8(t)), t);
        // An unknown kind reads "Kartu", a missing balance Rp0.
        const QStringList dua = tes_etoll::teks(kartuKe(h, 1));
        QVERIFY(dua.contains(QStringLiteral("Kartu: - · Nonaktif")));
        QVERIFY(dua.contains(QStringLiteral("Rp0")));
        // The texts are joined so that "Pemegang" is ruled out even as part of a longer label: a
        // card without a holder leaves the line out altogether.
        QVERIFY(!tes_etoll::teks(kartuKe(h, 2)).join('|').contains(QStringLiteral("Pemegang")));
        // No adding or editing among one's own cards.
        QVERIFY(!kartuKe(h, 0)->findChild<QPushButton*>(QStringLiteral("tombolUbahKartu")));
        // Searched from the screen and not from a card, as the button for a new card would stand
        // outside the rows.
        QVERIFY(!d.milik()->findChild<QPushButton*>(QStringLiteral("tombolTambahKartu")));
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("etoll_kartu_saya"));
    }

    // A failed load says so, on the own-cards screen too, and never only "Belum ada kartu e-Toll.".
    void gagalMuatTerlihat()
    {
        Layar d;
        QVERIFY(d.l.siap());
        // Set before the route opens, so the very first load fails and no earlier rows can hide
        // the error.
        d.l.env.server.setel("daftar-etoll", Balasan::json({{"ok", false}, {"error", "Server sibuk"}}));
        d.l.buka(QStringLiteral("/etoll"));
        QTRY_VERIFY(d.milik());
        auto* banner = d.milik()->findChild<ErrorBanner*>();
        QVERIFY(banner);
        QTRY_COMPARE(banner->teks(), QStringLiteral("Server sibuk"));
        // In Qt a widget is visible only when its parents are too, so this also fails if the
        // banner holds the text inside a hidden part.
        QVERIFY(banner->isVisible());
    }

    void ubahKartu_data()
    {
        // The row index counts from 0 while the card codes start at 1: row 1 is the card with kode
        // 2.
        QTest::addColumn<int>("baris");
        QTest::addColumn<Json>("form");
        // Stored kind and holder that the options lack go back as they were; "-" as number starts empty.
        QTest::newRow("pemegang dan jenis di luar pilihan")
            << 1 << Json{{"kode", 2},      {"kendaraan", "Xpander B 2456"}, {"noKartu", ""},
                         {"aktif", false}, {"jenisKartu", "LAMA"},          {"pemegangUserId", "U-99"}};
        QTest::newRow("kartu biasa") << 0
                                     << Json{
                                            {"kode", 1},     {"kendaraan", "Innova B 1234"}, {"noKartu", "6032001"},
                                            {"aktif", true}, {"jenisKartu", "MANDIRI"},      {"pemegangUserId", "U-2"}};
    }
    // Saving an untouched card sends what it holds, and the lists are reloaded.
    void ubahKartu()
    {
        QFETCH(int, baris);
        QFETCH(Json, form);
        Layar d;
        QVERIFY(d.l.siap());
        d.l.env.server.setel("ubah-etoll", Balasan::json(tes_etoll::ok()));
        d.l.buka(QStringLiteral("/etoll/kelola"));
        QTRY_VERIFY(d.l.kelola && kartuKe(d.l.kelola->halaman(), baris));
        kartuKe(d.l.kelola->halaman(), baris)->findChild<QPushButton*>(QStringLiteral("tombolUbahKartu"))->click();
        QTRY_VERIFY(d.l.formTerbuka<FormKartu>());
        auto* f = d.l.formTerbuka<FormKartu>();
        // The active switch exists for a stored card; tambahKartu checks that a new one has none.
        QVERIFY(f->aktif());
        QCOMPARE(f->noKartu()->teks(), json::teks(form, "noKartu"));
        // Taken just before the save, so that the loads made while opening do not count. The check
        // at the end asks for one more load exactly, and does not wait for it after the message.
        const int muat = d.l.env.server.jumlah("daftar-perlu-dipilah-etoll");
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Tersimpan")));
        // The whole body is compared, so a key too many fails like a key missing. The outer
        // parentheses keep the macro from splitting the braces at their commas.
        QCOMPARE(d.l.body("ubah-etoll"), (Json{{"form", form}}));
        QCOMPARE(d.l.env.server.jumlah("daftar-perlu-dipilah-etoll"), muat + 1);
    }

    // A blank vehicle is refused in the form and nothing is sent; a refusal of the server keeps every entry;
    // a new card has no active switch and sends no aktif.
    void tambahKartu()
    {
        Layar d;
        QVERIFY(d.l.siap());
        // The refusal has a wording of its own, which tells it apart from the error the form
        // raises by itself.
        d.l.env.server.setel("tambah-etoll", Balasan::json({{"ok", false}, {"error", "Nomor kartu sudah ada"}}));
        d.l.buka(QStringLiteral("/etoll/kelola"));
        QTRY_VERIFY(d.l.kelola && kartuKe(d.l.kelola->halaman(), 0));
        d.l.kelola->findChild<QPushButton*>(QStringLiteral("tombolTambahKartu"))->click();
        QTRY_VERIFY(d.l.formTerbuka<FormKartu>());
        auto* f = d.l.formTerbuka<FormKartu>();
        QVERIFY(!f->aktif());
        f->kendaraan()->setTeks(QStringLiteral("   "));
        // The inner space must survive: the number is expected as "6032 99" in the field after the
        // refusal and in the body sent.
        f->noKartu()->setTeks(QStringLiteral("6032 99"));
        f->pemegang()->pilih(QStringLiteral("3"));
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(d.l.galatPanel(), QStringLiteral("Nama kendaraan wajib diisi"));
        QCOMPARE(d.l.env.server.jumlah("tambah-etoll"), 0);
        // The blanks around the name are cut in the body, which holds "Avanza".
        f->kendaraan()->setTeks(QStringLiteral(" Avanza "));
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        // The panel can still show the previous error until the answer arrives, so this waits for
        // the new text.
        QTRY_COMPARE(d.l.galatPanel(), QStringLiteral("Nomor kartu sudah ada"));
        // The same pointer proves that the form stayed open, rather than being closed and built
        // again with its values copied.
        QCOMPARE(d.l.formTerbuka<FormKartu>(), f);
        QCOMPARE(f->noKartu()->teks(), QStringLiteral("6032 99"));
        // A kind that was never chosen goes out as an empty text, not as a missing key, and there
        // is no kode because the card does not exist yet.
        QCOMPARE(
            d.l.body("tambah-etoll"),
            (Json{{"form",
                   {{"kendaraan", "Avanza"}, {"noKartu", "6032 99"}, {"jenisKartu", ""}, {"pemegangUserId", "3"}}}}));
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("etoll_form_kartu"));
    }

    void riwayat()
    {
        Layar d;
        QVERIFY(d.l.siap());
        // The refusal carries no error text, so the message has to be the screen's own fallback.
        d.l.env.server.setel("rincian-etoll", Balasan::json({{"ok", false}}));
        d.l.buka(QStringLiteral("/etoll/kelola"));
        QTRY_VERIFY(d.l.kelola && kartuKe(d.l.kelola->halaman(), 0));
        // Used for both clicks, so the card's widget has to outlive the failed attempt.
        auto* tombol = kartuKe(d.l.kelola->halaman(), 0)->findChild<QPushButton*>(QStringLiteral("tombolRiwayatKartu"));
        tombol->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Gagal memuat rincian")));
        // Checked after the message, when the failure has been dealt with: no empty history panel
        // may be left open.
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        d.l.env.server.setel(
            "rincian-etoll",
            Balasan::json(tes_etoll::ok(
                {{"data", Json::array({Json{{"tipe", "TOP UP"}, {"tanggal", "2026-12-12"}, {"nominal", 300000}}})}})));
        tombol->click();
        QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
        const QStringList t = tes_etoll::teks(dialog_kit::panelTerbuka().back());
        QVERIFY(t.contains(QStringLiteral("Riwayat, Innova B 1234")));
        QVERIFY(t.contains(QStringLiteral("TOP UP")));
        QVERIFY(t.contains(QStringLiteral("- · 2026-12-12")));
        QVERIFY(t.contains(QStringLiteral("Rp300.000")));
        // The code goes out as the text "1", whereas the card form in ubahKartu sends it as the
        // number 1.
        QCOMPARE(d.l.body("rincian-etoll"), (Json{{"kode", "1"}}));
    }

    void pemilahan()
    {
        Layar d;
        QVERIFY(d.l.siap());
        // The second entry has only its id and kind, so every other part of its card shows a
        // fallback. The answer is set before bukaKelola, as the arriving key starts the load.
        d.l.env.server.setel("daftar-perlu-dipilah-etoll", Balasan::json(tes_etoll::ok({{"data", Json::parse(R"([
            {"idBaris": 41, "jenis": "TOP_UP", "keterangan": "Top up Innova", "noPC": "PC-31", "tanggal": "2026-12-12",
             "oleh": "Budi", "nominal": 300000},
            {"idBaris": 42, "jenis": "PEMAKAIAN"}])")}})));
        d.l.env.server.setel("pilah-etoll", Balasan::json(tes_etoll::ok()));
        QVERIFY(d.bukaKelola());
        QTRY_VERIFY(d.pilah() && kartuKe(d.pilah()->halaman(), 1));
        auto* h = d.pilah()->halaman();
        const QStringList satu = tes_etoll::teks(kartuKe(h, 0));
        for (const char* t :
             {"Top up Innova", "TOP UP", "No. PC: PC-31 · Tanggal: 2026-12-12 · Oleh: Budi", "Rp300.000"})
            QVERIFY2(satu.contains(QString::fromUtf8(t)), t);
        const QStringList dua = tes_etoll::teks(kartuKe(h, 1));
        for (const char* t : {"-", "PEMAKAIAN", "No. PC: - · Tanggal: - · Oleh: -", "Rp0"})
            QVERIFY2(dua.contains(QString::fromUtf8(t)), t);
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("etoll_pemilahan"));

        // Only active cards are offered, starting at the first of them.
        kartuKe(h, 1)->findChild<QPushButton*>(QStringLiteral("tombolPilah"))->click();
        QTRY_VERIFY(d.l.formTerbuka<KolomPilihan>());
        auto* pilihan = d.l.formTerbuka<KolomPilihan>();
        // The sample card with kode 2 is inactive, which leaves 1 and 3 to choose from.
        QCOMPARE(pilihan->opsi().size(), 2u);
        // Compared with a filled optional, so a field that starts with nothing chosen fails.
        QCOMPARE(pilihan->kode(), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(pilihan->nama(), QStringLiteral("Innova B 1234 (6032001)"));
        pilihan->pilih(QStringLiteral("3"));
        // Counted after the form has opened, so only a load of the cards caused by the save can
        // raise it.
        const int muat = d.l.env.server.jumlah("daftar-etoll");
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Berhasil dipilah")));
        // Both ids go out as text, although idBaris came as the number 42.
        QCOMPARE(d.l.body("pilah-etoll"), (Json{{"idBaris", "42"}, {"kodeEtoll", "3"}}));
        QVERIFY(d.l.env.server.jumlah("daftar-etoll") > muat);
    }

    void pemilahanTanpaKartuAktif()
    {
        Layar d;
        QVERIFY(d.l.siap());
        // The text "true" does not count as active, unlike the 1 and "1" of
        // aktifTersimpanSebagaiAngka, so neither of these two cards can be offered.
        d.l.setelKartu(Json::array({Json{{"kode", 2}, {"kendaraan", "X"}, {"aktif", false}},
                                    Json{{"kode", 3}, {"kendaraan", "Y"}, {"aktif", "true"}}}));
        d.l.env.server.setel("daftar-perlu-dipilah-etoll",
                             Balasan::json(tes_etoll::ok({{"data", Json::array({Json{{"idBaris", 41}}})}})));
        QVERIFY(d.bukaKelola());
        QTRY_VERIFY(d.pilah() && kartuKe(d.pilah()->halaman(), 0));
        kartuKe(d.pilah()->halaman(), 0)->findChild<QPushButton*>(QStringLiteral("tombolPilah"))->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Belum ada kartu e-Toll aktif, tambahkan lewat web dulu")));
        // The message replaces the form: no panel with an empty choice is opened.
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    }

    // The manage list opened over the sorting screen.
    void kelolaDariPemilahan()
    {
        Layar d;
        QVERIFY(d.bukaKelola());
        QTRY_VERIFY(d.pilah());
        d.pilah()->findChild<QToolButton*>(QStringLiteral("tombolKelolaKartu"))->click();
        QTRY_VERIFY(d.l.kelola);
        // The entry is a push, so the list was put on top of the sorting screen and not in its
        // place.
        QCOMPARE(d.l.nav->riwayat.back(), QStringLiteral("push /etoll/kelola"));
        // The same class also shows one's own cards, where ruteMengikutiIzin expects this to be
        // false.
        QVERIFY(d.l.kelola->kelola());
    }
};

// The .moc file is included below because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_MAIN(TestEtollKartu)
#include "test_etoll_kartu.moc"
