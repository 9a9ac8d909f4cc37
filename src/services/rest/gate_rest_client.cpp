/*
 * Looks up lobbies and game channels at the gate of the user web service and asks whether a user
 * may play. List calls put their filters and paging into the query, while single lookups put a
 * checked id into the path and end in Refused when the check fails. The directory reads pass no
 * token; the playable check passes the server token.
 */
#include "services/rest/gate_rest_client.h"

#include "engine/base/describe.h"

#include <cctype>

DESCRIBE(Korvane::GateRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::GateRestClient::ChannelDto, FIELDS(channelId, title, description, tag, mapId, publicAddress,
                                                            publicPort, players, maxPlayers, password));

namespace Korvane {

namespace gate_rest_client_cpp {

// Keeps an absent filter apart from an empty one: nullopt becomes monostate, while an empty string
// stays a string. Both branches name Value because a string and a monostate have no common type
// for the conditional.
RestQuery::Value Optional(const std::optional<std::string>& value)
{
    return value ? RestQuery::Value(*value) : RestQuery::Value(std::monostate{});
}

}  // namespace gate_rest_client_cpp

bool GateRestClient::ChannelDto::IsOpen() const
{
    if (!password)
        return true;
    // The bytes are read as unsigned char since std::isspace is undefined for negative values
    // other than EOF, which a plain char above 0x7F can give. Two spaces count as open; " a" is
    // closed at the 'a'.
    for (unsigned char c : *password)
        if (!std::isspace(c))
            return false;
    return true;
}

Engine::Task<GateRestClient::Result<GateRestClient::ChannelList>> GateRestClient::GetLobbies(
    std::optional<std::string> tag, std::int32_t skip, std::int32_t take)
{
    return Get<ChannelList>(Url("/gate/lobby"), QueryMap{{"tag", gate_rest_client_cpp::Optional(tag)},
                                                         {"skip", std::int64_t{skip}},
                                                         {"take", std::int64_t{take}}});
}

Engine::Task<GateRestClient::Result<GateRestClient::ChannelDto>> GateRestClient::GetRandomedLobby()
{
    return Get<ChannelDto>(Url("/gate/random-lobby"));
}

Engine::Task<GateRestClient::Result<GateRestClient::ChannelDto>> GateRestClient::GetLobby(std::string channelId)
{
    const std::optional<std::string> channel = PathParameter(channelId);
    // The raw id appears in the URL only on the refused path, where Refused takes it and Get is
    // not called.
    const std::string url = Url("/gate/lobby/" + channel.value_or(channelId));
    if (!channel)
        return Refused<ChannelDto>(url, "GET");
    return Get<ChannelDto>(url);
}

Engine::Task<GateRestClient::Result<GateRestClient::ChannelList>> GateRestClient::GetGames(
    std::optional<std::string> tag, std::optional<std::string> title, std::int32_t skip, std::int32_t take)
{
    return Get<ChannelList>(Url("/gate/game"), QueryMap{{"tag", gate_rest_client_cpp::Optional(tag)},
                                                        {"title", gate_rest_client_cpp::Optional(title)},
                                                        {"skip", std::int64_t{skip}},
                                                        {"take", std::int64_t{take}}});
}

Engine::Task<GateRestClient::Result<GateRestClient::ChannelDto>> GateRestClient::GetGame(std::string channelId)
{
    const std::optional<std::string> channel = PathParameter(channelId);
    const std::string url = Url("/gate/game/" + channel.value_or(channelId));
    if (!channel)
        return Refused<ChannelDto>(url, "GET");
    return Get<ChannelDto>(url);
}

// Asks for no typed body, so the caller has only the outcome of the call to go by.
Engine::Task<GateRestClient::Result<>> GateRestClient::IsPlayable(std::string userId)
{
    const std::optional<std::string> user = PathParameter(userId);
    const std::string url = Url("/gate/playable/" + user.value_or(userId));
    if (!user)
        return Refused(url, "GET");
    return Get(url, ServerToken(), ApiKeyAuthHeaderSettings);
}

}  // namespace Korvane
