#pragma once

#include "engine/scene/component.h"
#include "game/network/client_handlers.h"
#include "game/network/server_message_handlers.h"

#include <vector>

namespace Korvane {

struct UnlockableContent;
enum class UnlockableContentType : std::uint8_t;

/// Offline and LAN play has no user service, so everything is unlocked: the available contents of a type are every
/// such content the game data holds, answered on the next frame. Unlocking answers success and stores nothing.
class LanRpgClientUserContentHandlers : public Engine::Component, public IClientUserContentHandlers {
public:
    /// The contents of a type in registry order, each unlocked with progression 0; duplicates are kept.
    static std::vector<UnlockableContent> AvailableContents(UnlockableContentType type);
    /// Whether a content of that type and id is among the available ones, unlocked.
    static bool IsAvailable(UnlockableContentType type, std::int32_t dataId);

    bool RequestAvailableContents(const RequestAvailableContentsMessage& data,
                                  Engine::ResponseHandler<ResponseAvailableContentsMessage> callback) override;
    bool RequestUnlockContent(const RequestUnlockContentMessage& data,
                              Engine::ResponseHandler<ResponseUnlockContentMessage> callback) override;
};

/// LAN clients never send user-content requests to the host, which answers none.
class LanRpgServerUserContentMessageHandlers : public Engine::Component, public IServerUserContentMessageHandlers {
public:
    void HandleRequestAvailableContents(Engine::RequestHandlerData& requestHandler,
                                        const RequestAvailableContentsMessage& request,
                                        Engine::RequestResponder<ResponseAvailableContentsMessage> result) override;
    void HandleRequestUnlockContent(Engine::RequestHandlerData& requestHandler,
                                    const RequestUnlockContentMessage& request,
                                    Engine::RequestResponder<ResponseUnlockContentMessage> result) override;
};

}  // namespace Korvane
