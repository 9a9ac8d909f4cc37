/*
 * Checks how objects enter the static tables of GameInstance. Adding an object validates it,
 * stores it under its data id and prepares it, and preparing adds the objects it refers to, so one
 * call can spread through a whole graph. Two small fixture types make this visible: an attribute
 * that counts its calls and registers a partner, and a plain junk item. The tables are shared
 * static state and the tests compare exact sizes, so each test needs to start with empty tables.
 */
#include "engine/base/describe.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/item_refine.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace RegistryFixture {

using namespace Korvane;

/// Counts how often the registry validates and prepares it, and registers its partner when prepared.
class CountedAttribute : public Attribute {
public:
    // Counted separately because the rules differ: validation happens once for an object,
    // preparing once for each table it enters.
    int validated = 0;
    int prepared = 0;
    Engine::Ref<Attribute> partner;

    bool Validate() override
    {
        ++validated;
        return Attribute::Validate();
    }
    void PrepareRelatesData() override
    {
        // Counted before the partner is added, so a call that came back through a cycle would be
        // counted as well.
        ++prepared;
        Attribute::PrepareRelatesData();
        // The partner is passed on even when it is null, which is the case in most tests; the add
        // call has to skip it.
        const Engine::Ref<Attribute> partners[] = {partner};
        GameInstance::AddAttributes(partners);
    }
};

class SimpleItem : public BaseItem {
public:
    std::string TypeTitle() const override { return "Junk"; }
    Korvane::ItemType ItemType() const override { return ItemType::Junk; }
};

// A global, because the hook is a plain function and has no object to keep its count in.
int currencyHookRuns = 0;

void PrepareRelatesData_CountCurrency(Currency&)
{
    ++currencyHookRuns;
}

DESCRIBE(CountedAttribute, Attribute);
DESCRIBE(SimpleItem, BaseItem);

}  // namespace RegistryFixture

namespace {

using namespace Korvane;
using namespace RegistryFixture;

class RegistryTest : public Engine::Testing::EngineTest {
protected:
    // The name and the id can differ: Make("copy", "strength") yields another object with the data
    // id of Make("strength"), which is how the tests produce duplicates.
    template <class T>
    static Engine::Ref<T> Make(std::string name, std::string id = {})
    {
        Engine::Ref<T> data = Engine::DataAsset::Create<T>(std::move(name));
        data->id = std::move(id);
        return data;
    }
};

TEST_F(RegistryTest, TheFirstObjectOfADataIdWins)
{
    const auto first = Make<CountedAttribute>("strength");
    const auto second = Make<CountedAttribute>("copy", "strength");
    // The result tells whether the id is in the table afterwards and not whether this object was
    // stored: the second object is turned away and still gets true. Null gives false.
    EXPECT_TRUE(GameInstance::AddGameData<Attribute>(GameInstance::Attributes(), first));
    EXPECT_TRUE(GameInstance::AddGameData<Attribute>(GameInstance::Attributes(), second));
    EXPECT_TRUE(GameInstance::AddGameData<Attribute>(GameInstance::Attributes(), first));
    EXPECT_FALSE(GameInstance::AddGameData<Attribute>(GameInstance::Attributes(), nullptr));
    EXPECT_EQ(first->validated, 1);
    EXPECT_EQ(first->prepared, 1);
    // The duplicate is dropped before it is validated or prepared, so it cannot pull its own
    // references into the tables.
    EXPECT_EQ(second->validated, 0);
    EXPECT_EQ(second->prepared, 0);
    EXPECT_TRUE(GameInstance::Attributes().at(first->DataId()) == first);
}

TEST_F(RegistryTest, AnObjectEnteringTwoTablesIsValidatedOnceAndPreparedInEach)
{
    const auto strength = Make<CountedAttribute>("strength");
    // A local table beside the static one, so the same object is new to each of them.
    DataRegistry<Attribute> other;
    GameInstance::AddGameData<Attribute>(GameInstance::Attributes(), strength);
    GameInstance::AddGameData<Attribute>(other, strength);
    EXPECT_EQ(strength->validated, 1);
    EXPECT_EQ(strength->prepared, 2);
}

TEST_F(RegistryTest, RegisteringRunsTheAddOnsJoinedToPreparingRelatedData)
{
    const auto hook =
        DevExtUtils::RegisterInstanceHook<Currency>("PrepareRelatesData", &PrepareRelatesData_CountCurrency);
    // Set to zero because the count outlives a test.
    currencyHookRuns = 0;
    const Engine::Ref<Currency> scrap = Make<Currency>("scrap");
    // Listed twice to show that the hook runs per registration and not per list entry. The
    // attribute added afterwards must not raise the count either, since the hook is joined to
    // Currency alone.
    const Engine::Ref<Currency> list[] = {scrap, scrap};
    GameInstance::AddCurrencies(list);
    const std::vector<AttributeAmount> attributes = {{Make<Attribute>("strength"), 1}};
    GameInstance::AddAttributes(attributes);
    // Hooks are global, so this one has to go before the test ends or it would keep counting
    // currencies registered later.
    DevExtUtils::RemoveHook(hook);
    EXPECT_EQ(currencyHookRuns, 1);
}

TEST_F(RegistryTest, ADestroyedEntryIsReplacedByTheNextOfItsId)
{
    auto gone = Make<CountedAttribute>("strength");
    const auto next = Make<CountedAttribute>("strength");
    const Engine::Ref<Attribute> list[] = {gone};
    GameInstance::AddAttributes(list);
    // The table still holds its reference to the destroyed object. The rule that the first object
    // wins must not apply to it, or the id would stay blocked by an object nobody can use.
    Engine::DataAsset::Destroy(*gone);
    const Engine::Ref<Attribute> again[] = {next};
    GameInstance::AddAttributes(again);
    EXPECT_EQ(next->prepared, 1);
    EXPECT_TRUE(GameInstance::Attributes().at(next->DataId()) == next);
    // Still one entry: the new object takes over the old place.
    EXPECT_EQ(GameInstance::Attributes().size(), 1u);
}

TEST_F(RegistryTest, ACycleOfReferencesRegistersBothOnce)
{
    const auto a = Make<CountedAttribute>("a");
    const auto b = Make<CountedAttribute>("b");
    a->partner = b;
    b->partner = a;
    const Engine::Ref<Attribute> list[] = {a};
    // Adding a prepares it, which adds b; preparing b adds a again, and that call finds a already
    // in the table and returns. This works only because an object is stored before it is prepared;
    // the other way round the two would call each other without end.
    GameInstance::AddAttributes(list);
    EXPECT_EQ(GameInstance::Attributes().size(), 2u);
    EXPECT_EQ(a->prepared, 1);
    EXPECT_EQ(b->prepared, 1);
    a->partner = nullptr;  // run-time records in a cycle of Refs would never be freed
}

TEST_F(RegistryTest, AmountEntriesRegisterTheirDataAndSkipEmptyOnes)
{
    const auto strength = Make<Attribute>("strength");
    const auto scrap = Make<Currency>("scrap");
    const auto bleeding = Make<StatusEffect>("bleeding");
    // The first entry has an amount but no attribute. It is skipped without ending the list, so
    // strength, which follows it, is still registered.
    const std::vector<AttributeAmount> attributes = {{{}, 1}, {strength, 2}};
    GameInstance::AddAttributes(attributes);
    GameInstance::AddCurrencies(std::vector<CurrencyAmount>{{scrap, 5}});
    GameInstance::AddStatusEffects(std::vector<StatusEffectApplying>{{bleeding, {}}, {{}, {}}});
    EXPECT_EQ(GameInstance::Attributes().size(), 1u);
    EXPECT_EQ(GameInstance::Currencies().size(), 1u);
    EXPECT_EQ(GameInstance::StatusEffects().size(), 1u);
}

TEST_F(RegistryTest, ItemsGetABoundCopyUnderTheBoundName)
{
    const auto knife = Make<SimpleItem>("kitchen_knife");
    knife->defaultTitle = "Kitchen Knife";
    knife->sellPrice = 4;
    // The opposite of what the copy must have: a bound item can be dropped even when its original
    // cannot, while dealing and selling become restricted.
    knife->restrictDropping = true;
    const Engine::Ref<BaseItem> items[] = {knife};
    GameInstance::AddItems(items);
    // A repeated add must not make a second copy, so the table stays at the knife and its bound
    // twin.
    GameInstance::AddItems(items);
    ASSERT_EQ(GameInstance::Items().size(), 2u);

    const auto bound = GameInstance::Items().find(BaseGameData::MakeDataId("kitchen_knife_BOUND"));
    ASSERT_NE(bound, GameInstance::Items().end());
    const BaseItem& copy = *bound->second;
    EXPECT_EQ(copy.Id(), "kitchen_knife_BOUND");
    EXPECT_EQ(copy.defaultTitle, "<color=#aaaaaa>(Bound)</color> Kitchen Knife");
    // The price is copied along although the copy cannot be sold.
    EXPECT_EQ(copy.sellPrice, 4);
    EXPECT_TRUE(copy.RestrictDealing());
    EXPECT_TRUE(copy.RestrictSelling());
    EXPECT_TRUE(copy.DeadDropProtected());
    EXPECT_FALSE(copy.RestrictDropping());
    EXPECT_TRUE(copy.ItemBound());
    // The restrictions belong to the copy alone; the original must come through unchanged.
    EXPECT_FALSE(knife->ItemBound());
}

TEST_F(RegistryTest, AnAuthoredIdLeavesTheBoundCopyUnregistered)
{
    // The asset name and the id differ here, unlike for the knife above, and then just the
    // original enters the table.
    const auto pipe = Make<SimpleItem>("pipe_file", "lead_pipe");
    const Engine::Ref<BaseItem> items[] = {pipe};
    GameInstance::AddItems(items);
    EXPECT_EQ(GameInstance::Items().size(), 1u);
    EXPECT_FALSE(GameInstance::Items().contains(BaseGameData::MakeDataId("lead_pipe_BOUND")));
    EXPECT_TRUE(GameInstance::Items().at(pipe->DataId()) == pipe);
}

TEST_F(RegistryTest, RegisteringAnItemRegistersWhatItsTablesAndEffectsName)
{
    const auto scrap = Make<Currency>("scrap");
    const auto nails = Make<SimpleItem>("nails");
    const auto refine = Make<ItemRefine>("gunsmithing");
    refine->levels.resize(1);
    // The currency can be reached only by way of the item's refine table and the price of its
    // first level.
    refine->levels[0].requireCurrencies = {{scrap, 10}};
    refine->repairPrices = {ItemRepairPrice(1, {{nails, 0, 2}}, {}, 0)};
    const auto pistol = Make<SimpleItem>("pistol");
    pistol->itemRefine = refine;
    const auto bleeding = Make<StatusEffect>("bleeding");
    const auto infection = Make<DamageElement>("infection");
    bleeding->buff.damageOverTimes = {{infection, {}}};
    bleeding->buff.increaseResistances = {{infection, {}}};
    pistol->dismantleReturnItems = {{Make<SimpleItem>("spring"), 1, 1}};

    // The pistol does not refer to the status effect, so the effect is added by its own call; the
    // damage element is then found through its buff.
    const Engine::Ref<BaseItem> items[] = {pistol};
    GameInstance::AddItems(items);
    const Engine::Ref<StatusEffect> effects[] = {bleeding};
    GameInstance::AddStatusEffects(effects);
    EXPECT_TRUE(GameInstance::Currencies().contains(scrap->DataId()));
    EXPECT_TRUE(GameInstance::Items().contains(nails->DataId()));
    EXPECT_TRUE(GameInstance::Items().contains(BaseGameData::MakeDataId("nails_BOUND")));
    EXPECT_TRUE(GameInstance::Items().contains(BaseGameData::MakeDataId("spring")));
    EXPECT_TRUE(GameInstance::DamageElements().contains(infection->DataId()));
    // Pistol, nails and spring, each with its bound copy: 3 * 2 = 6.
    EXPECT_EQ(GameInstance::Items().size(), 6u);
}

TEST_F(RegistryTest, CraftFormulasLearnTheirSourcesBeforeTheyAreRegistered)
{
    const auto plain = Make<ItemCraftFormula>("plank_barricade");
    const auto anywhere = Make<ItemCraftFormula>("bandage");
    anywhere->canBeCraftedWithoutSource = true;
    const auto outranked = Make<ItemCraftFormula>("other bandage", "bandage");
    const Engine::Ref<ItemCraftFormula> atStart[] = {plain, anywhere};
    // Source 0 stands for crafting without a source. It is noted only by a formula that allows
    // this, so plain is registered with no source at all.
    GameInstance::AddItemCraftFormulas(0, atStart);
    EXPECT_TRUE(plain->SourceIds().empty());
    EXPECT_EQ(anywhere->SourceIds(), (std::set<std::int32_t>{0}));

    // Neither formula is new to the table: plain is in it already, and outranked has the data id
    // of the bandage. Both still learn source 4242, so the source has to be noted before the check
    // for a known id.
    const Engine::Ref<ItemCraftFormula> atWorkbench[] = {plain, outranked};
    GameInstance::AddItemCraftFormulas(4242, atWorkbench);
    EXPECT_EQ(plain->SourceIds(), (std::set<std::int32_t>{4242}));
    EXPECT_EQ(outranked->SourceIds(), (std::set<std::int32_t>{4242}));
    // Plain and the first bandage; the later formula with the same id does not replace it.
    EXPECT_EQ(GameInstance::ItemCraftFormulas().size(), 2u);
    EXPECT_TRUE(GameInstance::ItemCraftFormulas().at(anywhere->DataId()) == anywhere);
}

TEST_F(RegistryTest, ClearingEmptiesEveryTable)
{
    // The rope brings its bound copy along, so clearing has two entries to remove.
    const Engine::Ref<BaseItem> items[] = {Make<SimpleItem>("rope")};
    GameInstance::AddItems(items);
    GameInstance::ClearRegistry();
    EXPECT_TRUE(GameInstance::Items().empty());
}

}  // namespace
