/*
 * Answers what a piece of unlockable content is and what it takes to unlock it, by content type
 * and data id. Most types are looked up in a GameInstance registry, while presets are positions in
 * a list on the singleton and pets go through installed hooks. A character entity is answered by
 * its metadata when there is some, otherwise by its template, which is loaded for the question and
 * released again. The last two methods link a character entity to its metadata: one resolves an id
 * to an asset hash, the other marks a spawned entity.
 */
#include "game/instance/game_instance.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_source.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/character_appearance.h"
#include "game/data/player_cosmetics.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_pet_hooks.h"

#include <fmt/core.h>

#include <stdexcept>
#include <string>

namespace Korvane {

namespace game_instance_unlockables_cpp {

// A missing id and an entry that holds null both give null. The pointer is borrowed from the
// registry entry, so it should not be kept past a clearing of the registries.
template <class T>
const IUnlockableGameData* Find(const DataRegistry<T>& registry, std::int32_t dataId)
{
    auto found = registry.find(dataId);
    if (found == registry.end() || !found->second)
        return nullptr;
    return found->second.Get();
}

// Adds to `result` without emptying it and overwrites an id that is already there, so with several
// registries the one added last wins. Null entries are left out.
template <class T>
void AddRequirements(const DataRegistry<T>& registry, tsl::ordered_map<std::int32_t, UnlockRequirement>& result)
{
    for (const auto& [dataId, data] : registry)
        if (data)
            result.insert_or_assign(dataId, data->UnlockRequirement());
}

/// Loads the player character template registered under `hashAssetId`, hands its entity to `use` while it is held,
/// then lets go of the load. A failed load is logged and `use` is not called; a template without the entity calls
/// nothing either. Returns whether `use` ran.
template <class F>
bool WithPlayerCharacterTemplate(std::int32_t hashAssetId, F&& use)
{
    // An unregistered id ends here without a log line, unlike a registered template that fails to
    // load.
    const auto found = GameInstance::RemotePlayerCharacterEntities().find(hashAssetId);
    if (found == GameInstance::RemotePlayerCharacterEntities().end())
        return false;
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    const std::string key = found->second.RuntimeKey();
    // `counted` records whether the catalog owes a release. It turns true only once Load has
    // returned, so a Load that throws is not released, and neither is a template read through
    // LoadTemplateFile.
    bool counted = false;
    bool used = false;
    try {
        if (catalog == nullptr)
            throw std::runtime_error("no asset catalog is in use");
        const Engine::SceneObject* templateObject = nullptr;
        // A key that ends in .json names a template file read by the scene manager; other keys go
        // through the catalog.
        if (key.ends_with(".json")) {
            templateObject = &Engine::SceneManager::LoadTemplateFile(key);
        } else {
            const Engine::Ref<Engine::Object> asset = catalog->Load(key);
            counted = true;
            // A catalog asset may be the object itself or a source that wraps one. If it is
            // neither, templateObject stays null and the throw below turns that into a logged
            // failure.
            if (const auto object = asset.As<Engine::SceneObject>())
                templateObject = object.Get();
            else if (const auto source = asset.As<Engine::TemplateSource>())
                templateObject = &source->TemplateObject();
        }
        if (templateObject == nullptr)
            throw std::runtime_error(fmt::format("'{}' is no object template", key));
        if (const Engine::Ref<BasePlayerCharacterEntity> entity =
                templateObject->GetComponent<BasePlayerCharacterEntity>()) {
            // The entity is guaranteed to `use` only for the length of this call, because the
            // release follows. `used` is set afterwards, so a callback that throws is logged and
            // reported as not run.
            use(*entity);
            used = true;
        }
    } catch (...) {
        // The exception stops here, so the release below is reached on the failure path too, and a
        // caller walking many templates goes on to the next one.
        Engine::Log::Exception(nullptr, fmt::format("loading the player character template '{}'", key));
    }
    if (counted)
        catalog->Release(key);
    return used;
}

/// The template's entity as unlockable content; null when the template is gone once its load is let go (a catalog
/// asset nothing else holds), so no view outlives its entity.
const IUnlockableGameData* PlayerCharacterTemplateContent(std::int32_t hashAssetId)
{
    Engine::Ref<BasePlayerCharacterEntity> held;
    // The returned flag is ignored on purpose of the check below: `held` is tested after the
    // release, since the callback may have run on an entity that is gone by now.
    WithPlayerCharacterTemplate(hashAssetId, [&](BasePlayerCharacterEntity& entity) { held = Engine::RefTo(entity); });
    return held ? &held->AsUnlockableGameData() : nullptr;
}

// A task that finishes with a null texture, so callers can await the icon in the same way whether
// or not the content exists.
Engine::Task<Engine::Ref<Engine::TextureAsset>> NoIcon()
{
    co_return Engine::Ref<Engine::TextureAsset>();
}

}  // namespace game_instance_unlockables_cpp

// Content without a data object, which includes each character preset, gets the null icon.
Engine::Task<Engine::Ref<Engine::TextureAsset>> GameInstance::GetUnlockableContentIcon(UnlockableContentType type,
                                                                                       std::int32_t dataId)
{
    const IUnlockableGameData* data = GetUnlockableGameData(type, dataId);
    return data != nullptr ? data->GetUnlockableContentIcon() : game_instance_unlockables_cpp::NoIcon();
}

// The result is a borrowed pointer, or null when the id is unknown.
const IUnlockableGameData* GameInstance::GetUnlockableGameData(UnlockableContentType type, std::int32_t dataId)
{
    using game_instance_unlockables_cpp::Find;
    switch (type) {
        case UnlockableContentType::Icon:
            return Find(PlayerIcons(), dataId);
        case UnlockableContentType::Frame:
            return Find(PlayerFrames(), dataId);
        case UnlockableContentType::Title:
            return Find(PlayerTitles(), dataId);
        case UnlockableContentType::Skin:
            return Find(CharacterAppearances(), dataId);
        case UnlockableContentType::CharacterData:
            return Find(PlayerCharacters(), dataId);
        case UnlockableContentType::CharacterEntity:
            // Metadata comes first and costs no load. Only an id without metadata falls through to
            // the template, which may mean loading an asset within this call.
            if (const IUnlockableGameData* metaData = Find(PlayerCharacterEntityMetaDataList(), dataId))
                return metaData;
            return game_instance_unlockables_cpp::PlayerCharacterTemplateContent(dataId);
        case UnlockableContentType::Pet:
            if (const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed())
                return hooks->PetContent(dataId);
            return nullptr;
        // Presets have no data object to return; their requirements are served by the two
        // requirement methods below.
        case UnlockableContentType::CharacterPreset:
            break;
    }
    return nullptr;
}

UnlockRequirement GameInstance::GetUnlockableContentRequirement(UnlockableContentType type, std::int32_t dataId)
{
    // For presets dataId is a position in the list. With three requirements, ids 0 to 2 are
    // answered, while -1, 3 or a missing singleton give a default-constructed requirement.
    if (type == UnlockableContentType::CharacterPreset) {
        const Engine::Ref<GameInstance> instance = Singleton();
        if (!instance || dataId < 0 ||
            static_cast<std::size_t>(dataId) >= instance->characterPresetUnlockRequirements.size())
            return UnlockRequirement();
        return instance->characterPresetUnlockRequirements[static_cast<std::size_t>(dataId)];
    }
    // Only an entity without metadata takes this path; one with metadata goes on to the general
    // lookup below. If the template cannot be loaded, `requirement` keeps its default value.
    if (type == UnlockableContentType::CharacterEntity &&
        game_instance_unlockables_cpp::Find(PlayerCharacterEntityMetaDataList(), dataId) == nullptr) {
        // Read while the template is held: a catalog template is gone once its load is let go.
        UnlockRequirement requirement;
        game_instance_unlockables_cpp::WithPlayerCharacterTemplate(
            dataId, [&](const BasePlayerCharacterEntity& entity) { requirement = entity.UnlockRequirement(); });
        return requirement;
    }
    const IUnlockableGameData* data = GetUnlockableGameData(type, dataId);
    return data != nullptr ? data->UnlockRequirement() : UnlockRequirement();
}

// Collects the requirements of one type, keyed by the same ids that
// GetUnlockableContentRequirement accepts. Content that cannot be resolved is absent from the map,
// where the single lookup would return a default requirement.
tsl::ordered_map<std::int32_t, UnlockRequirement> GameInstance::GetUnlockableContentRequirements(
    UnlockableContentType type)
{
    using game_instance_unlockables_cpp::AddRequirements;
    tsl::ordered_map<std::int32_t, UnlockRequirement> result;
    switch (type) {
        case UnlockableContentType::Icon:
            AddRequirements(PlayerIcons(), result);
            break;
        case UnlockableContentType::Frame:
            AddRequirements(PlayerFrames(), result);
            break;
        case UnlockableContentType::Title:
            AddRequirements(PlayerTitles(), result);
            break;
        case UnlockableContentType::CharacterPreset:
            if (const Engine::Ref<GameInstance> instance = Singleton()) {
                const auto& requirements = instance->characterPresetUnlockRequirements;
                // The key is the list position, so reordering the authored list changes which
                // preset a stored id refers to.
                for (std::size_t i = 0; i < requirements.size(); ++i)
                    result.insert_or_assign(static_cast<std::int32_t>(i), requirements[i]);
            }
            break;
        case UnlockableContentType::CharacterData:
            AddRequirements(PlayerCharacters(), result);
            break;
        case UnlockableContentType::CharacterEntity:
            // Each registered template is loaded and let go in turn, so the cost grows with the
            // number of templates. One that fails is logged and left out, and the rest are still
            // read.
            for (const auto& [hashAssetId, reference] : RemotePlayerCharacterEntities())
                game_instance_unlockables_cpp::WithPlayerCharacterTemplate(
                    hashAssetId, [&, id = hashAssetId](const BasePlayerCharacterEntity& entity) {
                        result.insert_or_assign(id, entity.UnlockRequirement());
                    });
            // The metadata goes in last so that it overwrites a template's requirement under the
            // same id, matching the single lookup, where metadata also wins.
            AddRequirements(PlayerCharacterEntityMetaDataList(), result);
            break;
        case UnlockableContentType::Pet:
            // Without installed hooks the map stays empty, and a pet whose content comes back null
            // is left out.
            if (const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed())
                for (const auto& [hashAssetId, reference] : RemotePetEntities())
                    if (const IUnlockableGameData* pet = hooks->PetContent(hashAssetId))
                        result.insert_or_assign(hashAssetId, pet->UnlockRequirement());
            break;
        case UnlockableContentType::Skin:
            break;
    }
    return result;
}

// Resolves an id that may name either metadata or a template. Metadata gives its own data id in
// metaDataId and the hash it points to. A registered template hash is returned unchanged with
// metaDataId 0, and an unknown id gives 0 for both.
std::int32_t GameInstance::GetPlayerCharacterEntityHashAssetId(std::int32_t entityId, std::int32_t& metaDataId)
{
    // Reset first, so the caller's old value does not survive on the paths that find no metadata.
    metaDataId = 0;
    if (const auto found = PlayerCharacterEntityMetaDataList().find(entityId);
        found != PlayerCharacterEntityMetaDataList().end() && found->second) {
        metaDataId = found->second->DataId();
        return found->second->GetPlayerCharacterEntityHashAssetId();
    }
    return RemotePlayerCharacterEntities().contains(entityId) ? entityId : 0;
}

void GameInstance::SetupByMetaData(BasePlayerCharacterEntity* playerCharacterEntity, std::int32_t metaDataId)
{
    if (playerCharacterEntity == nullptr)
        return;
    // The id is written before the lookup, so 0 clears an earlier mark and an id without metadata
    // is still recorded on the entity. In both cases the Setup extensions do not run.
    playerCharacterEntity->SetMetaDataId(metaDataId);
    if (metaDataId == 0)
        return;
    const auto found = PlayerCharacterEntityMetaDataList().find(metaDataId);
    if (found == PlayerCharacterEntityMetaDataList().end() || !found->second)
        return;
    // The metadata's own set-up: its data id on the entity, then the extensions joined to it.
    playerCharacterEntity->SetMetaDataId(found->second->DataId());
    // The extensions run last, so they see the entity with its metadata id already in place.
    DevExtUtils::InvokeInstanceDevExtMethods(*found->second, "Setup", Engine::RefTo(*playerCharacterEntity));
}

}  // namespace Korvane
