// The session: what is kept in the preferences store and when the watchers are told.
#include "core/session.h"
#include "platform/preferences_store.h"
#include "tunggu.h"

#include <QtTest>

// Drives SessionStore over an in-memory preferences store and checks two things: what a second
// store built on the same preferences reads back, and how often the berubah signal fires. Stores
// are made through the awaited create() or directly by the constructor, and both load what an
// earlier store wrote. Login and clear signal even when repeated, while the role and the page list
// signal only on a real change.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void masukDanBertahan()
    {
        auto prefs = preferences_store::buatMemori();
        auto s = tes::tunggu(SessionStore::create(*prefs));
        QVERIFY(!s->sudahMasuk());
        QSignalSpy spy(s.get(), &SessionStore::berubah);
        // The name goes in with outer spaces and capitals and comes back as staf.keu01, so it is
        // normalised before it is kept and the restarted store sees that form too.
        s->setLoggedIn(QStringLiteral("tok"), QStringLiteral("  Staf.Keu01 "));
        s->setLoggedIn(QStringLiteral("tok"), QStringLiteral("  Staf.Keu01 "));
        QCOMPARE(spy.size(), 2); // always told
        QCOMPARE(s->namaUser(), std::optional<QString>(QStringLiteral("staf.keu01")));
        s->setRole(QStringLiteral("FINANCE"));
        s->setHalaman({QStringLiteral("request"), QStringLiteral("po")});

        // A restart reads all four back.
        auto lagi = tes::tunggu(SessionStore::create(*prefs));
        QVERIFY(lagi->sudahMasuk());
        QCOMPARE(lagi->csrfToken(), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(lagi->namaUser(), std::optional<QString>(QStringLiteral("staf.keu01")));
        QCOMPARE(lagi->role(), std::optional<QString>(QStringLiteral("FINANCE")));
        QCOMPARE(lagi->halaman(), std::optional<QStringList>({QStringLiteral("request"), QStringLiteral("po")}));

        // The first spy is bound to the first store, so the restarted one needs its own.
        QSignalSpy spyLagi(lagi.get(), &SessionStore::berubah);
        lagi->clear();
        lagi->clear();
        QCOMPARE(spyLagi.size(), 2); // always told
        QVERIFY(!lagi->sudahMasuk());
        QCOMPARE(lagi->halaman(), std::nullopt);
        // Clearing has to remove the keys themselves; an empty value left under a key would still
        // be listed here.
        QCOMPARE(prefs->semuaKunci(), QStringList{});
    }

    void halaman_data()
    {
        QTest::addColumn<std::optional<QStringList>>("awal");
        QTest::addColumn<QStringList>("baru");
        QTest::addColumn<bool>("diberitahu");
        const QStringList ab = {QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("sama") << std::optional<QStringList>(ab) << ab << false;
        // Order counts: the same two pages swapped are a change.
        QTest::newRow("urutan lain") << std::optional<QStringList>(ab)
                                     << QStringList{QStringLiteral("b"), QStringLiteral("a")} << true;
        QTest::newRow("tambah satu") << std::optional<QStringList>(ab) << (ab + QStringList{QStringLiteral("c")})
                                     << true;
        // No list yet and an empty list are different states, so going from one to the other is
        // told.
        QTest::newRow("belum ada ke kosong") << std::optional<QStringList>() << QStringList{} << true;
        QTest::newRow("kosong ke kosong") << std::optional<QStringList>(QStringList{}) << QStringList{} << false;
    }
    void halaman()
    {
        QFETCH(std::optional<QStringList>, awal);
        QFETCH(QStringList, baru);
        QFETCH(bool, diberitahu);
        auto prefs = preferences_store::buatMemori();
        SessionStore s(*prefs);
        if (awal)
            s.setHalaman(*awal);
        // Attached after the starting value is set, so the count covers only the second call.
        QSignalSpy spy(&s, &SessionStore::berubah);
        s.setHalaman(baru);
        QCOMPARE(spy.size(), diberitahu ? 1 : 0);
        QCOMPARE(s.halaman(), std::optional<QStringList>(baru));
        // A fresh store on the same preferences shows the list was written as well as held in
        // memory.
        QCOMPARE(SessionStore(*prefs).halaman(), std::optional<QStringList>(baru));
    }

    void role()
    {
        auto prefs = preferences_store::buatMemori();
        SessionStore s(*prefs);
        QSignalSpy spy(&s, &SessionStore::berubah);
        s.setRole(QStringLiteral("STAF"));
        s.setRole(QStringLiteral("STAF"));
        QCOMPARE(spy.size(), 1);
        s.setRole(QStringLiteral("FINANCE"));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(prefs->baca(QStringLiteral("session_role")), std::optional<QString>(QStringLiteral("FINANCE")));
    }

    void halamanTersimpanRusak()
    {
        auto prefs = preferences_store::buatMemori();
        // Both keys are written before the store is built, because the constructor is what reads
        // them.
        prefs->tulis(QStringLiteral("session_halaman"), QStringLiteral("bukan json"));
        prefs->tulis(QStringLiteral("session_csrf_token"), QStringLiteral("tok"));
        SessionStore s(*prefs);
        QVERIFY(s.sudahMasuk());
        // An unreadable page list counts as no list and does not cost the user the login.
        QCOMPARE(s.halaman(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
