// Sign-in and sign-out against the local test server: the body, the remember token, the state.
#include "core/layanan.h"
#include "features/auth/auth_provider.h"
#include "jaringan/persistent_cookie_jar.h"
#include "lingkungan_api.h"
#include "platform/secure_store_memori.h"
#include "tunggu.h"

#include <QtTest>

using Balasan = TestServer::Balasan;

namespace {
// Text that does not parse becomes JSON null instead of stopping the test, so a typo in a reply
// literal shows up later, in the checks on the state.
Json j(std::string_view teks)
{
    return json::parse(teks).value_or(Json(nullptr));
}

// A signed-in client with its services, as main makes them.
struct Fixture {
    // The secure store is the in-memory one, so a test can seed it, make it fail and look at what
    // was written. Layanan gets its address, not a copy.
    Fixture()
    {
        env.isiLayanan(layanan);
        layanan.setSecureStore(&secure);
    }
    AuthController& auth() { return layanan.kontroler<AuthController>(); }
    // Blocks until the sign-in has finished and hands back its result, so the checks that follow a
    // call see the final state.
    bool login(const QString& id, const QString& pw, bool ingat, const QString& kode)
    {
        return tes::tunggu(auth().login(id, pw, ingat, kode));
    }

    // Declaration order matters: members are destroyed in reverse, so layanan goes first, while
    // env and the store it points to still exist.
    LingkunganApi env;
    secure_store::Memori secure;
    Layanan layanan;
};
} // namespace

// Qt Test runs the private slots in the order written. A slot ending in _data is not a test
// itself: it fills the rows for the slot with the same name, which then runs once per row.
class TestAuthController : public QObject {
    Q_OBJECT
private slots:
    void masuk_data()
    {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<bool>("ingat");
        // Compared byte for byte with what the server received, so the order of the keys and the
        // escaping count too. The quotes around 1 in the password have to arrive as \".
        QTest::addColumn<QByteArray>("body");
        // Without a code exactly two keys are sent, even with the remember box ticked.
        const QByteArray awal = "{\"idLogin\":\"Staf.Keu01\",\"password\":\"rahasia \\\"1\\\"\"";
        QTest::newRow("tanpa kode") << QString() << true << awal + "}";
        QTest::newRow("dengan kode") << QStringLiteral("123456") << true
                                     << awal + ",\"kode2fa\":\"123456\",\"ingatPerangkat\":true}";
        // An unticked box is still sent once there is a code: ingatPerangkat is then false, not
        // left out.
        QTest::newRow("kode tanpa ingat")
            << QStringLiteral("123456") << false << awal + ",\"kode2fa\":\"123456\",\"ingatPerangkat\":false}";
    }
    void masuk()
    {
        QFETCH(QString, kode);
        QFETCH(bool, ingat);
        QFETCH(QByteArray, body);
        Fixture f;
        QVERIFY(f.env.siap());
        // Seeded under the lower-case id although the sign-in below types Staf.Keu01. The token is
        // found only if the controller lowers the id before it builds the key.
        f.secure.isi(QStringLiteral("qor_ingat_staf.keu01"), QStringLiteral("token-ingat-lama"));
        f.env.server.setel(QStringLiteral("login"),
                           Balasan::json(j(R"({"ok":true,"csrfToken":"csrf-1","tokenIngat":"token-ingat-baru"})")));
        QList<bool> loading;
        // Notes the loading flag at each change signal. The list must end as true, false: one
        // signal when the attempt starts and one when it ends. An extra signal would fail the
        // comparison as well.
        connect(&f.auth(), &AuthController::berubah, this, [&] { loading.append(f.auth().state().loading); });

        QCOMPARE(f.login(QStringLiteral("Staf.Keu01"), QStringLiteral("rahasia \"1\""), ingat, kode), true);
        const auto p = f.env.server.permintaanAksi(QStringLiteral("login"));
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().isi, body);
        // The stored token goes out as a header, with or without a code and whatever the remember
        // box says; the three rows cover this.
        QCOMPARE(p.first().headerNilai("X-QOR-Ingat"), std::optional<QByteArray>("token-ingat-lama"));
        // One read under one key: the store is not also tried with the id as typed.
        QCOMPARE(f.secure.kunciDibaca(), QStringList{QStringLiteral("qor_ingat_staf.keu01")});
        // The token from the reply replaces the old one under the same key, even in the row where
        // the box is not ticked.
        QCOMPARE(f.secure.nilai(QStringLiteral("qor_ingat_staf.keu01")),
                 std::optional<QString>(QStringLiteral("token-ingat-baru")));
        QCOMPARE(f.env.session->csrfToken(), std::optional<QString>(QStringLiteral("csrf-1")));
        // The session keeps the id in lower case, while the request body above carried it with its
        // capitals.
        QCOMPARE(f.env.session->namaUser(), std::optional<QString>(QStringLiteral("staf.keu01")));
        QCOMPARE(loading, (QList<bool>{true, false}));
        QCOMPARE(f.auth().state().error, std::nullopt);
        QCOMPARE(f.auth().state().perlu2fa, false);
        QCOMPARE(f.auth().state().bisaIngat, false);
    }

    // A stored token is replaced only by a non-empty text in a successful reply. An empty text, a
    // number, a missing key or a failed sign-in all leave "lama" in place.
    void tokenIngat_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("tersimpan");
        QTest::newRow("teks") << QByteArray(R"({"ok":true,"csrfToken":"c","tokenIngat":"baru"})")
                              << QStringLiteral("baru");
        QTest::newRow("kosong") << QByteArray(R"({"ok":true,"csrfToken":"c","tokenIngat":""})")
                                << QStringLiteral("lama");
        QTest::newRow("angka") << QByteArray(R"({"ok":true,"csrfToken":"c","tokenIngat":12345})")
                               << QStringLiteral("lama");
        QTest::newRow("tidak ada") << QByteArray(R"({"ok":true,"csrfToken":"c"})") << QStringLiteral("lama");
        // The token itself is well formed here; ok being false is what keeps it from being stored.
        QTest::newRow("login gagal") << QByteArray(R"({"ok":false,"error":"x","tokenIngat":"baru"})")
                                     << QStringLiteral("lama");
    }
    void tokenIngat()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, tersimpan);
        Fixture f;
        QVERIFY(f.env.siap());
        f.secure.isi(QStringLiteral("qor_ingat_budi"), QStringLiteral("lama"));
        f.env.server.setel(QStringLiteral("login"), Balasan::teks(reply, "application/json"));
        // The result is not checked because one row fails on purpose; what counts is the store
        // afterwards.
        f.login(QStringLiteral("budi"), QStringLiteral("pw"), true, QString());
        QCOMPARE(f.secure.nilai(QStringLiteral("qor_ingat_budi")), std::optional<QString>(tersimpan));
    }

    void penyimpananKredensialGagal()
    {
        Fixture f;
        QVERIFY(f.env.siap());
        f.secure.isi(QStringLiteral("qor_ingat_budi"), QStringLiteral("lama"));
        // Switched on after seeding, so there is a token that could have been sent and the missing
        // header below proves the read failed.
        f.secure.setGagal(true);
        f.env.server.setel(QStringLiteral("login"),
                           Balasan::json(j(R"({"ok":true,"csrfToken":"c","tokenIngat":"baru"})")));
        // A store that cannot be read counts as no token, and one that cannot be written never stops sign-in.
        QCOMPARE(f.login(QStringLiteral("budi"), QStringLiteral("pw"), false, QString()), true);
        QCOMPARE(f.env.server.permintaan().first().adaHeader("X-QOR-Ingat"), false);
        QVERIFY(f.env.session->sudahMasuk());
        // The old value is still there: the new token from the reply was not stored, yet the
        // sign-in above returned true.
        f.secure.setGagal(false);
        QCOMPARE(f.secure.nilai(QStringLiteral("qor_ingat_budi")), std::optional<QString>(QStringLiteral("lama")));
    }

    // The rows with perlu2faAwal start from a state in which the server has already asked for a
    // code. They show what is carried over from that state and what is taken anew from each reply.
    void gagal_data()
    {
        QTest::addColumn<bool>("perlu2faAwal");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QByteArray>("reply"); // empty: the server is down
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("perlu2fa");
        QTest::addColumn<bool>("bisaIngat");
        QTest::newRow("minta kode") << false << QString()
                                    << QByteArray(
                                           R"({"ok":false,"perlu2fa":true,"bisaIngat":true,"error":"Masukkan kode"})")
                                    << QStringLiteral("Masukkan kode") << true << true;
        // The reply does not mention perlu2fa, but a code was sent and had been asked for, so the
        // request for it stays. bisaIngat is not carried over: it was true before and falls to
        // false because this reply lacks it.
        QTest::newRow("kode salah tetap minta kode")
            << true << QStringLiteral("000000") << QByteArray(R"({"ok":false,"error":"Kode salah"})")
            << QStringLiteral("Kode salah") << true << false;
        QTest::newRow("kode salah dengan bisaIngat")
            << true << QStringLiteral("000000") << QByteArray(R"({"ok":false,"error":"Kode salah","bisaIngat":true})")
            << QStringLiteral("Kode salah") << true << true;
        // Same starting state, but no code is sent. The failure then counts as a plain one and
        // perlu2fa goes back to false.
        QTest::newRow("tanpa kode tidak diminta")
            << true << QString() << QByteArray(R"({"ok":false,"error":"Password salah"})")
            << QStringLiteral("Password salah") << false << false;
        QTest::newRow("tanpa error") << false << QString() << QByteArray(R"({"ok":false})")
                                     << QStringLiteral("Gagal login") << false << false;
        QTest::newRow("bukan objek") << false << QString() << QByteArray("[]")
                                     << QStringLiteral("Respons server tidak dikenal") << false << false;
        QTest::newRow("server mati") << false << QString() << QByteArray()
                                     << QStringLiteral("Tidak bisa terhubung ke server, cek koneksi internet") << false
                                     << false;
        // An ok reply with an empty csrfToken is treated as a failure: login returns false and the
        // session stays signed out.
        QTest::newRow("tanpa token sesi")
            << false << QString() << QByteArray(R"({"ok":true,"csrfToken":""})")
            << QStringLiteral("Login berhasil tapi server tidak mengirim token sesi. Hubungi Admin.") << false << false;
    }
    void gagal()
    {
        QFETCH(bool, perlu2faAwal);
        QFETCH(QString, kode);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        QFETCH(bool, perlu2fa);
        QFETCH(bool, bisaIngat);
        Fixture f;
        QVERIFY(f.env.siap());
        if (perlu2faAwal) {
            // A queued reply is used up by one request, so it answers this first attempt, and the
            // reply set further down answers the second.
            f.env.server.antrekan(QStringLiteral("login"),
                                  Balasan::json(j(R"({"ok":false,"perlu2fa":true,"bisaIngat":true,"error":"Kode?"})")));
            f.login(QStringLiteral("budi"), QStringLiteral("pw"), false, QString());
            QCOMPARE(f.auth().state().perlu2fa, true);
        }
        // Stopped only now, because the first attempt of a two-step row would need a running
        // server.
        if (reply.isEmpty())
            f.env.server.hentikan();
        else
            f.env.server.setel(QStringLiteral("login"), Balasan::teks(reply, "application/json"));

        QCOMPARE(f.login(QStringLiteral("budi"), QStringLiteral("pw"), true, kode), false);
        const LoginState& s = f.auth().state();
        QCOMPARE(s.error, std::optional<QString>(error));
        QCOMPARE(s.loading, false);
        QCOMPARE(s.perlu2fa, perlu2fa);
        QCOMPARE(s.bisaIngat, bisaIngat);
        // Holds for all rows, also for the one whose reply said ok.
        QCOMPARE(f.env.session->sudahMasuk(), false);
    }

    void keluar_data()
    {
        QTest::addColumn<bool>("serverHidup");
        QTest::newRow("server menjawab") << true;
        QTest::newRow("tanpa koneksi") << false;
    }
    void keluar()
    {
        QFETCH(bool, serverHidup);
        Fixture f;
        QVERIFY(f.env.siap());
        // The cookie gives the jar something to hold, so that its being empty after the sign-out
        // means something.
        f.env.server.setel(QStringLiteral("login"), Balasan::json(j(R"({"ok":true,"csrfToken":"c","tokenIngat":"t"})"))
                                                        .denganCookie("sesi=abc; Path=/; HttpOnly"));
        f.env.server.setel(QStringLiteral("daftar-request"), Balasan::json(j(R"({"ok":true,"data":[]})")));
        f.env.server.setel(QStringLiteral("logout"), Balasan::json(j(R"({"ok":true})")));
        QVERIFY(f.login(QStringLiteral("budi"), QStringLiteral("pw"), false, QString()));
        tes::tunggu(f.env.api->post(QStringLiteral("daftar-request")));
        // Makes sure the list reply really was cached, exactly once. Without this check the empty
        // cache after the sign-out would prove nothing.
        QCOMPARE(f.env.prefs->semuaKunci().filter(QStringLiteral("cache_")).size(), 1);
        // The server goes down after the sign-in and the cached reply, so just the sign-out itself
        // meets the lost connection.
        if (!serverHidup)
            f.env.server.hentikan();
        // Created after the sign-in, so its signals are not counted and the one expected below
        // comes from the sign-out.
        QSignalSpy sesi(f.env.session.get(), &SessionStore::berubah);

        tes::tunggu(f.auth().logout());
        if (serverHidup) {
            const auto p = f.env.server.permintaanAksi(QStringLiteral("logout"));
            QCOMPARE(p.size(), 1);
            QCOMPARE(p.first().isi, QByteArray("{}"));
            // The cookie still has to go with the logout request, so the jar may be emptied only
            // after that request was built.
            QCOMPARE(p.first().headerNilai("Cookie"), std::optional<QByteArray>("sesi=abc"));
        }
        // From here on both rows expect the same: the local sign-out is completed even when the
        // server cannot be reached.
        QCOMPARE(f.env.session->sudahMasuk(), false);
        QCOMPARE(sesi.size(), 1);
        QCOMPARE(f.env.prefs->semuaKunci().filter(QStringLiteral("cache_")), QStringList{});
        QVERIFY(f.env.api->cookieJar().semua().isEmpty());
        // The remember token stays.
        QCOMPARE(f.secure.nilai(QStringLiteral("qor_ingat_budi")), std::optional<QString>(QStringLiteral("t")));
    }

    void salin()
    {
        LoginState a;
        a.perlu2fa = true;
        a.bisaIngat = true;
        // The two arguments left out keep their values: perlu2fa and bisaIngat stay true in the
        // copy.
        const LoginState b = a.salin(QStringLiteral("x"), true);
        QCOMPARE(b.error, std::optional<QString>(QStringLiteral("x")));
        QCOMPARE(b.loading, true);
        QCOMPARE(b.perlu2fa, true);
        QCOMPARE(b.bisaIngat, true);
        // nullopt means two things here. As the first argument it clears the error, so "x" is
        // gone; as the last it means "leave as is", so bisaIngat stays true. A plain false in
        // third place does change perlu2fa.
        const LoginState c = b.salin(std::nullopt, false, false, std::nullopt);
        QCOMPARE(c.error, std::nullopt);
        QCOMPARE(c.perlu2fa, false);
        QCOMPARE(c.bisaIngat, true);
    }
};

QTEST_MAIN(TestAuthController)
#include "test_auth_controller.moc"
