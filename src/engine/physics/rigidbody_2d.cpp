/*
 * Mirrors a component's 2D settings and motion into a body of the scene's 2D physics world. Cached
 * fields hold the state while no body exists; OnEnable creates the body from them and OnDisable
 * saves its velocities before destroying it. Setters store first and then forward to a live body,
 * and those that check their input leave everything unchanged when it is refused. Angular velocity
 * is in degrees on the component's side and radians in the world, so it is converted at every
 * crossing.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/base/describe.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_scene_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::Rigidbody2D, Engine::Component,
         PROPERTIES((isKinematic, IsKinematic, SetIsKinematic), (gravityScale, GravityScale, SetGravityScale),
                    (mass, Mass, SetMass), (constraints, Constraints, SetConstraints)));

namespace Engine {

namespace Detail {
Pose2D PoseOf2D(const Transform& transform);
}

void Rigidbody2D::OnEnable()
{
    PhysicsScene2D& world = PhysicsScene2D::Of(Owner().GetScene());
    BodySettings2D settings = _settings;
    settings.pose = Detail::PoseOf2D(GetTransform());
    _id = world.World().CreateBody(settings);
    // Without a body `_world` stays unset, so later setters only fill the cache.
    if (_id == 0)
        return;
    _world = Ref<PhysicsScene2D>(world);
    world.Add(*this);
    PhysicsWorld2D& physics = world.World();
    physics.SetConstraints(_id, _constraints);
    for (const Ref<Collider2D>& collider : GetComponentsInChildren<Collider2D>()) {
        if (collider->Id() == 0)
            continue;
        // Marks children's colliders as well as this object's own, while attachment below is
        // limited to the latter. OnDisable undoes the mark over the same hierarchy.
        physics.SetMoving(collider->Id(), true);
        if (&collider->Owner() == &Owner())
            physics.AttachCollider(_id, collider->Id());
    }
    physics.SetVelocity(_id, _velocity);
    // The cache is in degrees: 180 stored reaches the world as about 3.14.
    physics.SetAngularVelocity(_id, glm::radians(_angularVelocity));
}

void Rigidbody2D::OnDisable()
{
    if (_world && _id != 0) {
        // Read before DestroyBody, as these are the live values that the next OnEnable starts
        // from.
        _velocity = _world->World().Velocity(_id);
        _angularVelocity = glm::degrees(_world->World().AngularVelocity(_id));
        _world->Remove(*this);
        _world->World().DestroyBody(_id);
        // Colliders that outlive the body stop counting as moving. This needs `_world`, so it
        // comes before the reference is cleared; an id of 0 means there is no collider in the
        // world to update.
        for (const Ref<Collider2D>& collider : GetComponentsInChildren<Collider2D>())
            if (collider->Id() != 0)
                _world->World().SetMoving(collider->Id(), false);
    }
    _id = 0;
    _world = nullptr;
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    _settings.kinematic = kinematic;
    if (_id != 0 && _world)
        _world->World().SetKinematic(_id, kinematic);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    if (!Detail::AcceptFinite(scale, "gravity scale", "Rigidbody2D"))
        return;
    _settings.gravityScale = scale;
    if (_id != 0 && _world)
        _world->World().SetGravityScale(_id, scale);
}

void Rigidbody2D::SetMass(float mass)
{
    if (!Detail::AcceptFinite(mass, "mass", "Rigidbody2D"))
        return;
    // Zero and negative masses are raised to 0.0001 rather than refused, so the body gets a
    // positive mass. The clamped value is forwarded, not the argument.
    _settings.mass = std::max(mass, 1e-4f);
    if (_id != 0 && _world)
        _world->World().SetMass(_id, _settings.mass);
}

void Rigidbody2D::SetConstraints(std::uint32_t constraints)
{
    // Bits outside FreezeAll2D are dropped, so Constraints() may return less than was passed in.
    _constraints = constraints & FreezeAll2D;
    if (_id != 0 && _world)
        _world->World().SetConstraints(_id, _constraints);
}

void Rigidbody2D::SetFreezeRotation(bool freeze)
{
    // Going through SetConstraints keeps the other frozen axes and updates the live body as well.
    SetConstraints(freeze ? (_constraints | FreezeRotation2D) : (_constraints & ~FreezeRotation2D));
}

Vec2 Rigidbody2D::Velocity() const
{
    return _id != 0 && _world ? _world->World().Velocity(_id) : _velocity;
}

void Rigidbody2D::SetVelocity(Vec2 velocity)
{
    if (!Detail::AcceptFinite(velocity, "velocity", "Rigidbody2D"))
        return;
    _velocity = velocity;
    if (_id != 0 && _world)
        _world->World().SetVelocity(_id, velocity);
}

float Rigidbody2D::AngularVelocity() const
{
    // Only the live value is converted; the cached one is already in degrees.
    return _id != 0 && _world ? glm::degrees(_world->World().AngularVelocity(_id)) : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (!Detail::AcceptFinite(degreesPerSecond, "angular velocity", "Rigidbody2D"))
        return;
    _angularVelocity = degreesPerSecond;
    if (_id != 0 && _world)
        _world->World().SetAngularVelocity(_id, glm::radians(degreesPerSecond));
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode)
{
    // The world takes a flag for the mode: true for Impulse, false for Force. With no body the
    // force is merely checked and then lost.
    if (_id != 0 && _world)
        _world->World().AddForce(_id, force, mode == ForceMode2D::Impulse);
    else
        Detail::AcceptFinite(force, "force", "Rigidbody2D");
}

Vec2 Rigidbody2D::Position() const
{
    if (_id != 0 && _world)
        return _world->World().BodyPosition(_id);
    Vec3 position = GetTransform().Position();
    return {position.x, position.y};
}

void Rigidbody2D::MovePosition(Vec2 position)
{
    if (!Detail::AcceptFinite(position, "position", "Rigidbody2D"))
        return;
    Transform& transform = GetTransform();
    // The transform keeps its own z, so a move to (3, 4) from z = 7 ends at (3, 4, 7).
    transform.SetPosition(Vec3(position, transform.Position().z));
    // The angle is taken from the transform, so the body's turn is set to match it along with the
    // position.
    if (_id != 0 && _world)
        _world->World().SetBodyPose(_id, position, Detail::PoseOf2D(transform).angle);
}

}  // namespace Engine
