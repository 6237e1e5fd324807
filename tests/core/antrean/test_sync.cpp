// The sender against the test server: order, stopping, staleness windows, outcomes, follow-ups, the
// purge and the manual operations, on a real box.
#include "core/antrean/antrean_sync_service.h"
#include "core/session.h"
#include "fixture_antrean.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Fixed clock for the whole suite: ages are set back from it and the sender reads it through
// setJam, so a limit such as 259200 seconds is hit exactly, however long the test itself takes.
const QDateTime kSekarang(QDate(2025, 6, 10), QTime(12, 0), Qt::LocalTime);

// Adds a signed-in user, budi, and a sender to the queue fixture. If the base is not ready the
// constructor returns early and sync stays null, so each test checks siap() before it touches
// anything else.
struct LingkunganSync : LingkunganAntrean {
    LingkunganSync()
    {
        if (!siap())
            return;
        env.masuk(QStringLiteral("budi"));
        sync = std::make_unique<AntreanSyncService>(*env.api, *store, *env.session);
        sync->setJam([] { return kSekarang; });
    }
    // The sender was built from the base's api, store and session, so it is destroyed first, while
    // they still exist.
    ~LingkunganSync() { sync.reset(); }

    // Saves an item detikLalu seconds old and returns a local copy; 30 gives a dibuatPada of
    // 11:59:30. Changing the copy does not change the store: a test that needs another status,
    // attachment or parent edits the copy and saves it again under the same idAksi, which replaces
    // the stored item.
    AntreanItem tambah(const QString& id, qint64 detikLalu, const QString& aksi = QStringLiteral("buat-request"),
                       Json body = Json::object(), const QString& user = QStringLiteral("budi"))
    {
        AntreanItem it;
        it.idAksi = id;
        it.userId = user;
        it.endpoint = aksi;
        it.body = std::move(body);
        it.dibuatPada = kSekarang.addSecs(-detikLalu);
        tes::tunggu(store->simpan(it));
        return it;
    }
    // The item must exist, because the result of cari is dereferenced unchecked. Tests that expect
    // a removed item call cari themselves.
    StatusAntrean status(const QString& id) const { return store->cari(id)->status; }
    // Keys in the order the server received them. A request without the header adds an empty
    // string instead of being skipped, so the list length always equals the number of requests and
    // a missing key shows up in the comparison.
    QStringList kunciTerkirim(const QString& aksi) const
    {
        QStringList out;
        for (const auto& p : env.server.permintaanAksi(aksi))
            out << QString::fromUtf8(p.headerNilai("X-Idempotency-Key").value_or(QByteArray()));
        return out;
    }

    std::unique_ptr<AntreanSyncService> sync;
};

// Success answer with extra fields merged in: ok({{"id", 77}}) gives ok true and id 77. A key in
// lain that is already present would win, including "ok".
Json ok(const Json& lain = Json::object())
{
    Json r{{"ok", true}};
    r.update(lain);
    return r;
}

} // namespace

class TestSync : public QObject {
    Q_OBJECT
private slots:
    void berurutanTertuaDulu()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        // Saved as c, a, b, while the ages 10, 30 and 20 seconds require a, b, c. Sending in the
        // order of saving would therefore fail the test.
        l.tambah(QStringLiteral("c"), 10);
        l.tambah(QStringLiteral("a"), 30);
        l.tambah(QStringLiteral("b"), 20);
        // At 40 seconds this is the oldest item of all, so it would go first if the pass were not
        // limited to the signed-in user.
        l.tambah(QStringLiteral("lain"), 40, QStringLiteral("buat-request"), Json::object(), QStringLiteral("sari"));
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(ok()));
        tes::tunggu(l.sync->sinkronkan());
        QCOMPARE(l.kunciTerkirim(QStringLiteral("buat-request")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(l.status(QStringLiteral("lain")), StatusAntrean::menunggu);
        QVERIFY(!l.sync->sibuk());
    }

    // No connection: the pass stops at the first item and changes nothing; the purge still runs.
    void tanpaKoneksiBerhenti()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        const auto a = l.tambah(QStringLiteral("a"), 30);
        const auto b = l.tambah(QStringLiteral("b"), 20);
        const auto c = l.tambah(QStringLiteral("c"), 10);
        // Already failed, so the pass does not try to send it. It finished 8 days ago, past the 7
        // days that history is kept, and only the purge can make it disappear.
        AntreanItem lama = l.tambah(QStringLiteral("lama"), 20 * 86400);
        lama.status = StatusAntrean::gagal;
        lama.selesaiPada = kSekarang.addDays(-8);
        tes::tunggu(l.store->simpan(lama));
        l.env.server.hentikan();
        tes::tunggu(l.sync->sinkronkan());
        // Whole items are compared with the copies from tambah, so a changed attempt count,
        // message or finish time would fail as well as a changed status.
        QCOMPARE(*l.store->cari(QStringLiteral("a")), a);
        QCOMPARE(*l.store->cari(QStringLiteral("b")), b);
        QCOMPARE(*l.store->cari(QStringLiteral("c")), c);
        QVERIFY(!l.store->cari(QStringLiteral("lama")));
        QVERIFY(l.env.connectivity.offline());
    }

    // An HTTP 500 is handled unlike an ok:false answer with a normal status: the item is not
    // marked failed and its attempt is not counted, and the pass ends before b, leaving both for a
    // later pass.
    void serverBermasalahBerhenti()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), 30);
        l.tambah(QStringLiteral("b"), 20);
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(Json{{"ok", false}}, 500));
        tes::tunggu(l.sync->sinkronkan());
        QCOMPARE(l.kunciTerkirim(QStringLiteral("buat-request")), QStringList{QStringLiteral("a")});
        QCOMPARE(l.status(QStringLiteral("a")), StatusAntrean::menunggu);
        QCOMPARE(l.store->cari(QStringLiteral("a"))->jumlahPercobaan, 0);
    }

    // The limits are inclusive. An ordinary write is still sent at 3 × 86400 = 259200 seconds and
    // held back at 259201; one flagged keputusan has only 1 × 86400 = 86400 seconds, so 86401 is
    // too old for it.
    void jendelaKedaluwarsa_data()
    {
        QTest::addColumn<bool>("keputusan");
        QTest::addColumn<qint64>("umur");
        QTest::addColumn<bool>("dikirim");
        QTest::newRow("tepat 3 hari") << false << qint64(259200) << true;
        QTest::newRow("3 hari 1 detik") << false << qint64(259201) << false;
        QTest::newRow("2 hari") << false << qint64(172800) << true;
        QTest::newRow("keputusan tepat 1 hari") << true << qint64(86400) << true;
        QTest::newRow("keputusan 1 hari 1 detik") << true << qint64(86401) << false;
    }
    void jendelaKedaluwarsa()
    {
        QFETCH(bool, keputusan);
        QFETCH(qint64, umur);
        QFETCH(bool, dikirim);
        LingkunganSync l;
        QVERIFY(l.siap());
        AntreanItem it = l.tambah(QStringLiteral("x"), umur);
        it.keputusan = keputusan;
        tes::tunggu(l.store->simpan(it));
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(ok()));
        // Asked before the pass, the confirmation list must hold exactly the item that the pass
        // will then skip; a fresh item is not in it.
        QCOMPARE(l.sync->itemPerluKonfirmasi().size(), std::size_t(dikirim ? 0 : 1));
        tes::tunggu(l.sync->sinkronkan());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), dikirim ? 1 : 0);
        // A stale item is not failed by the pass. It stays waiting, which is what lets the forced
        // send below still take it.
        QCOMPARE(l.status(QStringLiteral("x")), dikirim ? StatusAntrean::terkirim : StatusAntrean::menunggu);
        if (!dikirim) {
            // The user may still send it by hand, whatever its age.
            tes::tunggu(l.sync->kirimSatuPaksa(QStringLiteral("x")));
            QCOMPARE(l.status(QStringLiteral("x")), StatusAntrean::terkirim);
        }
    }

    // Each item starts with one attempt. A conflict leaves the count at 1, while a plain failure
    // raises it to 2. The first row has no diputusPada, so the message shows "-" in its place.
    void hasilPerBalasan_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<StatusAntrean>("status");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<qint64>("percobaan");
        QTest::newRow("konflik tanpa waktu")
            << Json{{"ok", false}, {"konflik", true}, {"status", "Disetujui"}, {"diputusOleh", "Andi"}}
            << StatusAntrean::konflik << "Tidak diproses, sudah Disetujui oleh Andi pada -." << qint64(1);
        QTest::newRow("konflik lengkap") << Json{{"ok", false},
                                                 {"konflik", true},
                                                 {"status", "Ditolak"},
                                                 {"diputusOleh", "Sri"},
                                                 {"diputusPada", "2025-06-01 10:00"}}
                                         << StatusAntrean::konflik
                                         << "Tidak diproses, sudah Ditolak oleh Sri pada 2025-06-01 10:00."
                                         << qint64(1);
        // Only a JSON true counts as a conflict. The text "ya" falls through to an ordinary
        // failure, which takes its message from "error".
        QTest::newRow("konflik bukan boolean") << Json{{"ok", false}, {"konflik", "ya"}, {"error", "Ditolak server"}}
                                               << StatusAntrean::gagal << "Ditolak server" << qint64(2);
        QTest::newRow("gagal tanpa error")
            << Json{{"ok", false}} << StatusAntrean::gagal << "Gagal dikirim" << qint64(2);
        QTest::newRow("gagal dengan error") << Json{{"ok", false}, {"error", "Nominal kosong"}} << StatusAntrean::gagal
                                            << "Nominal kosong" << qint64(2);
        // The text "true" is not a JSON true, so this is a failure, and with no "error" field the
        // default message is used.
        QTest::newRow("ok bukan boolean")
            << Json{{"ok", "true"}} << StatusAntrean::gagal << "Gagal dikirim" << qint64(2);
    }
    void hasilPerBalasan()
    {
        QFETCH(Json, balasan);
        QFETCH(StatusAntrean, status);
        QFETCH(QString, pesan);
        QFETCH(qint64, percobaan);
        LingkunganSync l;
        QVERIFY(l.siap());
        AntreanItem it = l.tambah(QStringLiteral("x"), 60);
        it.jumlahPercobaan = 1;
        tes::tunggu(l.store->simpan(it));
        l.tambah(QStringLiteral("y"), 30);
        // The queued answer is used once, by x, which is older and goes first. The standing answer
        // set next then serves y, which shows that a rejected item does not end the pass.
        l.env.server.antrekan(QStringLiteral("buat-request"), TestServer::Balasan::json(balasan));
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(ok()));
        tes::tunggu(l.sync->sinkronkan());
        const auto x = *l.store->cari(QStringLiteral("x"));
        QCOMPARE(x.status, status);
        QCOMPARE(x.pesanError, pesan);
        QCOMPARE(x.jumlahPercobaan, percobaan);
        QCOMPARE(x.selesaiPada, kSekarang);
        // The server's answer is kept on the item only after a success; here just the message
        // derived from it is stored.
        QVERIFY(!x.hasilServer);
        QCOMPARE(l.status(QStringLiteral("y")), StatusAntrean::terkirim); // the pass went on
    }

    // The server takes the request but never answers, so the write may or may not have been
    // carried out. Sending it again could do it twice, so the item leaves the waiting state, its
    // attempt is counted, and the second pass adds no request.
    void tidakPastiTidakDikirimLagi()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("x"), 60);
        l.env.server.antrekan(QStringLiteral("buat-request"), TestServer::Balasan::diam());
        tes::tunggu(l.sync->sinkronkan());
        auto x = *l.store->cari(QStringLiteral("x"));
        QCOMPARE(x.status, StatusAntrean::tidakPasti);
        QCOMPARE(x.pesanError, QStringLiteral("Status tidak pasti, cek di daftar sebelum mengirim ulang"));
        QCOMPARE(x.jumlahPercobaan, 1);
        tes::tunggu(l.sync->sinkronkan());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 1);
    }

    // Here the item comes from the API client instead of tambah, so the test covers the full path:
    // queue while refused, copy the photo, send after the server returns, delete the copy.
    void berhasilMenghapusSalinan()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        // Must come before the post: the refused connection is what makes the client queue the
        // write and return an idAksi.
        l.env.server.hentikan();
        const QString foto = l.berkas(QStringLiteral("a.jpg"), QByteArrayLiteral("jpeg"));
        const Json antre = tes::tunggu(l.env.api->postBisaDiantrekan(
            QStringLiteral("buat-request"),
            Json{{"form", {{"foto", LampiranFoto{foto, QStringLiteral("image/jpeg")}.keJson()}}}}));
        const QString id = json::teks(antre, "idAksi");
        const QStringList salinan = l.store->cari(id)->lampiran;
        // Checked before sending, so that the file's absence at the end proves it was deleted and
        // not that it was never made.
        QVERIFY(QFile::exists(salinan.value(0)));
        QVERIFY(l.env.server.mulaiLagi());
        const Json balasan{{"ok", true}, {"noRQ", "RQ-5"}, {"data", {{"x", 1}}}};
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(balasan));
        // This item did not get its dibuatPada from kSekarang, so its age has to be measured with
        // the real clock.
        l.sync->setJam([] { return QDateTime::currentDateTime(); });
        tes::tunggu(l.sync->sinkronkan());
        const auto it = *l.store->cari(id);
        QCOMPARE(it.status, StatusAntrean::terkirim);
        // The answer is stored whole, nested "data" included, so that follow-up items can read
        // fields from it.
        QCOMPARE(*it.hasilServer, balasan);
        QVERIFY(!QFile::exists(salinan.value(0)));
        QVERIFY(!l.env.connectivity.offline());
    }

    // The parent is 10 seconds older, so it is sent first and its answer is already stored when
    // the child's turn comes in the same pass. "@hasil:induk:id" names the parent's idAksi and a
    // field of that answer.
    void indukDanSusulanSatuPass()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("induk"), 60, QStringLiteral("simpan-pengeluaran-pribadi"));
        AntreanItem anak = l.tambah(QStringLiteral("anak"), 50, QStringLiteral("upload-file-pengeluaran-pribadi"),
                                    Json{{"idPengeluaran", "@hasil:induk:id"}});
        anak.bergantungPada = QStringLiteral("induk");
        tes::tunggu(l.store->simpan(anak));
        l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"), TestServer::Balasan::json(ok({{"id", 77}})));
        l.env.server.setel(QStringLiteral("upload-file-pengeluaran-pribadi"), TestServer::Balasan::json(ok()));
        tes::tunggu(l.sync->sinkronkan());
        QCOMPARE(l.status(QStringLiteral("anak")), StatusAntrean::terkirim);
        const Json b = l.env.server.permintaanAksi(QStringLiteral("upload-file-pengeluaran-pribadi")).value(0).json();
        // The value keeps its JSON type: the child sends the number 77, not the text "77".
        QCOMPARE(b["idPengeluaran"], Json(77));
    }

    // A parent that failed, met a conflict or no longer exists can give the child nothing, so the
    // child fails. An uncertain parent may still have succeeded, so the child keeps waiting.
    void susulanMengikutiInduk_data()
    {
        QTest::addColumn<QString>("induk"); // how the parent's send ends, or "hilang"
        QTest::addColumn<StatusAntrean>("statusAnak");
        QTest::newRow("induk gagal") << "gagal" << StatusAntrean::gagal;
        QTest::newRow("induk konflik") << "konflik" << StatusAntrean::gagal;
        QTest::newRow("induk hilang") << "hilang" << StatusAntrean::gagal;
        QTest::newRow("induk tidak pasti") << "diam" << StatusAntrean::menunggu;
    }
    void susulanMengikutiInduk()
    {
        QFETCH(QString, induk);
        QFETCH(StatusAntrean, statusAnak);
        LingkunganSync l;
        QVERIFY(l.siap());
        const QString aksiInduk = QStringLiteral("simpan-pengeluaran-pribadi");
        // For "hilang" the parent is never saved, so bergantungPada points at an id the store does
        // not have. The silent answer set further down is then never requested.
        if (induk != QLatin1String("hilang"))
            l.tambah(QStringLiteral("induk"), 60, aksiInduk);
        AntreanItem anak = l.tambah(QStringLiteral("anak"), 50, QStringLiteral("upload-file-pengeluaran-pribadi"));
        anak.bergantungPada = QStringLiteral("induk");
        anak.jumlahPercobaan = 1;
        tes::tunggu(l.store->simpan(anak));
        if (induk == QLatin1String("gagal"))
            l.env.server.setel(aksiInduk, TestServer::Balasan::json(Json{{"ok", false}, {"error", "x"}}));
        else if (induk == QLatin1String("konflik"))
            l.env.server.setel(aksiInduk, TestServer::Balasan::json(Json{{"ok", false}, {"konflik", true}}));
        else
            l.env.server.setel(aksiInduk, TestServer::Balasan::diam());
        tes::tunggu(l.sync->sinkronkan());
        const auto a = *l.store->cari(QStringLiteral("anak"));
        QCOMPARE(a.status, statusAnak);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("upload-file-pengeluaran-pribadi")), 0);
        // The child fails because of its parent, without a request of its own, so its count stays
        // at the 1 it was given.
        QCOMPARE(a.jumlahPercobaan, 1);
        if (statusAnak == StatusAntrean::gagal) {
            QCOMPARE(a.pesanError, QStringLiteral("Data induk gagal terkirim"));
            QCOMPARE(a.selesaiPada, kSekarang);
        } else {
            QVERIFY(!a.pesanError && !a.selesaiPada);
        }
    }

    // One item whose copy is gone never holds the queue back: it fails with a message, the rest is sent.
    void itemBurukTidakMenghalangi()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        AntreanItem buruk =
            l.tambah(QStringLiteral("buruk"), 60, QStringLiteral("buat-request"), Json{{"foto", "@lampiran:0"}});
        // "@lampiran:0" in the body refers to the first entry of this list, and that path has no
        // file behind it, so the body cannot be built.
        buruk.lampiran = {QDir(l.env.rumah.akar()).filePath(QStringLiteral("sudah-hilang.jpg"))};
        tes::tunggu(l.store->simpan(buruk));
        l.tambah(QStringLiteral("baik"), 30);
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(ok()));
        QSignalSpy sibuk(l.sync.get(), &AntreanSyncService::sibukBerubah);
        tes::tunggu(l.sync->sinkronkan());
        const auto b = *l.store->cari(QStringLiteral("buruk"));
        QCOMPARE(b.status, StatusAntrean::gagal);
        QVERIFY(b.pesanError && b.pesanError->contains(QStringLiteral("tidak bisa dibaca")));
        // The attempt is counted although nothing reached the server; the key list below holds
        // only "baik".
        QCOMPARE(b.jumlahPercobaan, 1);
        QCOMPARE(l.status(QStringLiteral("baik")), StatusAntrean::terkirim);
        QCOMPARE(l.kunciTerkirim(QStringLiteral("buat-request")), QStringList{QStringLiteral("baik")});
        QVERIFY(!l.sync->sibuk());
        // One change to busy and one back for the whole pass, not one pair for each item.
        QCOMPARE(sibuk.size(), 2);
        // A forced send of such an item ends the same way and frees the flag.
        AntreanItem::Perubahan reset;
        reset.resetPesanError = true;
        // The failed item is put back to waiting, with the old message cleared, so that the forced
        // send meets the missing file again.
        AntreanItem lagi = b.salin(StatusAntrean::menunggu, reset);
        tes::tunggu(l.store->simpan(lagi));
        tes::tunggu(l.sync->kirimSatuPaksa(QStringLiteral("buruk")));
        QCOMPARE(l.status(QStringLiteral("buruk")), StatusAntrean::gagal);
        QVERIFY(!l.sync->sibuk());
    }

    // This answer also has ok false, but its message means the session is over. The user is signed
    // out, the item is not blamed and stays waiting, and the pass stops before b.
    void sesiBerakhirMenghentikan()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), 30);
        l.tambah(QStringLiteral("b"), 20);
        l.env.server.setel(QStringLiteral("buat-request"),
                           TestServer::Balasan::json(Json{{"ok", false}, {"error", "Sesi habis, silakan login"}}));
        tes::tunggu(l.sync->sinkronkan());
        QVERIFY(!l.env.session->sudahMasuk());
        QCOMPARE(l.status(QStringLiteral("a")), StatusAntrean::menunggu);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 1);
        // Signed out, a pass does nothing.
        tes::tunggu(l.sync->sinkronkan());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 1);
        QVERIFY(l.sync->itemPerluKonfirmasi().empty());
    }

    // Two passes at once run one after the other; the second finds the items sent and sends nothing again.
    void duaPassBergiliran()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        l.tambah(QStringLiteral("a"), 30);
        l.tambah(QStringLiteral("b"), 20);
        // The delay keeps the first pass in flight while the second is started; with instant
        // answers the two might never overlap.
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(ok()).denganTunda(150ms));
        auto satu = l.sync->sinkronkan();
        // The flag is already set when sinkronkan returns, before the event loop has run, so a
        // caller sees it at once.
        QVERIFY(l.sync->sibuk());
        auto dua = l.sync->sinkronkan();
        tes::tunggu(std::move(satu));
        tes::tunggu(std::move(dua));
        QCOMPARE(l.kunciTerkirim(QStringLiteral("buat-request")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(!l.sync->sibuk());
    }

    // Marking by hand settles an uncertain item without sending anything. The parent has no server
    // answer to offer, so its unsent children fail with a message telling the user to upload
    // through the list.
    void tandaiTerkirimManual()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        AntreanItem induk = l.tambah(QStringLiteral("induk"), 60, QStringLiteral("simpan-pengeluaran-pribadi"));
        induk.status = StatusAntrean::tidakPasti;
        induk.pesanError = QStringLiteral("Status tidak pasti");
        induk.lampiran = {l.berkas(QStringLiteral("salinan.jpg"), QByteArrayLiteral("x"))};
        tes::tunggu(l.store->simpan(induk));
        for (const char* id : {"anak1", "anak2", "anak3"}) {
            AntreanItem a = l.tambah(QString::fromLatin1(id), 50, QStringLiteral("upload-file-pengeluaran-pribadi"));
            a.bergantungPada = QStringLiteral("induk");
            // A child that was already sent must keep its status and gain no message, so only
            // unfinished children may be touched.
            if (QByteArray(id) == "anak3")
                a.status = StatusAntrean::terkirim;
            tes::tunggu(l.store->simpan(a));
        }
        tes::tunggu(l.sync->tandaiTerkirimManual(QStringLiteral("induk")));
        const auto i = *l.store->cari(QStringLiteral("induk"));
        QCOMPARE(i.status, StatusAntrean::terkirim);
        QVERIFY(!i.pesanError && !i.hasilServer);
        QCOMPARE(i.selesaiPada, kSekarang);
        // The local copy still holds the path, so the test can check that the file itself was
        // removed from disk.
        QVERIFY(!QFile::exists(induk.lampiran[0]));
        for (const char* id : {"anak1", "anak2"}) {
            const auto a = *l.store->cari(QString::fromLatin1(id));
            QCOMPARE(a.status, StatusAntrean::gagal);
            QCOMPARE(a.pesanError, QStringLiteral("Induk ditandai manual, unggah foto susulan lewat daftar"));
        }
        QCOMPARE(l.status(QStringLiteral("anak3")), StatusAntrean::terkirim);
        QVERIFY(!l.store->cari(QStringLiteral("anak3"))->pesanError);
        QCOMPARE(l.env.server.permintaan().size(), 0);
    }

    // History is kept for 7 × 86400 = 604800 seconds after an item finished: at exactly that age
    // it stays, at 604801 it goes. Another user's history is left alone, even when older.
    void riwayatLamaDibersihkan()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        auto selesai = [&](const QString& id, StatusAntrean s, qint64 detikLalu, const QString& user) {
            // Every item was created 30 days ago, so a purge that went by creation time would also
            // remove "gagal-tepat".
            AntreanItem it = l.tambah(id, 30 * 86400, QStringLiteral("buat-request"), Json::object(), user);
            it.status = s;
            it.selesaiPada = kSekarang.addSecs(-detikLalu);
            tes::tunggu(l.store->simpan(it));
        };
        selesai(QStringLiteral("gagal-lama"), StatusAntrean::gagal, 604801, QStringLiteral("budi"));
        selesai(QStringLiteral("terkirim-lama"), StatusAntrean::terkirim, 700000, QStringLiteral("budi"));
        selesai(QStringLiteral("gagal-tepat"), StatusAntrean::gagal, 604800, QStringLiteral("budi"));
        selesai(QStringLiteral("milik-sari"), StatusAntrean::konflik, 800000, QStringLiteral("sari"));
        AntreanItem tua = l.tambah(QStringLiteral("menunggu-tua"), 90 * 86400);
        // Waiting items do not normally have a finish time. This one gets an old one to show that
        // the status alone protects it from the purge.
        tua.selesaiPada = kSekarang.addDays(-80);
        tes::tunggu(l.store->simpan(tua));
        l.env.server.hentikan();
        tes::tunggu(l.sync->sinkronkan());
        QVERIFY(!l.store->cari(QStringLiteral("gagal-lama")));
        QVERIFY(!l.store->cari(QStringLiteral("terkirim-lama")));
        QVERIFY(l.store->cari(QStringLiteral("gagal-tepat")));
        QVERIFY(l.store->cari(QStringLiteral("milik-sari")));
        QVERIFY(l.store->cari(QStringLiteral("menunggu-tua")));
    }

    // Discarding removes only the given user's waiting items, together with their photo copies.
    // Finished and uncertain items stay, and so does another user's queue.
    void buangSemuaMenunggu()
    {
        LingkunganSync l;
        QVERIFY(l.siap());
        const QString salinan = l.berkas(QStringLiteral("s.jpg"), QByteArrayLiteral("x"));
        AntreanItem a = l.tambah(QStringLiteral("a"), 30);
        a.lampiran = {salinan};
        tes::tunggu(l.store->simpan(a));
        l.tambah(QStringLiteral("b"), 20);
        for (auto s :
             {StatusAntrean::gagal, StatusAntrean::konflik, StatusAntrean::tidakPasti, StatusAntrean::terkirim}) {
            // The status name doubles as the id, which gives the four items distinct ids; they are
            // the 4 counted for budi at the end.
            AntreanItem it = l.tambah(antrean_item::namaStatus(s), 10);
            it.status = s;
            tes::tunggu(l.store->simpan(it));
        }
        l.tambah(QStringLiteral("sari-1"), 10, QStringLiteral("buat-po"), Json::object(), QStringLiteral("sari"));
        tes::tunggu(l.sync->buangSemuaMenunggu(QStringLiteral("budi")));
        QVERIFY(!l.store->cari(QStringLiteral("a")) && !l.store->cari(QStringLiteral("b")));
        QVERIFY(!QFile::exists(salinan));
        QCOMPARE(l.store->milikUser(QStringLiteral("budi")).size(), std::size_t(4));
        QCOMPARE(l.store->jumlahMenunggu(QStringLiteral("sari")), 1);
    }
};

QTEST_GUILESS_MAIN(TestSync)
#include "test_sync.moc"
