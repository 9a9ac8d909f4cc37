#pragma once

#include "game/data/buff.h"
#include "game/data/items/item_craft.h"
#include "game/data/skills/base_skill.h"

#include <cstdint>
#include <vector>

namespace Korvane {

/// How a skill calls monsters to fight beside its user; the limit counts every summon of the skill.
struct SkillSummon {
    AssetReferenceBaseMonsterCharacterEntity remoteMonsterCharacterEntity;  ///< The monster summoned.
    IncrementalFloat duration;
    IncrementalInt amountEachTime;
    IncrementalInt maxStack;
    IncrementalInt level;  ///< The summoned monster's level.
    bool permanentDuration = false;
    bool notReplaceExistingSummon = false;

    const IncrementalFloat& Duration() const { return duration; }
    const IncrementalInt& AmountEachTime() const { return amountEachTime; }
    const IncrementalInt& MaxStack() const { return maxStack; }
    const IncrementalInt& Level() const { return level; }
    bool PermanentDuration() const { return permanentDuration; }
    bool NotReplaceExistingSummon() const { return notReplaceExistingSummon; }
};

struct SkillMount {
    AssetReferenceVehicleEntity remoteMountEntity;  ///< The vehicle mounted.

    const AssetReferenceVehicleEntity& RemoteMountEntity() const { return remoteMountEntity; }
};

/// The all-purpose skill: active or passive; it may attack with its own damage or its user's weapon, debuff and
/// apply status effects on hit, and buff its user, a target or those around in one of nine ways. Buffs are applied
/// on the server only; a passive skill's buff is its standing bonus and is never applied by a use.
class Skill : public BaseSkill {
public:
    enum class SkillAttackType : std::uint8_t { None = 0, Normal = 1, BasedOnWeapon = 2 };
    enum class SkillBuffType : std::uint8_t {
        None = 0,
        BuffToUser = 1,
        BuffToNearbyAllies = 2,
        BuffToNearbyCharacters = 3,
        BuffToTarget = 4,
        Toggle = 5,
        BuffToAlly = 6,
        BuffToEnemy = 7,
        BuffToNearbyPartyMembers = 8,
        BuffToPartyMember = 9
    };

    Korvane::SkillType skillType = Korvane::SkillType::Active;
    SkillAttackType skillAttackType = SkillAttackType::None;
    Engine::Ref<Korvane::DamageInfo> damageInfo;  ///< How a Normal attack launches its damage.
    DamageIncremental damageAmount;
    std::vector<DamageEffectivenessAttribute> effectivenessAttributes;
    std::vector<DamageInflictionIncremental> weaponDamageInflictions;
    IncrementalFloat weaponDamageMultiplicator;
    std::vector<DamageIncremental> additionalDamageAmounts;
    bool increaseDamageAmountsWithBuffs = false;
    bool isDebuff = false;
    Korvane::Buff debuff;
    std::vector<StatusEffectApplying> attackStatusEffects;
    Korvane::HarvestType harvestType = Korvane::HarvestType::None;
    IncrementalMinMaxFloat harvestDamageAmount;
    std::vector<AssetReferenceGameEffect> remoteDamageHitEffects;
    SkillBuffType skillBuffType = SkillBuffType::None;
    IncrementalFloat buffDistance;  ///< The nearby radius; the cast distance when there is no damage info.
    bool buffToUserIfNoTarget = true;
    Korvane::Buff buff;
    SkillSummon summon;
    SkillMount mount;
    Korvane::ItemCraft itemCraft;  ///< Crafted on the server by each trigger when its crafting item is set.

    Skill();

    /// A skill saved as CraftItem becomes Active (crafting is carried by its item craft).
    bool Validate() override;
    void PrepareRelatesData() override;

    Korvane::SkillType SkillType() const override { return skillType; }
    bool IsAttack() const override { return skillAttackType != SkillAttackType::None; }
    bool RequiredTarget() const override;
    Korvane::HarvestType HarvestType() const override { return harvestType; }
    IncrementalMinMaxFloat HarvestDamageAmount() const override { return harvestDamageAmount; }
    bool IsIncreaseAttackDamageAmountsWithBuffs(const ISkillUser& user, std::int32_t level) const override;
    std::optional<GameDataPair<DamageElement, MinMaxFloat>> TryGetBaseAttackDamageAmount(const ISkillUser& user,
                                                                                         std::int32_t level,
                                                                                         bool isLeftHand) override;
    std::optional<DamageElementMap> TryGetAttackWeaponDamageInflictions(const ISkillUser& user,
                                                                        std::int32_t level) const override;
    std::optional<float> TryGetAttackWeaponDamageMultiplicator(const ISkillUser& user,
                                                               std::int32_t level) const override;
    std::optional<DamageMap> TryGetAttackAdditionalDamageAmounts(const ISkillUser& user,
                                                                 std::int32_t level) const override;
    const Korvane::Buff* TryGetBuff() const override;
    const Korvane::Buff* TryGetDebuff() const override;
    const std::vector<AssetReferenceGameEffect>* RemoteDamageHitEffects() const override
    {
        return &remoteDamageHitEffects;
    }
    const SkillSummon* TryGetSummon() const override;
    const SkillMount* TryGetMount() const override;
    const Korvane::ItemCraft* TryGetItemCraft() const override;
    const std::vector<StatusEffectApplying>* TryGetAttackStatusEffectApplyings() const override;
    float GetCastDistance(const ISkillUser& user, std::int32_t level, bool isLeftHand) const override;
    float GetCastFov(const ISkillUser& user, std::int32_t level, bool isLeftHand) const override;
    /// BasedOnWeapon: the damage info of the weapon available for the hand; Normal: damageInfo; None: false.
    bool TryGetDamageInfo(const ISkillUser& user, bool isLeftHand,
                          Engine::Ref<Korvane::DamageInfo>& result) const override;
    /// The damage info's damage transform when there is one, else the user's melee damage transform.
    Engine::Ref<Engine::Transform> GetApplyTransform(ISkillUser& user, bool isLeftHand) const override;

    /// The targeted buff types test the target first; a missing target passes when the skill may fall back to the
    /// user, but only the base check's missing-target result is ever cleared.
    bool CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand, std::uint32_t targetObjectId,
                UITextKeys& gameMessage, bool isItem = false) override;
    using BaseSkill::CanUse;

    void ApplySkillImplement(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                             std::int32_t simulateSeed, std::uint8_t triggerIndex, std::uint8_t spreadIndex,
                             const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                             const AimPosition& aimPosition) override;
    /// Gives the buff to its receivers by skillBuffType; server only.
    void ApplySkillBuff(ISkillUser& user, std::int32_t level, const CharacterItem& weapon,
                        std::uint32_t targetObjectId);

    const AttributeMap& CacheEffectivenessAttributes() const;

private:
    mutable std::optional<AttributeMap> _cacheEffectivenessAttributes;
};

}  // namespace Korvane
