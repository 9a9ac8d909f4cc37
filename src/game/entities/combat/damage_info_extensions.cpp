/*
 * Computes where a launch of damage starts, which way it goes and the hit record that describes
 * it. GetDamageLaunch ties the steps together: the action's seed and indexes give a spread, the
 * spread and the aim give a pose, and the pose and network time fill the record. The spread
 * depends on nothing but its arguments, so peers that pass the same values get the same angles.
 * The 2D branch takes its direction from the character's facing, the 3D branch from the finished
 * rotation.
 */
#include "game/entities/combat/damage_info_extensions.h"

#include "game/core/generic_utils.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damage_info.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/character_model_manager.h"

#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane::DamageInfoExtensions {

namespace damage_info_extensions_cpp {

bool IsDimension2D()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

// The spread is added per Euler axis and not composed as a second rotation, so its x and y stay
// pitch and yaw whatever the aim.
Engine::Quat AddSpread(Engine::Quat rotation, Engine::Vec3 spreadRange)
{
    return Engine::Rotation::Euler(Engine::Rotation::EulerAngles(rotation) + spreadRange);
}

Engine::Vec3 DamagePosition(IDamageInfo& damageInfo, BaseCharacterEntity& attacker, bool isLeftHand)
{
    Engine::Ref<Engine::Transform> transform = damageInfo.GetDamageTransform(attacker, isLeftHand);
    return transform ? transform->Position() : attacker.GetTransform().Position();
}

}  // namespace damage_info_extensions_cpp

// The sum is done unsigned because signed overflow is undefined, while unsigned wraps the same way
// everywhere. Seed 100 with trigger 1 and spread 2 gives 100 + 16 x 2 x 3 = 196. The added 1s keep
// index 0 from cancelling the other index.
int32_t GetSpreadSeed(int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex)
{
    const uint32_t offset =
        16u * (static_cast<uint32_t>(triggerIndex) + 1u) * (static_cast<uint32_t>(spreadIndex) + 1u);
    return static_cast<int32_t>(static_cast<uint32_t>(simulateSeed) + offset);
}

Engine::Vec3 GetSpread(int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex, Engine::Vec3 fireSpreadRange)
{
    Engine::SeededRandom random(GetSpreadSeed(simulateSeed, triggerIndex, spreadIndex));
    Engine::Vec3 spread{0.0f};
    // Pitch takes the first draw and yaw the second; swapping the two lines, or drawing in
    // between, changes the spread that a given seed produces.
    spread.x = GenericUtils::RandomFloat(random.Next(), -fireSpreadRange.x, fireSpreadRange.x);
    spread.y = GenericUtils::RandomFloat(random.Next(), -fireSpreadRange.y, fireSpreadRange.y);
    return spread;
}

DamagePose GetDamagePositionAndRotation(IDamageInfo& damageInfo, BaseCharacterEntity& attacker, bool isLeftHand,
                                        const AimPosition& aimPosition, Engine::Vec3 spreadRange)
{
    namespace detail = damage_info_extensions_cpp;
    DamagePose pose;
    if (detail::IsDimension2D()) {
        const Engine::Vec2 facing = attacker.Direction2D().ToVector2();
        pose.position = detail::DamagePosition(damageInfo, attacker, isLeftHand);
        pose.rotation = GetDamageRotation2D(facing);
        // The direction comes from the facing because a turn about z leaves the forward axis where
        // it is, so the rotation could not supply it.
        pose.direction = Engine::Vec3(facing.x, facing.y, 0.0f);
        return pose;
    }
    if (aimPosition.type == AimPositionType::Direction) {
        // A direction aim brings its own origin, so the kind's damage transform is not consulted
        // here.
        pose.position = aimPosition.position;
        pose.rotation = detail::AddSpread(Engine::Rotation::LookRotation(aimPosition.direction), spreadRange);
    } else {
        // The position must be known first, as the rotation looks from it to the aim point.
        pose.position = detail::DamagePosition(damageInfo, attacker, isLeftHand);
        pose.rotation = GetDamageRotation3D(pose.position, aimPosition.position, spreadRange);
    }
    // Derived after the spread is applied, so direction and rotation agree.
    pose.direction = pose.rotation * Engine::Axis::Forward;
    return pose;
}

DamageLaunch GetDamageLaunch(IDamageInfo& damageInfo, BaseCharacterEntity& attacker, bool isLeftHand,
                             int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                             Engine::Vec3 fireSpreadRange, const AimPosition& aimPosition)
{
    DamageLaunch launch;
    const Engine::Vec3 spread = GetSpread(simulateSeed, triggerIndex, spreadIndex, fireSpreadRange);
    launch.pose = GetDamagePositionAndRotation(damageInfo, attacker, isLeftHand, aimPosition, spread);
    launch.hitData.SimulateSeed = simulateSeed;
    launch.hitData.TriggerIndex = triggerIndex;
    launch.hitData.SpreadIndex = spreadIndex;
    launch.hitData.LaunchTimestamp = GetNetworkTime(attacker);
    // Origin and direction are copied from the pose, so the record describes the very launch that
    // the caller carries out.
    launch.hitData.Origin = launch.pose.position;
    launch.hitData.Direction = DirectionVector3(launch.pose.direction);
    return launch;
}

int64_t GetNetworkTime(const BaseCharacterEntity& attacker)
{
    Engine::Ref<Engine::NetworkManager> manager = attacker.Manager();
    return manager ? manager->ServerTimestamp() : 0;
}

// The 90 degrees make facing down, (0, -1), the unrotated pose: atan2 gives -90 and the sum is 0.
// Facing right, (1, 0), gives 90 and facing up, (0, 1), gives 180.
Engine::Quat GetDamageRotation2D(Engine::Vec2 aimDirection)
{
    const float degrees = std::atan2(aimDirection.y, aimDirection.x) * (180.0f / 3.14159265358979f) + 90.0f;
    return Engine::Rotation::Euler(0.0f, 0.0f, degrees);
}

Engine::Quat GetDamageRotation3D(Engine::Vec3 damagePosition, Engine::Vec3 aimPosition, Engine::Vec3 spreadRange)
{
    return damage_info_extensions_cpp::AddSpread(Engine::Rotation::LookRotation(aimPosition - damagePosition),
                                                 spreadRange);
}

// One model is chosen and asked once: the active first-person model in first-person view, else the
// third-person one. When the chosen model has no transform for that hand, the attacker's own is
// returned; a first-person model without one does not fall back to the third-person model.
Engine::Ref<Engine::Transform> GetMissileDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand)
{
    const auto handTransform = [isLeftHand](const Engine::Ref<BaseCharacterModel>& model) {
        if (!model)
            return Engine::Ref<Engine::Transform>();
        return isLeftHand ? model->GetLeftHandMissileDamageTransform() : model->GetRightHandMissileDamageTransform();
    };
    if (Engine::Ref<CharacterModelManager> manager = attacker.ModelManager) {
        Engine::Ref<Engine::Transform> transform;
        if (Engine::Ref<BaseCharacterModel> fps = manager->ActiveFpsModel();
            manager->IsFps() && fps && fps->Owner().ActiveInHierarchy())
            transform = handTransform(fps);
        else
            transform = handTransform(manager->ActiveTpsModel());
        if (transform)
            return transform;
    }
    return attacker.missileDamageTransform;
}

}  // namespace Korvane::DamageInfoExtensions
