#pragma once

#include "game/rules/default_gameplay_rule.h"

namespace Dravel {

/// The title's rule: every attack hits plainly, a death costs experience and every droppable item but never money,
/// health does not regenerate while hungry, thirsty or under a buff that forbids it, selling pays 15 %, ammunition
/// is priced per unit of a full stack, and companions stand straight behind their owner. Everything else is the
/// stock rule's.
class SurvivalGameplayRule : public Korvane::DefaultGameplayRule {
public:
    float companionFollowDistance = 2;

    bool RandomAttackHitOccurs(Engine::Vec3 fromPosition, Korvane::BaseCharacterEntity* attacker,
                               Korvane::BaseCharacterEntity& damageReceiver, const Korvane::DamageMap& damageAmounts,
                               const Korvane::CharacterItem& weapon, const Korvane::BaseSkill* skill,
                               std::int32_t skillLevel, std::int32_t randomSeed, bool& isCritical,
                               bool& isBlocked) override;
    float GetRecoveryHpPerSeconds(Korvane::BaseCharacterEntity& character) override;
    /// The guild's reduction never turns the loss into a gain: a reduction above 1 leaves nothing to lose.
    void GetPlayerDeadPunishment(Korvane::DeadPunishmentType type, Korvane::BasePlayerCharacterEntity& player,
                                 Korvane::BaseCharacterEntity* attacker, std::int32_t& decreaseExp,
                                 std::int64_t& decreaseSoftCurrency, std::int32_t& decreaseItems,
                                 std::int32_t& attackerPkPoint) override;
    /// The owner's position less its forward direction times the follow distance, on all three axes.
    Engine::Vec3 GetSummonPosition(Korvane::BaseCharacterEntity& character) override;
    float GetSellPriceRate() override { return 0.15f; }
    float GetBuyPriceRate() override { return 1; }
    std::int32_t GetItemSellPrice(const Korvane::BaseItem& item) override;
};

/// The experience a death costs: ceiling(percentage x next-level exp x 0.01) in single precision, never negative.
std::int32_t SurvivalDeathExpLoss(float expLostPercentageWhenDeath, float guildDecreaseExpLostPercentage,
                                  std::int32_t nextLevelExp);

}  // namespace Dravel
