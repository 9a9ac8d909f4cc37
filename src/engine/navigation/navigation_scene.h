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
/// In the frame loop the crowd moves on a thread of its own while the animation phase's other handlers run, and the
/// agents are written back (SettleStep) as soon as anything touches the navigation, its agents or their locomotion,
/// reads or moves a transform's pose, takes a watch of one or syncs the physics, and at the latest when the phase's
/// handlers are done: every move and every answer comes as it would have with the agents written at once. A crowd of
/// fewer than 32 active agents moves at once (NavMeshWorld::AllowStepThread).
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
    /// The frame loop's Update: the crowd's move may go on beside what the calling thread does next, until SettleStep.
    void BeginUpdate(float dt);
    /// Waits for a move begun by BeginUpdate and writes where the agents went; an error of the move, or of a write, is
    /// logged, and the agents then stay unwritten (as when the frame's Update throws). Nothing to do costs a test.
    void SettleStep() noexcept
    {
        if (_stepping)
            FinishStep();
    }

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    void Add(CrowdAgent& agent);
    void Remove(CrowdAgent& agent);

    std::string DebugName() const override;

private:
    void BeforeCrowd(float dt);
    void AfterCrowd(float dt);
    void FinishStep() noexcept;

    NavMeshWorld _world;
    Ref<Scene> _scene;
    bool _baked = false;
    bool _stepping = false;  ///< Between BeginUpdate and its agents' write.
    float _stepDt = 0.0f;
    /// Active ones; each removes itself in OnDisable, before it can be destroyed.
    RefList<NavMeshAgent> _agents;
    RefList<NavMeshObstacle> _obstacles;
    RefList<CrowdAgent> _crowdAgents;
};

}  // namespace Engine
