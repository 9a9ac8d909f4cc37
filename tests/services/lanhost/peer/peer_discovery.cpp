/*
 * Builds one JSON line telling whether this host is announcing itself on the LAN, with the text
 * and addresses it sends; the text and address keys are present even when it is silent, as an
 * empty string and an empty list.
 */
#include "peer.h"

#include "engine/net/lan_discovery_component.h"
#include "game/network/base_game_network_manager.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include <nlohmann/json.hpp>

namespace DravelPeer {

std::string AnnouncementLine()
{
    nlohmann::ordered_json line{{"event", "announcement"}};
    const Engine::Ref<Korvane::LanRpgNetworkManager> manager =
        Korvane::BaseGameNetworkManager::Singleton().As<Korvane::LanRpgNetworkManager>();
    // The tests run left to right, so a missing manager or discovery component counts as not
    // announcing, and the reads below happen only after both were found.
    const bool announcing = manager && manager->CacheDiscovery() && manager->CacheDiscovery()->IsAnnouncing();
    line["announcing"] = announcing;
    line["text"] = announcing ? manager->CacheDiscovery()->AnnouncementText() : std::string();
    line["to"] = announcing ? manager->CacheDiscovery()->AnnouncementAddresses() : std::vector<std::string>();
    return line.dump();
}

}  // namespace DravelPeer
