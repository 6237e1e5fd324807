// The file backend: repair with a side file, foreign keys, compaction files, the lock
// between processes, durable appends that roll back, and compaction.
#include "box_test_util.h"

#include "boxstore/frame_helper.h"
#include "boxstore/keystore.h"
#include "boxstore/storage_backend_vm.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <iostream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kopa;
namespace fs = std::filesystem;

namespace {

// Collects what the store prints to a standard stream.
class Capture {
public:
    // Points the stream at buffer_ and keeps its former buffer in old_, so text printed before the
    // capture is not part of text().
    explicit Capture(std::ostream& stream)
        : stream_(stream)
        , old_(stream.rdbuf(buffer_.rdbuf()))
    {
    }
    // Puts the former buffer back before buffer_ is destroyed, so the stream is not left pointing
    // at freed memory. Captures of one stream must end in reverse order, as two locals in one
    // scope do.
    ~Capture() { stream_.rdbuf(old_); }
    QString text() const { return QString::fromStdString(buffer_.str()); }

private:
    std::ostream& stream_;
    // Must stay declared before old_: members are initialised in this order, and the initialiser
    // of old_ already uses buffer_.
    std::ostringstream buffer_;
    std::streambuf* old_;
};

// The order of the result is whatever the directory gives, so the tests look at an element only
// after checking that there is exactly one.
std::vector<fs::path> sideFiles(const fs::path& home)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(home)) {
        if (entry.path().filename().string().find(".kopa.rusak-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

unsigned permissions(const fs::path& path)
{
    // Zeroed first, so a path that cannot be examined gives 0 and fails a comparison with 0600.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777u;
}

// Keys of the frames in a box file, in file order, up to the zeroed room an open box keeps after its last frame.
std::vector<std::string> frameKeys(const fs::path& file, const KopaImpl& registry, KopaAesCipher& cipher)
{
    const auto bytes = boxtest::readFile(file);
    std::vector<std::string> keys;
    BinaryReaderImpl reader(bytes.data(), bytes.size(), registry);
    while (reader.availableBytes() > 0) {
        // Asked before each frame, as the zeroed room is not a frame and would be taken for an
        // unsound one. All bytes up to the end of the file must be zero, so stray data behind the
        // room is not passed over.
        if (std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(reader.usedBytes()), bytes.end(),
                        [](std::uint8_t b) { return b == 0; }))
            break;
        auto frame = reader.readFrame(cipher, static_cast<std::int64_t>(reader.usedBytes()));
        // Drops the keys found so far, so that an unsound frame can't be mistaken for a shorter,
        // sound file.
        if (!frame)
            return {"<unsound>"};
        // Deletion frames get a minus sign and integer keys become text: deleting "c" shows as
        // "-c", the key 7 as "7".
        keys.push_back((frame->deleted ? "-" : "") +
                       (frame->key.isInt() ? std::to_string(frame->key.asInt()) : frame->key.asText()));
    }
    return keys;
}

// Runs fn in a child process and returns its exit code.
int inChild(const std::function<int()>& fn)
{
    // The child gets a copy of the output buffers; text still waiting in them could be printed
    // twice.
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = fn();
        } catch (...) {
            // An exception must not climb out of here, or the child would carry on as a second
            // copy of the test runner. It gets a code of its own, so it differs from what fn
            // returns in these tests.
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class TestBackend : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    fs::path home;
    fs::path boxFile;
    std::unique_ptr<KopaImpl> store;

    // Opens through the current store, so after reset() the box is read anew from its file.
    // Another keySeed opens the same file with a different key.
    std::shared_ptr<BoxImpl> open(int keySeed = 1)
    {
        return store->openBox("antrean_offline", boxtest::cipher(keySeed));
    }

    void reset()
    {
        // Plays the part of a program restart: the new store knows nothing of the old one's open
        // boxes. The tests close their boxes before calling this.
        store = std::make_unique<KopaImpl>();
        store->init(home);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // Home lies one level below the temporary folder, so a box name with "../" would land
        // where homeMustBeSet can look for it, and would be removed with the rest.
        home = boxtest::toPath(dir->path()) / "dokumen";
        boxFile = home / "antrean_offline.kopa";
        reset();
    }

    void cleanup()
    {
        // The store goes first, while the folder its files live in still exists.
        store.reset();
        dir.reset();
    }

    void emptyBoxOpensQuietly()
    {
        // The capture has to start before the box is opened, since opening is when a repair would
        // be announced.
        Capture out(std::cout);
        auto box = open();
        QCOMPARE(box->length(), std::size_t{0});
        QVERIFY(fs::exists(boxFile));
        QCOMPARE(fs::file_size(boxFile), std::uintmax_t{0});
        QCOMPARE(out.text(), QString());
        QVERIFY(sideFiles(home).empty());
        QCOMPARE(permissions(boxFile), 0600u);
        // The lock file is there only while the box is open, so it is checked before closing.
        QCOMPARE(permissions(home / "antrean_offline.lock"), 0600u);
    }

    void homeMustBeSet()
    {
        KopaImpl bare;
        try {
            bare.openBox("antrean_offline", boxtest::cipher());
            QFAIL("opened without a home folder");
        } catch (const KopaError& e) {
            QCOMPARE(QString::fromStdString(e.message()),
                     QStringLiteral("You need to initialize Kopa or provide a path to store the box."));
        }
        // A name that leads out of the home folder is refused, and the next check makes sure that
        // no file was created on the way.
        QVERIFY_THROWS_EXCEPTION(KopaError, store->openBox("../luar", boxtest::cipher()));
        QVERIFY(!fs::exists(home.parent_path() / "luar.kopa"));
    }

    void damagedTailIsCutAndKept()
    {
        {
            auto box = open();
            box->put("a", "satu");
            box->put("b", "dua");
            box->put("c", "tiga");
            box->close();
        }
        const auto before = boxtest::readFile(boxFile);
        auto damaged = before;
        damaged.pop_back(); // the last frame lacks its final byte
        boxtest::writeFile(boxFile, damaged);
        reset();
        Capture out(std::cout);
        auto box = open();
        QCOMPARE(out.text(), QStringLiteral("Recovering corrupted box.\n"));
        // Only the damaged frame is lost: "c" is gone as a whole, while "a" and "b" before it
        // stay.
        QCOMPARE(box->length(), std::size_t{2});
        QVERIFY(box->get("c").isAbsent());
        QCOMPARE(*box->get("b").asText(), std::string("dua"));
        const auto kept = sideFiles(home);
        QCOMPARE(kept.size(), std::size_t{1});
        // The side file's name is the box file's name plus a time stamp to the second.
        QVERIFY(QRegularExpression(QStringLiteral("^antrean_offline\\.kopa\\.rusak-\\d{8}T\\d{6}$"))
                    .match(QString::fromStdString(kept[0].filename().string()))
                    .hasMatch());
        QCOMPARE(permissions(kept[0]), 0600u);
        const auto cut = boxtest::readFile(kept[0]);
        const auto remaining = fs::file_size(boxFile);
        // Together the box file and the side file hold each byte of the damaged file: the sizes
        // add up, and the side file equals the tail from the cut onwards.
        QCOMPARE(remaining + cut.size(), damaged.size());
        QVERIFY(std::equal(cut.begin(), cut.end(), damaged.begin() + static_cast<std::ptrdiff_t>(remaining)));
        // New writes continue right after the last sound frame.
        box->put("d", "empat");
        box->close();
        reset();
        // Takes over from the first capture, which has already been checked; the two end in
        // reverse order at the end of the test.
        Capture quiet(std::cout);
        auto again = open();
        // "a", "b" and the new "d"; a quiet second opening shows that the repair left nothing to
        // mend.
        QCOMPARE(again->length(), std::size_t{3});
        QCOMPARE(quiet.text(), QString());
    }

    void roomOfAnUnclosedBox_data()
    {
        QTest::addColumn<QByteArray>("afterLastFrame");
        QTest::addColumn<bool>("repaired");
        QTest::newRow("only the zeroed room") << QByteArray() << false;
        QTest::newRow("a torn frame in the room") << QByteArray("\x30\x00\x00\x00\x01\x02", 6) << true;
        // The explicit lengths are needed because these bytes contain zeros. Without one, the text
        // would end at its first zero, and this row would be empty and equal to the first.
        QTest::newRow("a frame whose length never landed") << QByteArray("\x00\x00\x00\x00\x01\x05\x61", 7) << true;
    }

    // A box that was not closed (the program was killed) leaves zeroed room after its last frame: it opens
    // without a repair, appends go on after the last frame, and closing cuts the room. Anything else after the
    // last frame is still damage.
    void roomOfAnUnclosedBox()
    {
        QFETCH(QByteArray, afterLastFrame);
        QFETCH(bool, repaired);
        std::vector<std::uint8_t> unclosed;
        std::uint64_t lastFrameEnd = 0;
        {
            auto box = open();
            box->put("a", "satu");
            box->put("b", "dua");
            lastFrameEnd = box->backend().appendOffset();
            // Read while the box is still open, which is the state a killed program leaves;
            // close() below cuts the room away.
            unclosed = boxtest::readFile(boxFile);
            box->close();
        }
        QCOMPARE(fs::file_size(boxFile), lastFrameEnd);
        // Without room after the last frame the rows would test nothing, and the bytes copied in
        // below would have no place to go.
        QVERIFY(unclosed.size() > lastFrameEnd);
        QVERIFY(std::all_of(unclosed.begin() + static_cast<std::ptrdiff_t>(lastFrameEnd), unclosed.end(),
                            [](std::uint8_t b) { return b == 0; }));
        std::copy(afterLastFrame.begin(), afterLastFrame.end(),
                  unclosed.begin() + static_cast<std::ptrdiff_t>(lastFrameEnd));
        boxtest::writeFile(boxFile, unclosed);
        reset();
        Capture out(std::cout);
        auto box = open();
        QCOMPARE(out.text(), repaired ? QStringLiteral("Recovering corrupted box.\n") : QString());
        QCOMPARE(sideFiles(home).size(), std::size_t{repaired ? 1u : 0u});
        QCOMPARE(box->length(), std::size_t{2});
        // With or without a repair, the next append starts where the last sound frame ends, not at
        // the end of the room.
        QCOMPARE(box->backend().appendOffset(), lastFrameEnd);
        box->put("c", "tiga");
        const std::uint64_t end = box->backend().appendOffset();
        box->close();
        QCOMPARE(fs::file_size(boxFile), end);
        reset();
        auto again = open();
        QCOMPARE(again->length(), std::size_t{3});
        QCOMPARE(*again->get("c").asText(), std::string("tiga"));
        KopaAesCipher cipher = boxtest::cipher();
        // The new frame follows the old ones directly; anything left between them would show as
        // "<unsound>".
        QCOMPARE(frameKeys(boxFile, *store, cipher), (std::vector<std::string>{"a", "b", "c"}));
    }

    void otherKeyOpensEmptyAndKeepsTheOldBytes()
    {
        {
            auto box = open(1);
            box->put("a", BoxMap{{"jumlah", 5}});
            box->close();
        }
        const auto original = boxtest::readFile(boxFile);
        reset();
        {
            Capture out(std::cout);
            auto box = open(2);
            QCOMPARE(out.text(), QStringLiteral("Recovering corrupted box.\n"));
            // With the wrong key not even the first frame is sound, so the cut falls at offset 0:
            // the box is empty and the side file holds the whole former file.
            QCOMPARE(box->length(), std::size_t{0});
            QCOMPARE(fs::file_size(boxFile), std::uintmax_t{0});
            box->close();
        }
        const auto kept = sideFiles(home);
        QCOMPARE(kept.size(), std::size_t{1});
        QVERIFY(boxtest::readFile(kept[0]) == original);
        // Nothing was destroyed: the side file opens with the right key.
        fs::copy_file(kept[0], boxFile, fs::copy_options::overwrite_existing);
        reset();
        auto box = open(1);
        QCOMPARE(*(*box->get("a").asMap())["jumlah"].asInt(), std::int64_t{5});
    }

    void leftoverCompactionFiles()
    {
        {
            auto box = open();
            box->put(1, "satu");
            box->close();
        }
        const fs::path compaction = home / "antrean_offline.kopac";
        // Three bytes that are no box, next to a sound box file. The box file wins: the leftover
        // is deleted and the entry is still there.
        boxtest::writeFile(compaction, {1, 2, 3});
        reset();
        {
            auto box = open();
            QVERIFY(!fs::exists(compaction));
            QCOMPARE(*box->get(1).asText(), std::string("satu"));
            box->close();
        }
        // Only the compaction file left: it becomes the box file.
        fs::rename(boxFile, compaction);
        reset();
        Capture out(std::cout);
        auto box = open();
        // Without a box file the compaction file is all there is, so it is renamed rather than
        // deleted.
        QCOMPARE(out.text(), QStringLiteral("Restoring compacted file.\n"));
        QVERIFY(!fs::exists(compaction));
        QCOMPARE(*box->get(1).asText(), std::string("satu"));
    }

    void compactionKeepsLiveFramesInFileOrder()
    {
        auto box = open();
        box->put("c", 1);
        box->put("a", 2);
        box->put(7, BoxList(ListKind::text, {"x"}));
        box->put("b", 3);
        box->put("a", 4);
        box->deleteKey("c");
        box->put("c", 5);
        // The overwrite of "a" and the deletion of "c" make two, although three of the seven
        // frames are dead: the first "c", the first "a" and the deletion frame.
        QCOMPARE(box->deletedEntries(), std::size_t{2});
        KopaAesCipher cipher = boxtest::cipher();
        QCOMPARE(frameKeys(boxFile, *store, cipher), (std::vector<std::string>{"c", "a", "7", "b", "a", "-c", "c"}));
        box->compact();
        QCOMPARE(box->deletedEntries(), std::size_t{0});
        // The order is that of the surviving frames in the file, not of the keys: "a" stands after
        // "b" because its live frame was written later.
        QCOMPARE(frameKeys(boxFile, *store, cipher), (std::vector<std::string>{"7", "b", "a", "c"}));
        QVERIFY(!fs::exists(home / "antrean_offline.kopac"));
        // Offsets run from 0 without gaps, and appends go on after the last one.
        QCOMPARE(box->backend().appendOffset(), fs::file_size(boxFile));
        // Appending after a compaction and compacting again shows that the offsets kept in memory
        // moved along with the frames.
        box->put("d", 6);
        box->put("d", 7);
        box->compact();
        QCOMPARE(frameKeys(boxFile, *store, cipher), (std::vector<std::string>{"7", "b", "a", "c", "d"}));
        box->close();
        reset();
        auto again = open();
        QCOMPARE(*again->get("a").asInt(), std::int64_t{4});
        QCOMPARE(*again->get("d").asInt(), std::int64_t{7});
        QCOMPARE(*again->get(7).asList()->items().front().asText(), std::string("x"));
    }

    void largeFramesAreCopiedWhole()
    {
        auto box = open();
        const ByteArray big(150000, 0x5A);
        box->put("kecil", 1);
        box->put("besar", big);
        // Kills the very first frame, so compaction has to move the large frame behind it to a
        // lower offset instead of leaving it where it was.
        box->put("kecil", 2);
        box->put("besar2", ByteArray(70000, 0x11));
        box->compact();
        box->close();
        reset();
        auto again = open();
        QVERIFY(*again->get("besar").asBytes() == big);
        QCOMPARE(again->get("besar2").asBytes()->size(), std::size_t{70000});
        QCOMPARE(*again->get("kecil").asInt(), std::int64_t{2});
    }

    void secondProcessCannotOpen()
    {
        auto box = open();
        box->put("a", 1);
        const fs::path lock = home / "antrean_offline.lock";
        struct stat before {};
        QCOMPARE(::stat(lock.c_str(), &before), 0);
        // Returns 7 only for a file system error; anything else thrown becomes 98 in inChild and
        // can't pass for a refused lock.
        auto tryOpen = [this] {
            KopaImpl other;
            other.init(home);
            try {
                other.openBox("antrean_offline", boxtest::cipher());
                return 0;
            } catch (const fs::filesystem_error&) {
                return 7;
            }
        };
        QCOMPARE(inChild(tryOpen), 7);
        QCOMPARE(inChild(tryOpen), 7); // the failed opener left the lock file in place
        struct stat after {};
        QCOMPARE(::stat(lock.c_str(), &after), 0);
        // The same inode means that the lock file was not deleted and made anew. A new file under
        // the old name could be locked by someone else while the holder still has the old one.
        QCOMPARE(after.st_ino, before.st_ino);
        box->put("b", 2); // the holder keeps working
        QCOMPARE(*box->get("b").asInt(), std::int64_t{2});
        box->close();
        QVERIFY(!fs::exists(lock));
        QCOMPARE(inChild(tryOpen), 0);
    }

    void failedAppendIsUndone()
    {
        auto box = open();
        box->put("a", "lama");
        const auto size = box->backend().appendOffset();
        // Let the file grow by only a few bytes past the room it holds: the next append, larger than that room,
        // fails half-way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered, as a process may raise that again up to the hard one.
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process.
        small.rlim_cur = fs::file_size(boxFile) + 20;
        ::setrlimit(RLIMIT_FSIZE, &small);
        bool failed = false;
        try {
            // The text alone is 500 bytes longer than the whole file, room included, so it cannot
            // fit below a limit of 20 bytes more. Both entries go in one call, so both have to be
            // undone.
            box->putAll({{"a", std::string(fs::file_size(boxFile) + 500, 'x')}, {"b", "baru"}});
        } catch (const fs::filesystem_error&) {
            failed = true;
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Checked only now that the old limit is back: a failing QVERIFY returns at once and would
        // leave the small limit to the tests that follow.
        QVERIFY(failed);
        QCOMPARE(*box->get("a").asText(), std::string("lama"));
        QVERIFY(box->get("b").isAbsent());
        // The file ends at the last sound frame again, without the half-written bytes and without
        // room.
        QCOMPARE(fs::file_size(boxFile), size);
        QCOMPARE(box->backend().appendOffset(), size);
        box->put("c", "lanjut");
        box->close();
        reset();
        Capture out(std::cout);
        auto again = open();
        QCOMPARE(out.text(), QString()); // no damage left behind
        QCOMPARE(again->keys().size(), std::size_t{2});
        QCOMPARE(*again->get("c").asText(), std::string("lanjut"));
    }

    void failedCompactionKeepsTheWrite()
    {
        auto box = open();
        const fs::path compaction = home / "antrean_offline.kopac";
        // Made after opening, since opening clears a leftover compaction file. A folder of that
        // name can't be opened as a file, and with something inside it a plain remove fails too.
        fs::create_directories(compaction / "penghalang"); // compaction cannot write its file
        Capture err(std::cerr);
        for (int i = 0; i < 66; ++i)
            box->put("k", i); // compaction is due, and fails, from the 61st overwrite on
        QCOMPARE(*box->get("k").asInt(), std::int64_t{65});
        QCOMPARE(err.text().count(QStringLiteral("compaction of box")), 1); // reported once
        // 66 puts on one key are 65 overwrites, and each left a dead frame that no compaction has
        // removed.
        QCOMPARE(box->deletedEntries(), std::size_t{65});
        fs::remove_all(compaction);
        box->put("k", 62); // tried again after a later write
        // This put is the 66th overwrite; with the obstacle gone, the compaction it sets off
        // leaves a single frame.
        QCOMPARE(box->deletedEntries(), std::size_t{0});
        KopaAesCipher cipher = boxtest::cipher();
        QCOMPARE(frameKeys(boxFile, *store, cipher), std::vector<std::string>{"k"});
        box->close();
        reset();
        QCOMPARE(*open()->get("k").asInt(), std::int64_t{62});
    }

    void repairFileNames()
    {
        QCOMPARE(QString::fromStdString(repairFileName("/x/antrean_offline.kopa", 0).string()),
                 QStringLiteral("/x/antrean_offline.kopa.rusak-19700101T000000"));
        // The stamps are in UTC: 1,700,000,000 seconds are 19,675 days and 80,000 seconds, and
        // 80,000 seconds are 22:13:20.
        QCOMPARE(QString::fromStdString(repairFileName("/x/a.kopa", 1'700'000'000).filename().string()),
                 QStringLiteral("a.kopa.rusak-20231114T221320"));
    }
};

QTEST_GUILESS_MAIN(TestBackend)
#include "test_backend.moc"
