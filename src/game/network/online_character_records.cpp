#include "game/network/online_character_records.h"

#include "game/instance/ui_text_keys.h"
#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(RequestGetOnlineCharacterDataMessage, (characterId, String));

// Written by hand: the character record is not copyable, so it cannot be a listed field.
void ResponseGetOnlineCharacterDataMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedUShort(static_cast<std::uint16_t>(message));
    if (!UITextKeysExtensions::IsError(message))
        character.Serialize(writer);
}

void ResponseGetOnlineCharacterDataMessage::Deserialize(Engine::BinaryReader& reader)
{
    message = static_cast<UITextKeys>(reader.GetPackedUShort());
    if (!UITextKeysExtensions::IsError(message))
        character.Deserialize(reader);
}

}  // namespace Korvane
