/*
 * Decides where a player stands on entering the map, after dying and when looking for safety.
 * Spawn and safe points are plain authored lists; entry draws from the spawn points at random,
 * while respawn and safety share the linear search in NearestPointIndex. Each lookup has a
 * fallback for an empty list, so a map without points still yields a position.
 */
#include "title/gameplay/survival_map_info.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/character/player_character_data.h"
#include "game/network/base_game_network_manager.h"

#include <glm/geometric.hpp>

namespace Dravel {

namespace survival_map_info {

glm::vec3 RandomYaw()
{
    // The integer draw is what makes the yaw a whole number of degrees; pitch and roll stay 0.
    return glm::vec3(0, static_cast<float>(Engine::Random::Range(0, 360)), 0);
}

}  // namespace survival_map_info

const char* KeyLocationPrefix(KeyLocation type)
{
    // There is no default case, so a compiler can warn when a new kind of place lacks a prefix;
    // values outside the enumeration reach the return below.
    switch (type) {
        case KeyLocation::SafeZone:
            return "SAFE_";
        case KeyLocation::DeathLocation:
            return "DEAD_";
        case KeyLocation::GlobalInventory:
            return "INVENTORY_";
        case KeyLocation::Shop:
            return "SHOP_";
        case KeyLocation::NormalMob:
            return "NORMMOB_";
        case KeyLocation::HardMob:
            return "HARDMOB_";
        case KeyLocation::BossArea:
            return "BOSSAREA_";
    }
    return "";
}

int NearestPointIndex(const std::vector<glm::vec3>& points, const glm::vec3& origin)
{
    int nearest = -1;
    float nearestDistance = 0;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const float d = glm::distance(points[static_cast<std::size_t>(i)], origin);
        // The negative index lets the first point in whatever its distance. After that the strict
        // comparison keeps the earlier of two equals: distances 5, 3, 3 give index 1.
        if (nearest < 0 || d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    return nearest;
}

glm::vec3 SurvivalMapInfo::StartPosition() const
{
    if (spawnPoints.empty())
        return MapInfo::StartPosition();
    // The draw relies on Range leaving out its upper bound, since size() itself is not a valid
    // index.
    const int index = Engine::Random::Range(0, static_cast<std::int32_t>(spawnPoints.size()));
    return spawnPoints[static_cast<std::size_t>(index)];
}

void SurvivalMapInfo::GetEnterMapPoint(const Korvane::IPlayerCharacterData& character, std::string& mapName,
                                       glm::vec3& position, glm::vec3& rotation) const
{
    std::string serverChannel;
    if (Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton())
        serverChannel = manager->ChannelId;
    const std::string& channel = character.CurrentChannel();
    // A player saved on this map in channel "2" who enters a server running "1" counts as new; one
    // saved with "ANY" keeps the saved position on either.
    const bool newArrival = character.CurrentMapName() != Id() || (channel != "ANY" && channel != serverChannel);
    mapName = Id();
    if (newArrival) {
        // StartPosition is read once, because a second read could return a different point.
        position = StartPosition();
        rotation = survival_map_info::RandomYaw();
        return;
    }
    position = character.CurrentPosition();
    rotation = character.CurrentRotation();
}

Korvane::MapWarpPoint SurvivalMapInfo::GetRespawnPoint(const Korvane::IPlayerCharacterData& character)
{
    Korvane::MapWarpPoint point;
    point.portalType = Korvane::WarpPortalType::Default;
    point.mapName = Id();
    point.overrideRotation = true;
    point.rotation = survival_map_info::RandomYaw();
    // The place of death is both the origin of the search and the result when there are no spawn
    // points.
    point.position = character.CurrentPosition();
    const int nearest = NearestPointIndex(spawnPoints, point.position);
    if (nearest >= 0)
        point.position = spawnPoints[static_cast<std::size_t>(nearest)];
    return point;
}

bool SurvivalMapInfo::TryGetSafeAreaPosition(const glm::vec3& origin, glm::vec3& position) const
{
    const int nearest = NearestPointIndex(safeSpawnPoints, origin);
    if (nearest < 0) {
        // The output is filled on failure too, so a caller that ignores the return value stays at
        // the origin.
        position = origin;
        return false;
    }
    position = safeSpawnPoints[static_cast<std::size_t>(nearest)];
    return true;
}

DESCRIBE_ENUM(KeyLocation, SafeZone, DeathLocation, GlobalInventory, Shop, NormalMob, HardMob, BossArea);
DESCRIBE_RECORD(KeyLocationInfo, FIELDS(locationId, position, type));
DESCRIBE(SurvivalMapInfo, Korvane::MapInfo, FIELDS(spawnPoints, safeSpawnPoints, allKeyLocationList));

}  // namespace Dravel
