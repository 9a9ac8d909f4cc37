/*
 * Moves a character or a camera straight from the input axes. Both components switch the on-screen
 * input on at start, then read the axes every frame and scale them by the frame time.
 */
#include "client/components/camera_and_input_demo.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

DESCRIBE(Korvane::CameraAndInputDemo, Engine::Component, FIELDS(character, controlleringCamera, moveSpeed));
DESCRIBE(Korvane::FreeCameraController, Engine::Component, FIELDS(movementSpeed, lookSensitivity));

namespace Korvane {

void CameraAndInputDemo::Start()
{
    InputManager::SetUseMobileInputOnNonMobile(true);
}

void CameraAndInputDemo::Update()
{
    const float vertical = InputManager::GetAxis("Vertical", false);
    const float horizontal = InputManager::GetAxis("Horizontal", false);
    if (!character || !controlleringCamera)
        return;
    const Engine::Transform& camera = controlleringCamera->GetTransform();
    // The sum is not normalised: with both axes at 1 the direction is about 1.41 long, so diagonal
    // movement is faster.
    const glm::vec3 direction = camera.Forward() * vertical + camera.Right() * horizontal;
    // With moveSpeed 5 and a frame of 0.02 s, a full axis passes a speed of 5 x 1000 x 0.02 = 100.
    character->SimpleMove(direction * moveSpeed * 1000.0f * Engine::Time::DeltaTime());
}

void FreeCameraController::Start()
{
    InputManager::SetUseMobileInputOnNonMobile(true);
}

void FreeCameraController::Update()
{
    Engine::Transform& transform = GetTransform();
    const float look = Engine::Time::DeltaTime() * lookSensitivity;
    const glm::vec3 euler = transform.LocalEulerAngles();
    // A positive Mouse Y lowers the x angle, and roll is reset to 0 each frame. With sensitivity
    // 50 and a 0.02 s frame, one axis unit changes an angle by 1.
    transform.SetLocalEulerAngles({euler.x - look * InputManager::GetAxis("Mouse Y", false),
                                   euler.y + look * InputManager::GetAxis("Mouse X", false), 0.0f});
    const float move = Engine::Time::DeltaTime() * movementSpeed;
    // Runs after the turn, so the flight follows this frame's orientation. The second step starts
    // from the position the first one wrote.
    transform.SetPosition(transform.Position() + transform.Forward() * move * InputManager::GetAxis("Vertical", false));
    transform.SetPosition(transform.Position() + transform.Right() * move * InputManager::GetAxis("Horizontal", false));
}

}  // namespace Korvane
