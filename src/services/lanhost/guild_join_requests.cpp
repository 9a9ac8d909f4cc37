/*
 * Keeps the requests of characters to join guilds in one flat list, oldest first. A pair of guild
 * and requester appears at most once: Add refuses a second one, and Assign fills the list through
 * Add. Lookups and removals scan the list, so their cost grows with all requests and not just
 * those of one guild.
 */
#include "services/lanhost/guild_join_requests.h"

#include <algorithm>

namespace Korvane {

bool GuildJoinRequests::Add(std::int32_t guildId, const SocialCharacterData& requester)
{
    // The first request stays as it was; newer data of the same requester does not replace it.
    if (Has(guildId, requester.id))
        return false;
    _requests.push_back({guildId, requester});
    return true;
}

bool GuildJoinRequests::Has(std::int32_t guildId, const std::string& requesterId) const
{
    SocialCharacterData ignored;
    return TryGet(guildId, requesterId, ignored);
}

bool GuildJoinRequests::TryGet(std::int32_t guildId, const std::string& requesterId,
                               SocialCharacterData& requester) const
{
    for (const GuildJoinRequest& request : _requests) {
        if (request.guildId == guildId && request.requester.id == requesterId) {
            // Written only on a match, so a false result leaves the caller's object untouched.
            requester = request.requester;
            return true;
        }
    }
    return false;
}

void GuildJoinRequests::Remove(std::int32_t guildId, const std::string& requesterId)
{
    std::erase_if(_requests, [&](const GuildJoinRequest& request) {
        return request.guildId == guildId && request.requester.id == requesterId;
    });
}

void GuildJoinRequests::RemoveRequester(const std::string& requesterId)
{
    // Covers all guilds: a character who asked guilds 3 and 7 loses both requests.
    std::erase_if(_requests, [&](const GuildJoinRequest& request) { return request.requester.id == requesterId; });
}

void GuildJoinRequests::RemoveGuild(std::int32_t guildId)
{
    std::erase_if(_requests, [&](const GuildJoinRequest& request) { return request.guildId == guildId; });
}

std::vector<SocialCharacterData> GuildJoinRequests::Of(std::int32_t guildId) const
{
    std::vector<SocialCharacterData> requesters;
    for (const GuildJoinRequest& request : _requests)
        if (request.guildId == guildId)
            requesters.push_back(request.requester);
    return requesters;
}

std::int32_t GuildJoinRequests::CountOf(std::int32_t guildId) const
{
    return static_cast<std::int32_t>(std::count_if(_requests.begin(), _requests.end(),
                                                   [&](const GuildJoinRequest& r) { return r.guildId == guildId; }));
}

void GuildJoinRequests::Assign(const std::vector<GuildJoinRequest>& requests)
{
    // Emptied before `requests` is read, so the argument must not be this object's own list. Of
    // repeated pairs the first stays: (3, a), (7, a), (3, a) leaves two requests.
    _requests.clear();
    for (const GuildJoinRequest& request : requests)
        Add(request.guildId, request.requester);
}

}  // namespace Korvane
