/*
 * Small scene components that act on ray hits, layers and the gyroscope. The laser and the click
 * test cast a ray on each update, one to size a line and place a marker, the other to write a log
 * entry. The layer changer does its work once, on start. The two gyroscope components share the
 * installed sensor, and the attitude conversion of one also feeds the smoothed rotation of the
 * other.
 */
#include "title/ui/device_components.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/device/gyroscope.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/models/equipment/base_equipment_entity.h"

DESCRIBE(Dravel::LaserRaycastTrack, Engine::Component, FIELDS(Distance, Point), METHODS(UpdateEnabled));
DESCRIBE(Dravel::LayerMaskChanger, Engine::Component, FIELDS(layer));
DESCRIBE(Dravel::Test2DSpriteCollider, Engine::Component);
DESCRIBE(Dravel::GyroscopeController, Engine::Component,
         FIELDS(Enable, SensitivityTPS, SensitivityFPS, InvertControlsTPS, InvertControlsFPS, CameraTPS, target, offset,
                rot, initialRotation));
DESCRIBE(Dravel::GyroTest, Engine::Component, FIELDS(slerpValue, verticalOffsetAngle, horizontalOffsetAngle));

namespace Dravel {
namespace device_components {

// Recurses depth first and sets the given transform's own object before its children, so a leaf is
// handled by the same call.
void SetLayerBelow(Engine::Transform& transform, int layer)
{
    transform.Owner().SetLayer(layer);
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        SetLayerBelow(transform.GetChild(i), layer);
}

}  // namespace device_components

// The line's state is set here as well, so it is already right before the first Update.
void LaserRaycastTrack::Start()
{
    _equipment = GetComponentInParent<Korvane::BaseEquipmentEntity>(true);
    _line = GetComponent<Engine::LineRenderer>();
    UpdateEnabled();
}

// Without an equipment parent the answer is false, which keeps the line off. Any equip position
// other than the two hand slots counts as stowed.
bool LaserRaycastTrack::IsShown() const
{
    return _equipment && (_equipment->EquipPosition == "<RIGHT_HAND>" || _equipment->EquipPosition == "<LEFT_HAND>");
}

void LaserRaycastTrack::UpdateEnabled()
{
    if (!_line)
        return;
    const bool shown = IsShown();
    // The line is switched only when its state differs from the wanted one, since this runs every
    // frame.
    if (_line->Enabled() != shown)
        _line->SetEnabled(shown);
}

void LaserRaycastTrack::Update()
{
    UpdateEnabled();
    if (!_line || !_line->Enabled())
        return;
    const Engine::Transform& transform = GetTransform();
    Engine::RaycastHit hit;
    // The code below writes index 1, so the line needs at least two positions; a longer line keeps
    // its count.
    if (_line->PositionCount() < 2)
        _line->SetPositionCount(2);
    if (Engine::Physics::Raycast(transform.Position(), transform.Forward(), hit)) {
        const bool onCollider = static_cast<bool>(hit.collider);
        if (Point)
            Point->SetActive(onCollider);
        if (!onCollider)
            return;
        // The end point lies on the z axis alone, matching the forward direction of the ray. A hit
        // 4.5 units away gives (0, 0, 4.5); a miss with the default Distance gives (0, 0, 30).
        _line->SetPosition(1, {0.0f, 0.0f, hit.distance});
        // The marker faces along the surface normal, so it lies flat on what was hit.
        if (Point)
            Point->GetTransform().SetPositionAndRotation(hit.point, Engine::Rotation::LookRotation(hit.normal));
    } else {
        _line->SetPosition(1, {0.0f, 0.0f, Distance});
    }
}

void LayerMaskChanger::Start()
{
    device_components::SetLayerBelow(GetTransform(), layer.LayerIndex());
}

void Test2DSpriteCollider::Start()
{
    _collider = GetComponent<Engine::CapsuleCollider2D>();
}

void Test2DSpriteCollider::Update()
{
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!camera)
        return;
    const Engine::Ray ray = camera->ScreenPointToRay(glm::vec2(Engine::Input::MousePosition()));
    Engine::RaycastHit hit;
    // The ray is cast every frame, but the log entry needs the button to go down in that same
    // frame, so holding it does not repeat the message.
    if (Engine::Physics::Raycast(ray.origin, ray.direction, hit) && Engine::Input::GetMouseButtonDown(0))
        Engine::Log::Info("Test2DSpriteCollider", "TEST!!!~~!");
}

bool GyroscopeController::EnableGyro()
{
    Engine::IGyroscope& gyroscope = Engine::Gyroscope::Installed();
    if (!gyroscope.IsSupported())
        return false;
    Engine::Log::Info("GyroscopeController", "SUPPORT!");
    gyroscope.SetEnabled(true);
    rot = glm::quat(0.0f, 0.0f, 1.0f, 0.0f);  // (x 0, y 0, z 1, w 0)
    return true;
}

// The constructor takes w first, so the arguments read w, x, y, z. An identity attitude (w 1)
// becomes w -1, which is still no rotation, because a quaternion and its negation describe the
// same one.
glm::quat GyroscopeController::GyroToEngine(glm::quat q)
{
    return glm::quat(-q.w, q.x, q.y, -q.z);
}

void GyroscopeController::Start()
{
    // The result of the sensor check replaces whatever value Enable was authored with.
    Enable = EnableGyro();
    initialRotation = GetTransform().LocalRotation();
}

void GyroscopeController::Update()
{
    if (!Enable)
        return;
    const glm::vec3 gravity = Engine::Gyroscope::Installed().Gravity();
    // Each axis is logged with both signs: gravity (0.2, -0.9) reads as up 0.2, down -0.2, left
    // 0.9 and right -0.9.
    Engine::Log::Info("GyroscopeController", "tiltUP = {0} tiltDOWN = {1} tiltLeft = {2} tiltRight = {3}", gravity.x,
                      -gravity.x, -gravity.y, gravity.y);
}

void GyroTest::Start()
{
    Engine::Gyroscope::Installed().SetEnabled(true);
}

void GyroTest::Update()
{
    _phoneOrientation = Engine::Gyroscope::Installed().Attitude();
    _correctedPhoneOrientation = GyroscopeController::GyroToEngine(_phoneOrientation);
    const glm::quat vertical =
        Engine::Rotation::AngleAxis(static_cast<float>(verticalOffsetAngle), glm::vec3(-1.0f, 0.0f, 0.0f));
    const glm::quat horizontal =
        Engine::Rotation::AngleAxis(static_cast<float>(horizontalOffsetAngle), glm::vec3(0.0f, 1.0f, 0.0f));
    // The product applies from right to left: first the corrected attitude, then the vertical
    // offset, then the horizontal one about the y axis. Changing the order changes the result.
    const glm::vec3 angles = Engine::Rotation::EulerAngles(horizontal * vertical * _correctedPhoneOrientation);
    // Rebuilding the rotation from x and y with z at 0 is what removes the roll.
    _inGameOrientation = Engine::Rotation::Euler(angles.x, angles.y, 0.0f);
    Engine::Transform& transform = GetTransform();
    // Each update closes the fraction slerpValue of the remaining angle. At 0.2 a gap of 50
    // degrees shrinks to 40, then to 32.
    transform.SetRotation(Engine::Rotation::Slerp(transform.Rotation(), _inGameOrientation, slerpValue));
}

}  // namespace Dravel
