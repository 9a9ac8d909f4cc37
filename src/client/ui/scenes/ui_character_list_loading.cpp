/*
 * Fills the lobby's character list from the lobby's answer. LoadCharacters empties the page and
 * sends the request; OnRequestedCharacters drops the previous models and records and starts
 * BuildListRoutine, which awaits the templates, sorts them into groups and generates the entries
 * that SetUpEntry fills. The order matters: GetCreatableCharacters fills the classes and
 * requirements by kind that SortIntoGroups reads, and SortIntoGroups fills the groups that
 * SetUpEntry looks up. _loadGeneration ties a running routine to the answer that started it, so an
 * overtaken routine generates no entries.
 */
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_character_list.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_model_setup.h"
#include "game/character/new_character_setup.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

#include <algorithm>

namespace Korvane {

namespace ui_character_list_loading_cpp {

// The reference is taken by value, so the coroutine keeps its own copy while it is suspended. An
// object that does not load gives a null reference, which the callers test for.
Engine::Task<Engine::Ref<BasePlayerCharacterEntity>> LoadListedEntity(AssetReferenceBasePlayerCharacterEntity reference)
{
    const Engine::Ref<Engine::SceneObject> loaded =
        co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::SceneObject>(reference);
    co_return loaded ? loaded->GetComponent<BasePlayerCharacterEntity>() : Engine::Ref<BasePlayerCharacterEntity>();
}

std::shared_ptr<PlayerCharacterData> CopyOfEntity(const BasePlayerCharacterEntity& entity, const std::string& name,
                                                  std::int32_t entityId)
{
    auto record = std::make_shared<PlayerCharacterData>();
    PlayerCharacterDataExtensions::CloneTo(entity, *record, CharacterCopyGroups::Preview());
    // Name and entity id are set after the copy, so the caller's values stand whatever CloneTo
    // wrote. The record gets no list id here; SortIntoGroups gives placeholders theirs.
    record->SetCharacterName(name);
    record->SetEntityId(entityId);
    return record;
}

// Drops null records and those whose kind or class the game data does not know, before anything
// looks them up.
bool IsListable(const std::shared_ptr<PlayerCharacterData>& record)
{
    if (!record)
        return false;
    // A kind may come from either of the two tables that GetCreatableCharacters reads; being in
    // one of them is enough.
    const bool knownKind = GameInstance::RemotePlayerCharacterEntities().contains(record->EntityId()) ||
                           GameInstance::PlayerCharacterEntityMetaDataList().contains(record->EntityId());
    return knownKind && GameInstance::PlayerCharacters().contains(record->DataId());
}

}  // namespace ui_character_list_loading_cpp

void UICharacterList::LoadCharacters()
{
    // The page is emptied before the request goes out, so no old entry can be picked while the
    // answer is awaited. The preview models stay until OnRequestedCharacters destroys them.
    CharacterSelectionManager().Clear();
    CharacterList().HideAll();
    ShowButtons(false);
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error("Korvane.UICharacterList", "There are no lobby requests to load the characters with");
        return;
    }
    handlers->RequestCharacters(
        {}, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                          const ResponseCharactersMessage& response) {
            // The answer may come after the page is gone, so the reference is tested before use.
            if (self)
                self->OnRequestedCharacters(handler, code, response);
        });
}

void UICharacterList::OnRequestedCharacters(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                            const ResponseCharactersMessage& response)
{
    // Cleared a second time because two requests can overlap: the entries of the first answer may
    // already stand when the second arrives.
    CharacterSelectionManager().Clear();
    CharacterList().HideAll();
    DestroyModels();
    _recordsById.clear();
    _classesByEntityId.clear();
    // Raised before the response code is checked, so a failed answer also stops a routine that
    // still waits for its templates; the list then stays empty.
    ++_loadGeneration;
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    StartRoutine(BuildListRoutine(response, _loadGeneration));
}

// The response is taken by value because the routine reads on after the callback that handed it
// over may have returned. The generation is the counter's value at the start, compared again after
// the await.
Engine::Task<void> UICharacterList::BuildListRoutine(ResponseCharactersMessage response, int generation)
{
    _contentsByEntityId.clear();
    for (const UnlockableContent& content : response.contents)
        _contentsByEntityId[content.dataId] = content;  // a repeated data id: the later record wins
    _requirementsByEntityId.clear();
    _unlockableGroup.clear();
    _unlockedGroup.clear();
    _lockedGroup.clear();
    _ownedEntityIds.clear();

    std::vector<std::shared_ptr<PlayerCharacterData>> entries;
    // Walking backwards and inserting at the front keeps the lobby's order: A, B, C are met as C,
    // B, A and the list grows as C, then B C, then A B C. _ownedEntityIds ends up reversed and may
    // hold a kind twice, which does no harm as it is only searched for membership.
    for (std::size_t i = response.characters.size(); i-- > 0;) {
        const std::shared_ptr<PlayerCharacterData>& record = response.characters[i];
        if (!ui_character_list_loading_cpp::IsListable(record))
            continue;
        // Every real record seen while the page lives counts as created.
        if (std::find(_createdIds.begin(), _createdIds.end(), record->Id()) == _createdIds.end())
            _createdIds.push_back(record->Id());
        _ownedEntityIds.push_back(record->EntityId());
        entries.insert(entries.begin(), record);
    }

    const std::vector<std::shared_ptr<PlayerCharacterData>> creatable = co_await GetCreatableCharacters();
    // A newer answer arrived while the templates loaded: that one builds the list.
    if (generation != _loadGeneration)
        co_return;
    for (const std::shared_ptr<PlayerCharacterData>& placeholder : SortIntoGroups(creatable))
        entries.push_back(placeholder);

    _selectedData.reset();
    // An account without characters still gets a list as long as one placeholder exists; the event
    // fires only when there is neither.
    if (entries.empty()) {
        eventOnNoCharacter.Invoke();
        co_return;
    }
    // The character being played trades places with the first entry: with A, B, C and C being
    // played, the list becomes C, B, A. The others are not shifted along.
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter()) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& record) { return record->Id() == playing->Id(); });
        if (found != entries.end())
            std::iter_swap(entries.begin(), found);
    }
    CharacterList().Generate(entries,
                             [this](int, const std::shared_ptr<PlayerCharacterData>& record,
                                    const Engine::Ref<Engine::SceneObject>& entry) { SetUpEntry(record, entry); });
}

// Puts each kind into exactly one of the three groups and returns the placeholder records for the
// kinds the account does not own.
std::vector<std::shared_ptr<PlayerCharacterData>> UICharacterList::SortIntoGroups(
    const std::vector<std::shared_ptr<PlayerCharacterData>>& creatable)
{
    // GetCreatableCharacters appends the metadata records last, so for a kind in both tables the
    // metadata title and preview win. The ordered map keeps the kind at the position where it was
    // first inserted.
    tsl::ordered_map<std::int32_t, std::shared_ptr<PlayerCharacterData>> kinds;
    for (const std::shared_ptr<PlayerCharacterData>& record : creatable)
        if (record)
            kinds[record->EntityId()] = record;  // a later record of the same kind replaces the earlier one
    for (const auto& [entityId, record] : kinds) {
        UIUnlockableContentData data;
        data.unlockableContent.type = UnlockableContentType::CharacterEntity;
        data.unlockableContent.dataId = entityId;
        if (const auto found = _requirementsByEntityId.find(entityId); found != _requirementsByEntityId.end())
            data.unlockRequirement = found->second;
        // Three cases, tested in this order: an owned kind is unlocked whatever the lobby's
        // content record says; a kind with a content record goes by that record; without one,
        // isLocked of the requirement decides.
        const bool ownsKind =
            std::find(_ownedEntityIds.begin(), _ownedEntityIds.end(), entityId) != _ownedEntityIds.end();
        const auto content = _contentsByEntityId.find(entityId);
        if (ownsKind) {
            data.unlockableContent.unlocked = true;
            _unlockedGroup[entityId] = data;
        } else if (content != _contentsByEntityId.end()) {
            // The lobby's record replaces the whole content built above. With a required
            // progression of 10, a record at 7 that is not unlocked is locked, while one at 10, or
            // one marked unlocked at any progression, goes to the unlockable group.
            data.unlockableContent = content->second;
            const bool locked =
                !content->second.unlocked && content->second.progression < data.unlockRequirement.progression;
            (locked ? _lockedGroup : _unlockableGroup)[entityId] = data;
        } else {
            (data.unlockRequirement.isLocked ? _lockedGroup : _unlockableGroup)[entityId] = data;
        }
    }

    std::vector<std::shared_ptr<PlayerCharacterData>> placeholders;
    // Unlockable kinds are listed before locked ones. Owned kinds are left out, as their real
    // characters are already in the list; their group only serves SetUpEntry.
    for (const auto* group : {&_unlockableGroup, &_lockedGroup})
        for (const auto& [entityId, data] : *group) {
            const auto classes = _classesByEntityId.find(entityId);
            // A kind that offers no class cannot be made, so it gets no placeholder.
            if (classes == _classesByEntityId.end() || classes->second.empty() || !classes->second.front())
                continue;
            auto placeholder = std::make_shared<PlayerCharacterData>();
            // Entity id 7 gives "LOCKED_7". Such an id is never put into _createdIds from here, so
            // SetUpEntry shows the placeholder with default appearances.
            placeholder->SetId(std::string(LOCKED_ID_PREFIX) + std::to_string(entityId));
            // The at() call finds its key because the groups are filled from the same kinds map.
            // The placeholder takes the first class that the kind offers.
            PlayerCharacterDataExtensions::SetNewPlayerCharacterData(*placeholder, kinds.at(entityId)->CharacterName(),
                                                                     classes->second.front()->DataId(), entityId, 0);
            placeholders.push_back(placeholder);
        }
    return placeholders;
}

// Works in two phases, first the directly referenced entities, then those named by metadata, so
// that metadata overwrites classes and requirements for a kind that both tables hold.
Engine::Task<std::vector<std::shared_ptr<PlayerCharacterData>>> UICharacterList::GetCreatableCharacters()
{
    using ui_character_list_loading_cpp::CopyOfEntity;
    using ui_character_list_loading_cpp::LoadListedEntity;
    std::vector<std::shared_ptr<PlayerCharacterData>> result;
    // Every load of a phase is started before the first is awaited.
    std::vector<AssetReferenceBasePlayerCharacterEntity> references;
    // Runs parallel to references and loads: index i means the same entity in all three.
    std::vector<std::int32_t> entityIds;
    std::vector<Engine::Task<Engine::Ref<BasePlayerCharacterEntity>>> loads;
    for (const auto& [id, reference] : GameInstance::RemotePlayerCharacterEntities()) {
        references.push_back(reference);
        entityIds.push_back(id);
        loads.push_back(LoadListedEntity(reference));
    }
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const Engine::Ref<BasePlayerCharacterEntity> entity = co_await loads[i];
        if (entity) {
            result.push_back(CopyOfEntity(*entity, entity->EntityTitle(), entityIds[i]));
            _classesByEntityId[entityIds[i]] = entity->CharacterDatabases();
            _requirementsByEntityId[entityIds[i]] = entity->UnlockRequirement();
        }
        // Released once per started load, even when it gave no entity. The copy, classes and
        // requirement are taken first, while the asset is still held.
        RemoteAssetsManager::Release(references[i]);
    }

    std::vector<Engine::Ref<PlayerCharacterEntityMetaData>> metaDatas;
    std::vector<Engine::Task<Engine::Ref<BasePlayerCharacterEntity>>> metaLoads;
    for (const auto& [dataId, metaData] : GameInstance::PlayerCharacterEntityMetaDataList()) {
        if (!metaData)
            continue;
        // Set before the prefab is loaded, unlike in the first phase. If the prefab then fails,
        // the kind has classes but this phase adds no template for it.
        _classesByEntityId[metaData->DataId()] = metaData->characterDatabases;
        _requirementsByEntityId[metaData->DataId()] = metaData->unlockRequirement;
        if (AssetReferenceUtils::IsDataValid(&metaData->remoteEntityPrefab)) {
            // Only metadata with a valid prefab reference goes in, together with its load, so the
            // indexes of metaDatas and metaLoads match.
            metaDatas.push_back(metaData);
            metaLoads.push_back(LoadListedEntity(metaData->remoteEntityPrefab));
        }
    }
    for (std::size_t i = 0; i < metaLoads.size(); ++i) {
        const Engine::Ref<BasePlayerCharacterEntity> entity = co_await metaLoads[i];
        const Engine::Ref<PlayerCharacterEntityMetaData>& metaData = metaDatas[i];
        if (entity && metaData)
            result.push_back(CopyOfEntity(*entity, metaData->Title(), metaData->DataId()));
        if (metaData)
            RemoteAssetsManager::Release(metaData->remoteEntityPrefab);
    }
    co_return result;
}

void UICharacterList::SetUpEntry(const std::shared_ptr<PlayerCharacterData>& record,
                                 const Engine::Ref<Engine::SceneObject>& entry)
{
    _recordsById[record->Id()] = record;
    const Engine::Ref<UICharacter> view = entry ? entry->GetComponent<UICharacter>() : Engine::Ref<UICharacter>();
    if (view) {
        view->SetNotForOwningCharacter(true);
        view->SetData(CharacterDataHandle(record));
    }
    BaseCharacterModel* model = characterModelContainer
                                    ? PlayerCharacterDataExtensions::InstantiateModel(*record, *characterModelContainer)
                                    : nullptr;
    // An entry becomes selectable only when its model could be made; without one it is listed but
    // not added to the selection manager.
    if (model) {
        _modelsById[record->Id()] = Engine::RefTo(*model);
        PlayerCharacterDataExtensions::SetupModelBodyParts(model, *record);
        model->SetEquipItemsImmediately(record->EquipItems().ToVector(), record->SelectableWeaponSets().ToVector(),
                                        record->EquipWeaponSet(), true);
        if (const Engine::Ref<PlayerCharacterAppearancesComponent> appearances =
                model->Owner().GetComponent<PlayerCharacterAppearancesComponent>()) {
            // Characters from the lobby wear their saved appearances, placeholders the defaults of
            // their kind.
            const bool created = std::find(_createdIds.begin(), _createdIds.end(), record->Id()) != _createdIds.end();
            if (created)
                appearances->ChangeAllParts(record->EntityId(), record->Appearances());
            else
                appearances->UseDefaults(record->EntityId());
            // Written back so that the record holds what the model shows, which for a placeholder
            // means the defaults just applied.
            record->SetAppearances(appearances->CurrentAppearances);
        }
        model->Owner().SetActive(false);
        if (view)
            CharacterSelectionManager().Add(view);
    }
    const Engine::Ref<UIUnlockableContent> unlockable =
        entry ? entry->GetComponentInChildren<UIUnlockableContent>(true) : Engine::Ref<UIUnlockableContent>();
    if (unlockable) {
        // A kind sits in one group only, so the search order does not change the result. The
        // lookup goes by entity id, so two characters of one kind show the same data; a kind
        // without a template is in no group and sets nothing.
        for (const auto* group : {&_unlockableGroup, &_unlockedGroup, &_lockedGroup})
            if (const auto found = group->find(record->EntityId()); found != group->end()) {
                unlockable->SetData(found->second);
                break;
            }
    }
}

}  // namespace Korvane
