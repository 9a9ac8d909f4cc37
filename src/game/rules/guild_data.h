#pragma once

#include "game/character/social_messages.h"
#include "game/rules/social_group_data.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

/// A guild: a social group with a name, level and experience, skill points, messages, a purse, roles and the role of
/// each member, and learned guild skill levels. The bonuses of those skills are cached and recomputed on the next
/// read after a skill level changes. Role indexes point into `roles`; an index that names no role reads as the
/// default "Master" (0) or "Member" role.
class GuildData : public SocialGroupData {
public:
    static constexpr std::uint8_t LeaderRole = 0;

    std::string guildName;
    std::int32_t level = 1;
    std::int32_t exp = 0;
    std::int32_t skillPoint = 0;
    std::string guildMessage;
    std::string guildMessage2;
    std::int64_t softCurrency = 0;
    std::int32_t score = 0;
    std::string options;
    bool autoAcceptRequests = false;
    std::int32_t rank = 0;
    std::vector<GuildRoleData> roles;
    tsl::ordered_map<std::string, std::uint8_t> memberRoles;
    tsl::ordered_map<std::int32_t, std::int32_t> skillLevels;
    bool IsCached = false;

    GuildData() = default;
    /// The leader joins with only its id, in role 0.
    GuildData(std::int32_t id, const std::string& guildName, const std::string& leaderId,
              const std::vector<GuildRoleData>& roles);
    GuildData(std::int32_t id, const std::string& guildName, const SocialCharacterData& leaderCharacter,
              const std::vector<GuildRoleData>& roles);

    /// `roles` count - 1 with more than one role, else 1.
    std::uint8_t LowestMemberRole() const;

    std::int32_t IncreaseMaxMember();
    float IncreaseExpGainPercentage();
    float IncreaseSoftCurrencyGainPercentage();
    float IncreaseShareExpGainPercentage();
    float IncreaseShareSoftCurrencyGainPercentage();
    float DecreaseExpLostPercentage();
    /// Sums the bonuses of the learned guild skills once after a change.
    void MakeCaches();

    using SocialGroupData::AddMember;
    using SocialGroupData::UpdateMember;
    /// The leader gets role 0, anyone else the lowest role.
    void AddMember(const SocialCharacterData& memberData) override;
    void AddMember(const BasePlayerCharacterEntity& playerCharacter, std::uint8_t guildRole);
    void AddMember(const SocialCharacterData& memberData, std::uint8_t guildRole);
    void UpdateMember(const SocialCharacterData& memberData, std::uint8_t guildRole);
    bool RemoveMember(const std::string& characterId) override;
    void ClearMembers() override;
    /// The old leader moves to the lowest role, the new one to role 0.
    void SetLeader(const std::string& characterId) override;

    bool TryGetMemberRole(const std::string& characterId, std::uint8_t& guildRole) const;
    /// A stored role 0 of a non-leader is corrected to the lowest role (and stored).
    std::uint8_t GetMemberRole(const std::string& characterId);
    /// Nothing for a non-member. An unavailable role becomes 0 for the leader and the lowest for others; only the
    /// leader can hold role 0.
    void SetMemberRole(const std::string& characterId, std::uint8_t guildRole);
    bool IsRoleAvailable(std::uint8_t guildRole) const { return guildRole < roles.size(); }
    const std::vector<GuildRoleData>& GetRoles() const { return roles; }
    GuildRoleData GetRole(std::uint8_t guildRole) const;
    void SetRole(std::uint8_t guildRole, const GuildRoleData& role);
    bool CanInvite(const std::string& characterId);
    bool CanKick(const std::string& characterId);
    bool CanUseStorage(const std::string& characterId);
    std::uint8_t ShareExpPercentage(const std::string& characterId);
    /// The settings' member limit plus the guild skills' extra slots.
    std::int32_t MaxMember();

    std::vector<std::pair<std::int32_t, std::int32_t>> GetSkillLevels() const;
    bool TryGetSkillLevel(std::int32_t dataId, std::int32_t& skillLevel) const;
    std::int32_t GetSkillLevel(std::int32_t dataId) const;
    /// One level up and one skill point spent, unchecked.
    void AddSkillLevel(std::int32_t dataId);
    void SetSkillLevel(std::int32_t dataId, std::int32_t skillLevel);
    bool IsSkillReachedMaxLevel(std::int32_t dataId) const;

    /// Adds `exp` and levels up while the experience table allows; true when a level was gained. Each level gives the
    /// skill points of the skill-point table at the level left (1 where the table has no entry).
    bool IncreaseGuildExp(const std::vector<std::int32_t>* expTree, const std::vector<std::int32_t>* skillPoints,
                          std::int32_t exp);
    static std::int32_t GetNextLevelExp(const std::vector<std::int32_t>* expTree, std::int32_t level);
    static std::int32_t GetIncreaseSkillPoint(const std::vector<std::int32_t>* skillPoints, std::int32_t level);

    /// One slot per member: the leader in role 0 (when a member), then online members, then the others, each with
    /// its stored role or the lowest.
    void GetSortedMembers(std::vector<SocialCharacterData>& members, std::vector<std::uint8_t>& memberRoleList,
                          const CharacterOnlineQuery& isCharacterOnline) const;
    /// The same with this client's online-player list.
    void GetSortedMembers(std::vector<SocialCharacterData>& members, std::vector<std::uint8_t>& memberRoleList) const;

    /// The cached bonuses do not travel.
    void Serialize(Engine::BinaryWriter& writer) const override;
    void Deserialize(Engine::BinaryReader& reader) override;

private:
    std::int32_t _increaseMaxMember = 0;
    float _increaseExpGainPercentage = 0;
    float _increaseSoftCurrencyGainPercentage = 0;
    float _increaseShareExpGainPercentage = 0;
    float _increaseShareSoftCurrencyGainPercentage = 0;
    float _decreaseExpLostPercentage = 0;
};

/// A player's invitation into a guild.
struct GuildInvitationData {
    std::string InviterId;
    std::string InviterName;
    std::int32_t InviterLevel = 0;
    std::int32_t GuildId = 0;
    std::string GuildName;
    std::int32_t GuildLevel = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const GuildInvitationData&) const = default;
};

}  // namespace Korvane
