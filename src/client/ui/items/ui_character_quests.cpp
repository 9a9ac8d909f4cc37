/*
 * Builds the quest panel of the playing character: it copies the quest records, filters them,
 * fills one entry per remaining record and shows the selected one in the detail view. Enabling, a
 * changed filter setting and a quest operation on the bound entity all lead to UpdateData, which
 * rebuilds the list and restores the selection by dataId. Selections travel the other way, from
 * the manager's events to OnSelect and OnDeselect. OnEnable connects those events before the first
 * build, and OnDisable detaches from the entity that OnEnable stored.
 */
#include "client/ui/items/ui_character_quests.h"

#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils_scene.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>
#include <cctype>

DESCRIBE(Korvane::CharacterQuestEvent, Engine::AuthoredEvent<Korvane::CharacterQuest>);
DESCRIBE(Korvane::UICharacterQuestEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UICharacterQuest>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterQuestSelectionManager);
// Members are listed here by name, so renaming or removing one in the header needs the same change
// in this list.
DESCRIBE(Korvane::UICharacterQuests, Korvane::UIBase,
         FIELDS(filterCategories, listEmptyObject, uiDialog, uiPrefab, uiContainer, hideCompleteQuest,
                showOnlyTrackingQuests, showAllWhenNoTrackedQuests),
         METHODS(UpdateData));

namespace Korvane {

namespace ui_character_quests_cpp {

// Brings category names to one form for comparison: "  Main Quest " becomes "main quest", and text
// made only of blanks becomes empty.
std::string TrimLower(const std::string& text)
{
    // The parameter is unsigned char because std::isspace and std::tolower are undefined for
    // negative values, which a plain char can hold for bytes above 127.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at `begin`, so blank text yields an empty range. For " Main "
    // `begin` is index 1, the reverse hit is the 'n' at index 4, and base() turns it into 5, one
    // past the last kept character.
    const auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    std::string result(begin, end);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace ui_character_quests_cpp

std::vector<CharacterQuest> UICharacterQuestsUtils::GetFilteredList(const std::vector<CharacterQuest>& list,
                                                                    bool showOnlyTrackingQuests,
                                                                    bool showAllWhenNoTrackedQuests,
                                                                    bool hideCompleteQuest,
                                                                    std::vector<std::string>& filterCategories)
{
    using ui_character_quests_cpp::TrimLower;
    // Both sides of the category comparison must have the same form. Repeating this on each
    // refresh is harmless, since trimmed lower-case text comes out unchanged.
    for (std::string& category : filterCategories)
        category = TrimLower(category);
    // Records whose quest is unknown do not count as tracked: the loop below drops them, so
    // counting one could hide the other quests and leave nothing to show.
    bool hasTracked = false;
    if (showOnlyTrackingQuests)
        hasTracked = std::any_of(list.begin(), list.end(),
                                 [](const CharacterQuest& record) { return record.isTracking && record.GetQuest(); });
    // With both flags set and no tracked quest, tracking is ignored and the other quests stay
    // listed; with one tracked quest out of five, only that one passes. Without the fallback flag,
    // no tracked quest means an empty result.
    const bool trackingFilter = showOnlyTrackingQuests && (!showAllWhenNoTrackedQuests || hasTracked);
    std::vector<CharacterQuest> result;
    for (const CharacterQuest& record : list) {
        const Engine::Ref<Quest> quest = record.GetQuest();
        if (!quest)
            continue;
        // An empty filter list lets each category through; otherwise one match is enough.
        if (!filterCategories.empty() && std::find(filterCategories.begin(), filterCategories.end(),
                                                   TrimLower(quest->category)) == filterCategories.end())
            continue;
        if (trackingFilter && !record.isTracking)
            continue;
        if (hideCompleteQuest && record.isComplete)
            continue;
        result.push_back(record);
    }
    return result;
}

void UICharacterQuests::SetHideCompleteQuest(bool value)
{
    // An unchanged value returns early, because a rebuild deselects, clears and refills the whole
    // list.
    if (value == hideCompleteQuest)
        return;
    hideCompleteQuest = value;
    UpdateData();
}

void UICharacterQuests::SetShowOnlyTrackingQuests(bool value)
{
    if (value == showOnlyTrackingQuests)
        return;
    showOnlyTrackingQuests = value;
    UpdateData();
}

void UICharacterQuests::SetShowAllWhenNoTrackedQuests(bool value)
{
    if (value == showAllWhenNoTrackedQuests)
        return;
    showAllWhenNoTrackedQuests = value;
    UpdateData();
}

Engine::Ref<UIList> UICharacterQuests::CacheList()
{
    // The template and container are handed over only when the list is made, so assigning uiPrefab
    // or uiContainer later does not reach an existing list.
    if (!_list) {
        _list = Engine::RefTo(Owner().AddComponent<UIList>());
        _list->uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        _list->uiContainer = uiContainer;
    }
    return _list;
}

Engine::Ref<UICharacterQuestSelectionManager> UICharacterQuests::CacheSelectionManager()
{
    if (!_selectionManager)
        _selectionManager = GenericUtils::GetOrAddComponent<UICharacterQuestSelectionManager>(&Owner());
    // Set on each access, so a manager that was already on the object with another mode is
    // switched too.
    _selectionManager->selectionMode = UISelectionMode::Toggle;
    return _selectionManager;
}

void UICharacterQuests::UpdateData()
{
    const Engine::Ref<UICharacterQuestSelectionManager> selection = CacheSelectionManager();
    // Read before the deselection below, which drops the selection this id comes from. The old
    // entry cannot be kept instead, since entries are filled anew and may then show another quest.
    const std::int32_t selectedId = selection->SelectedUI() ? selection->SelectedUI()->Data().dataId : 0;
    selection->DeselectSelectedUI();
    selection->Clear();

    // A playing character that is not there (between maps, or gone) has no quests to list.
    std::vector<CharacterQuest> records;
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        for (int i = 0; i < playing->Quests().Count(); ++i)
            records.push_back(playing->Quests().Get(i));
    const std::vector<CharacterQuest> shown = UICharacterQuestsUtils::GetFilteredList(
        records, showOnlyTrackingQuests, showAllWhenNoTrackedQuests, hideCompleteQuest, filterCategories);
    // Reached both when there are no quests and when the filters reject them all. Generate is not
    // called here, so old entries have to be hidden explicitly.
    if (shown.empty()) {
        if (uiDialog)
            uiDialog->Hide();
        CacheList()->HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    Engine::Ref<UICharacterQuest> reselect;
    CacheList()->Generate(
        shown, [&](int index, const CharacterQuest& record, const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UICharacterQuest> entry =
                entryObject ? entryObject->GetComponent<UICharacterQuest>() : Engine::Ref<UICharacterQuest>();
            // An entry object without the quest view is left out of the manager, so it cannot be
            // selected.
            if (!entry)
                return;
            entry->Setup(record, CharacterDataHandle(GameInstance::PlayingCharacter()), index);
            entry->Show();
            selection->Add(entry);
            // Matching by id lets the selection follow a quest that moves: if quest 7 goes from
            // index 3 to index 1, its new entry is chosen. If the filters now reject it, nothing
            // is reselected.
            if (record.dataId == selectedId)
                reselect = entry;
        });
    // Selection waits until Generate has returned, when the entries are filled and known to the
    // manager.
    if (reselect)
        selection->Select(Engine::Ref<Engine::Object>(reselect));
}

void UICharacterQuests::OnSelect(const Engine::Ref<UICharacterQuest>& entry)
{
    if (!uiDialog || !entry)
        return;
    // The detail view works with the same manager as the list, so both refer to one selection.
    uiDialog->selectionManager = CacheSelectionManager();
    uiDialog->Setup(entry->Data(), CharacterDataHandle(GameInstance::PlayingCharacter()), entry->IndexOfData());
    uiDialog->Show();
}

void UICharacterQuests::OnDeselect(const Engine::Ref<UICharacterQuest>&)
{
    if (uiDialog)
        uiDialog->Hide();
}

// Operation and index are ignored because one changed record can alter more than its own entry:
// tracking a first quest may turn the tracking filter on for the whole list.
void UICharacterQuests::OnQuestsOperation(Engine::ListOperation, std::int32_t)
{
    UpdateData();
}

void UICharacterQuests::OnEnable()
{
    const Engine::Ref<UICharacterQuestSelectionManager> selection = CacheSelectionManager();
    // OnDisable leaves these listeners in place, so each is removed before it is added; otherwise
    // enabling twice would run the handler twice per selection.
    selection->eventOnSelect.RemoveListener(*this, &UICharacterQuests::OnSelect);
    selection->eventOnSelect.AddListener(*this, &UICharacterQuests::OnSelect);
    selection->eventOnDeselect.RemoveListener(*this, &UICharacterQuests::OnDeselect);
    selection->eventOnDeselect.AddListener(*this, &UICharacterQuests::OnDeselect);
    UpdateData();
    _boundEntity = GameInstance::PlayingCharacterEntity();
    if (_boundEntity)
        _boundEntity->onQuestsOperation.AddListener(*this, &UICharacterQuests::OnQuestsOperation);
}

void UICharacterQuests::OnDisable()
{
    // The selection listeners are still connected at this point, so the deselection can reach
    // OnDeselect and close the detail view.
    CacheSelectionManager()->DeselectSelectedUI();
    // Uses the stored entity and not the current playing one, which may have changed since
    // OnEnable; the listener would otherwise stay on the old entity.
    if (_boundEntity)
        _boundEntity->onQuestsOperation.RemoveListeners(*this);
    _boundEntity = nullptr;
}

void UICharacterQuests::OnDestroy()
{
    UIBase::OnDestroy();
    filterCategories.clear();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
}

}  // namespace Korvane
