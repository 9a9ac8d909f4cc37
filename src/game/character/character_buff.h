#pragma once

#include "engine/base/binary.h"
#include "engine/base/ref.h"
#include "game/data/buff_type.h"

#include <cstdint>
#include <string>

namespace Korvane {

class BaseCharacterEntity;
class BaseSkill;
class GuildSkill;
class IUsableItem;
struct CharacterItem;
struct EntityInfo;

/// One buff or debuff on a character, with the seconds it has left. Who applied it is kept by the buff cache under
/// `id`, never in the record, so it does not travel.
struct CharacterBuff {
    std::string id;
    BuffType type = BuffType::SkillBuff;
    int32_t dataId = 0;
    int32_t level = 0;
    float buffRemainsDuration = 0;

    static const CharacterBuff Empty;

    /// A fresh unique id, no time left.
    static CharacterBuff Create(BuffType type, int32_t dataId, int32_t level);
    /// A fresh id when asked or when the source's id is blank.
    CharacterBuff Clone(bool generateNewId = false) const;

    /// The buff kind: type number, "_", data id (two buffs of one skill share it).
    std::string GetKey() const;

    void Update(float deltaTime) { buffRemainsDuration -= deltaTime; }
    bool ShouldRemove() const { return buffRemainsDuration <= 0; }

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterBuff&) const = default;

    /// Who applied the buff and with which weapon, kept by the buff cache under `id` (so every copy of the record
    /// shares them); defaults for a blank id and after the cache entry was dropped.
    void SetApplier(const EntityInfo& applier, const CharacterItem& weapon) const;
    EntityInfo BuffApplier() const;
    CharacterItem BuffApplierWeapon() const;
};

enum class SkillUsageType : uint8_t { Skill = 0, GuildSkill = 1, UsableItem = 2 };

/// One running cool-down of a skill, guild skill or usable item.
struct CharacterSkillUsage {
    SkillUsageType type = SkillUsageType::Skill;
    int32_t dataId = 0;
    float coolDownRemainsDuration = 0;

    static const CharacterSkillUsage Empty;

    static CharacterSkillUsage Create(SkillUsageType type, int32_t dataId);
    CharacterSkillUsage Clone() const { return *this; }

    void Update(float deltaTime) { coolDownRemainsDuration -= deltaTime; }
    bool ShouldRemove() const { return coolDownRemainsDuration <= 0; }

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterSkillUsage&) const = default;

    /// For a usable item's cool-down, the registered item when it is usable; nothing otherwise.
    Engine::Ref<IUsableItem> GetUsableItem() const;

    /// For a skill's (a guild skill's) cool-down, the registered skill (guild skill); nothing otherwise.
    Engine::Ref<BaseSkill> GetSkill() const;
    Engine::Ref<GuildSkill> GetGuildSkill() const;
    /// Starts the cool-down at the level and, for a skill, takes its HP, MP and stamina costs from the character.
    void Use(BaseCharacterEntity& character, int32_t level);
};

}  // namespace Korvane
