/*
 * Turns throw settings into flying bodies. Make, registered as the factory for the throwable type,
 * copies the settings into an asset of this kind; LaunchDamageEntity then loads the prefab,
 * computes the launch pose, takes a body from the pool and hands it the damage, force and life
 * time.
 */
#include "game/entities/combat/throwable_damage_info.h"

#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/core/pool_system.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damage_info_extensions.h"
#include "game/entities/combat/throwable_damage_entity.h"

#include "engine/base/describe.h"

namespace Korvane {

namespace throwable_damage_info_cpp {

// The constant exists for the side effect of its initialiser, which registers the kind without an
// explicit call.
const bool registered = [] {
    DamageInfo::RegisterKind(DamageType::Throwable, &ThrowableDamageInfo::Make);
    return true;
}();

}  // namespace throwable_damage_info_cpp

Engine::Ref<BaseCustomDamageInfo> ThrowableDamageInfo::Make(const DamageInfo& source)
{
    // A source named "Bomb" yields an asset named "Bomb_throwable".
    Engine::Ref<ThrowableDamageInfo> kind =
        Engine::DataAsset::Create<ThrowableDamageInfo>(source.Name() + "_throwable");
    kind->throwForce = source.throwForce;
    kind->throwableLifeTime = source.throwableLifeTime;
    kind->remoteThrowableDamageEntity = source.remoteThrowableDamageEntity;
    return kind;
}

Engine::Ref<Engine::Transform> ThrowableDamageInfo::GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand)
{
    return DamageInfoExtensions::GetMissileDamageTransform(attacker, isLeftHand);
}

Engine::Task<> ThrowableDamageInfo::LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand,
                                                       CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                                       uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                                                       Engine::Ref<ActionDamageAmounts> damageAmounts,
                                                       Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                       AimPosition aimPosition)
{
    Engine::Ref<ThrowableDamageEntity> prefab =
        co_await RemoteAssetsManager::GetOrLoadAssetAsync<ThrowableDamageEntity>(remoteThrowableDamageEntity);
    // The attacker is tested after the await because loading may suspend the coroutine; the
    // by-value parameters stay alive in its frame meanwhile.
    if (!prefab || !attacker)
        co_return;
    const EntityInfo instigator = attacker->GetInfo();
    const DamageLaunch launch = DamageInfoExtensions::GetDamageLaunch(
        *this, *attacker, isLeftHand, simulateSeed, triggerIndex, spreadIndex, fireSpreadRange, aimPosition);
    const DamagePose& pose = launch.pose;
    Engine::Ref<ThrowableDamageEntity> body = PoolSystem::GetInstance(*prefab, pose.position, pose.rotation);
    if (!body)
        co_return;
    DamageMap damages;
    // A missing list or an index past its end leaves the map empty, yet the body is still thrown.
    // With two entries, index 1 takes the second and index 2 gets no damage.
    if (damageAmounts && triggerIndex < damageAmounts->amounts.size())
        damages = damageAmounts->amounts[triggerIndex];
    body->Setup(instigator, weapon, simulateSeed, triggerIndex, spreadIndex, std::move(damages), skill, skillLevel,
                launch.hitData, throwForce, throwableLifeTime);
}

DESCRIBE(Korvane::ThrowableDamageInfo, Korvane::BaseCustomDamageInfo,
         FIELDS(throwForce, throwableLifeTime, remoteThrowableDamageEntity));

}  // namespace Korvane
