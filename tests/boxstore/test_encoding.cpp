// Value and key encoding: exact bytes, round trips of every kind, and every read failure.
#include "box_test_util.h"

#include "boxstore/adapters.h"
#include "boxstore/kopa_list_impl.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace kopa;
using boxtest::decode;
using boxtest::encode;
using boxtest::fromHex;
using boxtest::hex;

// Lets BoxValue be a column type in the data tables. It has to stand outside any namespace and
// before the first addColumn<BoxValue>.
Q_DECLARE_METATYPE(kopa::BoxValue)

namespace {

// Has no adapter, so writing it must fail. Its type name is expected in the error message.
class Unregistered : public BoxObject {
public:
    std::string typeName() const override { return "Kwitansi"; }
};

// Checks the type of the exception as well as its text: one that is not an E gets the prefix
// "other error: ", so it cannot match an expected message by accident. The handler for E must come
// first, since the general one would catch it too.
template <class E> QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        return QStringLiteral("other error: ") + QString::fromStdString(e.what());
    }
    return QStringLiteral("no error");
}

} // namespace

class TestEncoding : public QObject {
    Q_OBJECT

private:
    // Serves as the adapter registry for encoding and decoding. It is not initialised with a
    // directory, since no box is opened through it.
    KopaImpl registry;

private slots:
    // The first byte of an encoded value is its type id, and counts are four bytes, little-endian.
    // Integers are stored as binary64, just like floats, and only the id (01 or 02) tells them
    // apart.
    void exactBytes_data()
    {
        QTest::addColumn<BoxValue>("value");
        QTest::addColumn<QByteArray>("bytes");
        // 0b is the map and 01000000 its count. The key follows as a full value, 04 with length 1
        // and 61 for "a", then 01 with the eight bytes of 1.0.
        QTest::newRow("map a->1") << BoxValue(BoxMap{{"a", 1}})
                                  << QByteArray("0b0100000004010000006101000000000000f03f");
        QTest::newRow("absent") << BoxValue() << QByteArray("00");
        QTest::newRow("true") << BoxValue(true) << QByteArray("0301");
        QTest::newRow("false") << BoxValue(false) << QByteArray("0300");
        QTest::newRow("empty text") << BoxValue("") << QByteArray("0400000000");
        QTest::newRow("float 1.5") << BoxValue(1.5) << QByteArray("02000000000000f83f");
        QTest::newRow("negative int") << BoxValue(-2) << QByteArray("0100000000000000c0");
        QTest::newRow("bytes") << BoxValue(ByteArray{1, 2}) << QByteArray("05020000000102");
        // Elements of a typed list carry no id of their own: 06, the count, then eight bytes for
        // each integer.
        QTest::newRow("int list") << BoxValue(BoxList(ListKind::integer, {1}))
                                  << QByteArray("0601000000000000000000f03f");
        QTest::newRow("bool list") << BoxValue(BoxList(ListKind::boolean, {true, false}))
                                   << QByteArray("08020000000100");
        QTest::newRow("text list") << BoxValue(BoxList(ListKind::text, {"ab"})) << QByteArray("0901000000020000006162");
        // An empty list still has the id of its kind, so the kind is not lost.
        QTest::newRow("empty text list") << BoxValue(BoxList(ListKind::text)) << QByteArray("0900000000");
        // A text list has no way to mark an absent element, so the list is written as 0a, where
        // each element has its own id: 04 for the text and 00 for the absent one.
        QTest::newRow("text list with absent")
            << BoxValue(BoxList(ListKind::text, {"a", BoxValue()})) << QByteArray("0a0200000004010000006100");
        // Microseconds are rounded down to milliseconds, not towards zero: -1 microsecond becomes
        // -1 ms, stored as -1.0. The last byte 01 marks UTC.
        QTest::newRow("utc date-time, -1 microsecond")
            << BoxValue(DateTime{-1, true}) << QByteArray("12000000000000f0bf01");
        // 1999 microseconds become 1 ms and the rest is lost. The last byte 00 marks local time.
        QTest::newRow("local date-time 1 ms") << BoxValue(DateTime{1999, false}) << QByteArray("12000000000000f03f00");
        // This kind has its own id, 0x10, and no zone byte after the 2.0 for 2 ms.
        QTest::newRow("date-time without zone")
            << BoxValue(DateTimeWithoutTZ{2000}) << QByteArray("100000000000000040");
        // Stored as decimal text behind a one-byte length: 03, then "-12".
        QTest::newRow("big integer") << BoxValue(BigInt::parse("-12")) << QByteArray("11032d3132");
    }

    void exactBytes()
    {
        QFETCH(BoxValue, value);
        QFETCH(QByteArray, bytes);
        const auto encoded = encode(registry, value);
        QCOMPARE(hex(encoded), bytes);
    }

    // Values that must come back equal and of the same kind. The date-times are whole
    // milliseconds, since smaller parts would not survive.
    void roundTrip_data()
    {
        QTest::addColumn<BoxValue>("value");
        // Up to 2^53 in either direction binary64 holds each integer exactly; integersAsBinary64
        // covers what happens beyond.
        QTest::newRow("int 2^53") << BoxValue(std::int64_t{1} << 53);
        QTest::newRow("int -2^53") << BoxValue(-(std::int64_t{1} << 53));
        QTest::newRow("float") << BoxValue(-0.1);
        QTest::newRow("text with UTF-8") << BoxValue("Rp 1.000 – ünïcødé 😀");
        QTest::newRow("bytes") << BoxValue(ByteArray{0, 255, 7});
        QTest::newRow("float list") << BoxValue(BoxList(ListKind::floating, {1.25, -3.5}));
        QTest::newRow("any list") << BoxValue(BoxList(ListKind::any, {1, "x", BoxValue(), 2.5, true}));
        QTest::newRow("nested map") << BoxValue(
            BoxMap{{"body", BoxMap{{"form", BoxMap{{"jumlah", 150000}, {"catatan", "kopi"}}}}},
                   {"lampiran", BoxList(ListKind::text, {"/tmp/a.jpg"})},
                   {"selesaiPada", BoxValue()},
                   {7, false}});
        QTest::newRow("utc date-time") << BoxValue(DateTime{1'700'000'000'123'000, true});
        // One day before 1970, so a negative time is covered too.
        QTest::newRow("local date-time") << BoxValue(DateTime{-86'400'000'000, false});
        QTest::newRow("date-time without zone") << BoxValue(DateTimeWithoutTZ{5'000});
        QTest::newRow("big integer") << BoxValue(BigInt::parse("123456789012345678901234567890"));
        QTest::newRow("empty map") << BoxValue(BoxMap{});
    }

    void roundTrip()
    {
        QFETCH(BoxValue, value);
        const BoxValue back = decode(registry, encode(registry, value));
        QVERIFY(back == value);
        QCOMPARE(back.kind(), value.kind());
        // Two lists may have equal elements but different kinds, so the kind is compared as well.
        // asList() is null for values that are not lists.
        if (value.asList())
            QCOMPARE(static_cast<int>(back.asList()->kind()), static_cast<int>(value.asList()->kind()));
    }

    void listKinds()
    {
        // An absent element turns a typed list into a list of any values.
        const BoxValue back = decode(registry, encode(registry, BoxList(ListKind::text, {"a", BoxValue()})));
        QCOMPARE(static_cast<int>(back.asList()->kind()), static_cast<int>(ListKind::any));
        const BoxValue empty = decode(registry, encode(registry, BoxList(ListKind::text)));
        QCOMPARE(static_cast<int>(empty.asList()->kind()), static_cast<int>(ListKind::text));
        QCOMPARE(empty.asList()->size(), std::size_t{0});
    }

    void integersAsBinary64()
    {
        const BoxValue big = decode(registry, encode(registry, (std::int64_t{1} << 53) + 1));
        // 2^53 + 1 has no binary64 form and is rounded to 2^53, so large integers lose precision
        // without an error.
        QCOMPARE(*big.asInt(), std::int64_t{1} << 53);
        // The largest integer becomes 2^63, which reads back clamped, never as undefined behaviour.
        const BoxValue max = decode(registry, encode(registry, std::numeric_limits<std::int64_t>::max()));
        QCOMPARE(*max.asInt(), std::numeric_limits<std::int64_t>::max());
        const BoxValue min = decode(registry, encode(registry, std::numeric_limits<std::int64_t>::min()));
        // Unlike the largest integer, the smallest is a power of two, -2^63, and is stored
        // exactly.
        QCOMPARE(*min.asInt(), std::numeric_limits<std::int64_t>::min());
        // The bytes are -1.5 * 2^64, far below the integer range, and are clamped to its lower
        // end.
        QCOMPARE(*decode(registry, fromHex("01000000000000f8c3")).asInt(), std::numeric_limits<std::int64_t>::min());
        QCOMPARE(*decode(registry, fromHex("019a9999999999f9bf")).asInt(), std::int64_t{-1}); // -1.6 truncates
    }

    // NaN and infinity have no integer to clamp or truncate to, so reading must fail. The same
    // holds inside an integer list and for the milliseconds of a date-time.
    void nonFiniteIntegerFails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("NaN") << QByteArray("01000000000000f87f");
        QTest::newRow("infinity") << QByteArray("01000000000000f07f");
        QTest::newRow("NaN in int list") << QByteArray("0601000000000000000000f87f");
        QTest::newRow("NaN date-time") << QByteArray("12000000000000f87f01");
    }

    void nonFiniteIntegerFails()
    {
        QFETCH(QByteArray, bytes);
        const auto raw = fromHex(bytes.constData());
        QVERIFY(errorOf<KopaError>([&] { decode(registry, raw); }).startsWith("KopaError: Cannot read an integer"));
    }

    void boolAndMapOrder()
    {
        // A boolean byte need not be 1 to be true; here it is 2.
        QCOMPARE(*decode(registry, fromHex("0302")).asBool(), true);
        const BoxValue map = decode(registry, encode(registry, BoxMap{{"b", 1}, {"a", 2}}));
        // Maps keep the order of insertion: "b" was set first and stays first, unlike the sorted
        // keys of a box.
        QCOMPARE(*map.asMap()->entries().front().first.asText(), std::string("b"));
        // A repeated key overwrites the value and keeps its first position.
        const BoxValue repeated = decode(registry, fromHex("0b02000000040100000061"
                                                           "01000000000000f03f"
                                                           "040100000061"
                                                           "010000000000000040"));
        // The stored count is 2, but both entries have the key "a", so the map ends with one entry
        // and the later value.
        QCOMPARE(repeated.asMap()->size(), std::size_t{1});
        QCOMPARE(*(*repeated.asMap())["a"].asInt(), std::int64_t{2});
    }

    void bufferGrowth()
    {
        BinaryWriterImpl writer(registry);
        QCOMPARE(writer.capacity(), std::size_t{4096});
        // 4095 bytes leave one byte free in the first buffer, so this write must not grow it,
        // while the next one, with five bytes, crosses the end.
        const std::vector<std::uint8_t> filler(4095, 0xAB);
        writer.writeBytes(filler.data(), filler.size());
        QCOMPARE(writer.capacity(), std::size_t{4096});
        const std::uint8_t five[5] = {1, 2, 3, 4, 5};
        writer.writeBytes(five, 5);
        // 4100 bytes are needed, and the buffer grows well past that to leave room for later
        // writes. The new capacity is four times the old one.
        QCOMPARE(writer.capacity(), std::size_t{16384});
        QCOMPARE(writer.toBytes().size(), std::size_t{4100});
        // Index 4099 is the last of the five new bytes and 4094 the last filler byte, so both the
        // new data and the data copied from the old buffer are checked.
        QCOMPARE(writer.toBytes()[4099], std::uint8_t{5});
        QCOMPARE(writer.toBytes()[4094], std::uint8_t{0xAB});
    }

    // An integer key is 00 and four bytes, so its largest value is 2^32 - 1. A text key is 01, a
    // one-byte length and the UTF-8 bytes.
    void keys_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isInt");
        QTest::newRow("int 0") << QByteArray("0000000000") << true;
        QTest::newRow("int max") << QByteArray("00ffffffff") << true;
        QTest::newRow("text ab") << QByteArray("01026162") << false;
    }

    // Reads the key and writes it again, so both directions are checked against the same bytes.
    void keys()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isInt);
        const auto raw = fromHex(bytes.constData());
        BinaryReaderImpl reader(raw.data(), raw.size(), registry);
        const BoxKey key = reader.readKey();
        QCOMPARE(key.isInt(), isInt);
        BinaryWriterImpl writer(registry);
        writer.writeKey(key);
        QCOMPARE(hex(writer.toBytes()), bytes);
    }

    void longestTextKey()
    {
        BinaryWriterImpl writer(registry);
        writer.writeKey(BoxKey(std::string(255, 'k')));
        // 255 bytes of text plus the type byte and the length byte. One more byte of text would
        // not fit the one-byte length.
        QCOMPARE(writer.toBytes().size(), std::size_t{257});
        QCOMPARE(writer.toBytes()[1], std::uint8_t{255});
    }

    // The number in each row selects the write in unrepresentableWritesFail(), so the two lists
    // must be kept in step.
    void unrepresentableWritesFail_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("error");
        QTest::newRow("negative int key") << 0 << "KopaError: Integer keys need to be in the range 0 - 0xFFFFFFFF.";
        QTest::newRow("int key 2^32") << 1 << "KopaError: Integer keys need to be in the range 0 - 0xFFFFFFFF.";
        QTest::newRow("text key 256 bytes") << 2 << "KopaError: String keys need to be at most 255 UTF-8 bytes long.";
        // The limit counts bytes, not characters: 128 characters of two bytes each are 256 bytes.
        QTest::newRow("text key 128 two-byte chars")
            << 3 << "KopaError: String keys need to be at most 255 UTF-8 bytes long.";
        QTest::newRow("big integer of 256 chars")
            << 4 << "KopaError: Cannot write, a BigInt has more than 255 characters.";
        QTest::newRow("unknown type")
            << 5 << "KopaError: Cannot write, unknown type: Kwitansi. Did you forget to register an adapter?";
        QTest::newRow("malformed UTF-8 text") << 6 << "KopaError: Cannot write, the text is not valid UTF-8.";
        QTest::newRow("typed list with other element")
            << 7 << "KopaError: Cannot write, a List<int> holds a value of type String.";
    }

    void unrepresentableWritesFail()
    {
        QFETCH(int, which);
        QFETCH(QString, error);
        std::string twoByte;
        for (int i = 0; i < 128; ++i)
            twoByte += "é";
        const QString got = errorOf<KopaError>([&] {
            BinaryWriterImpl writer(registry);
            switch (which) {
            case 0:
                writer.writeKey(BoxKey(-1));
                break;
            case 1:
                writer.writeKey(BoxKey(std::int64_t{1} << 32));
                break;
            case 2:
                writer.writeKey(BoxKey(std::string(256, 'x')));
                break;
            case 3:
                writer.writeKey(BoxKey(twoByte));
                break;
            case 4:
                // 256 digits are one more than the one-byte length can express.
                writer.write(BigInt::parse(std::string(256, '9')));
                break;
            case 5:
                writer.write(BoxValue(std::shared_ptr<const BoxObject>(std::make_shared<Unregistered>())));
                break;
            case 6:
                // C3 starts a two-byte sequence, but 28 is not a continuation byte.
                writer.write(BoxValue(std::string("\xC3\x28")));
                break;
            case 7:
                // The elements have no ids in a typed list, so a text among the integers could not
                // be read back and has to be refused.
                writer.write(BoxList(ListKind::integer, {1, "dua"}));
                break;
            }
        });
        QCOMPARE(got, error);
    }

    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString notEnough = QStringLiteral("Not enough bytes available.");
        QTest::newRow("nothing") << QByteArray("") << notEnough;
        QTest::newRow("short int") << QByteArray("01000000") << notEnough;
        QTest::newRow("text count past end") << QByteArray("040500000061") << notEnough;
        // A count of 0xffffffff with one element present. The size must be checked without
        // wrapping: the count times eight bytes no longer fits in 32 bits.
        QTest::newRow("int list count past end") << QByteArray("06ffffffff0000000000000000") << notEnough;
        QTest::newRow("bool list count past end") << QByteArray("0803000000") << notEnough;
        // The claimed count is huge and no element follows, so the reader has to report missing
        // bytes rather than trust the count.
        QTest::newRow("any list count past end") << QByteArray("0affffffff") << notEnough;
        // The key is complete, an empty text, but the data ends where its value should start.
        QTest::newRow("map without value") << QByteArray("0b010000000400000000") << notEnough;
        QTest::newRow("big integer short") << QByteArray("11053132") << notEnough;
        QTest::newRow("id 13") << QByteArray("0d")
                               << "KopaError: Cannot read, unknown typeId: 13. Did you forget to register an adapter?";
        QTest::newRow("id 14") << QByteArray("0e")
                               << "KopaError: Cannot read, unknown typeId: 14. Did you forget to register an adapter?";
        QTest::newRow("id 15") << QByteArray("0f")
                               << "KopaError: Cannot read, unknown typeId: 15. Did you forget to register an adapter?";
        QTest::newRow("id 255")
            << QByteArray("ff")
            << "KopaError: Cannot read, unknown typeId: 255. Did you forget to register an adapter?";
        // One key in a list of the box "x", with key type 02. Only 00 (integer) and 01 (text) are
        // known.
        QTest::newRow("key list with key type 2")
            << QByteArray("0c0100000001780200") << "KopaError: Unsupported key type. Frame might be corrupted.";
        QTest::newRow("malformed UTF-8 text") << QByteArray("0402000000c328") << "format";
        // C0 AF is a two-byte form of "/", which UTF-8 allows only as the single byte 2F.
        QTest::newRow("overlong UTF-8") << QByteArray("0402000000c0af") << "format";
        // ED A0 80 would decode to U+D800, half of a surrogate pair, which is not a character on
        // its own.
        QTest::newRow("encoded surrogate") << QByteArray("0403000000eda080") << "format";
        QTest::newRow("malformed UTF-8 in text list") << QByteArray("090100000001000000ff") << "format";
        QTest::newRow("big integer not decimal") << QByteArray("11023178") << "format";
        QTest::newRow("big integer only sign") << QByteArray("11012d") << "format";
        // The number is finite, about 3.5 * 10^16 ms, so it passes as an integer. In microseconds
        // it would exceed 64 bits, and the date-time has to be refused as out of range.
        QTest::newRow("date-time past range") << QByteArray("12000080fd8ddf5e4301") << "range";
    }

    // Format and range errors are reduced to one word, so the table fixes their type but not their
    // wording.
    void readFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const auto raw = fromHex(bytes.constData());
        QString got;
        try {
            decode(registry, raw);
            got = QStringLiteral("no error");
        } catch (const RangeError& e) {
            // Missing bytes and an impossible date-time both arrive as RangeError, so the message
            // is needed to tell them apart.
            got = QString::fromStdString(e.what()) == QLatin1String("Not enough bytes available.")
                      ? QString::fromStdString(e.what())
                      : QStringLiteral("range");
        } catch (const FormatError&) {
            got = QStringLiteral("format");
        } catch (const KopaError& e) {
            got = QString::fromStdString(e.what());
        }
        QCOMPARE(got, error);
    }

    void readKeyFailures()
    {
        const auto badType = fromHex("02");
        BinaryReaderImpl reader(badType.data(), badType.size(), registry);
        QCOMPARE(errorOf<KopaError>([&] { reader.readKey(); }),
                 QStringLiteral("KopaError: Unsupported key type. Frame might be corrupted."));
        // The length byte says 5, but only the three bytes of "abc" follow.
        const auto shortKey = fromHex("0105616263");
        BinaryReaderImpl shortReader(shortKey.data(), shortKey.size(), registry);
        QCOMPARE(errorOf<RangeError>([&] { shortReader.readKey(); }), QStringLiteral("Not enough bytes available."));
        const auto limited = fromHex("0000000000");
        BinaryReaderImpl limitedReader(limited.data(), limited.size(), registry);
        // The reader holds five bytes; a limit may not reach beyond the data it was given.
        QCOMPARE(errorOf<RangeError>([&] { limitedReader.limitAvailableBytes(6); }),
                 QStringLiteral("Not enough bytes available."));
    }

    void nestingIsBounded()
    {
        // Deep nesting fails cleanly on both sides instead of exhausting the stack.
        BoxValue deep = BoxList(ListKind::any, {});
        // Goes a few levels past the limit, so the test does not depend on whether the outermost
        // list counts as a level.
        for (int i = 0; i < BinaryWriterImpl::kMaxNesting + 5; ++i)
            deep = BoxList(ListKind::any, {deep});
        QVERIFY(errorOf<KopaError>([&] { encode(registry, deep); }).contains("nested more than"));
        std::vector<std::uint8_t> raw;
        // Each five-byte header announces a list of one element, and that element is the next
        // header. The data also ends without an innermost value, so the depth must be refused
        // before the reader gets there.
        for (int i = 0; i < 100000; ++i) {
            for (auto b : {0x0a, 0x01, 0x00, 0x00, 0x00})
                raw.push_back(static_cast<std::uint8_t>(b));
        }
        QVERIFY(errorOf<KopaError>([&] { decode(registry, raw); }).contains("nested more than"));
        // A map that contains itself cannot be written either.
        auto self = std::make_shared<BoxMap>();
        self->set("diri", BoxValue(self));
        QVERIFY(errorOf<KopaError>([&] { encode(registry, BoxValue(self)); }).contains("nested more than"));
        // Breaks the cycle: the map holds a shared pointer to itself and would not be freed
        // otherwise.
        self->set("diri", BoxValue());
    }

    void registryLookups()
    {
        TypeRegistryImpl reg;
        // Registered first on purpose: the lookups below must go by type, since taking the first
        // adapter that accepts the value would give 18 for both.
        reg.registerAdapter(std::make_shared<DateTimeWithTimezoneAdapter>());
        reg.registerAdapter(std::make_shared<DateTimeAdapter>());
        // Exact type first, else a type the value belongs to.
        QCOMPARE(int(reg.findAdapterForValue(DateTimeWithoutTZ{1})->typeId), 16);
        QCOMPARE(int(reg.findAdapterForValue(DateTime{1, true})->typeId), 18);
        TypeRegistryImpl onlyWithZone;
        onlyWithZone.registerAdapter(std::make_shared<DateTimeWithTimezoneAdapter>());
        // With no exact adapter, a date-time without zone is taken by the one for date-times with
        // zone.
        QCOMPARE(int(onlyWithZone.findAdapterForValue(DateTimeWithoutTZ{1})->typeId), 18);
        QVERIFY(reg.findAdapterForValue(BigInt::parse("1")) == nullptr);
        QVERIFY(reg.findAdapterForTypeId(17) == nullptr);
        // A KopaImpl has the big integer adapter, id 17, from the start, whereas a bare
        // TypeRegistryImpl knows just what was registered with it.
        QVERIFY(registry.findAdapterForTypeId(17) != nullptr);
        // A later registration under the same id replaces the earlier one.
        auto replacement = std::make_shared<DateTimeAdapter>();
        reg.registerAdapter(replacement);
        QVERIFY(reg.findAdapterForTypeId(16)->adapter.get() == replacement.get());
    }

    void bigIntegerText()
    {
        // Leading zeros and a plus sign are dropped, and zero has no sign, so equal numbers have
        // one text form.
        QCOMPARE(BigInt::parse("-000").toString(), std::string("0"));
        QCOMPARE(BigInt::parse("+0012").toString(), std::string("12"));
        // Stored text is normalised on reading too: "0012" of length 4 equals 12.
        QCOMPARE(*decode(registry, fromHex("110430303132")).asBigInt(), BigInt::parse("12"));
    }

    // A key list stores the name of its box and the keys, not the values, so its elements can be
    // reached only while that box is open.
    void keyListNeedsItsBox()
    {
        QTemporaryDir dir;
        KopaImpl& store = Kopa();
        store.init(boxtest::toPath(dir.path()));
        auto box = store.openBox("daftar", boxtest::cipher());
        box->put(1, "satu");
        box->put("dua", 2);
        auto list = std::make_shared<KopaListImpl>("daftar", std::vector<BoxKey>{1, "hilang", "dua"}, &store);
        // Three keys were given, but "hilang" is not in the box and is left out, so "dua" moves up
        // to the second place.
        QCOMPARE(list->length(), std::size_t{2});
        QCOMPARE(*(*list)[0].asText(), std::string("satu"));
        const auto bytes = encode(registry, BoxValue(list));
        // 0c, the count 2, the name with length 6 ("daftar"), then the integer key 1 as 00
        // 01000000 and "dua" as 01 03 647561. The missing key is not written.
        QCOMPARE(hex(bytes), QByteArray("0c0200000006646166746172000100000001036475 61").replace(" ", ""));
        const BoxValue back = decode(registry, bytes);
        QCOMPARE(back.asKeyList()->keys().size(), std::size_t{2});
        box->close();
        // Creating the list with the box closed succeeds; the error comes when its length is asked
        // for.
        auto orphan = std::make_shared<KopaListImpl>("daftar", std::vector<BoxKey>{1}, &store);
        QCOMPARE(errorOf<KopaError>([&] { orphan->length(); }),
                 QStringLiteral("KopaError: To use this list, you have to open the box \"daftar\" first."));
    }
};

// As in the box tests, no GUI is needed, and the .moc include must follow the class it belongs to.
QTEST_GUILESS_MAIN(TestEncoding)
#include "test_encoding.moc"
