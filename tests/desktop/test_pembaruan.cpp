// Self-update: which manifests make an offer, the installer's file name, and the download with its digest check.
#include "desktop/pembaruan.h"

#include "core/jaringan.h"

#include "desktop/dialog_desktop.h"
#include "platform/installer.h"

#include "lingkungan_api.h"
#include "tunggu.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Has the form of a SHA-256 digest, 64 lower-case hex digits, which is what the manifest rules
// look at. The tests that download compute the digest of the served bytes instead.
const QString kDigest = QString(64, QLatin1Char('a'));
// The address the manifest is taken to come from. The host in an offer's url is held against this
// one.
const QUrl kManifest(QStringLiteral("https://keuangan.qor.co.id/unduh/versi.json"));

// The parts of a check of build 14 against the manifest on the test server.
PemeriksaPembaruan::Bagian bagianUji(LingkunganApi& env, dialog_desktop::Palsu& dialog, installer::Palsu& inst,
                                     QWidget& induk)
{
    // The result keeps plain pointers to dialog, inst and induk, so the caller's objects must
    // outlive the PemeriksaPembaruan built from it. folderUnduhan is not set here: a test that
    // lets the download run has to add it.
    PemeriksaPembaruan::Bagian b;
    b.versi = {QStringLiteral("1.4.0"), QStringLiteral("14")};
    b.alamatManifest = QUrl(env.server.alamat(QStringLiteral("/unduh/versi.json")));
    b.installer = &inst;
    b.dialog = &dialog;
    b.induk = [&induk]() -> QWidget* {
        return &induk;
    };
    return b;
}
} // namespace

class TestPembaruan : public QObject {
    Q_OBJECT

private slots:
    void aturanManifest_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("buildLokal");
        QTest::addColumn<bool>("ditawarkan");
        // An offer that meets the rules. Most rows below change one thing in its text, so a
        // refusal points to that one rule.
        const QByteArray baik = json::dumpBytes(Json{{"build", 15},
                                                     {"versi", "1.5.0"},
                                                     {"url", "https://keuangan.qor.co.id/unduh/setup.exe"},
                                                     {"sha256", kDigest.toStdString()}});
        QTest::newRow("lebih baru") << baik << QStringLiteral("14") << true;
        QTest::newRow("build sama") << baik << QStringLiteral("15") << false;
        // A local build that is not a number does not block the update: build 15 is still offered.
        QTest::newRow("build lokal bukan angka") << baik << QStringLiteral("abc") << true;
        // The same host and digest over plain http are not enough for an offer.
        QTest::newRow("http") << QByteArray(baik).replace("https://", "http://") << QStringLiteral("14") << false;
        // The address stays https but its host is no longer the manifest's, and that alone refuses
        // the offer.
        QTest::newRow("host lain") << QByteArray(baik).replace("keuangan.qor.co.id", "jahat.example")
                                   << QStringLiteral("14") << false;
        // One hex digit short of the 64 that a SHA-256 digest has.
        QTest::newRow("digest 63") << QByteArray(baik).replace(kDigest.toLatin1(), QByteArray(63, 'a'))
                                   << QStringLiteral("14") << false;
        // Upper-case digits are accepted. The test then expects the lower-case kDigest back, so
        // the reader must convert them.
        QTest::newRow("digest huruf besar")
            << QByteArray(baik).replace(kDigest.toLatin1(), QByteArray(64, 'A')) << QStringLiteral("14") << true;
        QTest::newRow("tanpa url") << json::dumpBytes(Json{{"build", 15}, {"sha256", kDigest.toStdString()}})
                                   << QStringLiteral("14") << false;
        // A build number sent as text, "15", is read like the number 15.
        QTest::newRow("build teks") << QByteArray(baik).replace(":15", ":\"15\"") << QStringLiteral("14") << true;
        // An empty object must not count as an offer, even against a local build of 0.
        QTest::newRow("kosong") << QByteArray("{}") << QStringLiteral("0") << false;
    }
    void aturanManifest()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, buildLokal);
        QFETCH(bool, ditawarkan);
        const auto j = json::parse(manifest);
        QVERIFY(j);
        const auto t = pembaruan::bacaManifest(*j, kManifest, buildLokal);
        QCOMPARE(t.has_value(), ditawarkan);
        // The digest is compared as well because its case is made uniform on reading, and the
        // later check of the file relies on that.
        if (t)
            QCOMPARE(t->sha256, kDigest);
    }

    void namaFileTidakKeluarFolder_data()
    {
        QTest::addColumn<QString>("versi");
        QTest::addColumn<QString>("nama");
        QTest::newRow("biasa") << QStringLiteral("1.5.0") << QStringLiteral("QOR-Finance-Setup-1.5.0.exe");
        // The slashes go and the dots stay: "..", ".." and ".bashrc" join to five dots and
        // "bashrc". Without a separator the dots are just part of a file name.
        QTest::newRow("jalur naik") << QStringLiteral("../../.bashrc")
                                    << QStringLiteral("QOR-Finance-Setup-.....bashrc.exe");
        // Backslashes separate folders on Windows, so they are dropped too, and so is the space:
        // what is left is "....xy".
        QTest::newRow("pemisah windows") << QStringLiteral("..\\..\\x y")
                                         << QStringLiteral("QOR-Finance-Setup-....xy.exe");
        // Digits, letters, dots, underscores and hyphens stay, while the space, the accented
        // letter and the slash are dropped.
        QTest::newRow("huruf lain") << QStringLiteral("2.0_rc-1 é/")
                                    << QStringLiteral("QOR-Finance-Setup-2.0_rc-1.exe");
    }
    void namaFileTidakKeluarFolder()
    {
        QFETCH(QString, versi);
        QFETCH(QString, nama);
        QCOMPARE(pembaruan::namaFileInstaller(versi), nama);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(pembaruan::namaFileInstaller(versi));
        // The folder of the joined path must be the download folder itself, which shows that the
        // version text cannot lead the file elsewhere.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    }

    void unduhDanDigest()
    {
        LingkunganApi env;
        QVERIFY(env.siap());
        const QByteArray isi = QByteArray("MZ") + QByteArray(100000, 'x');
        env.server.setelPath(QStringLiteral("/unduh/setup.exe"),
                             TestServer::Balasan::teks(isi, "application/octet-stream"));
        env.server.setelPath(QStringLiteral("/unduh/hilang.exe"),
                             TestServer::Balasan::teks("tidak ada", "text/plain", 404));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("setup.exe"));
        const auto nam = jaringan::modul().buatPengangkut(std::nullopt);
        const auto h =
            tes::tunggu(pembaruan::unduh(*nam, QUrl(env.server.alamat(QStringLiteral("/unduh/setup.exe"))), path));
        QVERIFY(h.ok);
        // The expected digest is computed from the bytes served, so this checks the file on disk
        // and sha256File together.
        QCOMPARE(pembaruan::sha256File(path), std::optional<QString>(QString::fromLatin1(
                                                  QCryptographicHash::hash(isi, QCryptographicHash::Sha256).toHex())));
        // The 404 reply has a body of its own. It must count as a failure and its text must not be
        // left behind as an installer.
        const QString pathGagal = dir.filePath(QStringLiteral("hilang.exe"));
        const auto gagal = tes::tunggu(
            pembaruan::unduh(*nam, QUrl(env.server.alamat(QStringLiteral("/unduh/hilang.exe"))), pathGagal));
        QVERIFY(!gagal.ok);
        QVERIFY(!QFileInfo::exists(pathGagal));
        // Never written over an existing file: the download fails, the file stays as it was.
        const int sebelum = env.server.permintaan().size();
        QVERIFY(
            !tes::tunggu(pembaruan::unduh(*nam, QUrl(env.server.alamat(QStringLiteral("/unduh/setup.exe"))), path)).ok);
        // The request count has not moved, so the existing file is noticed before anything is
        // asked of the server.
        QCOMPARE(env.server.permintaan().size(), sebelum);
        QFile ada(path);
        QVERIFY(ada.open(QIODevice::ReadOnly));
        QCOMPARE(ada.readAll(), isi);
        // Masks out the bits of interest and expects none of them: group and others cannot read
        // the download, and the owner cannot execute it directly.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOwner),
                 QFileDevice::Permissions());
    }

    // The check over a manifest on the test server.
    void cekManualTanpaVersiBaruDanGagal()
    {
        LingkunganApi env;
        QVERIFY(env.siap());
        dialog_desktop::Palsu dialog;
        installer::Palsu inst;
        QWidget induk;
        PemeriksaPembaruan::Bagian b = bagianUji(env, dialog, inst, induk);
        PemeriksaPembaruan p(b);

        // The same build as the local one, so there is nothing to offer.
        env.server.setelPath(QStringLiteral("/unduh/versi.json"), TestServer::Balasan::json({{"build", 14}}));
        // With true the check is quiet: it reports neither "latest version" nor a failure. With
        // false, as when the user asks, each outcome below gets a dialog.
        tes::tunggu(p.cek(true));
        QVERIFY(dialog.tercatat.empty());
        tes::tunggu(p.cek(false));
        QCOMPARE(dialog.tercatat.size(), size_t(1));
        QCOMPARE(dialog.tercatat[0].judul, QStringLiteral("Versi terbaru"));
        QCOMPARE(dialog.tercatat[0].isi, QStringLiteral("Anda sudah memakai versi terbaru (1.4.0)."));

        // An offer on http is never made: to the user it is the latest version.
        env.server.setelPath(
            QStringLiteral("/unduh/versi.json"),
            TestServer::Balasan::json({{"build", 20},
                                       {"versi", "2.0"},
                                       {"url", env.server.alamat(QStringLiteral("/unduh/setup.exe")).toStdString()},
                                       {"sha256", kDigest.toStdString()}}));
        // Build 20 is newer, the host matches and the digest has the right form, so the http
        // scheme is what holds the offer back.
        tes::tunggu(p.cek(false));
        QCOMPARE(dialog.tercatat.back().judul, QStringLiteral("Versi terbaru"));
        // Looks through the requests received so far: the refused installer address was not even
        // contacted.
        for (const auto& r : env.server.permintaan())
            QVERIFY(r.path != QLatin1String("/unduh/setup.exe"));

        // Not a JSON object.
        env.server.setelPath(QStringLiteral("/unduh/versi.json"),
                             TestServer::Balasan::teks("[1,2]", "application/json"));
        tes::tunggu(p.cek(true));
        // Still the two dialogs from before: the quiet check kept the failure to itself.
        QCOMPARE(dialog.tercatat.size(), size_t(2));
        tes::tunggu(p.cek(false));
        QCOMPARE(dialog.tercatat.back().judul, QStringLiteral("Cek versi gagal"));
        QVERIFY(dialog.tercatat.back().isi.startsWith(QStringLiteral("Tidak bisa menghubungi website: ")));
        QVERIFY(inst.panggilan.empty());
    }

    // After an accepted offer (the local test server speaks plain http, so the offer is handed in).
    void unduhDanPasang_data()
    {
        // In the columns, dialog is the title expected, empty for none, fileAda says whether the
        // download stays on disk, and berakhir is how often the program is asked to end.
        QTest::addColumn<QString>("digestManifest");
        QTest::addColumn<bool>("installerBisa");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("fileAda");
        QTest::addColumn<int>("berakhir");
        const QString benar = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray("MZ-installer"), QCryptographicHash::Sha256).toHex());
        // The full path: download, digest matches, installer started, program ended once so that
        // it can be replaced.
        QTest::newRow("cocok") << benar << true << QString() << true << 1;
        // Works because bacaManifest turns the digest to lower case before it is compared with
        // that of the file.
        QTest::newRow("cocok huruf besar") << benar.toUpper() << true << QString() << true << 1;
        // A digest of the right form that is not the file's. The download is deleted, the
        // installer is not started and the program keeps running.
        QTest::newRow("tidak cocok") << QString(64, QLatin1Char('0')) << true << QStringLiteral("Pembaruan dibatalkan")
                                     << false << 0;
        // The file is good but the installer does not start. The program must not end then, and
        // the download stays on disk.
        QTest::newRow("installer tidak bisa jalan")
            << benar << false << QStringLiteral("Pembaruan tidak bisa dipasang") << true << 0;
    }
    void unduhDanPasang()
    {
        QFETCH(QString, digestManifest);
        QFETCH(bool, installerBisa);
        QFETCH(QString, dialog);
        QFETCH(bool, fileAda);
        QFETCH(int, berakhir);
        LingkunganApi env;
        QVERIFY(env.siap());
        env.server.setelPath(QStringLiteral("/unduh/setup.exe"),
                             TestServer::Balasan::teks("MZ-installer", "application/octet-stream"));
        QTemporaryDir dir;
        dialog_desktop::Palsu dialogPalsu;
        installer::Palsu inst;
        inst.bisa = installerBisa;
        QWidget induk;
        // Counts the calls of akhiri in place of ending the test program.
        int jumlahAkhiri = 0;
        PemeriksaPembaruan::Bagian b;
        b.versi = {QStringLiteral("1.4.0"), QStringLiteral("14")};
        b.alamatManifest = QUrl(env.server.alamat(QStringLiteral("/unduh/versi.json")));
        b.installer = &inst;
        b.dialog = &dialogPalsu;
        b.induk = [&induk]() -> QWidget* {
            return &induk;
        };
        b.akhiri = [&jumlahAkhiri] {
            ++jumlahAkhiri;
        };
        b.folderUnduhan = [&dir] {
            return dir.path();
        };
        PemeriksaPembaruan p(b);

        const Json manifest = {{"build", 15},
                               {"versi", "1.5.0"},
                               {"url", "https://keuangan.qor.co.id/x"},
                               {"sha256", digestManifest.toStdString()}};
        auto t = pembaruan::bacaManifest(manifest, QUrl(QStringLiteral("https://keuangan.qor.co.id/unduh/versi.json")),
                                         QStringLiteral("14"));
        QVERIFY(t);
        // Swapped in after the rules have passed the https address. bacaManifest would refuse the
        // test server's own http address.
        t->url = QUrl(env.server.alamat(QStringLiteral("/unduh/setup.exe")));
        tes::tunggu(p.unduhDanPasang(*t, true));

        // The name comes from the offer's version through namaFileInstaller, not from the last
        // part of the url, which is setup.exe.
        const QString path = dir.filePath(QStringLiteral("QOR-Finance-Setup-1.5.0.exe"));
        QCOMPARE(QFileInfo::exists(path), fileAda);
        QCOMPARE(jumlahAkhiri, berakhir);
        if (dialog.isEmpty()) {
            QVERIFY(dialogPalsu.tercatat.empty());
        } else {
            QCOMPARE(dialogPalsu.tercatat.size(), size_t(1));
            QCOMPARE(dialogPalsu.tercatat[0].judul, dialog);
        }
        if (dialog == QLatin1String("Pembaruan dibatalkan"))
            QCOMPARE(dialogPalsu.tercatat[0].isi,
                     QStringLiteral("File unduhan tidak cocok (rusak atau diubah). Coba lagi nanti."));
        // Where the file stays, the installer was called once with exactly that path. This holds
        // for the row in which it cannot run too: the attempt is recorded, then fails.
        if (fileAda) {
            QCOMPARE(inst.panggilan.size(), size_t(1));
            QCOMPARE(inst.panggilan[0].path, path);
            QCOMPARE(inst.panggilan[0].argumen, (QStringList{"/SILENT", "/CLOSEAPPLICATIONS"}));
        } else {
            QVERIFY(inst.panggilan.empty());
        }
    }

    void alamatManifest_data()
    {
        QTest::addColumn<QString>("alamat");
        QTest::addColumn<bool>("boleh");
        QTest::newRow("https") << QStringLiteral("https://keuangan.qor.co.id/unduh/versi.json") << true;
        // Plain http is allowed for the local machine, which is what lets these tests serve a
        // manifest at all.
        QTest::newRow("http 127.0.0.1") << QStringLiteral("http://127.0.0.1:8080/unduh/versi.json") << true;
        // The same scheme with any other host must be refused: the manifest carries the digest, so
        // changing it on the way would defeat the digest check.
        QTest::newRow("http host lain") << QStringLiteral("http://keuangan.qor.co.id/unduh/versi.json") << false;
        QTest::newRow("file") << QStringLiteral("file:///tmp/versi.json") << false;
    }
    void alamatManifest()
    {
        QFETCH(QString, alamat);
        QFETCH(bool, boleh);
        QCOMPARE(pembaruan::alamatManifestBoleh(QUrl(alamat)), boleh);
    }

    // A link planted under the installer's name (by another account, or left by anyone) is never written
    // through: the installer goes to a new name beside it and the link and its target stay as they were.
    void tautanTertanamTidakDisentuh_data()
    {
        QTest::addColumn<bool>("digestCocok");
        QTest::newRow("digest cocok") << true;
        QTest::newRow("digest tidak cocok") << false;
    }
    void tautanTertanamTidakDisentuh()
    {
        QFETCH(bool, digestCocok);
        LingkunganApi env;
        QVERIFY(env.siap());
        env.server.setelPath(QStringLiteral("/unduh/setup.exe"),
                             TestServer::Balasan::teks("MZ-installer", "application/octet-stream"));
        QTemporaryDir folder;
        QTemporaryDir luar;
        // Lies outside the download folder. Its content is compared at the end to show that
        // nothing was written through the link.
        const QString korban = luar.filePath(QStringLiteral("korban.txt"));
        {
            QFile f(korban);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("milik orang lain");
        }
        const QString tertanam = folder.filePath(QStringLiteral("QOR-Finance-Setup-1.5.0.exe"));
        // Takes the first name the installer would use. The second link below takes the next name
        // and points to nothing. QFileInfo::exists follows links and reports false for such a one,
        // so a search for a free name that relied on it alone would pick this name and create the
        // target.
        QVERIFY(QFile::link(korban, tertanam));
        // A dangling link is taken as well as one to a file.
        QVERIFY(QFile::link(luar.filePath(QStringLiteral("belum-ada.exe")),
                            folder.filePath(QStringLiteral("QOR-Finance-Setup-1.5.0-2.exe"))));

        dialog_desktop::Palsu dialog;
        installer::Palsu inst;
        QWidget induk;
        PemeriksaPembaruan::Bagian b = bagianUji(env, dialog, inst, induk);
        b.folderUnduhan = [&folder] {
            return folder.path();
        };
        PemeriksaPembaruan p(b);
        // Filled in by hand, so the manifest rules are not applied and the http address of the
        // test server can be used.
        pembaruan::Tawaran t;
        t.build = 15;
        t.versi = QStringLiteral("1.5.0");
        t.url = QUrl(env.server.alamat(QStringLiteral("/unduh/setup.exe")));
        t.sha256 =
            digestCocok
                ? QString::fromLatin1(QCryptographicHash::hash("MZ-installer", QCryptographicHash::Sha256).toHex())
                : QString(64, QLatin1Char('0'));
        tes::tunggu(p.unduhDanPasang(t, false));

        QFile f(korban);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("milik orang lain"));
        // The link must still be there and still point to the same file: it may be neither
        // replaced nor removed, whichever way the digest check ends.
        QCOMPARE(QFileInfo(tertanam).symLinkTarget(), QFileInfo(korban).absoluteFilePath());
        // Writing through the dangling link would have created this file.
        QVERIFY(!QFileInfo::exists(luar.filePath(QStringLiteral("belum-ada.exe"))));
        // The plain name and the one with -2 are taken by links, so the search for a free name
        // arrives at -3.
        const QString baru = folder.filePath(QStringLiteral("QOR-Finance-Setup-1.5.0-3.exe"));
        if (digestCocok) {
            QCOMPARE(inst.panggilan.size(), size_t(1));
            QCOMPARE(inst.panggilan[0].path, baru);
        } else {
            QVERIFY(inst.panggilan.empty());
            // After a mismatch the new file is removed again, as in the ordinary case, while the
            // links stay.
            QVERIFY(!QFileInfo::exists(baru));
            QCOMPARE(dialog.tercatat.back().judul, QStringLiteral("Pembaruan dibatalkan"));
        }
    }

    // The installer follows a redirect within its origin only: one to another host is never fetched.
    void pengalihanInstaller_data()
    {
        QTest::addColumn<bool>("asalSama");
        QTest::newRow("asal sama") << true;
        QTest::newRow("asal lain") << false;
    }
    void pengalihanInstaller()
    {
        QFETCH(bool, asalSama);
        LingkunganApi env;
        QVERIFY(env.siap());
        // A second server with an address of its own, which makes it another origin for the first
        // one.
        TestServer lain;
        QVERIFY(lain.mulai());
        // Both servers offer the real file. A redirect that was wrongly followed would therefore
        // succeed and show up, instead of failing for lack of a file.
        for (TestServer* s : {&env.server, &lain})
            s->setelPath(QStringLiteral("/unduh/asli.exe"),
                         TestServer::Balasan::teks("MZ-installer", "application/octet-stream"));
        env.server.setelPath(
            QStringLiteral("/unduh/setup.exe"),
            TestServer::Balasan::alihkan((asalSama ? env.server : lain).alamat(QStringLiteral("/unduh/asli.exe"))));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("setup.exe"));
        const auto nam = jaringan::modul().buatPengangkut(std::nullopt);
        const auto h =
            tes::tunggu(pembaruan::unduh(*nam, QUrl(env.server.alamat(QStringLiteral("/unduh/setup.exe"))), path));
        // One flag decides both results: within the origin the redirect is followed and the file
        // written, otherwise the download fails and leaves no file.
        QCOMPARE(h.ok, asalSama);
        QCOMPARE(QFileInfo::exists(path), asalSama);
        // Gives a late request time to arrive, so that the empty list below is not just read too
        // early.
        QTest::qWait(50);
        QVERIFY(lain.permintaan().isEmpty());
    }

    // Neither the manifest nor the installer is read past its limit.
    void batasUkuran()
    {
        LingkunganApi env;
        QVERIFY(env.siap());
        dialog_desktop::Palsu dialog;
        installer::Palsu inst;
        QWidget induk;
        PemeriksaPembaruan::Bagian b = bagianUji(env, dialog, inst, induk);
        PemeriksaPembaruan p(b);
        // The filler alone is as long as the limit, so the JSON around it pushes the whole past
        // it. It is otherwise a valid manifest with the local build, which would give "Versi
        // terbaru" if it were read to the end.
        TestServer::Balasan besar = TestServer::Balasan::teks(
            "{\"build\":14,\"catatan\":\"" + QByteArray(pembaruan::kBatasManifest, 'x') + "\"}", "application/json");
        // Without a length stated up front, the excess can be noticed only by counting while the
        // reply comes in.
        besar.tanpaPanjang = true;
        env.server.setelPath(QStringLiteral("/unduh/versi.json"), besar);
        tes::tunggu(p.cek(false));
        QCOMPARE(dialog.tercatat.size(), size_t(1));
        QCOMPARE(dialog.tercatat[0].judul, QStringLiteral("Cek versi gagal"));
        QCOMPARE(dialog.tercatat[0].isi,
                 QStringLiteral("Tidak bisa menghubungi website: berkas versi lebih dari 64 KB atau terlalu lama"));
    }

    void tawaranDitolakTidakMengunduh()
    {
        LingkunganApi env;
        QVERIFY(env.siap());
        dialog_desktop::Palsu dialog;
        // The scripted answer to the one question asked below: no.
        dialog.jawaban.push_back(false);
        installer::Palsu inst;
        QWidget induk;
        PemeriksaPembaruan::Bagian b;
        b.versi = {QStringLiteral("1.4.0"), QStringLiteral("14")};
        // The manifest's host is the test server's, so an https address on it passes the rules.
        b.alamatManifest = QUrl(env.server.alamat(QStringLiteral("/unduh/versi.json")));
        b.installer = &inst;
        b.dialog = &dialog;
        b.induk = [&induk]() -> QWidget* {
            return &induk;
        };
        PemeriksaPembaruan p(b);
        // The https address in this offer is not contacted, since the answer is no. It is there to
        // get the offer past the rules.
        env.server.setelPath(QStringLiteral("/unduh/versi.json"),
                             TestServer::Balasan::json({{"build", 15},
                                                        {"versi", "1.5.0"},
                                                        {"url", "https://127.0.0.1/unduh/setup.exe"},
                                                        {"sha256", kDigest.toStdString()}}));
        // A quiet check still asks when there is something to offer. Quiet covers the outcomes
        // without an offer.
        tes::tunggu(p.cek(true));
        QCOMPARE(dialog.tercatat.size(), size_t(1));
        QCOMPARE(dialog.tercatat[0].jenis, QStringLiteral("tanya"));
        QCOMPARE(dialog.tercatat[0].judul, QStringLiteral("Versi baru 1.5.0"));
        QCOMPARE(dialog.tercatat[0].isi, QStringLiteral("App akan ditutup sebentar untuk memasang versi baru."));
        // Declining ends the matter: no installer call and, as the count above shows, no second
        // dialog.
        QVERIFY(inst.panggilan.empty());
    }
};

QTEST_MAIN(TestPembaruan)
#include "test_pembaruan.moc"
