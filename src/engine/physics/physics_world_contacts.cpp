/*
 * Advances the 3D world by one step and turns what Bullet found into contact events. The order
 * matters: the ledger's step is opened before any pair is touched, held trigger meetings are
 * recorded ahead of the contact manifolds, pairs not seen are then ended, and the listener is
 * called last. Both sources of pairs share the ledger's keys, so a pair recorded as a meeting is
 * passed over when its manifold comes up.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/finite_input.h"
#include "engine/physics/physics_world_impl.h"

#include <array>

namespace Engine {

namespace physics_world_contacts {

/// Points closer than this count as touching; Bullet keeps points a little apart for stability.
constexpr float touchDistance = 0.005f;

/// Whether `listener`'s side wants the trigger contact with `other`.
bool ListensTo(const PhysicsColliderRec& listener, const PhysicsColliderRec& other)
{
    // One-sided: `other` must be on a layer the listener asked for. Callers test both directions,
    // as either side may be the one listening.
    return listener.listensToTriggers && (listener.triggerLayers & LayerMask::Of(other.layer)) != 0;
}

}  // namespace physics_world_contacts

void PhysicsWorld::Step(float dt)
{
    // A refused or non-positive step returns before anything is cleared, so the list of moved
    // bodies keeps its last contents and no contact is reported or ended.
    if (!Detail::AcceptFinite(dt, "time step", "Physics step") || dt <= 0.0f)
        return;
    Impl& impl = *_impl;
    _movedBodies.clear();
    // With 0 as the maximum of substeps, Bullet advances once by exactly `dt` instead of splitting
    // time into fixed steps.
    impl.world.stepSimulation(dt, 0);
    impl.contacts.BeginStep();
    for (PhysicsBodyRec* body : impl.dynamicBodies) {
        // Sleeping bodies are left out of the moved list, yet their followers are still placed.
        if (body->body->isActive())
            _movedBodies.push_back(body->id);
        impl.PlaceFollowers(*body);
    }

    // A fast body of triggers held where it met a solid: told now, as its touch may not be there next step.
    for (const PhysicsDynamicsWorld::Meeting& meeting : impl.world.meetings) {
        // Meetings hold ids, not pointers, so a collider that no longer exists shows up as null
        // and is skipped.
        PhysicsColliderRec* a = impl.Find(meeting.trigger);
        PhysicsColliderRec* b = impl.Find(meeting.other);
        if (a == nullptr || b == nullptr || a == b || !a->enabled || !b->enabled)
            continue;
        const std::uint64_t key = Impl::PairKey(a->id, b->id);
        if (impl.ignoredPairs.contains(key) || impl.contacts.SeenThisStep(key))
            continue;
        auto& event = impl.contacts.events.emplace_back();
        event.phase = impl.contacts.Touch(key, a->id, b->id, true).second ? ContactPhase::Enter : ContactPhase::Stay;
        event.a = a->id;
        event.b = b->id;
        event.trigger = true;
    }

    int manifolds = impl.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = impl.dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        // Looks for the first touching point whose colliders pass the filters. Colliders are
        // looked up per point by child index, so a rejected point does not rule out the next.
        for (int c = 0; c < count; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            // Distance is the gap between surfaces, negative when they sink into each other: 0.004
            // counts as touching, 0.006 does not.
            if (point.getDistance() > physics_world_contacts::touchDistance)
                continue;
            PhysicsColliderRec* a = impl.ColliderOf(objectA, point.m_index0);
            PhysicsColliderRec* b = impl.ColliderOf(objectB, point.m_index1);
            if (a == nullptr || b == nullptr || a == b || !a->enabled || !b->enabled)
                continue;
            const bool trigger = a->trigger || b->trigger;
            // Trigger pairs go by the layer-aware test, solid pairs by the plain `listens` flag;
            // one willing side is enough.
            if (trigger ? !physics_world_contacts::ListensTo(*a, *b) && !physics_world_contacts::ListensTo(*b, *a)
                        : !a->listens && !b->listens)
                continue;
            std::uint64_t key = Impl::PairKey(a->id, b->id);
            if (impl.ignoredPairs.contains(key))
                continue;
            if (impl.contacts.SeenThisStep(key))
                continue;  // one report per pair and step
            const bool begins = impl.contacts.Touch(key, a->id, b->id, trigger).second;
            auto& event = impl.contacts.events.emplace_back();
            event.phase = begins ? ContactPhase::Enter : ContactPhase::Stay;
            event.a = a->id;
            event.b = b->id;
            event.trigger = trigger;
            // Trigger events carry no points, impulse or velocity.
            if (trigger)
                break;
            btVector3 impulse(0.0f, 0.0f, 0.0f);
            // Starts again from the first point to gather all touching ones, up to the event's
            // capacity. Only gathered points add to the impulse: 2 and 3 along the same normal (0,
            // 1, 0) give (0, 5, 0).
            for (int k = 0; k < count && event.pointCount < static_cast<int>(event.points.size()); ++k) {
                const btManifoldPoint& p = manifold->getContactPoint(k);
                if (p.getDistance() > physics_world_contacts::touchDistance)
                    continue;
                event.points[static_cast<std::size_t>(event.pointCount++)] = {
                    FromBt(p.getPositionWorldOnA()), FromBt(-p.m_normalWorldOnB), p.getDistance()};
                impulse += p.m_normalWorldOnB * p.getAppliedImpulse();
            }
            btVector3 velocityA(0.0f, 0.0f, 0.0f), velocityB(0.0f, 0.0f, 0.0f);
            auto velocityOf = [&impl](const btCollisionObject* object, btVector3& velocity) {
                // An object that is not a rigid body keeps the zero velocity set above. For a
                // rigid one, SettleSpeeds has to run before the velocity is read.
                if (const btRigidBody* rigid = btRigidBody::upcast(object)) {
                    impl.world.SettleSpeeds(*static_cast<PhysicsBodyRec*>(rigid->getUserPointer()));
                    velocity = rigid->getLinearVelocity();
                }
            };
            velocityOf(objectA, velocityA);
            velocityOf(objectB, velocityB);
            event.impulse = FromBt(impulse);
            event.relativeVelocity = FromBt(velocityA - velocityB);
            break;
        }
    }

    // Pairs not seen this step have ended. A pair whose collider is gone or disabled ends without a report.
    impl.contacts.EndStep([&impl](const auto& pair) {
        PhysicsColliderRec* a = impl.Find(pair.a);
        PhysicsColliderRec* b = impl.Find(pair.b);
        return a == nullptr || b == nullptr || !a->enabled || !b->enabled;
    });
    // Runs after the manifold loop, so listener code is not called while manifolds are being
    // walked. Colliders are passed as a lookup by id, not as stored pointers.
    impl.contacts.Deliver(_listener, [&impl](ColliderId id) { return impl.Find(id); });
}

}  // namespace Engine
