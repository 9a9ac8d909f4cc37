/*
 * Carries unlockable contents, user handles and preset locations to and from a binary stream, and
 * converts lists of unlockable contents to and from a compact text. The binary readers take
 * members in exactly the order their writers put them, so both sides of a pair must be edited
 * together. The text reader is lenient: it drops malformed entries and keeps the rest.
 */
#include "game/character/unlockable_content.h"

#include "engine/base/describe.h"
#include "game/character/record_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Korvane {

std::string UnlockableContent::GetId() const
{
    return fmt::format("{}{}", static_cast<int>(type), dataId);
}

void UnlockableContent::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<uint8_t>(type));
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(progression);
    writer.PutBool(unlocked);
}

void UnlockableContent::Deserialize(Engine::BinaryReader& reader)
{
    type = static_cast<UnlockableContentType>(reader.GetByte());
    dataId = reader.GetPackedInt();
    progression = reader.GetPackedInt();
    unlocked = reader.GetBool();
}

void UserHandleData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(id);
    writer.PutString(handleName);
    for (int32_t value : {level, exp, iconDataId, frameDataId, titleDataId})
        writer.PutPackedInt(value);
}

void UserHandleData::Deserialize(Engine::BinaryReader& reader)
{
    id = reader.GetString();
    handleName = reader.GetString();
    // Pointers let the loop store into the members; their order must match the value list in
    // Serialize.
    for (int32_t* value : {&level, &exp, &iconDataId, &frameDataId, &titleDataId})
        *value = reader.GetPackedInt();
}

void PresetLocation::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(characterId);
    writer.PutPackedInt(location);
}

void PresetLocation::Deserialize(Engine::BinaryReader& reader)
{
    characterId = reader.GetString();
    location = reader.GetPackedInt();
}

namespace UserDataExtensions {

std::vector<UnlockableContent> ReadUnlockableContents(std::string_view text)
{
    std::vector<UnlockableContent> list;
    for (std::string_view piece : RecordText::Split(text, ';')) {
        // The writer ends each entry with ';', so an empty piece after the last one is normal.
        if (piece.empty())
            continue;
        auto parts = RecordText::Split(piece, ':');
        if (parts.size() != 4)
            continue;
        auto type = RecordText::ParseUInt8(parts[0]);
        if (!type)
            continue;
        UnlockableContent content;
        content.type = static_cast<UnlockableContentType>(*type);
        content.dataId = RecordText::ReadDataId(parts[1]);
        // A bad progression or flag does not drop the entry but falls back to 0 or false. The
        // piece "2:512:3:True" gives Title, data id 512, progression 3 and unlocked.
        content.progression = RecordText::ParseInt32(parts[2]).value_or(0);
        content.unlocked = RecordText::ParseBool(parts[3]).value_or(false);
        list.push_back(content);
    }
    return list;
}

std::string WriteUnlockableContents(const std::vector<UnlockableContent>& list)
{
    std::string text;
    for (const UnlockableContent& content : list)
        text += fmt::format("{}:{}:{}:{};", static_cast<int>(content.type), content.dataId, content.progression,
                            content.unlocked ? "True" : "False");
    return text;
}

bool HasUnlockableContentOfType(const std::vector<UnlockableContent>& list, UnlockableContentType type)
{
    // The unlocked flag is not looked at, so a locked entry of the type counts too; an empty list
    // gives false.
    return std::any_of(list.begin(), list.end(),
                       [&](const UnlockableContent& content) { return content.type == type; });
}

}  // namespace UserDataExtensions

}  // namespace Korvane
