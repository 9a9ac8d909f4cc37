/*
 * Supplies the starting guild roles and turns the authored founding cost into a check, a payment
 * and two combined maps. The maps are memos for readers of the totals; the check and the payment
 * walk the item list itself and leave currencies to the gameplay rule. Migrate feeds the table
 * that GuildExpTree reads, so it has to run before the guild exp values are asked for.
 */
#include "game/rules/social_system_setting.h"

#include "engine/base/describe.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"

namespace Korvane {

std::vector<GuildRoleData> SocialSystemSetting::DefaultGuildMemberRoles()
{
    std::vector<GuildRoleData> roles{GuildRoleData{"Master", true, true, true, 0}};
    // Counting starts at 1 because the number goes into the name; with "Master" at index 0,
    // "Member 3" sits at index 3 and the list has six roles.
    for (int i = 1; i <= 5; ++i)
        roles.push_back(GuildRoleData{"Member " + std::to_string(i), false, false, false, 0});
    return roles;
}

const ItemAmountMap& SocialSystemSetting::CreateGuildRequireItems()
{
    // The optional tells "not built yet" from "built and empty", so an empty cost list is also
    // combined only once.
    if (!_createGuildRequireItems) {
        ItemAmountMap items;
        GameDataHelpers::CombineItems(createGuildRequireItems, items);
        // Stored only after combining has finished. The caller gets a reference into this setting,
        // valid as long as the setting lives.
        _createGuildRequireItems = std::move(items);
    }
    return *_createGuildRequireItems;
}

const CurrencyMap& SocialSystemSetting::CreateGuildRequireCurrencies()
{
    if (!_createGuildRequireCurrencies) {
        CurrencyMap currencies;
        GameDataHelpers::CombineCurrencies(createGuildRequireCurrencies, currencies, 1);
        _createGuildRequireCurrencies = std::move(currencies);
    }
    return *_createGuildRequireCurrencies;
}

const std::vector<std::int32_t>* SocialSystemSetting::GuildExpTree() const
{
    // Reads the table, not the field guildExpTree: with only the older list filled, the answer is
    // null until Migrate has run.
    return guildExpTable ? &guildExpTable->expTree : nullptr;
}

const std::vector<std::int32_t>* SocialSystemSetting::GuildSkillPoints() const
{
    return guildSkillPointTable ? &guildSkillPointTable->expTree : nullptr;
}

bool SocialSystemSetting::CanCreateGuild(const IPlayerCharacterData& character)
{
    UITextKeys gameMessage;
    return CanCreateGuild(character, gameMessage);
}

bool SocialSystemSetting::CanCreateGuild(const IPlayerCharacterData& character, UITextKeys& gameMessage)
{
    // Reset first, so that a variable reused by the caller doesn't keep an earlier error after a
    // success.
    gameMessage = UITextKeys::NONE;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    Engine::Ref<BaseGameplayRule> rule = instance ? instance->GameplayRule() : Engine::Ref<BaseGameplayRule>();
    // Without a game instance or a rule nobody can judge the currencies, so founding is refused
    // with the currency message.
    if (!rule || !rule->CurrenciesEnoughToCreateGuild(character, *this)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
        return false;
    }
    for (const ItemAmount& entry : createGuildRequireItems) {
        if (!entry.item)
            continue;
        // Holding exactly the amount is enough: with 5 asked and 5 held, 5 < 5 is false and the
        // loop goes on.
        if (CharacterDataExtensions::CountNonEquipItems(&character, entry.item->DataId()) < entry.amount) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
            return false;
        }
    }
    return true;
}

void SocialSystemSetting::DecreaseCreateGuildResource(IPlayerCharacterData& character)
{
    for (const ItemAmount& entry : createGuildRequireItems) {
        if (entry.item && entry.amount > 0)
            CharacterDataExtensions::DecreaseItems(character, entry.item->DataId(), entry.amount);
    }
    CharacterDataExtensions::FillEmptySlots(character, false);
    // Without a rule the currencies stay untouched, but CanCreateGuild refuses in that case, so a
    // caller that checked first doesn't get here.
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->GameplayRule())
        instance->GameplayRule()->DecreaseCurrenciesWhenCreateGuild(character, *this);
}

void SocialSystemSetting::Migrate()
{
    // A table that is already set wins, which makes repeated calls harmless. The list is copied,
    // and an empty one still yields a table, so GuildExpTree then answers an empty list instead of
    // null.
    if (guildExpTable)
        return;
    guildExpTable = Engine::DataAsset::Create<Korvane::ExpTable>();
    guildExpTable->expTree = guildExpTree;
}

DESCRIBE_ENUM(FriendType, CharacterFriend, UserFriend);
DESCRIBE_RECORD(GuildRoleData, FIELDS(roleName, canInvite, canKick, canUseStorage, shareExpPercentage));
DESCRIBE(SocialSystemSetting, Engine::DataAsset,
         FIELDS(friendType, maxPartyMember, partyMemberCanInvite, partyMemberCanKick, partyInvitationTimeout,
                maxGuildMember, minGuildNameLength, maxGuildNameLength, minGuildRoleNameLength, maxGuildRoleNameLength,
                maxGuildMessageLength, maxGuildMessage2Length, guildMemberRoles, maxShareExpPercentage,
                createGuildRequireItems, createGuildRequireCurrencies, createGuildRequiredSoftCurrency,
                createGuildRequiredHardCurrency, guildExpTree, guildExpTable, guildSkillPointTable,
                guildInvitationTimeout));

}  // namespace Korvane
