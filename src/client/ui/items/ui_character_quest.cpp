/*
 * Shows one quest record with its texts, rewards, tasks and tracking state, and offers a detail
 * view for the reward items. UpdateData fills the texts, the three reward lists and the status
 * objects, while UpdateUI fills the task lines, whose wording UIQuestTask chooses from progress
 * and target. The reward lists share one selection manager and one uiRewardItemDialog, so a single
 * reward is selected across all three. Selecting shows the dialog, deselecting hides it, and a
 * hide from elsewhere deselects. OnEnable attaches the listeners this relies on.
 */
#include "client/ui/items/ui_character_quest.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/toggle.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_drop.h"
#include "game/data/world/monster_character.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

#include <algorithm>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIQuestTask,
                            FIELDS(formatKeyTaskKillMonster, formatKeyTaskKillMonsterComplete, formatKeyTaskCollectItem,
                                   formatKeyTaskCollectItemComplete, formatKeyTaskTalkToNpc,
                                   formatKeyTaskTalkToNpcComplete, uiTextTaskDescription));
DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UICharacterQuest,
    FIELDS(formatKeyTitleOnGoing, formatKeyTitleTasksComplete, formatKeyTitleComplete, formatKeyDescription,
           formatKeyRewardExp, formatKeyRewardSoftCurrency, formatKeyRewardStatPoints, formatKeyRewardSkillPoints,
           uiTextTitle, uiTextDescription, uiTextRewardExp, uiTextRewardSoftCurrency, uiTextRewardStatPoints,
           uiTextRewardSkillPoints, uiRewardItemDialog, uiRewardItemPrefab, showRewardItemList, uiRewardItemRoot,
           uiRewardItemContainer, showSelectableRewardItemList, uiSelectableRewardItemRoot,
           uiSelectableRewardItemContainer, showRandomRewardItemList, uiRandomRewardItemRoot,
           uiRandomRewardItemContainer, showRewardCurrencies, uiRewardCurrencies, showQuestTaskList, uiQuestTaskRoot,
           uiQuestTaskPrefab, uiQuestTaskContainer, toggleQuestTracking, questOnGoingStatusObjects,
           questTasksCompleteStatusObjects, questCompleteStatusObjects, questIsTrackingObjects,
           questIsNotTrackingObjects, questOnGoingStatusObject, questTasksCompleteStatusObject,
           questCompleteStatusObject, questIsTrackingObject, questIsNotTrackingObject),
    METHODS(OnToggleTracking));

namespace Korvane {

namespace ui_character_quest_cpp {

// Null entries in the list are skipped.
void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

// Folds a single-object field into its list, so that the rest of the class handles lists only. An
// object already in the list is not added twice, and clearing the field makes a second call do
// nothing.
void MoveInto(Engine::Ref<Engine::SceneObject>& single, std::vector<Engine::Ref<Engine::SceneObject>>& list)
{
    if (single && std::find(list.begin(), list.end(), single) == list.end())
        list.push_back(single);
    single = nullptr;
}

// A task or quest may point to no data; the language manager's text for an unknown title then
// stands in for the name.
std::string TitleOr(const Engine::Ref<BaseGameData>& data)
{
    return data ? data->Title() : LanguageManager::GetUnknowTitle();
}

/// A level 1 record of the item with the amount, as rewards are shown.
CharacterItem RewardItem(const Engine::Ref<BaseItem>& item, std::int32_t amount)
{
    CharacterItem record = UICharacterItemData(*item, 1, InventoryType::NonEquipItems).characterItem;
    // The amount is written afterwards because the record is built from the item and level alone.
    record.amount = amount;
    return record;
}

}  // namespace ui_character_quest_cpp

// Writes the description of one task. For the kill, collect and talk tasks the standard text is
// set first and UpdateCustomDescription may then replace it, so that call has to come last.
void UIQuestTask::UpdateData()
{
    using ui_character_quest_cpp::TitleOr;
    const QuestTask& task = GetQuestTask();
    const std::int32_t progress = Progress();
    std::string text;
    switch (task.taskType) {
        case QuestTaskType::KillMonster: {
            const std::string title = TitleOr(task.monsterCharacterAmount.monster);
            const std::int32_t target = task.monsterCharacterAmount.amount;
            // Reaching the target is enough and passing it still counts: with a target of 5,
            // progress 4 uses the ongoing format, while 5 and 7 use the complete one. The progress
            // is printed as it is, not cut to the target.
            const bool complete = progress >= target;
            text = Engine::Strings::Format(
                (complete ? formatKeyTaskKillMonsterComplete : formatKeyTaskKillMonster).ToFormat(), title,
                FormattedLabel::N0(progress), FormattedLabel::N0(target));
            if (uiTextTaskDescription)
                uiTextTaskDescription->SetText(text);
            UpdateCustomDescription(complete, title, progress, target);
            return;
        }
        case QuestTaskType::CollectItem: {
            const std::string title = TitleOr(task.itemAmount.item);
            const std::int32_t target = task.itemAmount.amount;
            const bool complete = progress >= target;
            text = Engine::Strings::Format(
                (complete ? formatKeyTaskCollectItemComplete : formatKeyTaskCollectItem).ToFormat(), title,
                FormattedLabel::N0(progress), FormattedLabel::N0(target));
            if (uiTextTaskDescription)
                uiTextTaskDescription->SetText(text);
            UpdateCustomDescription(complete, title, progress, target);
            return;
        }
        case QuestTaskType::TalkToNpc: {
            const std::string title = task.NpcEntityTitle();
            // Progress works as a flag here. A task with completeAfterTalked keeps the ongoing
            // text even at progress 1, so the complete format is used only for talk tasks without
            // that setting.
            const bool complete = progress > 0 && !task.completeAfterTalked;
            text = Engine::Strings::Format(
                (complete ? formatKeyTaskTalkToNpcComplete : formatKeyTaskTalkToNpc).ToFormat(), title);
            if (uiTextTaskDescription)
                uiTextTaskDescription->SetText(text);
            // A talk task has no amount of its own, so 1 is passed as the target for custom texts
            // that print it.
            UpdateCustomDescription(complete, title, progress, 1);
            return;
        }
        // The text comes wholly from the custom task object, which needs the playing character. If
        // the label, the task object or the character is absent, the label keeps its present text.
        case QuestTaskType::Custom: {
            const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
            if (uiTextTaskDescription && task.customQuestTask && playing)
                uiTextTaskDescription->SetText(task.customQuestTask->GetTaskDescription(*playing, progress));
            return;
        }
    }
}

// Replaces the standard text if the task has a custom one for its present state; otherwise the
// text already set stays. Custom formats receive the title, the progress and the target in that
// order, so for 3 of 5 wolves the arguments are the wolf's title, 3 and 5.
void UIQuestTask::UpdateCustomDescription(bool isComplete, const std::string& objectTitle, std::int32_t progress,
                                          std::int32_t target)
{
    if (!uiTextTaskDescription)
        return;
    const QuestTask& task = GetQuestTask();
    if (isComplete && task.useCustomCompletedDescription)
        uiTextTaskDescription->SetText(Engine::Strings::Format(
            task.CustomCompletedDescription(), objectTitle, FormattedLabel::N0(progress), FormattedLabel::N0(target)));
    else if (!isComplete && task.useCustomDescription)
        uiTextTaskDescription->SetText(Engine::Strings::Format(
            task.CustomDescription(), objectTitle, FormattedLabel::N0(progress), FormattedLabel::N0(target)));
}

void UICharacterQuest::Awake()
{
    using ui_character_quest_cpp::MoveInto;
    // The base wakes first, then the single status objects are folded into the lists that
    // UpdateData switches on and off.
    SelectionEntryBase::Awake();
    MoveInto(questOnGoingStatusObject, questOnGoingStatusObjects);
    MoveInto(questTasksCompleteStatusObject, questTasksCompleteStatusObjects);
    MoveInto(questCompleteStatusObject, questCompleteStatusObjects);
    MoveInto(questIsTrackingObject, questIsTrackingObjects);
    MoveInto(questIsNotTrackingObject, questIsNotTrackingObjects);
}

// Creates the list on first use and stores it in the member passed as list, so later calls return
// the same one. Prefab and container are read at that moment only; changing the fields afterwards
// has no effect on a list already made.
Engine::Ref<UIList> UICharacterQuest::MakeList(Engine::Ref<UIList>& list,
                                               const Engine::Ref<Engine::SceneObject>& prefab,
                                               const Engine::Ref<Engine::Transform>& container)
{
    if (!list) {
        // Always a new component, never one found on the owner: four lists live on the same
        // object, and sharing one would mix their entries and containers.
        list = Engine::RefTo(Owner().AddComponent<UIList>());
        list->uiPrefab = prefab;
        list->uiContainer = container;
    }
    return list;
}

namespace ui_character_quest_cpp {
// A missing prefab gives an empty reference instead of a call to Owner() on null.
Engine::Ref<Engine::SceneObject> ObjectOf(const Engine::Ref<UICharacterItem>& prefab)
{
    return prefab ? Engine::Ref<Engine::SceneObject>(prefab->Owner()) : Engine::Ref<Engine::SceneObject>();
}
}  // namespace ui_character_quest_cpp

Engine::Ref<UIList> UICharacterQuest::CacheRewardItemList()
{
    return MakeList(_rewardItemList, ui_character_quest_cpp::ObjectOf(uiRewardItemPrefab), uiRewardItemContainer);
}

Engine::Ref<UIList> UICharacterQuest::CacheSelectableRewardItemList()
{
    // All three reward lists use the same entry prefab and differ only in their container.
    return MakeList(_selectableRewardItemList, ui_character_quest_cpp::ObjectOf(uiRewardItemPrefab),
                    uiSelectableRewardItemContainer);
}

Engine::Ref<UIList> UICharacterQuest::CacheRandomRewardItemList()
{
    return MakeList(_randomRewardItemList, ui_character_quest_cpp::ObjectOf(uiRewardItemPrefab),
                    uiRandomRewardItemContainer);
}

Engine::Ref<UIList> UICharacterQuest::CacheQuestTaskList()
{
    return MakeList(_questTaskList,
                    uiQuestTaskPrefab ? Engine::Ref<Engine::SceneObject>(uiQuestTaskPrefab->Owner()) : nullptr,
                    uiQuestTaskContainer);
}

Engine::Ref<UICharacterItemSelectionManager> UICharacterQuest::CacheRewardItemSelectionManager()
{
    if (!_rewardItemSelectionManager)
        _rewardItemSelectionManager = GenericUtils::GetOrAddComponent<UICharacterItemSelectionManager>(&Owner());
    // The mode is set on every call, not just on creation, because the manager may already have
    // been on the object with another mode.
    _rewardItemSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _rewardItemSelectionManager;
}

// Fills one reward list and adds its views to the shared selection manager. It does not clear the
// manager, since the lists filled before it have their views there as well; UpdateData clears it
// once beforehand.
void UICharacterQuest::ShowRewardItems(const Engine::Ref<UIList>& list, const std::vector<CharacterItem>& items)
{
    const Engine::Ref<UICharacterItemSelectionManager> selection = CacheRewardItemSelectionManager();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    list->Generate(items, [&](int, const CharacterItem& item, const Engine::Ref<Engine::SceneObject>& entryObject) {
        const Engine::Ref<UICharacterItem> entry =
            entryObject ? entryObject->GetComponent<UICharacterItem>() : Engine::Ref<UICharacterItem>();
        if (!entry)
            return;
        // The index is -1 because a reward shown here has no position in the character's
        // inventory. OnSelectRewardItem passes the same index on to the dialog.
        entry->Setup(UICharacterItemData(item, InventoryType::NonEquipItems), CharacterDataHandle(playing), -1);
        entry->Show();
        selection->Add(entry);
    });
}

// Redraws everything except the task lines, which UpdateUI fills. With no quest found for the
// record, the title and description fall back to the unknown texts, the reward numbers to 0 and
// the item lists to empty.
void UICharacterQuest::UpdateData()
{
    using ui_character_quest_cpp::RewardItem;
    using ui_character_quest_cpp::SetAll;
    const CharacterQuest& record = Data();
    const Engine::Ref<Korvane::Quest> quest = Quest();
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // Filled by the call below: it tells whether one of the tasks is completed only by talking.
    bool hasCompleteAfterTalkedTask = false;
    const bool allDone = record.IsAllTasksDone(playing.get(), hasCompleteAfterTalkedTask);

    // A completed record wins over everything else. If all tasks are done but one of them
    // completes after talking, the title keeps the ongoing format; the status objects further down
    // go by allDone alone.
    const UILocaleKeySetting& titleFormat = record.isComplete                        ? formatKeyTitleComplete
                                            : allDone && !hasCompleteAfterTalkedTask ? formatKeyTitleTasksComplete
                                                                                     : formatKeyTitleOnGoing;
    FormattedLabel::Set(uiTextTitle, titleFormat, quest ? quest->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        quest ? quest->Description() : LanguageManager::GetUnknowDescription());
    FormattedLabel::Set(uiTextRewardExp, formatKeyRewardExp, FormattedLabel::N0(quest ? quest->rewardExp : 0));
    FormattedLabel::Set(uiTextRewardSoftCurrency, formatKeyRewardSoftCurrency,
                        FormattedLabel::N0(quest ? quest->rewardSoftCurrency : 0));
    FormattedLabel::Set(uiTextRewardStatPoints, formatKeyRewardStatPoints,
                        FormattedLabel::N0(quest ? quest->rewardStatPoints : 0));
    FormattedLabel::Set(uiTextRewardSkillPoints, formatKeyRewardSkillPoints,
                        FormattedLabel::N0(quest ? quest->rewardSkillPoints : 0));

    // Clearing has to happen once, before the first fill. Left out, views from the previous
    // refresh would stay registered; done for each list, the second fill would drop the views of
    // the first.
    CacheRewardItemSelectionManager()->Clear();
    // Handles one reward section. Its root is visible only if the section is switched on and has
    // at least one item, so a heading does not stand over an empty list.
    const auto fill = [&](bool shown, const Engine::Ref<UIList>& list, const Engine::Ref<Engine::SceneObject>& root,
                          const std::vector<CharacterItem>& items) {
        if (quest && shown)
            ShowRewardItems(list, items);
        if (root)
            root->SetActive(shown && !items.empty());
    };
    std::vector<CharacterItem> fixed, selectable, random;
    if (quest) {
        for (const ItemAmount& reward : quest->rewardItems)
            if (reward.item)
                fixed.push_back(RewardItem(reward.item, reward.amount));
        for (const ItemAmount& reward : quest->selectableRewardItems)
            if (reward.item)
                selectable.push_back(RewardItem(reward.item, reward.amount));
        // A random reward is shown with its largest amount: an entry with a maxAmount of 5 appears
        // as 5.
        for (const ItemRandomByWeight& reward : quest->randomRewardItems)
            if (reward.item)
                random.push_back(RewardItem(reward.item, reward.maxAmount));
    }
    fill(showRewardItemList, CacheRewardItemList(), uiRewardItemRoot, fixed);
    fill(showSelectableRewardItemList, CacheSelectableRewardItemList(), uiSelectableRewardItemRoot, selectable);
    fill(showRandomRewardItemList, CacheRandomRewardItemList(), uiRandomRewardItemRoot, random);
    CacheRewardItemSelectionManager()->DeselectSelectedUI();

    if (uiRewardCurrencies) {
        if (showRewardCurrencies) {
            // Without a quest the panel is still shown, but with an empty map, so currencies of an
            // earlier quest do not stay on it.
            uiRewardCurrencies->SetData(quest ? quest->CacheRewardCurrencies() : CurrencyMap());
            uiRewardCurrencies->Show();
        } else {
            uiRewardCurrencies->Hide();
        }
    }
    // Only the visibility of the task section is decided here. The tasks are looked up with the
    // record's randomTasksIndex, the same way as in UpdateUI, so root and lines agree on the set
    // of tasks.
    if (uiQuestTaskRoot)
        uiQuestTaskRoot->SetActive(showQuestTaskList && quest && !quest->GetTasks(record.randomTasksIndex).empty());

    // The three conditions exclude each other, so exactly one group is active. An unfinished
    // record with all tasks done shows only the second group; once isComplete is set, only the
    // third is shown, whatever allDone says.
    SetAll(questOnGoingStatusObjects, !record.isComplete && !allDone);
    SetAll(questTasksCompleteStatusObjects, !record.isComplete && allDone);
    SetAll(questCompleteStatusObjects, record.isComplete);
    SetAll(questIsTrackingObjects, record.isTracking);
    SetAll(questIsNotTrackingObjects, !record.isTracking);
    // This only displays the stored state. Setting the toggle with notification would raise its
    // change event as if the player had clicked it, and OnToggleTracking would send the state back
    // as a request.
    if (toggleQuestTracking)
        toggleQuestTracking->SetIsOnWithoutNotify(record.isTracking);
}

// Rebuilds the task lines with their present progress. Nothing is touched when the quest is
// missing or the task list is switched off; in both cases UpdateData hides uiQuestTaskRoot.
void UICharacterQuest::UpdateUI()
{
    const CharacterQuest& record = Data();
    const Engine::Ref<Korvane::Quest> quest = Quest();
    if (!quest || !showQuestTaskList)
        return;
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    const std::vector<QuestTask>& tasks = quest->GetTasks(record.randomTasksIndex);
    std::vector<UIQuestTaskData> lines;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // GetProgress needs this output, but the line does not carry it: UIQuestTask decides on
        // its own from the progress and the task's target.
        bool isComplete = false;
        // The position in the task list is what identifies a task to GetProgress, so the loop must
        // not skip or reorder tasks.
        lines.push_back({tasks[i], record.GetProgress(playing.get(), static_cast<int>(i), isComplete)});
    }
    CacheQuestTaskList()->Generate(
        lines, [](int, const UIQuestTaskData& line, const Engine::Ref<Engine::SceneObject>& entryObject) {
            if (const Engine::Ref<UIQuestTask> entry =
                    entryObject ? entryObject->GetComponent<UIQuestTask>() : Engine::Ref<UIQuestTask>()) {
                entry->SetData(line);
                entry->Show();
            }
        });
}

// Only passes the wish on to the playing character's entity; the record is not changed here. The
// tracking objects follow when UpdateData next runs with a changed isTracking. Without a playing
// entity nothing is sent.
void UICharacterQuest::OnToggleTracking(bool isOn)
{
    if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity())
        playing->CallCmdChangeQuestTracking(Data().dataId, isOn);
}

void UICharacterQuest::OnEnable()
{
    SelectionEntryBase::OnEnable();
    const Engine::Ref<UICharacterItemSelectionManager> selection = CacheRewardItemSelectionManager();
    // OnDisable does not remove the two selection listeners, so each is taken off before it is
    // added; otherwise every further enable could add another and one selection would be handled
    // several times.
    selection->eventOnSelect.RemoveListener(*this, &UICharacterQuest::OnSelectRewardItem);
    selection->eventOnSelect.AddListener(*this, &UICharacterQuest::OnSelectRewardItem);
    selection->eventOnDeselect.RemoveListener(*this, &UICharacterQuest::OnDeselectRewardItem);
    selection->eventOnDeselect.AddListener(*this, &UICharacterQuest::OnDeselectRewardItem);
    if (uiRewardItemDialog) {
        uiRewardItemDialog->onHide.RemoveListener(*this, &UICharacterQuest::OnRewardItemDialogHide);
        uiRewardItemDialog->onHide.AddListener(*this, &UICharacterQuest::OnRewardItemDialogHide);
    }
}

void UICharacterQuest::OnDisable()
{
    SelectionEntryBase::OnDisable();
    if (uiRewardItemDialog)
        uiRewardItemDialog->onHide.RemoveListener(*this, &UICharacterQuest::OnRewardItemDialogHide);
    CacheRewardItemSelectionManager()->DeselectSelectedUI();
}

void UICharacterQuest::OnSelectRewardItem(const Engine::Ref<UICharacterItem>& entry)
{
    if (!entry)
        return;
    // The entry is already selected at this point, so an empty slot is turned down by deselecting
    // it, and the dialog is not opened for it.
    if (CharacterRelatesDataExtensions::IsEmptySlot(entry->CharacterItem())) {
        CacheRewardItemSelectionManager()->DeselectSelectedUI();
        return;
    }
    // The dialog is optional: without it the reward stays selected and no details are shown.
    if (!uiRewardItemDialog)
        return;
    // The dialog gets the shared manager before Setup and Show, so it already knows which
    // selection it belongs to when it is filled.
    uiRewardItemDialog->selectionManager = CacheRewardItemSelectionManager();
    uiRewardItemDialog->Setup(entry->Data(), CharacterDataHandle(GameInstance::PlayingCharacterEntity()),
                              entry->IndexOfData());
    uiRewardItemDialog->Show();
}

void UICharacterQuest::OnDeselectRewardItem(const Engine::Ref<UICharacterItem>&)
{
    if (!uiRewardItemDialog)
        return;
    // The dialog's hide is normally answered by deselecting. Here the deselection is already under
    // way, so the listener is taken off for the length of the call and put back for the next time
    // the dialog is closed.
    uiRewardItemDialog->onHide.RemoveListener(*this, &UICharacterQuest::OnRewardItemDialogHide);
    uiRewardItemDialog->Hide();
    uiRewardItemDialog->onHide.AddListener(*this, &UICharacterQuest::OnRewardItemDialogHide);
}

// Reached when the dialog is hidden by something other than OnDeselectRewardItem, for example by
// the player closing it. Deselecting keeps a reward from staying marked without its details open.
void UICharacterQuest::OnRewardItemDialogHide()
{
    CacheRewardItemSelectionManager()->DeselectSelectedUI();
}

void UICharacterQuest::OnDestroy()
{
    // The base cleans up first, while the references below are still set.
    SelectionEntryBase::OnDestroy();
    uiRewardItemDialog = nullptr;
    uiRewardItemPrefab = nullptr;
    uiRewardCurrencies = nullptr;
    uiQuestTaskPrefab = nullptr;
    toggleQuestTracking = nullptr;
}

}  // namespace Korvane
