/*
 * Replaces the stock rule's answers for hits, regeneration, death losses, summon placement and
 * sale prices. The overrides work from their arguments and the rule's settings and keep no state
 * between calls. On a death, GetPlayerDeadPunishment gathers the guild's reduction and the next
 * level's experience, then leaves the arithmetic to SurvivalDeathExpLoss, a free function that
 * needs no character.
 */
#include "title/gameplay/survival_gameplay_rule.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "game/character/character_buff.h"
#include "game/character/character_data_queries.h"
#include "game/character/item_extensions.h"
#include "game/data/buff.h"
#include "game/data/items/base_item.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/caches/record_caches.h"
#include "game/rules/guild_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Dravel {

bool SurvivalGameplayRule::RandomAttackHitOccurs(Engine::Vec3, Korvane::BaseCharacterEntity*,
                                                 Korvane::BaseCharacterEntity&, const Korvane::DamageMap&,
                                                 const Korvane::CharacterItem&, const Korvane::BaseSkill*, std::int32_t,
                                                 std::int32_t, bool& isCritical, bool& isBlocked)
{
    // Both flags are outputs and are written on every call, so a caller's earlier values cannot
    // leak into the result.
    isCritical = false;
    isBlocked = false;
    return true;
}

float SurvivalGameplayRule::GetRecoveryHpPerSeconds(Korvane::BaseCharacterEntity& character)
{
    // The cheap checks come first: hunger, thirst or one forbidding buff ends the call before the
    // caches are fetched.
    if (IsHungry(character) || IsThirsty(character))
        return 0;
    const Korvane::IRecordList<Korvane::CharacterBuff>& buffs = character.Buffs();
    for (int i = 0; i < buffs.Count(); ++i) {
        const Korvane::CalculatedBuff* calculated = Korvane::MemoryManager::CharacterBuffs().GetBuff(buffs.Get(i));
        // A buff that cannot be resolved is passed over and does not block regeneration.
        const Korvane::Buff* buff = calculated ? calculated->GetBuff() : nullptr;
        if (buff && buff->disableHpRegen)
            return 0;
    }
    const auto caches = Korvane::CharacterDataCacheManager::GetCaches(character);
    // A share of maximum health plus a flat bonus: with a rate of 0.01, 200 maximum health and 3
    // hpRecovery the result is 5 per second.
    return hpRecoveryRatePerSeconds * static_cast<float>(caches->MaxHp()) + caches->Stats().hpRecovery;
}

std::int32_t SurvivalDeathExpLoss(float expLostPercentageWhenDeath, float guildDecreaseExpLostPercentage,
                                  std::int32_t nextLevelExp)
{
    const float percentage =
        Korvane::DefaultGameplayRuleMath::ExpLostPercentage(expLostPercentageWhenDeath, guildDecreaseExpLostPercentage);
    // Rounds up, so a fractional loss still costs a whole point: 2.5 percent of 1010 gives 25.25,
    // which becomes 26.
    const float loss = std::ceil(percentage * static_cast<float>(nextLevelExp) * 0.01f);
    // Written as a negated comparison so that NaN also ends here, not just zero and negative
    // values.
    if (!(loss > 0))
        return 0;
    // 2147483520 is the largest float below 2^31. The next float is 2^31 itself, which does not
    // fit the result type, and converting it would be undefined, so the loss saturates here.
    if (loss >= 2147483520.0f)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(loss);
}

void SurvivalGameplayRule::GetPlayerDeadPunishment(Korvane::DeadPunishmentType,
                                                   Korvane::BasePlayerCharacterEntity& player,
                                                   Korvane::BaseCharacterEntity*, std::int32_t& decreaseExp,
                                                   std::int64_t& decreaseSoftCurrency, std::int32_t& decreaseItems,
                                                   std::int32_t& attackerPkPoint)
{
    decreaseSoftCurrency = 0;
    attackerPkPoint = 0;
    // Stays 0 when there are no guild handlers or the lookup finds no guild, so the loss is then
    // computed without a reduction.
    float guildDecrease = 0;
    const Engine::Ref<Korvane::IServerGuildHandlers>& guilds = Korvane::GameInstance::ServerGuildHandlers();
    std::shared_ptr<Korvane::GuildData> guild;
    if (guilds && guilds->TryGetGuild(player.GuildId(), guild) && guild)
        guildDecrease = guild->DecreaseExpLostPercentage();
    decreaseExp = SurvivalDeathExpLoss(expLostPercentageWhenDeath, guildDecrease,
                                       Korvane::CharacterDataExtensions::GetNextLevelExp(&player));
    // The largest count stands for everything, with no need to know how many items the player
    // carries.
    decreaseItems = std::numeric_limits<std::int32_t>::max();
}

Engine::Vec3 SurvivalGameplayRule::GetSummonPosition(Korvane::BaseCharacterEntity& character)
{
    const Engine::Transform& transform = character.EntityTransform();
    // An owner at (10, 0, 5) facing (0, 0, 1) with a distance of 2 gives (10, 0, 3).
    return transform.Position() - transform.Forward() * companionFollowDistance;
}

std::int32_t SurvivalGameplayRule::GetItemSellPrice(const Korvane::BaseItem& item)
{
    if (Korvane::ItemExtensions::IsAmmo(&item)) {
        // Raising the stack to at least 1 keeps the division below from dividing by zero.
        const std::int32_t stack = std::max(item.maxStack, 1);
        // Rounds down: a price of 100 for a stack of 30 gives 3 per unit, and a price below the
        // stack size gives 0.
        return static_cast<std::int32_t>(std::floor(static_cast<float>(item.sellPrice) / static_cast<float>(stack)));
    }
    return item.SellPrice();
}

DESCRIBE(SurvivalGameplayRule, Korvane::DefaultGameplayRule, FIELDS(companionFollowDistance));

}  // namespace Dravel
