/*
 * Builds quests, monsters, characters and shop records in memory and runs them through their own
 * validation, query and reward methods. The validation tests break a field, call Validate(), which
 * answers true when it changed something, and then check the repaired values, often with the exact
 * warning text. A WarningCapture has to be created before the call it observes, because it records
 * only what is logged during its lifetime. Where chance plays a part, the ranges leave one
 * possible result or the draw is repeated.
 */
#include "game/data/currency.h"
#include "game/data/faction.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/skills/skill.h"
#include "game/data/world/map_info.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/player_character.h"
#include "game/data/world/quest.h"
#include "world_fixtures.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace {

using namespace Korvane;
using Korvane::Testing::WarningCapture;

using WorldDataTest = Korvane::Testing::DataTest;

// Base values belong to defaultLevel, so level 1 lies defaultLevel - 1 increases below them. An
// increase that would take a value under its minimum there is cut to base / (defaultLevel - 1),
// less 0.001.
TEST_F(WorldDataTest, MonsterValidationRepairsIncreasesThatFallBelowTheirMinimum)
{
    // A default level of 0 is raised to 1, the lowest level there is.
    const Engine::Ref<MonsterCharacter> low = Make<MonsterCharacter>("low", "low");
    low->defaultLevel = 0;
    EXPECT_TRUE(low->Validate());
    EXPECT_EQ(low->defaultLevel, 1);

    // Created after low is validated, so nothing logged for low gets into the exact list compared
    // below.
    WarningCapture warnings;
    const Engine::Ref<MonsterCharacter> brute = Make<MonsterCharacter>("brute", "brute");
    // Level 11 puts ten steps between the base values and level 1, which keeps the sums simple.
    brute->defaultLevel = 11;
    CharacterStatsIncremental stats;
    stats.baseStats.hp = 100;
    // 100 - 20 x 10 = -100 at level 1, so the increase is cut to 100 / 10 - 0.001 = 9.999.
    stats.statsIncreaseEachLevel.hp = 20;
    stats.baseStats.mp = 100;
    // 100 - 9 x 10 = 10 at level 1, so this increase is kept and logs no warning.
    stats.statsIncreaseEachLevel.mp = 9;
    stats.baseStats.moveSpeed = 0.5f;
    // 0.5 / 10 - 0.001 = 0.049. The warning prints the nearest float, hence 0.049000002 in the
    // list.
    stats.statsIncreaseEachLevel.moveSpeed = 0.5f;
    brute->SetStats(stats);
    // The two ends of a range are checked separately. The minimum falls to 1 - 10 = -9 and is cut
    // to 0.099, while the maximum has no increase, stays at 1 and is not reported.
    brute->randomExp.baseAmount = {1, 1};
    brute->randomExp.amountIncreaseEachLevel = {1, 0};
    EXPECT_TRUE(brute->Validate());
    EXPECT_FLOAT_EQ(brute->Stats().statsIncreaseEachLevel.hp, 9.999f);
    EXPECT_FLOAT_EQ(brute->Stats().statsIncreaseEachLevel.mp, 9);
    EXPECT_FLOAT_EQ(brute->Stats().statsIncreaseEachLevel.moveSpeed, 0.049f);
    EXPECT_FLOAT_EQ(brute->randomExp.amountIncreaseEachLevel.min, 0.099f);
    // The whole list is compared, so the order of the checks inside Validate() matters as much as
    // their wording. A new stat or a reordered check changes this list.
    EXPECT_EQ(warnings.Lines(),
              (std::vector<std::string>{
                  "Invalid min damage amount's increase each level setting for brute adjusted to 0",
                  "Invalid max damage amount's increase each level setting for brute adjusted to 0",
                  "Invalid hp stats's increase each level setting for brute adjusted to 9.999",
                  "Invalid stamina stats's increase each level setting for brute adjusted to 0",
                  "Invalid accuracy stats's increase each level setting for brute adjusted to 0",
                  "Invalid criDmgRate stats's increase each level setting for brute adjusted to 0",
                  "Invalid blockDmgRate stats's increase each level setting for brute adjusted to 0",
                  "Invalid moveSpeed stats's increase each level setting for brute adjusted to 0.049000002",
                  "Invalid atkSpeed stats's increase each level setting for brute adjusted to 0",
                  "Invalid min random exp's increase each level setting for brute adjusted to 0.099",
                  "Invalid min random soft currency's increase each level setting for brute adjusted to 0",
                  "Invalid max random soft currency's increase each level setting for brute adjusted to 0",
              }))
        << "values below their minimum at level 1 are repaired too, even with no increase";

    // The same rule over four steps: 0.5 / 4 - 0.001 = 0.124. The other stats get a positive base
    // and no increase, so the movement speed is what needs repair.
    const Engine::Ref<MonsterCharacter> walker = Make<MonsterCharacter>("walker", "walker");
    walker->defaultLevel = 5;
    CharacterStatsIncremental fast;
    fast.baseStats = {.hp = 10, .mp = 1, .stamina = 1, .accuracy = 1, .criDmgRate = 1, .blockDmgRate = 1};
    fast.baseStats.moveSpeed = 0.5f;
    fast.baseStats.atkSpeed = 1;
    fast.statsIncreaseEachLevel.moveSpeed = 0.5f;
    walker->SetStats(fast);
    walker->damageAmount.amount.baseAmount = {5, 5};
    walker->randomExp.baseAmount = {5, 5};
    walker->randomSoftCurrency.baseAmount = {5, 5};
    EXPECT_TRUE(walker->Validate());
    EXPECT_FLOAT_EQ(walker->Stats().statsIncreaseEachLevel.moveSpeed, 0.124f);
}

// Covers the random parts of a monster: experience, soft currency, other currencies and the choice
// of a skill.
TEST_F(WorldDataTest, MonsterRewardsAndSkillChoice)
{
    const Engine::Ref<MonsterCharacter> walker = Make<MonsterCharacter>("walker", "walker");
    walker->randomExp.baseAmount = {5, 5};
    EXPECT_EQ(walker->RandomExp(1), 5);
    // The upper end of a whole-number range is left out, so 5 to 6 gives 5 on each draw. With
    // equal ends, as above, the value itself comes back.
    walker->randomExp.baseAmount = {5, 6};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(walker->RandomExp(1), 5);
    walker->randomSoftCurrency.baseAmount = {3, 3};
    // A chance of 1 means no soft currency at all, even though the amount itself is fixed at 3.
    walker->chanceToNotDropSoftCurrency.baseAmount = 1;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(walker->RandomSoftCurrencyWithNotDropChance(1), 0);

    const Engine::Ref<Currency> scrap = Make<Currency>("scrap", "scrap");
    // Both entries name the same currency. The first has a maximum of 0 and is skipped, and the
    // second has equal ends and pays exactly 2.
    walker->randomCurrencies = {CurrencyRandomAmount{scrap, 1, 0}, CurrencyRandomAmount{scrap, 2, 2}};
    const std::vector<CurrencyAmount> paid = walker->RandomCurrencies();
    ASSERT_EQ(paid.size(), 1u) << "an entry with a maximum of 0 is never paid";
    EXPECT_EQ(paid[0].amount, 2);

    const Engine::Ref<Skill> bite = Make<Skill>("bite", "bite");
    const Engine::Ref<Skill> lunge = Make<Skill>("lunge", "lunge");
    // The last number is the HP share at or below which a skill may be used. The bite needs 0.3 or
    // less, and 0 on the lunge sets no such condition.
    walker->skills = {MonsterSkill{bite, 2, 1.0f, 0.3f}, MonsterSkill{lunge, 1, 1.0f, 0}};
    Engine::Ref<BaseSkill> skill;
    std::int32_t level = 0;
    EXPECT_FALSE(walker->RandomSkill(false, 1, skill, level));
    ASSERT_TRUE(walker->RandomSkill(true, 1, skill, level, {bite}));
    EXPECT_TRUE(skill == lunge) << "the bite waits for 30 % HP";
    // At exactly 0.3 the bite becomes available too, so the limit is inclusive. The ids are
    // gathered over 40 draws because a single draw shows just one of the two skills.
    std::set<std::string> atLowHp;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(walker->RandomSkill(true, 0.3f, skill, level));
        atLowHp.insert(skill->Id());
    }
    EXPECT_EQ(atLowHp, (std::set<std::string>{"bite", "lunge"}));
    EXPECT_EQ(walker->CacheSkillLevels().size(), 2u);
}

class PlayerCharacterTest : public Korvane::Testing::DataTest {
protected:
    // Gives each weapon a type of its own, named after it, because the equip type is stored on the
    // weapon type and not on the item.
    Engine::Ref<WeaponItem> Weapon(std::string name, WeaponItemEquipType equipType)
    {
        const Engine::Ref<WeaponType> type = Make<WeaponType>(name + "_type", name + "_type");
        type->equipType = equipType;
        const Engine::Ref<WeaponItem> weapon = Make<WeaponItem>(name, name);
        weapon->weaponType = type;
        return weapon;
    }
};

// Validate() settles conflicts by emptying a slot. It judges the left hand by what the right hand
// holds, and a right-hand item that is no weapon is itself removed.
TEST_F(PlayerCharacterTest, StartingGearThatCannotBeWornTogetherIsRemoved)
{
    using Equip = WeaponItemEquipType;
    const Engine::Ref<ShieldItem> shield = Make<ShieldItem>("door", "door");
    // The keep flags say whether an item placed in that hand survives. A null warning means that
    // the gear is valid and Validate() has to answer false.
    struct Case {
        const char* name;
        Engine::Ref<BaseItem> right, left;
        bool keepRight, keepLeft;
        const char* warning;
    };
    const Engine::Ref<WeaponItem> offHand = Weapon("shiv", Equip::OffHandOnly);
    // A shield cannot join a two-handed weapon, and a second weapon needs DualWieldable on both
    // sides. The pistol is MainHandOnly, so the knife is removed although its own type would allow
    // the pair.
    const Case cases[] = {
        {"two hands and a shield", Weapon("axe", Equip::TwoHand), shield, true, false,
         "Cannot set left hand equipment because it's equipping `TwoHand` item."},
        {"two dual wieldables", Weapon("machete", Equip::DualWieldable), Weapon("knife", Equip::DualWieldable), true,
         true, nullptr},
        {"main hand and a weapon", Weapon("pistol", Equip::MainHandOnly), Weapon("knife", Equip::DualWieldable), true,
         false, "Cannot set left hand equipment because it isn't equipping `DualWieldable` item."},
        {"off hand alone", offHand, {}, true, true, nullptr},
        {"no weapon in the right hand", shield, {}, false, true, "Right hand equipment is not weapon."},
    };
    for (const Case& test : cases) {
        // Adds the case name to failure messages, since the same checks run for each row.
        SCOPED_TRACE(test.name);
        WarningCapture warnings;
        const Engine::Ref<PlayerCharacter> survivor = Make<PlayerCharacter>("survivor", "survivor");
        survivor->rightHandEquipItem = test.right;
        survivor->leftHandEquipItem = test.left;
        EXPECT_EQ(survivor->Validate(), test.warning != nullptr);
        // Combined with test.right because a hand that started empty stays empty, whatever its
        // flag says.
        EXPECT_EQ(static_cast<bool>(survivor->rightHandEquipItem), test.keepRight && test.right);
        EXPECT_EQ(static_cast<bool>(survivor->leftHandEquipItem), test.keepLeft && test.left);
        const std::vector<std::string> lines = warnings.Lines();
        if (test.warning != nullptr) {
            ASSERT_FALSE(lines.empty());
            // Compares the first warning only, so the case does not depend on anything logged
            // after it.
            EXPECT_EQ(lines.front(), test.warning);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }

    const Engine::Ref<ArmorType> head = Make<ArmorType>("head", "head");
    const Engine::Ref<ArmorItem> helmet = Make<ArmorItem>("helmet", "helmet");
    const Engine::Ref<ArmorItem> cap = Make<ArmorItem>("cap", "cap");
    // Both pieces share one armor type and so compete for the same place on the body. The earlier
    // entry wins.
    helmet->armorType = cap->armorType = head;
    const Engine::Ref<PlayerCharacter> survivor = Make<PlayerCharacter>("survivor", "survivor");
    survivor->armorItems = {helmet, cap};
    EXPECT_TRUE(survivor->Validate());
    EXPECT_TRUE(survivor->armorItems[0] == helmet);
    // The losing entry is emptied where it stands. The list keeps its length, so the other indices
    // stay valid.
    EXPECT_FALSE(survivor->armorItems[1]);
}

// Shows the order of the search: first the start points for the character's faction, then those
// for no faction, and last the first registered map with its own start position.
TEST_F(PlayerCharacterTest, StartPlacesFollowTheFactionElseTheFirstMap)
{
    const Engine::Ref<MapInfo> town = Make<MapInfo>("town", "town");
    town->scene = "Town";
    town->startPosition = {4, 0, 4};
    const Engine::Ref<MapInfo> outskirts = Make<MapInfo>("outskirts", "outskirts");
    // Only the town is registered. The outskirts can therefore be reached through the start
    // point's own reference and not through the fallback.
    const Engine::Ref<BaseMapInfo> maps[] = {town};
    GameInstance::AddMapInfos(maps);
    const Engine::Ref<Faction> wardens = Make<Faction>("wardens", "wardens");
    const Engine::Ref<PlayerCharacter> survivor = Make<PlayerCharacter>("survivor", "survivor");
    PlayerCharacterData character;
    Engine::Ref<BaseMapInfo> map;
    glm::vec3 position, rotation;
    // This character has no start points, so the first registered map and its startPosition of (4,
    // 0, 4) are used.
    survivor->GetStartMapAndTransform(character, map, position, rotation);
    EXPECT_TRUE(map == town);
    EXPECT_EQ(position, glm::vec3(4, 0, 4));

    StartMapByCondition forWardens;
    forWardens.forFaction = wardens;
    forWardens.startMap = outskirts;
    // Without this flag the position in the start point would not replace the map's own.
    forWardens.useOverrideStartPosition = true;
    forWardens.overrideStartPosition = {9, 9, 9};
    const Engine::Ref<PlayerCharacter> warden = Make<PlayerCharacter>("warden", "warden");
    warden->startPointsByCondition = {forWardens};
    // The list for the wardens must not serve another faction. With no entry for faction 3 and
    // none without a faction, the search ends at the town again.
    character.SetFactionId(3);
    warden->GetStartMapAndTransform(character, map, position, rotation);
    EXPECT_TRUE(map == town) << "faction 3 has no list, and there is none without faction";
    // Start points are matched by the faction's data id, the same number that the character record
    // stores.
    character.SetFactionId(wardens->DataId());
    warden->GetStartMapAndTransform(character, map, position, rotation);
    EXPECT_TRUE(map == outskirts);
    EXPECT_EQ(position, glm::vec3(9, 9, 9));

    const Engine::Ref<PlayerCharacterEntityMetaData> body = Make<PlayerCharacterEntityMetaData>("body", "body");
    survivor->defaultTitle = "Survivor";
    body->characterDatabases = {survivor};
    // A title of blanks counts as missing, so the title comes from the character database instead.
    body->defaultTitle = "  ";
    EXPECT_EQ(body->Title(), "Survivor");
    const Engine::Ref<CharacterAppearance> scarf = Make<CharacterAppearance>("scarf", "scarf");
    // The options hold a duplicate and an empty reference. The result lists the scarf once and
    // leaves the empty one out.
    body->headAccessorySettings.options = {scarf, {}, scarf};
    const std::vector<Engine::Ref<CharacterAppearance>> all = body->GetAllAppearances();
    ASSERT_EQ(all.size(), 1u);
    // The appearance also points back to the body it belongs to, which closes the cycle that is
    // ended below.
    EXPECT_TRUE(scarf->PlayerCharacterEntityMetaData() == body);
    // Run-time assets that name each other are a cycle of shared records: end one, as the catalog does on unload.
    Engine::DataAsset::Destroy(*body);
}

TEST_F(WorldDataTest, QuestValidationRepairsRewardsAndMovesTheOlderTaskList)
{
    WarningCapture warnings;
    const Engine::Ref<Quest> quest = Make<Quest>("supplies", "supplies");
    const Engine::Ref<Testing::FixtureItem> can = MakeItem("can");
    // Two entries for the same item are allowed. Of the three, just the last has an amount below
    // the minimum of 1.
    quest->rewardItems = {ItemAmount{can, 1, 2}, ItemAmount{can, 1, 1}, ItemAmount{can, 1, 0}};
    QuestTask talk;
    talk.taskType = QuestTaskType::TalkToNpc;
    // Fills the older single list. Validate() moves it into randomTasks as one entry and leaves
    // tasks empty.
    quest->tasks = {talk};
    EXPECT_TRUE(quest->Validate());
    EXPECT_EQ(quest->rewardItems[2].amount, 1);
    EXPECT_EQ(warnings.Lines(),
              std::vector<std::string>{"[Quest] Reward Items [2], amount is 0 will be changed to 1 (Minimum Value)"});
    ASSERT_EQ(quest->randomTasks.size(), 1u);
    EXPECT_TRUE(quest->tasks.empty());
    // With a single task list an index of 5 still yields that list, so a larger index does not
    // come back empty.
    EXPECT_EQ(quest->GetTasks(5).size(), 1u);
    // A second run finds nothing left to repair or move. An answer of true here would mean that
    // validation never settles.
    EXPECT_FALSE(quest->Validate());
}

// Repeats go by calendar limits in local time and not by elapsed hours. A quest finished at 23:59
// can be daily again one minute later.
TEST_F(WorldDataTest, QuestsRepeatByLocalCalendarDaysAndWeeks)
{
    const Engine::Ref<Quest> quest = Make<Quest>("patrol", "patrol");
    PlayerCharacterData character;
    character.SetLevel(1);
    EXPECT_TRUE(quest->CanReceiveQuest(character));
    CharacterQuest record = CharacterQuest::Create(quest->DataId());
    character.SetQuests({record});
    EXPECT_TRUE(quest->CanReceiveQuest(character)) << "a record in progress does not stop it";

    // std::tm counts years from 1900 and months from 0. With tm_isdst at -1, mktime works out
    // daylight saving itself, so the test holds in any time zone.
    const auto localTime = [](int year, int month, int day, int hour, int minute) {
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour;
        parts.tm_min = minute;
        parts.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&parts));
    };
    record.isComplete = true;
    record.completeTime = localTime(2026, 12, 26, 23, 59);  // a Saturday
    character.SetQuests({record});
    // 30 seconds after completion is still the same day, and 60 seconds after it is midnight, when
    // the next day starts.
    const std::int64_t sameDay = localTime(2026, 12, 26, 23, 59) + 30;
    const std::int64_t nextDay = localTime(2026, 12, 27, 0, 0);
    quest->repeatType = QuestRepeatType::None;
    EXPECT_FALSE(quest->CanReceiveQuest(character, nextDay));
    quest->repeatType = QuestRepeatType::Daily;
    EXPECT_FALSE(quest->CanReceiveQuest(character, sameDay));
    EXPECT_TRUE(quest->CanReceiveQuest(character, nextDay));
    quest->repeatType = QuestRepeatType::Weekly;
    EXPECT_TRUE(quest->CanReceiveQuest(character, nextDay)) << "Sunday starts a new week";
    // Now completed on Sunday 27 December. Saturday 2 January belongs to the same week, although
    // the year has changed in between.
    record.completeTime = nextDay;
    character.SetQuests({record});
    EXPECT_FALSE(quest->CanReceiveQuest(character, localTime(2027, 1, 2, 12, 0)));
    quest->repeatType = QuestRepeatType::AnyTime;
    EXPECT_TRUE(quest->CanReceiveQuest(character, nextDay));
    // The level requirement is checked as well as the repeat rule. A level 1 character is refused
    // even when the quest repeats at any time.
    quest->requirement.level = 2;
    EXPECT_FALSE(quest->CanReceiveQuest(character, nextDay));
}

// The search stops at the first talk task for the NPC and does not look at whether that task is
// already done.
TEST_F(WorldDataTest, TheFirstTalkTaskToAnNpcAnswersWhetherDoneOrNot)
{
    const Engine::Ref<Quest> quest = Make<Quest>("errand", "errand");
    QuestTask first, second;
    first.taskType = second.taskType = QuestTaskType::TalkToNpc;
    first.npcEntityId = second.npcEntityId = 42;
    // Differs from the first task in this flag alone, so the flag handed back tells which of the
    // two was found.
    second.completeAfterTalked = true;
    QuestTask kill;
    quest->randomTasks = {QuestTasks{{kill, first, second}}};
    PlayerCharacterData character;
    std::int32_t taskIndex = 0;
    Engine::Ref<BaseNpcDialog> dialog;
    bool completeAfterTalked = true;
    // Without a record of the quest there is nothing to talk about, and the index is set to -1
    // instead of keeping the caller's 0.
    EXPECT_FALSE(quest->HaveToTalkToNpc(character, 42, 0, taskIndex, dialog, completeAfterTalked));
    EXPECT_EQ(taskIndex, -1);
    CharacterQuest record = CharacterQuest::Create(quest->DataId());
    // Marks index 1, the first talk task, as done. It is still the one returned, so index 2 stays
    // hidden behind it.
    record.completedTasks = {1};
    character.SetQuests({record});
    ASSERT_TRUE(quest->HaveToTalkToNpc(character, 42, 0, taskIndex, dialog, completeAfterTalked));
    EXPECT_EQ(taskIndex, 1);
    EXPECT_FALSE(completeAfterTalked);
    EXPECT_FALSE(quest->HaveToTalkToNpc(character, 7, 0, taskIndex, dialog, completeAfterTalked));
}

TEST_F(WorldDataTest, CashShopItemsRepairAmountsAndAreGeneratedFromItems)
{
    WarningCapture warnings;
    const Engine::Ref<CashShopItem> offer = Make<CashShopItem>("offer", "offer");
    const Engine::Ref<Testing::FixtureItem> sword = MakeItem("sword");
    // Amounts below 1 are raised to 1 and valid ones are left alone: 0 becomes 1, while 5 stays 5.
    offer->receiveCurrencies = {CurrencyAmount{Make<Currency>("coins", "coins"), 0},
                                CurrencyAmount{Make<Currency>("gems", "gems"), 5}};
    offer->receiveItems = {ItemAmount{sword, 1, 0}};
    EXPECT_TRUE(offer->Validate());
    EXPECT_EQ(offer->receiveCurrencies[0].amount, 1);
    EXPECT_EQ(offer->receiveCurrencies[1].amount, 5);
    EXPECT_EQ(offer->receiveItems[0].amount, 1);
    EXPECT_EQ(warnings.Lines(),
              (std::vector<std::string>{
                  "[CashShopItem] Receive Currencies [0], amount is 0 will be changed to 1 (Minimum Value)",
                  "[CashShopItem] Receive Items [0], amount is 0 will be changed to 1 (Minimum Value)"}));

    const Engine::Ref<Testing::FixtureItem> potion = MakeItem("potion", ItemType::Potion);
    potion->defaultTitle = "Potion";
    potion->defaultDescription = "Heals";
    const Engine::Ref<CashShopItem> generated = Make<CashShopItem>("generated", "generated");
    // The three numbers are the amount, the hard currency price and the soft currency price. The
    // amount also goes into the generated title and description.
    generated->GenerateByItem(*potion, CashShopItemGeneratingData{3, 20, 500});
    EXPECT_EQ(generated->defaultTitle, "Potion x 3");
    EXPECT_EQ(generated->defaultDescription, "Buy Potion x 3\n\nHeals");
    ASSERT_EQ(generated->receiveItems.size(), 1u);
    EXPECT_TRUE(generated->receiveItems[0].item == potion);
    EXPECT_EQ(generated->receiveItems[0].level, 0);
    EXPECT_EQ(generated->receiveItems[0].amount, 3);
    EXPECT_EQ(generated->sellPriceHardCurrency, 20);
    EXPECT_EQ(generated->sellPriceSoftCurrency, 500);
}

TEST_F(WorldDataTest, CashPackagesAreKnownByProductAndItemsGenerateTheirOffers)
{
    WarningCapture warnings;
    const Engine::Ref<CashPackage> package = Make<CashPackage>("pack", "pack");
    package->productId = "cash.small";
    // Once set, the product id replaces the asset's own id, and the data id is derived from it as
    // well.
    EXPECT_EQ(package->Id(), "cash.small");
    EXPECT_EQ(package->DataId(), BaseGameData::MakeDataId("cash.small"));
    EXPECT_EQ(package->GetDescription(), "");
    EXPECT_EQ(warnings.Lines(),
              std::vector<std::string>{"Cannot get IAP product description, store purchasing is not enabled."});

    const Engine::Ref<Testing::FixtureItem> beans = MakeItem("beans", ItemType::Potion);
    beans->defaultTitle = "Beans";
    // Each entry becomes an offer of its own, registered with GameInstance. Its id holds the
    // item's id and the entry's index from 0, so _1 below is the pack of 20 for 6.
    beans->cashShopItemGeneratingList = {CashShopItemGeneratingData{5, 2, 0}, CashShopItemGeneratingData{20, 6, 0}};
    beans->GenerateCashShopItems();
    ASSERT_EQ(GameInstance::CashShopItems().size(), 2u);
    const Engine::Ref<CashShopItem> second =
        GameInstance::CashShopItems().at(BaseGameData::MakeDataId("<CASHSHOPITEM_beans_1>"));
    EXPECT_EQ(second->defaultTitle, "Beans x 20");
    EXPECT_EQ(second->sellPriceHardCurrency, 6);
}

// The caches gather over the whole quest: monster ids from all its task lists, and reward amounts
// summed for each currency.
TEST_F(WorldDataTest, QuestCachesListKilledMonstersAndRewardCurrencies)
{
    const Engine::Ref<Quest> quest = Make<Quest>("hunt", "hunt");
    const Engine::Ref<MonsterCharacter> walker = Make<MonsterCharacter>("walker", "walker");
    const Engine::Ref<MonsterCharacter> runner = Make<MonsterCharacter>("runner", "runner");
    QuestTask killWalkers, killNone, collect;
    killWalkers.monsterCharacterAmount = {walker, 3};
    // An amount of 0 asks for no kills, so the runner is left out here.
    killNone.monsterCharacterAmount = {runner, 0};
    collect.taskType = QuestTaskType::CollectItem;
    // A monster is set on this task too, but its type is CollectItem, so the entry does not count
    // as a kill.
    collect.monsterCharacterAmount = {runner, 2};
    quest->randomTasks = {QuestTasks{{killWalkers}}, QuestTasks{{killNone, collect}}};
    EXPECT_EQ(quest->CacheKillMonsterIds(), std::set<std::int32_t>{walker->DataId()});
    const Engine::Ref<Currency> scrap = Make<Currency>("scrap", "scrap");
    // Two rewards in the same currency become one entry of 2 + 3 = 5.
    quest->rewardCurrencies = {CurrencyAmount{scrap, 2}, CurrencyAmount{scrap, 3}};
    ASSERT_EQ(quest->CacheRewardCurrencies().size(), 1u);
    EXPECT_EQ(quest->CacheRewardCurrencies().begin()->second, 5);
}

TEST_F(WorldDataTest, AGachaDrawsOnlyUsableEntries)
{
    const Engine::Ref<Gacha> gacha = Make<Gacha>("crate", "crate");
    const Engine::Ref<Testing::FixtureItem> rifle = MakeItem("rifle");
    // Each entry fails for one reason: a maximum amount of 0, a weight of 0, or no item. With
    // nothing left to draw from, the result is empty even for 11 draws.
    gacha->randomItems = {ItemRandomByWeight{rifle, 1, 1, 1, 0, 5}, ItemRandomByWeight{rifle, 1, 1, 1, 1, 0},
                          ItemRandomByWeight{{}, 1, 1, 1, 1, 5}};
    EXPECT_TRUE(gacha->GetRandomedItems(11).empty());
    const Engine::Ref<Gacha> stocked = Make<Gacha>("stocked", "stocked");
    // Level 2 to 2 gives 2, and amounts from 1 to 3 give 1 or 2, because the upper end of the
    // amount is left out.
    stocked->randomItems = {ItemRandomByWeight{rifle, 2, 2, 1, 3, 5}};
    const std::vector<RewardedItem> rewards = stocked->GetRandomedItems(11);
    ASSERT_EQ(rewards.size(), 11u);
    for (const RewardedItem& reward : rewards) {
        EXPECT_TRUE(reward.item == rifle);
        EXPECT_EQ(reward.level, 2);
        EXPECT_TRUE(reward.amount == 1 || reward.amount == 2);
    }
    // Zero draws give an empty list even when there is something to win.
    EXPECT_TRUE(stocked->GetRandomedItems(0).empty());
}

}  // namespace
