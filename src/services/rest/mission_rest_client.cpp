/*
 * Carries account missions between the game and the web service: reading a set by tag, claiming a
 * quest and reporting progress. The first two act for the player with UserToken, the last for a
 * server with ServerToken. The Name functions turn the task and condition enums into the texts
 * that the string fields of QuestUpdateDto hold.
 */
#include "services/rest/mission_rest_client.h"

#include "engine/base/describe.h"
#include "services/rest/reward_block.h"

#include <array>

DESCRIBE(Korvane::MissionRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::MissionRestClient::UserQuestTasks,
                FIELDS(userId, progression, createTime, updateTime, deleteTime, questTaskId));
// The field names follow the struct's own spelling, targetdataId and targetcurrencyType included;
// QuestUpdateDto spells them the same way.
DESCRIBE_RECORD(Korvane::MissionRestClient::QuestTaskDto,
                FIELDS(id, title, description, deleteTime, questId, taskType, conditionType, targetProgression,
                       targetdataId, targetcurrencyType, userQuestTasks));
DESCRIBE_RECORD(Korvane::MissionRestClient::QuestDto,
                FIELDS(id, tag, title, description, createTime, updateTime, deleteTime, startTime, questMode,
                       KORVANE_REWARD_BLOCK_FIELDS, battlePassExp, exp, isClaimed, canClaim, tasks));
DESCRIBE_RECORD(Korvane::MissionRestClient::MissionDto, FIELDS(remainingTime, quests));
DESCRIBE_RECORD(Korvane::MissionRestClient::QuestClaimDto, FIELDS(questId));
DESCRIBE_RECORD(Korvane::MissionRestClient::QuestClaimResDto, FIELDS(id, questId, userId, createTime));
DESCRIBE_RECORD(Korvane::MissionRestClient::QuestUpdateDto,
                FIELDS(userId, taskType, conditionType, targetdataId, targetcurrencyType, amount));

namespace Korvane {

Engine::Task<MissionRestClient::Result<MissionRestClient::MissionDto>> MissionRestClient::GetMissionByTag(
    std::optional<std::string> missionTag)
{
    // A tag that is present but empty is still put in the query as text; only null gives the Value
    // without content.
    return Get<MissionDto>(
        Url("/quest"), QueryMap{{"tag", missionTag ? RestQuery::Value(*missionTag) : RestQuery::Value()}}, UserToken());
}

Engine::Task<MissionRestClient::Result<MailRestClient::ClaimableMailDto>> MissionRestClient::ClaimMissionReward(
    QuestClaimDto data)
{
    // The reward comes back as the mail client's block, so code that handles claimed mail rewards
    // can take it unchanged.
    return Post<MailRestClient::ClaimableMailDto>(Url("/quest/claim"), data, UserToken());
}

Engine::Task<MissionRestClient::Result<std::vector<MissionRestClient::UserQuestTasks>>>
MissionRestClient::UpdateTaskProgression(QuestUpdateDto data)
{
    // The record is posted as given: taskType and conditionType must already hold the texts from
    // Name. The answer is a list of progress records, not a single one.
    return Post<std::vector<UserQuestTasks>>(Url("/quest/update-progression"), data, ServerToken(),
                                             ApiKeyAuthHeaderSettings);
}

std::string_view MissionRestClient::Name(QuestType type)
{
    // The order must match QuestType, since the enum's number is the index: Kill is 2 and finds
    // "Kill". A new kind needs its name at the same position and a larger array size.
    static constexpr std::array<std::string_view, 10> names{"None",      "Donation", "Kill",  "Spend", "Receive",
                                                            "Challenge", "Login",    "Trade", "Skill", "Gameplay"};
    const auto index = static_cast<std::size_t>(type);
    // A number outside the enum, such as 10, gives an empty view instead of reading past the
    // table.
    return index < names.size() ? names[index] : std::string_view();
}

std::string_view MissionRestClient::Name(QuestConditionType type)
{
    // Follows the order of QuestConditionType in the same way: GuildShop is 7 and finds the eighth
    // entry. With fewer names than the size of 13, the last entries would silently be empty.
    static constexpr std::array<std::string_view, 13> names{"None",
                                                            "Guild",
                                                            "Zombie",
                                                            "Boss",
                                                            "Player",
                                                            "Gacha",
                                                            "ExchangeShop",
                                                            "GuildShop",
                                                            "CompleteMissionDaily",
                                                            "CompleteMission",
                                                            "OnlineInGame",
                                                            "UnlockMax",
                                                            "Exchange"};
    const auto index = static_cast<std::size_t>(type);
    // The last valid index is 12, "Exchange"; from 13 on the view is empty, so a caller can test
    // for an unknown kind with empty().
    return index < names.size() ? names[index] : std::string_view();
}

}  // namespace Korvane
