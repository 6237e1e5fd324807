// The profile controller against a test server: loads, the session copies, failures, the photo change,
// the reset at sign-out; and the profile page's avatar and rows.
#include "core/izin.h"
#include "core/layanan.h"
#include "features/profil/profil_provider.h"
#include "features/profil/profil_screen.h"

#include "lingkungan_api.h"
#include "tunggu.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Runs each test against its own server, session and services, built in init() and dropped in
// cleanup(), so a reply, cookie or permission set by one test cannot affect another.
class TestProfil : public QObject {
    Q_OBJECT

private:
    // Declared before layanan, so it is destroyed after it even without cleanup(); the services
    // are filled from this environment.
    std::unique_ptr<LingkunganApi> env;
    std::unique_ptr<Layanan> layanan;

    // Fetched from layanan on each call, never kept, as init() replaces layanan for each test. The
    // screens are built on the same layanan, so their loads can be followed through this
    // controller's state.
    ProfilController& profil() { return layanan->kontroler<ProfilController>(); }
    // Sets the reply for the profile loads that follow; a later call replaces it.
    void setel(const Json& reply)
    {
        env->server.setel(QStringLiteral("profil-saya"), TestServer::Balasan::json(reply));
    }

private slots:
    void init()
    {
        env = std::make_unique<LingkunganApi>();
        // A failed check in init() makes Qt Test skip the test function, so no test runs without a
        // server.
        QVERIFY(env->siap());
        env->masuk();
        layanan = std::make_unique<Layanan>();
        env->isiLayanan(*layanan);
    }
    void cleanup()
    {
        // The services go first because they were filled from env.
        layanan.reset();
        env.reset();
    }

    void muatMengisiStateDanSesi()
    {
        setel({{"ok", true},
               {"nama", "Dewi Lestari"},
               {"email", "dewi@qor.co.id"},
               {"username", "dewi"},
               {"role", "Finance"},
               {"fotoUrl", "https://contoh/foto.jpg"},
               {"halaman", {"po", "backup"}},
               {"izin", {"HITUNG_PILIH"}}});
        tes::tunggu(profil().muat());
        const ProfilState& s = profil().state();
        QCOMPARE(s.loading, false);
        QCOMPARE(s.error, std::nullopt);
        QCOMPARE(s.nama, QStringLiteral("Dewi Lestari"));
        QCOMPARE(s.email, QStringLiteral("dewi@qor.co.id"));
        QCOMPARE(s.role, QStringLiteral("Finance"));
        QCOMPARE(s.halaman, (QStringList{"po", "backup"}));
        QCOMPARE(s.izin, QStringList{"HITUNG_PILIH"});
        // Pages and role are held in two places, the controller's state and the session; a
        // successful load has to update both.
        QCOMPARE(env->session->halaman(), std::optional<QStringList>(QStringList{"po", "backup"}));
        QCOMPARE(env->session->role(), std::optional<QString>(QStringLiteral("Finance")));
        QCOMPARE(env->server.jumlah(QStringLiteral("profil-saya")), 1);
    }

    void kunciHilangTidakMenyentuhSesi()
    {
        // Known values are put in first; with an empty session, keeping the old copies and
        // clearing them would look the same.
        env->session->setHalaman({"po"});
        env->session->setRole(QStringLiteral("Staf"));
        // No "halaman" and an empty role: the session keeps its copies; the state gets empty values.
        setel({{"ok", true}, {"nama", "Dewi"}, {"role", ""}});
        tes::tunggu(profil().muat());
        QCOMPARE(profil().state().halaman, QStringList{});
        QCOMPARE(env->session->halaman(), std::optional<QStringList>(QStringList{"po"}));
        QCOMPARE(env->session->role(), std::optional<QString>(QStringLiteral("Staf")));
    }

    void gagalMempertahankanNilaiLama_data()
    {
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("error server") << QByteArray(R"({"ok":false,"error":"Akses ditolak"})")
                                      << QStringLiteral("Akses ditolak");
        QTest::newRow("tanpa error") << QByteArray(R"({"ok":false})") << QStringLiteral("Gagal memuat profil");
        // "ok" is the text "true", not a boolean, so the reply counts as a failure and its name X
        // must not reach the state.
        QTest::newRow("ok bukan boolean")
            << QByteArray(R"({"ok":"true","nama":"X"})") << QStringLiteral("Gagal memuat profil");
    }
    void gagalMempertahankanNilaiLama()
    {
        QFETCH(QByteArray, isi);
        QFETCH(QString, pesan);
        // A good load comes first, so that there are old values to keep.
        setel({{"ok", true}, {"nama", "Dewi"}, {"halaman", {"po"}}});
        tes::tunggu(profil().muat());
        // Sent as raw text, so the reply arrives exactly as the case writes it.
        env->server.setel(QStringLiteral("profil-saya"), TestServer::Balasan::teks(isi, "application/json"));
        tes::tunggu(profil().muat());
        // The error is set while name and pages stay: after {"ok":false} the state still holds
        // Dewi and "po".
        QCOMPARE(profil().state().error, std::optional<QString>(pesan));
        QCOMPARE(profil().state().loading, false);
        QCOMPARE(profil().state().nama, QStringLiteral("Dewi"));
        QCOMPARE(profil().state().halaman, QStringList{"po"});
    }

    void resetSaatSesiDihapus()
    {
        setel({{"ok", true}, {"nama", "Dewi"}, {"halaman", {"po", "backup"}}, {"izin", {"MASUKAN_MENU"}}});
        tes::tunggu(profil().muat());
        // Makes sure the state was filled; otherwise the empty values below would prove nothing.
        QCOMPARE(profil().state().halaman.size(), 2);
        env->session->clear();
        // Read without waiting: the reset has to be done by the time clear() returns.
        QCOMPARE(profil().state().nama, QString());
        QCOMPARE(profil().state().halaman, QStringList{});
        QCOMPARE(profil().state().izin, QStringList{});
    }

    void balasanTerlambatSetelahKeluarDibuang()
    {
        setel({{"ok", true}, {"nama", "Pengguna Lama"}, {"halaman", {"backup"}}});
        // The 300 ms delay keeps the answer on its way while the session is cleared below.
        env->server.setel(QStringLiteral("profil-saya"),
                          TestServer::Balasan::json({{"ok", true}, {"nama", "Pengguna Lama"}, {"halaman", {"backup"}}})
                              .denganTunda(std::chrono::milliseconds(300)));
        auto tugas = profil().muat();
        env->session->clear();
        // The load is waited for to its end, so the late answer has had its chance to do harm
        // before the checks.
        tes::tunggu(std::move(tugas));
        QCOMPARE(profil().state().nama, QString());
        // The late answer must not put page rights back into a session that has ended.
        QCOMPARE(env->session->halaman(), std::nullopt);
    }

    // Two loads overlap: the newer one answers first; the older answer that comes after it changes nothing.
    void muatTerbaruMenang()
    {
        // The older load gets the slow reply, so the newer one overtakes it.
        env->server.setel(QStringLiteral("profil-saya"),
                          TestServer::Balasan::json({{"ok", true}, {"nama", "Nama Lama"}, {"izin", {"LAMA"}}})
                              .denganTunda(std::chrono::milliseconds(300)));
        auto lama = profil().muat();
        // The first request must have reached the server before the reply is changed, or it could
        // be answered with the new name and the test would show nothing.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("profil-saya")), 1);
        setel({{"ok", true}, {"nama", "Nama Baru"}, {"izin", {"BARU"}}});
        tes::tunggu(profil().muat());
        QCOMPARE(profil().state().nama, QStringLiteral("Nama Baru"));
        // The older load ends only here; the name is compared again to see that it was not
        // overwritten.
        tes::tunggu(std::move(lama));
        QCOMPARE(profil().state().nama, QStringLiteral("Nama Baru"));
        QCOMPARE(profil().state().izin, QStringList{"BARU"});
        QCOMPARE(profil().state().loading, false);
        // The permissions are checked in izin() as well, since they are held there apart from the
        // profile state.
        QVERIFY(layanan->izin().punya(QStringLiteral("BARU")));
        QVERIFY(!layanan->izin().punya(QStringLiteral("LAMA")));
    }

    void gantiFoto()
    {
        // Queued replies are used up one per request: the first change succeeds and the second is
        // refused.
        env->server.antrekan(QStringLiteral("ubah-foto-profil"),
                             TestServer::Balasan::json({{"ok", true}, {"fotoUrl", "https://contoh/baru.jpg"}}));
        env->server.antrekan(QStringLiteral("ubah-foto-profil"), TestServer::Balasan::json({{"ok", false}}));
        // No value means success; otherwise the result is the message to show.
        QCOMPARE(tes::tunggu(profil().gantiFoto(QStringLiteral("QUJD"))), std::nullopt);
        QCOMPARE(profil().state().fotoUrl, QStringLiteral("https://contoh/baru.jpg"));
        const Json body = env->server.permintaanAksi(QStringLiteral("ubah-foto-profil")).at(0).json();
        QCOMPARE(json::teks(json::objek(body, "file"), "mimeType"), QStringLiteral("image/jpeg"));
        QCOMPARE(json::teks(json::objek(body, "file"), "dataBase64"), QStringLiteral("QUJD"));

        QCOMPARE(tes::tunggu(profil().gantiFoto(QStringLiteral("QUJD"))),
                 std::optional<QString>(QStringLiteral("Gagal mengganti foto")));
        // A refused change leaves the address of the previous photo.
        QCOMPARE(profil().state().fotoUrl, QStringLiteral("https://contoh/baru.jpg"));
    }

    void layarProfil()
    {
        // No name and no photo: "?"; no e-mail: only the Username row.
        setel({{"ok", true}, {"nama", ""}, {"username", "dewi"}, {"role", "Finance"}});
        ProfilScreen layar(*layanan);
        layar.resize(420, 700);
        layar.show();
        // The test calls no muat(): showing the page must start the load by itself, once.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("profil-saya")), 1);
        // The count rises when the request arrives, before the answer is in the state, so the end
        // of loading is waited for too.
        QTRY_VERIFY(!profil().state().loading);
        QCOMPARE(layar.avatar()->huruf(), QStringLiteral("?"));
        QVERIFY(!layar.findChild<QWidget*>(QStringLiteral("barisEmail"))->isVisible());
        QVERIFY(layar.findChild<QWidget*>(QStringLiteral("barisUsername"))->isVisible());
        QCOMPARE(layar.findChild<QLabel*>(QStringLiteral("profilRole"))->text(), QStringLiteral("Finance"));
        // Writes a picture of the page to the working directory for viewing; the result of saving
        // it is not checked.
        layar.grab().save(QStringLiteral("profil.png"));
    }

    // The photo comes only from the server's own origin, without the session's cookies, and only as a JPG, PNG
    // or WEBP told from its first bytes.
    void fotoHanyaDariServer_data()
    {
        QTest::addColumn<QString>("alamat"); // %1: the test server's port; %2: a local PNG file
        QTest::addColumn<QByteArray>("jenis");
        // Whether the photo is requested at all; "tampil" says whether it is then shown. The BMP
        // and SVG cases are requested but not shown.
        QTest::addColumn<bool>("diambil");
        QTest::addColumn<bool>("tampil");
        const QString server = QStringLiteral("http://127.0.0.1:%1/files/foto");
        QTest::newRow("png dari server") << server << QByteArray("PNG") << true << true;
        QTest::newRow("bmp dari server") << server << QByteArray("BMP") << true << false;
        QTest::newRow("svg dari server") << server << QByteArray("SVG") << true << false;
        // Same port and normally the same machine, but another host name makes it another origin,
        // so no request may be made.
        QTest::newRow("host lain") << QStringLiteral("http://localhost:%1/files/foto") << QByteArray("PNG") << false
                                   << false;
        // Points at a PNG that the test really writes, so a missing file cannot be why nothing is
        // shown.
        QTest::newRow("berkas lokal") << QStringLiteral("file://%2") << QByteArray("PNG") << false << false;
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,%3") << QByteArray("PNG") << false << false;
    }
    void fotoHanyaDariServer()
    {
        QFETCH(QString, alamat);
        QFETCH(QByteArray, jenis);
        QFETCH(bool, diambil);
        QFETCH(bool, tampil);
        QImage gambar(8, 8, QImage::Format_RGB32);
        gambar.fill(Qt::blue);
        QByteArray isi;
        if (jenis == "SVG") {
            // Written by hand as text, while the other kinds are encoded by QImage.
            isi = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
        } else {
            QBuffer buf(&isi);
            buf.open(QIODevice::WriteOnly);
            QVERIFY(gambar.save(&buf, jenis.constData()));
        }
        QTemporaryDir dir;
        const QString lokal = dir.filePath(QStringLiteral("foto.png"));
        QVERIFY(gambar.save(lokal));
        // Replaces the placeholders in place; an address without one of them is left unchanged by
        // that step.
        alamat.replace(QStringLiteral("%1"), QString::number(env->server.port()))
            .replace(QStringLiteral("%2"), lokal)
            .replace(QStringLiteral("%3"), QString::fromLatin1(isi.toBase64()));
        // The login gives the API client a cookie. Without it the check for a missing Cookie
        // header would pass whatever the photo request did.
        env->server.setel(QStringLiteral("login"),
                          TestServer::Balasan::json({{"ok", true}}).denganCookie("sesi=abc; Path=/"));
        tes::tunggu(env->api->post(QStringLiteral("login")));
        // The server calls the content image/png in all cases, so BMP and SVG can be told apart
        // only by their bytes, not by the content type.
        env->server.setelPath(QStringLiteral("/files/foto"), TestServer::Balasan::teks(isi, "image/png"));
        setel({{"ok", true}, {"nama", "Dewi"}, {"fotoUrl", alamat.toStdString()}});

        ProfilScreen layar(*layanan);
        layar.show();
        QTRY_VERIFY(!profil().state().loading);
        // Reads the server's log anew on each call, which lets the QTRY_ macro below see requests
        // that arrive later.
        const auto ambilan = [this] {
            QList<TestServer::Permintaan> out;
            for (const auto& p : env->server.permintaan())
                if (p.path == QLatin1String("/files/foto"))
                    out << p;
            return out;
        };
        if (diambil) {
            QTRY_COMPARE(ambilan().size(), 1);
            QVERIFY(!ambilan().front().adaHeader("Cookie"));
        }
        if (tampil) {
            QTRY_VERIFY(layar.avatar()->adaFoto());
        } else {
            // That something does not happen cannot be waited for, so the page gets a fixed 200 ms
            // before the check. The avatar then shows the D of Dewi.
            QTest::qWait(200);
            QVERIFY(!layar.avatar()->adaFoto());
            QCOMPARE(layar.avatar()->huruf(), QStringLiteral("D"));
        }
        // Checked at the end in all cases: no second request for an allowed address, and none at
        // all for a refused one.
        QCOMPARE(ambilan().size(), diambil ? 1 : 0);
    }

    void gantiFotoDariLayar()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("besar.png"));
        // Twice as wide as the 800 pixels expected after conversion.
        QImage img(1600, 400, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(path));
        const auto b64 = profil_screen::fotoKeBase64(path);
        QVERIFY(b64);
        QImage hasil;
        // Reading the result as JPEG shows that the PNG was encoded again, not just passed on; it
        // matches the image/jpeg type sent with the photo.
        QVERIFY(hasil.loadFromData(QByteArray::fromBase64(b64->toLatin1()), "JPEG"));
        QCOMPARE(hasil.width(), 800);
        // A file that cannot be read gives no value.
        QCOMPARE(profil_screen::fotoKeBase64(dir.filePath(QStringLiteral("tidak-ada.png"))), std::nullopt);

        env->server.setel(QStringLiteral("ubah-foto-profil"),
                          TestServer::Balasan::json({{"ok", true}, {"fotoUrl", ""}}));
        ProfilScreen layar(*layanan);
        // Stand in for the two dialogs: the first answers with the source "galeri", the second
        // with the file, so the whole change runs without a user.
        layar.setPemilih([](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("galeri"); },
                         [path](QWidget*, QString) -> QCoro::Task<std::optional<QString>> { co_return path; });
        tes::tunggu(layar.gantiFoto());
        QCOMPARE(env->server.jumlah(QStringLiteral("ubah-foto-profil")), 1);
        QVERIFY(!layar.sedangUnggah());

        // The profile closed and opened again while an upload waits: it shows the upload and sends no second one.
        env->server.setel(
            QStringLiteral("ubah-foto-profil"),
            TestServer::Balasan::json({{"ok", true}, {"fotoUrl", ""}}).denganTunda(std::chrono::milliseconds(600)));
        const auto pasangPemilih = [path](ProfilScreen& l) {
            l.setPemilih([](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("galeri"); },
                         [path](QWidget*, QString) -> QCoro::Task<std::optional<QString>> { co_return path; });
        };
        auto pertama = std::make_unique<ProfilScreen>(*layanan);
        pasangPemilih(*pertama);
        // The task is not waited for; it goes on by itself, so the page can be destroyed while the
        // upload is still open.
        pertama->gantiFoto();
        // Counts go on from the upload above, so 2 means that this one has reached the server.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("ubah-foto-profil")), 2);
        pertama.reset();
        ProfilScreen kedua(*layanan);
        pasangPemilih(kedua);
        // The second page shares only layanan with the destroyed one, so the running upload has to
        // be known there and not in the page.
        QVERIFY(kedua.sedangUnggah());
        QVERIFY(!kedua.findChild<QToolButton*>(QStringLiteral("tombolGantiFoto"))->isEnabled());
        // Called while the first upload is still open; this must end without a new request, which
        // is why the count at the end is still 2.
        tes::tunggu(kedua.gantiFoto());
        // The page never started this upload, yet it must notice its end and enable the button
        // again.
        QTRY_VERIFY(!kedua.sedangUnggah());
        QVERIFY(kedua.findChild<QToolButton*>(QStringLiteral("tombolGantiFoto"))->isEnabled());
        QCOMPARE(env->server.jumlah(QStringLiteral("ubah-foto-profil")), 2);
    }
};

QTEST_MAIN(TestProfil)
#include "test_profil.moc"
