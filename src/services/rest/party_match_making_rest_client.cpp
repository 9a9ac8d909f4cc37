/*
 * Fetches party records with two GET calls, one keyed by room id and one by user id. Each builds
 * its path with Path and calls Get only when the target is not refused, sending the server token
 * under the x-api-key header settings.
 */
#include "services/rest/party_match_making_rest_client.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::PartyMatchMakingRestClient, Korvane::BaseMMORestClient);
// The typed Get fills the records through these descriptions, so a field left out of FIELDS would
// not be read from the answer.
DESCRIBE_RECORD(Korvane::PartyMatchMakingRestClient::PartyMatchMakingMemberDto,
                FIELDS(id, roomId, characterId, userId));
DESCRIBE_RECORD(Korvane::PartyMatchMakingRestClient::PartyMatchMakingDto, FIELDS(id, leaderId, settings, members));

namespace Korvane {

Engine::Task<PartyMatchMakingRestClient::Result<PartyMatchMakingRestClient::PartyMatchMakingDto>>
PartyMatchMakingRestClient::GetPartyData(std::string roomId)
{
    const PathTarget target = Path("/party-match-making/", {roomId});
    if (target.refused)
        return Refused<PartyMatchMakingDto>(target.url, "GET");
    return Get<PartyMatchMakingDto>(target.url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<PartyMatchMakingRestClient::Result<PartyMatchMakingRestClient::PartyMatchMakingDto>>
PartyMatchMakingRestClient::GetPartyDataByUser(std::string userId)
{
    const PathTarget target = Path("/party-match-making/user/", {userId});
    if (target.refused)
        return Refused<PartyMatchMakingDto>(target.url, "GET");
    return Get<PartyMatchMakingDto>(target.url, ServerToken(), ApiKeyAuthHeaderSettings);
}

}  // namespace Korvane
