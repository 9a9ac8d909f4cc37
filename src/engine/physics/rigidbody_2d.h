#pragma once

#include "engine/physics/physics_world_2d.h"
#include "engine/scene/component.h"

namespace Engine {

class PhysicsScene2D;

enum class ForceMode2D : std::uint8_t { Force, Impulse };

/// Puts its object under the 2D simulation: the 2D colliders on the same object move with it, and the body's pose
/// (x, y and the turn about z) is written back to the transform after each step; z is kept. Kinematic bodies follow
/// their transform. Values set before it wakes are kept and applied when it does.
class Rigidbody2D : public Component {
public:
    bool IsKinematic() const { return _settings.kinematic; }
    void SetIsKinematic(bool kinematic);
    float GravityScale() const { return _settings.gravityScale; }
    void SetGravityScale(float scale);
    float Mass() const { return _settings.mass; }
    void SetMass(float mass);
    /// RigidbodyConstraints2D bits.
    std::uint32_t Constraints() const { return _constraints; }
    void SetConstraints(std::uint32_t constraints);
    bool FreezeRotation() const { return (_constraints & FreezeRotation2D) != 0; }
    void SetFreezeRotation(bool freeze);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees a second.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    Vec2 Position() const;
    /// Moves the body and its transform at once.
    void MovePosition(Vec2 position);

    BodyId Id() const { return _id; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene2D;
    template <class, class, class>
    friend class PhysicsSceneBase;

    BodySettings2D _settings;
    std::uint32_t _constraints = 0;
    Vec2 _velocity{0.0f};
    float _angularVelocity = 0.0f;
    BodyId _id = 0;
    Ref<PhysicsScene2D> _world;
};

}  // namespace Engine
