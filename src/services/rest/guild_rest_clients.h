#pragma once

#include "game/character/player_value_records.h"
#include "services/rest/base_mmo_rest_client.h"
#include "services/rest/mail_rest_client.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// A guild's and its members' standing in the guild activity service: contribution, fund and shared experience, and
/// what a guild skill level costs. The reads need no authorisation; changing a member's record and raising a skill
/// level are server calls with the secret.
class GuildActivityRestClient : public BaseMMORestClient {
public:
    struct GuildActivityDto {
        std::int32_t id = 0;
        std::int64_t guildContribution = 0;
        std::int64_t guildFund = 0;
    };
    struct CharacterGuildActivityDto {
        std::string characterId;
        std::int32_t guildId = 0;
        std::int32_t sharedGuildExp = 0;
        std::int64_t guildContribution = 0;
        std::int64_t guildFund = 0;
    };
    struct IncreaseGuildSkillLevelDto {
        std::int32_t guildId = 0;
        std::string dataId;
    };
    struct GuildSkillLevelUpRequirement {
        std::string dataId;
        std::int32_t level = 0;
        std::int32_t requiredSkillPoint = 0;
        std::int32_t requiredGuildFund = 0;  ///< 32 bits, although the funds are 64.
    };

    Engine::Task<Result<GuildActivityDto>> GetGuildActivity(std::int32_t id);
    Engine::Task<Result<std::vector<CharacterGuildActivityDto>>> GetGuildMembersActivityInfo(std::int32_t id);
    Engine::Task<Result<CharacterGuildActivityDto>> GetCharacterGuildActivity(std::string id);
    Engine::Task<Result<CharacterGuildActivityDto>> ChangeCharacterGuildActivity(CharacterGuildActivityDto data);
    /// Success is the status alone.
    Engine::Task<Result<>> IncreaseGuildSkillLevel(IncreaseGuildSkillLevelDto data);
    Engine::Task<Result<GuildSkillLevelUpRequirement>> GetGuildSkillLevelUpRequirement(std::string id,
                                                                                       std::int32_t level);
};

/// The guild donation service: a daily list of donations of one currency each, counted per character, whose reward
/// arrives by mail. Only today's list is read without authorisation; the rest sends the player's token.
class GuildDonationRestClient : public BaseMMORestClient {
public:
    struct GuildDonationDto {
        std::uint8_t currencyType = 0;  ///< A CurrencyType number.
        std::int64_t currencyAmount = 0;
        std::int64_t guildContribution = 0;
        std::int64_t guildFund = 0;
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
        std::string extra;
        std::uint8_t perDayLimit = 0;
    };
    struct GuildDonationableDto {
        GuildDonationDto data;
        std::uint8_t countDonation = 0;
        bool isDonatable = false;
    };
    /// Times in milliseconds: the service's now, and the current donation day.
    struct GuildDonationablesDto {
        std::int64_t now = 0;
        std::int64_t from = 0;
        std::int64_t to = 0;
        std::vector<GuildDonationableDto> donationables;

        /// Whole seconds left of the donation day, (to - now) / 1000.
        std::int64_t CountdownSeconds() const { return (to - now) / 1000; }
    };
    struct GuildDonateDto {
        std::string characterId;
        std::uint8_t currencyType = 0;  ///< A CurrencyType number.
    };
    struct GuildDonateResponseDto {
        GuildActivityRestClient::CharacterGuildActivityDto characterGuildActivity;
        GuildActivityRestClient::GuildActivityDto guildActivity;
        MailRestClient::MailDto mail;
    };

    Engine::Task<Result<GuildDonationablesDto>> GetTodayDonationables(std::string characterId);
    Engine::Task<Result<std::vector<GuildDonationDto>>> GetDonations();
    /// The currency type goes into the path as its number.
    Engine::Task<Result<GuildDonationDto>> GetDonation(CurrencyType currencyType);
    Engine::Task<Result<GuildDonateResponseDto>> Donate(GuildDonateDto data);
};

/// The guild reward tables, whose rows open at guild levels; a claimed row's reward arrives by mail. Every call sends
/// the player's token. The paths keep the service's spelling, "/guild-rewardining".
class GuildRewardingRestClient : public BaseMMORestClient {
public:
    struct GuildRewardDto {
        std::string tableId;
        std::int32_t guildLevel = 0;
        std::string iconUrl;
        std::string title;
        std::string description;
        std::string mailTitle;
        std::string mailContent;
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
    };
    struct ClaimableGuildRewardDto {
        bool isClaimed = false;
        bool canClaim = false;
        GuildRewardDto reward;
    };
    struct GuildRewardingInfoDto {
        std::vector<ClaimableGuildRewardDto> rewards;
    };
    struct ClaimGuildRewardDto {
        std::string tableId;
        std::int32_t rewardLevel = 0;  ///< The row's guildLevel.
        std::string characterId;
    };

    Engine::Task<Result<std::vector<GuildRewardingInfoDto>>> GetAllGuildRewardingInformation(std::string characterId);
    Engine::Task<Result<GuildRewardingInfoDto>> GetGuildRewardingInformation(std::string tableId,
                                                                             std::string characterId);
    Engine::Task<Result<GuildRewardingInfoDto>> ClaimGuildRewards(ClaimGuildRewardDto data);
};

}  // namespace Korvane
