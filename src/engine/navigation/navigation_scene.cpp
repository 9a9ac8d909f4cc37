#include "engine/navigation/navigation_scene.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_services.h"

#include <cstddef>
#include <utility>

namespace Engine {

namespace navigation_scene {

/// How many places ahead of its update an agent's pointers are followed (its object is fetched twice as far ahead,
/// its handle three times).
constexpr std::size_t FetchAhead = 4;

void OnSceneLoaded(Scene& scene)
{
    NavigationScene::Of(scene).Bake();
}

/// The scene whose crowd step is put off (PendingMoves holds WritePending meanwhile).
Ref<NavigationScene>& Pending()
{
    static Ref<NavigationScene>& pending = *new Ref<NavigationScene>();
    return pending;
}

void WritePending() noexcept
{
    const Ref<NavigationScene> scene = std::exchange(Pending(), Ref<NavigationScene>());
    if (NavigationScene* navigation = scene.Get())
        navigation->SettleStep();
}

void UpdateOne(NavigationScene& navigation)
{
    if (FrameLoop::InFrame())
        navigation.BeginUpdate(Time::DeltaTime());
    else
        navigation.Update(Time::DeltaTime());
}

SceneServices<NavigationScene>& Services()
{
    // After the scripts' Update (which set destinations), before LateUpdate (which reads where agents went).
    static SceneServices<NavigationScene>& services =
        *new SceneServices<NavigationScene>(Phase::Animation, &UpdateOne, &OnSceneLoaded);
    return services;
}

void Reset()
{
    WritePending();
    Detail::PendingMoves::Drop(&WritePending);
    Services().Reset();
}

const ProcessReset::Registration registration{"navigation scenes", &Reset, ProcessReset::LateOrder - 2};

}  // namespace navigation_scene

NavigationScene::NavigationScene(Scene& scene) : _scene(scene) {}

NavigationScene::~NavigationScene()
{
    SettleStep();
    _agents.ForEach([](NavMeshAgent& agent) { agent.Detach(); });
    _obstacles.ForEach([](NavMeshObstacle& obstacle) { obstacle.Detach(); });
    _crowdAgents.ForEach([](CrowdAgent& agent) { agent.Detach(); });
}

NavigationScene& NavigationScene::Of(Scene& scene)
{
    return navigation_scene::Services().Of(scene);
}

NavigationScene* NavigationScene::Find(const Scene* scene)
{
    return navigation_scene::Services().Find(scene);
}

NavMeshWorld& NavigationScene::World()
{
    SettleStep();
    // A scene built at run time has no load to wait for: bake when first asked. A loading one bakes when loaded.
    if (!_baked && _scene && _scene->IsLoaded())
        Bake();
    return _world;
}

void NavigationScene::Bake()
{
    Bake(_world.Settings());
}

void NavigationScene::Bake(const NavMeshBuildSettings& settings)
{
    SettleStep();
    _baked = true;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<PhysicsWorld::SolidRange> ranges;
    if (PhysicsScene* physics = PhysicsScene::Find(_scene.Get())) {
        physics->SyncTransforms();
        physics->World().CollectStaticTriangles(vertices, indices, ranges);
    }
    std::vector<NavMeshSolid> solids;
    solids.reserve(ranges.size());
    for (const PhysicsWorld::SolidRange& range : ranges)
        solids.push_back({range.firstVertex, range.vertexCount});
    _world.Bake({vertices, indices, solids}, settings);
    for (const Ref<NavMeshAgent>& agent : _agents.Snapshot())
        if (agent)
            agent->AfterBake();
}

// No script runs inside these calls, so the lists cannot change while they are walked (a crowd agent may switch its
// mesh agent, which is in the other list).
void NavigationScene::BeforeCrowd(float dt)
{
    World();
    _obstacles.ForEach([](NavMeshObstacle& obstacle) { obstacle.Refresh(); });
    // A thousand agents leave each other's records cold: each walk starts the loads of those a few places ahead.
    _crowdAgents.ForEachFetching<navigation_scene::FetchAhead>([dt](CrowdAgent& agent) { agent.BeforeCrowd(dt); },
                                                               [](const CrowdAgent& agent) { agent.FetchStep(); });
    _agents.ForEachFetching<navigation_scene::FetchAhead>([](NavMeshAgent& agent) { agent.BeforeCrowd(); },
                                                          [](const NavMeshAgent& agent) { agent.FetchStep(); });
}

void NavigationScene::AfterCrowd(float dt)
{
    _agents.ForEachFetching<navigation_scene::FetchAhead>([dt](NavMeshAgent& agent) { agent.AfterCrowd(dt); },
                                                          [](const NavMeshAgent& agent) { agent.FetchStep(); });
    // Most agents only tell that they do not fly: their records alone are fetched ahead.
    _crowdAgents.ForEachFetching<navigation_scene::FetchAhead>([dt](CrowdAgent& agent) { agent.AfterCrowd(dt); },
                                                               [](const CrowdAgent&) {});
}

void NavigationScene::Update(float dt)
{
    SettleStep();
    BeforeCrowd(dt);
    _world.Update(dt);
    AfterCrowd(dt);
}

void NavigationScene::BeginUpdate(float dt)
{
    // Another scene's step, and this one's, are written first, as their frames' updates would have been.
    Detail::PendingMoves::Settle();
    SettleStep();
    BeforeCrowd(dt);
    _world.BeginUpdate(dt);
    if (!_world.Updating()) {
        AfterCrowd(dt);
        return;
    }
    _stepDt = dt;
    _stepping = true;
    navigation_scene::Pending() = Ref<NavigationScene>(*this);
    Detail::PendingMoves::Put(&navigation_scene::WritePending);
}

void NavigationScene::FinishStep() noexcept
{
    _stepping = false;
    if (navigation_scene::Pending().Get() == this) {
        navigation_scene::Pending() = Ref<NavigationScene>();
        Detail::PendingMoves::Drop(&navigation_scene::WritePending);
    }
    try {
        _world.FinishUpdate();
        AfterCrowd(_stepDt);
    } catch (...) {
        Log::Exception(this, "moving the crowd");
    }
}

void NavigationScene::Add(NavMeshAgent& agent)
{
    SettleStep();
    _agents.Add(agent);
}
void NavigationScene::Remove(NavMeshAgent& agent)
{
    SettleStep();
    _agents.Remove(agent);
}
void NavigationScene::Add(NavMeshObstacle& obstacle)
{
    SettleStep();
    _obstacles.Add(obstacle);
}
void NavigationScene::Remove(NavMeshObstacle& obstacle)
{
    SettleStep();
    _obstacles.Remove(obstacle);
}
void NavigationScene::Add(CrowdAgent& agent)
{
    SettleStep();
    _crowdAgents.Add(agent);
}
void NavigationScene::Remove(CrowdAgent& agent)
{
    SettleStep();
    _crowdAgents.Remove(agent);
}

std::string NavigationScene::DebugName() const
{
    return _scene ? "navigation of " + _scene->Name() : std::string("navigation of a scene that is gone");
}

}  // namespace Engine
