#pragma once

#include "engine/base/binary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace Korvane {

enum class UITextKeys : uint16_t;

/// The game protocol's records say their fields once, in wire order, as a list of (field, encoding); the reader and
/// the writer are derived from that list. The walk over a list lives in one source: a record costs one table.
namespace Wire {

enum class Encoding : uint8_t {
    Byte,          ///< uint8_t or a one-byte enum.
    Bool,          ///< Only the byte 1 reads as true.
    Int32,         ///< Four bytes little-endian, not packed.
    Float,         ///< Four bytes IEEE little-endian.
    PackedInt,     ///< Zigzag then packed unsigned; int32_t or a four-byte enum.
    PackedLong,    ///< 64-bit zigzag then packed unsigned.
    PackedUShort,  ///< uint16_t widened and packed.
    Key,           ///< The response key (UITextKeys) as packed ushort; a gated record stops after an error key.
    String,        ///< ushort length n, then n - 1 bytes; longer than 65,534 bytes cannot be written.
    IntArray,      ///< ushort count, then raw int32 values.
    IntList,       ///< int32 count, then packed ints.
    Record,        ///< The record's own form inline.
    RecordList,    ///< int32 count, then each record inline.
};

/// How a nested record (or a vector of them) is reached without knowing its type.
struct RecordOps {
    void (*write)(const void* record, Engine::BinaryWriter& writer);
    void (*read)(void* record, Engine::BinaryReader& reader);
    std::size_t (*size)(const void* list);
    const void* (*at)(const void* list, std::size_t index);
    void (*clear)(void* list);
    void (*reserve)(void* list, std::size_t count);
    void* (*append)(void* list);
    /// The fewest bytes one record takes, so that a count can be checked against the bytes left.
    std::size_t minBytes;
};

struct Field {
    Encoding encoding;
    std::ptrdiff_t offset;
    const RecordOps* ops;
};

struct Layout {
    std::span<const Field> fields;
    /// The first field is the key; after an error key nothing more is written or read.
    bool gated;
};

/// Writes every field in order. Every string is checked before the first byte is written, so a record that cannot
/// be written leaves the writer as it was (std::length_error).
void Write(const Layout& layout, const void* record, Engine::BinaryWriter& writer);
/// Reads every field in order into the record; a short read or a count that the bytes left cannot hold is a
/// Engine::ReadError, raised before anything is allocated for that count.
void Read(const Layout& layout, void* record, Engine::BinaryReader& reader);

/// The encodings on their own, for the records that write part of their form by hand.
void PutPackedLong(Engine::BinaryWriter& writer, int64_t value);
int64_t GetPackedLong(Engine::BinaryReader& reader);
/// Fails with std::length_error for text longer than 65,534 bytes instead of sending it empty.
void PutString(Engine::BinaryWriter& writer, const std::string& value);
void CheckString(const std::string& value);
/// A packed-int count of a hand-written list: 0 or less reads as none; more than the bytes left is a ReadError.
std::size_t GetPackedCount(Engine::BinaryReader& reader, std::size_t minEntryBytes = 1);

template <class R>
struct MinBytesOf {
    static constexpr std::size_t value = 1;
};

template <class R>
const RecordOps& OpsOf()
{
    static const RecordOps ops{
        [](const void* record, Engine::BinaryWriter& writer) { static_cast<const R*>(record)->Serialize(writer); },
        [](void* record, Engine::BinaryReader& reader) { static_cast<R*>(record)->Deserialize(reader); },
        [](const void* list) { return static_cast<const std::vector<R>*>(list)->size(); },
        [](const void* list, std::size_t index) -> const void* {
            return &(*static_cast<const std::vector<R>*>(list))[index];
        },
        [](void* list) { static_cast<std::vector<R>*>(list)->clear(); },
        [](void* list, std::size_t count) { static_cast<std::vector<R>*>(list)->reserve(count); },
        [](void* list) -> void* { return &static_cast<std::vector<R>*>(list)->emplace_back(); },
        MinBytesOf<R>::value,
    };
    return ops;
}

namespace Detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
constexpr std::size_t ByteSizeOf()
{
    if constexpr (std::is_enum_v<T>)
        return sizeof(std::underlying_type_t<T>);
    else
        return sizeof(T);
}

template <Encoding E, class F>
constexpr bool Fits()
{
    constexpr bool integral = std::is_integral_v<F> || std::is_enum_v<F>;
    switch (E) {
        case Encoding::Byte:
            return integral && !std::is_same_v<F, bool> && ByteSizeOf<F>() == 1;
        case Encoding::Bool:
            return std::is_same_v<F, bool>;
        case Encoding::Int32:
        case Encoding::PackedInt:
            return integral && ByteSizeOf<F>() == 4;
        case Encoding::Float:
            return std::is_same_v<F, float>;
        case Encoding::PackedLong:
            return std::is_same_v<F, int64_t>;
        case Encoding::PackedUShort:
            return std::is_same_v<F, uint16_t>;
        case Encoding::Key:
            return std::is_same_v<F, UITextKeys>;
        case Encoding::String:
            return std::is_same_v<F, std::string>;
        case Encoding::IntArray:
        case Encoding::IntList:
            return std::is_same_v<F, std::vector<int32_t>>;
        case Encoding::Record:
            return std::is_class_v<F> && !IsVector<F>::value && !std::is_same_v<F, std::string>;
        case Encoding::RecordList:
            return IsVector<F>::value && !std::is_same_v<F, std::vector<int32_t>>;
    }
    return false;
}

template <class F>
const RecordOps* OpsFor(Encoding encoding)
{
    if constexpr (IsVector<F>::value) {
        if constexpr (std::is_class_v<typename IsVector<F>::Element>)
            return encoding == Encoding::RecordList ? &OpsOf<typename IsVector<F>::Element>() : nullptr;
        else
            return nullptr;
    } else if constexpr (std::is_class_v<F> && !IsVector<F>::value && !std::is_same_v<F, std::string>)
        return encoding == Encoding::Record ? &OpsOf<F>() : nullptr;
    else
        return nullptr;
}

template <Encoding E, class C, class F>
Field MakeField(F C::* member)
{
    static_assert(Fits<E, F>(), "the encoding does not fit the field's type");
    std::ptrdiff_t offset;
    static_assert(sizeof(member) == sizeof offset, "a data member pointer is an offset");
    std::memcpy(&offset, &member, sizeof offset);
    return Field{E, offset, OpsFor<F>(E)};
}

}  // namespace Detail

}  // namespace Wire

}  // namespace Korvane

/// Declares the two operations of a wire record inside its struct.
#define WIRE_OPERATIONS                                 \
    void Serialize(Engine::BinaryWriter& writer) const; \
    void Deserialize(Engine::BinaryReader& reader)
