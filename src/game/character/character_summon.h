#pragma once

#include "engine/base/binary.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <string>

namespace Korvane {

class AssetReference;
class BaseCharacterEntity;
class BaseSkill;
class BaseMonsterCharacterEntity;
class CalculatedBuff;
class IPetItem;

enum class SummonType : uint8_t { None = 0, Skill = 1, PetItem = 2, Custom = 254 };

/// A creature a character has called: a skill's monster, a pet out of its item, or a custom kind. While the spawned
/// entity lives it is the truth for level, exp, HP and MP; the record keeps copies so they outlive it. The entity is
/// held by the summon cache under `id`, never by the record.
struct CharacterSummon {
    std::string id;
    SummonType type = SummonType::None;
    int32_t dataId = 0;  ///< The summoning skill, or the pet item.
    float summonRemainsDuration = 0;
    uint32_t objectId = 0;
    int32_t level = 0;
    int32_t exp = 0;
    int32_t currentHp = 0;
    int32_t currentMp = 0;
    bool isLivePermanently = false;  ///< Never travels.

    static const CharacterSummon Empty;

    static CharacterSummon Create(SummonType type, int32_t dataId);
    /// A fresh id only when asked; a blank id is copied as it is.
    CharacterSummon Clone(bool generateNewId = false) const;

    /// A skill summon loses time (without a floor), then every kind takes its values from the live entity.
    void Update(float deltaTime);
    /// The live entity has died, or a timed skill summon has run out.
    bool ShouldRemove() const;

    /// A `None` record is its id and type only; reading one leaves the other fields as they were.
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterSummon&) const = default;

    /// For a skill summon, the registered skill when it summons; nothing otherwise.
    Engine::Ref<BaseSkill> GetSkill() const;
    /// For a pet summon, the registered item when it is a pet item; nothing otherwise.
    Engine::Ref<IPetItem> GetPetItem() const;

    /// The spawned monster, kept by the summon cache under `id`; empty for a blank id or once it is destroyed.
    Engine::Ref<BaseMonsterCharacterEntity> CacheEntity() const;
    void SetCacheEntity(Engine::Ref<BaseMonsterCharacterEntity> entity) const;
    /// The live entity's values while it exists, the record's own otherwise.
    int32_t Level() const;
    int32_t Exp() const;
    int32_t CurrentHp() const;
    int32_t CurrentMp() const;
    /// The summoner buff of the summoned monster at `level`; null for a blank id.
    const CalculatedBuff* GetBuff() const;
    /// The template to spawn: a remote monster reference for skill and pet summons; false with both empty otherwise.
    bool GetPrefab(Engine::Ref<BaseMonsterCharacterEntity>& prefab, const AssetReference*& remotePrefab) const;

    /// Server only. Spawns the monster beside `summoner` and records it; when no instance results the record keeps
    /// its earlier time, object id and level. A record with a blank id is not summoned. The caller writes the
    /// record back into the summoner's list.
    void Summon(BaseCharacterEntity& summoner, int32_t summonLevel, float duration, bool isPermanentDuration);
    void Summon(BaseCharacterEntity& summoner, int32_t summonLevel, float duration, int32_t summonExp,
                bool isPermanentDuration);
    void Summon(BaseCharacterEntity& summoner, int32_t summonLevel, float duration, int32_t summonExp,
                int32_t summonCurrentHp, int32_t summonCurrentMp, bool isPermanentDuration);
    /// A pet goes back into the bag locked (longer when it died); the live entity, if any, leaves the network. The
    /// record stays in the list: its owner removes it. A custom summon has no manager to hand it to.
    void UnSummon(BaseCharacterEntity& summoner) const;
};

}  // namespace Korvane
