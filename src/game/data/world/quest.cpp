/*
 * Decides who may take a quest, which task set applies and whether an NPC has a talk task for a
 * character, and prepares the authored quest data for use. Everything about progress is read from
 * the character's quest records, found by data id; the quest object holds only authored data and
 * two caches built from it on first use. Validate should run before the tasks are read, because it
 * moves the old single task list into the sets that the other methods walk. Repeat rules compare
 * local calendar days, so the result depends on the time zone of the machine.
 */
#include "game/data/world/quest.h"

#include "engine/base/date_time.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "game/character/player_character_data.h"
#include "game/data/currency.h"
#include "game/data/faction.h"
#include "game/data/items/base_item.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"

#include <ctime>

namespace Korvane {

namespace QuestDetail {

/// Days since 1970-01-01 of the local calendar date of a Unix time.
std::int64_t LocalDayNumber(std::int64_t unixSeconds)
{
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&time, &local);
    // The offset is the one in force at that moment, daylight saving included, so two times in one
    // year may be shifted differently.
    const std::int64_t offset = static_cast<std::int64_t>(local.tm_gmtoff);
    const std::int64_t localSeconds = unixSeconds + offset;
    // Integer division rounds toward zero, so negative values are rounded down by hand: -1 gives
    // -((1 + 86399) / 86400) = -1, the day before day 0, where plain division would give 0.
    return localSeconds >= 0 ? localSeconds / 86400 : -((-localSeconds + 86399) / 86400);
}

/// The day number of the Sunday that starts the week of a day (1970-01-01 was a Thursday).
std::int64_t StartOfWeekDay(std::int64_t dayNumber)
{
    // Adding 4 makes Sunday 0 and Saturday 6. The second modulo keeps days before 1970 in range:
    // day -5 gives -1, then 6, so its week starts on day -11.
    const std::int64_t dayOfWeek = ((dayNumber + 4) % 7 + 7) % 7;
    return dayNumber - dayOfWeek;
}

// Linear search that returns the first record with the id, or -1; callers must test for -1 before
// they pass the index to Get.
int IndexOfQuest(const IPlayerCharacterData& character, std::int32_t questDataId)
{
    const IRecordList<CharacterQuest>& quests = character.Quests();
    for (int i = 0; i < quests.Count(); ++i) {
        if (quests.Get(i).dataId == questDataId)
            return i;
    }
    return -1;
}

// Raises every amount below 1 to 1. `changed` is only ever set to true, so one flag can be passed
// through several calls and collects their results.
template <class T>
void RepairAmounts(std::vector<T>& entries, std::string_view what, bool& changed)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].amount < 1) {
            // Logged before the assignment so that the message shows the old amount.
            Engine::Log::Warning("Quest", "[Quest] {} [{}], amount is {} will be changed to 1 (Minimum Value)", what, i,
                                 entries[i].amount);
            entries[i].amount = 1;
            changed = true;
        }
    }
}

}  // namespace QuestDetail

// Gives GetTasks something that outlives the call to refer to when a quest has no task sets.
const std::vector<QuestTask> Quest::EmptyTasks;

// Picks the text without looking at useCustomDescription; that flag is left to the caller.
std::string QuestTask::CustomDescription() const
{
    return Language::GetText(languageSpecificDescriptions, defaultDescription);
}

std::string QuestTask::CustomCompletedDescription() const
{
    return Language::GetText(languageSpecificCompletedDescriptions, defaultCompletedDescription);
}

std::string QuestTask::NpcEntityTitle() const
{
    return Language::GetText(npcEntityTitles, npcEntityTitle);
}

Quest::Quest() = default;
Quest::~Quest() = default;

const std::vector<QuestTask>& Quest::GetTasks(std::int32_t randomTasksIndex) const
{
    if (randomTasks.empty())
        return EmptyTasks;
    // With three sets, -1 and 3 both select set 0, which exists because the empty case has already
    // returned.
    if (randomTasksIndex < 0 || randomTasksIndex >= static_cast<std::int32_t>(randomTasks.size()))
        randomTasksIndex = 0;
    return randomTasks[static_cast<std::size_t>(randomTasksIndex)].tasks;
}

// Reads only `randomTasks`, so a first call before Validate has moved an old task list would cache
// a set without its monsters. Later edits to the tasks are not picked up either.
const std::set<std::int32_t>& Quest::CacheKillMonsterIds()
{
    if (!_cacheKillMonsterIds) {
        _cacheKillMonsterIds.emplace();
        for (const QuestTasks& set : randomTasks) {
            for (const QuestTask& task : set.tasks) {
                if (task.taskType == QuestTaskType::KillMonster && task.monsterCharacterAmount.monster &&
                    task.monsterCharacterAmount.amount > 0)
                    _cacheKillMonsterIds->insert(task.monsterCharacterAmount.monster->DataId());
            }
        }
    }
    return *_cacheKillMonsterIds;
}

const CurrencyMap& Quest::CacheRewardCurrencies()
{
    if (!_cacheRewardCurrencies) {
        _cacheRewardCurrencies.emplace();
        GameDataHelpers::CombineCurrencies(rewardCurrencies, *_cacheRewardCurrencies, 1);
    }
    return *_cacheRewardCurrencies;
}

bool Quest::CanReceiveQuest(const IPlayerCharacterData& character) const
{
    return CanReceiveQuest(character, Engine::DateTime::UtcNow().UnixSeconds());
}

// Taking the time as an argument lets the repeat rules be evaluated for any moment; the overload
// above passes the current time.
bool Quest::CanReceiveQuest(const IPlayerCharacterData& character, std::int64_t nowUnixSeconds) const
{
    const int index = QuestDetail::IndexOfQuest(character, DataId());
    if (index >= 0) {
        const CharacterQuest record = character.Quests().Get(index);
        if (record.isComplete) {
            const std::int64_t completeDay = QuestDetail::LocalDayNumber(record.completeTime);
            const std::int64_t today = QuestDetail::LocalDayNumber(nowUnixSeconds);
            switch (repeatType) {
                case QuestRepeatType::AnyTime:
                    break;
                case QuestRepeatType::Daily:
                    // Counts calendar days, not 24 hours: completed at 23:59, the quest is open
                    // again at 00:01. A clock set back gives a negative difference and also
                    // refuses.
                    if (today - completeDay <= 0)
                        return false;
                    break;
                case QuestRepeatType::Weekly:
                    // Completed on Saturday, day 2 (week start -4), it opens on Sunday, day 3
                    // (week start 3), since 3 - (-4) = 7. Both values are Sundays, so the
                    // difference is a multiple of 7.
                    if (QuestDetail::StartOfWeekDay(today) - QuestDetail::StartOfWeekDay(completeDay) <= 0)
                        return false;
                    break;
                // None ends up here: once completed, the quest cannot be received again.
                default:
                    return false;
            }
        }
    }
    if (character.Level() < requirement.level)
        return false;
    if (requirement.character && character.DataId() != requirement.character->DataId())
        return false;
    if (requirement.faction && character.FactionId() != requirement.faction->DataId())
        return false;
    // Each listed quest needs a record that is complete; having merely started it is not enough.
    // Empty entries are skipped.
    for (const Engine::Ref<Quest>& completed : requirement.completedQuests) {
        if (!completed)
            continue;
        const int completedIndex = QuestDetail::IndexOfQuest(character, completed->DataId());
        if (completedIndex < 0 || !character.Quests().Get(completedIndex).isComplete)
            return false;
    }
    return true;
}

bool Quest::HaveToTalkToNpc(const IPlayerCharacterData& character, std::int32_t npcEntityId,
                            std::int32_t randomTasksIndex, std::int32_t& taskIndex, Engine::Ref<BaseNpcDialog>& dialog,
                            bool& completeAfterTalked) const
{
    // The outputs are reset first, so every false return leaves -1, no dialog and false.
    taskIndex = -1;
    dialog = {};
    completeAfterTalked = false;
    const std::vector<QuestTask>& list = GetTasks(randomTasksIndex);
    if (list.empty())
        return false;
    const int index = QuestDetail::IndexOfQuest(character, DataId());
    // The index test must come first, as it keeps -1 from reaching Get.
    if (index < 0 || character.Quests().Get(index).isComplete)
        return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QuestTask& task = list[i];
        if (task.taskType == QuestTaskType::TalkToNpc && task.npcEntityId == npcEntityId) {
            taskIndex = static_cast<std::int32_t>(i);
            dialog = task.talkToNpcDialog;
            completeAfterTalked = task.completeAfterTalked;
            return true;
        }
    }
    return false;
}

bool Quest::Validate()
{
    bool changed = false;
    QuestDetail::RepairAmounts(rewardCurrencies, "Reward Currencies", changed);
    QuestDetail::RepairAmounts(rewardItems, "Reward Items", changed);
    QuestDetail::RepairAmounts(selectableRewardItems, "Selectable Reward Items", changed);
    // These entries carry `maxAmount` instead of `amount`, so RepairAmounts cannot handle them.
    for (std::size_t i = 0; i < randomRewardItems.size(); ++i) {
        if (randomRewardItems[i].maxAmount < 1) {
            Engine::Log::Warning("Quest",
                                 "[Quest] Random Reward Items [{}], max amount is {} will be changed to 1 (Minimum "
                                 "Value)",
                                 i, randomRewardItems[i].maxAmount);
            randomRewardItems[i].maxAmount = 1;
            changed = true;
        }
    }
    // Moves the old list only when no sets exist; if both are filled, the sets win and `tasks`
    // stays untouched.
    if (!tasks.empty() && randomTasks.empty()) {
        randomTasks.push_back(QuestTasks{std::move(tasks)});
        tasks.clear();
        return true;
    }
    return changed || BaseGameData::Validate();
}

void Quest::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    for (const QuestTasks& set : randomTasks) {
        for (const QuestTask& task : set.tasks) {
            // The Add functions are given ranges, so a single reference is wrapped in a
            // one-element array. This is done for all task types, not just the one the field
            // belongs to.
            const Engine::Ref<BaseCharacter> monster[] = {task.monsterCharacterAmount.monster};
            GameInstance::AddCharacters(monster);
            const Engine::Ref<BaseItem> item[] = {task.itemAmount.item};
            GameInstance::AddItems(item);
            const Engine::Ref<BaseNpcDialog> dialog[] = {task.talkToNpcDialog};
            GameInstance::AddNpcDialogs(dialog);
        }
    }
    GameInstance::AddQuests(abandonQuests);
    const Engine::Ref<BaseCharacter> changeClass[] = {changeCharacterClass};
    GameInstance::AddCharacters(changeClass);
    const Engine::Ref<Faction> changeFaction[] = {changeCharacterFaction};
    GameInstance::AddFactions(changeFaction);
    GameInstance::AddCurrencies(rewardCurrencies);
    GameInstance::AddItems(rewardItems);
    GameInstance::AddItems(selectableRewardItems);
    GameInstance::AddItems(randomRewardItems);
    GameInstance::AddQuests(requirement.completedQuests);
}

DESCRIBE_ENUM(QuestTaskType, KillMonster, CollectItem, TalkToNpc, Custom);
DESCRIBE_ENUM(QuestRepeatType, None, AnyTime, Daily, Weekly);
DESCRIBE(BaseCustomQuestTask, Engine::DataAsset);
DESCRIBE_RECORD(QuestTask, FIELDS(taskType, monsterCharacterAmount, itemAmount, doNotDecreaseItemsOnQuestComplete,
                                  npcEntityId, npcEntityTitle, npcEntityTitles, talkToNpcDialog, completeAfterTalked,
                                  customQuestTask, useCustomDescription, defaultDescription,
                                  languageSpecificDescriptions, useCustomCompletedDescription,
                                  defaultCompletedDescription, languageSpecificCompletedDescriptions));
DESCRIBE_RECORD(QuestTasks, FIELDS(tasks));
DESCRIBE_RECORD(QuestRequirement, FIELDS(character, faction, level, completedQuests));
// The two private caches are left out, as they can be rebuilt from `randomTasks` and
// `rewardCurrencies`.
DESCRIBE(Quest, BaseGameData,
         FIELDS(requirement, tasks, randomTasks, abandonQuests, resetAttributes, resetSkills, changeCharacterClass,
                changeCharacterFaction, rewardExp, rewardSoftCurrency, rewardStatPoints, rewardSkillPoints,
                rewardCurrencies, rewardItems, selectableRewardItems, randomRewardItems, repeatType, canAbandon,
                nextAssignQuests, autoTrackQuest));

}  // namespace Korvane
