#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

enum class ValueKind : std::uint8_t { Null, Bool, Int, UInt, Double, String, Array, Object };

/// A loose JSON-like value. Integers keep all 64 bits: a signed one is Int, and UInt only holds values above the
/// int64 range. Objects keep their keys in insertion order. Cheap to move; copying copies deeply.
/// Typed getters never throw: a wrong kind gives the fallback (or nullopt), a missing member reads as null.
class Value {
public:
    using Array = std::vector<Value>;
    using Object = tsl::ordered_map<std::string, Value>;

    Value() noexcept { _data.integer = 0; }
    Value(std::nullptr_t) noexcept : Value() {}
    Value(bool value) noexcept : _kind(ValueKind::Bool) { _data.flag = value; }
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    Value(I value) noexcept
    {
        if constexpr (std::is_signed_v<I>)
            SetInt(static_cast<std::int64_t>(value));
        else
            SetUInt(static_cast<std::uint64_t>(value));
    }
    Value(double value) noexcept : _kind(ValueKind::Double) { _data.real = value; }
    Value(float value) noexcept : Value(static_cast<double>(value)) {}
    Value(std::string value);
    Value(std::string_view value);
    Value(const char* value);
    /// Other pointers would silently become booleans.
    Value(const void*) = delete;
    /// A list or a record (templates, so that other conversions never look into these two classes).
    template <class C>
        requires std::is_same_v<C, Array> || std::is_same_v<C, Object>
    Value(C container);

    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&& other) noexcept : _kind(other._kind), _data(other._data) { other._kind = ValueKind::Null; }
    Value& operator=(Value&& other) noexcept
    {
        if (this != &other) {
            Clear();
            _kind = other._kind;
            _data = other._data;
            other._kind = ValueKind::Null;
        }
        return *this;
    }
    ~Value() { Clear(); }

    static Value MakeArray();
    static Value MakeObject();

    ValueKind Kind() const noexcept { return _kind; }
    bool IsNull() const noexcept { return Kind() == ValueKind::Null; }
    bool IsBool() const noexcept { return Kind() == ValueKind::Bool; }
    /// Int or UInt.
    bool IsInteger() const noexcept { return Kind() == ValueKind::Int || Kind() == ValueKind::UInt; }
    bool IsNumber() const noexcept { return IsInteger() || Kind() == ValueKind::Double; }
    bool IsString() const noexcept { return Kind() == ValueKind::String; }
    bool IsArray() const noexcept { return Kind() == ValueKind::Array; }
    bool IsObject() const noexcept { return Kind() == ValueKind::Object; }

    /// Numbers convert when the value fits exactly (a double converts to an integer only when it is whole).
    std::optional<bool> TryBool() const noexcept;
    std::optional<std::int64_t> TryInt64() const noexcept;
    std::optional<std::uint64_t> TryUInt64() const noexcept;
    std::optional<double> TryDouble() const noexcept;
    const std::string* TryString() const noexcept;

    bool AsBool(bool fallback = false) const noexcept { return TryBool().value_or(fallback); }
    std::int64_t AsInt64(std::int64_t fallback = 0) const noexcept { return TryInt64().value_or(fallback); }
    std::uint64_t AsUInt64(std::uint64_t fallback = 0) const noexcept { return TryUInt64().value_or(fallback); }
    double AsDouble(double fallback = 0) const noexcept { return TryDouble().value_or(fallback); }
    /// The text, or `fallback` for a value that is no string.
    std::string AsString(std::string_view fallback = {}) const;

    /// The elements (members); an empty list (record) for any other kind.
    const Array& AsArray() const noexcept;
    const Object& AsObject() const noexcept;
    /// Turns a null into an empty list (record) first; any other kind is replaced.
    Array& MutableArray();
    Object& MutableObject();

    /// Elements or members; 0 for scalars.
    std::size_t Size() const noexcept;
    /// The member, or null when absent or when this is no record.
    const Value* Find(std::string_view key) const noexcept;
    /// The member, matched without regard to ASCII case when no exact match exists.
    const Value* FindIgnoreCase(std::string_view key) const noexcept;
    const Value& operator[](std::string_view key) const noexcept;
    const Value& operator[](std::size_t index) const noexcept;
    bool Contains(std::string_view key) const noexcept { return Find(key) != nullptr; }

    /// Adds or replaces a member (keeping its place); makes this a record first.
    Value& Set(std::string_view key, Value value);
    bool Erase(std::string_view key);
    /// Appends an element; makes this a list first.
    Value& Push(Value value);

    /// Same kind and contents; Int and UInt of the same number are equal, a double equals an integer of its value.
    bool operator==(const Value& other) const noexcept;

    /// The null every missing lookup returns.
    static const Value& Null() noexcept;

private:
    void SetInt(std::int64_t value) noexcept
    {
        _kind = ValueKind::Int;
        _data.integer = value;
    }
    void SetUInt(std::uint64_t value) noexcept
    {
        if (value <= static_cast<std::uint64_t>(INT64_MAX))
            SetInt(static_cast<std::int64_t>(value));
        else {
            _kind = ValueKind::UInt;
            _data.natural = value;
        }
    }
    void Clear() noexcept
    {
        if (_kind >= ValueKind::String)
            Release();
        _kind = ValueKind::Null;
    }
    void Release() noexcept;

    // Texts, lists and records live on the heap, so a Value is two words and moves by copying them.
    ValueKind _kind = ValueKind::Null;
    union Data {
        bool flag;
        std::int64_t integer;
        std::uint64_t natural;
        double real;
        std::string* text;
        Array* array;
        Object* object;
    } _data;
};

namespace Detail {
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) noexcept;
}  // namespace Detail

/// A readable name for a kind, for error messages ("a number", "a list").
std::string_view DescribeKind(ValueKind kind) noexcept;

}  // namespace Engine
