// The preferences store: SQLite file and in-memory store behave alike; the file is private.
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "rumah_sementara.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <sqlite3.h>

using Pembuat = std::function<std::unique_ptr<PreferencesStore>(const QString& path)>;
// Makes the factory type known to Qt's meta-type system, through which QTest stores it as a data
// column and QFETCH hands it back, so one test body can run against either store.
Q_DECLARE_METATYPE(Pembuat)

class TestPreferencesStore : public QObject {
    Q_OBJECT

    static QStringList kunciContoh()
    {
        // The keys are near misses around the prefix "cache_": the prefix itself, one shorter than
        // it, one in capitals, two with another character where "_" stands, and one with a
        // non-ASCII letter after it. A delete done with a plain SQL pattern would take too many,
        // since LIKE reads "_" and "%" as wildcards and ignores ASCII case by default.
        return {QStringLiteral("cache_a"), QStringLiteral("cacheXa"),     QStringLiteral("cache%a"),
                QStringLiteral("cache_"),  QStringLiteral("cach"),        QStringLiteral("session_x"),
                QStringLiteral("CACHE_b"), QStringLiteral("cache_\u00e9")};
    }

    static void tambahJenis()
    {
        QTest::addColumn<Pembuat>("buat");
        QTest::newRow("sqlite") << Pembuat([](const QString& p) { return preferences_store::bukaSqlite(p); });
        // The in-memory store has no file, so its factory ignores the path.
        QTest::newRow("memori") << Pembuat([](const QString&) { return preferences_store::buatMemori(); });
    }

private slots:
    void bacaTulisHapus_data() { tambahJenis(); }
    void bacaTulisHapus()
    {
        QFETCH(Pembuat, buat);
        // Declared ahead of the store, so it outlives it: locals are destroyed in reverse order.
        RumahSementara rumah;
        auto s = buat(preferences_store::pathBawaan());
        QCOMPARE(s->baca(QStringLiteral("a")), std::nullopt);
        // Keys and values of any content, including quotes, pattern characters and non-ASCII text.
        const QString kunci = QStringLiteral("cache_budi'; DROP TABLE preferensi;--_%\u00e9\U0001F600");
        const QString nilai = QStringLiteral("{\"ok\":true,\"teks\":\"Rp1.500 \u2013 \u00fc\"}");
        s->tulis(kunci, nilai);
        s->tulis(QStringLiteral("kosong"), QString());
        QCOMPARE(s->baca(kunci), std::optional<QString>(nilai));
        // An entry with an empty value is still an entry. A null and an empty QString compare
        // equal, so either may come back, but std::nullopt would fail here.
        QCOMPARE(s->baca(QStringLiteral("kosong")), std::optional<QString>(QString()));
        s->tulis(kunci, QStringLiteral("baru"));
        QCOMPARE(s->baca(kunci), std::optional<QString>(QStringLiteral("baru")));
        QStringList semua = s->semuaKunci();
        // No order is expected of semuaKunci, so the list is sorted first. It must name the
        // overwritten key once: two entries after three writes.
        semua.sort();
        QCOMPARE(semua, (QStringList{kunci, QStringLiteral("kosong")}));
        s->hapus(kunci);
        QCOMPARE(s->baca(kunci), std::nullopt);
        QCOMPARE(s->semuaKunci(), QStringList{QStringLiteral("kosong")});
    }

    void hapusBerawalan_data()
    {
        QTest::addColumn<Pembuat>("buat");
        QTest::addColumn<QString>("awalan");
        QTest::addColumn<QStringList>("sisa");
        const Pembuat sqlite = [](const QString& p) {
            return preferences_store::bukaSqlite(p);
        };
        const Pembuat memori = [](const QString&) {
            return preferences_store::buatMemori();
        };
        QStringList semua = kunciContoh();
        semua.sort();
        // The names are char pointers because addRow formats them with "%s". Both stores get the
        // same four rows and so are held to the same matching rule.
        for (const auto& [nama, b] : {std::pair{"sqlite", sqlite}, std::pair{"memori", memori}}) {
            // "_" is no wildcard: "cacheXa" stays.
            QTest::addRow("%s garis bawah", nama)
                << b << QStringLiteral("cache_")
                << QStringList{QStringLiteral("CACHE_b"), QStringLiteral("cach"), QStringLiteral("cache%a"),
                               QStringLiteral("cacheXa"), QStringLiteral("session_x")};
            // "%" is no wildcard either.
            QTest::addRow("%s persen", nama)
                << b << QStringLiteral("cache%")
                << QStringList{QStringLiteral("CACHE_b"),  QStringLiteral("cach"),         QStringLiteral("cache_"),
                               QStringLiteral("cache_a"),  QStringLiteral("cache_\u00e9"), QStringLiteral("cacheXa"),
                               QStringLiteral("session_x")};
            // An empty prefix matches the start of any string, so the eight sample keys all go.
            QTest::addRow("%s kosong menghapus semua", nama) << b << QString() << QStringList{};
            QTest::addRow("%s tidak ada yang cocok", nama) << b << QStringLiteral("zzz") << semua;
        }
    }
    void hapusBerawalan()
    {
        QFETCH(Pembuat, buat);
        QFETCH(QString, awalan);
        QFETCH(QStringList, sisa);
        RumahSementara rumah;
        auto s = buat(preferences_store::pathBawaan());
        for (const QString& k : kunciContoh())
            s->tulis(k, QStringLiteral("1"));
        s->hapusBerawalan(awalan);
        QStringList kunci = s->semuaKunci();
        kunci.sort();
        // Both lists go through the same sort, so the order in which the table names the survivors
        // does not matter.
        sisa.sort();
        QCOMPARE(kunci, sisa);
    }

    void sqliteBertahanDanPribadi()
    {
        RumahSementara rumah;
        const QString path = preferences_store::pathBawaan();
        {
            // The inner scope closes the first store before the file is opened again, so the token
            // read below has to come from disk.
            auto s = preferences_store::bukaSqlite(path);
            s->tulis(QStringLiteral("session_csrf_token"), QStringLiteral("t"));
        }
        QCOMPARE(tes::modus(path), 0600);
        QCOMPARE(tes::modus(QFileInfo(path).absolutePath()), 0700);
        auto s = preferences_store::bukaSqlite(path);
        QCOMPARE(s->baca(QStringLiteral("session_csrf_token")), std::optional<QString>(QStringLiteral("t")));
        // Written in WAL mode: the log lives beside the file, with the same private mode.
        s->tulis(QStringLiteral("x"), QStringLiteral("y"));
        // Checked while the store is open, because SQLite normally deletes the log when the last
        // connection closes.
        QCOMPARE(tes::modus(path + QStringLiteral("-wal")), 0600);
    }

    // A file written with the earlier layout (a table without rowid) keeps every entry.
    void sqliteLamaDipindahkan()
    {
        RumahSementara rumah;
        const QString path = preferences_store::pathBawaan();
        // SQLite creates a missing file but not a missing folder, so the folder must exist before
        // the raw sqlite3_open below.
        QVERIFY(folders::buatPribadi(QFileInfo(path).absolutePath()));
        // 5000 characters do not fit in one page of SQLite's default 4096 bytes, so a value spread
        // over several pages has to survive the move too.
        const QString besar(5000, QLatin1Char('x'));
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            const QByteArray isi = "CREATE TABLE preferensi (kunci TEXT PRIMARY KEY NOT NULL, nilai TEXT NOT NULL) "
                                   "WITHOUT ROWID; INSERT INTO preferensi VALUES ('session_x', 'a'), ('cache_y', '" +
                                   besar.toUtf8() + "');";
            QCOMPARE(sqlite3_exec(db, isi.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // The first pass opens the old layout, the second a file that was already opened once by
        // the store. Each pass writes "b0" or "b1" over the entry to show that the table can be
        // written, then puts "a" back so that the next pass finds what it expects.
        for (int buka = 0; buka < 2; ++buka) {
            auto s = preferences_store::bukaSqlite(path);
            QCOMPARE(s->baca(QStringLiteral("session_x")), std::optional<QString>(QStringLiteral("a")));
            QCOMPARE(s->baca(QStringLiteral("cache_y")), std::optional<QString>(besar));
            s->tulis(QStringLiteral("session_x"), QStringLiteral("b%1").arg(buka));
            QCOMPARE(s->baca(QStringLiteral("session_x")), std::optional<QString>(QStringLiteral("b%1").arg(buka)));
            s->tulis(QStringLiteral("session_x"), QStringLiteral("a"));
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // A table made WITHOUT ROWID has no rowid column, so this statement does not even prepare
        // on the old layout. SQLITE_OK therefore shows that the table was rebuilt, and a count of
        // 2 that no row was lost or doubled.
        const int rc = sqlite3_prepare_v2(db, "SELECT count(rowid) FROM preferensi", -1, &stmt, nullptr);
        const bool adaBaris = rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
        const int jumlah = adaBaris ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        // Compared after the statement and the connection are released, because a failing QCOMPARE
        // returns from the function at once.
        QCOMPARE(rc, SQLITE_OK);
        QCOMPARE(jumlah, 2);
    }

    // A file a first start left empty (it ended before laying it out) is laid out as a new one: in WAL mode, and
    // what is written afterwards is there when it is opened again.
    void sqliteFileKosongDisiapkan()
    {
        RumahSementara rumah;
        const QString path = preferences_store::pathBawaan();
        QVERIFY(folders::buatPribadi(QFileInfo(path).absolutePath()));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(QFileInfo(path).size(), 0);
        // The store is a temporary destroyed at the end of this statement, so the next line opens
        // a file that has been closed.
        preferences_store::bukaSqlite(path)->tulis(QStringLiteral("session_x"), QStringLiteral("a"));
        QCOMPARE(preferences_store::bukaSqlite(path)->baca(QStringLiteral("session_x")),
                 std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(tes::modus(path), 0600);

        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // WAL mode is recorded in the database file itself, so this plain connection reports the
        // mode the store left behind.
        const bool adaBaris = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
                              sqlite3_step(stmt) == SQLITE_ROW;
        // Copied into a QString now, since sqlite3_finalize frees the text it points to.
        const QString modus =
            adaBaris ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) : QString();
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        QCOMPARE(modus, QStringLiteral("wal"));
    }

    void sqliteFileRusakGagalDibuka()
    {
        RumahSementara rumah;
        const QString path = preferences_store::pathBawaan();
        QVERIFY(folders::buatPribadi(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        // Without this close the bytes could still sit in QFile's buffer, and the store would meet
        // an empty file, which it accepts as a new one.
        f.close();
        // sqlite3_open alone does not read the content, so the damage shows at the first real
        // access; bukaSqlite has to report it by throwing.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, preferences_store::bukaSqlite(path));
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "test_preferences_store.moc"
