/*
 * Spawns an attacking area on the server at the limited aim point, and gives the per-level damage
 * figures of the attack. The TryGet methods turn the skill's data into base damage, inflictions, a
 * multiplier and additional damage. ApplySkillImplement calls none of them: it receives finished
 * amounts, one map per trigger, and hands the matching map to the area entity before that entity
 * is spawned. The warp comes last and is not limited to the server.
 */
#include "game/data/skills/simple_area_attack_skill.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "game/assets/asset_reference_utils.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/area_damage_entity.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/hit_register_data.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "game/instance/game_instance.h"

namespace Korvane {

bool SimpleAreaAttackSkill::IsIncreaseAttackDamageAmountsWithBuffs(const ISkillUser&, std::int32_t) const
{
    return increaseDamageAmountsWithBuffs;
}

// Combines effectivenessAttributes on the first call and returns the stored map from then on.
// Nothing here resets it, so a later change to effectivenessAttributes does not show in the
// result. The reference stays tied to this skill object.
const AttributeMap& SimpleAreaAttackSkill::CacheEffectivenessAttributes() const
{
    if (!_cacheEffectivenessAttributes) {
        AttributeMap result;
        GameDataHelpers::CombineDamageEffectivenessAttributes(effectivenessAttributes, result);
        _cacheEffectivenessAttributes = std::move(result);
    }
    return *_cacheEffectivenessAttributes;
}

// BasedOnWeapon takes the weapon's damage as it is and ignores level; Normal takes damageAmount at
// this level and adjusts it by the user's attributes.
std::optional<GameDataPair<DamageElement, MinMaxFloat>> SimpleAreaAttackSkill::TryGetBaseAttackDamageAmount(
    const ISkillUser& user, std::int32_t level, bool isLeftHand)
{
    if (skillAttackType == SkillAttackType::BasedOnWeapon) {
        std::optional<GameDataPair<DamageElement, MinMaxFloat>> weaponDamage;
        if (isLeftHand)
            weaponDamage = user.LeftHandWeaponDamage();
        // Reached for a right-hand attack and also for a left-hand one without left-hand damage.
        // If the right hand has none either, the default element with a default MinMaxFloat is
        // used, so this branch always returns a value.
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

// Always returns a map, even one without entries, and never nullopt.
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
    // Zero and below mean "no multiplier": 1.5 is returned as 1.5, while 0 gives nullopt rather
    // than a factor of 0.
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

void SimpleAreaAttackSkill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool, const CharacterItem& weapon,
                                                std::int32_t simulateSeed, std::uint8_t triggerIndex,
                                                std::uint8_t spreadIndex,
                                                const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t,
                                                const AimPosition& aimPosition)
{
    // Limited before the server check because both the spawn and the warp use the point.
    const std::optional<glm::vec3> point = LimitAimPoint(user, level, AimPositionPoint(aimPosition));
    if (user.IsServer()) {
        // Without a point the server stops here, so it neither spawns nor warps.
        if (!point)
            return;
        if (!AssetReferenceUtils::IsDataValid(remoteAreaDamageEntity) || remoteAreaDamageEntity.HashAssetId() == 0) {
            Engine::Log::Error("SimpleAreaDamageSkill", "Unable to spawn area damage entity, skill ID: {}", Id());
            return;
        }
        auto* entity = dynamic_cast<BaseCharacterEntity*>(&user);
        // The manager is reached through the character entity, so passing the next check also
        // proves that entity is not null for the Setup call below.
        Engine::Ref<Engine::NetworkManager> manager = entity ? entity->Manager() : nullptr;
        if (!manager)
            return;
        HitRegisterData hitData;
        hitData.SimulateSeed = simulateSeed;
        hitData.TriggerIndex = triggerIndex;
        hitData.SpreadIndex = spreadIndex;
        hitData.LaunchTimestamp = manager->ServerTimestamp();
        // The hit starts from the limited point, not from the raw aim position; only the direction
        // is taken from the aim as given.
        hitData.Origin = *point;
        hitData.Direction = DirectionVector3(aimPosition.direction);
        Engine::Ref<Engine::NetworkIdentity> identity =
            TakeAreaInstance(user, remoteAreaDamageEntity, remoteAreaDamageEntity.HashAssetId(), *point);
        Engine::Ref<AreaDamageEntity> area = identity ? identity->GetComponent<AreaDamageEntity>() : nullptr;
        if (!area) {
            // An instance was taken but has no AreaDamageEntity, so it is handed back before
            // leaving.
            if (identity)
                manager->Discard(*identity);
            Engine::Log::Error("SimpleAreaDamageSkill", "Unable to spawn area damage entity, skill ID: {}", Id());
            return;
        }
        // A trigger without its own entry deals an empty map: with two entries, triggerIndex 1
        // reads the second and triggerIndex 2 gets no damages.
        const DamageMap damages = damageAmounts && triggerIndex < damageAmounts->amounts.size()
                                      ? damageAmounts->amounts[triggerIndex]
                                      : DamageMap{};
        // Setup must come before SpawnAreaInstance, so that the area already has its damages,
        // level and durations when it is spawned.
        area->Setup(entity->GetInfo(), weapon, simulateSeed, triggerIndex, spreadIndex, damages,
                    Engine::Ref<BaseSkill>(*this), level, hitData, areaDuration.GetAmount(level),
                    applyDuration.GetAmount(level));
        SpawnAreaInstance(user, *identity);
    }
    if (isWarpToAimPosition)
        WarpUser(user, point);
}

DESCRIBE_ENUM(SimpleAreaAttackSkill::SkillAttackType, Normal, BasedOnWeapon);
// _cacheEffectivenessAttributes is left out, as it is derived from effectivenessAttributes.
DESCRIBE(SimpleAreaAttackSkill, BaseAreaSkill,
         FIELDS(remoteAreaDamageEntity, skillAttackType, damageAmount, effectivenessAttributes, weaponDamageInflictions,
                weaponDamageMultiplicator, additionalDamageAmounts, increaseDamageAmountsWithBuffs, isDebuff, debuff,
                attackStatusEffects, harvestType, harvestDamageAmount, remoteDamageHitEffects, isWarpToAimPosition));

}  // namespace Korvane
