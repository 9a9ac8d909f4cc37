/*
 * Measures a model and equips its object with one of three 3D movements. Each Setup first gets the
 * model's box from MovementFactoryBounds and hands it back through the bounds parameter. It then
 * derives a height and radius, sizes the body components with them and adds the movement component
 * last, so that the movement finds its body in place.
 */
#include "game/entities/movement/entity_movement_factories.h"

#include "game/core/gameplay_utils.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/character_controller_entity_movement.h"
#include "game/entities/movement/motor_entity_movement.h"
#include "game/entities/movement/nav_mesh_entity_movement.h"

#include "engine/base/bounds.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/kinematic_motor.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

namespace entity_movement_factories {

// Joins the world boxes of all renderers of one kind and tells whether there was one to use. When
// it returns false, the bounds argument is left untouched.
template <class Renderer>
bool CombineBounds(Engine::SceneObject& object, Engine::Bounds& bounds)
{
    bool any = false;
    for (const Engine::Ref<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(true)) {
        const Engine::Bounds rendererBounds = renderer->WorldBounds();
        // An empty box says nothing about the model's size and could stretch the result towards
        // its own position.
        if (rendererBounds.IsEmpty())
            continue;
        // The first box replaces the starting value instead of growing it, since a zero box would
        // pull the world origin into the result.
        if (!any)
            bounds = rendererBounds;
        else
            bounds.Encapsulate(rendererBounds);
        any = true;
    }
    return any;
}

// The static cast makes a movement class without the component interface fail to compile.
template <class Movement>
Engine::Ref<IEntityMovementComponent> AsMovement(Movement& movement)
{
    return Engine::Ref<IEntityMovementComponent>(static_cast<IEntityMovementComponent&>(movement), movement);
}

}  // namespace entity_movement_factories

Engine::Bounds MovementFactoryBounds(Engine::SceneObject& object)
{
    Engine::Bounds bounds;
    Engine::Bounds skinned;
    // Skinned meshes win over plain ones, so held or attached props with plain meshes do not
    // enlarge the body. The separate box keeps the two kinds from mixing.
    if (entity_movement_factories::CombineBounds<Engine::SkinnedMeshRenderer>(object, skinned))
        bounds = skinned;
    else if (!entity_movement_factories::CombineBounds<Engine::MeshRenderer>(object, bounds))
        bounds = Engine::Bounds();
    const Engine::Vec3 scale = object.GetTransform().LocalScale();
    const float largest = std::max({scale.x, scale.y, scale.z});
    // Component sizes are scaled again by the object, so its scale is taken out here: a half
    // height of 2 at scale 2 becomes 1. A largest scale of zero or below skips the division, which
    // would otherwise give infinite or flipped sizes.
    if (largest > 0) {
        bounds.center /= largest;
        bounds.extents /= largest;
    }
    return bounds;
}

Korvane::DimensionType CharacterControllerEntityMovementFactory::DimensionType() const
{
    return DimensionType::Dimension3D;
}

Engine::Ref<IEntityMovementComponent> CharacterControllerEntityMovementFactory::Setup(Engine::SceneObject& object,
                                                                                      Engine::Bounds& bounds)
{
    bounds = MovementFactoryBounds(object);
    auto& controller = object.AddComponent<Engine::CharacterController>();
    // Extents are half sizes: with (0.4, 0.9, 0.3) the height is 1.8, the radius 0.3 and the
    // centre 0.9 up. The body therefore starts at the object's origin, so the model's pivot is
    // expected at its feet; the box's own centre is not used.
    const float height = 2 * bounds.extents.y;
    controller.SetHeight(height);
    controller.SetRadius(std::min(bounds.extents.x, bounds.extents.z));
    controller.SetCenter(Engine::Vec3(0.0f, height / 2, 0.0f));
    // Added after the controller, so that EntityAwake finds this sized one instead of adding its
    // own.
    return entity_movement_factories::AsMovement(object.AddComponent<CharacterControllerEntityMovement>());
}

Korvane::DimensionType NavMeshEntityMovementFactory::DimensionType() const
{
    return DimensionType::Dimension3D;
}

Engine::Ref<IEntityMovementComponent> NavMeshEntityMovementFactory::Setup(Engine::SceneObject& object,
                                                                          Engine::Bounds& bounds)
{
    bounds = MovementFactoryBounds(object);
    const float height = 2 * bounds.extents.y;
    const float radius = std::min(bounds.extents.x, bounds.extents.z);
    auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
    // As a trigger the capsule can be detected but does not block, which leaves the movement to
    // the agent.
    capsule.SetIsTrigger(true);
    capsule.SetHeight(height);
    capsule.SetRadius(radius);
    capsule.SetCenter(Engine::Vec3(0.0f, height / 2, 0.0f));
    auto& agent = object.AddComponent<Engine::NavMeshAgent>();
    // The agent gets the same size as the capsule, so path clearance and detection agree.
    agent.SetHeight(height);
    agent.SetRadius(radius);
    return entity_movement_factories::AsMovement(object.AddComponent<NavMeshEntityMovement>());
}

Korvane::DimensionType MotorEntityMovementFactory::DimensionType() const
{
    return DimensionType::Dimension3D;
}

Engine::Ref<IEntityMovementComponent> MotorEntityMovementFactory::Setup(Engine::SceneObject& object,
                                                                        Engine::Bounds& bounds)
{
    bounds = MovementFactoryBounds(object);
    // Existing physics components are reused here, so an object that already has them does not get
    // a second set; the motor's capsule size is still overwritten below.
    if (!object.GetComponent<Engine::Rigidbody>())
        object.AddComponent<Engine::Rigidbody>();
    if (!object.GetComponent<Engine::CapsuleCollider>())
        object.AddComponent<Engine::CapsuleCollider>();
    Engine::Ref<Engine::KinematicMotor> motor = object.GetComponent<Engine::KinematicMotor>();
    if (!motor)
        motor = Engine::Ref<Engine::KinematicMotor>(object.AddComponent<Engine::KinematicMotor>());
    const float height = 2 * bounds.extents.y;
    // Half the height is the same centre height that the other two factories use.
    motor->SetCapsuleDimensions(std::min(bounds.extents.x, bounds.extents.z), height, height * 0.5f);
    return entity_movement_factories::AsMovement(object.AddComponent<MotorEntityMovement>());
}

}  // namespace Korvane
