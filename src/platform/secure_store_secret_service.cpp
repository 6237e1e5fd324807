// The secure store over the Secret Service's D-Bus interface itself: secrets travel encrypted (secret_service_dh.h)
// and no client library is loaded, so the run carries neither its memory nor its start-up cost.
#include "platform/rahasia.h"
#include "platform/secret_service_dbus.h"
#include "platform/secret_service_dh.h"
#include "platform/secure_store.h"

#include <qcorofuture.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <memory>

namespace layanan_rahasia {

namespace {

// The name the program's items are kept under, and the attributes they carry: those the keychain library the
// program used before wrote, so the items stored then are found, replaced and deleted, and it reads ours.
const QString kNamaLayanan = QStringLiteral("Kasora");

QMap<QString, QString> atribut(const QString& kunci)
{
    return {{QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")},
            {QStringLiteral("server"), kNamaLayanan},
            {QStringLiteral("user"), kunci},
            {QStringLiteral("type"), QStringLiteral("plaintext")}};
}

const QString kPesanBerhenti = QStringLiteral("Penyimpanan kredensial sudah ditutup");

QString pesanGagal(const QString& rinci)
{
    return QStringLiteral("Penyimpanan kredensial tidak bisa dipakai: ") + rinci;
}

// A call that did not go through; pesan is for the user and never holds the secret.
struct Galat {
    QString pesan;
};

} // namespace

// The store's worker on the keychain thread; told when the store is closed, so that a prompt waited for ends.
class Pekerja : public QObject {
    Q_OBJECT
public:
    std::atomic<bool> ditutup{false};
signals:
    void berhenti();
};

// Waits for a prompt's Completed signal (or the store closing, or the service going away).
class PenungguPrompt : public QObject {
    Q_OBJECT
public:
    bool selesai = false;
    bool dibatalkan = true;
    QDBusVariant hasil;

    void tunggu()
    {
        if (!selesai)
            loop_.exec();
    }

public slots:
    void diselesaikan(bool batal, const QDBusVariant& keluaran)
    {
        selesai = true;
        dibatalkan = batal;
        hasil = keluaran;
        loop_.quit();
    }
    void dihentikan()
    {
        selesai = true;
        loop_.quit();
    }

private:
    QEventLoop loop_;
};

namespace {

// One call's conversation with the service, on the keychain thread. Every step blocks that thread only; a prompt
// runs the thread's event loop until it completes.
class Percakapan {
public:
    explicit Percakapan(Pekerja& pekerja)
        : pekerja_(pekerja)
        , bus_(QDBusConnection::sessionBus())
    {
        static const bool terdaftar = [] {
            qDBusRegisterMetaType<Rahasia>();
            qDBusRegisterMetaType<QMap<QString, QString>>();
            return true;
        }();
        Q_UNUSED(terdaftar);
        if (!bus_.isConnected())
            throw Galat{pesanGagal(QStringLiteral("bus sesi D-Bus tidak terjangkau"))};
    }

    ~Percakapan()
    {
        // The answer is not waited for: the service drops the session (and its key) either way.
        if (!sesi_.path().isEmpty())
            bus_.send(QDBusMessage::createMethodCall(kLayanan, sesi_.path(), kAntarmukaSesi, QStringLiteral("Close")));
    }

    // Opens an encrypted session; a service that refuses it gets no secret at all.
    void bukaSesi()
    {
        dh_ = std::make_unique<secret_service::SesiDh>();
        const QDBusMessage jawab = panggil(
            kJalurLayanan, kAntarmukaLayanan, QStringLiteral("OpenSession"),
            {QString::fromLatin1(secret_service::kAlgoritmaDh), QVariant::fromValue(QDBusVariant(dh_->kunciPublik()))},
            QStringLiteral("layanan tidak mendukung sesi terenkripsi, dan rahasia tidak dikirim tanpa enkripsi"));
        if (jawab.arguments().size() != 2)
            throw Galat{pesanGagal(QStringLiteral("jawaban sesi tidak dikenal"))};
        sesi_ = jawab.arguments().at(1).value<QDBusObjectPath>();
        const QByteArray publik = jawab.arguments().at(0).value<QDBusVariant>().variant().toByteArray();
        if (!dh_->sepakati(publik))
            throw Galat{pesanGagal(QStringLiteral("kunci sesi dari layanan tidak sah"))};
    }

    // The items of kunci, unlocked (a prompt when the service asks for one).
    QList<QDBusObjectPath> cari(const QString& kunci)
    {
        const QDBusMessage jawab = panggil(kJalurLayanan, kAntarmukaLayanan, QStringLiteral("SearchItems"),
                                           {QVariant::fromValue(atribut(kunci))});
        auto terbuka = daftarObjek(jawab, 0);
        const auto terkunci = daftarObjek(jawab, 1);
        if (!terkunci.isEmpty()) {
            buka(terkunci);
            terbuka += terkunci;
        }
        return terbuka;
    }

    // The default collection, made when there is none, unlocked.
    QDBusObjectPath koleksiBawaan()
    {
        const QDBusMessage alias =
            panggil(kJalurLayanan, kAntarmukaLayanan, QStringLiteral("ReadAlias"), {QStringLiteral("default")});
        auto koleksi = objek(alias, 0);
        if (koleksi.path() == kTanpaObjek) {
            const QVariantMap sifat{
                {QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Login")}};
            const QDBusMessage dibuat = panggil(kJalurLayanan, kAntarmukaLayanan, QStringLiteral("CreateCollection"),
                                                {sifat, QStringLiteral("default")});
            koleksi = objek(dibuat, 0);
            const auto prompt = objek(dibuat, 1);
            if (koleksi.path() == kTanpaObjek && prompt.path() != kTanpaObjek)
                koleksi = jalankanPrompt(prompt, QStringLiteral("pembuatan koleksi bawaan dibatalkan"))
                              .variant()
                              .value<QDBusObjectPath>();
            if (koleksi.path().isEmpty() || koleksi.path() == kTanpaObjek)
                throw Galat{pesanGagal(QStringLiteral("tidak ada koleksi bawaan"))};
        }
        buka({koleksi});
        return koleksi;
    }

    void bacaNilai(const QDBusObjectPath& item, QString& nilai)
    {
        const QDBusMessage jawab =
            panggil(item.path(), kAntarmukaItem, QStringLiteral("GetSecret"), {QVariant::fromValue(sesi_)});
        const QDBusArgument isi =
            jawab.arguments().isEmpty() ? QDBusArgument() : jawab.arguments().at(0).value<QDBusArgument>();
        if (isi.currentSignature() != QLatin1String("(oayays)"))
            throw Galat{pesanGagal(QStringLiteral("jawaban rahasia tidak dikenal"))};
        Rahasia r;
        isi >> r;
        QByteArray polos;
        if (!dh_->dekripsi(r.parameter, r.nilai, polos))
            throw Galat{pesanGagal(QStringLiteral("rahasia dari layanan tidak bisa dibuka"))};
        nilai = QString::fromUtf8(polos);
        rahasia::hapus(polos);
    }

    QDBusObjectPath tulisNilai(const QDBusObjectPath& koleksi, const QString& kunci, const QString& nilai)
    {
        Rahasia r{sesi_, {}, {}, QStringLiteral("text/plain")};
        QByteArray polos = nilai.toUtf8();
        dh_->enkripsi(polos, r.parameter, r.nilai);
        rahasia::hapus(polos);
        const QVariantMap sifat{
            {QStringLiteral("org.freedesktop.Secret.Item.Label"), kNamaLayanan},
            {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(atribut(kunci))}};
        const QDBusMessage jawab = panggil(koleksi.path(), kAntarmukaKoleksi, QStringLiteral("CreateItem"),
                                           {sifat, QVariant::fromValue(r), true});
        auto item = objek(jawab, 0);
        const auto prompt = objek(jawab, 1);
        if (item.path() == kTanpaObjek && prompt.path() != kTanpaObjek)
            item = jalankanPrompt(prompt, QStringLiteral("penyimpanan dibatalkan")).variant().value<QDBusObjectPath>();
        return item;
    }

    void hapusItem(const QDBusObjectPath& item)
    {
        const auto prompt = objek(panggil(item.path(), kAntarmukaItem, QStringLiteral("Delete"), {}), 0);
        if (prompt.path() != kTanpaObjek)
            jalankanPrompt(prompt, QStringLiteral("penghapusan dibatalkan"));
    }

private:
    // A call that blocks this thread; a D-Bus error (or none of the service) becomes a Galat, told as
    // tidakDidukung where the service does not support what was asked.
    QDBusMessage panggil(const QString& jalur, const QString& antarmuka, const QString& metode,
                         const QVariantList& argumen, const QString& tidakDidukung = {})
    {
        if (pekerja_.ditutup.load())
            throw Galat{kPesanBerhenti};
        QDBusMessage pesan = QDBusMessage::createMethodCall(kLayanan, jalur, antarmuka, metode);
        pesan.setArguments(argumen);
        QDBusMessage jawab = bus_.call(pesan, QDBus::Block);
        if (jawab.type() != QDBusMessage::ReplyMessage) {
            const QString rinci = jawab.errorMessage().isEmpty() ? jawab.errorName() : jawab.errorMessage();
            const bool takDidukung = jawab.errorName() == QLatin1String("org.freedesktop.DBus.Error.NotSupported");
            throw Galat{pesanGagal(takDidukung && !tidakDidukung.isEmpty() ? tidakDidukung : rinci)};
        }
        return jawab;
    }

    static QDBusObjectPath objek(const QDBusMessage& jawab, int i)
    {
        if (jawab.arguments().size() <= i)
            throw Galat{pesanGagal(QStringLiteral("jawaban layanan tidak dikenal"))};
        return jawab.arguments().at(i).value<QDBusObjectPath>();
    }

    static QList<QDBusObjectPath> daftarObjek(const QDBusMessage& jawab, int i)
    {
        if (jawab.arguments().size() <= i)
            throw Galat{pesanGagal(QStringLiteral("jawaban layanan tidak dikenal"))};
        return qdbus_cast<QList<QDBusObjectPath>>(jawab.arguments().at(i));
    }

    void buka(const QList<QDBusObjectPath>& daftar)
    {
        const QDBusMessage jawab =
            panggil(kJalurLayanan, kAntarmukaLayanan, QStringLiteral("Unlock"), {QVariant::fromValue(daftar)});
        const auto prompt = objek(jawab, 1);
        if (prompt.path() != kTanpaObjek)
            jalankanPrompt(prompt, QStringLiteral("membuka kunci penyimpanan dibatalkan"));
    }

    // Shows the service's prompt and waits for it; its result, or a Galat when it was dismissed, the store
    // closed or the service went away.
    QDBusVariant jalankanPrompt(const QDBusObjectPath& prompt, const QString& pesanBatal)
    {
        PenungguPrompt penunggu;
        QDBusServiceWatcher pengawas(kLayanan, bus_, QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&pengawas, &QDBusServiceWatcher::serviceUnregistered, &penunggu, &PenungguPrompt::dihentikan);
        QObject::connect(&pekerja_, &Pekerja::berhenti, &penunggu, &PenungguPrompt::dihentikan);
        if (!bus_.connect(kLayanan, prompt.path(), kAntarmukaPrompt, QStringLiteral("Completed"), &penunggu,
                          SLOT(diselesaikan(bool, QDBusVariant))))
            throw Galat{pesanGagal(QStringLiteral("tidak bisa menunggu jawaban layanan"))};
        try {
            panggil(prompt.path(), kAntarmukaPrompt, QStringLiteral("Prompt"), {QString()});
            penunggu.tunggu();
        } catch (...) {
            bus_.disconnect(kLayanan, prompt.path(), kAntarmukaPrompt, QStringLiteral("Completed"), &penunggu,
                            SLOT(diselesaikan(bool, QDBusVariant)));
            throw;
        }
        bus_.disconnect(kLayanan, prompt.path(), kAntarmukaPrompt, QStringLiteral("Completed"), &penunggu,
                        SLOT(diselesaikan(bool, QDBusVariant)));
        if (pekerja_.ditutup.load())
            throw Galat{kPesanBerhenti};
        if (penunggu.dibatalkan)
            throw Galat{pesanGagal(pesanBatal)};
        return penunggu.hasil;
    }

    Pekerja& pekerja_;
    QDBusConnection bus_;
    std::unique_ptr<secret_service::SesiDh> dh_; // made with the session
    QDBusObjectPath sesi_;
};

// The keychain's thread, one for the whole run and stopped when the application ends.
QThread* gUtas = nullptr;

void hentikanUtas()
{
    if (!gUtas)
        return;
    gUtas->quit();
    gUtas->wait();
    delete gUtas;
    gUtas = nullptr;
}

// Made on first use, from the application's thread (where the stores are made).
QThread* utasKeychain()
{
    if (!gUtas) {
        gUtas = new QThread;
        gUtas->setObjectName(QStringLiteral("kasora-keychain"));
        gUtas->start();
        qAddPostRoutine(&hentikanUtas);
    }
    return gUtas;
}

// The calls run on the keychain's thread: the round trips to the service (and a prompt it may show) never wait
// for the window thread, so a read started early runs while the window is made and painted. The caller's
// coroutine resumes on its own thread.
class SecureStoreSecretService final : public SecureStore {
public:
    SecureStoreSecretService()
        : pekerja_(new Pekerja)
    {
        pekerja_->moveToThread(utasKeychain());
    }

    ~SecureStoreSecretService() override
    {
        // Calls not yet started are dropped with the worker (their callers are told the store was closed); one
        // running ends at its next step, a prompt it waits for at once.
        pekerja_->ditutup.store(true);
        QMetaObject::invokeMethod(pekerja_, [p = pekerja_] {
            emit p->berhenti();
            p->deleteLater();
        });
    }

    QCoro::Task<Hasil> baca(QString kunci) override
    {
        return jalankan(
            [kunci](Pekerja& p) {
                Percakapan c(p);
                const auto item = c.cari(kunci);
                if (item.isEmpty())
                    return Hasil{Hasil::Status::TidakAda, {}, {}};
                c.bukaSesi();
                Hasil h{Hasil::Status::Ada, {}, {}};
                c.bacaNilai(item.first(), h.nilai);
                return h;
            },
            [](const QString& pesan) {
                return Hasil{Hasil::Status::Gagal, {}, pesan};
            });
    }

    QCoro::Task<QString> tulis(QString kunci, QString nilai) override
    {
        return jalankan(
            [kunci, nilai](Pekerja& p) {
                Percakapan c(p);
                c.bukaSesi();
                const auto koleksi = c.koleksiBawaan();
                const auto baru = c.tulisNilai(koleksi, kunci, nilai);
                // An older item of the key in another collection would be read in place of the new one.
                for (const auto& item : c.cari(kunci)) {
                    if (item != baru)
                        c.hapusItem(item);
                }
                return QString();
            },
            [](const QString& pesan) { return pesan; });
    }

    QCoro::Task<QString> hapus(QString kunci) override
    {
        return jalankan(
            [kunci](Pekerja& p) {
                // No secret passes, so no session is needed; nothing to delete is not a failure.
                Percakapan c(p);
                for (const auto& item : c.cari(kunci))
                    c.hapusItem(item);
                return QString();
            },
            [](const QString& pesan) { return pesan; });
    }

private:
    // Runs kerja on the keychain's thread and answers what it gave, or gagal(message) for a call that failed or
    // that the store's closing dropped.
    template <class Kerja, class Gagal>
    auto jalankan(Kerja kerja, Gagal gagal) -> QCoro::Task<decltype(kerja(std::declval<Pekerja&>()))>
    {
        using T = decltype(kerja(std::declval<Pekerja&>()));
        // The answer is written on the keychain's thread before the promise finishes, and read here only after
        // the future reports it finished. Only the call holds the promise: dropped unanswered, it is cancelled.
        auto nilai = std::make_shared<T>(gagal(kPesanBerhenti));
        auto janji = std::make_shared<QPromise<void>>();
        janji->start();
        const QFuture<void> selesai = janji->future();
        QMetaObject::invokeMethod(pekerja_, [p = pekerja_, kerja = std::move(kerja), gagal, nilai, janji] {
            try {
                *nilai = kerja(*p);
            } catch (const Galat& g) {
                *nilai = gagal(g.pesan);
            } catch (const std::exception&) {
                *nilai = gagal(pesanGagal(QStringLiteral("kesalahan di dalam klien")));
            }
            janji->finish();
        });
        janji.reset();
        co_await selesai;
        co_return std::move(*nilai);
    }

    Pekerja* pekerja_;
};

} // namespace
} // namespace layanan_rahasia

namespace secure_store {
std::unique_ptr<SecureStore> buatKeychain()
{
    return std::make_unique<layanan_rahasia::SecureStoreSecretService>();
}
} // namespace secure_store

#include "secure_store_secret_service.moc"
