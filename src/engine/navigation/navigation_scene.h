#pragma once

#include "engine/base/object.h"
#include "engine/base/ref_list.h"
#include "engine/navigation/nav_mesh_world.h"

#include <vector>

namespace Engine {

class NavMeshAgent;
class NavMeshObstacle;
class CrowdAgent;
class Scene;

/// The navigation of one loaded scene. Its mesh is baked from the scene's static solid colliders when the scene has
/// loaded (or, for a scene built at run time, when something first needs it), dropped when the scene unloads. Once a
/// frame, after the scripts' Update, it carves moved obstacles, moves the crowd and writes the agents back.
class NavigationScene final : public Object {
public:
    explicit NavigationScene(Scene& scene);
    ~NavigationScene() override;

    /// The navigation of `scene`, made (and baked) on first use.
    static NavigationScene& Of(Scene& scene);
    static NavigationScene* Find(const Scene* scene);

    NavMeshWorld& World();
    /// Bakes again from the colliders as they are now; agents stay where they are and plan again.
    void Bake(const NavMeshBuildSettings& settings);
    void Bake();
    /// One frame: obstacles, crowd, agents.
    void Update(float dt);

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    void Add(CrowdAgent& agent);
    void Remove(CrowdAgent& agent);

    std::string DebugName() const override;

private:
    NavMeshWorld _world;
    Ref<Scene> _scene;
    bool _baked = false;
    /// Active ones; each removes itself in OnDisable, before it can be destroyed.
    RefList<NavMeshAgent> _agents;
    RefList<NavMeshObstacle> _obstacles;
    RefList<CrowdAgent> _crowdAgents;
};

}  // namespace Engine
