// The demo server of scripts/run: every document and photo that its sample replies link to opens through
// the client, and nothing outside its files folder is served.
#include "core/api_client.h"
#include "core/konfigurasi.h"
#include "demo_server.h"
#include "lingkungan_api.h"
#include "tunggu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QtTest>

namespace {

// Checks what the demo server answers from the sample folder named at build time by
// KASORA_FIXTURES_DIR. Most tests build a request by hand and pass it straight to
// DemoServer::jawab, while the file tests put the demo behind a TestServer and fetch over HTTP,
// with the API client or a bare GET. Signed-in actions need a login on the same DemoServer first,
// whose cookie and CSRF token go along with the next request. Each test body creates its own
// DemoServer. Several tables are built from the sample files, so editing a sample changes the rows
// that run.
QString folderContoh()
{
    return QStringLiteral(KASORA_FIXTURES_DIR);
}

// Every text in a reply map that names a file of the server.
void kumpulkanTautan(const Json& v, QStringList& hasil)
{
    // Strings end the recursion, arrays and objects are walked, and numbers, booleans and nulls
    // are passed over. The text only has to contain "/files/", so full addresses are found as well
    // as bare paths.
    if (v.is_string()) {
        const QString t = QString::fromStdString(v.get<std::string>());
        if (t.contains(QLatin1String("/files/")))
            hasil << t;
    } else if (v.is_array() || v.is_object()) {
        // Iterating a JSON object this way yields its values, so a key that looks like a link is
        // not collected.
        for (const Json& e : v)
            kumpulkanTautan(e, hasil);
    }
}

// Sends a GET without any session and blocks until the reply is finished. It returns -1 after 10
// seconds without an end, and 0 when the request ends without an HTTP status, as on a refused
// connection; no row expects either.
int statusGet(const QString& alamat)
{
    QNetworkAccessManager nam;
    // The reply is declared after its manager and so is destroyed first. The other way round the
    // manager would delete its child reply and the unique_ptr would delete it again.
    std::unique_ptr<QNetworkReply> r(nam.get(QNetworkRequest(QUrl(alamat))));
    QSignalSpy selesai(r.get(), &QNetworkReply::finished);
    // The spy waits for a new signal, so a reply that is already finished must be checked first or
    // the wait would run its full time.
    if (!r->isFinished() && !selesai.wait(10000))
        return -1;
    return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Builds the request as a value, with no network involved. The action is given twice, as aksi and
// within the path, and the two have to agree.
TestServer::Permintaan post(const QString& aksi, const Json& body, const QByteArray& cookie = {},
                            const QByteArray& token = {})
{
    TestServer::Permintaan p;
    p.metode = "POST";
    p.aksi = aksi;
    p.path = QStringLiteral("/api/") + aksi;
    p.isi = json::dumpBytes(body);
    // A missing cookie or token leaves the header out altogether, as in the login request, instead
    // of sending an empty one.
    if (!cookie.isEmpty())
        p.header.append({"Cookie", cookie});
    if (!token.isEmpty())
        p.header.append({"X-CSRF-Token", token});
    return p;
}

// A file that cannot be opened or parsed gives a null Json instead of failing here, so the caller
// has to notice missing data.
Json bacaContoh(const QString& nama)
{
    QFile f(QDir(folderContoh()).filePath(nama));
    return f.open(QIODevice::ReadOnly) ? json::parse(f.readAll()).value_or(Json()) : Json();
}

// The reply of the demo user's session to an action.
Json jawabMasuk(DemoServer& demo, const QString& aksi, const Json& body,
                const QString& pengguna = QStringLiteral("demo"))
{
    // Signs in first and then sends the action to the same demo, since the session belongs to that
    // instance. A null Json is returned when either request gets no reply at all.
    Json masuk = Json::object();
    masuk["idLogin"] = json::dariTeks(pengguna);
    masuk["password"] = "demo12345";
    const auto login = demo.jawab(post(QStringLiteral("login"), masuk));
    if (!login)
        return Json();
    // A Set-Cookie value has the form "name=value; attributes". Only the part before the first
    // semicolon belongs in a Cookie header.
    const QByteArray cookie = login->setCookie.value(0).split(';').value(0);
    // The token comes from the body of the login reply, not from its cookie, and goes back in a
    // header of its own.
    const QByteArray token = json::teks(json::parse(login->isi).value_or(Json()), "csrfToken").toUtf8();
    const auto jawab = demo.jawab(post(aksi, body, cookie, token));
    return jawab ? json::parse(jawab->isi).value_or(Json()) : Json();
}

} // namespace

// The tests run from tables filled by their _data slots, except itemRequestBernomor, which walks
// one reply by itself.
class TestServerDemo : public QObject {
    Q_OBJECT
private slots:
    void tautanContohTerbuka_data()
    {
        QTest::addColumn<QString>("alamat");
        QVERIFY(!folderContoh().isEmpty());
        // Without a flag for subdirectories only the JSON files directly in the folder are
        // scanned; links in replies kept in subfolders get no row.
        QDirIterator it(folderContoh(), {QStringLiteral("*.json")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const auto isi = json::parse(f.readAll());
            // A sample that is not valid JSON fails here with its path, before a link of it is
            // tried.
            QVERIFY2(isi, qPrintable(path));
            QStringList tautan;
            kumpulkanTautan(*isi, tautan);
            // The row name joins file and link, so a failure shows which sample holds the broken
            // link.
            for (const QString& t : tautan)
                QTest::addRow("%s %s", qPrintable(it.fileName()), qPrintable(t)) << t;
        }
    }

    // A link in a sample reply is opened as a screen opens it (the client's download over the session).
    void tautanContohTerbuka()
    {
        QFETCH(QString, alamat);
        LingkunganApi e;
        QVERIFY(e.siap());
        DemoServer demo(folderContoh());
        // The handler keeps demo by reference, so demo has to live as long as requests can still
        // arrive.
        e.server.setPenangan([&demo](const TestServer::Permintaan& p) { return demo.jawab(p); });
        const auto isi = tes::tunggu(e.api->unduhFile(alamat));
        QVERIFY2(isi, qPrintable(alamat));
        // Maps the link back to the file on disk. For "/files/masukan/contoh-1.png" the sections
        // split at "/" are "", "files" and the rest, so section 2 onward is
        // "masukan/contoh-1.png". Taking the URL's path first drops any host and query.
        QFile f(
            QDir(folderContoh()).filePath(QStringLiteral("files/") + QUrl(alamat).path().section(QLatin1Char('/'), 2)));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        // The download must match the file byte for byte; a success status with other content is
        // not enough.
        QCOMPARE(*isi, f.readAll());
    }

    void hanyaFolderFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("file") << QStringLiteral("/files/nota.pdf") << 200;
        QTest::newRow("subfolder") << QStringLiteral("/files/masukan/contoh-1.png") << 200;
        // The file of the first row asked for without its prefix: the name alone must not be
        // enough.
        QTest::newRow("tanpa awalan files") << QStringLiteral("/nota.pdf") << 404;
        // %2E%2E is ".." in percent-encoded form. Once decoded, the path leaves files/ for the
        // sample folder above it, where the JSON replies are kept.
        QTest::newRow("keluar folder") << QStringLiteral("/files/%2E%2E/login.json") << 404;
        // The folder exists, as the subfolder row shows, but a folder is neither listed nor opened
        // as a file.
        QTest::newRow("folder") << QStringLiteral("/files/masukan") << 404;
        QTest::newRow("tidak ada") << QStringLiteral("/files/tidak-ada.pdf") << 404;
    }

    void hanyaFolderFile()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        TestServer server;
        DemoServer demo(folderContoh());
        server.setPenangan([&demo](const TestServer::Permintaan& p) { return demo.jawab(p); });
        QVERIFY(server.mulai());
        // The GET carries no cookie, so the rows with 200 also show that files are served without
        // signing in.
        QCOMPARE(statusGet(server.alamat(path)), status);
    }

    // A second demo user signs in by its folder under "pengguna/" and gets its own profile; every other action
    // answers the shared sample. Names that are not such a folder are refused.
    void penggunaKedua_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nama"); // empty: refused
        QTest::addColumn<bool>("adaDirektur");
        QTest::newRow("demo") << QStringLiteral("demo") << QStringLiteral("Pengguna Demo") << true;
        // The capital letter is deliberate input: the same user signs in as "staf" in a later
        // table, so case does not matter.
        QTest::newRow("staf") << QStringLiteral("Staf") << QStringLiteral("Staf Demo") << false;
        QTest::newRow("tidak dikenal") << QStringLiteral("tamu") << QString() << false;
        // Resolved from "pengguna/", this leads back to the existing folder of staf, so only a
        // check of the name itself can refuse it.
        QTest::newRow("keluar folder") << QStringLiteral("../pengguna/staf") << QString() << false;
    }
    void penggunaKedua()
    {
        QFETCH(QString, id);
        QFETCH(QString, nama);
        QFETCH(bool, adaDirektur);
        DemoServer demo(folderContoh());
        Json masuk = Json::object();
        masuk["idLogin"] = json::dariTeks(id);
        masuk["password"] = "demo12345";
        const auto login = demo.jawab(post(QStringLiteral("login"), masuk));
        // A refused sign-in still gets a reply; the refusal shows in "ok", which is checked next.
        QVERIFY(login);
        const Json balasan = json::parse(login->isi).value_or(Json());
        QCOMPARE(json::benar(balasan, "ok"), !nama.isEmpty());
        // Refused names end here, as there is no session to ask a profile with.
        if (nama.isEmpty())
            return;
        const QByteArray cookie = login->setCookie.value(0).split(';').value(0);
        const QByteArray token = json::teks(balasan, "csrfToken").toUtf8();
        const auto profil = demo.jawab(post(QStringLiteral("profil-saya"), Json::object(), cookie, token));
        QVERIFY(profil);
        const Json p = json::parse(profil->isi).value_or(Json());
        QCOMPARE(json::teks(p, "nama"), nama);
        QCOMPARE(json::daftarTeks(p, "halaman").contains(QStringLiteral("direktur")), adaDirektur);
        const auto lain = demo.jawab(post(QStringLiteral("daftar-divisi"), Json::object(), cookie, token));
        QVERIFY(lain);
        QVERIFY(json::benar(json::parse(lain->isi).value_or(Json()), "ok"));
    }

    // A record or filter with a reply of its own ("<action>/<first text of the body>.json", or of its first whole
    // number when the body holds no text) gets it; any other body, and a text that could name something outside
    // the action's folder, gets the action's shared sample.
    void balasanPerRekaman_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("status"); // of data.status, or of the first row for a list
        // The status tells which file answered: "Terbit" is this record's own reply, "Draft" the
        // shared sample of detail-pnl.
        QTest::newRow("record with its own reply")
            << QStringLiteral("detail-pnl") << QStringLiteral(R"({"noPnl":"PNL-2025-0014"})")
            << QStringLiteral("Terbit");
        QTest::newRow("record without one")
            << QStringLiteral("detail-pnl") << QStringLiteral(R"({"noPnl":"PNL-2025-0099"})")
            << QStringLiteral("Draft");
        // Followed as a path, this text would end at the reply of the first row and give "Terbit".
        // "Draft" shows that it was not followed.
        QTest::newRow("text leading outside")
            << QStringLiteral("detail-pnl") << QStringLiteral(R"({"noPnl":"../detail-pnl/PNL-2025-0014"})")
            << QStringLiteral("Draft");
        // The first text of the body counts even when it lies inside a nested object.
        QTest::newRow("nested filter") << QStringLiteral("daftar-pnl")
                                       << QStringLiteral(R"({"filter":{"status":"Diajukan"}})")
                                       << QStringLiteral("Diajukan");
        QTest::newRow("empty filter") << QStringLiteral("daftar-pnl") << QStringLiteral(R"({"filter":{}})")
                                      << QStringLiteral("Draft");
        QTest::newRow("numeric id") << QStringLiteral("detail-sertifikat") << QStringLiteral(R"({"id":103})")
                                    << QStringLiteral("Menunggu Persetujuan");
        // The id 5 has no reply of its own, so the shared sample answers; 103 in the row before
        // shows a status that differs from it.
        QTest::newRow("numeric id without one")
            << QStringLiteral("detail-sertifikat") << QStringLiteral(R"({"id":5})") << QStringLiteral("Terbit");
    }
    void balasanPerRekaman()
    {
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(QString, status);
        DemoServer demo(folderContoh());
        const Json r = jawabMasuk(demo, aksi, json::parse(body.toStdString()).value_or(Json()));
        QVERIFY(json::benar(r, "ok"));
        // Takes the first row of a non-empty list, otherwise the data object itself. Presence is
        // tested before at(), which throws on a missing key. The result may refer into r, so r has
        // to outlive it.
        const Json& data = json::ambil(r, "data") && r.at("data").is_array() && !r.at("data").empty()
                               ? r.at("data").at(0)
                               : json::objek(r, "data");
        QCOMPARE(json::teks(data, "status"), status);
    }

    // The shared samples answer for what was asked: a list for the status chosen, a document for its record, a
    // preview for the form typed, the greeting for the user signed in.
    void menjawabPerPermintaan_data()
    {
        QTest::addColumn<QString>("pengguna");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        // Written as "kind:value". The kinds are status (every row has it), bukan (no row has it),
        // pdf (the text is in the PDF) and nama (the name in the reply).
        QTest::addColumn<QString>("harap"); // what the answer must show
        QTest::newRow("kotak masuk request: hanya yang menunggu") << "demo"
                                                                  << "daftar-request"
                                                                  << R"({"filterStatus":"Waiting Approval"})"
                                                                  << "status:Waiting Approval";
        // "proses" names a group of statuses and not one that a row must carry, so the row can
        // only demand that no certificate is already "Terbit".
        QTest::newRow("sertifikat belum terbit") << "demo"
                                                 << "daftar-sertifikat"
                                                 << R"({"filter":{"status":"proses","cari":""}})"
                                                 << "bukan:Terbit";
        QTest::newRow("PDF invoice lain") << "demo"
                                          << "generate-invoice-pdf"
                                          << R"({"noInvoice":"INV/002/III/2025"})"
                                          << "pdf:INV/002/III/2025";
        QTest::newRow("pratinjau invoice") << "demo"
                                           << "pratinjau-invoice"
                                           << R"({"form":{"perusahaan":"PT Maju"}})"
                                           << "pdf:PT Maju";
        QTest::newRow("pratinjau permintaan dana") << "demo"
                                                   << "pratinjau-permintaan-dana"
                                                   << R"({"form":{"keperluan":"Sewa tenda"}})"
                                                   << "pdf:Sewa tenda";
        QTest::newRow("sapaan staf") << "staf"
                                     << "data-dashboard"
                                     << "{}"
                                     << "nama:Staf Demo";
    }
    void menjawabPerPermintaan()
    {
        QFETCH(QString, pengguna);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(QString, harap);
        DemoServer demo(folderContoh());
        const Json r = jawabMasuk(demo, aksi, json::parse(body.toStdString()).value_or(Json()), pengguna);
        QVERIFY(json::benar(r, "ok"));
        const QString jenis = harap.section(QLatin1Char(':'), 0, 0);
        // Takes everything after the first colon, so a value may contain colons itself.
        const QString nilai = harap.section(QLatin1Char(':'), 1);
        if (jenis == QLatin1String("status") || jenis == QLatin1String("bukan")) {
            const auto baris = json::larik(r, "data");
            // Without this check an empty list would pass, since the loop below would compare
            // nothing.
            QVERIFY(!baris.empty());
            // One comparison serves both kinds. With "bukan:Terbit" a row of another status gives
            // false == false and passes, while a row with "Terbit" gives true == false and fails.
            for (const Json& b : baris)
                QCOMPARE(json::teks(b, "status") == nilai, jenis == QLatin1String("status"));
        } else if (jenis == QLatin1String("pdf")) {
            // The actions do not agree on the field: the Base64 text is taken from "pdf", or from
            // "data" when "pdf" is empty.
            const QString isi = json::teks(r, "pdf").isEmpty() ? json::teks(r, "data") : json::teks(r, "pdf");
            const QByteArray pdf = QByteArray::fromBase64(isi.toLatin1());
            QVERIFY(pdf.startsWith("%PDF"));
            // Searches the raw bytes, so it finds the text only while the PDF holds it
            // uncompressed and in one piece.
            QVERIFY2(pdf.contains(nilai.toUtf8()), qPrintable(nilai));
        } else {
            QCOMPARE(json::teks(r, "nama"), nilai);
        }
    }

    // What a new user opens first answers for the record opened: each PO and invoice of the sample lists its own
    // detail, each certificate its own detail and PDF, and an outline preview shows the topics typed.
    void contohMenjawabPerRekaman_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("harap"); // the record's own text in the reply (in the PDF for a PDF)
        // The rows come from the list sample itself, so a PO added there without a matching detail
        // reply makes a row fail.
        for (const Json& r : json::larik(bacaContoh(QStringLiteral("daftar-po.json")), "data")) {
            const QString no = json::teks(r, "noPo");
            QTest::addRow("detail %s", qPrintable(no))
                << QStringLiteral("detail-po") << QStringLiteral(R"({"noPo":"%1"})").arg(no) << no;
        }
        for (const Json& r : json::larik(bacaContoh(QStringLiteral("daftar-invoice.json")), "data")) {
            const QString no = json::teks(r, "noInvoice");
            // Only the text before the first comma is expected, so a list such as "A, B" is
            // checked by "A".
            QTest::addRow("detail %s", qPrintable(no))
                << QStringLiteral("detail-invoice") << QStringLiteral(R"({"noInvoice":"%1"})").arg(no)
                << json::teks(r, "namaPeserta").section(QLatin1Char(','), 0, 0);
        }
        for (const Json& r : json::larik(bacaContoh(QStringLiteral("daftar-sertifikat.json")), "data")) {
            const qint64 id = json::bulat(r, "id");
            QTest::addRow("detail sertifikat %lld", id)
                << QStringLiteral("detail-sertifikat") << QStringLiteral(R"({"id":%1})").arg(id)
                << json::teks(r, "namaPeserta");
            // The same certificate asked for as a PDF: the action takes a list of ids, here with
            // one entry, and the participant's name must appear in the document.
            QTest::addRow("pdf sertifikat %lld", id)
                << QStringLiteral("pdf-sertifikat") << QStringLiteral(R"({"ids":[%1],"versi":"soft"})").arg(id)
                << json::teks(r, "namaPeserta");
        }
        QTest::newRow("pratinjau sertifikat dari form")
            << QStringLiteral("pratinjau-sertifikat")
            << QStringLiteral(R"({"form":{"namaPeserta":"Rudi Hartono","judulTraining":"Juru Ikat","outline":"Tali"}})")
            << QStringLiteral("Rudi Hartono");
        // The delimiter x is needed because the text itself contains a parenthesis followed by a
        // quote, which would end a plain raw string. The \n stays as a JSON escape and separates
        // two topics, so the second one is numbered 2. A PDF string writes an opening parenthesis
        // as \(, hence the backslash in the expected text.
        QTest::newRow("pratinjau outline")
            << QStringLiteral("pratinjau-outline-sertifikat")
            << QStringLiteral(R"x({"materi":"Dasar-dasar K3\nSMK3 (PP 50/2012)"})x") << QStringLiteral("2. SMK3 \\(PP");
    }
    void contohMenjawabPerRekaman()
    {
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(QString, harap);
        DemoServer demo(folderContoh());
        const Json r = jawabMasuk(demo, aksi, json::parse(body.toStdString()).value_or(Json()));
        QVERIFY(json::benar(r, "ok"));
        const QByteArray pdf = QByteArray::fromBase64(json::teks(r, "pdf").toLatin1());
        // A non-empty "pdf" field marks a PDF reply, which is searched in its decoded bytes; other
        // replies are searched as JSON text below.
        if (!json::teks(r, "pdf").isEmpty()) {
            // Checks both ends, so a document cut short fails too. Trimming allows for a line
            // break after the end marker.
            QVERIFY(pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF"));
            QVERIFY2(pdf.contains(harap.toLatin1()), pdf.constData());
            return;
        }
        // The whole reply is turned back into text, so the expected value may stand in any field.
        const QString teks = QString::fromUtf8(json::dumpBytes(r));
        QVERIFY2(teks.contains(harap), qPrintable(teks.left(400)));
        // Another record's reply does not answer for this one.
        for (const QString& lain : {QStringLiteral("PO-2025-0030"), QStringLiteral("Andi Wijaya")})
            if (lain != harap && aksi != QLatin1String("detail-sertifikat"))
                QVERIFY2(!teks.contains(lain), qPrintable(lain));
    }

    // Every request waiting in the approval inbox can be approved per item: each item carries an id of its own.
    void itemRequestBernomor()
    {
        DemoServer demo(folderContoh());
        Json filter = Json::object();
        filter["filterStatus"] = "Waiting Approval";
        const Json r = jawabMasuk(demo, QStringLiteral("daftar-request"), filter);
        // Counts over all requests, so that a reply without requests or items cannot pass
        // unnoticed.
        int item = 0;
        for (const Json& rq : json::larik(r, "data")) {
            // A new set for each request: an id has to be unique among the items of its own
            // request, but may occur again in another.
            QSet<QString> id;
            for (const Json& i : json::larik(rq, "items")) {
                ++item;
                const QString satu = json::teks(i, "id");
                QVERIFY2(!satu.isEmpty() && !id.contains(satu), qPrintable(json::teks(rq, "no")));
                id.insert(satu);
            }
        }
        QVERIFY(item > 0);
    }
};

// Unlike QTEST_GUILESS_MAIN, this creates a GUI application when the test is built with Qt's GUI
// modules. Either way it provides the application object whose event handling the HTTP tests wait
// on.
QTEST_MAIN(TestServerDemo)
#include "test_server_demo.moc"
