/*
 * Moves a rigid body from player input, split between the frame and the physics step. Update turns
 * the axes into `moveDirection` and latches a jump request in `isJumping`; FixedUpdate consumes
 * both, steering, turning, jumping and adding gravity. The collision callbacks set `isGrounded`
 * and FixedUpdate clears it, so these three fields are the whole link between the input, contact
 * and physics sides.
 */
#include "client/components/server_character.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Korvane::ServerCharacter, Engine::Component,
         FIELDS(controlCamera, groundingDistance, jumpHeight, gravityRate, angularSpeed, moveSpeed, moveDirection,
                isJumping, isGrounded));

namespace Korvane {

void ServerCharacter::Awake()
{
    _cacheTransform = Engine::Ref<Engine::Transform>(GetTransform());
    _cacheRigidbody = GetComponent<Engine::Rigidbody>();
    // FixedUpdate adds its own scaled gravity, so leaving the engine's on would pull the body down
    // twice.
    if (_cacheRigidbody)
        _cacheRigidbody->SetUseGravity(false);
}

void ServerCharacter::Update()
{
    const float horizontal = InputManager::GetAxis("Horizontal", false);
    const float vertical = InputManager::GetAxis("Vertical", false);
    const bool jump = InputManager::GetButtonDown("Jump");
    moveDirection = glm::vec3(0.0f);
    if (controlCamera) {
        const Engine::Transform& camera = controlCamera->GetTransform();
        moveDirection = camera.Forward() * vertical + camera.Right() * horizontal;
    }
    // Flattening comes before normalising so that a pitched camera does not slow the walk: looking
    // 60 degrees down, the forward vector has a horizontal part of only 0.5, which is then
    // stretched back to 1.
    moveDirection.y = 0.0f;
    moveDirection = Engine::Maths::Normalize(moveDirection);
    // Without input a grounded body stops at once instead of sliding; its vertical speed is kept.
    if (moveDirection == glm::vec3(0.0f) && isGrounded && _cacheRigidbody)
        _cacheRigidbody->SetVelocity({0.0f, _cacheRigidbody->Velocity().y, 0.0f});
    // The press is held until FixedUpdate uses it, because a frame may pass without a physics
    // step. A press in the air is not remembered.
    if (!isJumping)
        isJumping = jump && isGrounded;
}

void ServerCharacter::OnCollisionEnter(const Engine::Collision& collision)
{
    OnContact(collision);
}

void ServerCharacter::OnCollisionStay(const Engine::Collision& collision)
{
    OnContact(collision);
}

void ServerCharacter::OnContact(const Engine::Collision& collision)
{
    // Only a contact with an upward impulse counts as ground, so a purely sideways push from a
    // wall does not.
    if (!isGrounded && collision.impulse.y > 0.0f)
        isGrounded = true;
}

void ServerCharacter::FixedUpdate()
{
    if (!_cacheRigidbody)
        return;
    Engine::Rigidbody& body = *_cacheRigidbody;
    const glm::vec3 velocity = body.Velocity();
    if (moveDirection != glm::vec3(0.0f)) {
        if (glm::length(moveDirection) > 1.0f)
            moveDirection = glm::normalize(moveDirection);
        // The change is the wanted speed minus the current one, limited to `moveSpeed` per axis.
        // With a speed of 8, direction x = 1 and velocity x = -4, the difference of 12 is cut to
        // 8, so the body reaches 4 in this step and 8 in the next.
        body.AddForce({std::clamp(moveDirection.x * moveSpeed - velocity.x, -moveSpeed, moveSpeed), 0.0f,
                       std::clamp(moveDirection.z * moveSpeed - velocity.z, -moveSpeed, moveSpeed)},
                      Engine::ForceMode::VelocityChange);
        Engine::Transform& transform = GetTransform();
        const glm::quat target = Engine::Rotation::LookRotation(moveDirection);
        const glm::quat current = transform.Rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. Within
        // about 0.16 degrees the target is taken as it is.
        const bool close = std::abs(glm::dot(current, target)) >= 0.999999f;
        transform.SetRotation(
            close ? target
                  : Engine::Rotation::RotateTowards(current, target, angularSpeed * Engine::Time::DeltaTime()));
    }
    if (isGrounded && isJumping) {
        // This is the launch speed sqrt(2gh) under the scaled gravity, so `jumpHeight` holds for
        // any positive `gravityRate`. A height of 2 with gravity -9.81 and rate 1 gives about
        // 6.26. The lower bound of 0 keeps the root from becoming NaN when gravity points up.
        const float jumpSpeed =
            std::sqrt(std::max(0.0f, gravityRate * jumpHeight * 2.0f * -Engine::Physics::Gravity().y));
        body.SetVelocity({velocity.x, jumpSpeed, velocity.z});
        isJumping = false;
    }
    // `velocity` was read at the top of the step, so a jump from rest clears the flag in the next
    // step, not in this one.
    if (std::abs(velocity.y) > groundingDistance)
        isGrounded = false;
    // Multiplying by the mass makes heavy and light bodies fall at the same rate.
    body.AddForce({0.0f, Engine::Physics::Gravity().y * body.Mass() * gravityRate, 0.0f});
}

}  // namespace Korvane
