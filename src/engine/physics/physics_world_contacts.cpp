#include "engine/physics/physics_world.h"

#include "engine/physics/finite_input.h"
#include "engine/physics/physics_world_impl.h"

#include <array>

namespace Engine {

namespace physics_world_contacts {

/// Points closer than this count as touching; Bullet keeps points a little apart for stability.
constexpr float touchDistance = 0.005f;

}  // namespace physics_world_contacts

void PhysicsWorld::Step(float dt)
{
    if (!Detail::AcceptFinite(dt, "time step", "Physics step") || dt <= 0.0f)
        return;
    Impl& impl = *_impl;
    _movedBodies.clear();
    impl.world.stepSimulation(dt, 0);
    ++impl.step;
    for (auto& [id, body] : impl.bodies) {
        if (!body->inWorld || body->settings.kinematic)
            continue;
        if (body->body->isActive())
            _movedBodies.push_back(id);
        impl.PlaceFollowers(*body);
    }

    std::vector<Impl::ContactEvent>& events = impl.events;
    events.clear();
    int manifolds = impl.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = impl.dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        for (int c = 0; c < count; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (point.getDistance() > physics_world_contacts::touchDistance)
                continue;
            PhysicsColliderRec* a = impl.ColliderOf(objectA, point.m_index0);
            PhysicsColliderRec* b = impl.ColliderOf(objectB, point.m_index1);
            if (a == nullptr || b == nullptr || a == b || !a->enabled || !b->enabled)
                continue;
            if (!a->listens && !b->listens)
                continue;
            std::uint64_t key = Impl::PairKey(a->id, b->id);
            if (impl.ignoredPairs.contains(key))
                continue;
            bool trigger = a->trigger || b->trigger;
            auto [it, isNew] = impl.pairs.try_emplace(key);
            Impl::PairState& state = it->second;
            if (state.seenStep == impl.step)
                continue;  // one report per pair and step
            if (isNew) {
                state.a = a->id;
                state.b = b->id;
                state.trigger = trigger;
                impl.pairOrder.push_back(key);
            }
            bool enter = isNew || state.seenStep + 1 != impl.step;
            state.seenStep = impl.step;
            Impl::ContactEvent& event = events.emplace_back();
            event.phase = enter ? ContactPhase::Enter : ContactPhase::Stay;
            event.a = a->id;
            event.b = b->id;
            event.trigger = trigger;
            if (trigger)
                break;
            btVector3 impulse(0.0f, 0.0f, 0.0f);
            for (int k = 0; k < count && event.pointCount < static_cast<int>(event.points.size()); ++k) {
                const btManifoldPoint& p = manifold->getContactPoint(k);
                if (p.getDistance() > physics_world_contacts::touchDistance)
                    continue;
                event.points[static_cast<std::size_t>(event.pointCount++)] = {
                    FromBt(p.getPositionWorldOnA()), FromBt(-p.m_normalWorldOnB), p.getDistance()};
                impulse += p.m_normalWorldOnB * p.getAppliedImpulse();
            }
            btVector3 velocityA(0.0f, 0.0f, 0.0f), velocityB(0.0f, 0.0f, 0.0f);
            if (const btRigidBody* rigid = btRigidBody::upcast(objectA))
                velocityA = rigid->getLinearVelocity();
            if (const btRigidBody* rigid = btRigidBody::upcast(objectB))
                velocityB = rigid->getLinearVelocity();
            event.impulse = FromBt(impulse);
            event.relativeVelocity = FromBt(velocityA - velocityB);
            break;
        }
    }

    // Pairs not seen this step have ended. A pair whose collider is gone or disabled ends without a report.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < impl.pairOrder.size(); ++i) {
        std::uint64_t key = impl.pairOrder[i];
        auto it = impl.pairs.find(key);
        if (it == impl.pairs.end())
            continue;
        Impl::PairState state = it->second;
        if (state.seenStep == impl.step) {
            impl.pairOrder[kept++] = key;
            continue;
        }
        impl.pairs.erase(it);
        PhysicsColliderRec* a = impl.Find(state.a);
        PhysicsColliderRec* b = impl.Find(state.b);
        if (a == nullptr || b == nullptr || !a->enabled || !b->enabled)
            continue;
        Impl::ContactEvent& event = events.emplace_back();
        event.phase = ContactPhase::Exit;
        event.a = state.a;
        event.b = state.b;
        event.trigger = state.trigger;
    }
    impl.pairOrder.resize(kept);

    // Listeners may create and destroy colliders, so each event looks its pair up again.
    if (_listener == nullptr)
        return;
    for (std::size_t i = 0; i < events.size(); ++i) {
        Impl::ContactEvent event = events[i];
        PhysicsColliderRec* a = impl.Find(event.a);
        PhysicsColliderRec* b = impl.Find(event.b);
        if (a == nullptr || b == nullptr)
            continue;
        if (event.trigger)
            _listener->OnTrigger(event.phase, a->id, a->user, b->id, b->user);
        else
            _listener->OnCollision(
                event.phase, a->id, a->user, b->id, b->user,
                std::span<const WorldContactPoint>(event.points.data(), static_cast<std::size_t>(event.pointCount)),
                event.impulse, event.relativeVelocity);
    }
}

}  // namespace Engine
