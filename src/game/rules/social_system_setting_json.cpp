/*
 * Builds the export by reading the setting through its getters and adding one entry per property
 * by hand. Small helpers turn absent tables and lists into null values, and converters write the
 * two cost maps. ShouldSerialize states the rule for which members belong in the export, but
 * Serialize doesn't consult it, so a new property appears only once a line is added for it.
 */
#include "game/rules/social_system_setting_json.h"

#include "game/data/currency.h"
#include "game/data/game_data_json_converter.h"
#include "game/data/items/base_item.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/rules/social_system_setting.h"

namespace Korvane::SocialSystemSettingContractResolver {

namespace social_system_setting_json {

// Writes just the table's name; the numbers inside it go out separately through Numbers.
Engine::Value Table(const Engine::Ref<ExpTable>& table)
{
    return table ? Engine::Value(table->Name()) : Engine::Value();
}

Engine::Value Numbers(const std::vector<std::int32_t>* values)
{
    // Null and empty stay distinct: no table gives a null value, a table without rows gives an
    // empty array.
    if (values == nullptr)
        return Engine::Value();
    Engine::Value::Array array;
    for (std::int32_t value : *values)
        array.emplace_back(value);
    return Engine::Value(std::move(array));
}

}  // namespace social_system_setting_json

bool ShouldSerialize(bool declaredBySocialSystemSetting, bool isProperty)
{
    // Just one combination is refused, a plain field of the setting itself (true, false). A field
    // of another class (false, false) is written.
    return !declaredBySocialSystemSetting || isProperty;
}

Engine::Value Serialize(SocialSystemSetting& setting)
{
    using social_system_setting_json::Numbers;
    using social_system_setting_json::Table;
    // Roles keep their list order. Their keys start in lower case because they are the record's
    // field names, unlike the property names used for the setting.
    Engine::Value::Array roles;
    for (const GuildRoleData& role : setting.GuildMemberRoles()) {
        Engine::Value::Object record;
        record.emplace("roleName", Engine::Value(role.roleName));
        record.emplace("canInvite", Engine::Value(role.canInvite));
        record.emplace("canKick", Engine::Value(role.canKick));
        record.emplace("canUseStorage", Engine::Value(role.canUseStorage));
        record.emplace("shareExpPercentage", Engine::Value(role.shareExpPercentage));
        roles.emplace_back(std::move(record));
    }
    const GameDataIntDictJsonConverter<BaseItem> items(GameInstance::Items());
    const GameDataIntDictJsonConverter<Currency> currencies(GameInstance::Currencies());

    Engine::Value::Object json;
    // The enum goes out as its number: CharacterFriend as 0, UserFriend as 1.
    json.emplace("FriendType", Engine::Value(static_cast<std::int32_t>(setting.FriendType())));
    json.emplace("MaxPartyMember", Engine::Value(setting.MaxPartyMember()));
    json.emplace("PartyMemberCanInvite", Engine::Value(setting.PartyMemberCanInvite()));
    json.emplace("PartyMemberCanKick", Engine::Value(setting.PartyMemberCanKick()));
    json.emplace("PartyInvitationTimeout", Engine::Value(setting.PartyInvitationTimeout()));
    json.emplace("MaxGuildMember", Engine::Value(setting.MaxGuildMember()));
    json.emplace("MinGuildNameLength", Engine::Value(setting.MinGuildNameLength()));
    json.emplace("MaxGuildNameLength", Engine::Value(setting.MaxGuildNameLength()));
    json.emplace("MinGuildRoleNameLength", Engine::Value(setting.MinGuildRoleNameLength()));
    json.emplace("MaxGuildRoleNameLength", Engine::Value(setting.MaxGuildRoleNameLength()));
    json.emplace("MaxGuildMessageLength", Engine::Value(setting.MaxGuildMessageLength()));
    json.emplace("MaxGuildMessage2Length", Engine::Value(setting.MaxGuildMessage2Length()));
    // Moves the array out, so roles must not be read after this line.
    json.emplace("GuildMemberRoles", Engine::Value(std::move(roles)));
    // Widened from an 8-bit type so that it is stored as an ordinary integer.
    json.emplace("MaxShareExpPercentage", Engine::Value(static_cast<std::int32_t>(setting.MaxShareExpPercentage())));
    // This getter and the next one aren't const, as they may fill their memos; that is why the
    // function takes a setting it can change.
    json.emplace("CreateGuildRequireItems", items.WriteJson(setting.CreateGuildRequireItems()));
    json.emplace("CreateGuildRequireCurrencies", currencies.WriteJson(setting.CreateGuildRequireCurrencies()));
    json.emplace("CreateGuildRequiredSoftCurrency", Engine::Value(setting.CreateGuildRequiredSoftCurrency()));
    json.emplace("CreateGuildRequiredHardCurrency", Engine::Value(setting.CreateGuildRequiredHardCurrency()));
    json.emplace("GuildInvitationTimeout", Engine::Value(setting.GuildInvitationTimeout()));
    // Each table appears twice, by name here and by content below. With an exp table but no skill
    // point table, GuildExpTable and GuildExpTree hold values while GuildSkillPointTable and
    // GuildSkillPoints are both null.
    json.emplace("GuildExpTable", Table(setting.GuildExpTable()));
    json.emplace("GuildSkillPointTable", Table(setting.GuildSkillPointTable()));
    json.emplace("GuildExpTree", Numbers(setting.GuildExpTree()));
    json.emplace("GuildSkillPoints", Numbers(setting.GuildSkillPoints()));
    return Engine::Value(std::move(json));
}

}  // namespace Korvane::SocialSystemSettingContractResolver
