/*
 * Converts single values between C++ memory and the loosely typed Value: numbers, booleans,
 * strings, dates, Value itself and glm vectors. Each codec is stateless and works on untyped
 * addresses, so the caller must pass a pointer to exactly the type the codec was built for. Read
 * checks the kind and range of the input before it assigns and reports a mismatch through the
 * ReadContext, so a rejected value leaves the target as it was. Write produces a form that Read
 * takes back, and Copy is a plain assignment. The CodecOf specialisations at the end tie each C++
 * type to one shared codec.
 */
#include "engine/base/codec.h"
#include "engine/base/date_time.h"
#include "engine/base/object_io.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Ends the read with a message naming the wanted and the actual kind. Callers dereference an empty
// optional or null pointer right after the check that leads here, so this must never return, which
// in turn relies on context.Fail not returning.
[[noreturn]] void FailKind(ReadContext& context, std::string_view wanted, const Value& value)
{
    context.Fail(fmt::format("expected {}, got {}", wanted, DescribeKind(value.Kind())));
}

// One template serves each integer width and signedness. Input goes through a 64-bit integer first
// and is narrowed only after a range check, so a value that does not fit is rejected instead of
// wrapped: 200 read as signed char fails with "200 is no 8-bit integer".
template <class T>
class BuiltinIntegerCodec final : public Detail::BoxingCodec<T> {
public:
    BuiltinIntegerCodec() : Detail::BoxingCodec<T>(FieldKind::Plain, typeid(T)) {}
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        // Tested apart from the range so that a text or list is reported by its kind. It also
        // guarantees that Json below is only given numbers.
        if (!value.IsNumber())
            FailKind(context, "an integer", value);
        // Plain char takes whichever branch the platform's signedness of char selects, so its
        // accepted range is -128 to 127 on some targets and 0 to 255 on others.
        if constexpr (std::is_signed_v<T>) {
            const auto number = value.TryInt64();
            if (!number || *number < std::numeric_limits<T>::min() || *number > std::numeric_limits<T>::max())
                context.Fail(fmt::format("{} is no {}-bit integer", Json(value), sizeof(T) * 8));
            *static_cast<T*>(target) = static_cast<T>(*number);
        } else {
            // The unsigned path needs its own 64-bit type, because the upper half of the unsigned
            // long long range has no std::int64_t equivalent.
            const auto number = value.TryUInt64();
            if (!number || *number > std::numeric_limits<T>::max())
                context.Fail(fmt::format("{} is no unsigned {}-bit integer", Json(value), sizeof(T) * 8));
            *static_cast<T*>(target) = static_cast<T>(*number);
        }
    }
    Value Write(const void* source, WriteContext&) const override
    {
        // Widens to a 64-bit type of the same signedness, so no value changes on the way out and
        // the Value constructor is picked explicitly for types such as char.
        if constexpr (std::is_signed_v<T>)
            return Value(static_cast<std::int64_t>(*static_cast<const T*>(source)));
        else
            return Value(static_cast<std::uint64_t>(*static_cast<const T*>(source)));
    }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }

private:
    // Renders the rejected number for an error message. The last return assumes a signed integer,
    // which holds because Read has already turned away everything that is not a number.
    static std::string Json(const Value& value)
    {
        if (value.Kind() == ValueKind::Double)
            return fmt::format("{}", value.AsDouble());
        if (value.Kind() == ValueKind::UInt)
            return fmt::format("{}", value.AsUInt64());
        return fmt::format("{}", value.AsInt64());
    }
};

// Floats are written with the shortest text that reads back as the same float, so 0.1f stays 0.1.
double FloatAsShortestDouble(float value)
{
    // Infinities and NaN have no shortest decimal form to search for, so they are widened
    // directly.
    if (!std::isfinite(value))
        return static_cast<double>(value);
    char buffer[64];
    // Without a precision argument std::to_chars picks the fewest digits that identify the float.
    // For 0.1f that is "0.1", which parses to the double 0.1, whereas a direct cast would give
    // 0.10000000149011612. The text is not null-terminated, so the end pointer must be passed on
    // to std::from_chars.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double widened = 0;
    std::from_chars(buffer, end, widened);
    return widened;
}

template <class T>
class BuiltinRealCodec final : public Detail::BoxingCodec<T> {
public:
    BuiltinRealCodec() : Detail::BoxingCodec<T>(FieldKind::Plain, typeid(T)) {}
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        const auto number = value.TryDouble();
        if (!number)
            FailKind(context, "a number", value);
        *static_cast<T*>(target) = static_cast<T>(*number);
    }
    Value Write(const void* source, WriteContext&) const override
    {
        // Only float takes the detour through text; a double is already the type that Value
        // stores.
        if constexpr (std::is_same_v<T, float>)
            return Value(FloatAsShortestDouble(*static_cast<const float*>(source)));
        else
            return Value(*static_cast<const T*>(source));
    }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
};

class BuiltinBoolCodec final : public Detail::BoxingCodec<bool> {
public:
    BuiltinBoolCodec() : BoxingCodec(FieldKind::Plain, typeid(bool)) {}
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        const auto flag = value.TryBool();
        if (!flag)
            FailKind(context, "a boolean", value);
        *static_cast<bool*>(target) = *flag;
    }
    Value Write(const void* source, WriteContext&) const override { return Value(*static_cast<const bool*>(source)); }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<bool*>(target) = *static_cast<const bool*>(source);
    }
};

class BuiltinTextCodec final : public Detail::BoxingCodec<std::string> {
public:
    // Reports FieldKind::Text where the other codecs here report Plain. MapKeyFromText depends on
    // that difference to leave string keys such as "42" as text.
    BuiltinTextCodec() : BoxingCodec(FieldKind::Text, typeid(std::string)) {}
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        const std::string* text = value.TryString();
        if (text == nullptr)
            FailKind(context, "a text", value);
        *static_cast<std::string*>(target) = *text;
    }
    Value Write(const void* source, WriteContext&) const override
    {
        return Value(*static_cast<const std::string*>(source));
    }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<std::string*>(target) = *static_cast<const std::string*>(source);
    }
};

class BuiltinDateCodec final : public Detail::BoxingCodec<DateTime> {
public:
    BuiltinDateCodec() : BoxingCodec(FieldKind::Plain, typeid(DateTime)) {}
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        const std::string* text = value.TryString();
        if (text == nullptr)
            FailKind(context, "an ISO 8601 date", value);
        // Two separate failures are possible: a value that is not a string fails by kind above,
        // and a string that does not parse is quoted in the message here.
        const auto date = DateTime::ParseIso8601(*text);
        if (!date)
            context.Fail(fmt::format("'{}' is no ISO 8601 date", *text));
        *static_cast<DateTime*>(target) = *date;
    }
    Value Write(const void* source, WriteContext&) const override
    {
        return Value(static_cast<const DateTime*>(source)->ToIso8601());
    }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<DateTime*>(target) = *static_cast<const DateTime*>(source);
    }
};

class BuiltinLooseCodec final : public Detail::BoxingCodec<Value> {
public:
    BuiltinLooseCodec() : BoxingCodec(FieldKind::Plain, typeid(Value)) {}
    // Takes any value as it is, null included, so this read has no failure of its own.
    void Read(void* target, const Value& value, ReadContext&) const override { *static_cast<Value*>(target) = value; }
    Value Write(const void* source, WriteContext&) const override { return *static_cast<const Value*>(source); }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<Value*>(target) = *static_cast<const Value*>(source);
    }
};

// glm vectors and quaternions: written as {"x": .., "y": ..}; read from that or from a list [x, y, ..].
template <class V, int N>
class BuiltinVectorCodec final : public Detail::BoxingCodec<V> {
public:
    BuiltinVectorCodec() : Detail::BoxingCodec<V>(FieldKind::Plain, typeid(V)) {}
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        using Scalar = typename V::value_type;
        static constexpr const char* names[] = {"x", "y", "z", "w"};
        // Components are gathered in a local and assigned in one go at the end, so a failure
        // halfway leaves the target untouched. It also means that a member left out takes its
        // value from V{}, not from what the target held before.
        V result{};
        if (value.IsArray()) {
            // The list length must match exactly, in lenient mode too, since a position is the
            // only thing that identifies a component there.
            if (value.Size() != static_cast<std::size_t>(N))
                context.Fail(fmt::format("expected a list of {} numbers, got {}", N, value.Size()));
            for (int i = 0; i < N; ++i)
                result[i] = Component<Scalar>(value[static_cast<std::size_t>(i)], context);
        } else if (value.IsObject()) {
            for (int i = 0; i < N; ++i) {
                // Only the first N names are looked up and other members are ignored. Reading
                // {"x": 4} as glm::ivec2 gives (4, 0) in lenient mode and fails on `y` in strict
                // mode.
                const Value* member = value.Find(names[i]);
                if (member != nullptr)
                    result[i] = Component<Scalar>(*member, context);
                else if (context.IsStrict())
                    context.Fail(fmt::format("missing member `{}`", names[i]));
            }
        } else
            FailKind(context, "a vector", value);
        *static_cast<V*>(target) = result;
    }
    Value Write(const void* source, WriteContext&) const override
    {
        static constexpr const char* names[] = {"x", "y", "z", "w"};
        const V& vector = *static_cast<const V*>(source);
        Value record = Value::MakeObject();
        for (int i = 0; i < N; ++i) {
            // Float components get the same shortest-text treatment as single floats; integer
            // components are stored directly.
            if constexpr (std::is_same_v<typename V::value_type, float>)
                record.Set(names[i], Value(FloatAsShortestDouble(vector[i])));
            else
                record.Set(names[i], Value(vector[i]));
        }
        return record;
    }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<V*>(target) = *static_cast<const V*>(source);
    }

private:
    template <class Scalar>
    static Scalar Component(const Value& value, ReadContext& context)
    {
        // Converts one component. An integer outside the range of Scalar is reported with the same
        // "expected an integer" message as a value of the wrong kind.
        if constexpr (std::is_integral_v<Scalar>) {
            const auto number = value.TryInt64();
            if (!number || *number < std::numeric_limits<Scalar>::min() || *number > std::numeric_limits<Scalar>::max())
                FailKind(context, "an integer", value);
            return static_cast<Scalar>(*number);
        } else {
            const auto number = value.TryDouble();
            if (!number)
                FailKind(context, "a number", value);
            return static_cast<Scalar>(*number);
        }
    }
};

using BuiltinVec2Codec = BuiltinVectorCodec<glm::vec2, 2>;
using BuiltinVec3Codec = BuiltinVectorCodec<glm::vec3, 3>;
using BuiltinVec4Codec = BuiltinVectorCodec<glm::vec4, 4>;
using BuiltinIVec2Codec = BuiltinVectorCodec<glm::ivec2, 2>;
using BuiltinIVec3Codec = BuiltinVectorCodec<glm::ivec3, 3>;
using BuiltinQuatCodec = BuiltinVectorCodec<glm::quat, 4>;

}  // namespace

// The codec is a function-local static, so it is built on first use, once even with several
// threads, and does not depend on the initialisation order of other files. Callers may keep the
// returned reference.
#define DRAVEL_DEFINE_BUILTIN(T, CodecType) \
    const Codec& CodecOf<T>::Get()          \
    {                                       \
        static const CodecType codec;       \
        return codec;                       \
    }

// char, signed char and unsigned char are three distinct types, and long differs from long long
// even where both have 64 bits. Each needs its own line, or the fixed-width aliases would lack a
// codec on some platforms.
DRAVEL_DEFINE_BUILTIN(bool, BuiltinBoolCodec)
DRAVEL_DEFINE_BUILTIN(char, BuiltinIntegerCodec<char>)
DRAVEL_DEFINE_BUILTIN(signed char, BuiltinIntegerCodec<signed char>)
DRAVEL_DEFINE_BUILTIN(unsigned char, BuiltinIntegerCodec<unsigned char>)
DRAVEL_DEFINE_BUILTIN(short, BuiltinIntegerCodec<short>)
DRAVEL_DEFINE_BUILTIN(unsigned short, BuiltinIntegerCodec<unsigned short>)
DRAVEL_DEFINE_BUILTIN(int, BuiltinIntegerCodec<int>)
DRAVEL_DEFINE_BUILTIN(unsigned int, BuiltinIntegerCodec<unsigned int>)
DRAVEL_DEFINE_BUILTIN(long, BuiltinIntegerCodec<long>)
DRAVEL_DEFINE_BUILTIN(unsigned long, BuiltinIntegerCodec<unsigned long>)
DRAVEL_DEFINE_BUILTIN(long long, BuiltinIntegerCodec<long long>)
DRAVEL_DEFINE_BUILTIN(unsigned long long, BuiltinIntegerCodec<unsigned long long>)
DRAVEL_DEFINE_BUILTIN(float, BuiltinRealCodec<float>)
DRAVEL_DEFINE_BUILTIN(double, BuiltinRealCodec<double>)
DRAVEL_DEFINE_BUILTIN(std::string, BuiltinTextCodec)
DRAVEL_DEFINE_BUILTIN(DateTime, BuiltinDateCodec)
DRAVEL_DEFINE_BUILTIN(Value, BuiltinLooseCodec)
DRAVEL_DEFINE_BUILTIN(glm::vec2, BuiltinVec2Codec)
DRAVEL_DEFINE_BUILTIN(glm::vec3, BuiltinVec3Codec)
DRAVEL_DEFINE_BUILTIN(glm::vec4, BuiltinVec4Codec)
DRAVEL_DEFINE_BUILTIN(glm::ivec2, BuiltinIVec2Codec)
DRAVEL_DEFINE_BUILTIN(glm::ivec3, BuiltinIVec3Codec)
DRAVEL_DEFINE_BUILTIN(glm::quat, BuiltinQuatCodec)
#undef DRAVEL_DEFINE_BUILTIN

Value Codec::ExportPatch(const void*) const
{
    // The base version ignores its argument and returns a default-constructed Value, the same
    // result the container codecs write for an absent element.
    return Value();
}

}  // namespace Engine
