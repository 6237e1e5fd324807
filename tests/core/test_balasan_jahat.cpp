// A hostile server: replies nested without end or too long, answers that trickle, redirects to another origin,
// and file links the client must not follow. Each ends in a clear failure, never a crash or a request elsewhere.
#include "core/api_client.h"
#include "core/jenis_berkas.h"
#include "core/konfigurasi.h"
#include "lingkungan_api.h"
#include "tunggu.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// The arrays sit inside the reply object, so the whole text is one level deeper than tingkat. The
// brackets are closed, which keeps the reply valid JSON: only its depth can be the ground for
// refusing it.
QByteArray bersarang(int tingkat)
{
    return "{\"ok\":true,\"data\":" + QByteArray(tingkat, '[') + QByteArray(tingkat, ']') + "}";
}

// Gives an empty text for a reply with ok true, so comparing the result with an error message also
// proves that the reply was not a success.
QString galatDari(const Json& balasan)
{
    return json::benar(balasan, "ok") ? QString() : json::teks(balasan, "error");
}

// Limits small enough to be passed within a test: 64 KB for a body and 1.5 s for a whole answer.
// The expected messages below spell out both figures, so a change here must be made there too.
ApiClient::Opsi opsiBatas()
{
    ApiClient::Opsi o = LingkunganApi::opsiTes();
    o.batasIsi = 64 * 1024;
    o.batasTotal = 1500ms;
    return o;
}

} // namespace

// QtTest runs a slot that has a matching _data function once per row. Tests that need a server
// make a new LingkunganApi in their body, so a row sets up its own replies and session.
class TestBalasanJahat : public QObject {
    Q_OBJECT
private slots:
    // The rows of a list: only the objects of the array, in their order; a missing or odd value gives none.
    void objekLarik_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QByteArray>("baris");
        QTest::newRow("objek saja") << QByteArray(R"({"data":[{"a":1},{"a":2}]})")
                                    << QByteArray(R"([{"a":1},{"a":2}])");
        // Seven elements, of which two are objects. The empty object counts as a row, the empty
        // array does not.
        QTest::newRow("campur") << QByteArray(R"({"data":[1,"x",null,[],{"a":1},true,{}]})")
                                << QByteArray(R"([{"a":1},{}])");
        QTest::newRow("tidak ada") << QByteArray(R"({"ok":true})") << QByteArray("[]");
        QTest::newRow("bukan larik") << QByteArray(R"({"data":{"a":1}})") << QByteArray("[]");
        QTest::newRow("null") << QByteArray(R"({"data":null})") << QByteArray("[]");
        // The reply itself is an array, so there is no key to look up. That must give an empty
        // list, not an exception.
        QTest::newRow("balasan bukan objek") << QByteArray("[1,2]") << QByteArray("[]");
    }
    void objekLarik()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QByteArray, baris);
        const Json r = Json::parse(balasan.toStdString());
        Json hasil = Json::array();
        for (Json& b : json::objekLarik(r, "data"))
            hasil.push_back(std::move(b));
        // dump() without an indent writes no spaces, so the expected rows must be written in the
        // same compact form.
        QCOMPARE(QByteArray::fromStdString(hasil.dump()), baris);
    }

    void batasJson_data()
    {
        QTest::addColumn<QByteArray>("teks");
        QTest::addColumn<QString>("alasan");
        const QString dalam = QStringLiteral("bersarang lebih dari 64 tingkat");
        // This row and the next hold both sides of the limit: depth 64 is still accepted, 65 is
        // the first refused.
        QTest::newRow("64 tingkat") << QByteArray(64, '[') + QByteArray(64, ']') << QString();
        QTest::newRow("65 tingkat") << QByteArray(65, '[') + QByteArray(65, ']') << dalam;
        // The text is also incomplete, yet the reason must be the depth: the refusal may not
        // depend on reaching the end of the text.
        QTest::newRow("20.000 tingkat, tidak ditutup") << QByteArray(20000, '[') << dalam;
        // Brackets inside a string are plain characters. The real depth here is 1.
        QTest::newRow("kurung di dalam teks") << "{\"a\":\"" + QByteArray(5000, '[') + "\"}" << QString();
        // The escaped quote does not end the string. A scan that took it for the end would count
        // the 5000 braces as levels, while the real depth is 2, reached by the array of "b".
        QTest::newRow("kutip lolos di dalam teks")
            << "{\"a\":\"\\\"" + QByteArray(5000, '{') + "\",\"b\":[1]}" << QString();
        // 40 objects and 40 arrays in turn make 80 levels. Counting either kind alone would give
        // 40 and let the text through.
        QTest::newRow("objek dan larik bergantian")
            << QByteArray("{\"a\":[").repeated(40) + "1" + QByteArray("]}").repeated(40) << dalam;
    }
    void batasJson()
    {
        QFETCH(QByteArray, teks);
        QFETCH(QString, alasan);
        QCOMPARE(json::alasanTolak(std::string_view(teks.constData(), static_cast<std::size_t>(teks.size()))), alasan);
        // A text with a reason against it must also give no value from json::parse, so that
        // callers of the parser get the same limit without asking alasanTolak first.
        if (!alasan.isEmpty())
            QVERIFY(!json::parse(teks));
    }

    // The two quotes bring the text to kUkuranMaks + 2 characters, just over the limit. It is
    // otherwise valid JSON with no nesting, so only its length can be the reason.
    void teksTerlaluPanjangDitolak()
    {
        const std::string panjang = "\"" + std::string(static_cast<std::size_t>(json::kUkuranMaks), 'a') + "\"";
        QCOMPARE(json::alasanTolak(panjang), QStringLiteral("lebih dari 32 MB"));
        QVERIFY(!json::parse(panjang));
    }

    // Deep replies are refused with their reason; cacheable ones are not stored, so the cache never holds them.
    void balasanBersarang_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<int>("tingkat");
        QTest::addColumn<bool>("diterima");
        // 63 arrays and the object around them make 64 levels, the deepest that is accepted.
        QTest::newRow("baca, 63 tingkat") << QStringLiteral("daftar-backup") << 63 << true;
        QTest::newRow("baca, 20.000 tingkat") << QStringLiteral("daftar-backup") << 20000 << false;
        QTest::newRow("tulis, 20.000 tingkat") << QStringLiteral("buat-request") << 20000 << false;
        // About 2 MB of text, well under the 32 MB limit for parsing, so it is the depth that must
        // be caught. Code that went one call deeper per level could run out of stack here.
        QTest::newRow("tulis, 1.000.000 tingkat") << QStringLiteral("hapus-po") << 1000000 << false;
    }
    void balasanBersarang()
    {
        QFETCH(QString, aksi);
        QFETCH(int, tingkat);
        QFETCH(bool, diterima);
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        e.server.setel(aksi, Balasan::teks(bersarang(tingkat), "application/json"));
        const Json balasan = tes::tunggu(e.api->post(aksi));
        // The key is made from the signed-in user's name, hence masuk() before it, and from the
        // action without a body, since the post above sends none. It must match what the client
        // uses, or the check for a missing entry would prove nothing; the accepted row shows that
        // it does.
        const QString kunci = api_client::_kunciCache(e.session->namaUser(), aksi, std::nullopt);
        if (diterima) {
            QVERIFY(json::benar(balasan, "ok"));
            QVERIFY(e.prefs->baca(kunci).has_value());
        } else {
            QCOMPARE(galatDari(balasan),
                     QStringLiteral("Respons server tidak dikenal (bersarang lebih dari 64 tingkat)"));
            QVERIFY(!e.prefs->baca(kunci).has_value());
        }
    }

    // An action is never sent on: the sign-in's password and remembered-device token, the CSRF token and the
    // body stay with the server they were meant for, whatever the redirect's kind.
    void pengalihanAksi_data()
    {
        QTest::addColumn<int>("status");
        // 307 and 308 ask for the same method and body to be sent again, while 301, 302 and 303
        // are commonly followed with a GET. A client may treat the two groups differently, so both
        // are tried.
        for (int s : {301, 302, 303, 307, 308})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void pengalihanAksi()
    {
        QFETCH(int, status);
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        TestServer lain;
        QVERIFY(lain.mulai());
        const QString ke = lain.alamat(QStringLiteral("/api/login"));
        e.server.setel(QStringLiteral("login"), Balasan::alihkan(ke, status));
        // The second server would answer with a success, so a redirect that was followed shows up
        // in the reply as well as in that server's list of requests.
        lain.setel(QStringLiteral("login"), Balasan::json(Json{{"ok", true}}));
        Json body = Json::object();
        body["username"] = "staf";
        body["password"] = "rahasia-sekali";
        const Json balasan =
            tes::tunggu(e.api->post(QStringLiteral("login"), body, {{QStringLiteral("X-QOR-Ingat"), "tanda-ingat"}}));
        QCOMPARE(galatDari(balasan),
                 QStringLiteral("Gagal terhubung ke server: server mengalihkan permintaan ke \"%1\" "
                                "(status %2), pengalihan tidak diikuti")
                     .arg(ke)
                     .arg(status));
        // The refused redirect is final: the sign-in is not sent a second time to the first server
        // either.
        QCOMPARE(e.server.jumlah(QStringLiteral("login")), 1);
        // Gives a request that was sent late the time to arrive. Without the wait the list could
        // be empty just because it was read too early.
        QTest::qWait(50);
        QVERIFY(lain.permintaan().isEmpty());
    }

    // Files and pictures follow a redirect only within their origin.
    void pengalihanUnduhan_data()
    {
        QTest::addColumn<int>("cara"); // 0 unduhFile, 1 protected picture, 2 profile photo
        QTest::addColumn<bool>("asalSama");
        for (int cara : {0, 1, 2}) {
            // Indexed by cara, so the names must stay in the order of the numbers explained at the
            // column.
            const char* nama[] = {"berkas", "gambar bersesi", "foto profil"};
            QTest::newRow(qPrintable(QStringLiteral("%1, asal sama").arg(QLatin1String(nama[cara])))) << cara << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, asal lain").arg(QLatin1String(nama[cara])))) << cara << false;
        }
    }
    void pengalihanUnduhan()
    {
        QFETCH(int, cara);
        QFETCH(bool, asalSama);
        LingkunganApi e;
        QVERIFY(e.siap());
        TestServer lain;
        QVERIFY(lain.mulai());
        // The 14 bytes are the 8 of the PNG signature, the 5 of "-isi-" and the zero that ends the
        // literal. The same array is served and expected, so the three agree; a changed text needs
        // a new length.
        const QByteArray png("\x89PNG\r\n\x1a\n-isi-", 14);
        e.server.setelPath(QStringLiteral("/files/asli.png"), Balasan::teks(png, "image/png"));
        // Both servers hold the same picture at the same path, so the origin of the redirect's
        // target alone decides the outcome.
        lain.setelPath(QStringLiteral("/files/asli.png"), Balasan::teks(png, "image/png"));
        const QString ke = (asalSama ? e.server : lain).alamat(QStringLiteral("/files/asli.png"));
        e.server.setelPath(QStringLiteral("/files/pindah.png"), Balasan::alihkan(ke, 302));
        const QString alamat = e.server.alamat(QStringLiteral("/files/pindah.png"));
        std::optional<QByteArray> hasil;
        if (cara == 0)
            hasil = tes::tunggu(e.api->unduhFile(alamat));
        else
            hasil = tes::tunggu(e.api->unduhGambar(alamat, cara == 1));
        QCOMPARE(hasil, asalSama ? std::optional<QByteArray>(png) : std::nullopt);
        QTest::qWait(50);
        // Checked for both kinds of row: with a target on the same origin the second server has no
        // part in the download at all.
        QVERIFY(lain.permintaan().isEmpty());
    }

    // No answer is read past the limit, whatever its status, with or without its length announced.
    void batasUkuran_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("tanpaPanjang");
        QTest::addColumn<QString>("aksi");
        QTest::newRow("200 dengan panjang") << 200 << false << QStringLiteral("daftar-backup");
        QTest::newRow("200 tanpa panjang") << 200 << true << QStringLiteral("daftar-backup");
        QTest::newRow("404 teks galat panjang") << 404 << false << QStringLiteral("buat-request");
        QTest::newRow("500 teks galat tanpa panjang") << 500 << true << QStringLiteral("daftar-backup");
    }
    void batasUkuran()
    {
        QFETCH(int, status);
        QFETCH(bool, tanpaPanjang);
        QFETCH(QString, aksi);
        LingkunganApi e(opsiBatas());
        QVERIFY(e.siap());
        // 200 KB of text against a limit of 64 KB. The body is a valid error reply, so if it were
        // read to its end the message would be the long run of x and not the one about the limit.
        Balasan b = Balasan::teks("{\"ok\":false,\"error\":\"" + QByteArray(200 * 1024, 'x') + "\"}",
                                  "application/json", status);
        b.tanpaPanjang = tanpaPanjang;
        e.server.setel(aksi, b);
        const Json balasan = tes::tunggu(e.api->post(aksi));
        QCOMPARE(galatDari(balasan),
                 QStringLiteral("Gagal terhubung ke server: jawaban server lebih dari 64 KB, dihentikan"));
        QCOMPARE(e.server.jumlah(aksi), 1); // never retried

        // The same oversized answer as a file. A download has no reply map to carry a message, so
        // the stop shows as an empty result.
        e.server.setelPath(QStringLiteral("/files/besar.pdf"), b);
        QCOMPARE(tes::tunggu(e.api->unduhFile(e.server.alamat(QStringLiteral("/files/besar.pdf")))), std::nullopt);
    }

    void gambarDibatasi()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        QByteArray besar("\x89PNG\r\n\x1a\n", 8);
        // Makes the body one byte longer than the picture limit and leaves the signature in front,
        // so it still starts as a PNG. Both forms of unduhGambar must refuse it.
        besar.resize(jenis_berkas::kBatasGambar + 1, 'x');
        e.server.setelPath(QStringLiteral("/files/besar.png"), Balasan::teks(besar, "image/png"));
        const QString alamat = e.server.alamat(QStringLiteral("/files/besar.png"));
        QCOMPARE(tes::tunggu(e.api->unduhGambar(alamat, true)), std::nullopt);
        QCOMPARE(tes::tunggu(e.api->unduhGambar(alamat, false)), std::nullopt);
    }

    // The receive time-out covers the wait for the answer, not its body; the total limit ends a trickle.
    void jawabanMenetes_data()
    {
        QTest::addColumn<int>("jedaMs");
        QTest::addColumn<int>("ukuran");
        QTest::addColumn<bool>("selesai");
        // 8 s at one byte per 40 ms: only the total limit (1.5 s) ends it.
        QTest::newRow("menetes tanpa akhir") << 40 << 1 << false;
        // About 0.6 s of body, longer than the receive time-out (0.3 s), within the total limit.
        QTest::newRow("lambat tapi selesai") << 30 << 12 << true;
    }
    void jawabanMenetes()
    {
        QFETCH(int, jedaMs);
        QFETCH(int, ukuran);
        QFETCH(bool, selesai);
        ApiClient::Opsi o = opsiBatas();
        // Shorter than the body of the slow row takes to arrive, so that row would fail if this
        // time-out ran on while the body comes in.
        o.batasTerima = 300ms;
        LingkunganApi e(o);
        QVERIFY(e.siap());
        // 228 bytes in all. At 12 bytes per 30 ms that is 19 pieces, about 0.57 s: over the 0.3 s
        // of the receive time-out and under the 1.5 s total.
        const QByteArray isi = "{\"ok\":true,\"data\":[],\"x\":\"" + QByteArray(200, 'a') + "\"}";
        e.server.setel(QStringLiteral("daftar-backup"), Balasan::tetes(isi, std::chrono::milliseconds(jedaMs), ukuran));
        const Json balasan = tes::tunggu(e.api->post(QStringLiteral("daftar-backup")));
        if (selesai) {
            QVERIFY2(json::benar(balasan, "ok"), qPrintable(galatDari(balasan)));
        } else {
            QCOMPARE(galatDari(balasan),
                     QStringLiteral("Gagal terhubung ke server: jawaban server tidak selesai dalam 1.5 detik"));
            // The server was reached and had begun to answer, so an answer cut off by the total
            // limit does not count as being offline.
            QCOMPARE(e.connectivity.offline(), false);
        }
    }

    void alamatApi_data()
    {
        QTest::addColumn<QString>("alamat");
        QTest::addColumn<bool>("boleh");
        QTest::newRow("https") << QStringLiteral("https://keuangan.qor.co.id/api/") << true;
        QTest::newRow("https dengan port") << QStringLiteral("https://contoh.co.id:8443/api/") << true;
        QTest::newRow("http 127.0.0.1") << QStringLiteral("http://127.0.0.1:8080/api/") << true;
        QTest::newRow("http localhost") << QStringLiteral("http://localhost/api/") << true;
        QTest::newRow("http host lain") << QStringLiteral("http://keuangan.qor.co.id/api/") << false;
        // The host only begins with the loopback address; it is a name under another domain. The
        // whole host must be compared, as a test of the prefix would accept it.
        QTest::newRow("http menyamar") << QStringLiteral("http://127.0.0.1.contoh.co.id/api/") << false;
        // An address in a private network is still another machine, so plain http is refused there
        // just as for a public host.
        QTest::newRow("http alamat jaringan") << QStringLiteral("http://10.0.0.5/api/") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://keuangan.qor.co.id/api/") << false;
        QTest::newRow("tanpa skema") << QStringLiteral("keuangan.qor.co.id/api/") << false;
    }
    void alamatApi()
    {
        QFETCH(QString, alamat);
        QFETCH(bool, boleh);
        QCOMPARE(!konfigurasi::tolakAlamatApi(alamat).has_value(), boleh);
        if (boleh)
            return;
        // At start the client is not made: start-up shows the reason.
        LingkunganApi e;
        QVERIFY(e.siap());
        // Set only after the environment has started, because create() below borrows its session,
        // connectivity and preferences.
        konfigurasi::setelUntukTes(alamat, QStringLiteral("https://keuangan.qor.co.id/"));
        try {
            // The refusal comes out of the wait as an exception, not as a reply with an error.
            // Reaching the next line means that a client was made for a refused address.
            tes::tunggu(ApiClient::create(*e.session, e.connectivity, *e.prefs));
            QFAIL("alamat http diterima");
        } catch (const std::runtime_error& galat) {
            QVERIFY2(
                QString::fromStdString(galat.what()).startsWith(QStringLiteral("alamat server harus memakai https")),
                galat.what());
        }
    }

    // Links from the server are fetched only over https or from the server's own origin; the profile photo only
    // from the server's own origin.
    void tautanBerkas_data()
    {
        QTest::addColumn<QString>("pola"); // %1 is the test server's port
        QTest::addColumn<bool>("berkasBoleh");
        QTest::addColumn<bool>("fotoBoleh");
        QTest::newRow("asal server") << QStringLiteral("http://127.0.0.1:%1/files/a.png") << true << true;
        // Same port but another host name, which makes it another origin even where both names
        // lead to the same machine.
        QTest::newRow("http asal lain") << QStringLiteral("http://localhost:%1/files/a.png") << false << false;
        // Qt can open file, data and qrc links without any server, so these three rows need a
        // refusal by scheme.
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname") << false << false;
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,iVBORw0KGgo=") << false << false;
        QTest::newRow("qrc") << QStringLiteral("qrc:/ikon/kasora.png") << false << false;
        // Has neither scheme nor host. It is refused and not completed with the server's address.
        QTest::newRow("relatif") << QStringLiteral("/files/a.png") << false << false;
    }
    void tautanBerkas()
    {
        QFETCH(QString, pola);
        QFETCH(bool, berkasBoleh);
        QFETCH(bool, fotoBoleh);
        LingkunganApi e;
        QVERIFY(e.siap());
        const QByteArray png("\x89PNG\r\n\x1a\n-isi-", 14);
        e.server.setelPath(QStringLiteral("/files/a.png"), Balasan::teks(png, "image/png"));
        // Only patterns with a place for the port go through arg(), which warns when there is
        // nothing to replace.
        const QString alamat = pola.contains(QLatin1String("%1")) ? pola.arg(e.server.port()) : pola;
        const auto diharap = [&](bool boleh) {
            return boleh ? std::optional<QByteArray>(png) : std::nullopt;
        };
        QCOMPARE(tes::tunggu(e.api->unduhFile(alamat)), diharap(berkasBoleh));
        QCOMPARE(tes::tunggu(e.api->unduhGambar(alamat, false)), diharap(fotoBoleh));
        // fotoBoleh holds for both forms of unduhGambar, the protected picture as well as the
        // profile photo.
        QCOMPARE(tes::tunggu(e.api->unduhGambar(alamat, true)), diharap(fotoBoleh));
        // A refused link must be stopped before anything is sent, so the server has seen no
        // request after all three attempts.
        if (!berkasBoleh && !fotoBoleh)
            QVERIFY(e.server.permintaan().isEmpty());
    }
};

QTEST_MAIN(TestBalasanJahat)
#include "test_balasan_jahat.moc"
