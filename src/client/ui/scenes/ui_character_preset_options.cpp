/*
 * Fills a picker with the manager's created characters and turns a choice into a placement request
 * to the lobby. Enabling the picker wires its events and loads the list; selecting an entry or
 * clicking the remove button ends in ChangeCharacter, which gets the moves from
 * GetUpdatPresetLocations and sends them. No placement is changed locally: an accepted reply makes
 * the manager load again and hides the picker. Status badges read the same manager maps.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_character_presets.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

DESCRIBE(Korvane::UICharacterPresetOptions, Korvane::UIBase,
         FIELDS(uiCharacterPrefab, uiCharacterContainer, buttonRemove, buttonRemoveHideContainer,
                removeOnSelectSameLocation, eventOnNoCharacter),
         METHODS(LoadCharacters, OnClickRemove));
DESCRIBE(Korvane::UICharacterPresetStatus, Engine::Component,
         FIELDS(textPage, textLocation, statusObjects, removeObjects));

namespace Korvane {

namespace ui_character_preset_options_cpp {
// Null references are skipped, so an authored list may have gaps.
void ShowObjects(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool shown)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(shown);
}
}  // namespace ui_character_preset_options_cpp

// Creates the list component on first use and keeps it. The prefab and container are copied only
// then, so later changes to those fields don't reach the list.
UIList& UICharacterPresetOptions::CharacterList()
{
    if (!_list) {
        UIList& list = Owner().AddComponent<UIList>();
        if (uiCharacterPrefab)
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiCharacterPrefab->Owner());
        list.uiContainer = uiCharacterContainer;
        _list = Engine::RefTo(list);
    }
    return *_list;
}

UICharacterSelectionManager& UICharacterPresetOptions::CharacterSelectionManager()
{
    if (!_selectionManager)
        _selectionManager = Owner().GetComponent<UICharacterSelectionManager>();
    if (!_selectionManager)
        _selectionManager = Engine::RefTo(Owner().AddComponent<UICharacterSelectionManager>());
    // Set on every call, so a component found on the object with another mode is switched to
    // single selection too.
    _selectionManager->selectionMode = UISelectionMode::SelectSingle;
    return *_selectionManager;
}

// Manager and Location must be set before this runs, because it ends by loading the list. Without
// a Manager the list stays empty and eventOnNoCharacter is raised.
void UICharacterPresetOptions::OnEnable()
{
    if (buttonRemove) {
        // Removing first keeps a single registration when the picker is enabled repeatedly; a
        // second one would send the request twice per click.
        buttonRemove->onClick.RemoveListener(*this, &UICharacterPresetOptions::OnClickRemove);
        buttonRemove->onClick.AddListener(*this, &UICharacterPresetOptions::OnClickRemove);
        if (!buttonRemoveHideContainer)
            buttonRemoveHideContainer = Engine::Ref<Engine::Transform>(GetTransform());
        buttonRemove->GetTransform().SetParent(buttonRemoveHideContainer, false);
    }
    CharacterSelectionManager().eventOnSelect.RemoveListener(*this, &UICharacterPresetOptions::OnSelectEntry);
    CharacterSelectionManager().eventOnSelect.AddListener(*this, &UICharacterPresetOptions::OnSelectEntry);
    CharacterSelectionManager().Clear();
    CharacterList().HideAll();
    LoadCharacters();
}

void UICharacterPresetOptions::OnDestroy()
{
    UIBase::OnDestroy();
    eventOnNoCharacter.RemoveAllListeners();
    _listed.clear();
}

void UICharacterPresetOptions::LoadCharacters()
{
    CharacterSelectionManager().Clear();
    CharacterList().HideAll();
    _listed.clear();
    if (!Manager || Manager->CreatedCharacters().empty()) {
        eventOnNoCharacter.Invoke();
        return;
    }
    std::vector<std::shared_ptr<PlayerCharacterData>> records;
    for (const auto& [id, record] : Manager->CreatedCharacters())
        records.push_back(record);
    CharacterList().Generate(records, [&](int, const std::shared_ptr<PlayerCharacterData>& record,
                                          const Engine::Ref<Engine::SceneObject>& entryObject) {
        // Recorded before the entry check, so ListedCharacters also holds characters whose entry
        // object is missing or has no UICharacter.
        _listed[record->Id()] = record;
        const Engine::Ref<UICharacter> entry = entryObject ? entryObject->GetComponent<UICharacter>() : nullptr;
        if (!entry)
            return;
        entry->SetNotForOwningCharacter(true);
        entry->SetData(CharacterDataHandle(record));
        if (const auto status = entryObject->GetComponentInChildren<UICharacterPresetStatus>(true))
            status->Setup(*this, record->Id());
        CharacterSelectionManager().Add(entry);
    });
    // The button joins the entries, as the first child, only when someone stands at Location;
    // otherwise it keeps its present parent.
    if (buttonRemove && Manager->CharacterIdsByLocation().contains(Location) && CharacterList().uiContainer) {
        buttonRemove->GetTransform().SetParent(CharacterList().uiContainer, false);
        buttonRemove->Owner().SetSiblingIndex(0);
    }
}

void UICharacterPresetOptions::OnSelectEntry(Engine::Ref<UICharacter> entry)
{
    if (!entry || !entry->Data())
        return;
    ChangeCharacter(Location, entry->Data().Get()->Id());
}

void UICharacterPresetOptions::OnClickRemove()
{
    ChangeCharacter(Location, std::string());
}

// Works out the moves without applying them; a location of -1 takes a character off the stage.
// With a at 2 and b at 5, choosing b for 2 gives {b, 2} and {a, 5}. If b stood nowhere, only {b,
// 2} is returned. The id is taken by value because it may be cleared below.
std::vector<PresetLocation> UICharacterPresetOptions::GetUpdatPresetLocations(int location, std::string id) const
{
    std::vector<PresetLocation> changes;
    if (!Manager)
        return changes;
    const auto& byLocation = Manager->CharacterIdsByLocation();
    const auto& byCharacter = Manager->LocationsByCharacterId();
    const auto occupant = byLocation.find(location);
    // Choosing the occupant again becomes a removal by clearing the id. With the flag off it falls
    // through to a single entry that repeats the present placement.
    if (removeOnSelectSameLocation && !id.empty() && occupant != byLocation.end() && occupant->second == id)
        id.clear();
    if (id.empty()) {
        if (occupant != byLocation.end())
            changes.push_back(PresetLocation{occupant->second, -1});
        // Empty when nobody stands there; ChangeCharacter still sends the request then.
        return changes;
    }
    changes.push_back(PresetLocation{id, location});
    const auto old = byCharacter.find(id);
    if (old != byCharacter.end() && occupant != byLocation.end() && occupant->second != id)
        changes.push_back(PresetLocation{occupant->second, old->second});
    return changes;
}

void UICharacterPresetOptions::ChangeCharacter(int location, const std::string& id)
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error("Korvane.UICharacterPresetOptions", "There are no lobby requests to place a character with");
        return;
    }
    RequestSetCharacterPresetsMessage request;
    request.presetLocations = GetUpdatPresetLocations(location, id);
    handlers->RequestSetCharacterPreset(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                               const ResponseSetCharacterPresetsMessage& response) {
            // The picker may be gone when the reply arrives, so self is tested first. A response
            // that the dialog helper handles leaves the picker open and doesn't reload the page.
            if (!self || GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
                return;
            if (self->Manager)
                self->Manager->Load();
            self->Hide();
        });
}

void UICharacterPresetStatus::HideAll()
{
    ui_character_preset_options_cpp::ShowObjects(statusObjects, false);
    ui_character_preset_options_cpp::ShowObjects(removeObjects, false);
}

void UICharacterPresetStatus::OnEnable()
{
    HideAll();
    if (_options)
        Setup(*_options, _characterId);
}

void UICharacterPresetStatus::Setup(UICharacterPresetOptions& options, const std::string& characterId)
{
    _options = Engine::RefTo(options);
    _characterId = characterId;
    int location = -1;
    int page = 0;
    if (options.Manager)
        if (const auto found = options.Manager->LocationsByCharacterId().find(characterId);
            found != options.Manager->LocationsByCharacterId().end())
            location = found->second;
    const int eachPage = UICharacterPresetManager::EachPage();
    // Rounds up from the one-based place: with 4 places a page, location 3 gives 7 / 4 = 1 and
    // location 4 gives 8 / 4 = 2. An unplaced character or a page size of zero keeps page 0, which
    // leaves textPage empty.
    if (location >= 0 && eachPage > 0)
        page = (location + 1 + eachPage - 1) / eachPage;
    if (textPage)
        textPage->SetText(page >= 1 ? FormattedLabel::N0(static_cast<std::int32_t>(page)) : std::string());
    if (textLocation)
        textLocation->SetText(location >= 0 ? FormattedLabel::N0(static_cast<std::int32_t>(location + 1))
                                            : std::string());
    ui_character_preset_options_cpp::ShowObjects(statusObjects, location >= 0);
    // Marks the entry standing at the picker's own location while the manager shows that page: the
    // one whose selection means removal if removeOnSelectSameLocation is set.
    ui_character_preset_options_cpp::ShowObjects(
        removeObjects, options.Manager && page == options.Manager->Page() && options.Location == location);
}

}  // namespace Korvane
