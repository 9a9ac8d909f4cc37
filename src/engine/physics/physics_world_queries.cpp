#include "engine/physics/physics_world.h"

#include "engine/physics/finite_input.h"
#include "engine/physics/physics_world_impl.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace physics_world_queries {

/// Rays and casts longer than this are cut: Bullet's tree walk loses precision far out.
constexpr float longestQuery = 1.0e6f;

/// Writes hits into a caller's span (capped, keeping the nearest) or a vector (all); one entry per collider.
struct HitSink {
    std::span<WorldHit> span;
    std::vector<WorldHit>* vector = nullptr;
    int count = 0;

    void Add(const WorldHit& hit)
    {
        WorldHit* begin = vector != nullptr ? vector->data() : span.data();
        for (int i = 0; i < count; ++i)
            if (begin[i].collider == hit.collider) {
                if (hit.distance < begin[i].distance)
                    begin[i] = hit;
                return;
            }
        if (vector != nullptr) {
            vector->push_back(hit);
            ++count;
            return;
        }
        if (static_cast<std::size_t>(count) < span.size()) {
            span[static_cast<std::size_t>(count++)] = hit;
            return;
        }
        if (span.empty())
            return;
        std::size_t farthest = 0;
        for (std::size_t i = 1; i < span.size(); ++i)
            if (span[i].distance > span[farthest].distance)
                farthest = i;
        if (hit.distance < span[farthest].distance)
            span[farthest] = hit;
    }
};

struct IdSink {
    std::span<ColliderId> span;
    std::vector<ColliderId>* vector = nullptr;
    int count = 0;

    /// A full span takes nothing more: the rest of a query cannot change what it found.
    bool Full() const { return vector == nullptr && static_cast<std::size_t>(count) >= span.size(); }

    void Add(ColliderId id)
    {
        const ColliderId* begin = vector != nullptr ? vector->data() : span.data();
        for (int i = 0; i < count; ++i)
            if (begin[i] == id)
                return;
        if (vector != nullptr) {
            vector->push_back(id);
            ++count;
        } else if (static_cast<std::size_t>(count) < span.size()) {
            span[static_cast<std::size_t>(count++)] = id;
        }
    }
};

bool AcceptDirection(Vec3 origin, Vec3& direction, float& maxDistance, std::string_view where)
{
    if (!Detail::AcceptFinite(origin, "origin", where) || !Detail::AcceptFinite(direction, "direction", where) ||
        std::isnan(maxDistance)) {
        if (std::isnan(maxDistance))
            Detail::AcceptFinite(maxDistance, "distance", where);
        return false;
    }
    float length = glm::length(direction);
    if (length <= 1e-12f || !(maxDistance > 0.0f))
        return false;  // a zero-length query finds nothing
    direction /= length;
    maxDistance = std::min(maxDistance, longestQuery);
    return true;
}

/// Object-level filter; a body's children are checked one by one as they are hit, so a body passes when one of the
/// children in its shape could.
bool ObjectPasses(const PhysicsWorld::Impl& impl, const btCollisionObject* object, std::uint32_t mask, bool hitTriggers)
{
    if (object->getUserIndex() < 0) {
        const auto* body = static_cast<const PhysicsBodyRec*>(object->getUserPointer());
        return body != nullptr &&
               std::any_of(body->byChild.begin(), body->byChild.end(), [&](const PhysicsColliderRec* child) {
                   return child != nullptr && impl.Accepts(*child, mask, hitTriggers);
               });
    }
    const PhysicsColliderRec* rec = impl.ColliderOf(object, 0);
    return rec != nullptr && impl.Accepts(*rec, mask, hitTriggers);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    std::uint32_t mask;
    bool hitTriggers;
    btVector3 from, to;
    HitSink* sink = nullptr;  ///< Null: nearest only.
    WorldHit nearest;
    float length = 0.0f;

    RayCallback(const PhysicsWorld::Impl& i, std::uint32_t m, bool t, btVector3 a, btVector3 b, float l)
        : impl(i), mask(m), hitTriggers(t), from(a), to(b), length(l)
    {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return ObjectPasses(impl, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const PhysicsColliderRec* rec = impl.ColliderOf(result.m_collisionObject, child);
        if (rec == nullptr || !impl.Accepts(*rec, mask, hitTriggers))
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        WorldHit hit;
        hit.collider = rec->id;
        hit.user = rec->user;
        hit.point = FromBt(from.lerp(to, result.m_hitFraction));
        hit.normal = FromBt(normal.safeNormalize());
        hit.distance = result.m_hitFraction * length;
        m_collisionObject = result.m_collisionObject;
        if (sink != nullptr) {
            sink->Add(hit);
            return m_closestHitFraction;  // keep looking along the whole ray
        }
        nearest = hit;
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    std::uint32_t mask;
    bool hitTriggers;
    ColliderId ignore;
    btVector3 from;
    btVector3 along;
    HitSink* sink = nullptr;
    WorldHit nearest;
    bool found = false;
    float length = 0.0f;

    SweepCallback(const PhysicsWorld::Impl& i, std::uint32_t m, bool t, ColliderId ig, float l)
        : impl(i), mask(m), hitTriggers(t), ignore(ig), length(l)
    {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() >= 0 && static_cast<ColliderId>(object->getUserIndex()) == ignore)
            return false;
        return ObjectPasses(impl, object, mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const PhysicsColliderRec* rec = impl.ColliderOf(result.m_hitCollisionObject, child);
        if (rec == nullptr || rec->id == ignore || !impl.Accepts(*rec, mask, hitTriggers))
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        WorldHit hit;
        hit.collider = rec->id;
        hit.user = rec->user;
        hit.point = FromBt(result.m_hitPointLocal);
        hit.normal = FromBt(normal.safeNormalize());
        hit.distance = result.m_hitFraction * length;
        if (sink != nullptr) {
            sink->Add(hit);
            return m_closestHitFraction;
        }
        if (!found || hit.distance < nearest.distance) {
            nearest = hit;
            found = true;
        }
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }
};

/// A query shape on the stack, so that a cast or overlap allocates nothing.
struct QueryShape {
    btSphereShape sphere{0.5f};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btCapsuleShape capsule{0.5f, 1.0f};
    btConvexShape* shape = nullptr;
    btTransform pose = btTransform::getIdentity();

    bool Make(const PhysicsWorld::CastShape& cast, std::string_view where)
    {
        switch (cast.type) {
            case ShapeType::Sphere:
                if (!Detail::AcceptFinite(cast.center, "centre", where) ||
                    !Detail::AcceptFinite(cast.radius, "radius", where))
                    return false;
                sphere = btSphereShape(std::max(cast.radius, 0.0f));
                shape = &sphere;
                pose.setOrigin(ToBt(cast.center));
                return true;
            case ShapeType::Box:
                if (!Detail::AcceptFinite(cast.center, "centre", where) ||
                    !Detail::AcceptFinite(cast.halfExtents, "size", where) ||
                    !Detail::AcceptFinite(cast.orientation, "orientation", where))
                    return false;
                box = btBoxShape(ToBt(glm::max(glm::abs(cast.halfExtents), Vec3(1e-4f))));
                shape = &box;
                pose = btTransform(ToBt(glm::length(cast.orientation) > 1e-6f ? glm::normalize(cast.orientation)
                                                                              : Quat(1.0f, 0.0f, 0.0f, 0.0f)),
                                   ToBt(cast.center));
                return true;
            case ShapeType::Capsule: {
                if (!Detail::AcceptFinite(cast.pointA, "point", where) ||
                    !Detail::AcceptFinite(cast.pointB, "point", where) ||
                    !Detail::AcceptFinite(cast.radius, "radius", where))
                    return false;
                Vec3 axis = cast.pointB - cast.pointA;
                float length = glm::length(axis);
                capsule = btCapsuleShape(std::max(cast.radius, 1e-4f), length);
                shape = &capsule;
                Quat turn(1.0f, 0.0f, 0.0f, 0.0f);
                if (length > 1e-6f)
                    turn = glm::rotation(Vec3(0.0f, 1.0f, 0.0f), axis / length);
                pose = btTransform(ToBt(turn), ToBt((cast.pointA + cast.pointB) * 0.5f));
                return true;
            }
            default:
                return false;
        }
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& impl;
    const btCollisionObject* self;
    std::uint32_t mask;
    bool hitTriggers;
    ColliderId ignore = 0;
    IdSink* sink = nullptr;
    bool any = false;
    bool solidOnly = false;
    btVector3 push{0.0f, 0.0f, 0.0f};

    OverlapCallback(const PhysicsWorld::Impl& i, const btCollisionObject* s, std::uint32_t m, bool t)
        : impl(i), self(s), mask(m), hitTriggers(t)
    {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self || (any && sink == nullptr && !solidOnly) || (sink != nullptr && sink->Full()))
            return false;
        if (object->getUserIndex() >= 0 && static_cast<ColliderId>(object->getUserIndex()) == ignore)
            return false;
        return ObjectPasses(impl, object, mask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override
    {
        if (point.getDistance() > 0.0f)
            return 0.0f;
        bool selfIsFirst = wrap0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const PhysicsColliderRec* rec = impl.ColliderOf(other, selfIsFirst ? index1 : index0);
        if (rec == nullptr || rec->id == ignore || !impl.Accepts(*rec, mask, hitTriggers))
            return 0.0f;
        any = true;
        if (sink != nullptr)
            sink->Add(rec->id);
        if (solidOnly) {
            // The normal points from the second object to the first; push the query shape out.
            btVector3 out = selfIsFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            btVector3 step = out * -point.getDistance();
            for (int axis = 0; axis < 3; ++axis)
                if (std::abs(step[axis]) > std::abs(push[axis]))
                    push[axis] = step[axis];
        }
        return 0.0f;
    }
};

bool HitTriggers(QueryTriggerInteraction triggers, bool global)
{
    return triggers == QueryTriggerInteraction::Collide || (triggers == QueryTriggerInteraction::UseGlobal && global);
}

}  // namespace physics_world_queries

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, WorldHit& hit, std::uint32_t mask,
                           QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    if (!AcceptDirection(origin, direction, maxDistance, "Raycast"))
        return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayCallback callback(*_impl, mask, HitTriggers(triggers, _queriesHitTriggers), from, to, maxDistance);
    _impl->world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    hit = callback.nearest;
    return true;
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::span<WorldHit> hits,
                             std::uint32_t mask, QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    if (!AcceptDirection(origin, direction, maxDistance, "RaycastAll"))
        return 0;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    HitSink sink{hits};
    RayCallback callback(*_impl, mask, HitTriggers(triggers, _queriesHitTriggers), from, to, maxDistance);
    callback.sink = &sink;
    _impl->world.rayTest(from, to, callback);
    return std::min(sink.count, static_cast<int>(hits.size()));
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<WorldHit>& hits,
                              std::uint32_t mask, QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    hits.clear();
    if (!AcceptDirection(origin, direction, maxDistance, "RaycastAll"))
        return;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    HitSink sink{{}, &hits};
    RayCallback callback(*_impl, mask, HitTriggers(triggers, _queriesHitTriggers), from, to, maxDistance);
    callback.sink = &sink;
    _impl->world.rayTest(from, to, callback);
}

namespace physics_world_queries {

/// Runs one sweep of `cast` with `callback` (already filtered); false when the input was refused or zero.
bool Sweep(const PhysicsWorld::Impl& impl, const PhysicsWorld::CastShape& cast, Vec3 direction, float maxDistance,
           SweepCallback& callback, std::string_view where)
{
    QueryShape query;
    if (!query.Make(cast, where) || !AcceptDirection(Vec3(0.0f), direction, maxDistance, where))
        return false;
    callback.length = maxDistance;
    btTransform from = query.pose, to = query.pose;
    to.setOrigin(from.getOrigin() + ToBt(direction * maxDistance));
    impl.world.convexSweepTest(query.shape, from, to, callback, 0.0f);
    return true;
}

}  // namespace physics_world_queries

bool PhysicsWorld::Cast(const CastShape& shape, Vec3 direction, float maxDistance, WorldHit& hit, std::uint32_t mask,
                        QueryTriggerInteraction triggers, ColliderId ignore) const
{
    using namespace physics_world_queries;
    SweepCallback callback(*_impl, mask, HitTriggers(triggers, _queriesHitTriggers), ignore, maxDistance);
    if (!Sweep(*_impl, shape, direction, maxDistance, callback, "Cast") || !callback.found)
        return false;
    hit = callback.nearest;
    return true;
}

int PhysicsWorld::CastAll(const CastShape& shape, Vec3 direction, float maxDistance, std::span<WorldHit> hits,
                          std::uint32_t mask, QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    HitSink sink{hits};
    SweepCallback callback(*_impl, mask, HitTriggers(triggers, _queriesHitTriggers), 0, maxDistance);
    callback.sink = &sink;
    Sweep(*_impl, shape, direction, maxDistance, callback, "CastAll");
    return std::min(sink.count, static_cast<int>(hits.size()));
}

void PhysicsWorld::CastAll(const CastShape& shape, Vec3 direction, float maxDistance, std::vector<WorldHit>& hits,
                           std::uint32_t mask, QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    hits.clear();
    HitSink sink{{}, &hits};
    SweepCallback callback(*_impl, mask, HitTriggers(triggers, _queriesHitTriggers), 0, maxDistance);
    callback.sink = &sink;
    Sweep(*_impl, shape, direction, maxDistance, callback, "CastAll");
}

namespace physics_world_queries {

btTransform PoseOf(const PhysicsWorld::Impl& impl, const PhysicsColliderRec& rec)
{
    if (rec.object)
        return rec.object->getWorldTransform();
    if (rec.body != nullptr)
        return rec.body->body->getWorldTransform() * rec.local * rec.offset;
    return impl.WorldTransformOf(rec);
}

enum class SphereContact { Apart, Touching, Unknown };

/// The meeting of a sphere with a sphere, box or capsule, judged as the library's contact test judges it (touching
/// at zero distance counts); any other shape is left to the library.
SphereContact SphereMeets(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                          btScalar radius)
{
    const btVector3 local = pose.invXform(centre);
    btVector3 nearest = local;
    btScalar reach = radius;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            nearest.setZero();
            reach += static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case BOX_SHAPE_PROXYTYPE: {
            // As the library's sphere-box test: the box inside the margin, rounded by the margin.
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3 half = box.getHalfExtentsWithoutMargin();
            for (int axis = 0; axis < 3; ++axis)
                nearest[axis] = std::clamp(local[axis], -half[axis], half[axis]);
            reach += box.getMargin();
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            const btScalar halfHeight = capsule.getHalfHeight();
            nearest.setZero();
            nearest[up] = std::clamp(local[up], -halfHeight, halfHeight);
            reach += capsule.getRadius();
            break;
        }
        default:
            return SphereContact::Unknown;
    }
    return (local - nearest).length2() <= reach * reach ? SphereContact::Touching : SphereContact::Apart;
}

/// A sphere query without the library's pair machinery: the broadphase names the objects near the sphere in the
/// order the library's own contact test visits them, and the accepted colliders of each (a body's by child index)
/// are judged as that test judges them. Objects with other shapes (meshes, hulls, terrain) go through its pair test.
struct SphereOverlap : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& impl;
    OverlapCallback& callback;
    btCollisionObject& query;
    btVector3 centre;
    btScalar radius;

    SphereOverlap(const PhysicsWorld::Impl& i, OverlapCallback& c, btCollisionObject& q, btVector3 at, btScalar r)
        : impl(i), callback(c), query(q), centre(at), radius(r)
    {}

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (!callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
            return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() >= 0) {
            const auto* rec = static_cast<const PhysicsColliderRec*>(object->getUserPointer());
            if (rec == nullptr || rec->shape == nullptr)
                return true;
            const SphereContact contact = SphereMeets(*rec->shape, object->getWorldTransform(), centre, radius);
            if (contact == SphereContact::Unknown)
                LibraryTest(*object);
            else if (contact == SphereContact::Touching)
                Found(*rec);
            return true;
        }
        const auto* body = static_cast<const PhysicsBodyRec*>(object->getUserPointer());
        if (body == nullptr)
            return true;
        const auto accepted = [this](const PhysicsColliderRec* child) {
            return child != nullptr && child->shape != nullptr &&
                   impl.Accepts(*child, callback.mask, callback.hitTriggers);
        };
        if (std::any_of(body->byChild.begin(), body->byChild.end(),
                        [&](const PhysicsColliderRec* child) { return accepted(child) && !Tested(*child->shape); })) {
            LibraryTest(*object);
            return true;
        }
        for (const PhysicsColliderRec* child : body->byChild)
            if (accepted(child) &&
                SphereMeets(*child->shape, PoseOf(impl, *child), centre, radius) == SphereContact::Touching)
                Found(*child);
        return true;
    }

    static bool Tested(const btCollisionShape& shape)
    {
        const int type = shape.getShapeType();
        return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    }

    void Found(const PhysicsColliderRec& rec)
    {
        if (rec.id == callback.ignore || !impl.Accepts(rec, callback.mask, callback.hitTriggers))
            return;
        callback.any = true;
        if (callback.sink != nullptr)
            callback.sink->Add(rec.id);
    }

    void LibraryTest(const btCollisionObject& object)
    {
        const_cast<PhysicsDynamicsWorld&>(impl.world)
            .contactPairTest(&query, const_cast<btCollisionObject*>(&object), callback);
    }
};

void RunOverlap(const PhysicsWorld::Impl& impl, const QueryShape& query, OverlapCallback& callback)
{
    btCollisionObject object;
    object.setCollisionShape(query.shape);
    object.setWorldTransform(query.pose);
    callback.self = &object;
    if (query.shape == &query.sphere && !callback.solidOnly) {
        btVector3 low, high;
        query.sphere.getAabb(query.pose, low, high);
        SphereOverlap overlap(impl, callback, object, query.pose.getOrigin(), query.sphere.getRadius());
        const_cast<btDbvtBroadphase&>(impl.broadphase).aabbTest(low, high, overlap);
        return;
    }
    const_cast<PhysicsDynamicsWorld&>(impl.world).contactTest(&object, callback);
}

}  // namespace physics_world_queries

int PhysicsWorld::Overlap(const CastShape& shape, std::span<ColliderId> found, std::uint32_t mask,
                          QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    QueryShape query;
    if (!query.Make(shape, "Overlap"))
        return 0;
    IdSink sink{found};
    OverlapCallback callback(*_impl, nullptr, mask, HitTriggers(triggers, _queriesHitTriggers));
    callback.sink = &sink;
    RunOverlap(*_impl, query, callback);
    return sink.count;
}

void PhysicsWorld::Overlap(const CastShape& shape, std::vector<ColliderId>& found, std::uint32_t mask,
                           QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    found.clear();
    QueryShape query;
    if (!query.Make(shape, "Overlap"))
        return;
    IdSink sink{{}, &found};
    OverlapCallback callback(*_impl, nullptr, mask, HitTriggers(triggers, _queriesHitTriggers));
    callback.sink = &sink;
    RunOverlap(*_impl, query, callback);
}

bool PhysicsWorld::CheckOverlap(const CastShape& shape, std::uint32_t mask, QueryTriggerInteraction triggers,
                                ColliderId ignore) const
{
    using namespace physics_world_queries;
    QueryShape query;
    if (!query.Make(shape, "CheckOverlap"))
        return false;
    OverlapCallback callback(*_impl, nullptr, mask, HitTriggers(triggers, _queriesHitTriggers));
    callback.ignore = ignore;
    RunOverlap(*_impl, query, callback);
    return callback.any;
}

Vec3 PhysicsWorld::CapsulePenetration(const CastShape& capsule, std::uint32_t mask, ColliderId ignore) const
{
    using namespace physics_world_queries;
    QueryShape query;
    if (!query.Make(capsule, "CapsulePenetration"))
        return Vec3(0.0f);
    OverlapCallback callback(*_impl, nullptr, mask, false);
    callback.ignore = ignore;
    callback.solidOnly = true;
    RunOverlap(*_impl, query, callback);
    return FromBt(callback.push);
}

Bounds PhysicsWorld::GetBounds(ColliderId id) const
{
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr)
        return {};
    btTransform pose = rec->body != nullptr && !rec->object
                           ? rec->body->body->getWorldTransform() * rec->local * rec->offset
                           : (rec->object ? rec->object->getWorldTransform() : _impl->WorldTransformOf(*rec));
    btVector3 low, high;
    rec->shape->getAabb(pose, low, high);
    Bounds bounds;
    bounds.SetMinMax(FromBt(low), FromBt(high));
    return bounds;
}

Vec3 PhysicsWorld::ClosestPoint(ColliderId id, Vec3 point) const
{
    using namespace physics_world_queries;
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || !Detail::AcceptFinite(point, "point", "ClosestPoint"))
        return point;
    btTransform pose = PoseOf(*_impl, *rec);
    btVector3 local = pose.invXform(ToBt(point));
    btVector3 nearest = local;
    switch (rec->shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            auto& box = static_cast<btBoxShape&>(*rec->shape);
            btVector3 half = box.getHalfExtentsWithMargin();
            for (int axis = 0; axis < 3; ++axis)
                nearest[axis] = std::clamp(local[axis], -half[axis], half[axis]);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float radius = static_cast<btSphereShape&>(*rec->shape).getRadius();
            if (local.length() > radius)
                nearest = local.normalized() * radius;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<btCapsuleShape&>(*rec->shape);
            int axis = capsule.getUpAxis();
            btVector3 onAxis(0.0f, 0.0f, 0.0f);
            onAxis[axis] = std::clamp(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            btVector3 away = local - onAxis;
            if (away.length() > capsule.getRadius())
                nearest = onAxis + away.normalized() * capsule.getRadius();
            break;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            btSphereShape dot(0.0f);
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver depth;
            btGjkPairDetector detector(static_cast<btConvexShape*>(rec->shape.get()), &dot, &simplex, &depth);
            btGjkPairDetector::ClosestPointInput input;
            input.m_transformA = btTransform::getIdentity();
            input.m_transformB = btTransform(btQuaternion::getIdentity(), local);
            btPointCollector output;
            detector.getClosestPoints(input, output, nullptr);
            if (output.m_hasResult && output.m_distance > 0.0f)
                nearest = output.m_pointInWorld + output.m_normalOnBInWorld * output.m_distance;
            break;
        }
        default:
            // Concave shapes have no inside; the nearest point of their box stands in.
            return GetBounds(id).ClosestPoint(point);
    }
    return FromBt(pose(nearest));
}

bool PhysicsWorld::RaycastCollider(ColliderId id, Vec3 origin, Vec3 direction, float maxDistance, WorldHit& hit) const
{
    using namespace physics_world_queries;
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || !AcceptDirection(origin, direction, maxDistance, "Collider.Raycast"))
        return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    const btCollisionObject* object = rec->object ? rec->object.get() : rec->body->body.get();
    btCollisionWorld::rayTestSingle(
        btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
        const_cast<btCollisionObject*>(object), rec->shape.get(), PoseOf(*_impl, *rec), callback);
    if (!callback.hasHit())
        return false;
    hit.collider = id;
    hit.user = rec->user;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.safeNormalize());
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

}  // namespace Engine
