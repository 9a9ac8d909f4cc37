/*
 * Carries a vehicle from damage to destruction and back, and lets the local player board it.
 * ApplyReceiveDamage lowers the HP, ReceivedDamage calls Destroy once it is below 1, and Destroy
 * empties the seats, broadcasts the event and removes the object from the network. For a scene
 * object, RespawnRoutine later puts it back with fresh HP. Destroy works on the server only, and
 * _isDestroyed limits the removal to one pass per life. Driver-based speed and permission to move
 * come from whoever is in seat 0.
 */
#include "game/data/damage_element.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/vehicle/vehicle_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

namespace vehicle_entity_damage {

Engine::Ref<BasePlayerCharacterEntity> LocalPlayerCharacter()
{
    // Scans the player characters for the one this client owns. Without one the result is empty,
    // and the vehicle cannot be activated.
    for (const Engine::Ref<BasePlayerCharacterEntity>& player : Engine::FindObjectsOfType<BasePlayerCharacterEntity>())
        if (player && player->IsOwnerClient())
            return player;
    return {};
}

}  // namespace vehicle_entity_damage

bool VehicleEntity::IsImmune() const
{
    return DamageableEntity::IsImmune() || !canBeAttacked;
}

int32_t VehicleEntity::MaxHp() const
{
    // A vehicle that cannot be attacked still gets 1 HP, because CanActivate refuses anything at
    // 0.
    return canBeAttacked ? hp.GetAmount(level) : 1;
}

float VehicleEntity::GetMoveSpeed(Korvane::MovementState movementState,
                                  Korvane::ExtraMovementState extraMovementState) const
{
    if (moveSpeedType == VehicleMoveSpeedType::FixedMovedSpeed)
        return moveSpeed;
    Engine::Ref<BaseGameEntity> driver = GetPassenger(0);
    // With the default rate of 1.5, a driver who moves at 4 gives the vehicle 6. Without a driver
    // the speed is 0.
    return driver ? driver->GetMoveSpeed(movementState, extraMovementState) * driverMoveSpeedRate : 0.0f;
}

bool VehicleEntity::CanMove_Implementation() const
{
    Engine::Ref<BaseGameEntity> driver = GetPassenger(0);
    return driver && driver->CanMove();
}

void VehicleEntity::ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                       DamageMap& damageAmounts, const CharacterItem& weapon,
                                       Engine::Ref<BaseSkill> skill, int32_t skillLevel, int32_t randomSeed,
                                       CombatAmountType& combatAmountType, int32_t& totalDamage)
{
    (void)position;
    if (!canBeAttacked) {
        combatAmountType = CombatAmountType::Miss;
        totalDamage = 0;
        return;
    }
    float sum = 0;
    for (const auto& [element, range] : damageAmounts) {
        const float amount = range.Random(randomSeed);
        // Each element is reduced by its own resistance and armor before summing; damage with a
        // null element is added in full.
        sum += element ? element->GetDamageReducedByResistance(Resistances, Armors, amount) : amount;
    }
    int32_t total = 0;
    // Without a gameplay rule the total stays 0, so the hit counts as normal damage but takes no
    // HP.
    if (Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule())
        total = rule->GetTotalDamage(fromPosition, instigator, *this, sum, weapon, skill.Get(), skillLevel);
    // A negative total would heal: 50 HP minus -5 gives 55.
    if (total < 0)
        total = 0;
    combatAmountType = CombatAmountType::NormalDamage;
    totalDamage = total;
    SetCurrentHp(CurrentHp() - total);
}

void VehicleEntity::ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                   const DamageMap& damageAmounts, CombatAmountType combatAmountType,
                                   int32_t totalDamage, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                   int32_t skillLevel, const CharacterBuff& appliedBuff, bool isDamageOverTime)
{
    DamageableEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType, totalDamage,
                                     weapon, skill, skillLevel, appliedBuff, isDamageOverTime);
    // A miss is skipped, so it cannot destroy a vehicle whose HP is already 0.
    if (combatAmountType != CombatAmountType::Miss && CurrentHp() < 1)
        Destroy();
}

void VehicleEntity::Destroy()
{
    if (!IsServer())
        return;
    // HP is zeroed on every server call, even a repeated one; the steps after the check run once
    // per life.
    SetCurrentHp(0);
    if (_isDestroyed)
        return;
    // Set before the seats are emptied, so that IsSeatAvailable already refuses the seats freed by
    // the next call.
    _isDestroyed = true;
    RemoveAllPassengers();
    CallRpcOnVehicleDestroy();
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!manager || !identity)
        return;
    // The routine waits for both delays. With the defaults the object goes after 2 seconds and
    // returns after 2 + 5 = 7.
    if (identity->isSceneObject)
        RespawnRoutine(destroyDelay + destroyRespawnDelay).Forget();
    manager->NetworkDestroy(*identity, destroyDelay);
}

Engine::Task<> VehicleEntity::RespawnRoutine(float delay)
{
    // References are taken before the wait and tested after it, as the objects may have been
    // destroyed in between.
    Engine::Ref<VehicleEntity> self(*this);
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    co_await Engine::Wait::SecondsUnscaled(static_cast<double>(delay));
    // A scene object is only hidden by its network destroy; it is gone for good when its scene went.
    if (!self || !manager || !identity)
        co_return;
    _isDestroyed = false;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const bool is2D = instance && instance->DimensionType() == DimensionType::Dimension2D;
    // The pose is set before Spawn, so the vehicle appears at its spawn point and not where it was
    // destroyed. In 3D it faces a random whole degree around the vertical axis; in 2D it is not
    // rotated.
    GetTransform().SetPositionAndRotation(
        SpawnPosition, is2D ? Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)
                            : Engine::Rotation::AngleAxis(static_cast<float>(Engine::Random::Range(0, 360)),
                                                          Engine::Vec3(0.0f, 1.0f, 0.0f)));
    manager->Spawn(*identity, identity->sceneObjectId);
    // Destroy left the HP at 0, which would block activation and attacks until it is filled again.
    InitStats();
}

void VehicleEntity::CallRpcOnVehicleDestroy()
{
    Call(&VehicleEntity::RpcOnVehicleDestroy);
}

void VehicleEntity::RpcOnVehicleDestroy()
{
    onVehicleDestroy.Invoke();
}

float VehicleEntity::GetActivatableDistance() const
{
    if (activatableDistance > 0)
        return activatableDistance;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->conversationDistance : 0.0f;
}

bool VehicleEntity::ShouldBeAttackTarget() const
{
    // An empty vehicle is not offered as an attack target, even when it can take damage.
    return HasDriver() && canBeAttacked && CurrentHp() > 0;
}

bool VehicleEntity::CanActivate() const
{
    if (CurrentHp() <= 0)
        return false;
    Engine::Ref<BasePlayerCharacterEntity> player = vehicle_entity_damage::LocalPlayerCharacter();
    // A player already riding a vehicle has to leave it before boarding another.
    return player && !player->PassengingVehicleEntity();
}

void VehicleEntity::OnActivate()
{
    Engine::Ref<BasePlayerCharacterEntity> player = vehicle_entity_damage::LocalPlayerCharacter();
    uint8_t seatIndex = 0;
    // The seat is picked from this side's copy of the list; when none is free, no request is sent.
    if (player && GetAvailableSeat(seatIndex))
        player->CallCmdEnterVehicle(GetObjectId(), seatIndex);
}

}  // namespace Korvane
