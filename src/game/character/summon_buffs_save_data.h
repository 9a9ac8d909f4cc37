#pragma once

#include "game/character/character_buff.h"

#include <string>
#include <vector>

namespace Korvane {

/// The buffs of a host character's live summons, kept in the file "<character id>_summon_buffs.sav" of the data
/// folder. The save system owns one and reuses it for every save and load.
class SummonBuffsSaveData {
public:
    std::vector<CharacterBuff> summonBuffs;

    /// Replaces the file whole; a failed write leaves the old file and throws SaveFileError. An id holding "/", "\"
    /// or NUL is refused with a warning and nothing is written.
    void SavePersistentData(const std::string& id) const;
    /// Empties the list, then fills it from the file when there is one. A damaged file throws Engine::ReadError, one
    /// that cannot be looked for or read SaveFileError; it stays as it is and the list is then empty. A refused id
    /// leaves the list empty.
    void LoadPersistentData(const std::string& id);

    static std::string FileName(const std::string& id) { return id + "_summon_buffs.sav"; }
};

}  // namespace Korvane
