/*
 * Holds the data of an attack that works through a spawned area and answers the base class's
 * queries from it. skillAttackType picks where base damage comes from; the inflictions, multiplier
 * and additional damage are read the same way for both choices. Getters that return pointers give
 * addresses of members, so the results are valid only as long as the skill object.
 */
#pragma once

#include "game/data/buff.h"
#include "game/data/skills/base_area_skill.h"

#include <vector>

namespace Korvane {

/// Spawns an area damage entity at the aimed point (server), optionally warping the user there. It always
/// attacks: with its own damage or its user's weapon damage.
class SimpleAreaAttackSkill : public BaseAreaSkill {
public:
    enum class SkillAttackType : std::uint8_t { Normal = 0, BasedOnWeapon = 1 };

    AssetReferenceAreaDamageEntity remoteAreaDamageEntity;  ///< The area entity spawned at the aimed point.
    // Normal reads damageAmount and effectivenessAttributes; BasedOnWeapon uses neither.
    SkillAttackType skillAttackType = SkillAttackType::Normal;
    DamageIncremental damageAmount;
    std::vector<DamageEffectivenessAttribute> effectivenessAttributes;
    std::vector<DamageInflictionIncremental> weaponDamageInflictions;
    // Counts only when its amount at the level is above 0.
    IncrementalFloat weaponDamageMultiplicator;
    std::vector<DamageIncremental> additionalDamageAmounts;
    bool increaseDamageAmountsWithBuffs = false;
    // Gates debuff: while false, TryGetDebuff gives nullptr even if debuff is filled in.
    bool isDebuff = false;
    Korvane::Buff debuff;
    std::vector<StatusEffectApplying> attackStatusEffects;
    Korvane::HarvestType harvestType = Korvane::HarvestType::None;
    IncrementalMinMaxFloat harvestDamageAmount;
    std::vector<AssetReferenceGameEffect> remoteDamageHitEffects;
    // The warp follows the spawn, so on the server a failed spawn also means no warp.
    bool isWarpToAimPosition = false;

    const std::vector<AssetReferenceGameEffect>* RemoteDamageHitEffects() const override
    {
        return &remoteDamageHitEffects;
    }

    bool IsAttack() const override { return true; }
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
    const Korvane::Buff* TryGetDebuff() const override { return isDebuff ? &debuff : nullptr; }
    // Never null: a skill without status effects gives a pointer to an empty list.
    const std::vector<StatusEffectApplying>* TryGetAttackStatusEffectApplyings() const override
    {
        return &attackStatusEffects;
    }

    void ApplySkillImplement(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                             std::int32_t simulateSeed, std::uint8_t triggerIndex, std::uint8_t spreadIndex,
                             const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                             const AimPosition& aimPosition) override;

    const AttributeMap& CacheEffectivenessAttributes() const;

private:
    // Empty until CacheEffectivenessAttributes first runs, and mutable because that method is
    // const. A stored map without entries still counts as built, so it is not combined again.
    mutable std::optional<AttributeMap> _cacheEffectivenessAttributes;
};

}  // namespace Korvane
