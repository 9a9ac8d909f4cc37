/*
 * Keeps a summon record in step with the monster it stands for, and turns the record into bytes
 * and back. The record holds no entity: Update and ShouldRemove fetch it through CacheEntity,
 * which passes the whole record to the summon cache. Update copies the entity's values into the
 * fields, so Serialize sends the values of the last Update, not the live ones. Serialize and
 * Deserialize have to stay mirror images, field by field.
 */
#include "game/character/character_summon.h"

#include "game/character/record_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/record_caches.h"

namespace Korvane {

const CharacterSummon CharacterSummon::Empty{};

CharacterSummon CharacterSummon::Create(SummonType type, int32_t dataId)
{
    CharacterSummon summon;
    summon.id = RecordIds::NewUniqueId();
    summon.type = type;
    summon.dataId = dataId;
    return summon;
}

CharacterSummon CharacterSummon::Clone(bool generateNewId) const
{
    CharacterSummon copy = *this;
    if (generateNewId)
        copy.id = RecordIds::NewUniqueId();
    return copy;
}

Engine::Ref<BaseSkill> CharacterSummon::GetSkill() const
{
    if (type != SummonType::Skill)
        return {};
    auto it = GameInstance::Skills().find(dataId);
    // An entry can hold an empty reference, so it is tested before the call; a skill that summons
    // nothing counts as not found.
    if (it == GameInstance::Skills().end() || !it->second || it->second->TryGetSummon() == nullptr)
        return {};
    return it->second;
}

Engine::Ref<IPetItem> CharacterSummon::GetPetItem() const
{
    if (type != SummonType::PetItem)
        return {};
    const auto& items = GameInstance::Items();
    auto it = items.find(dataId);
    if (it == items.end() || !it->second)
        return {};
    // The id may belong to another kind of item. A failed cast gives null and falls through to the
    // empty result.
    if (auto* pet = dynamic_cast<IPetItem*>(it->second.Get()))
        return Engine::Ref<IPetItem>(*pet);
    return {};
}

void CharacterSummon::Update(float deltaTime)
{
    // Stands before the early return so that time also runs down without a live entity. With 0.5
    // left and a step of 0.7 the result is -0.2, which ShouldRemove still reads as run out.
    if (type == SummonType::Skill)
        summonRemainsDuration -= deltaTime;
    const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity();
    if (!entity)
        return;
    level = entity->Level();
    exp = entity->Exp();
    currentHp = entity->CurrentHp();
    currentMp = entity->CurrentMp();
}

bool CharacterSummon::ShouldRemove() const
{
    const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity();
    // Only a live entity can count as dead. Without one, a stored currentHp of 0 does not remove
    // the record.
    if (entity && entity->CurrentHp() <= 0)
        return true;
    return type == SummonType::Skill && summonRemainsDuration <= 0 && !isLivePermanently;
}

Engine::Ref<BaseMonsterCharacterEntity> CharacterSummon::CacheEntity() const
{
    return MemoryManager::CharacterSummons().GetEntity(*this);
}

void CharacterSummon::SetCacheEntity(Engine::Ref<BaseMonsterCharacterEntity> entity) const
{
    MemoryManager::CharacterSummons().SetEntity(*this, std::move(entity));
}

void CharacterSummon::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(id);
    writer.PutByte(static_cast<uint8_t>(type));
    if (type == SummonType::None)
        return;
    writer.PutPackedInt(dataId);
    if (type == SummonType::Skill)
        writer.PutFloat(summonRemainsDuration);
    writer.PutPackedUInt(objectId);
    writer.PutPackedInt(level);
    writer.PutPackedInt(exp);
    writer.PutPackedInt(currentHp);
    writer.PutPackedInt(currentMp);
}

void CharacterSummon::Deserialize(Engine::BinaryReader& reader)
{
    id = reader.GetString();
    type = static_cast<SummonType>(reader.GetByte());
    // Has to match the writer's early return, or the bytes of whatever follows would be read as
    // this record's fields.
    if (type == SummonType::None)
        return;
    dataId = reader.GetPackedInt();
    if (type == SummonType::Skill)
        summonRemainsDuration = reader.GetFloat();
    objectId = reader.GetPackedUInt();
    level = reader.GetPackedInt();
    exp = reader.GetPackedInt();
    currentHp = reader.GetPackedInt();
    currentMp = reader.GetPackedInt();
}

}  // namespace Korvane
