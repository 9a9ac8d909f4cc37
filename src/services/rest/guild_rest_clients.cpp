/*
 * Carries guild activity, donations and level rewards between the game and the user web service.
 * Text ids are placed into paths through Path, whose `refused` flag must be tested before the URL
 * is requested; numeric ids are formatted straight into the path. Activity reads pass no token and
 * activity changes pass the server token, while donating and claiming rewards are done with the
 * user token. Requests that change something carry their ids in the body, so they need no path
 * check.
 */
#include "services/rest/guild_rest_clients.h"

#include "engine/base/describe.h"
#include "services/rest/reward_block.h"

#include <fmt/core.h>

DESCRIBE(Korvane::GuildActivityRestClient, Korvane::BaseMMORestClient);
DESCRIBE(Korvane::GuildDonationRestClient, Korvane::BaseMMORestClient);
DESCRIBE(Korvane::GuildRewardingRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::GuildActivityRestClient::GuildActivityDto, FIELDS(id, guildContribution, guildFund));
DESCRIBE_RECORD(Korvane::GuildActivityRestClient::CharacterGuildActivityDto,
                FIELDS(characterId, guildId, sharedGuildExp, guildContribution, guildFund));
DESCRIBE_RECORD(Korvane::GuildActivityRestClient::IncreaseGuildSkillLevelDto, FIELDS(guildId, dataId));
DESCRIBE_RECORD(Korvane::GuildActivityRestClient::GuildSkillLevelUpRequirement,
                FIELDS(dataId, level, requiredSkillPoint, requiredGuildFund));
// `extra` is named separately because the reward block macro also serves records that have no such
// member, GuildRewardDto's list among those without it.
DESCRIBE_RECORD(Korvane::GuildDonationRestClient::GuildDonationDto,
                FIELDS(currencyType, currencyAmount, guildContribution, guildFund, KORVANE_REWARD_BLOCK_FIELDS, extra,
                       perDayLimit));
DESCRIBE_RECORD(Korvane::GuildDonationRestClient::GuildDonationableDto, FIELDS(data, countDonation, isDonatable));
DESCRIBE_RECORD(Korvane::GuildDonationRestClient::GuildDonationablesDto, FIELDS(now, from, to, donationables));
DESCRIBE_RECORD(Korvane::GuildDonationRestClient::GuildDonateDto, FIELDS(characterId, currencyType));
// Brings the character's activity, the guild's activity and the mail back in one answer to a
// donation.
DESCRIBE_RECORD(Korvane::GuildDonationRestClient::GuildDonateResponseDto,
                FIELDS(characterGuildActivity, guildActivity, mail));
DESCRIBE_RECORD(Korvane::GuildRewardingRestClient::GuildRewardDto,
                FIELDS(tableId, guildLevel, iconUrl, title, description, mailTitle, mailContent,
                       KORVANE_REWARD_BLOCK_FIELDS));
DESCRIBE_RECORD(Korvane::GuildRewardingRestClient::ClaimableGuildRewardDto, FIELDS(isClaimed, canClaim, reward));
DESCRIBE_RECORD(Korvane::GuildRewardingRestClient::GuildRewardingInfoDto, FIELDS(rewards));
DESCRIBE_RECORD(Korvane::GuildRewardingRestClient::ClaimGuildRewardDto, FIELDS(tableId, rewardLevel, characterId));

namespace Korvane {

using GuildActivityRest = GuildActivityRestClient;

// The id is an integer, so its formatted text holds only digits and perhaps a minus sign and
// cannot add a path segment: 42 gives "/guild-activity/42".
Engine::Task<GuildActivityRest::Result<GuildActivityRest::GuildActivityDto>> GuildActivityRest::GetGuildActivity(
    std::int32_t id)
{
    return Get<GuildActivityDto>(Url(fmt::format("/guild-activity/{}", id)));
}

Engine::Task<GuildActivityRest::Result<std::vector<GuildActivityRest::CharacterGuildActivityDto>>>
GuildActivityRest::GetGuildMembersActivityInfo(std::int32_t id)
{
    return Get<std::vector<CharacterGuildActivityDto>>(Url(fmt::format("/guild-activity/members/{}", id)));
}

Engine::Task<GuildActivityRest::Result<GuildActivityRest::CharacterGuildActivityDto>>
GuildActivityRest::GetCharacterGuildActivity(std::string id)
{
    // Path returns the URL and the verdict together. The URL is filled in for Refused as well, so
    // a refusal is reported against the same target that Get would have used.
    const PathTarget target = Path("/guild-activity/character/", {id});
    if (target.refused)
        return Refused<CharacterGuildActivityDto>(target.url, "GET");
    return Get<CharacterGuildActivityDto>(target.url);
}

// One record type serves as both the body and the answer. The character is named inside the body,
// which is why the path is fixed and has nothing to refuse.
Engine::Task<GuildActivityRest::Result<GuildActivityRest::CharacterGuildActivityDto>>
GuildActivityRest::ChangeCharacterGuildActivity(CharacterGuildActivityDto data)
{
    return Patch<CharacterGuildActivityDto>(Url("/guild-activity/character"), data, ServerToken(),
                                            ApiKeyAuthHeaderSettings);
}

// The result has no typed body. A caller that needs the guild's figures after the increase has to
// read them separately, for instance with GetGuildActivity.
Engine::Task<GuildActivityRest::Result<>> GuildActivityRest::IncreaseGuildSkillLevel(IncreaseGuildSkillLevelDto data)
{
    return Post(Url("/guild-activity/increase-skill-level"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<GuildActivityRest::Result<GuildActivityRest::GuildSkillLevelUpRequirement>>
GuildActivityRest::GetGuildSkillLevelUpRequirement(std::string id, std::int32_t level)
{
    // The level is turned into text because Path takes its parts as strings. Their order is part
    // of the route: the id comes first, then the level, so id "a" at level 3 is passed as {"a",
    // "3"}.
    const PathTarget target = Path("/guild-activity/skill-level-up-requirements/", {id, std::to_string(level)});
    if (target.refused)
        return Refused<GuildSkillLevelUpRequirement>(target.url, "GET");
    return Get<GuildSkillLevelUpRequirement>(target.url);
}

using GuildDonationRest = GuildDonationRestClient;

// Takes its character from the path and passes no token, unlike the two donation reads below,
// which pass the user token and name no character.
Engine::Task<GuildDonationRest::Result<GuildDonationRest::GuildDonationablesDto>>
GuildDonationRest::GetTodayDonationables(std::string characterId)
{
    const PathTarget target = Path("/guild-donation/today-donationable/", {characterId});
    if (target.refused)
        return Refused<GuildDonationablesDto>(target.url, "GET");
    return Get<GuildDonationablesDto>(target.url);
}

Engine::Task<GuildDonationRest::Result<std::vector<GuildDonationRest::GuildDonationDto>>>
GuildDonationRest::GetDonations()
{
    return Get<std::vector<GuildDonationDto>>(Url("/guild-donation"), UserToken());
}

Engine::Task<GuildDonationRest::Result<GuildDonationRest::GuildDonationDto>> GuildDonationRest::GetDonation(
    CurrencyType currencyType)
{
    // The cast makes the path carry the currency's number rather than an enum value, which fmt
    // would need a formatter for if the enum is scoped.
    return Get<GuildDonationDto>(Url(fmt::format("/guild-donation/{}", static_cast<int>(currencyType))), UserToken());
}

// The request names a character and a currency type but no amount, so a caller cannot choose one
// here; the amounts are in the rows that GetDonations returns.
Engine::Task<GuildDonationRest::Result<GuildDonationRest::GuildDonateResponseDto>> GuildDonationRest::Donate(
    GuildDonateDto data)
{
    return Post<GuildDonateResponseDto>(Url("/guild-donation/donate"), data, UserToken());
}

using GuildRewardingRest = GuildRewardingRestClient;

// Uses the same prefix as the single-table read below, but with the character as the only part.
// The number of parts is what tells the two routes apart.
Engine::Task<GuildRewardingRest::Result<std::vector<GuildRewardingRest::GuildRewardingInfoDto>>>
GuildRewardingRest::GetAllGuildRewardingInformation(std::string characterId)
{
    const PathTarget target = Path("/guild-rewardining/", {characterId});
    if (target.refused)
        return Refused<std::vector<GuildRewardingInfoDto>>(target.url, "GET");
    return Get<std::vector<GuildRewardingInfoDto>>(target.url, UserToken());
}

Engine::Task<GuildRewardingRest::Result<GuildRewardingRest::GuildRewardingInfoDto>>
GuildRewardingRest::GetGuildRewardingInformation(std::string tableId, std::string characterId)
{
    // The table must come before the character. Both are strings, so swapping them would still
    // compile and would ask for a different path.
    const PathTarget target = Path("/guild-rewardining/", {tableId, characterId});
    if (target.refused)
        return Refused<GuildRewardingInfoDto>(target.url, "GET");
    return Get<GuildRewardingInfoDto>(target.url, UserToken());
}

// Answers with the same record type as GetGuildRewardingInformation, so a caller can handle the
// claim's answer with the code it uses for a read.
Engine::Task<GuildRewardingRest::Result<GuildRewardingRest::GuildRewardingInfoDto>>
GuildRewardingRest::ClaimGuildRewards(ClaimGuildRewardDto data)
{
    return Post<GuildRewardingInfoDto>(Url("/guild-rewardining/claim"), data, UserToken());
}

}  // namespace Korvane
