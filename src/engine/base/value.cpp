/*
 * Implements a tagged value whose kind decides which union member is live. Texts, lists and
 * records are heap blocks that each value owns alone: constructors and copies allocate them, and
 * Release frees them. Readers check the kind first and answer a mismatch with nullopt, null, a
 * fallback or a shared empty container, so lookups can be chained without checks. Writers go
 * through MutableArray and MutableObject, which first replace a value of another kind. Numbers
 * compare by exact value across their three kinds.
 */
#include "engine/base/value.h"

#include <cmath>

namespace Engine {
namespace {

// Built on first use and shared by every mismatching AsArray call, so that a reference can be
// returned without allocating a list for each call.
const Value::Array& EmptyValueArray() noexcept
{
    static const Value::Array empty;
    return empty;
}

const Value::Object& EmptyValueObject() noexcept
{
    static const Value::Object empty;
    return empty;
}

// 2^63 and 2^64 as doubles: the bounds of exact conversion.
constexpr double ValueTwoTo63 = 9223372036854775808.0;
constexpr double ValueTwoTo64 = 18446744073709551616.0;

}  // namespace

namespace Detail {

// Folds only A to Z, whatever the locale. Bytes outside ASCII must match exactly, so "Key" equals
// "kEY" but accented letters of different case stay different.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace Detail

// If the allocation throws, the object never finished construction and its destructor does not
// run, so the kind set beforehand cannot lead to freeing an unset pointer.
Value::Value(std::string value) : _kind(ValueKind::String)
{
    _data.text = new std::string(std::move(value));
}

Value::Value(std::string_view value) : _kind(ValueKind::String)
{
    _data.text = new std::string(value);
}

// The pointer must be non-null and the text zero-terminated, as std::string reads up to the
// terminator.
Value::Value(const char* value) : _kind(ValueKind::String)
{
    _data.text = new std::string(value);
}

template <class C>
    requires std::is_same_v<C, Value::Array> || std::is_same_v<C, Value::Object>
Value::Value(C container)
{
    if constexpr (std::is_same_v<C, Array>) {
        _kind = ValueKind::Array;
        _data.array = new Array(std::move(container));
    } else {
        _kind = ValueKind::Object;
        _data.object = new Object(std::move(container));
    }
}

// The constructor template is defined in this source file, so these two instantiations are what
// other translation units link against.
template Value::Value(Value::Array);
template Value::Value(Value::Object);

Value Value::MakeArray()
{
    return Value(Array{});
}

Value Value::MakeObject()
{
    return Value(Object{});
}

// The initializer briefly shares the other value's pointer; the switch then replaces it with a
// deep copy. Scalars are complete after the initializer. A new heap-owning kind needs its own case
// here and in Release, or two values would delete the same block.
Value::Value(const Value& other) : _kind(other._kind), _data(other._data)
{
    switch (_kind) {
        case ValueKind::String:
            _data.text = new std::string(*other._data.text);
            break;
        case ValueKind::Array:
            _data.array = new Array(*other._data.array);
            break;
        case ValueKind::Object:
            _data.object = new Object(*other._data.object);
            break;
        default:
            break;
    }
}

Value& Value::operator=(const Value& other)
{
    // The copy is finished before the old contents are freed. A throwing allocation therefore
    // leaves this value unchanged, and assigning a value from one of its own elements, as in v =
    // v[0], works.
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Frees the block but leaves the kind and pointer as they were, so Clear must set the kind to Null
// afterwards. Clear calls this for kinds from String upward, which makes the order of the
// enumerators matter. Deleting a container destroys its nested values in turn.
void Value::Release() noexcept
{
    switch (_kind) {
        case ValueKind::String:
            delete _data.text;
            break;
        case ValueKind::Array:
            delete _data.array;
            break;
        case ValueKind::Object:
            delete _data.object;
            break;
        default:
            break;
    }
}

std::optional<bool> Value::TryBool() const noexcept
{
    if (_kind == ValueKind::Bool)
        return _data.flag;
    return std::nullopt;
}

std::optional<std::int64_t> Value::TryInt64() const noexcept
{
    switch (Kind()) {
        case ValueKind::Int:
            return _data.integer;
        case ValueKind::UInt:
            return std::nullopt;  // UInt only holds values above the int64 range
        case ValueKind::Double: {
            const double value = _data.real;
            // The upper bound is strict because 2^63 is one above the largest int64, while -2^63
            // is itself a valid int64. The range must be checked before the cast, which is
            // undefined outside it. So 3.0 gives 3, while 3.5, NaN and 2^63 give nullopt.
            if (std::isfinite(value) && value == std::trunc(value) && value >= -ValueTwoTo63 && value < ValueTwoTo63)
                return static_cast<std::int64_t>(value);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::uint64_t> Value::TryUInt64() const noexcept
{
    switch (Kind()) {
        case ValueKind::Int: {
            const std::int64_t value = _data.integer;
            if (value < 0)
                return std::nullopt;
            return static_cast<std::uint64_t>(value);
        }
        case ValueKind::UInt:
            return _data.natural;
        case ValueKind::Double: {
            const double value = _data.real;
            // Negative zero passes the >= 0 test and becomes 0; 2^64 is already out of range.
            if (std::isfinite(value) && value == std::trunc(value) && value >= 0 && value < ValueTwoTo64)
                return static_cast<std::uint64_t>(value);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Integers beyond 2^53 may round: 9007199254740993 comes back as 9007199254740992.0. Equality
// therefore does not use this conversion.
std::optional<double> Value::TryDouble() const noexcept
{
    switch (Kind()) {
        case ValueKind::Int:
            return static_cast<double>(_data.integer);
        case ValueKind::UInt:
            return static_cast<double>(_data.natural);
        case ValueKind::Double:
            return _data.real;
        default:
            return std::nullopt;
    }
}

const std::string* Value::TryString() const noexcept
{
    return _kind == ValueKind::String ? _data.text : nullptr;
}

// Does not format other kinds: the number 5 gives the fallback, not "5".
std::string Value::AsString(std::string_view fallback) const
{
    if (const std::string* text = TryString())
        return *text;
    return std::string(fallback);
}

const Value::Array& Value::AsArray() const noexcept
{
    if (_kind == ValueKind::Array)
        return *_data.array;
    return EmptyValueArray();
}

const Value::Object& Value::AsObject() const noexcept
{
    if (_kind == ValueKind::Object)
        return *_data.object;
    return EmptyValueObject();
}

// Contents of another kind are discarded, so a text or record becomes an empty list. The returned
// reference lasts until this value is assigned, moved from or destroyed.
Value::Array& Value::MutableArray()
{
    if (!IsArray())
        *this = Value(Array{});
    return *_data.array;
}

Value::Object& Value::MutableObject()
{
    if (!IsObject())
        *this = Value(Object{});
    return *_data.object;
}

// A text also counts as 0, not as its length.
std::size_t Value::Size() const noexcept
{
    if (IsArray())
        return AsArray().size();
    if (IsObject())
        return AsObject().size();
    return 0;
}

const Value* Value::Find(std::string_view key) const noexcept
{
    if (!IsObject())
        return nullptr;
    const Object& object = AsObject();
    // The map is keyed by std::string, so each lookup builds a temporary key.
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &found->second;
}

// Costs a linear scan when the exact lookup misses. Among several keys differing only in case, the
// first in insertion order wins: with "ID" and "Id" stored, "id" finds "ID".
const Value* Value::FindIgnoreCase(std::string_view key) const noexcept
{
    if (const Value* exact = Find(key))
        return exact;
    for (const auto& [name, value] : AsObject())
        if (Detail::EqualsIgnoreAsciiCase(name, key))
            return &value;
    return nullptr;
}

const Value& Value::operator[](std::string_view key) const noexcept
{
    const Value* found = Find(key);
    return found != nullptr ? *found : Null();
}

// Counts list elements only; a record gives null for every index.
const Value& Value::operator[](std::size_t index) const noexcept
{
    const Array& array = AsArray();
    return index < array.size() ? array[index] : Null();
}

Value& Value::Set(std::string_view key, Value value)
{
    Object& object = MutableObject();
    // The map's iterators expose the mapped value as const through second, so value() is needed to
    // return a modifiable reference.
    return object.insert_or_assign(std::string(key), std::move(value)).first.value();
}

bool Value::Erase(std::string_view key)
{
    if (!IsObject())
        return false;
    return MutableObject().erase(std::string(key)) != 0;
}

// The argument is taken by value, so pushing a value onto itself stores a copy made before the
// list changes. A later push may reallocate the list and invalidate the returned reference.
Value& Value::Push(Value value)
{
    Array& array = MutableArray();
    array.push_back(std::move(value));
    return array.back();
}

bool Value::operator==(const Value& other) const noexcept
{
    if (IsNumber() && other.IsNumber()) {
        if (IsInteger() && other.IsInteger()) {
            if (Kind() != other.Kind())
                return false;  // UInt lies above every Int
            return Kind() == ValueKind::Int ? _data.integer == other._data.integer
                                            : _data.natural == other._data.natural;
        }
        // Picks out the integer operand, whichever side it is on. With two doubles, whole is a
        // double too, and the next test compares them directly, so NaN differs from itself.
        const Value& whole = IsInteger() ? *this : other;
        const Value& real = IsInteger() ? other : *this;
        if (!whole.IsInteger())
            return _data.real == other._data.real;
        if (whole.Kind() == ValueKind::Int) {
            // Converts the double to an integer, not the reverse, because rounding would report
            // false matches: 9007199254740993 must differ from 9007199254740992.0.
            const auto exact = real.TryInt64();
            return exact && *exact == whole._data.integer;
        }
        const auto exact = real.TryUInt64();
        return exact && *exact == whole._data.natural;
    }
    if (Kind() != other.Kind())
        return false;
    switch (Kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::Bool:
            return _data.flag == other._data.flag;
        case ValueKind::String:
            return *_data.text == *other._data.text;
        case ValueKind::Array:
            return AsArray() == other.AsArray();
        // Member order does not matter: {a:1, b:2} equals {b:2, a:1}. Keys are unique, so equal
        // sizes plus a match for each of our keys prove both sets the same.
        case ValueKind::Object: {
            const Object& mine = AsObject();
            const Object& theirs = other.AsObject();
            if (mine.size() != theirs.size())
                return false;
            for (const auto& [key, value] : mine) {
                const auto found = theirs.find(key);
                if (found == theirs.end() || !(found->second == value))
                    return false;
            }
            return true;
        }
        default:
            return false;
    }
}

// One shared constant, so failed lookups can return a reference that stays valid after the
// searched value is gone.
const Value& Value::Null() noexcept
{
    static const Value null;
    return null;
}

std::string_view DescribeKind(ValueKind kind) noexcept
{
    switch (kind) {
        case ValueKind::Null:
            return "null";
        case ValueKind::Bool:
            return "a boolean";
        case ValueKind::Int:
        case ValueKind::UInt:
            return "an integer";
        case ValueKind::Double:
            return "a number";
        case ValueKind::String:
            return "a text";
        case ValueKind::Array:
            return "a list";
        case ValueKind::Object:
            return "a record";
    }
    // Reached only for a number outside the enumerators.
    return "a value";
}

}  // namespace Engine
