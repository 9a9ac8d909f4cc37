#pragma once

#include "game/data/world/map_info.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Dravel {

/// The kinds of place that the title marks, each with its marker key prefix (KeyLocationPrefix).
enum class KeyLocation : std::int32_t {
    SafeZone = 0,
    DeathLocation = 1,
    GlobalInventory = 2,
    Shop = 4,
    NormalMob = 8,
    HardMob = 16,
    BossArea = 32,
};

/// "SAFE_", "DEAD_", "INVENTORY_", "SHOP_", "NORMMOB_", "HARDMOB_" or "BOSSAREA_"; empty for an unknown value.
const char* KeyLocationPrefix(KeyLocation type);

struct KeyLocationInfo {
    std::string locationId;
    glm::vec3 position{0, 0, 0};
    KeyLocation type = KeyLocation::SafeZone;
};

/// The title's map: an arriving player starts at a random spawn point facing a random whole-degree yaw, one who
/// returns to the same map and channel stays where it was saved, the dead respawn at the spawn point nearest to
/// where they fell, and safety is the nearest safe point. Each read of StartPosition draws again; with no spawn
/// point it is the authored start position of the base map.
class SurvivalMapInfo : public Korvane::MapInfo {
public:
    std::vector<glm::vec3> spawnPoints;
    std::vector<glm::vec3> safeSpawnPoints;
    std::vector<KeyLocationInfo> allKeyLocationList;

    glm::vec3 StartPosition() const override;
    /// A new arrival has another saved map, or a saved channel that is neither "ANY" nor the running server's.
    void GetEnterMapPoint(const Korvane::IPlayerCharacterData& character, std::string& mapName, glm::vec3& position,
                          glm::vec3& rotation) const override;
    /// The nearest spawn point (the first of equals), else where the character died; a random yaw.
    Korvane::MapWarpPoint GetRespawnPoint(const Korvane::IPlayerCharacterData& character) override;
    bool TryGetSafeAreaPosition(const glm::vec3& origin, glm::vec3& position) const override;
    using BaseMapInfo::TryGetSafeAreaPosition;
};

/// The index of the point strictly nearest to `origin` (the first of equals); -1 for an empty list.
int NearestPointIndex(const std::vector<glm::vec3>& points, const glm::vec3& origin);

}  // namespace Dravel
