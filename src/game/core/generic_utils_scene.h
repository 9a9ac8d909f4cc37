#pragma once

#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/generic_utils.h"

#include <array>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

namespace Engine {
class Collider;
class Collider2D;
class RectTransform;
struct ViewRect;
}  // namespace Engine

// The scene helpers every part of the game shares: objects and their hierarchy, components, list picks and
// shuffles, rectangles and simple geometry. A missing object (null) makes each of them do nothing.
namespace Korvane::GenericUtils {

/// The object's layer and that of every object below it (inactive ones only with includeInactive).
void SetLayerRecursively(Engine::SceneObject* gameObject, int layerIndex, bool includeInactive);
/// Destroys every child, last first: at once with immediatelyMode, else at the end of the frame.
void DestroyChildren(Engine::Transform* transform, bool immediatelyMode = false);
void RemoveChildren(Engine::Transform* transform, bool immediatelyMode = false);
/// The direct children only.
void SetChildrenActive(Engine::Transform* transform, bool isActive);
/// The parent first, then each child's own list, in order (inactive ones included).
std::vector<Engine::Ref<Engine::SceneObject>> GetAllChildGameObjects(Engine::SceneObject& parent);
/// Every object of every loaded scene, inactive ones included.
std::vector<Engine::Ref<Engine::SceneObject>> GetGameObjectsFromAllLoadedScenes();

namespace Detail {
std::vector<Engine::Ref<Engine::SceneObject>> LoadedRoots();
void DestroyAll(std::span<Engine::Component* const> components);
void DestroyOwners(std::span<Engine::Component* const> components);

template <class T>
std::vector<Engine::Component*> AsComponents(const std::vector<Engine::Ref<T>>& found)
{
    std::vector<Engine::Component*> components;
    for (const Engine::Ref<T>& component : found)
        if (auto* cast = dynamic_cast<Engine::Component*>(component.Get()))
            components.push_back(cast);
    return components;
}
}  // namespace Detail

/// The object's T, or a new one added; `onAddComponent` sees only a newly added one. Empty for no object.
template <class T>
Engine::Ref<T> GetOrAddComponent(Engine::SceneObject* gameObject,
                                 const std::function<void(T&)>& onAddComponent = nullptr)
{
    if (gameObject == nullptr || !gameObject->IsAlive())
        return {};
    if (Engine::Ref<T> found = gameObject->GetComponent<T>())
        return found;
    T& added = gameObject->AddComponent<T>();
    if (onAddComponent)
        onAddComponent(added);
    return Engine::Ref<T>(added);
}
/// Looks for any TInterface; when none, adds a T (which is one).
template <class TInterface, class T>
    requires std::is_convertible_v<T*, TInterface*>
Engine::Ref<TInterface> GetOrAddComponent(Engine::SceneObject* gameObject,
                                          const std::function<void(TInterface&)>& onAddComponent = nullptr)
{
    if (gameObject == nullptr || !gameObject->IsAlive())
        return {};
    if (Engine::Ref<TInterface> found = gameObject->GetComponent<TInterface>())
        return found;
    TInterface& added = gameObject->AddComponent<T>();
    if (onAddComponent)
        onAddComponent(added);
    return Engine::Ref<TInterface>(added);
}

/// The T of each present object that has one, in order.
template <class T>
std::vector<Engine::Ref<T>> GetComponents(std::span<const Engine::Ref<Engine::SceneObject>> gameObjects)
{
    std::vector<Engine::Ref<T>> result;
    for (const Engine::Ref<Engine::SceneObject>& object : gameObjects)
        if (object)
            if (Engine::Ref<T> found = object->GetComponent<T>())
                result.push_back(std::move(found));
    return result;
}

/// Every T below the root objects of every loaded scene; inactive roots and objects only with includeInactive.
template <class T>
std::vector<Engine::Ref<T>> GetComponentsFromAllLoadedScenes(bool includeInactive)
{
    std::vector<Engine::Ref<T>> result;
    for (const Engine::Ref<Engine::SceneObject>& root : Detail::LoadedRoots()) {
        if (!root || (!includeInactive && !root->ActiveSelf()))
            continue;
        for (Engine::Ref<T>& found : root->GetComponentsInChildren<T>(includeInactive))
            result.push_back(std::move(found));
    }
    return result;
}

/// Destroy at once every T on the object (in its children, in its parents).
template <class T>
void RemoveComponents(Engine::SceneObject* gameObject)
{
    if (gameObject != nullptr && gameObject->IsAlive())
        Detail::DestroyAll(Detail::AsComponents(gameObject->GetComponents<T>()));
}
template <class T>
void RemoveComponentsInChildren(Engine::SceneObject* gameObject, bool includeInactive)
{
    if (gameObject != nullptr && gameObject->IsAlive())
        Detail::DestroyAll(Detail::AsComponents(gameObject->GetComponentsInChildren<T>(includeInactive)));
}
template <class T>
void RemoveComponentsInParent(Engine::SceneObject* gameObject, bool includeInactive)
{
    if (gameObject != nullptr && gameObject->IsAlive())
        Detail::DestroyAll(Detail::AsComponents(gameObject->GetComponentsInParent<T>(includeInactive)));
}
/// Destroy at once each object that carries a T (the object itself included).
template <class T>
void RemoveObjectsByComponentInChildren(Engine::SceneObject* gameObject, bool includeInactive)
{
    if (gameObject != nullptr && gameObject->IsAlive())
        Detail::DestroyOwners(Detail::AsComponents(gameObject->GetComponentsInChildren<T>(includeInactive)));
}
template <class T>
void RemoveObjectsByComponentInParent(Engine::SceneObject* gameObject, bool includeInactive)
{
    if (gameObject != nullptr && gameObject->IsAlive())
        Detail::DestroyOwners(Detail::AsComponents(gameObject->GetComponentsInParent<T>(includeInactive)));
}

/// Every element emptied.
template <class T>
void Nulling(std::vector<Engine::Ref<T>>& list)
{
    for (Engine::Ref<T>& element : list)
        element = nullptr;
}
/// Every element set to its zero value.
template <class T>
void Defaulting(std::vector<T>& list)
{
    for (T& element : list)
        element = T{};
}
/// Every element destroyed at the end of the frame, and emptied.
template <class T>
void DestroyAndNulling(std::vector<Engine::Ref<T>>& list)
{
    for (Engine::Ref<T>& element : list) {
        if (auto* object = dynamic_cast<Engine::Object*>(element.Get()))
            Engine::Destroy(*object);
        element = nullptr;
    }
}

/// 0 for an empty list, else a random index from the engine's global random.
template <class T>
int32_t GetRandomIndexInArray(std::span<const T> list)
{
    return list.empty() ? 0 : Engine::Random::Range(0, static_cast<int32_t>(list.size()));
}
/// A uniformly chosen element and its index; -1 and the zero value for an empty list.
template <class T>
T GetRandomObjectInArray(std::span<const T> list, int32_t& index)
{
    if (list.empty()) {
        index = -1;
        return T{};
    }
    index = Engine::Random::Range(0, static_cast<int32_t>(list.size()));
    return list[static_cast<std::size_t>(index)];
}
/// An element at an even (0, 2, ...) or odd (1, 3, ...) position; the zero value when there is no such position.
template <class T>
T GetRandomObjectInArrayByEvenOdd(std::span<const T> list, bool isOdd)
{
    const int32_t count = static_cast<int32_t>(list.size());
    const int32_t positions = (count + (isOdd ? 0 : 1)) / 2;
    if (positions <= 0)
        return T{};
    const int32_t index = 2 * Engine::Random::Range(0, positions) + (isOdd ? 1 : 0);
    return list[static_cast<std::size_t>(index)];
}

/// A forward Fisher-Yates shuffle with the given generator; lists of one element draw nothing.
template <class T>
void Shuffle(std::vector<T>& list, Engine::SeededRandom& generator)
{
    const int32_t count = static_cast<int32_t>(list.size());
    if (count <= 1)
        return;
    for (int32_t i = 0; i < count - 1; ++i) {
        const int32_t j = generator.Next(i, count);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}
template <class T>
void Shuffle(std::vector<T>& list)
{
    Shuffle(list, Randomizer());
}

/// True when the four corners of rect2, scaled about its centre, lie in rect1 (lower edges in, upper edges out).
bool ContainsRect(const Engine::ViewRect& rect1, const Engine::ViewRect& rect2, float rect2Scale);
/// The bottom-left world corner of the rectangle, with its width and height times its overall x and y scale.
Engine::ViewRect GetWorldRect(const Engine::RectTransform& rectTransform);
/// Moves rect under parentRect (keeping its world position) and makes it fill the parent: scale (1, 1, 0), anchors
/// 0..1, centred pivot, no offsets.
void SetAndStretchToParentSize(Engine::RectTransform& rect, Engine::RectTransform& parentRect);

Engine::Color SetAlpha(Engine::Color color, float alpha);
Engine::Vec3 GetXZ(Engine::Vec3 v);
Engine::Vec3 GetXY(Engine::Vec3 v);
Engine::Vec2 GetVector2(Engine::Vec3 v);

/// Whether the point lies in the oriented box of centre, half sizes and three axis directions (faces inside).
bool IsPointInBox(Engine::Vec3 center, Engine::Vec3 half, Engine::Vec3 dirX, Engine::Vec3 dirY, Engine::Vec3 dirZ,
                  Engine::Vec3 point);
/// Whether the angle between forward and the way to position is below fov / 2 degrees. A position at the origin
/// is inside any positive fov.
bool IsPositionInFov2D(Engine::Vec3 origin, float fov, Engine::Vec3 position, Engine::Vec3 forward);
/// The same on the ground plane.
bool IsPositionInFov3D(Engine::Vec3 origin, float fov, Engine::Vec3 position, Engine::Vec3 forward);

/// The collider's box as it would be unturned: its size, and its corners turned with the object (points[0] the
/// minimum corner, points[7] the maximum). Turns the object for a moment and back.
void GetActualSizeBoundsPoints(Engine::Collider& collider, Engine::Vec3& size, std::array<Engine::Vec3, 8>& points);
/// Whether `dest` is among the colliders on its own layer that overlap the box of `source` (turned with it), scaled
/// by sourceSizeRate (triggers included).
bool ColliderIntersect(Engine::Collider& source, Engine::Collider& dest, float sourceSizeRate = 1.0f);
/// The same for a 2D collider (its box has no depth).
void GetActualSizeBoundsPoints(Engine::Collider2D& collider, Engine::Vec3& size, std::array<Engine::Vec3, 8>& points);
/// The 2D form: a box of the source's size times sourceSizeRate, turned by the source's z angle.
bool ColliderIntersect(Engine::Collider2D& source, Engine::Collider2D& dest, float sourceSizeRate = 1.0f);

}  // namespace Korvane::GenericUtils
