// Downloads, the persistent cookie store, local wipe and TLS, against the local test server.
#include "core/api_client.h"
#include "core/konfigurasi.h"
#include "core/temp_files.h"
#include "jaringan/persistent_cookie_jar.h"
#include "lingkungan_api.h"
#include "platform/folders.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QtTest>

using Balasan = TestServer::Balasan;

namespace {
// Exercises the API client's file download, cookie jar, local wipe and TLS handling against a test
// server, along with the temporary documents folder and the rewriting of file links. Most client
// tests follow one path: build a LingkunganApi, script the server's replies, send a request, then
// inspect both the result and what the server received. Rebuilding the client stands for a program
// restart, so state that must survive or vanish is prepared before that call and checked after it.
Json j(std::string_view teks)
{
    return json::parse(teks).value_or(Json(nullptr));
}

// Creates the parent folders first, because QFile::open does not. A failure to open aborts the
// whole program through qFatal, as a test that goes on without its file would prove nothing. The
// file is closed when f leaves scope, so the content is on disk once the function returns.
void tulisFile(const QString& path, const QByteArray& isi)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("file tes tidak bisa ditulis");
    f.write(isi);
}
} // namespace

class TestUnduhDanCookie : public QObject {
    Q_OBJECT
private slots:
    void unduhFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<std::optional<QByteArray>>("hasil");
        // The length is given because the data holds a zero byte: 9 bytes of text and 3 binary
        // ones make 12. Without it the array would end at the zero byte and the test would miss
        // binary damage.
        const QByteArray pdf("%PDF-1.4\n\x00\x01\xff", 12);
        QTest::newRow("200") << 200 << pdf << std::optional<QByteArray>(pdf);
        // An empty body with a success status is an empty file, not a failure; only failures give
        // nullopt.
        QTest::newRow("204 kosong") << 204 << QByteArray() << std::optional<QByteArray>(QByteArray());
        // The body of an error page must not be handed out as if it were the file.
        QTest::newRow("404 halaman galat")
            << 404 << QByteArray("<html>Not found</html>") << std::optional<QByteArray>();
        QTest::newRow("403") << 403 << QByteArray("{\"ok\":false}") << std::optional<QByteArray>();
        QTest::newRow("500") << 500 << QByteArray("<html>error</html>") << std::optional<QByteArray>();
    }
    void unduhFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, isi);
        QFETCH(std::optional<QByteArray>, hasil);
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        e.server.setel(QStringLiteral("login"), Balasan::json(j(R"({"ok":true})")).denganCookie("sesi=abc; Path=/"));
        // Puts the cookie in the jar, which the download is expected to send along.
        tes::tunggu(e.api->post(QStringLiteral("login")));
        e.server.setelPath(QStringLiteral("/files/po.pdf"), Balasan::teks(isi, "application/pdf", status));
        // Set to offline beforehand, so the last check can tell whether a successful download
        // clears the flag.
        e.connectivity.set(true);

        // A link on the production origin is moved to the configured server, path and query kept.
        const auto bytes = tes::tunggu(e.api->unduhFile(QStringLiteral("https://keuangan.qor.co.id/files/po.pdf?v=2")));
        QCOMPARE(bytes, hasil);
        // The login was the first request, so the download is the last one.
        const auto& p = e.server.permintaan().last();
        QCOMPARE(p.metode, QByteArray("GET"));
        QCOMPARE(p.path, QStringLiteral("/files/po.pdf"));
        QCOMPARE(p.query, QStringLiteral("v=2"));
        QCOMPARE(p.headerNilai("Cookie"), std::optional<QByteArray>("sesi=abc"));
        // The session is logged in, yet the token is left off this GET.
        QCOMPARE(p.adaHeader("X-CSRF-Token"), false);
        QCOMPARE(p.headerNilai("User-Agent"), std::optional<QByteArray>("QORFinanceMobile/1.0 (Android)"));
        // Downloads leave the offline flag alone.
        QCOMPARE(e.connectivity.offline(), true);
    }

    void unduhFileGagal_data()
    {
        QTest::addColumn<QString>("alamat");
        // A marker, not an address: the server's real address is known only once it runs, so the
        // test fills it in.
        QTest::newRow("tanpa koneksi") << QStringLiteral("server-mati");
        QTest::newRow("file lokal") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("relatif") << QStringLiteral("/files/po.pdf");
        QTest::newRow("kosong") << QString();
    }
    void unduhFileGagal()
    {
        QFETCH(QString, alamat);
        LingkunganApi e;
        QVERIFY(e.siap());
        // The path is served, so the relative link fails because it is relative and not because
        // the file is absent.
        e.server.setelPath(QStringLiteral("/files/po.pdf"), Balasan::teks("isi", "application/pdf"));
        if (alamat == QLatin1String("server-mati")) {
            // The address is taken while the server still runs; after the stop it leads to a port
            // where it no longer listens.
            alamat = e.server.alamat(QStringLiteral("/files/po.pdf"));
            e.server.hentikan();
        }
        QCOMPARE(tes::tunggu(e.api->unduhFile(alamat)), std::nullopt);
        // Even a refused connection does not mark the program offline when it comes from a
        // download.
        QCOMPARE(e.connectivity.offline(), false);
    }

    void cookieBertahanSetelahMulaiUlang()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        // One cookie without an expiry, one living an hour, and one with Max-Age=0, which tells
        // the client to drop it. Two should remain, and the first has to survive a restart
        // although it is a session cookie.
        e.server.setel(QStringLiteral("login"), Balasan::json(j(R"({"ok":true})"))
                                                    .denganCookie("sesi=abc; Path=/; HttpOnly")
                                                    .denganCookie("tetap=1; Max-Age=3600; Path=/")
                                                    .denganCookie("hapus=1; Max-Age=0; Path=/"));
        e.server.setel(QStringLiteral("profil-saya"), Balasan::json(j(R"({"ok":true})")));
        tes::tunggu(e.api->post(QStringLiteral("login")));

        const QString folder = QDir(folders::dokumen()).filePath(QStringLiteral(".cookies"));
        // Cookies grant access to the account, so folder and file are open to their owner alone.
        QCOMPARE(tes::modus(folder), 0700);
        const QString file = e.api->cookieJar().pathFile();
        QVERIFY(file.startsWith(folder));
        QCOMPARE(tes::modus(file), 0600);

        // A new client, as after a restart: the session cookie is still sent.
        e.buatUlangClient();
        tes::tunggu(e.api->post(QStringLiteral("profil-saya")));
        const auto cookie = e.server.permintaanAksi(QStringLiteral("profil-saya")).first().headerNilai("Cookie");
        QVERIFY(cookie.has_value());
        // The order of cookies in the header is not what is tested, so the pairs are split and
        // sorted before comparing.
        QStringList daftar = QString::fromLatin1(*cookie).split(QStringLiteral("; "));
        daftar.sort();
        QCOMPARE(daftar, (QStringList{QStringLiteral("sesi=abc"), QStringLiteral("tetap=1")}));
    }

    void cookieKedaluwarsaTidakDikirim()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        // Stored by an earlier run: one cookie has expired since.
        tulisFile(e.api->cookieJar().pathFile(),
                  "lama=1; expires=Wed, 01-Jan-2020 00:00:00 GMT; domain=127.0.0.1; path=/\n"
                  "baru=2; expires=Fri, 01-Jan-2100 00:00:00 GMT; domain=127.0.0.1; path=/\n"
                  "sesi=3; domain=127.0.0.1; path=/\n");
        // The running client's jar was set up before the file was written; the rebuilt one loads
        // it.
        e.buatUlangClient();
        e.server.setel(QStringLiteral("profil-saya"), Balasan::json(j(R"({"ok":true})")));
        tes::tunggu(e.api->post(QStringLiteral("profil-saya")));
        const auto cookie = e.server.permintaan().first().headerNilai("Cookie");
        QVERIFY(cookie.has_value());
        QStringList daftar = QString::fromLatin1(*cookie).split(QStringLiteral("; "));
        daftar.sort();
        // The cookie that ended in 2020 is left out, while the one without an expiry is kept like
        // the one valid until 2100.
        QCOMPARE(daftar, (QStringList{QStringLiteral("baru=2"), QStringLiteral("sesi=3")}));
    }

    void bersihkanDataLokal()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        e.server.setel(QStringLiteral("login"), Balasan::json(j(R"({"ok":true})")).denganCookie("sesi=abc; Path=/"));
        tes::tunggu(e.api->post(QStringLiteral("login")));
        // The first two keys start with cache_ and must go. The key cachex lacks the underscore
        // and must stay, which catches a match on too short a prefix.
        for (const char* k : {"cache_budi_daftar-po_{}", "cache_null_profil-saya_{}", "cachex", "pengaturan"})
            e.prefs->tulis(QString::fromLatin1(k), QStringLiteral("1"));
        const QString dok = temp_files::direktoriDokumen().value_or(QString());
        // Placed in a subfolder so that the wipe has to remove the tree and not just the files at
        // the top.
        tulisFile(QDir(dok).filePath(QStringLiteral("sub/po.pdf")), "pdf");

        tes::tunggu(e.api->bersihkanDataLokal());
        // The store promises no order here, so the keys are sorted before the comparison.
        QStringList kunci = e.prefs->semuaKunci();
        kunci.sort();
        // The session's own keys are the session's business.
        QCOMPARE(kunci, (QStringList{QStringLiteral("cachex"), QStringLiteral("pengaturan"),
                                     QStringLiteral("session_csrf_token"), QStringLiteral("session_nama_user")}));
        // Checks the jar in memory; the rebuilt client further down checks what was stored.
        QVERIFY(e.api->cookieJar().semua().isEmpty());
        QVERIFY(!QFileInfo::exists(dok));
        // Gone from the file too: a new client sends nothing.
        e.buatUlangClient();
        e.server.setel(QStringLiteral("profil-saya"), Balasan::json(j(R"({"ok":true})")));
        tes::tunggu(e.api->post(QStringLiteral("profil-saya")));
        QCOMPARE(e.server.permintaanAksi(QStringLiteral("profil-saya")).first().adaHeader("Cookie"), false);
    }

    void dokumenSisaDihapusSaatMulai()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        const QString dok = temp_files::direktoriDokumen().value_or(QString());
        QCOMPARE(dok, QDir(folders::milikPengguna()).filePath(QStringLiteral("dokumen")));
        // Asking for the path also creates the folder, with access for its owner only.
        QCOMPARE(tes::modus(dok), 0700);
        tulisFile(QDir(dok).filePath(QStringLiteral("lama.pdf")), "pdf");
        e.buatUlangClient();
        // Leftovers may be removed after the client is already built, so the check polls instead
        // of looking once.
        QTRY_VERIFY(!QFileInfo::exists(dok));
    }

    void tautanDokumenTidakDiikuti()
    {
        // Only a temporary home and no client, since building a client clears the documents folder
        // by itself.
        RumahSementara rumah;
        // Someone put a link where the documents folder belongs, pointing at the user's files.
        const QString milikUser = QDir(rumah.akar()).filePath(QStringLiteral("penting"));
        tulisFile(QDir(milikUser).filePath(QStringLiteral("skripsi.docx")), "isi");
        // QFile::link does not create missing parents, so the folder around the link has to exist
        // first.
        QVERIFY(QDir().mkpath(folders::milikPengguna()));
        const QString dok = QDir(folders::milikPengguna()).filePath(QStringLiteral("dokumen"));
        QVERIFY(QFile::link(milikUser, dok));

        tes::tunggu(temp_files::hapusDokumenSementara());
        // Removal must take away the link alone. Following it would delete the user's own files.
        QVERIFY(QFileInfo::exists(QDir(milikUser).filePath(QStringLiteral("skripsi.docx"))));
        QVERIFY(!QFileInfo(dok).isSymLink());

        // The link is put back to test the other entry point: asking for the folder has to replace
        // the link with a real one, again without touching its target.
        QVERIFY(QFile::link(milikUser, dok));
        const QString dibuat = temp_files::direktoriDokumen().value_or(QString());
        QVERIFY(!QFileInfo(dibuat).isSymLink());
        QVERIFY(QFileInfo::exists(QDir(milikUser).filePath(QStringLiteral("skripsi.docx"))));
        // The permissions are checked on the new folder, as the link's target may have had wider
        // ones.
        QCOMPARE(tes::modus(dibuat), 0700);
    }

    void tls_data()
    {
        QTest::addColumn<bool>("dipercaya");
        QTest::newRow("sertifikat tak dipercaya") << false;
        QTest::newRow("sertifikat dipercaya") << true;
    }
    void tls()
    {
        QFETCH(bool, dipercaya);
        LingkunganApi e;
        QVERIFY(e.siap());
        // A second server beside the one in e, because this one speaks TLS with the test
        // certificate.
        TestServer aman;
        QVERIFY(aman.mulaiTls(TestServer::konfigurasiTlsTes()));
        aman.setel(QStringLiteral("daftar-po"), Balasan::json(j(R"({"ok":true,"data":[]})")));
        konfigurasi::setelUntukTes(aman.alamatApi(), {});
        // The default configuration is shared by the whole process, so it is kept for restoring.
        const QSslConfiguration semula = QSslConfiguration::defaultConfiguration();
        if (dipercaya) {
            QSslConfiguration c = semula;
            c.addCaCertificates(QList<QSslCertificate>{TestServer::konfigurasiTlsTes().localCertificate()});
            QSslConfiguration::setDefaultConfiguration(c);
            // Rebuilt after the default changed, so that the new client starts out with the added
            // certificate.
            e.buatUlangClient();
        }
        const Json reply = tes::tunggu(e.api->post(QStringLiteral("daftar-po")));
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the test certificate trusted for the tests that follow.
        QSslConfiguration::setDefaultConfiguration(semula);
        if (dipercaya) {
            QCOMPARE(json::benar(reply, "ok"), true);
            QCOMPARE(aman.jumlah(QStringLiteral("daftar-po")), 1);
        } else {
            // Never ignored: the request is not sent, and it is no "no connection" either.
            QVERIFY2(json::teks(reply, "error").startsWith(QString::fromUtf8(api_client::kGagalTerhubung)),
                     qPrintable(json::teks(reply, "error")));
            // The handshake fails before any HTTP is sent, so the server has no request to count.
            QCOMPARE(aman.permintaan().size(), 0);
            QCOMPARE(e.connectivity.offline(), false);
        }
    }

    void arahkanUrlFile_data()
    {
        QTest::addColumn<QString>("alamatApi");
        QTest::addColumn<QString>("alamat");
        QTest::addColumn<QString>("hasil");
        const QString prod = QStringLiteral("https://keuangan.qor.co.id/api/");
        QTest::newRow("bawaan tak berubah") << prod << QStringLiteral("https://keuangan.qor.co.id/f/a.pdf?x=1")
                                            << QStringLiteral("https://keuangan.qor.co.id/f/a.pdf?x=1");
        // Scheme, host and port are replaced; path and query stay as they were.
        QTest::newRow("server lain") << QStringLiteral("http://127.0.0.1:8080/api/")
                                     << QStringLiteral("https://keuangan.qor.co.id/f/a.pdf?x=1")
                                     << QStringLiteral("http://127.0.0.1:8080/f/a.pdf?x=1");
        QTest::newRow("host lain tak berubah")
            << QStringLiteral("http://127.0.0.1:8080/api/") << QStringLiteral("https://cdn.contoh.id/f/a.pdf")
            << QStringLiteral("https://cdn.contoh.id/f/a.pdf");
        QTest::newRow("relatif tak berubah")
            << QStringLiteral("http://127.0.0.1:8080/api/") << QStringLiteral("/f/a.pdf") << QStringLiteral("/f/a.pdf");
        // The production host name is a prefix of this one, so a comparison that stops before the
        // end of the host would wrongly redirect the link.
        QTest::newRow("awalan host lebih panjang")
            << QStringLiteral("http://127.0.0.1:8080/api/") << QStringLiteral("https://keuangan.qor.co.id.lain/f")
            << QStringLiteral("https://keuangan.qor.co.id.lain/f");
    }
    void arahkanUrlFile()
    {
        QFETCH(QString, alamatApi);
        QFETCH(QString, alamat);
        QFETCH(QString, hasil);
        konfigurasi::setelUntukTes(alamatApi, QString());
        // The production origin stays fixed whatever API address is configured; it is what links
        // are matched against.
        QCOMPARE(konfigurasi::asalProduksi(), QStringLiteral("https://keuangan.qor.co.id/"));
        QCOMPARE(konfigurasi::arahkanUrlFile(alamat), hasil);
        konfigurasi::setelUntukTes(QString(), QString());
    }

    void alamatDariLingkungan()
    {
        konfigurasi::setelUntukTes(QString(), QString());
        // The variable may come from the shell that started the tests, so it is removed before the
        // default is checked.
        qunsetenv("KASORA_ALAMAT_API");
        QCOMPARE(konfigurasi::alamatApi(), QStringLiteral("https://keuangan.qor.co.id/api/"));
        qputenv("KASORA_ALAMAT_API", "http://127.0.0.1:9000/api");
        // The value was given without a final slash and comes back with one. The change is also
        // seen at once, so the variable is not read just at startup.
        QCOMPARE(konfigurasi::alamatApi(), QStringLiteral("http://127.0.0.1:9000/api/"));
        // Production links then lead to that server.
        QCOMPARE(konfigurasi::arahkanUrlFile(QStringLiteral("https://keuangan.qor.co.id/unduh/a.pdf")),
                 QStringLiteral("http://127.0.0.1:9000/unduh/a.pdf"));
        // The environment belongs to the process, so a value left here would reach later tests.
        qunsetenv("KASORA_ALAMAT_API");
    }
};

QTEST_GUILESS_MAIN(TestUnduhDanCookie)
#include "test_unduh_dan_cookie.moc"
