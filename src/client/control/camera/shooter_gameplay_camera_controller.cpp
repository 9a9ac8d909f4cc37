/*
 * Adapts the default gameplay camera to shooter use by passing settings and recoil to its camera
 * controls, which hold the values. Init registers this object as the aim assist avoidance listener
 * and hands over the layer mask; Setup supplies the character that hits are compared with. The
 * controls may be missing, so each use tests for them: the forwarding getters then answer a
 * fallback, and setters and Recoil do nothing.
 */
#include "client/control/camera/shooter_gameplay_camera_controller.h"

#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::ShooterGameplayCameraController, Korvane::DefaultGameplayCameraController);

namespace Korvane {

void ShooterGameplayCameraController::Init()
{
    DefaultGameplayCameraController::Init();
    if (!CameraControls())
        return;
    CameraControls()->SetAimAssistAvoidanceListener(Engine::Ref<IAimAssistAvoidanceListener>(*this, *this));
    // Hands over a value, not a link: the mask reflects the switches and the game instance as they
    // stand at this call.
    CameraControls()->aimAssistLayerMask = GetAimAssistLayerMask();
}

// Joins one layer mask per enabled kind with OR, so kinds may share a layer. With no game instance
// the result is 0, which matches no layer.
std::uint32_t ShooterGameplayCameraController::GetAimAssistLayerMask() const
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance)
        return 0;
    std::uint32_t mask = 0;
    if (aimAssistPlayer)
        mask |= instance->playerLayer.Mask();
    if (aimAssistMonster)
        mask |= instance->monsterLayer.Mask();
    if (aimAssistBuilding)
        mask |= instance->buildingLayer.Mask();
    if (aimAssistHarvestable)
        mask |= instance->harvestableLayer.Mask();
    return mask;
}

// Stores the character itself instead of running the base Setup, while Desetup goes wholly through
// the base. A character facing 90 degrees gives the controls a starting Y rotation of 90.
void ShooterGameplayCameraController::Setup(BasePlayerCharacterEntity& characterEntity)
{
    SetPlayerCharacterEntity(Engine::Ref<BasePlayerCharacterEntity>(characterEntity));
    if (CameraControls())
        CameraControls()->startYRotation = characterEntity.EntityTransform().EulerAngles().y;
}

void ShooterGameplayCameraController::Desetup(BasePlayerCharacterEntity& characterEntity)
{
    DefaultGameplayCameraController::Desetup(characterEntity);
}

// True means the hit is passed over. The order matters, as each test guards the next: collider
// before its owner, entity before the damage interface, character before its info.
bool ShooterGameplayCameraController::AvoidAimAssist(const Engine::RaycastHit& hit)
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
    if (!character)
        return true;
    return !damageable->CanReceiveDamageFrom(character->GetInfo());
}

void ShooterGameplayCameraController::Recoil(float pitch, float yaw, float roll)
{
    if (CameraControls())
        CameraControls()->Recoil(pitch, yaw, roll);
}

// Each use defines a getter and a setter over the same field of the controls, so the two cannot
// drift apart. A value set while there are no controls is lost.
#define KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(Type, Getter, Setter, field, fallback) \
    Type ShooterGameplayCameraController::Getter() const                            \
    {                                                                               \
        return CameraControls() ? CameraControls()->field : fallback;               \
    }                                                                               \
    void ShooterGameplayCameraController::Setter(Type value)                        \
    {                                                                               \
        if (CameraControls())                                                       \
            CameraControls()->field = value;                                        \
    }

// The last argument is what the getter answers without controls: off for switches, 0 for the
// radius, speeds and angle, and 1 for the rotation scale, which leaves a multiplied speed
// unchanged.
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(bool, EnableAimAssist, SetEnableAimAssist, enableAimAssist, false)
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(bool, EnableAimAssistX, SetEnableAimAssistX, enableAimAssistX, false)
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(bool, EnableAimAssistY, SetEnableAimAssistY, enableAimAssistY, false)
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(float, AimAssistRadius, SetAimAssistRadius, aimAssistRadius, 0.0f)
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(float, AimAssistXSpeed, SetAimAssistXSpeed, aimAssistXSpeed, 0.0f)
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(float, AimAssistYSpeed, SetAimAssistYSpeed, aimAssistYSpeed, 0.0f)
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(float, AimAssistMaxAngleFromFollowingTarget,
                                     SetAimAssistMaxAngleFromFollowingTarget, aimAssistMaxAngleFromFollowingTarget,
                                     0.0f)
KORVANE_FORWARD_SHOOTER_CAMERA_FIELD(float, CameraRotationSpeedScale, SetCameraRotationSpeedScale, rotationSpeedScale,
                                     1.0f)

#undef KORVANE_FORWARD_SHOOTER_CAMERA_FIELD

}  // namespace Korvane
