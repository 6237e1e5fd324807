// The automatic-journal map: the summary line, one drop-down per map row over the active accounts, saving a
// changed row, making and posting the automatic journals, and the error of a failed load.
#include "lingkungan_akuntansi.h"
#include "shared/widgets/daftar_kartu.h"

#include <QtTest>

using tes_akuntansi::gagal;
using tes_akuntansi::ok;

namespace {

// A map answer with three kinds of row: an active account, the inactive 5-9000, and a row with no
// account key at all. The tests address the rows by position, so their order matters.
Json peta()
{
    Json r = ok(Json::array({Json{{"kunci", "INVOICE_LUNAS"}, {"label", "Pelunasan invoice"}, {"kodeAkun", "1-1100"}},
                             Json{{"kunci", "BEBAN_LAIN"}, {"label", "Beban lain"}, {"kodeAkun", "5-9000"}},
                             Json{{"kunci", "PPH21"}, {"label", "PPh 21"}}}));
    // The start date and the two counts stand beside the list at the top of the answer and not
    // inside its data array.
    r["mulai"] = "2025-01-01";
    r["draft"] = 4;
    r["posted"] = 117;
    return r;
}

// Finds the drop-down of row i, or null while that row has no widget yet. Tests therefore wait for
// it before using it, and ask again after a reload because the cards are filled anew.
KolomPilihan* pilihan(JurnalOtomatisScreen* s, int i)
{
    QWidget* w = s->halaman()->daftar()->widgetBaris(i);
    return w ? w->findChild<KolomPilihan*>() : nullptr;
}

} // namespace

// Each test builds its own environment, so the request counts start at zero and the first load of
// the map counts as one.
class TestJurnalOtomatis : public QObject {
    Q_OBJECT
private:
    // Opens the screen and waits until its first drop-down is usable. It waits for at least one
    // row, so the map answer must be set beforehand and must not be a failure.
    static void buka(LingkunganAkuntansi& l)
    {
        l.nav->go(QStringLiteral("/akuntansi/jurnal-otomatis"));
        l.jendela->show();
        QTRY_VERIFY(l.otomatis && !l.otomatis->halaman()->memuat() && l.otomatis->halaman()->daftar()->jumlah() > 0);
        // Rows are counted before their cards need to exist, so the first card is waited for
        // separately.
        QTRY_VERIFY(pilihan(l.otomatis, 0));
    }

private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    void tampilan()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("daftar-peta-akun"), peta());
        buka(l);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("daftar-peta-akun")), QStringLiteral("{}"));
        QCOMPARE(l.bodyTerakhir(QStringLiteral("daftar-akun")), QStringLiteral("{}"));
        // The date, 4 and 117 come straight from peta(); the screen does not count anything
        // itself.
        QCOMPARE(l.otomatis->ringkasan()->text(),
                 QStringLiteral("Jurnal Draft dibuat sendiri dari transaksi mulai 2025-01-01. Saat ini 4 Draft, 117 "
                                "Posted. Koreksi akun lewat peta di bawah."));
        QCOMPARE(l.otomatis->halaman()->daftar()->jumlah(), 3);
        KolomPilihan* p0 = pilihan(l.otomatis, 0);
        QCOMPARE(p0->label(), QStringLiteral("Pelunasan invoice"));
        QCOMPARE(p0->kode(), std::optional<QString>(QStringLiteral("1-1100")));
        // The choices are the accounts not marked inactive.
        QCOMPARE(p0->opsi().size(), std::size_t(3));
        QCOMPARE(p0->opsi().front().nama, QStringLiteral("1-1000 Kas Kantor"));
        // A row mapped to an inactive account shows it for what it is; a row without one shows no choice.
        QTRY_VERIFY(pilihan(l.otomatis, 2));
        QCOMPARE(pilihan(l.otomatis, 1)->nama(), QStringLiteral("5-9000 Beban Lama (nonaktif)"));
        // The third row has no account key, which has to give no choice and not the first account
        // in the list.
        QCOMPARE(pilihan(l.otomatis, 2)->kode(), std::nullopt);
        // Filling the drop-downs also changes their selection, and that must not be taken for a
        // pick by the user and saved.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-peta-akun")), 0);
    }

    // Picking another account saves the row; picking the one it has sends nothing.
    void ubahBaris()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("daftar-peta-akun"), peta());
        l.setel(QStringLiteral("ubah-peta-akun"), Json{{"ok", true}});
        buka(l);
        QComboBox* c = pilihan(l.otomatis, 0)->comboBox();
        // Looked up by account code in the item data, so the test does not depend on the order of
        // the list. The first row already has 1-1100.
        c->setCurrentIndex(c->findData(QStringLiteral("1-1100")));
        // A count of zero proves something only once pending work is done; checked at once, it
        // could simply be too early.
        QVERIFY(l.tenang());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-peta-akun")), 0);
        c->setCurrentIndex(c->findData(QStringLiteral("1-1000")));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-peta-akun")), 1);
        // Only the changed row is sent, by its key and new code, and not the whole map.
        QCOMPARE(l.bodyTerakhir(QStringLiteral("ubah-peta-akun")),
                 QStringLiteral(R"({"kunci":"INVOICE_LUNAS","kodeAkun":"1-1000"})"));
        QTRY_VERIFY(l.pesan().contains(QStringLiteral("Peta disimpan. Klik \"Buat/perbarui\" untuk menerapkan.")));
        // A saved row loads the map again, which makes two loads with the one at opening. The
        // server still gives the same map, so the third row is without an account after it.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-peta-akun")), 2);
        // A row without an account takes any active one.
        QTRY_VERIFY(pilihan(l.otomatis, 2));
        // Fetched after the reload and not kept from before, since the reload fills the cards
        // again.
        QComboBox* c2 = pilihan(l.otomatis, 2)->comboBox();
        c2->setCurrentIndex(c2->findData(QStringLiteral("5-1000")));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-peta-akun")), 2);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("ubah-peta-akun")),
                 QStringLiteral(R"({"kunci":"PPH21","kodeAkun":"5-1000"})"));
    }

    // A reload that brings other rows fills the cards again: a card holds only its own row's choice (no stored
    // account of the row it showed before) and a pick changes the row it shows.
    void isiUlangBarisLain()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("daftar-peta-akun"), peta());
        l.setel(QStringLiteral("ubah-peta-akun"), Json{{"ok", true}});
        buka(l);
        QTRY_VERIFY(pilihan(l.otomatis, 2));
        // Remembers the card widgets before the reload, so that the test can show an old card
        // being used again for another row; without reuse there would be nothing to carry over.
        const QSet<QWidget*> awal{l.otomatis->halaman()->daftar()->widgetBaris(0),
                                  l.otomatis->halaman()->daftar()->widgetBaris(1),
                                  l.otomatis->halaman()->daftar()->widgetBaris(2)};
        Json dibalik = peta();
        Json& data = dibalik["data"];
        // data refers into dibalik, so the swaps change the answer itself. The order goes from
        // invoice, other cost, PPh 21 to PPh 21, other cost, invoice, and after the second swap to
        // PPh 21, invoice, other cost: no row stays in its place.
        std::swap(data[0], data[2]);
        std::swap(data[1], data[2]);
        l.setel(QStringLiteral("daftar-peta-akun"), dibalik);
        // Starts the reload through the page object; the wait for the new label below tells when
        // it has taken effect.
        QVERIFY(QMetaObject::invokeMethod(l.otomatis->halaman(), [&l] { l.otomatis->halaman()->muatUlang(); }));
        QTRY_VERIFY(pilihan(l.otomatis, 0) && pilihan(l.otomatis, 0)->label() == QStringLiteral("PPh 21"));
        QVERIFY(awal.contains(l.otomatis->halaman()->daftar()->widgetBaris(0)));
        QTRY_VERIFY(pilihan(l.otomatis, 1) && pilihan(l.otomatis, 2));
        QCOMPARE(pilihan(l.otomatis, 0)->kode(), std::nullopt);
        QCOMPARE(pilihan(l.otomatis, 1)->kode(), std::optional<QString>(QStringLiteral("1-1100")));
        QCOMPARE(pilihan(l.otomatis, 2)->nama(), QStringLiteral("5-9000 Beban Lama (nonaktif)"));
        // The third row is left out because it now holds the inactive account, which is not among
        // the active ones.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(pilihan(l.otomatis, i)->comboBox()->count(), 4); // the empty row and the three active accounts
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-peta-akun")), 0);
        // The first card showed the invoice row before. The pick must be sent under PPH21, so the
        // card may not keep the key it was first filled with.
        QComboBox* c = pilihan(l.otomatis, 0)->comboBox();
        c->setCurrentIndex(c->findData(QStringLiteral("1-1000")));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-peta-akun")), 1);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("ubah-peta-akun")),
                 QStringLiteral(R"({"kunci":"PPH21","kodeAkun":"1-1000"})"));
    }

    // A missing perluCek and a zero give the same text; only a number above zero, such as 2, adds
    // the sentence about reversing journals. A refusal without its own text falls back to "Gagal".
    void pesanSinkron_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("tanpa perlu cek") << Json{{"ok", true}, {"dibuat", 3}, {"diperbarui", 1}, {"dihapus", 0}}
                                         << "Dibuat 3, diperbarui 1, dihapus 0";
        QTest::newRow("perlu cek nol")
            << Json{{"ok", true}, {"dibuat", 3}, {"diperbarui", 1}, {"dihapus", 0}, {"perluCek", 0}}
            << "Dibuat 3, diperbarui 1, dihapus 0";
        QTest::newRow("perlu cek dua")
            << Json{{"ok", true}, {"dibuat", 3}, {"diperbarui", 1}, {"dihapus", 0}, {"perluCek", 2}}
            << "Dibuat 3, diperbarui 1, dihapus 0. 2 jurnal Posted perlu jurnal pembalik.";
        QTest::newRow("ditolak") << gagal("Peta belum lengkap") << "Peta belum lengkap";
        QTest::newRow("ditolak tanpa error") << gagal(nullptr) << "Gagal";
    }
    void pesanSinkron()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("daftar-peta-akun"), peta());
        l.setel(QStringLiteral("sinkron-jurnal-otomatis"), balasan);
        buka(l);
        l.otomatis->tombolSinkron()->click();
        // The request is counted first, so the body read next is the one this click sent.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("sinkron-jurnal-otomatis")), 1);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("sinkron-jurnal-otomatis")), QStringLiteral("{}"));
        QTRY_VERIFY(l.pesan().contains(pesan));
        // Reloaded whatever the answer.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-peta-akun")), 2);
    }

    // ya is the answer given to the confirmation. The cancelled row has no message to check, and
    // its server answer must never be asked for.
    void posting_data()
    {
        QTest::addColumn<bool>("ya");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("batal") << false << Json{{"ok", true}, {"diposting", 4}} << QString();
        QTest::newRow("posting") << true << Json{{"ok", true}, {"diposting", 4}} << "4 jurnal diposting";
        QTest::newRow("ditolak") << true << gagal("Ada jurnal tanpa akun") << "Ada jurnal tanpa akun";
    }
    void posting()
    {
        QFETCH(bool, ya);
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("daftar-peta-akun"), peta());
        l.setel(QStringLiteral("posting-jurnal-otomatis"), balasan);
        buka(l);
        // The answer has to be set before the click, because the click is what brings up the
        // question.
        dialog_kit::setNextAnswer(ya);
        l.otomatis->tombolPosting()->click();
        QVERIFY(l.tenang());
        // After a cancel nothing may happen: no posting, and no reload, so the map count stays at
        // the one load from opening.
        if (!ya) {
            QCOMPARE(l.env.server.jumlah(QStringLiteral("posting-jurnal-otomatis")), 0);
            QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-peta-akun")), 1);
            return;
        }
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("posting-jurnal-otomatis")), 1);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("posting-jurnal-otomatis")), QStringLiteral("{}"));
        QTRY_VERIFY(l.pesan().contains(pesan));
        // The refused case comes through here too, so the map is loaded again whether or not the
        // posting succeeded.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-peta-akun")), 2);
    }

    // A failed load shows its error with "-" and 0 in the summary; a reload that works clears it.
    void gagalLaluPulih()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("daftar-peta-akun"), gagal(nullptr));
        // Opened by hand and not through buka(), which would wait for rows that a failed load
        // never brings.
        l.nav->go(QStringLiteral("/akuntansi/jurnal-otomatis"));
        l.jendela->show();
        QTRY_VERIFY(l.otomatis && !l.otomatis->halaman()->memuat());
        auto* banner = l.otomatis->halaman()->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Gagal memuat"));
        QCOMPARE(
            l.otomatis->ringkasan()->text(),
            QStringLiteral("Jurnal Draft dibuat sendiri dari transaksi mulai -. Saat ini 0 Draft, 0 Posted. Koreksi "
                           "akun lewat peta di bawah."));
        QCOMPARE(l.otomatis->halaman()->daftar()->jumlah(), 0);
        l.setel(QStringLiteral("daftar-peta-akun"), peta());
        // The map now works while the account list fails, so the two answers are shown to be
        // handled apart.
        l.setel(QStringLiteral("daftar-akun"), gagal("Server sibuk"));
        // The load is awaited to its end, so the banner and the row count can be checked at once
        // without retrying.
        tes::tunggu(l.otomatis->_muat());
        QVERIFY(banner->kosong());
        QCOMPARE(l.otomatis->halaman()->daftar()->jumlah(), 3);
        // Without accounts the drop-downs offer nothing, and no error of their own is shown.
        QTRY_VERIFY(pilihan(l.otomatis, 0));
        // The rows still appear without the accounts; only their choices are missing.
        QVERIFY(pilihan(l.otomatis, 0)->opsi().empty());
    }
};

// This class gets a main of its own, so it runs as a program separate from the journal editor's
// tests.
QTEST_MAIN(TestJurnalOtomatis)
#include "test_jurnal_otomatis.moc"
