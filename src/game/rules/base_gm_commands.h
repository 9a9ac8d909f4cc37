#pragma once

#include "engine/assets/data_asset.h"
#include "game/entities/entity_forward.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// The replaceable game-master chat commands, held by the game instance (`gmCommands`). The server's chat handling
/// asks IsGMCommand and CanUseGMCommand for a player's line, then runs HandleGMCommand and sends a non-empty reply
/// back to the sender; a line the server injected itself skips both checks. Server main thread only.
class BaseGMCommands : public Engine::DataAsset {
public:
    /// True when the first word is a command; `command` is that word, else empty.
    virtual bool IsGMCommand(const std::string& chatMessage, std::string& command) = 0;
    virtual bool CanUseGMCommand(std::int32_t userLevel, const std::string& command) = 0;
    /// The reply; empty means none. `senderCharacter` is nullable (a server-injected line).
    virtual std::string HandleGMCommand(const std::string& sender, BasePlayerCharacterEntity* senderCharacter,
                                        const std::string& chatMessage) = 0;
};

}  // namespace Korvane
