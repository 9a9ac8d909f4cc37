#include "engine/physics/physics_world_impl.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

namespace Engine {

namespace physics_world_sweep {

/// The nearest solid that a body's swept sphere meets while moving towards it, among those the body collides with
/// and does not touch yet.
struct SweepResult final : btCollisionWorld::ClosestConvexResultCallback {
    SweepResult(btRigidBody& body, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs,
                const btOverlapFilterCallback& filter)
        : ClosestConvexResultCallback(from, to), me(body), pairCache(pairs), pairFilter(filter)
    {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btBroadphaseProxy* mine = me.getBroadphaseHandle();
        if (other == &me || mine == nullptr || !other->hasContactResponse() ||
            !ClosestConvexResultCallback::needsCollision(proxy) || !pairFilter.needBroadphaseCollision(mine, proxy) ||
            !me.checkCollideWith(other))
            return false;
        // What it touches already is left to the contacts, so that it can slide along it or leave it.
        if (btBroadphasePair* pair = pairCache.findPair(mine, proxy); pair != nullptr && pair->m_algorithm != nullptr) {
            btManifoldArray manifolds;
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                if (manifolds[i]->getNumContacts() > 0)
                    return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f)
            return 1.0f;  // moving along or away from it
        childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    btRigidBody& me;
    btOverlappingPairCache& pairCache;
    const btOverlapFilterCallback& pairFilter;
    int childIndex = 0;
};

/// The centre of the body's shapes, in its own space: where its swept sphere sits.
btVector3 LocalCentre(const btRigidBody& body)
{
    btVector3 low, high;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    return (low + high) * 0.5f;
}

/// A hit this early in a step's sweep is a surface the body already touches.
constexpr btScalar touchingFraction = 1e-3f;

}  // namespace physics_world_sweep

void PhysicsWorld::Impl::SetSweep(PhysicsBodyRec& body)
{
    float radius = 0.0f;
    if (!body.settings.kinematic && body.compound->getNumChildShapes() > 0) {
        btVector3 low, high;
        body.compound->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        radius = std::min({half.x(), half.y(), half.z()});
    }
    // Moving less than its inner radius in a step, a body cannot pass a surface between two steps unseen.
    body.body->setCcdSweptSphereRadius(radius);
    body.body->setCcdMotionThreshold(radius);
}

bool PhysicsDynamicsWorld::UpdateBounds(btCollisionObject& object)
{
    const auto& broadphase = static_cast<const PhysicsBroadphase&>(*getBroadphase());
    const std::uint64_t before = broadphase.boundsSet;
    updateSingleAabb(&object);
    if (broadphase.boundsSet != before)
        return true;
    _strayBounds = true;
    return false;
}

void PhysicsDynamicsWorld::PlaceBounds(btCollisionObject& object)
{
    const int set = object.getUserIndex2();
    if (UpdateBounds(object)) {
        object.setUserIndex2(_boundsStep);
        return;
    }
    // Bounds the library leaves as they were are not set: each later step tries them again, as its walk does.
    object.setUserIndex2(-1);
    if (_stagesHeld && set >= 0 && set != _boundsStep) {
        // Not placed since the last step, the library's walk would have left it in the stage that goes to the
        // resting tree next, where it stays. The stages hold the others apart from that walk's.
        if (auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle()))
            static_cast<PhysicsBroadphase&>(*getBroadphase()).KeepForResting(*proxy);
    }
}

void PhysicsDynamicsWorld::UpdateAabb(btCollisionObject& object, PhysicsBroadphase& broadphase)
{
    if (!object.isStaticOrKinematicObject()) {
        if (m_forceUpdateAllAabbs || object.isActive())
            UpdateBounds(object);
        return;
    }
    const int set = object.getUserIndex2();
    if (set == _boundsStep || !(m_forceUpdateAllAabbs || object.isActive()))
        return;
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (set < 0 || proxy == nullptr || proxy->stage == btDbvtBroadphase::STAGECOUNT ||
        object.getActivationState() == DISABLE_SIMULATION) {
        object.setUserIndex2(UpdateBounds(object) ? _boundsStep : -1);
        return;
    }
    ++broadphase.m_updates_call;
    broadphase.KeepCurrent(*proxy);
}

void PhysicsDynamicsWorld::updateAabbs()
{
    auto& broadphase = static_cast<PhysicsBroadphase&>(*getBroadphase());
    if (walkEveryObject || _strayBounds || !m_forceUpdateAllAabbs) {
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            UpdateAabb(*m_collisionObjects[i], broadphase);
        _fresh.clear();
        _stagesHeld = false;
        ++_boundsStep;
        return;
    }
    // Each update of a tree box changes the tree, so they come in the world's order, as in the library's walk.
    _visiting.assign(_simulated.begin(), _simulated.end());
    _visiting.insert(_visiting.end(), _fresh.begin(), _fresh.end());
    _fresh.clear();
    std::sort(_visiting.begin(), _visiting.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    _visiting.erase(std::unique(_visiting.begin(), _visiting.end()), _visiting.end());
    for (btCollisionObject* object : _visiting)
        UpdateAabb(*object, broadphase);
    if (_strayBounds) {
        // Such an object, just added (or made again) or simulated, is left where the library's walk leaves it, and
        // every other object is kept in the current stage now, as that walk would have kept it.
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (m_collisionObjects[i]->isStaticOrKinematicObject())
                UpdateAabb(*m_collisionObjects[i], broadphase);
    } else {
        broadphase.HoldStages();
    }
    _stagesHeld = !_strayBounds;
    ++_boundsStep;
}

void PhysicsDynamicsWorld::PlaceBodyBounds(PhysicsBodyRec& rec)
{
    btRigidBody& body = *rec.body;
    // As the compound's bounds, widened by the contact threshold as the library's update of one object widens them.
    const btTransform& pose = body.getWorldTransform();
    const btMatrix3x3 turned = pose.getBasis().absolute();
    const btVector3 centre = pose(rec.boxCentre);
    const btVector3 extent = rec.boxHalf.dot3(turned[0], turned[1], turned[2]);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 low = centre - extent;
    btVector3 high = centre + extent;
    low -= threshold;
    high += threshold;
    if (body.getBroadphaseHandle() == nullptr || !((high - low).length2() < btScalar(1e12))) {
        PlaceBounds(body);  // the library's own handling of bounds too large to be right
        return;
    }
    static_cast<PhysicsBroadphase*>(getBroadphase())->setAabb(body.getBroadphaseHandle(), low, high, m_dispatcher1);
    body.setUserIndex2(_boundsStep);
}

void PhysicsDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask)
{
    // Added with its shape's bounds alone: the next step sets them with the contact margin. (An object's kind is
    // set before it joins, and stays while it is in the world.)
    object->setUserIndex2(-1);
    (object->isStaticOrKinematicObject() ? _fresh : _simulated).push_back(object);
    if (object->isStaticOrKinematicObject())
        _islandsJoined.push_back(object);
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void PhysicsDynamicsWorld::removeCollisionObject(btCollisionObject* object)
{
    std::erase(_islandsJoined, object);
    if (btRigidBody::upcast(object) == nullptr) {
        std::erase(_fresh, object);
        std::erase(_simulated, object);
    }
    btDiscreteDynamicsWorld::removeCollisionObject(object);  // a body goes through removeRigidBody
}

void PhysicsDynamicsWorld::removeRigidBody(btRigidBody* body)
{
    std::erase(_islandsJoined, body);
    std::erase(_fresh, body);
    std::erase(_simulated, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void PhysicsDynamicsWorld::refreshBroadphaseProxy(btCollisionObject* object)
{
    _islandsSettled = false;
    object->setUserIndex2(-1);
    if (object->isStaticOrKinematicObject())
        _fresh.push_back(object);
    btDiscreteDynamicsWorld::refreshBroadphaseProxy(object);
}

void PhysicsDynamicsWorld::OweSpeeds(PhysicsBodyRec& body)
{
    if (!body.listedKinematic || body.speedsDue)
        return;
    body.speedsDue = true;
    _speedsDue.push_back(&body);
}

void PhysicsDynamicsWorld::DropSpeeds(PhysicsBodyRec& body)
{
    // Off the list of kinematic bodies, no step after this one finds it standing.
    if (body.movedInStep != 0 && body.movedInStep < _speedSteps)
        SettleStanding(body, body.speedsStep);
    body.movedInStep = 0;
    if (!body.speedsDue)
        return;
    body.speedsDue = false;
    std::erase(_speedsDue, &body);
}

void PhysicsDynamicsWorld::calculateSimulationIslands()
{
    const bool onlyStaticAndKinematic =
        _simulated.empty() && m_constraints.size() == 0 && m_predictiveManifolds.size() == 0;
    if (onlyStaticAndKinematic && _islandsSettled && !walkEveryObject) {
        for (btCollisionObject* object : _islandsJoined) {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
            object->setHitFraction(1.0f);
        }
        _islandsJoined.clear();
        return;
    }
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    _islandsJoined.clear();
    _islandsSettled = onlyStaticAndKinematic && getSimulationIslandManager()->getUnionFind().getNumElements() == 0;
}

void PhysicsDynamicsWorld::SettleStanding(PhysicsBodyRec& rec, btScalar length)
{
    rec.movedInStep = 0;
    rec.speedsFrom = rec.body->getInterpolationWorldTransform();
    rec.speedsStep = length;
    rec.speedsOwed = true;
    rec.body->setUserIndex3(1);
}

bool PhysicsDynamicsWorld::SaveSpeeds(PhysicsBodyRec& rec, btScalar timeStep) const
{
    btRigidBody* body = rec.body.get();
    // A step between the one that moved it and this one found it standing.
    if (rec.movedInStep != 0 && rec.movedInStep + 1 < _speedSteps)
        SettleStanding(rec, rec.speedsStep);
    rec.movedInStep = 0;
    if (!body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
        return false;
    // Index 3 is 1 when the last speeds were worked out for a body standing where it stood before.
    const bool still = body->getWorldTransform() == body->getInterpolationWorldTransform();
    if (still && body->getUserIndex3() == 1)
        return true;
    bool settled = still;
    if ((body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) {
        rec.speedsFrom = body->getInterpolationWorldTransform();
        rec.speedsStep = timeStep;
        rec.speedsOwed = true;
        body->setInterpolationWorldTransform(body->getWorldTransform());
        if (!still) {
            rec.movedInStep = _speedSteps;
            settled = true;
        }
    } else {
        body->saveKinematicState(timeStep);
    }
    body->setUserIndex3(still ? 1 : 0);
    return settled;
}

void PhysicsDynamicsWorld::saveKinematicState(btScalar timeStep)
{
    if (timeStep == btScalar(0.0f))
        return;
    ++_speedSteps;
    if (timeStep != _lastStepLength && _speedSteps > 1) {
        // Those that moved in the last step and were not placed since stand over this one, of its own length.
        for (PhysicsBodyRec* rec : impl->kinematicBodies)
            if (rec->movedInStep + 1 == _speedSteps && !rec->speedsDue)
                SettleStanding(*rec, timeStep);
    }
    _lastStepLength = timeStep;
    // The library walks every object in the world for them. A kinematic body off the list of those due stands still
    // with the speeds of standing still, which the library's walk would work out the same again. The records and
    // bodies lie apart in memory: those a few entries ahead are fetched while these are worked on.
    const auto walk = [this, timeStep](const std::vector<PhysicsBodyRec*>& bodies, const auto& settled) {
        constexpr std::size_t recordsAhead = 8, bodiesAhead = 4;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (i + recordsAhead < bodies.size())
                __builtin_prefetch(bodies[i + recordsAhead]);
            if (i + bodiesAhead < bodies.size()) {
                const char* ahead = reinterpret_cast<const char*>(bodies[i + bodiesAhead]->body.get());
                for (std::size_t line = 0; line < sizeof(btCollisionObject); line += 64)
                    __builtin_prefetch(ahead + line);
            }
            settled(*bodies[i], SaveSpeeds(*bodies[i], timeStep));
        }
    };
    // A body stays due while it moved in this step (the next works out its stop) or was passed over.
    std::size_t kept = 0;
    const auto keep = [&](PhysicsBodyRec& rec, bool settled) {
        if (!rec.speedsDue)
            return;
        rec.speedsDue = !settled;
        if (!settled)
            _speedsDue[kept++] = &rec;
    };
    if (!walkEveryObject) {
        walk(_speedsDue, keep);
    } else {
        walk(impl->kinematicBodies, [](PhysicsBodyRec&, bool) {});
        for (std::size_t i = 0, due = _speedsDue.size(); i < due; ++i) {
            const btRigidBody& body = *_speedsDue[i]->body;
            keep(*_speedsDue[i], body.isKinematicObject() && body.getActivationState() != ISLAND_SLEEPING &&
                                     body.getUserIndex3() == 1 &&
                                     body.getWorldTransform() == body.getInterpolationWorldTransform());
        }
    }
    _speedsDue.resize(kept);
}

void PhysicsDynamicsWorld::SettleSpeeds(PhysicsBodyRec& rec) const
{
    if (rec.movedInStep != 0 && rec.movedInStep < _speedSteps)
        SettleStanding(rec, rec.speedsStep);
    if (!rec.speedsOwed)
        return;
    rec.speedsOwed = false;
    btRigidBody& body = *rec.body;
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(rec.speedsFrom, body.getInterpolationWorldTransform(), rec.speedsStep, linear,
                                       angular);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    body.setInterpolationLinearVelocity(linear);
    body.setInterpolationAngularVelocity(angular);
}

void PhysicsDynamicsWorld::integrateTransforms(btScalar timeStep)
{
    meetings.clear();
    _unswept.resize(0);
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        bool stopped = false;
        if (body->isActive() && !body->isStaticOrKinematicObject() && body->getCcdSquareMotionThreshold() > 0.0f) {
            body->predictIntegratedTransform(timeStep, predicted);
            const btScalar motion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
            if (motion > body->getCcdSquareMotionThreshold())
                stopped = Sweep(*body, predicted, timeStep);
        }
        if (!stopped)
            _unswept.push_back(body);
    }
    if (_unswept.size() > 0)
        integrateTransformsInternal(&_unswept[0], _unswept.size(), timeStep);
}

bool PhysicsDynamicsWorld::Sweep(btRigidBody& body, const btTransform& predicted, btScalar timeStep)
{
    auto* rec = static_cast<PhysicsBodyRec*>(body.getUserPointer());
    if (rec == nullptr || rec->byChild.empty())
        return false;
    const bool ofTriggers = (body.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    auto listener = std::find_if(rec->byChild.begin(), rec->byChild.end(),
                                 [](const PhysicsColliderRec* child) { return child->listensToTriggers; });
    if (ofTriggers && listener == rec->byChild.end())
        return false;  // nobody to tell: it passes as triggers do

    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 centre = basis * physics_world_sweep::LocalCentre(body);
    const btTransform from(basis, body.getWorldTransform().getOrigin() + centre);
    const btTransform to(basis, predicted.getOrigin() + centre);
    btSphereShape sphere(body.getCcdSweptSphereRadius());
    physics_world_sweep::SweepResult result(body, from.getOrigin(), to.getOrigin(), *getPairCache(), impl->filter);
    result.m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
    result.m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
    convexSweepTest(&sphere, from, to, result);
    if (!result.hasHit() || result.m_closestHitFraction >= 1.0f)
        return false;
    if (!ofTriggers && result.m_closestHitFraction <= physics_world_sweep::touchingFraction) {
        // It rests on that surface a hair above the reach of a contact: stopped there each step it would hang in the
        // air while its speed grows. Settling by less than its radius, it moves on and the contact takes over.
        const btVector3 normal = result.m_hitNormalWorld.safeNormalize();
        const btScalar into = -(to.getOrigin() - from.getOrigin()).dot(normal);
        if (into < body.getCcdSweptSphereRadius() * 0.5f)
            return false;
    }

    btTransform stoppedAt;
    body.setHitFraction(result.m_closestHitFraction);
    body.predictIntegratedTransform(timeStep * result.m_closestHitFraction, stoppedAt);
    body.proceedToTransform(stoppedAt);
    if (ofTriggers)
        if (const PhysicsColliderRec* other = impl->ColliderOf(result.m_hitCollisionObject, result.childIndex))
            meetings.push_back({(*listener)->id, other->id});
    return true;
}

}  // namespace Engine
