#include "peer.h"

#include "engine/base/object.h"
#include "engine/net/lan_discovery.h"
#include "engine/net/lan_discovery_component.h"
#include "game/network/base_game_network_manager.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace DravelPeer {

std::optional<std::string> DiscoverHost(const std::string& announcement, double seconds)
{
    // On the discovery's own port, as the home screen's list listens.
    Engine::LanDiscovery discovery;
    std::optional<std::string> found;
    Engine::Object listener;
    discovery.onHostFound.AddListener(listener, [&](const std::string& address, std::uint16_t port,
                                                    const std::string& text) {
        const std::optional<Korvane::DiscoveryData> data = Korvane::DiscoveryData::FromJson(text);
        Say(nlohmann::ordered_json{
            {"event", "heard"}, {"address", address}, {"port", port}, {"text", text}, {"readable", data.has_value()}}
                .dump());
        // A host on every address also announces on the network's broadcast, whose copy may come back from another
        // of this machine's addresses; its loopback announcement keeps the game on this machine.
        if (!found && data && text == announcement && address.starts_with("127."))
            found = address;
    });
    if (!discovery.StartListening())
        return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!found && std::chrono::steady_clock::now() < end) {
        discovery.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    discovery.StopListening();
    return found;
}

std::string AnnouncementLine()
{
    nlohmann::ordered_json line{{"event", "announcement"}};
    const Engine::Ref<Korvane::LanRpgNetworkManager> manager =
        Korvane::BaseGameNetworkManager::Singleton().As<Korvane::LanRpgNetworkManager>();
    const bool announcing = manager && manager->CacheDiscovery() && manager->CacheDiscovery()->IsAnnouncing();
    line["announcing"] = announcing;
    line["text"] = announcing ? manager->CacheDiscovery()->AnnouncementText() : std::string();
    line["to"] = announcing ? manager->CacheDiscovery()->AnnouncementAddresses() : std::vector<std::string>();
    return line.dump();
}

}  // namespace DravelPeer
