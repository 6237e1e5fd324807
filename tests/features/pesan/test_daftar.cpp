// The room list, the unread badge and the new-chat flow against the test server; the time label and the
// room route's title.
#include "core/layanan.h"
#include "features/pesan/pesan.h"
#include "features/pesan/pesan_list_screen.h"
#include "features/pesan/tombol_pesan.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/lencana.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tile_daftar.h"

#include "lingkungan_api.h"
#include "navigator_uji.h"
#include "tunggu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Without terakhir the key is left out of the room altogether rather than set to null, which is
// how the tests describe a room that has no message yet.
Json ruang(qint64 id, const std::string& judul, qint64 belum, std::optional<Json> terakhir,
           const std::string& tipe = "")
{
    Json r = {{"id", id}, {"judul", judul}, {"tipe", tipe}, {"belumDibaca", belum}};
    if (terakhir)
        r["terakhir"] = *terakhir;
    return r;
}

// Callers compare the whole list, so a missing message and an extra one both fail the check.
QStringList teksBar(QWidget* w)
{
    QStringList t;
    for (const auto& b : MessageBarHost::dari(w)->terlihat())
        t << b.teks;
    return t;
}

} // namespace

// Every test scripts the server by action name, builds a widget under host, lets the event loop
// carry the reply, and then checks three things: what the widget shows, the requests the server
// recorded and the moves in nav. Server, services, window and navigator are made anew for each
// test, so request counts start from nothing.
class TestDaftar : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LingkunganApi> env;
    std::unique_ptr<Layanan> layanan;
    std::unique_ptr<QWidget> host;
    // Owned by host through setParent, so cleanup destroys it together with host; the pointer is
    // valid only from init until then.
    NavigatorUji* nav = nullptr;

    // The three rooms take different paths through the card: 1 is unread with a named sender, 2 is
    // a read group with an empty sender and a time without seconds, 3 is a document room with no
    // last message.
    Json daftarContoh()
    {
        return {{"ok", true},
                {"data",
                 {ruang(1, "Budi Santoso", 3,
                        Json{{"dari", "Budi"}, {"isi", "Sudah transfer?"}, {"waktu", "2024-03-05 14:07:33"}}),
                  ruang(2, "Tim Finance", 0, Json{{"dari", ""}, {"isi", "Rapat jam 3"}, {"waktu", "2024-03-04 09:00"}},
                        "GRUP"),
                  ruang(3, "RQ-2024-0012", 0, std::nullopt, "DOKUMEN")}}};
    }

    // The reply is in place before the screen exists, so its first load cannot miss it, and the
    // window is shown because later visibility checks depend on that. The load is still running on
    // return; callers wait for memuat() to turn false or for a tile to appear.
    PesanListScreen* bukaDaftar(const Json& reply)
    {
        env->server.setel(QStringLiteral("daftar-ruang-pesan"), TestServer::Balasan::json(reply));
        auto* s = new PesanListScreen(*layanan, host.get());
        host->layout()->addWidget(s);
        host->show();
        return s;
    }

    // Rows are found by object name, "ruang:2" for room 2. The result is null while the row has
    // not been made, which lets callers poll on it.
    TileDaftar* tile(PesanListScreen* s, qint64 id)
    {
        return s->findChild<TileDaftar*>(QStringLiteral("ruang:") + QString::number(id));
    }

private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    void init()
    {
        env = std::make_unique<LingkunganApi>();
        // The services are filled from the environment below, so a server that did not start ends
        // the test here instead of showing up later as timeouts.
        QVERIFY(env->siap());
        env->masuk();
        layanan = std::make_unique<Layanan>();
        env->isiLayanan(*layanan);
        host = std::make_unique<QWidget>();
        host->resize(720, 720);
        // The layout installs itself on host; bukaDaftar adds the screen through host->layout(),
        // which would be null without this line.
        new QVBoxLayout(host.get());
        nav = new NavigatorUji;
        nav->setParent(host.get());
        // The navigator has to be attached to host before a screen under it moves to another page,
        // or the move would not be recorded in nav.
        navigasi::pasang(host.get(), nav);
        // A dialog answer left over from an earlier test would otherwise be given to the first
        // dialog of this one.
        dialog_kit::bersihkanJawaban();
    }
    void cleanup()
    {
        // The widgets go first because they were built with a reference to *layanan, and layanan
        // goes before the environment that filled it: the reverse of the order in init.
        host.reset();
        layanan.reset();
        env.reset();
    }

    // The day decides the form: 14:07:33 on the same day gives "14:07", a day later "05/03 14:07".
    // The year is not shown even when it differs, as the row against 2025 proves. Text without a
    // time part comes back unchanged, and empty text stays empty.
    void jam_data()
    {
        QTest::addColumn<QString>("waktu");
        QTest::addColumn<QDate>("hariIni");
        QTest::addColumn<QString>("label");
        QTest::newRow("hari ini") << "2024-03-05 14:07:33" << QDate(2024, 3, 5) << "14:07";
        QTest::newRow("hari lain") << "2024-03-05 14:07:33" << QDate(2024, 3, 6) << "05/03 14:07";
        QTest::newRow("dengan T") << "2024-03-05T09:41:00.000" << QDate(2025, 1, 1) << "05/03 09:41";
        QTest::newRow("tanggal saja") << "2024-03-05" << QDate(2024, 3, 5) << "2024-03-05";
        QTest::newRow("kosong") << "" << QDate(2024, 3, 5) << "";
    }
    void jam()
    {
        QFETCH(QString, waktu);
        QFETCH(QDate, hariIni);
        QFETCH(QString, label);
        // Today is passed in as an argument, so the expected labels do not depend on the clock of
        // the machine.
        QCOMPARE(pesan::jam(waktu, hariIni), label);
    }

    // Only a JSON text that is not empty becomes the title; null, "" and an object all fall back
    // to "Pesan". The column holds JSON source so that one table can cover values of different
    // types, which is why the quotes are part of the first row.
    void judulRute_data()
    {
        QTest::addColumn<QString>("extra"); // JSON text
        QTest::addColumn<QString>("judul");
        QTest::newRow("teks") << "\"Budi\""
                              << "Budi";
        QTest::newRow("tanpa extra") << "null"
                                     << "Pesan";
        QTest::newRow("teks kosong") << "\"\""
                                     << "Pesan";
        QTest::newRow("bukan teks") << "{\"a\":1}"
                                    << "Pesan";
    }
    void judulRute()
    {
        QFETCH(QString, extra);
        QFETCH(QString, judul);
        QCOMPARE(pesan::judulDariExtra(json::parse(extra.toUtf8()).value()), judul);
    }

    // A count of 0 and a missing count both give an empty badge. The 150 row fixes that large
    // counts are written out in full and not shortened to something like "99+".
    void lencanaBelumDibaca_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("lencana");
        QTest::newRow("nol") << R"({"ok":true,"jumlah":0})"
                             << "";
        QTest::newRow("tanpa jumlah") << R"({"ok":true})"
                                      << "";
        QTest::newRow("tujuh") << R"({"ok":true,"jumlah":7})"
                               << "7";
        QTest::newRow("tanpa batas") << R"({"ok":true,"jumlah":150})"
                                     << "150";
    }
    void lencanaBelumDibaca()
    {
        QFETCH(QString, reply);
        QFETCH(QString, lencana);
        env->server.setel(QStringLiteral("jumlah-pesan-belum-dibaca"),
                          TestServer::Balasan::json(json::parse(reply.toUtf8()).value()));
        auto* t = new TombolPesan(*layanan, host.get());
        // Attaching the spy after construction is early enough, since the reply can only arrive
        // once the event loop runs in wait. The rows with an empty badge also depend on the
        // signal: it has to be emitted for a count of 0 too, or the wait would time out.
        QSignalSpy spy(t, &TombolPesan::jumlahBerubah);
        QVERIFY(spy.wait(5000));
        QCOMPARE(t->lencana(), lencana);
        QCOMPARE(t->toolTip(), QStringLiteral("Pesan"));
        QCOMPARE(t->timer().interval(), 60000);
        QVERIFY(t->timer().isActive());
        // The request carries an empty object as its body, not null and not an empty body.
        QCOMPARE(env->server.permintaanAksi(QStringLiteral("jumlah-pesan-belum-dibaca"))[0].json(), Json::object());
    }

    // The queued reply is used up by the button's own first load and gives 4; the later load falls
    // through to the standing reply, which fails. The 60 second timer is too slow to interfere, so
    // the test calls muat() itself.
    void lencanaGagalMempertahankanJumlah()
    {
        env->server.antrekan(QStringLiteral("jumlah-pesan-belum-dibaca"),
                             TestServer::Balasan::json({{"ok", true}, {"jumlah", 4}}));
        env->server.setel(QStringLiteral("jumlah-pesan-belum-dibaca"),
                          TestServer::Balasan::json({{"ok", false}, {"error", "x"}}));
        auto* t = new TombolPesan(*layanan, host.get());
        QTRY_COMPARE(t->lencana(), QStringLiteral("4"));
        tes::tunggu(t->muat());
        QCOMPARE(t->jumlah(), 4);
        QCOMPARE(t->lencana(), QStringLiteral("4"));
        // A failed refresh of the badge stays silent: the old number remains and no message is
        // shown to the user.
        QCOMPARE(teksBar(t), QStringList());
    }

    void tombolMembukaDaftarLaluMemuatUlang()
    {
        env->server.setel(QStringLiteral("jumlah-pesan-belum-dibaca"),
                          TestServer::Balasan::json({{"ok", true}, {"jumlah", 2}}));
        auto* t = new TombolPesan(*layanan, host.get());
        host->show();
        QTRY_COMPARE(t->lencana(), QStringLiteral("2"));
        // The pushed page has to stay open, otherwise the button would reload at once and the
        // reply could not be changed in between.
        nav->tahan = true;
        QTest::mouseClick(t, Qt::LeftButton);
        QCOMPARE(nav->paths(), QStringList{QStringLiteral("/pesan")});
        // The new count is set while the page is still open and the badge says 2, so an empty
        // badge can only come from a load made after the pop.
        env->server.setel(QStringLiteral("jumlah-pesan-belum-dibaca"),
                          TestServer::Balasan::json({{"ok", true}, {"jumlah", 0}}));
        nav->pop();
        QTRY_COMPARE(t->lencana(), QString());
        // Exactly two loads: the first one of the button and the one after the page closed.
        QCOMPARE(env->server.jumlah(QStringLiteral("jumlah-pesan-belum-dibaca")), 2);
    }

    void kartuRuang()
    {
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        QCOMPARE(env->server.permintaanAksi(QStringLiteral("daftar-ruang-pesan"))[0].json(), Json::object());
        QCOMPARE(s->timer().interval(), 30000);
        // The cards are looked up only when the last of the three rooms has its row, because the
        // end of loading alone does not promise that the rows have been made.
        QTRY_VERIFY(tile(s, 3));
        // Unread: extra bold title and a badge with the number.
        TileDaftar* budi = tile(s, 1);
        QCOMPARE(budi->labelJudul()->font().weight(), QFont::ExtraBold);
        QCOMPARE(budi->findChild<Lencana*>(QStringLiteral("lencanaRuang"))->text(), QStringLiteral("3"));
        QCOMPARE(budi->labelSubjudul()->text(), QStringLiteral("Budi: Sudah transfer?"));
        // The icon is compared by the name kept in a property. An empty tipe gives "person", GRUP
        // gives "group" and DOKUMEN gives "description".
        QCOMPARE(budi->findChild<QLabel*>(QStringLiteral("avatarIkon"))->property("namaIkon").toString(),
                 QStringLiteral("person"));
        // Read group room: semi-bold, no badge, the text without ": " for an empty sender.
        TileDaftar* grup = tile(s, 2);
        QCOMPARE(grup->labelJudul()->font().weight(), QFont::DemiBold);
        QVERIFY(!grup->findChild<Lencana*>(QStringLiteral("lencanaRuang")));
        QCOMPARE(grup->labelSubjudul()->text(), QStringLiteral("Rapat jam 3"));
        // The screen uses the real date here, so the sample time of 4 March 2024 is on another day
        // and shows with its date in front.
        QCOMPARE(grup->findChild<QLabel*>(QStringLiteral("jamRuang"))->text(), QStringLiteral("04/03 09:00"));
        QCOMPARE(grup->findChild<QLabel*>(QStringLiteral("avatarIkon"))->property("namaIkon").toString(),
                 QStringLiteral("group"));
        // No last message: "Belum ada pesan" and no time.
        TileDaftar* dok = tile(s, 3);
        QCOMPARE(dok->labelSubjudul()->text(), QStringLiteral("Belum ada pesan"));
        QVERIFY(!dok->findChild<QLabel*>(QStringLiteral("jamRuang")));
        QCOMPARE(dok->findChild<QLabel*>(QStringLiteral("avatarIkon"))->property("namaIkon").toString(),
                 QStringLiteral("description"));
        // The picture is saved beside the test program for people to look at; no check reads it.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
        QDir().mkpath(folder);
        host->grab().save(folder + QStringLiteral("/daftar_pesan.png"));
    }

    // The search is a match on part of the title that ignores case: "finance" finds "Tim Finance"
    // and "rq-2024" finds "RQ-2024-0012". An empty search keeps all three rooms in their order.
    void cari_data()
    {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QList<qint64>>("terlihat");
        QTest::addColumn<bool>("kosong");
        QTest::newRow("semua") << "" << QList<qint64>{1, 2, 3} << false;
        QTest::newRow("huruf kecil") << "finance" << QList<qint64>{2} << false;
        QTest::newRow("sebagian") << "rq-2024" << QList<qint64>{3} << false;
        QTest::newRow("tidak ada") << "zzz" << QList<qint64>{} << true;
    }
    void cari()
    {
        QFETCH(QString, cari);
        QFETCH(QList<qint64>, terlihat);
        QFETCH(bool, kosong);
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        // Changing the text filters the rows within this call; the test reads them straight after
        // without waiting, so a delayed search would need a wait here.
        s->findChild<QLineEdit*>(QStringLiteral("cariPercakapan"))->setText(cari);
        QList<qint64> ids;
        // The ids come from the rows the page holds after filtering, not from tile widgets, so the
        // check does not depend on which rows have been drawn.
        for (const Json& r : s->halaman()->baris())
            ids << json::bulat(r, "id");
        QCOMPARE(ids, terlihat);
        auto* kalimat = s->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QCOMPARE(kalimat->isVisible(), kosong);
        // The sentence is the same in every row of the table; only its visibility follows the
        // search, so the text can be compared while the label is hidden.
        QCOMPARE(kalimat->text(), QStringLiteral("Belum ada percakapan"));
    }

    void gagalMempertahankanBaris()
    {
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        // This reply has no error text, so the screen has to use its own sentence. The three rooms
        // already loaded must survive it, while both error() and the banner report the failure.
        env->server.setel(QStringLiteral("daftar-ruang-pesan"), TestServer::Balasan::json({{"ok", false}}));
        tes::tunggu(s->muat());
        QCOMPARE(s->error(), std::optional<QString>(QStringLiteral("Gagal memuat pesan")));
        QCOMPARE(s->halaman()->baris().size(), std::size_t(3));
        QCOMPARE(s->findChild<ErrorBanner*>()->teks(), QStringLiteral("Gagal memuat pesan"));
        // The next good poll clears the error.
        env->server.setel(QStringLiteral("daftar-ruang-pesan"), TestServer::Balasan::json(daftarContoh()));
        tes::tunggu(s->muat());
        QCOMPARE(s->error(), std::nullopt);
    }

    void bukaRuangLaluMuatUlang()
    {
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(tile(s, 2));
        // Keeping the room open separates the reload from the tap: without it the list would be
        // asked for again before the count is taken below.
        nav->tahan = true;
        QTest::mouseClick(tile(s, 2), Qt::LeftButton);
        QCOMPARE(nav->dorong.size(), 1);
        QCOMPARE(nav->dorong[0].path, QStringLiteral("/pesan/2"));
        // The title travels with the route as extra, a JSON text, the form that
        // pesan::judulDariExtra turns into a title.
        QCOMPARE(nav->dorong[0].extra, Json("Tim Finance"));
        // The count is taken after the tap and just before the pop, so the comparison shows that
        // closing the room causes one more load and not two.
        const int sebelum = env->server.jumlah(QStringLiteral("daftar-ruang-pesan"));
        nav->pop();
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("daftar-ruang-pesan")), sebelum + 1);
    }

    // A room opens by its number above 0, also written as text; one without such a number is shown but opens
    // nothing (never room 0).
    void ruangTanpaNomorTidakDibuka()
    {
        // Three ids for one rule: 0 is a number but not above 0, "abc" is no number, and "7" is
        // text that reads as 7.
        const Json daftar = {
            {"ok", true},
            {"data",
             {{{"id", 0}, {"judul", "Nol"}}, {{"id", "abc"}, {"judul", "Huruf"}}, {{"id", "7"}, {"judul", "Tujuh"}}}}};
        auto* s = bukaDaftar(daftar);
        QTRY_VERIFY(tile(s, 7));
        // Both rooms without a usable number get the bare name "ruang:", so they are found
        // together, while the third is "ruang:7".
        const auto tanpaNomor = s->findChildren<TileDaftar*>(QStringLiteral("ruang:"));
        QCOMPARE(tanpaNomor.size(), 2);
        for (TileDaftar* t : tanpaNomor)
            QTest::mouseClick(t, Qt::LeftButton);
        // Nothing signals that a tap did nothing, so a wrong push gets 50 ms to show up before the
        // check.
        QTest::qWait(50);
        QCOMPARE(nav->dorong.size(), 0);
        QTest::mouseClick(tile(s, 7), Qt::LeftButton);
        QTRY_COMPARE(nav->dorong.size(), 1);
        QCOMPARE(nav->dorong[0].path, QStringLiteral("/pesan/7"));
        QCOMPARE(nav->dorong[0].extra, Json("Tujuh"));
    }

    // The expected values are positions in the list given to PilihUser, not user ids. "lestari
    // finance" runs from the end of the name into the role of person 1, so name and role have to
    // be searched as one text.
    void pilihUserMenyaring_data()
    {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<std::vector<int>>("terlihat");
        QTest::newRow("kosong") << "" << std::vector<int>{0, 1, 2};
        QTest::newRow("nama") << "dewi" << std::vector<int>{1};
        QTest::newRow("peran") << "finance" << std::vector<int>{0, 1};
        QTest::newRow("nama dan peran") << "lestari finance" << std::vector<int>{1};
        QTest::newRow("tidak ada") << "xyz" << std::vector<int>{};
    }
    void pilihUserMenyaring()
    {
        QFETCH(QString, cari);
        QFETCH(std::vector<int>, terlihat);
        PilihUser p({{{"userId", 4}, {"nama", "Andi"}, {"role", "Finance"}},
                     {{"userId", 5}, {"nama", "Dewi Lestari"}, {"role", "Finance"}},
                     {{"userId", 6}, {"nama", "Rudi"}, {"role", "Direktur"}}});
        p.kolomCari()->lineEdit()->setText(cari);
        QCOMPARE(p.terlihat(), terlihat);
    }

    // The sheet of a new chat, open now, with its people loaded (or its error shown).
    PilihUserMuat* lembar()
    {
        // The search goes through the panels open at this moment and gives null when none holds
        // the sheet. The sheet opens and fills while the event loop runs, so callers poll this
        // instead of calling it once.
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            if (auto* l = p->findChild<PilihUserMuat*>())
                return l;
        return nullptr;
    }

    // Waits for the people loaded in the open sheet and taps the person at indeks.
    bool pilihOrang(int indeks)
    {
        // The tile is set inside the wait, by the same expression that tests for it; the sheet is
        // looked up again in each round since it may not be open in the first ones.
        TileDaftar* t = nullptr;
        const QString nama = QStringLiteral("user:") + QString::number(indeks);
        // On a timeout the function returns false instead of failing by itself, because QVERIFY in
        // here would only leave this helper; the calling test wraps it in QVERIFY and stops there.
        if (!QTest::qWaitFor([&] { return lembar() && (t = lembar()->findChild<TileDaftar*>(nama)); }, 5000))
            return false;
        t->click();
        return true;
    }

    void chatBaru()
    {
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        env->server.setel(QStringLiteral("pilihan-user-pesan"),
                          TestServer::Balasan::json({{"ok", true},
                                                     {"data",
                                                      {{{"userId", "u-4"}, {"nama", "Andi"}, {"role", "Finance"}},
                                                       {{"userId", "u-5"}, {"nama", "Dewi"}, {"role", "Staf"}}}}}));
        env->server.setel(QStringLiteral("buka-chat-pribadi"),
                          TestServer::Balasan::json({{"ok", true}, {"ruangId", 41}}));
        // Dismissed chooser: nothing is sent.
        dialog_kit::setNextAnswer(QVariant());
        // The empty QVariant stands for a dialog closed without a choice, so the task ends before
        // any room is asked for.
        tes::tunggu(s->chatBaru());
        QCOMPARE(env->server.jumlah(QStringLiteral("buka-chat-pribadi")), 0);
        QCOMPARE(nav->dorong.size(), 0);
        // The second user chosen in the sheet.
        auto tugas = s->chatBaru();
        // The position 1 picks "u-5". The task is already suspended on the open sheet at this
        // point, and the tap is what lets it go on.
        QVERIFY(pilihOrang(1));
        tes::tunggu(std::move(tugas));
        // Index 0 is right because the dismissed chooser sent nothing. The id goes back in the
        // form it came, as text here; a numeric id stays a number, which chatBaruDaftarGagal
        // checks with 3.
        QCOMPARE(env->server.permintaanAksi(QStringLiteral("buka-chat-pribadi"))[0].json(), (Json{{"userId", "u-5"}}));
        QTRY_COMPARE(nav->dorong.size(), 1);
        QCOMPARE(nav->dorong[0].path, QStringLiteral("/pesan/41"));
        QCOMPARE(nav->dorong[0].extra, Json("Dewi"));
    }

    // The people's failed load shows in the sheet, with the server's text or the fallback, and "Coba lagi" loads
    // them again; the sheet stays open meanwhile and nothing is sent.
    void chatBaruDaftarGagal_data()
    {
        // An empty error text counts as none and gives the fallback. The last row has usable data,
        // but its ok is the text "true" and not the boolean, so the reply is treated as a failure.
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("tanpa pesan") << R"({"ok":false})"
                                     << "Gagal memuat daftar user";
        QTest::newRow("pesan kosong") << R"({"ok":false,"error":""})"
                                      << "Gagal memuat daftar user";
        QTest::newRow("pesan server") << R"({"ok":false,"error":"Akses ditolak"})"
                                      << "Akses ditolak";
        QTest::newRow("ok teks") << R"({"ok":"true","data":[{"userId":1,"nama":"A"}]})"
                                 << "Gagal memuat daftar user";
    }
    void chatBaruDaftarGagal()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        env->server.setel(QStringLiteral("pilihan-user-pesan"),
                          TestServer::Balasan::json(json::parse(balasan.toUtf8()).value()));
        env->server.setel(QStringLiteral("buka-chat-pribadi"),
                          TestServer::Balasan::json({{"ok", true}, {"ruangId", 8}}));
        auto tugas = s->chatBaru();
        ErrorBanner* banner = nullptr;
        // The sheet opens before the people's reply arrives, so both the sheet and its banner are
        // waited for; the banner pointer is set in the condition itself.
        QTRY_VERIFY(lembar() && (banner = lembar()->findChild<ErrorBanner*>()));
        QCOMPARE(banner->teks(), pesan);
        QVERIFY(!lembar()->findChild<PilihUser*>());
        // The failure belongs to the sheet, so the list screen behind it must not show a message
        // as well.
        QCOMPARE(teksBar(s), QStringList{});
        // The good reply has to be in place before the retry is pressed, or the second load would
        // fail like the first.
        env->server.setel(QStringLiteral("pilihan-user-pesan"),
                          TestServer::Balasan::json({{"ok", true}, {"data", {{{"userId", 3}, {"nama", "Rina"}}}}}));
        auto* coba = lembar()->findChild<QPushButton*>(QStringLiteral("tombolCobaLagi"));
        QVERIFY(coba && coba->isVisible());
        coba->click();
        QVERIFY(pilihOrang(0));
        tes::tunggu(std::move(tugas));
        // One failed load and one retry. The same task then carries on with the chosen person, so
        // the retry did not start the flow again.
        QCOMPARE(env->server.jumlah(QStringLiteral("pilihan-user-pesan")), 2);
        QCOMPARE(env->server.permintaanAksi(QStringLiteral("buka-chat-pribadi"))[0].json(), (Json{{"userId", 3}}));
        QTRY_COMPARE(nav->dorong.size(), 1);
        QCOMPARE(nav->dorong[0].path, QStringLiteral("/pesan/8"));
    }

    // "Chat baru" pressed again while the room is asked for, also on the list opened again, asks for nothing more.
    void chatBaruSekali()
    {
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        env->server.setel(QStringLiteral("pilihan-user-pesan"),
                          TestServer::Balasan::json({{"ok", true}, {"data", {{{"userId", "u-4"}, {"nama", "Andi"}}}}}));
        // Late enough for a loaded machine to open the list again before it; the client waits for it.
        env->api->setOpsi(LingkunganApi::opsiKirimanBesar());
        // The long delay keeps the request running while the first screen is destroyed and a
        // second one is built and checked.
        env->server.setel(
            QStringLiteral("buka-chat-pribadi"),
            TestServer::Balasan::json({{"ok", true}, {"ruangId", 41}}).denganTunda(std::chrono::milliseconds(4000)));
        auto* tombol = s->findChild<QPushButton*>(QStringLiteral("tombolChatBaru"));
        tombol->click();
        QVERIFY(pilihOrang(0));
        // The screen may only be deleted once the server has the request; before that the test
        // would not be covering a room that is being asked for.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("buka-chat-pribadi")), 1);
        QVERIFY(!tombol->isEnabled());
        // Deleting the screen proves that the running state is not kept in it: the new screen has
        // to find the button disabled from the start.
        delete s;
        auto* lagi = bukaDaftar(daftarContoh());
        auto* tombolLagi = lagi->findChild<QPushButton*>(QStringLiteral("tombolChatBaru"));
        QVERIFY(!tombolLagi->isEnabled());
        // An answer is held ready so that a chooser opened by mistake would be answered at once
        // and lead to further requests, which the counts below would catch.
        dialog_kit::setNextAnswer(0);
        // The signal is emitted directly because click() does nothing on a disabled button. This
        // tests the guard behind the button and not just its disabled look.
        emit tombolLagi->clicked();
        QTest::qWait(50);
        QCOMPARE(env->server.jumlah(QStringLiteral("pilihan-user-pesan")), 1);
        // The new screen's button comes back when the old request ends; 15 seconds leaves ample
        // room above the 4 second delay.
        QTRY_VERIFY_WITH_TIMEOUT(tombolLagi->isEnabled(), 15000);
        QCOMPARE(env->server.jumlah(QStringLiteral("buka-chat-pribadi")), 1);
        dialog_kit::bersihkanJawaban();
    }

    // The room that could not be opened, or that a good reply does not name, says so in red and opens nothing.
    void chatBaruGagal_data()
    {
        // A reply with ok true is not enough: ruangId must be a whole number above 0. So 4.5 is
        // not cut to 4, and null, 0 and "abc" end in the same fallback as a missing number.
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("tanpa pesan") << R"({"ok":false})"
                                     << "Gagal membuka chat";
        QTest::newRow("pesan server") << R"({"ok":false,"error":"Tidak berhak"})"
                                      << "Tidak berhak";
        QTest::newRow("tanpa ruangId") << R"({"ok":true})"
                                       << "Gagal membuka chat";
        QTest::newRow("ruangId null") << R"({"ok":true,"ruangId":null})"
                                      << "Gagal membuka chat";
        QTest::newRow("ruangId 0") << R"({"ok":true,"ruangId":0})"
                                   << "Gagal membuka chat";
        QTest::newRow("ruangId pecahan") << R"({"ok":true,"ruangId":4.5})"
                                         << "Gagal membuka chat";
        QTest::newRow("ruangId bukan angka") << R"({"ok":true,"ruangId":"abc"})"
                                             << "Gagal membuka chat";
    }
    void chatBaruGagal()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        // The people load well here, so the only failure in the test is the request for the room.
        env->server.setel(QStringLiteral("pilihan-user-pesan"),
                          TestServer::Balasan::json({{"ok", true}, {"data", {{{"userId", 1}, {"nama", "A"}}}}}));
        env->server.setel(QStringLiteral("buka-chat-pribadi"),
                          TestServer::Balasan::json(json::parse(balasan.toUtf8()).value()));
        auto tugas = s->chatBaru();
        QVERIFY(pilihOrang(0));
        tes::tunggu(std::move(tugas));
        QCOMPARE(env->server.jumlah(QStringLiteral("buka-chat-pribadi")), 1);
        // Unlike a failed people's load, this failure appears in the message bar of the list.
        QCOMPARE(teksBar(s), QStringList{pesan});
        QCOMPARE(MessageBarHost::dari(s)->terlihat()[0].warna, theme::c(theme::warna::galat));
        QCOMPARE(nav->dorong.size(), 0);
    }

    // A room named as text opens as that room.
    void chatBaruRuangTeks()
    {
        auto* s = bukaDaftar(daftarContoh());
        QTRY_VERIFY(!s->memuat());
        env->server.setel(QStringLiteral("pilihan-user-pesan"),
                          TestServer::Balasan::json({{"ok", true}, {"data", {{{"userId", 1}, {"nama", "A"}}}}}));
        // The number is sent as text, "52", the counterpart of the "abc" case in chatBaruGagal:
        // text is accepted when it reads as a whole number.
        env->server.setel(QStringLiteral("buka-chat-pribadi"),
                          TestServer::Balasan::json({{"ok", true}, {"ruangId", "52"}}));
        auto tugas = s->chatBaru();
        QVERIFY(pilihOrang(0));
        tes::tunggu(std::move(tugas));
        QTRY_COMPARE(nav->dorong.size(), 1);
        QCOMPARE(nav->dorong[0].path, QStringLiteral("/pesan/52"));
    }
};

// This makes the application object that widgets need before any test runs. The .moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDaftar)
#include "test_daftar.moc"
