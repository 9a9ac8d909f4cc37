/*
 * Drives the built-in 3D movement logic with a character controller as the body. Waking gathers
 * the components and creates the logic object, which the start, update, late update and collision
 * hooks then call without a null check. Each update runs movement, rotation and follow-up work in
 * that order. In the other direction, this class supplies the ground test, the move, the turn and
 * the body's bounds, and a short countdown after a jump keeps the ground test from reporting
 * contact.
 */
#include "game/entities/movement/character_controller_entity_movement.h"

#include "game/entities/base_game_entity.h"
#include "game/instance/game_instance.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/net/network_transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

void CharacterControllerEntityMovement::EntityAwake()
{
    _animator = GetComponent<Engine::Animator>();
    _controller = GetComponent<Engine::CharacterController>();
    // An authored controller keeps its settings; one is added only when the object has none.
    if (!_controller)
        _controller = Engine::Ref<Engine::CharacterController>(Owner().AddComponent<Engine::CharacterController>());
    if (Engine::Ref<Engine::NetworkTransform> synchroniser = GetComponent<Engine::NetworkTransform>()) {
        Engine::Log::Warning("CharacterControllerEntityMovement",
                             "The network transform on {} is no longer used and is disabled", Owner().Name());
        synchroniser->SetEnabled(false);
    }
    if (Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>()) {
        // The controller moves the object, so the rigid body must not also be pulled by gravity or
        // pushed by the physics step.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    _controller->onColliderHit.AddListener(*this, &CharacterControllerEntityMovement::OnControllerColliderHit);
    CreateFunctions();
}

// Copies the settings by value into the logic object, which must exist by now. groundCheckYOffsets
// and forceUngroundAfterJumpDuration are not copied: this class reads them at each use, so changes
// to them take effect without another call. A new setting that the logic needs has to be added
// here too.
void CharacterControllerEntityMovement::SetupFunctions()
{
    BuiltInEntityMovementFunctions3D& f = *_functions;
    f.stoppingDistance = stoppingDistance;
    f.movementSecure = movementSecure;
    f.jumpHeight = jumpHeight;
    f.applyJumpForceMode = applyJumpForceMode;
    f.applyJumpForceFixedDuration = applyJumpForceFixedDuration;
    f.backwardMoveSpeedRate = backwardMoveSpeedRate;
    f.gravity = gravity;
    f.maxFallVelocity = maxFallVelocity;
    f.stickGroundForce = stickGroundForce;
    f.airborneDelay = airborneDelay;
    f.doNotChangeVelocityWhileAirborne = doNotChangeVelocityWhileAirborne;
    f.landedPauseMovementDuration = landedPauseMovementDuration;
    f.beforeCrawlingPauseMovementDuration = beforeCrawlingPauseMovementDuration;
    f.afterCrawlingPauseMovementDuration = afterCrawlingPauseMovementDuration;
    f.underWaterThreshold = underWaterThreshold;
    f.autoSwimToSurface = autoSwimToSurface;
    f.dashingForceApplier = dashingForceApplier;
    f.alwaysUseRootMotion = alwaysUseRootMotion;
    f.useRootMotionForMovement = useRootMotionForMovement;
    f.useRootMotionForAirMovement = useRootMotionForAirMovement;
    f.useRootMotionForJump = useRootMotionForJump;
    f.useRootMotionForFall = useRootMotionForFall;
    f.useRootMotionUnderWater = useRootMotionUnderWater;
    // This component has no climbing setting to copy, so the flag is fixed.
    f.useRootMotionClimbing = false;
    f.snapThreshold = snapThreshold;
}

void CharacterControllerEntityMovement::EntityStart()
{
    _functions->EntityStart();
}

void CharacterControllerEntityMovement::ComponentOnEnable()
{
    // Enabling can come before waking has created the logic object, and then there is nothing to
    // tell yet.
    if (!_functions)
        return;
    _functions->ComponentEnabled();
    if (_controller)
        _controller->SetEnabled(true);
}

void CharacterControllerEntityMovement::ComponentOnDisable()
{
    if (_controller)
        _controller->SetEnabled(false);
}

void CharacterControllerEntityMovement::OnControllerColliderHit(const Engine::ControllerColliderHit& hit)
{
    _functions->OnControllerColliderHit(hit.point, hit.transform);
}

void CharacterControllerEntityMovement::EntityUpdate()
{
    if (_controller)
        _controller->PrefetchMove();  // the move comes after the state's checks
    const float deltaTime = Engine::Time::DeltaTime();
    _functions->UpdateMovement(deltaTime);
    _functions->UpdateRotation(deltaTime);
    _functions->AfterMovementUpdate(deltaTime);
    // Counts down after the movement steps, so they see the value left by the previous frame. From
    // 0.1 with frames of 0.04 s it goes 0.06, 0.02, -0.02; the readers test for above zero, so
    // ending slightly negative does no harm.
    if (_forceUngroundCountdown > 0)
        _forceUngroundCountdown -= deltaTime;
}

void CharacterControllerEntityMovement::EntityLateUpdate()
{
    // Runs in the late hook so that the surface correction works on the position the frame's move
    // has produced.
    _functions->FixSwimUpPosition(Engine::Time::DeltaTime());
}

bool CharacterControllerEntityMovement::GroundCheck()
{
    // Just after take-off the probe below would still reach the floor, so contact is denied until
    // the countdown runs out.
    if (_forceUngroundCountdown > 0)
        return false;
    // The controller's own answer is enough when it is positive; the sphere below catches ground
    // that it missed, such as a small gap under the feet.
    if (_controller && _controller->IsGrounded())
        return true;
    float radius = 0;
    if (_controller) {
        const Engine::Vec3 scale = GetTransform().LossyScale();
        // The radius is stored unscaled, so it is multiplied by the largest world scale axis to
        // match the body in the scene.
        radius = _controller->Radius() * std::max({scale.x, scale.y, scale.z});
    }
    // The default layers serve only when there is no game instance to supply the ground mask.
    std::uint32_t mask = Engine::LayerMask::defaultRaycastLayers;
    if (Engine::Ref<GameInstance> instance = CurrentGameInstance())
        mask = instance->GetGameEntityGroundDetectionLayerMask();
    // Places the sphere so that its bottom is groundCheckYOffsets below the entity's position:
    // with radius 0.5 and offset 0.1, the centre is 0.4 above it and the bottom 0.1 below.
    const Engine::Vec3 center = GetTransform().Position() + Engine::Vec3(0.0f, radius - groundCheckYOffsets, 0.0f);
    // Triggers are ignored, so a water volume does not count as ground.
    return Engine::Physics::CheckSphere(center, radius, mask, Engine::QueryTriggerInteraction::Ignore);
}

void CharacterControllerEntityMovement::Move(Engine::Vec3 motion)
{
    if (_controller)
        _controller->Move(motion);
}

void CharacterControllerEntityMovement::RotateY(float yAngle)
{
    // Sets pitch and roll to zero, so the body stays upright whatever tilt it had.
    GetTransform().SetEulerAngles(Engine::Vec3(0.0f, yAngle, 0.0f));
}

void CharacterControllerEntityMovement::OnJumpForceApplied(float)
{
    // Starts the countdown that GroundCheck reads; the jump's velocity plays no part in its
    // length.
    _forceUngroundCountdown = forceUngroundAfterJumpDuration;
}

Engine::Bounds CharacterControllerEntityMovement::GetMovementBounds() const
{
    return _controller ? _controller->GetBounds() : Engine::Bounds();
}

}  // namespace Korvane

// Lists the authored settings only; the controller reference and the jump countdown are run-time
// state and stay out.
DESCRIBE(Korvane::CharacterControllerEntityMovement, Engine::NetworkBehaviour,
         FIELDS(stoppingDistance, movementSecure, jumpHeight, applyJumpForceMode, applyJumpForceFixedDuration,
                backwardMoveSpeedRate, gravity, maxFallVelocity, stickGroundForce, airborneDelay,
                doNotChangeVelocityWhileAirborne, landedPauseMovementDuration, beforeCrawlingPauseMovementDuration,
                afterCrawlingPauseMovementDuration, underWaterThreshold, autoSwimToSurface, groundCheckYOffsets,
                forceUngroundAfterJumpDuration, groundCheckGizmosColor, dashingForceApplier, alwaysUseRootMotion,
                useRootMotionForMovement, useRootMotionForAirMovement, useRootMotionForJump, useRootMotionForFall,
                useRootMotionUnderWater, snapThreshold));
