#pragma once

#include "engine/base/ref.h"
#include "game/core/incremental_values.h"
#include "game/data/buff_type.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class BaseGameData;

/// The data object that carries a buff and which kind of source it is. Its id "<type>_<data id>" is the key under
/// which a character's buffs from that source are found.
struct BuffSourceData {
    BuffType type = BuffType::SkillBuff;
    Engine::Ref<BaseGameData> data;

    std::string Title() const;
    std::string Description() const;
    /// The source really carries a buff of its type (a skill with a buff or debuff, a potion, an active guild skill,
    /// a status effect).
    bool IsValid() const;
    /// Empty without data.
    std::string GetId() const;
    /// 0 without data, else the string hash of GetId().
    std::int32_t GetHashCode() const;
    std::string ToString() const { return GetId(); }
    bool Equals(const BuffSourceData& other) const { return GetHashCode() == other.GetHashCode(); }
};

/// Another buff that a buff may remove when it is applied. Removals of one source are one key: their chances sum.
struct BuffRemoval {
    BuffSourceData source;
    IncrementalFloat removalChance;          ///< At the level of the buff that removes.
    float maxChance = 1;                     ///< Cap on the summed chance; 0 or less: no cap.
    std::vector<float> maxChanceEachLevels;  ///< Cap by the level of the buff removed (level - 1; last for higher).

    std::string Title() const { return source.Title(); }
    std::string Description() const { return source.Description(); }
    bool IsValid() const { return source.IsValid(); }
    std::string GetId() const { return source.GetId(); }
    std::int32_t GetHashCode() const { return source.GetHashCode(); }
    std::string ToString() const { return source.ToString(); }
    bool Equals(const BuffRemoval& other) const { return GetHashCode() == other.GetHashCode(); }

    /// The summed chance capped by `maxChance`, divided by the level, at most 1, then capped for the level.
    /// Callers pass levels of 1 or more.
    float GetChanceByLevel(float totalChance, std::int32_t level) const;
    /// True when the capped chance is above 0 and a global uniform draw in [0, 1] is at most it.
    bool RandomRemoveOccurs(float totalChance, std::int32_t level) const;
    /// One entry per level while the capped total exceeds level - 1: `format` gets {0} the level, {1} the percent.
    std::string GetChanceEntriesText(float totalChance, std::string_view format, std::string_view separator) const;
};

struct BuffRemovalHash {
    std::size_t operator()(const BuffRemoval& removal) const
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(removal.GetHashCode()));
    }
};

struct BuffRemovalEqual {
    bool operator()(const BuffRemoval& a, const BuffRemoval& b) const { return a.Equals(b); }
};

/// The capped-chance rules shared by buff removals and status effect resistances.
namespace CappedChance {
float ByLevel(float total, float maxChance, const std::vector<float>& maxEachLevels, std::int32_t level);
bool RandomOccurs(float total, float maxChance, const std::vector<float>& maxEachLevels, std::int32_t level);
std::string EntriesText(float total, float maxChance, const std::vector<float>& maxEachLevels, std::string_view format,
                        std::string_view separator);
}  // namespace CappedChance

}  // namespace Korvane
