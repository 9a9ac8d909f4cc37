#pragma once

#include "game/data/items/aim_position.h"
#include "game/entities/combat/hit_register_data.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>

namespace Engine {
class Transform;
}

namespace Korvane {

class BaseCharacterEntity;
class IDamageInfo;

/// Where one launch of damage leaves the attacker and which way it faces.
struct DamagePose {
    Engine::Vec3 position{0.0f};
    Engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// One launch: its pose and the hit record that starts from it (seed, indexes, launch time, origin, direction);
/// what is struck is filled in by the kind that finds the hit.
struct DamageLaunch {
    DamagePose pose;
    HitRegisterData hitData;
};

/// The launch geometry that every damage kind shares. Every peer computes the same spread from an action's seed,
/// trigger and spread index, so a shot leaves the same way on the owner, the server and the observers.
namespace DamageInfoExtensions {

/// The seed of one launch's spread: simulateSeed + 16 x (triggerIndex + 1) x (spreadIndex + 1), wrapping.
int32_t GetSpreadSeed(int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex);
/// Pitch (x) and yaw (y) in degrees within +-fireSpreadRange; z is always 0.
Engine::Vec3 GetSpread(int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex, Engine::Vec3 fireSpreadRange);

/// In 2D: the damage transform's position facing the attacker's 2D direction, spread ignored. In 3D: from the aim
/// position along the aim direction for a direction aim, else from the damage transform towards the aim position;
/// the spread is added to the rotation's Euler angles. Without a damage transform the attacker's own is used.
DamagePose GetDamagePositionAndRotation(IDamageInfo& damageInfo, BaseCharacterEntity& attacker, bool isLeftHand,
                                        const AimPosition& aimPosition, Engine::Vec3 spreadRange);
/// The spread of the launch, its pose, and its hit record stamped with the attacker's network time.
DamageLaunch GetDamageLaunch(IDamageInfo& damageInfo, BaseCharacterEntity& attacker, bool isLeftHand,
                             int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                             Engine::Vec3 fireSpreadRange, const AimPosition& aimPosition);
/// The server time in ms of the attacker's network manager; 0 without one.
int64_t GetNetworkTime(const BaseCharacterEntity& attacker);
/// A turn about z by atan2(y, x) in degrees + 90.
Engine::Quat GetDamageRotation2D(Engine::Vec2 aimDirection);
/// Looks from the damage position to the aim position, with the spread added to pitch, yaw and roll.
Engine::Quat GetDamageRotation3D(Engine::Vec3 damagePosition, Engine::Vec3 aimPosition, Engine::Vec3 spreadRange);

/// The transform that missiles, rays and thrown bodies leave from: the held weapon's, else the attacker's
/// missileDamageTransform.
Engine::Ref<Engine::Transform> GetMissileDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand);

}  // namespace DamageInfoExtensions

}  // namespace Korvane
