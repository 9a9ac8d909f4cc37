/*
 * Tests the rules an item carries itself or takes from its ItemRefine: titles and their colours,
 * refine steps, enhancer discounts, repair prices, stack validation, sell price and the type
 * filter. Most tests start from the fixture's rifle, which has no refine data until a test assigns
 * it, so the missing-data answer can be checked first. Calls that can fail return false and put
 * the reason in a message argument. Several tests reuse that argument, so each check reads what
 * the latest call wrote.
 */
#include "data_fixtures.h"

#include "game/character/player_character_data.h"
#include "game/data/items/item_refine.h"
#include "game/data/items/item_type_filter.h"
#include "game/instance/ui_text_keys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

class ItemTest : public DataTest {
protected:
    Engine::Ref<Korvane::Testing::FixtureItem> rifle = MakeItem("hunting_rifle", ItemType::Weapon);
    Engine::Ref<ItemRefine> refine = Make<ItemRefine>("gunsmithing");

    // The default colour is clear, which counts as no colour of its own, so a plain Level()
    // changes the number of levels but not the title.
    static ItemRefineLevel Level(Engine::Color color = Engine::Color::Clear())
    {
        ItemRefineLevel level;
        level.titleColor = color;
        return level;
    }
};

TEST_F(ItemTest, TitlesAreColouredOnlyByAVisibleRefineColour)
{
    rifle->defaultTitle = "Hunting Rifle";
    EXPECT_EQ(rifle->MaxLevel(), 1);
    EXPECT_EQ(rifle->RarityTitle(), "Normal");
    EXPECT_EQ(rifle->Title(), "Hunting Rifle");

    rifle->itemRefine = refine;
    refine->defaultTitle = "Tuned";
    EXPECT_EQ(rifle->Title(), "Hunting Rifle");
    // The rarity title is wrapped in its colour even when that colour is invisible, unlike the
    // item title above.
    EXPECT_EQ(rifle->RarityTitle(), "<color=#000000>Tuned</color>");
    // Channels are clamped and rounded when written as hex: 1 gives FF, 0.5 * 255 = 127.5 gives
    // 80, and 2 is cut to FF.
    refine->titleColor = Engine::Color(1, 0.5f, 2, 1);
    EXPECT_EQ(rifle->Title(), "<color=#FF80FF>Hunting Rifle</color>");

    // Only the middle entry has a visible colour. GetTitle(1) picks it by index, while GetTitle(0)
    // meets a clear colour and falls back to the one set on the refine itself.
    refine->levels = {Level(), Level(Engine::Color(0, 1, 0, 1)), Level()};
    EXPECT_EQ(rifle->MaxLevel(), 3);
    EXPECT_EQ(rifle->GetTitle(1), "<color=#00FF00>Hunting Rifle</color>");  // index 1, not level - 1
    EXPECT_EQ(rifle->GetTitle(0), "<color=#FF80FF>Hunting Rifle</color>");
    // An index outside the list also falls back to the refine's colour, returned unclamped, so
    // blue is still 2.
    EXPECT_EQ(refine->GetTitleColor(-1).b, 2);
    EXPECT_EQ(refine->GetTitleColor(7).b, 2);
}

TEST_F(ItemTest, RefineLevelsServeTheStepFromEachLevel)
{
    const ItemRefineLevel* level = nullptr;
    UITextKeys message = UITextKeys::NONE;
    EXPECT_FALSE(rifle->TryGetItemRefineLevel(1, level, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_DATA);

    rifle->itemRefine = refine;
    refine->levels = {Level(), Level(), Level()};
    // The step from level 3 is stored at index 2. With three entries, level 4 has no step left,
    // and the call then also clears the level pointer from the earlier success.
    refine->levels[2].requireSoftCurrency = 300;
    ASSERT_TRUE(rifle->TryGetItemRefineLevel(3, level, message));
    EXPECT_EQ(level->requireSoftCurrency, 300);
    EXPECT_EQ(message, UITextKeys::NONE);
    EXPECT_FALSE(rifle->TryGetItemRefineLevel(4, level, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_REFINE_ITEM_REACHED_MAX_LEVEL);
    EXPECT_EQ(level, nullptr);
}

TEST_F(ItemTest, RefineChecksTheKindAndTheEnhancerLimitFirst)
{
    PlayerCharacterData character;
    UITextKeys message = UITextKeys::NONE;
    EXPECT_FALSE(MakeItem("canned_beans")->CanRefine(character, 1, {}, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_ITEM_NOT_EQUIPMENT);

    instance->refineEnhancerItemsLimit = 2;
    EXPECT_FALSE(rifle->CanRefine(character, 1, {1, 2, 3}, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_REACHED_REFINE_ENHANCER_ITEMS_LIMIT);
    // Two enhancers are within the limit, so the check moves on and fails on the missing refine
    // data. That later error is the proof that the limit let the call through.
    EXPECT_FALSE(rifle->CanRefine(character, 1, {1, 2}, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_DATA);
    // A limit of zero means no limit, so five enhancers get as far as the missing refine data too.
    instance->refineEnhancerItemsLimit = 0;
    EXPECT_FALSE(rifle->CanRefine(character, 1, {1, 2, 3, 4, 5}, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_DATA);
}

TEST_F(ItemTest, AnEnhancerCountsAtMostAsOftenAsItIsHeld)
{
    const auto oil = MakeItem("gun_oil");
    const auto file = MakeItem("steel_file");
    const Engine::Ref<BaseItem> registered[] = {oil, file};
    GameInstance::AddItems(registered);
    ItemRefineLevel level;
    // The first entry has no item and must never match. Oil appears twice, and the first match
    // counts: one oil gives 0.25, and two give 0.25 + 0.25 = 0.5, not 0.25 + 0.5.
    level.availableEnhancers = {{{}, 0, 0.9f, 0, 0}, {oil, 0, 0.25f, 0, 0}, {oil, 0, 0.5f, 0, 0}};

    PlayerCharacterData character;
    EXPECT_EQ(level.GetDiscountRate(character, {oil->DataId()}), 0);  // not held
    character.NonEquipItems().Add(CharacterItem::Create(oil->DataId(), 1, 1));
    character.NonEquipItems().Add(CharacterItem::Create(file->DataId(), 1, 3));
    EXPECT_FLOAT_EQ(level.GetDiscountRate(character, {oil->DataId()}), 0.25f);
    // Listed three times but held once: the refine can consume only one.
    EXPECT_FLOAT_EQ(level.GetDiscountRate(character, {oil->DataId(), oil->DataId(), oil->DataId()}), 0.25f);
    // A second stack of one raises the held count to two, so the count runs over all stacks rather
    // than the first one found.
    character.NonEquipItems().Add(CharacterItem::Create(oil->DataId(), 1, 1));
    EXPECT_FLOAT_EQ(level.GetDiscountRate(character, {oil->DataId(), oil->DataId(), oil->DataId()}), 0.5f);
    // Held but no enhancer of this step.
    EXPECT_EQ(level.GetDiscountRate(character, {file->DataId()}), 0);
}

TEST_F(ItemTest, TheHighestBandAboveTheWearWins)
{
    // Both bands lie above 0.3, and the highest, 1.0, sets the price of 10. Above 0.7 there is
    // only the 1.0 band.
    refine->repairPrices = {ItemRepairPrice(1.0f, {}, {}, 10), ItemRepairPrice(0.5f, {}, {}, 20)};
    EXPECT_EQ(refine->FindRepairPrice(0.3f)->requireSoftCurrency, 10);
    EXPECT_EQ(refine->FindRepairPrice(0.7f)->requireSoftCurrency, 10);
    EXPECT_EQ(refine->repairPrices[0].durabilityRate, 0.5f);  // sorted in place
    // No band reaches 0.6 here, and the lowest one, 0.25, answers instead of null.
    refine->repairPrices = {ItemRepairPrice(0.5f, {}, {}, 1), ItemRepairPrice(0.25f, {}, {}, 2)};
    EXPECT_EQ(refine->FindRepairPrice(0.6f)->requireSoftCurrency, 2);

    // NaN compares false with every number, so a plain less-than would give the sort an
    // inconsistent order. It has to be placed explicitly, in front of the numbers. The lookup
    // below is made just for its sorting.
    refine->repairPrices = {ItemRepairPrice(0.7f, {}, {}, 0), ItemRepairPrice(std::nanf(""), {}, {}, 0),
                            ItemRepairPrice(0.2f, {}, {}, 0)};
    refine->FindRepairPrice(0);
    EXPECT_TRUE(std::isnan(refine->repairPrices[0].durabilityRate));
    EXPECT_EQ(refine->repairPrices[1].durabilityRate, 0.2f);
}

TEST_F(ItemTest, RepairNeedsEquipmentThatWears)
{
    PlayerCharacterData character;
    // Starts at -1 so that the zero expected at the end must have been written by the call.
    float maxDurability = -1;
    const ItemRepairPrice* price = nullptr;
    UITextKeys message = UITextKeys::NONE;
    EXPECT_FALSE(MakeItem("canned_beans")->CanRepair(character, 1, maxDurability, price, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_CANNOT_REPAIR);
    EXPECT_FALSE(rifle->TryGetRepairPrice(1, maxDurability, price, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_DATA);
    rifle->itemRefine = refine;
    refine->repairPrices = {ItemRepairPrice(1.0f, {}, {}, 10)};
    // A kind without durability is never broken.
    EXPECT_FALSE(rifle->TryGetRepairPrice(0.5f, maxDurability, price, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_CANNOT_REPAIR_ITEM_UNBREAKABLE);
    EXPECT_EQ(maxDurability, 0);
}

TEST_F(ItemTest, ValidationUnstacksEquipmentOnly)
{
    const auto medkit = MakeItem("medkit", ItemType::Potion);
    medkit->maxStack = 20;
    EXPECT_FALSE(medkit->Validate());
    EXPECT_EQ(medkit->maxStack, 20);
    rifle->maxStack = 5;
    // Validate returns whether it changed something: the first call cuts the stack from 5 to 1,
    // and the second finds nothing to do.
    EXPECT_TRUE(rifle->Validate());
    EXPECT_EQ(rifle->maxStack, 1);
    EXPECT_FALSE(rifle->Validate());
}

TEST_F(ItemTest, SellPricePerUnitOfAFullStack)
{
    const auto nails = MakeItem("nails");
    nails->sellPrice = 10;
    nails->maxStack = 3;
    // 10 / 3 in whole currency units gives 3.
    EXPECT_EQ(nails->SellPriceByMaxStack(), 3);
    nails->maxStack = 0;  // counts as a stack of one instead of dividing by zero
    EXPECT_EQ(nails->SellPriceByMaxStack(), 10);
    nails->maxStack = -4;
    EXPECT_EQ(nails->SellPriceByMaxStack(), 10);
}

TEST_F(ItemTest, TheTypeFilterPassesOnlyFlaggedKindsOfKnownItems)
{
    const auto beans = MakeItem("canned_beans");
    const Engine::Ref<BaseItem> registered[] = {beans, rifle};
    GameInstance::AddItems(registered);
    const CharacterItem beansStack = CharacterItem::Create(beans->DataId(), 1, 4);
    const CharacterItem rifleUnit = CharacterItem::Create(rifle->DataId(), 1, 1);
    // This id is never registered, so the filter cannot learn its kind and has to reject it.
    const CharacterItem unknown = CharacterItem::Create(12345, 1, 1);

    ItemTypeFilter filter;
    // With no flag set nothing passes; the flags let kinds in rather than shut them out.
    EXPECT_FALSE(filter.Filter(beansStack));
    filter.includeWeapon = true;
    EXPECT_TRUE(filter.Filter(rifleUnit));
    EXPECT_FALSE(filter.Filter(beansStack));
    EXPECT_FALSE(filter.Filter(unknown));
    EXPECT_FALSE(filter.Filter(CharacterItem::CreateEmptySlot()));
    const std::vector<CharacterItem> all = {beansStack, rifleUnit, unknown, rifleUnit};
    // Matches keep their order and are not merged, so the same rifle listed twice comes back
    // twice.
    EXPECT_EQ(filter.Filters(all), (std::vector<CharacterItem>{rifleUnit, rifleUnit}));
    EXPECT_TRUE(filter.Filters({}).empty());
}

}  // namespace
