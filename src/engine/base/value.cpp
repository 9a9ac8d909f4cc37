#include "engine/base/value.h"

#include <cmath>

namespace Engine {
namespace {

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

} // namespace

namespace Detail {

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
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

} // namespace Detail

Value::Value(Array value) : _data(Box<Array>{std::make_unique<Array>(std::move(value))}) {}

Value::Value(Object value) : _data(Box<Object>{std::make_unique<Object>(std::move(value))}) {}

Value::Value(const Value& other)
{
    switch (other.Kind())
    {
    case ValueKind::Array:
        _data = Box<Array>{std::make_unique<Array>(*std::get<Box<Array>>(other._data).p)};
        break;
    case ValueKind::Object:
        _data = Box<Object>{std::make_unique<Object>(*std::get<Box<Object>>(other._data).p)};
        break;
    case ValueKind::Null: break;
    case ValueKind::Bool: _data = std::get<bool>(other._data); break;
    case ValueKind::Int: _data = std::get<std::int64_t>(other._data); break;
    case ValueKind::UInt: _data = std::get<std::uint64_t>(other._data); break;
    case ValueKind::Double: _data = std::get<double>(other._data); break;
    case ValueKind::String: _data = std::get<std::string>(other._data); break;
    }
}

Value& Value::operator=(const Value& other)
{
    if (this != &other)
    {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value::~Value() = default;

std::optional<bool> Value::TryBool() const noexcept
{
    if (const bool* value = std::get_if<bool>(&_data))
        return *value;
    return std::nullopt;
}

std::optional<std::int64_t> Value::TryInt64() const noexcept
{
    switch (Kind())
    {
    case ValueKind::Int: return std::get<std::int64_t>(_data);
    case ValueKind::UInt: return std::nullopt; // UInt only holds values above the int64 range
    case ValueKind::Double:
    {
        const double value = std::get<double>(_data);
        if (std::isfinite(value) && value == std::trunc(value) && value >= -ValueTwoTo63 && value < ValueTwoTo63)
            return static_cast<std::int64_t>(value);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<std::uint64_t> Value::TryUInt64() const noexcept
{
    switch (Kind())
    {
    case ValueKind::Int:
    {
        const std::int64_t value = std::get<std::int64_t>(_data);
        if (value < 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(value);
    }
    case ValueKind::UInt: return std::get<std::uint64_t>(_data);
    case ValueKind::Double:
    {
        const double value = std::get<double>(_data);
        if (std::isfinite(value) && value == std::trunc(value) && value >= 0 && value < ValueTwoTo64)
            return static_cast<std::uint64_t>(value);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<double> Value::TryDouble() const noexcept
{
    switch (Kind())
    {
    case ValueKind::Int: return static_cast<double>(std::get<std::int64_t>(_data));
    case ValueKind::UInt: return static_cast<double>(std::get<std::uint64_t>(_data));
    case ValueKind::Double: return std::get<double>(_data);
    default: return std::nullopt;
    }
}

const std::string* Value::TryString() const noexcept
{
    return std::get_if<std::string>(&_data);
}

std::string Value::AsString(std::string_view fallback) const
{
    if (const std::string* text = TryString())
        return *text;
    return std::string(fallback);
}

const Value::Array& Value::AsArray() const noexcept
{
    if (const auto* array = std::get_if<Box<Array>>(&_data))
        return *array->p;
    return EmptyValueArray();
}

const Value::Object& Value::AsObject() const noexcept
{
    if (const auto* object = std::get_if<Box<Object>>(&_data))
        return *object->p;
    return EmptyValueObject();
}

Value::Array& Value::MutableArray()
{
    if (!IsArray())
        _data = Box<Array>{std::make_unique<Array>()};
    return *std::get<Box<Array>>(_data).p;
}

Value::Object& Value::MutableObject()
{
    if (!IsObject())
        _data = Box<Object>{std::make_unique<Object>()};
    return *std::get<Box<Object>>(_data).p;
}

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
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &found->second;
}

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

const Value& Value::operator[](std::size_t index) const noexcept
{
    const Array& array = AsArray();
    return index < array.size() ? array[index] : Null();
}

Value& Value::Set(std::string_view key, Value value)
{
    Object& object = MutableObject();
    return object.insert_or_assign(std::string(key), std::move(value)).first.value();
}

bool Value::Erase(std::string_view key)
{
    if (!IsObject())
        return false;
    return MutableObject().erase(std::string(key)) != 0;
}

Value& Value::Push(Value value)
{
    Array& array = MutableArray();
    array.push_back(std::move(value));
    return array.back();
}

bool Value::operator==(const Value& other) const noexcept
{
    if (IsNumber() && other.IsNumber())
    {
        if (IsInteger() && other.IsInteger())
        {
            if (Kind() != other.Kind())
                return false; // UInt lies above every Int
            return Kind() == ValueKind::Int ? std::get<std::int64_t>(_data) == std::get<std::int64_t>(other._data)
                                            : std::get<std::uint64_t>(_data) == std::get<std::uint64_t>(other._data);
        }
        const Value& whole = IsInteger() ? *this : other;
        const Value& real = IsInteger() ? other : *this;
        if (!whole.IsInteger())
            return std::get<double>(_data) == std::get<double>(other._data);
        if (whole.Kind() == ValueKind::Int)
        {
            const auto exact = real.TryInt64();
            return exact && *exact == std::get<std::int64_t>(whole._data);
        }
        const auto exact = real.TryUInt64();
        return exact && *exact == std::get<std::uint64_t>(whole._data);
    }
    if (Kind() != other.Kind())
        return false;
    switch (Kind())
    {
    case ValueKind::Null: return true;
    case ValueKind::Bool: return std::get<bool>(_data) == std::get<bool>(other._data);
    case ValueKind::String: return std::get<std::string>(_data) == std::get<std::string>(other._data);
    case ValueKind::Array: return AsArray() == other.AsArray();
    case ValueKind::Object:
    {
        const Object& mine = AsObject();
        const Object& theirs = other.AsObject();
        if (mine.size() != theirs.size())
            return false;
        for (const auto& [key, value] : mine)
        {
            const auto found = theirs.find(key);
            if (found == theirs.end() || !(found->second == value))
                return false;
        }
        return true;
    }
    default: return false;
    }
}

const Value& Value::Null() noexcept
{
    static const Value null;
    return null;
}

std::string_view DescribeKind(ValueKind kind) noexcept
{
    switch (kind)
    {
    case ValueKind::Null: return "null";
    case ValueKind::Bool: return "a boolean";
    case ValueKind::Int:
    case ValueKind::UInt: return "an integer";
    case ValueKind::Double: return "a number";
    case ValueKind::String: return "a text";
    case ValueKind::Array: return "a list";
    case ValueKind::Object: return "a record";
    }
    return "a value";
}

} // namespace Engine
