/*
 * Keeps one character's progress in one quest and answers whether its tasks are done. The record
 * holds only ids, kill counts and the indexes of talked-to tasks; titles, amounts and task lists
 * are fetched from the quest data through GetQuest at each question. GetProgress judges a single
 * task, and the two IsAllTasksDone checks call it for each task in turn. The rest turns the record
 * into text or a byte stream and back, where each reader must match its writer.
 */
#include "game/character/character_quest.h"

#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/character/record_text.h"
#include "game/data/items/base_item.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/quest.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/npc/npc_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/random.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Korvane {

namespace character_quest {

// Turns a failed parse into an exception, so a damaged number stops the whole read instead of
// being stored as some default count.
int32_t RequireInt(std::string_view piece)
{
    auto value = RecordText::ParseInt32(piece);
    if (!value)
        throw std::invalid_argument(fmt::format("'{}' is not a decimal integer", piece));
    return *value;
}

}  // namespace character_quest

const CharacterQuest CharacterQuest::Empty{};

CharacterQuest CharacterQuest::Create(int32_t dataId, uint8_t randomTasksIndex)
{
    CharacterQuest quest;
    quest.dataId = dataId;
    quest.randomTasksIndex = randomTasksIndex;
    return quest;
}

CharacterQuest CharacterQuest::Create(const Quest& quest)
{
    // The index selects the task set for the whole life of the record, so it is drawn once here
    // and stored. With no random sets it is 0 and nothing is drawn. It is kept in one byte, so it
    // can hold 0 to 255.
    const auto taskSets = static_cast<int32_t>(quest.randomTasks.size());
    const int32_t index = taskSets > 0 ? Engine::Random::Range(0, taskSets) : 0;
    return Create(quest.DataId(), static_cast<uint8_t>(index));
}

Engine::Ref<Quest> CharacterQuest::GetQuest() const
{
    // Gives an empty reference for an id that the loaded data does not have, for example after a
    // quest was removed, so callers must test it.
    const auto& quests = GameInstance::Quests();
    auto it = quests.find(dataId);
    return it == quests.end() ? Engine::Ref<Quest>() : it->second;
}

int32_t CharacterQuest::CountKillMonster(int32_t monsterDataId) const
{
    // Uses find instead of the index operator, so asking about a monster adds no zero entry that
    // would later be written out.
    auto it = killedMonsters.find(monsterDataId);
    return it == killedMonsters.end() ? 0 : it->second;
}

// Counts only monsters that the quest asks for, which keeps the map small. False means nothing was
// changed, either because the quest is unknown or the monster is not wanted.
bool CharacterQuest::AddKillMonster(int32_t monsterDataId, int32_t killCount)
{
    Engine::Ref<Quest> quest = GetQuest();
    if (!quest || !quest->CacheKillMonsterIds().contains(monsterDataId))
        return false;
    // Adds to the earlier count, so 3 kills and then 2 give 5. The sum is not capped at the task's
    // amount, and GetProgress may report 7 of 5.
    killedMonsters[monsterDataId] = CountKillMonster(monsterDataId) + killCount;
    return true;
}

bool CharacterQuest::AddKillMonster(const BaseMonsterCharacterEntity& monsterEntity, int32_t killCount)
{
    return AddKillMonster(monsterEntity.DataId(), killCount);
}

int32_t CharacterQuest::GetProgress(const IPlayerCharacterData* character, int taskIndex, std::string& targetTitle,
                                    int32_t& targetProgress, bool& isComplete) const
{
    // The outputs are reset first, so every early return leaves an empty title, a target of 0 and
    // an incomplete task, whatever the caller passed in.
    targetTitle.clear();
    targetProgress = 0;
    isComplete = false;
    Engine::Ref<Quest> quest = GetQuest();
    if (character == nullptr || !quest)
        return 0;
    const std::vector<QuestTask>& tasks = quest->GetTasks(randomTasksIndex);
    if (taskIndex < 0 || taskIndex >= static_cast<int>(tasks.size()))
        return 0;
    const QuestTask& task = tasks[static_cast<std::size_t>(taskIndex)];
    int32_t progress = 0;
    switch (task.taskType) {
        case QuestTaskType::KillMonster: {
            const Engine::Ref<MonsterCharacter>& monster = task.monsterCharacterAmount.monster;
            targetTitle = monster ? monster->Title() : std::string();
            // A task whose monster is not set counts as 0 kills, and so stays incomplete for any
            // amount above 0.
            progress = monster ? CountKillMonster(monster->DataId()) : 0;
            targetProgress = task.monsterCharacterAmount.amount;
            isComplete = progress >= targetProgress;
            return progress;
        }
        case QuestTaskType::CollectItem: {
            const Engine::Ref<BaseItem>& item = task.itemAmount.item;
            targetTitle = item ? item->Title() : std::string();
            // Counted from what the character carries now, not from a stored tally, so a collect
            // task can become incomplete again when items leave the bag.
            progress = item ? CharacterDataExtensions::CountNonEquipItems(character, item->DataId()) : 0;
            targetProgress = task.itemAmount.amount;
            isComplete = progress >= targetProgress;
            return progress;
        }
        case QuestTaskType::TalkToNpc: {
            targetTitle = task.NpcEntityTitle();
            targetProgress = 1;
            // A task with completeAfterTalked counts as talked from the start. It would otherwise
            // block the quest, as that talk is the one that completes it;
            // IsAllTasksDoneAndIsCompletingTarget checks the NPC instead. Other talk tasks need
            // their index in completedTasks.
            const bool talked = task.completeAfterTalked || std::find(completedTasks.begin(), completedTasks.end(),
                                                                      taskIndex) != completedTasks.end();
            progress = talked ? 1 : 0;
            isComplete = progress == 1;
            return progress;
        }
        case QuestTaskType::Custom:
            // The custom task fills the title, target and completion itself. Without one, the
            // reset values stand and the task never completes.
            if (!task.customQuestTask)
                return 0;
            return task.customQuestTask->GetTaskProgress(*character, *quest, taskIndex, targetTitle, targetProgress,
                                                         isComplete);
    }
    return 0;
}

// For callers that need only the number and the completion; the title and target are worked out
// and dropped.
int32_t CharacterQuest::GetProgress(const IPlayerCharacterData* character, int taskIndex, bool& isComplete) const
{
    std::string targetTitle;
    int32_t targetProgress = 0;
    return GetProgress(character, taskIndex, targetTitle, targetProgress, isComplete);
}

// Stops at the first incomplete task. The flag may already be true by then from an earlier task,
// so it tells something only when the result is true. A quest with an empty task list counts as
// done.
bool CharacterQuest::IsAllTasksDone(const IPlayerCharacterData* character, bool& hasCompleteAfterTalkedTask) const
{
    hasCompleteAfterTalkedTask = false;
    Engine::Ref<Quest> quest = GetQuest();
    if (character == nullptr || !quest)
        return false;
    const std::vector<QuestTask>& tasks = quest->GetTasks(randomTasksIndex);
    for (int i = 0; i < static_cast<int>(tasks.size()); ++i) {
        bool isComplete = false;
        GetProgress(character, i, isComplete);
        if (!isComplete)
            return false;
        const QuestTask& task = tasks[static_cast<std::size_t>(i)];
        if (task.taskType == QuestTaskType::TalkToNpc && task.completeAfterTalked)
            hasCompleteAfterTalkedTask = true;
    }
    return true;
}

bool CharacterQuest::IsAllTasksDoneAndIsCompletingTarget(const IPlayerCharacterData* character,
                                                         const Engine::Ref<NpcEntity>& npcEntity) const
{
    Engine::Ref<Quest> quest = GetQuest();
    if (character == nullptr || !quest)
        return false;
    const std::vector<QuestTask>& tasks = quest->GetTasks(randomTasksIndex);
    for (int i = 0; i < static_cast<int>(tasks.size()); ++i) {
        bool isComplete = false;
        GetProgress(character, i, isComplete);
        if (!isComplete)
            return false;
        const QuestTask& task = tasks[static_cast<std::size_t>(i)];
        // GetProgress has called this task complete without any talk, so the NPC decides here.
        // Every such task must name the given NPC; a null one passes only if the quest has no such
        // task.
        if (task.taskType == QuestTaskType::TalkToNpc && task.completeAfterTalked &&
            (!npcEntity || npcEntity->EntityId() != task.npcEntityId))
            return false;
    }
    return true;
}

// Two monsters give, for example, "12:3;40:1;". The closing semicolon yields an empty last piece
// when split, which ReadKilledMonsters skips.
std::string CharacterQuest::WriteKilledMonsters() const
{
    std::string text;
    for (const auto& [monsterDataId, count] : killedMonsters)
        text += fmt::format("{}:{};", monsterDataId, count);
    return text;
}

// Replaces the earlier counts. A piece without exactly two parts, such as "12" or "1:2:3", is
// skipped, but a part that is no number throws, with the pieces before it already stored. When a
// monster appears twice, the last count wins.
const CharacterQuest::KilledMonsters& CharacterQuest::ReadKilledMonsters(std::string_view text)
{
    killedMonsters.clear();
    for (std::string_view piece : RecordText::Split(text, ';')) {
        if (piece.empty())
            continue;
        auto parts = RecordText::Split(piece, ':');
        if (parts.size() != 2)
            continue;
        int32_t monsterDataId = character_quest::RequireInt(parts[0]);
        killedMonsters[monsterDataId] = character_quest::RequireInt(parts[1]);
    }
    return killedMonsters;
}

std::string CharacterQuest::WriteCompletedTasks() const
{
    std::string text;
    for (int32_t index : completedTasks)
        text += fmt::format("{};", index);
    return text;
}

// The counterpart of WriteCompletedTasks: "0;2;" gives the indexes 0 and 2 in that order. Repeated
// indexes are kept as they stand.
const std::vector<int32_t>& CharacterQuest::ReadCompletedTasks(std::string_view text)
{
    completedTasks.clear();
    for (std::string_view piece : RecordText::Split(text, ';')) {
        if (!piece.empty())
            completedTasks.push_back(character_quest::RequireInt(piece));
    }
    return completedTasks;
}

// The stream has no field names or version mark, so its meaning lies in the order alone. Any
// change here must be made in the same place in Deserialize.
void CharacterQuest::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(dataId);
    writer.PutByte(randomTasksIndex);
    writer.PutBool(isComplete);
    writer.PutPackedLong(completeTime);
    writer.PutBool(isTracking);
    // Counts travel in one byte: at most 255 entries of each are written, so the stream stays readable.
    std::size_t killCount = std::min<std::size_t>(killedMonsters.size(), 255);
    writer.PutByte(static_cast<uint8_t>(killCount));
    std::size_t written = 0;
    // The loop is bounded by the count already written, which is never above the map's size, so
    // the iterator does not pass the end.
    for (auto it = killedMonsters.begin(); written < killCount; ++it, ++written) {
        writer.PutPackedInt(it->first);
        writer.PutPackedInt(it->second);
    }
    std::size_t taskCount = std::min<std::size_t>(completedTasks.size(), 255);
    writer.PutByte(static_cast<uint8_t>(taskCount));
    for (std::size_t i = 0; i < taskCount; ++i)
        writer.PutPackedInt(completedTasks[i]);
}

// Reads straight into this record, so an exception part of the way leaves some fields new and
// others old; use the record only after a full read.
void CharacterQuest::Deserialize(Engine::BinaryReader& reader)
{
    dataId = reader.GetPackedInt();
    randomTasksIndex = reader.GetByte();
    isComplete = reader.GetBool();
    completeTime = reader.GetPackedLong();
    isTracking = reader.GetBool();
    killedMonsters.clear();
    uint8_t killCount = reader.GetByte();
    // The byte-sized counter can reach any count a byte holds: at 255 entries it stops when i
    // becomes 255, before it could wrap.
    for (uint8_t i = 0; i < killCount; ++i) {
        int32_t monsterDataId = reader.GetPackedInt();
        int32_t count = reader.GetPackedInt();
        // The writer takes its entries from a map and cannot repeat a monster, so a repeat means
        // the stream is damaged. This is stricter than the text reader, which lets the last count
        // win.
        if (!killedMonsters.emplace(monsterDataId, count).second)
            throw Engine::ReadError(fmt::format("monster {} is counted twice", monsterDataId));
    }
    completedTasks.clear();
    uint8_t taskCount = reader.GetByte();
    for (uint8_t i = 0; i < taskCount; ++i)
        completedTasks.push_back(reader.GetPackedInt());
}

}  // namespace Korvane
