#include "core/api_client.h"
#include "core/tulis_tunggal.h"

#include "core/antrean/lampiran_foto.h"
#include "core/connectivity_status.h"
#include "core/jaringan.h"
#include "core/jenis_berkas.h"
#include "core/konfigurasi.h"
#include "core/session.h"
#include "core/temp_files.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <qcorosignal.h>
#include <qcorotimer.h>

namespace {

const QByteArray kUserAgent = QByteArrayLiteral("QORFinanceMobile/1.0 (Android)");

using jaringan::Galat;

// Failures below the HTTP layer (network and proxy classes).
bool galatJaringan(Galat g)
{
    return g == Galat::TanpaKoneksi || g == Galat::TanpaKoneksiMungkin || g == Galat::Jaringan;
}

bool galatTanpaKoneksi(Galat g, bool tersambung)
{
    return g == Galat::TanpaKoneksi || (g == Galat::TanpaKoneksiMungkin && !tersambung);
}

// "32 MB", or "512 KB" for a limit below a megabyte.
QString teksUkuran(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KB").arg(std::max<qint64>(1, bytes / 1024));
}

} // namespace

struct ApiClient::Impl {
    Impl(PreferencesStore& p, Opsi o)
        : prefs(p)
        , opsi(o)
    {
    }
    // The carrier with the cookie store, made at the first exchange: the network module is loaded after the
    // window, and a start that sends nothing never waits for it.
    jaringan::Pengangkut& angkut()
    {
        if (!pengangkut)
            pengangkut = jaringan::modul().buatPengangkut(folderCookie);
        return *pengangkut;
    }
    PreferencesStore& prefs;
    Opsi opsi;
    QString folderCookie;
    std::unique_ptr<jaringan::Pengangkut> pengangkut;
    TulisTunggal tunggal; // writes waiting for their answer
    int berjalan = 0;     // exchanges sent and not yet ended
};

ApiClient::ApiClient(SessionStore& session, ConnectivityStatus& connectivity, PreferencesStore& prefs, Opsi opsi,
                     QObject* parent)
    : QObject(parent)
    , d_(std::make_unique<Impl>(prefs, opsi))
    , session_(session)
    , connectivity_(connectivity)
{
    d_->folderCookie = QDir(folders::dokumen()).filePath(QStringLiteral(".cookies"));
    folders::buatPribadi(d_->folderCookie);
    connect(&session_, &SessionStore::berubah, this, [this] {
        if (!session_.sudahMasuk())
            d_->tunggal.lupakanSemua();
    });
}

// The carrier goes first: exchanges it still runs end with it, while the rest of the client stands.
ApiClient::~ApiClient()
{
    d_->pengangkut.reset();
}

void ApiClient::setOpsi(const Opsi& opsi)
{
    d_->opsi = opsi;
}

int ApiClient::kirimanBerjalan() const
{
    return d_->berjalan;
}

ApiClient::Opsi ApiClient::opsi() const
{
    return d_->opsi;
}

QCoro::Task<std::unique_ptr<ApiClient>> ApiClient::create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs, Opsi opsi)
{
    // An address that would send the session over plain http to another machine is refused before any call.
    if (const auto tolak = konfigurasi::tolakAlamatApi())
        throw std::runtime_error(tolak->toStdString());
    std::unique_ptr<ApiClient> client(new ApiClient(session, connectivity, prefs, opsi));
    // Documents left over from an earlier run; not waited for.
    temp_files::hapusDokumenSementara();
    co_return client;
}

QCoro::Task<std::unique_ptr<ApiClient>> ApiClient::create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs)
{
    return create(session, connectivity, prefs, Opsi{});
}

PersistentCookieJar& ApiClient::cookieJar() const
{
    return *d_->angkut().jarCookie();
}

QList<std::pair<QByteArray, QByteArray>> ApiClient::_headerAksi(const Headers& tambahan) const
{
    QList<std::pair<QByteArray, QByteArray>> out;
    out.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    for (auto it = tambahan.cbegin(); it != tambahan.cend(); ++it)
        out.append({it.key().toUtf8(), it.value().toUtf8()});
    if (const auto& token = session_.csrfToken())
        out.append({QByteArrayLiteral("X-CSRF-Token"), token->toUtf8()});
    return out;
}

QCoro::Task<ApiClient::Kiriman> ApiClient::_kirimPost(QString action, QByteArray payload,
                                                      QList<std::pair<QByteArray, QByteArray>> headers)
{
    if (const auto tolak = konfigurasi::tolakAlamatApi()) {
        Kiriman k;
        k.pesan = *tolak;
        co_return k;
    }
    jaringan::Permintaan req;
    req.alamat = QUrl(konfigurasi::alamatApi() + action);
    req.post = true;
    req.isi = std::move(payload);
    req.header.append({QByteArrayLiteral("User-Agent"), kUserAgent});
    req.header.append(headers);
    // An action is never sent on to another address: a redirect is answered as a failure that names it, so the
    // token, the body and the password never reach a host the server named.
    req.ikutiAlihAsalSama = false;
    co_return co_await _tunggu(std::make_unique<jaringan::BalasanJaringan>(d_->angkut(), req));
}

QCoro::Task<ApiClient::Kiriman> ApiClient::_tunggu(std::unique_ptr<jaringan::BalasanJaringan> kiriman, qint64 batasIsi)
{
    if (batasIsi <= 0)
        batasIsi = d_->opsi.batasIsi;
    // The exchange may die before it ends (the client and its carrier destroyed mid-request): then the timers
    // stop and nothing touches it again.
    jaringan::BalasanJaringan* mentah = kiriman.get();
    jaringan::Balasan& reply = kiriman->balasan();
    ++d_->berjalan;
    const auto berakhir = qScopeGuard([self = QPointer<ApiClient>(this)] {
        if (self)
            --self->d_->berjalan;
    });
    enum class Batas { Tidak, Sambung, Terima, Total, Besar };
    Batas lewat = Batas::Tidak;
    bool tersambung = false;
    bool jawabanMulai = false;

    // The connect time-out runs until the connection stands (first bytes either way, or the request
    // written); from the moment the request is sent the receive time-out runs until the answer begins, and
    // the body's bytes do not restart it. The total limit runs from the start and is never restarted.
    QTimer sambung;
    QTimer terima;
    QTimer total;
    sambung.setSingleShot(true);
    terima.setSingleShot(true);
    total.setSingleShot(true);
    auto sudahTersambung = [&] {
        if (tersambung)
            return;
        tersambung = true;
        sambung.stop();
    };
    auto mulaiTerima = [&] {
        sudahTersambung();
        if (!jawabanMulai && !terima.isActive())
            terima.start(d_->opsi.batasTerima);
    };
    auto hentikan = [&](Batas sebab) {
        if (lewat != Batas::Tidak)
            return; // aborted once already
        lewat = sebab;
        reply.batalkan();
    };
    // An answer longer than the limit is cut off as soon as it says so or its bytes pass it.
    auto jawabanDatang = [&](qint64 diterima, qint64 panjang) {
        sudahTersambung();
        jawabanMulai = true;
        terima.stop();
        if (diterima > batasIsi || panjang > batasIsi)
            hentikan(Batas::Besar);
    };
    QObject::connect(&sambung, &QTimer::timeout, &sambung, [&] { hentikan(Batas::Sambung); });
    QObject::connect(&terima, &QTimer::timeout, &terima, [&] { hentikan(Batas::Terima); });
    QObject::connect(&total, &QTimer::timeout, &total, [&] { hentikan(tersambung ? Batas::Total : Batas::Sambung); });
    QObject::connect(mentah, &jaringan::BalasanJaringan::hilang, &sambung, [&] {
        sambung.stop();
        terima.stop();
        total.stop();
    });
    QObject::connect(mentah, &jaringan::BalasanJaringan::tersambung, &sambung, sudahTersambung);
    QObject::connect(mentah, &jaringan::BalasanJaringan::unggah, &sambung, [&](qint64 terkirim) {
        if (terkirim > 0)
            sudahTersambung();
    });
    QObject::connect(mentah, &jaringan::BalasanJaringan::terkirim, &terima, mulaiTerima);
    QObject::connect(mentah, &jaringan::BalasanJaringan::datang, &terima, jawabanDatang);
    sambung.start(d_->opsi.batasSambung);
    total.start(d_->opsi.batasTotal);

    if (!reply.sudahSelesai())
        co_await qCoro(mentah, &jaringan::BalasanJaringan::selesai);
    sambung.stop();
    terima.stop();
    total.stop();
    if (reply.hilang()) {
        Kiriman batal;
        batal.pesan = QStringLiteral("permintaan dibatalkan");
        co_return batal;
    }

    Kiriman k;
    const Galat e = reply.galat();
    const std::optional<int> status = reply.status();
    if (lewat == Batas::Sambung) {
        k.jenis = Kiriman::Jenis::TanpaKoneksi;
        k.pesan = QStringLiteral("batas waktu menyambung ke server habis");
    } else if (lewat == Batas::Terima) {
        k.jenis = Kiriman::Jenis::BatasTerima;
        k.pesan = QStringLiteral("batas waktu menunggu jawaban server habis");
    } else if (lewat == Batas::Total) {
        k.jenis = Kiriman::Jenis::BatasTerima;
        k.pesan =
            QStringLiteral("jawaban server tidak selesai dalam %1 detik").arg(d_->opsi.batasTotal.count() / 1000.0);
    } else if (lewat == Batas::Besar) {
        k.jenis = Kiriman::Jenis::Lainnya;
        k.pesan = QStringLiteral("jawaban server lebih dari %1, dihentikan").arg(teksUkuran(batasIsi));
    } else if (status && !galatJaringan(e)) {
        k.status = *status;
        if (k.status >= 300 && k.status <= 399) {
            // Only actions see a redirect answer (downloads follow those within their origin): never followed.
            const QString ke = QString::fromUtf8(reply.header(QByteArrayLiteral("Location"))).left(200);
            k.jenis = Kiriman::Jenis::Lainnya;
            k.pesan = QStringLiteral("server mengalihkan permintaan ke \"%1\" (status %2), pengalihan tidak diikuti")
                          .arg(ke, QString::number(k.status));
        } else if (k.status >= 500) {
            k.jenis = Kiriman::Jenis::GagalServer;
            k.pesan = QStringLiteral("server menjawab dengan status %1").arg(k.status);
        } else {
            k.jenis = Kiriman::Jenis::Jawaban;
            k.isi = reply.bacaSemua();
            k.jenisIsi = reply.header(QByteArrayLiteral("Content-Type"));
        }
    } else if (galatTanpaKoneksi(e, tersambung)) {
        k.jenis = Kiriman::Jenis::TanpaKoneksi;
        k.pesan = reply.teksGalat();
    } else if (e == Galat::Tidak) {
        k.jenis = Kiriman::Jenis::GagalServer;
        k.pesan = QStringLiteral("jawaban server tanpa status");
    } else {
        k.jenis = Kiriman::Jenis::Lainnya;
        k.pesan = reply.teksGalat();
    }
    co_return k;
}

QCoro::Task<std::optional<Json>> ApiClient::_terimaObjek(Kiriman kiriman)
{
    auto obj = api_client::objekJson(kiriman.jenisIsi, kiriman.isi);
    if (!obj)
        co_return std::nullopt;
    connectivity_.set(false);
    co_await _tanganiSesiHabis(*obj);
    co_return obj;
}

QCoro::Task<> ApiClient::_tanganiSesiHabis(Json reply)
{
    if (json::benar(reply, "ok"))
        co_return;
    const QString error = json::teks(reply, "error");
    if (!error.contains(QStringLiteral("Sesi habis")) && !error.contains(QStringLiteral("Sesi tidak valid")))
        co_return;
    session_.clear();
    co_await bersihkanDataLokal();
}

Json ApiClient::_isiLampiran(const Json& nilai)
{
    if (const auto lampiran = LampiranFoto::dariJson(nilai)) {
        QFile f(lampiran->path);
        if (!f.open(QIODevice::ReadOnly))
            throw LampiranGagalDibaca("Lampiran tidak bisa dibaca: " + lampiran->path.toStdString());
        const QByteArray isi = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw LampiranGagalDibaca("Lampiran tidak bisa dibaca: " + lampiran->path.toStdString());
        return Json(isi.toBase64().toStdString());
    }
    if (nilai.is_object()) {
        Json out = Json::object();
        for (auto it = nilai.begin(); it != nilai.end(); ++it)
            out[it.key()] = _isiLampiran(it.value());
        return out;
    }
    if (nilai.is_array()) {
        Json out = Json::array();
        for (const Json& e : nilai)
            out.push_back(_isiLampiran(e));
        return out;
    }
    return nilai;
}

QCoro::Task<Json> ApiClient::post(QString action, std::optional<Json> body, Headers headers)
{
    const bool bisaDicache = api_client::_bisaDicache(action);
    const QString kunci = api_client::_kunciCache(session_.namaUser(), action, body);

    Json payload = Json::object();
    if (body) {
        payload = _isiLampiran(*body);
        if (!payload.is_object())
            throw std::invalid_argument("Isi permintaan harus berupa objek JSON");
    }
    const QByteArray isi = json::dumpBytes(payload);
    const auto tunggal = _tunggal().masuk(action, isi);
    if (!tunggal)
        co_return api_client::balasanGagal(QString::fromUtf8(api_client::kMasihDikirim));
    const auto hdr = _headerAksi(headers);

    Kiriman k;
    for (int percobaan = 0;; ++percobaan) {
        k = co_await _kirimPost(action, isi, hdr);
        const bool ulangi = k.jenis == Kiriman::Jenis::GagalServer && k.status >= 500 && percobaan < 2 &&
                            api_client::_endpointBaca(action);
        if (!ulangi)
            break;
        co_await QCoro::sleepFor(d_->opsi.jedaUlang * (percobaan + 1));
    }

    switch (k.jenis) {
    case Kiriman::Jenis::Jawaban: {
        auto tugas = _balasanDariJawaban(std::move(k));
        Json reply = co_await std::move(tugas);
        if (bisaDicache && json::benar(reply, "ok"))
            d_->prefs.tulis(kunci, QString::fromStdString(json::dump(reply)));
        co_return reply;
    }
    case Kiriman::Jenis::TanpaKoneksi: {
        connectivity_.set(true);
        if (bisaDicache) {
            if (const auto simpanan = d_->prefs.baca(kunci)) {
                if (auto salinan = json::parse(simpanan->toUtf8()); salinan && salinan->is_object()) {
                    (*salinan)["_dariCache"] = true;
                    co_return std::move(*salinan);
                }
            }
        }
        co_return api_client::balasanGagal(QString::fromUtf8(api_client::kTanpaKoneksi));
    }
    case Kiriman::Jenis::BatasTerima:
    case Kiriman::Jenis::GagalServer:
    case Kiriman::Jenis::Lainnya:
        break;
    }
    co_return _balasanGagalTerhubung(k);
}

TulisTunggal& ApiClient::_tunggal()
{
    return d_->tunggal;
}

QCoro::Task<Json> ApiClient::_balasanDariJawaban(Kiriman kiriman)
{
    const QByteArray isi = kiriman.isi; // shared, not copied
    auto reply = co_await _terimaObjek(std::move(kiriman));
    if (!reply)
        co_return api_client::balasanTidakDikenal(isi);
    co_return std::move(*reply);
}

Json ApiClient::_balasanGagalTerhubung(const Kiriman& kiriman)
{
    return api_client::balasanGagal(QString::fromUtf8(api_client::kGagalTerhubung) + kiriman.pesan);
}

QCoro::Task<std::optional<QByteArray>> ApiClient::unduhFile(QString alamat)
{
    const QUrl url(konfigurasi::arahkanUrlFile(alamat));
    // Only https, or the server's own origin: a server-given link never reads a local file and never goes
    // out in plain text to another host.
    if (!konfigurasi::tautanBerkasBoleh(url))
        co_return std::nullopt;
    co_return co_await _unduh(url, true, 0);
}

QCoro::Task<std::optional<QByteArray>> ApiClient::unduhGambar(QString alamat, bool denganSesi)
{
    const QUrl url(denganSesi ? konfigurasi::arahkanUrlFile(alamat) : alamat);
    if (!konfigurasi::asalServer(url))
        co_return std::nullopt;
    co_return co_await _unduh(url, denganSesi, jenis_berkas::kBatasGambar);
}

QCoro::Task<std::optional<QByteArray>> ApiClient::_unduh(QUrl url, bool denganSesi, qint64 batasIsi)
{
    jaringan::Permintaan req;
    req.alamat = url;
    req.header.append({QByteArrayLiteral("User-Agent"), kUserAgent});
    req.ikutiAlihAsalSama = true;
    req.denganCookie = denganSesi;
    const Kiriman k = co_await _tunggu(std::make_unique<jaringan::BalasanJaringan>(d_->angkut(), req), batasIsi);
    // Only a 2xx answer is the file; an error page is never handed on as one.
    if (k.jenis == Kiriman::Jenis::Jawaban && k.status >= 200 && k.status <= 299)
        co_return k.isi;
    co_return std::nullopt;
}

QCoro::Task<> ApiClient::bersihkanDataLokal()
{
    d_->prefs.hapusBerawalan(QStringLiteral("cache_"));
    d_->angkut().hapusCookie(); // a file-system failure here is ignored
    co_await temp_files::hapusDokumenSementara();
}
