#include "engine/navigation/navigation_scene.h"

#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

namespace navigation_scene {

struct Registry : Object {
    std::unordered_map<const Scene*, NavigationScene*> scenes;
    std::vector<NavigationScene*> order;
    bool hooked = false;
};

Registry*& TheRegistry()
{
    static Registry* registry = nullptr;
    return registry;
}

void OnSceneLoaded(Scene& scene, LoadSceneMode)
{
    if (NavigationScene* navigation = NavigationScene::Find(&scene))
        navigation->Bake();
    else
        NavigationScene::Of(scene).Bake();
}

void OnSceneUnloaded(Scene& scene)
{
    Registry* registry = TheRegistry();
    if (registry == nullptr)
        return;
    auto found = registry->scenes.find(&scene);
    if (found == registry->scenes.end())
        return;
    NavigationScene* navigation = found->second;
    registry->scenes.erase(found);
    std::erase(registry->order, navigation);
    Dispose(*navigation);
}

void UpdateAll()
{
    Registry* registry = TheRegistry();
    if (registry == nullptr)
        return;
    std::vector<NavigationScene*> scenes = registry->order;
    float dt = Time::DeltaTime();
    for (NavigationScene* navigation : scenes)
        if (std::find(registry->order.begin(), registry->order.end(), navigation) != registry->order.end())
            navigation->Update(dt);
}

Registry& Hooked()
{
    Registry*& registry = TheRegistry();
    if (registry == nullptr)
        registry = new Registry();
    if (!registry->hooked) {
        registry->hooked = true;
        // After the scripts' Update (which set destinations), before LateUpdate (which reads where agents went).
        FrameLoop::AddPhaseHandler(Phase::Animation, *registry, &UpdateAll);
        SceneManager::SceneLoaded().AddListener(&OnSceneLoaded);
        SceneManager::SceneUnloaded().AddListener(&OnSceneUnloaded);
    }
    return *registry;
}

void Reset()
{
    Registry*& registry = TheRegistry();
    if (registry == nullptr)
        return;
    std::vector<NavigationScene*> scenes = registry->order;
    registry->scenes.clear();
    registry->order.clear();
    for (NavigationScene* navigation : scenes)
        Dispose(*navigation);
    FrameLoop::RemovePhaseHandlers(*registry);
    SceneManager::SceneLoaded().RemoveListener(&OnSceneLoaded);
    SceneManager::SceneUnloaded().RemoveListener(&OnSceneUnloaded);
    registry->hooked = false;
}

const ProcessReset::Registration registration{"navigation scenes", &Reset, ProcessReset::LateOrder - 2};

}  // namespace navigation_scene

NavigationScene::NavigationScene(Scene& scene) : _scene(&scene) {}

NavigationScene::~NavigationScene()
{
    for (NavMeshAgent* agent : _agents)
        agent->Detach();
    for (NavMeshObstacle* obstacle : _obstacles)
        obstacle->Detach();
    for (CrowdAgent* agent : _crowdAgents)
        agent->Detach();
}

NavigationScene& NavigationScene::Of(Scene& scene)
{
    navigation_scene::Registry& registry = navigation_scene::Hooked();
    auto found = registry.scenes.find(&scene);
    if (found != registry.scenes.end())
        return *found->second;
    auto* navigation = new NavigationScene(scene);
    registry.scenes.emplace(&scene, navigation);
    registry.order.push_back(navigation);
    return *navigation;
}

NavigationScene* NavigationScene::Find(const Scene* scene)
{
    navigation_scene::Registry* registry = navigation_scene::TheRegistry();
    if (registry == nullptr || scene == nullptr)
        return nullptr;
    auto found = registry->scenes.find(scene);
    return found != registry->scenes.end() ? found->second : nullptr;
}

NavMeshWorld& NavigationScene::World()
{
    // A scene built at run time has no load to wait for: bake when first asked. A loading one bakes when loaded.
    if (!_baked && _scene->IsLoaded())
        Bake();
    return _world;
}

void NavigationScene::Bake()
{
    Bake(_world.Settings());
}

void NavigationScene::Bake(const NavMeshBuildSettings& settings)
{
    _baked = true;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<PhysicsWorld::SolidRange> ranges;
    if (PhysicsScene* physics = PhysicsScene::Find(_scene)) {
        physics->SyncTransforms();
        physics->World().CollectStaticTriangles(vertices, indices, ranges);
    }
    std::vector<NavMeshSolid> solids;
    solids.reserve(ranges.size());
    for (const PhysicsWorld::SolidRange& range : ranges)
        solids.push_back({range.firstVertex, range.vertexCount});
    _world.Bake({vertices, indices, solids}, settings);
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(_agents))
        agent->AfterBake();
}

void NavigationScene::Update(float dt)
{
    // No script runs inside these calls, so the lists cannot change while they are walked (a crowd agent may switch
    // its mesh agent, which is in the other list).
    World();
    for (NavMeshObstacle* obstacle : _obstacles)
        obstacle->Refresh();
    for (std::size_t i = 0; i < _crowdAgents.size(); ++i)
        _crowdAgents[i]->BeforeCrowd(dt);
    for (NavMeshAgent* agent : _agents)
        agent->BeforeCrowd();
    _world.Update(dt);
    for (NavMeshAgent* agent : _agents)
        agent->AfterCrowd(dt);
    for (std::size_t i = 0; i < _crowdAgents.size(); ++i)
        _crowdAgents[i]->AfterCrowd(dt);
}

void NavigationScene::Add(NavMeshAgent& agent)
{
    _agents.push_back(&agent);
}
void NavigationScene::Remove(NavMeshAgent& agent)
{
    std::erase(_agents, &agent);
}
void NavigationScene::Add(NavMeshObstacle& obstacle)
{
    _obstacles.push_back(&obstacle);
}
void NavigationScene::Remove(NavMeshObstacle& obstacle)
{
    std::erase(_obstacles, &obstacle);
}
void NavigationScene::Add(CrowdAgent& agent)
{
    _crowdAgents.push_back(&agent);
}
void NavigationScene::Remove(CrowdAgent& agent)
{
    std::erase(_crowdAgents, &agent);
}

std::string NavigationScene::DebugName() const
{
    return "navigation of " + _scene->Name();
}

}  // namespace Engine
