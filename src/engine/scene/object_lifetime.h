#pragma once

#include "engine/base/object.h"
#include "engine/scene/scene_object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <type_traits>

namespace Engine {

class Transform;

/// A new object with a Transform, at the root of the active scene (or under `parent`, in the parent's scene, at a
/// local pose of identity). It is active, so components added to it wake at once.
SceneObject& CreateObject(std::string name = "Object");
SceneObject& CreateObject(std::string name, Transform& parent);
/// A dormant object in no scene, owned by the template store until destroyed; copy it with Instantiate.
SceneObject& CreateTemplate(std::string name);

/// Copies `original` (a template or a live object) with everything below it. Fields are copied through the type
/// descriptions; references that point inside the copied hierarchy are remapped to the copy, others kept. The copy
/// wakes and enables inside the call (when active). The root copy is named like the original plus " (Clone)".
SceneObject& Instantiate(const SceneObject& original);
SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation);
SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation, Transform& parent);
/// Under `parent`: with `keepWorldPose` the copy keeps the original's world pose, else its local pose.
SceneObject& Instantiate(const SceneObject& original, Transform& parent, bool keepWorldPose = false);

namespace Detail {
/// The component of `copy` at the place `component` has in its own object.
Component& CopyOfComponent(const Component& component, SceneObject& copy);
}  // namespace Detail

/// Copies the component's object and returns the copy's component at the same place.
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& component)
{
    return static_cast<T&>(Detail::CopyOfComponent(component, Instantiate(component.Owner())));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& component, glm::vec3 position, glm::quat rotation)
{
    return static_cast<T&>(Detail::CopyOfComponent(component, Instantiate(component.Owner(), position, rotation)));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& component, glm::vec3 position, glm::quat rotation, Transform& parent)
{
    return static_cast<T&>(
        Detail::CopyOfComponent(component, Instantiate(component.Owner(), position, rotation, parent)));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& component, Transform& parent, bool keepWorldPose = false)
{
    return static_cast<T&>(Detail::CopyOfComponent(component, Instantiate(component.Owner(), parent, keepWorldPose)));
}

/// Destroys a SceneObject (with everything below it) or one Component at the end of this frame, or after
/// `delaySeconds` of scaled time. Safe from the object's own callbacks and for an object already destroyed.
/// A Transform cannot be destroyed alone (logged); destroy its object.
void Destroy(Object& object, float delaySeconds = 0.0f);
/// The same at once: disable and destroy callbacks run inside this call, and every Ref reads null afterwards.
/// Memory in use by a running callback or routine stays valid until that returns.
void DestroyImmediate(Object& object);

}  // namespace Engine
