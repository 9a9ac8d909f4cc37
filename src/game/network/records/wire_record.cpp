/*
 * Turns records into bytes and back by walking a table whose entries each give an encoding and a
 * byte offset. Write and Read switch over the same encodings and must stay mirror images, since
 * the stream holds no field names or tags to recover by. Nested records and lists are reached
 * through the function pointers in field.ops, which call the nested type's own Serialize and
 * Deserialize. In a gated layout both walks end right after an error key. Nothing is kept between
 * calls.
 */
#include "game/network/records/wire_record.h"

#include "game/instance/ui_text_keys.h"

#include <fmt/core.h>

#include <stdexcept>

namespace Korvane::Wire {

namespace wire_record {

// The ushort prefix stores the size plus one, so 65534 gives 65535, the largest value it can hold.
constexpr std::size_t kMaxStringBytes = 65534;

// T must be the field's exact type. MakeField checks that against the encoding at compile time, so
// the type used in each case below has to agree with Fits.
template <class T>
const T& At(const void* record, std::ptrdiff_t offset)
{
    return *reinterpret_cast<const T*>(static_cast<const std::byte*>(record) + offset);
}

template <class T>
T& At(void* record, std::ptrdiff_t offset)
{
    return *reinterpret_cast<T*>(static_cast<std::byte*>(record) + offset);
}

// Integral fields and enums of one size share a representation; the table has checked the size.
template <class T>
T LoadIntegral(const void* record, std::ptrdiff_t offset)
{
    // The bytes are copied instead of read through a cast pointer, because the field may be an
    // enum or of other signedness, and access through an unrelated type is undefined behaviour.
    T value;
    std::memcpy(&value, static_cast<const std::byte*>(record) + offset, sizeof value);
    return value;
}

template <class T>
void StoreIntegral(void* record, std::ptrdiff_t offset, T value)
{
    std::memcpy(static_cast<std::byte*>(record) + offset, &value, sizeof value);
}

// Stops at the same gate as Write: after an error key the later strings are not sent, so an
// overlong one among them must not make the error response fail.
void CheckStrings(const Layout& layout, const void* record)
{
    for (const Field& field : layout.fields) {
        if (field.encoding == Encoding::String)
            CheckString(At<std::string>(record, field.offset));
        if (layout.gated && field.encoding == Encoding::Key &&
            UITextKeysExtensions::IsError(At<UITextKeys>(record, field.offset)))
            return;
    }
}

}  // namespace wire_record

void CheckString(const std::string& value)
{
    // The limit counts bytes, not characters: 65,534 bytes pass, while 30,000 characters of three
    // bytes each make 90,000 and throw.
    if (value.size() > wire_record::kMaxStringBytes)
        throw std::length_error(fmt::format("a text of {} bytes is longer than the {} bytes a record can carry",
                                            value.size(), wire_record::kMaxStringBytes));
}

void PutString(Engine::BinaryWriter& writer, const std::string& value)
{
    // Comes first so that a text that is too long throws before the writer is touched.
    CheckString(value);
    writer.PutString(value);
}

void PutPackedLong(Engine::BinaryWriter& writer, int64_t value)
{
    // Interleaves the signs so that small negative numbers stay small and pack short. The right
    // shift gives 0 or all ones: 3 becomes 6, and -3 becomes -6 with its bits flipped, which is 5.
    uint64_t zigzag = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    writer.PutPackedULong(zigzag);
}

int64_t GetPackedLong(Engine::BinaryReader& reader)
{
    uint64_t zigzag = reader.GetPackedULong();
    // Undoes the zigzag: the low bit is the sign, and 0 minus it is either 0 or all ones. For 5, 2
    // with its bits flipped is -3; for 6, 3 stays 3.
    return static_cast<int64_t>((zigzag >> 1) ^ (0 - (zigzag & 1)));
}

std::size_t GetPackedCount(Engine::BinaryReader& reader, std::size_t minEntryBytes)
{
    int32_t count = reader.GetPackedInt();
    // Must precede the cast below, which would turn a negative count into a huge one.
    if (count <= 0)
        return 0;
    // Dividing avoids the overflow that count times size could have, and the max avoids dividing
    // by zero. With 10 bytes left and entries of at least 4, 10 / 4 = 2, so a count of 3 is
    // refused.
    if (static_cast<std::size_t>(count) > reader.Remaining() / std::max<std::size_t>(minEntryBytes, 1))
        throw Engine::ReadError(
            fmt::format("a list of {} entries does not fit in the {} bytes left", count, reader.Remaining()));
    return static_cast<std::size_t>(count);
}

void Write(const Layout& layout, const void* record, Engine::BinaryWriter& writer)
{
    using namespace wire_record;
    CheckStrings(layout, record);
    for (const Field& field : layout.fields) {
        switch (field.encoding) {
            case Encoding::Byte:
                writer.PutByte(LoadIntegral<uint8_t>(record, field.offset));
                break;
            case Encoding::Bool:
                writer.PutBool(At<bool>(record, field.offset));
                break;
            case Encoding::Int32:
                writer.PutInt(LoadIntegral<int32_t>(record, field.offset));
                break;
            case Encoding::Float:
                writer.PutFloat(At<float>(record, field.offset));
                break;
            case Encoding::PackedInt:
                writer.PutPackedInt(LoadIntegral<int32_t>(record, field.offset));
                break;
            case Encoding::PackedLong:
                PutPackedLong(writer, At<int64_t>(record, field.offset));
                break;
            case Encoding::PackedUShort:
                writer.PutPackedUShort(At<uint16_t>(record, field.offset));
                break;
            case Encoding::Key: {
                UITextKeys key = At<UITextKeys>(record, field.offset);
                writer.PutPackedUShort(static_cast<uint16_t>(key));
                // The key is already written at this point, so the reader sees the error and stops
                // at the same place.
                if (layout.gated && UITextKeysExtensions::IsError(key))
                    return;
                break;
            }
            case Encoding::String:
                // Goes straight to the writer because CheckStrings has already measured this
                // field.
                writer.PutString(At<std::string>(record, field.offset));
                break;
            case Encoding::IntArray:
                writer.PutIntArray(At<std::vector<int32_t>>(record, field.offset));
                break;
            case Encoding::IntList: {
                const auto& values = At<std::vector<int32_t>>(record, field.offset);
                // A full four-byte count, unlike the ushort count of IntArray, so the two
                // encodings of the same vector type are not interchangeable on the wire.
                writer.PutInt(static_cast<int32_t>(values.size()));
                for (int32_t value : values)
                    writer.PutPackedInt(value);
                break;
            }
            case Encoding::Record:
                // A nested record that stops at its own error key ends only its own walk; the
                // fields after it in this table are still written.
                field.ops->write(static_cast<const std::byte*>(record) + field.offset, writer);
                break;
            case Encoding::RecordList: {
                const void* list = static_cast<const std::byte*>(record) + field.offset;
                std::size_t count = field.ops->size(list);
                writer.PutInt(static_cast<int32_t>(count));
                for (std::size_t i = 0; i < count; ++i)
                    field.ops->write(field.ops->at(list, i), writer);
                break;
            }
        }
    }
}

void Read(const Layout& layout, void* record, Engine::BinaryReader& reader)
{
    using namespace wire_record;
    // The record is filled in place, so if a read throws, the fields before it already hold new
    // values and the rest their old ones.
    for (const Field& field : layout.fields) {
        switch (field.encoding) {
            case Encoding::Byte:
                StoreIntegral<uint8_t>(record, field.offset, reader.GetByte());
                break;
            case Encoding::Bool:
                At<bool>(record, field.offset) = reader.GetBool();
                break;
            case Encoding::Int32:
                StoreIntegral<int32_t>(record, field.offset, reader.GetInt());
                break;
            case Encoding::Float:
                At<float>(record, field.offset) = reader.GetFloat();
                break;
            case Encoding::PackedInt:
                StoreIntegral<int32_t>(record, field.offset, reader.GetPackedInt());
                break;
            case Encoding::PackedLong:
                At<int64_t>(record, field.offset) = GetPackedLong(reader);
                break;
            case Encoding::PackedUShort:
                At<uint16_t>(record, field.offset) = reader.GetPackedUShort();
                break;
            case Encoding::Key: {
                auto key = static_cast<UITextKeys>(reader.GetPackedUShort());
                At<UITextKeys>(record, field.offset) = key;
                // The fields after the key are left untouched, so they hold their defaults only if
                // the record was new.
                if (layout.gated && UITextKeysExtensions::IsError(key))
                    return;
                break;
            }
            case Encoding::String:
                At<std::string>(record, field.offset) = reader.GetString();
                break;
            case Encoding::IntArray:
                At<std::vector<int32_t>>(record, field.offset) = reader.GetIntArray();
                break;
            case Encoding::IntList: {
                auto& values = At<std::vector<int32_t>>(record, field.offset);
                // Entries are appended below, so a record that is read into twice would otherwise
                // keep its old values.
                values.clear();
                std::size_t count = reader.GetCount(1);
                values.reserve(count);
                for (std::size_t i = 0; i < count; ++i)
                    values.push_back(reader.GetPackedInt());
                break;
            }
            case Encoding::Record:
                field.ops->read(static_cast<std::byte*>(record) + field.offset, reader);
                break;
            case Encoding::RecordList: {
                void* list = static_cast<std::byte*>(record) + field.offset;
                field.ops->clear(list);
                // The count comes before the reserve, and minBytes, which is 1 unless MinBytesOf
                // is specialised for the type, sets how strictly it is checked.
                std::size_t count = reader.GetCount(field.ops->minBytes);
                field.ops->reserve(list, count);
                // Each entry is first appended in its default state and then read in place, so an
                // entry that stops at an error key keeps defaults in its remaining fields.
                for (std::size_t i = 0; i < count; ++i)
                    field.ops->read(field.ops->append(list), reader);
                break;
            }
        }
    }
}

}  // namespace Korvane::Wire
