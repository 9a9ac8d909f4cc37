/*
 * Answers 2D physics queries and settings for the active scene through its PhysicsWorld2D,
 * applying that world's own trigger setting to each query. Casts go through Into, which gathers
 * hits in a stack array and converts them for the caller, and overlaps go through Colliders, which
 * turns ids into Refs. Both handle at most 256 results a call, and their arrays belong to the
 * call, so queries share no buffers here. The single-result forms rest on the buffer forms: most
 * ask for one result, while the circle and box casts gather up to 16 and pick the nearest.
 */
#include "engine/physics/physics_2d.h"

#include "engine/physics/physics_scene_2d.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

#include <array>

namespace Engine {

namespace physics_2d {

PhysicsWorld2D& World()
{
    return PhysicsScene2D::Of(SceneManager::ActiveScene()).World();
}

// Caps the stack arrays of the buffer forms: a caller's buffer of 1000 still receives at most 256
// results.
constexpr std::size_t bufferLimit = 256;
// Room for RaycastAll, which takes it from the heap on each call, so hits beyond 4096 are not
// returned.
constexpr std::size_t allLimit = 4096;

/// Copies world hits into the caller's buffer through a fixed stack buffer, so the query allocates nothing.
template <class Query>
int Into(std::span<RaycastHit2D> hits, Query&& query)
{
    std::array<WorldHit2D, bufferLimit> found;
    std::size_t room = std::min(hits.size(), bufferLimit);
    int count = query(std::span<WorldHit2D>(found.data(), room));
    for (int i = 0; i < count; ++i)
        hits[static_cast<std::size_t>(i)] = Physics2D::Detail::ToHit(found[static_cast<std::size_t>(i)]);
    return count;
}

// Ids without a user are skipped and later ones move up, leaving no gaps. If the second of 3 ids
// has no user, out[0] and out[1] are filled and 2 is returned.
int Colliders(std::span<Ref<Collider2D>> out, const PhysicsWorld2D::CastShape2D& shape, std::uint32_t mask)
{
    std::array<ColliderId, bufferLimit> ids;
    std::size_t room = std::min(out.size(), bufferLimit);
    PhysicsWorld2D& world = World();
    int count = world.Overlap(shape, std::span<ColliderId>(ids.data(), room), mask, world.QueriesHitTriggers());
    int written = 0;
    for (int i = 0; i < count; ++i)
        if (auto* collider = static_cast<Collider2D*>(world.User(ids[static_cast<std::size_t>(i)])))
            out[static_cast<std::size_t>(written++)] = Ref<Collider2D>(*collider);
    return written;
}

PhysicsWorld2D::CastShape2D Circle(Vec2 center, float radius)
{
    PhysicsWorld2D::CastShape2D shape;
    shape.type = ShapeType2D::Circle;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

PhysicsWorld2D::CastShape2D Box(Vec2 center, Vec2 size, float degrees)
{
    PhysicsWorld2D::CastShape2D shape;
    shape.type = ShapeType2D::Box;
    shape.center = center;
    shape.size = size;
    // Callers give degrees while the shape holds radians: 90 becomes about 1.571.
    shape.angle = glm::radians(degrees);
    return shape;
}

}  // namespace physics_2d

// A hit without a user keeps its default collider and transform, while the geometric values are
// still copied.
RaycastHit2D Physics2D::Detail::ToHit(const WorldHit2D& hit)
{
    RaycastHit2D out;
    if (auto* collider = static_cast<Collider2D*>(hit.user)) {
        out.collider = Ref<Collider2D>(*collider);
        out.transform = Ref<Transform>(collider->GetTransform());
    }
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.fraction = hit.fraction;
    return out;
}

Vec2 Physics2D::Gravity()
{
    return physics_2d::World().Gravity();
}
void Physics2D::SetGravity(Vec2 gravity)
{
    physics_2d::World().SetGravity(gravity);
}
bool Physics2D::QueriesHitTriggers()
{
    return physics_2d::World().QueriesHitTriggers();
}
void Physics2D::SetQueriesHitTriggers(bool hit)
{
    physics_2d::World().SetQueriesHitTriggers(hit);
}
bool Physics2D::QueriesStartInColliders()
{
    return physics_2d::World().QueriesStartInColliders();
}
void Physics2D::SetQueriesStartInColliders(bool report)
{
    physics_2d::World().SetQueriesStartInColliders(report);
}
bool Physics2D::AutoSyncTransforms()
{
    return PhysicsScene2D::Of(SceneManager::ActiveScene()).AutoSyncTransforms();
}
void Physics2D::SetAutoSyncTransforms(bool sync)
{
    PhysicsScene2D::Of(SceneManager::ActiveScene()).SetAutoSyncTransforms(sync);
}
void Physics2D::SyncTransforms()
{
    PhysicsScene2D::Of(SceneManager::ActiveScene()).SyncTransforms();
}
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    physics_2d::World().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB)
{
    return physics_2d::World().GetIgnoreLayerCollision(layerA, layerB);
}
void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore)
{
    physics_2d::World().IgnoreCollision(a.Id(), b.Id(), ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b)
{
    return physics_2d::World().GetIgnoreCollision(a.Id(), b.Id());
}

// Capturing by reference is sound because Into calls the query before it returns and does not keep
// it.
int Physics2D::RaycastNonAlloc(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> hits, float distance, Mask mask)
{
    PhysicsWorld2D& world = physics_2d::World();
    return physics_2d::Into(hits, [&](std::span<WorldHit2D> found) {
        return world.RaycastAll(origin, direction, distance, found, mask, world.QueriesHitTriggers());
    });
}

// Offers the world a single slot, so the world decides which hit fills it. On a miss `hit` keeps
// its earlier value, since Into writes only as many entries as were found.
bool Physics2D::Raycast(Vec2 origin, Vec2 direction, RaycastHit2D& hit, float distance, Mask mask)
{
    return RaycastNonAlloc(origin, direction, std::span<RaycastHit2D>(&hit, 1), distance, mask) == 1;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, Mask mask)
{
    // Filled to full size up front, as the query writes into existing elements; only the first
    // `count` are converted.
    std::vector<WorldHit2D> found(physics_2d::allLimit);
    PhysicsWorld2D& world = physics_2d::World();
    int count = world.RaycastAll(origin, direction, distance, found, mask, world.QueriesHitTriggers());
    std::vector<RaycastHit2D> hits;
    hits.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        hits.push_back(Detail::ToHit(found[static_cast<std::size_t>(i)]));
    return hits;
}

// The length of the line goes in as the distance, so the direction is left unnormalised: from (0,
// 0) to (3, 4) the direction is (3, 4) and the distance 5.
int Physics2D::LinecastNonAlloc(Vec2 start, Vec2 end, std::span<RaycastHit2D> hits, Mask mask)
{
    if (start != end)
        return RaycastNonAlloc(start, end - start, hits, glm::distance(start, end), mask);
    // The same point: whatever is there, at distance 0.
    std::array<Ref<Collider2D>, physics_2d::bufferLimit> found;
    std::size_t room = std::min(hits.size(), physics_2d::bufferLimit);
    // A circle of radius 0 stands for the point, as in OverlapPoint.
    int count =
        physics_2d::Colliders(std::span<Ref<Collider2D>>(found.data(), room), physics_2d::Circle(start, 0.0f), mask);
    for (int i = 0; i < count; ++i) {
        RaycastHit2D& hit = hits[static_cast<std::size_t>(i)];
        // Clears what the caller's buffer held before, so the fields not set below have their
        // defaults instead of values from an earlier query.
        hit = {};
        hit.collider = found[static_cast<std::size_t>(i)];
        hit.transform = Ref<Transform>(hit.collider->GetTransform());
        hit.point = start;
    }
    return count;
}

// Both branches leave `hit` untouched when nothing is found.
bool Physics2D::Linecast(Vec2 start, Vec2 end, RaycastHit2D& hit, Mask mask)
{
    if (start != end)
        return Raycast(start, end - start, hit, glm::distance(start, end), mask);
    return LinecastNonAlloc(start, end, std::span<RaycastHit2D>(&hit, 1), mask) == 1;
}

int Physics2D::CircleCastNonAlloc(Vec2 origin, float radius, Vec2 direction, std::span<RaycastHit2D> hits,
                                  float distance, Mask mask)
{
    PhysicsWorld2D& world = physics_2d::World();
    return physics_2d::Into(hits, [&](std::span<WorldHit2D> found) {
        return world.CastAll(physics_2d::Circle(origin, radius), direction, distance, found, mask,
                             world.QueriesHitTriggers());
    });
}

// Compares distances itself, so the order of the gathered hits does not matter. Distances 5, 2, 3
// leave the hit at 2, and of equal ones the first stays. With more than 16 hits in the way, the
// choice is among those the world put in the buffer.
bool Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, RaycastHit2D& hit, float distance, Mask mask)
{
    std::array<RaycastHit2D, 16> hits;
    int count = CircleCastNonAlloc(origin, radius, direction, hits, distance, mask);
    // The first hit is taken without comparing, because `hit` may still hold a distance from the
    // caller's last query.
    for (int i = 0; i < count; ++i)
        if (i == 0 || hits[static_cast<std::size_t>(i)].distance < hit.distance)
            hit = hits[static_cast<std::size_t>(i)];
    return count > 0;
}

int Physics2D::BoxCastNonAlloc(Vec2 origin, Vec2 size, float angle, Vec2 direction, std::span<RaycastHit2D> hits,
                               float distance, Mask mask)
{
    PhysicsWorld2D& world = physics_2d::World();
    return physics_2d::Into(hits, [&](std::span<WorldHit2D> found) {
        return world.CastAll(physics_2d::Box(origin, size, angle), direction, distance, found, mask,
                             world.QueriesHitTriggers());
    });
}

// Picks the nearest of up to 16 hits as CircleCast does; `angle` is in degrees.
bool Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, RaycastHit2D& hit, float distance,
                        Mask mask)
{
    std::array<RaycastHit2D, 16> hits;
    int count = BoxCastNonAlloc(origin, size, angle, direction, hits, distance, mask);
    for (int i = 0; i < count; ++i)
        if (i == 0 || hits[static_cast<std::size_t>(i)].distance < hit.distance)
            hit = hits[static_cast<std::size_t>(i)];
    return count > 0;
}

int Physics2D::OverlapCircleNonAlloc(Vec2 point, float radius, std::span<Ref<Collider2D>> found, Mask mask)
{
    return physics_2d::Colliders(found, physics_2d::Circle(point, radius), mask);
}

// Starts with 256 empty Refs and cuts the vector to the count found, so it never returns more than
// 256.
std::vector<Ref<Collider2D>> Physics2D::OverlapCircleAll(Vec2 point, float radius, Mask mask)
{
    std::vector<Ref<Collider2D>> found(physics_2d::bufferLimit);
    found.resize(static_cast<std::size_t>(OverlapCircleNonAlloc(point, radius, found, mask)));
    return found;
}

// Gives an empty Ref when nothing overlaps. When several colliders do, the world's overlap query
// decides which one takes the single slot.
Ref<Collider2D> Physics2D::OverlapCircle(Vec2 point, float radius, Mask mask)
{
    Ref<Collider2D> found;
    OverlapCircleNonAlloc(point, radius, std::span<Ref<Collider2D>>(&found, 1), mask);
    return found;
}

int Physics2D::OverlapBoxNonAlloc(Vec2 point, Vec2 size, float angle, std::span<Ref<Collider2D>> found, Mask mask)
{
    return physics_2d::Colliders(found, physics_2d::Box(point, size, angle), mask);
}

Ref<Collider2D> Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, Mask mask)
{
    Ref<Collider2D> found;
    OverlapBoxNonAlloc(point, size, angle, std::span<Ref<Collider2D>>(&found, 1), mask);
    return found;
}

// Uses a circle of radius 0, so it shares the mask and trigger handling of OverlapCircle.
Ref<Collider2D> Physics2D::OverlapPoint(Vec2 point, Mask mask)
{
    return OverlapCircle(point, 0.0f, mask);
}

}  // namespace Engine
