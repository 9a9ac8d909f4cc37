#include "game/character/small_records.h"

namespace Korvane {

const CharacterAttribute CharacterAttribute::Empty{};
const CharacterSkill CharacterSkill::Empty{};
const CharacterCurrency CharacterCurrency::Empty{};
const CharacterHotkey CharacterHotkey::Empty{};

CharacterAttribute CharacterAttribute::Create(int32_t dataId, int32_t amount)
{
    return {dataId, amount};
}

void CharacterAttribute::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(amount);
}

void CharacterAttribute::Deserialize(Engine::BinaryReader& reader)
{
    dataId = reader.GetPackedInt();
    amount = reader.GetPackedInt();
}

CharacterSkill CharacterSkill::Create(int32_t dataId, int32_t level)
{
    return {dataId, level};
}

void CharacterSkill::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(level);
}

void CharacterSkill::Deserialize(Engine::BinaryReader& reader)
{
    dataId = reader.GetPackedInt();
    level = reader.GetPackedInt();
}

CharacterCurrency CharacterCurrency::Create(int32_t dataId, int32_t amount)
{
    return {dataId, amount};
}

void CharacterCurrency::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(amount);
}

void CharacterCurrency::Deserialize(Engine::BinaryReader& reader)
{
    dataId = reader.GetPackedInt();
    amount = reader.GetPackedInt();
}

void CharacterHotkey::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(hotkeyId);
    writer.PutByte(static_cast<uint8_t>(type));
    writer.PutString(relateId);
}

void CharacterHotkey::Deserialize(Engine::BinaryReader& reader)
{
    hotkeyId = reader.GetString();
    type = static_cast<HotkeyType>(reader.GetByte());
    relateId = reader.GetString();
}

}  // namespace Korvane
