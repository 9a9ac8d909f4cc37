#include "client/ui/scenes/home_online_road.h"

#include <utility>

namespace Korvane {
namespace home_online_road_cpp {

// Wiring, not state: the process reset keeps it, as the program that installed it still runs.
std::shared_ptr<IHomeOnlineRoad>& InstalledRoad()
{
    static std::shared_ptr<IHomeOnlineRoad> road;
    return road;
}

}  // namespace home_online_road_cpp

void IHomeOnlineRoad::Install(std::shared_ptr<IHomeOnlineRoad> road)
{
    home_online_road_cpp::InstalledRoad() = std::move(road);
}

const std::shared_ptr<IHomeOnlineRoad>& IHomeOnlineRoad::Installed()
{
    return home_online_road_cpp::InstalledRoad();
}

}  // namespace Korvane
