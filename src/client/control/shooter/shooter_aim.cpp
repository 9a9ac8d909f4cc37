/*
 * Turns the camera's view into a target, an aim point and a facing for the character.
 * UpdateCenterRayAndCameraAxes supplies the ray and axes that the rest reads, so it has to run
 * before the target update, and the target update before UpdateCharacterAimPosition, which uses
 * the aim point. In battle mode the damage scan goes first and the scan for activatable things
 * follows only if it finds nothing and no attack is on. Aimming turns the character over as many
 * frames as needed and tells the battle input when an action may start.
 */
#include "client/control/aim/aim_controller_interfaces.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/physic_utils.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Korvane {

namespace ShooterAim {

// Wider than a right angle, so a target directly to the side, at 90 degrees, still counts as in
// front, while one at 120 degrees does not.
constexpr float IN_FRONT_DEGREES = 115;
constexpr float TURN_DONE_DEGREES = 15;
constexpr float AIM_ASSIST_MAX_ANGLE = 115;
/// How far ahead of the muzzle, along the camera's line, an aim point must lie to be aimed at.
constexpr float MIN_AIM_AHEAD_OF_MUZZLE = 0.5f;

// Drops the height and scales to length one: (3, 5, 4) becomes (0.6, 0, 0.8). A vector that points
// straight up or down has no level part and gives zero, which avoids a division by almost nothing.
glm::vec3 Flatten(glm::vec3 v)
{
    v.y = 0;
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

/// Twice the arc cosine of the absolute dot product, in degrees; 0 for a dot above 0.999999.
float AngleBetween(glm::quat a, glm::quat b)
{
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // The cap at 1 keeps rounding from pushing acos out of its range. A dot of 0.5 gives 2 * 60 =
    // 120 degrees.
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return dot > 0.999999f ? 0.0f : glm::degrees(2.0f * std::acos(dot));
}

/// A dead damageable thing (an entity or one of its hit boxes): when nothing is being attacked it is selected only
/// when nothing selectable lies behind it, so that a corpse leaves the screen centre to the drop it fell on.
bool IsDeadTarget(ITargetableEntity& target)
{
    auto* damageable = dynamic_cast<IDamageableEntity*>(&target);
    return damageable && DamageableEntityExtensions::IsDead(Engine::Ref<IDamageableEntity>(*damageable));
}

}  // namespace ShooterAim

// Refreshes the view data shared by targeting, aiming and turning. Without a camera controller,
// camera or camera transform it returns early, and the values of the last good frame stay in use.
void ShooterPlayerCharacterController::UpdateCenterRayAndCameraAxes(BasePlayerCharacterEntity& character)
{
    if (!CacheGameplayCameraController)
        return;
    Engine::Ref<Engine::Camera> camera = CacheGameplayCameraController->Camera();
    Engine::Ref<Engine::Transform> cameraTransform = CacheGameplayCameraController->CameraTransform();
    if (!camera || !cameraTransform)
        return;
    _centerRay = camera->ViewportPointToRay({0.5f, 0.5f});
    // The ray starts at the camera, but weapon and skill ranges count from the character. The
    // scans add this distance to make up the difference.
    _centerOriginToCharacterDistance = glm::distance(_centerRay.origin, character.EntityTransform().Position());
    // The axes are flattened so that looking up or down does not tilt the direction the character
    // turns to.
    _cameraForward = ShooterAim::Flatten(cameraTransform->Forward());
    _cameraRight = ShooterAim::Flatten(cameraTransform->Right());
    _cameraEulerAngles = cameraTransform->EulerAngles();
}

// Runs in a fixed order: read the buttons, choose the hand, work out the reach, scan, then publish
// the selection. The hand must be settled before the reach, because attack and cast distances are
// asked for per hand.
void ShooterPlayerCharacterController::UpdateTarget_BattleMode(bool isBlockController)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    bool attacking = false;
    if (IsUsingHotkey()) {
        // The fire key now has to be let go before it can shoot again. The second flag marks that
        // release as owed to the hotkey, so BattleReleaseFire does not turn it into a shot.
        _mustReleaseFireKey = true;
        _releaseOwedToHotkey = true;
        // The presses of this frame are not read: they must not fire once the hotkey is done.
        _tempPressAttackLeft = false;
        _tempPressWeaponAbility = false;
    } else {
        // A click that went down and up again before this frame is a press too: read as held only, a quick click on
        // a slow frame would be lost. Right after a panel blocked the controller such a click was the panel's (its
        // Close button, say, shut it in this frame), and no shot.
        const bool quickClicks = !_blockedLastFrame;
        _tempPressAttackRight =
            !isBlockController && (GetPrimaryAttackButton() || (quickClicks && GetPrimaryAttackButtonDown()));
        // The secondary button has two meanings. With a left-hand weapon it fires that weapon and
        // counts while held; with only a weapon ability it triggers on the press alone, so holding
        // it does not toggle the ability every frame.
        if (_leftHandWeapon) {
            _tempPressAttackLeft =
                !isBlockController && (GetSecondaryAttackButton() || (quickClicks && GetSecondaryAttackButtonDown()));
            _tempPressWeaponAbility = false;
        } else if (_weaponAbility) {
            _tempPressAttackLeft = false;
            _tempPressWeaponAbility = !isBlockController && GetSecondaryAttackButtonDown();
        } else {
            // Neither branch reads its button this frame, so neither flag may stay set from an earlier one.
            _tempPressAttackLeft = false;
            _tempPressWeaponAbility = false;
        }
        // In a safe area the presses are dropped here, so the later input step sees no attack at
        // all. The weapon ability press is left alone.
        if (character->IsInSafeArea()) {
            _tempPressAttackRight = false;
            _tempPressAttackLeft = false;
        } else if (_tempPressAttackRight || _tempPressAttackLeft) {
            attacking = true;
            // The hand stays fixed while an attack or skill is running. Otherwise the right hand
            // wins when both buttons are down, and the left is used only when pressed alone.
            if (!character->IsAttacking() && !character->IsUsingSkill())
                _isLeftHandAttacking = _tempPressAttackLeft && !_tempPressAttackRight;
        }
    }

    float reach = 0;
    bool isAttack = false;
    const UsingSkillData& queued = QueueUsingSkill();
    Engine::Ref<BaseSkill> usingSkill = character->UsingSkill();
    // A skill in use decides the reach before a queued one, and the plain weapon comes last.
    // Either attack skill makes this an attack scan even with no fire button down.
    if (usingSkill && usingSkill->IsAttack()) {
        reach = usingSkill->GetCastDistance(*character, character->UsingSkillLevel(), _isLeftHandAttacking);
        isAttack = true;
    } else if (queued.skill && queued.skill->IsAttack()) {
        reach = queued.skill->GetCastDistance(*character, queued.level, _isLeftHandAttacking);
        isAttack = true;
    } else {
        reach = character->GetAttackDistance(_isLeftHandAttacking);
        isAttack = attacking;
    }
    // With a weapon range of 10 and the camera 3 from the character, the ray is followed for 13.
    // Its end is the aim point unless DamageRayScan moves it onto something that was hit.
    reach += _centerOriginToCharacterDistance;
    _aimTargetPosition = _centerRay.origin + _centerRay.direction * reach;

    Engine::Ref<ITargetableEntity> passedDead;
    // The damage scan runs in every case, the second scan only when it finds nothing outside an
    // attack. A miss during an attack therefore leaves the previous selection in place.
    if (!DamageRayScan(*character, reach, isAttack, passedDead) && !isAttack) {
        TargetRayScan(*character, passedDead);
        // Either scan may have filled passedDead, and each keeps the first corpse it met, so the
        // one found by the damage scan has precedence.
        if (!SelectedEntity() && passedDead)
            SetSelectedEntity(passedDead);
    }

    if (const Engine::Ref<BaseUISceneGameplay>& screen = UISceneGameplay())
        screen->SetTargetEntity(SelectedGameEntity());
    character->SetTargetEntity(SelectedGameEntity());
    // Takes the fire buttons rather than isAttack, so a running or queued attack skill does not
    // count as firing for the aim assist.
    UpdateAimAssist(_tempPressAttackRight || _tempPressAttackLeft);
}

// Walks the sorted hits and selects the first acceptable living target. Returns true only when it
// selected something; on false the selection is untouched, and passedDead may hold the first
// corpse on the way.
bool ShooterPlayerCharacterController::DamageRayScan(BasePlayerCharacterEntity& character, float reach, bool isAttack,
                                                     Engine::Ref<ITargetableEntity>& passedDead)
{
    Engine::Ref<GameInstance> gameInstance = GameInstance::Singleton();
    if (!gameInstance)
        return false;
    const int count =
        PhysicUtils::SortedRaycastNonAlloc3D(_centerRay, _raycasts, reach, gameInstance->GetDamageEntityHitLayerMask());
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = _raycasts[static_cast<size_t>(i)];
        if (!hit.collider)
            continue;
        Engine::SceneObject& hitObject = hit.collider->Owner();
        if (hitObject.GetComponent<IUnHittable>())
            continue;
        Engine::Ref<DamageableHitBox> hitBox = hitObject.GetComponent<DamageableHitBox>();
        Engine::Ref<DamageableEntity> hitEntity = hitBox ? hitBox->DamageableEntity() : nullptr;
        if (!hitEntity) {
            // A collider without a damageable entity is looked through only if its layer is a
            // damageable one. On any other layer it is an obstacle and ends the scan.
            if (!gameInstance->IsDamageableLayer(hitObject.Layer()))
                return false;  // an obstacle hides everything behind it
            continue;
        }
        // Skipped hits do not block the ray: the character itself, entities hidden from it,
        // targets behind it when it must turn to act, and, during an attack, the dead. An attack
        // therefore never leaves a corpse in passedDead.
        if (GameEntityExtensions::IsHideFrom(*hitEntity, character) ||
            hitEntity->GetObjectId() == character.GetObjectId() ||
            (turnForwardWhileDoingAction && !IsInFront(hit.point)) ||
            (isAttack && DamageableEntityExtensions::IsDead(Engine::Ref<IDamageableEntity>(*hitEntity))))
            continue;
        if (ShooterAim::IsDeadTarget(*hitEntity)) {
            if (!passedDead)
                passedDead = Engine::Ref<ITargetableEntity>(*hitEntity);
            continue;
        }
        // A target that cannot be damaged by this character is still selected, but the aim point
        // stays at the end of the reach instead of moving onto it.
        if (hitEntity->CanReceiveDamageFrom(character.GetInfo()))
            _aimTargetPosition = hit.point;
        SetSelectedEntity(Engine::Ref<ITargetableEntity>(*hitEntity));
        return true;
    }
    return false;
}

// Looks for something to activate along the same ray. The selection is cleared first, so finding
// nothing, or having no game instance, leaves nothing selected.
void ShooterPlayerCharacterController::TargetRayScan(BasePlayerCharacterEntity& character,
                                                     Engine::Ref<ITargetableEntity>& passedDead)
{
    Engine::Ref<GameInstance> gameInstance = GameInstance::Singleton();
    SetSelectedEntity(nullptr);
    if (!gameInstance)
        return;
    const int count = PhysicUtils::SortedRaycastNonAlloc3D(_centerRay, _raycasts,
                                                           _centerOriginToCharacterDistance + findTargetRaycastDistance,
                                                           gameInstance->GetTargetLayerMask());
    const glm::vec3 characterPosition = character.EntityTransform().Position();
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = _raycasts[static_cast<size_t>(i)];
        if (!hit.collider)
            continue;
        Engine::SceneObject& hitObject = hit.collider->Owner();
        if (hitObject.GetComponent<IUnHittable>())
            continue;
        Engine::Ref<IBaseActivatableEntity> activatable;
        if (Engine::Ref<IGameEntity> gameEntity = hitObject.GetComponent<IGameEntity>()) {
            Engine::Ref<BaseGameEntity> entity = gameEntity->Entity();
            // The character's own colliders can lie between the camera and the target, so they are
            // passed over, as are entities hidden from it.
            if (!entity || GameEntityExtensions::IsHideFrom(*gameEntity, character) ||
                entity->GetObjectId() == character.GetObjectId())
                continue;
            // The entity itself must be activatable: a collider on a child of the entity counts as the entity.
            if (auto* asActivatable = dynamic_cast<IBaseActivatableEntity*>(&*entity))
                activatable = Engine::Ref<IBaseActivatableEntity>(*asActivatable);
        } else {
            activatable = hitObject.GetComponent<IBaseActivatableEntity>();
        }
        if (!activatable)
            continue;
        // The range is measured from the character to the entity's position, not along the ray.
        // With an activatable distance of 2, something 5 away is skipped even if it is in the
        // centre of the screen, and the scan goes on behind it.
        if (glm::distance(characterPosition, activatable->EntityTransform().Position()) <=
            activatable->GetActivatableDistance()) {
            if (ShooterAim::IsDeadTarget(*activatable)) {
                if (!passedDead)
                    passedDead = Engine::Ref<ITargetableEntity>(*activatable);
                continue;
            }
            SetSelectedEntity(Engine::Ref<ITargetableEntity>(*activatable));
            return;
        }
    }
}

// Copies the assist settings to the camera controller at each call, so changes to them take effect
// at once. The assist is switched off while a damageable entity is selected, and with
// aimAssistOnFireOnly it also needs a fire button down.
void ShooterPlayerCharacterController::UpdateAimAssist(bool attacking)
{
    if (!CacheGameplayCameraController)
        return;
    Engine::Ref<BaseGameEntity> selected = SelectedGameEntity();
    const bool selectedDamageable = selected && dynamic_cast<IDamageableEntity*>(&*selected) != nullptr;
    CacheGameplayCameraController->SetEnableAimAssist(enableAimAssist && (attacking || !aimAssistOnFireOnly) &&
                                                      !selectedDamageable);
    CacheGameplayCameraController->SetEnableAimAssistX(enableAimAssistX);
    CacheGameplayCameraController->SetEnableAimAssistY(enableAimAssistY);
    CacheGameplayCameraController->SetAimAssistPlayer(aimAssistPlayer);
    CacheGameplayCameraController->SetAimAssistMonster(aimAssistMonster);
    CacheGameplayCameraController->SetAimAssistBuilding(aimAssistBuilding);
    CacheGameplayCameraController->SetAimAssistHarvestable(aimAssistHarvestable);
    CacheGameplayCameraController->SetAimAssistRadius(aimAssistRadius);
    CacheGameplayCameraController->SetAimAssistXSpeed(aimAssistXSpeed);
    CacheGameplayCameraController->SetAimAssistYSpeed(aimAssistYSpeed);
    CacheGameplayCameraController->SetAimAssistMaxAngleFromFollowingTarget(ShooterAim::AIM_ASSIST_MAX_ANGLE);
}

void ShooterPlayerCharacterController::UpdateTarget_BuildMode(bool)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetEnableAimAssist(false);
    // A build aim controller that does not implement the shooter interface gives a null pointer
    // here and gets no camera data.
    auto* buildAim = BuildAimController() ? dynamic_cast<IShooterBuildAimController*>(&*BuildAimController()) : nullptr;
    if (buildAim)
        buildAim->UpdateCameraLookData(_centerRay, _centerOriginToCharacterDistance, _cameraForward, _cameraRight);
}

// If the character faces the aim, it aims at the target point; otherwise only the camera's pitch
// is used, so that a character looking elsewhere does not shoot across its own body.
void ShooterPlayerCharacterController::UpdateCharacterAimPosition(BasePlayerCharacterEntity& character)
{
    const float characterYaw = character.EntityTransform().EulerAngles().y;
    const bool faceAim = viewMode == ShooterControllerViewMode::Fps || mode == ControllerMode::Combat ||
                         turnForwardWhileDoingAction || std::fabs(characterYaw - _cameraEulerAngles.y) < 15.0f;
    if (faceAim) {
        // The check below measures how far the aim point lies ahead of the muzzle along the ray.
        // With a ray direction of length one, a point 0.3 ahead falls under the 0.5 limit and a
        // point behind gives a negative number; both switch to the camera's direction.
        AimPosition aim = character.GetAttackAimPosition(_isLeftHandAttacking, _aimTargetPosition);
        // Up close the muzzle can be level with or past the point the camera sees: aiming at it would shoot
        // sideways or back, so the shot follows the camera's line instead.
        if (aim.type == AimPositionType::Direction &&
            glm::dot(_aimTargetPosition - aim.position, _centerRay.direction) < ShooterAim::MIN_AIM_AHEAD_OF_MUZZLE &&
            glm::length(_centerRay.direction) > 1e-5f)
            aim.direction = glm::normalize(_centerRay.direction);
        character.SetAimPosition(aim);
        return;
    }
    const glm::vec3 forwardAngles =
        Engine::Rotation::EulerAngles(Engine::Rotation::LookRotation(character.EntityTransform().Forward()));
    // Pitch comes from the camera, yaw and roll from the character. A camera pitch of 20 and a
    // character yaw of 90 give a shot along yaw 90 with pitch 20.
    const glm::quat rotation = Engine::Rotation::Euler(_cameraEulerAngles.x, forwardAngles.y, forwardAngles.z);
    character.SetAimPosition(
        character.GetAttackAimPositionByDirection(_isLeftHandAttacking, rotation * glm::vec3(0.0f, 0.0f, 1.0f), false));
}

// Used by the damage scan to reject targets behind the character. Whenever the angle cannot be
// worked out (no character, an aim that is not a direction, a vector of almost no length) it
// answers true, so that the target is not lost.
bool ShooterPlayerCharacterController::IsInFront(glm::vec3 target)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return true;
    const AimPosition aim = character->GetAttackAimPosition(_isLeftHandAttacking, target);
    if (aim.type != AimPositionType::Direction)
        return true;
    const glm::vec3 d = aim.direction;
    const glm::vec3 f = character->EntityTransform().Forward();
    const float magnitudes = std::sqrt(glm::dot(d, d) * glm::dot(f, f));
    if (magnitudes < 1e-15f)
        return true;
    // Rounding can carry the quotient slightly past 1, where acos gives NaN. The comparison would
    // then be false and reject a target straight ahead.
    const float cosine = std::clamp(glm::dot(d, f) / magnitudes, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine)) < ShooterAim::IN_FRONT_DEGREES;
}

// Does one frame of turning and tells whether the action may start now. It has to be called once
// per frame until it returns true, which Aimming does.
bool ShooterPlayerCharacterController::SetTargetLookDirectionWhileDoingAction()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return false;
    if (viewMode == ShooterControllerViewMode::Fps)
        return character->CanDoNextAction();
    glm::vec3 wanted = _cameraForward;
    // Without turning to the camera, the character faces its movement, or keeps its present facing
    // when it has none.
    if (!turnForwardWhileDoingAction)
        wanted = _moveLookDirection != glm::vec3(0.0f) ? _moveLookDirection : _targetLookDirection;
    // Each call covers a share of the remaining angle. With a speed of 10 and a frame of 0.05
    // seconds the share is one half: from 90 degrees off, 45 and then 22.5 remain, both above the
    // 15 degree limit, then 11.25, which lets the action through. A speed of zero or less turns at
    // once.
    if (turnSpeedWhileDoingAction > 0) {
        const glm::quat wantedRotation = Engine::Rotation::LookRotation(wanted);
        const glm::quat rotation =
            Engine::Rotation::Slerp(Engine::Rotation::LookRotation(_targetLookDirection), wantedRotation,
                                    turnSpeedWhileDoingAction * Engine::Time::DeltaTime());
        _targetLookDirection = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        if (ShooterAim::AngleBetween(rotation, wantedRotation) > ShooterAim::TURN_DONE_DEGREES)
            return false;
    } else {
        _targetLookDirection = wanted;
    }
    return character->CanDoNextAction();
}

// Repeats the turn frame by frame until the character can act. False comes back only when the
// character is gone, so callers must stop on it. The character is looked up again in each round
// because it can disappear during the wait.
Engine::Task<bool> ShooterPlayerCharacterController::Aimming()
{
    _isAimming = true;
    while (true) {
        if (!PlayingCharacterEntity())
            co_return false;
        if (SetTargetLookDirectionWhileDoingAction())
            co_return true;
        // Renewed only on frames that have to wait. RunBattleInputs compares it with the clock to
        // keep the character aiming for a while afterwards.
        _lastAimmingTime = Engine::Time::UnscaledSeconds();
        co_await Engine::Wait::NextFrame();
    }
}

// Turns towards the movement only in the third-person view, and keeps the facing while standing
// still. A turn speed of zero or less snaps to the new direction.
void ShooterPlayerCharacterController::SetTargetLookDirectionWhileMoving()
{
    if (viewMode != ShooterControllerViewMode::Tps || _moveDirection == glm::vec3(0.0f))
        return;
    const float speed = CurrentTurnSpeed();
    if (speed > 0) {
        const glm::quat rotation = Engine::Rotation::Slerp(Engine::Rotation::LookRotation(_targetLookDirection),
                                                           Engine::Rotation::LookRotation(_moveLookDirection),
                                                           speed * Engine::Time::DeltaTime());
        _targetLookDirection = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    } else {
        _targetLookDirection = _moveLookDirection;
    }
}

}  // namespace Korvane
