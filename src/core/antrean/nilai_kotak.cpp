/*
 * Converts whole value trees between Json and the box's own types, each direction calling itself
 * for list and map contents. The round trip keeps numbers exact but not every type: dates come
 * back as text, and a binary value comes back without its subtype.
 */
#include "core/antrean/nilai_kotak.h"

#include <QDateTime>
#include <QTimeZone>

#include <limits>
#include <string>

namespace nilai_kotak {

kopa::BoxValue keKotak(const Json& v)
{
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::boolean:
        return kopa::BoxValue(v.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        // The box writes integers as 64-bit floats; beyond 2^53 they go as big integers to stay exact.
        constexpr std::int64_t kAman = std::int64_t(1) << 53;
        // Unsigned values are tested first, because reading a very large one as signed would wrap:
        // 18446744073709551615 would become -1.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(kAman))
            return kopa::BoxValue(kopa::BigInt::parse(std::to_string(v.get<std::uint64_t>())));
        const auto n = v.get<std::int64_t>();
        // The limit itself still goes as a plain integer: 9007199254740992 does, 9007199254740993
        // becomes a big integer, and the same holds on the negative side.
        if (n > kAman || n < -kAman)
            return kopa::BoxValue(kopa::BigInt::parse(std::to_string(n)));
        return kopa::BoxValue(n);
    }
    case Json::value_t::number_float:
        return kopa::BoxValue(v.get<double>());
    case Json::value_t::string:
        return kopa::BoxValue(v.get<std::string>());
    case Json::value_t::binary:
        // Only the bytes are copied. A value recognised by its subtype loses that mark here, so it
        // cannot be told from other binary data when read back.
        return kopa::BoxValue(kopa::ByteArray(v.get_binary().begin(), v.get_binary().end()));
    case Json::value_t::array: {
        kopa::BoxList l(kopa::ListKind::any);
        l.items().reserve(v.size());
        for (const Json& e : v)
            l.items().push_back(keKotak(e));
        return kopa::BoxValue(std::move(l));
    }
    case Json::value_t::object: {
        kopa::BoxMap m;
        for (auto it = v.begin(); it != v.end(); ++it)
            m.set(kopa::BoxValue(it.key()), keKotak(it.value()));
        return kopa::BoxValue(std::move(m));
    }
    }
    return {};
}

namespace {
QString isoMikro(std::int64_t mikro, bool utc)
{
    // Rounds down for times before 1970 as well: -1 microsecond gives (-1 - 999) / 1000 = -1 ms,
    // where plain division would give 0. Anything finer than a millisecond is dropped.
    const qint64 ms = mikro >= 0 ? mikro / 1000 : (mikro - 999) / 1000;
    // Without utc the moment is shown in the device's local time, and its text then names no zone
    // or offset.
    const QDateTime t = utc ? QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()) : QDateTime::fromMSecsSinceEpoch(ms);
    return t.toString(Qt::ISODateWithMs);
}

std::string teksKunci(const kopa::BoxValue& k)
{
    // Text keys are used as they are, since dumping them would add quotes. Other keys take their
    // JSON form, so the integer 7 becomes "7".
    if (const auto* s = k.asText())
        return *s;
    return json::dump(dariKotak(k));
}
} // namespace

Json dariKotak(const kopa::BoxValue& v)
{
    using kopa::ValueKind;
    switch (v.kind()) {
    case ValueKind::absent:
        return nullptr;
    case ValueKind::integer:
        return *v.asInt();
    case ValueKind::floating:
        return *v.asDouble();
    case ValueKind::boolean:
        return *v.asBool();
    case ValueKind::text:
        return *v.asText();
    case ValueKind::bytes:
        return Json::binary(std::vector<std::uint8_t>(v.asBytes()->begin(), v.asBytes()->end()));
    case ValueKind::list: {
        Json a = Json::array();
        for (const auto& e : v.asList()->items())
            a.push_back(dariKotak(e));
        return a;
    }
    case ValueKind::map: {
        Json o = Json::object();
        // Keys that end up with the same text, such as the integer 7 and the text "7", share one
        // entry, and the later one in the map wins.
        for (const auto& [k, isi] : *v.asMap())
            o[teksKunci(k)] = dariKotak(isi);
        return o;
    }
    case ValueKind::dateTime:
        return json::s(isoMikro(v.asDateTime()->microsecondsSinceEpoch, v.asDateTime()->isUtc));
    case ValueKind::dateTimeWithoutTZ:
        return json::s(isoMikro(v.asDateTimeWithoutTZ()->microsecondsSinceEpoch, false));
    case ValueKind::bigInt: {
        const std::string& teks = v.asBigInt()->toString();
        try {
            std::size_t pakai = 0;
            // The sign picks the parser: stoull accepts a minus and wraps the value, while stoll
            // would refuse positives above the signed 64-bit range.
            if (teks[0] == '-') {
                const long long n = std::stoll(teks, &pakai);
                if (pakai == teks.size())
                    return static_cast<std::int64_t>(n);
            } else {
                const unsigned long long n = std::stoull(teks, &pakai);
                // The number is used only when the whole text was consumed. 18446744073709551615
                // still fits and stays a number; one more makes stoull throw, and the digits are
                // returned as text below.
                if (pakai == teks.size())
                    return static_cast<std::uint64_t>(n);
            }
        } catch (const std::exception&) {
        }
        return teks; // too large for a JSON integer: its digits
    }
    case ValueKind::keyList:
    case ValueKind::object:
        return nullptr;
    }
    return nullptr;
}

} // namespace nilai_kotak
