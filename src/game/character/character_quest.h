#pragma once

#include "engine/base/binary.h"
#include "engine/base/ref.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class BaseMonsterCharacterEntity;
class IPlayerCharacterData;
class NpcEntity;
class Quest;

/// A character's progress in one quest: the task set drawn, kills per monster kind and the talk tasks done.
/// Maps keep the order in which monsters were first counted; that order is the wire and text order.
struct CharacterQuest {
    using KilledMonsters = tsl::ordered_map<int32_t, int32_t>;

    int32_t dataId = 0;
    uint8_t randomTasksIndex = 0;
    bool isComplete = false;
    int64_t completeTime = 0;
    bool isTracking = false;
    KilledMonsters killedMonsters;        ///< At most 255 entries travel.
    std::vector<int32_t> completedTasks;  ///< At most 255 entries travel.

    static const CharacterQuest Empty;

    static CharacterQuest Create(int32_t dataId, uint8_t randomTasksIndex = 0);
    /// The quest's data id and one of its task sets drawn at random (0 when it has none).
    static CharacterQuest Create(const Quest& quest);
    CharacterQuest Clone() const { return *this; }

    /// The registered quest of `dataId`, or nothing.
    Engine::Ref<Quest> GetQuest() const;

    int32_t CountKillMonster(int32_t monsterDataId) const;
    /// Counts kills of a monster that one of the quest's kill tasks asks for (in any task set), without a cap at the
    /// task's amount; false, counting nothing, for an unknown quest or any other monster.
    bool AddKillMonster(int32_t monsterDataId, int32_t killCount);
    bool AddKillMonster(const BaseMonsterCharacterEntity& monsterEntity, int32_t killCount);

    /// The progress of task `taskIndex` of the drawn task set, with its target's title, the target count and whether
    /// it is done; 0, empty, 0 and false without a character, for an unknown quest or a task that is not there.
    int32_t GetProgress(const IPlayerCharacterData* character, int taskIndex, std::string& targetTitle,
                        int32_t& targetProgress, bool& isComplete) const;
    int32_t GetProgress(const IPlayerCharacterData* character, int taskIndex, bool& isComplete) const;
    /// Every task of the drawn set is done; the flag tells whether a talk task among them completes the quest.
    bool IsAllTasksDone(const IPlayerCharacterData* character, bool& hasCompleteAfterTalkedTask) const;
    /// Every task is done and every talk task that completes the quest is one at `npcEntity`: a quest whose last
    /// step is a talk is handed in only at that NPC. With no NPC such a talk task makes it false.
    bool IsAllTasksDoneAndIsCompletingTarget(const IPlayerCharacterData* character,
                                             const Engine::Ref<NpcEntity>& npcEntity) const;

    /// "101:2;202:5;" in map order; empty for no entries.
    std::string WriteKilledMonsters() const;
    /// Replaces the map. Pieces other than "id:count" are skipped; a later id overwrites. A part that is not a
    /// decimal integer throws std::invalid_argument and leaves the map emptied and partly filled.
    const KilledMonsters& ReadKilledMonsters(std::string_view text);
    /// "1;3;" in list order; empty for no entries.
    std::string WriteCompletedTasks() const;
    /// Replaces the list; throws std::invalid_argument on a piece that is not a decimal integer.
    const std::vector<int32_t>& ReadCompletedTasks(std::string_view text);

    void Serialize(Engine::BinaryWriter& writer) const;
    /// Replaces the map and the list; a repeated monster id is a ReadError.
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterQuest&) const = default;
};

}  // namespace Korvane
