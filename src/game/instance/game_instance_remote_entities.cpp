/*
 * Owns the tables of remote entity references, one per kind, and prepares the data that entities
 * depend on, whether they arrive as loaded objects or as asset references. The accessors hand out
 * references into one shared set of tables, which the AddAssetReference methods fill and
 * ClearRemoteEntities empties. For a remote template, PrepareRemoteTemplate loads the asset, finds
 * the entity of the wanted class and passes it to PrepareRelatesData, the same step AddGameEntity
 * uses for directly supplied entities. Loading must come before that search, and a counted load is
 * released only after preparation.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/base/type.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_source.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/data/character_appearance.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/instance/game_instance.h"

#include <fmt/core.h>

#include <exception>
#include <stdexcept>

namespace Korvane {

namespace game_instance_remote_entities_cpp {

// Keeping all tables in one struct lets ClearRemoteEntities reset them with a single assignment,
// so a table added here is cleared without further code.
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
    // Built on the first call, so code that runs during static initialisation can already register
    // into it.
    static RemoteTables tables;
    return tables;
}

/// The template object of a loaded catalog asset; a template file comes from the scene module's template store.
const Engine::SceneObject* TemplateOf(const Engine::Ref<Engine::Object>& asset)
{
    // The result is a borrowed pointer into the asset. It does not keep the asset alive, so the
    // caller must hold on to the load for as long as it uses the template.
    if (const auto object = asset.As<Engine::SceneObject>())
        return object.Get();
    if (const auto source = asset.As<Engine::TemplateSource>())
        return &source->TemplateObject();
    return nullptr;
}

/// The template's entity of the described class `typeName` (or one derived from it); null when it carries none.
BaseGameEntity* EntityOfKind(const Engine::SceneObject& templateObject, const std::string& typeName)
{
    // A name without a registered type ends the search at once with null, the same result as a
    // template that has no matching component.
    const Engine::TypeInfo* wanted = Engine::Types::Find(typeName);
    if (wanted == nullptr)
        return nullptr;
    // Looks only at the components on the template object itself, not at its children. The first
    // match in component order wins.
    for (std::size_t i = 0; i < templateObject.ComponentCount(); ++i) {
        Engine::Component& component = templateObject.ComponentAt(i);
        // typeid on a reference yields the component's runtime class, so a derived entity is
        // looked up as itself and IsA then accepts it for a base class name.
        const Engine::TypeInfo* type = Engine::Types::Find(typeid(component));
        if (type != nullptr && type->IsA(*wanted))
            if (auto* entity = dynamic_cast<BaseGameEntity*>(&component))
                return entity;
    }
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
// Also filled outside the list methods below: AddMapWarpPortals adds the remote prefab of each
// portal it registers.
RemoteEntityRegistry<AssetReferenceWarpPortalEntity>& GameInstance::RemoteWarpPortalEntities()
{
    return RemoteEntities::TheRemoteTables().warpPortals;
}
// AddMapNpcs feeds this table too, with the remote prefab of each NPC placed on a map.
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
    // Assigns into the existing object, so references handed out earlier by the accessors stay
    // valid and see empty tables. Iterators and references to individual entries do not survive.
    RemoteEntities::TheRemoteTables() = RemoteEntities::RemoteTables();
}

// Failures in loading or preparing are logged and turned into false, so one bad asset does not
// stop the registration of others. A template without an entity of the wanted class still returns
// true; there is simply nothing to prepare.
bool GameInstance::PrepareRemoteTemplate(const AssetReference& data, const std::string& entityTypeName)
{
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    const std::string& key = data.RuntimeKey();
    // Becomes true only once catalog->Load has returned. A load that throws, or a template file,
    // therefore never leads to a Release without a matching Load.
    bool counted = false;
    bool prepared = false;
    try {
        if (catalog == nullptr)
            throw std::runtime_error("no asset catalog is in use");
        const Engine::SceneObject* templateObject = nullptr;
        // A key such as "npc.json" goes to the scene manager and leaves counted false, while "npc"
        // goes through the catalog and is released at the end. The catalog check above applies to
        // both.
        if (key.ends_with(".json")) {
            templateObject = &Engine::SceneManager::LoadTemplateFile(key);
        } else {
            const Engine::Ref<Engine::Object> asset = catalog->Load(key);
            counted = true;
            templateObject = RemoteEntities::TemplateOf(asset);
        }
        if (templateObject == nullptr)
            throw std::runtime_error(fmt::format("'{}' is no object template", key));
        if (BaseGameEntity* entity = RemoteEntities::EntityOfKind(*templateObject, entityTypeName))
            PrepareRelatesData(*entity);
        prepared = true;
    } catch (...) {
        Engine::Log::Exception(nullptr, fmt::format("registering the remote template '{}'", key));
    }
    // Placed after the try block so that it runs on success and failure alike. It must not move
    // up: templateObject points into the asset, and the local reference to it ended with the else
    // block.
    if (counted)
        catalog->Release(key);
    return prepared;
}

// Gathers what an entity needs beyond itself: first its own related data, then, when there is an
// appearance component, the appearances it offers. An entity without that component is done after
// the first step.
void GameInstance::PrepareRelatesData(BaseGameEntity& entity)
{
    entity.PrepareRelatesData();
    // The appearance component sits on the character model, below the entity's own object.
    if (const Engine::Ref<PlayerCharacterAppearancesComponent> appearances =
            entity.Owner().GetComponentInChildren<PlayerCharacterAppearancesComponent>(true)) {
        const std::vector<Engine::Ref<CharacterAppearance>> options = appearances->GetAllAppearances(0);
        AddCharacterAppearances(options);
    }
}

// Returns false only for a null entity. A scene object or an already registered key also gives
// true, so the result does not tell whether the registry changed.
bool GameInstance::AddGameEntity(tsl::ordered_map<std::int32_t, Engine::Ref<BaseGameEntity>>& registry,
                                 const Engine::Ref<BaseGameEntity>& entity)
{
    if (!entity)
        return false;
    const Engine::Ref<Engine::NetworkIdentity> identity = entity->Identity();
    // Scene objects have their related data prepared but are kept out of the registry, which is
    // keyed by asset id.
    if (identity && identity->isSceneObject) {
        PrepareRelatesData(*entity);
        return true;
    }
    const std::int32_t key = identity ? identity->hashAssetId : 0;
    // The first entity under a key stays. If key 42 is taken, a second entity with 42 is neither
    // stored nor prepared; a null entry under 42 would be replaced.
    if (const auto found = registry.find(key); found != registry.end() && found->second)
        return true;
    // Stored before preparation, so if preparing this entity leads back to it, the lookup above
    // finds it and stops.
    registry.insert_or_assign(key, entity);
    PrepareRelatesData(*entity);
    return true;
}

void GameInstance::AddManyGameEntity(tsl::ordered_map<std::int32_t, Engine::Ref<BaseGameEntity>>& registry,
                                     std::span<const Engine::Ref<BaseGameEntity>> list)
{
    // A copy: preparing one entity may register more and must not disturb this walk.
    const std::vector<Engine::Ref<BaseGameEntity>> entries(list.begin(), list.end());
    for (const Engine::Ref<BaseGameEntity>& entity : entries)
        AddGameEntity(registry, entity);
}

// This and the methods below differ only in the table they pick. The reference type in the span
// must match the table's element type, so mixing up two kinds does not compile.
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
