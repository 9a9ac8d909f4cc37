/*
 * Runs the lobby page that previews a player's characters and the appearance options for them.
 * Enabling it sends two independent requests: one for the characters, whose answer builds list
 * entries and hidden preview models, and one for the unlockable skins, whose answer fills a table
 * keyed by data id. Selecting a character shows its preview, tells the listeners and then opens
 * the options of the current part. Selected record and selected model are kept separately, since a
 * record can lack a model, and Update animates only the selected model. The toggle component at
 * the end just forwards part toggles to the page.
 */
#include "client/ui/scenes/ui_character_appearance_manager.h"

#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/ui_list.h"
#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/net/net_messages.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "game/character/character_model_setup.h"
#include "game/data/character_appearance.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/model_interfaces.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/shop_request_records.h"

#include <algorithm>

// Repeats the members of AppearancePart name for name, so a new part has to be added here as well
// as in the enum.
DESCRIBE_ENUM(Korvane::AppearancePart, Head, HeadAccessory, FaceAccessory, Upper, Lower, Shoes);

namespace Korvane {

namespace ui_character_appearance_manager_cpp {
constexpr std::string_view LogTag = "Korvane.UICharacterAppearanceManager";

// A record is listed only when its entity id is in at least one of the two entity tables and its
// data id is a known player character. A null record is refused first, because the checks below
// read from it.
bool IsListableRecord(const std::shared_ptr<PlayerCharacterData>& record)
{
    if (!record)
        return false;
    const bool knownKind = GameInstance::RemotePlayerCharacterEntities().contains(record->EntityId()) ||
                           GameInstance::PlayerCharacterEntityMetaDataList().contains(record->EntityId());
    return knownKind && GameInstance::PlayerCharacters().contains(record->DataId());
}
}  // namespace ui_character_appearance_manager_cpp

// An option is locked only when its appearance asks for an unlock and the player's content entry
// is not unlocked. One with isLocked set and unlocked content is therefore free to use, and an
// entry without an appearance counts as not locked.
bool UICharacterAppearance::IsLocked() const
{
    return _data.appearance && _data.appearance->unlockRequirement.isLocked && !_data.unlockableContent.unlocked;
}

void UICharacterAppearance::UpdateData()
{
    uiGameDataElements.Update(Engine::Ref<BaseGameData>(Data().appearance));
    // Lock mark and button take their state from this one value, so an option cannot show the mark
    // and still be clickable.
    const bool locked = IsLocked();
    if (unlockedObject)
        unlockedObject->SetActive(locked);
    if (selectButton)
        selectButton->SetInteractable(!locked);
}

void UICharacterAppearance::OnDestroy()
{
    UISelectionEntry::OnDestroy();
    uiGameDataElements.Clear();
}

// Creates the list component on first use and returns the same one afterwards. Prefab and
// container are handed over only at that moment and only when both are set; otherwise the list
// keeps its own values. AppearanceList follows the same pattern with the option prefab.
UIList& UICharacterAppearanceManager::CharacterList()
{
    if (!_characterList) {
        UIList& list = Owner().AddComponent<UIList>();
        if (uiCharacterPrefab && uiCharacterContainer) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiCharacterPrefab->Owner());
            list.uiContainer = uiCharacterContainer;
        }
        _characterList = Engine::RefTo(list);
    }
    return *_characterList;
}

UIList& UICharacterAppearanceManager::AppearanceList()
{
    if (!_appearanceList) {
        UIList& list = Owner().AddComponent<UIList>();
        if (uiAppearancePrefab && uiAppearanceContainer) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiAppearancePrefab->Owner());
            list.uiContainer = uiAppearanceContainer;
        }
        _appearanceList = Engine::RefTo(list);
    }
    return *_appearanceList;
}

// Adds its own selection manager on first use without looking for one already on the object. The
// mode is set again on each call: characters use Toggle, while the options use SelectSingle.
UICharacterSelectionManager& UICharacterAppearanceManager::CharacterSelectionManager()
{
    if (!_characterSelection)
        _characterSelection = Engine::RefTo(Owner().AddComponent<UICharacterSelectionManager>());
    _characterSelection->selectionMode = UISelectionMode::Toggle;
    return *_characterSelection;
}

UICharacterAppearanceSelectionManager& UICharacterAppearanceManager::AppearanceSelectionManager()
{
    if (!_appearanceSelection)
        _appearanceSelection = Engine::RefTo(Owner().AddComponent<UICharacterAppearanceSelectionManager>());
    _appearanceSelection->selectionMode = UISelectionMode::SelectSingle;
    return *_appearanceSelection;
}

void UICharacterAppearanceManager::OnEnable()
{
    // Each listener is removed before it is added. OnDisable leaves them registered, so without
    // the removal a second enable would register them twice and one selection would be handled
    // twice.
    CharacterSelectionManager().eventOnSelect.RemoveListener(*this, &UICharacterAppearanceManager::OnSelectCharacter);
    CharacterSelectionManager().eventOnSelect.AddListener(*this, &UICharacterAppearanceManager::OnSelectCharacter);
    AppearanceSelectionManager().eventOnSelect.RemoveListener(*this, &UICharacterAppearanceManager::OnSelectAppearance);
    AppearanceSelectionManager().eventOnSelect.AddListener(*this, &UICharacterAppearanceManager::OnSelectAppearance);
    AppearanceSelectionManager().eventOnDeselect.RemoveListener(*this,
                                                                &UICharacterAppearanceManager::OnDeselectAppearance);
    AppearanceSelectionManager().eventOnDeselect.AddListener(*this,
                                                             &UICharacterAppearanceManager::OnDeselectAppearance);
    // Entries from an earlier visit are cleared before the new requests go out, so nothing old can
    // be picked while the answers are on their way.
    CharacterSelectionManager().Clear();
    AppearanceSelectionManager().Clear();
    CharacterList().HideAll();
    AppearanceList().HideAll();
    LoadCharacters();
    ShowHeadAccessory();
    // This request does not wait for the characters, so either answer may come first.
    LoadCharacterSkinUnlockable();
}

void UICharacterAppearanceManager::OnDisable()
{
    // Previews exist only while the page is enabled; the next enable requests the characters again
    // and builds new ones.
    DestroyModels();
}

void UICharacterAppearanceManager::OnDestroy()
{
    UIBase::OnDestroy();
    // References, listeners and shared records are released here, so the page no longer keeps
    // character data alive or calls listeners after it is destroyed.
    selectedCharacterObjects.clear();
    eventOnNoCharacter.RemoveAllListeners();
    eventOnSelectCharacter.RemoveAllListeners();
    eventOnBeforeUpdateAnimation.RemoveAllListeners();
    eventOnAfterUpdateAnimation.RemoveAllListeners();
    eventOnShowInstantiatedCharacter.RemoveAllListeners();
    _characterModelById.clear();
    _playerCharacterDataById.clear();
    _skinUnlockableList.clear();
    _latestChoiceByPart.clear();
    _selectedData.reset();
    _selectedModel = nullptr;
    _selectedModelBone = nullptr;
}

void UICharacterAppearanceManager::DestroyModels()
{
    // Destroys each child of the container, not just the models in the map, so the container
    // should hold nothing but previews. The index walk needs the child count to stay put while it
    // runs: if a child left at once, the step from 0 to 1 would pass over the one that moved into
    // slot 0.
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            Engine::Destroy(characterModelContainer->GetChild(i).Owner());
    // The map and the selected model go together with the objects, which also makes Update stop
    // animating. The selected record is not touched here.
    _characterModelById.clear();
    _selectedModel = nullptr;
}

// Switches both lists together, so the character cannot be changed while the options are blocked,
// or the other way round.
void UICharacterAppearanceManager::SetSelectable(bool selectable)
{
    CharacterSelectionManager().interactable = selectable;
    AppearanceSelectionManager().interactable = selectable;
}

void UICharacterAppearanceManager::LoadCharacters()
{
    // The old entries are removed before the handlers are checked, so without a lobby connection
    // the page shows no characters rather than outdated ones.
    CharacterSelectionManager().Clear();
    CharacterList().HideAll();
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(ui_character_appearance_manager_cpp::LogTag, "There are no lobby requests to send");
        return;
    }
    handlers->RequestCharacters(
        {}, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                          const ResponseCharactersMessage& response) {
            // The page may be gone when the answer arrives, so the reference is tested before it
            // is used.
            if (self)
                self->OnRequestedCharacters(handler, code, response);
        });
}

void UICharacterAppearanceManager::OnRequestedCharacters(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                         const ResponseCharactersMessage& response)
{
    // Each answer starts from nothing. LoadCharacters can be called again before an earlier answer
    // is in, and without this clean-up the second answer would add its entries and models to those
    // of the first. It runs before the error check, so a failed request leaves both lists empty
    // too.
    CharacterSelectionManager().Clear();
    AppearanceSelectionManager().Clear();
    CharacterList().HideAll();
    AppearanceList().HideAll();
    DestroyModels();
    _playerCharacterDataById.clear();
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    std::vector<std::shared_ptr<PlayerCharacterData>> characters;
    for (const std::shared_ptr<PlayerCharacterData>& record : response.characters)
        if (ui_character_appearance_manager_cpp::IsListableRecord(record))
            characters.push_back(record);
    // Also reached when the server sent records but none of them passed the filter. The old
    // selection is dropped before the event, so listeners do not find a character that is no
    // longer listed.
    if (characters.empty()) {
        _selectedData.reset();
        eventOnNoCharacter.Invoke();
        return;
    }
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter()) {
        const auto found = std::find_if(characters.begin(), characters.end(),
                                        [&](const auto& record) { return record->Id() == playing->Id(); });
        // The playing character is swapped to the front, not moved there with the others shifting:
        // A, B, C with C playing becomes C, B, A. Without a playing character, or when it is not
        // listed, the order stays as received.
        if (found != characters.end())
            std::iter_swap(characters.begin(), found);
    }
    CharacterList().Generate(characters, [this](int, const std::shared_ptr<PlayerCharacterData>& record,
                                                const Engine::Ref<Engine::SceneObject>& entry) {
        // The record is stored before view and model are checked, so it can be found by id even
        // when its preview could not be built.
        _playerCharacterDataById[record->Id()] = record;
        const Engine::Ref<UICharacter> view = entry ? entry->GetComponent<UICharacter>() : Engine::Ref<UICharacter>();
        if (view) {
            view->SetNotForOwningCharacter(true);
            view->SetData(CharacterDataHandle(record));
        }
        BaseCharacterModel* model =
            characterModelContainer ? PlayerCharacterDataExtensions::InstantiateModel(*record, *characterModelContainer)
                                    : nullptr;
        // Without a model the entry stays visible but is never handed to the selection manager, so
        // only characters with a preview are registered for selection.
        if (!model)
            return;
        _characterModelById[record->Id()] = Engine::RefTo(*model);
        PlayerCharacterDataExtensions::SetupModelBodyParts(model, *record);
        model->SetEquipItemsImmediately(record->EquipItems().ToVector(), record->SelectableWeaponSets().ToVector(),
                                        record->EquipWeaponSet(), true);
        PlayerCharacterDataExtensions::SetupModelAppearances(model, *record);
        // All previews share one container, so each stays hidden until OnSelectCharacter shows the
        // chosen one.
        model->Owner().SetActive(false);
        // Registered last, so a selection finds the finished model in _characterModelById.
        if (view)
            CharacterSelectionManager().Add(view);
    });
}

void UICharacterAppearanceManager::OnSelectCharacter(Engine::Ref<UICharacter> ui)
{
    // The result is null for a null entry and also when the entry's data is some other kind of
    // character record; the steps below treat both as no character selected.
    _selectedData = ui ? std::dynamic_pointer_cast<PlayerCharacterData>(ui->Data().Get()) : nullptr;
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            characterModelContainer->GetChild(i).Owner().SetActive(false);
    _selectedModel = nullptr;
    if (_selectedData)
        if (const auto found = _characterModelById.find(_selectedData->Id()); found != _characterModelById.end())
            _selectedModel = found->second;
    // The shown event needs a model, but eventOnSelectCharacter below fires in any case, so its
    // listeners must accept a null record.
    if (_selectedModel) {
        _selectedModel->Owner().SetActive(true);
        eventOnShowInstantiatedCharacter.Invoke(_selectedModel);
    }
    eventOnSelectCharacter.Invoke(_selectedData);
    for (const Engine::Ref<Engine::SceneObject>& object : selectedCharacterObjects)
        if (object)
            object->SetActive(true);
    // Comes last, so the options are opened with the new record and model already in place.
    ShowSelectedPart();
}

void UICharacterAppearanceManager::LoadCharacterSkinUnlockable()
{
    const Engine::Ref<IClientUserContentHandlers>& handlers = GameInstance::ClientUserContentHandlers();
    if (!handlers) {
        Engine::Log::Error(ui_character_appearance_manager_cpp::LogTag, "There are no user content requests to send");
        return;
    }
    RequestAvailableContentsMessage request;
    // Only skins are asked for, and the answer replaces the table behind SkinUnlockables.
    request.type = UnlockableContentType::Skin;
    handlers->RequestAvailableContents(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                               const ResponseAvailableContentsMessage& response) {
            if (self)
                self->ResponseCharacterSkinUnlockable(handler, code, response);
        });
}

void UICharacterAppearanceManager::ResponseCharacterSkinUnlockable(Engine::ResponseHandlerData&,
                                                                   Engine::ResponseCode code,
                                                                   const ResponseAvailableContentsMessage& response)
{
    // A failed answer returns before the table is cleared, so the unlock states from the last good
    // answer stay in use.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    _skinUnlockableList.clear();
    for (const UnlockableContent& content : response.contents)
        _skinUnlockableList[content.dataId] = content;  // a repeated data id: the later entry wins
}

void UICharacterAppearanceManager::Update()
{
    // Nothing is animated until a character with a model is selected. The two events enclose the
    // animation step, so listeners can prepare the pose before it or adjust it afterwards; a
    // listener of the first must leave the selected model in place, as the next step uses it
    // again.
    if (!_selectedModel)
        return;
    eventOnBeforeUpdateAnimation.Invoke(_selectedModel);
    _selectedModel->UpdateAnimation(Engine::Time::DeltaTime());
    eventOnAfterUpdateAnimation.Invoke(_selectedModel);
}

// The handlers of this component act only when a toggle is switched on. Changing from one part to
// another can report an off and an on, and reacting to both would open a part twice.
void UICharacterAppearanceToggleEvents::OnToggleHead(bool isOn)
{
    // The head toggle opens the head accessories; the head itself is reached through ShowHead.
    if (isOn && manager)
        manager->ShowHeadAccessory();
}

// Opens the same part as OnToggleHead, so either toggle leads to the head accessories.
void UICharacterAppearanceToggleEvents::OnToggleHeadAccessory(bool isOn)
{
    if (isOn && manager)
        manager->ShowHeadAccessory();
}

// The face toggle opens the face accessories; AppearancePart has no part for the face itself.
void UICharacterAppearanceToggleEvents::OnToggleFace(bool isOn)
{
    if (isOn && manager)
        manager->ShowFaceAccessory();
}

void UICharacterAppearanceToggleEvents::OnToggleUpper(bool isOn)
{
    if (isOn && manager)
        manager->ShowUpper();
}

void UICharacterAppearanceToggleEvents::OnToggleLower(bool isOn)
{
    if (isOn && manager)
        manager->ShowLower();
}

void UICharacterAppearanceToggleEvents::OnToggleShoes(bool isOn)
{
    if (isOn && manager)
        manager->ShowShoes();
}

DESCRIBE_UI_SELECTION_ENTRY(UICharacterAppearance, FIELDS(uiGameDataElements, unlockedObject, selectButton));
DESCRIBE_UI_SELECTION_MANAGER(UICharacterAppearanceSelectionManager);
// Of the page's events only eventOnNoCharacter is described; the others are plain Engine::Event
// members that code subscribes to. LoadCharacters is among the described methods, so it can run
// outside OnEnable as well.
DESCRIBE(UICharacterAppearanceManager, UIBase,
         FIELDS(selectedPart, uiCharacterPrefab, uiCharacterContainer, characterModelContainer, uiAppearancePrefab,
                uiAppearanceContainer, selectedCharacterObjects, eventOnNoCharacter, saveWhenSelected),
         METHODS(ShowHead, ShowHeadAccessory, ShowFaceAccessory, ShowUpper, ShowLower, ShowShoes, LoadCharacters));
DESCRIBE(UICharacterAppearanceToggleEvents, Engine::Component, FIELDS(manager),
         METHODS(OnToggleHead, OnToggleHeadAccessory, OnToggleFace, OnToggleUpper, OnToggleLower, OnToggleShoes));

}  // namespace Korvane
