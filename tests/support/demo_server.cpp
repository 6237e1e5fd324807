#include "demo_server.h"

#include "core/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using Balasan = TestServer::Balasan;
using Permintaan = TestServer::Permintaan;

const QByteArray kNamaCookie = QByteArrayLiteral("kasora_sesi");
// The sample replies link their files below this path (on the production origin, which the client
// moves onto the configured server).
const QString kAwalanFile = QStringLiteral("/files/");

QString acak()
{
    QByteArray b(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(b.data()), b.size() / 4);
    return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Json galat(const char* pesan)
{
    Json j = Json::object();
    j["ok"] = false;
    j["error"] = pesan;
    return j;
}

// A text inside a PDF string: Latin-1 (other letters as "?"), with its brackets and backslashes escaped.
QByteArray teksPdf(const QString& t)
{
    QByteArray hasil;
    for (const QChar c : t) {
        const char b = c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?';
        if (b == '(' || b == ')' || b == '\\')
            hasil += '\\';
        hasil += b;
    }
    return hasil;
}

// A PDF of A4 pages, each holding its lines of text (the first one large, as a title), written uncompressed so
// that its words can be read in its bytes.
QByteArray pdfBaris(const QList<QStringList>& halaman)
{
    QByteArray isi = "%PDF-1.4\n";
    QList<qsizetype> letak;
    const auto objek = [&](const QByteArray& badan) {
        letak << isi.size();
        isi += QByteArray::number(letak.size()) + " 0 obj\n" + badan + "\nendobj\n";
    };
    const int n = static_cast<int>(halaman.size());
    QByteArray anak;
    for (int i = 0; i < n; ++i)
        anak += QByteArray::number(4 + 2 * i) + " 0 R ";
    objek("<< /Type /Catalog /Pages 2 0 R >>");
    objek("<< /Type /Pages /Kids [" + anak + "] /Count " + QByteArray::number(n) + " >>");
    objek("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int i = 0; i < n; ++i) {
        QByteArray aliran = "BT\n";
        int y = 760;
        bool judul = true;
        for (const QString& baris : halaman.at(i)) {
            aliran += "/F1 " + QByteArray(judul ? "22" : "13") + " Tf 1 0 0 1 60 " + QByteArray::number(y) + " Tm (" +
                      teksPdf(baris) + ") Tj\n";
            y -= judul ? 40 : 22;
            judul = false;
        }
        aliran += "ET";
        objek("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
              "/Contents " +
              QByteArray::number(5 + 2 * i) + " 0 R >>");
        objek("<< /Length " + QByteArray::number(aliran.size()) + " >>\nstream\n" + aliran + "\nendstream");
    }
    const qsizetype xref = isi.size();
    isi += "xref\n0 " + QByteArray::number(letak.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype l : letak)
        isi += QByteArray::number(l).rightJustified(10, '0') + " 00000 n \n";
    isi += "trailer\n<< /Size " + QByteArray::number(letak.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return isi;
}

// The lines of a certificate's page, from its record.
QStringList halamanSertifikat(const Json& s)
{
    return {QStringLiteral("SERTIFIKAT"),
            QStringLiteral("Nomor: ") + json::teks(s, "nomorSertifikat"),
            QStringLiteral("Diberikan kepada"),
            json::teks(s, "namaPeserta"),
            json::teks(s, "perusahaan"),
            QStringLiteral("atas keikutsertaan dalam pelatihan"),
            json::teks(s, "judulTraining"),
            json::teks(s, "tanggalMulai") + QStringLiteral(" s.d. ") + json::teks(s, "tanggalSelesai")};
}

// The lines of an outline page: its title and the numbered topics (one per line of materi).
QStringList halamanOutline(const QString& judul, const QString& materi)
{
    QStringList baris{QStringLiteral("Materi Pelatihan"), judul};
    int i = 0;
    for (const QString& m : materi.split(QLatin1Char('\n')))
        if (!m.trimmed().isEmpty())
            baris << QStringLiteral("%1. %2").arg(++i).arg(m.trimmed());
    return baris;
}

Json balasanPdf(const QList<QStringList>& halaman, const QString& namaFile = {})
{
    Json j = Json::object();
    j["ok"] = true;
    j["jumlah"] = halaman.size();
    if (!namaFile.isEmpty())
        j["namaFile"] = json::dariTeks(namaFile);
    j["pdf"] = pdfBaris(halaman).toBase64().toStdString();
    return j;
}

} // namespace

DemoServer::DemoServer(QString fixtures)
    : fixtures_(std::move(fixtures))
{
}

std::optional<Balasan> DemoServer::jawab(const Permintaan& p)
{
    if (p.aksi.isEmpty())
        return fileStatis(p);
    static const QRegularExpression namaSah(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    if (p.metode != "POST" || !namaSah.match(p.aksi).hasMatch())
        return Balasan::json(galat("Aksi belum tersedia di server demo"), 404);
    if (p.aksi == QLatin1String("login"))
        return login(p);
    const std::optional<Json> isi = bacaFixture(p.aksi);
    if (!isi)
        return Balasan::json(galat("Aksi belum tersedia di server demo"), 404);
    const std::optional<QString> sesi = sesiDari(p);
    if (!sesi)
        return Balasan::json(galat("Sesi tidak valid, silakan login ulang"));
    if (p.aksi == QLatin1String("logout")) {
        sesi_.remove(*sesi);
        pengguna_.remove(*sesi);
        return Balasan::json(*isi).denganCookie(kNamaCookie + "=; Path=/; Max-Age=0");
    }
    // A demo user other than "demo" may have replies of its own in "pengguna/<user>/".
    const QString pengguna = pengguna_.value(*sesi);
    if (!pengguna.isEmpty()) {
        if (auto milik = bacaFixture(QStringLiteral("pengguna/") + pengguna + QLatin1Char('/') + p.aksi))
            return Balasan::json(*milik);
    }
    if (auto pdf = pdfDibuat(p))
        return Balasan::json(*pdf);
    if (auto varian = fixtureVarian(p))
        return Balasan::json(*varian);
    // The shared sample, made to answer for what was asked: the list for its status, the document for its record,
    // the preview for its form, the greeting for its user.
    Json hasil = *isi;
    const Json body = p.json();
    saringStatus(body, hasil);
    pdfUntukPermintaan(p.aksi, body, hasil);
    if (p.aksi == QLatin1String("data-dashboard") && !pengguna.isEmpty())
        if (auto profil = bacaFixture(QStringLiteral("pengguna/") + pengguna + QStringLiteral("/profil-saya")))
            if (const QString nama = json::teks(*profil, "nama"); !nama.isEmpty())
                hasil["nama"] = json::dariTeks(nama);
    return Balasan::json(hasil);
}

// A list asked for one status ("filterStatus", or "status" of "filter") holds only rows of that status;
// "proses" (the certificates not issued yet) holds every row that is not "Terbit".
void DemoServer::saringStatus(const Json& body, Json& balasan)
{
    QString status = json::teks(body, "filterStatus");
    if (status.isEmpty())
        status = json::teks(json::objek(body, "filter"), "status");
    if (status.isEmpty() || !balasan.is_object() || !balasan.contains("data") || !balasan["data"].is_array())
        return;
    Json baris = Json::array();
    for (const Json& r : balasan["data"]) {
        if (!r.is_object() || !r.contains("status")) {
            baris.push_back(r);
            continue;
        }
        const QString milik = json::teks(r, "status");
        const bool cocok = status == QLatin1String("proses") ? milik != QLatin1String("Terbit")
                                                             : milik.compare(status, Qt::CaseInsensitive) == 0;
        if (cocok)
            baris.push_back(r);
    }
    balasan["data"] = std::move(baris);
    if (balasan.contains("total") && balasan["total"].is_number())
        balasan["total"] = balasan["data"].size();
}

// A sample PDF answers for what was asked: a preview shows the form's own texts, a document another record than
// the sample's names that record (and is named after it).
void DemoServer::pdfUntukPermintaan(const QString& aksi, const Json& body, Json& balasan)
{
    if (!balasan.is_object())
        return;
    const char* kunciPdf = balasan.contains("pdf") && balasan["pdf"].is_string() ? "pdf"
                           : balasan.contains("data") && balasan["data"].is_string() &&
                                   json::teks(balasan, "data").startsWith(QLatin1String("JVBER"))
                               ? "data"
                               : nullptr;
    if (!kunciPdf)
        return;
    const Json& form = json::objek(body, "form");
    if (aksi.startsWith(QLatin1String("pratinjau-")) && form.is_object() && !form.empty()) {
        QStringList baris{QStringLiteral("Pratinjau ") + aksi.mid(10)};
        for (auto it = form.begin(); it != form.end(); ++it)
            if (it->is_string() || it->is_number())
                baris << QString::fromStdString(it.key()) + QStringLiteral(": ") + json::teks(*it);
        balasan[kunciPdf] = pdfBaris({baris}).toBase64().toStdString();
        return;
    }
    // The record: the first key of the body that names one ("noInvoice", "id").
    std::optional<QString> nomor;
    if (body.is_object())
        for (auto it = body.begin(); it != body.end() && !nomor; ++it)
            if ((it.key().rfind("no", 0) == 0 || it.key().rfind("id", 0) == 0) &&
                (it->is_string() || it->is_number_integer()))
                nomor = json::teks(*it);
    if (!nomor || nomor->isEmpty())
        return;
    QString aman = *nomor;
    aman.replace(QLatin1Char('/'), QLatin1Char('_'));
    const char* kunciNama = balasan.contains("namaFile") ? "namaFile" : balasan.contains("nama") ? "nama" : nullptr;
    const QString nama = kunciNama ? json::teks(balasan, kunciNama) : QString();
    if (nama.contains(aman))
        return; // the sample's own record
    balasan[kunciPdf] = pdfBaris({{aksi, QStringLiteral("Nomor: ") + *nomor}}).toBase64().toStdString();
    static const QRegularExpression tidakAman(QStringLiteral("[^A-Za-z0-9_.-]"));
    aman.replace(tidakAman, QStringLiteral("_"));
    if (kunciNama && nama.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        balasan[kunciNama] =
            json::dariTeks(nama.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_') + aman + QStringLiteral(".pdf"));
}

// The server-made PDFs of certificates and outlines, made from the record or the form asked for: a preview never
// shows another person's certificate or another training's topics.
std::optional<Json> DemoServer::pdfDibuat(const Permintaan& p) const
{
    const Json body = p.json();
    if (p.aksi == QLatin1String("pdf-sertifikat")) {
        QList<QStringList> halaman;
        QString namaFile;
        for (const Json& v : json::larik(body, "ids")) {
            const QString id = QString::number(json::bulat(v));
            const Json rekaman = bacaFixture(QStringLiteral("detail-sertifikat/") + id)
                                     .value_or(bacaFixture(QStringLiteral("detail-sertifikat")).value_or(Json()));
            const Json& s = json::objek(rekaman, "data");
            halaman << halamanSertifikat(s);
            namaFile = QStringLiteral("Sertifikat %1 %2.pdf")
                           .arg(json::teks(s, "nomorSertifikat"), json::teks(s, "namaPeserta"));
        }
        if (halaman.isEmpty())
            return galat("Pilih sertifikat dulu");
        if (halaman.size() > 1)
            namaFile = QStringLiteral("Sertifikat %1 peserta.pdf").arg(halaman.size());
        return balasanPdf(halaman, namaFile);
    }
    if (p.aksi == QLatin1String("pratinjau-sertifikat")) {
        const Json& form = json::objek(body, "form");
        return balasanPdf(
            {halamanSertifikat(form), halamanOutline(json::teks(form, "judulTraining"), json::teks(form, "outline"))});
    }
    if (p.aksi == QLatin1String("pratinjau-outline-sertifikat"))
        return balasanPdf({halamanOutline(json::teks(body, "judul"), json::teks(body, "materi"))});
    return std::nullopt;
}

// The first text in the body (depth first, in key order), for example a document number or a filter's status.
std::optional<QString> DemoServer::teksPertama(const Json& v)
{
    if (v.is_string())
        return json::teks(v);
    if (v.is_object() || v.is_array())
        for (const Json& e : v)
            if (auto t = teksPertama(e))
                return t;
    return std::nullopt;
}

// The first whole number in the body, for records asked by a numeric id (for example {"id": 98}).
std::optional<QString> DemoServer::bulatPertama(const Json& v)
{
    if (v.is_number_integer())
        return json::teks(v);
    if (v.is_object() || v.is_array())
        for (const Json& e : v)
            if (auto t = bulatPertama(e))
                return t;
    return std::nullopt;
}

std::optional<Json> DemoServer::fixtureVarian(const Permintaan& p) const
{
    static const QRegularExpression namaAman(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,79}$"));
    // The first text names the variant; a body without text is named by its first whole number.
    std::optional<QString> kunci = teksPertama(p.json());
    if (!kunci)
        kunci = bulatPertama(p.json());
    // Document numbers with "/" (INV/001/III/2025) are kept as "INV_001_III_2025.json".
    if (kunci)
        kunci->replace(QLatin1Char('/'), QLatin1Char('_'));
    if (!kunci || !namaAman.match(*kunci).hasMatch())
        return std::nullopt;
    return bacaFixture(p.aksi + QLatin1Char('/') + *kunci);
}

std::optional<Json> DemoServer::bacaFixture(const QString& aksi) const
{
    QFile f(QDir(fixtures_).filePath(aksi + QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto v = json::parse(f.readAll());
    if (!v || !v->is_object())
        return std::nullopt;
    return v;
}

Balasan DemoServer::login(const Permintaan& p)
{
    const Json body = p.json();
    const QString id = json::teks(body, "idLogin").trimmed().toLower();
    const QString password = json::teks(body, "password");
    auto isi = bacaFixture(QStringLiteral("login"));
    // "demo", or another demo user that has a folder of its own replies under "pengguna/".
    static const QRegularExpression namaPengguna(QStringLiteral("^[a-z0-9]+$"));
    const bool lain = id != QLatin1String("demo") && namaPengguna.match(id).hasMatch() &&
                      QFileInfo(QDir(fixtures_).filePath(QStringLiteral("pengguna/") + id)).isDir();
    if (!isi || (id != QLatin1String("demo") && !lain) || password != QLatin1String("demo12345"))
        return Balasan::json(galat("Username atau password salah"));
    const QString sesi = acak();
    const QString token = acak();
    sesi_.insert(sesi, token);
    if (lain)
        pengguna_.insert(sesi, id);
    (*isi)["csrfToken"] = json::dariTeks(token);
    return Balasan::json(*isi).denganCookie(kNamaCookie + '=' + sesi.toLatin1() + "; Path=/; HttpOnly");
}

// The session of a request that carries a known session cookie and its CSRF token.
std::optional<QString> DemoServer::sesiDari(const Permintaan& p) const
{
    const QByteArray cookie = p.headerNilai("Cookie").value_or(QByteArray());
    const QByteArray token = p.headerNilai("X-CSRF-Token").value_or(QByteArray());
    for (const QByteArray& bagian : cookie.split(';')) {
        const QByteArray b = bagian.trimmed();
        if (!b.startsWith(QByteArray(kNamaCookie + '=')))
            continue;
        const QString sesi = QString::fromLatin1(b.mid(kNamaCookie.size() + 1));
        auto it = sesi_.constFind(sesi);
        if (it != sesi_.constEnd() && it->toLatin1() == token)
            return sesi;
    }
    return std::nullopt;
}

Balasan DemoServer::fileStatis(const Permintaan& p) const
{
    const auto tidakAda = [] {
        return Balasan::teks("Tidak ditemukan", "text/plain", 404);
    };
    if (p.metode != "GET" || !p.path.startsWith(kAwalanFile))
        return tidakAda();
    // Only files inside the folder: "..", links and absolute names never lead out of it.
    const QString akar = QDir(QDir(fixtures_).filePath(QStringLiteral("files"))).canonicalPath();
    const QString nama = p.path.mid(kAwalanFile.size());
    const QString path = QFileInfo(akar + QDir::cleanPath(QLatin1Char('/') + nama)).canonicalFilePath();
    if (akar.isEmpty() || path.isEmpty() || !path.startsWith(akar + QLatin1Char('/')))
        return tidakAda();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return tidakAda();
    return Balasan::teks(f.readAll(), QMimeDatabase().mimeTypeForFile(path).name().toLatin1());
}
