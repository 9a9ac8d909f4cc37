#pragma once

#include "engine/scene/component.h"
#include "game/network/server_message_handlers.h"

namespace Korvane {

class IPlayerCharacterData;
struct StorageId;

/// The storage requests of a LAN or offline host, served from the game instance's storage handlers (the host's
/// LanRpgServerStorageHandlers). An item move needs a building storage that the connection has open (opened through
/// the building, so its lock and reach were tested), and any other storage to pass the whole access rule, a guild
/// storage also the member's role. A changed player storage always reaches its owner, open or not, so that the
/// owner's saved storage matches its inventory.
class LanRpgServerStorageMessageHandlers : public Engine::Component, public IServerStorageMessageHandlers {
public:
#define DRAVEL_DECLARE_LAN_STORAGE_HANDLER(id, Name, Operation, Request, Response, Act) \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request,  \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_STORAGE_REQUESTS(DRAVEL_DECLARE_LAN_STORAGE_HANDLER)
#undef DRAVEL_DECLARE_LAN_STORAGE_HANDLER

private:
    /// NONE when the connection may change the storage's items, else the refusal.
    static UITextKeys CheckItemAccess(Engine::ConnectionId connectionId, const IPlayerCharacterData& character,
                                      const StorageId& storageId);
    static void StoreAndNotify(const StorageId& storageId, std::vector<CharacterItem> items);
};

}  // namespace Korvane
