// The dynamically typed value kept in a box: absent, integer, float, boolean, text,
// byte array, typed or untyped list, insertion-ordered map, date-times, big integer
// and key list. Lists, maps and byte arrays are shared objects: copying a value copies
// the reference, so a box hands back the very object that was put.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kopa {

class BoxValue;
class BoxList;
class BoxMap;
class KopaListImpl;

using ByteArray = std::vector<std::uint8_t>;

// An instant with a UTC flag (written with type id 18).
struct DateTime {
    std::int64_t microsecondsSinceEpoch = 0;
    bool isUtc = false;
    bool operator==(const DateTime&) const = default;
};

// A date-time read back from type id 16: always local time.
struct DateTimeWithoutTZ {
    std::int64_t microsecondsSinceEpoch = 0;
    bool operator==(const DateTimeWithoutTZ&) const = default;
};

// An integer of any size, kept as its normalised decimal text.
class BigInt {
public:
    // Optional sign, then at least one decimal digit; otherwise a FormatError.
    static BigInt parse(std::string_view text);
    const std::string& toString() const { return *decimal_; }
    bool operator==(const BigInt& other) const { return *decimal_ == *other.decimal_; }

private:
    std::shared_ptr<const std::string> decimal_ = std::make_shared<const std::string>("0");
};

// A value of a program-defined type; it can only be stored through a registered adapter.
class BoxObject {
public:
    virtual ~BoxObject() = default;
    virtual std::string typeName() const = 0;
};

enum class ValueKind {
    absent,
    integer,
    floating,
    boolean,
    text,
    bytes,
    list,
    map,
    dateTime,
    dateTimeWithoutTZ,
    bigInt,
    keyList,
    object
};

// Element kind of a list; it survives a round trip.
enum class ListKind { any, integer, floating, boolean, text };

class BoxValue {
public:
    // Texts are shared and immutable, which keeps a value (and a map entry) small.
    using Storage =
        std::variant<std::monostate, std::int64_t, double, bool, std::shared_ptr<const std::string>,
                     std::shared_ptr<ByteArray>, std::shared_ptr<BoxList>, std::shared_ptr<BoxMap>, DateTime,
                     DateTimeWithoutTZ, BigInt, std::shared_ptr<KopaListImpl>, std::shared_ptr<const BoxObject>>;

    BoxValue() = default;
    BoxValue(std::nullptr_t) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) BoxValue(T n)
        : v_(static_cast<std::int64_t>(n))
    {
    }
    BoxValue(double x)
        : v_(x)
    {
    }
    BoxValue(bool b)
        : v_(b)
    {
    }
    BoxValue(std::string s)
        : v_(std::make_shared<const std::string>(std::move(s)))
    {
    }
    BoxValue(std::string_view s)
        : v_(std::make_shared<const std::string>(s))
    {
    }
    BoxValue(const char* s)
        : v_(std::make_shared<const std::string>(s))
    {
    }
    BoxValue(ByteArray bytes)
        : v_(std::make_shared<ByteArray>(std::move(bytes)))
    {
    }
    BoxValue(std::shared_ptr<ByteArray> bytes)
        : v_(std::move(bytes))
    {
    }
    BoxValue(BoxList list);
    BoxValue(std::shared_ptr<BoxList> list)
        : v_(std::move(list))
    {
    }
    BoxValue(BoxMap map);
    BoxValue(std::shared_ptr<BoxMap> map)
        : v_(std::move(map))
    {
    }
    BoxValue(DateTime t)
        : v_(t)
    {
    }
    BoxValue(DateTimeWithoutTZ t)
        : v_(t)
    {
    }
    BoxValue(BigInt n)
        : v_(std::move(n))
    {
    }
    BoxValue(std::shared_ptr<KopaListImpl> list)
        : v_(std::move(list))
    {
    }
    BoxValue(std::shared_ptr<const BoxObject> object)
        : v_(std::move(object))
    {
    }

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isAbsent() const { return kind() == ValueKind::absent; }

    // Typed access: a pointer to the content, or null when the value is of another kind.
    const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&v_); }
    const double* asDouble() const { return std::get_if<double>(&v_); }
    const bool* asBool() const { return std::get_if<bool>(&v_); }
    const std::string* asText() const { return ptr<const std::string>(); }
    const ByteArray* asBytes() const { return ptr<ByteArray>(); }
    BoxList* asList() const { return ptr<BoxList>(); }
    BoxMap* asMap() const { return ptr<BoxMap>(); }
    const DateTime* asDateTime() const { return std::get_if<DateTime>(&v_); }
    const DateTimeWithoutTZ* asDateTimeWithoutTZ() const { return std::get_if<DateTimeWithoutTZ>(&v_); }
    const BigInt* asBigInt() const { return std::get_if<BigInt>(&v_); }
    KopaListImpl* asKeyList() const { return ptr<KopaListImpl>(); }
    const BoxObject* asObject() const;

    const Storage& storage() const { return v_; }

    // Deep equality; an integer equals a float of the same value, as map keys compare.
    bool operator==(const BoxValue& other) const;
    std::size_t hash() const;
    // The name of the value's type, as shown in error messages.
    std::string typeName() const;

private:
    template <class T> T* ptr() const
    {
        auto* p = std::get_if<std::shared_ptr<T>>(&v_);
        return p ? p->get() : nullptr;
    }
    Storage v_;
};

// A list whose element kind is part of the value. A typed list holds only elements of its
// kind or absent elements (a list with an absent element is written as a list of any values).
class BoxList {
public:
    BoxList() = default;
    explicit BoxList(ListKind kind, std::vector<BoxValue> items = {})
        : kind_(kind)
        , items_(std::move(items))
    {
    }

    ListKind kind() const { return kind_; }
    std::vector<BoxValue>& items() { return items_; }
    const std::vector<BoxValue>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    const BoxValue& operator[](std::size_t i) const { return items_[i]; }
    bool operator==(const BoxList& other) const { return kind_ == other.kind_ && items_ == other.items_; }

private:
    ListKind kind_ = ListKind::any;
    std::vector<BoxValue> items_;
};

// A map that keeps its insertion order; setting a present key keeps its first position.
class BoxMap {
public:
    using Entry = std::pair<BoxValue, BoxValue>;

    BoxMap() = default;
    BoxMap(std::initializer_list<Entry> entries);

    void set(BoxValue key, BoxValue value);
    void reserve(std::size_t n) { entries_.reserve(n); }
    const BoxValue* find(const BoxValue& key) const;
    // The value under the key, or an absent value.
    const BoxValue& operator[](const BoxValue& key) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const BoxMap& other) const { return entries_ == other.entries_; }

private:
    std::ptrdiff_t indexOf(const BoxValue& key) const;
    std::vector<Entry> entries_;
    // Hash index, built only for larger maps.
    std::vector<std::vector<std::size_t>> buckets_;
    void rebuildIndex();
};

inline BoxValue::BoxValue(BoxList list)
    : v_(std::make_shared<BoxList>(std::move(list)))
{
}
inline BoxValue::BoxValue(BoxMap map)
    : v_(std::make_shared<BoxMap>(std::move(map)))
{
}

} // namespace kopa
