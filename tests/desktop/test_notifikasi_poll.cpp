// The notification poll: only growth after a first recorded poll notifies; cached or failed replies count for nothing.
#include "desktop/notifikasi_poll.h"

#include "lingkungan_api.h"
#include "tunggu.h"

#include <QtTest>

namespace {
// One notification as the poll's callback reports it. The equality operator lets a test compare a
// whole list, order included.
struct Notif {
    QString judul, isi, rute;
    bool operator==(const Notif& o) const { return judul == o.judul && isi == o.isi && rute == o.rute; }
};
} // namespace

class TestNotifikasiPoll : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LingkunganApi> env;
    std::unique_ptr<PollNotifikasi> poll;
    std::vector<Notif> tampil;

    // Queues one reply for one poll, so each call is paired with one cek().
    void pesan(qint64 n)
    {
        env->server.antrekan("jumlah-pesan-belum-dibaca", TestServer::Balasan::json({{"ok", true}, {"jumlah", n}}));
    }
    void tugas(const Json& rows)
    {
        env->server.antrekan("data-dashboard", TestServer::Balasan::json({{"ok", true}, {"tugas", rows}}));
    }
    // Waits for the whole poll to finish, so the results can be read on the next line.
    void cek() { tes::tunggu(poll->cek()); }

private slots:
    void init()
    {
        env = std::make_unique<LingkunganApi>();
        QVERIFY(env->siap());
        env->masuk();
        tampil.clear();
        // Records instead of showing, in the order in which the poll reports.
        poll = std::make_unique<PollNotifikasi>(*env->api, *env->session,
                                                [this](const QString& j, const QString& i, const QString& r) {
                                                    tampil.push_back({j, i, r});
                                                });
        // A standing reply without tasks, for the tests that look at messages alone. Replies
        // queued by tugas() are used ahead of it.
        env->server.setel("data-dashboard", TestServer::Balasan::json({{"ok", true}}));
    }
    void cleanup()
    {
        // The poll was built on env's api and session, so it has to go before them.
        poll.reset();
        env.reset();
    }

    void pesanBertambah_data()
    {
        QTest::addColumn<QList<qint64>>("urutan");
        QTest::addColumn<QStringList>("isi");
        // The first 2 is just recorded, the second 2 is no growth, and 5 > 2 notifies. The text
        // gives the total 5, not the growth of 3.
        QTest::newRow("2 2 5") << QList<qint64>{2, 2, 5} << QStringList{"5 pesan belum dibaca"};
        // The fall from 5 to 1 is silent but recorded, so the following 2 counts as growth over 1.
        QTest::newRow("5 1 2") << QList<qint64>{5, 1, 2} << QStringList{"2 pesan belum dibaca"};
        QTest::newRow("0 0 0") << QList<qint64>{0, 0, 0} << QStringList{};
        // A recorded 0 is a real starting point: 1 > 0 notifies.
        QTest::newRow("0 1") << QList<qint64>{0, 1} << QStringList{"1 pesan belum dibaca"};
    }
    void pesanBertambah()
    {
        QFETCH(QList<qint64>, urutan);
        QFETCH(QStringList, isi);
        for (qint64 n : urutan) {
            pesan(n);
            cek();
        }
        QStringList dapat;
        for (const auto& t : tampil) {
            QCOMPARE(t.judul, QStringLiteral("Pesan baru"));
            QCOMPARE(t.rute, QStringLiteral("/pesan"));
            dapat << t.isi;
        }
        QCOMPARE(dapat, isi);
    }

    void balasanCacheDanGagalDiabaikan()
    {
        pesan(2);
        cek();
        // A cached reply and a failed reply leave the count as it was.
        env->server.antrekan("jumlah-pesan-belum-dibaca",
                             TestServer::Balasan::json({{"ok", true}, {"jumlah", 9}, {"_dariCache", true}}));
        cek();
        env->server.antrekan("jumlah-pesan-belum-dibaca", TestServer::Balasan::json({{"ok", false}, {"jumlah", 9}}));
        cek();
        QCOMPARE(poll->jumlahPesanTerakhir(), 2);
        // 3 is growth over the kept 2. Had either 9 been recorded, 3 would be a fall and nothing
        // would show.
        pesan(3);
        cek();
        QCOMPARE(tampil.size(), size_t(1));
        QCOMPARE(tampil[0].isi, QStringLiteral("3 pesan belum dibaca"));
    }

    void serverTakTerjangkauMemakaiCacheTanpaNotifikasi()
    {
        pesan(2);
        tugas({{{"label", "Approval"}, {"jumlah", 1}}});
        cek();
        // From here the poll can get no live reply, and both recorded counts must survive it.
        env->server.hentikan();
        cek();
        QCOMPARE(poll->jumlahPesanTerakhir(), 2);
        QCOMPARE(poll->tugasTerakhir().value("Approval"), 1);
        QVERIFY(tampil.empty());
    }

    void tugasPerLabel()
    {
        env->server.setel("jumlah-pesan-belum-dibaca", TestServer::Balasan::json({{"ok", true}, {"jumlah", 0}}));
        tugas({{{"label", "Approval"}, {"jumlah", 1}}, {{"label", "Verifikasi"}, {"jumlah", 4}}});
        cek();
        // Verifikasi falls from 4 to 2 and Baru appears for the first time with 7: neither
        // notifies, both are recorded.
        tugas({{{"label", "Approval"}, {"jumlah", 1}},
               {{"label", "Verifikasi"}, {"jumlah", 2}},
               {{"label", "Baru"}, {"jumlah", 7}}});
        cek();
        // Approval grows from 1 to 3 and Verifikasi from 2 to 3, though 3 is still below its first
        // 4. Baru stays at 7 and is silent.
        tugas({{{"label", "Approval"}, {"jumlah", 3}},
               {{"label", "Verifikasi"}, {"jumlah", 3}},
               {{"label", "Baru"}, {"jumlah", 7}}});
        cek();
        const std::vector<Notif> harap = {
            {"Approval", "3 menunggu tindakan Anda", "/dashboard"},
            {"Verifikasi", "3 menunggu tindakan Anda", "/dashboard"},
        };
        QVERIFY(tampil == harap);
        // A label that leaves the reply keeps its count.
        tugas(Json::array());
        cek();
        QCOMPARE(poll->tugasTerakhir().value("Approval"), 3);
    }

    void keluarLaluMasukPollPertamaDiam()
    {
        pesan(1);
        tugas({{{"label", "Approval"}, {"jumlah", 1}}});
        cek();
        env->session->clear();
        cek();
        // -1 means that nothing is recorded yet, which keeps it apart from a real count of 0.
        QCOMPARE(poll->jumlahPesanTerakhir(), -1);
        QVERIFY(poll->tugasTerakhir().isEmpty());
        env->masuk(QStringLiteral("pengguna.lain"));
        // Both numbers are above the previous user's 1 and 1, so a leftover count would give the
        // new user a notification.
        pesan(8);
        tugas({{{"label", "Approval"}, {"jumlah", 5}}});
        cek();
        QVERIFY(tampil.empty());
        // Three polls but two requests: the one made while signed out asked the server nothing.
        QCOMPARE(env->server.jumlah("jumlah-pesan-belum-dibaca"), 2);
    }

    void balasanSetelahSesiBergantiDibuang()
    {
        pesan(1);
        cek();
        // The delay keeps this reply under way while the session changes below. 6 > 1 would notify
        // if it were counted.
        env->server.antrekan(
            "jumlah-pesan-belum-dibaca",
            TestServer::Balasan::json({{"ok", true}, {"jumlah", 6}}).denganTunda(std::chrono::milliseconds(200)));
        // The task runs as soon as it is made, so the request belongs to the first session. It is
        // awaited after the second sign-in.
        auto t = poll->cek();
        env->masuk(QStringLiteral("pengguna.lain"), QStringLiteral("token-lain"));
        tes::tunggu(std::move(t));
        QVERIFY(tampil.empty());
    }
};

QTEST_MAIN(TestNotifikasiPoll)
#include "test_notifikasi_poll.moc"
