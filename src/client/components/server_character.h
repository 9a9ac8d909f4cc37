#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Engine {
class Camera;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Korvane {

/// A rigid-body character for test scenes, moved relative to `controlCamera` by the Horizontal and Vertical axes
/// and jumping with the Jump button while grounded. It applies its own gravity (gravityRate x the world's); it is
/// grounded once a contact pushes it up and leaves the ground when its vertical speed passes groundingDistance.
class ServerCharacter : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> controlCamera;
    float groundingDistance = 0.1f;
    float jumpHeight = 2.0f;
    float gravityRate = 1.0f;
    float angularSpeed = 120.0f;
    float moveSpeed = 8.0f;
    glm::vec3 moveDirection{0.0f};
    bool isJumping = false;
    bool isGrounded = false;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;

private:
    void OnContact(const Engine::Collision& collision);

    Engine::Ref<Engine::Transform> _cacheTransform;
    Engine::Ref<Engine::Rigidbody> _cacheRigidbody;
};

}  // namespace Korvane
