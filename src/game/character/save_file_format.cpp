/*
 * Turns a tree of SaveObject into the bytes of a save file and back. Encode walks the tree with
 * PutObject and PutValue, which call each other, and Seal puts a header before the result and a
 * checksum after it. Decode goes the other way: Unseal checks the wrapping first, and only then
 * does a Decoder walk the body. All its reads share one reader, so each must consume exactly what
 * the matching write produced. The layout exists only as the order of calls on the two sides, so a
 * change to a Put function needs the same change in the Decoder.
 */
#include "game/character/save_file_format.h"

#include "engine/base/binary.h"

#include <fmt/core.h>

#include <array>
#include <cstring>

namespace Korvane {

namespace save_file_format {

constexpr std::array<uint8_t, 8> Marker{'D', 'R', 'V', 'S', 'A', 'V', 'E', 0};
// Marker, two bytes of version and four of body length: 8 + 2 + 4 = 14. Unseal finds the body with
// it, so it must follow what Seal writes.
constexpr std::size_t HeaderBytes = Marker.size() + 2 + 4;

// The tag byte in front of every entry value. The numbers are stored in files, so an existing one
// must keep its meaning; a new kind needs an unused number, a branch in PutValue and a case in
// Decoder::Value.
enum class Kind : uint8_t {
    Int32 = 1,
    Int64 = 2,
    Byte = 3,
    Bool = 4,
    Float32 = 5,
    String = 6,
    Object = 7,
    IntList = 8,
    IntMap = 9,
    ObjectList = 10,
};

// The length counts bytes, not characters, and no terminator follows, so a text may itself hold
// zero bytes.
void PutText(Engine::BinaryWriter& writer, std::string_view text)
{
    writer.PutUInt(static_cast<uint32_t>(text.size()));
    writer.PutRaw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string GetText(Engine::BinaryReader& reader)
{
    uint32_t length = reader.GetUInt();
    // Checked before the string is built: a damaged length of four billion in a file of a hundred
    // bytes fails here instead of asking for that much memory.
    if (length > reader.Remaining())
        throw Engine::ReadError("save text longer than the file");
    std::span<const uint8_t> bytes = reader.GetRaw(length);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Declared ahead because PutValue and PutObject call each other. A null `object` is allowed.
void PutObject(Engine::BinaryWriter& writer, const SaveObject* object);

// Writes the kind tag, then the payload. The branch is chosen by the exact alternative the variant
// holds, so a value added as int64_t stays an Int64 in the file even when it is small.
void PutValue(Engine::BinaryWriter& writer, const SaveValue& value)
{
    if (const auto* v = std::get_if<int32_t>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::Int32));
        writer.PutInt(*v);
    } else if (const auto* v = std::get_if<int64_t>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::Int64));
        writer.PutLong(*v);
    } else if (const auto* v = std::get_if<uint8_t>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::Byte));
        writer.PutByte(*v);
    } else if (const auto* v = std::get_if<bool>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::Bool));
        writer.PutBool(*v);
    } else if (const auto* v = std::get_if<float>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::Float32));
        writer.PutFloat(*v);
    } else if (const auto* v = std::get_if<std::optional<std::string>>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::String));
        // The flag keeps a null text apart from an empty one: null is the tag and a 0, empty is
        // the tag, a 1 and a length of zero.
        writer.PutBool(v->has_value());
        if (v->has_value())
            PutText(writer, **v);
    } else if (const auto* v = std::get_if<std::shared_ptr<const SaveObject>>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::Object));
        PutObject(writer, v->get());
    } else if (const auto* v = std::get_if<SaveIntList>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::IntList));
        writer.PutUInt(static_cast<uint32_t>(v->size()));
        for (int32_t entry : *v)
            writer.PutInt(entry);
    } else if (const auto* v = std::get_if<SaveIntMap>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::IntMap));
        writer.PutUInt(static_cast<uint32_t>(v->size()));
        // The ordered map is walked in its own order, which for plain insertions is the order of
        // insertion, so equal maps filled in the same order give equal bytes.
        for (const auto& [key, entry] : *v) {
            writer.PutInt(key);
            writer.PutInt(entry);
        }
    } else if (const auto* v = std::get_if<SaveObjectList>(&value)) {
        writer.PutByte(static_cast<uint8_t>(Kind::ObjectList));
        writer.PutUInt(static_cast<uint32_t>(v->size()));
        // Elements have no kind tag of their own. Each starts with the presence byte of PutObject,
        // so a null element keeps its place in the list.
        for (const auto& entry : *v)
            PutObject(writer, entry.get());
    }
}

void PutObject(Engine::BinaryWriter& writer, const SaveObject* object)
{
    // A null object is this one byte and nothing more; the type name and entries follow only after
    // a 1.
    writer.PutBool(object != nullptr);
    if (object == nullptr)
        return;
    PutText(writer, SaveTypeFullName(object->Type()));
    const auto& entries = object->Entries().All();
    writer.PutUInt(static_cast<uint32_t>(entries.size()));
    for (const auto& [name, value] : entries) {
        PutText(writer, name);
        PutValue(writer, value);
    }
}

// The reader's own resolution: the full names that this version writes.
std::optional<SaveType> ResolveFullName(std::string_view name)
{
    // Walks the enum by number, so the values must stay contiguous from zero and Vector4 must stay
    // the last. A type added after it would not be found here.
    for (int i = 0; i <= static_cast<int>(SaveType::Vector4); ++i)
        if (SaveTypeFullName(static_cast<SaveType>(i)) == name)
            return static_cast<SaveType>(i);
    return std::nullopt;
}

// Recursive reader of one body. It keeps references to the reader and the binder, so both must
// outlive it, and its position in the file is that of the shared reader.
class Decoder {
public:
    Decoder(Engine::BinaryReader& reader, const PlayerCharacterDataTypeBinder& binder)
        : _reader(reader), _binder(binder)
    {}

    // Reads one object, or null. The root has depth 0 and each object inside another adds one, so
    // depth 16 is still read and 17 is refused, even for a null. The limit bounds the recursion
    // between Object and Value when a file is damaged.
    std::shared_ptr<const SaveObject> Object(int depth)
    {
        if (depth > SaveFileFormat::MaxDepth)
            throw Engine::ReadError("save objects nest too deep");
        uint8_t present = _reader.GetByte();
        // Only 0 and 1 are ever written, so another value means the reader is no longer at an
        // object's start.
        if (present > 1)
            throw Engine::ReadError("bad save object marker");
        if (present == 0)
            return nullptr;
        std::string typeName = GetText(_reader);
        std::optional<SaveType> type = _binder.BindToType("", typeName);
        // The binder's bare names were asked first; the full names that PutObject writes are
        // matched here.
        if (!type)
            type = ResolveFullName(typeName);
        if (!type)
            throw Engine::ReadError(fmt::format("save file names an unknown type \"{}\"", typeName));
        auto object = std::make_shared<SaveObject>(*type);
        // An entry is at least a name length, a kind and one byte of value.
        std::size_t count = Count(6);
        for (std::size_t i = 0; i < count; ++i) {
            // The name is read in a statement of its own because C++ leaves the order in which
            // arguments are evaluated open, and it must leave the stream before the value. Add
            // throws on a repeated name.
            std::string name = GetText(_reader);
            object->Entries().Add(std::move(name), Value(depth));
        }
        return object;
    }

private:
    // Reads a count and refuses one that the remaining bytes could not hold. With 100 bytes left
    // and entries of at least 8, 12 pass and 13 do not. `minEntryBytes` must not exceed the true
    // smallest size, or good files are refused; dividing the remainder avoids a product that could
    // overflow.
    std::size_t Count(std::size_t minEntryBytes)
    {
        uint32_t count = _reader.GetUInt();
        if (count > _reader.Remaining() / minEntryBytes)
            throw Engine::ReadError("save count larger than the file");
        return count;
    }

    SaveValue Value(int depth)
    {
        // Casting an unknown byte is well defined because the enum has a fixed underlying type. It
        // matches no case and falls to the throw after the switch.
        switch (static_cast<Kind>(_reader.GetByte())) {
            case Kind::Int32:
                return _reader.GetInt();
            case Kind::Int64:
                return _reader.GetLong();
            case Kind::Byte:
                return _reader.GetByte();
            case Kind::Bool: {
                uint8_t flag = _reader.GetByte();
                if (flag > 1)
                    throw Engine::ReadError("bad save bool");
                // The comparison gives a bool, so the variant takes its bool alternative;
                // returning `flag` itself would store a byte.
                return flag == 1;
            }
            case Kind::Float32:
                return _reader.GetFloat();
            case Kind::String: {
                uint8_t present = _reader.GetByte();
                if (present > 1)
                    throw Engine::ReadError("bad save string marker");
                if (present == 0)
                    return std::optional<std::string>();
                return std::optional<std::string>(GetText(_reader));
            }
            case Kind::Object:
                // Depth grows here and for list elements only; the entries of one object are all
                // read at that object's depth.
                return Object(depth + 1);
            case Kind::IntList: {
                std::size_t count = Count(4);
                SaveIntList list;
                // The count was held to a quarter of the bytes left, so this reservation cannot
                // exceed the size of the file.
                list.reserve(count);
                for (std::size_t i = 0; i < count; ++i)
                    list.push_back(_reader.GetInt());
                return list;
            }
            case Kind::IntMap: {
                std::size_t count = Count(8);
                SaveIntMap map;
                for (std::size_t i = 0; i < count; ++i) {
                    // Key first, in its own statement, since both numbers come from the same
                    // stream. `emplace` gives false for a key already present, so a repeat fails
                    // the read instead of dropping a value.
                    int32_t key = _reader.GetInt();
                    if (!map.emplace(key, _reader.GetInt()).second)
                        throw Engine::ReadError("save map repeats a key");
                }
                return map;
            }
            case Kind::ObjectList: {
                // The smallest element is a null object, which takes one byte.
                std::size_t count = Count(1);
                SaveObjectList list;
                for (std::size_t i = 0; i < count; ++i)
                    list.push_back(Object(depth + 1));
                return list;
            }
        }
        throw Engine::ReadError("unknown save entry kind");
    }

    Engine::BinaryReader& _reader;
    const PlayerCharacterDataTypeBinder& _binder;
};

}  // namespace save_file_format

// Plain search of a short table. The currency, appearance and engine value types have no bare name
// here, so for those only the full name is understood.
std::optional<SaveType> PlayerCharacterDataTypeBinder::BindToType(std::string_view, std::string_view typeName) const
{
    static constexpr std::pair<std::string_view, SaveType> bare[] = {
        {"PlayerCharacterData", SaveType::PlayerCharacterData},
        {"CharacterAttribute", SaveType::CharacterAttribute},
        {"CharacterBuff", SaveType::CharacterBuff},
        {"CharacterHotkey", SaveType::CharacterHotkey},
        {"CharacterItem", SaveType::CharacterItem},
        {"CharacterQuest", SaveType::CharacterQuest},
        {"CharacterSkill", SaveType::CharacterSkill},
        {"CharacterSkillUsage", SaveType::CharacterSkillUsage},
        {"CharacterSummon", SaveType::CharacterSummon},
        {"EquipWeapons", SaveType::EquipWeapons},
        {"StorageCharacterItem", SaveType::StorageCharacterItem},
        {"StorageSaveData", SaveType::StorageSaveData},
        {"BuildingSaveData", SaveType::BuildingSaveData},
        {"WorldSaveData", SaveType::WorldSaveData},
        {"SummonBuffsSaveData", SaveType::SummonBuffsSaveData},
    };
    for (const auto& [name, type] : bare)
        if (name == typeName)
            return type;
    return std::nullopt;
}

namespace SaveFileFormat {

// The common reflected CRC-32: it starts from all ones and inverts the result, so an empty input
// gives 0.
uint32_t Crc32(std::span<const uint8_t> bytes)
{
    // Built once, on the first call; C++ guards the initialization of a local static between
    // threads. Entry i is byte i after eight shift steps. For 128, seven shifts leave 1 and the
    // eighth gives 0xEDB88320.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    // The low byte of the running value, mixed with the input byte, picks the table entry; the
    // other three bytes move down.
    for (uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> Encode(const SaveObject& root)
{
    Engine::BinaryWriter body;
    save_file_format::PutObject(body, &root);
    return Seal(body.Data());
}

std::vector<uint8_t> Seal(std::span<const uint8_t> body)
{
    Engine::BinaryWriter file;
    file.PutRaw(save_file_format::Marker);
    file.PutUShort(Version);
    file.PutUInt(static_cast<uint32_t>(body.size()));
    file.PutRaw(body);
    // The argument is computed before the append, so the checksum covers marker, version, length
    // and body but not itself. It has to be the last thing written.
    file.PutUInt(Crc32(file.Data()));
    return file.TakeData();
}

// The result is a view into `bytes`, not a copy, so the caller's buffer must live as long as the
// view is used.
std::span<const uint8_t> Unseal(std::span<const uint8_t> bytes)
{
    // 14 + 4 = 18 bytes is a file with an empty body. This check must come first: the comparison,
    // the header reads and the subtraction below rely on it.
    if (bytes.size() < save_file_format::HeaderBytes + 4)
        throw Engine::ReadError("save file too short");
    if (std::memcmp(bytes.data(), save_file_format::Marker.data(), save_file_format::Marker.size()) != 0)
        throw Engine::ReadError("not a save file");
    Engine::BinaryReader header(bytes.subspan(save_file_format::Marker.size()));
    uint16_t version = header.GetUShort();
    uint32_t bodyLength = header.GetUInt();
    // An exact match: a file of 100 bytes must state a body of 82. One cut short or with bytes
    // added fails here.
    if (bodyLength != bytes.size() - save_file_format::HeaderBytes - 4)
        throw Engine::ReadError("save file length does not match its header");
    std::span<const uint8_t> covered = bytes.first(bytes.size() - 4);
    Engine::BinaryReader trailer(bytes.last(4));
    if (trailer.GetUInt() != Crc32(covered))
        throw Engine::ReadError("save file checksum does not match: the file is damaged");
    // Tested after the checksum, so a damaged version number is reported as damage and not as a
    // file of another version.
    if (version != Version)
        throw Engine::ReadError(fmt::format("save file version {} is not readable", version));
    return covered.subspan(save_file_format::HeaderBytes);
}

// Unseals before anything is parsed. The returned root is a copy, while the objects below it stay
// shared and const through their pointers.
SaveObject Decode(std::span<const uint8_t> bytes, const PlayerCharacterDataTypeBinder& binder)
{
    const std::span<const uint8_t> body = Unseal(bytes);
    Engine::BinaryReader reader(body);
    save_file_format::Decoder decoder(reader, binder);
    std::shared_ptr<const SaveObject> root = decoder.Object(0);
    if (root == nullptr)
        throw Engine::ReadError("save file holds no object");
    // The body is one object, so bytes left after it mean that writer and reader disagree on the
    // layout.
    if (!reader.AtEnd())
        throw Engine::ReadError("save file has bytes after its object");
    return *root;
}

}  // namespace SaveFileFormat

}  // namespace Korvane
