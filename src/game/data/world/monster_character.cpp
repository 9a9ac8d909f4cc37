/*
 * Turns a monster's authored settings into the rolls made for it: experience, soft currency, item
 * and currency drops, and the next skill to use. Level-based amounts go through GetAmount(level)
 * first, and the random draw follows on that result. Skill levels and usable currencies are
 * memoized on first request, while skill selection works on its own reordered copy of the skill
 * list. Validation is a separate path that corrects the default level and then the per-level
 * increases, writing a warning for each increase it adjusts. The drop test runs the same roll
 * methods and logs the results.
 */
#include "game/data/world/monster_character.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/combat/damage_info.h"

#include <cmath>
#include <string>

namespace Korvane {

namespace MonsterCharacterDetail {

/// The increase that keeps `base - levels * increase` at or above the minimum, kept to thousandths.
bool AdjustIncrease(float base, float& increase, float levels, float minimum)
{
    // A passing check leaves the increase untouched and reports no change. With base 100, increase
    // 12 and levels 9, the result is 100 - 108 = -8, which is below a minimum of 1, so the
    // increase is recomputed.
    if (base - levels * increase >= minimum)
        return false;
    // Needs levels above zero, which ValidateIncreases ensures by returning early for a default
    // level under 2. Flooring rounds down, so 100 / 9 becomes 11.111.
    float adjusted = std::floor(base / levels * 1000.0f) / 1000.0f;
    // Takes off one more thousandth, so 11.111 ends as 11.110. The test keeps an increase of a
    // thousandth or less from being pushed to zero or below by this step.
    if (adjusted > 0.001f)
        adjusted -= 0.001f;
    increase = adjusted;
    return true;
}

// One row of the stat check: the label for the warning, a pointer to the member, and the lowest
// accepted value. The same member pointer reads the base stats and the per-level stats, so one
// loop serves all rows.
struct CheckedStat {
    const char* name;
    float CharacterStats::* field;
    float minimum;
};

// A stat is checked by ValidateIncreases only if it has a row here, so a new field in
// CharacterStats needs its own row to be covered.
const CheckedStat CheckedStats[] = {
    {"hp", &CharacterStats::hp, 1},
    {"hpRecovery", &CharacterStats::hpRecovery, 0},
    {"hpLeechRate", &CharacterStats::hpLeechRate, 0},
    {"mp", &CharacterStats::mp, 1},
    {"mpRecovery", &CharacterStats::mpRecovery, 0},
    {"mpLeechRate", &CharacterStats::mpLeechRate, 0},
    {"stamina", &CharacterStats::stamina, 1},
    {"staminaRecovery", &CharacterStats::staminaRecovery, 0},
    {"staminaLeechRate", &CharacterStats::staminaLeechRate, 0},
    {"food", &CharacterStats::food, 0},
    {"water", &CharacterStats::water, 0},
    {"accuracy", &CharacterStats::accuracy, 1},
    {"evasion", &CharacterStats::evasion, 0},
    {"criRate", &CharacterStats::criRate, 0},
    {"criDmgRate", &CharacterStats::criDmgRate, 1},
    {"blockRate", &CharacterStats::blockRate, 0},
    {"blockDmgRate", &CharacterStats::blockDmgRate, 1},
    {"moveSpeed", &CharacterStats::moveSpeed, 0.01f},
    {"atkSpeed", &CharacterStats::atkSpeed, 0.01f},
    {"weightLimit", &CharacterStats::weightLimit, 0},
    {"slotLimit", &CharacterStats::slotLimit, 0},
    {"softCurrencyRate", &CharacterStats::softCurrencyRate, 0},
    {"expRate", &CharacterStats::expRate, 0},
    {"itemDropRate", &CharacterStats::itemDropRate, 0},
    {"jumpHeight", &CharacterStats::jumpHeight, 0},
    {"headDamageAbsorbs", &CharacterStats::headDamageAbsorbs, 0},
    {"bodyDamageAbsorbs", &CharacterStats::bodyDamageAbsorbs, 0},
    {"fallDamageAbsorbs", &CharacterStats::fallDamageAbsorbs, 0},
    {"gravityRate", &CharacterStats::gravityRate, 0},
};

// An unset reference gives an empty name, so a warning can still be written for an entry whose
// attribute or damage element is missing.
template <class T>
std::string NameOf(const Engine::Ref<T>& data)
{
    return data ? data->ToString() : std::string();
}

}  // namespace MonsterCharacterDetail

// Starts each monster with its own DamageInfo instance instead of a null reference.
MonsterCharacter::MonsterCharacter() : damageInfo(Engine::DataAsset::Create<Korvane::DamageInfo>()) {}
MonsterCharacter::~MonsterCharacter() = default;

const SkillLevelMap& MonsterCharacter::CacheSkillLevels()
{
    // Built on the first call and then returned as it stands, so a later edit to skills does not
    // show while the memo is held.
    if (!_cacheSkillLevels) {
        _cacheSkillLevels.emplace();
        for (const MonsterSkill& entry : skills)
            GameDataHelpers::CombineSkills(*_cacheSkillLevels,
                                           GameDataPair<BaseSkill, std::int32_t>(entry.skill, entry.level));
    }
    return *_cacheSkillLevels;
}

const std::vector<CurrencyRandomAmount>& MonsterCharacter::CacheRandomCurrencies()
{
    if (!_cacheRandomCurrencies) {
        _cacheRandomCurrencies.emplace();
        for (const CurrencyRandomAmount& entry : randomCurrencies) {
            // Entries without a currency or with a maximum of zero or less are dropped here, so
            // RandomCurrencies can roll each remaining entry without checking it again.
            if (entry.currency && entry.maxAmount > 0)
                _cacheRandomCurrencies->push_back(entry);
        }
    }
    return *_cacheRandomCurrencies;
}

std::int32_t MonsterCharacter::RandomExp(std::int32_t level) const
{
    return randomExp.GetAmount(level).Random();
}

std::int32_t MonsterCharacter::RandomSoftCurrency(std::int32_t level) const
{
    return randomSoftCurrency.GetAmount(level).Random();
}

float MonsterCharacter::ChanceToNotDropSoftCurrency(std::int32_t level) const
{
    return chanceToNotDropSoftCurrency.GetAmount(level);
}

std::int32_t MonsterCharacter::RandomSoftCurrencyWithNotDropChance(std::int32_t level) const
{
    // The draw must exceed the chance: with a chance of 0.3, a draw of 0.5 rolls an amount and a
    // draw of 0.3 gives 0. The amount is rolled only after the draw passes.
    return Engine::Random::Value() > ChanceToNotDropSoftCurrency(level) ? RandomSoftCurrency(level) : 0;
}

void MonsterCharacter::RandomItems(const OnDropItemDelegate& onRandomItem, float rate)
{
    itemDropManager.RandomItems(onRandomItem, rate);
}

float MonsterCharacter::ChanceToNotDropItem(std::int32_t level) const
{
    return chanceToNotDropItem.GetAmount(level);
}

void MonsterCharacter::RandomItemsWithNotDropChance(std::int32_t level, const OnDropItemDelegate& onRandomItem,
                                                    float rate)
{
    // One draw decides for the whole item drop. If it fails, RandomItems is not called and the
    // callback gets nothing from this call.
    if (Engine::Random::Value() > ChanceToNotDropItem(level))
        RandomItems(onRandomItem, rate);
}

std::vector<CurrencyAmount> MonsterCharacter::RandomCurrencies()
{
    std::vector<CurrencyAmount> result;
    for (const CurrencyRandomAmount& entry : CacheRandomCurrencies())
        result.push_back(CurrencyAmount{entry.currency, entry.GetRandomedAmount()});
    return result;
}

bool MonsterCharacter::RandomSkill(bool canUseSkill, float hpRate, Engine::Ref<BaseSkill>& skill, std::int32_t& level,
                                   const std::vector<Engine::Ref<BaseSkill>>& excludeSkills)
{
    // The outputs are reset first, so a caller that gets false sees an empty skill and level 1,
    // not leftovers from an earlier call.
    skill = {};
    level = 1;
    if (!canUseSkill || skills.empty())
        return false;
    // Selection uses a copy because a successful pick shuffles it, and the order of skills must
    // stay as authored. The copy is taken again when the two sizes differ.
    if (_randomSkillList.size() != skills.size())
        _randomSkillList = skills;
    // Drawn once and compared with every entry, so list order decides between several that
    // qualify. A draw of 0.25 passes a useRate of 0.3 but not one of 0.2.
    const float value = Engine::Random::Value();
    for (const MonsterSkill& entry : _randomSkillList) {
        if (!entry.skill)
            continue;
        bool excluded = false;
        // Skills are matched by DataId, not by reference, and null entries in the exclude list are
        // ignored.
        for (const Engine::Ref<BaseSkill>& exclude : excludeSkills)
            excluded = excluded || (exclude && exclude->DataId() == entry.skill->DataId());
        if (excluded || value >= entry.useRate)
            continue;
        // A threshold of zero or less means no health condition. With 0.5, the skill is open at an
        // hpRate of 0.5 or lower and skipped at 0.6.
        if (entry.useWhenHpRate > 0 && hpRate > entry.useWhenHpRate)
            continue;
        // The results are copied out before the shuffle, since entry refers to an element of the
        // list being reordered. Returning right after it also ends the loop before its iteration
        // could continue over the new order.
        skill = entry.skill;
        level = entry.level;
        GenericUtils::Shuffle(_randomSkillList);
        return true;
    }
    return false;
}

bool MonsterCharacter::Validate()
{
    bool changed = false;
    if (defaultLevel < 1) {
        defaultLevel = 1;
        changed = true;
    }
    // The call stands left of the || so that it runs even when the default level was just
    // corrected.
    changed = ValidateIncreases() || changed;
    return changed || BaseCharacter::Validate();
}

bool MonsterCharacter::ValidateIncreases()
{
    using MonsterCharacterDetail::AdjustIncrease;
    using MonsterCharacterDetail::NameOf;
    if (defaultLevel < 2)
        return false;
    static constexpr std::string_view tag = "MonsterCharacter";
    // The number of level steps between 1 and the default level: a default level of 10 gives 9.
    const float levels = static_cast<float>(defaultLevel - 1);
    const std::string id = Id();
    bool changed = false;

    // Bound by reference, so an adjusted increase lands directly in damageAmount. The minimum and
    // maximum are tested separately, and one can change without the other.
    IncrementalMinMaxFloat& damage = damageAmount.amount;
    if (AdjustIncrease(damage.baseAmount.min, damage.amountIncreaseEachLevel.min, levels, 1)) {
        Engine::Log::Warning(tag, "Invalid min damage amount's increase each level setting for {} adjusted to {}", id,
                             damage.amountIncreaseEachLevel.min);
        changed = true;
    }
    if (AdjustIncrease(damage.baseAmount.max, damage.amountIncreaseEachLevel.max, levels, 1)) {
        Engine::Log::Warning(tag, "Invalid max damage amount's increase each level setting for {} adjusted to {}", id,
                             damage.amountIncreaseEachLevel.max);
        changed = true;
    }

    // Stats are adjusted in a local copy and reach the monster only through SetStats, once, after
    // all rows are checked. The attribute, resistance and armor loops below edit their entries in
    // place.
    CharacterStatsIncremental adjustedStats = Stats();
    bool statsChanged = false;
    for (const auto& stat : MonsterCharacterDetail::CheckedStats) {
        float& increase = adjustedStats.statsIncreaseEachLevel.*stat.field;
        if (AdjustIncrease(adjustedStats.baseStats.*stat.field, increase, levels, stat.minimum)) {
            Engine::Log::Warning(tag, "Invalid {} stats's increase each level setting for {} adjusted to {}", stat.name,
                                 id, increase);
            statsChanged = true;
        }
    }
    if (statsChanged) {
        SetStats(adjustedStats);
        changed = true;
    }

    for (AttributeIncremental& entry : attributes) {
        if (AdjustIncrease(entry.amount.baseAmount, entry.amount.amountIncreaseEachLevel, levels, 1)) {
            Engine::Log::Warning(tag, "Invalid {} attribute's increase each level setting for {} adjusted to {}",
                                 NameOf(entry.attribute), id, entry.amount.amountIncreaseEachLevel);
            changed = true;
        }
    }
    for (ResistanceIncremental& entry : resistances) {
        if (AdjustIncrease(entry.amount.baseAmount, entry.amount.amountIncreaseEachLevel, levels, 1)) {
            Engine::Log::Warning(tag, "Invalid {} resistance's increase each level setting for {} adjusted to {}",
                                 NameOf(entry.damageElement), id, entry.amount.amountIncreaseEachLevel);
            changed = true;
        }
    }
    for (ArmorIncremental& entry : armors) {
        if (AdjustIncrease(entry.amount.baseAmount, entry.amount.amountIncreaseEachLevel, levels, 1)) {
            Engine::Log::Warning(tag, "Invalid {} armor's increase each level setting for {} adjusted to {}",
                                 NameOf(entry.damageElement), id, entry.amount.amountIncreaseEachLevel);
            changed = true;
        }
    }

    // Shared by experience and soft currency. The base amounts are cast to float for the test,
    // while the increases are passed by reference and changed in place. Captures by reference let
    // it set changed for the enclosing method.
    const auto adjustRange = [&](IncrementalMinMaxInt& range, const char* what) {
        if (AdjustIncrease(static_cast<float>(range.baseAmount.min), range.amountIncreaseEachLevel.min, levels, 1)) {
            Engine::Log::Warning(tag, "Invalid min random {}'s increase each level setting for {} adjusted to {}", what,
                                 id, range.amountIncreaseEachLevel.min);
            changed = true;
        }
        if (AdjustIncrease(static_cast<float>(range.baseAmount.max), range.amountIncreaseEachLevel.max, levels, 1)) {
            Engine::Log::Warning(tag, "Invalid max random {}'s increase each level setting for {} adjusted to {}", what,
                                 id, range.amountIncreaseEachLevel.max);
            changed = true;
        }
    };
    adjustRange(randomExp, "exp");
    adjustRange(randomSoftCurrency, "soft currency");
    return changed;
}

void MonsterCharacter::PrepareRelatesData()
{
    BaseCharacter::PrepareRelatesData();
    // A monster without damage info skips this step, and the item drops are still prepared.
    if (damageInfo)
        damageInfo->PrepareRelatesData();
    itemDropManager.PrepareRelatesData();
}

void MonsterCharacter::ProceedDropTest()
{
    static constexpr std::string_view tag = "MonsterCharacter";
    itemDropManager.ProceedDropTest(dropTestRound);
    Engine::Log::Info(tag, "== Start Exp Drop Test == ");
    // Experience is rolled for the default level with no drop chance applied. The soft currency
    // rounds below include the chance to drop nothing, so a 0 there can be a failed drop.
    for (std::int32_t round = 1; round <= dropTestRound; ++round)
        Engine::Log::Info(tag, "=== Drop Test Round {}, got {} ===", round, RandomExp(defaultLevel));
    Engine::Log::Info(tag, "== End Exp Drop Test ==");
    Engine::Log::Info(tag, "== Start Soft Currency Drop Test == ");
    for (std::int32_t round = 1; round <= dropTestRound; ++round)
        Engine::Log::Info(tag, "=== Drop Test Round {}, got {} ===", round,
                          RandomSoftCurrencyWithNotDropChance(defaultLevel));
    Engine::Log::Info(tag, "== End Soft Currency Drop Test ==");
}

DESCRIBE_ENUM(MonsterCharacteristic, Normal, Aggressive, Assist, NoHarm);
DESCRIBE_RECORD(MonsterSkill, FIELDS(skill, level, useRate, useWhenHpRate));
DESCRIBE_RECORD(MonsterCharacterAmount, FIELDS(monster, amount));
// The two memos and the shuffled skill list are left out, as they are derived from skills and
// randomCurrencies.
DESCRIBE(MonsterCharacter, BaseCharacter,
         FIELDS(defaultLevel, characteristic, allyId, wanderMoveSpeed, visualRange, summonedVisualRange, skills,
                summonerBuff, isHeadshotInstantDeathProtected, damageInfo, damageAmount, moveSpeedRateWhileAttacking,
                randomExp, randomSoftCurrency, chanceToNotDropSoftCurrency, chanceToNotDropItem, randomCurrencies,
                itemDropManager, dropTestRound, btnProceedDropTest));

}  // namespace Korvane
