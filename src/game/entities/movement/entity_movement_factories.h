#pragma once

#include "game/entities/movement/entity_movement.h"

namespace Engine {
struct Bounds;
}

namespace Korvane {

/// The model's box for sizing a movement: the world bounds of the mesh renderers on and under `object` (only the
/// skinned ones when there are any), divided by the largest component of its local scale; all zero without renderers.
Engine::Bounds MovementFactoryBounds(Engine::SceneObject& object);

/// Adds a character controller sized to the model, and the character-controller movement.
class CharacterControllerEntityMovementFactory : public IEntityMovementFactory {
public:
    std::string_view Name() const override { return "Character Controller Entity Movement"; }
    Korvane::DimensionType DimensionType() const override;
    bool ValidateSourceObject(Engine::SceneObject&) const override { return true; }
    Engine::Ref<IEntityMovementComponent> Setup(Engine::SceneObject& object, Engine::Bounds& bounds) override;
};

/// Adds a capsule trigger and a navigation-mesh agent sized to the model, and the navigation-mesh movement.
class NavMeshEntityMovementFactory : public IEntityMovementFactory {
public:
    std::string_view Name() const override { return "Nav Mesh Entity Movement"; }
    Korvane::DimensionType DimensionType() const override;
    bool ValidateSourceObject(Engine::SceneObject&) const override { return true; }
    Engine::Ref<IEntityMovementComponent> Setup(Engine::SceneObject& object, Engine::Bounds& bounds) override;
};

/// Adds a rigid body, a capsule and a kinematic motor sized to the model, and the motor movement.
class MotorEntityMovementFactory : public IEntityMovementFactory {
public:
    std::string_view Name() const override { return "Motor Entity Movement"; }
    Korvane::DimensionType DimensionType() const override;
    bool ValidateSourceObject(Engine::SceneObject&) const override { return true; }
    Engine::Ref<IEntityMovementComponent> Setup(Engine::SceneObject& object, Engine::Bounds& bounds) override;
};

}  // namespace Korvane
