/*
 * Creates, copies and stores the buffs and cool-downs of a character, and resolves a cool-down to
 * the game data it belongs to. Both records are small values written in a fixed order that the
 * reader repeats. A buff's applier and weapon go to the buff cache and come back from it, so they
 * depend on the id and are not part of the stored bytes.
 */
#include "game/character/character_buff.h"

#include "game/character/record_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/record_caches.h"

#include <fmt/format.h>

namespace Korvane {

const CharacterBuff CharacterBuff::Empty{};
const CharacterSkillUsage CharacterSkillUsage::Empty{};

// The remaining duration stays 0, for which ShouldRemove is already true, so the caller must set a
// duration before the first removal check.
CharacterBuff CharacterBuff::Create(BuffType type, int32_t dataId, int32_t level)
{
    CharacterBuff buff;
    buff.id = RecordIds::NewUniqueId();
    buff.type = type;
    buff.dataId = dataId;
    buff.level = level;
    return buff;
}

CharacterBuff CharacterBuff::Clone(bool generateNewId) const
{
    CharacterBuff copy = *this;
    // A copy with a new id no longer shares the source's cache entry, so its applier has to be set
    // again.
    if (generateNewId || RecordIds::IsBlank(id))
        copy.id = RecordIds::NewUniqueId();
    return copy;
}

std::string CharacterBuff::GetKey() const
{
    // Type number 2 with data id 15 gives "2_15". The level is left out, so a buff keeps its key
    // when its level changes.
    return fmt::format("{}_{}", static_cast<int>(type), dataId);
}

void CharacterBuff::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(id);
    writer.PutByte(static_cast<uint8_t>(type));
    // Packed integers vary in length and must be read back with GetPackedInt; GetInt would lose
    // the position in the stream.
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(level);
    writer.PutFloat(buffRemainsDuration);
}

void CharacterBuff::Deserialize(Engine::BinaryReader& reader)
{
    id = reader.GetString();
    type = static_cast<BuffType>(reader.GetByte());
    dataId = reader.GetPackedInt();
    level = reader.GetPackedInt();
    buffRemainsDuration = reader.GetFloat();
}

CharacterSkillUsage CharacterSkillUsage::Create(SkillUsageType type, int32_t dataId)
{
    // Starts with no time left, so ShouldRemove holds until a cool-down is set.
    return {type, dataId, 0};
}

Engine::Ref<BaseSkill> CharacterSkillUsage::GetSkill() const
{
    // Skills, guild skills and items sit in separate maps, so the type is tested first: the same
    // number could otherwise find an unrelated entry.
    if (type != SkillUsageType::Skill)
        return {};
    auto it = GameInstance::Skills().find(dataId);
    return it == GameInstance::Skills().end() ? Engine::Ref<BaseSkill>{} : it->second;
}

Engine::Ref<GuildSkill> CharacterSkillUsage::GetGuildSkill() const
{
    if (type != SkillUsageType::GuildSkill)
        return {};
    auto it = GameInstance::GuildSkills().find(dataId);
    return it == GameInstance::GuildSkills().end() ? Engine::Ref<GuildSkill>{} : it->second;
}

Engine::Ref<IUsableItem> CharacterSkillUsage::GetUsableItem() const
{
    if (type != SkillUsageType::UsableItem)
        return {};
    const auto& items = GameInstance::Items();
    auto it = items.find(dataId);
    if (it == items.end() || !it->second)
        return {};
    // The map holds items of every kind, so the cast picks out those that implement IUsableItem;
    // others give an empty reference.
    if (auto* usable = dynamic_cast<IUsableItem*>(it->second.Get()))
        return Engine::Ref<IUsableItem>(*usable);
    return {};
}

void CharacterSkillUsage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<uint8_t>(type));
    writer.PutPackedInt(dataId);
    writer.PutFloat(coolDownRemainsDuration);
}

void CharacterSkillUsage::Deserialize(Engine::BinaryReader& reader)
{
    type = static_cast<SkillUsageType>(reader.GetByte());
    dataId = reader.GetPackedInt();
    coolDownRemainsDuration = reader.GetFloat();
}

// Const because the record itself does not change; only the cache entry for its id does.
void CharacterBuff::SetApplier(const EntityInfo& applier, const CharacterItem& weapon) const
{
    MemoryManager::CharacterBuffs().SetApplier(*this, applier, weapon);
}

EntityInfo CharacterBuff::BuffApplier() const
{
    return MemoryManager::CharacterBuffs().GetBuffApplier(*this);
}

CharacterItem CharacterBuff::BuffApplierWeapon() const
{
    return MemoryManager::CharacterBuffs().GetBuffApplierWeapon(*this);
}

}  // namespace Korvane
