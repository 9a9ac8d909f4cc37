/*
 * Answers ray and sphere queries against the 3D physics world and keeps the results in two buffers
 * that the indexed getters read. The constructor takes both buffers from a process-wide store of
 * spares, and the destructor or Clean gives them back. Ray queries with many hits share one buffer
 * and overlaps use the other, so a query of one kind leaves the results of the other alone;
 * SingleRaycast touches neither. An unsorted overlap can be prepared ahead, and OverlapObjects
 * then tries that answer before asking the world.
 */
#include "game/core/physic_functions.h"

#include "engine/base/process_reset.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/generic_utils_scene.h"
#include "game/core/physic_utils.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace physic_functions {

constexpr float OverlapSlack = 0.1f;

/// Buffers given back by query objects, every entry reset, for the next object of the same size. Query objects live
/// on the main thread with their entities. The room is made by the constructors, so that giving back never
/// allocates; it holds what a wave of deaths gives back at once (a hundred and more characters), about 1.3 MB at most.
constexpr std::size_t maxSpare = 256;

struct Spare {
    std::vector<std::vector<Engine::RaycastHit>> raycasts;
    std::vector<std::vector<Engine::Ref<Engine::Collider>>> overlaps;
};

Spare& Spares()
{
    // Allocated once and never deleted, so a query object destroyed during static destruction can
    // still reach the store.
    static Spare& spare = *new Spare();
    return spare;
}

// The fresh store has no capacity, so Give keeps nothing until a Take has reserved room again.
const Engine::ProcessReset::Registration reset{"Korvane.PhysicFunctions.Spare", [] { Spares() = Spare(); }};

// Looks from the back, where the latest buffers were put, for one of exactly this size, and
// allocates when there is none. Either way the entries hold default values, because Give resets
// what it stores.
template <class T>
std::vector<T> Take(std::vector<std::vector<T>>& spare, std::size_t size)
{
    if (spare.capacity() < maxSpare)
        spare.reserve(maxSpare);
    for (auto it = spare.end(); it != spare.begin();) {
        --it;
        if (it->size() == size) {
            std::vector<T> taken = std::move(*it);
            // The moved-from slot must go, or an empty buffer would take up room in the store.
            spare.erase(it);
            return taken;
        }
    }
    return std::vector<T>(size);
}

// Stores the buffer only while reserved room is left. Growing the store could throw, and an
// exception leaving this noexcept function would end the process. A refused buffer stays with the
// caller.
template <class T>
void Give(std::vector<std::vector<T>>& spare, std::vector<T>& buffer) noexcept
{
    if (buffer.empty() || spare.size() >= spare.capacity())
        return;
    // No hit or reference of the last owner may reach the next one.
    std::fill(buffer.begin(), buffer.end(), T{});
    spare.push_back(std::move(buffer));
}

struct Segment {
    Engine::Vec3 direction{0.0f};
    float length = 0.0f;
};

// Splits the way between two points into unit direction and length: (0, 0, 0) to (3, 0, 4) gives
// (0.6, 0, 0.8) and 5. Points at most 1e-5 apart get a zero direction, which avoids dividing by
// almost nothing.
Segment Between(Engine::Vec3 start, Engine::Vec3 end)
{
    const Engine::Vec3 d = end - start;
    const float length = glm::length(d);
    return {length > 1e-5f ? d / length : Engine::Vec3(0.0f), length};
}

// Copies the hit only when there is one; on a miss `result` keeps what the caller put there.
bool Fill(bool hit, const Engine::RaycastHit& found, PhysicRaycastResult& result)
{
    if (hit) {
        result.point = found.point;
        result.normal = found.normal;
        result.distance = found.distance;
        result.transform = found.transform;
    }
    return hit;
}

}  // namespace physic_functions

PhysicFunctions::PhysicFunctions(int allocSize)
{
    // A negative size counts as 0; cast directly it would become a huge unsigned number.
    const auto size = static_cast<std::size_t>(std::max(allocSize, 0));
    physic_functions::Spare& spare = physic_functions::Spares();
    _raycasts = physic_functions::Take(spare.raycasts, size);
    _overlapColliders = physic_functions::Take(spare.overlaps, size);
}

// After Clean both buffers are empty and Give ignores them, so nothing is given back twice.
PhysicFunctions::~PhysicFunctions()
{
    physic_functions::Spare& spare = physic_functions::Spares();
    physic_functions::Give(spare.raycasts, _raycasts);
    physic_functions::Give(spare.overlaps, _overlapColliders);
}

bool PhysicFunctions::SingleRaycast(Engine::Vec3 start, Engine::Vec3 end, PhysicRaycastResult& result,
                                    uint32_t layerMask, TriggerInteraction queryTriggerInteraction)
{
    const physic_functions::Segment segment = physic_functions::Between(start, end);
    // The segment's length becomes the reach of the ray, so it ends at `end`.
    return SingleRaycast(start, segment.direction, result, segment.length, layerMask, queryTriggerInteraction);
}

bool PhysicFunctions::SingleRaycast(Engine::Vec3 origin, Engine::Vec3 direction, PhysicRaycastResult& result,
                                    float distance, uint32_t layerMask, TriggerInteraction queryTriggerInteraction)
{
    // Reset comes first because Fill writes nothing on a miss, and a reused result would still
    // show its earlier hit.
    result.Reset();
    Engine::RaycastHit hit;
    return physic_functions::Fill(
        Engine::Physics::Raycast(origin, direction, hit, distance, layerMask, queryTriggerInteraction), hit, result);
}

int PhysicFunctions::Raycast(Engine::Vec3 start, Engine::Vec3 end, uint32_t layerMask,
                             TriggerInteraction queryTriggerInteraction)
{
    const physic_functions::Segment segment = physic_functions::Between(start, end);
    return Raycast(start, segment.direction, segment.length, layerMask, queryTriggerInteraction);
}

int PhysicFunctions::Raycast(Engine::Vec3 origin, Engine::Vec3 direction, float distance, uint32_t layerMask,
                             TriggerInteraction queryTriggerInteraction)
{
    return PhysicUtils::SortedRaycastNonAlloc3D(origin, direction, _raycasts, distance, layerMask,
                                                queryTriggerInteraction);
}

int PhysicFunctions::RaycastPickObjects(Engine::Camera& camera, Engine::Vec2 mousePosition, uint32_t layerMask,
                                        float distance, Engine::Vec3& raycastPosition,
                                        TriggerInteraction queryTriggerInteraction)
{
    const Engine::Ray ray = camera.ScreenPointToRay(mousePosition);
    // Written before the cast, so the caller gets the ray's origin even when nothing is hit.
    raycastPosition = ray.origin;
    return PhysicUtils::SortedRaycastNonAlloc3D(ray.origin, ray.direction, _raycasts, distance, layerMask,
                                                queryTriggerInteraction);
}

int PhysicFunctions::RaycastDown(Engine::Vec3 position, uint32_t layerMask, float distance,
                                 TriggerInteraction queryTriggerInteraction)
{
    // The ray covers half the distance above the position and half below: at height 10 with
    // distance 100 it runs from 60 down to -40.
    const Engine::Vec3 start = position + Engine::Axis::Up * (distance * 0.5f);
    const int count = Engine::Physics::RaycastNonAlloc(start, -Engine::Axis::Up, _raycasts, distance, layerMask,
                                                       queryTriggerInteraction);
    // Only the first `count` entries belong to this query, so the sort must not reach past them.
    std::span<Engine::RaycastHit> reported(_raycasts.data(), static_cast<std::size_t>(count));
    // Order from the raised start would favour the highest hit. For a position at height 10 with
    // hits straight below the start at 14 and 9, the one at 9 comes first here, being 1 away
    // instead of 4.
    const RaycastHitComparerCustomOrigin nearer{position};
    // Insertion sort: in place, allocation-free and stable.
    for (std::size_t i = 1; i < reported.size(); ++i)
        for (std::size_t j = i; j > 0 && nearer(reported[j], reported[j - 1]); --j)
            std::swap(reported[j], reported[j - 1]);
    return count;
}

bool PhysicFunctions::GetRaycastIsTrigger(int index) const
{
    // A collider that is gone by now reads as not a trigger.
    const Engine::Ref<Engine::Collider>& collider = _raycasts[static_cast<std::size_t>(index)].collider;
    return collider && collider->IsTrigger();
}

Engine::Vec3 PhysicFunctions::GetRaycastPoint(int index) const
{
    return _raycasts[static_cast<std::size_t>(index)].point;
}

Engine::Vec3 PhysicFunctions::GetRaycastNormal(int index) const
{
    return _raycasts[static_cast<std::size_t>(index)].normal;
}

Engine::Bounds PhysicFunctions::GetRaycastColliderBounds(int index) const
{
    const Engine::Ref<Engine::Collider>& collider = _raycasts[static_cast<std::size_t>(index)].collider;
    // Without a live collider the caller gets a default Bounds, which says nothing about the hit.
    return collider ? collider->GetBounds() : Engine::Bounds();
}

float PhysicFunctions::GetRaycastDistance(int index) const
{
    // The distance as the cast reported it. RaycastDown reorders hits without rewriting this
    // value, so after it the distances need not ascend.
    return _raycasts[static_cast<std::size_t>(index)].distance;
}

Engine::Ref<Engine::Transform> PhysicFunctions::GetRaycastTransform(int index) const
{
    return _raycasts[static_cast<std::size_t>(index)].transform;
}

Engine::Ref<Engine::SceneObject> PhysicFunctions::GetRaycastObject(int index) const
{
    // Takes the owner of the hit's transform, not of its collider, so the object agrees with
    // GetRaycastTransform.
    const Engine::Ref<Engine::Transform>& transform = _raycasts[static_cast<std::size_t>(index)].transform;
    return transform ? Engine::Ref<Engine::SceneObject>(transform->Owner()) : Engine::Ref<Engine::SceneObject>();
}

Engine::Vec3 PhysicFunctions::GetRaycastColliderClosestPoint(int index, Engine::Vec3 position) const
{
    const Engine::Ref<Engine::Collider>& collider = _raycasts[static_cast<std::size_t>(index)].collider;
    // Without a live collider the position itself comes back, which a caller measuring the gap
    // reads as 0.
    return collider ? collider->ClosestPoint(position) : position;
}

int PhysicFunctions::OverlapObjects(Engine::Vec3 position, float radius, uint32_t layerMask, bool sort,
                                    TriggerInteraction queryTriggerInteraction)
{
    // A sorted request never looks at the prepared answer, which is for unsorted overlaps only.
    if (sort)
        return PhysicUtils::SortedOverlapSphereNonAlloc(position, radius, _overlapColliders, layerMask,
                                                        queryTriggerInteraction);
    // A negative count means that no prepared answer applies, and the direct query below runs. A
    // count of 0 is a real answer: nothing was found.
    if (_overlapAhead)
        if (const int count =
                _overlapAhead->Take(position, radius, _overlapColliders, layerMask, queryTriggerInteraction);
            count >= 0)
            return count;
    return Engine::Physics::OverlapSphereNonAlloc(position, radius, _overlapColliders, layerMask,
                                                  queryTriggerInteraction);
}

Engine::Physics::SphereOverlapAhead* PhysicFunctions::PrepareOverlapAhead(Engine::Vec3 position, float radius,
                                                                          uint32_t layerMask,
                                                                          TriggerInteraction queryTriggerInteraction)
{
    // With no room for results there is nothing worth preparing.
    if (_overlapColliders.empty())
        return nullptr;
    // Made once and kept for later calls; this object owns it, and callers only borrow the
    // pointer.
    if (!_overlapAhead)
        _overlapAhead = std::make_unique<Engine::Physics::SphereOverlapAhead>();
    return _overlapAhead->Prepare(position, radius, _overlapColliders.size(), layerMask, queryTriggerInteraction)
               ? _overlapAhead.get()
               : nullptr;
}

Engine::Ref<Engine::SceneObject> PhysicFunctions::GetOverlapObject(int index) const
{
    const Engine::Ref<Engine::Collider>& collider = _overlapColliders[static_cast<std::size_t>(index)];
    return collider ? Engine::Ref<Engine::SceneObject>(collider->Owner()) : Engine::Ref<Engine::SceneObject>();
}

// A cheap test that leans towards true: a needless true costs one query, while a wrong false would
// hide an object that the query could find. Layers and trigger handling are not looked at, so the
// query may still find nothing after a true.
bool PhysicFunctions::MayOverlapObject(Engine::Vec3 position, float radius, const Engine::SceneObject& object) const
{
    // The queries ask the active scene's world; an object elsewhere, and input the query refuses, are left to it.
    Engine::Scene& active = Engine::SceneManager::ActiveScene();
    if (object.IsTemplate() || &object.GetScene() != &active || !std::isfinite(radius) || !std::isfinite(position.x) ||
        !std::isfinite(position.y) || !std::isfinite(position.z))
        return true;
    Engine::PhysicsScene* physics = Engine::PhysicsScene::Find(&active);
    if (physics == nullptr)
        return true;
    const Engine::PhysicsWorld& world = physics->World();
    // A box holds its collider with the library's margins; the slack covers what its own tests count as touching.
    const float reach = std::max(radius, 0.0f) + physic_functions::OverlapSlack;
    for (const Engine::Ref<Engine::Collider>& collider : CollidersOf(object)) {
        // Colliders that are gone or have id 0 are passed over, as the box is looked up by id. If
        // none remains, the answer is false.
        if (!collider || collider->Id() == 0)
            continue;
        // Both sides are squared, which saves a root. Radius 2 gives a reach of 2.1 and a limit of
        // 4.41: a box 2.05 away (4.2025) may overlap, one 2.2 away (4.84) does not.
        if (world.GetBounds(collider->Id()).SqrDistance(position) <= reach * reach)
            return true;
    }
    return false;
}

const std::vector<Engine::Ref<Engine::Collider>>& PhysicFunctions::CollidersOf(const Engine::SceneObject& object) const
{
    // An object always holds its transform, so it has a last component; components are only appended and removed,
    // so the same count and the same last one (alive, so still in this object's list) mean the same list.
    const std::size_t count = object.ComponentCount();
    Engine::Component& last = object.ComponentAt(count - 1);
    // The count notices a component removed from the middle, and the last component notices
    // another object. Only one object is remembered, so asking about two in turn gathers the list
    // every time.
    if (_objectCollidersCount != count || _objectCollidersLast.Get() != &last) {
        object.GetComponents(_objectColliders);
        _objectCollidersLast = Engine::Ref<Engine::Component>(last);
        _objectCollidersCount = count;
    }
    return _objectColliders;
}

Engine::Vec3 PhysicFunctions::GetOverlapColliderClosestPoint(int index, Engine::Vec3 position) const
{
    const Engine::Ref<Engine::Collider>& collider = _overlapColliders[static_cast<std::size_t>(index)];
    return collider ? collider->ClosestPoint(position) : position;
}

bool PhysicFunctions::GetOverlapColliderRaycast(int index, Engine::Vec3 origin, Engine::Vec3 direction,
                                                Engine::Vec3& point, Engine::Vec3& normal, float& distance,
                                                Engine::Ref<Engine::Transform>& transform, float maxDistance)
{
    const Engine::Ref<Engine::Collider>& collider = _overlapColliders[static_cast<std::size_t>(index)];
    const float length = glm::length(direction);
    // The cast gets a unit direction, so maxDistance is a true length whatever the length of
    // `direction`.
    const Engine::Vec3 unit = length > 1e-5f ? direction / length : Engine::Vec3(0.0f);
    Engine::RaycastHit hit;
    if (collider && collider->Raycast(origin, unit, maxDistance, hit)) {
        point = hit.point;
        normal = hit.normal;
        distance = hit.distance;
        transform = hit.transform;
        return true;
    }
    // A miss uses `direction` as given: from the origin along (0, 0, 2) with maxDistance 5, the
    // point is (0, 0, 10) while distance is 5.
    point = origin + direction * maxDistance;
    normal = -direction;
    distance = maxDistance;
    transform = nullptr;
    return false;
}

void PhysicFunctions::Clean()
{
    // Destroys the prepared overlap, so a pointer obtained from PrepareOverlapAhead must no longer
    // be in use.
    _overlapAhead.reset();
    physic_functions::Spare& spare = physic_functions::Spares();
    // Giving back comes before the clearing below, since Give ignores empty buffers.
    physic_functions::Give(spare.raycasts, _raycasts);
    physic_functions::Give(spare.overlaps, _overlapColliders);
    // Matters when the store was full and refused the buffer: its memory is then released here.
    _raycasts.clear();
    _raycasts.shrink_to_fit();
    GenericUtils::Nulling(_overlapColliders);
    _overlapColliders.clear();
    _overlapColliders.shrink_to_fit();
    _objectColliders.clear();
    _objectColliders.shrink_to_fit();
    // The remembered key goes with the list; otherwise CollidersOf could take the emptied list for
    // a current one. A count of 0 matches no object, as each has at least its transform.
    _objectCollidersLast = nullptr;
    _objectCollidersCount = 0;
}

}  // namespace Korvane
