#include "desktop/pembaruan.h"

#include "core/jaringan.h"
#include "core/konfigurasi.h"
#include "core/temp_files.h"
#include "desktop/dialog_desktop.h"
#include "platform/folders.h"
#include "platform/installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <qcorosignal.h>

namespace pembaruan {

QUrl alamatManifestBawaan()
{
    QUrl api(konfigurasi::alamatApi());
    QUrl u;
    u.setScheme(api.scheme());
    u.setHost(api.host());
    u.setPort(api.port());
    u.setPath(QStringLiteral("/unduh/versi.json"));
    return u;
}

std::optional<Tawaran> bacaManifest(const Json& manifest, const QUrl& alamatManifest, const QString& buildLokal)
{
    Tawaran t;
    t.build = json::bulat(manifest, "build");
    t.versi = json::teks(manifest, "versi");
    t.url = QUrl(json::teks(manifest, "url"), QUrl::StrictMode);
    t.sha256 = json::teks(manifest, "sha256").toLower();
    t.catatan = json::teks(manifest, "catatan");

    bool angka = false;
    qint64 lokal = buildLokal.trimmed().toLongLong(&angka);
    if (!angka)
        lokal = 0;

    if (!(lokal < t.build))
        return std::nullopt;
    if (!t.url.isValid() || t.url.isRelative())
        return std::nullopt;
    if (t.url.scheme() != QLatin1String("https"))
        return std::nullopt;
    if (t.url.host().isEmpty() || t.url.host() != alamatManifest.host())
        return std::nullopt;
    if (t.sha256.size() != 64)
        return std::nullopt;
    return t;
}

QString versiAman(const QString& versi)
{
    QString hasil;
    hasil.reserve(versi.size());
    for (const QChar c : versi) {
        const bool boleh = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                           c == QLatin1Char('_') || c == QLatin1Char('-');
        if (boleh)
            hasil += c;
    }
    return hasil;
}

QString namaFileInstaller(const QString& versi)
{
    return QStringLiteral("QOR-Finance-Setup-") + versiAman(versi) + QStringLiteral(".exe");
}

std::optional<QString> pathInstallerBaru(const QString& folder, const QString& versi)
{
    const QString dasar = QStringLiteral("QOR-Finance-Setup-") + versiAman(versi);
    for (int n = 1; n <= 100; ++n) {
        const QString nama =
            dasar + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + QStringLiteral(".exe");
        const QString path = QDir(folder).filePath(nama);
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return path;
    }
    return std::nullopt;
}

QString folderUnduhanBawaan()
{
    return QDir(folders::milikPengguna()).filePath(QStringLiteral("pembaruan"));
}

bool alamatManifestBoleh(const QUrl& alamat)
{
    return !konfigurasi::tolakAlamatApi(alamat.toString());
}

namespace {
constexpr const char* kLewatBatas = "kasoraLewatBatas";

// An exchange is aborted once it passes batas bytes (its announced length or what came) or runs longer than total;
// it then says so (lewatBatas), also when all of it had come in before the abort.
void batasi(jaringan::BalasanJaringan* reply, qint64 batas, std::chrono::milliseconds total)
{
    QObject::connect(reply, &jaringan::BalasanJaringan::datang, reply, [reply, batas](qint64 diterima, qint64 panjang) {
        if ((diterima > batas || panjang > batas) && !reply->property(kLewatBatas).toBool()) {
            reply->setProperty(kLewatBatas, true);
            reply->balasan().batalkan();
        }
    });
    QTimer::singleShot(total, reply, [reply] {
        if (!reply->balasan().sudahSelesai())
            reply->setProperty(kLewatBatas, true);
        reply->balasan().batalkan();
    });
}

bool lewatBatas(const jaringan::BalasanJaringan& reply)
{
    return reply.property(kLewatBatas).toBool();
}

// A GET without the session's cookies, given up after diam without a byte moving.
std::unique_ptr<jaringan::BalasanJaringan> ambilPolos(jaringan::Pengangkut& pengangkut, const QUrl& url,
                                                      std::chrono::milliseconds diam)
{
    jaringan::Permintaan req;
    req.alamat = url;
    req.denganCookie = false;
    // A redirect is followed only within the address's origin, so the host rule holds after every one.
    req.ikutiAlihAsalSama = true;
    req.batasDiam = diam;
    return std::make_unique<jaringan::BalasanJaringan>(pengangkut, req);
}
} // namespace

std::optional<QString> sha256File(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return std::nullopt;
    return QString::fromLatin1(h.result().toHex());
}

QCoro::Task<HasilUnduh> unduh(jaringan::Pengangkut& pengangkut, QUrl url, QString path)
{
    // Created here and now, never opened through a name that already exists (O_CREAT | O_EXCL, which also
    // refuses a link), so a link planted in the folder is never written through.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        co_return HasilUnduh{false, file.errorString()};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const auto reply = ambilPolos(pengangkut, url, std::chrono::seconds(60));
    // Half an hour for the whole installer: a server that trickles it cannot keep the update open.
    batasi(reply.get(), kBatasInstaller, std::chrono::minutes(30));
    bool tulisGagal = false;
    QObject::connect(reply.get(), &jaringan::BalasanJaringan::adaIsi, reply.get(),
                     [r = reply.get(), &file, &tulisGagal] {
                         const QByteArray data = r->balasan().bacaSemua();
                         if (file.write(data) != data.size())
                             tulisGagal = true;
                     });
    if (!reply->balasan().sudahSelesai())
        co_await qCoro(reply.get(), &jaringan::BalasanJaringan::selesai);
    const QByteArray sisa = reply->balasan().bacaSemua();
    if (file.write(sisa) != sisa.size())
        tulisGagal = true;
    file.close();

    const int status = reply->balasan().status().value_or(0);
    if (lewatBatas(*reply)) {
        file.remove();
        co_return HasilUnduh{
            false,
            QStringLiteral("unduhan lebih dari %1 MB atau lebih dari 30 menit").arg(kBatasInstaller / (1024 * 1024))};
    }
    if (reply->balasan().galat() != jaringan::Galat::Tidak) {
        file.remove();
        co_return HasilUnduh{false, reply->balasan().teksGalat()};
    }
    if (status < 200 || status >= 300) {
        file.remove();
        co_return HasilUnduh{false, QStringLiteral("HTTP ") + QString::number(status)};
    }
    if (tulisGagal) {
        file.remove();
        co_return HasilUnduh{false, file.errorString()};
    }
    co_return HasilUnduh{true, {}};
}

} // namespace pembaruan

PemeriksaPembaruan::PemeriksaPembaruan(Bagian bagian, QObject* parent)
    : QObject(parent)
    , b_(std::move(bagian))
{
    if (!b_.folderUnduhan)
        b_.folderUnduhan = [] {
            return pembaruan::folderUnduhanBawaan();
        };
}

PemeriksaPembaruan::~PemeriksaPembaruan() = default;

jaringan::Pengangkut& PemeriksaPembaruan::angkut()
{
    // Made at the first check, never at start: the network module loads after the window.
    if (!angkut_)
        angkut_ = jaringan::modul().buatPengangkut(std::nullopt);
    return *angkut_;
}

QCoro::Task<std::optional<Json>> PemeriksaPembaruan::ambilManifest(QString* galat)
{
    if (!pembaruan::alamatManifestBoleh(b_.alamatManifest)) {
        *galat = QStringLiteral("alamat versi harus memakai https");
        co_return std::nullopt;
    }
    const auto reply = pembaruan::ambilPolos(angkut(), b_.alamatManifest, std::chrono::seconds(20));
    pembaruan::batasi(reply.get(), pembaruan::kBatasManifest, std::chrono::seconds(60));
    if (!reply->balasan().sudahSelesai())
        co_await qCoro(reply.get(), &jaringan::BalasanJaringan::selesai);
    if (pembaruan::lewatBatas(*reply)) {
        *galat =
            QStringLiteral("berkas versi lebih dari %1 KB atau terlalu lama").arg(pembaruan::kBatasManifest / 1024);
        co_return std::nullopt;
    }
    if (reply->balasan().galat() != jaringan::Galat::Tidak) {
        *galat = reply->balasan().teksGalat();
        co_return std::nullopt;
    }
    QByteArray body = reply->balasan().bacaSemua();
    if (body.trimmed().isEmpty())
        body = QByteArrayLiteral("{}");
    auto j = json::parse(body);
    if (!j || !j->is_object()) {
        *galat = QStringLiteral("Berkas versi tidak dikenal");
        co_return std::nullopt;
    }
    co_return j;
}

QCoro::Task<> PemeriksaPembaruan::cek(bool diam)
{
    QPointer<PemeriksaPembaruan> self(this);
    const InfoVersi versi = b_.versi;

    QString galat;
    const std::optional<Json> manifest = co_await ambilManifest(&galat);
    if (!self)
        co_return;
    if (!manifest) {
        QWidget* induk = b_.induk ? b_.induk() : nullptr;
        if (!diam && induk)
            co_await b_.dialog->info(induk, QStringLiteral("Cek versi gagal"),
                                     QStringLiteral("Tidak bisa menghubungi website: ") + galat);
        co_return;
    }

    const auto tawaran = pembaruan::bacaManifest(*manifest, b_.alamatManifest, versi.build);
    if (!tawaran) {
        QWidget* induk = b_.induk ? b_.induk() : nullptr;
        if (!diam && induk)
            co_await b_.dialog->info(induk, QStringLiteral("Versi terbaru"),
                                     QStringLiteral("Anda sudah memakai versi terbaru (") + versi.versi +
                                         QStringLiteral(")."));
        co_return;
    }

    QPointer<QWidget> induk = b_.induk ? b_.induk() : nullptr;
    if (!induk)
        co_return;
    const QString isi =
        QString(tawaran->catatan + QStringLiteral("\n\nApp akan ditutup sebentar untuk memasang versi baru."))
            .trimmed();
    const bool setuju = co_await b_.dialog->tanya(induk, QStringLiteral("Versi baru ") + tawaran->versi, isi,
                                                  QStringLiteral("Nanti"), QStringLiteral("Perbarui sekarang"));
    if (!self || !setuju)
        co_return;
    co_await unduhDanPasang(*tawaran, diam);
}

QCoro::Task<> PemeriksaPembaruan::unduhDanPasang(pembaruan::Tawaran tawaran, bool diam)
{
    QPointer<PemeriksaPembaruan> self(this);
    QPointer<QWidget> induk;
    // Into the program's private folder only, under a name nobody else took.
    const std::optional<QString> folder = temp_files::folderPribadi(b_.folderUnduhan());
    const std::optional<QString> path = folder ? pembaruan::pathInstallerBaru(*folder, tawaran.versi) : std::nullopt;
    pembaruan::HasilUnduh unduhan{false, QStringLiteral("folder unduhan tidak bisa dipakai")};
    if (path) {
        auto tugas = pembaruan::unduh(angkut(), tawaran.url, *path);
        unduhan = co_await std::move(tugas);
    }
    if (!self)
        co_return;
    if (!unduhan.ok) {
        // Reported in the manual form only, also when a silent check made the offer.
        induk = b_.induk ? b_.induk() : nullptr;
        if (!diam && induk)
            co_await b_.dialog->info(induk, QStringLiteral("Cek versi gagal"),
                                     QStringLiteral("Tidak bisa menghubungi website: ") + unduhan.galat);
        co_return;
    }

    const std::optional<QString> digest = pembaruan::sha256File(*path);
    if (!digest || *digest != tawaran.sha256) {
        QFile::remove(*path);
        induk = b_.induk ? b_.induk() : nullptr;
        if (induk && self)
            co_await b_.dialog->info(induk, QStringLiteral("Pembaruan dibatalkan"),
                                     QStringLiteral("File unduhan tidak cocok (rusak atau diubah). Coba lagi nanti."));
        co_return;
    }

    const Installer::Hasil jalan =
        b_.installer->jalankan(*path, {QStringLiteral("/SILENT"), QStringLiteral("/CLOSEAPPLICATIONS")});
    if (!jalan.jalan) {
        // The program keeps running; the verified file stays for the user.
        induk = b_.induk ? b_.induk() : nullptr;
        if (induk && self)
            co_await b_.dialog->info(induk, QStringLiteral("Pembaruan tidak bisa dipasang"), jalan.pesan);
        co_return;
    }
    if (self && b_.akhiri)
        b_.akhiri();
}
