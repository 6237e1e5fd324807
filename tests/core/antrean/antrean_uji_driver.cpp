// The program the reliability check kills and restarts.
//   antrean_uji_driver antre <home> <api address> <from> <to>
//     queues the writes from..to-1 ("buat-request" with one photo each) as the signed-in user "budi" and
//     prints "ANTRE <n> <idAksi>" for each write answered "queued" (anything else: "GAGAL <n> ..." and exit 3).
//   antrean_uji_driver kirim <home> <api address>
//     runs one sending pass and prints "MENUNGGU <count still waiting>".
// The secure store is a folder of private files in the home, so that the key outlives the process.
#include "core/antrean/antrean_store.h"
#include "core/antrean/antrean_sync_service.h"
#include "core/antrean/lampiran_foto.h"
#include "core/api_client.h"
#include "core/connectivity_status.h"
#include "core/konfigurasi.h"
#include "core/session.h"
#include "isi_uji.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

class SecureStoreBerkas final : public SecureStore {
public:
    explicit SecureStoreBerkas(QString dir)
        : dir_(std::move(dir))
    {
        folders::buatPribadi(dir_);
    }
    QCoro::Task<Hasil> baca(QString kunci) override
    {
        QFile f(path(kunci));
        if (!f.exists())
            co_return Hasil{Hasil::Status::TidakAda, {}, {}};
        if (!f.open(QIODevice::ReadOnly))
            co_return Hasil{Hasil::Status::Gagal, {}, QStringLiteral("tidak terbaca")};
        co_return Hasil{Hasil::Status::Ada, QString::fromUtf8(f.readAll()), {}};
    }
    QCoro::Task<QString> tulis(QString kunci, QString nilai) override
    {
        QSaveFile f(path(kunci));
        if (!f.open(QIODevice::WriteOnly) || f.write(nilai.toUtf8()) < 0 || !f.commit())
            co_return QStringLiteral("tidak tertulis");
        folders::filePribadi(path(kunci));
        co_return QString();
    }
    QCoro::Task<QString> hapus(QString kunci) override
    {
        QFile::remove(path(kunci));
        co_return QString();
    }

private:
    QString path(const QString& kunci) const { return QDir(dir_).filePath(kunci); }
    QString dir_;
};

void cetak(const QByteArray& baris)
{
    std::fwrite(baris.constData(), 1, static_cast<size_t>(baris.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QCoro::Task<int> jalankan(QStringList arg)
{
    const QString mode = arg.value(1);
    const QString home = arg.value(2);
    folders::alihkanKe(home);
    konfigurasi::setelUntukTes(arg.value(3), QStringLiteral("https://keuangan.qor.co.id/"));
    SecureStoreBerkas secure(QDir(home).filePath(QStringLiteral("rahasia")));
    auto prefs = preferences_store::buatMemori();
    SessionStore session(*prefs);
    session.setLoggedIn(QStringLiteral("token-uji"), QStringLiteral("budi"));
    ConnectivityStatus connectivity;
    auto store = co_await AntreanStore::create(secure);
    ApiClient::Opsi opsi;
    opsi.batasSambung = std::chrono::milliseconds(3000);
    opsi.batasTerima = std::chrono::milliseconds(10000);
    auto api = co_await ApiClient::create(session, connectivity, *prefs, *store, opsi);

    if (mode == QLatin1String("antre")) {
        const QString sumber = QDir(home).filePath(QStringLiteral("sumber"));
        QDir().mkpath(sumber);
        const int dari = arg.value(4).toInt();
        const int sampai = arg.value(5).toInt();
        for (int i = dari; i < sampai; ++i) {
            const QString foto = QDir(sumber).filePath(QStringLiteral("%1.jpg").arg(i));
            QSaveFile f(foto);
            if (!f.open(QIODevice::WriteOnly) || f.write(isi_uji::foto(i)) < 0 || !f.commit()) {
                cetak(QByteArray("GAGAL ").append(QByteArray::number(i)).append(" sumber"));
                co_return 3;
            }
            Json body = Json::object();
            body["form"]["no"] = i;
            body["form"]["foto"] = LampiranFoto{foto, QStringLiteral("image/jpeg")}.keJson();
            const Json reply = co_await api->postBisaDiantrekan(QStringLiteral("buat-request"), std::move(body));
            if (!json::benar(reply, "_diantrekan")) {
                cetak(QByteArray("GAGAL ").append(QByteArray::number(i)).append(' ').append(json::dumpBytes(reply)));
                co_return 3;
            }
            cetak(QByteArray("ANTRE ")
                      .append(QByteArray::number(i))
                      .append(' ')
                      .append(json::teks(reply, "idAksi").toUtf8()));
        }
        cetak(QByteArray("SELESAI"));
        co_return 0;
    }
    if (mode == QLatin1String("kirim")) {
        AntreanSyncService sync(*api, *store, session);
        co_await sync.sinkronkan();
        cetak(QByteArray("MENUNGGU ").append(QByteArray::number(store->jumlahMenunggu(QStringLiteral("budi")))));
        co_return 0;
    }
    cetak(QByteArray("GAGAL mode"));
    co_return 2;
}

QCoro::Task<> utama(QStringList arg)
{
    int kode = 1;
    try {
        kode = co_await jalankan(std::move(arg));
    } catch (const std::exception& e) {
        cetak(QByteArray("GAGAL ").append(e.what()));
    }
    QCoreApplication::exit(kode);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, [] { utama(QCoreApplication::arguments()); });
    return app.exec();
}
