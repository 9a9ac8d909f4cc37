#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "game/character/social_messages.h"
#include "game/data/amounts.h"
#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

class ExpTable;
class IPlayerCharacterData;
enum class UITextKeys : std::uint16_t;

/// Whether friend lists hold characters or accounts.
enum class FriendType : std::uint8_t { CharacterFriend = 0, UserFriend = 1 };

/// The authored rules of friends, parties and guilds: limits, rights, time-outs, the roles a new guild starts with,
/// the cost of founding a guild and the guild level tables. The game instance holds one and migrates it at start-up.
/// The servers' handlers enforce the limits; this object only holds them, and takes the founding cost.
class SocialSystemSetting : public Engine::DataAsset {
public:
    Korvane::FriendType friendType = Korvane::FriendType::CharacterFriend;
    std::int32_t maxPartyMember = 8;
    bool partyMemberCanInvite = false;
    bool partyMemberCanKick = false;
    float partyInvitationTimeout = 10;
    std::int32_t maxGuildMember = 50;
    std::int32_t minGuildNameLength = 2;
    std::int32_t maxGuildNameLength = 16;
    std::int32_t minGuildRoleNameLength = 2;
    std::int32_t maxGuildRoleNameLength = 16;
    std::int32_t maxGuildMessageLength = 140;
    std::int32_t maxGuildMessage2Length = 140;
    std::vector<GuildRoleData> guildMemberRoles = DefaultGuildMemberRoles();
    std::uint8_t maxShareExpPercentage = 20;
    std::vector<ItemAmount> createGuildRequireItems;
    std::vector<CurrencyAmount> createGuildRequireCurrencies;
    std::int32_t createGuildRequiredSoftCurrency = 1000;
    std::int32_t createGuildRequiredHardCurrency = 0;
    std::vector<std::int32_t> guildExpTree;  ///< The older form of the guild exp table, read only by Migrate.
    Engine::Ref<Korvane::ExpTable> guildExpTable;
    Engine::Ref<Korvane::ExpTable> guildSkillPointTable;
    float guildInvitationTimeout = 10;

    /// "Master" with every right, then "Member 1" to "Member 5" without rights.
    static std::vector<GuildRoleData> DefaultGuildMemberRoles();

    Korvane::FriendType FriendType() const { return friendType; }
    std::int32_t MaxPartyMember() const { return maxPartyMember; }
    bool PartyMemberCanInvite() const { return partyMemberCanInvite; }
    bool PartyMemberCanKick() const { return partyMemberCanKick; }
    float PartyInvitationTimeout() const { return partyInvitationTimeout; }
    std::int32_t MaxGuildMember() const { return maxGuildMember; }
    std::int32_t MinGuildNameLength() const { return minGuildNameLength; }
    std::int32_t MaxGuildNameLength() const { return maxGuildNameLength; }
    std::int32_t MinGuildRoleNameLength() const { return minGuildRoleNameLength; }
    std::int32_t MaxGuildRoleNameLength() const { return maxGuildRoleNameLength; }
    std::int32_t MaxGuildMessageLength() const { return maxGuildMessageLength; }
    std::int32_t MaxGuildMessage2Length() const { return maxGuildMessage2Length; }
    const std::vector<GuildRoleData>& GuildMemberRoles() const { return guildMemberRoles; }
    std::uint8_t MaxShareExpPercentage() const { return maxShareExpPercentage; }
    std::int32_t CreateGuildRequiredSoftCurrency() const { return createGuildRequiredSoftCurrency; }
    std::int32_t CreateGuildRequiredHardCurrency() const { return createGuildRequiredHardCurrency; }
    float GuildInvitationTimeout() const { return guildInvitationTimeout; }
    const Engine::Ref<Korvane::ExpTable>& GuildExpTable() const { return guildExpTable; }
    void SetGuildExpTable(Engine::Ref<Korvane::ExpTable> value) { guildExpTable = std::move(value); }
    const Engine::Ref<Korvane::ExpTable>& GuildSkillPointTable() const { return guildSkillPointTable; }
    void SetGuildSkillPointTable(Engine::Ref<Korvane::ExpTable> value) { guildSkillPointTable = std::move(value); }

    /// Built on first read and kept: later changes of the lists do not reach them.
    const ItemAmountMap& CreateGuildRequireItems();
    const CurrencyMap& CreateGuildRequireCurrencies();
    /// The tables' values, null without a table. They live as long as the table.
    const std::vector<std::int32_t>* GuildExpTree() const;
    const std::vector<std::int32_t>* GuildSkillPoints() const;

    /// Enough currencies by the gameplay rule, then every listed item that is set held in the inventory.
    bool CanCreateGuild(const IPlayerCharacterData& character);
    bool CanCreateGuild(const IPlayerCharacterData& character, UITextKeys& gameMessage);
    /// Takes the listed items and the currencies; check with CanCreateGuild first.
    void DecreaseCreateGuildResource(IPlayerCharacterData& character);
    /// Makes the exp table from the older list when no table is set.
    void Migrate();

private:
    std::optional<ItemAmountMap> _createGuildRequireItems;
    std::optional<CurrencyMap> _createGuildRequireCurrencies;
};

}  // namespace Korvane
