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
    /// With a span: beside each id, its collider's user (as PhysicsWorld::User gives it), when given room for them.
    void** users = nullptr;

    /// A full span takes nothing more: the rest of a query cannot change what it found.
    bool Full() const { return vector == nullptr && static_cast<std::size_t>(count) >= span.size(); }

    void Add(const PhysicsColliderRec& rec)
    {
        const ColliderId id = rec.id;
        const ColliderId* begin = vector != nullptr ? vector->data() : span.data();
        for (int i = 0; i < count; ++i)
            if (begin[i] == id)
                return;
        if (vector != nullptr) {
            vector->push_back(id);
            ++count;
        } else if (static_cast<std::size_t>(count) < span.size()) {
            if (users != nullptr)
                users[count] = rec.user;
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
    // An object makes no contact response exactly when all it holds are triggers (a body's compound is either all
    // solids or all triggers), so a query that passes triggers over need not read the colliders behind it: the
    // characters' trigger hit boxes lie within reach of every move of their own capsules.
    if (!hitTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
        return false;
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

/// A query shape on the stack, so that a cast or overlap allocates nothing; only the shape asked for is made.
struct QueryShape {
    enum class Kind { None, Sphere, Box, Capsule };
    union {
        btSphereShape sphere;
        btBoxShape box;
        btCapsuleShape capsule;
    };
    Kind kind = Kind::None;
    btConvexShape* shape = nullptr;
    btTransform pose = btTransform::getIdentity();

    QueryShape() {}
    QueryShape(const QueryShape&) = delete;
    QueryShape& operator=(const QueryShape&) = delete;
    ~QueryShape()
    {
        if (shape != nullptr)
            shape->~btConvexShape();
    }

    bool Make(const PhysicsWorld::CastShape& cast, std::string_view where)
    {
        if (shape != nullptr) {
            shape->~btConvexShape();
            shape = nullptr;
            kind = Kind::None;
        }
        switch (cast.type) {
            case ShapeType::Sphere:
                if (!Detail::AcceptFinite(cast.center, "centre", where) ||
                    !Detail::AcceptFinite(cast.radius, "radius", where))
                    return false;
                shape = ::new (&sphere) btSphereShape(std::max(cast.radius, 0.0f));
                kind = Kind::Sphere;
                pose.setOrigin(ToBt(cast.center));
                return true;
            case ShapeType::Box:
                if (!Detail::AcceptFinite(cast.center, "centre", where) ||
                    !Detail::AcceptFinite(cast.halfExtents, "size", where) ||
                    !Detail::AcceptFinite(cast.orientation, "orientation", where))
                    return false;
                shape = ::new (&box) btBoxShape(ToBt(glm::max(glm::abs(cast.halfExtents), Vec3(1e-4f))));
                kind = Kind::Box;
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
                shape = ::new (&capsule) btCapsuleShape(std::max(cast.radius, 1e-4f), length);
                kind = Kind::Capsule;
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
    /// Set where the library's own test may not run (queries from several threads at once): a candidate that needs
    /// it sets `refused` and ends the query instead.
    bool refuseLibrary = false;
    bool refused = false;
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
            sink->Add(*rec);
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

/// Farther apart than this, a query and a shape are left out of the library's narrow phase: its sweeps report a hit
/// only within a millimetre and its contacts only at no distance, so nothing it would find is lost.
constexpr btScalar clearGap = 0.005f;

/// The space a query shape covers over its move: a box around it at the start and the end, and for a capsule standing
/// upright (or a sphere) its core segment's ground track and height range, which holds the swept core exactly when
/// it moves straight across or straight up or down, and contains it otherwise.
struct QueryReach {
    btVector3 low, high;
    bool upright = false;
    btVector3 lowest;                       ///< The core's lower end at the start.
    btScalar trackX = 0.0f, trackZ = 0.0f;  ///< The core's ground position at the start.
    btScalar moveX = 0.0f, moveZ = 0.0f;
    btScalar bottom = 0.0f, top = 0.0f;
    btScalar radius = 0.0f;

    QueryReach(const QueryShape& query, const btVector3& move)
    {
        const btTransform& pose = query.pose;
        btVector3 a = pose.getOrigin(), b = a;
        if (query.kind == QueryShape::Kind::Capsule) {
            btVector3 half(0.0f, 0.0f, 0.0f);
            half[query.capsule.getUpAxis()] = query.capsule.getHalfHeight();
            a = pose(-half);
            b = pose(half);
            radius = query.capsule.getRadius();
            upright = a.x() == b.x() && a.z() == b.z();
        } else if (query.kind == QueryShape::Kind::Sphere) {
            radius = query.sphere.getRadius();
            upright = true;
        }
        btVector3 extent(radius, radius, radius);
        if (query.kind == QueryShape::Kind::Box) {
            const btMatrix3x3 turn = pose.getBasis().absolute();
            extent = turn * query.box.getHalfExtentsWithMargin();
        }
        low = a;
        low.setMin(b);
        high = a;
        high.setMax(b);
        low -= extent;
        high += extent;
        btVector3 lowEnd = low + move, highEnd = high + move;
        low.setMin(lowEnd);
        high.setMax(highEnd);
        lowest = a.y() <= b.y() ? a : b;
        trackX = a.x();
        trackZ = a.z();
        moveX = move.x();
        moveZ = move.z();
        bottom = std::min(a.y(), b.y()) + std::min(move.y(), btScalar(0.0f));
        top = std::max(a.y(), b.y()) + std::max(move.y(), btScalar(0.0f));
    }

    /// Distance from an upright segment (at ground point x, z, from y0 up to y1) to the query's core; upright only.
    btScalar CoreDistance(btScalar x, btScalar z, btScalar y0, btScalar y1) const
    {
        const btScalar length2 = moveX * moveX + moveZ * moveZ;
        btScalar along = 0.0f;
        if (length2 > 0.0f)
            along = std::clamp(((x - trackX) * moveX + (z - trackZ) * moveZ) / length2, btScalar(0.0f), btScalar(1.0f));
        const btScalar dx = x - (trackX + moveX * along), dz = z - (trackZ + moveZ * along);
        const btScalar dy = std::max({y0 - top, bottom - y1, btScalar(0.0f)});
        return std::sqrt(dx * dx + dz * dz + dy * dy);
    }

    /// Whether the query surely stays clear of a sphere, box or capsule by the gap; false for any other shape.
    bool Clear(const btCollisionShape& shape, const btTransform& pose) const
    {
        switch (shape.getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                const btVector3& centre = pose.getOrigin();
                const btScalar reach = static_cast<const btSphereShape&>(shape).getRadius() + clearGap;
                btVector3 nearest = centre;
                nearest.setMax(low);
                nearest.setMin(high);
                if ((centre - nearest).length2() > reach * reach)
                    return true;
                return upright && CoreDistance(centre.x(), centre.z(), centre.y(), centre.y()) > reach + radius;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& capsule = static_cast<const btCapsuleShape&>(shape);
                btVector3 half(0.0f, 0.0f, 0.0f);
                half[capsule.getUpAxis()] = capsule.getHalfHeight();
                const btVector3 a = pose(-half), b = pose(half);
                const btScalar reach = capsule.getRadius() + clearGap;
                btVector3 otherLow = a, otherHigh = a;
                otherLow.setMin(b);
                otherHigh.setMax(b);
                for (int axis = 0; axis < 3; ++axis)
                    if (otherLow[axis] - reach > high[axis] || otherHigh[axis] + reach < low[axis])
                        return true;
                return upright && a.x() == b.x() && a.z() == b.z() &&
                       CoreDistance(a.x(), a.z(), otherLow.y(), otherHigh.y()) > reach + radius;
            }
            case BOX_SHAPE_PROXYTYPE: {
                // The query's box against the collider's (the library's box lies within its full extents), on the
                // axes of both: apart on one axis, apart.
                const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                const btMatrix3x3& turn = pose.getBasis();
                const btMatrix3x3 size = turn.absolute();
                const btVector3 extent = (high - low) * 0.5f + btVector3(clearGap, clearGap, clearGap);
                const btVector3 apart = pose.getOrigin() - (low + high) * 0.5f;
                for (int axis = 0; axis < 3; ++axis)
                    if (std::abs(apart[axis]) > extent[axis] + size[axis].dot(half))
                        return true;
                const btVector3 offset(turn.tdotx(apart), turn.tdoty(apart), turn.tdotz(apart));
                const btVector3 spread(size.tdotx(extent), size.tdoty(extent), size.tdotz(extent));
                for (int axis = 0; axis < 3; ++axis)
                    if (std::abs(offset[axis]) > half[axis] + spread[axis])
                        return true;
                return false;
            }
            default:
                return false;
        }
    }
};

/// Whether the library's narrow phase could find anything of `object` that the query accepts. A body is passed over
/// only when every child the query would accept is a sphere, box or capsule clear of it.
template <typename Callback>
bool MayMeet(const PhysicsWorld::Impl& impl, const btCollisionObject& object, const QueryReach& reach,
             const Callback& callback)
{
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape == nullptr)
        return true;
    if (!shape->isCompound())
        return !reach.Clear(*shape, object.getWorldTransform());
    const auto* body =
        object.getUserIndex() < 0 ? static_cast<const PhysicsBodyRec*>(object.getUserPointer()) : nullptr;
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    if (body == nullptr || body->byChild.size() != static_cast<std::size_t>(compound.getNumChildShapes()))
        return true;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const PhysicsColliderRec* child = body->byChild[static_cast<std::size_t>(i)];
        if (child == nullptr || child->id == callback.ignore ||
            !impl.Accepts(*child, callback.mask, callback.hitTriggers))
            continue;  // whatever the library finds of it is refused
        if (!reach.Clear(*compound.getChildShape(i), object.getWorldTransform() * compound.getChildTransform(i)))
            return true;
    }
    return false;
}

/// The library's convex sweep, visiting the broadphase's objects in the same order, with the objects the cast
/// cannot reach left out of its narrow phase.
struct SweepWalk : btBroadphaseRayCallback {
    const PhysicsWorld::Impl& impl;
    SweepCallback& callback;
    const btConvexShape& shape;
    btTransform from, to;
    btVector3 castLow, castHigh;  ///< The cast shape's box about its origin, as the walk widens the ray by it.
    QueryReach reach;

    SweepWalk(const PhysicsWorld::Impl& i, SweepCallback& c, const QueryShape& query, const btTransform& a,
              const btTransform& b, const btVector3& low, const btVector3& high)
        : impl(i),
          callback(c),
          shape(*query.shape),
          from(a),
          to(b),
          castLow(low),
          castHigh(high),
          reach(query, b.getOrigin() - a.getOrigin())
    {
        // As the library's sweep sets up its walk of the tree.
        const btVector3 move = to.getOrigin() - from.getOrigin();
        const btVector3 direction = move.fuzzyZero() ? btVector3(0.0f, 0.0f, 0.0f) : move.normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == btScalar(0.0f) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0f) / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = direction.dot(move);
    }

    /// An upright capsule or a sphere moving straight down onto the level top of a box, clear of it and over the flat
    /// part of that top, first touches it with its lowest point: the library's answer (to a micrometre) is worked out
    /// here, and reported as the library reports it. False when that is not the case, for the library to judge.
    bool LandsOnTop(const btCollisionObject& object) const
    {
        const btCollisionShape& shape = *object.getCollisionShape();
        const btVector3 move = to.getOrigin() - from.getOrigin();
        if (!reach.upright || shape.getShapeType() != BOX_SHAPE_PROXYTYPE || move.x() != 0.0f || move.z() != 0.0f ||
            !(move.y() < 0.0f))
            return false;
        const btTransform& pose = object.getWorldTransform();
        const btMatrix3x3& turn = pose.getBasis();
        if (turn[0][1] != 0.0f || turn[1][1] != 1.0f || turn[2][1] != 0.0f)
            return false;  // its top is not level
        const auto& box = static_cast<const btBoxShape&>(shape);
        const btVector3 flat = box.getHalfExtentsWithoutMargin();
        const btVector3 local = pose.invXform(reach.lowest);
        if (std::abs(local.x()) >= flat.x() || std::abs(local.z()) >= flat.z())
            return false;  // over the rounded rim
        const btScalar top = pose.getOrigin().y() + box.getHalfExtentsWithMargin().y();
        const btScalar gap = reach.lowest.y() - reach.radius - top;
        if (gap < clearGap)
            return false;  // touching it or inside
        const btScalar fraction = gap / -move.y();
        if (fraction >= 1.0f || fraction >= callback.m_closestHitFraction)
            return true;  // beyond the sweep, or beyond what it met already
        btCollisionWorld::LocalConvexResult result(&object, nullptr, btVector3(0.0f, 1.0f, 0.0f),
                                                   btVector3(reach.lowest.x(), top, reach.lowest.z()), fraction);
        callback.addSingleResult(result, true);
        return true;
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (callback.m_closestHitFraction == btScalar(0.0f))
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (Wants(*object))
            Test(*object);
        return true;
    }

    /// Whether the library's walk of the tree reaches this leaf: the test it makes of every node on the way.
    bool Visits(const btDbvtNode& leaf) const
    {
        const btVector3 bounds[2] = {leaf.volume.Mins() - castHigh, leaf.volume.Maxs() - castLow};
        btScalar nearest = 1.0f;
        return btRayAabb2(from.getOrigin(), m_rayDirectionInverse, m_signs, bounds, nearest, 0.0f, m_lambda_max);
    }

    bool Wants(btCollisionObject& object) const
    {
        return callback.needsCollision(object.getBroadphaseHandle()) && MayMeet(impl, object, reach, callback);
    }

    void Test(btCollisionObject& object)
    {
        if (!LandsOnTop(object))
            btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                                object.getWorldTransform(), callback, 0.0f);
    }
};

/// The library's contact test of a query object, visiting the same objects in the same order, with those clear of
/// the query left out of its narrow phase.
struct ContactWalk : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& impl;
    OverlapCallback& callback;
    btCollisionObject& query;
    QueryReach reach;

    btDbvtVolume box;

    ContactWalk(const PhysicsWorld::Impl& i, OverlapCallback& c, btCollisionObject& q, const QueryShape& shape,
                const btVector3& low, const btVector3& high)
        : impl(i),
          callback(c),
          query(q),
          reach(shape, btVector3(0.0f, 0.0f, 0.0f)),
          box(btDbvtVolume::FromMM(low, high))
    {}

    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (Wants(*object))
            Test(*object);
        return true;
    }

    /// Whether the library's walk of the tree reaches this leaf: the test it makes of every node on the way.
    bool Visits(const btDbvtNode& leaf) const { return Intersect(leaf.volume, box); }

    bool Wants(btCollisionObject& object) const
    {
        return &object != &query && callback.needsCollision(object.getBroadphaseHandle()) &&
               MayMeet(impl, object, reach, callback);
    }

    void Test(btCollisionObject& object)
    {
        const_cast<PhysicsDynamicsWorld&>(impl.world).contactPairTest(&query, &object, callback);
    }
};

/// A query whose box lies within the gathered box of `nearby`, answered from the objects gathered there. The objects
/// it looks at are those the library's walk would visit (their leaves' boxes tested as the walk tests them), and all
/// such lie in the gathered box; those it passes over the library would pass over too or find nothing of. Each of
/// them goes through the walk's own step, in the order the library's walk would reach it: the gathering walked the
/// same trees depth first in the same order of children, and a smaller box only leaves parts of them out, so what
/// depends on the order (the first of two hits at one distance, a full buffer) comes out the same. False: the
/// library is to walk its tree.
template <typename Walk>
bool FromNearby(const PhysicsWorld::Nearby* nearby, const btVector3& low, const btVector3& high, Walk& walk)
{
    // With room to spare, for the rounding of the walk's own tests.
    constexpr btScalar room = 0.01f;
    if (nearby == nullptr || low.x() - room < nearby->low.x || low.y() - room < nearby->low.y ||
        low.z() - room < nearby->low.z || high.x() + room > nearby->high.x || high.y() + room > nearby->high.y ||
        high.z() + room > nearby->high.z)
        return false;
    for (const void* entry : nearby->objects) {
        auto* proxy = static_cast<btDbvtProxy*>(const_cast<void*>(entry));
        if (proxy->leaf != nullptr && walk.Visits(*proxy->leaf))
            walk.process(proxy);
    }
    return true;
}

/// Runs one sweep of `cast` with `callback` (already filtered); false when the input was refused or zero.
bool Sweep(const PhysicsWorld::Impl& impl, const PhysicsWorld::CastShape& cast, Vec3 direction, float maxDistance,
           SweepCallback& callback, std::string_view where, const PhysicsWorld::Nearby* nearby = nullptr)
{
    QueryShape query;
    if (!query.Make(cast, where) || !AcceptDirection(Vec3(0.0f), direction, maxDistance, where))
        return false;
    callback.length = maxDistance;
    btTransform from = query.pose, to = query.pose;
    to.setOrigin(from.getOrigin() + ToBt(direction * maxDistance));
    // The box the library's sweep gives the cast shape for its walk of the tree.
    btVector3 low, high;
    if (from.getBasis() == btMatrix3x3::getIdentity()) {
        // Unturned (an upright capsule, a sphere): the library finds no turn between the ends and a turn of none, so
        // its box is the shape's own box about the origin, to the bit.
        query.shape->getAabb(btTransform::getIdentity(), low, high);
    } else {
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
        btTransform turn = btTransform::getIdentity();
        turn.setRotation(from.getRotation());
        query.shape->calculateTemporalAabb(turn, btVector3(0.0f, 0.0f, 0.0f), angular, 1.0f, low, high);
    }
    SweepWalk walk(impl, callback, query, from, to, low, high);
    btVector3 sweptLow = from.getOrigin(), sweptHigh = from.getOrigin();
    sweptLow.setMin(to.getOrigin());
    sweptHigh.setMax(to.getOrigin());
    if (FromNearby(nearby, sweptLow + low, sweptHigh + high, walk))
        return true;
    const_cast<PhysicsDynamicsWorld&>(impl.world)
        .getBroadphase()
        ->rayTest(from.getOrigin(), to.getOrigin(), walk, low, high);
    return true;
}

/// Lays the lines of memory of [start, start + bytes) on the trail, while it has room.
void Mark(PhysicsWorld::GatherTrail& trail, const void* start, std::size_t bytes)
{
    constexpr std::size_t trailLength = 192;
    constexpr std::uintptr_t line = 64;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) & ~(line - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(start) + bytes - 1) & ~(line - 1);
    for (std::uintptr_t at = first; at <= last && trail.lines.size() < trailLength; at += line)
        trail.lines.push_back(reinterpret_cast<const void*>(at));
}

/// Lays on the trail the fields from `first` to `last` of one object.
template <typename First, typename Last>
void MarkFields(PhysicsWorld::GatherTrail& trail, const First& first, const Last& last)
{
    const auto* from = reinterpret_cast<const char*>(&first);
    Mark(trail, from, static_cast<std::size_t>(reinterpret_cast<const char*>(&last + 1) - from));
}

/// The fields of an object that a move's queries read, named through a class that may.
struct ObjectFields : btCollisionObject {
    static constexpr auto handle = &ObjectFields::m_broadphaseHandle;
    static constexpr auto flags = &ObjectFields::m_collisionFlags;
    static constexpr auto user = &ObjectFields::m_userObjectPointer;
    static constexpr auto lastIndex = &ObjectFields::m_userIndex3;
};

/// What a move's queries read of a gathered object before its narrow phase: its pose, its broadphase entry, shape
/// and flags, and its user pointer and index; for a collider with an object of its own also the record's id, layer
/// and flags, and the shape.
void MarkObject(PhysicsWorld::GatherTrail& trail, const btCollisionObject& object)
{
    Mark(trail, &object.getWorldTransform(), sizeof(btTransform));
    MarkFields(trail, object.*ObjectFields::handle, object.*ObjectFields::flags);
    MarkFields(trail, object.*ObjectFields::user, object.*ObjectFields::lastIndex);
    if (object.getUserIndex() < 0)
        return;
    if (const auto* rec = static_cast<const PhysicsColliderRec*>(object.getUserPointer())) {
        MarkFields(trail, rec->id, rec->id);
        MarkFields(trail, rec->layer, rec->shape);
    }
    if (const btCollisionShape* shape = object.getCollisionShape())
        Mark(trail, shape, sizeof(btBoxShape));
}

/// The broadphase's box query (PhysicsBroadphase::aabbTest), walked here without a call through the library for every
/// object it meets: the tree of the moving objects, then that of the resting ones, each depth first and the second
/// child before the first, as the library walks them. `read` is shown every node the walk reads and the object of
/// every leaf whose tree box meets the box; `found` is handed those objects whose own bounds meet it too, in the order
/// the library hands them on, and ends the walk by answering true (the library's walk would only pass over the rest).
/// Both children of a node are fetched from memory at once: the tree's nodes lie far apart, and a walk that waited for
/// each in turn would spend most of its time waiting.
template <typename Read, typename Found>
void WalkBox(const btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high, Read&& read,
             Found&& found)
{
    const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
    // Taken out while in use, so that a query made from inside another (none is now) would not share it.
    thread_local std::vector<const btDbvtNode*> spare;
    std::vector<const btDbvtNode*> stack = std::move(spare);
    bool done = false;
    for (const btDbvt& tree : broadphase.m_sets) {
        if (tree.m_root == nullptr || done)
            continue;
        stack.clear();
        stack.push_back(tree.m_root);
        do {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            read(node);
            if (!Intersect(node->volume, box))
                continue;
            if (node->isinternal()) {
                __builtin_prefetch(node->childs[0]);
                __builtin_prefetch(node->childs[1]);
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            const auto* proxy = static_cast<const btDbvtProxy*>(node->data);
            read(proxy);
            if (TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax) && found(proxy)) {
                done = true;
                break;
            }
        } while (!stack.empty());
    }
    stack.clear();
    spare = std::move(stack);
}

}  // namespace physics_world_queries

void PhysicsWorld::PrefetchTrail(const GatherTrail& trail) noexcept
{
    for (const void* line : trail.lines)
        __builtin_prefetch(line);
}

void PhysicsWorld::GatherNearby(Vec3 low, Vec3 high, Nearby& nearby, GatherTrail* trail) const
{
    using namespace physics_world_queries;
    nearby.low = low;
    nearby.high = high;
    nearby.objects.clear();
    if (trail != nullptr)
        trail->lines.clear();
    WalkBox(
        _impl->broadphase, ToBt(low), ToBt(high),
        [trail](const auto* read) {
            if (trail != nullptr)
                Mark(*trail, read, sizeof(*read));
        },
        [&nearby](const btDbvtProxy* proxy) {
            nearby.objects.push_back(proxy);
            return false;
        });
    if (trail != nullptr)
        for (const void* entry : nearby.objects)
            MarkObject(*trail, *static_cast<const btCollisionObject*>(
                                   static_cast<const btBroadphaseProxy*>(entry)->m_clientObject));
}

bool PhysicsWorld::Cast(const CastShape& shape, Vec3 direction, float maxDistance, WorldHit& hit, std::uint32_t mask,
                        QueryTriggerInteraction triggers, ColliderId ignore, const Nearby* nearby) const
{
    using namespace physics_world_queries;
    SweepCallback callback(*_impl, mask, HitTriggers(triggers, _queriesHitTriggers), ignore, maxDistance);
    if (!Sweep(*_impl, shape, direction, maxDistance, callback, "Cast", nearby) || !callback.found)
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
            callback.sink->Add(rec);
    }

    void LibraryTest(const btCollisionObject& object)
    {
        if (callback.refuseLibrary) {
            callback.refused = true;
            return;
        }
        const_cast<PhysicsDynamicsWorld&>(impl.world)
            .contactPairTest(&query, const_cast<btCollisionObject*>(&object), callback);
    }

    /// Whether every object still to come would be passed over at once (see OverlapCallback::needsCollision): a
    /// full buffer, or a yes-or-no test that has its answer.
    bool Answered() const
    {
        if (callback.refused)
            return true;
        return callback.sink != nullptr ? callback.sink->Full() : callback.any && !callback.solidOnly;
    }
};

void RunOverlap(const PhysicsWorld::Impl& impl, const QueryShape& query, OverlapCallback& callback,
                const PhysicsWorld::Nearby* nearby = nullptr)
{
    btCollisionObject object;
    object.setCollisionShape(query.shape);
    object.setWorldTransform(query.pose);
    callback.self = &object;
    if (query.kind == QueryShape::Kind::Sphere && !callback.solidOnly) {
        btVector3 low, high;
        query.sphere.getAabb(query.pose, low, high);
        SphereOverlap overlap(impl, callback, object, query.pose.getOrigin(), query.sphere.getRadius());
        if (!overlap.Answered())
            WalkBox(
                impl.broadphase, low, high, [](const auto*) {},
                [&overlap](const btDbvtProxy* proxy) {
                    overlap.process(proxy);
                    return overlap.Answered();
                });
        return;
    }
    // As the library's contact test walks the broadphase, with the box of the query's shape.
    btVector3 low, high;
    query.shape->getAabb(query.pose, low, high);
    ContactWalk walk(impl, callback, object, query, low, high);
    if (FromNearby(nearby, low, high, walk))
        return;
    const_cast<btDbvtBroadphase&>(impl.broadphase).aabbTest(low, high, walk);
}

}  // namespace physics_world_queries

int PhysicsWorld::Overlap(const CastShape& shape, std::span<ColliderId> found, std::uint32_t mask,
                          QueryTriggerInteraction triggers) const
{
    return Overlap(shape, found, {}, mask, triggers);
}

int PhysicsWorld::Overlap(const CastShape& shape, std::span<ColliderId> found, std::span<void*> users,
                          std::uint32_t mask, QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    QueryShape query;
    if (!query.Make(shape, "Overlap"))
        return 0;
    IdSink sink{found};
    if (users.size() >= found.size())
        sink.users = users.data();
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

bool PhysicsWorld::OverlapSphereShared(Vec3 centre, float radius, std::span<ColliderId> found, std::span<void*> users,
                                       int& count, std::uint32_t mask, QueryTriggerInteraction triggers) const
{
    using namespace physics_world_queries;
    count = 0;
    // Checked here rather than by the shape's making, which would log from the calling thread.
    if (users.size() < found.size() || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z))
        return false;
    CastShape shape;
    shape.type = ShapeType::Sphere;
    shape.center = centre;
    shape.radius = radius;
    QueryShape query;
    if (!query.Make(shape, "Overlap"))
        return false;
    IdSink sink{found};
    sink.users = users.data();
    OverlapCallback callback(*_impl, nullptr, mask, HitTriggers(triggers, _queriesHitTriggers));
    callback.sink = &sink;
    callback.refuseLibrary = true;
    RunOverlap(*_impl, query, callback);
    if (callback.refused)
        return false;
    count = sink.count;
    return true;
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

Vec3 PhysicsWorld::CapsulePenetration(const CastShape& capsule, std::uint32_t mask, ColliderId ignore,
                                      const Nearby* nearby) const
{
    using namespace physics_world_queries;
    QueryShape query;
    if (!query.Make(capsule, "CapsulePenetration"))
        return Vec3(0.0f);
    OverlapCallback callback(*_impl, nullptr, mask, false);
    callback.ignore = ignore;
    callback.solidOnly = true;
    RunOverlap(*_impl, query, callback, nearby);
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
