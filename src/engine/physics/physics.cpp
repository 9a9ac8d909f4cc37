/*
 * Answers 3D physics queries and settings for the active scene by passing them to that scene's
 * PhysicsWorld and turning its hits and collider ids into Refs. Buffer queries gather into static
 * arrays shared by the whole program, so they must run one at a time and yield at most 1024
 * results. Vector queries gather into a local vector instead and are not cut at that size here.
 * SphereOverlapAhead splits one sphere overlap into Prepare, Run and Take, called in that order.
 * Its answer is tied to the frame, a generation counter and the world's collider serial, and Take
 * gives -1 once one of them has changed.
 */
#include "engine/physics/physics.h"

#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Physics {

namespace physics_queries {

// Looks the scene up on each call, so the first query after a change of active scene already goes
// to the new one.
PhysicsWorld& World()
{
    return PhysicsScene::Of(SceneManager::ActiveScene()).World();
}

/// Scratch for the buffer forms: world hits are gathered here, then turned into RaycastHits.
constexpr std::size_t scratchSize = 1024;
// Each buffer query overwrites what the one before it left here, so hits must be converted before
// the next query starts.
std::array<WorldHit, scratchSize>& Scratch()
{
    static std::array<WorldHit, scratchSize> scratch;
    return scratch;
}
std::array<ColliderId, scratchSize>& IdScratch()
{
    static std::array<ColliderId, scratchSize> scratch;
    return scratch;
}
/// The users of the colliders in IdScratch, where the query gave them.
std::array<void*, scratchSize>& UserScratch()
{
    static std::array<void*, scratchSize> scratch;
    return scratch;
}

// Reads the first `count` entries of Scratch, so it must directly follow the query that filled
// them. `count` must not exceed hits.size(), which holds when the query was given ScratchFor(hits)
// as its room.
int Convert(int count, std::span<RaycastHit> hits)
{
    const auto& scratch = Scratch();
    for (int i = 0; i < count; ++i)
        hits[static_cast<std::size_t>(i)] = Detail::ToHit(scratch[static_cast<std::size_t>(i)]);
    return count;
}

// A window on Scratch no larger than the caller's buffer: a buffer of 10 gives room for 10, one of
// 5000 gives 1024, an empty one gives an empty span.
std::span<WorldHit> ScratchFor(std::span<RaycastHit> hits)
{
    return {Scratch().data(), std::min(hits.size(), scratchSize)};
}

std::vector<RaycastHit> Convert(const std::vector<WorldHit>& found)
{
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const WorldHit& hit : found)
        hits.push_back(Detail::ToHit(hit));
    return hits;
}

PhysicsWorld::CastShape Sphere(Vec3 center, float radius)
{
    PhysicsWorld::CastShape shape;
    shape.type = ShapeType::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

PhysicsWorld::CastShape Box(Vec3 center, Vec3 halfExtents, Quat orientation)
{
    PhysicsWorld::CastShape shape;
    shape.type = ShapeType::Box;
    shape.center = center;
    shape.halfExtents = halfExtents;
    shape.orientation = orientation;
    return shape;
}

// The place and length come from the two points alone; the shape's center stays at its default.
PhysicsWorld::CastShape Capsule(Vec3 a, Vec3 b, float radius)
{
    PhysicsWorld::CastShape shape;
    shape.type = ShapeType::Capsule;
    shape.pointA = a;
    shape.pointB = b;
    shape.radius = radius;
    return shape;
}

// Asks the world for the user of each id the last query left in IdScratch. Each id must have a
// collider as its user, since the pointer is dereferenced here.
int Colliders(int count, std::span<Ref<Collider>> found)
{
    const PhysicsWorld& world = World();
    for (int i = 0; i < count; ++i)
        found[static_cast<std::size_t>(i)] =
            Ref<Collider>(*static_cast<Collider*>(world.User(IdScratch()[static_cast<std::size_t>(i)])));
    return count;
}

/// As Colliders, from the users that the query put beside the ids, without looking each id up again.
int CollidersOfUsers(int count, std::span<Ref<Collider>> found)
{
    for (int i = 0; i < count; ++i)
        found[static_cast<std::size_t>(i)] =
            Ref<Collider>(*static_cast<Collider*>(UserScratch()[static_cast<std::size_t>(i)]));
    return count;
}

}  // namespace physics_queries

// A hit without a user keeps its default collider and transform but still carries point, normal
// and distance.
RaycastHit Detail::ToHit(const WorldHit& hit)
{
    RaycastHit result;
    auto* collider = static_cast<Collider*>(hit.user);
    if (collider != nullptr) {
        result.collider = Ref<Collider>(*collider);
        result.transform = Ref<Transform>(collider->GetTransform());
    }
    result.point = hit.point;
    result.normal = hit.normal;
    result.distance = hit.distance;
    return result;
}

Vec3 Gravity()
{
    return physics_queries::World().Gravity();
}

void SetGravity(Vec3 gravity)
{
    physics_queries::World().SetGravity(gravity);
}

bool QueriesHitTriggers()
{
    return physics_queries::World().QueriesHitTriggers();
}

void SetQueriesHitTriggers(bool hit)
{
    physics_queries::World().SetQueriesHitTriggers(hit);
}

bool AutoSyncTransforms()
{
    return PhysicsScene::Of(SceneManager::ActiveScene()).AutoSyncTransforms();
}

void SetAutoSyncTransforms(bool sync)
{
    PhysicsScene::Of(SceneManager::ActiveScene()).SetAutoSyncTransforms(sync);
}

void SyncTransforms()
{
    PhysicsScene::Of(SceneManager::ActiveScene()).SyncTransforms();
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    physics_queries::World().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB)
{
    return physics_queries::World().GetIgnoreLayerCollision(layerA, layerB);
}

// The pair is named by collider ids in the active scene's world, whichever scene the two colliders
// belong to.
void IgnoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    physics_queries::World().IgnoreCollision(a.Id(), b.Id(), ignore);
}

bool GetIgnoreCollision(const Collider& a, const Collider& b)
{
    return physics_queries::World().GetIgnoreCollision(a.Id(), b.Id());
}

// Writes `hit` only when something was found; after a miss the caller's earlier value is still in
// it.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, Mask mask, Triggers triggers)
{
    WorldHit found;
    if (!physics_queries::World().Raycast(origin, direction, maxDistance, found, mask, triggers))
        return false;
    hit = Detail::ToHit(found);
    return true;
}

// The world needs somewhere to put its hit, but it is dropped unconverted, so no Refs are made for
// a plain yes or no.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, Mask mask, Triggers triggers)
{
    WorldHit found;
    return physics_queries::World().Raycast(origin, direction, maxDistance, found, mask, triggers);
}

// Entries of `hits` past the returned count are left as they were, and a buffer above 1024 is
// never filled beyond that.
int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> hits, float maxDistance, Mask mask,
                    Triggers triggers)
{
    int count = physics_queries::World().RaycastAll(origin, direction, maxDistance, physics_queries::ScratchFor(hits),
                                                    mask, triggers);
    return physics_queries::Convert(count, hits);
}

// Uses its own vector rather than Scratch, so the 1024 limit of the buffer form does not apply.
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, Mask mask, Triggers triggers)
{
    std::vector<WorldHit> found;
    physics_queries::World().RaycastAll(origin, direction, maxDistance, found, mask, triggers);
    return physics_queries::Convert(found);
}

bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, Mask mask,
                Triggers triggers)
{
    WorldHit found;
    if (!physics_queries::World().Cast(physics_queries::Sphere(origin, radius), direction, maxDistance, found, mask,
                                       triggers))
        return false;
    hit = Detail::ToHit(found);
    return true;
}

int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::span<RaycastHit> hits, float maxDistance,
                       Mask mask, Triggers triggers)
{
    int count = physics_queries::World().CastAll(physics_queries::Sphere(origin, radius), direction, maxDistance,
                                                 physics_queries::ScratchFor(hits), mask, triggers);
    return physics_queries::Convert(count, hits);
}

std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, Mask mask,
                                      Triggers triggers)
{
    std::vector<WorldHit> found;
    physics_queries::World().CastAll(physics_queries::Sphere(origin, radius), direction, maxDistance, found, mask,
                                     triggers);
    return physics_queries::Convert(found);
}

bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation, float maxDistance,
             Mask mask, Triggers triggers)
{
    WorldHit found;
    if (!physics_queries::World().Cast(physics_queries::Box(center, halfExtents, orientation), direction, maxDistance,
                                       found, mask, triggers))
        return false;
    hit = Detail::ToHit(found);
    return true;
}

int BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Vec3 direction, std::span<RaycastHit> hits, Quat orientation,
                    float maxDistance, Mask mask, Triggers triggers)
{
    int count = physics_queries::World().CastAll(physics_queries::Box(center, halfExtents, orientation), direction,
                                                 maxDistance, physics_queries::ScratchFor(hits), mask, triggers);
    return physics_queries::Convert(count, hits);
}

bool CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, Mask mask,
                 Triggers triggers)
{
    WorldHit found;
    if (!physics_queries::World().Cast(physics_queries::Capsule(point1, point2, radius), direction, maxDistance, found,
                                       mask, triggers))
        return false;
    hit = Detail::ToHit(found);
    return true;
}

int CapsuleCastNonAlloc(Vec3 point1, Vec3 point2, float radius, Vec3 direction, std::span<RaycastHit> hits,
                        float maxDistance, Mask mask, Triggers triggers)
{
    int count = physics_queries::World().CastAll(physics_queries::Capsule(point1, point2, radius), direction,
                                                 maxDistance, physics_queries::ScratchFor(hits), mask, triggers);
    return physics_queries::Convert(count, hits);
}

// The query writes ids and users side by side, so the users can be turned into Refs without a
// lookup for each id. Both spans have the same room, so neither can run out before the other.
int OverlapSphereNonAlloc(Vec3 position, float radius, std::span<Ref<Collider>> found, Mask mask, Triggers triggers)
{
    const std::size_t room = std::min(found.size(), physics_queries::scratchSize);
    std::span<ColliderId> ids(physics_queries::IdScratch().data(), room);
    std::span<void*> users(physics_queries::UserScratch().data(), room);
    int count = physics_queries::World().Overlap(physics_queries::Sphere(position, radius), ids, users, mask, triggers);
    return physics_queries::CollidersOfUsers(count, found);
}

std::vector<Ref<Collider>> OverlapSphere(Vec3 position, float radius, Mask mask, Triggers triggers)
{
    std::vector<ColliderId> ids;
    // Kept for the loop below, so that the ids are looked up in the same world that gave them.
    const PhysicsWorld& world = physics_queries::World();
    world.Overlap(physics_queries::Sphere(position, radius), ids, mask, triggers);
    std::vector<Ref<Collider>> found;
    found.reserve(ids.size());
    for (ColliderId id : ids)
        found.emplace_back(*static_cast<Collider*>(world.User(id)));
    return found;
}

// Asks for ids only, so Colliders has to look up each user afterwards, unlike the sphere form.
int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::span<Ref<Collider>> found, Quat orientation, Mask mask,
                       Triggers triggers)
{
    std::span<ColliderId> ids(physics_queries::IdScratch().data(),
                              std::min(found.size(), physics_queries::scratchSize));
    int count =
        physics_queries::World().Overlap(physics_queries::Box(center, halfExtents, orientation), ids, mask, triggers);
    return physics_queries::Colliders(count, found);
}

namespace physics_queries {

/// Grows at each SphereOverlapAhead::EndAll (on the main thread only).
std::uint64_t& AheadGeneration()
{
    static std::uint64_t generation = 0;
    return generation;
}

}  // namespace physics_queries

// Makes the generation stored in each prepared object stale. An object prepared at generation 7
// gives -1 from Take once the counter is 8, and may be prepared again within the same frame.
void SphereOverlapAhead::EndAll() noexcept
{
    ++physics_queries::AheadGeneration();
}

bool SphereOverlapAhead::Prepare(Vec3 position, float radius, std::size_t room, Mask mask, Triggers triggers)
{
    // A refusal here leaves the earlier request or answer as it stands. A new frame or a call of
    // EndAll lets the next Prepare through.
    if (_state != State::None && _frame == Time::FrameCount() && _generation == physics_queries::AheadGeneration())
        return false;
    // From here a refusal leaves None, so Run does nothing, Take gives -1, and Prepare may be
    // tried again in the same frame.
    _state = State::None;
    const PhysicsScene* physics = PhysicsScene::Find(&SceneManager::ActiveScene());
    // A NaN could never be matched in Take, as it is not equal even to itself.
    if (physics == nullptr || !std::isfinite(radius) || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z))
        return false;
    _world = &physics->World();
    _frame = Time::FrameCount();
    _generation = physics_queries::AheadGeneration();
    _position = position;
    _radius = radius;
    _mask = mask;
    _triggers = triggers;
    // Must be the same clamp as in Take, where _ids.size() stands for the room asked. A room of
    // 2000 is kept as 1024 and matches a buffer of 2000 again.
    room = std::min(room, physics_queries::scratchSize);
    // Sized here so that Run has its buffers ready. Later frames reuse the storage unless they
    // need more room.
    _ids.resize(room);
    _users.resize(room);
    // Set last, once everything that Run reads is in place.
    _state = State::Prepared;
    return true;
}

// When the shared query gives false the state stays Prepared, so Take gives -1 and the caller
// makes the usual query. A second Run after an answer returns at once.
void SphereOverlapAhead::Run() noexcept
{
    if (_state != State::Prepared)
        return;
    // The serial and the trigger setting are noted with the query, not in Prepare, so that Take
    // compares against the world the answer was drawn from.
    _serial = _world->ColliderSetSerial();
    _queriesHitTriggers = _world->QueriesHitTriggers();
    if (_world->OverlapSphereShared(_position, _radius, _ids, _users, _count, _mask, _triggers))
        _state = State::Answered;
}

// Changes nothing in this object, so the same answer can be taken more than once while it stands.
int SphereOverlapAhead::Take(Vec3 position, float radius, std::span<Ref<Collider>> found, Mask mask,
                             Triggers triggers) const
{
    // Position and radius are compared exactly: an answer for radius 0.5 does not serve a query
    // for 0.51. The size check also makes sure that `found` has the room the query was given.
    if (_state != State::Answered || _frame != Time::FrameCount() ||
        _generation != physics_queries::AheadGeneration() || position != _position || radius != _radius ||
        mask != _mask || triggers != _triggers || std::min(found.size(), physics_queries::scratchSize) != _ids.size())
        return -1;
    const PhysicsScene* physics = PhysicsScene::Find(&SceneManager::ActiveScene());
    // The address is compared before _world is used, so a pointer kept from another scene's world
    // is not followed. Keep this order.
    if (physics == nullptr || &physics->World() != _world || _world->ColliderSetSerial() != _serial ||
        _world->QueriesHitTriggers() != _queriesHitTriggers)
        return -1;
    // The users are raw pointers from Run; the matching serial above is what vouches that their
    // colliders still exist.
    for (int i = 0; i < _count; ++i)
        found[static_cast<std::size_t>(i)] =
            Ref<Collider>(*static_cast<Collider*>(_users[static_cast<std::size_t>(i)]));
    return _count;
}

// Needs neither scratch array nor Refs, so it is the lighter choice where only the presence of
// something matters.
bool CheckSphere(Vec3 position, float radius, Mask mask, Triggers triggers)
{
    return physics_queries::World().CheckOverlap(physics_queries::Sphere(position, radius), mask, triggers);
}

}  // namespace Engine::Physics
