/*
 * Computes the rule's scores, name colours and taxes, and describes the configurable fields of the
 * rule types. Battle points and tax are sums weighted by configured rates, and the name colour
 * compares an entity's level with that of the playing character. These methods change no game
 * state; they return a result or fill an output argument. The describe blocks at the end list by
 * name the members that hold these rates, together with those used by combat and recovery.
 */
#include "game/rules/default_gameplay_rule.h"

#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/data/character_stats.h"
#include "game/data/items/base_item.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/dealing_character_items.h"
#include "game/instance/game_instance.h"

#include <cmath>
#include <limits>

namespace Korvane {

// A plain weighted sum: 100 HP at a score of 5 adds 500. A score of 0 leaves a stat out, and a
// negative stat lowers the total. Rates such as criRate are usually small fractions, so their
// scores have to be much larger to weigh as much as HP.
float DefaultGameplayRule::GetBattlePointFromCharacterStats(const CharacterStats& stats)
{
    return stats.hp * hpBattlePointScore + stats.hpRecovery * hpRecoveryBattlePointScore +
           stats.hpLeechRate * hpLeechRateBattlePointScore + stats.mp * mpBattlePointScore +
           stats.mpRecovery * mpRecoveryBattlePointScore + stats.mpLeechRate * mpLeechRateBattlePointScore +
           stats.stamina * staminaBattlePointScore + stats.staminaRecovery * staminaRecoveryBattlePointScore +
           stats.staminaLeechRate * staminaLeechRateBattlePointScore + stats.food * foodBattlePointScore +
           stats.water * waterBattlePointScore + stats.accuracy * accuracyBattlePointScore +
           stats.evasion * evasionBattlePointScore + stats.criRate * criRateBattlePointScore +
           stats.criDmgRate * criDmgRateBattlePointScore + stats.blockRate * blockRateBattlePointScore +
           stats.blockDmgRate * blockDmgRateBattlePointScore + stats.moveSpeed * moveSpeedBattlePointScore +
           stats.atkSpeed * atkSpeedBattlePointScore;
}

// Returns true only when the colour is to replace the default one, which happens for a character
// that is neither a player nor an ally and whose level is far enough from the playing character's.
// In the other cases it returns false and color is white.
bool DefaultGameplayRule::GetEntityNameColor(BaseGameEntity& entity, Engine::Color& color)
{
    color = Engine::Color::White();
    auto* playing = dynamic_cast<BasePlayerCharacterEntity*>(GameInstance::PlayingCharacter().get());
    // Without a playing character there is no level to compare with, and player entities are not
    // coloured by level.
    if (playing == nullptr || dynamic_cast<BasePlayerCharacterEntity*>(&entity) != nullptr)
        return false;
    auto* character = dynamic_cast<BaseCharacterEntity*>(&entity);
    if (character == nullptr || playing->IsAlly(character->GetInfo()))
        return false;
    // Subtracted in 64 bits, so that neither the difference nor its negation can overflow.
    const std::int64_t above = static_cast<std::int64_t>(character->Level()) - playing->Level();
    // The gap has to exceed the limit, not just reach it. With a limit of 5 and a playing
    // character at level 10, level 16 gets the high colour and level 4 the low one, while levels 5
    // to 15 keep the default.
    if (above > monsterTitleColorChangeLevel) {
        color = monsterHighLevelTitleColor;
        return true;
    }
    if (-above > monsterTitleColorChangeLevel) {
        color = monsterLowLevelTitleColor;
        return true;
    }
    return false;
}

// Adds up a share of the sell price of the offered items and rounds up once at the end. Two
// entries worth 2.5 in tax give 5, where rounding each would give 6.
std::int32_t DefaultGameplayRule::GetDealingTax(const DealingCharacterItems& dealingItems)
{
    // Single precision, as every other amount of the rule: 0.05 x 100 must give 5, not 5.0000001.
    float tax = 0;
    for (const CharacterItem& entry : dealingItems) {
        const Engine::Ref<BaseItem> item = entry.GetItem();
        if (!item)
            continue;
        // A stack size below 1 counts as 1, which keeps the division below valid.
        const std::int32_t maxStack = item->maxStack < 1 ? 1 : item->maxStack;
        // With calculateTaxByStackedItems off, the tax follows how full the stack is: 5 of 10 at
        // price 100 and rate 0.05 gives 0.5 * 0.05 * 100 = 2.5. With it on, the entry is taxed at
        // the full price, here 5, whatever its amount.
        const float factor =
            calculateTaxByStackedItems ? 1.0f : static_cast<float>(entry.amount) / static_cast<float>(maxStack);
        tax += factor * taxByItemPriceRate * static_cast<float>(item->sellPrice);
    }
    const double rounded = std::ceil(static_cast<double>(tax));
    // Checked before the conversion, because casting a double outside the 32-bit range is
    // undefined. Totals of 0 or less give no tax.
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return rounded > 0 ? static_cast<std::int32_t>(rounded) : 0;
}

DESCRIBE_RECORD(PkData, FIELDS(minPkPoint, nameColor, expDecreasePercentMin, expDecreasePercentMax,
                               softCurrencyDecreaseMin, softCurrencyDecreaseMax, itemDecreaseMin, itemDecreaseMax,
                               softCurrencyReductionRate, expReductionRate));
// The list names members directly, so a field renamed or removed in the class has to change here
// too.
DESCRIBE(DefaultGameplayRule, BaseGameplayRule,
         FIELDS(increaseStatPointEachLevel, increaseSkillPointEachLevel, increaseStatPointsUntilReachedLevel,
                increaseSkillPointsUntilReachedLevel, expLostPercentageWhenDeath, staminaRecoveryPerSeconds,
                staminaDecreasePerSeconds, moveSpeedRateWhileOverweight, moveSpeedRateWhileSprinting,
                moveSpeedRateWhileWalking, moveSpeedRateWhileCrouching, moveSpeedRateWhileCrawling,
                moveSpeedRateWhileSwimming, hungryWhenFoodLowerThan, thirstyWhenWaterLowerThan, foodDecreasePerSeconds,
                waterDecreasePerSeconds, hpRecoveryRatePerSeconds, mpRecoveryRatePerSeconds,
                hpDecreaseRatePerSecondsWhenHungry, mpDecreaseRatePerSecondsWhenHungry,
                hpDecreaseRatePerSecondsWhenThirsty, mpDecreaseRatePerSecondsWhenThirsty, disableDurability,
                normalDecreaseWeaponDurability, normalDecreaseShieldDurability, normalDecreaseArmorDurability,
                blockedDecreaseWeaponDurability, blockedDecreaseShieldDurability, blockedDecreaseArmorDurability,
                criticalDecreaseWeaponDurability, criticalDecreaseShieldDurability, criticalDecreaseArmorDurability,
                missDecreaseWeaponDurability, missDecreaseShieldDurability, missDecreaseArmorDurability,
                alwaysHitWhenCriticalOccurs, fallDamageMinDistance, fallDamageMaxDistance, recoverHpWhenLevelUp,
                recoverMpWhenLevelUp, recoverFoodWhenLevelUp, recoverWaterWhenLevelUp, recoverStaminaWhenLevelUp,
                hpBattlePointScore, hpRecoveryBattlePointScore, hpLeechRateBattlePointScore, mpBattlePointScore,
                mpRecoveryBattlePointScore, mpLeechRateBattlePointScore, staminaBattlePointScore,
                staminaRecoveryBattlePointScore, staminaLeechRateBattlePointScore, foodBattlePointScore,
                waterBattlePointScore, accuracyBattlePointScore, evasionBattlePointScore, criRateBattlePointScore,
                criDmgRateBattlePointScore, blockRateBattlePointScore, blockDmgRateBattlePointScore,
                moveSpeedBattlePointScore, atkSpeedBattlePointScore, itemDecreaseOnDeadMin, itemDecreaseOnDeadMax,
                monsterTitleColorChangeLevel, monsterHighLevelTitleColor, monsterLowLevelTitleColor, taxByItemPriceRate,
                calculateTaxByStackedItems, minLevelToTurnPkOn, pkPointEachKills, hoursBeforeTurnPkOff, pkDatas));
// Names DefaultGameplayRule and lists no further fields of its own.
DESCRIBE(SimpleGameplayRule, DefaultGameplayRule);

}  // namespace Korvane
