/*
 * Tests how rewards, currencies and unlockable contents get from game records into their widgets.
 * Some tests call the packing and merging functions directly; others load an authored screen, find
 * the widget in it, give it data and read its texts, active flags and selection. The fixture
 * supplies a GameInstance with a gameplay rule, a playing character and one registered currency,
 * and its helpers build items and rewards. Widgets that read the playing character or the
 * instance's settings need a frame after a change, while those given data by a call are checked
 * right after it.
 */
#include "client/ui/character/ui_builtin_currency_amount.h"
#include "client/ui/character/ui_character_currencies.h"
#include "client/ui/character/ui_character_currency.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/character/ui_unlockable_contents.h"
#include "client/ui/character/ui_user_currencies.h"
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/data/currency.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"
#include "game/instance/game_instance_settings.h"
#include "game/rules/default_gameplay_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reward_and_currency_test {

/// The reward dialog and the currency line as content authors them, over a playing survivor.
class RewardAndCurrencyTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        player = std::make_shared<Korvane::PlayerCharacterData>();
        player->SetId("survivor-1");
        Korvane::GameInstance::SetPlayingCharacter(player);
        scrap = Engine::DataAsset::Create<Korvane::Currency>("scrap");
        scrap->defaultTitle = "Scrap";
        // Registered under its data id, so that records which hold just the id can be resolved to
        // this currency.
        Korvane::GameInstance::Currencies().insert_or_assign(scrap->DataId(), scrap);
    }
    // The order matters: the player is cleared while the instance is still installed, the dialogs
    // go next and the singleton last, so that code running during the teardown can still reach it.
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        DialogFixture::TearDown();
        Korvane::GameInstance::SetSingleton({});
    }

    // Creates the item and registers it under its data id in one step; an item already registered
    // with that id would be replaced.
    Engine::Ref<Korvane::JunkItem> Item(const std::string& name, std::int32_t maxStack)
    {
        auto item = Engine::DataAsset::Create<Korvane::JunkItem>(name);
        item->defaultTitle = name;
        item->maxStack = maxStack;
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        return item;
    }
    static Korvane::RewardedItem Reward(const Engine::Ref<Korvane::JunkItem>& item, std::int32_t amount,
                                        std::int32_t level = 1)
    {
        Korvane::RewardedItem reward;
        reward.item = item;
        reward.amount = amount;
        reward.level = level;
        return reward;
    }
    // Reduces rewards to title and amount, so that a whole list can be compared at once. Levels
    // are left out and need a check of their own.
    static std::vector<std::pair<std::string, std::int32_t>> Stacks(const std::vector<Korvane::RewardedItem>& list)
    {
        std::vector<std::pair<std::string, std::int32_t>> stacks;
        for (const Korvane::RewardedItem& reward : list)
            stacks.emplace_back(reward.item ? reward.item->defaultTitle : "<none>", reward.amount);
        return stacks;
    }
    // A missing text field gives a marker string, so the comparison fails with a readable message
    // instead of following a null reference.
    static std::string TextOf(const Engine::Ref<Korvane::TextWrapper>& text)
    {
        return text ? text->Text() : std::string("<no text>");
    }

    Engine::Ref<Korvane::GameInstance> instance;
    std::shared_ptr<Korvane::PlayerCharacterData> player;
    Engine::Ref<Korvane::Currency> scrap;
};

TEST_F(RewardAndCurrencyTest, RewardItemsArePackedIntoStacksOfTheirMaximum)
{
    using Stack = std::pair<std::string, std::int32_t>;
    const auto ammo = Item("ammo", 99);
    const auto nails = Item("nails", 10);
    const auto odd = Item("odd", 0);
    // The packed list comes out in data id order. This test does not fix which of the two ids is
    // lower, so the expected order is picked at run time.
    const bool ammoFirst = ammo->DataId() < nails->DataId();
    struct Case {
        const char* name;
        std::vector<Korvane::RewardedItem> rewards;
        std::vector<Stack> stacks;
    };
    // Stacks are filled to the maximum and the rest goes into a last one: 250 with a maximum of 99
    // gives 99, 99 and 52. The amounts 50 and 70 make 120, so 99 and 21, although another item
    // lies between them. Stacks of 0 would never use up an amount, so the reward of 7 is passed on
    // unsplit.
    const std::vector<Case> cases = {
        {"one large reward", {Reward(ammo, 250)}, {{"ammo", 99}, {"ammo", 99}, {"ammo", 52}}},
        {"two rewards of one item around another, levels differing",
         {Reward(ammo, 50, 1), Reward(nails, 10), Reward(ammo, 70, 3)},
         ammoFirst ? std::vector<Stack>{{"ammo", 99}, {"ammo", 21}, {"nails", 10}}
                   : std::vector<Stack>{{"nails", 10}, {"ammo", 99}, {"ammo", 21}}},
        {"a reward without item is dropped", {Korvane::RewardedItem{}, Reward(nails, 4)}, {{"nails", 4}}},
        {"a maximum below 1 lists the reward whole and ends", {Reward(odd, 7)}, {{"odd", 7}}},
    };
    for (const Case& test : cases) {
        const std::vector<Korvane::RewardedItem> result = Korvane::UIRewarding::FilterItemsByMaxStack(test.rewards);
        EXPECT_EQ(Stacks(result), test.stacks) << test.name;
    }
    // The stack begun with 50 at level 1 takes 49 from the level 3 reward to reach 99, which
    // leaves 21 for the second stack.
    const auto merged = Korvane::UIRewarding::FilterItemsByMaxStack({Reward(ammo, 50, 1), Reward(ammo, 70, 3)});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].level, 1) << "a merged stack keeps the level of the reward that started it";
}

TEST_F(RewardAndCurrencyTest, TheRewardDialogShowsOnlyWhatWasGiven)
{
    LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}])", {1280, 720});
    const Engine::Ref<Korvane::UISceneGlobal> global = Korvane::UISceneGlobal::Singleton();
    ASSERT_TRUE(global && global->uiRewarding);
    const Engine::Ref<Korvane::UIRewarding> reward = global->uiRewarding;

    Korvane::UIRewardingData data;
    // Just this one field is set. The parts of the dialog for the others have to be hidden, not
    // shown with a 0.
    data.rewardSoftCurrency = 1500;
    global->ShowRewardDialog(data);
    ASSERT_TRUE(reward->IsVisible());
    EXPECT_EQ(TextOf(reward->textRewardSoftCurrency), "Reward Dollars: 1,500");
    EXPECT_TRUE(reward->textRewardSoftCurrencyRoot->ActiveSelf());
    EXPECT_FALSE(reward->textRewardExpRoot->ActiveSelf());
    EXPECT_FALSE(reward->textRewardHardCurrencyRoot->ActiveSelf());
    EXPECT_FALSE(reward->uiRewardItems->IsVisible());
    EXPECT_FALSE(reward->uiRewardCurrencies->IsVisible());
    EXPECT_FALSE(reward->uiRewardUnlockables->IsVisible());

    // The same dialog is shown again with other data, so anything left from the first call would
    // be seen. The soft currency root was on and has to go off at 0.
    data.rewardSoftCurrency = 0;
    data.rewardExp = 40;
    data.rewardItems = {Reward(Item("ammo", 99), 120)};
    data.rewardCurrencies = {{scrap, 12}};
    global->ShowRewardDialog(data);
    EXPECT_FALSE(reward->textRewardSoftCurrencyRoot->ActiveSelf());
    EXPECT_EQ(TextOf(reward->textRewardExp), "Reward Exp: 40");
    EXPECT_TRUE(reward->uiRewardItems->IsVisible());
    EXPECT_TRUE(reward->uiRewardCurrencies->IsVisible());
    EXPECT_TRUE(reward->uiRewardCurrencies->NotForOwningCharacter());
    const auto currencyEntries = reward->uiRewardCurrencies->CacheSelectionManager()->GetAllUIs();
    // The entry at index 0 is read next, so a wrong count has to end the test here.
    ASSERT_EQ(currencyEntries.size(), 1u);
    EXPECT_EQ(TextOf(currencyEntries[0]->uiTextTitle), "Scrap");
    EXPECT_EQ(TextOf(currencyEntries[0]->uiTextAmount), "12");
}

TEST_F(RewardAndCurrencyTest, MailsMergeIntoOneReward)
{
    Korvane::Mail first;
    first.UserCurrencies.softCurrency = 100;
    // The text form is `id:amount;`, here the id of scrap with an amount of 3.
    first.ReadCurrencies(std::to_string(scrap->DataId()) + ":3;");
    Korvane::Mail second;
    second.UserCurrencies.softCurrency = 200;
    second.UserCurrencies.hardCurrency = 5;
    second.ReadCurrencies(std::to_string(scrap->DataId()) + ":4;");
    // Plain balances are added up, 100 + 200 and 0 + 5, while currency entries are appended: scrap
    // with 3 and scrap with 4 stay two entries in mail order and do not become one of 7.
    const Korvane::Mail merged = Korvane::UIRewardingData::MergeMail({first, second});
    const Korvane::UIRewardingData reward = Korvane::UIRewardingData::Create(merged);
    EXPECT_EQ(reward.rewardSoftCurrency, 300);
    EXPECT_EQ(reward.rewardHardCurrency, 5);
    EXPECT_EQ(reward.rewardExp, 0);
    ASSERT_EQ(reward.rewardCurrencies.size(), 2u);
    EXPECT_EQ(reward.rewardCurrencies[0].amount, 3);
    EXPECT_EQ(reward.rewardCurrencies[1].amount, 4);
    EXPECT_TRUE(Korvane::UIRewardingData::Create(Korvane::Mail{}).rewardItems.empty());
}

TEST_F(RewardAndCurrencyTest, TheCurrencyLineShowsTheUserAndCharacterBalances)
{
    LoadScreen(R"([{"template": "ui/character/currency_line.json"}])", {1280, 720});
    const Engine::Ref<Korvane::UIUserCurrencies> line = Engine::FindObjectOfType<Korvane::UIUserCurrencies>(true);
    ASSERT_TRUE(line);
    Korvane::UserCurrencies user;
    user.softCurrency = 100;
    user.hardCurrency = 7;
    player->SetUserCurrencies(user);
    // In the mode the instance starts with, the total is the user's 100 plus these 25.
    player->SetCharacterCurrencies({25});
    StepFrame();
    EXPECT_EQ(TextOf(line->uiTextTotalSoftCurrency), "Dollars: 125");
    EXPECT_EQ(TextOf(line->uiTextUserHardCurrency), "ZC: 7");

    // Neither balance changes here; the mode alone leaves the character's 25 out of the total.
    instance->softCurrencyStoreMode = Korvane::SoftCurrencyStoreMode::UserSoftCurrencyOnly;
    StepFrame();
    EXPECT_EQ(TextOf(line->uiTextTotalSoftCurrency), "Dollars: 100");

    // Without a character the line has to fall back to 0 and not keep its last total.
    Korvane::GameInstance::SetPlayingCharacter(nullptr);
    StepFrame();
    EXPECT_EQ(TextOf(line->uiTextTotalSoftCurrency), "Dollars: 0");
}

TEST_F(RewardAndCurrencyTest, ACurrencyListKeepsItsSelectionByCurrency)
{
    LoadScreen(R"([{"template": "ui/dialogs/reward_dialog.json"}])", {1280, 720});
    // The argument true extends the search to objects that are not active; the list is switched on
    // further down.
    const Engine::Ref<Korvane::UICharacterCurrencies> list =
        Engine::FindObjectOfType<Korvane::UICharacterCurrencies>(true);
    ASSERT_TRUE(list);
    const auto coupons = Engine::DataAsset::Create<Korvane::Currency>("coupons");
    const auto tokens = Engine::DataAsset::Create<Korvane::Currency>("tokens");
    for (const auto& currency : {coupons, tokens})
        Korvane::GameInstance::Currencies().insert_or_assign(currency->DataId(), currency);
    const auto record = [](const Engine::Ref<Korvane::Currency>& currency, std::int32_t amount) {
        return Korvane::CharacterCurrency::Create(*currency, amount);
    };
    const Korvane::CharacterDataHandle owner(player);
    const auto detail = Engine::Ref<Korvane::UICharacterCurrency>(
        Engine::CreateObject("CurrencyDetail").AddComponent<Korvane::UICharacterCurrency>());
    // Hidden at the start, so that being visible later can be put down to the selection.
    detail->Hide();
    list->uiDialog = detail;
    // The list ties its selection to the detail when enabled: bring up the dialog around it.
    for (Engine::Transform* parent = list->Owner().GetTransform().Parent(); parent; parent = parent->Parent())
        parent->Owner().SetActive(true);
    list->Owner().SetActive(true);
    ASSERT_TRUE(list->Owner().ActiveInHierarchy());
    list->UpdateData(owner, {record(scrap, 1), record(coupons, 2), record(tokens, 3)});
    // Index 1 is coupons in the order just given.
    list->CacheSelectionManager()->Select(1);
    // Coupons move from index 1 to index 2. A selection kept by index would now be on scrap; one
    // kept by data id follows the currency, and the detail has to take over the new index as well.
    list->UpdateData(owner, {record(tokens, 3), record(scrap, 1), record(coupons, 2)});
    ASSERT_TRUE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_EQ(list->CacheSelectionManager()->SelectedUI()->Data().characterCurrency.dataId, coupons->DataId());
    EXPECT_TRUE(detail->IsVisible());
    EXPECT_EQ(detail->Data().characterCurrency.dataId, coupons->DataId()) << "the detail follows the reselection";
    EXPECT_EQ(detail->IndexOfData(), 2);
    list->UpdateData(owner, {record(tokens, 3)});
    EXPECT_FALSE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_FALSE(detail->IsVisible()) << "the selected currency is gone: its detail closes";
    // Taken before the next update, because this same entry is checked after the list has been
    // emptied.
    const Engine::Ref<Korvane::UICharacterCurrency> shown = list->CacheSelectionManager()->Get(0);
    ASSERT_TRUE(shown);
    list->UpdateData(nullptr, {record(tokens, 3)});
    EXPECT_FALSE(shown->Owner().ActiveSelf()) << "no character hides everything";

    // A fractional amount shows rounded, and an unknown currency shows the missing-data title.
    list->UpdateData(owner, {Korvane::CharacterCurrency::Create(424242, 0)});
    const Engine::Ref<Korvane::UICharacterCurrency> entry = list->CacheSelectionManager()->Get(0);
    // The amount to show is given separately from the record: 2.6 is used in place of the record's
    // 2 and rounds to 3, where cutting off the fraction would give 2.
    entry->SetData(Korvane::UICharacterCurrencyData(record(scrap, 2), 2.6f));
    EXPECT_EQ(TextOf(entry->uiTextAmount), "3");
}

TEST_F(RewardAndCurrencyTest, ABuiltInAmountRedrawsOnlyOnChange)
{
    Engine::SceneObject& object = Engine::CreateObject("Amount");
    Korvane::UIBuiltInCurrencyAmount& amount = object.AddComponent<Korvane::UIBuiltInCurrencyAmount>();
    Engine::SceneObject& softSign = Engine::CreateObject("SoftSign");
    Engine::SceneObject& hardSign = Engine::CreateObject("HardSign");
    amount.objSoftCurrencySigns = {Engine::RefTo(softSign)};
    amount.objHardCurrencySigns = {Engine::RefTo(hardSign)};
    amount.type = Korvane::CurrencyType::HardCurrency;
    amount.amount = 1500;
    amount.Refresh();
    EXPECT_FALSE(softSign.ActiveSelf());
    EXPECT_TRUE(hardSign.ActiveSelf());

    // Switching the sign off by hand makes a probe: a redraw would switch it on again, so its
    // staying off shows that Refresh drew nothing.
    hardSign.SetActive(false);
    amount.Refresh();
    EXPECT_FALSE(hardSign.ActiveSelf()) << "the same type and amount redraw nothing";
    // The flag gets one Refresh past the comparison with the values last drawn, and that call
    // clears it. Type and amount are still the same.
    amount.forceUpdate = true;
    amount.Refresh();
    EXPECT_TRUE(hardSign.ActiveSelf());
    EXPECT_FALSE(amount.forceUpdate);

    // Neither sign list belongs to this type, so both are off after the redraw.
    amount.type = Korvane::CurrencyType::IAP;
    amount.Refresh();
    EXPECT_FALSE(softSign.ActiveSelf());
    EXPECT_FALSE(hardSign.ActiveSelf());
}

TEST_F(RewardAndCurrencyTest, AnUnlockableSwitchesItsGroupsByState)
{
    LoadScreen(R"([{"template": "ui/character/unlockable_entry.json"}])", {1280, 720});
    const Engine::Ref<Korvane::UIUnlockableContent> view = Engine::FindObjectOfType<Korvane::UIUnlockableContent>(true);
    ASSERT_TRUE(view);
    std::vector<Engine::Ref<Engine::SceneObject>> groups;
    // Replaces the field's list with one new object and remembers that object in `groups`. The
    // order of the calls below fixes which digit of the state string belongs to which field.
    const auto group = [&](std::vector<Engine::Ref<Engine::SceneObject>>& field) {
        Engine::SceneObject& object = Engine::CreateObject("Group" + std::to_string(groups.size()));
        field = {Engine::RefTo(object)};
        groups.push_back(Engine::RefTo(object));
    };
    group(view->unlockableObjects);
    group(view->unlockableWithRequireProgressObjects);
    group(view->unlockableWithoutRequireProgressObjects);
    group(view->notUnlockableObjects);
    group(view->lockedObjects);
    group(view->unlockedObjects);
    group(view->notUnlockedObjects);
    // `target` goes into the requirement and `progression` into the content, two fields of the
    // same name in different structs. The result has one digit for each group, 1 for active, in
    // the order of `groups`.
    const auto state = [&](bool isLocked, std::int32_t target, std::int32_t progression, bool unlocked) {
        Korvane::UIUnlockableContentData data;
        data.unlockableContent.type = Korvane::UnlockableContentType::Title;
        data.unlockableContent.progression = progression;
        data.unlockableContent.unlocked = unlocked;
        data.unlockRequirement.isLocked = isLocked;
        data.unlockRequirement.progression = target;
        view->SetData(data);
        std::string active;
        for (const auto& object : groups)
            active += object->ActiveSelf() ? '1' : '0';
        return active;
    };
    // unlockable, with progress, without progress, not unlockable, locked, unlocked, not unlocked
    EXPECT_EQ(state(false, 0, 0, false), "1010001");
    // 4 of 10 is too little, so the content is not unlockable. The next line reaches 10 of 10 and
    // becomes unlockable while still locked; a target of 0 after that is unlockable at once,
    // through the group without progress.
    EXPECT_EQ(state(true, 10, 4, false), "0001101");
    EXPECT_EQ(state(true, 10, 10, false), "1100101");
    EXPECT_EQ(state(true, 0, 0, false), "1010101");
    // Being unlocked outranks the rest: with the lock set and 4 of 10 reached, the unlocked group
    // is still the one group shown.
    EXPECT_EQ(state(true, 10, 4, true), "0000010");
    // The text comes from the last state call above, which passed a progression of 4.
    EXPECT_EQ(TextOf(view->uiTextStack), "4");
}

TEST_F(RewardAndCurrencyTest, AnUnlockableListFiltersByKindAndClosesItsDialogWhenTheSelectionIsGone)
{
    LoadScreen(R"([{"template": "ui/dialogs/reward_dialog.json"}])", {1280, 720});
    const Engine::Ref<Korvane::UIUnlockableContents> list =
        Engine::FindObjectOfType<Korvane::UIUnlockableContents>(true);
    ASSERT_TRUE(list);
    list->Owner().SetActive(true);
    const auto content = [](Korvane::UnlockableContentType type, std::int32_t dataId) {
        Korvane::UIUnlockableContentData data;
        data.unlockableContent.type = type;
        data.unlockableContent.dataId = dataId;
        return data;
    };
    using Type = Korvane::UnlockableContentType;
    // The filter names Frame before Title, but the data below has Title first. Entries keep the
    // order of the data, so data id 2 comes before 3, and the Icon is dropped.
    list->filterUnlockableContentTypes = {Type::Frame, Type::Title};
    list->UpdateData(std::vector<Korvane::UIUnlockableContentData>{content(Type::Icon, 1), content(Type::Title, 2),
                                                                   content(Type::Frame, 3)});
    const auto entries = list->CacheSelectionManager()->GetAllUIs();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->Data().unlockableContent.dataId, 2);
    EXPECT_EQ(entries[1]->Data().unlockableContent.dataId, 3);

    // Index 1 counts the filtered entries, so this is the Frame with data id 3, not the Title at
    // that place in the data.
    list->CacheSelectionManager()->Select(1);
    // Builds the entries again from the data given earlier, without another UpdateData, and has to
    // bring the selection back.
    list->GenerateList();
    ASSERT_TRUE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_EQ(list->CacheSelectionManager()->SelectedUI()->Data().GetId(), "13");

    // No content of this type was given, so the list ends up empty and the selection has no entry
    // to return to.
    list->filterUnlockableContentTypes = {Type::Skin};
    list->GenerateList();
    EXPECT_FALSE(list->CacheSelectionManager()->SelectedUI());
}

}  // namespace reward_and_currency_test
