#pragma once

#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

namespace Engine {

class PhysicsScene;

/// Puts its object under the 3D simulation: the solid colliders on the same object move with it, and the body's
/// pose is written back to the transform after each step. Kinematic bodies follow their transform instead.
/// Values set before the component is active are kept and applied when it wakes.
class Rigidbody : public Component {
public:
    bool IsKinematic() const { return _settings.kinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _settings.useGravity; }
    void SetUseGravity(bool useGravity);
    float Mass() const { return _settings.mass; }
    void SetMass(float mass);
    /// 0 (no bounce) to 1.
    float Bounciness() const { return _settings.bounciness; }
    void SetBounciness(float bounciness);
    std::uint32_t Constraints() const { return _constraints; }
    void SetConstraints(std::uint32_t constraints);
    bool FreezeRotation() const { return (_constraints & Engine::FreezeRotation) == Engine::FreezeRotation; }
    void SetFreezeRotation(bool freeze);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    Vec3 Position() const;
    /// Moves the body (and its transform) at once.
    void MovePosition(Vec3 position);

    BodyId Id() const { return _id; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    template <class, class, class>
    friend class PhysicsSceneBase;
    friend class Collider;

    // What a sync of a moved transform reads comes first, right after the component's own fields.
    BodyId _id = 0;
    PhysicsWorld::BodyHandle _handle;  ///< Of `_id`, while it is not 0.
    Ref<PhysicsScene> _world;
    BodySettings _settings;
    std::uint32_t _constraints = 0;
    Vec3 _velocity{0.0f};
    Vec3 _angularVelocity{0.0f};
};

}  // namespace Engine
