#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/core/incremental_values.h"
#include "game/data/amounts.h"
#include "game/data/base_game_data.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/aim_position.h"
#include "game/data/items/weapon_settings.h"
#include "game/data/skills/skill_enums.h"
#include "game/data/skills/skill_requirement.h"
#include "game/instance/ui_text_keys.h"
#include "game/models/playable/playable_animation_data.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class ActionDamageAmounts;
class DamageInfo;
class IDamageableEntity;
class IHitRegistrationManager;
class ISkillUser;
class WeaponType;
class ArmorType;
class VehicleType;
struct ItemCraft;
struct Buff;
struct CharacterItem;
struct SkillSummon;
struct SkillMount;

/// The base of every character skill: costs, cool-down and cast time per level, the learning requirement, the
/// equipment a user must carry and what one use consumes. It keeps no per-character state; the character entity,
/// its use-skill component and the character rules call into it with an ISkillUser. Applying a skill always runs
/// craft, summon and mount before the kind's own effect. The type sets, texts and the per-level requirement table
/// are built once and never rebuilt, so authored arrays must not change after first use.
class BaseSkill : public BaseGameData {
public:
    std::int32_t maxLevel = 1;  ///< Below 1: no maximum for levelling.
    float battlePointScore = 0;
    bool cannotReset = false;
    float moveSpeedRateWhileUsingSkill = 0;
    MovementRestriction movementRestrictionWhileUsingSkill;
    ActionRestriction useSkillRestriction;  ///< States in which the character entity refuses the skill.
    IncrementalInt consumeHp;
    IncrementalInt consumeMp;
    IncrementalInt consumeStamina;
    IncrementalFloat consumeHpRate;
    IncrementalFloat consumeMpRate;
    IncrementalFloat consumeStaminaRate;
    IncrementalFloat coolDownDuration;
    std::vector<AssetReferenceGameEffect> remoteSkillCastEffects;  ///< Shown while casting.
    IncrementalFloat castDuration;
    bool canBeInterruptedWhileCasting = false;
    std::vector<AssetReferenceGameEffect> remoteSkillActivateEffects;  ///< Shown when the skill activates.
    SkillRequirement requirement;
    std::vector<SkillRequirementEntry> requirementEachLevels;  ///< Built from `requirement` when empty.
    bool requireShield = false;
    std::vector<Engine::Ref<WeaponType>> availableWeapons;  ///< Empty: any weapon.
    std::vector<Engine::Ref<ArmorType>> availableArmors;    ///< Empty: any armour.
    std::vector<Engine::Ref<VehicleType>> availableVehicles;
    std::vector<ItemAmount> requireItems;  ///< Alternatives: the first one held in full is taken.
    Korvane::RequireAmmoType requireAmmoType = Korvane::RequireAmmoType::None;
    std::int32_t requireAmmoAmount = 0;
    std::vector<AmmoTypeAmount> requireAmmos;  ///< Alternatives, for BasedOnSkill.
    /// The animations the playable model takes for this skill when its own list has none.
    SkillPlayableModelSettings playableCharacterModelSettings;

    BaseSkill();
    ~BaseSkill() override;
    SkillPlayableModelSettings& PlayableCharacterModelSettings() { return playableCharacterModelSettings; }

    // Values at a skill level.
    float GetCastDuration(std::int32_t level) const { return castDuration.GetAmount(level); }
    std::int32_t GetConsumeHp(std::int32_t level) const { return consumeHp.GetAmount(level); }
    std::int32_t GetConsumeMp(std::int32_t level) const { return consumeMp.GetAmount(level); }
    std::int32_t GetConsumeStamina(std::int32_t level) const { return consumeStamina.GetAmount(level); }
    float GetConsumeHpRate(std::int32_t level) const { return consumeHpRate.GetAmount(level); }
    float GetConsumeMpRate(std::int32_t level) const { return consumeMpRate.GetAmount(level); }
    float GetConsumeStaminaRate(std::int32_t level) const { return consumeStaminaRate.GetAmount(level); }
    /// Flat cost plus the rate of the maximum, the product truncated toward zero.
    std::int32_t GetTotalConsumeHp(std::int32_t level, const ISkillUser& character) const;
    std::int32_t GetTotalConsumeMp(std::int32_t level, const ISkillUser& character) const;
    std::int32_t GetTotalConsumeStamina(std::int32_t level, const ISkillUser& character) const;
    /// Never below 0.
    float GetCoolDownDuration(std::int32_t level) const;

    // Kinds.
    virtual Korvane::SkillType SkillType() const = 0;
    bool IsActive() const { return SkillType() == Korvane::SkillType::Active; }
    bool IsPassive() const { return SkillType() == Korvane::SkillType::Passive; }
    /// The cached level of the skill is above 0.
    bool IsAvailable(const ISkillUser& character) const;
    /// The active title for Active, the passive title otherwise.
    virtual std::string TypeTitle() const;
    /// The titles of the allowed types joined with "/", empty titles skipped; built on first read and kept.
    const std::string& AvailableWeaponsText();
    const std::string& AvailableArmorsText();
    const std::string& AvailableVehiclesText();
    const std::vector<Engine::Ref<WeaponType>>& CacheAvailableWeapons();
    const std::vector<Engine::Ref<ArmorType>>& CacheAvailableArmors();
    const std::vector<Engine::Ref<VehicleType>>& CacheAvailableVehicles();

    virtual bool HasCustomAimControls() const { return false; }
    /// Where the skill is aimed while its aim input is held; the one value of `data` is the skill level (int). A
    /// skill without custom aiming answers an aim of type None.
    virtual AimPosition UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data);
    virtual void FinishAimControls(bool isCancel);
    virtual bool IsChanneledAbility() const { return false; }
    virtual bool IsAttack() const { return false; }
    virtual bool RequiredTarget() const { return false; }
    virtual Korvane::HarvestType HarvestType() const { return Korvane::HarvestType::None; }
    virtual IncrementalMinMaxFloat HarvestDamageAmount() const { return {}; }
    virtual bool IsIncreaseAttackDamageAmountsWithBuffs(const ISkillUser& user, std::int32_t level) const;
    virtual std::optional<GameDataPair<DamageElement, MinMaxFloat>> TryGetBaseAttackDamageAmount(const ISkillUser& user,
                                                                                                 std::int32_t level,
                                                                                                 bool isLeftHand);
    virtual std::optional<DamageElementMap> TryGetAttackWeaponDamageInflictions(const ISkillUser& user,
                                                                                std::int32_t level) const;
    virtual std::optional<float> TryGetAttackWeaponDamageMultiplicator(const ISkillUser& user,
                                                                       std::int32_t level) const;
    virtual std::optional<DamageMap> TryGetAttackAdditionalDamageAmounts(const ISkillUser& user,
                                                                         std::int32_t level) const;
    virtual const Korvane::Buff* TryGetBuff() const { return nullptr; }
    virtual const Korvane::Buff* TryGetDebuff() const { return nullptr; }
    virtual const SkillSummon* TryGetSummon() const { return nullptr; }
    virtual const SkillMount* TryGetMount() const { return nullptr; }
    virtual const ItemCraft* TryGetItemCraft() const { return nullptr; }
    virtual const std::vector<StatusEffectApplying>* TryGetAttackStatusEffectApplyings() const { return nullptr; }
    virtual float GetCastDistance(const ISkillUser& user, std::int32_t level, bool isLeftHand) const = 0;
    virtual float GetCastFov(const ISkillUser& user, std::int32_t level, bool isLeftHand) const;

    /// The damage of an attack skill by element: the base pair, the weapon inflictions and multiplicator, the
    /// additional damages and, when asked for, the user's damage increases. Empty for a skill that does not attack.
    /// A hand without weapon damage counts as (0, 0) of the default damage element.
    DamageMap GetAttackDamages(const ISkillUser& user, std::int32_t level, bool isLeftHand);

    /// One trigger of the skill: craft, summon, mount, then the kind's own effect. A monster always uses level 1.
    void ApplySkill(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                    std::int32_t simulateSeed, std::uint8_t triggerIndex,
                    const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                    const AimPosition& aimPosition);
    virtual void ApplySkillItemCraft(ISkillUser& user);
    virtual void ApplySkillSummon(ISkillUser& user, std::int32_t level);
    virtual void ApplySkillMount(ISkillUser& user, std::int32_t level);
    virtual void ApplySkillImplement(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                                     std::int32_t simulateSeed, std::uint8_t triggerIndex, std::uint8_t spreadIndex,
                                     const Engine::Ref<ActionDamageAmounts>& damageAmounts,
                                     std::uint32_t targetObjectId, const AimPosition& aimPosition) = 0;
    /// Called once per attack trigger for every skill the attacker has; true when it did something.
    virtual bool OnAttack(ISkillUser& attacker, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                          std::int32_t simulateSeed, std::uint8_t triggerIndex,
                          const std::vector<DamageMap>& damageAmounts, const std::optional<glm::vec3>& aimPosition);
    /// The skill's debuff and attack status effects reach a character it damaged.
    virtual void OnSkillAttackHit(std::int32_t level, ISkillUser& instigator, const CharacterItem& weapon,
                                  ISkillUser& target);
    /// The hit effects of this skill's hits; null: the game's default hit effects.
    virtual const std::vector<AssetReferenceGameEffect>* RemoteDamageHitEffects() const { return nullptr; }
    const std::vector<AssetReferenceGameEffect>& RemoteSkillCastEffects() const { return remoteSkillCastEffects; }
    const std::vector<AssetReferenceGameEffect>& RemoteSkillActivateEffects() const
    {
        return remoteSkillActivateEffects;
    }
    /// How the skill launches its damage for the user's hand; false (and empty) when it launches none.
    virtual bool TryGetDamageInfo(const ISkillUser& user, bool isLeftHand, Engine::Ref<DamageInfo>& damageInfo) const;
    /// The damage info of TryGetDamageInfo, or empty.
    Engine::Ref<DamageInfo> GetDamageInfo(const ISkillUser& user, bool isLeftHand) const;
    /// Where the skill takes effect from: the user's melee damage transform unless the kind says otherwise.
    virtual Engine::Ref<Engine::Transform> GetApplyTransform(ISkillUser& user, bool isLeftHand) const;
    /// The point to aim the skill at `target`: its opponent-aim transform; the user's position without one.
    virtual glm::vec3 GetDefaultAttackAimPosition(const ISkillUser& user, std::int32_t level, bool isLeftHand,
                                                  const Engine::Ref<IDamageableEntity>& target) const;
    /// The running network manager's hit registration; none without a manager.
    static Engine::Ref<IHitRegistrationManager> HitRegistrationManager();

    // Requirement lookups; `level` is the level the character has now, the entry is for the next one.
    bool IsDisallowToLevelUp(std::int32_t level);
    std::int32_t GetRequireCharacterLevel(std::int32_t level);
    float GetRequireCharacterSkillPoint(std::int32_t level);
    std::int64_t GetRequireCharacterSoftCurrency(std::int32_t level);
    AttributeMap GetRequireAttributeAmounts(std::int32_t level);
    SkillLevelMap GetRequireSkillLevels(std::int32_t level);
    CurrencyMap GetRequireCurrencyAmounts(std::int32_t level);
    ItemAmountMap GetRequireItemAmounts(std::int32_t level);
    /// Resolves `requirement` for levels 1 to maxLevel into `requirementEachLevels`.
    void MakeRequirementEachLevels();

    // Rule checks: the first failing test names the reason in gameMessage; they change nothing.
    virtual bool CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand, std::uint32_t targetObjectId,
                        UITextKeys& gameMessage, bool isItem = false);
    bool CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand, std::uint32_t targetObjectId,
                bool isItem = false);
    virtual bool CanLevelUp(ISkillUser& character, std::int32_t level, UITextKeys& gameMessage,
                            bool checkSkillPoint = true, bool checkSoftCurrency = true);
    bool CanLevelUp(ISkillUser& character, std::int32_t level, bool checkSkillPoint = true,
                    bool checkSoftCurrency = true);

    // Resources of one use.
    struct ItemToTake {
        std::int32_t itemDataId = 0;  ///< 0: the skill needs no item.
        std::int32_t amount = 0;
    };
    struct AmmoToTake {
        Engine::Ref<AmmoType> ammoType;  ///< Empty: no ammunition type chosen.
        std::int32_t amount = 0;
    };
    std::optional<ItemToTake> HasEnoughItems(const ISkillUser& character) const;
    std::optional<AmmoToTake> HasEnoughAmmos(const ISkillUser& character, bool isLeftHand) const;
    /// Takes the items, then the ammunition, only when both are there; characters other than players pay nothing.
    virtual bool DecreaseResources(ISkillUser& user, const CharacterItem& weapon, bool isLeftHand,
                                   std::optional<DamageMap>& increaseDamageAmounts);
    bool DecreaseItems(ISkillUser& character);
    bool DecreaseAmmos(ISkillUser& character, bool isLeftHand, std::optional<DamageMap>& increaseDamageAmounts);
    virtual std::vector<DamageMap> PrepareDamageAmounts(ISkillUser& user, bool isLeftHand,
                                                        const DamageMap& baseDamageAmounts, std::int32_t triggerCount);

    void PrepareRelatesData() override;

protected:
    /// Summon amountEachTime records, then unsummon the oldest of this skill's beyond maxStack.
    void SummonAndLimit(ISkillUser& user, const SkillSummon& summon, std::int32_t level);

private:
    const SkillRequirementEntry* RequirementEntry(std::int32_t level);
    bool PassesWeaponTest(const ISkillUser& character);
    bool PassesArmorTest(const ISkillUser& character);

    std::optional<SkillRequirementEntry> _computedEntry;
    std::vector<Engine::Ref<WeaponType>> _cacheAvailableWeapons;
    std::vector<Engine::Ref<ArmorType>> _cacheAvailableArmors;
    std::vector<Engine::Ref<VehicleType>> _cacheAvailableVehicles;
    bool _weaponsCached = false;
    bool _armorsCached = false;
    bool _vehiclesCached = false;
    std::optional<std::string> _weaponsText;
    std::optional<std::string> _armorsText;
    std::optional<std::string> _vehiclesText;
};

}  // namespace Korvane
