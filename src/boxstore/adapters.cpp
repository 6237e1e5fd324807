/*
 * Converts date-times and big integers between box values and their stored bytes. Each adapter's
 * handles methods test the kind of a value, write turns it into bytes and read takes the same
 * fields back in the same order, so the two must change together. Both date-time adapters share
 * the helpers here: microseconds are floored to milliseconds on the way out, and range-checked and
 * scaled back on the way in.
 */
#include "boxstore/adapters.h"

#include "boxstore/binary_reader.h"
#include "boxstore/binary_writer.h"
#include "boxstore/kopa_error.h"

namespace kopa {

namespace {

// Date-times span 100,000,000 days either side of the epoch.
constexpr std::int64_t kMaxMilliseconds = 8'640'000'000'000'000;

// The limit also keeps the callers' multiplication by 1000 within 64 bits: 8.64e15 ms becomes
// 8.64e18 µs, below the maximum of about 9.22e18.
std::int64_t readMilliseconds(BinaryReaderImpl& reader)
{
    const std::int64_t ms = reader.readInt();
    if (ms < -kMaxMilliseconds || ms > kMaxMilliseconds)
        throw RangeError("Invalid date-time: " + std::to_string(ms) +
                         " milliseconds lies outside the date-time range.");
    return ms;
}

// The value must be of one of the two date-time kinds, since the second pointer is dereferenced
// without a check.
std::int64_t microsecondsOf(const BoxValue& value)
{
    if (const auto* t = value.asDateTime())
        return t->microsecondsSinceEpoch;
    return value.asDateTimeWithoutTZ()->microsecondsSinceEpoch;
}

} // namespace

// Division truncates towards zero, so a negative remainder needs one more step down: -1500 gives
// -1 with remainder -500, hence -2, while -2000 stays -2.
std::int64_t floorMilliseconds(std::int64_t microseconds)
{
    std::int64_t ms = microseconds / 1000;
    if (microseconds % 1000 < 0)
        --ms;
    return ms;
}

bool DateTimeWithTimezoneAdapter::handlesExactly(const BoxValue& value) const
{
    return value.kind() == ValueKind::dateTime;
}

bool DateTimeWithTimezoneAdapter::handles(const BoxValue& value) const
{
    // A local date-time is a date-time too.
    return value.kind() == ValueKind::dateTime || value.kind() == ValueKind::dateTimeWithoutTZ;
}

BoxValue DateTimeWithTimezoneAdapter::read(BinaryReaderImpl& reader) const
{
    const std::int64_t ms = readMilliseconds(reader);
    const bool utc = reader.readBool();
    return BoxValue(DateTime{ms * 1000, utc});
}

void DateTimeWithTimezoneAdapter::write(BinaryWriterImpl& writer, const BoxValue& value) const
{
    writer.writeInt(floorMilliseconds(microsecondsOf(value)));
    // A local date-time has no UTC flag of its own and is stored with false.
    const auto* t = value.asDateTime();
    writer.writeBool(t ? t->isUtc : false);
}

bool DateTimeAdapter::handlesExactly(const BoxValue& value) const
{
    return value.kind() == ValueKind::dateTimeWithoutTZ;
}

bool DateTimeAdapter::handles(const BoxValue& value) const
{
    return handlesExactly(value);
}

BoxValue DateTimeAdapter::read(BinaryReaderImpl& reader) const
{
    return BoxValue(DateTimeWithoutTZ{readMilliseconds(reader) * 1000});
}

void DateTimeAdapter::write(BinaryWriterImpl& writer, const BoxValue& value) const
{
    writer.writeInt(floorMilliseconds(microsecondsOf(value)));
}

bool BigIntAdapter::handlesExactly(const BoxValue& value) const
{
    return value.kind() == ValueKind::bigInt;
}

bool BigIntAdapter::handles(const BoxValue& value) const
{
    return handlesExactly(value);
}

BoxValue BigIntAdapter::read(BinaryReaderImpl& reader) const
{
    const std::size_t n = reader.readByte();
    return BoxValue(BigInt::parse(reader.readString(n)));
}

void BigIntAdapter::write(BinaryWriterImpl& writer, const BoxValue& value) const
{
    const std::string& text = value.asBigInt()->toString();
    // The count must fit the single byte that read takes first; a longer text fails before
    // anything is written.
    if (text.size() > 255)
        throw KopaError("Cannot write, a BigInt has more than 255 characters.");
    writer.writeByte(static_cast<std::uint8_t>(text.size()));
    writer.writeString(text, false);
}

} // namespace kopa
