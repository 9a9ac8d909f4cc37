#include "game/network/base_game_network_manager.h"

#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager_component.h"

#include <unordered_set>
#include <vector>

namespace Korvane {
namespace base_game_network_manager_templates_cpp {

/// Collects templates once each, in the order they are first added.
class TemplateList {
public:
    void Add(const Engine::Ref<Engine::SceneObject>& entry)
    {
        if (entry && _seen.insert(entry).second)
            _templates.push_back(entry);
    }

    /// Loads the template a reference names (template files stay in the scene module's store across scene loads) and
    /// gives its network identity the reference's key when it has none, so that the peers that spawn it by that key
    /// find it. A reference whose template is missing or carries no network identity adds nothing.
    template <class R>
    void Add(const R& reference)
    {
        if (!AssetReferenceUtils::IsDataValid(reference))
            return;
        Engine::Ref<Engine::SceneObject> loaded = RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(reference);
        if (!loaded)
            return;
        Engine::Ref<Engine::NetworkIdentity> identity = loaded->GetComponent<Engine::NetworkIdentity>();
        if (!identity)
            return;
        if (identity->hashAssetId == 0)
            identity->hashAssetId = reference.HashAssetId();
        Add(loaded);
    }

    template <class Registry>
    void AddAll(const Registry& registry)
    {
        for (const auto& [id, reference] : registry)
            Add(reference);
    }

    std::vector<Engine::Ref<Engine::SceneObject>> Take() { return std::move(_templates); }

private:
    std::vector<Engine::Ref<Engine::SceneObject>> _templates;
    std::unordered_set<Engine::Ref<Engine::SceneObject>> _seen;
};

}  // namespace base_game_network_manager_templates_cpp

void BaseGameNetworkManager::InitPrefabs()
{
    base_game_network_manager_templates_cpp::TemplateList templates;
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    offlineScene.clear();
    std::string homeScene;
    AssetReferenceScene remoteHomeScene;
    if (instance && instance->GetHomeScene(homeScene, remoteHomeScene))
        offlineScene = remoteHomeScene.RuntimeKey();
    playerPrefab = {};
    for (const Engine::Ref<Engine::SceneObject>& entry : spawnablePrefabs)
        templates.Add(entry);
    if (instance) {
        templates.Add(instance->RemoteItemDropEntityPrefab());
        templates.Add(instance->RemoteExpDropEntityPrefab());
        templates.Add(instance->RemoteGoldDropEntityPrefab());
        templates.Add(instance->RemoteCurrencyDropEntityPrefab());
        templates.Add(instance->RemoteWarpPortalEntityPrefab());
        templates.Add(instance->RemotePlayerCorpsePrefab());
        templates.Add(instance->RemoteMonsterCorpsePrefab());
    }
    for (const auto& [id, metaData] : GameInstance::PlayerCharacterEntityMetaDataList())
        if (metaData)
            templates.Add(metaData->remoteEntityPrefab);
    templates.AddAll(GameInstance::RemotePlayerCharacterEntities());
    templates.AddAll(GameInstance::RemoteMonsterCharacterEntities());
    templates.AddAll(GameInstance::RemoteVehicleEntities());
    templates.AddAll(GameInstance::RemoteWarpPortalEntities());
    templates.AddAll(GameInstance::RemoteNpcEntities());
    templates.AddAll(GameInstance::RemoteBuildingEntities());
    // What the map's spawn areas put down, known before any area registers its own.
    templates.AddAll(GameInstance::RemoteItemDropEntities());
    templates.AddAll(GameInstance::RemoteHarvestableEntities());
    templates.AddAll(GameInstance::RemoteOtherNetworkObjectPrefabs());
    spawnablePrefabs = templates.Take();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "InitPrefabs");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.InitPrefabs(*this); });
    // The list is what the networking layer spawns from: every peer must know it before the first spawn arrives.
    for (const Engine::Ref<Engine::SceneObject>& entry : spawnablePrefabs)
        if (entry)
            RegisterSpawnable(*entry);
}

}  // namespace Korvane
