#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/character/character_item.h"
#include "game/data/amounts.h"
#include "game/data/character_stats.h"
#include "game/data/random_character_stats.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Korvane {

class BaseEquipmentEntity;
class BaseEquipmentModelBonesSetupManager;
class EquipmentInstantiatedObjectGroup;
struct EquipmentContainer;

class Faction;
class PlayerCharacter;
class CharacterAppearance;

/// The flat bonus of one step of an equipment set (and the effect of a socket enhancer). Not level-scaled.
struct EquipmentBonus {
    CharacterStats stats;
    CharacterStats statsRate;
    std::vector<AttributeAmount> attributes;
    std::vector<AttributeAmount> attributesRate;
    std::vector<ResistanceAmount> resistances;
    std::vector<ArmorAmount> armors;
    std::vector<ArmorAmount> armorsRate;
    std::vector<DamageAmount> damages;
    std::vector<DamageAmount> damagesRate;
    std::vector<SkillLevel> skills;
    std::vector<StatusEffectResistanceAmount> statusEffectResistances;

    /// Registers the attributes, damage elements, skills and status effects that the bonus names.
    void PrepareRelatesData() const;
};

/// Who may equip an item. An unset class entry matches no class, so a list that holds only unset entries refuses
/// every class.
struct ItemRequirement {
    Engine::Ref<PlayerCharacter> availableClass;  ///< The single class, kept beside the list.
    std::vector<Engine::Ref<PlayerCharacter>> availableClasses;
    std::vector<Engine::Ref<Faction>> availableFactions;
    std::int32_t level = 0;
    std::vector<AttributeAmount> attributeAmounts;

    bool HasAvailableClasses() const;
    /// True without a class restriction, else when a set class entry is the class registered under `dataId`.
    bool ClassIsAvailable(std::int32_t dataId) const;
    bool HasAvailableFactions() const;
    bool FactionIsAvailable(std::int32_t dataId) const;
};

/// The bonuses rolled per unit from its random seed. The roll itself walks the kinds in a shuffled order and stops
/// after `maxRandomStatsAmount` applied entries (0 or less: no limit).
struct ItemRandomBonus {
    std::int32_t maxRandomStatsAmount = 0;
    RandomCharacterStats randomCharacterStats;
    RandomCharacterStats randomCharacterStatsRate;
    std::vector<AttributeRandomAmount> randomAttributeAmounts;
    std::vector<AttributeRandomAmount> randomAttributeAmountRates;
    std::vector<ResistanceRandomAmount> randomResistanceAmounts;
    std::vector<ArmorRandomAmount> randomArmorAmounts;
    std::vector<ArmorRandomAmount> randomArmorAmountRates;
    std::vector<DamageRandomAmount> randomDamageAmounts;
    std::vector<DamageRandomAmount> randomDamageAmountRates;
    std::vector<SkillRandomLevel> randomSkillLevels;

    /// Registers the attributes, damage elements and skills of the lists.
    void PrepareRelatesData() const;
};

/// One model to attach to a character while an item is worn. Those authored in an item are templates: the
/// character model places clones, and only clones receive the run-time fields.
struct EquipmentModel {
    std::string equipSocket;                    ///< The attachment point of the character model.
    bool useInstantiatedObject = false;         ///< Activate an object already on the character model instead.
    AssetReferenceGameObject remoteMeshPrefab;  ///< The model template placed at the socket.
    std::vector<Engine::Ref<CharacterAppearance>> excludedModels;  ///< Appearance parts hidden while worn.
    std::int32_t instantiatedObjectIndex = -1;
    std::uint8_t priority = 0;  ///< The higher one is shown when several items target one socket.
    bool doNotSetupBones = false;
    /// How a skinned model is bound to the character's bones; none: the game instance's.
    Engine::Ref<BaseEquipmentModelBonesSetupManager> equipmentModelBonesSetupManager;
    glm::vec3 localPosition{0, 0, 0};
    glm::vec3 localEulerAngles{0, 0, 0};
    bool doNotChangeScale = false;
    glm::vec3 localScale{1, 1, 1};
    bool useSpecificSheathEquipWeaponSet = false;
    std::uint8_t specificSheathEquipWeaponSet = 0;  ///< A sheath model shows only for this weapon set.

    // Set on clones by the character model.
    std::int32_t indexOfModel = -1;
    std::string equipPosition;
    CharacterItem item;
    /// Told when the model has shown this record: the record, the object made (may be none), its equipment entity,
    /// the activated object group (each may be none) and the socket's container.
    std::function<void(const EquipmentModel&, Engine::Ref<Engine::SceneObject>, Engine::Ref<BaseEquipmentEntity>,
                       Engine::Ref<EquipmentInstantiatedObjectGroup>, const EquipmentContainer&)>
        onInstantiated;

    void InvokeOnInstantiated(Engine::Ref<Engine::SceneObject> instantiatedObject,
                              Engine::Ref<BaseEquipmentEntity> instantiatedEntity,
                              Engine::Ref<EquipmentInstantiatedObjectGroup> instantiatedObjectGroup,
                              const EquipmentContainer& equipmentContainer) const;

    const std::vector<Engine::Ref<CharacterAppearance>>& ExcludedModels() const { return excludedModels; }
    const AssetReferenceGameObject& RemoteMeshPrefab() const { return remoteMeshPrefab; }
    /// The model template through the remote asset cache; null when not set or not loadable.
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetMeshPrefab() const;
    /// Every field copied, the run-time ones included, except `excludedModels`, which the clone has empty.
    EquipmentModel Clone() const;
};

}  // namespace Korvane
