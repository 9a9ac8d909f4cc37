#pragma once

#include "engine/scene/component.h"
#include "game/network/server_message_handlers.h"

#include <cstdint>

namespace Korvane {

// The money requests of a LAN or offline host, paid in the game's own currencies from the game instance's data:
// the user and guild banks, the cash shop and cash packages, and gachas. A refused request changes nothing.

/// Soft currency between a character and its user's bank (absent when soft currency is kept per user only) or its
/// guild's bank (any member, no role test).
class LanRpgServerBankMessageHandlers : public Engine::Component, public IServerBankMessageHandlers {
public:
#define DRAVEL_DECLARE_LAN_BANK_HANDLER(id, Name, Operation, Request, Response, Act)   \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_BANK_REQUESTS(DRAVEL_DECLARE_LAN_BANK_HANDLER)
#undef DRAVEL_DECLARE_LAN_BANK_HANDLER
};

/// The cash shop's offers bought with hard or soft currency, and cash packages credited without a store receipt.
class LanRpgServerCashShopMessageHandlers : public Engine::Component, public IServerCashShopMessageHandlers {
public:
    /// The most units one purchase may ask for: each unit makes reward records.
    static constexpr std::int32_t MaxBuyAmount = 10000;

#define DRAVEL_DECLARE_LAN_CASH_SHOP_HANDLER(id, Name, Operation, Request, Response, Act) \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request,    \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_CASH_SHOP_REQUESTS(DRAVEL_DECLARE_LAN_CASH_SHOP_HANDLER)
#undef DRAVEL_DECLARE_LAN_CASH_SHOP_HANDLER
};

/// Gachas opened with hard currency; draws that do not fit the inventory are discarded unpaid.
class LanRpgServerGachaMessageHandlers : public Engine::Component, public IServerGachaMessageHandlers {
public:
#define DRAVEL_DECLARE_LAN_GACHA_HANDLER(id, Name, Operation, Request, Response, Act)  \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_GACHA_REQUESTS(DRAVEL_DECLARE_LAN_GACHA_HANDLER)
#undef DRAVEL_DECLARE_LAN_GACHA_HANDLER
};

}  // namespace Korvane
