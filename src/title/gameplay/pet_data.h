#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/assets/typed_asset_references.h"
#include "game/data/base_character.h"
#include "game/data/pet_skill.h"
#include "game/models/playable/playable_animation_data.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class UISprite;
}

namespace Korvane {
class BaseSkill;
class ExpTable;
class PetEntity;
}  // namespace Korvane

namespace Dravel {

enum class PetItemUpgradeTier : std::uint8_t { Tier1 = 0, Tier2 = 1, Tier3 = 2 };
enum class PetAttributeType : std::uint8_t { Ability = 0, Affinity = 1 };
enum class BaseAnimState : std::uint8_t { Null = 0, Idle = 1, Moving = 2, Turning = 3, CustomPose = 4 };

using Korvane::PetSkill;

/// A pet's emote animations: the cross-fade time and the clips, the first being the emote.
struct CustomAnimState {
    float stateChangeInDuration = 0;
    /// What the animator plays of each: the clip, its speed rate, its transition duration and its IK flags.
    std::vector<Korvane::ActionState> actionState;
};

/// An affinity stage: unlocked, with its emote, once the pet's affinity level reaches `level`.
struct PetAffinity {
    Korvane::AssetReferenceSprite remoteIcon;
    std::string affinityName;
    std::int32_t level = 0;
    CustomAnimState actionState;

    const Korvane::AssetReferenceSprite& RemoteIcon() const { return remoteIcon; }
    /// The icon through the remote asset cache; null when it does not load.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetIcon() const;
};

/// A look of a pet; skin id 0 selects the class's default skin.
struct PetSkin {
    std::string skinName;
    bool isLocked = false;
    std::int32_t dataId = 0;
    Korvane::AssetReferenceSprite remoteIcon;
    Korvane::AssetReferenceGameObject remoteModel;  ///< The object template of the pet's model.

    const Korvane::AssetReferenceSprite& RemoteIcon() const { return remoteIcon; }
    const Korvane::AssetReferenceGameObject& RemoteModel() const { return remoteModel; }
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetIcon() const;
    /// The model template through the remote asset cache.
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetModel() const;
    /// GetModel, with whether a model was found.
    Engine::Task<std::pair<bool, Engine::Ref<Engine::SceneObject>>> TryGetModel() const;
};

/// A companion class: a character class with skills, affinity stages and skins.
class PetCharacter : public Korvane::BaseCharacter {
public:
    std::vector<PetSkill> skills;  ///< Entry i pairs with entry i of a record's skillExpData.
    std::vector<PetAffinity> affinities;
    Engine::Ref<Korvane::ExpTable> affinityExpTable;
    PetSkin defaultSkin;
    std::vector<PetSkin> skins;

    /// Skill to level, entries of one skill added up; built on first read and kept.
    const Korvane::SkillLevelMap& CacheSkillLevels() override;

private:
    std::optional<Korvane::SkillLevelMap> _cacheSkillLevels;
};

/// A level, the total exp gathered since level 0, and the threshold of the next level.
struct PetEXPData {
    std::int32_t level = 0;
    std::int32_t currentExp = 0;
    std::int32_t nextExp = 0;
};

struct PetSkillEXPData {
    PetSkill petSkill;
    PetEXPData expData;
};

struct PetShardData {
    std::int32_t currentShard = 0;
    std::int32_t maxShard = 0;

    /// Enough shards to unlock the pet (0 of 0 counts as enough).
    bool IsHasEnoughShard() const { return currentShard >= maxShard; }
};

/// One pet of the player, as the pet screens show and change it. Pitfall: `skillExpData` is shared by the copies
/// of a record, and the leveling screens change its entries in place.
struct PetCharacterData {
    /// The pet's entity template: its hash asset id is the record's DataId, its PetDatabase the pet's class.
    Korvane::AssetReferencePetEntity petEntity;
    std::string petName;
    std::int32_t skinId = 0;
    PetEXPData affinityExpData;
    std::shared_ptr<std::vector<PetEXPData>> skillExpData;
    PetShardData shard;
    bool isLocked = false;
    bool isEquiped = false;

    /// Clears every field: no name, zero numbers, no list, both flags off.
    void SetEmpty();
    /// The template's hash asset id; 0 without a template.
    std::int32_t DataId() const;
    /// The loaded template's pet entity; empty without a template or when it is no pet.
    Engine::Ref<Korvane::PetEntity> PetTemplate() const;
    /// The template's class; empty without one.
    Engine::Ref<PetCharacter> PetClass() const;
};

/// Items that are never inventory items.
class BaseNonGameplayItem : public Korvane::BaseGameData {};

/// An item that raises a pet's ability or affinity exp from an upgrade slot.
class BasePetEXPItem : public BaseNonGameplayItem {
public:
    PetItemUpgradeTier itemTier = PetItemUpgradeTier::Tier1;
    PetAttributeType attributeType = PetAttributeType::Ability;
    std::int32_t exp = 0;
    Engine::Ref<Engine::UISprite> icon;  ///< Shown in the upgrade slot; optional.
};

/// Pet levels from a total exp and ascending cumulative thresholds t[0..n-1]: level 0 below t[0] (a skill at 0 is
/// locked), n at or above the last, else i + 1 for t[i] <= exp < t[i + 1].
namespace PetExpLevels {
std::int32_t GetLevelByCurrentExp(std::span<const std::int32_t> thresholds, std::int32_t exp);
/// The threshold of the next level; the last one at the maximum.
std::int32_t GetMaxExpByCurrentExp(std::span<const std::int32_t> thresholds, std::int32_t exp);
/// The record a screen writes: the level reached, the exp, t[level], or n, t[n-1], t[n-1] at the maximum.
PetEXPData MakeExpData(std::span<const std::int32_t> thresholds, std::int32_t exp);
/// An affinity stage is unlocked once the affinity level reaches its level.
bool IsAffinityUnlocked(const PetAffinity& affinity, std::int32_t affinityLevel);
}  // namespace PetExpLevels

}  // namespace Dravel
