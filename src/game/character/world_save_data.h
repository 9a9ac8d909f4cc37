#pragma once

#include "game/character/building_save_data.h"

#include <string>
#include <vector>

namespace Korvane {

/// The buildings of one map of a host character, kept in the file "<id>_world_<map>.sav" of the data folder; the
/// map id is part of the name, so one map's buildings never show on another. The save system owns one.
class WorldSaveData {
public:
    std::vector<BuildingSaveData> buildings;

    /// Replaces the file whole; a failed write leaves the old file and throws SaveFileError. An id or map holding
    /// "/", "\" or NUL is refused with a warning and nothing is written.
    void SavePersistentData(const std::string& id, const std::string& map) const;
    /// Empties the list, then fills it from the file when there is one. A damaged file throws Engine::ReadError, one
    /// that cannot be looked for or read SaveFileError; it stays as it is and the list is then empty. A refused id or
    /// map leaves the list empty.
    void LoadPersistentData(const std::string& id, const std::string& map);

    static std::string FileName(const std::string& id, const std::string& map) { return id + "_world_" + map + ".sav"; }
};

}  // namespace Korvane
