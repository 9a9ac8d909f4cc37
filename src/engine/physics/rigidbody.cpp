/*
 * Mirrors a component's settings and velocities into a body of the scene's physics world. The
 * cached fields stand in while there is no body: OnEnable builds one from them, and OnDisable
 * reads the velocities back before destroying it, so motion carries over to the next enable.
 * Setters update the cache first and forward to the world when `_id` is non-zero and `_world` is
 * set; those that check their input return before touching either if it is refused. The velocity
 * and position getters prefer the live body and fall back to the cache or the transform.
 */
#include "engine/physics/rigidbody.h"

#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::Rigidbody, Engine::Component,
         PROPERTIES((isKinematic, IsKinematic, SetIsKinematic), (useGravity, UseGravity, SetUseGravity),
                    (mass, Mass, SetMass), (bounciness, Bounciness, SetBounciness),
                    (constraints, Constraints, SetConstraints)));

namespace Engine {

void Rigidbody::OnEnable()
{
    PhysicsScene& world = PhysicsScene::Of(Owner().GetScene());
    // A copy takes the pose, so `_settings` keeps no stale position from an earlier enable.
    BodySettings settings = _settings;
    settings.pose = {GetTransform().Position(), GetTransform().Rotation(), Vec3(1.0f)};
    _id = world.World().CreateBody(settings);
    // Id 0 means no body was made. Returning before `_world` is set leaves the setters filling the
    // cache and makes OnDisable skip its teardown.
    if (_id == 0)
        return;
    _handle = world.World().BodyHandleOf(_id);
    _world = Ref<PhysicsScene>(world);
    world.Add(*this);
    PhysicsWorld& physics = world.World();
    physics.SetConstraints(_id, _constraints);
    // Colliders on children are marked as moving too, but only those on this very object are
    // attached, with no offset.
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
        if (collider->Id() == 0)
            continue;
        physics.SetMoving(collider->Id(), true);
        if (&collider->Owner() == &Owner())
            physics.AttachCollider(_id, collider->Id(), Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    physics.SetVelocity(_id, _velocity);
    physics.SetAngularVelocity(_id, _angularVelocity);
}

void Rigidbody::OnDisable()
{
    // The colliders it carried stand on their own again and take their poses themselves.
    for (const Ref<Collider>& collider : GetComponents<Collider>())
        collider->_carried = false;
    if (_world && _id != 0) {
        // The cache holds the last velocity set, not what the body has now, so both are read while
        // the id still names a body.
        _velocity = _world->World().Velocity(_id);
        _angularVelocity = _world->World().AngularVelocity(_id);
        _world->Remove(*this);
        _world->World().DestroyBody(_id);
    }
    _id = 0;
    _handle = {};
    _world = nullptr;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    _settings.kinematic = kinematic;
    if (_id != 0 && _world)
        _world->World().SetKinematic(_id, kinematic);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    _settings.useGravity = useGravity;
    if (_id != 0 && _world)
        _world->World().SetUseGravity(_id, useGravity);
}

void Rigidbody::SetMass(float mass)
{
    // The finite check has to stay beside the sign test, since `NaN <= 0` is false. A refused mass
    // leaves the former one in force.
    if (!Detail::AcceptFinite(mass, "mass", "Rigidbody.mass") || mass <= 0.0f)
        return;
    _settings.mass = mass;
    if (_id != 0 && _world)
        _world->World().SetMass(_id, mass);
}

void Rigidbody::SetBounciness(float bounciness)
{
    if (!Detail::AcceptFinite(bounciness, "bounciness", "Rigidbody"))
        return;
    // Clamped to 0..1 before it is stored, so 1.5 becomes 1 in both the cache and the world.
    _settings.bounciness = bounciness < 0.0f ? 0.0f : bounciness > 1.0f ? 1.0f : bounciness;
    if (_id != 0 && _world)
        _world->World().SetBounciness(_id, _settings.bounciness);
}

void Rigidbody::SetConstraints(std::uint32_t constraints)
{
    _constraints = constraints;
    if (_id != 0 && _world)
        _world->World().SetConstraints(_id, constraints);
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // Changes just the rotation bits and leaves other constraints as they were. The `Engine::`
    // prefix is needed because the member function FreezeRotation hides the constant here.
    SetConstraints(freeze ? (_constraints | Engine::FreezeRotation) : (_constraints & ~Engine::FreezeRotation));
}

Vec3 Rigidbody::Velocity() const
{
    return _id != 0 && _world ? _world->World().Velocity(_id) : _velocity;
}

void Rigidbody::SetVelocity(Vec3 velocity)
{
    if (!Detail::AcceptFinite(velocity, "velocity", "Rigidbody.velocity"))
        return;
    _velocity = velocity;
    if (_id != 0 && _world)
        _world->World().SetVelocity(_id, velocity);
}

Vec3 Rigidbody::AngularVelocity() const
{
    return _id != 0 && _world ? _world->World().AngularVelocity(_id) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity)
{
    if (!Detail::AcceptFinite(velocity, "angular velocity", "Rigidbody.angularVelocity"))
        return;
    _angularVelocity = velocity;
    if (_id != 0 && _world)
        _world->World().SetAngularVelocity(_id, velocity);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode)
{
    // Forces are not cached: one added while there is no body is dropped, not applied at the next
    // enable.
    if (_id != 0 && _world)
        _world->World().AddForce(_id, force, mode);
}

Vec3 Rigidbody::Position() const
{
    return _id != 0 && _world ? _world->World().BodyPosition(_id) : GetTransform().Position();
}

void Rigidbody::MovePosition(Vec3 position)
{
    if (!Detail::AcceptFinite(position, "position", "Rigidbody.MovePosition"))
        return;
    // With no body the transform alone holds the new position, and OnEnable takes the pose from
    // there.
    GetTransform().SetPosition(position);
    if (_id != 0 && _world)
        _world->World().SetBodyPose(_id, position, GetTransform().Rotation());
}

}  // namespace Engine
