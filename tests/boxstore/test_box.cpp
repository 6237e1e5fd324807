// The engine and its index: key order, writes and their undo, compaction timing, box lookup.
#include "box_test_util.h"

#include "boxstore/keystore.h"
#include "boxstore/storage_backend_vm.h"

#include <QTemporaryDir>
#include <QtTest>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

using namespace kopa;
namespace fs = std::filesystem;

namespace {

// An integer key and the text key with the same digits give the same string, so the tests that
// compare through this must not use both.
std::string describe(const BoxKey& key)
{
    return key.isInt() ? std::to_string(key.asInt()) : key.asText();
}

std::shared_ptr<Frame> valueFrame(const BoxKey& key, int value)
{
    return std::make_shared<Frame>(Frame::withValue(key, value));
}

std::shared_ptr<Frame> deletionFrame(const BoxKey& key)
{
    return std::make_shared<Frame>(Frame::deletion(key));
}

// Turns a thrown exception into its text so that a test can compare it. When f returns normally
// the result is "no error", which makes a missing exception show up as an ordinary mismatch.
QString errorText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("no error");
}

} // namespace

// Qt Test runs init before each test function and data row and cleanup after it, so each one works
// on an empty directory with its own store and cannot see boxes left by another.
class TestBox : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    fs::path home;
    std::unique_ptr<KopaImpl> store;

    // Within one test, repeated calls with the default name reach the same box. The cipher comes
    // from the same helper each time, which a reopened box needs to read what was written earlier.
    std::shared_ptr<BoxImpl> open(const std::string& name = "antrean_offline")
    {
        return store->openBox(name, boxtest::cipher());
    }

    // Has to follow the default name in open(), because the size checks read this file directly
    // from disk.
    fs::path boxFile() const { return home / "antrean_offline.kopa"; }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        home = boxtest::toPath(dir->path());
        store = std::make_unique<KopaImpl>();
        store->init(home);
    }

    // The store goes first, so that the directory is not removed while the store still exists.
    void cleanup()
    {
        store.reset();
        dir.reset();
    }

    // Keys are put in a scrambled order and must come back sorted: integers before texts, integers
    // by number (2 before 10, where text order would give 10 first), texts by code unit, so "B"
    // (0x42) comes before "a" (0x61).
    void keyOrder()
    {
        auto box = open();
        for (const BoxKey& key : {BoxKey(10), BoxKey(2), BoxKey("b"), BoxKey("B"), BoxKey("a")})
            box->put(key, describe(key));
        std::vector<std::string> order;
        for (const auto& key : box->keys())
            order.push_back(describe(key));
        QCOMPARE(order, (std::vector<std::string>{"2", "10", "B", "a", "b"}));
        std::vector<std::string> values;
        for (const auto& value : box->values())
            values.push_back(*value.asText());
        // Each value is the description of its own key, so this holds only if values() walks the
        // box in the same order as keys().
        QCOMPARE(values, order);
    }

    void textsCompareByUtf16CodeUnits()
    {
        // U+1F600 is the pair D83D DE00 and sorts before U+FFFD; a prefix sorts first.
        const BoxKey emoji("\xF0\x9F\x98\x80");
        const BoxKey replacement("\xEF\xBF\xBD");
        // Comparing the UTF-8 bytes would give the opposite answer, since the first bytes are F0
        // and EF. The comparator has to look at UTF-16 units, where D83D is less than FFFD.
        QVERIFY(defaultKeyComparator(emoji, replacement) < 0);
        QVERIFY(defaultKeyComparator(BoxKey("ab"), BoxKey("abc")) < 0);
        // There is no language-aware collation: é is U+00E9, which is greater than z at U+007A.
        QVERIFY(defaultKeyComparator(BoxKey("é"), BoxKey("z")) > 0);
        // The largest integer key still sorts before the smallest possible text key, the empty
        // one, so the two kinds do not interleave.
        QVERIFY(defaultKeyComparator(BoxKey(4294967295LL), BoxKey("")) < 0);
        QCOMPARE(defaultKeyComparator(BoxKey("sama"), BoxKey("sama")), 0);
    }

    // Runs the same random inserts and removals on the skip list and on a std::map with the same
    // key order, comparing the result of each step and then the full contents.
    void skipListMatchesAnOrderedMap()
    {
        IndexableSkipList list;
        std::map<BoxKey, int, KeyLess> model;
        // The fixed seed gives the same sequence on each run, so a failure can be repeated.
        std::mt19937 random(7);
        for (int step = 0; step < 20000; ++step) {
            const int n = static_cast<int>(random() % 500);
            // 500 numbers in two kinds make at most 1000 distinct keys. Over 20000 steps keys are
            // therefore hit again and again, which exercises replacing and removing as well as
            // first inserts.
            const BoxKey key = (random() & 1) ? BoxKey(n) : BoxKey("k" + std::to_string(n));
            if (random() % 3 == 0) {
                const bool had = model.erase(key) > 0;
                // remove() hands back the removed frame, or null when the key was not there.
                QCOMPARE(list.remove(key) != nullptr, had);
            } else {
                // Must be read before the next line, because model[key] creates the entry.
                const bool had = model.count(key) > 0;
                model[key] = step;
                // insert() hands back the frame it replaced, or null for a new key.
                QCOMPARE(list.insert(key, valueFrame(key, step)) != nullptr, had);
            }
            QVERIFY(list.height() >= 1 && list.height() <= IndexableSkipList::kMaxHeight);
        }
        // Comes before the walk below: a failed comparison leaves the test, so the map iterator
        // cannot run past its end when the list is longer.
        QCOMPARE(list.length(), model.size());
        auto it = model.begin();
        for (const auto& frame : list) {
            QVERIFY(frame->key == it->first);
            QCOMPARE(*frame->value.asInt(), static_cast<std::int64_t>(it->second));
            ++it;
        }
        QVERIFY(list.get(BoxKey("tidak ada")) == nullptr);
    }

    // While the box is open, get() gives out the very object that was put, not a decoded copy. An
    // unknown key gives an absent value instead of an error.
    void getReturnsThePutObject()
    {
        auto box = open();
        auto map = std::make_shared<BoxMap>(BoxMap{{"status", "menunggu"}});
        box->put("id", BoxValue(map));
        QVERIFY(box->get("id").asMap() == map.get());
        QVERIFY(box->get("lain").isAbsent());
    }

    void everyKindSurvivesReopening()
    {
        // Covers nested maps, lists of different kinds, an absent value and a big integer.
        // Date-times are stored in milliseconds, so the one here is a whole number of them:
        // 1714557600000000 microseconds are 1714557600000 ms.
        const BoxMap item{{"idAksi", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                          {"body", BoxMap{{"form", BoxMap{{"jumlah", 250000}, {"catatan", "Biaya parkir"}}}}},
                          {"lampiran", BoxList(ListKind::text, {"/data/antrean/a.jpg"})},
                          {"dibuatPada", "2024-05-01T10:00:00.000"},
                          {"pesanError", BoxValue()},
                          {"jumlahPercobaan", 2},
                          {"keputusan", false},
                          {"campuran", BoxList(ListKind::any, {1, "dua", 3.5})},
                          {"angka", BoxList(ListKind::integer, {1, 2})},
                          {"pecahan", BoxList(ListKind::floating, {0.25})},
                          {"benar", BoxList(ListKind::boolean, {true})},
                          {"bita", ByteArray{9, 8}},
                          {"waktu", DateTime{1'714'557'600'000'000, true}},
                          {"besar", BigInt::parse("99999999999999999999")}};
        {
            auto box = open();
            box->put("0f8fad5b-d9cb-469f-a165-70867728950e", item);
            box->put(3, 1.5);
            box->close();
        }
        // A new store has no box in memory, so the values compared below must come from the file.
        store = std::make_unique<KopaImpl>();
        store->init(home);
        auto box = open();
        QVERIFY(box->get("0f8fad5b-d9cb-469f-a165-70867728950e") == BoxValue(item));
        const BoxMap& back = *box->get("0f8fad5b-d9cb-469f-a165-70867728950e").asMap();
        // The kind is checked separately from the elements, so that a text list read back as a
        // list of any values is noticed.
        QCOMPARE(static_cast<int>(back["lampiran"].asList()->kind()), static_cast<int>(ListKind::text));
        QCOMPARE(static_cast<int>(back["campuran"].asList()->kind()), static_cast<int>(ListKind::any));
        QCOMPARE(*box->get(3).asDouble(), 1.5);
    }

    void deletingAnAbsentKeyWritesNothing()
    {
        auto box = open();
        box->put("a", 1);
        // The offset at which the next frame will go. If it does not move, nothing was appended.
        const auto size = box->backend().appendOffset();
        box->deleteKey("tidak ada");
        box->deleteAll({"x", "y"});
        QCOMPARE(box->backend().appendOffset(), size);
        QCOMPARE(box->deletedEntries(), std::size_t{0});
        box->deleteKey("a");
        QVERIFY(box->get("a").isAbsent());
        // Deleting a key that exists does append a frame, 11 bytes long here. Three of them are
        // the key: its type byte, its length byte and the one character.
        QCOMPARE(box->backend().appendOffset(), size + 10 + 1);
    }

    // The first write of a key makes nothing obsolete. An overwrite and a deletion each add one to
    // the count, so overwriting and then deleting "a" ends at 2.
    void deletedCount()
    {
        auto box = open();
        box->put("a", 1);
        QCOMPARE(box->deletedEntries(), std::size_t{0});
        box->put("a", 2);
        QCOMPARE(box->deletedEntries(), std::size_t{1});
        box->deleteKey("a");
        QCOMPARE(box->deletedEntries(), std::size_t{2});
    }

    void compactionTiming()
    {
        auto box = open();
        // 61 writes of one key are one insert and 60 overwrites, which is the highest count that
        // does not yet trigger compaction.
        for (int i = 0; i <= 60; ++i)
            box->put("k", i);
        QCOMPARE(box->deletedEntries(), std::size_t{60});
        box->put("k", 61); // the 61st overwrite
        QCOMPARE(box->deletedEntries(), std::size_t{0});
        // Compaction replaces the contents of the file, so the append offset has to move back to
        // the new end, or the next frame would land in the wrong place.
        QCOMPARE(box->backend().appendOffset(), fs::file_size(boxFile()));
        BinaryWriterImpl writer(*store);
        KopaAesCipher c = boxtest::cipher();
        // Encodes the one surviving frame separately to get the expected size: after compaction
        // the file must hold this frame and nothing else.
        writer.writeFrame(Frame::withValue("k", 61), c);
        QCOMPARE(fs::file_size(boxFile()), static_cast<std::uintmax_t>(writer.position()));
    }

    // The arguments are the live entries and the deleted ones. Two conditions must hold: more than
    // 60 deleted, and enough of them per live entry. 61/407 is about 0.1499 and is refused, 61/406
    // is about 0.1502 and is accepted. A box with no live entries must not trip over the division.
    void compactionStrategy()
    {
        QVERIFY(!defaultCompactionStrategy(407, 61));
        QVERIFY(defaultCompactionStrategy(406, 61));
        QVERIFY(!defaultCompactionStrategy(0, 60));
        QVERIFY(defaultCompactionStrategy(0, 61));
        QVERIFY(defaultCompactionStrategy(1, 61));
    }

    // The 60 overwrites plus the deletion make 61 deleted entries and leave no live one, so
    // compaction runs and even the deletion frame itself is dropped.
    void deletingTheLastKeyEmptiesTheFile()
    {
        auto box = open();
        for (int i = 0; i <= 60; ++i)
            box->put("k", i);
        box->deleteKey("k");
        QCOMPARE(box->length(), std::size_t{0});
        QCOMPARE(box->deletedEntries(), std::size_t{0});
        QCOMPARE(fs::file_size(boxFile()), std::uintmax_t{0});
    }

    // A write that cannot be encoded must change neither the file nor the entries in memory, and
    // must not disturb later writes.
    void unrepresentableKeysLeaveTheBoxAsItWas()
    {
        auto box = open();
        box->put("a", 1);
        const auto size = fs::file_size(boxFile());
        QCOMPARE(errorText([&] { box->put(-1, 2); }),
                 QStringLiteral("KopaError: Integer keys need to be in the range 0 - 0xFFFFFFFF."));
        QCOMPARE(errorText([&] {
                     // The first entry is valid and the second is not. The whole batch has to
                     // fail, which is why "b" is expected to be absent below.
                     box->putAll({{"b", 2}, {std::string(300, 'x'), 3}});
                 }),
                 QStringLiteral("KopaError: String keys need to be at most 255 UTF-8 bytes long."));
        // Here the key exists and the value is what fails, so the old value 1 must be back
        // afterwards.
        QCOMPARE(errorText([&] { box->put("a", BigInt::parse(std::string(300, '1'))); }),
                 QStringLiteral("KopaError: Cannot write, a BigInt has more than 255 characters."));
        QCOMPARE(fs::file_size(boxFile()), size);
        QCOMPARE(box->length(), std::size_t{1});
        QVERIFY(box->get("b").isAbsent());
        QCOMPARE(*box->get("a").asInt(), std::int64_t{1});
        box->put("b", 2);
        QCOMPARE(box->length(), std::size_t{2});
        // What the failed writes had encoded is not written with the next one.
        box->close();
        std::ostringstream printed;
        // Captures what opening the box prints. The old buffer is restored right after opening and
        // before the next comparison, because a failing comparison leaves the test and would leave
        // std::cout pointing at a destroyed buffer.
        auto* const console = std::cout.rdbuf(printed.rdbuf());
        auto again = open();
        std::cout.rdbuf(console);
        QCOMPARE(QString::fromStdString(printed.str()), QString()); // nothing to repair
        QCOMPARE(again->length(), std::size_t{2});
        QCOMPARE(*again->get("a").asInt(), std::int64_t{1});
        QCOMPARE(*again->get("b").asInt(), std::int64_t{2});
    }

    void cancelledTransactions_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::newRow("two overwrites, first fails") << 0;
        QTest::newRow("new key then deletion, first fails") << 1;
        QTest::newRow("new key, second write of it, first fails") << 2;
    }

    // Two writes are pending at once and the older one fails first. cancelTransaction() undoes the
    // oldest pending transaction, so the newer one must stay visible, and its own undo must lead
    // to the state before both.
    void cancelledTransactions()
    {
        QFETCH(int, scenario);
        Keystore keystore;
        // A direct insert opens no transaction, so only the two begun in each scenario have to be
        // settled.
        keystore.insert(valueFrame("a", 0));
        if (scenario == 0) {
            QVERIFY(keystore.beginTransaction({valueFrame("a", 1)}));
            QVERIFY(keystore.beginTransaction({valueFrame("a", 2)}));
            keystore.cancelTransaction(); // the second write now replaces the original frame
            QCOMPARE(*keystore.get("a")->value.asInt(), std::int64_t{2});
            keystore.cancelTransaction();
            QCOMPARE(*keystore.get("a")->value.asInt(), std::int64_t{0});
        } else if (scenario == 1) {
            QVERIFY(keystore.beginTransaction({valueFrame("b", 1)}));
            QVERIFY(keystore.beginTransaction({deletionFrame("b")}));
            keystore.cancelTransaction();
            QVERIFY(!keystore.containsKey("b"));
            keystore.cancelTransaction(); // undoing the deletion must not bring back the failed value
            QVERIFY(!keystore.containsKey("b"));
        } else {
            // The newer write survives the failure of the older one and is then committed, so the
            // value stays 2.
            QVERIFY(keystore.beginTransaction({valueFrame("b", 1)}));
            QVERIFY(keystore.beginTransaction({valueFrame("b", 2)}));
            keystore.cancelTransaction();
            QCOMPARE(*keystore.get("b")->value.asInt(), std::int64_t{2});
            keystore.commitTransaction();
            QCOMPARE(*keystore.get("b")->value.asInt(), std::int64_t{2});
        }
        QCOMPARE(*keystore.get("a")->value.asInt(), std::int64_t{0});
        QCOMPARE(keystore.pendingTransactions(), std::size_t{0});
        // Deleting an unknown key starts no transaction, and false tells the caller that there is
        // nothing to write.
        QVERIFY(!keystore.beginTransaction({deletionFrame("tidak ada")}));
    }

    void boxLookup()
    {
        auto box = open();
        // Opening an open box returns the same object, and the lines below show that upper and
        // lower case in the name make no difference. box() looks up without opening, so an unknown
        // name is an error.
        QVERIFY(open() == box);
        QVERIFY(store->openBox("ANTREAN_Offline", boxtest::cipher()) == box);
        QVERIFY(store->box("Antrean_Offline") == box);
        QVERIFY(store->isBoxOpen("antrean_offline"));
        QCOMPARE(errorText([&] { store->box("lain"); }),
                 QStringLiteral("KopaError: Box not found. Did you forget to call Kopa.openBox()?"));
        box->close();
        QVERIFY(!store->isBoxOpen("antrean_offline"));
        const QString closed = QStringLiteral("KopaError: Box has already been closed.");
        // After close() the handle still exists, but reads, writes and compaction through it are
        // refused with the same message.
        QCOMPARE(errorText([&] { box->put("a", 1); }), closed);
        QCOMPARE(errorText([&] { box->get("a"); }), closed);
        QCOMPARE(errorText([&] { box->values(); }), closed);
        QCOMPARE(errorText([&] { box->deleteKey("a"); }), closed);
        QCOMPARE(errorText([&] { box->compact(); }), closed);
        box->close(); // closing twice is harmless
    }

    void secureKeys()
    {
        const auto a = store->generateSecureKey();
        const auto b = store->generateSecureKey();
        QCOMPARE(a.size(), std::size_t{32});
        QVERIFY(a != b);
        // A generated key must be accepted as it is by the cipher, and the cipher's key CRC must
        // tell the two keys apart.
        KopaAesCipher fromBytes(a);
        QVERIFY(fromBytes.keyCrc() != KopaAesCipher(b).keyCrc());
    }
};

// Runs the tests without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBox)
#include "test_box.moc"
