#include "desktop/pembaruan.h"

#include "core/konfigurasi.h"
#include "desktop/dialog_desktop.h"
#include "platform/folders.h"
#include "platform/installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWidget>
#include <qcoronetworkreply.h>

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

QCoro::Task<HasilUnduh> unduh(QNetworkAccessManager& nam, QUrl url, QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return HasilUnduh{false, file.errorString()};

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(60000);
    std::unique_ptr<QNetworkReply> reply(nam.get(req));
    bool tulisGagal = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [r = reply.get(), &file, &tulisGagal] {
        const QByteArray data = r->readAll();
        if (file.write(data) != data.size())
            tulisGagal = true;
    });
    co_await reply.get();
    const QByteArray sisa = reply->readAll();
    if (file.write(sisa) != sisa.size())
        tulisGagal = true;
    file.close();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        file.remove();
        co_return HasilUnduh{false, reply->errorString()};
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
    , nam_(new QNetworkAccessManager(this))
{
    nam_->setCookieJar(nullptr);
    if (!b_.folderSementara)
        b_.folderSementara = [] {
            return folders::sementara();
        };
}

PemeriksaPembaruan::~PemeriksaPembaruan() = default;

QCoro::Task<std::optional<Json>> PemeriksaPembaruan::ambilManifest(QString* galat)
{
    QNetworkRequest req(b_.alamatManifest);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(20000);
    std::unique_ptr<QNetworkReply> reply(nam_->get(req));
    co_await reply.get();
    if (reply->error() != QNetworkReply::NoError) {
        *galat = reply->errorString();
        co_return std::nullopt;
    }
    QByteArray body = reply->readAll();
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
    const QString folder = b_.folderSementara();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(pembaruan::namaFileInstaller(tawaran.versi));
    const pembaruan::HasilUnduh unduhan = co_await pembaruan::unduh(*nam_, tawaran.url, path);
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

    const std::optional<QString> digest = pembaruan::sha256File(path);
    if (!digest || *digest != tawaran.sha256) {
        QFile::remove(path);
        induk = b_.induk ? b_.induk() : nullptr;
        if (induk && self)
            co_await b_.dialog->info(induk, QStringLiteral("Pembaruan dibatalkan"),
                                     QStringLiteral("File unduhan tidak cocok (rusak atau diubah). Coba lagi nanti."));
        co_return;
    }

    const Installer::Hasil jalan =
        b_.installer->jalankan(path, {QStringLiteral("/SILENT"), QStringLiteral("/CLOSEAPPLICATIONS")});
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
