/*
 * Walks the object trees of the loaded scenes and builds the searches by name, path and tag on
 * that walk. VisitLoadedObjects goes through the scenes and their roots, and VisitTree goes down
 * each tree. Both pass one boolean along: true means go on, false means the visitor has what it
 * wanted, and a false unwinds the whole walk at once. The searches differ just in the visitor they
 * supply.
 */
#include "engine/scene/find_objects.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/transform.h"

namespace Engine {
namespace find_objects {

bool VisitTree(SceneObject& object, bool includeInactive, const std::function<bool(SceneObject&)>& visit)
{
    // Returns true, not false: the inactive object and its subtree are skipped, but its siblings
    // and the other trees must still be visited.
    if (!includeInactive && !object.ActiveInHierarchy())
        return true;
    if (!visit(object))
        return false;
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        if (!VisitTree(transform.GetChild(i).Owner(), includeInactive, visit))
            return false;
    return true;
}

}  // namespace find_objects

namespace Detail {

bool VisitLoadedObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit)
{
    SceneRuntime& runtime = SceneRuntime::Get();
    // The scenes are gathered first, so that a visitor which loads or unloads one does not disturb
    // the loop over the runtime's list. A scene gone by its turn is skipped below.
    std::vector<Ref<Scene>> scenes;
    for (Scene* scene : runtime.scenes)
        if (scene->IsLoaded())
            scenes.emplace_back(*scene);
    // The scene of objects kept across loads comes last, so a match in an ordinary scene wins over
    // one there.
    if (runtime.keptScene != nullptr)
        scenes.emplace_back(*runtime.keptScene);
    for (const Ref<Scene>& scene : scenes) {
        if (!scene)
            continue;
        for (const Ref<SceneObject>& root : scene->RootObjects())
            if (SceneObject* object = root.Get();
                object != nullptr && !find_objects::VisitTree(*object, includeInactive, visit))
                return false;
    }
    return true;
}

}  // namespace Detail

Ref<SceneObject> FindObject(std::string_view nameOrPath)
{
    Ref<SceneObject> found;
    const std::size_t slash = nameOrPath.find('/');
    // Without a slash the text is compared with names at any depth. With one it is read as a path,
    // so an object whose own name contains a slash is not found by that name.
    if (slash == std::string_view::npos) {
        Detail::VisitLoadedObjects(false, [&](SceneObject& object) {
            if (object.Name() != nameOrPath)
                return true;
            found = Ref<SceneObject>(object);
            return false;
        });
        return found;
    }
    // "ui/panel/button" splits at the first slash into the root name "ui" and the rest
    // "panel/button".
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    Detail::VisitLoadedObjects(false, [&](SceneObject& object) {
        // Paths start at a root, so an object with a parent is passed over even if its name fits.
        if (object.GetTransform().Parent() != nullptr || object.Name() != rootName)
            return true;
        // The walk has checked the root's activity but not that of the object at the path's end.
        // If it is missing or inactive, the search goes on, and another root of the same name may
        // still supply it.
        if (Ref<Transform> below = object.GetTransform().Find(rest); below && below->Owner().ActiveInHierarchy()) {
            found = Ref<SceneObject>(below->Owner());
            return false;
        }
        return true;
    });
    return found;
}

Ref<SceneObject> FindWithTag(std::string_view tag)
{
    Ref<SceneObject> found;
    Detail::VisitLoadedObjects(false, [&](SceneObject& object) {
        if (!object.CompareTag(tag))
            return true;
        found = Ref<SceneObject>(object);
        return false;
    });
    return found;
}

std::vector<Ref<SceneObject>> FindObjectsWithTag(std::string_view tag)
{
    std::vector<Ref<SceneObject>> found;
    Detail::VisitLoadedObjects(false, [&](SceneObject& object) {
        if (object.CompareTag(tag))
            found.emplace_back(object);
        // Never stops the walk, since all matches are wanted.
        return true;
    });
    return found;
}

}  // namespace Engine
