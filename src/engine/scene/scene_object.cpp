/*
 * Builds scene objects with their Transform in place, attaches components to them, and answers
 * questions about active state and place among siblings. Both ways of adding a component end in
 * Attach, which links it to the object and then hands it to SceneRuntime to be woken. Flag changes
 * go the same way: SetActive stores the flag, and SceneRuntime::Refresh works out what it means
 * for the object and those below it. Parent and child links live in Transform, so the tree queries
 * go through it.
 */
#include "engine/scene/scene_object.h"

#include "engine/base/log.h"
#include "engine/base/type.h"
#include "engine/scene/component.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/transform.h"

#include "engine/base/describe.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

// Described without fields, so that references to them can be read and copied.
DESCRIBE(Engine::SceneObject, void);

namespace Engine {
namespace scene_object_cpp {

// Objects may be made on a loading thread, so the count is atomic; it costs one relaxed add per object.
std::atomic<std::int64_t> liveSceneObjects{0};

}  // namespace scene_object_cpp

std::int64_t LiveObjects::SceneObjects() noexcept
{
    return scene_object_cpp::liveSceneObjects.load(std::memory_order_relaxed);
}

SceneObject::SceneObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene)
{
    scene_object_cpp::liveSceneObjects.fetch_add(1, std::memory_order_relaxed);
    Detail::SetConstructingOwner(this);
    _transform = new Transform();
    // The Transform does not pass through Attach, so the links Attach would set are filled in
    // here; it is its own transform. Being pushed first gives it index 0.
    _transform->_class = &Detail::ComponentClass::Of(*_transform);
    _transform->_transform = _transform;
    _components.push_back(_transform);
}

SceneObject::~SceneObject()
{
    scene_object_cpp::liveSceneObjects.fetch_sub(1, std::memory_order_relaxed);
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31) {
        Log::Error("scene", "{}: layer {} is outside 0-31", DebugName(), layer);
        return;
    }
    // Compared before the assignment, so setting the same layer again notes no change.
    if (layer != _layer)
        Detail::MovedList::NoteObjectChange(*_transform);
    _layer = layer;
}

void SceneObject::SetActive(bool active)
{
    // An object being destroyed keeps its flag, so a destroy callback cannot switch it back on.
    if (_activeSelf == active || _destroying)
        return;
    _activeSelf = active;
    Detail::SceneRuntime::Get().Refresh(*this);
}

// A linear search in the parent's children, or in the scene's roots when there is no parent. A
// template's root has neither and gives 0.
int SceneObject::SiblingIndex() const
{
    if (const Transform* parent = _transform->Parent()) {
        const auto& siblings = parent->_children;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), _transform) - siblings.begin());
    }
    if (_scene != nullptr) {
        const auto& roots = _scene->_roots;
        return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index)
{
    // Rotating shifts only the items between the old and the new place and keeps their order. In A
    // B C D, moving C to 0 gives C A B D, and moving B to 3 gives A C D B; an index of 9 is
    // clamped to 3 first.
    auto move = [index](auto& list, auto* item) {
        auto at = std::find(list.begin(), list.end(), item);
        if (at == list.end())
            return;
        const int last = static_cast<int>(list.size()) - 1;
        const int target = std::clamp(index, 0, last);
        const int current = static_cast<int>(at - list.begin());
        if (target < current)
            std::rotate(list.begin() + target, at, at + 1);
        else if (target > current)
            std::rotate(at, at + 1, list.begin() + target + 1);
    };
    if (Transform* parent = _transform->Parent())
        move(parent->_children, _transform);
    else if (_scene != nullptr)
        move(_scene->_roots, this);
}

Scene& SceneObject::GetScene() const
{
    if (_scene == nullptr)
        throw DeadReference(0);
    return *_scene;
}

Component& SceneObject::AddComponent(const TypeInfo& type)
{
    return AddComponentOf(type, true);
}

Component& SceneObject::AddComponentOf(const TypeInfo& type, bool runRequired)
{
    if (type.IsAbstract() || !type.IsObject())
        throw std::invalid_argument(fmt::format("{} is not a component class that can be made", type.FullName()));
    Detail::SetConstructingOwner(this);
    Instance made;
    try {
        made = type.New();
    } catch (...) {
        // A constructor that throws must not leave this object as the owner that the next
        // component made on this thread would pick up.
        Detail::SetConstructingOwner(nullptr);
        throw;
    }
    Detail::SetConstructingOwner(nullptr);
    Object* object = type.AsObject(made.address);
    auto* component = dynamic_cast<Component*>(object);
    // Component 0 is the object's one Transform, so a second is refused. The rejected instance was
    // never attached, so it is deleted here, through the type that made it.
    if (component == nullptr || dynamic_cast<Transform*>(component) != nullptr) {
        type.Delete(made);
        throw std::invalid_argument(fmt::format("{} is not a component class that can be added", type.FullName()));
    }
    return Attach(*component, runRequired);
}

Component& SceneObject::ComponentAt(std::size_t index) const
{
    if (index >= _components.size())
        throw std::out_of_range(fmt::format("{} has no component {}", DebugName(), index));
    return *_components[index];
}

int SceneObject::IndexOf(const Component& component) const noexcept
{
    auto found = std::find(_components.begin(), _components.end(), &component);
    return found == _components.end() ? -1 : static_cast<int>(found - _components.begin());
}

std::string SceneObject::DebugName() const
{
    return _name;
}

Component& SceneObject::Attach(Component& component, bool runRequired)
{
    Detail::SetConstructingOwner(nullptr);
    component._owner = this;
    component._transform = _transform;
    component._class = &Detail::ComponentClass::Of(component);
    _components.push_back(&component);
    Detail::MovedList::NoteObjectChange(*_transform);
    // The component is already in _components, so the last pass of SceneRuntime::DestroyObject
    // frees it with the others.
    if (_destroying) {
        // Added to an object on its way out: it goes with it, unwoken.
        component._destroyed = true;
        return component;
    }
    // Required components are dealt with before this one is woken, so that its Awake can already
    // find them.
    if (runRequired)
        Detail::ComponentCallbacks::AddRequired(component);
    Detail::SceneRuntime::Get().ActivateAttached(component);
    return component;
}

bool SceneObject::IsActiveForSearch() const noexcept
{
    // A template's objects are never active in the hierarchy, so for them the own flags are
    // checked up to the root; one inactive parent is enough for false.
    if (!IsTemplate())
        return _activeInHierarchy;
    for (const SceneObject* object = this; object != nullptr; object = object->ParentObject())
        if (!object->_activeSelf)
            return false;
    return true;
}

const SceneObject* SceneObject::ParentObject() const noexcept
{
    const Transform* parent = _transform->Parent();
    return parent != nullptr ? parent->_owner : nullptr;
}

std::size_t SceneObject::ChildCount() const noexcept
{
    return _transform->_children.size();
}

// The index is not checked: it must be below ChildCount().
const SceneObject& SceneObject::ChildAt(std::size_t index) const noexcept
{
    return *_transform->_children[index]->_owner;
}

}  // namespace Engine
