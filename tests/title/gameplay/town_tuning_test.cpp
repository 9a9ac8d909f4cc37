#include "title/gameplay/survival_gameplay_rule.h"

#include "game/data/items/item_craft.h"
#include "game/data/items/item_drop.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"

#include "support/engine_test.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace town_tuning_test {

/// The first map's balance as the content authors it: how long a new survivor lasts on what they carry, and how
/// many rifle rounds the town's zombies and its boss take.
class TownTuningTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{std::filesystem::path(source != nullptr ? source : ".") / "content"});
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        rule = catalog->Load<Dravel::SurvivalGameplayRule>("settings/survival_gameplay_rule.json");
        ASSERT_TRUE(rule);
        instance->gameplayRule = rule;
        rifle = catalog->Load<Korvane::WeaponItem>("data/weapons/patrol_rifle.json");
        ASSERT_TRUE(rifle);
    }

    void TearDown() override
    {
        Korvane::GameInstance::SetSingleton({});
        catalog.reset();
        EngineTest::TearDown();
    }

    /// Rounds of the level-1 weapon that kill the monster at the level, every round rolling `roll` damage.
    int RoundsToKill(const Korvane::WeaponItem& weapon, const char* monsterPath, std::int32_t level, float roll)
    {
        const Engine::Ref<Korvane::MonsterCharacter> monster = catalog->Load<Korvane::MonsterCharacter>(monsterPath);
        EXPECT_TRUE(monster) << monsterPath;
        if (!monster)
            return 0;
        const float damage = rule->GetDamageReducedByResistance(monster->GetCharacterResistances(level),
                                                                monster->GetCharacterArmors(level), roll,
                                                                weapon.damageAmount.damageElement.Get());
        const auto perRound = static_cast<float>(std::floor(damage));
        EXPECT_GT(perRound, 0);
        return static_cast<int>(std::ceil(monster->GetCharacterStats(level).hp / perRound));
    }

    static std::filesystem::path Content()
    {
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        return std::filesystem::path(source != nullptr ? source : ".") / "content";
    }

    static Engine::Value ReadJson(const std::filesystem::path& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return Engine::Json::Parse(text.str());
    }

    /// What one looting of every item spawn area of the town's world gives, on average, by item id: each area's
    /// pile draws its number of entries (upper bound exclusive) from its weighted tables.
    std::map<std::string, float> MeanLootOfOneRound()
    {
        std::map<std::string, float> loot;
        const Engine::Value scene = ReadJson(Content() / "scenes/test_town_world.json");
        for (const Engine::Value& object : scene["objects"].AsArray())
            for (const Engine::Value& area : object["components"].AsArray()) {
                if (area["$type"].AsString() != "Korvane.ItemDropSpawnArea")
                    continue;
                const float piles = static_cast<float>(area["amount"].AsInt64(1));
                const Engine::Value pile = ReadJson(Content() / area["remotePrefab"].AsString());
                for (const Engine::Value& component : pile["components"].AsArray()) {
                    const Engine::Value& manager = component["itemDropManager"];
                    if (!manager.IsObject())
                        continue;
                    const float draws = (static_cast<float>(manager["minDropItems"].AsInt64(1)) +
                                         static_cast<float>(manager["maxDropItems"].AsInt64(5) - 1)) /
                                        2;
                    const auto& tables = manager["itemRandomByWeightTables"].AsArray();
                    for (const Engine::Value& path : tables) {
                        const auto table = catalog->Load<Korvane::ItemRandomByWeightTable>(path.AsString());
                        EXPECT_TRUE(table) << path.AsString();
                        if (!table)
                            continue;
                        float weights = 0;
                        for (const Korvane::ItemRandomByWeight& entry : table->randomItems)
                            weights += static_cast<float>(std::max(entry.randomWeight, 0));
                        for (const Korvane::ItemRandomByWeight& entry : table->randomItems) {
                            if (!entry.item || entry.randomWeight <= 0)
                                continue;
                            const float amount =
                                entry.maxAmount > entry.minAmount
                                    ? (static_cast<float>(entry.minAmount) + static_cast<float>(entry.maxAmount - 1)) /
                                          2
                                    : static_cast<float>(entry.minAmount);
                            loot[entry.item->Id()] += piles * draws / static_cast<float>(tables.size()) *
                                                      static_cast<float>(entry.randomWeight) / weights * amount;
                        }
                    }
                }
            }
        return loot;
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Dravel::SurvivalGameplayRule> rule;
    Engine::Ref<Korvane::WeaponItem> rifle;
};

TEST_F(TownTuningTest, ANewSurvivorLastsAboutTenMinutesBeforeHungerAndTheStartingFoodBuysMore)
{
    const auto survivor = catalog->Load<Korvane::PlayerCharacter>("data/characters/survivor.json");
    ASSERT_TRUE(survivor);
    const Korvane::CharacterStats stats = survivor->GetCharacterStats(1);
    const float toHungry =
        (stats.food - static_cast<float>(rule->hungryWhenFoodLowerThan)) / rule->foodDecreasePerSeconds;
    const float toThirsty =
        (stats.water - static_cast<float>(rule->thirstyWhenWaterLowerThan)) / rule->waterDecreasePerSeconds;
    EXPECT_GE(toHungry, 9 * 60.0f);
    EXPECT_LE(toHungry, 12 * 60.0f);
    EXPECT_GE(toThirsty, 9 * 60.0f);
    EXPECT_LE(toThirsty, 12 * 60.0f);
    // Hungry and thirsty at once, a full survivor still has more than a minute and a half to find something.
    const float starving = rule->hpDecreaseRatePerSecondsWhenHungry + rule->hpDecreaseRatePerSecondsWhenThirsty;
    EXPECT_GE(1 / starving, 90.0f);

    // What the survivor starts with keeps them fed for at least another ten minutes: the rest is found in town.
    float food = 0;
    float water = 0;
    for (const Korvane::ItemAmount& start : survivor->StartItems()) {
        const auto* potion = dynamic_cast<const Korvane::PotionItem*>(start.item.Get());
        if (!potion)
            continue;
        food += static_cast<float>(potion->buff.recoveryFood.GetAmount(1) * start.amount);
        water += static_cast<float>(potion->buff.recoveryWater.GetAmount(1) * start.amount);
    }
    EXPECT_GE(food / rule->foodDecreasePerSeconds, 10 * 60.0f);
    EXPECT_GE(water / rule->waterDecreasePerSeconds, 10 * 60.0f);
}

TEST_F(TownTuningTest, TheStartingPistolDropsAWalkerInAFewRoundsAndTheRifleTheBruteInAboutThreeMagazines)
{
    const auto pistol = catalog->Load<Korvane::WeaponItem>("data/weapons/service_pistol.json");
    ASSERT_TRUE(pistol);
    struct Case {
        const Korvane::WeaponItem* weapon;
        const char* monster;
        std::int32_t level;
        int fewest, most;
    };
    // The town's spawn areas make walkers of level 1 and 2, runners of level 2 and the brute at level 10.
    const Case cases[] = {
        {pistol.Get(), "data/monsters/walker.json", 1, 3, 4}, {pistol.Get(), "data/monsters/walker.json", 2, 3, 4},
        {pistol.Get(), "data/monsters/runner.json", 2, 3, 3}, {rifle.Get(), "data/monsters/walker.json", 2, 2, 3},
        {rifle.Get(), "data/monsters/runner.json", 2, 2, 3},  {rifle.Get(), "data/monsters/brute.json", 10, 80, 100},
    };
    for (const Case& c : cases) {
        const Korvane::MinMaxFloat roll = c.weapon->damageAmount.amount.GetAmount(1);
        const int rounds = RoundsToKill(*c.weapon, c.monster, c.level, (roll.min + roll.max) / 2);
        EXPECT_GE(rounds, c.fewest) << c.monster << " at level " << c.level << " by " << c.weapon->Name();
        EXPECT_LE(rounds, c.most) << c.monster << " at level " << c.level << " by " << c.weapon->Name();
    }
    // On the worst rolls a level-2 walker still falls to a third of the pistol's magazine, and what a new survivor
    // carries (magazine and bag) is enough for a dozen of them.
    const int worst =
        RoundsToKill(*pistol, "data/monsters/walker.json", 2, pistol->damageAmount.amount.GetAmount(1).min);
    EXPECT_LE(worst, pistol->ammoCapacity / 3);
    const auto survivor = catalog->Load<Korvane::PlayerCharacter>("data/characters/survivor.json");
    ASSERT_TRUE(survivor);
    std::int32_t rounds = pistol->ammoCapacity;
    for (const Korvane::ItemAmount& start : survivor->StartItems())
        if (start.item && start.item->Name().find("rounds_9mm") != std::string::npos)
            rounds += start.amount;
    EXPECT_GE(rounds / worst, 12);
    EXPECT_EQ(rifle->ammoCapacity, 30) << "the brute's figure counts magazines of thirty";
}

TEST_F(TownTuningTest, TheTownsHousesGiveWhatEveryRecipeNeedsWithinAQuarterHourOfLooting)
{
    // A pile comes back two minutes after it was taken, so a quarter hour loots every pile of the town at least
    // four times; the zombies' drops are not counted.
    const std::map<std::string, float> round = MeanLootOfOneRound();
    int formulas = 0;
    for (const auto& file : std::filesystem::directory_iterator(Content() / "data/item_craft_formulas")) {
        const std::string path = "data/item_craft_formulas/" + file.path().filename().string();
        const auto formula = catalog->Load<Korvane::ItemCraftFormula>(path);
        ASSERT_TRUE(formula) << path;
        ++formulas;
        for (const Korvane::ItemAmount& need : formula->itemCraft.RequireItems()) {
            ASSERT_TRUE(need.item) << path;
            const auto found = round.find(need.item->Id());
            const float perRound = found == round.end() ? 0 : found->second;
            EXPECT_GE(4 * perRound, static_cast<float>(need.amount))
                << path << " needs " << need.amount << " " << need.item->Id() << "; one round of looting gives "
                << perRound;
        }
    }
    EXPECT_GE(formulas, 1);
}

}  // namespace town_tuning_test
