// The decision dialogs of the approval inbox: the rejection reason of every kind, and the approvals of a
// request (per-item amounts, fund source, category), a fund request (transferrer) and a pot (fund source);
// rupiah typed with thousands dots, and what stays in a dialog when its decision fails.
#include "features/approval/approval_dialog.h"
#include "lingkungan_approval.h"

#include <QComboBox>
#include <QtTest>

using namespace std::chrono_literals;
using tes_approval::Layar;
using tes_approval::parse;

// QTest keeps data-table cells in QVariant, so the enum must be known to the meta-type system
// before addColumn and QFETCH can carry it. The macro has to stay at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(JenisApproval)

namespace {

// Opens a card's dialog and answers the panel.
dialog_kit::Panel* buka(Layar& l, JenisApproval jenis, const char* tombol)
{
    // A card that is not on screen gives null, so the caller's QVERIFY(p) ends the test before the
    // panel is used.
    if (!l.kartu(jenis))
        return nullptr;
    QTest::mouseClick(l.tombol(jenis, tombol), Qt::LeftButton);
    // The panel is read straight after the click, with no waiting, which suits dialogs that open
    // within the click. Approving a pot fetches its fund sources first, so approvePot clicks by
    // itself and polls for the panel.
    return Layar::panel();
}

} // namespace

// Each test builds its own Layar, scripts whatever replies it needs before buka(), then waits for
// the load and for the card before touching a button. Posted bodies are compared as exact text, so
// key order and number format (150000.0, not 150000) are part of what is checked.
class TestApprovalDialog : public QObject {
    Q_OBJECT
private slots:
    // Every kind is rejected with a trimmed reason through its own action; a blank reason posts nothing and
    // keeps the dialog open with what was typed.
    void tolak_data()
    {
        // The kind selects the card, "aksi" names the action that must receive the post, and
        // "body" is the exact JSON expected there.
        QTest::addColumn<JenisApproval>("jenis");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        using J = JenisApproval;
        QTest::newRow("request") << J::Request << "reject-request"
                                 << R"({"noRQ":"RQ-1","alasan":"Tidak sesuai anggaran","idData":"RQ-1",)"
                                    R"("keputusan":"tolak","statusAwal":"Waiting Approval"})";
        QTest::newRow("po") << J::Po << "reject-po"
                            << R"({"noPo":"PO-1","alasan":"Tidak sesuai anggaran"})";
        // The reason goes inside a nested "form" object as "catatan" here, unlike the flat
        // "alasan" of most kinds.
        QTest::newRow("pnl") << J::Pnl << "tolak-pnl"
                             << R"({"noPnl":"PNL-1","form":{"catatan":"Tidak sesuai anggaran"}})";
        QTest::newRow("permintaan") << J::Permintaan << "reject-permintaan-dana"
                                    << R"({"no":"PD-1","alasan":"Tidak sesuai anggaran"})";
        QTest::newRow("pot") << J::Pot << "reject-pot"
                             << R"({"noPC":"PC-1","alasan":"Tidak sesuai anggaran"})";
        // This kind has no reject action of its own: a rejection goes to the approve action with
        // "setuju" false. The id is expected as a string, "17", not as a number.
        QTest::newRow("pelepasan") << J::Pelepasan << "approve-pelepasan"
                                   << R"({"idPelepasan":"17","setuju":false,"catatan":"Tidak sesuai anggaran"})";
        QTest::newRow("bukti") << J::BuktiInvoice << "tolak-bukti-pembayaran"
                               << R"({"noInvoice":"INV-1","alasan":"Tidak sesuai anggaran"})";
    }
    void tolak()
    {
        QFETCH(JenisApproval, jenis);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        Layar l;
        QVERIFY(l.siap());
        l.setelAksi(aksi, tes_approval::okSaja());
        l.buka();
        QTRY_VERIFY(l.dimuat());
        QTRY_VERIFY(l.kartu(jenis));
        dialog_kit::Panel* p = buka(l, jenis, "tombolTolak");
        QVERIFY(p);
        // The title says which document is being rejected.
        const Json dikirim = Json::parse(body.toStdString());
        // The document number is taken from the expected body, so the table needs no extra column:
        // the "po" row holds "noPo":"PO-1", which makes the title "Alasan Penolakan PO-1".
        QString nomor;
        // Each row's body holds exactly one of these keys, so their order does not matter. A new
        // kind whose number sits under another key must be added here, or the expected title ends
        // without a number.
        for (const char* kunci : {"noRQ", "noPo", "noPnl", "no", "noPC", "idPelepasan", "noInvoice"})
            if (dikirim.contains(kunci))
                nomor = QString::fromStdString(dikirim.at(kunci).get<std::string>());
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Alasan Penolakan ") + nomor);
        QCOMPARE(p->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->text(), QStringLiteral("Tolak"));
        auto* alasan = p->findChild<KolomTeks*>(QStringLiteral("kolomAlasan"));
        // Focus may arrive only once events are processed, so it is polled rather than compared at
        // once.
        QTRY_VERIFY(alasan->editor()->hasFocus());

        // Spaces rather than an empty text: this shows that the reason is trimmed before it is
        // checked for being blank.
        Layar::ketik(alasan, QStringLiteral("   "));
        Layar::simpan();
        QTRY_VERIFY(!p->banner()->kosong());
        QCOMPARE(p->banner()->teks(), QStringLiteral("Alasan penolakan wajib diisi"));
        QVERIFY(!p->tertutup());
        // The banner has already appeared by now, so the blank attempt has been handled and a
        // count of 0 means it was stopped before the server.
        QCOMPARE(l.l.env.server.jumlah(aksi), 0);

        Layar::ketik(alasan, QStringLiteral("  Tidak sesuai anggaran  "));
        Layar::simpan();
        // Comparing the whole list also proves that the blank attempt before this one left no
        // message behind.
        QTRY_COMPARE(l.pesan(), QStringList{QStringLiteral("Berhasil")});
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(l.body(aksi), body);
    }

    // "Batal" posts nothing and says nothing.
    void tolakDibatalkan()
    {
        Layar l;
        QVERIFY(l.siap());
        l.buka();
        QTRY_VERIFY(l.dimuat());
        QTRY_VERIFY(l.kartu(JenisApproval::Po));
        dialog_kit::Panel* p = buka(l, JenisApproval::Po, "tombolTolak");
        QVERIFY(p);
        // A reason is filled in first, so that cancelling is tested with something that could have
        // been posted.
        Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomAlasan")), QStringLiteral("x"));
        QPushButton* batal = nullptr;
        for (QPushButton* b : p->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Batal"))
                batal = b;
        QTest::mouseClick(batal, Qt::LeftButton);
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        // Cancelling must also give the card its buttons back, since they are off while a dialog
        // is open.
        QVERIFY(l.tombol(JenisApproval::Po, "tombolTolak")->isEnabled());
        QCOMPARE(l.l.env.server.jumlah(QStringLiteral("reject-po")), 0);
        QVERIFY(l.pesan().isEmpty());
    }

    // The request dialog: one rupiah field per item, labelled with the requested amount; what is typed with
    // thousands dots is whole rupiah; a cleared field is 0; the approved amount is the items' sum; fund source
    // and category go trimmed.
    void approveRequest_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QStringList>("ketik"); // per amount field, in order; a null text leaves it untouched
        QTest::addColumn<QString>("sumberDana");
        QTest::addColumn<QString>("body");
        const Json denganItem = tes_approval::contoh(JenisApproval::Request);
        // The typed dots are grouping only: 100.000 and 50.000 become 100000.0 and 50000.0 under
        // item ids 11 and 12, and "jumlahDisetujui" is their sum, 150000.0. The spaces around JEB
        // are gone from the body.
        QTest::newRow("dua item, diketik dengan titik")
            << denganItem << QStringList{"100.000", "50.000"} << "  JEB  "
            << R"({"noRQ":"RQ-1","jumlahDisetujui":150000.0,"sumberDana":"JEB","kodeKategori":"OP-TOL","subList":[],)"
               R"("judulTraining":"Ahli K3","itemDisetujui":{"11":100000.0,"12":50000.0},"idData":"RQ-1",)"
               R"("keputusan":"setuju","statusAwal":"Waiting Approval"})";
        // The empty text and the null QString() differ here: "" clears the first field, which
        // posts 0.0, while null skips the second, which keeps its 500000.4. The sum is therefore
        // 500000.4, cents included.
        QTest::newRow("item dikosongkan")
            << denganItem << QStringList{"", QString()} << ""
            << R"({"noRQ":"RQ-1","jumlahDisetujui":500000.4,"sumberDana":"","kodeKategori":"OP-TOL","subList":[],)"
               R"("judulTraining":"Ahli K3","itemDisetujui":{"11":0.0,"12":500000.4},"idData":"RQ-1",)"
               R"("keputusan":"setuju","statusAwal":"Waiting Approval"})";
        // With no "items" key there is a single amount field, and the body has no "itemDisetujui"
        // at all. The row also lacks a category and a title, which go out as empty strings. The
        // typed 1500000 replaces the requested 2500000.
        QTest::newRow("tanpa item")
            << parse(R"({"no":"RQ-2","jenis":"BELI","diminta":2500000})") << QStringList{"1.500.000"} << "KTR"
            << R"({"noRQ":"RQ-2","jumlahDisetujui":1500000.0,"sumberDana":"KTR","kodeKategori":"","subList":[],)"
               R"("judulTraining":"","idData":"RQ-2","keputusan":"setuju","statusAwal":"Waiting Approval"})";
        // An empty "items" array must behave like a missing one. The untouched field posts the
        // requested amount, 85000.0.
        QTest::newRow("tanpa item, tidak diubah")
            << parse(R"({"no":"RQ-3","jenis":"BAYAR","diminta":85000,"items":[]})") << QStringList{QString()} << "KTR"
            << R"({"noRQ":"RQ-3","jumlahDisetujui":85000.0,"sumberDana":"KTR","kodeKategori":"","subList":[],)"
               R"("judulTraining":"","idData":"RQ-3","keputusan":"setuju","statusAwal":"Waiting Approval"})";
    }
    void approveRequest()
    {
        QFETCH(Json, baris);
        QFETCH(QStringList, ketik);
        QFETCH(QString, sumberDana);
        QFETCH(QString, body);
        Layar l;
        QVERIFY(l.siap());
        l.setel(JenisApproval::Request, Json::array({baris}));
        l.setelAksi(QStringLiteral("approve-request"), tes_approval::okSaja());
        l.buka();
        QTRY_VERIFY(l.dimuat());
        QTRY_VERIFY(l.kartu(JenisApproval::Request));
        dialog_kit::Panel* p = buka(l, JenisApproval::Request, "tombolSetujui");
        QVERIFY(p);
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Setujui ") + json::teks(baris, "no"));
        const QList<KolomRupiah*> kolom = p->findChildren<KolomRupiah*>();
        // The number of fields is checked before any is indexed. It also ties each entry of
        // "ketik" to one field: two for the sample with items, one without.
        QCOMPARE(kolom.size(), ketik.size());
        if (!json::larik(baris, "items").empty()) {
            // Labels show whole rupiah only: the second item reads Rp500.000 although its field
            // holds 500.000,4.
            QCOMPARE(kolom[0]->label(), QStringLiteral("Tenda (diminta Rp1.000.000)"));
            QCOMPARE(kolom[1]->label(), QStringLiteral("Kursi (diminta Rp500.000)"));
            // The amount asked for, its cents included, until the approver types another.
            QCOMPARE(kolom[1]->teks(), QStringLiteral("500.000,4"));
        } else {
            QCOMPARE(kolom[0]->label(), QStringLiteral("Jumlah Disetujui"));
        }
        // Entries are matched to fields by position, so this relies on findChildren returning the
        // fields in item order, which the label checks above confirm for the rows with items.
        for (int i = 0; i < ketik.size(); ++i)
            if (!ketik.at(i).isNull())
                Layar::ketik(kolom[i], ketik.at(i));
        Layar::ketik(p->findChild<KolomTeks*>(QStringLiteral("kolomSumberDana")), sumberDana);
        Layar::simpan();
        QTRY_COMPARE(l.pesan(), QStringList{QStringLiteral("Berhasil")});
        QCOMPARE(l.body(QStringLiteral("approve-request")), body);
    }

    // Items without their own ids cannot be told apart: the dialog says so and posts nothing.
    void approveRequestItemTanpaId()
    {
        Layar l;
        QVERIFY(l.siap());
        // Approved amounts are posted in "itemDisetujui" keyed by item id, and neither of these
        // items has an "id" to serve as key.
        l.setel(JenisApproval::Request,
                Json::array({parse(R"({"no":"RQ-5","jenis":"BAYAR","items":[{"keterangan":"A","nominal":1},
                                                                          {"keterangan":"B","nominal":2}]})")}));
        l.buka();
        QTRY_VERIFY(l.dimuat());
        QTRY_VERIFY(l.kartu(JenisApproval::Request));
        dialog_kit::Panel* p = buka(l, JenisApproval::Request, "tombolSetujui");
        QVERIFY(p);
        Layar::simpan();
        QTRY_VERIFY(!p->banner()->kosong());
        QVERIFY(!p->tertutup());
        QCOMPARE(l.l.env.server.jumlah(QStringLiteral("approve-request")), 0);
    }

    // A refused decision keeps the dialog open with everything typed, the server's text in it; the card's
    // buttons stay off until the dialog is done.
    void gagalTetapTerbuka()
    {
        Layar l;
        QVERIFY(l.siap());
        // The reply is a well-formed refusal, so the text in "error" is what the banner must show.
        l.setelAksi(QStringLiteral("approve-permintaan-dana"),
                    parse(R"({"ok":false,"error":"Saldo kas tidak cukup"})"));
        l.buka();
        QTRY_VERIFY(l.dimuat());
        QTRY_VERIFY(l.kartu(JenisApproval::Permintaan));
        dialog_kit::Panel* p = buka(l, JenisApproval::Permintaan, "tombolSetujui");
        QVERIFY(p);
        QVERIFY(!l.tombol(JenisApproval::Permintaan, "tombolSetujui")->isEnabled());
        auto* jumlah = p->findChild<KolomRupiah*>(QStringLiteral("kolomJumlahDisetujui"));
        Layar::ketik(jumlah, QStringLiteral("1.250.000"));
        Layar::simpan();
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Saldo kas tidak cukup"));
        QVERIFY(!p->tertutup());
        QCOMPARE(jumlah->nilai(), std::optional<qint64>(1250000));
        // The post did reach the server with the typed amount, so the refusal came from the reply
        // and not from a check in the dialog.
        QCOMPARE(l.body(QStringLiteral("approve-permintaan-dana")),
                 QStringLiteral(R"({"no":"PD-1","jumlahDisetujui":1250000.0,"pemilikTransfer":""})"));
        // Still the single load made on opening: a refused decision must not reload the inbox.
        QCOMPARE(l.jumlahMuat(), 1);
        // The panel is closed by hand with a false result, which ends the dialog and lets the
        // card's buttons come back on.
        p->tutup(QVariant(false));
        QTRY_VERIFY(l.tombol(JenisApproval::Permintaan, "tombolSetujui")->isEnabled());
    }

    // The fund-request dialog offers three transferrers, "Saya sendiri" first and chosen.
    void approvePermintaan_data()
    {
        // An index into the combo box, where -1 means the selection is left as it opened.
        QTest::addColumn<int>("pilihan");
        QTest::addColumn<QString>("kode");
        // The preselected "Saya sendiri" is posted as an empty "pemilikTransfer", not as its
        // label.
        QTest::newRow("tidak diubah") << -1 << "";
        QTest::newRow("WUN") << 1 << "WUN";
        QTest::newRow("JEB") << 2 << "JEB";
    }
    void approvePermintaan()
    {
        QFETCH(int, pilihan);
        QFETCH(QString, kode);
        Layar l;
        QVERIFY(l.siap());
        l.setelAksi(QStringLiteral("approve-permintaan-dana"), tes_approval::okSaja());
        l.buka();
        QTRY_VERIFY(l.dimuat());
        QTRY_VERIFY(l.kartu(JenisApproval::Permintaan));
        dialog_kit::Panel* p = buka(l, JenisApproval::Permintaan, "tombolSetujui");
        QVERIFY(p);
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Setujui PD-1"));
        auto* combo = p->findChild<KolomPilihan*>(QStringLiteral("pilihPemilikTransfer"))->comboBox();
        QStringList opsi;
        for (int i = 0; i < combo->count(); ++i)
            opsi << combo->itemText(i);
        // The labels carry a role in brackets, but only the code is posted: "WUN (Direktur Ops)"
        // goes out as "WUN".
        QCOMPARE(opsi, (QStringList{"Saya sendiri", "WUN (Direktur Ops)", "JEB (Pemeriksa)"}));
        QCOMPARE(combo->currentIndex(), 0);
        if (pilihan >= 0)
            combo->setCurrentIndex(pilihan);
        Layar::simpan();
        QTRY_COMPARE(l.pesan(), QStringList{QStringLiteral("Berhasil")});
        // The amount field is never touched here, so 1875000.0 is the value the dialog opened
        // with. %1 takes the row's code.
        QCOMPARE(l.body(QStringLiteral("approve-permintaan-dana")),
                 QStringLiteral(R"({"no":"PD-1","jumlahDisetujui":1875000.0,"pemilikTransfer":"%1"})").arg(kode));
    }

    // The pot dialog opens after the fund sources came: the first preselected; a failed list leaves it empty,
    // says so, and approves with "sumberDana" "".
    void approvePot_data()
    {
        QTest::addColumn<Json>("sumber");
        QTest::addColumn<QStringList>("opsi");
        QTest::addColumn<bool>("pesanGagal");
        QTest::addColumn<QString>("body");
        // The list shows "nama" while the post carries "kode": with the first entry preselected,
        // "Dana WUN" is displayed and "WUN" is sent.
        QTest::newRow("daftar ada")
            << parse(R"({"ok":true,"data":[{"kode":"WUN","nama":"Dana WUN"},{"kode":"KTR","nama":"Kas Kantor"}]})")
            << QStringList{"Dana WUN", "Kas Kantor"} << false
            << R"({"noPC":"PC-1","jumlahDisetujui":2000000.0,"sumberDana":"WUN"})";
        QTest::newRow("daftar gagal") << parse(R"({"ok":false,"error":"x"})") << QStringList{} << true
                                      << R"({"noPC":"PC-1","jumlahDisetujui":2000000.0,"sumberDana":""})";
        // A successful reply without "data" counts as an empty list, not as a failure: no options
        // and no message, yet the approval still goes through.
        QTest::newRow("daftar tanpa data") << parse(R"({"ok":true})") << QStringList{} << false
                                           << R"({"noPC":"PC-1","jumlahDisetujui":2000000.0,"sumberDana":""})";
    }
    void approvePot()
    {
        QFETCH(Json, sumber);
        QFETCH(QStringList, opsi);
        QFETCH(bool, pesanGagal);
        QFETCH(QString, body);
        Layar l;
        QVERIFY(l.siap());
        // The delay keeps the fetch pending long enough for the second click below to land before
        // the dialog opens.
        l.setelAksi(QStringLiteral("daftar-sumber-dana"), sumber, 200ms);
        l.setelAksi(QStringLiteral("approve-pot"), tes_approval::okSaja());
        l.buka();
        QTRY_VERIFY(l.dimuat());
        QTRY_VERIFY(l.kartu(JenisApproval::Pot));
        QPushButton* setujui = l.tombol(JenisApproval::Pot, "tombolSetujui");
        QTest::mouseClick(setujui, Qt::LeftButton);
        // While the fund sources are fetched a second press opens nothing more.
        QVERIFY(!setujui->isEnabled());
        QTest::mouseClick(setujui, Qt::LeftButton);
        QTRY_VERIFY(Layar::panel());
        // One fetch for two clicks: the disabled button swallowed the second one.
        QCOMPARE(l.l.env.server.jumlah(QStringLiteral("daftar-sumber-dana")), 1);
        dialog_kit::Panel* p = Layar::panel();
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Setujui PC-1"));
        auto* pilih = p->findChild<KolomPilihan*>(QStringLiteral("pilihSumberDana"));
        QStringList ada;
        for (int i = 0; i < pilih->comboBox()->count(); ++i)
            ada << pilih->comboBox()->itemText(i);
        QCOMPARE(ada, opsi);
        QCOMPARE(pilih->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) != nullptr, true);
        bool adaPesan = false;
        // The failure text counts only while its label is visible, so a hidden label holding the
        // same text does not pass for a message.
        for (QLabel* lb : pilih->findChildren<QLabel*>())
            adaPesan |= lb->isVisible() && lb->text() == QLatin1String("Daftar sumber dana tidak bisa dimuat");
        QCOMPARE(adaPesan, pesanGagal);
        Layar::ketik(p->findChild<KolomRupiah*>(QStringLiteral("kolomJumlahDisetujui")), QStringLiteral("2.000.000"));
        Layar::simpan();
        QTRY_COMPARE(l.pesan(), QStringList{QStringLiteral("Berhasil")});
        QCOMPARE(l.body(QStringLiteral("approve-pot")), body);
        // Exactly one approval is posted, even though the button was pressed twice.
        QCOMPARE(l.l.env.server.jumlah(QStringLiteral("approve-pot")), 1);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class defined in a .cpp file has its meta-object code generated into
// that file.
QTEST_MAIN(TestApprovalDialog)
#include "test_approval_dialog.moc"
