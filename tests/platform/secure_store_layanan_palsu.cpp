// The secure store against a Secret Service of the test's own on a private D-Bus session
// (platform_secure_store_layanan_palsu runs it in one): the answers gnome-keyring in the test session never gives.
// A service that refuses the encrypted session gets no secret and is never asked for a plain one, a dismissed
// unlock or collection prompt is a failure, a completed one lets the call go on, and a secret the service sends
// under the agreed key reads back.
#include "platform/secret_service_dh.h"
#include "platform/secure_store.h"
#include "tunggu.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtTest>

using Status = SecureStore::Hasil::Status;
// QTest's addColumn and QFETCH carry the expected status inside a QVariant, so the enum is
// declared as a metatype before the data table below uses it.
Q_DECLARE_METATYPE(Status)

namespace {

// This names the connection inside the process and is not claimed on the bus. connectToBus with
// the same name hands back the connection already open under it.
const QString kNamaBus = QStringLiteral("kasora-layanan-palsu");
const QString kItem = QStringLiteral("/org/freedesktop/secrets/collection/palsu/1");
const QString kKoleksi = QStringLiteral("/org/freedesktop/secrets/collection/palsu");
const QString kPrompt = QStringLiteral("/org/freedesktop/secrets/prompt/1");
const QString kSesi = QStringLiteral("/org/freedesktop/secrets/session/1");

// How the service answers, and what it was asked.
struct Skenario {
    bool tolakDh = false;
    // Stays set after a prompt completes: nothing here clears it, so a second SearchItems would
    // again list the item as locked.
    bool terkunci = false;
    bool tanpaKoleksi = false;
    bool promptDibatalkan = false;
    bool promptDiam = false; // the prompt never completes
    // Null means there is no item. An empty but non-null value still counts as one, because
    // SearchItems tests isNull.
    QByteArray nilai;
    QStringList algoritma;
    int promptDitampilkan = 0;
    // Made by OpenSession and used by GetSecret, so a session must be open before a secret is
    // asked for. A later OpenSession replaces it.
    std::unique_ptr<secret_service::SesiDh> dh;
};

} // namespace

// One object serves both unlocking and creating a collection. Whoever hands out its path first
// stores in hasil what the prompt will deliver.
class PromptPalsu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Prompt")
public:
    PromptPalsu(Skenario& s, QDBusConnection bus)
        : s_(s)
        , bus_(bus)
    {
    }
    QDBusVariant hasil;

public slots:
    // The call is counted before promptDiam is looked at, so a test can wait for a prompt that was
    // shown and will never complete.
    void Prompt(const QString& jendela)
    {
        Q_UNUSED(jendela);
        ++s_.promptDitampilkan;
        if (s_.promptDiam)
            return;
        // The signal waits for the next turn of the event loop, so the reply to Prompt goes out
        // before Completed. With this as context, the timer does nothing once the object is gone.
        QTimer::singleShot(0, this, [this] {
            QDBusMessage sinyal = QDBusMessage::createSignal(kPrompt, QStringLiteral("org.freedesktop.Secret.Prompt"),
                                                             QStringLiteral("Completed"));
            // The dismissed flag comes first, then the result as a variant. The result is sent
            // even when dismissed: a cancelled unlock sends true together with the item's path, so
            // a caller has to go by the flag.
            sinyal << s_.promptDibatalkan << QVariant::fromValue(hasil);
            bus_.send(sinyal);
        });
    }

private:
    Skenario& s_;
    QDBusConnection bus_;
};

class ItemPalsu : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Item")
public:
    explicit ItemPalsu(Skenario& s)
        : s_(s)
    {
    }

public slots:
    void GetSecret(const QDBusObjectPath& sesi)
    {
        // Without this QtDBus would answer the void slot with an empty reply of its own when it
        // returns. The real reply is sent by hand below.
        setDelayedReply(true);
        QByteArray iv, sandi;
        s_.dh->enkripsi(s_.nilai, iv, sandi);
        QDBusArgument rahasia;
        // The order of the fields is the wire format of a Secret: session path, IV, encrypted
        // value, content type. All four must sit inside one structure.
        rahasia.beginStructure();
        rahasia << sesi << iv << sandi << QStringLiteral("text/plain");
        rahasia.endStructure();
        QDBusMessage jawab = message().createReply();
        jawab << QVariant::fromValue(rahasia);
        connection().send(jawab);
    }

private:
    Skenario& s_;
};

// For an exported slot QtDBus sends the return value first and then the non-const reference
// parameters in order, so the signatures below fix the layout of the replies. message() and
// sendErrorReply() work only while a call is being handled.
class LayananPalsu : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Service")
public:
    LayananPalsu(Skenario& s, PromptPalsu& prompt)
        : s_(s)
        , prompt_(prompt)
    {
    }

public slots:
    QDBusVariant OpenSession(const QString& algoritma, const QDBusVariant& masukan, QDBusObjectPath& sesi)
    {
        // Logged before the refusal, so a refused attempt is in the list too. The refused rows
        // rely on this to see exactly one try.
        s_.algoritma << algoritma;
        if (s_.tolakDh || algoritma != QLatin1String(secret_service::kAlgoritmaDh)) {
            // Once the error reply is sent, the empty value returned below is not sent as a second
            // answer.
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("algorithm not supported"));
            return {};
        }
        s_.dh = std::make_unique<secret_service::SesiDh>();
        // The caller's public key arrives as the variant's bytes. The shared key has to be agreed
        // here, since GetSecret encrypts with this same object.
        if (!s_.dh->sepakati(masukan.variant().toByteArray())) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("bad key"));
            return {};
        }
        sesi = QDBusObjectPath(kSesi);
        return QDBusVariant(s_.dh->kunciPublik());
    }

    // Unlocked items are the return value, locked ones the out parameter. The attributes are
    // ignored, so whatever key the store looks for finds the single item.
    QList<QDBusObjectPath> SearchItems(const QMap<QString, QString>& atribut, QList<QDBusObjectPath>& terkunci)
    {
        Q_UNUSED(atribut);
        if (s_.nilai.isNull())
            return {};
        if (s_.terkunci) {
            terkunci = {QDBusObjectPath(kItem)};
            return {};
        }
        return {QDBusObjectPath(kItem)};
    }

    // The path "/" means no prompt is needed and the objects are usable now. When locked, the list
    // comes back empty and the objects arrive later as the prompt's result.
    QList<QDBusObjectPath> Unlock(const QList<QDBusObjectPath>& objek, QDBusObjectPath& prompt)
    {
        if (!s_.terkunci) {
            prompt = QDBusObjectPath(QStringLiteral("/"));
            return objek;
        }
        prompt_.hasil = QDBusVariant(QVariant::fromValue(objek));
        prompt = QDBusObjectPath(kPrompt);
        return {};
    }

    QDBusObjectPath ReadAlias(const QString& nama)
    {
        Q_UNUSED(nama);
        return QDBusObjectPath(s_.tanpaKoleksi ? QStringLiteral("/") : kKoleksi);
    }

    // Works like a locked Unlock: "/" says the collection does not exist yet, and its path is
    // delivered by Completed.
    QDBusObjectPath CreateCollection(const QVariantMap& sifat, const QString& alias, QDBusObjectPath& prompt)
    {
        Q_UNUSED(sifat);
        Q_UNUSED(alias);
        prompt_.hasil = QDBusVariant(QVariant::fromValue(QDBusObjectPath(kKoleksi)));
        prompt = QDBusObjectPath(kPrompt);
        return QDBusObjectPath(QStringLiteral("/"));
    }

private:
    Skenario& s_;
    PromptPalsu& prompt_;
};

// The service's objects on a connection of their own under the service's name, for one test.
struct Terpasang {
    explicit Terpasang(Skenario& s)
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kNamaBus))
        , prompt(s, bus)
        , item(s)
        , layanan(s, prompt)
    {
        // SearchItems takes this map, and QtDBus can deliver the call only once the type is
        // registered.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        // The chain stops at the first failure. The service name is claimed last, so the objects
        // are already in place when a caller can find the service.
        siap =
            bus.isConnected() &&
            bus.registerObject(QStringLiteral("/org/freedesktop/secrets"), &layanan, QDBusConnection::ExportAllSlots) &&
            bus.registerObject(kItem, &item, QDBusConnection::ExportAllSlots) &&
            bus.registerObject(kPrompt, &prompt, QDBusConnection::ExportAllSlots) &&
            bus.registerService(QStringLiteral("org.freedesktop.secrets"));
    }
    // The name goes first, so no new call is routed here while the objects are taken down. The
    // connection itself lasts until the member bus and the prompt's copy are destroyed.
    ~Terpasang()
    {
        bus.unregisterService(QStringLiteral("org.freedesktop.secrets"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/secrets"));
        bus.unregisterObject(kItem);
        bus.unregisterObject(kPrompt);
        QDBusConnection::disconnectFromBus(kNamaBus);
    }

    // Declared before prompt, and prompt before layanan, because members are built in this order
    // and each is passed to a later one.
    QDBusConnection bus;
    PromptPalsu prompt;
    ItemPalsu item;
    LayananPalsu layanan;
    bool siap = false;
};

class TestSecureStoreLayananPalsu : public QObject {
    Q_OBJECT
private slots:
    // Runs before the tests and their rows. They claim org.freedesktop.secrets, a name that a real
    // keyring may hold on a desktop's session bus.
    void init()
    {
        if (!qEnvironmentVariableIsSet("KASORA_BUS_SENDIRI"))
            QSKIP("tanpa bus D-Bus sendiri: platform_secure_store_layanan_palsu_bus menjalankannya");
    }

    void jawabanLayanan_data()
    {
        QTest::addColumn<bool>("tolakDh");
        QTest::addColumn<bool>("terkunci");
        QTest::addColumn<bool>("tanpaKoleksi");
        QTest::addColumn<bool>("promptDibatalkan");
        QTest::addColumn<bool>("menulis");
        QTest::addColumn<Status>("status");
        // How many times Prompt must have been called, not whether it succeeded: the dismissed
        // unlock and the allowed one both expect 1.
        QTest::addColumn<int>("prompt");
        QTest::newRow("sesi terenkripsi ditolak, membaca")
            << true << false << false << false << false << Status::Gagal << 0;
        QTest::newRow("sesi terenkripsi ditolak, menulis")
            << true << false << false << false << true << Status::Gagal << 0;
        QTest::newRow("buka kunci dibatalkan") << false << true << false << true << false << Status::Gagal << 1;
        QTest::newRow("buka kunci diizinkan") << false << true << false << false << false << Status::Ada << 1;
        // The item is not locked in this row, so the one prompt expected can come only from
        // CreateCollection.
        QTest::newRow("tanpa koleksi bawaan, pembuatan dibatalkan")
            << false << false << true << true << true << Status::Gagal << 1;
        QTest::newRow("terbuka, membaca") << false << false << false << false << false << Status::Ada << 0;
    }

    void jawabanLayanan()
    {
        QFETCH(bool, tolakDh);
        QFETCH(bool, terkunci);
        QFETCH(bool, tanpaKoleksi);
        QFETCH(bool, promptDibatalkan);
        QFETCH(bool, menulis);
        QFETCH(Status, status);
        QFETCH(int, prompt);
        qDBusRegisterMetaType<QMap<QString, QString>>();
        Skenario s;
        s.tolakDh = tolakDh;
        s.terkunci = terkunci;
        s.tanpaKoleksi = tanpaKoleksi;
        s.promptDibatalkan = promptDibatalkan;
        s.nilai = QStringLiteral("rahasia \u00fc dari layanan").toUtf8();
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kNamaBus);
        QVERIFY(bus.isConnected());
        PromptPalsu promptPalsu(s, bus);
        ItemPalsu item(s);
        LayananPalsu layanan(s, promptPalsu);
        QVERIFY(
            bus.registerObject(QStringLiteral("/org/freedesktop/secrets"), &layanan, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerObject(kItem, &item, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerObject(kPrompt, &promptPalsu, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.secrets")));

        auto store = secure_store::buatKeychain();
        const QString kunci = QStringLiteral("uji_layanan_palsu");
        if (menulis) {
            const QString pesan = tes::tunggu(store->tulis(kunci, QStringLiteral("jangan terkirim")));
            // tulis reports success as an empty text. Both writing rows expect Gagal, so a message
            // must be there.
            QCOMPARE(pesan.isEmpty(), status != Status::Gagal);
            if (tolakDh)
                QVERIFY2(pesan.contains(QStringLiteral("sesi terenkripsi")), qPrintable(pesan));
            // The error text must not carry the value that was to be stored.
            QVERIFY(!pesan.contains(QStringLiteral("jangan terkirim")));
        } else {
            const auto hasil = tes::tunggu(store->baca(kunci));
            QCOMPARE(hasil.status, status);
            if (status == Status::Ada)
                QCOMPARE(hasil.nilai, QString::fromUtf8(s.nilai));
            else
                QVERIFY(!hasil.pesan.isEmpty());
            if (tolakDh)
                QVERIFY2(hasil.pesan.contains(QStringLiteral("sesi terenkripsi")), qPrintable(hasil.pesan));
        }
        QCOMPARE(s.promptDitampilkan, prompt);
        // Never anything but the encrypted session, and a refusal is not followed by another try.
        for (const QString& a : std::as_const(s.algoritma))
            QCOMPARE(a, QString::fromLatin1(secret_service::kAlgoritmaDh));
        if (tolakDh)
            QCOMPARE(s.algoritma.size(), 1);
    }

    // A store closed while the service's prompt is still open answers the waiting read at once.
    void ditutupSaatPromptTerbuka()
    {
        Skenario s;
        s.terkunci = true;
        s.promptDiam = true;
        s.nilai = QByteArray("tidak pernah dibaca");
        Terpasang terpasang(s);
        QVERIFY(terpasang.siap);
        auto store = secure_store::buatKeychain();
        auto tugas = store->baca(QStringLiteral("uji_ditutup"));
        // Closing the store before the prompt is asked for would test another path. The count
        // reaching 1 shows the read has got as far as the prompt.
        QTRY_COMPARE(s.promptDitampilkan, 1);
        store.reset();
        // The service will never send Completed, so an answer within five seconds has to come from
        // closing the store.
        const auto hasil = tes::tunggu(std::move(tugas), std::chrono::seconds(5));
        QCOMPARE(hasil.status, Status::Gagal);
        QCOMPARE(hasil.pesan, QStringLiteral("Penyimpanan kredensial sudah ditutup"));
    }
};

QTEST_GUILESS_MAIN(TestSecureStoreLayananPalsu)
#include "secure_store_layanan_palsu.moc"
