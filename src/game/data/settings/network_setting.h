#pragma once

#include "engine/assets/data_asset.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// Where a LAN game is hosted and joined. The game instance makes one with these defaults when none is authored.
class NetworkSetting : public Engine::DataAsset {
public:
    std::string networkAddress = "127.0.0.1";  ///< The address a LAN client joins by default.
    std::int32_t networkPort = 7770;           ///< The host listens on it; a client connects to it.
    std::int32_t maxConnections = 4;           ///< Most connections a LAN host accepts.
    std::string bindAddress;                   ///< The host listens on this address only; empty: on every one.
    bool announceOnLan = true;                 ///< The host announces its game by broadcast to the local network.
    /// Joins whose transport handshake is under way that one address may hold; more drop its oldest. Players behind
    /// one address who join at the same moment need room for each.
    std::int32_t maxHalfOpenPerAddress = 4;
};

/// The limits of one kind of storage; 0 or less is unlimited.
struct Storage {
    std::int32_t weightLimit = 0;
    std::int32_t slotLimit = 0;

    bool IsLimitWeight() const { return weightLimit > 0; }
    bool IsLimitSlot() const { return slotLimit > 0; }
};

}  // namespace Korvane
