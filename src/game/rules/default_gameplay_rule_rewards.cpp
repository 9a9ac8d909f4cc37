/*
 * Works out what a character gains as rewards, what a player loses on death, and whether PK may be
 * switched on. Exp and soft currency from kills and party shares take the same route: scale by
 * multiplier and rate, add the guild's bonus, apply the result to the character and hand it back
 * through an out parameter. The arithmetic runs in floating point and returns to integers through
 * one saturating conversion, so extreme values stop at the integer limits. Guild, user and message
 * handlers are looked up through the running network manager at each use, and a missing one just
 * skips its step.
 */
#include "game/rules/default_gameplay_rule.h"

#include "engine/base/numbers.h"
#include "engine/base/random.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/core/generic_utils.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/guild_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvane {

namespace default_gameplay_rule_rewards {

// Drops the fraction toward zero, so callers that want rounding up apply std::ceil first. The
// range tests come before the cast because casting an out-of-range double to an integer is
// undefined behaviour.
std::int32_t SaturateToInt(double value)
{
    // NaN compares false with both limits and would otherwise fall through to the cast.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

/// The player's guild through the running manager's guild store; null without manager, store or guild.
std::shared_ptr<GuildData> FindGuild(const BasePlayerCharacterEntity& player)
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    std::shared_ptr<GuildData> guild;
    if (!manager || !manager->ServerGuildHandlers ||
        !manager->ServerGuildHandlers->TryGetGuild(player.GuildId(), guild))
        return nullptr;
    return guild;
}

// The pointer does not own the handlers; use it right away instead of storing it. Null without a
// manager or user handlers.
IServerUserHandlers* UserHandlers()
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    return manager && manager->ServerUserHandlers ? manager->ServerUserHandlers.Get() : nullptr;
}

// Keeps point totals finite: a sum that overflows float becomes the largest finite float, so later
// additions still work on a number.
float AddPoints(float points, float increase)
{
    const float sum = points + increase;
    return std::isinf(sum) ? std::numeric_limits<float>::max() : sum;
}

}  // namespace default_gameplay_rule_rewards

namespace DefaultGameplayRuleMath {

// Rounds up, so a positive product never shrinks to nothing: 7 at multiplier 1.5 and rate 1 is
// 10.5 and gives 11, and a product of 0.01 gives 1.
std::int32_t ScaleReward(std::int32_t amount, float multiplier, float rate)
{
    // Single precision like the authored rates: 10 at a rate of 1.1 gives 11, a double product would give 12.
    const float scaled = static_cast<float>(amount) * multiplier * rate;
    return default_gameplay_rule_rewards::SaturateToInt(std::ceil(scaled));
}

// The percentage is in whole percents and just the bonus is rounded up: 25 with 10 percent adds
// ceil(2.5) = 3 and gives 28. The sum is made in double, so it can pass the int32 range before it
// is saturated.
std::int32_t AddGuildBonus(std::int32_t amount, float bonusPercentage)
{
    const double bonus = std::ceil(static_cast<double>(bonusPercentage) * static_cast<double>(amount) * 0.01);
    return default_gameplay_rule_rewards::SaturateToInt(static_cast<double>(amount) + bonus);
}

// The floor at zero keeps a large guild decrease from turning the loss into a gain.
float ExpLostPercentage(float expLostPercentageWhenDeath, float guildDecreaseExpLostPercentage)
{
    const float lost = expLostPercentageWhenDeath - expLostPercentageWhenDeath * guildDecreaseExpLostPercentage;
    return std::max(0.0f, lost);
}

}  // namespace DefaultGameplayRuleMath

// Returns true just when at least one level was gained; rewardedExp carries the amount in either
// case. That amount is the full reward, even where part of it is discarded at the last level.
bool DefaultGameplayRule::RewardExp(BaseCharacterEntity& character, std::int32_t exp, float multiplier,
                                    RewardGivenType rewardGivenType, std::int32_t, std::int32_t,
                                    std::int32_t& rewardedExp)
{
    using namespace default_gameplay_rule_rewards;
    rewardedExp = 0;
    std::int32_t reward = exp;
    // Among monsters, the PetItem summons alone can gain exp; the others leave with rewardedExp at
    // 0.
    if (auto* monster = dynamic_cast<BaseMonsterCharacterEntity*>(&character)) {
        if (monster->SummonType() != SummonType::PetItem)
            return false;
    }
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&character);
    if (player != nullptr) {
        // Other reward types are given as they come in, without multiplier, rates or guild bonus.
        // Characters that are not players skip the scaling too.
        if (rewardGivenType == RewardGivenType::KillMonster || rewardGivenType == RewardGivenType::PartyShare) {
            // The character's own rate is added to the general one, not multiplied with it. With 1
            // and 0.5, 100 exp at multiplier 1 becomes 150, and a guild bonus of 10 percent makes
            // it 165.
            const float cachedRate = CharacterDataCacheManager::GetCaches(*player)->ExpRate();
            reward = DefaultGameplayRuleMath::ScaleReward(reward, multiplier, ExpRate() + cachedRate);
            if (const std::shared_ptr<GuildData> guild = FindGuild(*player))
                reward = DefaultGameplayRuleMath::AddGuildBonus(reward, rewardGivenType == RewardGivenType::KillMonster
                                                                            ? guild->IncreaseExpGainPercentage()
                                                                            : guild->IncreaseShareExpGainPercentage());
        }
        // Runs before the level checks, so the user is credited with the full reward even if the
        // character can't level any further.
        if (IServerUserHandlers* users = UserHandlers())
            users->ChangeUserExp(player->UserId(), reward);
    }

    std::int32_t nextLevelExp = CharacterDataExtensions::GetNextLevelExp(&character);
    // A requirement below 1 means there is no further level to reach. Exp is held at 0, and
    // stopping here also keeps the loop below from subtracting nothing forever.
    if (nextLevelExp < 1) {
        character.SetExp(0);
        rewardedExp = reward;
        return false;
    }
    character.SetExp(GenericUtils::Increase(character.Exp(), reward));
    if (character.Exp() < nextLevelExp) {
        rewardedExp = reward;
        return false;
    }

    // One reward can pay for several levels. With 250 exp and costs of 100 and then 120, the first
    // pass leaves 150 and the second 30, which becomes the progress in the new level.
    while (true) {
        // The cost of the level being left has to come off before the level rises and nextLevelExp
        // is replaced by the next cost.
        character.SetExp(character.Exp() - nextLevelExp);
        character.SetLevel(GenericUtils::Increase(character.Level(), 1));
        nextLevelExp = CharacterDataExtensions::GetNextLevelExp(&character);
        if (player != nullptr) {
            const std::int32_t newLevel = character.Level();
            // A bound of 0 means points at every level. Otherwise the level just reached plus one
            // must stay below the bound: with 10, reaching level 8 grants points and reaching 9
            // does not. The 64-bit sum can't overflow at the highest int32 level.
            if (increaseStatPointsUntilReachedLevel == 0 ||
                static_cast<std::int64_t>(newLevel) + 1 < increaseStatPointsUntilReachedLevel)
                player->SetStatPoint(AddPoints(player->StatPoint(), increaseStatPointEachLevel));
            if (increaseSkillPointsUntilReachedLevel == 0 ||
                static_cast<std::int64_t>(newLevel) + 1 < increaseSkillPointsUntilReachedLevel)
                player->SetSkillPoint(AddPoints(player->SkillPoint(), increaseSkillPointEachLevel));
        }
        // The last level was reached, so the leftover exp is dropped. Leaving by break still runs
        // the recovery below and reports the level-up.
        if (nextLevelExp < 1) {
            character.SetExp(0);
            break;
        }
        if (character.Exp() < nextLevelExp)
            break;
    }

    // A character with no HP is skipped, since refilling HP would bring it back to life. The cache
    // is requested after the loop, when the level has its final value.
    if (character.CurrentHp() > 0) {
        const Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(character);
        if (recoverHpWhenLevelUp)
            character.SetCurrentHp(cache->MaxHp());
        if (recoverMpWhenLevelUp)
            character.SetCurrentMp(cache->MaxMp());
        if (recoverFoodWhenLevelUp)
            character.SetCurrentFood(cache->MaxFood());
        if (recoverWaterWhenLevelUp)
            character.SetCurrentWater(cache->MaxWater());
        if (recoverStaminaWhenLevelUp)
            character.SetCurrentStamina(cache->MaxStamina());
    }
    rewardedExp = reward;
    return true;
}

// Characters that are not players get nothing and report 0. The reported value is the amount
// handed to the change call, not a balance read back afterwards.
void DefaultGameplayRule::RewardSoftCurrency(BaseCharacterEntity& character, std::int64_t softCurrency,
                                             float multiplier, RewardGivenType rewardGivenType, std::int32_t,
                                             std::int32_t, std::int64_t& rewardedSoftCurrency)
{
    rewardedSoftCurrency = 0;
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&character);
    if (player == nullptr)
        return;
    std::int64_t amount = softCurrency;
    // Just these two types are scaled; the others keep their full 64-bit amount.
    if (rewardGivenType == RewardGivenType::KillMonster || rewardGivenType == RewardGivenType::PartyShare) {
        const float cachedRate = CharacterDataCacheManager::GetCaches(*player)->SoftCurrencyRate();
        const float scaled =
            std::ceil(static_cast<float>(softCurrency) * multiplier * (SoftCurrencyRate() + cachedRate));
        // AddGuildBonus takes an int32, so a scaled reward stops at 2147483647 before the bonus is
        // added.
        const std::int32_t scaledAmount = default_gameplay_rule_rewards::SaturateToInt(scaled);
        amount = scaledAmount;
        if (const std::shared_ptr<GuildData> guild = default_gameplay_rule_rewards::FindGuild(*player))
            amount = DefaultGameplayRuleMath::AddGuildBonus(scaledAmount,
                                                            rewardGivenType == RewardGivenType::KillMonster
                                                                ? guild->IncreaseSoftCurrencyGainPercentage()
                                                                : guild->IncreaseShareSoftCurrencyGainPercentage());
    }
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*player, amount);
    rewardedSoftCurrency = amount;
}

// Passes the multiplier straight on; the reward type, rates and guild bonuses play no part here.
// The span views the caller's vector without copying it.
void DefaultGameplayRule::RewardCurrencies(BaseCharacterEntity& character,
                                           const std::vector<CurrencyAmount>& currencies, float multiplier,
                                           RewardGivenType, std::int32_t, std::int32_t)
{
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&character);
    if (player == nullptr)
        return;
    PlayerCharacterDataExtensions::IncreaseCurrencies(*player, std::span<const CurrencyAmount>(currencies), multiplier);
}

// Computes the penalty without applying it, so the caller has to deduct the amounts and credit the
// attacker.
void DefaultGameplayRule::GetPlayerDeadPunishment(DeadPunishmentType type, BasePlayerCharacterEntity& player,
                                                  BaseCharacterEntity* attacker, std::int32_t& decreaseExp,
                                                  std::int64_t& decreaseSoftCurrency, std::int32_t& decreaseItems,
                                                  std::int32_t& attackerPkPoint)
{
    // Cleared first because the early returns below rely on it. Soft currency stays at 0 on every
    // path.
    decreaseExp = 0;
    decreaseSoftCurrency = 0;
    decreaseItems = 0;
    attackerPkPoint = 0;
    // A dynamic_cast of a null pointer yields null, so a death without an attacker counts as not
    // caused by a player.
    const bool attackerIsPlayer = dynamic_cast<BasePlayerCharacterEntity*>(attacker) != nullptr;
    if (type == DeadPunishmentType::PK) {
        if (attackerIsPlayer)
            attackerPkPoint = pkPointEachKills;
        return;
    }
    // Outside the PK type, a death caused by a player costs the victim nothing.
    if (attackerIsPlayer)
        return;
    const std::shared_ptr<GuildData> guild = default_gameplay_rule_rewards::FindGuild(player);
    const float guildDecrease = guild ? guild->DecreaseExpLostPercentage() : 0.0f;
    const float lostPercentage = DefaultGameplayRuleMath::ExpLostPercentage(expLostPercentageWhenDeath, guildDecrease);
    decreaseItems = Engine::Random::Range(itemDecreaseOnDeadMin, itemDecreaseOnDeadMax);
    const double nextLevelExp = CharacterDataExtensions::GetNextLevelExp(&player);
    // The loss is a share of what the current level requires, not of the exp held: 5 percent of
    // 1050 is 52.5 and gives 53.
    decreaseExp = default_gameplay_rule_rewards::SaturateToInt(
        std::ceil(static_cast<double>(lostPercentage) * nextLevelExp * 0.01));
}

// Sorts a copy on first use and leaves pkDatas in its authored order. Later changes to pkDatas
// don't show until _pkDatasSorted is cleared. The stable sort keeps entries with equal minPkPoint
// in their authored order.
const std::vector<PkData>& DefaultGameplayRule::SortedPkDatas()
{
    if (!_pkDatasSorted) {
        _sortedPkDatas = pkDatas;
        std::stable_sort(_sortedPkDatas.begin(), _sortedPkDatas.end(),
                         [](const PkData& a, const PkData& b) { return a.minPkPoint < b.minPkPoint; });
        _pkDatasSorted = true;
    }
    return _sortedPkDatas;
}

bool DefaultGameplayRule::TryGetPkData(BasePlayerCharacterEntity&, PkData& data)
{
    data = PkData{};
    data.nameColor = Engine::Color{0, 0, 0, 0};
    return false;
}

// A text of one space, the value passed along to GetText, is treated as no message and gives an
// empty string.
std::string DefaultGameplayRule::GetTurnPkOnWarningMessage()
{
    std::string text = LanguageManager::GetText(KeyName(UIFormatKeys::UI_FORMAT_PK_TURN_ON_WARNING), " ");
    if (text == " ")
        return {};
    const std::string hours = std::to_string(hoursBeforeTurnPkOff);
    // Replaces each "{0}", which is 3 characters long, and resumes behind the inserted digits:
    // with 24 hours, "{0}h, {0}h" becomes "24h, 24h".
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + hours.size()))
        text.replace(at, 3, hours);
    return text;
}

// Not a pure query: a refusal also sends the player an error message, or stays silent without a
// manager or message handlers. The minimum level itself is enough.
bool DefaultGameplayRule::CanTurnPkOn(BasePlayerCharacterEntity& player)
{
    if (player.Level() >= minLevelToTurnPkOn)
        return true;
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (manager && manager->ServerGameMessageHandlers)
        manager->ServerGameMessageHandlers->SendGameMessage(player.ConnectionId(),
                                                            UITextKeys::UI_ERROR_NOT_ENOUGH_LEVEL);
    return false;
}

bool DefaultGameplayRule::CanTurnPkOff(BasePlayerCharacterEntity&)
{
    return false;
}

}  // namespace Korvane
