// The queue side of the server client against the test server: which failures queue a write, what is
// stored, and how a queued item is sent again.
#include "core/antrean/antrean_item.h"
#include "core/antrean/antrean_store.h"
#include "core/api_client.h"
#include "core/konfigurasi.h"
#include "core/session.h"
#include "fixture_antrean.h"
#include "port_penuh.h"

#include <QFileInfo>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// Puts the fields one level down, under "form", so an attachment marker in isi is not a direct
// member of the posted body. Tests that use it therefore also show that markers are found inside
// nested values.
Json form(const Json& isi)
{
    return Json{{"form", isi}};
}

// A header that was not sent reads as an empty string, so the comparison fails with a readable
// difference instead of the test reading an empty optional.
QString teksHeader(const TestServer::Permintaan& p, const char* nama)
{
    return QString::fromUtf8(p.headerNilai(nama).value_or(QByteArray()));
}
} // namespace

// Runs whole client calls and checks the outcome from up to three sides: the reply, the items in
// the store and the requests the test server recorded. Each test builds its own LingkunganAntrean
// and checks siap() before using it. The usual order is to sign in with masuk(), set the server's
// answer or stop the server, and then run the call through tes::tunggu, which hands back the
// finished result or lets the call's exception through. The answer has to be in place first,
// because the call is over when tunggu returns.
class TestApiAntrean : public QObject {
    Q_OBJECT
private slots:
    // Only a missing connection queues a write; a late answer or a server error is reported.
    void diantrekanAtauDilaporkan_data()
    {
        // The rows split on whether the write can have reached the server. Without a connection it
        // cannot, so sending it later does not do it twice. In the other three rows a connection
        // was made and the server may have acted on the write, so the caller gets an error and
        // nothing is kept for sending.
        QTest::addColumn<QString>("keadaan");
        QTest::addColumn<bool>("diantrekan");
        QTest::newRow("koneksi ditolak") << "tolak" << true;
        QTest::newRow("batas waktu sambung") << "penuh" << true;
        QTest::newRow("batas waktu terima") << "diam" << false;
        QTest::newRow("server 500") << "500" << false;
        QTest::newRow("server 503") << "503" << false;
    }
    void diantrekanAtauDilaporkan()
    {
        QFETCH(QString, keadaan);
        QFETCH(bool, diantrekan);
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"));
        // Declared outside the branches so that it lives until the end of the test. Inside its
        // branch it would be destroyed before the request is made, and the row would no longer
        // meet the port it prepared.
        PortPenuh penuh;
        if (keadaan == QLatin1String("tolak")) {
            l.env.server.hentikan();
        } else if (keadaan == QLatin1String("penuh")) {
            QVERIFY(penuh.siap());
            // In this row the test server keeps running but is not the one called: the API address
            // now points at the port held by penuh.
            konfigurasi::setelUntukTes(QStringLiteral("http://127.0.0.1:%1/api/").arg(penuh.port()),
                                       QStringLiteral("https://keuangan.qor.co.id/"));
        } else if (keadaan == QLatin1String("diam")) {
            l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::diam());
        } else {
            // The row's text doubles as the status code, "503" becoming 503. The body is valid
            // JSON with an error of its own, yet the reply checked below starts with the general
            // connection message.
            l.env.server.setel(QStringLiteral("buat-request"),
                               TestServer::Balasan::json(Json{{"ok", false}, {"error", "rusak"}}, keadaan.toInt()));
        }
        const Json reply =
            tes::tunggu(l.env.api->postBisaDiantrekan(QStringLiteral("buat-request"), form(Json{{"jumlah", 1}})));
        const auto items = l.store->semua();
        if (diantrekan) {
            // The three members are ok, _diantrekan and idAksi. Since ok is true for a queued
            // write too, a caller has to look at _diantrekan to tell "queued" from "done".
            QCOMPARE(reply.size(), std::size_t(3));
            QVERIFY(json::benar(reply, "ok") && json::benar(reply, "_diantrekan"));
            QCOMPARE(items.size(), std::size_t(1));
            QCOMPARE(json::teks(reply, "idAksi"), items[0].idAksi);
            QCOMPARE(items[0].userId, QStringLiteral("budi"));
            QCOMPARE(items[0].endpoint, QStringLiteral("buat-request"));
            QCOMPARE(items[0].status, StatusAntrean::menunggu);
            // The attempt that failed to connect and led to the queueing is not counted.
            QCOMPARE(items[0].jumlahPercobaan, 0);
            QVERIFY(qAbs(items[0].dibuatPada.secsTo(QDateTime::currentDateTime())) < 60);
            // The failed connection also turns the connectivity state to offline. A slow or
            // failing server, in the other branch, leaves it online.
            QVERIFY(l.env.connectivity.offline());
        } else {
            QVERIFY(!json::benar(reply, "ok"));
            QVERIFY(json::teks(reply, "error").startsWith(QStringLiteral("Gagal terhubung ke server: ")));
            QVERIFY(!reply.contains("_diantrekan"));
            QVERIFY(items.empty());
            QVERIFY(!l.env.connectivity.offline());
        }
    }

    // A picture's marker carries the type its first bytes tell, whatever its name says; a file that is missing, too
    // short or no such picture is refused before anything is sent or queued.
    void lampiranGambar_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QByteArray>("isi"); // nothing: the file is not there
        QTest::addColumn<QString>("mime");   // empty: refused
        // For JPEG the first three bytes, ff d8 ff, are enough: this row goes on with e0, while
        // "jpeg bernama png" ends after the three and is accepted as well.
        QTest::newRow("jpeg") << "a.jpg" << QByteArray("\xff\xd8\xff\xe0-jpeg", 9) << "image/jpeg";
        QTest::newRow("png") << "b.png" << QByteArray("\x89PNG\r\n\x1a\n-png", 12) << "image/png";
        // WebP is told by "RIFF" at bytes 0 to 3 and "WEBP" at bytes 8 to 11. The size field
        // between them is not held against the content: it is 16 here and 0 in "webp bernama
        // jpeg", and both pass. The least length is thus 12 bytes, and "webp terpotong" with 4 + 4
        // + 3 = 11 is refused. QByteArrayLiteral keeps the zero bytes, at which a plain
        // QByteArray(const char*) would stop.
        QTest::newRow("webp") << "c.webp" << QByteArrayLiteral("RIFF\x10\0\0\0WEBPVP8 -webp") << "image/webp";
        QTest::newRow("png bernama jpg") << "d.jpg" << QByteArray("\x89PNG\r\n\x1a\n", 8) << "image/png";
        QTest::newRow("webp bernama jpeg") << "e.jpeg" << QByteArrayLiteral("RIFF\0\0\0\0WEBP") << "image/webp";
        QTest::newRow("jpeg bernama png") << "f.png" << QByteArray("\xff\xd8\xff", 3) << "image/jpeg";
        QTest::newRow("riff bukan webp") << "g.webp" << QByteArrayLiteral("RIFF\0\0\0\0WAVEfmt ") << "";
        QTest::newRow("webp terpotong") << "h.webp" << QByteArrayLiteral("RIFF\0\0\0\0WEB") << "";
        QTest::newRow("pdf") << "i.jpg" << QByteArrayLiteral("%PDF-1.7") << "";
        // Empty but not null, so a file without content is created. The null QByteArray() in the
        // next row makes the test create no file.
        QTest::newRow("kosong") << "j.png" << QByteArray("") << "";
        QTest::newRow("tidak ada") << "k.jpg" << QByteArray() << "";
    }
    void lampiranGambar()
    {
        QFETCH(QString, nama);
        QFETCH(QByteArray, isi);
        QFETCH(QString, mime);
        LingkunganAntrean l;
        QVERIFY(l.siap());
        // The path of a missing file lies in the same temporary tree as the others. The check
        // after it confirms the set-up, so that a refusal can be put down to the file's state.
        const QString path = isi.isNull() ? QDir(l.env.rumah.akar()).filePath(nama) : l.berkas(nama, isi);
        QCOMPARE(QFileInfo::exists(path), !isi.isNull());
        if (mime.isEmpty()) {
            // A missing file and an unrecognised one raise the same exception type, so a caller
            // needs one handler for both.
            QVERIFY_THROWS_EXCEPTION(LampiranGagalDibaca, LampiranFoto::gambar(path));
            return;
        }
        const LampiranFoto foto = LampiranFoto::gambar(path);
        QCOMPARE(foto, (LampiranFoto{path, mime}));
        // The marker is placed in a request body in its JSON form, so path and type both have to
        // survive keJson() and dariJson().
        QCOMPARE(LampiranFoto::dariJson(foto.keJson()), std::optional<LampiranFoto>(foto));
    }

    void dikirimDenganKunciDanToken()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"), QStringLiteral("tok-1"));
        l.env.server.setel(QStringLiteral("buat-po"), TestServer::Balasan::json(Json{{"ok", true}, {"noPO", "PO-1"}}));
        // The marker for this file is built by hand below, without gambar() looking at the bytes;
        // the type is simply taken as given.
        const QString foto = l.berkas(QStringLiteral("f.jpg"), QByteArray("\xff\xd8isi", 5));
        const Json reply = tes::tunggu(l.env.api->postBisaDiantrekan(
            QStringLiteral("buat-po"),
            form(Json{{"foto", LampiranFoto{foto, QStringLiteral("image/jpeg")}.keJson()}})));
        // When the server answers, its reply comes back unchanged, with no _diantrekan or idAksi
        // added.
        QCOMPARE(reply, (Json{{"ok", true}, {"noPO", "PO-1"}}));
        QVERIFY(l.store->semua().empty());
        const auto p = l.env.server.permintaanAksi(QStringLiteral("buat-po")).value(0);
        // fromString gives a null id for text that is no UUID, so this also fails if the header is
        // missing. The key has to be there on the very first attempt: if that attempt is queued,
        // the resend must carry the same one.
        QVERIFY(!QUuid::fromString(teksHeader(p, "X-Idempotency-Key")).isNull());
        QCOMPARE(QUuid::fromString(teksHeader(p, "X-Idempotency-Key")).version(), QUuid::Random);
        QCOMPARE(teksHeader(p, "X-CSRF-Token"), QStringLiteral("tok-1"));
        // The marker object is replaced by the plain Base64 text of the file, without type or
        // prefix: the bytes ff d8 69 73 69 go out as "/9hpc2k=".
        QCOMPARE(p.json()["form"]["foto"], Json(QByteArray("\xff\xd8isi", 5).toBase64().toStdString()));
        // The queueing time belongs to resends; a write sent directly does not carry it.
        QVERIFY(!p.json().contains("dibuatOfflinePada"));
    }

    // Without masuk() there is no session, and the call is answered locally. The write is not
    // queued either, although the server was not reached: with nobody signed in there is no user
    // the item could belong to.
    void tanpaSesiTidakDikirim()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        const Json reply =
            tes::tunggu(l.env.api->postBisaDiantrekan(QStringLiteral("buat-request"), form(Json::object())));
        QCOMPARE(reply, (Json{{"ok", false}, {"error", "Sesi habis, silakan login ulang"}}));
        QCOMPARE(l.env.server.permintaan().size(), 0);
        QVERIFY(l.store->semua().empty());
    }

    // Attachments are copied privately and replaced by placeholders; other values stay as they were.
    void lampiranDisalinDanDiganti()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"));
        l.env.server.hentikan();
        const QByteArray png("\x89PNG\r\n\x1a\n-satu", 13);
        const QByteArray jpg("\xff\xd8\xff-dua", 7);
        const QString a = l.berkas(QStringLiteral("a.png"), png);
        const QString b = l.berkas(QStringLiteral("b.jpeg"), jpg);
        const QString c = l.berkas(QStringLiteral("c.pdf"), QByteArrayLiteral("%PDF"));
        const QString d = l.berkas(QStringLiteral("d.png"), QByteArrayLiteral("PNG besar"));
        // Markers sit in an array and in a nested object, next to values that are no markers. The
        // types are chosen for the file extensions checked further down, and one of them is
        // written in capitals.
        Json isi{{"jumlah", 125000.5},
                 {"foto", Json::array({LampiranFoto{a, QStringLiteral("image/png")}.keJson(),
                                       LampiranFoto{b, QStringLiteral("image/jpeg")}.keJson()})},
                 {"lain", Json{{"pdf", LampiranFoto{c, QStringLiteral("application/pdf")}.keJson()},
                               {"besar", LampiranFoto{d, QStringLiteral("IMAGE/PNG")}.keJson()},
                               {"teks", "@lampiran:0"}}}};
        const Json reply = tes::tunggu(l.env.api->postBisaDiantrekan(QStringLiteral("buat-request"), form(isi)));
        QVERIFY(json::benar(reply, "_diantrekan"));
        const auto item = l.store->cari(json::teks(reply, "idAksi"));
        QVERIFY(item);
        QCOMPARE(item->body["form"]["jumlah"], Json(125000.5));
        // Placeholders are numbered in the order the body lists the markers: the two in foto
        // become 0 and 1, then pdf 2 and besar 3, although "besar" sorts before "pdf". The number
        // is the index into item->lampiran, so the two must stay in step.
        QCOMPARE(item->body["form"]["foto"], Json::array({"@lampiran:0", "@lampiran:1"}));
        QCOMPARE(item->body["form"]["lain"]["pdf"], Json("@lampiran:2"));
        QCOMPARE(item->body["form"]["lain"]["besar"], Json("@lampiran:3"));
        QCOMPARE(item->lampiran.size(), 4);
        // The copy's extension comes from the marker's type and not from the source name.
        // image/png gives png and image/jpeg gives jpg, even for b.jpeg. application/pdf and
        // IMAGE/PNG both end up as jpg, which shows that the type is compared with its case and
        // that jpg is the fallback.
        const QStringList ext{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpg"),
                              QStringLiteral("jpg")};
        const QList<QByteArray> isiAsli{png, jpg, QByteArrayLiteral("%PDF"), QByteArrayLiteral("PNG besar")};
        const QString folder = tes::tunggu(antrean_store::direktoriLampiranAntrean());
        // Octal modes: the folder is open to its owner alone (0700), and so are the copies in it
        // (0600), since attachments may be private documents.
        QCOMPARE(tes::modus(folder), 0700);
        for (int i = 0; i < 4; ++i) {
            const QFileInfo fi(item->lampiran[i]);
            QCOMPARE(fi.absolutePath(), folder);
            QCOMPARE(fi.suffix(), ext[i]);
            // Each copy is named by a UUID, so two attachments with the same source name do not
            // overwrite each other in the shared folder.
            QVERIFY(!QUuid::fromString(fi.completeBaseName()).isNull());
            QCOMPARE(tes::modus(fi.filePath()), 0600);
            QFile f(fi.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), isiAsli[i]);
        }
    }

    // A file that cannot be read fails the call itself: nothing is queued and no copy is left behind.
    void lampiranTakTerbacaMenggagalkan()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"));
        l.env.server.hentikan();
        // The readable file comes first on purpose: by the time the second one fails, a copy of
        // this one may already exist and has to be removed again.
        const QString ada = l.berkas(QStringLiteral("ada.jpg"), QByteArrayLiteral("x"));
        const Json isi{
            {"foto",
             Json::array({LampiranFoto{ada, QStringLiteral("image/jpeg")}.keJson(),
                          LampiranFoto{QStringLiteral("/tidak/ada.jpg"), QStringLiteral("image/jpeg")}.keJson()})}};
        // The failure arrives as an exception and not as a reply with ok false, so callers have to
        // catch it in addition to reading the reply.
        QVERIFY_THROWS_EXCEPTION(LampiranGagalDibaca,
                                 tes::tunggu(l.env.api->postBisaDiantrekan(QStringLiteral("buat-request"), form(isi))));
        QVERIFY(l.store->semua().empty());
        const QString folder = tes::tunggu(antrean_store::direktoriLampiranAntrean());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
    }

    // The resend carries the first attempt's key, the queueing time and the copies' bytes.
    void kirimUlangSamaKunci()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"), QStringLiteral("tok-2"));
        l.env.server.hentikan();
        const QByteArray png("\x89PNG-isi", 8);
        const QString a = l.berkas(QStringLiteral("a.png"), png);
        // One real attachment, so 0 is the one valid index. "@lampiran:5" points past the list and
        // " @lampiran:0" starts with a space; both must go out as ordinary text.
        const Json isi{{"foto", LampiranFoto{a, QStringLiteral("image/png")}.keJson()},
                       {"lima", "@lampiran:5"},
                       {"bukan", " @lampiran:0"},
                       {"dibuatOfflinePada", "lama"}};
        const Json reply = tes::tunggu(l.env.api->postBisaDiantrekan(QStringLiteral("buat-request"), form(isi)));
        QVERIFY(json::benar(reply, "_diantrekan"));
        auto item = *l.store->cari(json::teks(reply, "idAksi"));
        // Planted at the top level of the stored body, where the resend puts its own time. The
        // check below expects the item's dibuatPada to win over this value.
        item.body["dibuatOfflinePada"] = "lama";
        QVERIFY(l.env.server.mulaiLagi());
        l.env.server.setel(QStringLiteral("buat-request"),
                           TestServer::Balasan::json(Json{{"ok", true}, {"noRQ", "RQ-9"}}));
        // Sent twice from the same item: a resend must leave the item as it was, or the second
        // request would differ in key, time or attachment.
        for (int kali = 0; kali < 2; ++kali) {
            const Json hasil = tes::tunggu(l.env.api->kirimUlangAntrean(item));
            QCOMPARE(hasil, (Json{{"ok", true}, {"noRQ", "RQ-9"}}));
        }
        const auto kiriman = l.env.server.permintaanAksi(QStringLiteral("buat-request"));
        QCOMPARE(kiriman.size(), 2);
        for (const auto& p : kiriman) {
            // The key the first attempt was answered with ("queued") is the key of every resend.
            QCOMPARE(teksHeader(p, "X-Idempotency-Key"), json::teks(reply, "idAksi"));
            QCOMPARE(teksHeader(p, "X-CSRF-Token"), QStringLiteral("tok-2"));
            const Json b = p.json();
            // The time is that of the queueing, in local form, and not the moment of the resend,
            // so the server can tell when the write was really made.
            QCOMPARE(b["dibuatOfflinePada"], Json(antrean_item::isoLokal(item.dibuatPada).toStdString()));
            QCOMPARE(b["form"]["foto"], Json(png.toBase64().toStdString()));
            QCOMPARE(b["form"]["lima"], Json("@lampiran:5"));
            QCOMPARE(b["form"]["bukan"], Json(" @lampiran:0"));
            QVERIFY(p.headerNilai("Content-Type").value_or("").startsWith("application/json"));
        }
        // The first attempt had turned the state to offline; a resend that gets through turns it
        // back.
        QVERIFY(!l.env.connectivity.offline());
    }

    void hasilKirimUlang_data()
    {
        QTest::addColumn<QString>("keadaan");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("tanda");
        QTest::addColumn<bool>("nilaiTanda");
        QTest::addColumn<bool>("offline");
        // The expected marker and the connectivity state are separate columns because they do not
        // move together. Here both say offline: no connection was made.
        QTest::newRow("ditolak") << "tolak"
                                 << "Tidak bisa terhubung ke server, cek koneksi internet"
                                 << "_offline" << true << true;
        // The request went out but no answer came, so the write may or may not have been done. The
        // marker is _tidakPasti in place of _offline, and the text asks the user to look before
        // sending again.
        QTest::newRow("batas terima") << "diam"
                                      << "Status tidak pasti, cek di daftar sebelum mengirim ulang"
                                      << "_tidakPasti" << true << false;
        // A gateway error is marked _offline like a lost connection, so it counts as a case to try
        // again later, yet the connectivity state stays online because the server did answer.
        QTest::newRow("server 502") << "502"
                                    << "Server sedang bermasalah, dicoba lagi nanti"
                                    << "_offline" << true << false;
        // The marker is present but false, unlike in the last row, where it is absent. The error
        // ends in ": " because the rest of the message is not fixed.
        QTest::newRow("putus") << "putus"
                               << "Gagal terhubung ke server: "
                               << "_offline" << false << false;
        QTest::newRow("bukan json") << "teks"
                                    << "Respons server tidak dikenal"
                                    << "" << false << false;
    }
    void hasilKirimUlang()
    {
        QFETCH(QString, keadaan);
        QFETCH(QString, error);
        QFETCH(QString, tanda);
        QFETCH(bool, nilaiTanda);
        QFETCH(bool, offline);
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"));
        const QString aksi = QStringLiteral("upload-bukti");
        if (keadaan == QLatin1String("tolak"))
            l.env.server.hentikan();
        else if (keadaan == QLatin1String("diam"))
            l.env.server.setel(aksi, TestServer::Balasan::diam());
        else if (keadaan == QLatin1String("putus"))
            l.env.server.setel(aksi, TestServer::Balasan::putus());
        else if (keadaan == QLatin1String("teks"))
            l.env.server.setel(aksi, TestServer::Balasan::teks("<html>"));
        else
            l.env.server.setel(aksi, TestServer::Balasan::json(Json{{"ok", false}}, keadaan.toInt()));
        // Built by hand and not saved: kirimUlangAntrean works from the item it is given and does
        // not need to find it in the store.
        AntreanItem item;
        item.idAksi = QUuid::createUuid().toString(QUuid::WithoutBraces);
        item.userId = QStringLiteral("budi");
        item.endpoint = aksi;
        item.dibuatPada = QDateTime::currentDateTime();
        const Json reply = tes::tunggu(l.env.api->kirimUlangAntrean(item));
        QVERIFY(!json::benar(reply, "ok"));
        // A text ending in ": " is a prefix. Something must follow it, so a message without its
        // cause fails the test.
        if (error.endsWith(QLatin1String(": ")))
            QVERIFY(json::teks(reply, "error").startsWith(error) && json::teks(reply, "error").size() > error.size());
        else
            QCOMPARE(json::teks(reply, "error"), error);
        // Without a marker the reply holds just ok and error. Checking the size as well catches a
        // marker that is set where none is expected.
        if (tanda.isEmpty()) {
            QCOMPARE(reply.size(), std::size_t(2));
        } else {
            QCOMPARE(reply.size(), std::size_t(3));
            QCOMPARE(reply[tanda.toStdString()], Json(nilaiTanda));
        }
        QCOMPARE(l.env.connectivity.offline(), offline);
    }

    // The stored copy is read before anything is sent. If it is gone the resend throws, so the
    // server does not receive a body with a bare placeholder in it. No one is signed in here, and
    // the missing copy is still what gets reported.
    void kirimUlangSalinanHilangGagal()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        AntreanItem item;
        item.idAksi = QStringLiteral("x");
        item.userId = QStringLiteral("budi");
        item.endpoint = QStringLiteral("buat-request");
        item.body = Json{{"foto", "@lampiran:0"}};
        item.lampiran = {QDir(l.env.rumah.akar()).filePath(QStringLiteral("hilang.jpg"))};
        item.dibuatPada = QDateTime::currentDateTime();
        QVERIFY_THROWS_EXCEPTION(LampiranGagalDibaca, tes::tunggu(l.env.api->kirimUlangAntrean(item)));
        QCOMPARE(l.env.server.permintaan().size(), 0);
    }

    // A follow-up takes values from its parent's reply with their JSON type, or null without a parent.
    void susulanDariHasilInduk()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"));
        AntreanItem induk;
        induk.idAksi = QStringLiteral("induk-1");
        induk.userId = QStringLiteral("budi");
        induk.endpoint = QStringLiteral("simpan-pengeluaran-pribadi");
        induk.dibuatPada = QDateTime::currentDateTime();
        induk.status = StatusAntrean::terkirim;
        // The member name "a:b" contains the separator of the reference syntax.
        // "@hasil:induk-1:a:b" has to be cut at the first colon after the prefix, giving the id
        // "induk-1" and the name "a:b".
        induk.hasilServer = Json{{"ok", true}, {"id", 42}, {"no", "PP-1"}, {"a:b", true}};
        tes::tunggu(l.store->simpan(induk));

        const QString foto = l.berkas(QStringLiteral("s.webp"), QByteArrayLiteral("RIFFwebp"));
        // Stores the item and returns its id. The server is up and a user is signed in, but the
        // follow-up is still not sent from here: sending is left to kirimUlangAntrean.
        const QString id = tes::tunggu(l.env.api->antreanTambahItemSusulan(
            QStringLiteral("upload-file-pengeluaran-pribadi"), induk.idAksi,
            Json{{"id", "@hasil:induk-1:id"},
                 {"no", "@hasil:induk-1:no"},
                 {"ab", "@hasil:induk-1:a:b"},
                 {"tak", "@hasil:induk-1:tidakada"},
                 {"foto", LampiranFoto{foto, QStringLiteral("image/webp")}.keJson()}}));
        QCOMPARE(l.env.server.permintaan().size(), 0);
        const auto item = l.store->cari(id);
        QVERIFY(item);
        QCOMPARE(item->endpoint, QStringLiteral("upload-file-pengeluaran-pribadi"));
        QCOMPARE(item->bergantungPada, QStringLiteral("induk-1"));
        QCOMPARE(item->userId, QStringLiteral("budi"));
        QCOMPARE(QFileInfo(item->lampiran.value(0)).suffix(), QStringLiteral("webp"));

        l.env.server.setel(item->endpoint, TestServer::Balasan::json(Json{{"ok", true}}));
        tes::tunggu(l.env.api->kirimUlangAntrean(*item));
        Json b = l.env.server.permintaanAksi(item->endpoint).value(0).json();
        QCOMPARE(b["id"], Json(42));
        // Checked on its own because a JSON comparison of 42 with 42.0 is equal; the id must go
        // out as the integer the server gave.
        QVERIFY(b["id"].is_number_integer());
        QCOMPARE(b["no"], Json("PP-1"));
        QCOMPARE(b["ab"], Json(true));
        QVERIFY(b["tak"].is_null());
        QCOMPARE(b["foto"], Json(QByteArrayLiteral("RIFFwebp").toBase64().toStdString()));

        // References are resolved at the time of sending from the parent as it is then in the
        // store. With the parent deleted, the same item now sends null where it sent 42 before.
        l.store->hapus(induk.idAksi);
        tes::tunggu(l.env.api->kirimUlangAntrean(*item));
        b = l.env.server.permintaanAksi(item->endpoint).value(1).json();
        // contains() comes first because indexing a missing member also yields null; the member
        // has to be sent, with null as its value.
        QVERIFY(b.contains("id") && b["id"].is_null());
    }

    // Queued while nobody is signed in, a follow-up belongs to its parent's user.
    void susulanTanpaSesiIkutUserInduk()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        AntreanItem induk;
        induk.idAksi = QStringLiteral("induk-2");
        induk.userId = QStringLiteral("sari");
        induk.endpoint = QStringLiteral("simpan-pengeluaran-pribadi");
        induk.dibuatPada = QDateTime::currentDateTime();
        tes::tunggu(l.store->simpan(induk));
        const QString id = tes::tunggu(l.env.api->antreanTambahItemSusulan(
            QStringLiteral("upload-file-pengeluaran-pribadi"), induk.idAksi, Json{{"x", 1}}));
        QCOMPARE(l.store->cari(id)->userId, QStringLiteral("sari"));
        // Parent and follow-up are both waiting and both belong to sari, hence 2.
        QCOMPARE(l.store->jumlahMenunggu(QStringLiteral("sari")), 2);
        // With no parent to follow, the follow-up has no user.
        const QString yatim = tes::tunggu(l.env.api->antreanTambahItemSusulan(
            QStringLiteral("upload-file-pengeluaran-pribadi"), QStringLiteral("hilang"), Json::object()));
        QCOMPARE(l.store->cari(yatim)->userId, QString());
    }

    void keputusanTidakPernahDiantrekan()
    {
        LingkunganAntrean l;
        QVERIFY(l.siap());
        l.env.masuk(QStringLiteral("budi"));
        l.env.server.setel(QStringLiteral("reject-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        // The body says "setuju" while the argument says "tolak". The argument wins, and the call
        // adds idData from the third argument and the starting status.
        const Json reply = tes::tunggu(l.env.api->postKeputusanBisaDiantrekan(
            QStringLiteral("reject-request"), Json{{"noRQ", "RQ-1"}, {"alasan", "x"}, {"keputusan", "setuju"}},
            QStringLiteral("RQ-1"), QStringLiteral("tolak")));
        QVERIFY(json::benar(reply, "ok"));
        const auto p = l.env.server.permintaanAksi(QStringLiteral("reject-request")).value(0);
        QCOMPARE(p.json(), (Json{{"noRQ", "RQ-1"},
                                 {"alasan", "x"},
                                 {"keputusan", "tolak"},
                                 {"idData", "RQ-1"},
                                 {"statusAwal", "Waiting Approval"}}));
        // The key lets a repeated write be recognised. A decision is not kept for sending again,
        // and it goes out without one.
        QVERIFY(!p.adaHeader("X-Idempotency-Key"));
        l.env.server.hentikan();
        // The same failure that queues a write in postBisaDiantrekan gives a plain error here. The
        // reply has two members, so neither _diantrekan nor _offline is set.
        const Json offline = tes::tunggu(
            l.env.api->postKeputusanBisaDiantrekan(QStringLiteral("approve-request"), Json{{"noRQ", "RQ-2"}},
                                                   QStringLiteral("RQ-2"), QStringLiteral("setuju")));
        QCOMPARE(offline, (Json{{"ok", false}, {"error", "Tidak bisa terhubung ke server, cek koneksi internet"}}));
        QVERIFY(l.store->semua().empty());
    }
};

QTEST_GUILESS_MAIN(TestApiAntrean)
#include "test_api_antrean.moc"
