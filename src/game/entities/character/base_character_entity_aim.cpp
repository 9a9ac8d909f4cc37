/*
 * Works out where an attack starts and where it points, which crosshair a character shows, and
 * whether a position lies within its field of view. The aim overloads feed into one another: a
 * missing damage info is looked up from the available weapon, LaunchOrigin turns it into a start
 * point, and the result is encoded as an AimPosition. A direction request may first be redirected
 * to the current target entity. Several results depend on the dimension type of the game instance,
 * which is read again on each call.
 */
#include "game/entities/character/base_character_entity.h"

#include "game/character/character_data_queries.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/weapon_settings.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/game_entity_extensions.h"
#include "game/instance/game_instance.h"

#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

namespace Korvane {

namespace base_character_entity_aim {

// With no game instance the answer is false, so callers take the 3D path.
bool IsDimension2D()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

Engine::Ref<IWeaponItem> WeaponOf(const CharacterItem& item)
{
    return item.GetWeaponItem();
}

}  // namespace base_character_entity_aim

// The lookup takes isLeftHand by reference and must run first: the value it leaves there selects
// the launch transform below and is also what the caller sees afterwards.
Korvane::AimPosition BaseCharacterEntity::GetAttackAimPosition(bool& isLeftHand)
{
    Engine::Ref<DamageInfo> damageInfo = CharacterDataExtensions::GetAvailableWeaponDamageInfo(*this, isLeftHand);
    return GetAttackAimPosition(damageInfo, isLeftHand, true);
}

// The character's forward vector is only the fallback direction here; with aimToTargetIfExisted
// set, a usable target entity takes precedence over it.
Korvane::AimPosition BaseCharacterEntity::GetAttackAimPosition(const Engine::Ref<DamageInfo>& damageInfo,
                                                               bool isLeftHand, bool aimToTargetIfExisted)
{
    return GetAttackAimPositionByDirection(damageInfo, isLeftHand, GetTransform().Forward(), aimToTargetIfExisted);
}

Korvane::AimPosition BaseCharacterEntity::GetAttackAimPosition(bool& isLeftHand, Engine::Vec3 targetPosition)
{
    Engine::Ref<DamageInfo> damageInfo = CharacterDataExtensions::GetAvailableWeaponDamageInfo(*this, isLeftHand);
    return GetAttackAimPosition(damageInfo, isLeftHand, targetPosition);
}

namespace base_character_entity_aim {

/// Where an attack of that damage info and hand leaves the character; without a damage transform, the character's
/// own position.
Engine::Vec3 LaunchOrigin(BaseCharacterEntity& character, const Engine::Ref<DamageInfo>& damageInfo, bool isLeftHand)
{
    if (damageInfo)
        if (Engine::Ref<Engine::Transform> origin = damageInfo->GetDamageTransform(character, isLeftHand))
            return origin->Position();
    return character.GetTransform().Position();
}

}  // namespace base_character_entity_aim

// The damage info serves only to find the start point; from there on the result depends on the two
// positions alone.
Korvane::AimPosition BaseCharacterEntity::GetAttackAimPosition(const Engine::Ref<DamageInfo>& damageInfo,
                                                               bool isLeftHand, Engine::Vec3 targetPosition)
{
    return GetAttackAimPosition(base_character_entity_aim::LaunchOrigin(*this, damageInfo, isLeftHand), targetPosition);
}

Korvane::AimPosition BaseCharacterEntity::GetAttackAimPositionByDirection(bool& isLeftHand, Engine::Vec3 direction,
                                                                          bool aimToTargetIfExisted)
{
    Engine::Ref<DamageInfo> damageInfo = CharacterDataExtensions::GetAvailableWeaponDamageInfo(*this, isLeftHand);
    return GetAttackAimPositionByDirection(damageInfo, isLeftHand, direction, aimToTargetIfExisted);
}

Korvane::AimPosition BaseCharacterEntity::GetAttackAimPositionByDirection(const Engine::Ref<DamageInfo>& damageInfo,
                                                                          bool isLeftHand, Engine::Vec3 direction,
                                                                          bool aimToTargetIfExisted)
{
    const Engine::Vec3 origin = base_character_entity_aim::LaunchOrigin(*this, damageInfo, isLeftHand);
    Engine::Ref<BaseGameEntity> target = aimToTargetIfExisted ? GetTargetEntity() : Engine::Ref<BaseGameEntity>{};
    // A character that targets itself is treated as having no target, since aiming from its own
    // launch point at itself gives no useful direction.
    if (target && target.Get() != this) {
        if (Engine::Ref<DamageableEntity> damageable = target.As<DamageableEntity>()) {
            // A dead or hidden target does not end the call: control falls through to the plain
            // direction at the bottom.
            if (!DamageableEntityExtensions::IsDeadOrHideFrom(damageable, *this)) {
                // The aim transform is optional, so the target's own position stands in when there
                // is none.
                Engine::Ref<Engine::Transform> aim = damageable->OpponentAimTransform();
                return GetAttackAimPosition(origin, aim ? aim->Position() : target->GetTransform().Position());
            }
        } else {
            return GetAttackAimPosition(origin, target->EntityTransform().Position());
        }
    }
    // Reached without a usable target. The direction goes out as the caller gave it, with no
    // normalizing here, so its length is the caller's concern.
    return AimPositionWire::CreateDirection(origin, direction);
}

Korvane::AimPosition BaseCharacterEntity::GetAttackAimPosition(Engine::Vec3 position, Engine::Vec3 targetPosition) const
{
    // In 2D the target position alone is encoded and the start position is ignored.
    if (base_character_entity_aim::IsDimension2D())
        return AimPositionWire::CreatePosition(targetPosition);
    const Engine::Vec3 offset = targetPosition - position;
    const float distance = glm::length(offset);
    // The threshold avoids dividing by a length of zero when both points coincide; the direction
    // is then the zero vector. Otherwise it has unit length: an offset of (3, 0, 4) has length 5
    // and gives (0.6, 0, 0.8).
    const Engine::Vec3 direction = distance > 1e-5f ? offset / distance : Engine::Vec3(0.0f);
    return AimPositionWire::CreateDirection(position, direction);
}

CrosshairSetting BaseCharacterEntity::GetCrosshairSetting() const
{
    const Korvane::EquipWeapons weapons = EquipWeapons();
    Engine::Ref<IWeaponItem> right = weapons.rightHand.GetWeaponItem();
    Engine::Ref<IWeaponItem> left = weapons.leftHand.GetWeaponItem();
    // With a weapon in both hands the numeric spread settings are averaged, so minimum spreads of
    // 10 and 20 give 15, while one weapon that hides the crosshair is enough to hide it for the
    // pair.
    if (right && left) {
        const CrosshairSetting& a = right->CrosshairSetting();
        const CrosshairSetting& b = left->CrosshairSetting();
        CrosshairSetting merged;
        merged.hidden = a.hidden || b.hidden;
        merged.expandPerFrame = (a.expandPerFrame + b.expandPerFrame) / 2;
        merged.shrinkPerFrame = (a.shrinkPerFrame + b.shrinkPerFrame) / 2;
        merged.minSpread = (a.minSpread + b.minSpread) / 2;
        merged.maxSpread = (a.maxSpread + b.maxSpread) / 2;
        merged.addSpreadWhileAttackAndMoving = (a.addSpreadWhileAttackAndMoving + b.addSpreadWhileAttackAndMoving) / 2;
        // Recoil is not averaged: a pair reports zero on all three axes whatever the two weapons
        // define.
        merged.recoilPitch = 0;
        merged.recoilYaw = 0;
        merged.recoilRoll = 0;
        return merged;
    }
    if (right)
        return right->CrosshairSetting();
    if (left)
        return left->CrosshairSetting();
    // With no weapon in either hand, the instance's default weapon supplies the setting; without
    // an instance or a default weapon, a default-constructed setting is returned.
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance)
        if (Engine::Ref<WeaponItem> defaultWeapon = instance->DefaultWeaponItem())
            return defaultWeapon->CrosshairSetting();
    return CrosshairSetting{};
}

float BaseCharacterEntity::GetAttackDistance(bool isLeftHand) const
{
    return CharacterDataExtensions::GetAttackDistance(this, isLeftHand);
}

float BaseCharacterEntity::GetAttackFov(bool isLeftHand) const
{
    return CharacterDataExtensions::GetAttackFov(this, isLeftHand);
}

bool BaseCharacterEntity::IsPositionInFov(float fov, Engine::Vec3 position) const
{
    return IsPositionInFov(GetTransform().Position(), fov, position);
}

// The 2D test takes its facing from Direction2D and sets z to 0 throughout, so depth differences
// cannot affect the angle. The 3D test uses the transform's forward vector, even when the origin
// passed in is not the character's position.
bool BaseCharacterEntity::IsPositionInFov(Engine::Vec3 origin, float fov, Engine::Vec3 position) const
{
    if (base_character_entity_aim::IsDimension2D()) {
        const Engine::Vec2 facing = Direction2D().ToVector2();
        return GenericUtils::IsPositionInFov2D({origin.x, origin.y, 0}, fov, {position.x, position.y, 0},
                                               {facing.x, facing.y, 0});
    }
    return GenericUtils::IsPositionInFov3D(origin, fov, position, GetTransform().Forward());
}

}  // namespace Korvane
