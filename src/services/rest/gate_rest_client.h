#pragma once

#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

/// The gate: the directory of running map servers (lobbies and game channels) on the user web service. Reads send
/// no authorisation; whether a user may play is a server call. Clients test a channel's `password` only for
/// blankness.
class GateRestClient : public BaseMMORestClient {
public:
    struct ChannelDto {
        std::string channelId;
        std::string title;
        std::string description;
        std::string tag;
        std::string mapId;
        std::string publicAddress;
        std::int32_t publicPort = 0;
        std::int32_t players = 0;
        std::int32_t maxPlayers = 0;
        std::optional<std::string> password;

        /// Null, empty or only white space: an open channel.
        bool IsOpen() const;
    };
    /// A list answer: a JSON array of channels.
    using ChannelList = std::vector<ChannelDto>;

    /// `tag` and `title` are left out when absent and sent empty when empty.
    Engine::Task<Result<ChannelList>> GetLobbies(std::optional<std::string> tag, std::int32_t skip, std::int32_t take);
    Engine::Task<Result<ChannelDto>> GetRandomedLobby();
    Engine::Task<Result<ChannelDto>> GetLobby(std::string channelId);
    Engine::Task<Result<ChannelList>> GetGames(std::optional<std::string> tag, std::optional<std::string> title,
                                               std::int32_t skip, std::int32_t take);
    Engine::Task<Result<ChannelDto>> GetGame(std::string channelId);
    Engine::Task<Result<>> IsPlayable(std::string userId);
};

}  // namespace Korvane
