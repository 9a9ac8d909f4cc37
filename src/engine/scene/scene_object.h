#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/scene/component_class.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;
class Scene;
class Transform;
class TypeInfo;

namespace Detail {
class SceneRuntime;
}

/// A thing in a scene: a name, a tag, a layer, an active flag, and components in the order added, the first of which
/// is always its Transform. The scene owns it (through its parent, or as a root); a template owns its dormant objects.
/// Made with CreateObject, Instantiate or by loading content; ended with Destroy. Hold it as Ref<SceneObject>.
/// The component order is part of the wire protocol (hit boxes travel as indexes), so it must be the same on peers.
class SceneObject final : public Object {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const noexcept { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return _tag == tag; }
    /// 0-31; other values are refused (logged) and the layer stays.
    int Layer() const noexcept { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const noexcept { return _activeSelf; }
    /// Wakes and enables (or disables) the components of every object whose active-in-hierarchy state changes,
    /// inside this call, parents before children.
    void SetActive(bool active);
    /// Active itself, all its parents active, and in a loaded scene (a template's objects never are).
    bool ActiveInHierarchy() const noexcept { return _activeInHierarchy; }
    /// Dormant: part of a template, in no scene; gets no callbacks until copied.
    bool IsTemplate() const noexcept { return _scene == nullptr; }

    /// The place among its siblings (or among its scene's root objects).
    int SiblingIndex() const;
    /// Clamps to [0, sibling count - 1].
    void SetSiblingIndex(int index);

    Transform& GetTransform() const noexcept { return *_transform; }
    /// Throws DeadReference for a template's object, which has no scene.
    Scene& GetScene() const;

    /// Adds a component after the others; on an active object it is woken and enabled inside this call.
    template <class T>
        requires std::is_base_of_v<Component, T>
    T& AddComponent();
    /// For content: the class is named by its type description. Throws std::invalid_argument when it is not a
    /// component class that can be made.
    Component& AddComponent(const TypeInfo& type);

    std::size_t ComponentCount() const noexcept { return _components.size(); }
    /// The component at `index` in the order added (0 is the Transform); throws std::out_of_range.
    Component& ComponentAt(std::size_t index) const;
    /// The position of `component` on this object, or -1.
    int IndexOf(const Component& component) const noexcept;

    /// T may be a component class, a base or an interface. Empty Ref when none.
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    bool TryGetComponent(Ref<T>& found) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<Ref<T>>& found) const;
    /// Itself first, then its parents; objects that are not active are skipped unless `includeInactive`.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;
    /// Itself and its descendants in pre-order; "active" counts own flags only, so a template can be searched.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    std::string DebugName() const override;

private:
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class Detail::SceneRuntime;

    SceneObject(std::string name, Scene* scene);

    /// Visits the components of this object and (when `children`) its descendants in pre-order, or (when not) its
    /// parents; `visit` returns false to stop.
    template <class Visit>
    void Walk(bool children, bool includeInactive, const Visit& visit) const;
    template <class Visit>
    bool WalkDown(bool includeInactive, const Visit& visit) const;
    static void* CastOf(Component& component, const Detail::CastTarget& target);
    Component& Attach(Component& component, bool runRequired);
    Component& AddComponentOf(const TypeInfo& type, bool runRequired);
    /// Active in hierarchy; for a template's object: active itself, as are all its parents.
    bool IsActiveForSearch() const noexcept;
    const SceneObject* ParentObject() const noexcept;
    std::size_t ChildCount() const noexcept;
    const SceneObject& ChildAt(std::size_t index) const noexcept;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    bool _destroyQueued = false;  ///< Destroy() was called for the end of the frame: its components will not start.
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<Component*> _components;  ///< Owned; _components[0] is the Transform.
};

}  // namespace Engine

#include "engine/scene/transform.h"

namespace Engine {

inline void* SceneObject::CastOf(Component& component, const Detail::CastTarget& target)
{
    return component._class->Cast(component, target);
}

namespace Detail {
/// Sets the owner that the next Component constructor on this thread picks up; cleared by it.
void SetConstructingOwner(SceneObject* owner) noexcept;
}  // namespace Detail

template <class T>
    requires std::is_base_of_v<Component, T>
T& SceneObject::AddComponent()
{
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    // A class made here may have no description; its declarations tell which contacts it leaves empty.
    [[maybe_unused]] static const bool contactsNoted = [] {
        Detail::ComponentClass::NoteInheritedContacts(typeid(T), Detail::ComponentClass::InheritedContacts<T>());
        return true;
    }();
    Detail::SetConstructingOwner(this);
    T* component;
    try {
        component = new T();
    } catch (...) {
        Detail::SetConstructingOwner(nullptr);
        throw;
    }
    return static_cast<T&>(Attach(*component, true));
}

template <class Visit>
bool SceneObject::WalkDown(bool includeInactive, const Visit& visit) const
{
    for (Component* component : _components)
        if (!visit(*component))
            return false;
    const std::size_t count = ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        const SceneObject& child = ChildAt(i);
        if ((includeInactive || child._activeSelf) && !child.WalkDown(includeInactive, visit))
            return false;
    }
    return true;
}

template <class Visit>
void SceneObject::Walk(bool children, bool includeInactive, const Visit& visit) const
{
    if (children) {
        if (includeInactive || IsActiveForSearch())
            WalkDown(includeInactive, visit);
        return;
    }
    for (const SceneObject* object = this; object != nullptr; object = object->ParentObject()) {
        if (!includeInactive && !object->IsActiveForSearch())
            continue;
        for (Component* component : object->_components)
            if (!visit(*component))
                return;
    }
}

template <class T>
Ref<T> SceneObject::GetComponent() const
{
    for (Component* component : _components)
        if (void* cast = CastOf(*component, Detail::castTargetOf<T>))
            return Ref<T>(*static_cast<T*>(cast), *component);
    return {};
}

template <class T>
bool SceneObject::TryGetComponent(Ref<T>& found) const
{
    found = GetComponent<T>();
    return static_cast<bool>(found);
}

template <class T>
void SceneObject::GetComponents(std::vector<Ref<T>>& found) const
{
    found.clear();
    for (Component* component : _components)
        if (void* cast = CastOf(*component, Detail::castTargetOf<T>))
            found.emplace_back(*static_cast<T*>(cast), *component);
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponents() const
{
    std::vector<Ref<T>> found;
    GetComponents(found);
    return found;
}

template <class T>
Ref<T> SceneObject::GetComponentInParent(bool includeInactive) const
{
    Ref<T> result;
    Walk(false, includeInactive, [&](Component& component) {
        if (void* cast = CastOf(component, Detail::castTargetOf<T>)) {
            result = Ref<T>(*static_cast<T*>(cast), component);
            return false;
        }
        return true;
    });
    return result;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInParent(bool includeInactive) const
{
    std::vector<Ref<T>> result;
    Walk(false, includeInactive, [&](Component& component) {
        if (void* cast = CastOf(component, Detail::castTargetOf<T>))
            result.emplace_back(*static_cast<T*>(cast), component);
        return true;
    });
    return result;
}

template <class T>
Ref<T> SceneObject::GetComponentInChildren(bool includeInactive) const
{
    Ref<T> result;
    Walk(true, includeInactive, [&](Component& component) {
        if (void* cast = CastOf(component, Detail::castTargetOf<T>)) {
            result = Ref<T>(*static_cast<T*>(cast), component);
            return false;
        }
        return true;
    });
    return result;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<Ref<T>> result;
    Walk(true, includeInactive, [&](Component& component) {
        if (void* cast = CastOf(component, Detail::castTargetOf<T>))
            result.emplace_back(*static_cast<T*>(cast), component);
        return true;
    });
    return result;
}

}  // namespace Engine
