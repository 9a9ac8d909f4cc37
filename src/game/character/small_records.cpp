/*
 * Builds small character records from raw ids or live game objects, resolves them through the
 * GameInstance registries and moves them through a binary stream. The records hold ids instead of
 * pointers, so a lookup happens on each Get call and may find nothing. Creating a hotkey is the
 * one step that demands a successful lookup. Every Serialize and Deserialize pair must keep the
 * same field order, because the stream carries no field names.
 */
#include "game/character/small_records.h"

#include "game/character/character_item.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"

#include <stdexcept>

namespace Korvane {

namespace small_records {

// A single find serves both the test and the result, so an unregistered id yields an empty Ref
// without throwing. Callers test the Ref before using it, as both CharacterHotkey::Create
// overloads do.
template <class T>
Engine::Ref<T> Registered(const DataRegistry<T>& registry, int32_t dataId)
{
    auto it = registry.find(dataId);
    return it == registry.end() ? Engine::Ref<T>{} : it->second;
}

}  // namespace small_records

// Defined outside the classes because a type is still incomplete inside its own body. Each Empty
// keeps the header's default member values.
const CharacterAttribute CharacterAttribute::Empty{};
const CharacterSkill CharacterSkill::Empty{};
const CharacterCurrency CharacterCurrency::Empty{};
const CharacterHotkey CharacterHotkey::Empty{};

CharacterAttribute CharacterAttribute::Create(int32_t dataId, int32_t amount)
{
    return {dataId, amount};
}

CharacterAttribute CharacterAttribute::Create(const Attribute& attribute, int32_t amount)
{
    return {attribute.DataId(), amount};
}

Engine::Ref<Attribute> CharacterAttribute::GetAttribute() const
{
    return small_records::Registered(GameInstance::Attributes(), dataId);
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

CharacterSkill CharacterSkill::Create(const BaseSkill& skill, int32_t level)
{
    return {skill.DataId(), level};
}

Engine::Ref<BaseSkill> CharacterSkill::GetSkill() const
{
    return small_records::Registered(GameInstance::Skills(), dataId);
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

CharacterCurrency CharacterCurrency::Create(const Currency& currency, int32_t amount)
{
    return {currency.DataId(), amount};
}

Engine::Ref<Currency> CharacterCurrency::GetCurrency() const
{
    return small_records::Registered(GameInstance::Currencies(), dataId);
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

CharacterHotkey CharacterHotkey::Create(const std::string& hotkeyId, const CharacterItem& characterItem)
{
    Engine::Ref<BaseItem> item = characterItem.GetItem();
    // Must come before the id is chosen, since the branch for ordinary items dereferences `item`.
    if (!item)
        throw std::invalid_argument("a hotkey needs an entry of a registered item");
    // An equipment entry with id "e7" gives "e7", while a stack of an item whose string id is
    // "potion" gives "potion", whichever stack was passed in.
    std::string relateId = characterItem.GetEquipmentItem() ? characterItem.id : item->Id();
    return {hotkeyId, HotkeyType::Item, std::move(relateId)};
}

CharacterHotkey CharacterHotkey::Create(const std::string& hotkeyId, const CharacterSkill& characterSkill)
{
    Engine::Ref<BaseSkill> skill = characterSkill.GetSkill();
    if (!skill)
        throw std::invalid_argument("a hotkey needs a registered skill");
    return {hotkeyId, HotkeyType::Skill, skill->Id()};
}

void CharacterHotkey::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(hotkeyId);
    // HotkeyType has uint8_t as its underlying type, so one byte holds it without loss.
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
