#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Raised by BinaryReader when the data ends early or a count cannot fit in what is left.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Appends values in the wire encodings shared with every peer: fixed-width values little-endian,
/// packed integers, length-prefixed strings and counted lists. Owns its growing buffer; Reset keeps
/// the capacity so one writer can be reused for every message of a tick.
class BinaryWriter {
public:
    void Reset() { _data.clear(); }
    std::span<const std::uint8_t> Data() const { return _data; }
    std::size_t Length() const { return _data.size(); }
    std::vector<std::uint8_t> TakeData() { return std::move(_data); }

    void PutByte(std::uint8_t value) { _data.push_back(value); }
    void PutBool(bool value) { _data.push_back(value ? 1 : 0); }
    void PutUShort(std::uint16_t value);
    void PutShort(std::int16_t value) { PutUShort(static_cast<std::uint16_t>(value)); }
    void PutInt(std::int32_t value) { PutUInt(static_cast<std::uint32_t>(value)); }
    void PutUInt(std::uint32_t value);
    void PutLong(std::int64_t value) { PutULong(static_cast<std::uint64_t>(value)); }
    void PutULong(std::uint64_t value);
    void PutFloat(float value);
    void PutDouble(double value);
    void PutVec3(const glm::vec3& value);

    /// Length L as ushort, then L-1 UTF-8 bytes. Empty text and text of 65535 bytes or more are
    /// written as L = 0, so such a text arrives empty.
    void PutString(std::string_view value);

    void PutPackedULong(std::uint64_t value);
    void PutPackedUInt(std::uint32_t value) { PutPackedULong(value); }
    void PutPackedUShort(std::uint16_t value) { PutPackedULong(value); }
    /// Zigzag, then packed unsigned.
    void PutPackedInt(std::int32_t value);
    /// Two packed ints: the high 32 bits, then the low 32 bits, each as a signed 32-bit value.
    void PutPackedLong(std::int64_t value);

    /// Raw bytes with no length.
    void PutRaw(std::span<const std::uint8_t> bytes) { _data.insert(_data.end(), bytes.begin(), bytes.end()); }
    /// An int count, then the bytes.
    void PutBytesWithLength(std::span<const std::uint8_t> bytes);
    /// A ushort count, then each value as a fixed int; at most 65535 entries are accepted.
    void PutIntArray(std::span<const std::int32_t> values);

    /// An int count, then each entry written by `put(writer, entry)`.
    template <class Range, class Put>
    void PutList(const Range& items, Put&& put)
    {
        PutInt(static_cast<std::int32_t>(std::size(items)));
        for (const auto& item : items)
            put(*this, item);
    }
    /// A list of records, each writing itself with `Serialize(BinaryWriter&) const`.
    template <class Range>
    void PutRecords(const Range& items)
    {
        PutList(items, [](BinaryWriter& writer, const auto& item) { item.Serialize(writer); });
    }
    /// An int count, then key and value of each pair.
    template <class Map, class PutKey, class PutValue>
    void PutMap(const Map& map, PutKey&& putKey, PutValue&& putValue)
    {
        PutInt(static_cast<std::int32_t>(std::size(map)));
        for (const auto& [key, value] : map) {
            putKey(*this, key);
            putValue(*this, value);
        }
    }

private:
    std::vector<std::uint8_t> _data;
};

/// Reads the encodings of BinaryWriter from bytes it does not own: the span must outlive the reader.
/// Every read checks the remaining length first and throws ReadError when the data is short, so a
/// count from a peer never allocates more than the bytes that are actually there.
class BinaryReader {
public:
    BinaryReader() = default;
    explicit BinaryReader(std::span<const std::uint8_t> data) : _data(data) {}

    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _data.size() - _position; }
    bool AtEnd() const { return _position == _data.size(); }
    std::span<const std::uint8_t> Data() const { return _data; }
    std::span<const std::uint8_t> RemainingData() const { return _data.subspan(_position); }
    void Skip(std::size_t count) { Take(count); }

    std::uint8_t GetByte() { return Take(1)[0]; }
    /// Only the byte 1 reads as true.
    bool GetBool() { return GetByte() == 1; }
    std::uint16_t GetUShort();
    std::int16_t GetShort() { return static_cast<std::int16_t>(GetUShort()); }
    std::int32_t GetInt() { return static_cast<std::int32_t>(GetUInt()); }
    std::uint32_t GetUInt();
    std::int64_t GetLong() { return static_cast<std::int64_t>(GetULong()); }
    std::uint64_t GetULong();
    float GetFloat();
    double GetDouble();
    glm::vec3 GetVec3();
    std::string GetString();

    std::uint64_t GetPackedULong();
    std::uint32_t GetPackedUInt() { return static_cast<std::uint32_t>(GetPackedULong()); }
    std::uint16_t GetPackedUShort() { return static_cast<std::uint16_t>(GetPackedULong()); }
    std::int32_t GetPackedInt();
    std::int64_t GetPackedLong();

    /// The next `count` bytes, viewed in place.
    std::span<const std::uint8_t> GetRaw(std::size_t count) { return Take(count); }
    std::vector<std::uint8_t> GetBytesWithLength();
    std::vector<std::int32_t> GetIntArray();

    /// Reads an int count and checks that it is not negative and that every entry can have at least
    /// `minEntryBytes` bytes (never taken as less than one) in what is left.
    std::size_t GetCount(std::size_t minEntryBytes = 1);

    template <class T, class Get>
    std::vector<T> GetList(Get&& get, std::size_t minEntryBytes = 1)
    {
        std::size_t count = GetCount(minEntryBytes);
        std::vector<T> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(get(*this));
        return items;
    }
    /// A list of records, each reading itself with `Deserialize(BinaryReader&)` into a default one.
    template <class T>
    std::vector<T> GetRecords(std::size_t minEntryBytes = 1)
    {
        return GetList<T>(
            [](BinaryReader& reader) {
                T item{};
                item.Deserialize(reader);
                return item;
            },
            minEntryBytes);
    }
    /// Pairs are handed to `add(key, value)`; the count is checked as for lists (at least two bytes
    /// a pair unless told otherwise).
    template <class GetKey, class GetValue, class Add>
    void GetMap(GetKey&& getKey, GetValue&& getValue, Add&& add, std::size_t minPairBytes = 2)
    {
        std::size_t count = GetCount(minPairBytes);
        for (std::size_t i = 0; i < count; ++i) {
            auto key = getKey(*this);
            auto value = getValue(*this);
            add(std::move(key), std::move(value));
        }
    }

private:
    std::span<const std::uint8_t> Take(std::size_t count);

    std::span<const std::uint8_t> _data;
    std::size_t _position = 0;
};

}  // namespace Engine
