#pragma once

#include "services/rest/base_mmo_rest_client.h"
#include "services/rest/mail_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

/// The account missions of the user web service: the player reads a set by tag and claims quests with the access
/// token; map servers report the actions that advance tasks with the secret. Task and condition kinds travel as
/// their names ("Kill"), never as numbers.
class MissionRestClient : public BaseMMORestClient {
public:
    enum class QuestType : std::uint8_t {
        None,
        Donation,
        Kill,
        Spend,
        Receive,
        Challenge,
        Login,
        Trade,
        Skill,
        Gameplay
    };
    enum class QuestConditionType : std::uint8_t {
        None,
        Guild,
        Zombie,
        Boss,
        Player,
        Gacha,
        ExchangeShop,
        GuildShop,
        CompleteMissionDaily,
        CompleteMission,
        OnlineInGame,
        UnlockMax,
        Exchange
    };

    struct UserQuestTasks {
        std::string userId;
        std::int32_t progression = 0;
        std::string createTime;
        std::string updateTime;
        std::optional<std::string> deleteTime;
        std::int32_t questTaskId = 0;
    };
    struct QuestTaskDto {
        std::int32_t id = 0;
        std::string title;
        std::string description;
        std::optional<std::string> deleteTime;
        std::int32_t questId = 0;
        std::string taskType;
        std::string conditionType;
        std::int32_t targetProgression = 0;
        std::string targetdataId;
        std::int32_t targetcurrencyType = 0;
        std::vector<UserQuestTasks> userQuestTasks;
    };
    struct QuestDto {
        std::int32_t id = 0;
        std::string tag;
        std::string title;
        std::string description;
        std::string createTime;
        std::string updateTime;
        std::optional<std::string> deleteTime;
        std::optional<std::string> startTime;
        std::int32_t questMode = 0;
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        std::string currencies;
        std::string items;
        std::string unlockableContents;
        std::int32_t battlePassExp = 0;
        std::int64_t exp = 0;
        bool isClaimed = false;
        bool canClaim = false;
        std::vector<QuestTaskDto> tasks;
    };
    struct MissionDto {
        std::int64_t remainingTime = 0;
        std::vector<QuestDto> quests;
    };
    struct QuestClaimDto {
        std::int32_t questId = 0;
    };
    /// A stored claim; no operation answers it.
    struct QuestClaimResDto {
        std::int32_t id = 0;
        std::int32_t questId = 0;
        std::string userId;
        std::string createTime;
    };
    struct QuestUpdateDto {
        std::string userId;
        std::string taskType;
        std::string conditionType;
        std::optional<std::string> targetdataId;
        std::optional<std::int32_t> targetcurrencyType;
        std::int32_t amount = 0;
    };

    /// A null tag leaves the "tag" key out.
    Engine::Task<Result<MissionDto>> GetMissionByTag(std::optional<std::string> missionTag);
    Engine::Task<Result<MailRestClient::ClaimableMailDto>> ClaimMissionReward(QuestClaimDto data);
    /// Server roles, on a player action.
    Engine::Task<Result<std::vector<UserQuestTasks>>> UpdateTaskProgression(QuestUpdateDto data);

    static std::string_view Name(QuestType type);
    static std::string_view Name(QuestConditionType type);
};

}  // namespace Korvane
