/*
 * Fetches a user's handle and combat statistics, and posts increases to the statistics. Calls
 * without an id rely on the user token to say whose record is meant, and calls with an id put it
 * in the path after PathParameter has accepted it.
 */
#include "services/rest/user_rest_client.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::UserRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::UserRestClient::UserCombatStatDto,
                FIELDS(userId, playerKills, playerHeadshots, playerAssists, monsterKills, monsterHeadshots,
                       monsterAssists, highestPlayerKills, highestPlayerHeadshots, highestPlayerAssists,
                       highestMonsterKills, highestMonsterHeadshots, highestMonsterAssists, playerKilled,
                       playerKilledHeadshots));

namespace Korvane {

Engine::Task<UserRestClient::Result<UserRestClient::UserCombatStatDto>> UserRestClient::GetUserCombatStat()
{
    return Get<UserCombatStatDto>(Url("/user/combat-stats"), UserToken());
}

Engine::Task<UserRestClient::Result<UserRestClient::UserCombatStatDto>> UserRestClient::GetUserCombatStat(
    std::string userId)
{
    const std::optional<std::string> user = PathParameter(userId);
    // The URL is built even for a refused id, with the raw text in place of the accepted form, so
    // that Refused can report what was asked for. That URL must not reach Get, which is why the
    // check follows at once.
    const std::string url = Url("/user/combat-stats/" + user.value_or(userId));
    if (!user)
        return Refused<UserCombatStatDto>(url, "GET");
    return Get<UserCombatStatDto>(url);
}

Engine::Task<UserRestClient::Result<UserHandleData>> UserRestClient::GetUserHandle()
{
    return Get<UserHandleData>(Url("/user/handle"), UserToken());
}

Engine::Task<UserRestClient::Result<UserHandleData>> UserRestClient::GetUserHandle(std::string userId)
{
    const std::optional<std::string> user = PathParameter(userId);
    const std::string url = Url("/user/handle/" + user.value_or(userId));
    if (!user)
        return Refused<UserHandleData>(url, "GET");
    return Get<UserHandleData>(url);
}

Engine::Task<UserRestClient::Result<UserRestClient::UserCombatStatDto>> UserRestClient::IncreaseUserCombatStat(
    UserCombatStatDto data)
{
    // This posts to the same path that the signed-in read uses. The user is named by data.userId
    // in the body, so no path parameter has to be checked.
    return Post<UserCombatStatDto>(Url("/user/combat-stats"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

}  // namespace Korvane
