/*
 * Runs the functions that create, validate and change player characters against a small game that
 * is rebuilt for each test. The fixture installs a global game instance and registers attributes,
 * skills, items and one character class, and the character functions find that data through the
 * instance by data id. Tests of creation take a ready-made character from Fresh, while the others
 * start from an empty record and set only what they need. Changes a test makes to the instance or
 * the class must come before the call that reads them. The final test compares appearance values
 * and needs no game.
 */
#include "game/character/new_character_setup.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/sync_record_values.h"
#include "registered_items.h"
#include "support/logged_errors.h"
#include "support/recording_server_log.h"

#include "engine/assets/data_asset.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/faction.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/skills/skill.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/game_instance_settings.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/default_inventory_manager.h"

#include <gtest/gtest.h>

#include <limits>

namespace new_character_test {

using namespace Korvane;
using namespace Korvane::PlayerCharacterDataExtensions;
using Korvane::Testing::PlainItem;

// Global because the hook is a plain function and cannot carry state. It keeps its value between
// tests, so a test that reads it sets it to 0 first.
int g_newCharacterHooks = 0;

void CountNewCharacter(IPlayerCharacterData&, const std::string&, int32_t, int32_t)
{
    ++g_newCharacterHooks;
}

// The stock stacking rules in a bag of four slots, whatever the game's slot settings say.
class FourSlotBag : public DefaultInventoryManager {
public:
    // Looks only at the number of entries and ignores all other arguments. With three entries held
    // a fourth is let in; with four held the next is refused, whatever the item or its weight.
    bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, int32_t, int32_t, bool, float,
                                         float, bool, int32_t) override
    {
        return itemList.Count() >= 4;
    }
};

// Creating an asset does not register it. What the game has to find by data id goes through the
// GameInstance::Add calls in SetUp; the map and the faction are reached through the class that
// refers to them.
template <class T>
Engine::Ref<T> Make(const std::string& name)
{
    return Engine::DataAsset::Create<T>(name);
}

class NewCharacterTest : public Korvane::Testing::RegisteredItemsTest {
protected:
    // The base class must run first, because the class kit below uses its beans. The attributes,
    // skills and items differ on purpose in limits and reset rules, so that one set of data serves
    // all the tests.
    void SetUp() override
    {
        RegisteredItemsTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        instance->inventoryManager = Engine::MakeShared<DefaultInventoryManager>();
        auto physical = Make<DamageElement>("physical");
        physical->GenerateDefaultDamageElement({});
        instance->defaultDamageElement = physical;
        GameInstance::SetSingleton(instance);

        strength = Make<Attribute>("strength");
        // A low limit that the raise tests can reach. Luck is the attribute that a reset has to
        // leave alone.
        strength->maxAmount = 10;
        endurance = Make<Attribute>("endurance");
        luck = Make<Attribute>("luck");
        luck->cannotReset = true;
        std::vector<Engine::Ref<Attribute>> attributes{strength, endurance, luck};
        GameInstance::AddAttributes(attributes);

        dash = Make<Skill>("dash");
        // Three levels with uneven costs of 0.5, 1.0 and 1.2, so a refund shows whether costs are
        // rounded level by level or as a sum. Forage gets no costs at all.
        dash->requirementEachLevels = {{}, {}, {}};
        dash->requirementEachLevels[0].skillPoint = 0.5f;
        dash->requirementEachLevels[1].skillPoint = 1.0f;
        dash->requirementEachLevels[2].skillPoint = 1.2f;
        aim = Make<Skill>("aim");
        aim->cannotReset = true;
        forage = Make<Skill>("forage");
        std::vector<Engine::Ref<BaseSkill>> skills{dash, aim, forage};
        GameInstance::AddSkills(skills);

        pistol = Make<WeaponItem>("pistol");
        pistol->weaponType = Make<WeaponType>("handgun");
        vest = Make<ArmorItem>("vest");
        std::vector<Engine::Ref<BaseItem>> items{pistol, vest};
        GameInstance::AddItems(items);

        town = Make<MapInfo>("town");
        town->startPosition = {1, 2, 3};
        town->startRotation = {0, 90, 0};
        rebels = Make<Faction>("rebels");

        survivor = Make<PlayerCharacter>("survivor");
        // Forage is registered but not offered by this class, which lets the tests tell an unknown
        // skill from one that merely does not belong.
        survivor->skillLevels = {{dash, 3}, {aim, 1}};
        survivor->rightHandEquipItem = pistol;
        // The null entry stands for an unset slot in the class data and must be skipped when the
        // armour is put on.
        survivor->armorItems = {vest, nullptr};
        survivor->startItems = {{beans, 1, 5}};
        survivor->startMap = town;
        // Uses the same map as the default start but another position, so the position alone tells
        // which of the two was chosen.
        StartMapByCondition rebelCamp;
        rebelCamp.forFaction = rebels;
        rebelCamp.startMap = town;
        rebelCamp.useOverrideStartPosition = true;
        rebelCamp.overrideStartPosition = {7, 8, 9};
        survivor->startPointsByCondition = {rebelCamp};
        // The fraction shows how a float stat becomes a whole number: 150.9 gives 150 points, cut
        // off and not rounded.
        survivor->stats.baseStats.hp = 150.9f;
        survivor->stats.baseStats.mp = 20;
        survivor->stats.baseStats.stamina = 30;
        survivor->stats.baseStats.food = 40;
        survivor->stats.baseStats.water = 50;
        survivor->stats.baseStats.slotLimit = 4;
        std::vector<Engine::Ref<BaseCharacter>> characters{survivor};
        GameInstance::AddCharacters(characters);
    }

    // Takes down in the reverse order of SetUp: the global instance goes first, so the next test
    // cannot pick up this one's data.
    void TearDown() override
    {
        GameInstance::SetSingleton(nullptr);
        RegisteredItemsTest::TearDown();
    }

    // Each record lives in its own allocation, so a reference returned earlier stays valid when a
    // later call makes the vector grow. One test below holds two characters at once.
    PlayerCharacterData& Fresh(int32_t factionId = 0)
    {
        records.push_back(std::make_unique<PlayerCharacterData>());
        SetNewPlayerCharacterData(*records.back(), "Mara", survivor->DataId(), 77, factionId);
        return *records.back();
    }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<Attribute> strength, endurance, luck;
    Engine::Ref<Skill> dash, aim, forage;
    Engine::Ref<WeaponItem> pistol;
    Engine::Ref<ArmorItem> vest;
    Engine::Ref<MapInfo> town;
    Engine::Ref<Faction> rebels;
    Engine::Ref<PlayerCharacter> survivor;
    std::vector<std::unique_ptr<PlayerCharacterData>> records;
};

TEST_F(NewCharacterTest, ANewCharacterStartsAtLevelOneWithItsClassKitAndFullVitals)
{
    instance->startSoftCurrency = 250;
    // The entry without an item and the entry with amount 0 must both hand out nothing.
    instance->startItems = {{rounds, 1, 130}, {nullptr, 1, 3}, {beans, 1, 0}};
    PlayerCharacterData& c = Fresh();
    EXPECT_EQ(c.CharacterName(), "Mara");
    EXPECT_EQ(c.DataId(), survivor->DataId());
    EXPECT_EQ(c.EntityId(), 77);
    EXPECT_EQ(c.Level(), 1);
    // Setup assigns no id; that is left to the caller.
    EXPECT_EQ(c.Id(), "");
    // Every registered attribute gets an entry at 0, in the order of registration.
    EXPECT_EQ(c.Attributes().ToVector(), (std::vector<CharacterAttribute>{
                                             {strength->DataId(), 0}, {endurance->DataId(), 0}, {luck->DataId(), 0}}));
    // The class lists dash at 3 and aim at 1, but in the record both start at 0. Forage is absent
    // because the class does not offer it.
    EXPECT_EQ(c.Skills().ToVector(), (std::vector<CharacterSkill>{{dash->DataId(), 0}, {aim->DataId(), 0}}));
    EXPECT_EQ(c.EquipWeapons().rightHand.dataId, pistol->DataId());
    EXPECT_EQ(c.EquipWeapons().rightHand.level, 1);
    EXPECT_EQ(c.EquipWeapons().leftHand, CharacterItem{});  // the class names no left-hand item
    ASSERT_EQ(c.EquipItems().Count(), 1);
    EXPECT_EQ(c.EquipItems().Get(0).dataId, vest->DataId());
    // Rounds stack to 60: 60, 60 and 10, then the class's 5 beans; every start item is at level 1.
    std::vector<std::pair<int32_t, int32_t>> bag;
    for (const CharacterItem& item : c.NonEquipItems().ToVector()) {
        bag.emplace_back(item.dataId, item.amount);
        EXPECT_EQ(item.level, 1);
    }
    EXPECT_EQ(bag, (std::vector<std::pair<int32_t, int32_t>>{
                       {rounds->DataId(), 60}, {rounds->DataId(), 60}, {rounds->DataId(), 10}, {beans->DataId(), 5}}));
    EXPECT_EQ(c.CurrentHp(), 150);
    EXPECT_EQ(c.CurrentMp(), 20);
    EXPECT_EQ(c.CurrentStamina(), 30);
    EXPECT_EQ(c.CurrentFood(), 40);
    EXPECT_EQ(c.CurrentWater(), 50);
    EXPECT_EQ(GetCharacterSoftCurrency(c), 250);
    EXPECT_EQ(c.CurrentMapName(), "town");
    EXPECT_EQ(c.CurrentPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(c.CurrentRotation(), glm::vec3(0, 90, 0));

    // The faction matches the class's conditional start point, which wins over the default one.
    // The first character has faction 0 and so started at 1, 2, 3.
    PlayerCharacterData& rebel = Fresh(rebels->DataId());
    EXPECT_EQ(rebel.FactionId(), rebels->DataId());
    EXPECT_EQ(rebel.CurrentPosition(), glm::vec3(7, 8, 9));
}

TEST_F(NewCharacterTest, StartItemsComeFromTheSettingAndChunksThatDoNotFitAreDropped)
{
    auto setting = Make<NewCharacterSetting>("setting");
    // When a setting is present it replaces the instance's own start money and items and is not
    // added to them: the result is 9 and not 1009, and no pistol reaches the bag.
    setting->startSoftCurrency = 9;
    setting->startItems = {{rounds, 1, 250}};
    instance->newCharacterSetting = setting;
    instance->startSoftCurrency = 1000;
    instance->startItems = {{pistol, 1, 1}};
    // Must be swapped in before Fresh, which fills the bag through the instance's manager.
    instance->inventoryManager = Engine::MakeShared<FourSlotBag>();

    PlayerCharacterData& c = Fresh();
    EXPECT_EQ(GetCharacterSoftCurrency(c), 9);
    // Four slots: four chunks of 60 rounds fit; the last 10 rounds and the class's beans are dropped.
    int32_t rounds_ = 0, beans_ = 0;
    for (const CharacterItem& item : c.NonEquipItems().ToVector()) {
        rounds_ += item.dataId == rounds->DataId() ? item.amount : 0;
        beans_ += item.dataId == beans->DataId() ? item.amount : 0;
        // Only the bag is searched. The class still puts a pistol in the right hand.
        EXPECT_NE(item.dataId, pistol->DataId());
    }
    EXPECT_EQ(rounds_, 240);
    EXPECT_EQ(beans_, 0);
    EXPECT_EQ(c.NonEquipItems().Count(), 4);
}

TEST_F(NewCharacterTest, AStackSizeBelowOneHandsOutOneToAStack)
{
    // A stack of size 0 could never use up the 5 beans, so it is treated as 1. That gives five
    // entries, and the class's slot limit of 4 does not hold them back under the stock manager
    // used here.
    beans->maxStack = 0;
    PlayerCharacterData& c = Fresh();
    EXPECT_EQ(c.NonEquipItems().Count(), 5);
    for (const CharacterItem& item : c.NonEquipItems().ToVector())
        EXPECT_EQ(item.amount, 1);
}

TEST_F(NewCharacterTest, WithoutAnyStartMapTheLocationIsKeptAndTheRestIsDone)
{
    // Both sources of a start map have to go, since either one would supply a location.
    survivor->startMap = nullptr;
    survivor->startPointsByCondition.clear();
    g_newCharacterHooks = 0;
    DevExtUtils::HookId hook = DevExtUtils::RegisterStaticHook(ClassType(), "SetNewCharacterData", &CountNewCharacter);
    // Has to be announced before the call that logs the error.
    Engine::Testing::ExpectLoggedError("no start map");
    // Built by hand and not with Fresh, because the location has to be in place before setup runs
    // to show that it is left alone.
    PlayerCharacterData c;
    c.SetCurrentMapName("where it was");
    c.SetCurrentPosition({4, 4, 4});
    SetNewPlayerCharacterData(c, "Mara", survivor->DataId(), 1, 0);
    EXPECT_EQ(c.CurrentMapName(), "where it was");
    EXPECT_EQ(c.CurrentPosition(), glm::vec3(4, 4, 4));
    EXPECT_EQ(c.Level(), 1);
    // The hook runs even though the location could not be set, so code hooked in here cannot rely
    // on the character having a map.
    EXPECT_EQ(g_newCharacterHooks, 1);

    // An unknown class changes nothing and runs no hook.
    PlayerCharacterData untouched;
    SetNewPlayerCharacterData(untouched, "Nobody", 12345, 1, 0);
    EXPECT_EQ(untouched.Level(), 0);
    EXPECT_TRUE(untouched.Attributes().Empty());
    EXPECT_EQ(g_newCharacterHooks, 1);
    // The hook table outlives the test; left registered, the function would run for characters
    // created by later tests.
    DevExtUtils::RemoveHook(hook);
}

TEST_F(NewCharacterTest, ValidationRefundsWhatIsGoneAndMovesWornNonEquipmentToTheBag)
{
    PlayerCharacterData c;
    c.SetDataId(survivor->DataId());
    c.SetStatPoint(1);
    c.SetSkillPoint(0.5f);
    const int32_t gone = 999;
    // One attribute that does not exist and one that is listed twice with different amounts, to
    // show which copy is kept and what is paid back.
    c.SetAttributes({{strength->DataId(), 2}, {gone, 1}, {strength->DataId(), 4}});
    // forage exists but the class does not offer it; the later dash entry stays.
    c.SetSkills({{dash->DataId(), 1}, {forage->DataId(), 2}, {dash->DataId(), 3}});
    EquipWeapons hands;
    // Beans are no equipment, so the right hand must be emptied into the bag, while the pistol in
    // the left hand is valid and stays.
    hands.rightHand = CharacterItem::Create(*beans, 1, 2);
    hands.leftHand = CharacterItem::Create(*pistol, 1, 1);
    c.SetEquipWeapons(hands);
    CharacterItem wornVest = CharacterItem::Create(*vest, 1, 1);
    CharacterItem wornRounds = CharacterItem::Create(*rounds, 1, 3);
    c.SetEquipItems({wornVest, wornRounds, CharacterItem::CreateEmptySlot()});

    ValidateCharacterData(c);
    // The last strength entry wins, and the attributes that had no entry are filled in at 0.
    EXPECT_EQ(c.Attributes().ToVector(), (std::vector<CharacterAttribute>{
                                             {strength->DataId(), 4}, {endurance->DataId(), 0}, {luck->DataId(), 0}}));
    // The 1 point held, plus 1 for the unknown attribute and 2 for the dropped first strength
    // entry.
    EXPECT_EQ(c.StatPoint(), 4);
    EXPECT_EQ(c.Skills().ToVector(), (std::vector<CharacterSkill>{{dash->DataId(), 3}, {aim->DataId(), 0}}));
    // 0.5 held, plus 1 for the dropped level 1 of dash, whose cost of 0.5 is rounded up, plus 2
    // for forage's two levels.
    EXPECT_EQ(c.SkillPoint(), 3.5f);
    EXPECT_EQ(c.EquipWeapons().rightHand, CharacterItem::Empty);
    EXPECT_EQ(c.EquipWeapons().leftHand.dataId, pistol->DataId());
    // Compared whole, id included: the vest is the same item as before and not a new one of its
    // kind. The empty slot is removed without going to the bag.
    EXPECT_EQ(c.EquipItems().ToVector(), std::vector<CharacterItem>{wornVest});
    std::vector<int32_t> bag;
    for (const CharacterItem& item : c.NonEquipItems().ToVector())
        bag.push_back(item.dataId);
    // The hands are emptied before the worn items, which fixes the order in the bag.
    EXPECT_EQ(bag, (std::vector<int32_t>{beans->DataId(), rounds->DataId()}));
}

TEST_F(NewCharacterTest, AttributeRaisesStopAtTheMaximumAndNeedStatPoints)
{
    struct Case {
        int32_t held;
        int32_t raise;
        float statPoint;
        bool ok;
        UITextKeys message;
    };
    // The limit is 10: 9 + 1 lands on it and passes, while 8 + 3 = 11 fails as a whole and is not
    // cut to fit. In the last two rows half a stat point is enough for a raise and zero is not, so
    // the check asks only for more than nothing.
    const std::vector<Case> cases = {
        {9, 1, 1, true, UITextKeys::NONE},
        {10, 1, 1, false, UITextKeys::UI_ERROR_ATTRIBUTE_REACHED_MAX_AMOUNT},
        {8, 3, 1, false, UITextKeys::UI_ERROR_ATTRIBUTE_REACHED_MAX_AMOUNT},
        {0, std::numeric_limits<int32_t>::max(), 1, false, UITextKeys::UI_ERROR_ATTRIBUTE_REACHED_MAX_AMOUNT},
        {0, 1, 0.5f, true, UITextKeys::NONE},
        {0, 1, 0, false, UITextKeys::UI_ERROR_NOT_ENOUGH_STAT_POINT},
    };
    for (const Case& test : cases) {
        PlayerCharacterData c;
        c.SetStatPoint(test.statPoint);
        c.SetAttributes({{strength->DataId(), test.held}});
        // Starts as an unrelated message, so a call that never writes its message would fail the
        // check for NONE.
        UITextKeys message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
        EXPECT_EQ(AddAttribute(c, message, strength->DataId(), test.raise), test.ok) << test.held << "+" << test.raise;
        EXPECT_EQ(message, test.message);
        EXPECT_EQ(c.Attributes().Get(0).amount, test.ok ? test.held + test.raise : test.held);
        // AddAttribute checks the stat points but does not take them; spending them is up to the
        // caller.
        EXPECT_EQ(c.StatPoint(), test.statPoint);  // raising spends nothing
    }
    PlayerCharacterData c;
    c.SetStatPoint(1);
    UITextKeys message;
    EXPECT_FALSE(AddAttribute(c, message, 4242, 1));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_ATTRIBUTE_DATA);
    // The record has no endurance entry yet, so one is added with the raised amount. The single
    // stat point also covers a raise by 2.
    EXPECT_TRUE(AddAttribute(c, message, endurance->DataId(), 2));
    EXPECT_EQ(c.Attributes().ToVector(), (std::vector<CharacterAttribute>{{endurance->DataId(), 2}}));

    // With an item the stat points are not looked at, and the item is used up; an index holding nothing fails.
    c.SetStatPoint(0);
    c.SetNonEquipItems({CharacterItem::Create(*beans, 1, 2)});
    EXPECT_TRUE(AddAttribute(c, message, endurance->DataId(), 1, 0));
    EXPECT_EQ(c.NonEquipItems().Get(0).amount, 1);
    // Index 5 lies outside the one-entry bag. The call fails but its message is NONE, so callers
    // must go by the returned value and not by the message.
    EXPECT_FALSE(AddAttribute(c, message, endurance->DataId(), 1, 5));
    EXPECT_EQ(message, UITextKeys::NONE);
    EXPECT_EQ(c.Attributes().Get(0).amount, 3);
}

TEST_F(NewCharacterTest, ResetsRefundWhatMayBeResetAndKeepUnknownEntries)
{
    PlayerCharacterData c;
    c.SetStatPoint(1);
    c.SetAttributes({{strength->DataId(), 5}, {luck->DataId(), 3}, {endurance->DataId(), 4}, {555, 6}});
    EXPECT_TRUE(ResetAttributes(c));
    // Luck may not be reset and 555 is unknown, so both stay and pay nothing back. Strength and
    // endurance return 5 + 4 on top of the 1 point held, which makes 10. Validation treats unknown
    // entries the other way: it removes and refunds them.
    EXPECT_EQ(c.Attributes().ToVector(), (std::vector<CharacterAttribute>{{luck->DataId(), 3}, {555, 6}}));
    EXPECT_EQ(c.StatPoint(), 10);

    c.SetSkills({{dash->DataId(), 3}, {aim->DataId(), 2}, {666, 4}});
    EXPECT_TRUE(ResetSkills(c));
    EXPECT_EQ(c.Skills().ToVector(), (std::vector<CharacterSkill>{{aim->DataId(), 2}, {666, 4}}));
    // The costs 0.5, 1.0 and 1.2 are each rounded up before they are added; rounding their sum of
    // 2.7 would give 3.
    EXPECT_EQ(c.SkillPoint(), 4);  // 1 + 1 + 2

    // Paying with an item that is not there changes nothing.
    c.SetSkills({{dash->DataId(), 1}});
    // The bag is empty, so even index 0 names no item. The failed payment has to be noticed before
    // anything is removed or refunded.
    EXPECT_FALSE(ResetSkills(c, 0));
    EXPECT_FALSE(ResetAttributes(c, 3));
    EXPECT_EQ(c.Skills().Count(), 1);
    EXPECT_EQ(c.Attributes().Count(), 2);
}

TEST_F(NewCharacterTest, RaisesAndResetsWriteTheirServerLogEntriesOnlyWhenDone)
{
    // Has to exist before the first call whose log entry is wanted.
    ScopedServerLog log;
    PlayerCharacterData c;
    c.SetId("ranger");
    c.SetStatPoint(1);
    c.SetAttributes({{strength->DataId(), 9}});
    UITextKeys message;
    EXPECT_TRUE(AddAttribute(c, message, strength->DataId(), 1));
    EXPECT_FALSE(AddAttribute(c, message, strength->DataId(), 1));  // at the maximum: nothing to log
    EXPECT_FALSE(ResetAttributes(c, 3));                            // no item to pay with
    EXPECT_TRUE(ResetAttributes(c));
    c.SetSkills({{dash->DataId(), 1}});
    EXPECT_TRUE(ResetSkills(c));
    // The whole list is compared, so an entry from either of the failed calls would break the test
    // as well. The raise is logged with its step and the resulting amount, +1 and 10.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              fmt::format("AddAttribute ranger attribute={} +1 =10", strength->DataId()),
                              "ResetAttributes ranger",
                              "ResetSkills ranger",
                          }));
}

TEST_F(NewCharacterTest, CurrenciesFollowTheStoreModeAndSaturate)
{
    PlayerCharacterData c;
    SetCharacterSoftCurrency(c, 3);
    // Nothing stops the balance at zero: 3 - 10 is kept as -7. Callers have to check that there is
    // enough beforehand.
    ChangeCharacterSoftCurrency(c, -10);
    EXPECT_EQ(c.CharacterCurrencies().softCurrency, -7);
    // At either end of the 64-bit range the amount stays put; plain addition would overflow, which
    // is undefined for signed numbers.
    SetUserHardCurrency(c, std::numeric_limits<int64_t>::max());
    ChangeUserHardCurrency(c, 1);
    EXPECT_EQ(c.UserCurrencies().hardCurrency, std::numeric_limits<int64_t>::max());
    ChangeUserSoftCurrency(c, std::numeric_limits<int64_t>::min());
    ChangeUserSoftCurrency(c, -1);
    EXPECT_EQ(GetUserSoftCurrency(c), std::numeric_limits<int64_t>::min());

    // In this mode the character functions read and write the user's soft currency. The
    // character's own -7 stays in the record, unread and unchanged.
    instance->softCurrencyStoreMode = SoftCurrencyStoreMode::UserSoftCurrencyOnly;
    SetCharacterSoftCurrency(c, 100);
    EXPECT_EQ(c.UserCurrencies().softCurrency, 100);
    EXPECT_EQ(c.CharacterCurrencies().softCurrency, -7);
    EXPECT_EQ(GetCharacterSoftCurrency(c), 100);

    UserCurrencies change;
    // Guild funds are not held by the user, so the answer is no even for an amount of 0, and the
    // change stays empty.
    EXPECT_FALSE(HasEnoughUserCurrenyAmount(c, CurrencyType::GuildFund, 0, change));
    EXPECT_EQ(change, UserCurrencies{});
    SetUserHardCurrency(c, 80);
    EXPECT_TRUE(HasEnoughUserCurrenyAmount(c, CurrencyType::HardCurrency, 50, change));
    // The change is returned as a negative amount for the caller to apply; the check itself leaves
    // the 80 held as it was.
    EXPECT_EQ(change.hardCurrency, -50);
    EXPECT_EQ(c.UserCurrencies().hardCurrency, 80);
    EXPECT_FALSE(HasEnoughUserCurrenyAmount(c, CurrencyType::HardCurrency, 81, change));

    UITextKeys message;
    CurrencyMap held;
    // An empty list of requirements is always met.
    EXPECT_TRUE(HasEnoughCurrencyAmounts(c, {}, message, held));
    auto scrap = Make<Currency>("scrap");
    CurrencyMap required;
    required[scrap] = 1;
    EXPECT_FALSE(HasEnoughCurrencyAmounts(c, required, message, held));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS);
}

TEST_F(NewCharacterTest, LookupsMembershipAndKeyedValues)
{
    PlayerCharacterData c;
    c.SetHotkeys({{"", HotkeyType::Skill, "a"}, {"slot", HotkeyType::Item, "b"}});
    EXPECT_EQ(IndexOfHotkey(c, "slot"), 1);
    // An empty id is never found, although the entry at index 0 has one.
    EXPECT_EQ(IndexOfHotkey(c, ""), -1);
    c.SetQuests({CharacterQuest::Create(3), CharacterQuest::Create(4)});
    EXPECT_EQ(IndexOfQuest(c, 4), 1);
    EXPECT_EQ(IndexOfQuest(c, 5), -1);
    c.SetPartyId(3);
    c.SetGuildId(4);
    c.SetGuildRole(2);
    ClearParty(c);
    // Clearing the guild also resets the role, so an old rank cannot carry over into the next
    // guild.
    ClearGuild(c);
    EXPECT_EQ(c.PartyId(), 0);
    EXPECT_EQ(c.GuildId(), 0);
    EXPECT_EQ(c.GuildRole(), 0);
    // Public ints and floats are kept, one entry to a key; the other kinds are not kept.
    EXPECT_EQ(GetPublicInt32(c, 7, 5), 5);
    SetPublicInt32(c, 7, 9);
    SetPublicInt32(c, 8, 1);
    // Setting key 7 again overwrites its entry in place, so it keeps index 0 and the list stays at
    // two entries.
    SetPublicInt32(c, 7, 4);
    EXPECT_EQ(GetPublicInt32(c, 7, 5), 4);
    EXPECT_EQ(IndexOfPublicInt32(c, 7), 0);
    EXPECT_EQ(IndexOfPublicInt32(c, 8), 1);
    EXPECT_EQ(c.PublicInts().Count(), 2);
    SetPublicFloat32(c, 7, 0.25f);
    EXPECT_EQ(GetPublicFloat32(c, 7, 1), 0.25f);
    EXPECT_EQ(GetPublicFloat32(c, 9, 1), 1.0f);
    EXPECT_EQ(IndexOfPublicFloat32(c, 7), 0);
    // Private values are not stored. Reading one back gives 0 and not even the fallback of 5 that
    // was passed in, unlike the public getter above.
    SetPrivateInt32(c, 7, 9);
    EXPECT_EQ(GetPrivateInt32(c, 7, 5), 0);
    EXPECT_EQ(IndexOfPrivateInt32(c, 7), -1);
    EXPECT_EQ(IndexOfCurrency(c, 1), -1);
}

}  // namespace new_character_test

namespace new_character_test {

// Changes one part at a time, so a comparison that forgets a part fails for that part, and the
// number printed with the failure tells which one.
TEST(AppearanceField, OnlyADifferentPartIsAChange)
{
    const CharacterAppearances held{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(SyncFieldChangeTests::IsValueChanged(held, CharacterAppearances{1, 2, 3, 4, 5, 6}));
    for (int part = 0; part < 6; ++part) {
        CharacterAppearances changed = held;
        // Built anew on every pass, because the pointers must refer to this pass's copy. Adding 10
        // makes the part differ from the value held.
        int32_t* parts[] = {&changed.head,  &changed.headAccessory, &changed.faceAccessory,
                            &changed.upper, &changed.lower,         &changed.shoes};
        *parts[part] += 10;
        EXPECT_TRUE(SyncFieldChangeTests::IsValueChanged(held, changed)) << part;
    }
}

}  // namespace new_character_test
