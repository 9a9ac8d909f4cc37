/*
 * Each frame casts a ray down from the object, takes the rotation from world up to the ground
 * normal as a target, and blends a stored tilt toward it. The blended tilt is then combined with
 * the object's yaw and a fixed offset to set the bone's rotation.
 */
#include "game/entities/character/character_align_on_ground.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

namespace Korvane {

void CharacterAlignOnGround::Start()
{
    _cacheTransform = Engine::Ref<Engine::Transform>(GetTransform());
}

void CharacterAlignOnGround::LateUpdate()
{
    if (!rootBoneTransform || !_cacheTransform)
        return;
    const Engine::Vec3 position = _cacheTransform->Position();
    Engine::Quat target{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(position, -Engine::Axis::Up, hit, alignOnGroundDistance, alignOnGroundLayerMask,
                                 Engine::Physics::Triggers::Ignore))
        target = Engine::Rotation::FromToRotation(Engine::Axis::Up, hit.normal);
    // The stored tilt carries over between frames. At speed 20 and a 0.016 s frame, the blend
    // factor is 0.32.
    _aligningQuaternion = Engine::Rotation::Slerp(_aligningQuaternion, target, Engine::Time::DeltaTime() * alignSpeed);
    const float yaw = _cacheTransform->EulerAngles().y;
    // The product acts from right to left: bone offset, then yaw, then tilt.
    rootBoneTransform->SetRotation(_aligningQuaternion * Engine::Rotation::Euler(0.0f, yaw, 0.0f) *
                                   Engine::Rotation::Euler(rootBoneRotation));
}

}  // namespace Korvane

DESCRIBE(Korvane::CharacterAlignOnGround, Engine::Component,
         FIELDS(rootBoneTransform, rootBoneRotation, alignOnGroundDistance, alignOnGroundLayerMask, alignSpeed));
