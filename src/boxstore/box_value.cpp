/*
 * Implements equality, hashing and type names for the dynamic value, the parsing of big integers,
 * and the insertion-ordered map. Equality and hashing are a pair: values that compare equal must
 * hash alike, because the map picks a bucket by hash() and then confirms the key with operator==.
 * A change to one of them needs a matching change to the other. The map keeps its entries in a
 * plain vector, with the buckets holding only positions in it.
 */
#include "boxstore/box_value.h"

#include "boxstore/kopa_error.h"
#include "boxstore/kopa_list_impl.h"

#include <cmath>
#include <functional>

namespace kopa {

namespace {

bool intEqualsDouble(std::int64_t i, double d)
{
    // NaN, infinities, fractions and values outside the 64-bit range are ruled out first, since
    // casting those beyond the range is undefined. The upper bound is exclusive because 2^63
    // itself does not fit.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -0x1p63 || d >= 0x1p63)
        return false;
    // Compared as integers to stay exact: 2^53 + 1 differs from the double 2^53, though converting
    // it to double would round it to that value.
    return static_cast<std::int64_t>(d) == i;
}

std::size_t hashDouble(double d)
{
    if (d == 0.0)
        d = 0.0; // -0.0 and 0.0 are equal and must hash alike
    return std::hash<double>{}(d);
}

std::size_t combine(std::size_t seed, std::size_t h)
{
    // The result depends on the order of the calls, which suits lists and maps, as both compare
    // their items in order.
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Maps of up to this many entries are searched linearly and have no buckets.
constexpr std::size_t kIndexFrom = 16;

} // namespace

BigInt BigInt::parse(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    // Catches both an empty text and a lone sign.
    if (i == text.size())
        throw FormatError("Could not parse BigInt");
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9')
            throw FormatError("Could not parse BigInt");
    }
    // Stops before the last digit so that zero keeps one. "-007" becomes "-7", and "-000" becomes
    // "0" without a sign, giving each number a single text for equality and hash() to rely on.
    while (i + 1 < text.size() && text[i] == '0')
        ++i;
    std::string digits(text.substr(i));
    if (negative && digits != "0")
        digits.insert(digits.begin(), '-');
    BigInt n;
    n.decimal_ = std::make_shared<const std::string>(std::move(digits));
    return n;
}

const BoxObject* BoxValue::asObject() const
{
    auto* p = std::get_if<std::shared_ptr<const BoxObject>>(&v_);
    // Null for a value of another kind, and also for an object value that holds an empty pointer.
    return p ? p->get() : nullptr;
}

bool BoxValue::operator==(const BoxValue& other) const
{
    if (const auto* a = asText()) {
        const auto* b = other.asText();
        return b && *a == *b;
    }
    // Mixed integer and float pairs are settled before the index check below, which would call 3
    // and 3.0 different.
    if (const auto* a = asInt()) {
        if (const auto* d = other.asDouble())
            return intEqualsDouble(*a, *d);
    }
    if (const auto* a = asDouble()) {
        if (const auto* i = other.asInt())
            return intEqualsDouble(*i, *a);
    }
    if (v_.index() != other.v_.index())
        return false;
    switch (kind()) {
    case ValueKind::bytes:
        return *asBytes() == *other.asBytes();
    case ValueKind::list:
        return *asList() == *other.asList();
    case ValueKind::map:
        return *asMap() == *other.asMap();
    default:
        return v_ == other.v_; // scalars by value, key lists and objects by identity
    }
}

std::size_t BoxValue::hash() const
{
    switch (kind()) {
    case ValueKind::absent:
        return 0x5bd1e995;
    case ValueKind::integer:
        // Hashed as a double so that 3 and 3.0 fall in the same bucket. Large integers that round
        // to the same double merely collide, and operator== tells them apart.
        return hashDouble(static_cast<double>(*asInt()));
    case ValueKind::floating:
        return hashDouble(*asDouble());
    case ValueKind::boolean:
        return *asBool() ? 1231 : 1237;
    case ValueKind::text:
        return std::hash<std::string>{}(*asText());
    case ValueKind::bytes: {
        std::size_t h = 17;
        for (auto b : *asBytes())
            h = combine(h, b);
        return h;
    }
    case ValueKind::list: {
        std::size_t h = static_cast<std::size_t>(asList()->kind()) + 31;
        for (const auto& item : asList()->items())
            h = combine(h, item.hash());
        return h;
    }
    case ValueKind::map: {
        std::size_t h = 97;
        for (const auto& [k, v] : *asMap())
            h = combine(h, combine(k.hash(), v.hash()));
        return h;
    }
    case ValueKind::dateTime:
        return combine(std::hash<std::int64_t>{}(asDateTime()->microsecondsSinceEpoch), asDateTime()->isUtc);
    case ValueKind::dateTimeWithoutTZ:
        return std::hash<std::int64_t>{}(asDateTimeWithoutTZ()->microsecondsSinceEpoch) + 3;
    case ValueKind::bigInt:
        return std::hash<std::string>{}(asBigInt()->toString()) + 5;
    case ValueKind::keyList:
        // Hashed by address, matching the comparison by identity in operator==.
        return std::hash<const void*>{}(asKeyList());
    case ValueKind::object:
        return std::hash<const void*>{}(asObject());
    }
    return 0;
}

std::string BoxValue::typeName() const
{
    switch (kind()) {
    case ValueKind::absent:
        return "Null";
    case ValueKind::integer:
        return "int";
    case ValueKind::floating:
        return "double";
    case ValueKind::boolean:
        return "bool";
    case ValueKind::text:
        return "String";
    case ValueKind::bytes:
        return "Uint8List";
    case ValueKind::list: {
        switch (asList()->kind()) {
        case ListKind::integer:
            return "List<int>";
        case ListKind::floating:
            return "List<double>";
        case ListKind::boolean:
            return "List<bool>";
        case ListKind::text:
            return "List<String>";
        case ListKind::any:
            return "List<dynamic>";
        }
        return "List";
    }
    case ValueKind::map:
        return "Map<dynamic, dynamic>";
    case ValueKind::dateTime:
        return "DateTime";
    case ValueKind::dateTimeWithoutTZ:
        return "DateTimeWithoutTZ";
    case ValueKind::bigInt:
        return "BigInt";
    case ValueKind::keyList:
        return "KopaList";
    case ValueKind::object:
        return asObject() ? asObject()->typeName() : "Null";
    }
    return "unknown";
}

BoxMap::BoxMap(std::initializer_list<Entry> entries)
{
    // Going through set() means a repeated key keeps its first position and takes the last value:
    // a:1, b:2, a:3 gives a:3, b:2.
    for (const auto& [k, v] : entries)
        set(k, v);
}

std::ptrdiff_t BoxMap::indexOf(const BoxValue& key) const
{
    if (buckets_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == key)
                return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    // The mask replaces a modulo and works only because the bucket count is a power of two.
    for (std::size_t i : buckets_[key.hash() & (buckets_.size() - 1)]) {
        if (entries_[i].first == key)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void BoxMap::rebuildIndex()
{
    // Doubles from 32 until there are at least two buckets per entry: 17 entries need 34, so they
    // get 64.
    std::size_t n = 32;
    while (n < entries_.size() * 2)
        n *= 2;
    buckets_.assign(n, {});
    for (std::size_t i = 0; i < entries_.size(); ++i)
        buckets_[entries_[i].first.hash() & (n - 1)].push_back(i);
}

void BoxMap::set(BoxValue key, BoxValue value)
{
    const auto at = indexOf(key);
    if (at >= 0) {
        entries_[static_cast<std::size_t>(at)].second = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (entries_.size() <= kIndexFrom)
        return;
    // The first entry past the limit builds the index for all earlier ones too. Later entries are
    // only added to their bucket, until the map outgrows half the bucket count: 64 buckets serve
    // 32 entries, and the 33rd causes a rebuild with 128.
    if (buckets_.empty() || entries_.size() * 2 > buckets_.size())
        rebuildIndex();
    else
        buckets_[entries_.back().first.hash() & (buckets_.size() - 1)].push_back(entries_.size() - 1);
}

const BoxValue* BoxMap::find(const BoxValue& key) const
{
    const auto at = indexOf(key);
    // The pointer leads into the entry vector, so adding a new key may invalidate it.
    return at >= 0 ? &entries_[static_cast<std::size_t>(at)].second : nullptr;
}

const BoxValue& BoxMap::operator[](const BoxValue& key) const
{
    // Static, so the reference returned for a missing key stays valid after the call.
    static const BoxValue absent;
    const auto* v = find(key);
    return v ? *v : absent;
}

} // namespace kopa
