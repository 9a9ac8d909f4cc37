#pragma once

#include "engine/base/bounds.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/assets/asset_reference_kinds.h"

#include <tsl/ordered_map.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class SceneOperation;
}  // namespace Engine

namespace Korvane {

/// One object of a streamed area: a template placed at a world pose with a local scale.
struct ObjectSettings {
    AssetReferenceGameObject assetRef;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// Spawns the copies of one template for a node. Copies carry no colliders or navigation obstacles, so spawning
/// and destroying them touches neither the physics nor the navigation mesh. It is started once: while it loads or
/// once it has spawned, LoadObjects does nothing, until UnloadObjects empties it; a failed template load leaves it
/// ready to try again. Unloading while a load is under way makes that load spawn nothing.
class Instantiater : public Engine::Object {
public:
    std::string runtimeKey;
    std::vector<ObjectSettings> objects;

    /// Throws (ending the task) when the template cannot be loaded.
    Engine::Task<> LoadObjects();
    void UnloadObjects();
    bool IsLoading() const noexcept { return _loading; }
    bool HasSpawned() const noexcept { return _spawned; }
    std::size_t LoadedObjectCount() const noexcept { return _loadedObjects.size(); }

private:
    std::vector<Engine::Ref<Engine::SceneObject>> _loadedObjects;
    bool _loading = false;
    bool _spawned = false;
    bool _dropped = false;
};

/// A streamed area placed in a map scene: it spawns its objects and loads its sub-scenes (additively) when the player
/// enters its load square, and gives them back when the player leaves its larger unload square. Both squares are
/// centred on the node, on the ground plane. A sub-scene still loading when the node unloads finishes and stays
/// until a later unload; one that failed keeps its failed operation. Destroying the node unloads what it holds.
class SceneStreamingNode : public Engine::Component {
public:
    float loadDistance = 100.0f;
    /// Raised to loadDistance + 10 whenever the unload square is computed and it is smaller.
    float unloadDistance = 150.0f;
    std::vector<ObjectSettings> objectSettings;
    std::vector<AssetReferenceScene> loadingScenes;

    bool IsLoaded() const noexcept { return _isLoaded; }

    void UpdateToLoadOrUnload(glm::vec3 playerPosition);
    Engine::Bounds GetLoadBounds() const;
    Engine::Bounds GetUnloadBounds();

    void LoadObjects();
    void UnloadObjects();
    void LoadScenes();
    void UnloadScenes();
    /// Does nothing for a slot that is loading or loaded already.
    void LoadScene(const std::string& sceneKey, std::size_t index);
    void UnloadScene(std::size_t index);

    bool IsSceneLoadedSucceeded(std::size_t index) const;
    bool IsSceneLoadedFailed(std::size_t index) const;
    bool IsSceneInProgress(std::size_t index) const;
    bool IsAnySceneInProgress() const;

    const tsl::ordered_map<std::string, Engine::Ref<Instantiater>>& Instantiaters() const noexcept
    {
        return _instantiaters;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> LoadObjectsRoutine();
    const Engine::SceneOperation* Slot(std::size_t index) const;

    tsl::ordered_map<std::string, Engine::Ref<Instantiater>> _instantiaters;
    std::vector<Engine::Ref<Engine::SceneOperation>> _loadedScenes;
    bool _isLoaded = false;
};

}  // namespace Korvane
