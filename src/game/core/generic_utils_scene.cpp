/*
 * Walks and edits object hierarchies, and answers geometric questions about rectangles, boxes,
 * view angles and colliders. Tree listings share one recursive helper, started from a given object
 * or from the roots of the loaded scenes. The destroy helpers in Detail work on component lists
 * gathered by the header's templates. Both view tests flatten their vectors and leave the angle to
 * one helper. The collider overlap test measures its source by turning it for a moment, so it
 * writes to the scene although it only answers a question.
 */
#include "game/core/generic_utils_scene.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

namespace Korvane::GenericUtils {

namespace generic_utils_scene {

/// Both vectors normalised first; 0 when they are (nearly) zero.
float AngleOf(Engine::Vec3 from, Engine::Vec3 to)
{
    const auto normalise = [](Engine::Vec3 v) {
        const float length = glm::length(v);
        return length > 1e-5f ? v / length : Engine::Vec3(0.0f);
    };
    from = normalise(from);
    to = normalise(to);
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // A zero vector stays zero after normalising, so this also avoids a division by zero.
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

void AddTree(const Engine::SceneObject& object, std::vector<Engine::Ref<Engine::SceneObject>>& list)
{
    // Adding the object before its children gives parent-first, depth-first order. The cast is
    // needed because the list holds mutable references.
    list.emplace_back(const_cast<Engine::SceneObject&>(object));
    const Engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        AddTree(transform.GetChild(i).Owner(), list);
}

}  // namespace generic_utils_scene

namespace Detail {

std::vector<Engine::Ref<Engine::SceneObject>> LoadedRoots()
{
    std::vector<Engine::Ref<Engine::SceneObject>> roots;
    Engine::Detail::VisitLoadedObjects(true, [&](Engine::SceneObject& object) {
        if (object.GetTransform().Parent() == nullptr)
            roots.emplace_back(object);
        return true;
    });
    return roots;
}

void DestroyAll(std::span<Engine::Component* const> components)
{
    // Each component is checked right before its turn, so one already ended by an earlier
    // destruction in the list is passed over.
    for (Engine::Component* component : components)
        if (component->IsAlive())
            Engine::DestroyImmediate(*component);
}

void DestroyOwners(std::span<Engine::Component* const> components)
{
    // Owners are gathered before anything is destroyed, because destroying an object takes its
    // components with it. An object carrying two matching components is listed twice; its
    // reference tests empty the second time.
    std::vector<Engine::Ref<Engine::SceneObject>> owners;
    for (Engine::Component* component : components)
        owners.emplace_back(component->Owner());
    for (const Engine::Ref<Engine::SceneObject>& owner : owners)
        if (owner)
            Engine::DestroyImmediate(*owner);
}

}  // namespace Detail

void SetLayerRecursively(Engine::SceneObject* gameObject, int layerIndex, bool includeInactive)
{
    if (gameObject == nullptr || !gameObject->IsAlive())
        return;
    // The object itself is handled before the search, so its layer changes even when it is
    // inactive and includeInactive is false.
    if (gameObject->Layer() != layerIndex)
        gameObject->SetLayer(layerIndex);
    for (const Engine::Ref<Engine::Transform>& transform :
         gameObject->GetComponentsInChildren<Engine::Transform>(includeInactive)) {
        Engine::SceneObject& object = transform->Owner();
        if (&object != gameObject && object.Layer() != layerIndex)
            object.SetLayer(layerIndex);
    }
}

void DestroyChildren(Engine::Transform* transform, bool immediatelyMode)
{
    if (transform == nullptr || !transform->IsAlive())
        return;
    // Counting down keeps the remaining indexes valid when an immediate destruction shortens the
    // child list.
    for (std::size_t i = transform->ChildCount(); i-- > 0;) {
        Engine::SceneObject& child = transform->GetChild(i).Owner();
        if (immediatelyMode)
            Engine::DestroyImmediate(child);
        else
            Engine::Destroy(child);
    }
}

void RemoveChildren(Engine::Transform* transform, bool immediatelyMode)
{
    DestroyChildren(transform, immediatelyMode);
}

void SetChildrenActive(Engine::Transform* transform, bool isActive)
{
    if (transform == nullptr || !transform->IsAlive())
        return;
    for (const Engine::Ref<Engine::Transform>& child : transform->Children())
        if (child)
            child->Owner().SetActive(isActive);
}

std::vector<Engine::Ref<Engine::SceneObject>> GetAllChildGameObjects(Engine::SceneObject& parent)
{
    std::vector<Engine::Ref<Engine::SceneObject>> list;
    generic_utils_scene::AddTree(parent, list);
    return list;
}

std::vector<Engine::Ref<Engine::SceneObject>> GetGameObjectsFromAllLoadedScenes()
{
    std::vector<Engine::Ref<Engine::SceneObject>> list;
    // Starting only at parentless objects lists each object once; starting at every loaded object
    // would repeat the children.
    for (const Engine::Ref<Engine::SceneObject>& root : Detail::LoadedRoots())
        generic_utils_scene::AddTree(*root, list);
    return list;
}

bool ContainsRect(const Engine::ViewRect& rect1, const Engine::ViewRect& rect2, float rect2Scale)
{
    const float centerX = rect2.x + rect2.width * 0.5f;
    const float centerY = rect2.y + rect2.height * 0.5f;
    const float halfWidth = rect2.width * 0.5f * rect2Scale;
    const float halfHeight = rect2.height * 0.5f * rect2Scale;
    const auto inside = [&](float x, float y) {
        // The upper edges are exclusive, so a rectangle from 0 to 10 does not contain itself at
        // scale 1. At scale 0.5 its corners lie at 2.5 and 7.5 and it fits.
        return x >= rect1.x && x < rect1.x + rect1.width && y >= rect1.y && y < rect1.y + rect1.height;
    };
    return inside(centerX - halfWidth, centerY - halfHeight) && inside(centerX + halfWidth, centerY - halfHeight) &&
           inside(centerX - halfWidth, centerY + halfHeight) && inside(centerX + halfWidth, centerY + halfHeight);
}

Engine::Color SetAlpha(Engine::Color color, float alpha)
{
    color.a = alpha;
    return color;
}

Engine::Vec3 GetXZ(Engine::Vec3 v)
{
    return {v.x, 0.0f, v.z};
}

Engine::Vec3 GetXY(Engine::Vec3 v)
{
    return {v.x, v.y, 0.0f};
}

Engine::Vec2 GetVector2(Engine::Vec3 v)
{
    return {v.x, v.y};
}

bool IsPointInBox(Engine::Vec3 center, Engine::Vec3 half, Engine::Vec3 dirX, Engine::Vec3 dirY, Engine::Vec3 dirZ,
                  Engine::Vec3 point)
{
    // Each dot product is the point's distance from the centre along one axis, so the directions
    // must have unit length: an axis of length 2 would halve the box on that side.
    const Engine::Vec3 d = point - center;
    return std::abs(glm::dot(d, dirX)) <= half.x && std::abs(glm::dot(d, dirY)) <= half.y &&
           std::abs(glm::dot(d, dirZ)) <= half.z;
}

bool IsPositionInFov2D(Engine::Vec3 origin, float fov, Engine::Vec3 position, Engine::Vec3 forward)
{
    const Engine::Vec3 direction = position - origin;
    // The field of view is split evenly about forward: 90 accepts angles below 45 degrees on
    // either side, and exactly 45 is outside.
    return generic_utils_scene::AngleOf({forward.x, forward.y, 0.0f}, {direction.x, direction.y, 0.0f}) < fov * 0.5f;
}

bool IsPositionInFov3D(Engine::Vec3 origin, float fov, Engine::Vec3 position, Engine::Vec3 forward)
{
    const Engine::Vec3 direction = position - origin;
    // Height is dropped from both vectors, so a position straight above the origin has angle 0 and
    // counts as inside any positive fov.
    return generic_utils_scene::AngleOf(GetXZ(forward), GetXZ(direction)) < fov * 0.5f;
}

void GetActualSizeBoundsPoints(Engine::Collider& collider, Engine::Vec3& size, std::array<Engine::Vec3, 8>& points)
{
    Engine::Transform& transform = collider.GetTransform();
    const Engine::Quat rotation = transform.Rotation();
    // Bounds are aligned to the world axes and would grow around a turned object, so the object is
    // set to no rotation while they are read.
    transform.SetRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const Engine::Bounds bounds = collider.GetBounds();
    const Engine::Vec3 c = bounds.center;
    const Engine::Vec3 e = bounds.extents;
    size = e * 2.0f;
    const Engine::Vec3 position = transform.Position();
    const Engine::Vec3 scale = transform.LocalScale();
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the upper side on x, y and z: corner 5 has the largest x and
        // z and the smallest y.
        const Engine::Vec3 corner{(i & 1) != 0 ? c.x + e.x : c.x - e.x, (i & 2) != 0 ? c.y + e.y : c.y - e.y,
                                  (i & 4) != 0 ? c.z + e.z : c.z - e.z};
        // With no rotation in force, position and scale are all that is taken out: a corner at x
        // 12, with position 10 and scale 2, becomes 1.
        points[static_cast<std::size_t>(i)] = (corner - position) / scale;
    }
    // The rotation must be back before TransformPoint runs, or the corners would come out
    // unturned.
    transform.SetRotation(rotation);
    for (Engine::Vec3& point : points)
        point = transform.TransformPoint(point);
}

bool ColliderIntersect(Engine::Collider& source, Engine::Collider& dest, float sourceSizeRate)
{
    Engine::Vec3 size;
    std::array<Engine::Vec3, 8> points;
    GetActualSizeBoundsPoints(source, size, points);
    // Corners 0 and 7 are opposite, so their midpoint is the box's centre however the object is
    // turned.
    const Engine::Vec3 center = (points[0] + points[7]) * 0.5f;
    // The query takes half sizes: a size of 4 at rate 0.5 gives 1.
    const Engine::Vec3 halfExtents = size * sourceSizeRate * 0.5f;
    // One buffer serves every call, which avoids an allocation per test but means calls must not
    // overlap.
    static std::array<Engine::Ref<Engine::Collider>, 256> found;
    const int count = Engine::Physics::OverlapBoxNonAlloc(
        center, halfExtents, found, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), Engine::LayerMask::Of(dest.Owner().Layer()),
        Engine::QueryTriggerInteraction::Collide);
    bool hit = false;
    for (int i = 0; i < count; ++i) {
        if (found[static_cast<std::size_t>(i)] == Engine::Ref<Engine::Collider>(dest))
            hit = true;
        // The loop runs on after a hit so that each filled slot is emptied and the static buffer
        // keeps no references between calls.
        found[static_cast<std::size_t>(i)] = nullptr;
    }
    return hit;
}

}  // namespace Korvane::GenericUtils
