#include "game/data/skills/simple_area_attack_skill.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "game/assets/asset_reference_utils.h"
#include "game/data/skills/skill_user.h"
#include "game/instance/game_instance.h"

namespace Korvane {

bool SimpleAreaAttackSkill::IsIncreaseAttackDamageAmountsWithBuffs(const ISkillUser&, std::int32_t) const
{
    return increaseDamageAmountsWithBuffs;
}

const AttributeMap& SimpleAreaAttackSkill::CacheEffectivenessAttributes() const
{
    if (!_cacheEffectivenessAttributes) {
        AttributeMap result;
        GameDataHelpers::CombineDamageEffectivenessAttributes(effectivenessAttributes, result);
        _cacheEffectivenessAttributes = std::move(result);
    }
    return *_cacheEffectivenessAttributes;
}

std::optional<GameDataPair<DamageElement, MinMaxFloat>> SimpleAreaAttackSkill::TryGetBaseAttackDamageAmount(
    const ISkillUser& user, std::int32_t level, bool isLeftHand)
{
    if (skillAttackType == SkillAttackType::BasedOnWeapon) {
        std::optional<GameDataPair<DamageElement, MinMaxFloat>> weaponDamage;
        if (isLeftHand)
            weaponDamage = user.LeftHandWeaponDamage();
        if (!weaponDamage)
            weaponDamage = user.RightHandWeaponDamage();
        if (!weaponDamage)
            weaponDamage =
                GameDataPair<DamageElement, MinMaxFloat>(GameInstance::DefaultDamageElement(), MinMaxFloat{});
        return weaponDamage;
    }
    const GameDataPair<DamageElement, MinMaxFloat> pure = GameDataHelpers::ToKeyValuePair(damageAmount, level, 1);
    return GameDataHelpers::GetDamageWithEffectiveness(&CacheEffectivenessAttributes(), &user.CachedAttributes(),
                                                       DamageAmount{pure.first, pure.second});
}

std::optional<DamageElementMap> SimpleAreaAttackSkill::TryGetAttackWeaponDamageInflictions(const ISkillUser&,
                                                                                           std::int32_t level) const
{
    DamageElementMap result;
    GameDataHelpers::CombineDamageInflictions(weaponDamageInflictions, result, level);
    return result;
}

std::optional<float> SimpleAreaAttackSkill::TryGetAttackWeaponDamageMultiplicator(const ISkillUser&,
                                                                                  std::int32_t level) const
{
    const float multiplier = weaponDamageMultiplicator.GetAmount(level);
    if (multiplier > 0)
        return multiplier;
    return std::nullopt;
}

std::optional<DamageMap> SimpleAreaAttackSkill::TryGetAttackAdditionalDamageAmounts(const ISkillUser&,
                                                                                    std::int32_t level) const
{
    DamageMap result;
    GameDataHelpers::CombineDamages(additionalDamageAmounts, result, level, 1);
    return result;
}

void SimpleAreaAttackSkill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool, const CharacterItem&,
                                                std::int32_t, std::uint8_t, std::uint8_t, const std::vector<DamageMap>&,
                                                std::uint32_t, const std::optional<glm::vec3>& aimPosition)
{
    const std::optional<glm::vec3> point = LimitAimPoint(user, level, aimPosition);
    if (user.IsServer()) {
        if (!point)
            return;
        if (!AssetReferenceUtils::IsDataValid(remoteAreaDamageEntity) || remoteAreaDamageEntity.HashAssetId() == 0) {
            Engine::Log::Error("SimpleAreaDamageSkill", "Unable to spawn area damage entity, skill ID: {}", Id());
            return;
        }
        // TODO(game/entities): once the character entities are skill users (the user's entity, its info and its
        // summon rotation), build the HitRegisterData (seed, trigger and spread index, the manager's timestamp,
        // origin and direction from the aim), take the template from the asset pool at the point with the
        // gameplay rule's summon rotation, AreaDamageEntity::Setup(user info, weapon, simulateSeed, triggerIndex,
        // spreadIndex, damageAmounts[triggerIndex], this, level, hit data, areaDuration, applyDuration) and spawn
        // it with a new object id and no owner.
    }
    if (isWarpToAimPosition)
        WarpUser(user, point);
}

DESCRIBE_ENUM(SimpleAreaAttackSkill::SkillAttackType, Normal, BasedOnWeapon);
DESCRIBE(SimpleAreaAttackSkill, BaseAreaSkill,
         FIELDS(remoteAreaDamageEntity, skillAttackType, damageAmount, effectivenessAttributes, weaponDamageInflictions,
                weaponDamageMultiplicator, additionalDamageAmounts, increaseDamageAmountsWithBuffs, isDebuff, debuff,
                attackStatusEffects, harvestType, harvestDamageAmount, remoteDamageHitEffects, isWarpToAimPosition));

}  // namespace Korvane
