/*
 * Runs the character creation page, from the offered characters to the creation request. Enabling
 * it starts a routine that loads characters, filtered by race toggles if there are any, and then
 * factions. Selecting a character shows its preview model, points the customisation managers at it
 * and rebuilds the class list, whose selection in turn dresses the model. Each choice is written
 * to the `_selected...` and `_public...` fields, and OnClickCreate copies those into the request.
 * Character loading is asynchronous, so a generation counter tells a finished load whether a newer
 * one has replaced it.
 */
#include "client/ui/scenes/character_create.h"

#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_blendshape_manager.h"
#include "client/ui/scenes/ui_body_part_manager.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/net_messages.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_model_setup.h"
#include "game/character/new_character_setup.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/faction.h"
#include "game/data/items/base_item.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/models/base_character_model.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

#include <algorithm>
#include <cctype>

namespace Korvane {

namespace character_create_cpp {
constexpr std::string_view LogTag = "Korvane.UICharacterCreate";

// Takes the range from the first to the last non-blank character: "  Ann b " gives indices 2 up to
// but not including 7, so "Ann b" with its inner space. The lambdas take unsigned char because
// std::isspace is undefined for negative values, which bytes of non-ASCII text can be.
std::string Trim(const std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    // For blank or empty text the two ends would cross, with `first` at the end and `last.base()`
    // at the beginning, which is no valid range.
    if (first == text.end())
        return std::string();
    return std::string(first, last.base());
}

// Prefers a manager already placed on the page's object and adds one otherwise. The toggle mode is
// set on each call, so it also overrides the mode a placed manager came with.
template <class Manager>
Manager& ToggleManager(Engine::Component& page, Engine::Ref<Manager>& cache)
{
    if (!cache)
        cache = page.Owner().GetComponent<Manager>();
    if (!cache)
        cache = Engine::RefTo(page.Owner().AddComponent<Manager>());
    cache->selectionMode = UISelectionMode::Toggle;
    return *cache;
}

// Adds a new UIList on first use and never searches for one: the page keeps several lists on the
// same object, and a lookup by type could not tell them apart. The cache ref is what ties a list
// to its purpose.
template <class View>
UIList& MakeList(Engine::Component& page, Engine::Ref<UIList>& cache, const Engine::Ref<View>& prefab,
                 const Engine::Ref<Engine::Transform>& container)
{
    if (!cache) {
        UIList& list = page.Owner().AddComponent<UIList>();
        // Both are needed together; with either missing, the list keeps its own prefab and
        // container settings.
        if (prefab && container) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(prefab->Owner());
            list.uiContainer = container;
        }
        cache = Engine::RefTo(list);
    }
    return *cache;
}
// Starting from 7=1, 9=2, setting key 7 to 4 gives 7=4, 9=2, while setting key 5 appends a third
// record. The linear search preserves the order in which keys first appeared.
template <class Record, class Value>
void SetKeyedValue(std::vector<Record>& list, std::int32_t hashedKey, Value value)
{
    for (Record& entry : list)
        if (entry.hashedKey == hashedKey) {
            entry.value = value;
            return;
        }
    list.push_back(Record::Create(hashedKey, value));
}

/// The entity component of a loaded template; empty when the template has none.
Engine::Task<Engine::Ref<BasePlayerCharacterEntity>> LoadEntity(AssetReferenceBasePlayerCharacterEntity reference)
{
    // The reference was taken by value, so it lives in the coroutine and remains valid after the
    // caller's loop has moved on.
    const Engine::Ref<Engine::SceneObject> loaded =
        co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::SceneObject>(reference);
    co_return loaded ? loaded->GetComponent<BasePlayerCharacterEntity>() : Engine::Ref<BasePlayerCharacterEntity>();
}
}  // namespace character_create_cpp

const tsl::ordered_map<Engine::Ref<CharacterRace>, Engine::Ref<Engine::Toggle>>& UICharacterCreate::RaceToggles()
{
    // A flag marks the map as built, not its contents, so a page without usable pairs does not
    // scan them again on each call. Changes to raceToggles after the first call have no effect.
    if (!_raceTogglesBuilt) {
        _raceTogglesBuilt = true;
        for (const CharacterRaceTogglePair& pair : raceToggles) {
            if (!pair.race || !pair.toggle)
                continue;
            // Remembers the first complete pair in the configured order, which LoadListsRoutine
            // switches on to start the page.
            if (!_firstRaceToggle)
                _firstRaceToggle = pair.toggle;
            _raceToggles[pair.race] = pair.toggle;
        }
    }
    return _raceToggles;
}

UIList& UICharacterCreate::CharacterList()
{
    return character_create_cpp::MakeList(*this, _characterList, uiCharacterPrefab, uiCharacterContainer);
}

UIList& UICharacterCreate::CharacterClassList()
{
    return character_create_cpp::MakeList(*this, _characterClassList, uiCharacterClassPrefab,
                                          uiCharacterClassContainer);
}

UIList& UICharacterCreate::FactionList()
{
    return character_create_cpp::MakeList(*this, _factionList, uiFactionPrefab, uiFactionContainer);
}

UICharacterSelectionManager& UICharacterCreate::CharacterSelectionManager()
{
    return character_create_cpp::ToggleManager(*this, _characterSelectionManager);
}

UICharacterClassSelectionManager& UICharacterCreate::CharacterClassSelectionManager()
{
    return character_create_cpp::ToggleManager(*this, _characterClassSelectionManager);
}

UIFactionSelectionManager& UICharacterCreate::FactionSelectionManager()
{
    return character_create_cpp::ToggleManager(*this, _factionSelectionManager);
}

void UICharacterCreate::OnEnable()
{
    // Removing before adding keeps one subscription per handler: OnDisable leaves them in place,
    // so enabling the page again would otherwise make each click or selection count twice.
    if (buttonCreate) {
        buttonCreate->onClick.RemoveListener(*this, &UICharacterCreate::OnClickCreate);
        buttonCreate->onClick.AddListener(*this, &UICharacterCreate::OnClickCreate);
    }
    CharacterSelectionManager().eventOnSelect.RemoveListener(*this, &UICharacterCreate::OnSelectCharacterEntry);
    CharacterSelectionManager().eventOnSelect.AddListener(*this, &UICharacterCreate::OnSelectCharacterEntry);
    CharacterClassSelectionManager().eventOnSelect.RemoveListener(*this,
                                                                  &UICharacterCreate::OnSelectCharacterClassEntry);
    CharacterClassSelectionManager().eventOnSelect.AddListener(*this, &UICharacterCreate::OnSelectCharacterClassEntry);
    FactionSelectionManager().eventOnSelect.RemoveListener(*this, &UICharacterCreate::OnSelectFactionEntry);
    FactionSelectionManager().eventOnSelect.AddListener(*this, &UICharacterCreate::OnSelectFactionEntry);
    StartRoutine(LoadListsRoutine());
}

Engine::Task<void> UICharacterCreate::LoadListsRoutine()
{
    // Entries made while the page's own scene is being activated would wake only after it, which clears the
    // selection they were given; so the lists are built on the next frame.
    co_await Engine::Wait::NextFrame();
    // The toggles are about to be reset without notice, so the filter has to be emptied by hand to
    // agree with them.
    _selectedRaces.clear();
    // Without toggles the characters are loaded directly. With them, switching on the first toggle
    // leads through OnRaceToggleUpdate to LoadCharacters.
    if (RaceToggles().empty()) {
        LoadCharacters();
    } else {
        for (const auto& [race, toggle] : RaceToggles()) {
            // Done silently, so no half-reset filter triggers a load. It also makes the
            // SetIsOn(true) further down a real change from off to on, even if that toggle was on
            // when the page closed.
            toggle->SetIsOnWithoutNotify(false);
            // Drops the handler from an earlier enabling, which would start a second load for each
            // change. Listeners that others put on the toggle go as well.
            toggle->onValueChanged.RemoveAllListeners();
            // The race is copied into the handler, which outlives this loop and its binding to the
            // map entry.
            toggle->onValueChanged.AddListener(*this,
                                               [this, race = race](bool isOn) { OnRaceToggleUpdate(race, isOn); });
        }
        if (_firstRaceToggle)
            _firstRaceToggle->SetIsOn(true);
    }
    // Does not wait for the characters, whose loading goes on in a routine of its own.
    LoadFactions();
}

void UICharacterCreate::OnDisable()
{
    // This also empties `_selectedModel`, which stops the work in Update.
    DestroyModels();
    if (uiInputCharacterName)
        uiInputCharacterName->SetText(std::string());
}

void UICharacterCreate::OnDestroy()
{
    UIBase::OnDestroy();
    eventOnCreateCharacter.RemoveAllListeners();
    eventOnSelectCharacter.RemoveAllListeners();
    eventOnSelectFaction.RemoveAllListeners();
    eventOnSelectCharacterClass.RemoveAllListeners();
    eventOnBeforeUpdateAnimation.RemoveAllListeners();
    eventOnAfterUpdateAnimation.RemoveAllListeners();
    eventOnShowInstantiatedCharacter.RemoveAllListeners();
    _characterModelByEntityId.clear();
    _playerCharactersByEntityId.clear();
    _selectedRaces.clear();
    _publicBools.clear();
    _publicInts.clear();
    _publicFloats.clear();
    _selectedData.reset();
    _selectedModel = nullptr;
    _selectedPlayerCharacter = nullptr;
    _selectedFaction = nullptr;
}

void UICharacterCreate::OnRaceToggleUpdate(Engine::Ref<CharacterRace> race, bool isOn)
{
    const auto found = std::find(_selectedRaces.begin(), _selectedRaces.end(), race);
    // Switching a race off changes the filter but leaves the shown list alone; the list is rebuilt
    // when a race is switched on. Moving from one race to another thus costs one load, not two.
    if (!isOn) {
        if (found != _selectedRaces.end())
            _selectedRaces.erase(found);
        return;
    }
    // Keeps each race in the filter once, so a single removal is enough to take it out.
    if (found == _selectedRaces.end())
        _selectedRaces.push_back(race);
    LoadCharacters();
}

bool UICharacterCreate::IsRaceOffered(const Engine::Ref<CharacterRace>& race)
{
    // A character without a race passes any filter, because no toggle could ever bring it up.
    if (!RaceFilterActive() || !race)
        return true;
    return std::find(_selectedRaces.begin(), _selectedRaces.end(), race) != _selectedRaces.end();
}

std::shared_ptr<PlayerCharacterData> UICharacterCreate::MakeOffer(const IPlayerCharacterData& entity,
                                                                  const std::string& name, std::int32_t entityId) const
{
    auto record = std::make_shared<PlayerCharacterData>();
    PlayerCharacterDataExtensions::CloneTo(entity, *record, CharacterCopyGroups::Preview());
    // Name and id are set after the copy, so they replace whatever the entity itself carried. The
    // id becomes the key by which the classes and the preview model are found later.
    record->SetCharacterName(name);
    record->SetEntityId(entityId);
    return record;
}

// Gathers offers from two sources: the registry of remote entities, then the metadata list. As a
// side effect it fills `_playerCharactersByEntityId` with the classes of each id, which
// LoadCharactersRoutine needs to accept an offer. The offers own copies of the data and do not
// depend on the loaded templates.
Engine::Task<std::vector<std::shared_ptr<PlayerCharacterData>>> UICharacterCreate::GetCreatableCharacters()
{
    std::vector<std::shared_ptr<PlayerCharacterData>> result;
    // Every load of a phase is started before the first is awaited.
    std::vector<AssetReferenceBasePlayerCharacterEntity> references;
    std::vector<std::int32_t> entityIds;
    std::vector<Engine::Task<Engine::Ref<BasePlayerCharacterEntity>>> loads;
    for (const auto& [id, reference] : GameInstance::RemotePlayerCharacterEntities()) {
        references.push_back(reference);
        entityIds.push_back(id);
        loads.push_back(character_create_cpp::LoadEntity(reference));
    }
    // Awaited in start order, so the offers keep the registry's order whichever load finishes
    // first. The three vectors run in parallel: index i means the same entity in each.
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const Engine::Ref<BasePlayerCharacterEntity> entity = co_await loads[i];
        // The race is part of the entity here, so the filter has to wait for the load. A rejected
        // entity gives its asset reference back at once.
        if (!entity || !IsRaceOffered(entity->Race())) {
            RemoteAssetsManager::Release(references[i]);
            continue;
        }
        // The registry's key is the template's hash asset id, which the template itself carries only once a
        // network manager has registered it.
        result.push_back(MakeOffer(*entity, entity->EntityTitle(), entityIds[i]));
        _playerCharactersByEntityId[entityIds[i]] = entity->CharacterDatabases();
    }

    std::vector<Engine::Ref<PlayerCharacterEntityMetaData>> metaDatas;
    std::vector<Engine::Task<Engine::Ref<BasePlayerCharacterEntity>>> metaLoads;
    for (const auto& [dataId, metaData] : GameInstance::PlayerCharacterEntityMetaDataList()) {
        // Metadata knows its race without a load, so filtered entries cost nothing.
        if (!metaData || !IsRaceOffered(metaData->race))
            continue;
        // Without a valid prefab there is no load and hence no offer, although the classes are
        // still recorded below.
        if (AssetReferenceUtils::IsDataValid(&metaData->remoteEntityPrefab)) {
            metaDatas.push_back(metaData);
            metaLoads.push_back(character_create_cpp::LoadEntity(metaData->remoteEntityPrefab));
        }
        _playerCharactersByEntityId[metaData->DataId()] = metaData->characterDatabases;
    }
    for (std::size_t i = 0; i < metaLoads.size(); ++i) {
        const Engine::Ref<BasePlayerCharacterEntity> entity = co_await metaLoads[i];
        // Tested again further down, because the metadata may have gone while the load was
        // awaited.
        const Engine::Ref<PlayerCharacterEntityMetaData>& metaData = metaDatas[i];
        // A locked character is loaded but not offered.
        if (entity && metaData && !metaData->unlockRequirement.isLocked)
            result.push_back(MakeOffer(*entity, metaData->Title(), metaData->DataId()));
        // Comes after MakeOffer, which still reads the entity, and runs for failed and locked ones
        // too, so each load started in this phase is matched by one release.
        if (metaData)
            RemoteAssetsManager::Release(metaData->remoteEntityPrefab);
    }
    co_return result;
}

// Destroys whatever sits in the container, not just the models made here, so the container must be
// reserved for previews. Counting upwards relies on Destroy leaving a child in place until after
// the loop.
void UICharacterCreate::DestroyModels()
{
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            Engine::Destroy(characterModelContainer->GetChild(i).Owner());
    _characterModelByEntityId.clear();
    _selectedModel = nullptr;
}

// Empties the page at once and fills it later from the routine. Raising the generation makes an
// older routine give up: if load 3 is still waiting when a toggle starts load 4, load 3 resumes,
// finds 3 != 4 and returns without touching the list.
void UICharacterCreate::LoadCharacters()
{
    DestroyModels();
    _playerCharactersByEntityId.clear();
    CharacterSelectionManager().Clear();
    CharacterList().HideAll();
    StartRoutine(LoadCharactersRoutine(++_loadGeneration));
}

Engine::Task<void> UICharacterCreate::LoadCharactersRoutine(int generation)
{
    std::vector<std::shared_ptr<PlayerCharacterData>> offers = co_await GetCreatableCharacters();
    // A newer load was started while this one waited: that one builds the list.
    if (generation != _loadGeneration)
        co_return;
    std::vector<std::shared_ptr<PlayerCharacterData>> records;
    for (const std::shared_ptr<PlayerCharacterData>& offer : offers) {
        const auto classes = _playerCharactersByEntityId.find(offer->EntityId());
        // A kind that offers no class cannot be made.
        if (classes == _playerCharactersByEntityId.end() || classes->second.empty() || !classes->second.front())
            continue;
        // The offer is just a preview copy. The record built here is a complete new character of
        // the first class, and it is what the list shows and what selection reads its ids and
        // appearances from.
        auto record = std::make_shared<PlayerCharacterData>();
        PlayerCharacterDataExtensions::SetNewPlayerCharacterData(
            *record, offer->CharacterName(), classes->second.front()->DataId(), offer->EntityId(), offer->FactionId());
        if (characterModelContainer) {
            // A record whose model cannot be made is still listed; selecting it merely shows no
            // preview.
            if (BaseCharacterModel* model =
                    PlayerCharacterDataExtensions::InstantiateModel(*record, *characterModelContainer)) {
                PlayerCharacterDataExtensions::SetupModelDefaultAppearances(model, *record, true);
                _characterModelByEntityId[record->EntityId()] = Engine::RefTo(*model);
                // Hidden until SetSelectCharacter activates the chosen one, otherwise the previews
                // would stand inside each other.
                model->Owner().SetActive(false);
            }
        }
        records.push_back(record);
    }
    UICharacterSelectionManager& selection = CharacterSelectionManager();
    // `selection` is captured by reference and its count is read right after, so this counts on
    // Generate running the callback before it returns.
    CharacterList().Generate(records, [&selection](int, const std::shared_ptr<PlayerCharacterData>& record,
                                                   const Engine::Ref<Engine::SceneObject>& entry) {
        if (!entry)
            return;
        if (Engine::Ref<UICharacter> view = entry->GetComponent<UICharacter>()) {
            view->SetNotForOwningCharacter(true);
            view->SetData(CharacterDataHandle(record));
            selection.Add(view);
        }
    });
    // No entries means that nothing was offered or that the page has no character view to show it.
    // In the second case the first record is still chosen, so the page works without a list.
    // Otherwise Select(0) arrives at the same method through OnSelectCharacterEntry.
    if (selection.Count() == 0)
        SetSelectCharacter(records.empty() ? nullptr : records.front());
    else
        selection.Select(0);
}

void UICharacterCreate::OnSelectCharacterEntry(Engine::Ref<UICharacter> entry)
{
    // The cast gives null for an entry that shows another kind of character data, which then
    // counts as no selection.
    SetSelectCharacter(entry ? std::dynamic_pointer_cast<PlayerCharacterData>(entry->Data().Get()) : nullptr);
}

void UICharacterCreate::OnSelectCharacterClassEntry(Engine::Ref<UICharacterClass> entry)
{
    SetSelectCharacterClass(entry ? entry->Data().As<PlayerCharacter>() : nullptr);
}

void UICharacterCreate::OnSelectFactionEntry(Engine::Ref<UIFaction> entry)
{
    SetSelectFaction(entry ? entry->Data() : nullptr);
}

// Everything that depends on the character is reset before it is set anew: ids, customisation,
// model, then classes. A null record is allowed and leaves ids of 0, no model and an empty class
// list.
void UICharacterCreate::SetSelectCharacter(const std::shared_ptr<PlayerCharacterData>& record)
{
    _selectedData = record;
    _selectedEntityId = record ? record->EntityId() : 0;
    _selectedDataId = record ? record->DataId() : 0;
    _selectedAppearances = record ? record->Appearances() : CharacterAppearances{};
    // These values were chosen for the previous model. They are cleared before
    // PointCustomisationAt connects the managers, so that whatever those report from then on is
    // kept.
    _publicBools.clear();
    _publicInts.clear();
    _publicFloats.clear();
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            characterModelContainer->GetChild(i).Owner().SetActive(false);
    _selectedModel = nullptr;
    // The record is tested as well as the id, since a null record also searches with 0. The last
    // test guards against a model that has been destroyed while its map entry remained.
    if (const auto found = _characterModelByEntityId.find(_selectedEntityId);
        record && found != _characterModelByEntityId.end() && found->second)
        _selectedModel = found->second;
    if (_selectedModel) {
        _selectedModel->Owner().SetActive(true);
        // Listeners get the model while it is already active, but before the customisation
        // managers are pointed at it.
        eventOnShowInstantiatedCharacter.Invoke(_selectedModel);
        PointCustomisationAt(_selectedModel);
    }
    // Runs before the classes are rebuilt, so a listener that looks at the chosen class still sees
    // that of the previous character.
    eventOnSelectCharacter.Invoke(record);
    OnSelectCharacter(record);

    UICharacterClassSelectionManager& selection = CharacterClassSelectionManager();
    selection.Clear();
    CharacterClassList().HideAll();
    _selectableClasses.clear();
    if (const auto found = _playerCharactersByEntityId.find(_selectedEntityId);
        record && found != _playerCharactersByEntityId.end())
        _selectableClasses = found->second;
    if (!record) {
        // Nothing is offered: no class to choose either.
        _selectedPlayerCharacter = nullptr;
        eventOnSelectCharacterClass.Invoke(_selectedPlayerCharacter);
        OnSelectCharacterClass(_selectedPlayerCharacter);
        return;
    }
    CharacterClassList().Generate(_selectableClasses, [&selection](int, const Engine::Ref<PlayerCharacter>& item,
                                                                   const Engine::Ref<Engine::SceneObject>& entry) {
        if (!entry)
            return;
        if (Engine::Ref<UICharacterClass> view = entry->GetComponent<UICharacterClass>()) {
            view->SetData(Engine::Ref<BaseCharacter>(item));
            selection.Add(view);
        }
    });
    // As with the characters, a page without class views still gets the first class. Either way
    // SetSelectCharacterClass runs and dresses the model.
    if (selection.Count() == 0)
        SetSelectCharacterClass(_selectableClasses.empty() ? nullptr : _selectableClasses.front());
    else
        selection.Select(0);
}

void UICharacterCreate::PointCustomisationAt(const Engine::Ref<BaseCharacterModel>& model)
{
    // Each key is kept once: a later value for it replaces the earlier one in place.
    const auto writeInt = [self = Engine::RefTo(*this)](std::int32_t hashedKey, std::int32_t value) {
        if (self)
            character_create_cpp::SetKeyedValue(self->_publicInts, hashedKey, value);
    };
    for (const Engine::Ref<UIBodyPartManager>& manager : uiBodyPartManagers) {
        if (!manager)
            continue;
        // Part choices and colours go into the same int list, so their hashed keys must differ or
        // one would overwrite the other. The callbacks are set before SetCharacterModel, so values
        // reported during that call are not lost.
        manager->onSetModelValue = writeInt;
        manager->onSetColorValue = writeInt;
        manager->SetCharacterModel(model);
    }
    if (uiBlendshapeManager) {
        uiBlendshapeManager->onSetBlendshapeValue = [self = Engine::RefTo(*this)](std::int32_t hashedKey, float value) {
            if (self)
                character_create_cpp::SetKeyedValue(self->_publicFloats, hashedKey, value);
        };
        uiBlendshapeManager->SetCharacterModel(model);
    }
}

// Makes the class part of the request and shows its starting equipment on the preview. The model
// must already be chosen, which is why SetSelectCharacter sets it before it builds the class list.
void UICharacterCreate::SetSelectCharacterClass(const Engine::Ref<PlayerCharacter>& characterClass)
{
    _selectedPlayerCharacter = characterClass;
    if (characterClass) {
        // Replaces the id taken from the record, which stood for the first class of the character.
        _selectedDataId = characterClass->DataId();
        if (_selectedModel) {
            std::vector<CharacterItem> armours;
            // Empty slots in the class's armour list are skipped, because Create needs a real
            // item.
            for (const Engine::Ref<BaseItem>& armour : characterClass->armorItems)
                if (armour)
                    armours.push_back(CharacterItem::Create(*armour, 1, 1));
            EquipWeapons weapons;
            if (characterClass->rightHandEquipItem)
                weapons.rightHand = CharacterItem::Create(*characterClass->rightHandEquipItem, 1, 1);
            if (characterClass->leftHandEquipItem)
                weapons.leftHand = CharacterItem::Create(*characterClass->leftHandEquipItem, 1, 1);
            // Replaces the outfit as a whole, so a hand or armour place that the new class leaves
            // empty does not keep the item of the class shown before.
            _selectedModel->SetEquipItemsImmediately(std::move(armours), {weapons}, 0, true);
        }
    }
    eventOnSelectCharacterClass.Invoke(characterClass);
    OnSelectCharacterClass(characterClass);
}

// Leaves out locked factions and keeps the order of the game's faction table.
std::vector<Engine::Ref<Faction>> UICharacterCreate::GetSelectableFactions()
{
    std::vector<Engine::Ref<Faction>> factions;
    for (const auto& [id, faction] : GameInstance::Factions())
        if (faction && !faction->isLocked)
            factions.push_back(faction);
    return factions;
}

void UICharacterCreate::LoadFactions()
{
    UIFactionSelectionManager& selection = FactionSelectionManager();
    selection.Clear();
    FactionList().HideAll();
    const std::vector<Engine::Ref<Faction>> factions = GetSelectableFactions();
    FactionList().Generate(
        factions, [&selection](int, const Engine::Ref<Faction>& item, const Engine::Ref<Engine::SceneObject>& entry) {
            if (!entry)
                return;
            if (Engine::Ref<UIFaction> view = entry->GetComponent<UIFaction>()) {
                view->SetData(item);
                selection.Add(view);
            }
        });
    // Same rule as for characters and classes: without views the first faction is taken directly,
    // and with no faction at all the selection becomes empty.
    if (selection.Count() == 0)
        SetSelectFaction(factions.empty() ? nullptr : factions.front());
    else
        selection.Select(0);
}

void UICharacterCreate::SetSelectFaction(const Engine::Ref<Faction>& faction)
{
    _selectedFaction = faction;
    // Without a faction, `_selectedFactionId` keeps its last value.
    if (faction)
        _selectedFactionId = faction->DataId();
    eventOnSelectFaction.Invoke(faction);
    OnSelectFaction(faction);
}

// Checks first and locks the button afterwards, so the early returns for a missing handler or a
// blank name leave it usable.
void UICharacterCreate::OnClickCreate()
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(character_create_cpp::LogTag, "There are no lobby requests to create a character with");
        return;
    }
    // A page without an input field yields an empty name and ends in the same message as a blank
    // one.
    std::string name = character_create_cpp::Trim(uiInputCharacterName ? uiInputCharacterName->Text() : std::string());
    // A blank name would make a character nobody can tell apart in the list.
    if (name.empty()) {
        GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(Engine::ResponseCode::Error,
                                                                       UITextKeys::UI_ERROR_CHARACTER_NAME_TOO_SHORT);
        return;
    }
    // Prevents a second request while the first is unanswered. It happens before the request goes
    // out, so an answer that arrives during the call can switch the button on again without being
    // overruled.
    if (buttonCreate)
        buttonCreate->SetInteractable(false);
    RequestCreateCharacterMessage request;
    request.characterName = std::move(name);
    request.entityId = _selectedEntityId;
    request.dataId = _selectedDataId;
    request.factionId = _selectedFactionId;
    // The customisation lists are copied, so changes made while the request is under way do not
    // reach it.
    request.publicBools = _publicBools;
    request.publicInts = _publicInts;
    request.publicFloats = _publicFloats;
    request.isUnlocking = isUnlocking;
    request.appearances = _selectedAppearances;
    // The answer may come after the page is gone; the ref is tested so that a late one is ignored.
    const bool sent = handlers->RequestCreateCharacter(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                               const ResponseCreateCharacterMessage& response) {
            if (self)
                self->OnRequestedCreateCharacter(handler, code, response);
        });
    // A request that never went out is never answered: the button must not stay off.
    if (!sent && buttonCreate)
        buttonCreate->SetInteractable(true);
}

void UICharacterCreate::OnRequestedCreateCharacter(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                   const ResponseCreateCharacterMessage& response)
{
    // Done before the result is examined, so that the player can try again after a refusal.
    if (buttonCreate)
        buttonCreate->SetInteractable(true);
    // A true result means the helper has dealt with the failure by showing a message, so listeners
    // hear of a creation only when nothing went wrong.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    eventOnCreateCharacter.Invoke();
}

// Advances the animation of the selected preview alone; the hidden ones stand still. The two
// events bracket the step, so listeners can adjust the model before it and correct the pose after
// it.
void UICharacterCreate::Update()
{
    if (!_selectedModel)
        return;
    eventOnBeforeUpdateAnimation.Invoke(_selectedModel);
    _selectedModel->UpdateAnimation(Engine::Time::DeltaTime());
    eventOnAfterUpdateAnimation.Invoke(_selectedModel);
}

DESCRIBE_RECORD(Korvane::CharacterRaceTogglePair, FIELDS(race, toggle));
DESCRIBE(UICharacterCreate, UIBase,
         FIELDS(characterModelContainer, raceToggles, uiCharacterPrefab, uiCharacterContainer, uiCharacterClassPrefab,
                uiCharacterClassContainer, uiFactionPrefab, uiFactionContainer, uiInputCharacterName, buttonCreate,
                uiBodyPartManagers, uiBlendshapeManager, isUnlocking, eventOnCreateCharacter),
         METHODS(OnClickCreate, LoadCharacters, LoadFactions));

}  // namespace Korvane
