/*
 * Implements the behaviour of the equipment records: registering the data they refer to, testing
 * class and faction limits, and handling model templates. The two preparation methods pass their
 * lists to the game instance, so that what a bonus names becomes known there. The class test in
 * turn relies on the game instance's registry of player characters, so classes must be registered
 * before it is asked about a restricted item. Models are cloned, loaded asynchronously and
 * reported through an optional callback.
 */
#include "game/data/items/equipment_records.h"

#include "game/data/world/player_character.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/data/character_appearance.h"
#include "game/data/equipment_model_bones_setup.h"
#include "game/data/faction.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"

namespace Korvane {

// Flat and rate lists are both passed on, because either may name an attribute or element that the
// other does not. A list added to this record that refers to game data needs its own call here.
void EquipmentBonus::PrepareRelatesData() const
{
    GameInstance::AddAttributes(attributes);
    GameInstance::AddAttributes(attributesRate);
    GameInstance::AddDamageElements(resistances);
    GameInstance::AddDamageElements(armors);
    GameInstance::AddDamageElements(armorsRate);
    GameInstance::AddDamageElements(damages);
    GameInstance::AddDamageElements(damagesRate);
    GameInstance::AddSkills(skills);
    GameInstance::AddStatusEffects(statusEffectResistances);
}

bool ItemRequirement::HasAvailableClasses() const
{
    // Counts list entries without looking at whether they are set, so a list with one unset entry
    // is already a restriction.
    return static_cast<bool>(availableClass) || !availableClasses.empty();
}

bool ItemRequirement::ClassIsAvailable(std::int32_t dataId) const
{
    // Comes before the lookup, so an unrestricted item accepts even a data id that is not
    // registered.
    if (!HasAvailableClasses())
        return true;
    // A class is known here by what the registry serves under its data id.
    const auto& classes = GameInstance::PlayerCharacters();
    const auto found = classes.find(dataId);
    // With a restriction in place, an unknown id or an empty registry slot is a refusal.
    if (found == classes.end() || !found->second)
        return false;
    const Engine::Ref<PlayerCharacter>& registered = found->second;
    // The match is on the registered object, not on the id, so a class entry that is a different
    // object does not match even if its data id is the same.
    if (availableClass && availableClass == registered)
        return true;
    for (const Engine::Ref<PlayerCharacter>& entry : availableClasses) {
        if (entry && entry == registered)
            return true;
    }
    return false;
}

bool ItemRequirement::HasAvailableFactions() const
{
    return !availableFactions.empty();
}

// Unlike the class test, this compares data ids directly and needs no registry. Unset entries
// match nothing: with only such entries the list still restricts, and every faction is refused.
bool ItemRequirement::FactionIsAvailable(std::int32_t dataId) const
{
    if (!HasAvailableFactions())
        return true;
    for (const Engine::Ref<Faction>& entry : availableFactions) {
        if (entry && entry->DataId() == dataId)
            return true;
    }
    return false;
}

void ItemRandomBonus::PrepareRelatesData() const
{
    GameInstance::AddAttributes(randomAttributeAmounts);
    GameInstance::AddAttributes(randomAttributeAmountRates);
    GameInstance::AddDamageElements(randomResistanceAmounts);
    GameInstance::AddDamageElements(randomArmorAmounts);
    GameInstance::AddDamageElements(randomArmorAmountRates);
    GameInstance::AddDamageElements(randomDamageAmounts);
    GameInstance::AddDamageElements(randomDamageAmountRates);
    GameInstance::AddSkills(randomSkillLevels);
}

EquipmentModel EquipmentModel::Clone() const
{
    EquipmentModel clone = *this;
    // Cleared on the copy only; the template keeps its list.
    clone.excludedModels.clear();
    return clone;
}

void EquipmentModel::InvokeOnInstantiated(Engine::Ref<Engine::SceneObject> instantiatedObject,
                                          Engine::Ref<BaseEquipmentEntity> instantiatedEntity,
                                          Engine::Ref<EquipmentInstantiatedObjectGroup> instantiatedObjectGroup,
                                          const EquipmentContainer& equipmentContainer) const
{
    // Calling an empty std::function throws, so a record without a listener is passed over. The
    // references came in by value and are moved on to the listener.
    if (onInstantiated)
        onInstantiated(*this, std::move(instantiatedObject), std::move(instantiatedEntity),
                       std::move(instantiatedObjectGroup), equipmentContainer);
}

Engine::Task<Engine::Ref<Engine::SceneObject>> EquipmentModel::GetMeshPrefab() const
{
    // Gives back the pending task; the prefab is available only once that task has finished.
    return RemoteAssetsManager::GetOrLoadAssetAsync(remoteMeshPrefab);
}

DESCRIBE_RECORD(EquipmentBonus, FIELDS(stats, statsRate, attributes, attributesRate, resistances, armors, armorsRate,
                                       damages, damagesRate, skills, statusEffectResistances));
DESCRIBE_RECORD(ItemRequirement, FIELDS(availableClass, availableClasses, availableFactions, level, attributeAmounts));
DESCRIBE_RECORD(ItemRandomBonus,
                FIELDS(maxRandomStatsAmount, randomCharacterStats, randomCharacterStatsRate, randomAttributeAmounts,
                       randomAttributeAmountRates, randomResistanceAmounts, randomArmorAmounts, randomArmorAmountRates,
                       randomDamageAmounts, randomDamageAmountRates, randomSkillLevels));
// The run-time fields indexOfModel, equipPosition, item and onInstantiated are left out of the
// described fields.
DESCRIBE_RECORD(EquipmentModel,
                FIELDS(equipSocket, useInstantiatedObject, remoteMeshPrefab, excludedModels, instantiatedObjectIndex,
                       priority, doNotSetupBones, equipmentModelBonesSetupManager, localPosition, localEulerAngles,
                       doNotChangeScale, localScale, useSpecificSheathEquipWeaponSet, specificSheathEquipWeaponSet));

}  // namespace Korvane
