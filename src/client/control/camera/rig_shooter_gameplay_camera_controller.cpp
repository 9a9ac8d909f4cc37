/*
 * Adds aim assist, recoil and character turning to the rig camera. The order in Step matters: aim
 * assist first nudges the base pitch and yaw, the base step then adds input, clamps and writes the
 * target's rotation, and recoil is laid over that rotation last. Recoil never enters the stored
 * pitch and yaw, so the view returns as it fades. LateUpdate then points the playing character
 * along the target, recoil included.
 */
#include "client/control/camera/rig_shooter_gameplay_camera_controller.h"

#include "engine/base/describe.h"
#include "engine/base/maths.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>

DESCRIBE(Korvane::CameraRig::RigShooterGameplayCameraController, Korvane::CameraRig::RigGameplayCameraController,
         FIELDS(aimAssistMinDistanceFromFollowingTarget, aimAssistDistance, aimAssistObstacleLayerMask,
                recoilReturnSpeed, recoilSmoothing));

namespace Korvane::CameraRig {

namespace rig_shooter_gameplay_camera_controller_cpp {

constexpr float nearlyZero = 0.00001f;

// A vector of almost no length has no direction, so the angle counts as 0 and the hit passes any
// non-negative angle limit.
float AngleOrZero(glm::vec3 from, glm::vec3 to)
{
    if (glm::length(from) <= nearlyZero || glm::length(to) <= nearlyZero)
        return 0.0f;
    return Engine::Maths::Angle(from, to);
}

}  // namespace rig_shooter_gameplay_camera_controller_cpp

// Kicks add up in the target, and Step spreads them over frames. Two calls with pitch 1 before a
// step leave 2 more in the target.
void RigShooterGameplayCameraController::Recoil(float pitch, float yaw, float roll)
{
    _targetRecoilRotation += glm::vec3(pitch, yaw, roll);
}

// Built from the switches at each call, so a change applies to the next cast. No game instance, or
// all switches off, gives 0, which selects no layer.
std::uint32_t RigShooterGameplayCameraController::GetAimAssistLayerMask() const
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance)
        return 0;
    std::uint32_t mask = 0;
    if (_aimAssistPlayer)
        mask |= instance->playerLayer.Mask();
    if (_aimAssistMonster)
        mask |= instance->monsterLayer.Mask();
    if (_aimAssistBuilding)
        mask |= instance->buildingLayer.Mask();
    if (_aimAssistHarvestable)
        mask |= instance->harvestableLayer.Mask();
    return mask;
}

bool RigShooterGameplayCameraController::AvoidAimAssist(const Engine::RaycastHit& hit) const
{
    if (!hit.collider)
        return true;
    const Engine::Ref<IGameEntity> gameEntity = hit.collider->Owner().GetComponent<IGameEntity>();
    if (!gameEntity)
        return true;
    const Engine::Ref<BaseGameEntity> entity = gameEntity->Entity();
    const Engine::Ref<BasePlayerCharacterEntity>& character = PlayerCharacterEntity();
    if (!entity || entity == character)
        return true;
    const Engine::Ref<IDamageableEntity> damageable = gameEntity.As<IDamageableEntity>();
    if (!damageable || DamageableEntityExtensions::IsDead(damageable))
        return true;
    // The damage test below needs the controlled character's info, so with no character set the
    // hit is avoided.
    if (!character)
        return true;
    return !damageable->CanReceiveDamageFrom(character->GetInfo());
}

void RigShooterGameplayCameraController::Step(float deltaTime)
{
    UpdateAimAssist(deltaTime);
    RigGameplayCameraController::Step(deltaTime);
    // Clamp01 keeps a long frame from overshooting zero. With the default speed 2 and a 0.02 s
    // step the share is 0.04, so a target of 10 drops to 9.6; the current value then moves toward
    // that lowered target.
    _targetRecoilRotation = Engine::Maths::Lerp(_targetRecoilRotation, glm::vec3(0.0f),
                                                Engine::Maths::Clamp01(deltaTime * recoilReturnSpeed));
    _currentRecoilRotation =
        Engine::Maths::Lerp(_currentRecoilRotation, _targetRecoilRotation,
                            Engine::Maths::Clamp01(Engine::Time::FixedDeltaTime() * recoilSmoothing));
    // The base step clamped the pitch before this, so recoil may push the view past the pitch
    // limits. There is no target until something has been followed.
    if (CameraTarget()) {
        Engine::Transform& target = CameraTarget()->GetTransform();
        target.SetRotation(
            Engine::Rotation::Euler(Engine::Rotation::EulerAngles(target.Rotation()) + _currentRecoilRotation));
    }
}

void RigShooterGameplayCameraController::LateUpdate()
{
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    if (!character || !CameraTarget())
        return;
    const Engine::Ref<IEntityMovementComponent> movement = character->ActiveMovement();
    if (!movement)
        return;
    movement->SetLookRotation(Engine::Rotation::LookRotation(CameraTarget()->GetTransform().Forward()), true);
}

void RigShooterGameplayCameraController::UpdateAimAssist(float deltaTime)
{
    if (!_enableAimAssist || !CameraTransform() || !FollowingEntityTransform())
        return;
    const Engine::Transform& cameraTransform = *CameraTransform();
    const glm::vec3 cameraPosition = cameraTransform.Position();
    const glm::vec3 cameraForward = cameraTransform.Forward();
    std::vector<Engine::RaycastHit> hits = Engine::Physics::SphereCastAll(
        cameraPosition, _aimAssistRadius, cameraForward, aimAssistDistance, GetAimAssistLayerMask());
    // The loop below takes the first hit that fits, so the hits must come nearest first.
    std::stable_sort(hits.begin(), hits.end(), RaycastHitComparer());
    const Engine::Ref<BasePlayerCharacterEntity>& character = PlayerCharacterEntity();
    // The minimum distance and the angle are measured from the character, not from the camera; the
    // followed transform stands in when no character is set.
    const glm::vec3 followedPosition =
        character ? character->EntityTransform().Position() : FollowingEntityTransform()->Position();
    const Engine::RaycastHit* chosen = nullptr;
    for (const Engine::RaycastHit& hit : hits) {
        if (!hit.collider)
            continue;
        // The & 31 keeps the shift below the width of the 32-bit mask, since a longer shift is
        // undefined. Layer 9 tests the bit worth 512.
        if ((aimAssistObstacleLayerMask & (1u << (hit.collider->Owner().Layer() & 31))) != 0)
            return;
        if (AvoidAimAssist(hit))
            continue;
        if (Engine::Maths::Distance(hit.point, followedPosition) <= aimAssistMinDistanceFromFollowingTarget)
            continue;
        if (rig_shooter_gameplay_camera_controller_cpp::AngleOrZero(hit.point - followedPosition, cameraForward) >
            _aimAssistMaxAngleFromFollowingTarget)
            continue;
        chosen = &hit;
        break;
    }
    if (chosen == nullptr)
        return;
    _aimAssistCastHit = *chosen;
    // Aims at the middle of the collider's bounds, not at the point the sphere touched.
    glm::vec3 direction = chosen->collider->GetBounds().center - cameraPosition;
    if (glm::length(direction) <= rig_shooter_gameplay_camera_controller_cpp::nearlyZero)
        direction = glm::vec3(0.0f);
    const glm::vec3 targetAngles = Engine::Rotation::EulerAngles(Engine::Rotation::LookRotation(direction));
    // Speed times deltaTime limits the turn per step: 90 at 0.02 s allows 1.8 degrees. A pitch set
    // here still passes through the base step's clamp.
    if (_enableAimAssistX)
        SetPitch(Engine::Maths::MoveTowardsAngle(Pitch(), targetAngles.x, _aimAssistXSpeed * deltaTime));
    if (_enableAimAssistY)
        SetYaw(Engine::Maths::MoveTowardsAngle(Yaw(), targetAngles.y, _aimAssistYSpeed * deltaTime));
}

}  // namespace Korvane::CameraRig
