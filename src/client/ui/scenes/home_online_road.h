#pragma once

#include <memory>

namespace Korvane {

/// How the home screen opens the online road: the program installs the road's start, which replaces the LAN game
/// with the online client and opens the login scene. With none installed the home screen offers no online road.
class IHomeOnlineRoad {
public:
    virtual ~IHomeOnlineRoad() = default;
    /// Runs once the player chose the online road; the home screen is left behind.
    virtual void Start() = 0;

    static void Install(std::shared_ptr<IHomeOnlineRoad> road);
    static const std::shared_ptr<IHomeOnlineRoad>& Installed();
};

}  // namespace Korvane
