/*
 * Answers ray, shape cast and overlap queries against the Box2D world. Each query refuses bad
 * input, gathers fixtures from the broad phase, drops those that Accepts rejects and then runs an
 * exact test. Raycast and Cast are the many-hit versions run with a one-slot buffer, relying on
 * Keeper to hold on to the nearest hit. Candidates pass through the world's single `found` buffer,
 * so two queries on one world must not overlap in time, even though the methods are const.
 */
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/physics_world_2d_impl.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace physics_world_2d_queries {

// Caps the length of rays and casts, so an infinite distance still gives a finite end point.
constexpr float longest = 1.0e6f;

/// Keeps at most the buffer's size of hits, one per collider, the nearest when there are more.
struct Keeper {
    std::span<WorldHit2D> hits;
    int count = 0;

    // Hits may arrive in any order and stay unsorted in the buffer. With two slots holding
    // distances 4 and 7, a new collider at 5 replaces the 7, and one at 9 is dropped.
    void Add(const WorldHit2D& hit)
    {
        for (int i = 0; i < count; ++i) {
            WorldHit2D& kept = hits[static_cast<std::size_t>(i)];
            if (kept.collider == hit.collider) {
                if (hit.distance < kept.distance)
                    kept = hit;
                // Returns even when the new hit is farther, so a collider with several fixtures
                // never takes a second slot.
                return;
            }
        }
        if (static_cast<std::size_t>(count) < hits.size()) {
            hits[static_cast<std::size_t>(count++)] = hit;
            return;
        }
        // Stays -1 when the buffer has no slots, and then nothing is written.
        int farthest = -1;
        for (int i = 0; i < count; ++i)
            if (farthest < 0 ||
                hits[static_cast<std::size_t>(i)].distance > hits[static_cast<std::size_t>(farthest)].distance)
                farthest = i;
        // On equal distances the hit already kept stays.
        if (farthest >= 0 && hit.distance < hits[static_cast<std::size_t>(farthest)].distance)
            hits[static_cast<std::size_t>(farthest)] = hit;
    }
};

// Turns a direction of any length into a unit vector and a capped length: (3, 4) with distance 10
// gives (0.6, 0.8) and 10. The outputs are written only on success.
bool Direction(Vec2 direction, float distance, Vec2& unit, float& length)
{
    if (!Detail::AcceptFinite(direction, "direction", "Physics2D"))
        return false;
    // Only NaN is refused here, through AcceptFinite so that it is reported like other bad input.
    // Infinity passes and is capped below.
    if (std::isnan(distance))
        return Detail::AcceptFinite(distance, "distance", "Physics2D");
    float size = glm::length(direction);
    // The size check also guards the division that follows.
    if (size < 1e-9f || !(distance > 0.0f))
        return false;
    unit = direction / size;
    length = std::min(distance, longest);
    return true;
}

/// The query shape as Box2D takes it.
struct QueryShape {
    b2CircleShape circle;
    b2PolygonShape box;
    // Points at one of the two members above, so a copy of this struct would still refer to the
    // original's shape. Build it in place and pass it by reference.
    const b2Shape* shape = nullptr;
    b2Transform pose;

    explicit QueryShape(const PhysicsWorld2D::CastShape2D& cast)
    {
        pose.Set(ToB2(cast.center), cast.angle);
        if (cast.type == ShapeType2D::Box) {
            // Negative sizes are mirrored and thin ones widened, since a polygon needs edges of
            // some length: size (-2, 0) gives half extents (1, 0.005).
            Vec2 half = glm::max(glm::abs(cast.size) * 0.5f, Vec2(0.005f));
            box.SetAsBox(half.x, half.y);
            shape = &box;
        } else {
            // Every type other than Box is treated as a circle, and a negative radius becomes 0.
            circle.m_radius = std::max(cast.radius, 0.0f);
            shape = &circle;
        }
    }
    // Joins the boxes at the start and end of the move. The path is straight and the shape does
    // not turn, so the result covers everything in between.
    b2AABB Box(b2Vec2 shift) const
    {
        b2AABB box;
        shape->ComputeAABB(&box, pose, 0);
        b2AABB moved = box;
        moved.lowerBound += shift;
        moved.upperBound += shift;
        box.Combine(moved);
        return box;
    }
};

bool AcceptCast(const PhysicsWorld2D::CastShape2D& shape)
{
    // All fields are checked whatever the type, so a circle with a NaN size is refused too.
    // Checking stops at the first bad one.
    return Detail::AcceptFinite(shape.center, "centre", "Physics2D") &&
           Detail::AcceptFinite(shape.radius, "radius", "Physics2D") &&
           Detail::AcceptFinite(shape.size, "size", "Physics2D") &&
           Detail::AcceptFinite(shape.angle, "angle", "Physics2D");
}

}  // namespace physics_world_2d_queries

int PhysicsWorld2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<WorldHit2D> hits,
                               std::uint32_t mask, bool hitTriggers, ColliderId ignore) const
{
    Vec2 unit(0.0f);
    float length = 0.0f;
    if (!Detail::AcceptFinite(origin, "origin", "Physics2D") ||
        !physics_world_2d_queries::Direction(direction, distance, unit, length) || hits.empty())
        return 0;
    physics_world_2d_queries::Keeper keeper{hits};
    const Impl& impl = *_impl;
    // Box2D's ray cast does not report a shape that contains the ray's start, so those are found
    // separately, at distance 0 with the normal facing back along the ray.
    if (_queriesStartInColliders) {
        // A tiny box around the origin only gathers candidates; TestPoint decides.
        b2AABB box;
        box.lowerBound = ToB2(origin - Vec2(1e-4f));
        box.upperBound = ToB2(origin + Vec2(1e-4f));
        impl.Query(box);
        for (b2Fixture* fixture : impl.found) {
            Physics2DColliderRec* rec = Impl::RecOf(fixture);
            if (rec != nullptr && impl.Accepts(*rec, mask, hitTriggers, ignore) && fixture->TestPoint(ToB2(origin)))
                keeper.Add({rec->id, rec->user, origin, -unit, 0.0f, 0.0f});
        }
    }
    struct Ray final : b2RayCastCallback {
        const Impl* impl;
        physics_world_2d_queries::Keeper* keeper;
        std::uint32_t mask;
        bool hitTriggers;
        ColliderId ignore;
        float length;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            Physics2DColliderRec* rec = Impl::RecOf(fixture);
            // Returning -1 makes Box2D pass over this fixture and carry on as if it were not
            // there.
            if (rec == nullptr || !impl->Accepts(*rec, mask, hitTriggers, ignore))
                return -1.0f;
            // The fraction is measured along the whole ray, so 0.25 of a length of 20 is a
            // distance of 5.
            keeper->Add({rec->id, rec->user, FromB2(point), FromB2(normal), fraction * length, fraction});
            // Returning 1 leaves the ray at full length. Returning the fraction would clip it and
            // lose farther colliders that RaycastAll has to report.
            return 1.0f;
        }
    } ray;
    ray.impl = &impl;
    ray.keeper = &keeper;
    ray.mask = mask;
    ray.hitTriggers = hitTriggers;
    ray.ignore = ignore;
    ray.length = length;
    impl.world.RayCast(&ray, ToB2(origin), ToB2(origin + unit * length));
    return keeper.count;
}

bool PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, WorldHit2D& hit, std::uint32_t mask,
                             bool hitTriggers, ColliderId ignore) const
{
    WorldHit2D one;
    if (RaycastAll(origin, direction, distance, std::span<WorldHit2D>(&one, 1), mask, hitTriggers, ignore) == 0)
        return false;
    // The caller's `hit` is left untouched when nothing is found.
    hit = one;
    return true;
}

int PhysicsWorld2D::CastAll(const CastShape2D& shape, Vec2 direction, float distance, std::span<WorldHit2D> hits,
                            std::uint32_t mask, bool hitTriggers) const
{
    Vec2 unit(0.0f);
    float length = 0.0f;
    if (!physics_world_2d_queries::AcceptCast(shape) ||
        !physics_world_2d_queries::Direction(direction, distance, unit, length) || hits.empty())
        return 0;
    physics_world_2d_queries::QueryShape query(shape);
    b2Vec2 shift = ToB2(unit * length);
    const Impl& impl = *_impl;
    impl.Query(query.Box(shift));
    physics_world_2d_queries::Keeper keeper{hits};
    for (b2Fixture* fixture : impl.found) {
        Physics2DColliderRec* rec = Impl::RecOf(fixture);
        if (rec == nullptr || !impl.Accepts(*rec, mask, hitTriggers, 0))
            continue;
        const b2Shape& target = *fixture->GetShape();
        const b2Transform& pose = fixture->GetBody()->GetTransform();
        for (int child = 0; child < target.GetChildCount(); ++child) {
            // A child already overlapped at the start is settled here and never reaches the shape
            // cast. With start hits turned off only this child is skipped; others of the same
            // collider can still be hit.
            if (b2TestOverlap(query.shape, 0, &target, child, query.pose, pose)) {
                if (_queriesStartInColliders)
                    keeper.Add({rec->id, rec->user, shape.center, -unit, 0.0f, 0.0f});
                continue;
            }
            b2ShapeCastInput input;
            input.proxyA.Set(&target, child);
            input.proxyB.Set(query.shape, 0);
            input.transformA = pose;
            input.transformB = query.pose;
            // The target stands still and the query shape carries the whole move, so lambda is the
            // share of the move done at impact: 0.5 of a length of 8 is a distance of 4.
            input.translationB = shift;
            b2ShapeCastOutput output;
            if (b2ShapeCast(&output, &input) && output.lambda <= 1.0f)
                keeper.Add({rec->id, rec->user, FromB2(output.point), FromB2(output.normal), output.lambda * length,
                            output.lambda});
        }
    }
    return keeper.count;
}

bool PhysicsWorld2D::Cast(const CastShape2D& shape, Vec2 direction, float distance, WorldHit2D& hit, std::uint32_t mask,
                          bool hitTriggers) const
{
    WorldHit2D one;
    if (CastAll(shape, direction, distance, std::span<WorldHit2D>(&one, 1), mask, hitTriggers) == 0)
        return false;
    hit = one;
    return true;
}

int PhysicsWorld2D::Overlap(const CastShape2D& shape, std::span<ColliderId> found, std::uint32_t mask,
                            bool hitTriggers) const
{
    if (!physics_world_2d_queries::AcceptCast(shape) || found.empty())
        return 0;
    physics_world_2d_queries::QueryShape query(shape);
    const Impl& impl = *_impl;
    impl.Query(query.Box(b2Vec2(0.0f, 0.0f)));
    // A circle without radius is a point and uses the exact inside test instead of a shape
    // overlap.
    bool point = shape.type == ShapeType2D::Circle && shape.radius <= 0.0f;
    int count = 0;
    for (b2Fixture* fixture : impl.found) {
        Physics2DColliderRec* rec = Impl::RecOf(fixture);
        if (rec == nullptr || !impl.Accepts(*rec, mask, hitTriggers, 0))
            continue;
        // Looks only at the filled part of the buffer, and comes before the geometry so that
        // further fixtures of a reported collider cost little.
        if (std::find(found.begin(), found.begin() + count, rec->id) != found.begin() + count)
            continue;
        bool overlaps = false;
        if (point) {
            overlaps = fixture->TestPoint(ToB2(shape.center));
        } else {
            const b2Shape& target = *fixture->GetShape();
            for (int child = 0; child < target.GetChildCount() && !overlaps; ++child)
                overlaps =
                    b2TestOverlap(query.shape, 0, &target, child, query.pose, fixture->GetBody()->GetTransform());
        }
        if (!overlaps)
            continue;
        found[static_cast<std::size_t>(count++)] = rec->id;
        // A full buffer ends the search, so which colliders are kept depends on the broad phase's
        // order, not on nearness.
        if (static_cast<std::size_t>(count) == found.size())
            break;
    }
    return count;
}

}  // namespace Engine
