/*
 * Loads the account's characters and preset places, lays out one page of them and sends the
 * selection to the lobby. Load leads to OnLoaded, which rebuilds the lookup maps and calls
 * OnPageUpdated; that fills the views, models and empty signs and may select a character.
 * _isLoaded is the shared gate: it is off while a load or selection awaits its answer, and holds
 * back layout and unforced selections. Update passes stage clicks to the markers that layout has
 * set up. The page is kept in the preferences, which the page toggles also read.
 */
#include "client/control/input/input_manager.h"
#include "client/ui/scenes/ui_character_presets.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "engine/net/net_messages.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/toggle.h"
#include "game/character/character_model_setup.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/lobby/lobby_character_model.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

#include <algorithm>
#include <optional>

DESCRIBE(Korvane::UICharacterPresetManager, Korvane::UIBase,
         FIELDS(presets, characterContainers, emptySigns, proceedCharacterSelection, characterSelectionCamera,
                raycastDistance, enableLobbyCharacterModel, characterMainHandContainer, characterObjectEachStates,
                characterObjectPrefabs, uiPresetOptions),
         METHODS(Load, OnPageUpdated));
DESCRIBE(Korvane::UICharacterPresetManagerPreloader, Engine::Component, FIELDS(manager, preloaders));
DESCRIBE(Korvane::UICharacterPresetPageToggle, Engine::Component, FIELDS(manager, page), METHODS(OnToggle));

namespace Korvane {

namespace ui_character_preset_manager_cpp {
constexpr std::string_view LogTag = "Korvane.UICharacterPresetManager";

void SavePreference(const char* key, int value)
{
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetInt(key, value);
    preferences.Save();
}

void DestroyChildren(Engine::Transform& parent)
{
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        Engine::Destroy(parent.GetChild(i).Owner());
}
}  // namespace ui_character_preset_manager_cpp

int UICharacterPresetManager::EachPage()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Without a game instance the fallback of 5 is used by layout and location arithmetic alike,
    // so the two still agree.
    return instance ? instance->characterPresetsEachPage : 5;
}

// Pages count from 1, indexes and locations from 0. With five places a page, page 1 index 0 is
// location 0, and page 3 index 2 is 2 + (3 - 1) * 5 = 12.
int UICharacterPresetManager::GetLocation(int page, int index)
{
    return index + (page - 1) * EachPage();
}

// The page is stored even while a load is pending. OnPageUpdated then returns at once, and
// OnLoaded lays out the new page when the answer succeeds.
void UICharacterPresetManager::SetPage(int value)
{
    _page = value;
    ui_character_preset_manager_cpp::SavePreference(PagePreference, value);
    OnPageUpdated();
}

// Stores the index only; it neither sends a request nor redraws the page. SelectCharacter does the
// sending.
void UICharacterPresetManager::SetSelectedCharacterIndex(int value)
{
    _selectedCharacterIndex = value;
    ui_character_preset_manager_cpp::SavePreference(SelectedIndexPreference, value);
}

void UICharacterPresetManager::OnEnable()
{
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    // With nothing stored yet, the first page and its first place are used.
    _page = preferences.GetInt(PagePreference, 1);
    _selectedCharacterIndex = preferences.GetInt(SelectedIndexPreference, 0);
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i]) {
            // Gives the views their place and manager before the answer comes. OnPageUpdated
            // assigns the locations again, possibly in another order.
            presets[i]->Location = GetLocation(_page, static_cast<int>(i));
            presets[i]->Manager = Engine::RefTo(*this);
        }
    Load();
}

void UICharacterPresetManager::OnDisable()
{
    // Resets the field alone. Going through SetPage would overwrite the stored page, which
    // OnEnable reads to return to where the player was.
    _page = 1;
    ClearStage();
}

void UICharacterPresetManager::OnDestroy()
{
    UIBase::OnDestroy();
    presets.clear();
    characterContainers.clear();
    emptySigns.clear();
    characterObjectEachStates.clear();
    characterObjectPrefabs.clear();
    characterSelectionCamera = nullptr;
    uiPresetOptions = nullptr;
}

void UICharacterPresetManager::ClearStage()
{
    for (const Engine::Ref<Engine::Transform>& container : characterContainers)
        if (container)
            ui_character_preset_manager_cpp::DestroyChildren(*container);
    for (const Engine::Ref<Engine::SceneObject>& sign : emptySigns)
        if (sign)
            sign->SetActive(false);
}

void UICharacterPresetManager::Load()
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(ui_character_preset_manager_cpp::LogTag, "There are no lobby requests to load presets with");
        return;
    }
    // Cleared before the request is sent, since an answer that comes at once sets it to true and
    // must not be overwritten afterwards.
    _isLoaded = false;
    const bool sent = handlers->RequestAllCharactersAndPresets(
        Engine::EmptyMessage{}, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                              const ResponseCharactersFromPresetMessage& response) {
            if (self)
                self->OnLoaded(code, response);
        });
    // A request that never went out is never answered: the page must not wait for it.
    if (!sent)
        _isLoaded = true;
}

void UICharacterPresetManager::OnLoaded(Engine::ResponseCode code, const ResponseCharactersFromPresetMessage& response)
{
    // Set before the code is checked, so a failed answer also ends the waiting. The maps then keep
    // what the last successful load put there.
    _isLoaded = true;
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    _createdCharacters.clear();
    for (const std::shared_ptr<PlayerCharacterData>& character : response.characters)
        if (character)
            _createdCharacters[character->Id()] = character;
    _characterIdsByLocation.clear();
    _locationsByCharacterId.clear();
    // The two maps hold the same pairs in both directions. If a location comes twice, the later
    // preset wins.
    for (const PresetLocation& preset : response.presetLocations) {
        _characterIdsByLocation[preset.location] = preset.characterId;
        _locationsByCharacterId[preset.characterId] = preset.location;
    }
    _unlockedPresetLocations =
        std::set<int>(response.unlockedPresetLocations.begin(), response.unlockedPresetLocations.end());
    // Comes last because the layout reads the maps filled above and does nothing while _isLoaded
    // is off.
    OnPageUpdated();
}

// The lobby's list of unlocked places overrules the requirements. Otherwise a location without a
// requirement counts as locked: with 3 requirements, location 3 is locked unless the lobby lists
// it.
bool UICharacterPresetManager::IsLocked(int location) const
{
    if (_unlockedPresetLocations.contains(location))
        return false;
    if (location < 0)
        return true;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || static_cast<std::size_t>(location) >= instance->characterPresetUnlockRequirements.size())
        return true;
    return instance->characterPresetUnlockRequirements[static_cast<std::size_t>(location)].isLocked;
}

void UICharacterPresetManager::SelectLocation(int location)
{
    if (!uiPresetOptions)
        return;
    // The options view gets its manager and location before it is shown, so it opens for the right
    // place.
    uiPresetOptions->Manager = Engine::RefTo(*this);
    uiPresetOptions->Location = location;
    uiPresetOptions->Show();
}

// Lays out the current page in two passes: the first finds the occupied places and the one to
// select, the second fills the stage in the resulting order. It can run again at any time, as old
// models are destroyed and views overwritten.
void UICharacterPresetManager::OnPageUpdated()
{
    if (!_isLoaded)
        return;
    _indexesByLocations.clear();
    const int eachPage = EachPage();
    std::vector<int> order;
    std::optional<int> firstOccupied;
    std::optional<int> candidate;
    for (int i = 0; i < eachPage; ++i) {
        const int location = GetLocation(_page, i);
        order.push_back(location);
        const auto id = _characterIdsByLocation.find(location);
        // A place whose character id is not among the loaded characters is treated as empty.
        if (id == _characterIdsByLocation.end() || !_createdCharacters.contains(id->second))
            continue;
        // Keeps the index within the page, not the position after the swap below, so GetLocation
        // gives the same location back from it.
        _indexesByLocations[location] = i;
        if (!firstOccupied)
            firstOccupied = i;
        // The stored index beats index 0, being met later in the loop. If index 3 is stored and
        // occupied, 3 is chosen; if not, an occupied 0; if that is empty too, the first occupied
        // place.
        if (i == 0 || i == _selectedCharacterIndex)
            candidate = i;
    }
    const std::optional<int> toSelect = candidate ? candidate : firstOccupied;
    // Brings the character to select to the front of the stage. On page 1 with five places and
    // index 3 chosen, the order becomes 3, 1, 2, 0, 4. With index 0 there is nothing to swap.
    if (proceedCharacterSelection && toSelect && *toSelect > 0)
        std::swap(order[0], order[static_cast<std::size_t>(*toSelect)]);

    const std::string playingId = GameInstance::SelectedCharacterId();
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // From here k is the position on the stage and location the place shown there; after a swap
    // the two no longer run in step.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int location = order[k];
        std::shared_ptr<PlayerCharacterData> character;
        if (const auto id = _characterIdsByLocation.find(location); id != _characterIdsByLocation.end())
            if (const auto found = _createdCharacters.find(id->second); found != _createdCharacters.end())
                character = found->second;
        const bool locked = IsLocked(location);
        // Views, containers and signs are checked separately, as each list may be shorter than the
        // page: with 3 containers and five places, only positions 0 to 2 get models.
        if (k < presets.size() && presets[k]) {
            presets[k]->Location = location;
            presets[k]->Manager = Engine::RefTo(*this);
            presets[k]->SetData(locked, character);
        }
        if (k < characterContainers.size() && characterContainers[k]) {
            // Runs for empty places too, so a model from the previous page or load does not stay
            // behind.
            ui_character_preset_manager_cpp::DestroyChildren(*characterContainers[k]);
            BaseCharacterModel* model =
                character ? PlayerCharacterDataExtensions::InstantiateModel(*character, *characterContainers[k])
                          : nullptr;
            if (model) {
                PlayerCharacterDataExtensions::SetupModelBodyParts(model, *character);
                // When this is the selected character and one is being played, the equipment comes
                // from the live character rather than the lobby's record. Body parts and
                // appearances are taken from the record in either case.
                const IPlayerCharacterData& source =
                    playing && character->Id() == playingId ? *playing : static_cast<IPlayerCharacterData&>(*character);
                model->SetEquipItemsImmediately(source.EquipItems().ToVector(),
                                                source.SelectableWeaponSets().ToVector(), source.EquipWeaponSet(),
                                                true);
                PlayerCharacterDataExtensions::SetupModelAppearances(model, *character);
                SetupModel(static_cast<int>(k), location, *model);
            }
        }
        if (k < emptySigns.size() && emptySigns[k]) {
            if (const auto marker = emptySigns[k]->GetComponent<UISelectEmptyCharacterFromPreset>()) {
                marker->Manager = Engine::RefTo(*this);
                marker->Location = location;
            }
            // Depends only on the missing character, so a locked empty place shows its sign as
            // well.
            emptySigns[k]->SetActive(!character);
        }
    }
    // Has to follow the layout: SelectCharacter looks the location up in _indexesByLocations and
    // turns _isLoaded off until the lobby answers. The index is the one before the swap, which is
    // what GetLocation expects.
    if (proceedCharacterSelection && toSelect)
        SelectCharacter(GetLocation(_page, *toSelect), true);
}

void UICharacterPresetManager::SetupModel(int visualIndex, int location, BaseCharacterModel& model)
{
    if (enableLobbyCharacterModel) {
        // Each place shows its own lobby pose, with that pose's prop in the main hand.
        Engine::Ref<LobbyCharacterModel> showcase = model.Owner().GetComponent<LobbyCharacterModel>();
        if (!showcase)
            showcase = Engine::RefTo(model.Owner().AddComponent<LobbyCharacterModel>());
        showcase->mainHandContainer = characterMainHandContainer;
        showcase->objectEachStates = characterObjectEachStates;
        // States count from 1 and follow the stage position, not the location: positions 0, 1 and
        // 2 get states 1, 2 and 3. A character swapped to the front therefore takes state 1.
        showcase->lobbyState = visualIndex + 1;
        // Started after its settings are in place and not awaited, so the layout goes on with the
        // next model.
        showcase->Play().Forget();
        // Replaces the entry that an earlier layout left for this position.
        LobbyCharacterModelsByIndexes.insert_or_assign(visualIndex, showcase);
    }
    for (const Engine::Ref<Engine::SceneObject>& prefab : characterObjectPrefabs) {
        if (!prefab)
            continue;
        Engine::SceneObject& object = Engine::Instantiate(*prefab, model.Owner().GetTransform());
        // Sets the object on the model's origin, unrotated and at scale one, whatever transform
        // the prefab had.
        object.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        object.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        object.GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    if (!proceedCharacterSelection)
        return;
    // The marker may come with the model or with one of the objects just put on it.
    if (const auto marker = model.Owner().GetComponentInChildren<UISelectCharacterFromPreset>(true)) {
        // The marker gets the location, so a click selects the right place even when the character
        // stands at another position.
        marker->Manager = Engine::RefTo(*this);
        marker->Location = location;
        marker->SetupSelectedState(location == GetLocation(_page, _selectedCharacterIndex));
        marker->SetEnabled(true);
    }
}

void UICharacterPresetManager::SelectCharacter(int location, bool force)
{
    // An unforced call, such as a click on a model, is dropped while a load or selection is
    // pending. OnPageUpdated forces its own selection.
    if (!_isLoaded && !force)
        return;
    // Only an occupied place of the current page can be selected; anything else leaves the page as it is.
    const auto index = _indexesByLocations.find(location);
    if (index == _indexesByLocations.end())
        return;
    // Closes the gate before sending, for the same reason as in Load. Each way out below that
    // sends nothing has to open it again, or the page would stay waiting.
    _isLoaded = false;
    // Saved before the request goes out, not when the lobby accepts it.
    SetSelectedCharacterIndex(index->second);
    const auto id = _characterIdsByLocation.find(location);
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (id == _characterIdsByLocation.end() || !handlers) {
        _isLoaded = true;
        return;
    }
    RequestSelectCharacterMessage request;
    request.characterId = id->second;
    const bool sent = handlers->RequestSelectCharacter(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                               const ResponseSelectCharacterMessage& response) {
            // The page may be gone when the answer arrives.
            if (!self)
                return;
            self->_isLoaded = true;
            // The flag is cleared before the reload: an answer that comes at once would else select and reload
            // again for ever.
            const bool reload = self->ReloadOnSelected;
            self->ReloadOnSelected = false;
            // The dialog call stands first in the condition, so a failure is shown whether or not
            // a reload was asked for.
            if (!GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) && reload)
                self->Load();
        });
    // The callback that would reset both flags does not run for a request that was not sent.
    if (!sent) {
        _isLoaded = true;
        ReloadOnSelected = false;
    }
}

void UICharacterPresetManager::Update()
{
    HandleStageClicks();
}

// Turns a press and a later release into a click on a marker. The press remembers the scene object
// that carries the marker, and the release looks for that object again under the pointer.
void UICharacterPresetManager::HandleStageClicks()
{
    if (Engine::EventSystem::IsPointerOverUI()) {
        // Moving over the interface forgets the press, so a drag from a model onto a panel and
        // back does not click.
        _pressedMarker = nullptr;
        return;
    }
    const bool pressed = InputManager::GetMouseButtonDown(0);
    const bool released = InputManager::GetMouseButtonUp(0);
    if (!pressed && !released)
        return;
    const Engine::Ref<Engine::Camera> camera =
        characterSelectionCamera ? characterSelectionCamera : Engine::Camera::Main();
    if (!camera)
        return;
    const glm::vec3 pointer = InputManager::MousePosition();
    const Engine::Ray ray = camera->ScreenPointToRay(glm::vec2(pointer.x, pointer.y));
    const std::vector<Engine::RaycastHit> hits =
        Engine::Physics::RaycastAll(ray.origin, ray.direction, raycastDistance);
    // Press is handled before release, so both falling into the same frame still make a click.
    if (pressed) {
        for (const Engine::RaycastHit& hit : hits) {
            if (!hit.transform)
                continue;
            if (const auto marker = hit.transform->Owner().GetComponentInParent<UISelectCharacterFromPreset>()) {
                // The scene object is kept rather than the marker, so one field serves both kinds
                // of marker.
                _pressedMarker = Engine::Ref<Engine::SceneObject>(marker->Owner());
                break;
            }
            if (const auto marker = hit.transform->Owner().GetComponentInParent<UISelectEmptyCharacterFromPreset>()) {
                _pressedMarker = Engine::Ref<Engine::SceneObject>(marker->Owner());
                break;
            }
        }
    }
    if (!released || !_pressedMarker)
        return;
    // All hits are searched, not just the first, since another collider may also lie on the ray. A
    // marker on a different object than the remembered one is passed over, so pressing one model
    // and releasing over another alone selects neither.
    for (const Engine::RaycastHit& hit : hits) {
        if (!hit.transform)
            continue;
        const auto marker = hit.transform->Owner().GetComponentInParent<UISelectCharacterFromPreset>();
        if (marker && &marker->Owner() == _pressedMarker.Get()) {
            marker->OnClickSelect();
            return;
        }
    }
    // Reached only if no character marker matched; the same search is made for the signs of empty
    // places.
    for (const Engine::RaycastHit& hit : hits) {
        if (!hit.transform)
            continue;
        const auto marker = hit.transform->Owner().GetComponentInParent<UISelectEmptyCharacterFromPreset>();
        if (marker && &marker->Owner() == _pressedMarker.Get()) {
            marker->OnClickSelect();
            return;
        }
    }
}

void UICharacterPresetManagerPreloader::Update()
{
    // Without a manager there is nothing to wait for, and the objects are hidden.
    const bool waiting = manager && !manager->IsLoaded();
    // This runs each frame, so the state is compared first and SetActive is called only when it
    // changes.
    for (const Engine::Ref<Engine::SceneObject>& object : preloaders)
        if (object && object->ActiveSelf() != waiting)
            object->SetActive(waiting);
}

void UICharacterPresetPageToggle::OnEnable()
{
    const Engine::Ref<Engine::Toggle> toggle = Owner().GetComponent<Engine::Toggle>();
    if (!toggle)
        return;
    // Removing first keeps a single listener however often the toggle is enabled.
    toggle->onValueChanged.RemoveListener(*this, &UICharacterPresetPageToggle::OnToggle);
    toggle->onValueChanged.AddListener(*this, &UICharacterPresetPageToggle::OnToggle);
    // Set without notifying, as OnToggle would otherwise save the page and lay it out again just
    // because the toggle appeared. The default of 1 matches the manager's own.
    toggle->SetIsOnWithoutNotify(Engine::Preferences::Shared().GetInt(UICharacterPresetManager::PagePreference, 1) ==
                                 page);
}

void UICharacterPresetPageToggle::OnToggle(bool isOn)
{
    // A change to off also arrives here and is ignored, so only the toggle switched on sets the
    // page.
    if (isOn && manager)
        manager->SetPage(page);
}

}  // namespace Korvane
