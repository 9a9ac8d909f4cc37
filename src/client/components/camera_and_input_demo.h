#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Camera;
class CharacterController;
}  // namespace Engine

namespace Korvane {

/// A demo of camera-relative movement through the input layer: the Vertical and Horizontal axes move `character`
/// along the camera's forward and right (not flattened). It switches the on-screen controls on off a phone.
/// The speed passed to the mover is moveSpeed x 1000 x the frame time, in units per second.
class CameraAndInputDemo : public Engine::Component {
public:
    Engine::Ref<Engine::CharacterController> character;
    Engine::Ref<Engine::Camera> controlleringCamera;
    float moveSpeed = 5.0f;

protected:
    void Start() override;
    void Update() override;
};

/// A fly-through camera for test scenes: the mouse axes turn it, Vertical and Horizontal fly it along its own
/// forward and right. It switches the on-screen controls on off a phone.
class FreeCameraController : public Engine::Component {
public:
    float movementSpeed = 50.0f;
    float lookSensitivity = 50.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Korvane
