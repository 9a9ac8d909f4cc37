/*
 * A node compares the player's position with two squares and starts or drops its content
 * accordingly. Its object settings are grouped in Awake into one Instantiater per template key,
 * and its sub-scenes are tracked by one operation slot per entry of loadingScenes. Object loading
 * runs as a task whose result sets _isLoaded, while scene state is read from the slots. Because
 * _isLoaded stays false during a load, repeated load requests can arrive, and both the
 * instantiaters and the slots ignore them.
 */
#include "game/assets/scene_streaming_node.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_source.h"
#include "engine/scene/transform.h"
#include "game/assets/asset_reference_releaser.h"
#include "game/assets/asset_reference_utils.h"

#include <fmt/core.h>

#include <stdexcept>

DESCRIBE_RECORD(Korvane::ObjectSettings, FIELDS(assetRef, position, rotation, scale));
DESCRIBE(Korvane::SceneStreamingNode, Engine::Component,
         FIELDS(loadDistance, unloadDistance, objectSettings, loadingScenes),
         METHODS(LoadObjects, UnloadObjects, LoadScenes, UnloadScenes));

namespace Korvane {
namespace scene_streaming_node_cpp {

constexpr std::string_view logTag = "SceneStreaming";

/// The template to copy, and whether the catalog counted a load of it that the caller gives back.
struct TemplateLoad {
    Engine::Ref<Engine::SceneObject> original;
    bool counted = false;
};

// Takes the key by value because the coroutine still uses it after the await, when a caller's
// string might be gone.
Engine::Task<TemplateLoad> LoadTemplate(std::string key)
{
    // Template files are read through the scene manager and not through the catalog, so there is
    // no catalog load to give back.
    if (key.ends_with(".json"))
        co_return TemplateLoad{
            Engine::RefTo(const_cast<Engine::SceneObject&>(Engine::SceneManager::LoadTemplateFile(key))), false};
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    if (catalog == nullptr)
        throw std::runtime_error(fmt::format("no asset catalog to load '{}' from", key));
    Engine::Ref<Engine::Object> asset = co_await catalog->LoadAwaited(key);
    const auto source = asset.As<Engine::TemplateSource>();
    if (!source) {
        // The load was counted although the asset has the wrong type, so it is returned before the
        // error leaves the task.
        catalog->Release(key);
        throw std::runtime_error(fmt::format("'{}' is no object template", key));
    }
    co_return TemplateLoad{Engine::RefTo(const_cast<Engine::SceneObject&>(source->TemplateObject())), true};
}

}  // namespace scene_streaming_node_cpp

Engine::Task<> Instantiater::LoadObjects()
{
    if (_loading || _spawned)
        co_return;
    _loading = true;
    // The destructor runs on a normal return and on an exception alike, so a failed template load
    // does not leave _loading set and block later attempts.
    struct Settle {
        Instantiater* self;
        ~Settle() { self->_loading = false; }
    } settle{this};
    const std::string key = runtimeKey;
    // Clears any earlier request to drop, so only an UnloadObjects call made during this load can
    // cancel it.
    _dropped = false;
    scene_streaming_node_cpp::TemplateLoad load = co_await scene_streaming_node_cpp::LoadTemplate(key);
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    for (const ObjectSettings& settings : objects) {
        // UnloadObjects may have run during the await; _dropped is tested before each copy, so a
        // cancelled load stops spawning.
        if (!load.original || _dropped)
            break;
        Engine::SceneObject& copy = Engine::Instantiate(*load.original);
        // Colliders and obstacles are stripped before the copy is moved to its final pose, so they
        // are never active there.
        for (const Engine::Ref<Engine::Collider>& collider : copy.GetComponentsInChildren<Engine::Collider>(true))
            if (collider)
                Engine::DestroyImmediate(*collider);
        for (const Engine::Ref<Engine::NavMeshObstacle>& obstacle :
             copy.GetComponentsInChildren<Engine::NavMeshObstacle>(true))
            if (obstacle)
                Engine::DestroyImmediate(*obstacle);
        copy.GetTransform().SetPositionAndRotation(settings.position, settings.rotation);
        copy.GetTransform().SetLocalScale(settings.scale);
        AssetReferenceReleaser& releaser = copy.AddComponent<AssetReferenceReleaser>();
        // Only catalog templates are counted. For three copies the count goes up by one in
        // LoadTemplate and by three here; the release after the loop leaves three, one for each
        // copy.
        if (load.counted && catalog != nullptr) {
            // Each copy holds a load of its model, given back when the copy is destroyed.
            catalog->Load(key);
            releaser.runtimeKey = key;
        }
        _loadedObjects.push_back(Engine::RefTo(copy));
    }
    // Gives back the load taken by LoadTemplate. It comes after the loop, so the template stays
    // held while it is being copied.
    if (load.counted && catalog != nullptr)
        catalog->Release(key);
    // A cancelled load leaves _spawned false, so a later LoadObjects can start over.
    _spawned = !_dropped;
    _dropped = false;
}

void Instantiater::UnloadObjects()
{
    // A load still under way spawns nothing when it lands: its node was unloaded or destroyed meanwhile.
    _dropped = _loading;
    // Walks backwards, destroying the newest copy first; copies already destroyed elsewhere are
    // skipped.
    for (std::size_t i = _loadedObjects.size(); i-- > 0;)
        if (_loadedObjects[i])
            Engine::Destroy(*_loadedObjects[i]);
    _loadedObjects.clear();
    _spawned = false;
}

// Groups the valid settings by key. Entries with keys A, A and B give two instantiaters with two
// and one objects, so template A is loaded once for both of its copies.
void SceneStreamingNode::Awake()
{
    for (const ObjectSettings& settings : objectSettings) {
        if (!AssetReferenceUtils::IsDataValid(settings.assetRef))
            continue;
        const std::string& key = settings.assetRef.RuntimeKey();
        auto found = _instantiaters.find(key);
        if (found == _instantiaters.end()) {
            Engine::Ref<Instantiater> made = Engine::MakeShared<Instantiater>();
            made->runtimeKey = key;
            found = _instantiaters.emplace(key, std::move(made)).first;
        }
        found->second->objects.push_back(settings);
    }
    // Slot i belongs to loadingScenes[i]; an empty slot means that nothing was requested or that
    // the scene was unloaded.
    _loadedScenes.assign(loadingScenes.size(), Engine::Ref<Engine::SceneOperation>());
}

void SceneStreamingNode::OnDestroy()
{
    // Unloading comes first, because UnloadScenes finds its scenes through the slots that are
    // cleared below.
    UnloadObjects();
    UnloadScenes();
    objectSettings.clear();
    loadingScenes.clear();
    _loadedScenes.clear();
}

Engine::Bounds SceneStreamingNode::GetLoadBounds() const
{
    const glm::vec3 position = Owner().GetTransform().Position();
    // loadDistance is the full side of the square: 100 reaches 50 units from the node along x and
    // z. The box is centred at height 0, matching the flattened player position.
    return Engine::Bounds::FromCenterExtents(glm::vec3(position.x, 0.0f, position.z),
                                             glm::vec3(loadDistance * 0.5f, 5.0f, loadDistance * 0.5f));
}

Engine::Bounds SceneStreamingNode::GetUnloadBounds()
{
    // Keeps the unload square at least 5 units wider on each side, so a player moving along the
    // border does not cause repeated loading. A load distance of 145 raises an unload distance of
    // 150 to 155.
    if (unloadDistance < loadDistance + 10.0f)
        unloadDistance = loadDistance + 10.0f;
    const glm::vec3 position = Owner().GetTransform().Position();
    return Engine::Bounds::FromCenterExtents(glm::vec3(position.x, 0.0f, position.z),
                                             glm::vec3(unloadDistance * 0.5f, 5.0f, unloadDistance * 0.5f));
}

// Between the two squares nothing changes. With distances of 100 and 150, a node at x = 0 loads
// when the player is within 50 units and unloads only beyond 75.
void SceneStreamingNode::UpdateToLoadOrUnload(glm::vec3 playerPosition)
{
    playerPosition.y = 0.0f;
    // The flag is still false while objects load, so further passes in the square come here again;
    // spawned templates and busy or loaded scene slots ignore the repeat.
    if (GetLoadBounds().Contains(playerPosition) && !_isLoaded) {
        LoadObjects();
        LoadScenes();
        return;
    }
    if (!GetUnloadBounds().Contains(playerPosition) && _isLoaded) {
        UnloadObjects();
        UnloadScenes();
    }
}

void SceneStreamingNode::LoadObjects()
{
    // The task is detached, so the call can return before the objects exist; completion shows in
    // _isLoaded.
    LoadObjectsRoutine().Forget();
}

Engine::Task<> SceneStreamingNode::LoadObjectsRoutine()
{
    std::vector<Engine::Task<>> loads;
    for (const auto& [key, instantiater] : _instantiaters)
        loads.push_back(instantiater->LoadObjects());
    co_await Engine::Detail::AllOf(std::move(loads));
    if (!Engine::RefTo(*this))
        co_return;
    // Unloaded while loading: the node stays unloaded, and the next pass inside loads it again.
    bool spawned = true;
    // One template that has not spawned keeps the node unloaded, so a later pass retries it while
    // the spawned ones do nothing. A node without objects counts as loaded.
    for (const auto& [key, instantiater] : _instantiaters)
        spawned = spawned && instantiater->HasSpawned();
    _isLoaded = spawned;
}

void SceneStreamingNode::UnloadObjects()
{
    for (const auto& [key, instantiater] : _instantiaters)
        instantiater->UnloadObjects();
    _isLoaded = false;
}

void SceneStreamingNode::LoadScenes()
{
    for (std::size_t i = 0; i < loadingScenes.size(); ++i)
        LoadScene(loadingScenes[i].RuntimeKey(), i);
}

void SceneStreamingNode::LoadScene(const std::string& sceneKey, std::size_t index)
{
    // The method is public and takes any index, so the slot list grows to fit.
    if (index >= _loadedScenes.size())
        _loadedScenes.resize(index + 1);
    // A slot loading or loaded already keeps its scene: loading it again would leave the first copy unreachable.
    if (IsSceneInProgress(index) || IsSceneLoadedSucceeded(index))
        return;
    Engine::Ref<Engine::SceneOperation> operation;
    try {
        // An exception here leaves the slot as it was, so the scene can be requested again. A slot
        // with a failed operation also gets this far and is overwritten on success.
        operation = Engine::SceneManager::LoadSceneAsync(sceneKey, Engine::LoadSceneMode::Additive);
    } catch (const std::exception& error) {
        Engine::Log::Error(scene_streaming_node_cpp::logTag, "Failed to load scene '{}'. ({})", sceneKey, error.what());
        return;
    }
    _loadedScenes[index] = operation;
    // The key is captured by copy because the load completes after this call, when the referenced
    // string may no longer exist.
    operation->completed.AddListener(*this, [sceneKey](Engine::SceneOperation& done) {
        if (done.Error().empty() && done.GetScene())
            Engine::Log::Info(scene_streaming_node_cpp::logTag, "Scene '{}' loaded successfully.", sceneKey);
        else
            Engine::Log::Error(scene_streaming_node_cpp::logTag, "Failed to load scene '{}'.", sceneKey);
    });
}

void SceneStreamingNode::UnloadScenes()
{
    for (std::size_t i = 0; i < _loadedScenes.size(); ++i)
        UnloadScene(i);
}

void SceneStreamingNode::UnloadScene(std::size_t index)
{
    // Slots that are still loading or have failed keep their operation; only a finished scene is
    // unloaded and its slot emptied.
    if (!IsSceneLoadedSucceeded(index))
        return;
    // At shutdown the sub-scene may be the last one left, which goes with the process.
    if (const Engine::Ref<Engine::Scene> scene = _loadedScenes[index]->GetScene();
        scene && Engine::SceneManager::SceneCount() > 1)
        Engine::SceneManager::UnloadSceneAsync(*scene);
    // An empty slot lets LoadScene load this scene again.
    _loadedScenes[index] = nullptr;
}

// Returns null for an index out of range as well as for an empty slot, so the three state checks
// below answer false for both.
const Engine::SceneOperation* SceneStreamingNode::Slot(std::size_t index) const
{
    return index < _loadedScenes.size() ? _loadedScenes[index].Get() : nullptr;
}

bool SceneStreamingNode::IsSceneLoadedSucceeded(std::size_t index) const
{
    const Engine::SceneOperation* operation = Slot(index);
    return operation != nullptr && operation->IsDone() && operation->Error().empty();
}

bool SceneStreamingNode::IsSceneLoadedFailed(std::size_t index) const
{
    const Engine::SceneOperation* operation = Slot(index);
    return operation != nullptr && operation->IsDone() && !operation->Error().empty();
}

bool SceneStreamingNode::IsSceneInProgress(std::size_t index) const
{
    const Engine::SceneOperation* operation = Slot(index);
    return operation != nullptr && !operation->IsDone();
}

bool SceneStreamingNode::IsAnySceneInProgress() const
{
    for (std::size_t i = 0; i < _loadedScenes.size(); ++i)
        if (IsSceneInProgress(i))
            return true;
    return false;
}

}  // namespace Korvane
