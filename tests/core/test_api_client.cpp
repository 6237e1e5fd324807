// The server client against a real HTTP server on 127.0.0.1: answer rules, retries, the reply cache,
// the offline flag, session expiry and attachments.
#include "core/antrean/lampiran_foto.h"
#include "core/api_client.h"
#include "core/konfigurasi.h"
#include "core/temp_files.h"
#include "core/tulis_tunggal.h"
#include "jaringan/persistent_cookie_jar.h"
#include "lingkungan_api.h"
#include "platform/folders.h"
#include "port_penuh.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {
// Parses a JSON literal written in the test. A bad literal is a mistake in the test, so qFatal
// aborts the whole run and the dereference below never meets an empty result.
Json j(std::string_view teks)
{
    auto v = json::parse(teks);
    if (!v)
        qFatal("JSON tes tidak sah");
    return *v;
}
// Comparing dumps rather than values makes key order part of the check, and a failed QCOMPARE then
// prints both texts.
QString teksDump(const Json& v)
{
    return QString::fromStdString(json::dump(v));
}
// Builds the expected failure with the client's own function, so only the message differs between
// checks and the layout of the reply is defined in one place.
Json gagal(const char* error)
{
    return api_client::balasanGagal(QString::fromUtf8(error));
}

// The first two values mean no connection was made, so a cached copy may be served. With the other
// three the server was reached but gave no usable answer, and the cache stays out of it.
enum class Kegagalan { Ditolak, BatasSambung, BatasTerima, Server503, Putus };
} // namespace

// Lets the enum travel through a QVariant, which is how QTest stores data columns. It has to stand
// at global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Kegagalan)

class TestApiClient : public QObject {
    Q_OBJECT

    static Json post(LingkunganApi& e, const QString& aksi, std::optional<Json> body = std::nullopt, Headers h = {})
    {
        // Waits for the request to finish and hands back its reply. An exception thrown inside the
        // request comes out here too, which lampiranTakTerbacaGagal relies on.
        return tes::tunggu(e.api->post(aksi, std::move(body), std::move(h)));
    }

private slots:
    // An answer is passed on when its type is JSON and its body parses to an object; the status
    // does not matter in these rows, which go up to 499. The rejected rows each break one of the
    // two conditions.
    void aturanJawaban_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("jenisIsi");
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<bool>("diteruskan");
        // The keys are out of alphabetical order and a null is nested, so sorting keys or dropping
        // nulls would show in the dump. The "error" key beside "ok":true must not turn the answer
        // into a failure.
        const QByteArray obj = R"({"ok":true,"z":1,"a":[1,{"b":null}],"error":"x"})";
        QTest::newRow("200 objek") << 200 << QByteArray("application/json") << obj << true;
        QTest::newRow("404 objek") << 404 << QByteArray("application/json")
                                   << QByteArray(R"({"ok":false,"error":"Tidak ditemukan"})") << true;
        QTest::newRow("499 objek") << 499 << QByteArray("application/json") << obj << true;
        QTest::newRow("text/json") << 200 << QByteArray("text/json") << obj << true;
        // A structured type ending in "+json" counts as JSON, as do types with parameters or
        // capital letters in the rows below.
        QTest::newRow("+json") << 200 << QByteArray("application/problem+json") << obj << true;
        QTest::newRow("charset") << 200 << QByteArray("application/json; charset=utf-8") << obj << true;
        QTest::newRow("huruf besar") << 200 << QByteArray("Application/JSON") << obj << true;
        QTest::newRow("404 teks") << 404 << QByteArray("text/plain") << QByteArray("Not found") << false;
        QTest::newRow("teks berisi objek") << 200 << QByteArray("text/plain") << obj << false;
        QTest::newRow("html") << 200 << QByteArray("text/html") << QByteArray("<html>ok</html>") << false;
        QTest::newRow("tanpa jenis") << 200 << QByteArray() << obj << false;
        // Guards against a prefix match: "application/jsonx" begins with "application/json" but is
        // another type.
        QTest::newRow("jenis mirip") << 200 << QByteArray("application/jsonx") << obj << false;
        // Valid JSON is not enough. An array here, and a bare string in the next row, are refused
        // because the reply must be an object.
        QTest::newRow("daftar") << 200 << QByteArray("application/json") << QByteArray("[1,2]") << false;
        QTest::newRow("teks json") << 200 << QByteArray("application/json") << QByteArray("\"ok\"") << false;
        QTest::newRow("kosong") << 200 << QByteArray("application/json") << QByteArray() << false;
        QTest::newRow("rusak") << 200 << QByteArray("application/json") << QByteArray(R"({"ok":)") << false;
    }
    void aturanJawaban()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, jenisIsi);
        QFETCH(QByteArray, isi);
        QFETCH(bool, diteruskan);
        LingkunganApi e;
        QVERIFY(e.siap());
        // The flag starts as offline so that both outcomes are visible: an accepted answer has to
        // clear it, a refused one has to leave it standing.
        e.connectivity.set(true);
        e.server.setel(QStringLiteral("simpan-catatan"), Balasan::teks(isi, jenisIsi, status));

        const Json reply = post(e, QStringLiteral("simpan-catatan"));
        // One send even in the refused rows: an unusable answer to this action is not asked for
        // again.
        QCOMPARE(e.server.jumlah(QStringLiteral("simpan-catatan")), 1);
        if (diteruskan) {
            // Passed on as it came: same keys, same order.
            QCOMPARE(teksDump(reply), QString::fromUtf8(isi));
            QCOMPARE(e.connectivity.offline(), false);
        } else {
            // The refused body does not leak into the reply; the caller gets exactly the client's
            // own failure object.
            QCOMPARE(teksDump(reply), teksDump(gagal(api_client::kTidakDikenal)));
            QCOMPARE(e.connectivity.offline(), true);
        }
    }

    void bentukPermintaan_data()
    {
        QTest::addColumn<bool>("masuk");
        QTest::addColumn<std::optional<Json>>("body");
        QTest::addColumn<QByteArray>("isiTerkirim");
        // "b" stands before "a" and the é is raw UTF-8, so the bytes on the wire must keep the
        // caller's key order and must not escape the letter.
        QTest::newRow("masuk dengan isi")
            << true << std::optional<Json>(j(R"({"b":"é","a":[1,2.5]})")) << QByteArray(R"({"b":"é","a":[1,2.5]})");
        // With no body the client still sends an empty object. With no session there is no token
        // to put in place, so the caller's own X-CSRF-Token goes through.
        QTest::newRow("belum masuk tanpa isi") << false << std::optional<Json>() << QByteArray("{}");
    }
    void bentukPermintaan()
    {
        QFETCH(bool, masuk);
        QFETCH(std::optional<Json>, body);
        QFETCH(QByteArray, isiTerkirim);
        LingkunganApi e;
        QVERIFY(e.siap());
        // Signing in comes before the request because the token is taken from the session; the row
        // that skips it covers the caller's header.
        if (masuk)
            e.masuk(QStringLiteral("budi"), QStringLiteral("token-asli"));
        e.server.setel(QStringLiteral("ubah-data"), Balasan::json(j(R"({"ok":true})")));

        // The session's token wins over one the caller passes.
        post(e, QStringLiteral("ubah-data"), body,
             {{QStringLiteral("X-QOR-Ingat"), QStringLiteral("ingat-1")},
              {QStringLiteral("X-CSRF-Token"), QStringLiteral("palsu")}});
        QCOMPARE(e.server.permintaan().size(), 1);
        const auto& p = e.server.permintaan().first();
        QCOMPARE(p.metode, QByteArray("POST"));
        QCOMPARE(p.path, QStringLiteral("/api/ubah-data"));
        QCOMPARE(p.isi, isiTerkirim);
        QCOMPARE(p.headerNilai("Content-Type"), std::optional<QByteArray>("application/json"));
        QCOMPARE(p.headerNilai("User-Agent"), std::optional<QByteArray>("QORFinanceMobile/1.0 (Android)"));
        QCOMPARE(p.headerNilai("X-QOR-Ingat"), std::optional<QByteArray>("ingat-1"));
        QCOMPARE(p.headerNilai("X-CSRF-Token"),
                 masuk ? std::optional<QByteArray>("token-asli") : std::optional<QByteArray>("palsu"));
    }

    // Each row scripts the statuses in order. Retrying stops at the first good answer or after
    // three sends: {503, 200} gives 2 sends, {503, 503, 503} gives 3, and an action that is not
    // retried gives 1.
    void ulang_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QList<int>>("status");
        QTest::addColumn<int>("jumlahKirim");
        QTest::addColumn<bool>("berhasil");
        QTest::newRow("baca 503 tiga kali")
            << QStringLiteral("daftar-backup") << QList<int>{503, 503, 503} << 3 << false;
        QTest::newRow("baca pulih") << QStringLiteral("daftar-backup") << QList<int>{503, 200} << 2 << true;
        // Retrying and caching are separate rules: this action is retried though its answers are
        // never stored, while rincian-request below is stored but sent once.
        QTest::newRow("laporan diulang tak dicache")
            << QStringLiteral("laporan-ads") << QList<int>{502, 502, 502} << 3 << false;
        QTest::newRow("profil-saya") << QStringLiteral("profil-saya") << QList<int>{500, 200} << 2 << true;
        QTest::newRow("tulis sekali") << QStringLiteral("buat-request") << QList<int>{500} << 1 << false;
        QTest::newRow("rincian tak diulang") << QStringLiteral("rincian-request") << QList<int>{500} << 1 << false;
    }
    void ulang()
    {
        QFETCH(QString, aksi);
        QFETCH(QList<int>, status);
        QFETCH(int, jumlahKirim);
        QFETCH(bool, berhasil);
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        const Json body = j(R"({"filter":{"status":"baru"}})");
        // An earlier good answer: never served for a server error.
        const QString kunci = api_client::_kunciCache(e.session->namaUser(), aksi, body);
        // The entry is written straight into the preferences instead of through a first request,
        // so the counts and timings below belong to the one post under test. "lama" would give it
        // away if it were served.
        e.prefs->tulis(kunci, QStringLiteral(R"({"ok":true,"lama":true})"));
        e.connectivity.set(true);
        for (int s : status) {
            // The error answer is itself a well-formed JSON object, which shows that a status of
            // 500 or more is refused even when the body would pass the rules in aturanJawaban.
            if (s >= 500)
                e.server.antrekan(aksi, Balasan::json(j(R"({"ok":false,"error":"server rusak"})"), s));
            else
                e.server.antrekan(aksi, Balasan::json(j(R"({"ok":true,"baru":true})"), s));
        }
        // A send beyond the script would get this.
        e.server.setel(aksi, Balasan::json(j(R"({"ok":true,"berlebih":true})")));

        const Json reply = post(e, aksi, body);
        // This check also protects the loop below: jeda has two entries, and QCOMPARE leaves the
        // test before a fourth send could index past them.
        QCOMPARE(e.server.jumlah(aksi), jumlahKirim);
        const auto kiriman = e.server.permintaanAksi(aksi);
        // 1 s before the second send, 2 s before the third (coarse timers may run up to 5 % early).
        const QList<std::pair<qint64, qint64>> jeda = {{950, 1700}, {1900, 2700}};
        // Starts at 1 because each gap is measured from the send before it. With a single send the
        // loop does nothing.
        for (qsizetype i = 1; i < kiriman.size(); ++i) {
            const qint64 selang = kiriman.at(i).waktuMs - kiriman.at(i - 1).waktuMs;
            QVERIFY2(selang >= jeda.at(i - 1).first && selang <= jeda.at(i - 1).second,
                     qPrintable(QStringLiteral("jeda ke-%1: %2 ms").arg(i).arg(selang)));
        }
        if (berhasil) {
            QCOMPARE(teksDump(reply), QStringLiteral(R"({"ok":true,"baru":true})"));
            QCOMPARE(e.connectivity.offline(), false);
        } else {
            // Only the start of the message is fixed; whatever follows it is left unchecked, so
            // the text may carry detail about the failure.
            QVERIFY2(json::teks(reply, "error").startsWith(QString::fromUtf8(api_client::kGagalTerhubung)),
                     qPrintable(teksDump(reply)));
            // Exactly "ok" and "error": neither a cache marker nor fields from the stored answer
            // may have slipped in.
            QCOMPARE(reply.size(), 2u);
            QCOMPARE(json::benar(reply, "ok"), false);
            // Still as set before the post: a server error does not count as proof of a
            // connection.
            QCOMPARE(e.connectivity.offline(), true);
        }
    }

    // dariCache is true just where the connection itself fails. Once the server has been reached,
    // a time-out, a 503 or a dropped connection gives an error even though a good copy is stored.
    void tanpaKoneksi_data()
    {
        QTest::addColumn<Kegagalan>("cara");
        QTest::addColumn<bool>("dariCache");
        QTest::newRow("ditolak") << Kegagalan::Ditolak << true;
        QTest::newRow("batas sambung") << Kegagalan::BatasSambung << true;
        QTest::newRow("batas terima") << Kegagalan::BatasTerima << false;
        QTest::newRow("server 503") << Kegagalan::Server503 << false;
        QTest::newRow("sambungan putus") << Kegagalan::Putus << false;
    }
    void tanpaKoneksi()
    {
        QFETCH(Kegagalan, cara);
        QFETCH(bool, dariCache);
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        // Cached but not retried, so a server error is answered at once.
        const QString aksi = QStringLiteral("riwayat-pengajuan");
        const Json body = j(R"({"filter":{"status":"semua"}})");
        const Json baik = j(R"({"ok":true,"data":[{"no":"RQ-1"}]})");
        // Both actions are answered well once before the failure is set up. That fills the cache
        // for the first one and shows later that the second left nothing behind.
        e.server.setel(aksi, Balasan::json(baik));
        e.server.setel(QStringLiteral("laporan-ads"), Balasan::json(j(R"({"ok":true,"data":[]})")));
        QCOMPARE(post(e, aksi, body), baik);
        QCOMPARE(json::benar(post(e, QStringLiteral("laporan-ads")), "ok"), true);

        // Declared outside the switch because the port has to stay full for all the posts that
        // follow, not just inside its case.
        PortPenuh penuh;
        switch (cara) {
        // The port is closed after the good answers, so the same client that just succeeded is now
        // refused.
        case Kegagalan::Ditolak:
            e.server.hentikan();
            break;
        case Kegagalan::BatasSambung:
            QVERIFY(penuh.siap());
            // Points the client at a port that does not complete connections, so the connect
            // time-out is the one that ends the attempt.
            konfigurasi::setelUntukTes(QStringLiteral("http://127.0.0.1:%1/api/").arg(penuh.port()), {});
            break;
        // The server takes the request but stays silent, so the connection succeeds and only the
        // receive time-out can end it.
        case Kegagalan::BatasTerima:
            e.server.setel(aksi, Balasan::diam());
            e.server.setel(QStringLiteral("laporan-ads"), Balasan::diam());
            break;
        case Kegagalan::Server503:
            // The very body that was accepted before, now under 503, so the status alone decides.
            e.server.setel(aksi, Balasan::json(baik, 503));
            e.server.setel(QStringLiteral("laporan-ads"), Balasan::json(baik, 503));
            break;
        case Kegagalan::Putus:
            e.server.setel(aksi, Balasan::putus());
            e.server.setel(QStringLiteral("laporan-ads"), Balasan::putus());
            break;
        }

        const Json reply = post(e, aksi, body);
        if (dariCache) {
            // The expected reply is the stored answer with one extra key at the end. Since dumps
            // are compared, the marker must come last, after "data".
            Json harap = baik;
            harap["_dariCache"] = true;
            QCOMPARE(teksDump(reply), teksDump(harap));
            QCOMPARE(e.connectivity.offline(), true);
            // Not cacheable: nothing to serve, even after a good answer.
            QCOMPARE(teksDump(post(e, QStringLiteral("laporan-ads"))), teksDump(gagal(api_client::kTanpaKoneksi)));
            // Another body is another entry.
            QCOMPARE(teksDump(post(e, aksi, j(R"({"filter":{"status":"baru"}})"))),
                     teksDump(gagal(api_client::kTanpaKoneksi)));
            // Another user never sees this user's copy.
            e.masuk(QStringLiteral("orang.lain"));
            QCOMPARE(teksDump(post(e, aksi, body)), teksDump(gagal(api_client::kTanpaKoneksi)));
        } else {
            QVERIFY2(json::teks(reply, "error").startsWith(QString::fromUtf8(api_client::kGagalTerhubung)),
                     qPrintable(teksDump(reply)));
            QCOMPARE(reply.size(), 2u);
            // The earlier good answers left the flag off, and this failure must not raise it.
            QCOMPARE(e.connectivity.offline(), false);
            // Now the opposite start: with the flag raised, the same kind of failure must not
            // clear it either.
            e.connectivity.set(true);
            post(e, QStringLiteral("laporan-ads"));
            // Left as it was: only a missing connection or a JSON answer changes it.
            QCOMPARE(e.connectivity.offline(), true);
        }
    }

    void cacheDisimpan()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        // Signed in with a capital letter on purpose; the keys read below are spelled "budi".
        e.masuk(QStringLiteral("Budi"));
        const QString aksi = QStringLiteral("daftar-request");
        const Json ba = j(R"({"b":1,"a":2})");
        const Json ab = j(R"({"a":2,"b":1})");
        // Three answers are queued for three posts. The differing data, [1] and [2], shows which
        // post filled which entry, and the third is the failure that must not overwrite the first.
        e.server.antrekan(aksi, Balasan::json(j(R"({"ok":true,"data":[1]})")));
        e.server.antrekan(aksi, Balasan::json(j(R"({"ok":true,"data":[2]})")));
        e.server.antrekan(aksi, Balasan::json(j(R"({"ok":false,"error":"Gagal memuat"})")));
        post(e, aksi, ba);
        post(e, aksi, ab);
        // Same keys in another order: two entries, under the lower-case user.
        QCOMPARE(e.prefs->baca(QStringLiteral(R"(cache_budi_daftar-request_{"b":1,"a":2})")),
                 std::optional<QString>(QStringLiteral(R"({"ok":true,"data":[1]})")));
        QCOMPARE(e.prefs->baca(QStringLiteral(R"(cache_budi_daftar-request_{"a":2,"b":1})")),
                 std::optional<QString>(QStringLiteral(R"({"ok":true,"data":[2]})")));
        // A failed answer leaves the entry.
        post(e, aksi, ba);
        QCOMPARE(e.prefs->baca(QStringLiteral(R"(cache_budi_daftar-request_{"b":1,"a":2})")),
                 std::optional<QString>(QStringLiteral(R"({"ok":true,"data":[1]})")));
        // Not cacheable: nothing stored.
        e.server.setel(QStringLiteral("buat-request"), Balasan::json(j(R"({"ok":true})")));
        post(e, QStringLiteral("buat-request"), ba);
        // Searches all keys for the action's name, so an entry under any user or body would be
        // found.
        QCOMPARE(e.prefs->semuaKunci().filter(QStringLiteral("buat-request")), QStringList{});
    }

    // A session counts as ended when "ok" is false and the error contains one of the known
    // phrases, at any position and with matching case. The status plays no part: 200 and 401 both
    // end it.
    void sesiHabis_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<bool>("habis");
        QTest::newRow("tidak valid di tengah")
            << 200 << QByteArray(R"({"ok":false,"error":"Maaf: Sesi tidak valid. Silakan masuk lagi."})") << true;
        QTest::newRow("sesi habis 401") << 401
                                        << QByteArray(R"({"ok":false,"error":"Sesi habis, silakan login ulang"})")
                                        << true;
        // The phrase alone is not enough: a successful answer that mentions it leaves the session
        // standing.
        QTest::newRow("ok true") << 200 << QByteArray(R"({"ok":true,"error":"Sesi habis"})") << false;
        QTest::newRow("huruf kecil") << 200 << QByteArray(R"({"ok":false,"error":"sesi habis"})") << false;
        QTest::newRow("tanpa error") << 200 << QByteArray(R"({"ok":false})") << false;
    }
    // First creates one of everything a session leaves behind, namely a cache entry, a cookie and
    // a document, plus a setting that is not the session's. Then one answer decides whether the
    // first three go.
    void sesiHabis()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, isi);
        QFETCH(bool, habis);
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        e.server.setel(QStringLiteral("daftar-request"),
                       Balasan::json(j(R"({"ok":true,"data":[]})")).denganCookie("sesi=abc; Path=/; HttpOnly"));
        post(e, QStringLiteral("daftar-request"));
        // This key lacks the "cache_" prefix and must survive in every row, so the clean-up may
        // not simply empty the preferences.
        e.prefs->tulis(QStringLiteral("pengaturan_tema"), QStringLiteral("terang"));
        const QString dok = temp_files::direktoriDokumen().value_or(QString());
        QFile f(QDir(dok).filePath(QStringLiteral("po.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(e.api->cookieJar().semua().size(), 1);
        // Attached after signing in, so only a change caused by the answer below is counted.
        QSignalSpy berubah(e.session.get(), &SessionStore::berubah);

        e.server.setel(QStringLiteral("hapus-catatan"), Balasan::teks(isi, "application/json", status));
        const Json reply = post(e, QStringLiteral("hapus-catatan"));
        // The caller still receives the server's answer unchanged, even when it has just ended the
        // session.
        QCOMPARE(teksDump(reply), QString::fromUtf8(isi));
        QCOMPARE(e.session->sudahMasuk(), !habis);
        QCOMPARE(berubah.size(), habis ? 1 : 0);
        // Compared with habis rather than only tested for emptiness, so a row that keeps the
        // session also proves that its cache entry is still there.
        QCOMPARE(e.prefs->semuaKunci().filter(QStringLiteral("cache_")).isEmpty(), habis);
        QCOMPARE(e.prefs->baca(QStringLiteral("pengaturan_tema")), std::optional<QString>(QStringLiteral("terang")));
        QCOMPARE(e.api->cookieJar().semua().isEmpty(), habis);
        // The whole folder goes, not just the file in it.
        QCOMPARE(QFileInfo::exists(dok), !habis);
    }

    void lampiranDiManaSaja()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        // The length is given because the data holds a zero byte; without it the constructor would
        // stop there and keep 8 of the 11 bytes.
        const QByteArray png("\x89PNG\r\n\x1a\n\x00\x01\x02", 11);
        const QByteArray jpg(5000, '\xff');
        const QString pathPng = QDir(e.rumah.akar()).filePath(QStringLiteral("a.png"));
        const QString pathJpg = QDir(e.rumah.akar()).filePath(QStringLiteral("b.jpg"));
        // Each QFile closes at the end of its turn, which flushes the bytes to disk before the
        // client reads them.
        for (const auto& [path, isi] : {std::pair{pathPng, png}, std::pair{pathJpg, jpg}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(isi);
        }
        Json body = Json::object();
        body["form"]["n"] = 5;
        body["form"]["foto"] = Json::array();
        // Markers are placed as a direct element of a list and, two lines on, inside an object in
        // that list, so the search has to descend through both kinds of container.
        body["form"]["foto"].push_back(LampiranFoto{pathPng, QStringLiteral("image/png")}.keJson());
        body["form"]["foto"].push_back(Json::object());
        body["form"]["foto"][1]["dalam"] = LampiranFoto{pathJpg, QStringLiteral("image/jpeg")}.keJson();
        // An ordinary string that must reach the server unchanged; only marker objects are
        // replaced.
        body["form"]["teks"] = "@lampiran:0";
        e.server.setel(QStringLiteral("data-bukti"), Balasan::json(j(R"({"ok":true})")));

        post(e, QStringLiteral("data-bukti"), body);
        const Json terkirim = e.server.permintaan().first().json();
        // Empty strings hold the places of the two files so that the key order is fixed first; the
        // base64 text is then filled in.
        Json harap = j(R"({"form":{"n":5,"foto":["",{"dalam":""}],"teks":"@lampiran:0"}})");
        harap["form"]["foto"][0] = png.toBase64().toStdString();
        harap["form"]["foto"][1]["dalam"] = jpg.toBase64().toStdString();
        QCOMPARE(teksDump(terkirim), teksDump(harap));
        // The cache key holds the body as the caller gave it, markers and all.
        const QString kunci = api_client::_kunciCache(e.session->namaUser(), QStringLiteral("data-bukti"), body);
        QVERIFY(e.prefs->baca(kunci).has_value());
        // Just one entry: the body with the files filled in must not be stored under a key of its
        // own.
        QCOMPARE(e.prefs->semuaKunci().filter(QStringLiteral("cache_")).size(), 1);
    }

    void lampiranTakTerbacaGagal_data()
    {
        QTest::addColumn<QString>("letak");
        QTest::newRow("di atas") << QStringLiteral("atas");
        QTest::newRow("dalam daftar") << QStringLiteral("dalam");
    }
    void lampiranTakTerbacaGagal()
    {
        QFETCH(QString, letak);
        LingkunganApi e;
        QVERIFY(e.siap());
        // The path lies in the test home but no file is ever made there, so reading it has to
        // fail.
        const Json lampiran =
            LampiranFoto{QDir(e.rumah.akar()).filePath(QStringLiteral("hilang.jpg")), QStringLiteral("image/jpeg")}
                .keJson();
        Json body = Json::object();
        if (letak == QLatin1String("atas"))
            body["foto"] = lampiran;
        else
            body["form"]["item"] = Json::array({Json::object({{"foto", lampiran}})});
        // The failure arrives as an exception, not as a reply with "ok":false, so callers must be
        // ready to catch it.
        QVERIFY_THROWS_EXCEPTION(LampiranGagalDibaca, post(e, QStringLiteral("upload-bukti"), body));
        // All attachments are read before anything is sent, so the server never receives a body
        // with a hole in it.
        QCOMPARE(e.server.permintaan().size(), 0);
    }

    // The key is "cache_", the user, the action and the dumped body, joined by underscores. A
    // missing user is written as "null" and a missing body as "{}", so no body and an empty object
    // share one entry.
    void kunciCache_data()
    {
        QTest::addColumn<std::optional<QString>>("user");
        QTest::addColumn<std::optional<Json>>("body");
        QTest::addColumn<QString>("kunci");
        QTest::newRow("tanpa user tanpa isi")
            << std::optional<QString>() << std::optional<Json>() << QStringLiteral("cache_null_daftar-po_{}");
        QTest::newRow("urutan dan unicode")
            << std::optional<QString>(QStringLiteral("budi")) << std::optional<Json>(j(R"({"b":[1,2.5],"a":"é"})"))
            << QStringLiteral(R"(cache_budi_daftar-po_{"b":[1,2.5],"a":"é"})");
        QTest::newRow("isi kosong") << std::optional<QString>(QStringLiteral("budi"))
                                    << std::optional<Json>(Json::object()) << QStringLiteral("cache_budi_daftar-po_{}");
    }
    void kunciCache()
    {
        QFETCH(std::optional<QString>, user);
        QFETCH(std::optional<Json>, body);
        QFETCH(QString, kunci);
        QCOMPARE(api_client::_kunciCache(user, QStringLiteral("daftar-po"), body), kunci);
    }

    // Three independent questions per action: may its answer be stored, is it retried, and may it
    // be repeated. No answer follows from another: rincian-po is stored and repeatable yet not
    // retried, daftar-po is stored and retried yet not repeatable.
    void daftarAksi_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<bool>("dicache");
        QTest::addColumn<bool>("diulang");
        QTest::addColumn<bool>("bolehBerulang");
        QTest::newRow("daftar") << QStringLiteral("daftar-po") << true << true << false;
        QTest::newRow("detail") << QStringLiteral("detail-po") << true << true << false;
        QTest::newRow("data") << QStringLiteral("data-dashboard") << true << true << false;
        QTest::newRow("ringkasan") << QStringLiteral("ringkasan-invoice") << true << true << false;
        QTest::newRow("jumlah") << QStringLiteral("jumlah-pesan") << true << true << false;
        QTest::newRow("rincian") << QStringLiteral("rincian-po") << true << false << true;
        QTest::newRow("riwayat") << QStringLiteral("riwayat-harga") << true << false << false;
        QTest::newRow("laporan") << QStringLiteral("laporan-ads") << false << true << false;
        QTest::newRow("rekap") << QStringLiteral("rekap-pph") << false << true << false;
        QTest::newRow("profil-saya") << QStringLiteral("profil-saya") << true << true << false;
        QTest::newRow("tugas-saya") << QStringLiteral("tugas-saya") << false << true << false;
        QTest::newRow("tren-kantor") << QStringLiteral("tren-kantor") << false << true << false;
        QTest::newRow("neraca") << QStringLiteral("neraca") << true << false << true;
        QTest::newRow("buku-besar") << QStringLiteral("buku-besar") << true << false << true;
        QTest::newRow("tulis") << QStringLiteral("buat-request") << false << false << false;
        // The hyphen belongs to the prefix, so the bare word does not match.
        QTest::newRow("awalan tanpa tanda") << QStringLiteral("daftar") << false << false << false;
        QTest::newRow("huruf besar") << QStringLiteral("Daftar-po") << false << false << false;
        // Fixed names must match as a whole; a longer action that begins with one gets none of its
        // rights.
        QTest::newRow("nama tetap diperpanjang") << QStringLiteral("profil-saya-lain") << false << false << false;
        // In a regular expression "$" also matches before a final newline, so a pattern ending
        // that way would wrongly accept this name.
        QTest::newRow("nama tetap dengan baris baru") << QStringLiteral("ping-sesi\n") << false << false << false;
        QTest::newRow("di tengah") << QStringLiteral("x-daftar-po") << false << false << false;
        QTest::newRow("pratinjau") << QStringLiteral("pratinjau-po") << false << false << true;
        QTest::newRow("cetak-ulang") << QStringLiteral("cetak-ulang-invoice") << false << false << true;
        QTest::newRow("saran dan sarankan") << QStringLiteral("sarankan-akun") << false << false << true;
        // Only the longer "cetak-ulang-" is a repeatable prefix; "cetak-" alone is not.
        QTest::newRow("awalan cetak tanpa ulang") << QStringLiteral("cetak-invoice") << false << false << false;
        QTest::newRow("kirim-pesan") << QStringLiteral("kirim-pesan") << false << false << true;
        QTest::newRow("isi-pesan") << QStringLiteral("isi-pesan") << false << true << true;
        QTest::newRow("kirim-pesan diperpanjang") << QStringLiteral("kirim-pesan-massal") << false << false << false;
        // A prefix matches even when nothing follows it.
        QTest::newRow("pdf tanpa sisa") << QStringLiteral("pdf-") << false << false << true;
    }
    void daftarAksi()
    {
        QFETCH(QString, aksi);
        QFETCH(bool, dicache);
        QFETCH(bool, diulang);
        QCOMPARE(api_client::_bisaDicache(aksi), dicache);
        QFETCH(bool, bolehBerulang);
        QCOMPARE(api_client::_endpointBaca(aksi), diulang);
        QCOMPARE(api_client::_bolehBerulang(aksi), bolehBerulang);
    }

    // The documents folder is the user's own: made 0700 where the user's files live, a looser one we made is
    // closed again, a link at its place is never followed, and anything else there means no folder at all.
    void folderDokumen_data()
    {
        QTest::addColumn<QString>("sebelumnya"); // what stands at the folder's place first
        QTest::addColumn<bool>("ada");
        QTest::newRow("belum ada") << "" << true;
        QTest::newRow("folder longgar") << "folder 0755" << true;
        QTest::newRow("tautan ke folder lain") << "tautan" << true;
        QTest::newRow("berkas biasa") << "berkas" << false;
    }
    void folderDokumen()
    {
        QFETCH(QString, sebelumnya);
        QFETCH(bool, ada);
        LingkunganApi e;
        QVERIFY(e.siap());
        const QString akar = folders::milikPengguna();
        QVERIFY(akar.startsWith(e.rumah.akar())); // redirected by the test home, never the shared temporary folder
        // The parent is made first because mkdir and link below do not create missing parents.
        QVERIFY(QDir().mkpath(akar));
        const QString tempat = QDir(akar).filePath(QStringLiteral("dokumen"));
        const QString lain = QDir(e.rumah.akar()).filePath(QStringLiteral("milik-orang-lain"));
        if (sebelumnya == QLatin1String("folder 0755")) {
            QVERIFY(QDir().mkdir(tempat));
            // Mode 0755: group and others can read and enter, which the call under test has to
            // take away.
            QVERIFY(QFile::setPermissions(tempat, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                      QFile::ExeOther));
        } else if (sebelumnya == QLatin1String("tautan")) {
            QVERIFY(QDir().mkdir(lain));
            // The link leads to a real folder, so a plain "does a folder exist here" check would
            // be satisfied and would use the wrong one.
            QVERIFY(QFile::link(lain, tempat));
        } else if (sebelumnya == QLatin1String("berkas")) {
            QFile f(tempat);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const std::optional<QString> folder = temp_files::direktoriDokumen();
        QCOMPARE(folder.has_value(), ada);
        if (!ada)
            return;
        QCOMPARE(*folder, tempat);
        const QFileInfo info(*folder);
        QVERIFY(info.isDir());
        // isDir follows links and would be true for a link to a folder as well, so this needs its
        // own check.
        QVERIFY(!info.isSymLink());
        // Qt reports the current user's rights beside the owner's. The user bits are masked out so
        // that exactly owner read, write and enter remain, which is 0700.
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (sebelumnya == QLatin1String("tautan"))
            QVERIFY(QDir(lain).exists()); // the link went, what it pointed to was left alone
        // Asked again: the same checked folder.
        QCOMPARE(temp_files::direktoriDokumen(), folder);
        // Signing out empties it; the next download makes it again.
        tes::tunggu(temp_files::hapusDokumenSementara());
        QVERIFY(!QFileInfo::exists(tempat));
        // Made again at the same path, so a path kept from before signing out still names the
        // right folder.
        QCOMPARE(temp_files::direktoriDokumen(), folder);
        QVERIFY(QFileInfo(tempat).isDir());
    }

    // The client destroyed while a request waits for its answer: the request's time-out timers must not
    // reach the exchange its carrier deleted with it.
    void clientDihapusSaatMenunggu()
    {
        // Time-outs of 1.5 s keep the test short yet leave enough time for the request to reach
        // the server before the client is destroyed.
        ApiClient::Opsi opsi = LingkunganApi::opsiTes();
        opsi.batasSambung = 1500ms;
        opsi.batasTerima = 1500ms;
        LingkunganApi e(opsi);
        QVERIFY(e.siap());
        e.server.setel(QStringLiteral("daftar-request"), Balasan::diam());
        {
            // Started and not waited for, as screens do.
            auto tugas = e.api->post(QStringLiteral("daftar-request"));
            // Runs the event loop until the server has the request. Without this the client might
            // be destroyed before anything was sent, and the test would prove nothing.
            QTRY_COMPARE(e.server.jumlah(QStringLiteral("daftar-request")), 1);
            // The task handle is still in scope here, so the client goes first and the handle
            // after it.
            e.api.reset();
        }
        // Past both time-outs: a timer touching the deleted reply would crash here.
        QTimer lewat;
        // A timer with a spy is used instead of a sleep because the event loop must keep turning
        // for a leftover time-out to fire at all. The wait is 1500 + 1500 + 500 = 3500 ms, well
        // under the 10 s limit.
        lewat.setSingleShot(true);
        QSignalSpy selesai(&lewat, &QTimer::timeout);
        lewat.start(opsi.batasTerima + opsi.batasSambung + 500ms);
        QVERIFY(selesai.wait(10000));
    }
};

// Gives the tests an event loop without needing a display. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestApiClient)
#include "test_api_client.moc"
