#include "client/ui/character/ui_rewarding.h"
#include "client/ui/character/ui_unlockable_content.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/shop/ui_exchange_selections.h"
#include "client/ui/shop/ui_item_exchanges.h"
#include "engine/net/net_messages.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "services/mmo/map/exchange_messages.h"
#include "shop_fixture.h"

namespace ShopScreensTest {

using Korvane::CharacterItem;
using Korvane::MMO::ExchangeStacks::Pick;

using RecordingItemExchange = Recording<Korvane::MMO::UIExchangeItem, Korvane::MMO::RequestExchangeItemMessage,
                                        Korvane::MMO::ResponseExchangeItemMessage>;
using RecordingItemV2Exchange = Recording<Korvane::MMO::UIExchangeItemV2, Korvane::MMO::RequestExchangeItemV2Message,
                                          Korvane::MMO::ResponseExchangeItemV2Message>;

// Adds item lookup, stack creation and bare screen creation to the shop fixture; what these create
// belongs to the signed-in character or to the running scene.
class ItemExchangesTest : public ShopFixture {
protected:
    // Gives an empty reference for an id missing from the item table, so callers assert the result
    // before dereferencing it. What it returns is the table's own entry, not a copy.
    Engine::Ref<Korvane::BaseItem> Item(const std::string& id)
    {
        const auto found = Korvane::GameInstance::Items().find(Korvane::BaseGameData::MakeDataId(id));
        return found == Korvane::GameInstance::Items().end() ? Engine::Ref<Korvane::BaseItem>() : found->second;
    }
    /// Stacks of the item in that order; returns their ids.
    std::vector<std::string> Hold(const Korvane::BaseItem& item, std::initializer_list<std::int32_t> amounts)
    {
        std::vector<std::string> ids;
        for (const std::int32_t amount : amounts) {
            // The id is taken from the created stack, so a test can later check by id which stack
            // was drawn from. The character must already exist, which means SignedInPlayer has
            // run.
            const CharacterItem stack = CharacterItem::Create(item, 1, amount);
            character->NonEquipItems().Add(stack);
            ids.push_back(stack.id);
        }
        return ids;
    }
    // The object is created inactive so that a test can set fields such as the default item before
    // the component starts. The caller must activate the owner afterwards; the screen's first
    // request is expected after that.
    template <class T>
    T& Screen()
    {
        Engine::SceneObject& object = Engine::CreateObject("Exchange");
        object.SetActive(false);
        return object.AddComponent<T>();
    }
};

TEST_F(ItemExchangesTest, StacksAreGivenInListOrderUntilTheRequiredAmount)
{
    const std::vector<CharacterItem> items = {
        CharacterItem{.id = "a", .dataId = 7, .amount = 3}, CharacterItem{.id = "x", .dataId = 8, .amount = 9},
        CharacterItem{.id = "b", .dataId = 7, .amount = 10}, CharacterItem{.id = "c", .dataId = 7, .amount = 5}};
    // The stack "x" sits between matching ones with a large amount, so a Pick that ignored the
    // filter would show up at once.
    const auto sevens = [](const CharacterItem& item) { return item.dataId == 7; };
    using Picked = tsl::ordered_map<std::string, std::int32_t>;
    // Stack "a" gives all 3, "b" gives the 2 still missing, and "c" is never reached, so it has no
    // entry. For 10 the split becomes 3 and 7.
    EXPECT_EQ(Pick(items, sevens, 5), (Picked{{"a", 3}, {"b", 2}}));
    EXPECT_EQ(Pick(items, sevens, 10), (Picked{{"a", 3}, {"b", 7}}));
    // Requiring nothing picks nothing, not even an entry with amount zero.
    EXPECT_EQ(Pick(items, sevens, 0), Picked{});
    const std::vector<CharacterItem> fives = {CharacterItem{.id = "p", .dataId = 7, .amount = 5},
                                              CharacterItem{.id = "q", .dataId = 7, .amount = 5}};
    // The first stack covers the need exactly, so the walk must stop there and not add "q" with
    // amount 0.
    EXPECT_EQ(Pick(fives, sevens, 5), (Picked{{"p", 5}}));
}

TEST_F(ItemExchangesTest, AnItemIsExchangedFromItsStacksAndAnItemWithoutARowIsSilent)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    const Engine::Ref<Korvane::BaseItem> bandage = Item("bandage");
    const Engine::Ref<Korvane::BaseItem> beans = Item("canned_beans");
    ASSERT_TRUE(bandage && beans);
    // Two stacks, so that one exchange has to cross a stack boundary; the ids are kept to check
    // the split.
    const std::vector<std::string> stacks = Hold(*bandage, {3, 10});
    Hold(*beans, {4});
    service.AddRow("exchange-item", R"({"dataId": "bandage", "itemAmount": 5, "softCurrency": 20})");

    auto& screen = Screen<RecordingItemExchange>();
    screen.defaultItemId = "bandage";
    screen.clearSelectedOnExchanged = true;
    // Everything the screen reads at start, both its fields and the service's row, has to be in
    // place before this line.
    screen.Owner().SetActive(true);
    Settle();
    EXPECT_EQ(Targets().back(), "GET /exchange/item/bandage");
    EXPECT_EQ(screen.OwnedAmount(), 13);
    // 13 owned at 5 per exchange allows 2 whole exchanges, and the remaining 3 cannot be used.
    EXPECT_EQ(screen.GetMaxMultiplier(), 2);
    EXPECT_EQ(screen.GetRewardingData(1).rewardSoftCurrency, 20);
    // Max raises the multiplier to 2, so the exchange needs 10 pieces: 3 from the first stack and
    // 7 from the second. The beans on the same character must not appear in the message.
    screen.OnClickMax();
    screen.OnClickExchange();
    Settle();
    ASSERT_EQ(screen.sent.size(), 1u);
    EXPECT_EQ(screen.sent[0].selectedExchanges.at(bandage->DataId()), 2);
    ASSERT_EQ(screen.sent[0].selectedItems.size(), 2u);
    EXPECT_EQ(screen.sent[0].selectedItems.at(stacks[0]), 3);
    EXPECT_EQ(screen.sent[0].selectedItems.at(stacks[1]), 7);
    EXPECT_EQ(screen.Id, "bandage") << "cleared back to the default";

    // No row for the beans: no dialog, nothing owned against nothing required, and exchanging sends nothing.
    const std::size_t before = service.Requests().size();
    screen.Id = "canned_beans";
    // The same screen is reused on purpose: it has just shown the bandage, so amounts or rewards
    // left over from that row would be visible here.
    screen.Refresh();
    Settle();
    EXPECT_EQ(service.Requests().size(), before + 1);
    EXPECT_EQ(DialogText(), "");
    EXPECT_EQ(screen.OwnedAmount(), 0);
    EXPECT_EQ(screen.RequiredAmountWithoutMultiplier, 0);
    // Owning 0 of a required 0 would pass a plain comparison, yet an item without a row must not
    // count as exchangeable.
    EXPECT_FALSE(screen.IsEnough());
    EXPECT_EQ(screen.GetRewardingData(1).rewardSoftCurrency, 0) << "the bandage's rewards are not the beans'";
    screen.OnClickExchange();
    Settle();
    EXPECT_EQ(screen.sent.size(), 1u);

    // An id outside the item table asks for nothing.
    screen.Id = "no-such-item";
    screen.Refresh();
    Settle();
    // The count is still the one reached after the beans, so this refresh added no request.
    EXPECT_EQ(service.Requests().size(), before + 1);
}

TEST_F(ItemExchangesTest, TheCategoryAndRarityScreenAsksAndSendsByItsKey)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    const Engine::Ref<Korvane::BaseItem> bandage = Item("bandage");
    ASSERT_TRUE(bandage);
    // These writes change the entry in the item table itself, so the screen sees them when it
    // looks the item up by its data id. They must match the category and rarity of the row added
    // below.
    bandage->exchangeCategory = static_cast<Korvane::ExchangeCategoryType>(3);
    bandage->rarity = static_cast<Korvane::RarityType>(2);
    const std::vector<std::string> stacks = Hold(*bandage, {6});
    service.AddRow("exchange-item-v2", R"({"exchangeCategory": 3, "rarity": 2, "itemAmount": 2})");
    auto& screen = Screen<RecordingItemV2Exchange>();
    screen.defaultItemDataId = bandage->DataId();
    screen.Owner().SetActive(true);
    Settle();
    EXPECT_EQ(Targets().back(), "GET /exchange/item-v2/3/2");
    // 6 owned at 2 per exchange gives 3.
    EXPECT_EQ(screen.GetMaxMultiplier(), 3);
    screen.OnClickExchange();
    Settle();
    ASSERT_EQ(screen.sent.size(), 1u);
    // The message is keyed by category and rarity joined with an underscore, not by the item's
    // data id. The multiplier was left alone, so one exchange takes 2 of the 6 pieces.
    EXPECT_EQ(screen.sent[0].selectedExchanges.at("3_2"), 1);
    EXPECT_EQ(screen.sent[0].selectedItems.at(stacks[0]), 2);
}

TEST_F(ItemExchangesTest, TheUnlockableListShowsEveryRowAndAContentWithoutGameDataGivesAnEmptyId)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    service.AddRow("exchange-unlockable", R"({"type": 3, "dataId": "preset-a", "progression": 5})");
    service.AddRow("exchange-unlockable", R"({"type": 0, "dataId": "no-such-icon", "progression": 2})");
    // This screen is started before the list exists and without a default, which shows that having
    // no choice is itself a valid state, asked for as type 0 and id 0.
    auto& exchange = Screen<Korvane::MMO::UIExchangeUnlockable>();
    exchange.Owner().SetActive(true);
    Settle();
    EXPECT_EQ(Targets().back(), "GET /unlockable-content/owner/0/0") << "sent even without a choice";

    Engine::SceneObject& object = Engine::CreateObject("List");
    // The list stays inactive until its target screen, entry prefab and container are set, because
    // activating it starts the load that uses all three. The prefab is inactive too, so the
    // template does not count as a shown entry.
    object.SetActive(false);
    auto& list = object.AddComponent<Korvane::MMO::UIExchangeUnlockableSelection>();
    list.uiExchange = Engine::RefTo(exchange);
    Engine::SceneObject& entry = Engine::CreateObject("Entry", object.GetTransform());
    entry.SetActive(false);
    list.uiPrefab = Engine::RefTo(entry.AddComponent<Korvane::UIUnlockableContent>());
    list.uiContainer = Engine::RefTo(object.GetTransform());
    object.SetActive(true);
    Settle();
    ASSERT_EQ(list.LoadedList().size(), 2u) << "one entry per row, also for contents the user lacks";
    // The entry carries the user's own progression, which is 0 here, and not the 5 that the
    // exchange row names.
    EXPECT_EQ(list.LoadedList()[0].unlockableContent.progression, 0);

    const Engine::Ref<Korvane::UIUnlockableContentSelectionManager> manager = list.CacheSelectionManager();
    ASSERT_TRUE(manager && manager->Count() == 2);
    // A leftover value makes the check below meaningful: selecting must overwrite the id even when
    // the new one is empty.
    exchange.Id = "stale";
    manager->Select(0);
    Settle();
    EXPECT_EQ(exchange.UnlockableContentType, Korvane::UnlockableContentType::CharacterPreset);
    EXPECT_EQ(exchange.Id, "") << "a preset has no game data";
    EXPECT_FALSE(list.IsVisible()) << "hidden on select";
}

}  // namespace ShopScreensTest

namespace ShopScreensTest {

TEST_F(ItemExchangesTest, TheShopPageListsTheExchangeableItemsAndHandsTheChosenOneOver)
{
    MakeRenderer();
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    const Engine::Ref<Korvane::BaseItem> bandage = Item("bandage");
    const Engine::Ref<Korvane::BaseItem> beans = Item("canned_beans");
    ASSERT_TRUE(bandage && beans);
    Hold(*bandage, {3, 10});
    Hold(*beans, {4});
    // The beans come first and appear twice, so the checks can tell row order from inventory order
    // and see whether the repeated item is merged.
    service.AddRow("exchange-item", R"({"dataId": "canned_beans", "itemAmount": 2, "softCurrency": 5})");
    service.AddRow("exchange-item", R"({"dataId": "bandage", "itemAmount": 5, "softCurrency": 20})");
    service.AddRow("exchange-item", R"({"dataId": "canned_beans", "itemAmount": 3, "softCurrency": 9})");
    Engine::SceneManager::LoadScene("lobby_shop");
    // Loading takes frames, so the scene's objects may be looked up only after it has become the
    // active one.
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_shop"; }));
    Settle();
    ui.Click("Items");
    Settle();
    const auto list = Engine::FindObjectOfType<Korvane::MMO::UIExchangeItemSelection>();
    const auto screen = Engine::FindObjectOfType<Korvane::MMO::UIExchangeItem>();
    ASSERT_TRUE(list && screen);
    // In the rows' order, stacks added up, and a second row of the same item counts nothing more.
    ASSERT_EQ(list->CacheSelectionManager().Count(), 2);
    EXPECT_EQ(list->CacheSelectionManager().Get(0)->CharacterItem().dataId, beans->DataId());
    // The single stack of 4 counts once although two rows name the item. The bandage adds up to 3
    // + 10 = 13.
    EXPECT_EQ(list->CacheSelectionManager().Get(0)->CharacterItem().amount, 4);
    EXPECT_EQ(list->CacheSelectionManager().Get(1)->CharacterItem().dataId, bandage->DataId());
    EXPECT_EQ(list->CacheSelectionManager().Get(1)->CharacterItem().amount, 13);
    Shots("item_exchange_list");
    list->CacheSelectionManager().Select(1);
    Settle();
    EXPECT_EQ(screen->Id, "bandage");
    // Owned against required for one exchange: 13 held, 5 needed.
    EXPECT_EQ(screen->textRequiredAmount->Text(), "13/5");
    EXPECT_TRUE(list->IsVisible()) << "this list stays open";
    Shots("item_exchange_chosen");
}

}  // namespace ShopScreensTest

namespace ShopScreensTest {

TEST_F(ItemExchangesTest, TheShopPageListsTheUnlockableRowsAndAsksForTheChosenOne)
{
    MakeRenderer();
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    // The user holds neither content, and both rows must still be listed.
    service.AddRow("exchange-unlockable",
                   R"({"type": 0, "dataId": "no-such-icon", "progression": 2, "softCurrency": 5})");
    service.AddRow("exchange-unlockable", R"({"type": 3, "dataId": "preset-a", "progression": 5})");
    Engine::SceneManager::LoadScene("lobby_shop");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_shop"; }));
    Settle();
    ui.Click("Unlocks");
    Settle();
    const auto list = Engine::FindObjectOfType<Korvane::MMO::UIExchangeUnlockableSelection>();
    const auto screen = Engine::FindObjectOfType<Korvane::MMO::UIExchangeUnlockable>();
    ASSERT_TRUE(list && screen);
    const Engine::Ref<Korvane::UIUnlockableContentSelectionManager> manager = list->CacheSelectionManager();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Count(), 2);
    Shots("unlockable_exchange_list");
    // A click at the entry's centre goes through the page's input handling, unlike the direct
    // Select call used with the bare list, so it also shows that the entry can be reached on
    // screen.
    ui.Click(Engine::Testing::UIDriver::CenterOf(manager->Get(1)->Owner()));
    Settle();
    EXPECT_EQ(screen->UnlockableContentType, Korvane::UnlockableContentType::CharacterPreset);
    EXPECT_EQ(screen->Id, "");
    // The preset has no game data, so its id is empty and the request carries 0 in that place,
    // next to type 3.
    EXPECT_EQ(Targets().back(), "GET /unlockable-content/owner/3/0");
}

}  // namespace ShopScreensTest
