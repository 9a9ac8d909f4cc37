#pragma once

#include "engine/base/binary.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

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
    CharacterQuest Clone() const { return *this; }

    int32_t CountKillMonster(int32_t monsterDataId) const;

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

    // TODO(game/instance): registry lookup — Create(quest), GetQuest, AddKillMonster, GetProgress, IsAllTasksDone
    // and IsAllTasksDoneAndIsCompletingTarget read the quest's task sets from the registry.
};

}  // namespace Korvane
