/*
 * Turns changes of the playing character's quest list and inventory into short messages by
 * comparing them with comparingQuests, a copy of the progress last seen. Setup fills that copy and
 * then subscribes two handlers: one follows quest operations and keeps the copy in step with the
 * list, the other recounts collect tasks when items change. Both read the list as it stands after
 * the operation, send their text through Notify and then store the new progress. The copy is
 * addressed by list index, so its order has to equal the list's, and Matches guards the accesses
 * that depend on this.
 */
#include "client/ui/items/ui_quest_notification_manager.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_game_message_handler.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/time.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_quest.h"
#include "game/data/items/base_item.h"
#include "game/data/world/quest.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>

DESCRIBE_RECORD(Korvane::QuestTaskRecord, FIELDS(progress, isComplete));
DESCRIBE_RECORD(Korvane::QuestRecord, FIELDS(dataId, isComplete, tasks));
DESCRIBE(Korvane::UIQuestNotificationManager, Engine::Component,
         FIELDS(formatKeyQuestAccept, formatKeyQuestTaskUpdateKillMonster, formatKeyQuestTaskUpdateKillMonsterComplete,
                formatKeyQuestTaskUpdateCollectItem, formatKeyQuestTaskUpdateCollectItemComplete,
                formatKeyQuestTaskUpdateTalkToNpc, formatKeyQuestTaskUpdateTalkToNpcComplete, formatKeyQuestComplete,
                questAcceptMessagePrefab, questTaskUpdateMessagePrefab, questCompleteMessagePrefab, messageHandler,
                delayBeforeShowingMessages),
         METHODS(Setup, Desetup));

namespace Korvane {

namespace ui_quest_notification_manager_cpp {

// Gives an empty title when the record's data id resolves to no quest, so a notice can still be
// formatted.
std::string QuestTitle(const CharacterQuest& record)
{
    const Engine::Ref<Quest> quest = record.GetQuest();
    return quest ? quest->Title() : std::string();
}

}  // namespace ui_quest_notification_manager_cpp

// Notify measures its start-up delay from this moment, on the same unscaled clock, so changing the
// game's time scale does not stretch the delay.
void UIQuestNotificationManager::Awake()
{
    awakenTime = static_cast<float>(Engine::Time::UnscaledSeconds());
}

void UIQuestNotificationManager::OnEnable()
{
    Setup();
}

void UIQuestNotificationManager::OnDestroy()
{
    Desetup();
}

void UIQuestNotificationManager::Setup()
{
    // Every enabling comes here: what an earlier one subscribed goes first, or each change would be applied twice.
    Desetup();
    // The snapshot is taken before subscribing, so the first operation already has something to be
    // compared with. Without a playing character it is left empty and nothing is bound.
    MakeComparingQuests();
    _boundEntity = GameInstance::PlayingCharacterEntity();
    if (!_boundEntity)
        return;
    _boundEntity->onQuestsOperation.AddListener(*this, &UIQuestNotificationManager::OnQuestsOperation);
    _boundEntity->onNonEquipItemsOperation.AddListener(*this, &UIQuestNotificationManager::OnNonEquipItemsOperation);
}

void UIQuestNotificationManager::Desetup()
{
    // Listeners are removed from the entity they were added to, which need not be the current
    // playing character any more. Since the reference is cleared afterwards, a second call does
    // nothing, and Setup may call this before anything was bound.
    if (_boundEntity) {
        _boundEntity->onQuestsOperation.RemoveListeners(*this);
        _boundEntity->onNonEquipItemsOperation.RemoveListeners(*this);
    }
    _boundEntity = nullptr;
}

// Copies the record's completion flag and computes the progress of each task in the set chosen by
// randomTasksIndex. A quest that cannot be resolved gives a record without tasks, which is also
// the count Matches expects for it.
QuestRecord UIQuestNotificationManager::MakeRecord(const CharacterQuest& record) const
{
    QuestRecord made;
    made.dataId = record.dataId;
    made.isComplete = record.isComplete;
    const Engine::Ref<Quest> quest = record.GetQuest();
    if (!quest)
        return made;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const std::vector<QuestTask>& tasks = quest->GetTasks(record.randomTasksIndex);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        QuestTaskRecord task;
        // The return value is the progress; the completion flag comes back through the last
        // argument.
        task.progress = record.GetProgress(playing.Get(), static_cast<int>(i), task.isComplete);
        made.tasks.push_back(task);
    }
    return made;
}

void UIQuestNotificationManager::MakeComparingQuests()
{
    // Clearing comes before the character check, so records of an earlier character do not survive
    // when there is none now.
    comparingQuests.clear();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (!playing)
        return;
    for (int i = 0; i < playing->Quests().Count(); ++i)
        comparingQuests.push_back(MakeRecord(playing->Quests().Get(i)));
}

// Compares identity and task count only. Progress and completion are left out on purpose: a
// difference there is the very change to be announced, not a sign that the snapshot is out of
// step.
bool UIQuestNotificationManager::Matches(std::int32_t index, const CharacterQuest& record) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= comparingQuests.size())
        return false;
    const QuestRecord& kept = comparingQuests[static_cast<std::size_t>(index)];
    if (kept.dataId != record.dataId)
        return false;
    const Engine::Ref<Quest> quest = record.GetQuest();
    const std::size_t tasks = quest ? quest->GetTasks(record.randomTasksIndex).size() : 0;
    return kept.tasks.size() == tasks;
}

void UIQuestNotificationManager::Notify(const Engine::Ref<TextWrapper>& prefab, const std::string& text)
{
    // Messages inside the delay are dropped, not queued. With awakenTime 10.0 and a delay of 1.0,
    // a change at 10.4 is silent and one at 11.0 is shown. Callers store the new progress either
    // way, so a dropped notice does not turn up later.
    if (Engine::Time::UnscaledSeconds() - awakenTime < delayBeforeShowingMessages || !messageHandler)
        return;
    if (const Engine::Ref<TextWrapper> line = messageHandler->AddMessage(prefab))
        line->SetText(text);
}

void UIQuestNotificationManager::OnQuestsOperation(Engine::ListOperation operation, std::int32_t index)
{
    using ui_quest_notification_manager_cpp::QuestTitle;
    using Op = Engine::ListOperation;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (!playing)
        return;
    const int count = playing->Quests().Count();
    // Tells whether the index can be read from the list as it is now; accesses to the snapshot
    // need their own bound.
    const bool inList = index >= 0 && index < count;
    switch (operation) {
        case Op::AddInitial:
            // Initial entries enter the snapshot without a notice, as the character had them
            // already. An index equal to the snapshot's size is allowed and appends.
            if (inList && static_cast<std::size_t>(index) <= comparingQuests.size())
                comparingQuests.insert(comparingQuests.begin() + index, MakeRecord(playing->Quests().Get(index)));
            break;
        case Op::Add:
        case Op::Insert: {
            if (!inList || static_cast<std::size_t>(index) > comparingQuests.size())
                break;
            const CharacterQuest record = playing->Quests().Get(index);
            Notify(questAcceptMessagePrefab,
                   Engine::Strings::Format(formatKeyQuestAccept.ToFormat(), QuestTitle(record)));
            // Inserting at the same index shifts later records just as the list did: with A, B in
            // the snapshot and C inserted at 1, both become A, C, B.
            comparingQuests.insert(comparingQuests.begin() + index, MakeRecord(record));
            break;
        }
        case Op::Clear:
            comparingQuests.clear();
            break;
        case Op::RemoveAt:
            // The bound is the snapshot's size, not inList, because the snapshot still holds the
            // removed entry. Removing index 2 of three leaves a count of 2, so inList is false
            // although record 2 must still be erased here.
            if (index >= 0 && static_cast<std::size_t>(index) < comparingQuests.size())
                comparingQuests.erase(comparingQuests.begin() + index);
            break;
        case Op::RemoveFirst:
            if (!comparingQuests.empty())
                comparingQuests.erase(comparingQuests.begin());
            break;
        case Op::RemoveLast:
            if (!comparingQuests.empty())
                comparingQuests.pop_back();
            break;
        case Op::Set:
        case Op::Dirty: {
            if (!inList)
                break;
            const CharacterQuest record = playing->Quests().Get(index);
            // A different quest in this slot, or another number of tasks, cannot be compared task
            // by task. Nothing is announced, and the check after the switch rebuilds the snapshot.
            if (!Matches(index, record))
                break;
            QuestRecord& kept = comparingQuests[static_cast<std::size_t>(index)];
            // The completion flag is compared first. Going from open to complete announces
            // completion, going back announces the quest as accepted again, and only a quest open
            // on both sides has its tasks compared. One complete on both sides needs nothing.
            if (!kept.isComplete && record.isComplete) {
                Notify(questCompleteMessagePrefab,
                       Engine::Strings::Format(formatKeyQuestComplete.ToFormat(), QuestTitle(record)));
                // The whole record is replaced, so the task progress is renewed along with the
                // flag.
                kept = MakeRecord(record);
            } else if (kept.isComplete && !record.isComplete) {
                Notify(questAcceptMessagePrefab,
                       Engine::Strings::Format(formatKeyQuestAccept.ToFormat(), QuestTitle(record)));
                kept = MakeRecord(record);
            } else if (!kept.isComplete && !record.isComplete) {
                const std::vector<QuestTask>& tasks = record.GetQuest()->GetTasks(record.randomTasksIndex);
                for (std::size_t i = 0; i < tasks.size(); ++i) {
                    std::string title;
                    std::int32_t target = 0;
                    bool isComplete = false;
                    const std::int32_t progress =
                        record.GetProgress(playing.Get(), static_cast<int>(i), title, target, isComplete);
                    // The index stays in range because Matches has required as many kept tasks as
                    // the quest has.
                    QuestTaskRecord& task = kept.tasks[i];
                    if (task.progress != progress || task.isComplete != isComplete) {
                        // Only kill and talk tasks are announced here; the texts for collect tasks
                        // belong to OnNonEquipItemsOperation. For a kill task with target 5, a
                        // step from 3 to 4 uses the ongoing text and a step from 4 to 5 the
                        // complete one.
                        if (tasks[i].taskType == QuestTaskType::KillMonster)
                            Notify(questTaskUpdateMessagePrefab,
                                   Engine::Strings::Format(
                                       (progress < target ? formatKeyQuestTaskUpdateKillMonster
                                                          : formatKeyQuestTaskUpdateKillMonsterComplete)
                                           .ToFormat(),
                                       title, FormattedLabel::N0(progress), FormattedLabel::N0(target)));
                        else if (tasks[i].taskType == QuestTaskType::TalkToNpc)
                            Notify(questTaskUpdateMessagePrefab,
                                   Engine::Strings::Format((isComplete ? formatKeyQuestTaskUpdateTalkToNpcComplete
                                                                       : formatKeyQuestTaskUpdateTalkToNpc)
                                                               .ToFormat(),
                                                           title));
                    }
                    // Stored whether or not a notice was sent, so the next operation is measured
                    // against the latest state and does not repeat this one.
                    task.progress = progress;
                    task.isComplete = isComplete;
                }
            }
            break;
        }
    }
    // The list and the snapshot must agree record by record, or later indexes reach the wrong record.
    bool agrees = static_cast<int>(comparingQuests.size()) == count;
    for (int i = 0; agrees && i < count; ++i)
        agrees = Matches(i, playing->Quests().Get(i));
    if (!agrees)
        MakeComparingQuests();
}

void UIQuestNotificationManager::OnNonEquipItemsOperation(Engine::ListOperation operation, std::int32_t)
{
    using Op = Engine::ListOperation;
    // Items that arrive with the initial fill are not news to the player.
    if (operation == Op::AddInitial)
        return;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (!playing)
        return;
    const bool changed =
        operation == Op::Add || operation == Op::Insert || operation == Op::Set || operation == Op::Dirty;
    // The smaller count bounds the loop, since the list and the snapshot may differ in length
    // until the next quest operation brings them together.
    const int count = std::min<int>(playing->Quests().Count(), static_cast<int>(comparingQuests.size()));
    // The operation's index is not used: which tasks an item counts for is not known from it, so
    // collect tasks of the open quests are recounted. Tasks the item does not touch yield the same
    // progress and stay silent.
    for (int q = 0; q < count; ++q) {
        const CharacterQuest record = playing->Quests().Get(q);
        QuestRecord& kept = comparingQuests[static_cast<std::size_t>(q)];
        const Engine::Ref<Quest> quest = record.GetQuest();
        if (record.isComplete || !quest || !Matches(q, record))
            continue;
        const std::vector<QuestTask>& tasks = quest->GetTasks(record.randomTasksIndex);
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            if (tasks[i].taskType != QuestTaskType::CollectItem || !tasks[i].itemAmount.item)
                continue;
            std::string title;
            std::int32_t target = 0;
            bool isComplete = false;
            const std::int32_t progress =
                record.GetProgress(playing.Get(), static_cast<int>(i), title, target, isComplete);
            QuestTaskRecord& task = kept.tasks[i];
            if (!changed) {
                // A stack taken away says nothing; the first collect task keeps up silently.
                task.progress = progress;
                task.isComplete = progress >= target;
                break;
            }
            // With target 5, going from 2 to 3 sends the ongoing text, and reaching 5 sends the
            // complete one.
            if (task.progress != progress || task.isComplete != isComplete)
                Notify(questTaskUpdateMessagePrefab,
                       Engine::Strings::Format((progress < target ? formatKeyQuestTaskUpdateCollectItem
                                                                  : formatKeyQuestTaskUpdateCollectItemComplete)
                                                   .ToFormat(),
                                               title, FormattedLabel::N0(progress), FormattedLabel::N0(target)));
            task.progress = progress;
            task.isComplete = isComplete;
        }
    }
}

}  // namespace Korvane
