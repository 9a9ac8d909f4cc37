/*
 * Sets the wire form of the lobby records. Flat ones use field tables. The three responses that
 * hold characters are written by hand, since a list of characters travels in a summary form and a
 * single one behind a presence byte. Each Deserialize reads the fields in the order its Serialize
 * wrote them, and the lists go through shared helpers, so a change to one direction needs the same
 * change in the other.
 */
#include "game/network/records/lobby_records.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(MapChannelEntry, (id, String), (title, String), (description, String), (tag, String), (mapId, String),
     (connections, Int32), (maxConnections, Int32), (hasPassword, Bool));
WIRE(RequestCreateCharacterMessage, (characterName, String), (entityId, Int32), (dataId, Int32), (factionId, Int32),
     (publicBools, RecordList), (publicInts, RecordList), (publicFloats, RecordList), (isUnlocking, Bool),
     (appearances, Record));
WIRE(RequestDeleteCharacterMessage, (characterId, String), (confirmation, String));
WIRE(RequestSelectCharacterMessage, (characterId, String));
WIRE(RequestEnterGameMessage, (channelId, String), (characterId, String), (enterSafeArea, Bool));
WIRE(ResponseEnterGameMessage, (message, Key), (channelId, String), (characterId, String), (mapId, String),
     (networkAddress, String), (networkPort, Int32), (hasPassword, Bool));
WIRE(RequestMapChannelsMessage, (searchingTitle, String), (filterTag, String));
WIRE(ResponseMapChannelsMessage, (message, Key), (channels, RecordList));
WIRE(RequestCustomizeCharacterMessage, (characterId, String), (appearances, Record));
// The data id is a packed int here but a fixed Int32 in the create request.
WIRE(RequestSetPetDataIdMessage, (characterId, String), (dataId, PackedInt));
WIRE(ResponseUserHandleMessage, (message, Key), (userHandleData, Record));
WIRE(RequestCreateUserHandleMessage, (handleName, String));
WIRE(RequestSetCharacterPresetsMessage, (presetLocations, RecordList));

namespace lobby_records {

// A lobby summary character takes at least its id's length and a few packed values.
constexpr std::size_t kMinCharacterBytes = 8;

// Writes the count, then one summary per entry. A null entry is written as an empty character, so
// the count still holds: for a list of one character, a null and another character, the count is 3
// and three summaries follow.
void WriteCharacters(Engine::BinaryWriter& writer, const std::vector<std::shared_ptr<PlayerCharacterData>>& list)
{
    writer.PutPackedInt(static_cast<int32_t>(list.size()));
    // ReadCharacters must use the same groups; otherwise it would take the wrong bytes for this
    // character and for what follows it.
    const CharacterWireGroups groups = CharacterWireGroups::LobbyList();
    for (const auto& character : list) {
        PlayerCharacterData empty;
        PlayerCharacterDataExtensions::SerializeCharacterData(character ? *character : empty, writer, groups);
    }
}

// Builds a new object for each entry, so the result holds no null pointers: an entry that was null
// when written comes back as an empty character.
std::vector<std::shared_ptr<PlayerCharacterData>> ReadCharacters(Engine::BinaryReader& reader)
{
    // The count is read together with the smallest size of one character, before reserve takes
    // memory for it.
    std::size_t count = Wire::GetPackedCount(reader, kMinCharacterBytes);
    std::vector<std::shared_ptr<PlayerCharacterData>> list;
    list.reserve(count);
    const CharacterWireGroups groups = CharacterWireGroups::LobbyList();
    for (std::size_t i = 0; i < count; ++i) {
        auto character = std::make_shared<PlayerCharacterData>();
        PlayerCharacterDataExtensions::DeserializeCharacterData(*character, reader, groups);
        list.push_back(std::move(character));
    }
    return list;
}

// Entries are held by value, so there is no null case; T needs its own Serialize.
template <class T>
void WriteRecords(Engine::BinaryWriter& writer, const std::vector<T>& list)
{
    writer.PutPackedInt(static_cast<int32_t>(list.size()));
    for (const T& entry : list)
        entry.Serialize(writer);
}

// Counterpart of WriteRecords. Each entry is first built in place with its defaults and then
// filled, so T must be default constructible.
template <class T>
std::vector<T> ReadRecords(Engine::BinaryReader& reader)
{
    std::size_t count = Wire::GetPackedCount(reader);
    std::vector<T> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.emplace_back().Deserialize(reader);
    return list;
}

}  // namespace lobby_records

void ResponseCharactersMessage::Serialize(Engine::BinaryWriter& writer) const
{
    // Runs before the first write, while the writer holds nothing of this response yet.
    Wire::CheckString(selectedCharacterId);
    writer.PutPackedUShort(static_cast<uint16_t>(message));
    lobby_records::WriteCharacters(writer, characters);
    // A list in memory is never absent, so the selection always travels.
    writer.PutString(selectedCharacterId);
    lobby_records::WriteRecords(writer, contents);
}

void ResponseCharactersMessage::Deserialize(Engine::BinaryReader& reader)
{
    message = static_cast<UITextKeys>(reader.GetPackedUShort());
    // Assigning the whole list replaces anything a reused record still held.
    characters = lobby_records::ReadCharacters(reader);
    selectedCharacterId = reader.GetString();
    contents = lobby_records::ReadRecords<UnlockableContent>(reader);
}

void ResponseCreateCharacterMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedUShort(static_cast<uint16_t>(message));
    writer.PutBool(characterData != nullptr);
    if (characterData)
        characterData->Serialize(writer);
}

void ResponseCreateCharacterMessage::Deserialize(Engine::BinaryReader& reader)
{
    message = static_cast<UITextKeys>(reader.GetPackedUShort());
    // Drops the old character, so a false presence byte leaves null even when the record is
    // reused.
    characterData.reset();
    if (reader.GetBool()) {
        characterData = std::make_shared<PlayerCharacterData>();
        characterData->Deserialize(reader);
    }
}

void ResponseCharactersFromPresetMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedUShort(static_cast<uint16_t>(message));
    lobby_records::WriteCharacters(writer, characters);
    lobby_records::WriteRecords(writer, presetLocations);
    // Plain integers have no Serialize, so WriteRecords cannot take them. With locations 2 and 5
    // this part is the count 2, then 2, then 5, each a packed int.
    writer.PutPackedInt(static_cast<int32_t>(unlockedPresetLocations.size()));
    for (int32_t location : unlockedPresetLocations)
        writer.PutPackedInt(location);
}

void ResponseCharactersFromPresetMessage::Deserialize(Engine::BinaryReader& reader)
{
    message = static_cast<UITextKeys>(reader.GetPackedUShort());
    characters = lobby_records::ReadCharacters(reader);
    presetLocations = lobby_records::ReadRecords<PresetLocation>(reader);
    // The loop appends, so old values must go first; the two lists above are replaced by
    // assignment instead.
    unlockedPresetLocations.clear();
    std::size_t count = Wire::GetPackedCount(reader);
    unlockedPresetLocations.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        unlockedPresetLocations.push_back(reader.GetPackedInt());
}

}  // namespace Korvane
