/*
 * Sets up the game instance that the rules tests run on and builds an armour asset with filled
 * random bonus lists. The instance is installed as the singleton first and then receives its
 * default damage element, so code that asks the singleton finds both.
 */
#include "rules_fixtures.h"

#include "game/data/items/equipment_records.h"
#include "game/data/skills/skill.h"

namespace Korvane::Testing {

void RulesTest::SetUp()
{
    EngineTest::SetUp();
    instance = Engine::MakeShared<GameInstance>();
    GameInstance::SetSingleton(instance);
    physical = Engine::DataAsset::Create<DamageElement>("physical");
    physical->GenerateDefaultDamageElement({});
    instance->defaultDamageElement = physical;
}

// The names of the helper assets derive from the given name, so two armours made with different
// names do not share attribute, element or skill names.
Engine::Ref<ArmorItem> MakeRandomArmor(const std::string& name)
{
    auto armor = Engine::DataAsset::Create<ArmorItem>(name);
    auto strength = Engine::DataAsset::Create<Attribute>(name + "_strength");
    auto agility = Engine::DataAsset::Create<Attribute>(name + "_agility");
    auto fire = Engine::DataAsset::Create<DamageElement>(name + "_fire");
    auto dash = Engine::DataAsset::Create<Skill>(name + "_dash");
    ItemRandomBonus& bonus = armor->randomBonus;
    bonus.randomCharacterStats.minHp = 10;
    bonus.randomCharacterStats.maxHp = 50;
    bonus.randomCharacterStats.hpApplyRate = 0.7f;
    bonus.randomCharacterStats.minAccuracy = 1;
    bonus.randomCharacterStats.maxAccuracy = 4;
    bonus.randomCharacterStats.accuracyApplyRate = 0.5f;
    bonus.randomCharacterStats.minMoveSpeed = 0.25f;
    bonus.randomCharacterStats.maxMoveSpeed = 0.75f;
    bonus.randomCharacterStats.moveSpeedApplyRate = 0.5f;
    bonus.randomCharacterStatsRate.minAtkSpeed = 0.01f;
    bonus.randomCharacterStatsRate.maxAtkSpeed = 0.1f;
    bonus.randomCharacterStatsRate.atkSpeedApplyRate = 0.6f;
    // Strength appears twice with different ranges, so code that walks this list meets a repeated
    // attribute.
    bonus.randomAttributeAmounts = {{strength, 1, 5, 0.8f}, {agility, 2, 3, 0.5f}, {strength, 1, 2, 0.5f}};
    bonus.randomAttributeAmountRates = {{agility, 0.05f, 0.2f, 0.5f}};
    bonus.randomResistanceAmounts = {{fire, 0.1f, 0.3f, 0.6f}};
    // The second entry names no element, which gives readers of the list an empty reference to
    // cope with.
    bonus.randomArmorAmounts = {{fire, 3, 9, 0.6f}, {{}, 1, 2, 0.6f}};
    bonus.randomArmorAmountRates = {{fire, 0.1f, 0.2f, 0.6f}};
    // Two identical fire entries: each can be drawn on its own, and their results then fall on the
    // same element.
    bonus.randomDamageAmounts = {{fire, {1, 2}, {3, 4}, 0.6f}, {fire, {1, 2}, {3, 4}, 0.6f}};
    bonus.randomDamageAmountRates = {{{}, {0.1f, 0.2f}, {0.2f, 0.3f}, 0.6f}};
    bonus.randomSkillLevels = {{dash, 1, 4, 0.7f}};
    return armor;
}

}  // namespace Korvane::Testing
