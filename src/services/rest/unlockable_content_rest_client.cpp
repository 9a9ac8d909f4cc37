/*
 * Reads and changes unlockable contents over REST, in two families of calls. The owner paths pass
 * the user token and take just numbers, so they are built directly. The paths that name a user
 * pass the server token with the API key header settings, and go through Path, whose refusal is
 * returned before a request is started. The two progression calls post a whole UnlockableContent
 * as the body and get one back, and the rarity table is fetched as a list of rows. The class keeps
 * no fields, so the calls do not depend on one another.
 */
#include "services/rest/unlockable_content_rest_client.h"

#include "engine/base/describe.h"

#include <fmt/core.h>

DESCRIBE(Korvane::UnlockableContentRestClient, Korvane::BaseMMORestClient);
// The rarity row is described by field name, so a field added to the struct needs an entry here as
// well. Its dataId is text, unlike the std::int32_t data id that the methods below take.
DESCRIBE_RECORD(Korvane::UnlockableContentRestClient::UnlockableContentRarity,
                FIELDS(type, dataId, rarity, tag, softCurrency, hardCurrency, friendCurrency, guildCurrency,
                       equipmentShard, characterShard, petShard, skinShard, items, unlockableContents, extra));

namespace Korvane {

namespace unlockable_content_rest_client_cpp {

// The path carries the enumerator's numeric value, not its name: a type whose value is 3 becomes
// "3". Renumbering the enum would therefore change which contents these requests ask for.
std::string Number(UnlockableContentType type)
{
    return std::to_string(static_cast<int>(type));
}

}  // namespace unlockable_content_rest_client_cpp

using UnlockableContentRest = UnlockableContentRestClient;

Engine::Task<UnlockableContentRest::Result<UnlockableContentRest::Contents>>
UnlockableContentRest::GetAllUserUnlockContents()
{
    return Get<Contents>(Url("/unlockable-content"), UserToken());
}

Engine::Task<UnlockableContentRest::Result<UnlockableContentRest::Contents>>
UnlockableContentRest::GetUserUnlockContents(UnlockableContentType type)
{
    // No refusal check is needed here, since the variable part is a formatted integer and no
    // caller text enters the path.
    return Get<Contents>(Url("/unlockable-content/owner/" + unlockable_content_rest_client_cpp::Number(type)),
                         UserToken());
}

Engine::Task<UnlockableContentRest::Result<UnlockableContent>> UnlockableContentRest::GetUserUnlockContent(
    UnlockableContentType type, std::int32_t dataId)
{
    // With a type of value 3 and data id 12 the path ends in "/owner/3/12".
    return Get<UnlockableContent>(Url(fmt::format("/unlockable-content/owner/{}/{}", static_cast<int>(type), dataId)),
                                  UserToken());
}

Engine::Task<UnlockableContentRest::Result<UnlockableContentRest::Contents>>
UnlockableContentRest::GetAllUserUnlockContentsForServer(std::string userId)
{
    const PathTarget target = Path("/unlockable-content/user/", {userId});
    if (target.refused)
        return Refused<Contents>(target.url, "GET");
    return Get<Contents>(target.url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<UnlockableContentRest::Result<UnlockableContentRest::Contents>>
UnlockableContentRest::GetUserUnlockContentsForServer(std::string userId, UnlockableContentType type)
{
    // The order of the parts is the order in the path: user first, then type. The numbers travel
    // as strings because Path takes them in the same list as the id.
    const PathTarget target =
        Path("/unlockable-content/user/", {userId, unlockable_content_rest_client_cpp::Number(type)});
    if (target.refused)
        return Refused<Contents>(target.url, "GET");
    return Get<Contents>(target.url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<UnlockableContentRest::Result<UnlockableContent>> UnlockableContentRest::GetUserUnlockContentForServer(
    std::string userId, UnlockableContentType type, std::int32_t dataId)
{
    const PathTarget target = Path("/unlockable-content/user/",
                                   {userId, unlockable_content_rest_client_cpp::Number(type), std::to_string(dataId)});
    // One refused part is enough to refuse the whole target, and Get is then skipped.
    if (target.refused)
        return Refused<UnlockableContent>(target.url, "GET");
    return Get<UnlockableContent>(target.url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<UnlockableContentRest::Result<UnlockableContent>>
UnlockableContentRest::ChangeUserUnlockContentProgression(std::string userId, UnlockableContent changeData)
{
    const PathTarget target = Path("/unlockable-content/change-progression/", {userId});
    // The method name given to Refused matches the call it stands in for, here Post rather than
    // Get.
    if (target.refused)
        return Refused<UnlockableContent>(target.url, "POST");
    return Post<UnlockableContent>(target.url, changeData, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<UnlockableContentRest::Result<UnlockableContent>>
UnlockableContentRest::UpsertUserUnlockContentProgression(std::string userId, UnlockableContent upsertData)
{
    // The user is chosen by the path, while the content to write is the body.
    const PathTarget target = Path("/unlockable-content/upsert/", {userId});
    if (target.refused)
        return Refused<UnlockableContent>(target.url, "POST");
    return Post<UnlockableContent>(target.url, upsertData, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<UnlockableContentRest::Result<std::vector<UnlockableContentRest::UnlockableContentRarity>>>
UnlockableContentRest::GetUnlockableContentRarityForServer()
{
    // This overload takes no body argument: the token directly follows the URL. The path is
    // constant, so there is nothing to refuse.
    return Post<std::vector<UnlockableContentRarity>>(Url("/unlockable-content/rarity"), ServerToken(),
                                                      ApiKeyAuthHeaderSettings);
}

}  // namespace Korvane
