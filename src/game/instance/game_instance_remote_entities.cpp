#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_source.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/instance/game_instance.h"

#include <fmt/core.h>

#include <exception>
#include <stdexcept>

namespace Korvane {

namespace game_instance_remote_entities_cpp {

struct RemoteTables {
    RemoteEntityRegistry<AssetReferenceBuildingEntity> buildings;
    RemoteEntityRegistry<AssetReferenceBasePlayerCharacterEntity> playerCharacters;
    RemoteEntityRegistry<AssetReferenceBaseMonsterCharacterEntity> monsterCharacters;
    RemoteEntityRegistry<AssetReferenceItemDropEntity> itemDrops;
    RemoteEntityRegistry<AssetReferenceHarvestableEntity> harvestables;
    RemoteEntityRegistry<AssetReferenceVehicleEntity> vehicles;
    RemoteEntityRegistry<AssetReferencePetEntity> pets;
    RemoteEntityRegistry<AssetReferenceWarpPortalEntity> warpPortals;
    RemoteEntityRegistry<AssetReferenceNpcEntity> npcs;
    RemoteEntityRegistry<RemoteNetworkObjectReference> otherNetworkObjects;
};

RemoteTables& TheRemoteTables()
{
    static RemoteTables tables;
    return tables;
}

/// The template object of a loaded catalog asset; a template file comes from the scene module's template store.
const Engine::SceneObject* TemplateOf(const Engine::Ref<Engine::Object>& asset)
{
    if (const auto object = asset.As<Engine::SceneObject>())
        return object.Get();
    if (const auto source = asset.As<Engine::TemplateSource>())
        return &source->TemplateObject();
    return nullptr;
}

}  // namespace game_instance_remote_entities_cpp

namespace {
namespace RemoteEntities = game_instance_remote_entities_cpp;
}  // namespace

RemoteEntityRegistry<AssetReferenceBuildingEntity>& GameInstance::RemoteBuildingEntities()
{
    return RemoteEntities::TheRemoteTables().buildings;
}
RemoteEntityRegistry<AssetReferenceBasePlayerCharacterEntity>& GameInstance::RemotePlayerCharacterEntities()
{
    return RemoteEntities::TheRemoteTables().playerCharacters;
}
RemoteEntityRegistry<AssetReferenceBaseMonsterCharacterEntity>& GameInstance::RemoteMonsterCharacterEntities()
{
    return RemoteEntities::TheRemoteTables().monsterCharacters;
}
RemoteEntityRegistry<AssetReferenceItemDropEntity>& GameInstance::RemoteItemDropEntities()
{
    return RemoteEntities::TheRemoteTables().itemDrops;
}
RemoteEntityRegistry<AssetReferenceHarvestableEntity>& GameInstance::RemoteHarvestableEntities()
{
    return RemoteEntities::TheRemoteTables().harvestables;
}
RemoteEntityRegistry<AssetReferenceVehicleEntity>& GameInstance::RemoteVehicleEntities()
{
    return RemoteEntities::TheRemoteTables().vehicles;
}
RemoteEntityRegistry<AssetReferencePetEntity>& GameInstance::RemotePetEntities()
{
    return RemoteEntities::TheRemoteTables().pets;
}
RemoteEntityRegistry<AssetReferenceWarpPortalEntity>& GameInstance::RemoteWarpPortalEntities()
{
    return RemoteEntities::TheRemoteTables().warpPortals;
}
RemoteEntityRegistry<AssetReferenceNpcEntity>& GameInstance::RemoteNpcEntities()
{
    return RemoteEntities::TheRemoteTables().npcs;
}
RemoteEntityRegistry<RemoteNetworkObjectReference>& GameInstance::RemoteOtherNetworkObjectPrefabs()
{
    return RemoteEntities::TheRemoteTables().otherNetworkObjects;
}

void GameInstance::ClearRemoteEntities()
{
    RemoteEntities::TheRemoteTables() = RemoteEntities::RemoteTables();
}

bool GameInstance::PrepareRemoteTemplate(const AssetReference& data, const std::string& entityTypeName)
{
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    const std::string& key = data.RuntimeKey();
    bool counted = false;
    bool prepared = false;
    try {
        if (catalog == nullptr)
            throw std::runtime_error("no asset catalog is in use");
        const Engine::SceneObject* templateObject = nullptr;
        if (key.ends_with(".json")) {
            templateObject = &Engine::SceneManager::LoadTemplateFile(key);
        } else {
            const Engine::Ref<Engine::Object> asset = catalog->Load(key);
            counted = true;
            templateObject = RemoteEntities::TemplateOf(asset);
        }
        if (templateObject == nullptr)
            throw std::runtime_error(fmt::format("'{}' is no object template", key));
        if (Detail::CarriesComponent(*templateObject, entityTypeName)) {
            // TODO(game/entities): PrepareRelatesData(entity) with the template's entity of that class (its own
            // preparation, then its appearance options), once the entity classes exist.
        }
        prepared = true;
    } catch (...) {
        Engine::Log::Exception(nullptr, fmt::format("registering the remote template '{}'", key));
    }
    if (counted)
        catalog->Release(key);
    return prepared;
}

void GameInstance::AddAssetReferenceBuildingEntities(std::span<const AssetReferenceBuildingEntity> list)
{
    AddManyAssetReference(RemoteBuildingEntities(), list);
}
void GameInstance::AddAssetReferencePlayerCharacterEntities(
    std::span<const AssetReferenceBasePlayerCharacterEntity> list)
{
    AddManyAssetReference(RemotePlayerCharacterEntities(), list);
}
void GameInstance::AddAssetReferenceMonsterCharacterEntities(
    std::span<const AssetReferenceBaseMonsterCharacterEntity> list)
{
    AddManyAssetReference(RemoteMonsterCharacterEntities(), list);
}
void GameInstance::AddAssetReferenceItemDropEntities(std::span<const AssetReferenceItemDropEntity> list)
{
    AddManyAssetReference(RemoteItemDropEntities(), list);
}
void GameInstance::AddAssetReferenceHarvestableEntities(std::span<const AssetReferenceHarvestableEntity> list)
{
    AddManyAssetReference(RemoteHarvestableEntities(), list);
}
void GameInstance::AddAssetReferenceVehicleEntities(std::span<const AssetReferenceVehicleEntity> list)
{
    AddManyAssetReference(RemoteVehicleEntities(), list);
}
void GameInstance::AddAssetReferencePetEntities(std::span<const AssetReferencePetEntity> list)
{
    AddManyAssetReference(RemotePetEntities(), list);
}
void GameInstance::AddAssetReferenceWarpPortalEntities(std::span<const AssetReferenceWarpPortalEntity> list)
{
    AddManyAssetReference(RemoteWarpPortalEntities(), list);
}
void GameInstance::AddAssetReferenceNpcEntities(std::span<const AssetReferenceNpcEntity> list)
{
    AddManyAssetReference(RemoteNpcEntities(), list);
}
void GameInstance::AddAssetReferenceOtherNetworkObjects(std::span<const RemoteNetworkObjectReference> list)
{
    AddManyAssetReference(RemoteOtherNetworkObjectPrefabs(), list);
}

}  // namespace Korvane
