/*
 * Turns typed values into bytes and back, choosing the code for each type at compile time.
 * WriteNetValue and ReadNetValue deduce the type and hand over to its NetValue specialisation;
 * enums and vectors pass on to the specialisation of the type inside them. Nothing in the bytes
 * names a type, so each Read must take exactly what its Write put, in the same order, and both
 * peers must agree on the type. A type with no specialisation fails to compile, because the
 * primary template is declared but never defined.
 */
#pragma once

#include "engine/base/binary.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

/// How a value of T travels in synchronised fields, list entries and remote-call arguments. Reading
/// goes into the receiver's existing value, so a record that leaves fields out keeps them. Built in:
/// scalars (integers packed), enums (as their underlying type), text, glm vectors and quaternions,
/// vectors of any of these, and records with `Serialize(BinaryWriter&) const` and
/// `Deserialize(BinaryReader&)`. Specialise it for other types.
template <class T, class = void>
struct NetValue;

// Both calls must compile: Serialize on a const value, Deserialize on a mutable one. Their return
// values are ignored, and a type with only one of the two is no record.
template <class T>
concept NetRecord = requires(const T& value, T& target, BinaryWriter& writer, BinaryReader& reader) {
    value.Serialize(writer);
    target.Deserialize(reader);
};

template <>
struct NetValue<bool> {
    static void Write(BinaryWriter& w, bool v) { w.PutBool(v); }
    static void Read(BinaryReader& r, bool& v) { v = r.GetBool(); }
};
template <>
struct NetValue<std::uint8_t> {
    static void Write(BinaryWriter& w, std::uint8_t v) { w.PutByte(v); }
    static void Read(BinaryReader& r, std::uint8_t& v) { v = r.GetByte(); }
};
// The sign survives the trip through an unsigned byte: -1 is written as 255 and cast back to -1.
template <>
struct NetValue<std::int8_t> {
    static void Write(BinaryWriter& w, std::int8_t v) { w.PutByte(static_cast<std::uint8_t>(v)); }
    static void Read(BinaryReader& r, std::int8_t& v) { v = static_cast<std::int8_t>(r.GetByte()); }
};
template <>
struct NetValue<std::uint16_t> {
    static void Write(BinaryWriter& w, std::uint16_t v) { w.PutPackedUShort(v); }
    static void Read(BinaryReader& r, std::uint16_t& v) { v = r.GetPackedUShort(); }
};
template <>
struct NetValue<std::int16_t> {
    static void Write(BinaryWriter& w, std::int16_t v) { w.PutPackedInt(v); }
    // Travels as a packed 32-bit integer, so the cast keeps just the low 16 bits: a received 70000
    // would become 4464.
    static void Read(BinaryReader& r, std::int16_t& v) { v = static_cast<std::int16_t>(r.GetPackedInt()); }
};
template <>
struct NetValue<std::int32_t> {
    static void Write(BinaryWriter& w, std::int32_t v) { w.PutPackedInt(v); }
    static void Read(BinaryReader& r, std::int32_t& v) { v = r.GetPackedInt(); }
};
template <>
struct NetValue<std::uint32_t> {
    static void Write(BinaryWriter& w, std::uint32_t v) { w.PutPackedUInt(v); }
    static void Read(BinaryReader& r, std::uint32_t& v) { v = r.GetPackedUInt(); }
};
template <>
struct NetValue<std::int64_t> {
    static void Write(BinaryWriter& w, std::int64_t v) { w.PutPackedLong(v); }
    static void Read(BinaryReader& r, std::int64_t& v) { v = r.GetPackedLong(); }
};
template <>
struct NetValue<std::uint64_t> {
    static void Write(BinaryWriter& w, std::uint64_t v) { w.PutPackedULong(v); }
    static void Read(BinaryReader& r, std::uint64_t& v) { v = r.GetPackedULong(); }
};
template <>
struct NetValue<float> {
    static void Write(BinaryWriter& w, float v) { w.PutFloat(v); }
    static void Read(BinaryReader& r, float& v) { v = r.GetFloat(); }
};
template <>
struct NetValue<double> {
    static void Write(BinaryWriter& w, double v) { w.PutDouble(v); }
    static void Read(BinaryReader& r, double& v) { v = r.GetDouble(); }
};
template <>
struct NetValue<std::string> {
    static void Write(BinaryWriter& w, const std::string& v) { w.PutString(v); }
    static void Read(BinaryReader& r, std::string& v) { v = r.GetString(); }
};
// Writes N floats with no length in front, so both sides must use the same N.
template <glm::length_t N>
struct NetValue<glm::vec<N, float, glm::defaultp>> {
    static void Write(BinaryWriter& w, const glm::vec<N, float, glm::defaultp>& v)
    {
        for (glm::length_t i = 0; i < N; ++i)
            w.PutFloat(v[i]);
    }
    static void Read(BinaryReader& r, glm::vec<N, float, glm::defaultp>& v)
    {
        for (glm::length_t i = 0; i < N; ++i)
            v[i] = r.GetFloat();
    }
};
template <>
struct NetValue<glm::quat> {
    // Components go by name, not by index, since GLM's storage order for quaternions depends on
    // its configuration. Nothing is normalised on either side.
    static void Write(BinaryWriter& w, const glm::quat& q)
    {
        w.PutFloat(q.x);
        w.PutFloat(q.y);
        w.PutFloat(q.z);
        w.PutFloat(q.w);
    }
    static void Read(BinaryReader& r, glm::quat& q)
    {
        q.x = r.GetFloat();
        q.y = r.GetFloat();
        q.z = r.GetFloat();
        q.w = r.GetFloat();
    }
};
// The underlying type decides the byte form, so changing it changes what peers exchange. The cast
// back keeps whatever number arrived, whether or not an enumerator has it.
template <class T>
struct NetValue<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(BinaryWriter& w, T v) { NetValue<Underlying>::Write(w, static_cast<Underlying>(v)); }
    static void Read(BinaryReader& r, T& v)
    {
        Underlying raw{};
        NetValue<Underlying>::Read(r, raw);
        v = static_cast<T>(raw);
    }
};
template <class T>
struct NetValue<T, std::enable_if_t<NetRecord<T>>> {
    static void Write(BinaryWriter& w, const T& v) { v.Serialize(w); }
    static void Read(BinaryReader& r, T& v) { v.Deserialize(r); }
};
/// An int count, then the entries; a count beyond the remaining bytes throws before anything is made.
template <class T>
struct NetValue<std::vector<T>> {
    static void Write(BinaryWriter& w, const std::vector<T>& v)
    {
        // The count is a plain int, not a packed one, to match GetCount in Read.
        w.PutInt(static_cast<std::int32_t>(v.size()));
        for (const T& entry : v)
            NetValue<T>::Write(w, entry);
    }
    static void Read(BinaryReader& r, std::vector<T>& v)
    {
        // Read before the clear, so a refused count leaves the old list as it was. Entries are
        // taken to need at least one byte: with 10 bytes left, a count of 11 throws.
        std::size_t count = r.GetCount(1);
        v.clear();
        for (std::size_t i = 0; i < count; ++i) {
            // Each entry starts from a fresh value, so fields that a record leaves out get their
            // defaults here, not what the old list held at that position. If a later entry throws,
            // the list keeps those read before it.
            T entry{};
            NetValue<T>::Read(r, entry);
            v.push_back(std::move(entry));
        }
    }
};

// The static type of the argument picks the byte form. That is why NetworkBehaviour::CallTo casts
// each argument to its parameter's type first: an int passed for a uint16 parameter must go out as
// the packed ushort that the receiver reads.
template <class T>
void WriteNetValue(BinaryWriter& writer, const T& value)
{
    NetValue<std::remove_cvref_t<T>>::Write(writer, value);
}
template <class T>
void ReadNetValue(BinaryReader& reader, T& value)
{
    NetValue<std::remove_cvref_t<T>>::Read(reader, value);
}

}  // namespace Engine
