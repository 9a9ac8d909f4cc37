/*
 * Creates and destroys scene objects by forwarding to the one SceneRuntime; the creators differ
 * only in the scene and parent they hand to NewObject.
 */
#include "engine/scene/object_lifetime.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/transform.h"

namespace Engine {

SceneObject& CreateObject(std::string name)
{
    Detail::SceneRuntime& runtime = Detail::SceneRuntime::Get();
    return runtime.NewObject(std::move(name), &runtime.EnsureActiveScene(), nullptr);
}

SceneObject& CreateObject(std::string name, Transform& parent)
{
    return Detail::SceneRuntime::Get().NewObject(std::move(name), nullptr, &parent);
}

SceneObject& CreateTemplate(std::string name)
{
    // With neither scene nor parent the object has no scene to wake in, which is what keeps it
    // dormant.
    return Detail::SceneRuntime::Get().NewObject(std::move(name), nullptr, nullptr);
}

void Destroy(Object& object, float delaySeconds)
{
    Detail::SceneRuntime::Get().DestroyLater(object, delaySeconds);
}

void DestroyImmediate(Object& object)
{
    Detail::SceneRuntime::Get().DestroyNow(object);
}

}  // namespace Engine
