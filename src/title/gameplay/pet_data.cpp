/*
 * Turns authored pet data into what the rest of the game asks for: skill levels, templates, icons,
 * models and levels from exp. A record leads to its class in steps, from the template key through
 * the loaded pet entity to that entity's database, and an empty result at one step is passed on by
 * the next. The level functions share one scan over the thresholds, so level, next threshold and
 * stored record agree. The descriptions at the end name the fields for the engine.
 */
#include "title/gameplay/pet_data.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_sprite.h"
#include "game/assets/remote_assets_manager.h"
#include "game/data/game_data_helpers.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/exp_table.h"
#include "title/gameplay/pet_entity.h"

namespace Dravel {

const Korvane::SkillLevelMap& PetCharacter::CacheSkillLevels()
{
    // The optional tells "not built yet" from "no skills", so an empty map is not rebuilt. Changes
    // to the skills after the first call do not reach the result.
    if (!_cacheSkillLevels) {
        _cacheSkillLevels.emplace();
        for (const PetSkill& entry : skills)
            Korvane::GameDataHelpers::CombineSkills(
                *_cacheSkillLevels, Korvane::GameDataPair<Korvane::BaseSkill, std::int32_t>(entry.skill, entry.level));
    }
    return *_cacheSkillLevels;
}

// Assigning a fresh record only lets go of the shared exp list; other copies of the record keep it
// with its entries intact.
void PetCharacterData::SetEmpty()
{
    *this = PetCharacterData{};
}

std::int32_t PetCharacterData::DataId() const
{
    // The key is tested first, so that a record without a template gives exactly 0 whatever the
    // hash of an empty key would be.
    return petEntity.RuntimeKey().empty() ? 0 : petEntity.HashAssetId();
}

Engine::Ref<Korvane::PetEntity> PetCharacterData::PetTemplate() const
{
    const std::string& key = petEntity.RuntimeKey();
    if (!key.ends_with(".json"))
        return nullptr;
    return Engine::SceneManager::LoadTemplateFile(key).GetComponent<Korvane::PetEntity>();
}

Engine::Ref<PetCharacter> PetCharacterData::PetClass() const
{
    const Engine::Ref<Korvane::PetEntity> pet = PetTemplate();
    return pet ? pet->PetDatabase() : nullptr;
}

namespace PetExpLevels {

// The scan stops at the first threshold above the exp, which is why they must ascend. With 100,
// 300 and 600, an exp of 99 gives level 0, 300 gives 2 and 600 gives 3.
std::int32_t GetLevelByCurrentExp(std::span<const std::int32_t> thresholds, std::int32_t exp)
{
    const std::int32_t count = static_cast<std::int32_t>(thresholds.size());
    std::int32_t level = 0;
    while (level < count && exp >= thresholds[static_cast<std::size_t>(level)])
        ++level;
    return level;
}

std::int32_t GetMaxExpByCurrentExp(std::span<const std::int32_t> thresholds, std::int32_t exp)
{
    if (thresholds.empty())
        return 0;
    const std::int32_t level = GetLevelByCurrentExp(thresholds, exp);
    // At the maximum the level equals the count and would index one past the end, so the last
    // entry is used: with the same thresholds, 300 gives 600, and so does 700.
    const std::size_t index =
        static_cast<std::size_t>(level) < thresholds.size() ? static_cast<std::size_t>(level) : thresholds.size() - 1;
    return thresholds[index];
}

PetEXPData MakeExpData(std::span<const std::int32_t> thresholds, std::int32_t exp)
{
    const std::int32_t level = GetLevelByCurrentExp(thresholds, exp);
    // Exp beyond the last threshold is cut off: 750 is stored as level 3 with 600 of 600, while
    // 300 becomes level 2 with 300 of 600. With no thresholds the level is 0, the exp is kept and
    // the next threshold is 0.
    if (!thresholds.empty() && static_cast<std::size_t>(level) >= thresholds.size())
        return PetEXPData{level, thresholds.back(), thresholds.back()};
    return PetEXPData{level, exp, GetMaxExpByCurrentExp(thresholds, exp)};
}

bool IsAffinityUnlocked(const PetAffinity& affinity, std::int32_t affinityLevel)
{
    return affinityLevel >= affinity.level;
}

}  // namespace PetExpLevels

Engine::Task<Engine::Ref<Engine::TextureAsset>> PetAffinity::GetIcon() const
{
    return Korvane::RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteIcon);
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> PetSkin::GetIcon() const
{
    return Korvane::RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteIcon);
}

Engine::Task<Engine::Ref<Engine::SceneObject>> PetSkin::GetModel() const
{
    return Korvane::RemoteAssetsManager::GetOrLoadAssetAsync(remoteModel);
}

namespace pet_data_cpp {

// Takes the task by value so that the coroutine frame owns it while it waits.
Engine::Task<std::pair<bool, Engine::Ref<Engine::SceneObject>>> Found(
    Engine::Task<Engine::Ref<Engine::SceneObject>> load)
{
    Engine::Ref<Engine::SceneObject> model = co_await load;
    // Has to be read before the model is moved into the pair, since the moved-from reference no
    // longer tells whether one was found.
    const bool found = bool(model);
    co_return std::pair<bool, Engine::Ref<Engine::SceneObject>>(found, std::move(model));
}

}  // namespace pet_data_cpp

Engine::Task<std::pair<bool, Engine::Ref<Engine::SceneObject>>> PetSkin::TryGetModel() const
{
    return pet_data_cpp::Found(GetModel());
}

DESCRIBE_ENUM(PetItemUpgradeTier, Tier1, Tier2, Tier3);
DESCRIBE_ENUM(PetAttributeType, Ability, Affinity);
// The names follow the order of the enumerators in the header, from 0 to 4, so a new state has to
// be added in both places.
DESCRIBE_ENUM(BaseAnimState, Null, Idle, Moving, Turning, CustomPose);
DESCRIBE_RECORD(CustomAnimState, FIELDS(stateChangeInDuration, actionState));
DESCRIBE_RECORD(PetAffinity, FIELDS(remoteIcon, affinityName, level, actionState));
DESCRIBE_RECORD(PetSkin, FIELDS(skinName, isLocked, dataId, remoteIcon, remoteModel));
// The cached skill map is left out, as it is derived from the skills.
DESCRIBE(PetCharacter, Korvane::BaseCharacter, FIELDS(skills, affinities, affinityExpTable, defaultSkin, skins));
DESCRIBE_RECORD(PetEXPData, FIELDS(level, currentExp, nextExp));
DESCRIBE(BaseNonGameplayItem, Korvane::BaseGameData);
DESCRIBE(BasePetEXPItem, BaseNonGameplayItem, FIELDS(itemTier, attributeType, exp, icon));

}  // namespace Dravel
