// The message room against the test server: first fetch and polls, the merge rules (also when fetches overlap),
// the read mark, sending text and photos, the internal-note choice.
#include "core/layanan.h"
#include "features/pesan/gelembung_pesan.h"
#include "features/pesan/pesan_ruang_screen.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"

#include "lingkungan_api.h"
#include "navigator_uji.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A plain text message with every flag off. Tests change single fields of the result, so each case
// differs from this one only in the field it is about.
Json pesanUji(qint64 id, bool milikSaya = false, const std::string& isi = "halo")
{
    return {{"id", id},
            {"tipe", "TEKS"},
            {"milikSaya", milikSaya},
            {"dari", milikSaya ? "Saya" : "Budi"},
            {"isi", isi},
            {"waktu", "2024-03-05 14:07:33"},
            {"internal", false},
            {"disembunyikan", false}};
}

// The envelope of a good reply. It leaves out dibacaLawanSampai and bolehInternal on purpose of
// the cases that depend on their absence; tests that need them add them to the result.
Json balasan(Json data, const std::string& tipe = "PRIBADI")
{
    return {{"ok", true}, {"data", std::move(data)}, {"ruang", {{"judul", "Budi"}, {"tipe", tipe}}}};
}

// The ids come in the order in which the screen keeps them, so one comparison catches lost,
// doubled and misplaced messages.
QList<qint64> idDi(const PesanRuangScreen& s)
{
    QList<qint64> ids;
    for (const Json& m : s.pesan())
        ids << json::bulat(m, "id");
    return ids;
}

// An empty result means that no message is showing; the comparison with a full list also catches
// extra ones.
QStringList teksBar(QWidget* w)
{
    QStringList t;
    for (const auto& b : MessageBarHost::dari(w)->terlihat())
        t << b.teks;
    return t;
}

} // namespace

// Replies for "isi-pesan" are mostly queued one by one, so each fetch of a test gets its own
// scripted answer in order. A test opens a room, then drives further fetches with ambil() or the
// poll timer and compares the merged messages, the widgets and the request bodies. Any unplanned
// fetch would use up a reply meant for a later step.
class TestRuang : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LingkunganApi> env;
    std::unique_ptr<Layanan> layanan;
    std::unique_ptr<QWidget> host;
    // A member here and not a child of host, so it lives through all tests and init has to empty
    // its record of pushes. It also outlives every host that was given its address.
    NavigatorUji nav;

    // A room screen inside a shown window, after its first fetch.
    PesanRuangScreen* buka(const Json& reply, qint64 id = 12)
    {
        // The reply is queued before the constructor runs and serves one fetch only; what later
        // fetches get is up to the test.
        env->server.antrekan(QStringLiteral("isi-pesan"), TestServer::Balasan::json(reply));
        auto* s = new PesanRuangScreen(*layanan, id, QStringLiteral("Pesan"), host.get());
        host->layout()->addWidget(s);
        host->show();
        // The spy can be attached after construction, because the answer cannot arrive before the
        // event loop runs in wait.
        QSignalSpy spy(s, &PesanRuangScreen::diambil);
        // A timeout gives null instead of a failed check, since QVERIFY cannot return a value from
        // here; callers test the pointer before using it.
        if (!spy.wait(5000))
            return nullptr;
        return s;
    }

    // Starts a fetch without waiting for it. The coroutine runs up to its first suspension when
    // called and goes on by itself after the caller drops the task.
    QCoro::Task<> ambil(PesanRuangScreen* s) { co_await s->ambil(); }

    // The name comes without its ending. The pictures are meant for looking at and are not
    // compared with anything.
    void simpanGambar(QWidget* w, const QString& nama)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + nama + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    void init()
    {
        env = std::make_unique<LingkunganApi>(LingkunganApi::opsiKirimanBesar()); // photos up to 5 MiB are sent
        QVERIFY(env->siap());
        env->masuk();
        layanan = std::make_unique<Layanan>();
        env->isiLayanan(*layanan);
        host = std::make_unique<QWidget>();
        host->resize(720, 640);
        new QVBoxLayout(host.get());
        // The navigator is passed by address and is not parented to host, so destroying host in
        // cleanup must leave it alone.
        navigasi::pasang(host.get(), &nav);
        nav.dorong.clear();
        dialog_kit::bersihkanJawaban();
    }
    void cleanup()
    {
        // The screens inside host hold a reference to *layanan, so they have to be gone before it
        // is.
        host.reset();
        layanan.reset();
        env.reset();
    }

    void ruangKosong()
    {
        // This reply has no "ruang" part, so the title given to the constructor stays, while the
        // replies made by balasan change it to "Budi".
        auto* s = buka({{"ok", true}, {"data", Json::array()}});
        QVERIFY(s);
        const auto req = env->server.permintaanAksi(QStringLiteral("isi-pesan"));
        QCOMPARE(req.size(), 1);
        // With no messages yet the screen asks for everything after id 0.
        QCOMPARE(req[0].json(), (Json{{"ruangId", 12}, {"setelahId", 0}}));
        auto* ket = s->findChild<QLabel*>(QStringLiteral("keteranganRuang"));
        QVERIFY(ket->isVisible());
        QCOMPARE(ket->text(), QStringLiteral("Belum ada pesan. Tulis pesan pertama di bawah."));
        QCOMPARE(s->judul(), QStringLiteral("Pesan"));
        QCOMPARE(s->timer().interval(), 8000);
        QVERIFY(s->timer().isActive());
        simpanGambar(host.get(), QStringLiteral("ruang_kosong"));
    }

    void pollMemintaSetelahIdTerakhirDanMenggabung()
    {
        Json awal = Json::array();
        // The ids have gaps, so the next request shows that the screen sends the highest id, 57,
        // and not the number of messages, 3.
        for (int id : {50, 55, 57})
            awal.push_back(pesanUji(id));
        auto* s = buka(balasan(awal));
        QVERIFY(s);
        QCOMPARE(idDi(*s), (QList<qint64>{50, 55, 57}));
        QCOMPARE(s->judul(), QStringLiteral("Budi"));
        QCOMPARE(s->tipeRuang(), QStringLiteral("PRIBADI"));

        // The reply also holds 57 (and an older one): only the ones above 57 are appended.
        env->server.antrekan(
            QStringLiteral("isi-pesan"),
            TestServer::Balasan::json(balasan({pesanUji(40), pesanUji(57), pesanUji(58), pesanUji(60)})));
        // The poll timer drives the next fetch.
        QSignalSpy spy(s, &PesanRuangScreen::diambil);
        // Changing the interval of a running timer restarts it, so the poll comes after about 20
        // ms instead of 8 seconds.
        s->timer().setInterval(20);
        QVERIFY(spy.wait(5000));
        // Stopped as soon as one poll is done, since the next would come within 20 ms and find no
        // reply queued for it.
        s->timer().stop();
        const auto req = env->server.permintaanAksi(QStringLiteral("isi-pesan"));
        QCOMPARE(req[1].json(), (Json{{"ruangId", 12}, {"setelahId", 57}}));
        QCOMPARE(idDi(*s), (QList<qint64>{50, 55, 57, 58, 60}));
    }

    void fetchBertumpukTidakMenggandakan()
    {
        auto* s = buka(balasan(Json::array()));
        QVERIFY(s);
        // Two fetches from the same last id: the slower answer arrives after the quicker one.
        env->server.antrekan(
            QStringLiteral("isi-pesan"),
            TestServer::Balasan::json(balasan({pesanUji(1), pesanUji(2)})).denganTunda(std::chrono::milliseconds(300)));
        env->server.antrekan(QStringLiteral("isi-pesan"),
                             TestServer::Balasan::json(balasan({pesanUji(1), pesanUji(2), pesanUji(3)})));
        QSignalSpy spy(s, &PesanRuangScreen::diambil);
        // The returned value points to a flag that is set when the task is done, so the test can
        // start the slow fetch now and wait for its end later.
        const auto lama = tes::mulaiVoid(s->ambil());
        // The server must have taken the slow request before the quick one starts. The count is 2
        // because the fetch made by buka is the first; without this wait the two replies could be
        // handed out the other way round.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("isi-pesan")), 2);
        ambil(s);
        // The newer fetch decides; the older reply, arriving later, is dropped.
        QTRY_VERIFY(*lama);
        // The spy was attached after the first fetch, so its count covers the two overlapping
        // ones: a dropped reply does not emit diambil.
        QCOMPARE(spy.size(), 1);
        const auto req = env->server.permintaanAksi(QStringLiteral("isi-pesan"));
        // Both requests start from 0, so both replies contain 1 and 2. Merging each of them
        // without care would give those messages twice.
        QCOMPARE(json::bulat(req[1].json(), "setelahId"), 0);
        QCOMPARE(json::bulat(req[2].json(), "setelahId"), 0);
        QCOMPARE(idDi(*s), (QList<qint64>{1, 2, 3}));
        // The list widget is checked as well as the data, as doubled rows could arise there on
        // their own.
        QCOMPARE(s->daftar()->jumlah(), 3);
    }

    void gagalPertamaDanPollGagal()
    {
        auto* s = buka({{"ok", false}, {"error", "Ruang tidak ditemukan"}});
        QVERIFY(s);
        // A failed first fetch also ends the loading state, and the server's text takes the place
        // of the list.
        QVERIFY(!s->memuat());
        auto* ket = s->findChild<QLabel*>(QStringLiteral("keteranganRuang"));
        QVERIFY(ket->isVisible());
        QCOMPARE(ket->text(), QStringLiteral("Ruang tidak ditemukan"));

        // A later poll that succeeds shows the list; one that fails afterwards keeps it.
        env->server.antrekan(QStringLiteral("isi-pesan"),
                             TestServer::Balasan::json(balasan(Json::array({pesanUji(1)}))));
        tes::tunggu(s->ambil());
        QCOMPARE(idDi(*s), QList<qint64>{1});
        // The error has no text this time, so the fallback sentence is kept in error(), but with
        // messages on hand the list stays visible and the sentence is not shown in its place.
        env->server.antrekan(QStringLiteral("isi-pesan"), TestServer::Balasan::json({{"ok", false}}));
        tes::tunggu(s->ambil());
        QCOMPARE(s->error(), std::optional<QString>(QStringLiteral("Gagal memuat pesan")));
        QCOMPARE(idDi(*s), QList<qint64>{1});
        QVERIFY(s->daftar()->isVisible());
        QVERIFY(!ket->isVisible());
    }

    void tandaDibaca_data()
    {
        QTest::addColumn<QString>("tipe");
        QTest::addColumn<qint64>("dibaca");
        QTest::addColumn<int>("indeks"); // the row that shows "  Dibaca", -1 for none
        // Messages: 38 own, 39 other, 40 own (rows 0, 1, 2).
        QTest::newRow("pribadi dibaca sampai 40") << "PRIBADI" << qint64(40) << 2;
        // The mark sits only on the newest own message, and only once the other side has read that
        // far. With 39 read, message 38 is read too, yet 40 is the newest own one and lies above
        // 39, so no row shows it.
        QTest::newRow("pribadi dibaca sampai 39") << "PRIBADI" << qint64(39) << -1;
        // Outside private rooms the mark never appears, even if the number covers every message,
        // as 99 does for the document room.
        QTest::newRow("grup") << "GRUP" << qint64(40) << -1;
        QTest::newRow("dokumen") << "DOKUMEN" << qint64(99) << -1;
    }
    void tandaDibaca()
    {
        QFETCH(QString, tipe);
        QFETCH(qint64, dibaca);
        QFETCH(int, indeks);
        Json r = balasan({pesanUji(38, true), pesanUji(39), pesanUji(40, true)}, tipe.toStdString());
        r["dibacaLawanSampai"] = dibaca;
        auto* s = buka(r);
        QVERIFY(s);
        QCOMPARE(s->indeksDibaca(), indeks);
        // What the rows show.
        for (int i = 0; i < 3; ++i) {
            QWidget* baris = s->daftar()->widgetBaris(i);
            QVERIFY(baris);
            const QString jam = baris->findChild<QLabel*>(QStringLiteral("jamPesan"))->text();
            // Comparing each row with i == indeks checks both sides: the right row has the ending
            // and the other two do not. With -1 it must be missing from all three.
            QCOMPARE(jam.endsWith(QStringLiteral("  Dibaca")), i == indeks);
        }
    }

    void tandaDibacaMengikutiBalasan()
    {
        Json r = balasan(Json::array({pesanUji(40, true)}));
        // One own message with id 40 and a mark of 40: equal counts as read, so row 0 carries the
        // mark.
        r["dibacaLawanSampai"] = 40;
        auto* s = buka(r);
        QVERIFY(s);
        QCOMPARE(s->indeksDibaca(), 0);
        // A reply without the mark keeps it.
        env->server.antrekan(QStringLiteral("isi-pesan"), TestServer::Balasan::json(balasan(Json::array())));
        tes::tunggu(s->ambil());
        QCOMPARE(s->dibacaLawanSampai(), 40);
        // A newer own message shows nothing until the mark reaches it.
        env->server.antrekan(QStringLiteral("isi-pesan"),
                             TestServer::Balasan::json(balasan(Json::array({pesanUji(41, true)}))));
        tes::tunggu(s->ambil());
        // The mark is still 40 while the newest own message is now 41. It does not stay behind on
        // row 0; it disappears until 41 has been read.
        QCOMPARE(s->indeksDibaca(), -1);
        Json r2 = balasan(Json::array());
        r2["dibacaLawanSampai"] = 41;
        env->server.antrekan(QStringLiteral("isi-pesan"), TestServer::Balasan::json(r2));
        tes::tunggu(s->ambil());
        QCOMPARE(s->indeksDibaca(), 1);
        // The row's widget may be made later than the data arrives, so it is waited for before its
        // label is read.
        QTRY_VERIFY(s->daftar()->widgetBaris(1));
        QVERIFY(s->daftar()
                    ->widgetBaris(1)
                    ->findChild<QLabel*>(QStringLiteral("jamPesan"))
                    ->text()
                    .endsWith(QStringLiteral("  Dibaca")));
    }

    void gelembungMenunjukkanIsinya()
    {
        // A system message carries only these three fields, so its row must do without a sender, a
        // time or flags. It is shown as a plain line with no bubble.
        Json sistem = {{"id", 1}, {"tipe", "SISTEM"}, {"isi", "Ruang dibuat"}};
        Json internal = pesanUji(2, false, "cek dulu");
        internal["internal"] = true;
        Json sembunyi = pesanUji(3, false, "rahasia");
        sembunyi["disembunyikan"] = true;
        Json file = pesanUji(4, true, "");
        // The attachment has no name, which makes the bubble fall back to "Lampiran" instead of
        // taking "a.pdf" from the url.
        file["lampiran"] = {{"gambar", false}, {"url", "/files/a.pdf"}};
        auto* s = buka(balasan({sistem, internal, sembunyi, file}, "GRUP"));
        QVERIFY(s);
        QWidget* b0 = s->daftar()->widgetBaris(0);
        QCOMPARE(b0->findChild<QLabel*>(QStringLiteral("pesanSistem"))->text(), QStringLiteral("Ruang dibuat"));
        QVERIFY(!b0->findChild<GelembungPesan*>());
        auto* g1 = s->daftar()->widgetBaris(1)->findChild<GelembungPesan*>();
        QCOMPARE(g1->latar(), QColor::fromRgba(0xFFFFF4D6));
        QVERIFY(g1->findChild<QLabel*>(QStringLiteral("labelInternal")));
        QCOMPARE(g1->findChild<QLabel*>(QStringLiteral("labelDari"))->text(), QStringLiteral("Budi"));
        // For a hidden message the fixed sentence replaces the text, so "rahasia" must not appear
        // although the reply contains it.
        auto* isi3 = s->daftar()->widgetBaris(2)->findChild<QLabel*>(QStringLiteral("isiPesan"));
        QCOMPARE(isi3->text(), QStringLiteral("Pesan disembunyikan Admin"));
        QVERIFY(isi3->font().italic());
        auto* g4 = s->daftar()->widgetBaris(3)->findChild<GelembungPesan*>();
        QCOMPARE(g4->latar(), QColor::fromRgba(0xFF1766D6));
        QVERIFY(g4->milikSaya());
        QVERIFY(!g4->findChild<QLabel*>(QStringLiteral("isiPesan"))); // empty text left out
        QVERIFY(!g4->findChild<QLabel*>(QStringLiteral("labelDari")));
        QCOMPARE(g4->findChild<QLabel*>(QStringLiteral("namaLampiran"))->text(), QStringLiteral("Lampiran"));
        // Own bubble on the right, others' on the left.
        QVERIFY(g4->mapTo(s, QPoint(0, 0)).x() > g1->mapTo(s, QPoint(0, 0)).x());
        simpanGambar(host.get(), QStringLiteral("ruang_grup"));
    }

    // Rows that scroll out of view are filled again with the messages that scroll in: every row shows its own
    // message and none of the parts of the one it showed before.
    void gulirMengisiUlangBaris()
    {
        Json data = Json::array();
        for (int i = 1; i <= 400; ++i) {
            // System rows are mixed in every 25 messages, so a reused row also has to change
            // between a plain line and a bubble.
            if (i % 25 == 0) {
                data.push_back({{"id", i}, {"tipe", "SISTEM"}, {"isi", "Sistem " + std::to_string(i)}});
                continue;
            }
            // The length follows i % 4, from no padding to 180 extra letters, which gives rows of
            // different heights. Every ninth message has no text but an attachment: message 45
            // comes from the other side, is internal and shows only "nota-45.pdf".
            const std::string isi =
                i % 9 == 0 ? std::string() : "pesan " + std::to_string(i) + std::string(std::size_t(i % 4) * 60, 'x');
            Json m = pesanUji(i, i % 2 == 0, isi);
            m["internal"] = i % 5 == 0;
            m["disembunyikan"] = i % 11 == 0;
            if (i % 9 == 0)
                m["lampiran"] = {{"gambar", false}, {"nama", "nota-" + std::to_string(i) + ".pdf"}};
            data.push_back(std::move(m));
        }
        Json r = balasan(data);
        // Own messages have even ids, but 400 is a multiple of 25 and so a system message. The
        // newest own message is therefore 398, at index 397.
        r["dibacaLawanSampai"] = 398;
        auto* s = buka(r);
        QVERIFY(s);
        // A poll during the long scrolling would ask for a reply that the test has not queued.
        s->timer().stop();
        QCOMPARE(s->indeksDibaca(), 397);
        // The first fetch scrolls to the newest message; let that end first.
        QScrollBar* sb = s->daftar()->verticalScrollBar();
        QTRY_VERIFY(sb->maximum() > 0 && sb->value() == sb->maximum() &&
                    !s->daftar()->findChild<QPropertyAnimation*>(QStringLiteral("gulirKeBawah")));

        // Only rows that exist right now are checked; index i of a row is also its index in
        // pesan(). For each optional part the test compares presence as well as text, since a part
        // left over from the message shown before is the error it looks for.
        const auto periksa = [s] {
            for (int i : s->daftar()->barisTerbuat()) {
                const Json& m = s->pesan()[std::size_t(i)];
                QWidget* b = s->daftar()->widgetBaris(i);
                QCOMPARE(b->property("idPesan").toLongLong(), json::bulat(m, "id"));
                if (json::teks(m, "tipe") == QLatin1String("SISTEM")) {
                    QCOMPARE(b->findChild<QLabel*>(QStringLiteral("pesanSistem"))->text(),
                             teks_label::potong(json::teks(m, "isi")));
                    QVERIFY(!b->findChild<GelembungPesan*>());
                    continue;
                }
                auto* g = b->findChild<GelembungPesan*>();
                QVERIFY(g);
                QCOMPARE(g->latar(), gelembung_pesan::warnaLatar(m));
                QCOMPARE(g->milikSaya(), json::benar(m, "milikSaya"));
                auto* dari = g->findChild<QLabel*>(QStringLiteral("labelDari"));
                // The comparison works both ways: the sender must be there on messages of others
                // and must be gone from a row that now shows an own one.
                QCOMPARE(dari != nullptr, !json::benar(m, "milikSaya"));
                if (dari)
                    QCOMPARE(dari->text(), teks_label::potong(json::teks(m, "dari")));
                QCOMPARE(g->findChild<QLabel*>(QStringLiteral("labelInternal")) != nullptr, json::benar(m, "internal"));
                auto* isi = g->findChild<QLabel*>(QStringLiteral("isiPesan"));
                const QString teks = gelembung_pesan::teksIsi(m);
                QCOMPARE(isi != nullptr, !teks.isEmpty());
                if (isi) {
                    QCOMPARE(isi->text(), teks_label::potong(teks)); // long words get places to wrap
                    QCOMPARE(isi->font().italic(), json::benar(m, "disembunyikan"));
                }
                auto* lampiran = g->findChild<QLabel*>(QStringLiteral("namaLampiran"));
                QCOMPARE(lampiran != nullptr, json::ambil(m, "lampiran") != nullptr);
                if (lampiran)
                    QCOMPARE(lampiran->text(), teks_label::potong(json::teks(*json::ambil(m, "lampiran"), "nama")));
                QCOMPARE(g->findChild<QLabel*>(QStringLiteral("jamPesan"))->text().endsWith(QStringLiteral("  Dibaca")),
                         i == s->indeksDibaca());
            }
        };
        // Counts every row widget directly under the viewport, whether it is shown or not, so rows
        // kept for later use are part of the number.
        const auto jumlahBaris = [s] {
            return s->daftar()
                ->viewport()
                ->findChildren<QWidget*>(QStringLiteral("barisPesan"), Qt::FindDirectChildrenOnly)
                .size();
        };
        // Each step lets the idle slices finish the rows around the view, so that the rows made at a place do not
        // depend on how fast the machine is.
        const auto senggang = [s] {
            int tenang = 0;
            // The view counts as settled when the set of rows stays the same for three rounds of 2
            // ms in a row; any change starts the count again. The limit of 200 rounds keeps a list
            // that never settles from hanging the test.
            for (int k = 0; k < 200 && tenang < 3; ++k) {
                const std::vector<int> sebelum = s->daftar()->barisTerbuat();
                QTest::qWait(2);
                tenang = s->daftar()->barisTerbuat() == sebelum ? tenang + 1 : 0;
            }
        };
        // The first pass measures every row; once all heights are known, another pass makes no row.
        qsizetype setelahKedua = 0;
        // Pass 0 lets the list learn the heights, pass 1 records the number of row widgets, and
        // pass 2 must end with the same number.
        for (int putaran = 0; putaran < 3; ++putaran) {
            sb->setValue(0);
            senggang();
            do {
                // The maximum is read again in each round because it can change as heights become
                // known. A step past the end is cut to the maximum, so the last page is checked
                // before the loop stops.
                sb->setValue(sb->value() + sb->pageStep());
                senggang();
                periksa();
                // A failed check inside periksa leaves only the lambda; without this the loop
                // would go on and report many more failures.
                if (QTest::currentTestFailed())
                    return;
            } while (sb->value() < sb->maximum());
            QVERIFY(s->daftar()->widgetBaris(399));
            if (putaran == 1)
                setelahKedua = jumlahBaris();
        }
        QCOMPARE(jumlahBaris(), setelahKedua);
        // Jumping from the end to the top fills the rows given back at the end: rows in reach are never made
        // beside all the rows that left it.
        const qsizetype diAkhir = jumlahBaris();
        sb->setValue(0);
        senggang();
        periksa();
        // The rows at the top need as many widgets as those at the end at most, so an unchanged
        // count shows that the jump was served by reuse.
        QCOMPARE(jumlahBaris(), diAkhir);
    }

    void kirimTeks()
    {
        auto* s = buka(balasan(Json::array({pesanUji(5)})));
        QVERIFY(s);
        auto* isian = s->findChild<QPlainTextEdit*>(QStringLiteral("isianPesan"));
        // Only blanks: nothing is sent.
        isian->setPlainText(QStringLiteral("   \n "));
        QTest::mouseClick(s->findChild<QToolButton*>(QStringLiteral("tombolKirim")), Qt::LeftButton);
        QCOMPARE(env->server.jumlah(QStringLiteral("kirim-pesan")), 0);

        // The delay holds the send open long enough to look at the buttons and click a second
        // time.
        env->server.antrekan(QStringLiteral("kirim-pesan"),
                             TestServer::Balasan::json({{"ok", true}}).denganTunda(std::chrono::milliseconds(300)));
        // This answers the fetch that follows a successful send; the 8 second poll is too slow to
        // take it first.
        env->server.antrekan(QStringLiteral("isi-pesan"),
                             TestServer::Balasan::json(balasan({pesanUji(5), pesanUji(6, true, "oke siap")})));
        isian->setPlainText(QStringLiteral("  oke siap \n"));
        QTest::mouseClick(s->findChild<QToolButton*>(QStringLiteral("tombolKirim")), Qt::LeftButton);
        // While it runs the attach and send buttons do not react.
        QTRY_VERIFY(s->mengirim());
        QVERIFY(!s->findChild<QToolButton*>(QStringLiteral("tombolKirim"))->isEnabled());
        QVERIFY(!s->findChild<QToolButton*>(QStringLiteral("tombolLampir"))->isEnabled());
        // A click while the first send is running must be lost: one request is counted below, not
        // two.
        QTest::mouseClick(s->findChild<QToolButton*>(QStringLiteral("tombolKirim")), Qt::LeftButton);
        QTRY_COMPARE(idDi(*s), (QList<qint64>{5, 6}));
        const auto req = env->server.permintaanAksi(QStringLiteral("kirim-pesan"));
        QCOMPARE(req.size(), 1);
        // Blanks and line breaks at both ends are cut, so "  oke siap \n" goes out as "oke siap".
        // The body has no "internal" key.
        QCOMPARE(req[0].json(), (Json{{"ruangId", 12}, {"isi", "oke siap"}}));
        QCOMPARE(isian->toPlainText(), QString());
        QVERIFY(s->findChild<QToolButton*>(QStringLiteral("tombolKirim"))->isEnabled());
        // The list goes to the new message.
        QScrollBar* sb = s->daftar()->verticalScrollBar();
        // The list moves to the end in an animation, so the position is waited for and not read
        // once.
        QTRY_COMPARE(sb->value(), sb->maximum());
    }

    void kirimGagalMenyimpanTeks()
    {
        auto* s = buka(balasan(Json::array()));
        QVERIFY(s);
        env->server.antrekan(QStringLiteral("kirim-pesan"), TestServer::Balasan::json({{"ok", false}}));
        auto* isian = s->findChild<QPlainTextEdit*>(QStringLiteral("isianPesan"));
        isian->setPlainText(QStringLiteral("halo"));
        tes::tunggu(s->kirim());
        QCOMPARE(teksBar(s), QStringList{QStringLiteral("Pesan gagal dikirim")});
        // The text stays in the field after a failure, so the user can send it again without
        // typing it anew.
        QCOMPARE(isian->toPlainText(), QStringLiteral("halo"));
        // The one fetch is that of buka: only a successful send fetches the room again.
        QCOMPARE(env->server.jumlah(QStringLiteral("isi-pesan")), 1);
    }

    void kirimTidakTerulangSetelahDibukaUlang()
    {
        auto* s = buka(balasan(Json::array()));
        QVERIFY(s);
        env->server.setel(QStringLiteral("kirim-pesan"),
                          TestServer::Balasan::json({{"ok", true}}).denganTunda(std::chrono::milliseconds(600)));
        s->findChild<QPlainTextEdit*>(QStringLiteral("isianPesan"))->setPlainText(QStringLiteral("halo"));
        QTest::mouseClick(s->findChild<QToolButton*>(QStringLiteral("tombolKirim")), Qt::LeftButton);
        // The screen is deleted only when the server has the message, so it is truly on its way at
        // that moment.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("kirim-pesan")), 1);
        delete s;
        // The room opened again while the message is on its way: the send shows running and cannot go twice.
        auto* s2 = new PesanRuangScreen(*layanan, 12, QStringLiteral("Pesan"), host.get());
        // Checked right after construction, before any event is handled: the new screen must take
        // over the running state of room 12 at once.
        QVERIFY(s2->mengirim());
        auto* kirim = s2->findChild<QToolButton*>(QStringLiteral("tombolKirim"));
        QVERIFY(!kirim->isEnabled());
        s2->findChild<QPlainTextEdit*>(QStringLiteral("isianPesan"))->setPlainText(QStringLiteral("halo"));
        // Calling kirim() goes past the disabled button and tests the guard inside it: with text
        // in the field it must still return without sending.
        tes::tunggu(s2->kirim());
        // The end of the first screen's send has to reach this one, or its buttons would stay
        // disabled.
        QTRY_VERIFY(!s2->mengirim());
        QVERIFY(kirim->isEnabled());
        QCOMPARE(env->server.jumlah(QStringLiteral("kirim-pesan")), 1);
    }

    void pilihanInternal()
    {
        Json r = balasan(Json::array());
        r["bolehInternal"] = true;
        auto* s = buka(r);
        QVERIFY(s);
        auto* centang = s->findChild<BarisCentang*>(QStringLiteral("centangInternal"));
        QVERIFY(centang->isVisible());
        centang->setDicentang(true);
        // The permission withdrawn: the box hides, the choice made stays in force.
        env->server.antrekan(QStringLiteral("isi-pesan"), TestServer::Balasan::json(balasan(Json::array())));
        tes::tunggu(s->ambil());
        QVERIFY(!centang->isVisible());
        env->server.setel(QStringLiteral("kirim-pesan"), TestServer::Balasan::json({{"ok", true}}));
        s->findChild<QPlainTextEdit*>(QStringLiteral("isianPesan"))->setPlainText(QStringLiteral("catatan"));
        tes::tunggu(s->kirim());
        // The note still goes out as internal after the box is hidden. Dropping the choice
        // silently would send a note meant as internal to everyone in the room.
        QCOMPARE(env->server.permintaanAksi(QStringLiteral("kirim-pesan"))[0].json(),
                 (Json{{"ruangId", 12}, {"isi", "catatan"}, {"internal", true}}));
    }

    void tanpaIzinInternalTidakPernahMengirimnya()
    {
        auto* s = buka(balasan(Json::array()));
        QVERIFY(s);
        QVERIFY(!s->findChild<BarisCentang*>(QStringLiteral("centangInternal"))->isVisible());
        env->server.setel(QStringLiteral("kirim-pesan"), TestServer::Balasan::json({{"ok", true}}));
        s->findChild<QPlainTextEdit*>(QStringLiteral("isianPesan"))->setPlainText(QStringLiteral("x"));
        tes::tunggu(s->kirim());
        // The key must be absent, not false: a user without the permission sends the same body as
        // in kirimTeks.
        QVERIFY(!json::ambil(env->server.permintaanAksi(QStringLiteral("kirim-pesan"))[0].json(), "internal"));
    }

    void batasUkuranFoto_data()
    {
        QTest::addColumn<qint64>("ukuran");
        QTest::addColumn<bool>("terkirim");
        // The limit is 5 * 1024 * 1024 = 5,242,880 bytes and includes that size; one byte more is
        // refused.
        QTest::newRow("tepat 5 MiB") << qint64(5'242'880) << true;
        QTest::newRow("satu bita lebih") << qint64(5'242'881) << false;
    }
    void batasUkuranFoto()
    {
        QFETCH(qint64, ukuran);
        QFETCH(bool, terkirim);
        auto* s = buka(balasan(Json::array()));
        QVERIFY(s);
        const QString path = QDir(env->rumah.akar()).filePath(QStringLiteral("struk.jpg"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(ukuran));
        }
        env->server.setel(QStringLiteral("kirim-pesan"), TestServer::Balasan::json({{"ok", true}}));
        s->findChild<QPlainTextEdit*>(QStringLiteral("isianPesan"))->setPlainText(QStringLiteral("struk"));
        // The path stands in for the choice made in the file picker, which therefore does not
        // open.
        dialog_kit::setNextAnswer(path);
        tes::tunggu(s->lampirFoto());
        const auto req = env->server.permintaanAksi(QStringLiteral("kirim-pesan"));
        QCOMPARE(req.size(), terkirim ? 1 : 0);
        if (terkirim) {
            const Json body = req[0].json();
            QCOMPARE(json::teks(body, "isi"), QStringLiteral("struk"));
            QCOMPARE(json::teks(json::objek(body, "file"), "namaFile"), QStringLiteral("struk.jpg"));
            // Base64 writes 4 characters for every 3 bytes begun: (5,242,880 + 2) / 3 = 1,747,627
            // groups, times 4 gives 6,990,508 characters. This shows that the whole file was sent.
            QCOMPARE(json::teks(json::objek(body, "file"), "dataBase64").size(), ((ukuran + 2) / 3) * 4);
        } else {
            // The size is refused before anything goes to the server, so the user sees the limit
            // and no request is counted.
            QCOMPARE(teksBar(s), QStringList{QStringLiteral("Foto maksimal 5 MB")});
        }
    }

    void pemilihFotoDitutupTidakMengirim()
    {
        auto* s = buka(balasan(Json::array()));
        QVERIFY(s);
        // The empty QVariant is the answer of a picker closed without a choice.
        dialog_kit::setNextAnswer(QVariant());
        tes::tunggu(s->lampirFoto());
        QCOMPARE(env->server.jumlah(QStringLiteral("kirim-pesan")), 0);
    }

    void layarDitutupSaatMenungguTidakMengubahApaPun()
    {
        // A standing reply, so both screens get the same delayed answer and the second does not
        // depend on how many fetches came before.
        env->server.setel(
            QStringLiteral("isi-pesan"),
            TestServer::Balasan::json(balasan(Json::array({pesanUji(1)}))).denganTunda(std::chrono::milliseconds(200)));
        auto* s = new PesanRuangScreen(*layanan, 3, QStringLiteral("Pesan"), host.get());
        // Deleting the screen earlier could cancel the case: the request must have reached the
        // server so that its answer comes after the screen is gone.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("isi-pesan")), 1);
        delete s;
        // The first answer arrives for a screen that is gone, while a second screen waits for its own.
        auto* s2 = new PesanRuangScreen(*layanan, 3, QStringLiteral("Pesan"), host.get());
        QSignalSpy spy(s2, &PesanRuangScreen::diambil);
        QVERIFY(spy.wait(5000));
        // Both screens show room 3, so a stray first answer would fit the second one. One message
        // with id 1 shows that it was taken in only once.
        QCOMPARE(idDi(*s2), QList<qint64>{1});
    }
};

QTEST_MAIN(TestRuang)
#include "test_ruang.moc"
