/*
 * Runs a character's quest list through accepting, abandoning, tracking, counting kills and
 * completing. Progress lives in the CharacterQuest entries of the list, while the quest
 * definitions are looked up by data id in the GameInstance registry. Changes to an entry are made
 * on a copy and reach the list only through Set. Completion checks everything first, then takes
 * task items, gives rewards, marks the entry complete and accepts follow-up quests, which may in
 * turn abandon others.
 */
#include "game/entities/player/base_player_character_entity.h"

#include "game/character/character_data_queries.h"
#include "game/character/player_character_operations.h"
#include "game/core/generic_utils.h"
#include "game/core/weighted_randomizer.h"
#include "game/data/faction.h"
#include "game/data/items/base_item.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/player_character.h"
#include "game/data/world/quest.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/reward.h"

#include "engine/base/time.h"

namespace Korvane {

namespace BasePlayerCharacterEntityQuests {

// An unknown id gives an empty reference, which the callers take as a reason to do nothing.
Engine::Ref<Quest> FindQuest(int32_t questDataId)
{
    const auto& registry = GameInstance::Quests();
    auto it = registry.find(questDataId);
    return it != registry.end() ? it->second : Engine::Ref<Quest>();
}

// Gives the position of the first entry with this id, or -1. A position goes stale once an entry
// is removed, so look it up again after anything that may abandon a quest.
int32_t IndexOfQuest(const IRecordList<CharacterQuest>& quests, int32_t questDataId)
{
    for (int i = 0; i < quests.Count(); ++i) {
        if (quests.Get(i).dataId == questDataId)
            return i;
    }
    return -1;
}

bool Contains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Kill progress comes from the entry's counters, while collect progress is counted from the
// non-equipped items held at the time of asking, so it can fall again. A task that lacks its
// monster, item or custom object counts as done and cannot hold up the quest. For example, with an
// amount of 5, 4 kills give false and 5 give true.
bool IsTaskDone(const BasePlayerCharacterEntity& character, const Quest& quest, const CharacterQuest& entry,
                const QuestTask& task, int32_t taskIndex)
{
    switch (task.taskType) {
        case QuestTaskType::KillMonster:
            return !task.monsterCharacterAmount.monster ||
                   entry.CountKillMonster(task.monsterCharacterAmount.monster->DataId()) >=
                       task.monsterCharacterAmount.amount;
        case QuestTaskType::CollectItem:
            return !task.itemAmount.item || CharacterDataExtensions::CountNonEquipItems(
                                                &character, task.itemAmount.item->DataId()) >= task.itemAmount.amount;
        case QuestTaskType::TalkToNpc:
            // Talk tasks are recorded by their position in the task set, so the index must come
            // from the set that entry.randomTasksIndex selects.
            return Contains(entry.completedTasks, taskIndex);
        case QuestTaskType::Custom: {
            if (!task.customQuestTask)
                return true;
            std::string targetTitle;
            int32_t targetProgress = 0;
            bool isComplete = false;
            task.customQuestTask->GetTaskProgress(character, quest, taskIndex, targetTitle, targetProgress, isComplete);
            return isComplete;
        }
    }
    // A task type without a case above is never done and keeps its quest from completing.
    return false;
}

// An empty task set passes, so such a quest can be completed as soon as it is listed.
bool IsAllTasksDone(const BasePlayerCharacterEntity& character, const Quest& quest, const CharacterQuest& entry)
{
    const std::vector<QuestTask>& tasks = quest.GetTasks(entry.randomTasksIndex);
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!IsTaskDone(character, quest, entry, tasks[i], static_cast<int32_t>(i)))
            return false;
    }
    return true;
}

/// One kill of that monster kind when a kill task of the entry's task set names it.
bool AddKillMonster(const Quest& quest, CharacterQuest& entry, int32_t monsterDataId)
{
    for (const QuestTask& task : quest.GetTasks(entry.randomTasksIndex)) {
        if (task.taskType != QuestTaskType::KillMonster || !task.monsterCharacterAmount.monster ||
            task.monsterCharacterAmount.monster->DataId() != monsterDataId)
            continue;
        // Kills are counted per monster id, not per task. Returning after the first match keeps
        // one kill from counting twice when two tasks name the same monster.
        entry.killedMonsters[monsterDataId] += 1;
        return true;
    }
    return false;
}

CharacterQuest CreateEntry(const Quest& quest)
{
    const int32_t sets = static_cast<int32_t>(quest.randomTasks.size());
    const int32_t index = sets > 1 ? GenericUtils::RandomInt(0, sets) : 0;
    // The index is stored in one byte, so it is clamped before the cast: 300 becomes 255, where
    // the bare cast would wrap it to 44.
    return CharacterQuest::Create(quest.DataId(), static_cast<uint8_t>(std::clamp(index, 0, 255)));
}

}  // namespace BasePlayerCharacterEntityQuests

void BasePlayerCharacterEntity::AcceptQuest(int32_t questDataId)
{
    using namespace BasePlayerCharacterEntityQuests;
    Engine::Ref<Quest> quest = FindQuest(questDataId);
    if (!quest)
        return;
    // Abandoning comes before the index lookup below, because RemoveAt shifts the positions of
    // later entries.
    for (const Engine::Ref<Quest>& abandonQuest : quest->abandonQuests) {
        if (abandonQuest)
            AbandonQuest(abandonQuest->DataId());
    }
    const CharacterQuest entry = CreateEntry(*quest);
    const int32_t index = IndexOfQuest(quests, questDataId);
    // A quest already in the list has its entry replaced by the new one, which keeps one entry per
    // quest but drops the progress stored in the old one.
    if (index < 0)
        quests.Add(entry);
    else
        quests.Set(index, entry);
    // This must follow the add or set above, since ChangeQuestTracking ignores a quest that is not
    // in the list.
    if (quest->autoTrackQuest)
        ChangeQuestTracking(questDataId, true);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogQuestAccept(*this, quest.Get());
}

void BasePlayerCharacterEntity::AbandonQuest(int32_t questDataId)
{
    using namespace BasePlayerCharacterEntityQuests;
    Engine::Ref<Quest> quest = FindQuest(questDataId);
    if (!quest)
        return;
    const int32_t index = IndexOfQuest(quests, questDataId);
    // Completed entries stay in the list, so a finished quest is still found by later lookups.
    if (index < 0 || quests.Get(index).isComplete)
        return;
    quests.RemoveAt(index);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogQuestAbandon(*this, quest.Get());
}

// Every refusal returns false before items are taken or rewards given, so a failed call leaves
// inventory and quest entry as they were. New checks belong above the first DecreaseItems call.
bool BasePlayerCharacterEntity::CompleteQuest(int32_t questDataId, uint8_t selectedRewardIndex)
{
    using namespace BasePlayerCharacterEntityQuests;
    Engine::Ref<Quest> quest = FindQuest(questDataId);
    if (!quest)
        return false;
    int32_t index = IndexOfQuest(quests, questDataId);
    if (index < 0)
        return false;
    CharacterQuest entry = quests.Get(index);
    if (entry.isComplete || !IsAllTasksDone(*this, *quest, entry))
        return false;

    Reward reward;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->GameplayRule())
        reward = instance->GameplayRule()->MakeQuestReward(*quest);

    std::vector<ItemAmount> rewardItems;
    if (!quest->selectableRewardItems.empty()) {
        // The selected index matters only when the quest offers a choice. With three selectable
        // items, 0 to 2 are accepted and 3 is refused with a message.
        if (selectedRewardIndex >= quest->selectableRewardItems.size()) {
            SendGameMessageToPlayer(*this, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
            return false;
        }
        rewardItems.push_back(quest->selectableRewardItems[selectedRewardIndex]);
    }
    if (!quest->randomRewardItems.empty()) {
        // Weights are keyed by position in randomRewardItems, so the drawn key leads straight back
        // to its entry. Entries without an item, a positive weight or a positive maximum amount
        // stay out of the draw.
        WeightedRandomizer<size_t>::Map weights;
        for (size_t i = 0; i < quest->randomRewardItems.size(); ++i) {
            const ItemRandomByWeight& entryByWeight = quest->randomRewardItems[i];
            if (entryByWeight.maxAmount > 0 && entryByWeight.item && entryByWeight.randomWeight > 0)
                weights[i] = entryByWeight.randomWeight;
        }
        if (!weights.empty()) {
            const size_t drawn =
                WeightedRandomizer<size_t>::From(weights).TakeOne(GenericUtils::RandomInt(0, INT32_MAX));
            const ItemRandomByWeight& chosen = quest->randomRewardItems[drawn];
            rewardItems.push_back(ItemAmount{chosen.item, 1, chosen.GetRandomedAmount()});
        }
    }
    // The fixed rewards join the chosen and drawn ones before the capacity check, so the check
    // covers everything that will be handed out.
    rewardItems.insert(rewardItems.end(), quest->rewardItems.begin(), quest->rewardItems.end());
    if (!rewardItems.empty() && CharacterDataExtensions::IncreasingItemsWillOverwhelming(*this, rewardItems)) {
        SendGameMessageToPlayer(*this, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        return false;
    }

    // Only collect tasks cost items, and the same task set that was checked for completion is used
    // here.
    for (const QuestTask& task : quest->GetTasks(entry.randomTasksIndex)) {
        if (task.taskType == QuestTaskType::CollectItem && !task.doNotDecreaseItemsOnQuestComplete &&
            task.itemAmount.item)
            CharacterDataExtensions::DecreaseItems(*this, task.itemAmount.item->DataId(), task.itemAmount.amount);
    }
    for (const ItemAmount& rewardItem : rewardItems) {
        if (!rewardItem.item || rewardItem.amount < 1)
            continue;
        CharacterDataExtensions::IncreaseItems(
            *this, CharacterItem::Create(*rewardItem.item, 1, rewardItem.amount),
            [this](const CharacterItem& added) { OnRewardItem(RewardGivenType::Quest, added); });
    }
    CharacterDataExtensions::FillEmptySlots(*this);
    if (quest->resetAttributes)
        PlayerCharacterDataExtensions::ResetAttributes(*this, -1);
    if (quest->resetSkills)
        PlayerCharacterDataExtensions::ResetSkills(*this, -1);
    if (quest->changeCharacterClass)
        SetDataId(quest->changeCharacterClass->DataId());
    if (quest->changeCharacterFaction)
        SetFactionId(quest->changeCharacterFaction->DataId());
    RewardExp(reward.exp, 1, RewardGivenType::Quest, 1, 1);
    RewardSoftCurrency(reward.softCurrency, 1, RewardGivenType::Quest, 1, 1);
    RewardCurrencies(reward.currencies, 1, RewardGivenType::Quest, 1, 1);
    SetStatPoint(StatPoint() + static_cast<float>(quest->rewardStatPoints));
    SetSkillPoint(SkillPoint() + static_cast<float>(quest->rewardSkillPoints));

    // Complete before the next quests are given: one of them may abandon this quest, and a complete entry stays.
    index = IndexOfQuest(quests, questDataId);
    if (index >= 0) {
        entry = quests.Get(index);
        entry.isComplete = true;
        entry.completeTime = Engine::Time::UnixSeconds();
        quests.Set(index, entry);
    }
    for (const Engine::Ref<Quest>& nextQuest : quest->nextAssignQuests) {
        // Quests already in the list, completed ones included, are skipped, because AcceptQuest
        // would replace their entries and lose their progress.
        if (nextQuest && IndexOfQuest(quests, nextQuest->DataId()) < 0)
            AcceptQuest(nextQuest->DataId());
    }
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogQuestComplete(*this, quest.Get(), selectedRewardIndex);
    return true;
}

void BasePlayerCharacterEntity::ChangeQuestTracking(int32_t questDataId, bool isTracking)
{
    using namespace BasePlayerCharacterEntityQuests;
    if (!FindQuest(questDataId))
        return;
    const int32_t index = IndexOfQuest(quests, questDataId);
    if (index < 0)
        return;
    CharacterQuest entry = quests.Get(index);
    entry.isTracking = isTracking;
    quests.Set(index, entry);
}

void BasePlayerCharacterEntity::OnKillMonster(const Engine::Ref<BaseMonsterCharacterEntity>& monster)
{
    using namespace BasePlayerCharacterEntityQuests;
    if (!IsServer() || !monster)
        return;
    const int32_t monsterDataId = monster->DataId();
    // One kill counts towards each listed quest whose task set names the monster, so the loop does
    // not stop at the first match.
    for (int i = 0; i < quests.Count(); ++i) {
        CharacterQuest entry = quests.Get(i);
        Engine::Ref<Quest> quest = FindQuest(entry.dataId);
        // AddKillMonster changes only the local copy. Set stores it, and entries the kill does not
        // concern are not written.
        if (quest && AddKillMonster(*quest, entry, monsterDataId))
            quests.Set(i, entry);
    }
}

}  // namespace Korvane
