/*
 * Runs the lobby's character list: it previews the chosen character, confirms the choice with the
 * lobby, and starts the game with it or deletes it. Selecting an entry sets _selectedData and
 * _selectedModel, raises the selection events and hides the start and delete buttons. They come
 * back once the lobby has accepted that character, whose id is then kept in _confirmedId. Lobby
 * answers and dialogs return through callbacks at a later time, so these check that the list still
 * exists and, where it matters, that the same character is still chosen. Update animates the model
 * on show.
 */
#include "client/ui/scenes/ui_character_list.h"

#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/lobby_scene.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/net/net_messages.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/models/base_character_model.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

namespace Korvane {

namespace ui_character_list_cpp {
constexpr std::string_view LogTag = "Korvane.UICharacterList";

std::string Text(UITextKeys key)
{
    return LanguageManager::GetText(KeyName(key));
}

// Looked up as plain strings, with an English fallback passed at the call, unlike the UITextKeys
// values that go through Text.
constexpr std::string_view DeleteTitleKey = "UI_DELETE_CHARACTER";
constexpr std::string_view DeleteDescriptionKey = "UI_DELETE_CHARACTER_DESCRIPTION";

// Shows nothing when there is no global dialog scene, so callers also write their own log line.
void ShowError(UITextKeys key)
{
    if (const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton())
        dialogs->ShowMessageDialog(Text(UITextKeys::UI_LABEL_ERROR), Text(key), true);
}

// Logs the absence once for its callers, but still returns the empty reference, so each has to
// test it before sending.
const Engine::Ref<IClientLobbyHandlers>& Handlers()
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers)
        Engine::Log::Error(LogTag, "There are no lobby requests to send");
    return handlers;
}
}  // namespace ui_character_list_cpp

// Created on first use. The prefab and container are handed over only at that moment, so changing
// those fields later does not reach a list that already exists.
UIList& UICharacterList::CharacterList()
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

// Uses a manager already placed on this object before adding one. The mode is set on each call, so
// another mode set on the component lasts only until the next call.
UICharacterSelectionManager& UICharacterList::CharacterSelectionManager()
{
    if (!_selectionManager)
        _selectionManager = Owner().GetComponent<UICharacterSelectionManager>();
    if (!_selectionManager)
        _selectionManager = Engine::RefTo(Owner().AddComponent<UICharacterSelectionManager>());
    _selectionManager->selectionMode = UISelectionMode::Toggle;
    return *_selectionManager;
}

// Can run many times, and OnDisable removes no listeners; removing before adding keeps one
// registration, so a click is not handled twice.
void UICharacterList::OnEnable()
{
    if (buttonStart) {
        buttonStart->onClick.RemoveListener(*this, &UICharacterList::OnClickStart);
        buttonStart->onClick.AddListener(*this, &UICharacterList::OnClickStart);
    }
    if (buttonDelete) {
        buttonDelete->onClick.RemoveListener(*this, &UICharacterList::OnClickDelete);
        buttonDelete->onClick.AddListener(*this, &UICharacterList::OnClickDelete);
    }
    // A confirmation from before does not carry over to the screen: the buttons stay hidden until
    // the lobby accepts a selection again.
    ShowButtons(false);
    for (const Engine::Ref<Engine::SceneObject>& object : selectedCharacterObjects)
        if (object)
            object->SetActive(false);
    CharacterSelectionManager().eventOnSelect.RemoveListener(*this, &UICharacterList::OnSelectCharacterEntry);
    CharacterSelectionManager().eventOnSelect.AddListener(*this, &UICharacterList::OnSelectCharacterEntry);
    // Old entries and the old selection are dropped before loading, so they do not mix with the
    // new records.
    CharacterSelectionManager().Clear();
    CharacterList().HideAll();
    LoadCharacters();
}

// Only the models go here; records and groups remain until OnDestroy, and the next OnEnable loads
// again.
void UICharacterList::OnDisable()
{
    DestroyModels();
}

void UICharacterList::OnDestroy()
{
    UIBase::OnDestroy();
    eventOnNoCharacter.RemoveAllListeners();
    eventOnSelectCharacter.RemoveAllListeners();
    eventOnSelectUnlockableContent.RemoveAllListeners();
    eventOnSelectLockedContent.RemoveAllListeners();
    eventOnSelectUnlockedContent.RemoveAllListeners();
    eventOnBeforeUpdateAnimation.RemoveAllListeners();
    eventOnAfterUpdateAnimation.RemoveAllListeners();
    eventOnShowInstantiatedCharacter.RemoveAllListeners();
    selectedCharacterObjects.clear();
    _modelsById.clear();
    _recordsById.clear();
    _classesByEntityId.clear();
    _requirementsByEntityId.clear();
    _contentsByEntityId.clear();
    _unlockableGroup.clear();
    _unlockedGroup.clear();
    _lockedGroup.clear();
    _selectedData.reset();
    _selectedModel = nullptr;
}

void UICharacterList::DestroyModels()
{
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            Engine::Destroy(characterModelContainer->GetChild(i).Owner());
    // The map and _selectedModel must be emptied with the objects. Otherwise Update or a later
    // selection could reach a model that has been destroyed.
    _modelsById.clear();
    _selectedModel = nullptr;
}

void UICharacterList::ShowButtons(bool shown)
{
    if (buttonStart)
        buttonStart->Owner().SetActive(shown);
    if (buttonDelete)
        buttonDelete->Owner().SetActive(shown);
}

// Separate from visibility: the buttons stay on screen but cannot be pressed while a start or
// delete request is under way.
void UICharacterList::SetButtonsInteractable(bool interactable)
{
    if (buttonStart)
        buttonStart->SetInteractable(interactable);
    if (buttonDelete)
        buttonDelete->SetInteractable(interactable);
}

// The first group that holds the id wins, in the order unlockable, unlocked, locked. A result
// other than None means the id is in that map, which the at() calls in OnSelectCharacterEntry
// depend on.
UICharacterList::KindGroup UICharacterList::GroupOf(std::int32_t entityId) const
{
    if (_unlockableGroup.contains(entityId))
        return KindGroup::Unlockable;
    if (_unlockedGroup.contains(entityId))
        return KindGroup::Unlocked;
    if (_lockedGroup.contains(entityId))
        return KindGroup::Locked;
    return KindGroup::None;
}

void UICharacterList::OnSelectCharacterEntry(Engine::Ref<UICharacter> entry)
{
    // Becomes null for an empty entry or for data that is not a PlayerCharacterData; the code
    // below handles both alike.
    _selectedData = entry ? std::dynamic_pointer_cast<PlayerCharacterData>(entry->Data().Get()) : nullptr;
    // All previews are hidden first, so at most the one chosen below is visible.
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            characterModelContainer->GetChild(i).Owner().SetActive(false);
    // Reset before the lookup, so a record without a model does not keep the previous character's
    // model animating.
    _selectedModel = nullptr;
    if (_selectedData)
        if (const auto found = _modelsById.find(_selectedData->Id()); found != _modelsById.end())
            _selectedModel = found->second;
    if (_selectedModel) {
        _selectedModel->Owner().SetActive(true);
        eventOnShowInstantiatedCharacter.Invoke(_selectedModel);
    }
    // Raised with null as well, so listeners have to accept an empty selection.
    eventOnSelectCharacter.Invoke(_selectedData);
    if (_selectedData) {
        const std::int32_t entityId = _selectedData->EntityId();
        switch (GroupOf(entityId)) {
            case KindGroup::Unlockable:
                eventOnSelectUnlockableContent.Invoke(_unlockableGroup.at(entityId));
                break;
            case KindGroup::Unlocked:
                eventOnSelectUnlockedContent.Invoke(_unlockedGroup.at(entityId));
                break;
            case KindGroup::Locked:
                eventOnSelectLockedContent.Invoke(_lockedGroup.at(entityId));
                break;
            case KindGroup::None:
                break;
        }
    }
    // The confirmation belonged to the previous entry. Clearing it and hiding the buttons makes
    // the player confirm this one before starting or deleting.
    _confirmedId.clear();
    ShowButtons(false);
    for (const Engine::Ref<Engine::SceneObject>& object : selectedCharacterObjects)
        if (object)
            object->SetActive(true);
}

// The id alone is not enough: _selectedData can outlast an entry that was toggled off, so the
// manager must also still have a selected entry.
bool UICharacterList::IsStillSelected(const std::string& characterId) const
{
    return _selectedData && _selectedData->Id() == characterId && _selectionManager && _selectionManager->SelectedUI();
}

void UICharacterList::OnClickConfirmSelection()
{
    // Placeholders for locked characters carry LOCKED_ID_PREFIX in their id and are not sent to
    // the lobby.
    if (!_selectedData || _selectedData->Id().starts_with(LOCKED_ID_PREFIX))
        return;
    const Engine::Ref<IClientLobbyHandlers>& handlers = ui_character_list_cpp::Handlers();
    if (!handlers)
        return;
    RequestSelectCharacterMessage request;
    request.characterId = _selectedData->Id();
    // Numbers the requests so that answers can be matched. If requests 1 and 2 are sent and the
    // answer to 1 arrives late, 1 differs from the current 2 and is ignored. A failed answer still
    // shows its dialog, as that test comes first.
    const int confirmation = ++_confirmationRequest;
    handlers->RequestSelectCharacter(request, [self = Engine::RefTo(*this), id = request.characterId, confirmation](
                                                  Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                  const ResponseSelectCharacterMessage& response) {
        if (!self || GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
            return;
        // Another entry was chosen, or another selection sent, while the lobby answered: the lobby holds the latest
        // request's character, so only that answer, for the entry still chosen, shows the buttons.
        if (confirmation != self->_confirmationRequest || !self->IsStillSelected(id))
            return;
        // Set before the buttons appear, because OnClickDelete does nothing while this id is
        // empty.
        self->_confirmedId = id;
        self->SetButtonsInteractable(true);
        self->ShowButtons(true);
    });
}

// Needs both a selected entry and its record; otherwise the player gets an error dialog and no
// request is sent.
void UICharacterList::OnClickStart()
{
    if (!CharacterSelectionManager().SelectedUI() || !_selectedData) {
        ui_character_list_cpp::ShowError(UITextKeys::UI_ERROR_NO_CHOSEN_CHARACTER_TO_START);
        Engine::Log::Warning(ui_character_list_cpp::LogTag, "Cannot start game, No chosen character");
        return;
    }
    const Engine::Ref<IClientLobbyHandlers>& handlers = ui_character_list_cpp::Handlers();
    if (!handlers)
        return;
    // Keeps a second click from sending another request before the answer; both the callback and
    // the unsent case below turn the buttons on again.
    SetButtonsInteractable(false);
    GameInstance::SetSelectedChannelId(_selectedData->CurrentChannel());
    RequestEnterGameMessage request;
    request.channelId = GameInstance::SelectedChannelId();
    // The id comes from GameInstance, not from _selectedData, so the selected character must
    // already be set there.
    request.characterId = GameInstance::SelectedCharacterId();
    request.enterSafeArea = false;
    // EnterGame runs even when the list was destroyed in the meantime; only the button update
    // needs self.
    const bool sent = handlers->RequestEnterGame(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                               const ResponseEnterGameMessage& response) {
            if (self)
                self->SetButtonsInteractable(true);
            if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
                return;
            EnterGame(response);
        });
    // A request that never went out is never answered.
    if (!sent)
        SetButtonsInteractable(true);
}

// Uses nothing of the list, which lets the answer callback call it without a living instance.
void UICharacterList::EnterGame(const ResponseEnterGameMessage& response)
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager) {
        Engine::Log::Error(ui_character_list_cpp::LogTag, "There is no network manager to enter the game with");
        return;
    }
    // The game is on another map server: the lobby's body of the character goes with this connection, and the
    // record stays, so that the next server is told whom to play.
    if (response.networkPort > 0 && GameInstance::PlayingCharacterEntity()) {
        // Copies the playing character into a fresh record before replacing it, because the
        // playing character is the source of the copy. With a port of 0, or no entity being
        // played, this step is skipped.
        auto record = std::make_shared<PlayerCharacterData>();
        PlayerCharacterDataExtensions::CloneTo(*GameInstance::PlayingCharacter(), *record);
        GameInstance::SetPlayingCharacter(std::move(record));
    }
    // A channel without a password is entered at once with an empty one; otherwise entering waits
    // for the dialog.
    if (!response.hasPassword) {
        manager->EnterGame(response, std::string());
        return;
    }
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs) {
        Engine::Log::Error(ui_character_list_cpp::LogTag, "There is no dialog to ask for the channel password");
        return;
    }
    // The response is captured by copy, since the reference is no longer valid when the player
    // finally types the password.
    dialogs->ShowPasswordDialog(
        "Channel Password", "Please enter a room password",
        [response](const std::string& password) {
            // Looked up again instead of captured, as the manager may have gone while the dialog
            // was open.
            if (const Engine::Ref<BaseGameNetworkManager> current = BaseGameNetworkManager::Singleton())
                current->EnterGame(response, password);
        },
        std::string(), Engine::InputContentType::Password, 0, std::string());
}

void UICharacterList::OnClickDelete()
{
    if (!CharacterSelectionManager().SelectedUI() || !_selectedData) {
        ui_character_list_cpp::ShowError(UITextKeys::UI_ERROR_NO_CHOSEN_CHARACTER_TO_DELETE);
        Engine::Log::Warning(ui_character_list_cpp::LogTag, "Cannot delete character, No chosen character");
        return;
    }
    // Delete shows only for the record the lobby accepted while it is still chosen; nothing else, and never a
    // placeholder, may go.
    if (_confirmedId.empty() || !IsStillSelected(_confirmedId))
        return;
    // A deleted survivor is gone for good: the player says so first, as for every other loss.
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs) {
        DeleteConfirmed(_confirmedId);
        return;
    }
    const std::string title = LanguageManager::GetText(ui_character_list_cpp::DeleteTitleKey, "Delete survivor");
    // The character's name fills {0}: with the fallback text and a survivor called Fox, the player
    // reads "Delete Fox? This cannot be undone."
    const std::string description = Engine::Strings::Format(
        LanguageManager::GetText(ui_character_list_cpp::DeleteDescriptionKey, "Delete {0}? This cannot be undone."),
        _selectedData->CharacterName());
    // The id is copied when the dialog opens and checked again on confirmation, so a selection
    // that changed behind the dialog cannot send the delete to another character.
    dialogs->ShowMessageDialog(title, description, false, true, true, false, {},
                               [self = Engine::RefTo(*this), id = _confirmedId] {
                                   if (self && self->_confirmedId == id && self->IsStillSelected(id))
                                       self->DeleteConfirmed(id);
                               });
}

void UICharacterList::DeleteConfirmed(const std::string& characterId)
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = ui_character_list_cpp::Handlers();
    if (!handlers)
        return;
    // With no other survivor left the lobby opens creation, as it does for an account that has none.
    bool lastOne = true;
    // Placeholders do not count as survivors. Deleting "a" from "a", "b" and a locked entry leaves
    // lastOne false; deleting it from "a" and a locked entry leaves it true. It is worked out
    // before sending and captured, so a change to _recordsById in the meantime does not alter it.
    for (const auto& [id, record] : _recordsById)
        if (id != characterId && !id.starts_with(LOCKED_ID_PREFIX))
            lastOne = false;
    SetButtonsInteractable(false);
    RequestDeleteCharacterMessage request;
    request.characterId = characterId;
    const bool sent = handlers->RequestDeleteCharacter(
        request, [self = Engine::RefTo(*this), lastOne](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                        const ResponseDeleteCharacterMessage& response) {
            if (!self)
                return;
            // Comes before the failure test, so the player can try again after a refusal; in that
            // case _confirmedId also stays valid.
            self->SetButtonsInteractable(true);
            if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
                return;
            self->_confirmedId.clear();
            // Without a lobby scene the list reloads instead, even when the last survivor was
            // deleted.
            if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton(); lobby && lastOne) {
                self->ShowButtons(false);
                lobby->OpenCharacterCreatePage();
                return;
            }
            self->LoadCharacters();
        });
    // No answer will come for an unsent request, so the buttons have to be released here.
    if (!sent)
        SetButtonsInteractable(true);
}

// The two events bracket the animation step, letting listeners adjust the model before and after
// it with the same frame's values. Without a model on show neither is raised.
void UICharacterList::Update()
{
    if (!_selectedModel)
        return;
    eventOnBeforeUpdateAnimation.Invoke(_selectedModel);
    _selectedModel->UpdateAnimation(Engine::Time::DeltaTime());
    eventOnAfterUpdateAnimation.Invoke(_selectedModel);
}

// OnEnable attaches the start and delete handlers to their buttons in code;
// OnClickConfirmSelection is listed here but not attached there.
DESCRIBE(UICharacterList, UIBase,
         FIELDS(uiCharacterPrefab, uiCharacterContainer, characterModelContainer, buttonStart, buttonDelete,
                selectedCharacterObjects, eventOnNoCharacter, eventOnSelectCharacter),
         METHODS(LoadCharacters, OnClickConfirmSelection, OnClickStart, OnClickDelete));

}  // namespace Korvane
