/*
 * Hands out a scene's roots as Refs made from its raw pointers, in sibling order, and names the
 * scene for messages.
 */
#include "engine/scene/scene.h"

#include "engine/scene/scene_object.h"

#include <fmt/core.h>

namespace Engine {

Scene::Scene(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

Scene::~Scene() = default;

std::vector<Ref<SceneObject>> Scene::RootObjects() const
{
    std::vector<Ref<SceneObject>> roots;
    RootObjects(roots);
    return roots;
}

void Scene::RootObjects(std::vector<Ref<SceneObject>>& roots) const
{
    // Clearing keeps the capacity, so a reused list stops allocating.
    roots.clear();
    roots.reserve(_roots.size());
    for (SceneObject* root : _roots)
        roots.emplace_back(*root);
}

std::string Scene::DebugName() const
{
    return fmt::format("scene {}", _name);
}

}  // namespace Engine
