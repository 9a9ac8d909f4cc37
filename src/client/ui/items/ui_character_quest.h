/*
 * Declares two views of quest data: one line for a single task and one view for a whole quest.
 * Both derive from a base that holds the record, and their accessors read it through Data(), so
 * neither class keeps a second copy of the task or quest. The owner of a quest view passes the
 * record, a character handle and an index through the base's Setup and then shows it; the quest
 * panel does this for its entries and for its detail view. The public fields are the wiring to
 * text, containers and state objects, while the private handles belong to the lists that the view
 * fills.
 */
#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/data/world/quest.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Toggle;
class Transform;
}  // namespace Engine

namespace Korvane {

// These types appear below only inside Ref handles, so their names are enough here; a source file
// that uses their members has to include the full definitions.
class TextWrapper;
class UICharacterItem;
class UICharacterItemSelectionManager;
class UICurrencyAmounts;
class UIList;

// A selection entry holds a single data value, so the task and the progress reached on it travel
// together in this pair.
struct UIQuestTaskData {
    QuestTask questTask;
    // Zero by default, so a value built from the task alone reads as not started.
    std::int32_t progress = 0;
};

/// One task of a quest as a line: kill, collect or talk with its progress, or a custom task's own description.
class UIQuestTask : public UISelectionEntry<UIQuestTaskData> {
public:
    // Each counted kind of task has two formats, one for an open task and one for a complete one.
    // A new kind needs both, or one of its states has no wording.
    UILocaleKeySetting formatKeyTaskKillMonster{UIFormatKeys::UI_FORMAT_QUEST_TASK_KILL_MONSTER};
    UILocaleKeySetting formatKeyTaskKillMonsterComplete{UIFormatKeys::UI_FORMAT_QUEST_TASK_KILL_MONSTER_COMPLETE};
    UILocaleKeySetting formatKeyTaskCollectItem{UIFormatKeys::UI_FORMAT_QUEST_TASK_COLLECT_ITEM};
    UILocaleKeySetting formatKeyTaskCollectItemComplete{UIFormatKeys::UI_FORMAT_QUEST_TASK_COLLECT_ITEM_COMPLETE};
    UILocaleKeySetting formatKeyTaskTalkToNpc{UIFormatKeys::UI_FORMAT_QUEST_TASK_TALK_TO_NPC};
    UILocaleKeySetting formatKeyTaskTalkToNpcComplete{UIFormatKeys::UI_FORMAT_QUEST_TASK_TALK_TO_NPC_COMPLETE};
    Engine::Ref<TextWrapper> uiTextTaskDescription;

    // The reference points into the data held by the entry. Copy the task if it has to outlive the
    // entry or the next data given to it.
    const QuestTask& GetQuestTask() const { return Data().questTask; }
    std::int32_t Progress() const { return Data().progress; }
    // Completion, title and both counts come in as arguments, so the caller has to pass values
    // that belong to the same task.
    void UpdateCustomDescription(bool isComplete, const std::string& objectTitle, std::int32_t progress,
                                 std::int32_t target);

protected:
    void UpdateData() override;
};

/// One quest of a character: its state in the title, description, rewards, task lines and tracking switch. Used
/// as a list entry, as the list's detail view and as the NPC dialog's quest view.
class UICharacterQuest : public UIDataForCharacter<CharacterQuest> {
public:
    // Three title formats stand beside three lists of status objects below; a new quest state
    // would need one of each.
    UILocaleKeySetting formatKeyTitleOnGoing{UIFormatKeys::UI_FORMAT_QUEST_TITLE_ON_GOING};
    UILocaleKeySetting formatKeyTitleTasksComplete{UIFormatKeys::UI_FORMAT_QUEST_TITLE_TASKS_COMPLETE};
    UILocaleKeySetting formatKeyTitleComplete{UIFormatKeys::UI_FORMAT_QUEST_TITLE_COMPLETE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardExp{UIFormatKeys::UI_FORMAT_REWARD_EXP};
    UILocaleKeySetting formatKeyRewardSoftCurrency{UIFormatKeys::UI_FORMAT_REWARD_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyRewardStatPoints{UIFormatKeys::UI_FORMAT_REWARD_STAT_POINTS};
    UILocaleKeySetting formatKeyRewardSkillPoints{UIFormatKeys::UI_FORMAT_REWARD_SKILL_POINTS};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextRewardExp;
    Engine::Ref<TextWrapper> uiTextRewardSoftCurrency;
    Engine::Ref<TextWrapper> uiTextRewardStatPoints;
    Engine::Ref<TextWrapper> uiTextRewardSkillPoints;
    Engine::Ref<UICharacterItem> uiRewardItemDialog;
    // The one item template declared for the reward, selectable and random lists, which differ in
    // their root and container.
    Engine::Ref<UICharacterItem> uiRewardItemPrefab;
    // This flag and the other show flags below start false, so a reward or task section has to be
    // switched on where the view is set up.
    bool showRewardItemList = false;
    Engine::Ref<Engine::SceneObject> uiRewardItemRoot;
    Engine::Ref<Engine::Transform> uiRewardItemContainer;
    bool showSelectableRewardItemList = false;
    Engine::Ref<Engine::SceneObject> uiSelectableRewardItemRoot;
    Engine::Ref<Engine::Transform> uiSelectableRewardItemContainer;
    bool showRandomRewardItemList = false;
    Engine::Ref<Engine::SceneObject> uiRandomRewardItemRoot;
    Engine::Ref<Engine::Transform> uiRandomRewardItemContainer;
    bool showRewardCurrencies = false;
    Engine::Ref<UICurrencyAmounts> uiRewardCurrencies;
    bool showQuestTaskList = false;
    Engine::Ref<Engine::SceneObject> uiQuestTaskRoot;
    Engine::Ref<UIQuestTask> uiQuestTaskPrefab;
    Engine::Ref<Engine::Transform> uiQuestTaskContainer;
    Engine::Ref<Engine::Toggle> toggleQuestTracking;
    // Lists rather than single references, so one state can drive several objects at once.
    std::vector<Engine::Ref<Engine::SceneObject>> questOnGoingStatusObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> questTasksCompleteStatusObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> questCompleteStatusObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> questIsTrackingObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> questIsNotTrackingObjects;
    // The older single-object forms; moved into the lists on waking.
    Engine::Ref<Engine::SceneObject> questOnGoingStatusObject;
    Engine::Ref<Engine::SceneObject> questTasksCompleteStatusObject;
    Engine::Ref<Engine::SceneObject> questCompleteStatusObject;
    Engine::Ref<Engine::SceneObject> questIsTrackingObject;
    Engine::Ref<Engine::SceneObject> questIsNotTrackingObject;

    const CharacterQuest& GetCharacterQuest() const { return Data(); }
    // Can be null: the panel's filter tests this same lookup before it uses a quest, and other
    // callers have to do likewise. The return type is qualified because the method's name hides
    // the class name in this scope.
    Engine::Ref<Korvane::Quest> Quest() const { return Data().GetQuest(); }
    void OnToggleTracking(bool isOn);
    virtual void OnRewardItemDialogHide();
    virtual void OnSelectRewardItem(const Engine::Ref<UICharacterItem>& entry);
    virtual void OnDeselectRewardItem(const Engine::Ref<UICharacterItem>& entry);

    Engine::Ref<UIList> CacheRewardItemList();
    Engine::Ref<UIList> CacheSelectableRewardItemList();
    Engine::Ref<UIList> CacheRandomRewardItemList();
    Engine::Ref<UIList> CacheQuestTaskList();
    Engine::Ref<UICharacterItemSelectionManager> CacheRewardItemSelectionManager();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI() override;
    // Protected, so outside code refreshes the view by handing it data through Setup instead of
    // calling this directly.
    void UpdateData() override;
    void OnDestroy() override;

private:
    // Takes the handle by non-const reference, so the list it makes can be stored in whichever
    // member the caller passes.
    Engine::Ref<UIList> MakeList(Engine::Ref<UIList>& list, const Engine::Ref<Engine::SceneObject>& prefab,
                                 const Engine::Ref<Engine::Transform>& container);
    // The list is a parameter, so the same routine can serve each of the three kinds of reward
    // items.
    void ShowRewardItems(const Engine::Ref<UIList>& list, const std::vector<CharacterItem>& items);

    // The handles start empty, so use the Cache methods to reach a list and not these members.
    Engine::Ref<UIList> _rewardItemList, _selectableRewardItemList, _randomRewardItemList, _questTaskList;
    Engine::Ref<UICharacterItemSelectionManager> _rewardItemSelectionManager;
};

}  // namespace Korvane
