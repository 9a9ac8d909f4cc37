/*
 * Writes and reads a plain byte stream in which nothing tells the type of a value, so a reader
 * must call the getters in the order in which the writer called the matching putters. Fixed-size
 * numbers go low byte first whatever the machine, and integers can also take a packed form that is
 * shorter for small values. Take throws ReadError before moving the position when too few bytes
 * are left. Array and byte counts are checked against the bytes left before memory is set aside
 * for them.
 */
#include "engine/base/binary.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace Engine {

namespace binary_cpp {

void PutLittleEndian(std::vector<std::uint8_t>& data, std::uint64_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Takes at most eight bytes, as a further shift would leave the 64 bits.
std::uint64_t GetLittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// Folds the sign into the lowest bit so that small negative numbers stay small when packed: 0, -1,
// 1, -2 become 0, 1, 2, 3.
std::uint32_t ZigZag(std::int32_t value)
{
    return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}

std::int32_t UnZigZag(std::uint32_t value)
{
    // The low bit becomes a mask of all ones or all zeros: 3 gives 1 ^ 0xFFFFFFFF, which is -2.
    return static_cast<std::int32_t>((value >> 1) ^ (0u - (value & 1u)));
}

}  // namespace binary_cpp

void BinaryWriter::PutUShort(std::uint16_t value)
{
    binary_cpp::PutLittleEndian(_data, value, 2);
}
void BinaryWriter::PutUInt(std::uint32_t value)
{
    binary_cpp::PutLittleEndian(_data, value, 4);
}
void BinaryWriter::PutULong(std::uint64_t value)
{
    binary_cpp::PutLittleEndian(_data, value, 8);
}
void BinaryWriter::PutFloat(float value)
{
    PutUInt(std::bit_cast<std::uint32_t>(value));
}
void BinaryWriter::PutDouble(double value)
{
    PutULong(std::bit_cast<std::uint64_t>(value));
}

void BinaryWriter::PutVec3(const glm::vec3& value)
{
    PutFloat(value.x);
    PutFloat(value.y);
    PutFloat(value.z);
}

void BinaryWriter::PutString(std::string_view value)
{
    if (value.empty() || value.size() >= 65535) {
        PutUShort(0);
        return;
    }
    // The prefix is the length plus one, which leaves 0 for the empty string: "abc" is sent as 4
    // and its three bytes. The longest length that fits is 65534.
    PutUShort(static_cast<std::uint16_t>(value.size() + 1));
    _data.insert(_data.end(), value.begin(), value.end());
}

void BinaryWriter::PutPackedULong(std::uint64_t value)
{
    if (value <= 240) {
        PutByte(static_cast<std::uint8_t>(value));
    } else if (value <= 2287) {
        // First bytes 241 to 248 carry the upper part: for 1000, 1000 - 240 = 760 is 2 * 256 +
        // 248, sent as 243, 248.
        PutByte(static_cast<std::uint8_t>(241 + ((value - 240) >> 8)));
        PutByte(static_cast<std::uint8_t>((value - 240) & 0xFF));
    } else if (value <= 67823) {
        PutByte(249);
        // The high byte goes first here, unlike in the fixed-size numbers: 3000 gives 249, 2, 200.
        PutByte(static_cast<std::uint8_t>((value - 2288) >> 8));
        PutByte(static_cast<std::uint8_t>((value - 2288) & 0xFF));
    } else {
        // First bytes 250 to 255 announce 3 to 8 bytes, low byte first. Stopping at 8 also keeps
        // the shift below 64 bits.
        int byteCount = 3;
        while (byteCount < 8 && (value >> (8 * byteCount)) != 0)
            ++byteCount;
        PutByte(static_cast<std::uint8_t>(250 + (byteCount - 3)));
        binary_cpp::PutLittleEndian(_data, value, byteCount);
    }
}

void BinaryWriter::PutPackedInt(std::int32_t value)
{
    PutPackedULong(binary_cpp::ZigZag(value));
}

void BinaryWriter::PutPackedLong(std::int64_t value)
{
    // Each half is zigzagged by itself, so -1 takes two bytes, and so does 5.
    PutPackedInt(static_cast<std::int32_t>(static_cast<std::uint64_t>(value) >> 32));
    PutPackedInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

void BinaryWriter::PutBytesWithLength(std::span<const std::uint8_t> bytes)
{
    PutInt(static_cast<std::int32_t>(bytes.size()));
    PutRaw(bytes);
}

void BinaryWriter::PutIntArray(std::span<const std::int32_t> values)
{
    // Checked before anything is written, so a refused array leaves the stream as it was.
    if (values.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("an int array holds at most 65535 values");
    PutUShort(static_cast<std::uint16_t>(values.size()));
    for (std::int32_t value : values)
        PutInt(value);
}

std::span<const std::uint8_t> BinaryReader::Take(std::size_t count)
{
    if (count > Remaining())
        throw ReadError(
            fmt::format("read of {} bytes at {} passes the end of {} bytes", count, _position, _data.size()));
    auto bytes = _data.subspan(_position, count);
    _position += count;
    return bytes;
}

std::uint16_t BinaryReader::GetUShort()
{
    return static_cast<std::uint16_t>(binary_cpp::GetLittleEndian(Take(2)));
}
std::uint32_t BinaryReader::GetUInt()
{
    return static_cast<std::uint32_t>(binary_cpp::GetLittleEndian(Take(4)));
}
std::uint64_t BinaryReader::GetULong()
{
    return binary_cpp::GetLittleEndian(Take(8));
}
float BinaryReader::GetFloat()
{
    return std::bit_cast<float>(GetUInt());
}
double BinaryReader::GetDouble()
{
    return std::bit_cast<double>(GetULong());
}

glm::vec3 BinaryReader::GetVec3()
{
    float x = GetFloat();
    float y = GetFloat();
    float z = GetFloat();
    return {x, y, z};
}

std::string BinaryReader::GetString()
{
    std::uint16_t length = GetUShort();
    if (length == 0)
        return {};
    auto bytes = Take(length - 1u);
    return std::string(bytes.begin(), bytes.end());
}

std::uint64_t BinaryReader::GetPackedULong()
{
    std::uint8_t first = GetByte();
    if (first <= 240)
        return first;
    if (first <= 248)
        return 240 + ((static_cast<std::uint64_t>(first - 241) << 8) | GetByte());
    if (first == 249) {
        auto bytes = Take(2);
        return 2288 + ((static_cast<std::uint64_t>(bytes[0]) << 8) | bytes[1]);
    }
    return binary_cpp::GetLittleEndian(Take(static_cast<std::size_t>(first - 250 + 3)));
}

std::int32_t BinaryReader::GetPackedInt()
{
    return binary_cpp::UnZigZag(static_cast<std::uint32_t>(GetPackedULong()));
}

std::int64_t BinaryReader::GetPackedLong()
{
    auto high = static_cast<std::uint32_t>(GetPackedInt());
    // Going through uint32_t keeps a negative low half from spreading its sign over the high half.
    auto low = static_cast<std::uint32_t>(GetPackedInt());
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

std::vector<std::uint8_t> BinaryReader::GetBytesWithLength()
{
    auto bytes = Take(GetCount(1));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::int32_t> BinaryReader::GetIntArray()
{
    std::size_t count = GetUShort();
    if (count > Remaining() / 4)
        throw ReadError(fmt::format("int array of {} values does not fit in {} bytes", count, Remaining()));
    std::vector<std::int32_t> values(count);
    for (auto& value : values)
        value = GetInt();
    return values;
}

// Reads a count and holds it against the smallest size of an entry: with 40 bytes left after it
// and entries of at least 4, a count of 10 passes and 11 throws. A minimum of 0 is taken as 1 to
// avoid dividing by zero.
std::size_t BinaryReader::GetCount(std::size_t minEntryBytes)
{
    std::int32_t count = GetInt();
    if (count < 0)
        throw ReadError(fmt::format("negative count {}", count));
    if (static_cast<std::size_t>(count) > Remaining() / std::max<std::size_t>(minEntryBytes, 1))
        throw ReadError(fmt::format("count {} does not fit in the {} bytes left", count, Remaining()));
    return static_cast<std::size_t>(count);
}

}  // namespace Engine
