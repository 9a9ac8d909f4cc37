#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <string_view>
#include <vector>

namespace Engine {

/// Searches of every loaded scene, in scene order, each scene's roots in order, pre-order below them.
/// They walk the whole world: call them at set-up, not every frame.

/// The first active object with this name, or with this path of names from a root ("ui/panel/button").
Ref<SceneObject> FindObject(std::string_view nameOrPath);
/// The first active object with this tag.
Ref<SceneObject> FindWithTag(std::string_view tag);
std::vector<Ref<SceneObject>> FindObjectsWithTag(std::string_view tag);

namespace Detail {
/// Calls `visit` for every object of the loaded scenes, including those kept across loads; inactive ones (and their
/// subtrees) only when `includeInactive`. Returns false when `visit` stopped it.
bool VisitLoadedObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit);
}  // namespace Detail

/// Every component that is a T (a class, base or interface) in the loaded scenes; those of inactive objects and
/// disabled ones only when `includeInactive`.
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<Ref<T>> found;
    Detail::VisitLoadedObjects(includeInactive, [&](SceneObject& object) {
        const std::size_t count = object.ComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            Component& component = object.ComponentAt(i);
            if (!includeInactive && !component.Enabled())
                continue;
            if (T* cast =
                    static_cast<T*>(Detail::ComponentClass::Of(component).Cast(component, Detail::castTargetOf<T>)))
                found.emplace_back(*cast);
        }
        return true;
    });
    return found;
}

template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false)
{
    Ref<T> result;
    Detail::VisitLoadedObjects(includeInactive, [&](SceneObject& object) {
        const std::size_t count = object.ComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            Component& component = object.ComponentAt(i);
            if (!includeInactive && !component.Enabled())
                continue;
            if (T* cast =
                    static_cast<T*>(Detail::ComponentClass::Of(component).Cast(component, Detail::castTargetOf<T>))) {
                result = Ref<T>(*cast);
                return false;
            }
        }
        return true;
    });
    return result;
}

}  // namespace Engine
