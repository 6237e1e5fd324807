// The notes block of document cards against the test server: what it shows, adding and deleting notes, and
// opening the document's discussion.
#include "core/layanan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"

#include "../pesan/navigator_uji.h"
#include "lingkungan_api.h"
#include "tunggu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

Q_DECLARE_METATYPE(Json)

namespace {

// One document with three notes that differ in bolehHapus: true, the text "true", and no key. Only
// the first may be deleted, so the delete button found in a block made from this belongs to note
// 9.
Json baris()
{
    return {{"no", "RQ-2024-0012"},
            {"ketOtomatis", "Menunggu persetujuan Direktur"},
            {"catatanDok",
             {{{"id", 9},
               {"isi", "Nota <b>asli</b> menyusul"},
               {"oleh", "Dewi"},
               {"waktu", "05/03 14:07"},
               {"bolehHapus", true}},
              {{"id", 10}, {"isi", "Sudah dicek"}, {"oleh", "Rudi"}, {"waktu", "06/03 08:00"}, {"bolehHapus", "true"}},
              {{"id", 11}, {"isi", "Ok"}, {"oleh", "Andi"}, {"waktu", "06/03 09:00"}}}},
            {"bolehDiskusi", true}};
}

} // namespace

// init() builds a fresh server, service and host window for each test and each data row, and
// blok() puts a block into that window. Tests then press its buttons or await its operations, and
// check three results: the request bodies the server received, the visible messages, and how often
// the block asked for a reload.
class TestKeteranganDok : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LingkunganApi> env;
    std::unique_ptr<Layanan> layanan;
    // Parent of the blocks and of the navigator, so resetting it deletes them all.
    std::unique_ptr<QWidget> host;
    // Owned by host, not by this pointer: it is valid only from init() until cleanup() resets the
    // host.
    NavigatorUji* nav = nullptr;
    // How often a block has called its reload callback since init().
    int muatUlang = 0;

    // Stands in for the card list's reload: it only counts. The block keeps its old contents
    // afterwards, so a test that wants new ones calls isi() itself.
    QCoro::Task<> catatMuatUlang()
    {
        ++muatUlang;
        co_return;
    }

    // Makes a block inside the host and shows it. The host owns the result; the callback captures
    // the test object, which outlives every block.
    KeteranganDok* blok(const QString& jenis, const QString& no, const Json& data)
    {
        auto* k = new KeteranganDok(
            *layanan, jenis, no, data, [this]() { return catatMuatUlang(); }, host.get());
        host->layout()->addWidget(k);
        host->show();
        return k;
    }

    // Texts only; tests that care about the colour read it from the message itself.
    QStringList teksBar()
    {
        QStringList t;
        for (const auto& b : MessageBarHost::dari(host.get())->terlihat())
            t << b.teks;
        return t;
    }

private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    // Runs before every data row, not just once per test function, so no request count, message or
    // reload count carries over.
    void init()
    {
        env = std::make_unique<LingkunganApi>();
        QVERIFY(env->siap());
        env->masuk();
        layanan = std::make_unique<Layanan>();
        env->isiLayanan(*layanan);
        host = std::make_unique<QWidget>();
        host->resize(520, 400);
        // The constructor installs the layout on the host, which is why no pointer is kept; blok()
        // reaches it through host->layout().
        new QVBoxLayout(host.get());
        nav = new NavigatorUji;
        nav->setParent(host.get());
        // Installed on the host, so a discussion opened from a widget in it ends up in this
        // navigator, where the test can read it.
        navigasi::pasang(host.get(), nav);
        muatUlang = 0;
        // An answer that an earlier row set but did not use must not answer a dialog of this one.
        dialog_kit::bersihkanJawaban();
    }
    // The order matters: the blocks in the host refer to the service, and the service was set up
    // from the environment, so each goes before what it depends on.
    void cleanup()
    {
        host.reset();
        layanan.reset();
        env.reset();
    }

    // Without a usable key, RQ, PO and PC refer to their own type and number, while INV, HUTANG
    // and FEE have no discussion. An array with two or more entries takes precedence for any type
    // listed here.
    void referensi_data()
    {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("diskusi"); // JSON text of the key, empty: absent
        QTest::addColumn<QString>("ref");     // "tipe|id", empty: none
        QTest::newRow("RQ bawaan") << "RQ"
                                   << ""
                                   << "RQ|RQ-1";
        QTest::newRow("PO bawaan") << "PO"
                                   << ""
                                   << "PO|RQ-1";
        QTest::newRow("INV tanpa diskusi") << "INV"
                                           << ""
                                           << "";
        QTest::newRow("HUTANG tanpa diskusi") << "HUTANG"
                                              << ""
                                              << "";
        QTest::newRow("FEE tanpa diskusi") << "FEE"
                                           << ""
                                           << "";
        // The id may be a number in the JSON: 77 comes out as the text "77".
        QTest::newRow("diskusi menang") << "RQ"
                                        << R"(["PD", 77])"
                                        << "PD|77";
        // The key gives INV a discussion it would not have by itself; the third entry is ignored.
        QTest::newRow("INV dengan diskusi") << "INV"
                                            << R"(["INV", "INV/2024/001", "x"])"
                                            << "INV|INV/2024/001";
        // A null counts as an absent key, so the type's own reference applies.
        QTest::newRow("diskusi null") << "PC"
                                      << "null"
                                      << "PC|RQ-1";
        // Too short an array is not treated like an absent key: even RQ gets no reference, with no
        // fall back to "RQ|RQ-1".
        QTest::newRow("diskusi satu butir") << "RQ"
                                            << R"(["RQ"])"
                                            << "";
        QTest::newRow("diskusi kosong") << "INV"
                                        << "[]"
                                        << "";
    }
    void referensi()
    {
        QFETCH(QString, jenis);
        QFETCH(QString, diskusi);
        QFETCH(QString, ref);
        Json data = Json::object();
        // An empty column leaves the key out altogether, which is a different case from the JSON
        // null row.
        if (!diskusi.isEmpty())
            data["diskusi"] = json::parse(diskusi.toUtf8()).value();
        const auto r = keterangan_dok::referensiDiskusi(jenis, QStringLiteral("RQ-1"), data);
        // No reference is written as an empty string, so both outcomes fit one comparison.
        QCOMPARE(r ? r->tipe + QLatin1Char('|') + r->id : QString(), ref);
        // The block offers "Diskusi" exactly then (with bolehDiskusi true).
        data["bolehDiskusi"] = true;
        KeteranganDok* k = blok(jenis, QStringLiteral("RQ-1"), data);
        QCOMPARE(k->findChild<QPushButton*>(QStringLiteral("tombolDiskusi")) != nullptr, !ref.isEmpty());
    }

    // A prefix of capitals, with underscores allowed, is dropped up to the first colon.
    // "LSP:BNSP:9" loses only "LSP:", and "Lsp:9" keeps everything because of its small letters.
    void judulCatatan_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("judul");
        QTest::newRow("biasa") << "RQ-2024-0012"
                               << "Catatan untuk RQ-2024-0012";
        QTest::newRow("awalan hutang") << "HUTANG_LSP:INV/2024/001"
                                       << "Catatan untuk INV/2024/001";
        QTest::newRow("hanya awalan pertama") << "LSP:BNSP:9"
                                              << "Catatan untuk BNSP:9";
        QTest::newRow("bukan huruf besar") << "Lsp:9"
                                           << "Catatan untuk Lsp:9";
    }
    void judulCatatan()
    {
        QFETCH(QString, no);
        QFETCH(QString, judul);
        QCOMPARE(keterangan_dok::judulCatatan(no), judul);
    }

    // Checks a filled block from top to bottom: title, automatic status, one row per note in the
    // order the server sent them, and both buttons.
    void isiBlok()
    {
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-2024-0012"), baris());
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("judulKeterangan"))->text(),
                 QStringLiteral("Status & Keterangan"));
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("ketOtomatis"))->text(),
                 QStringLiteral("Menunggu persetujuan Direktur"));
        const auto catatan = k->findChildren<QWidget*>(QStringLiteral("catatanDok"));
        QCOMPARE(catatan.size(), 3);
        // Server text stays text: the tags of a note are shown, not applied.
        auto* isi = catatan[0]->findChild<QLabel*>(QStringLiteral("isiCatatan"));
        QVERIFY(isi->text().contains(QStringLiteral("Nota &lt;b&gt;asli&lt;/b&gt; menyusul")));
        // Author and time follow the note within the same label.
        QVERIFY(isi->text().contains(QStringLiteral("- Dewi, 05/03 14:07")));
        // Only a note whose bolehHapus is exactly true can be deleted.
        QVERIFY(catatan[0]->findChild<QToolButton*>(QStringLiteral("hapusCatatan")));
        QVERIFY(!catatan[1]->findChild<QToolButton*>(QStringLiteral("hapusCatatan")));
        QVERIFY(!catatan[2]->findChild<QToolButton*>(QStringLiteral("hapusCatatan")));
        QVERIFY(k->findChild<QPushButton*>(QStringLiteral("tombolCatatan")));
        QVERIFY(k->findChild<QPushButton*>(QStringLiteral("tombolDiskusi")));
        // Leaves a picture of the block next to the test program for looking at; nothing is
        // compared with it.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
        QDir().mkpath(folder);
        host->grab().save(folder + QStringLiteral("/keterangan_dok.png"));
    }

    // Filled again for another document (a list card showing the next row): its notes only, the rows of the
    // notes before kept but hidden and nameless, and the delete acting on the note it now shows.
    void isiUlangDokumenLain()
    {
        env->server.setel(QStringLiteral("hapus-catatan-dokumen"), TestServer::Balasan::json({{"ok", true}}));
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-2024-0012"), baris());
        // The opposite pattern to baris(): the first note cannot be deleted and the second can. A
        // reused first row must therefore lose its delete button and the second must gain one.
        const Json lain = {{"ketOtomatis", "Lunas"},
                           {"catatanDok",
                            {{{"id", 31}, {"isi", "Tanpa hapus"}, {"oleh", "Sari"}, {"waktu", "07/03 10:00"}},
                             {{"id", 32},
                              {"isi", "Boleh dihapus"},
                              {"oleh", "Sari"},
                              {"waktu", "07/03 11:00"},
                              {"bolehHapus", true}}}}};
        k->isi(QStringLiteral("RQ-2024-0099"), lain);
        // Hidden spare rows have no object name, so a search by name finds just the two in use,
        // not the three made before.
        auto catatan = k->findChildren<QWidget*>(QStringLiteral("catatanDok"));
        QCOMPARE(catatan.size(), 2);
        QVERIFY(catatan[0]->isVisibleTo(k) && catatan[1]->isVisibleTo(k));
        QVERIFY(catatan[0]->findChild<QLabel*>(QStringLiteral("isiCatatan"))->text().startsWith(u"Tanpa hapus"));
        QVERIFY(!catatan[0]->findChild<QToolButton*>(QStringLiteral("hapusCatatan")));
        // The label inside the spare row must be nameless as well, or this would find three.
        QCOMPARE(k->findChildren<QLabel*>(QStringLiteral("isiCatatan")).size(), 2);
        const auto hapus = k->findChildren<QToolButton*>(QStringLiteral("hapusCatatan"));
        QCOMPARE(hapus.size(), 1);
        // Has to be set before the click, since the click brings up the question.
        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(hapus[0], Qt::LeftButton);
        QTRY_COMPARE(muatUlang, 1);
        const auto req = env->server.permintaanAksi(QStringLiteral("hapus-catatan-dokumen"));
        QCOMPARE(req.size(), 1);
        // The second row was made for note 10; sending 32 shows that the button follows the note
        // it was filled with last.
        QCOMPARE(req[0].json(), (Json{{"id", 32}}));
        // No notes at all, then the first document again: its three notes, the first one deletable.
        k->isi(QStringLiteral("RQ-1"), Json::object());
        // Data without notes leaves no named row and no delete button behind, although the rows
        // were used a moment ago.
        QCOMPARE(k->findChildren<QWidget*>(QStringLiteral("catatanDok")).size(), 0);
        QCOMPARE(k->findChildren<QToolButton*>(QStringLiteral("hapusCatatan")).size(), 0);
        k->isi(QStringLiteral("RQ-2024-0012"), baris());
        catatan = k->findChildren<QWidget*>(QStringLiteral("catatanDok"));
        // Back up from none to three rows, with the delete button on the first again and not on
        // the last.
        QCOMPARE(catatan.size(), 3);
        QVERIFY(catatan[0]->findChild<QToolButton*>(QStringLiteral("hapusCatatan")));
        QVERIFY(!catatan[2]->findChild<QToolButton*>(QStringLiteral("hapusCatatan")));
    }

    // On a narrow card the buttons wrap onto a second row instead of widening the card or being cut off.
    void tombolMembungkus()
    {
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-2024-0012"), baris());
        auto* catatan = k->findChild<QPushButton*>(QStringLiteral("tombolCatatan"));
        auto* diskusi = k->findChild<QPushButton*>(QStringLiteral("tombolDiskusi"));
        // Wide enough for the wider button plus 40 pixels, but not for both. With width hints of
        // 120 and 100, say, the host becomes 160 wide, while side by side they need at least 220.
        const int lebar = std::max(catatan->sizeHint().width(), diskusi->sizeHint().width()) + 40;
        // A minimum width left on the host would stop the resize below from making it this narrow.
        host->setMinimumWidth(0);
        host->resize(lebar, 600);
        // The new layout arrives with later events, so the wrap is waited for: the second button
        // must start lower than the first.
        QTRY_VERIFY(diskusi->geometry().top() > catatan->geometry().top());
        QVERIFY(k->width() <= lebar);
        // Each button's right edge, in block coordinates, must lie within the block, so neither is
        // cut off.
        for (QPushButton* b : {catatan, diskusi})
            QVERIFY(b->mapTo(k, QPoint(b->width(), 0)).x() <= k->width());
    }

    // A missing, empty or null ketOtomatis shows as "-", and a missing or null catatanDok gives no
    // note rows. The last row also sends bolehDiskusi as text, which must not count as true.
    void blokMinimal_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("tanpa kunci") << "{}";
        QTest::newRow("ket kosong") << R"({"ketOtomatis":"","catatanDok":null})";
        QTest::newRow("ket null") << R"({"ketOtomatis":null,"bolehDiskusi":"true"})";
    }
    void blokMinimal()
    {
        QFETCH(QString, data);
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-1"), json::parse(data.toUtf8()).value());
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("ketOtomatis"))->text(), QStringLiteral("-"));
        QCOMPARE(k->findChildren<QWidget*>(QStringLiteral("catatanDok")).size(), 0);
        // Adding a note needs no permission key, so its button is there even for an empty object.
        QVERIFY(k->findChild<QPushButton*>(QStringLiteral("tombolCatatan")));
        // bolehDiskusi must be exactly true.
        QVERIFY(!k->findChild<QPushButton*>(QStringLiteral("tombolDiskusi")));
    }

    void tambahCatatan()
    {
        env->server.setel(QStringLiteral("tambah-catatan-dokumen"), TestServer::Balasan::json({{"ok", true}}));
        // The number keeps its prefix here. Only the title drops it; the request must name the
        // document in full.
        KeteranganDok* k = blok(QStringLiteral("HUTANG"), QStringLiteral("HUTANG_LSP:INV/2024/001"), Json::object());
        // Spaces and the line break around the note are there to be trimmed; the body checked
        // below has none.
        dialog_kit::setNextAnswer(QStringLiteral("  Bukti potong PPh menyusul \n"));
        tes::tunggu(k->tambah());
        const auto req = env->server.permintaanAksi(QStringLiteral("tambah-catatan-dokumen"));
        QCOMPARE(req.size(), 1);
        QCOMPARE(req[0].json(), (Json{{"jenis", "HUTANG"},
                                      {"noDokumen", "HUTANG_LSP:INV/2024/001"},
                                      {"isi", "Bukti potong PPh menyusul"}}));
        QCOMPARE(teksBar(), QStringList{QStringLiteral("Catatan tersimpan")});
        QCOMPARE(MessageBarHost::dari(host.get())->terlihat()[0].warna, theme::c(theme::warna::sukses));
        // One saved note asks for one reload.
        QCOMPARE(muatUlang, 1);
    }

    // An invalid QVariant stands for a cancelled dialog. The other answer holds only white space,
    // so nothing is left of it after trimming.
    void tambahTidakMengirim_data()
    {
        QTest::addColumn<QVariant>("jawaban");
        QTest::newRow("dibatalkan") << QVariant();
        QTest::newRow("hanya spasi") << QVariant(QStringLiteral("   \n "));
    }
    // Both cases end quietly: no request, no reload and no message.
    void tambahTidakMengirim()
    {
        QFETCH(QVariant, jawaban);
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-1"), Json::object());
        dialog_kit::setNextAnswer(jawaban);
        tes::tunggu(k->tambah());
        QCOMPARE(env->server.jumlah(QStringLiteral("tambah-catatan-dokumen")), 0);
        QCOMPARE(muatUlang, 0);
        QCOMPARE(teksBar(), QStringList());
    }

    // A refused note is never lost.
    void tambahGagal_data()
    {
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("pesan server") << R"({"ok":false,"error":"Dokumen sudah ditutup"})"
                                      << "Dokumen sudah ditutup";
        QTest::newRow("tanpa pesan") << R"({"ok":false})"
                                     << "Gagal menyimpan catatan";
    }
    void tambahGagal()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        env->server.setel(QStringLiteral("tambah-catatan-dokumen"),
                          TestServer::Balasan::json(json::parse(balasan.toUtf8()).value()));
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-1"), Json::object());
        dialog_kit::setNextAnswer(QStringLiteral("catatan"));
        bool selesai = false;
        // Not awaited here, because after a refusal the operation stays pending for as long as the
        // dialog is open. The flag set in then() tells when it is over.
        auto tugas = k->tambah();
        tugas.then([&selesai] { selesai = true; });
        // Refused: the dialog stays open with the note as typed and the message; nothing is reloaded.
        QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
        dialog_kit::Panel* p = dialog_kit::panelTerbuka().last();
        // The refusal is shown in the dialog's own banner, and the message bar must stay empty.
        QTRY_COMPARE(p->banner()->teks(), pesan);
        QVERIFY(p->isVisible());
        QCOMPARE(p->findChild<KolomTeks*>()->teks(), QStringLiteral("catatan"));
        QVERIFY(!selesai);
        QCOMPARE(teksBar(), QStringList());
        QCOMPARE(muatUlang, 0);
        // Sent again once the server takes it: the dialog closes, the note is saved and the notes reload.
        env->server.setel(QStringLiteral("tambah-catatan-dokumen"), TestServer::Balasan::json({{"ok", true}}));
        // Nothing is typed again: the second request is sent from the text still in the field.
        p->findChild<QPushButton*>(QStringLiteral("tombolYaAlasan"))->click();
        QTRY_VERIFY(selesai);
        // Two requests in all, the refused one and the accepted one, but only one message and one
        // reload.
        QCOMPARE(env->server.jumlah(QStringLiteral("tambah-catatan-dokumen")), 2);
        QCOMPARE(teksBar(), QStringList{QStringLiteral("Catatan tersimpan")});
        QCOMPARE(muatUlang, 1);
    }

    // A success reloads without a message. A refusal shows the server's text, or the block's own
    // sentence if there is none, and still reloads. Only a cancelled question leaves everything as
    // it was.
    void hapusCatatan_data()
    {
        QTest::addColumn<bool>("setuju");
        QTest::addColumn<QString>("balasan"); // empty: no call expected
        QTest::addColumn<QStringList>("pesan");
        QTest::addColumn<int>("muat");
        QTest::newRow("batal") << false << "" << QStringList{} << 0;
        QTest::newRow("berhasil") << true << R"({"ok":true})" << QStringList{} << 1;
        QTest::newRow("gagal") << true << R"({"ok":false})" << QStringList{"Gagal menghapus"} << 1;
        QTest::newRow("gagal dengan pesan")
            << true << R"({"ok":false,"error":"Bukan catatan Anda"})" << QStringList{"Bukan catatan Anda"} << 1;
    }
    void hapusCatatan()
    {
        QFETCH(bool, setuju);
        QFETCH(QString, balasan);
        QFETCH(QStringList, pesan);
        QFETCH(int, muat);
        // The cancelled row sets no reply, since no call may reach the server.
        if (!balasan.isEmpty())
            env->server.setel(QStringLiteral("hapus-catatan-dokumen"),
                              TestServer::Balasan::json(json::parse(balasan.toUtf8()).value()));
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-2024-0012"), baris());
        dialog_kit::setNextAnswer(setuju);
        // findChild gives a single button, and in baris() only note 9 has one; hence the id 9
        // expected below.
        QTest::mouseClick(k->findChild<QToolButton*>(QStringLiteral("hapusCatatan")), Qt::LeftButton);
        QTRY_COMPARE(muatUlang, muat);
        const auto req = env->server.permintaanAksi(QStringLiteral("hapus-catatan-dokumen"));
        QCOMPARE(req.size(), balasan.isEmpty() ? 0 : 1);
        if (!req.isEmpty())
            QCOMPARE(req[0].json(), (Json{{"id", 9}}));
        QCOMPARE(teksBar(), pesan);
    }

    void bukaDiskusi()
    {
        env->server.setel(QStringLiteral("buka-diskusi-dokumen"),
                          TestServer::Balasan::json({{"ok", true}, {"ruangId", 77}}));
        KeteranganDok* k = blok(QStringLiteral("RQ"), QStringLiteral("RQ-2024-0012"), baris());
        // Keeps a pushed page open until pop(), so the test can look at the moment in between.
        nav->tahan = true;
        QTest::mouseClick(k->findChild<QPushButton*>(QStringLiteral("tombolDiskusi")), Qt::LeftButton);
        QTRY_COMPARE(nav->dorong.size(), 1);
        QCOMPARE(env->server.permintaanAksi(QStringLiteral("buka-diskusi-dokumen"))[0].json(),
                 (Json{{"refTipe", "RQ"}, {"refId", "RQ-2024-0012"}}));
        // The ruangId 77 of the reply becomes the last part of the path, and the document number
        // goes along as the page title.
        QCOMPARE(nav->dorong[0].path, QStringLiteral("/pesan/77"));
        QCOMPARE(nav->dorong[0].extra, Json("Diskusi RQ-2024-0012"));
        // The operation completes once the room is closed.
        auto selesai = std::make_shared<bool>(false);
        // The lambda has no captures on purpose: parameters are copied into the coroutine's frame,
        // whereas captures would die with the temporary lambda at the end of this statement, while
        // the coroutine is still suspended.
        [](QWidget* w, Layanan& l, std::shared_ptr<bool> s) -> QCoro::Task<> {
            co_await keterangan_dok::bukaDiskusiDokumen(w, l, QStringLiteral("ASET"), QStringLiteral("AST-01"));
            *s = true;
        }(host.get(), *layanan, selesai);
        QTRY_COMPARE(nav->dorong.size(), 2);
        // The page has been pushed, yet the operation must not be done before the room is closed.
        QVERIFY(!*selesai);
        nav->pop();
        QTRY_VERIFY(*selesai);
    }

    // Besides plain refusals, these are replies that look good but give no usable room: ruangId
    // missing, null, 0 or not a number. The last row has a valid room 5, but its ok is text
    // instead of true.
    void bukaDiskusiGagal_data()
    {
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("tanpa pesan") << R"({"ok":false})"
                                     << "Gagal membuka diskusi";
        QTest::newRow("pesan server") << R"({"ok":false,"error":"Tidak berhak"})"
                                      << "Tidak berhak";
        // A good reply that names no room opens none (never room 0).
        QTest::newRow("tanpa ruangId") << R"({"ok":true})"
                                       << "Gagal membuka diskusi";
        QTest::newRow("ruangId null") << R"({"ok":true,"ruangId":null})"
                                      << "Gagal membuka diskusi";
        QTest::newRow("ruangId 0") << R"({"ok":true,"ruangId":0})"
                                   << "Gagal membuka diskusi";
        QTest::newRow("ruangId bukan angka") << R"({"ok":true,"ruangId":"abc"})"
                                             << "Gagal membuka diskusi";
        QTest::newRow("ok teks") << R"({"ok":"true","ruangId":5})"
                                 << "Gagal membuka diskusi";
    }
    void bukaDiskusiGagal()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        env->server.setel(QStringLiteral("buka-diskusi-dokumen"),
                          TestServer::Balasan::json(json::parse(balasan.toUtf8()).value()));
        tes::tunggu(
            keterangan_dok::bukaDiskusiDokumen(host.get(), *layanan, QStringLiteral("ASET"), QStringLiteral("AST-01")));
        // No page may be pushed, not even one that is closed again at once.
        QCOMPARE(nav->dorong.size(), 0);
        QCOMPARE(teksBar(), QStringList{pesan});
        // Shown in the error colour, also for the replies that say ok.
        QCOMPARE(MessageBarHost::dari(host.get())->terlihat()[0].warna, theme::c(theme::warna::galat));
    }
};

QTEST_MAIN(TestKeteranganDok)
#include "test_keterangan_dok.moc"
