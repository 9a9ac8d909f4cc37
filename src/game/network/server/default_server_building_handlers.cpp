/*
 * Keeps the server's buildings in one id-to-reference table that remembers insertion order, with a
 * single mutex around it. Each public method that touches the table takes the lock for its whole
 * step, and readers get copied references instead of a view into the map. Counting a player's
 * buildings works on such a copy.
 */
#include "game/network/server/default_server_building_handlers.h"

#include "game/character/building_save_data.h"

#include <tsl/ordered_map.h>

#include <mutex>

namespace Korvane {

namespace default_server_building_handlers_cpp {

struct BuildingTable {
    mutable std::mutex mutex;
    tsl::ordered_map<std::string, Engine::Ref<IBuildingSaveData>> buildings;
};

// The static is built on the first call, and C++ guarantees that concurrent first calls build it
// once.
BuildingTable& Table()
{
    static BuildingTable table;
    return table;
}

}  // namespace default_server_building_handlers_cpp

std::size_t DefaultServerBuildingHandlers::BuildingsCount() const
{
    auto& table = default_server_building_handlers_cpp::Table();
    std::scoped_lock lock(table.mutex);
    return table.buildings.size();
}

// Returning a copy lets callers add or remove buildings while looping; the mutex is not recursive,
// so doing that under the lock would deadlock.
std::vector<Engine::Ref<IBuildingSaveData>> DefaultServerBuildingHandlers::GetBuildings() const
{
    auto& table = default_server_building_handlers_cpp::Table();
    std::scoped_lock lock(table.mutex);
    std::vector<Engine::Ref<IBuildingSaveData>> buildings;
    buildings.reserve(table.buildings.size());
    for (const auto& [id, building] : table.buildings)
        buildings.push_back(building);
    return buildings;
}

bool DefaultServerBuildingHandlers::TryGetBuilding(const std::string& id,
                                                   Engine::Ref<IBuildingSaveData>& building) const
{
    auto& table = default_server_building_handlers_cpp::Table();
    std::scoped_lock lock(table.mutex);
    auto it = table.buildings.find(id);
    if (it == table.buildings.end())
        return false;
    // On a miss the caller's reference is left as it was.
    building = it->second;
    return true;
}

bool DefaultServerBuildingHandlers::AddBuilding(const std::string& id, Engine::Ref<IBuildingSaveData> building)
{
    auto& table = default_server_building_handlers_cpp::Table();
    std::scoped_lock lock(table.mutex);
    // A taken id keeps its first building: adding "b1" twice returns true, then false.
    return table.buildings.try_emplace(id, std::move(building)).second;
}

bool DefaultServerBuildingHandlers::RemoveBuilding(const std::string& id)
{
    auto& table = default_server_building_handlers_cpp::Table();
    std::scoped_lock lock(table.mutex);
    return table.buildings.erase(id) > 0;
}

void DefaultServerBuildingHandlers::ClearBuildings()
{
    auto& table = default_server_building_handlers_cpp::Table();
    std::scoped_lock lock(table.mutex);
    table.buildings.clear();
}

std::int32_t DefaultServerBuildingHandlers::CountPlayerBuildings(const std::string& characterId,
                                                                 std::int32_t entityId) const
{
    // GetBuildings has released the lock before the loop runs, so CreatorId and EntityId are
    // called without it. Empty references are skipped.
    std::int32_t count = 0;
    for (const Engine::Ref<IBuildingSaveData>& building : GetBuildings())
        if (building && building->CreatorId() == characterId && building->EntityId() == entityId)
            ++count;
    return count;
}

}  // namespace Korvane
