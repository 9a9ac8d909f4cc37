/*
 * Forwards mesh queries to the navigation world of a scene. The overloads without a scene take the
 * active one at the moment of the call, so code whose object may live in another scene has to pass
 * that scene, as CrowdAgent does when it plans a path.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/navigation/navigation_scene.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask)
{
    return SamplePosition(source, hit, maxDistance, areaMask, SceneManager::ActiveScene());
}

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask, Scene& scene)
{
    return NavigationScene::Of(scene).World().SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path)
{
    return CalculatePath(source, target, areaMask, path, SceneManager::ActiveScene());
}

bool NavMesh::CalculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path, Scene& scene)
{
    return NavigationScene::Of(scene).World().CalculatePath(source, target, areaMask, path);
}

}  // namespace Engine
