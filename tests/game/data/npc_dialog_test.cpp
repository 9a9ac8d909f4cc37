/*
 * Checks NPC conversations: which menu entries a character sees, what entering a dialog costs or
 * gives, and where a pick leads. The tests build dialogs in memory, drive them through
 * GoToNextDialog or SetServerCurrentDialog, and read the outcome from a fake user that records the
 * current dialog, messages, service calls, items and money. A refused step shows up as an empty
 * current dialog, often with a message. The user's state carries over between the steps of a test,
 * so recorded lists are cleared before a new exact comparison.
 */
#include "game/data/world/npc_dialog.h"
#include "game/core/generic_utils.h"
#include "game/data/currency.h"
#include "game/data/faction.h"
#include "game/data/world/quest.h"
#include "world_fixtures.h"

#include "engine/base/describe.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

/// Answers the bound condition callback: only the listed character passes.
class Gatekeeper : public Engine::DataAsset {
public:
    std::string allowed;
    bool IsAllowed(std::string characterId) { return characterId == allowed; }
};

// The condition callback finds its method by name through this description, so IsAllowed has to
// stay listed here. A name that is not listed, such as IsMissing in the test below, makes the
// condition throw.
DESCRIBE(Gatekeeper, Engine::DataAsset, FIELDS(allowed), METHODS(IsAllowed));

}  // namespace Korvane::Testing

namespace {

using namespace Korvane;
using Korvane::Testing::FakeDialogUser;
using Korvane::Testing::WarningCapture;

class NpcDialogTest : public Korvane::Testing::DataTest {
protected:
    static Engine::Ref<NpcDialog> Dialog(std::string name, NpcDialogType type = NpcDialogType::Normal)
    {
        Engine::Ref<NpcDialog> dialog = Engine::DataAsset::Create<NpcDialog>(std::move(name));
        dialog->type = type;
        return dialog;
    }

    // An empty condition list leaves the entry visible, so tests pass conditions only for entries
    // that may be hidden.
    static NpcDialogMenu MenuTo(Engine::Ref<BaseNpcDialog> dialog, std::vector<NpcDialogCondition> conditions = {})
    {
        NpcDialogMenu menu;
        menu.dialog = std::move(dialog);
        menu.showConditions = std::move(conditions);
        return menu;
    }

    static NpcDialogCondition LevelAtLeast(std::int32_t level)
    {
        NpcDialogCondition condition;
        condition.conditionType = NpcDialogConditionType::LevelMoreThanOrEqual;
        condition.level = level;
        return condition;
    }

    void SetUp() override
    {
        DataTest::SetUp();
        user.npc = Engine::DataAsset::Create<Engine::DataAsset>("marta");
        user.character.SetId("survivor-1");
        user.character.SetLevel(5);
    }

    FakeDialogUser user;
};

TEST_F(NpcDialogTest, ConditionsAnswerByTypeAndQuestRecord)
{
    const Engine::Ref<Quest> quest = Make<Quest>("find_water", "find_water");
    const Engine::Ref<Faction> wardens = Make<Faction>("wardens", "wardens");
    user.character.SetFactionId(wardens->DataId());
    struct Case {
        NpcDialogConditionType type;
        std::int32_t level;
        bool withQuest;
        std::vector<CharacterQuest> records;
        bool expected;
    };
    // A freshly created record is not complete and counts as ongoing. The copy with isComplete set
    // counts as completed and no longer as ongoing.
    CharacterQuest ongoing = CharacterQuest::Create(quest->DataId());
    CharacterQuest complete = ongoing;
    complete.isComplete = true;
    // Both level limits include the level itself: at level 5 a limit of 5 passes either way, while
    // 6 fails as a minimum and 4 as a maximum. Quest rows without a quest answer as if it had not
    // been started. A completed record does not satisfy the tasks-completed type, which is meant
    // for a quest still in progress. The last row shows that a type value outside the enumeration
    // passes.
    const Case cases[] = {
        {NpcDialogConditionType::LevelMoreThanOrEqual, 5, false, {}, true},
        {NpcDialogConditionType::LevelMoreThanOrEqual, 6, false, {}, false},
        {NpcDialogConditionType::LevelLessThanOrEqual, 5, false, {}, true},
        {NpcDialogConditionType::LevelLessThanOrEqual, 4, false, {}, false},
        {NpcDialogConditionType::QuestNotStarted, 0, false, {}, true},
        {NpcDialogConditionType::QuestOngoing, 0, false, {}, false},
        {NpcDialogConditionType::QuestTasksCompleted, 0, false, {}, false},
        {NpcDialogConditionType::QuestCompleted, 0, false, {}, false},
        {NpcDialogConditionType::QuestNotStarted, 0, true, {ongoing}, false},
        {NpcDialogConditionType::QuestOngoing, 0, true, {ongoing}, true},
        {NpcDialogConditionType::QuestCompleted, 0, true, {complete}, true},
        {NpcDialogConditionType::QuestOngoing, 0, true, {complete}, false},
        {NpcDialogConditionType::QuestTasksCompleted, 0, true, {complete}, false},
        {static_cast<NpcDialogConditionType>(9), 0, false, {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.type));
        NpcDialogCondition condition;
        condition.conditionType = test.type;
        condition.level = test.level;
        if (test.withQuest)
            condition.quest = quest;
        // The whole record list is replaced in each round, so a row with an empty list also
        // removes what the row before it left behind.
        user.character.SetQuests(test.records);
        EXPECT_EQ(condition.IsPass(user), test.expected);
    }

    // An ongoing record alone does not satisfy this type. The user must also report that all tasks
    // are done, so the same record fails first and passes once the flag is set.
    user.character.SetQuests({ongoing});
    NpcDialogCondition tasksDone;
    tasksDone.conditionType = NpcDialogConditionType::QuestTasksCompleted;
    tasksDone.quest = quest;
    EXPECT_FALSE(tasksDone.IsPass(user));
    user.allTasksDone = true;
    EXPECT_TRUE(tasksDone.IsPass(user));

    NpcDialogCondition faction;
    faction.conditionType = NpcDialogConditionType::FactionIs;
    faction.faction = wardens;
    EXPECT_TRUE(faction.IsPass(user));
    // A faction condition without a faction throws, unlike the quest types above, which give an
    // answer even when no quest is set.
    faction.faction = {};
    EXPECT_THROW(faction.IsPass(user), std::logic_error);

    const Engine::Ref<Testing::Gatekeeper> gatekeeper = Engine::DataAsset::Create<Testing::Gatekeeper>("gate");
    gatekeeper->allowed = "survivor-1";
    NpcDialogCondition callback;
    callback.conditionType = NpcDialogConditionType::CustomByCallback;
    callback.customConditionCallback = {gatekeeper, "IsAllowed"};
    EXPECT_TRUE(callback.IsPass(user));
    // The callback is asked on each IsPass call and its answer is not kept, so changing the
    // allowed id flips the result at once.
    gatekeeper->allowed = "someone else";
    EXPECT_FALSE(callback.IsPass(user));
    callback.customConditionCallback.operation = "IsMissing";
    EXPECT_THROW(callback.IsPass(user), std::logic_error);
}

TEST_F(NpcDialogTest, EnterChecksAskEveryActionAndRunNothingOnARefusal)
{
    const Engine::Ref<Testing::FixtureItem> bandage = MakeItem("bandage");
    const Engine::Ref<NpcDialog> dialog = Dialog("toll");
    auto gold = std::make_unique<DecreaseGoldDialogAction>();
    gold->softCurrency = 100;
    auto items = std::make_unique<DecreaseItemDialogAction>();
    // The last number is the amount: two bandages are taken, as the drop from 2 to 0 further down
    // shows.
    items->itemAmounts = {ItemAmount{bandage, 1, 2}};
    dialog->enterDialogActionsOnServer.push_back(std::move(gold));
    dialog->enterDialogActionsOnServer.push_back(std::move(items));
    user.softCurrency = 150;

    // The user can pay 100 out of 150 gold but has no bandages. The actions are all asked before
    // the first one runs; if each ran right after its own check, the gold would be gone by the
    // time the items were found missing.
    BaseNpcDialog::SetServerCurrentDialog(user, user.npc, dialog);
    EXPECT_FALSE(user.currentDialog);
    EXPECT_EQ(user.messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS});
    EXPECT_EQ(user.softCurrency, 150);

    user.items[bandage->DataId()] = 2;
    // Now both checks pass and each action runs once: 150 - 100 leaves 50 gold, and 2 - 2 leaves
    // no bandages.
    BaseNpcDialog::SetServerCurrentDialog(user, user.npc, dialog);
    EXPECT_TRUE(user.currentDialog == dialog);
    EXPECT_EQ(user.softCurrency, 50);
    EXPECT_EQ(user.items[bandage->DataId()], 0);

    const Engine::Ref<NpcDialog> plain = Dialog("plain");
    EXPECT_TRUE(plain->IsPassEnterDialogActionConditionsOnServer(user));

    const Engine::Ref<NpcDialog> gift = Dialog("gift");
    auto present = std::make_unique<IncreaseItemDialogAction>();
    present->itemAmounts = {ItemAmount{bandage, 1, 3}};
    gift->enterDialogActionsOnServer.push_back(std::move(present));
    // The message from the first refusal is still recorded and would break the exact comparison
    // below.
    user.messages.clear();
    user.inventoryFull = true;
    BaseNpcDialog::SetServerCurrentDialog(user, user.npc, gift);
    EXPECT_FALSE(user.currentDialog);
    EXPECT_EQ(user.messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_WILL_OVERWHELMING});
    user.inventoryFull = false;
    BaseNpcDialog::SetServerCurrentDialog(user, user.npc, gift);
    // The count was 0 before the gift, so ending at exactly 3 also shows that the attempt refused
    // for a full inventory added nothing.
    EXPECT_EQ(user.items[bandage->DataId()], 3);
}

TEST_F(NpcDialogTest, ValidateMovesTheOlderSingleActionsOnce)
{
    const Engine::Ref<NpcDialog> dialog = Dialog("greeting");
    // The single action fields are the older form. Validate moves each action into the matching
    // list, empties the field and returns true because something changed. A second call finds
    // nothing left to move and returns false, so repeated validation does not add an action twice.
    dialog->enterDialogActionOnClient = std::make_unique<IncreaseGoldDialogAction>();
    dialog->enterDialogActionOnServer = std::make_unique<IncreaseGoldDialogAction>();
    EXPECT_TRUE(dialog->Validate());
    EXPECT_FALSE(dialog->enterDialogActionOnClient);
    EXPECT_FALSE(dialog->enterDialogActionOnServer);
    EXPECT_EQ(dialog->EnterDialogActionsOnClient().size(), 1u);
    EXPECT_EQ(dialog->enterDialogActionsOnServer.size(), 1u);
    EXPECT_FALSE(dialog->Validate());
    // After validation the data id is the hash of the asset's name.
    EXPECT_EQ(dialog->DataId(), GenericUtils::GenerateHashId("greeting"));
}

TEST_F(NpcDialogTest, NormalMenusRecheckTheirConditionsOnTheServer)
{
    const Engine::Ref<NpcDialog> next = Dialog("next");
    const Engine::Ref<NpcDialog> dialog = Dialog("hub");
    dialog->menus = {MenuTo(next), MenuTo(next, {LevelAtLeast(10)}), MenuTo(next)};
    // The result holds positions in the full menu list, not in the list of visible entries: at
    // level 5 the middle entry is hidden, which leaves 0 and 2. A pick has to send back that same
    // position, so 2 below means the third entry, not a missing one.
    EXPECT_EQ(dialog->GetMenuIndices(user), (std::vector<std::int32_t>{0, 2}));

    dialog->GoToNextDialog(user, 2);
    EXPECT_TRUE(user.currentDialog == next);
    dialog->GoToNextDialog(user, 1);
    EXPECT_FALSE(user.currentDialog) << "a hidden entry picked anyway ends the conversation";

    // The close flag wins over the target: the entry still names a next dialog, yet picking it
    // ends the conversation.
    dialog->menus[0].isCloseMenu = true;
    dialog->GoToNextDialog(user, 0);
    EXPECT_FALSE(user.currentDialog);
    dialog->menus[2].dialog = {};
    dialog->GoToNextDialog(user, 2);
    EXPECT_FALSE(user.currentDialog);
}

TEST_F(NpcDialogTest, APickBeyondTheMenuKeepsTheDialogWithoutRepeatingItsGifts)
{
    const Engine::Ref<NpcDialog> dialog = Dialog("gift");
    auto gift = std::make_unique<IncreaseGoldDialogAction>();
    gift->softCurrency = 25;
    dialog->enterDialogActionsOnServer.push_back(std::move(gift));
    BaseNpcDialog::SetServerCurrentDialog(user, user.npc, dialog);
    ASSERT_EQ(user.softCurrency, 25);

    // The dialog has no menu entries, so 7 is out of range each time. If a bad pick entered the
    // dialog again, its enter action would run again and bring the gold to 25 + 3 x 25 = 100.
    for (int i = 0; i < 3; ++i)
        dialog->GoToNextDialog(user, 7);
    EXPECT_TRUE(user.currentDialog == dialog);
    EXPECT_EQ(user.softCurrency, 25);
}

TEST_F(NpcDialogTest, AQuestIsAcceptedOnlyWhenTheServerAgrees)
{
    const Engine::Ref<Quest> quest = Make<Quest>("clear_the_pharmacy", "clear_the_pharmacy");
    // The fixture's character is level 5 and meets this requirement until the level is lowered to
    // 2 in the last step.
    quest->requirement.level = 3;
    const Engine::Ref<NpcDialog> accepted = Dialog("accepted");
    const Engine::Ref<NpcDialog> offer = Dialog("offer", NpcDialogType::Quest);
    offer->quest = quest;
    offer->questAcceptedDialog = accepted;
    const std::string accept = "accept " + std::to_string(quest->DataId());

    offer->GoToNextDialog(user, NpcDialog::QUEST_ACCEPT_MENU_INDEX);
    EXPECT_EQ(user.calls, std::vector<std::string>{accept});
    EXPECT_TRUE(user.currentDialog == accepted);

    // The accepted quest is now on the user's record list, so the same pick is refused: no call is
    // made and the accepted dialog is not opened again.
    user.calls.clear();
    offer->GoToNextDialog(user, NpcDialog::QUEST_ACCEPT_MENU_INDEX);
    EXPECT_TRUE(user.calls.empty()) << "an unfinished record is not restarted";
    EXPECT_FALSE(user.currentDialog);

    CharacterQuest done = CharacterQuest::Create(quest->DataId());
    done.isComplete = true;
    user.character.SetQuests({done});
    offer->GoToNextDialog(user, NpcDialog::QUEST_ACCEPT_MENU_INDEX);
    EXPECT_TRUE(user.calls.empty()) << "a finished quest that does not repeat is not restarted";

    // The records are emptied so that only the level can be the reason for the refusal.
    user.character.SetQuests({});
    user.character.SetLevel(2);
    offer->GoToNextDialog(user, NpcDialog::QUEST_ACCEPT_MENU_INDEX);
    EXPECT_TRUE(user.calls.empty()) << "a requirement the character fails refuses the quest";
}

TEST_F(NpcDialogTest, AbandonAndCompleteFollowTheQuest)
{
    const Engine::Ref<Quest> quest = Make<Quest>("escort", "escort");
    const Engine::Ref<NpcDialog> done = Dialog("done");
    const Engine::Ref<NpcDialog> offer = Dialog("offer", NpcDialogType::Quest);
    offer->quest = quest;
    offer->questAbandonedDialog = Dialog("abandoned");
    offer->questCompletedDialog = done;
    const std::string id = std::to_string(quest->DataId());

    // The pick is checked against the quest itself: when abandoning is forbidden, no call goes out
    // and the abandoned dialog is not shown.
    quest->canAbandon = false;
    offer->GoToNextDialog(user, NpcDialog::QUEST_ABANDON_MENU_INDEX);
    EXPECT_TRUE(user.calls.empty());
    EXPECT_FALSE(user.currentDialog);
    quest->canAbandon = true;
    offer->GoToNextDialog(user, NpcDialog::QUEST_ABANDON_MENU_INDEX);
    EXPECT_EQ(user.calls, std::vector<std::string>{"abandon " + id});

    user.calls.clear();
    offer->GoToNextDialog(user, NpcDialog::QUEST_COMPLETE_MENU_INDEX);
    EXPECT_EQ(user.calls, std::vector<std::string>{"complete " + id + " 0"});
    EXPECT_TRUE(user.currentDialog == done);

    user.calls.clear();
    // When the user reports that completing the quest failed, the conversation ends instead of
    // moving on to the completed dialog.
    user.completeQuestResult = false;
    offer->GoToNextDialog(user, NpcDialog::QUEST_COMPLETE_MENU_INDEX);
    EXPECT_FALSE(user.currentDialog);

    user.calls.clear();
    // With rewards to choose from, the pick does not complete the quest directly. No complete call
    // is recorded; the user is asked to choose a reward and is told what follows afterwards, in
    // exactly this order, and no dialog stays current.
    quest->selectableRewardItems = {ItemAmount{MakeItem("rifle"), 1, 1}};
    offer->GoToNextDialog(user, NpcDialog::QUEST_COMPLETE_MENU_INDEX);
    EXPECT_EQ(user.calls, (std::vector<std::string>{"choose reward " + id, "after reward done", "completing escort"}));
    EXPECT_FALSE(user.currentDialog);
    offer->GoToNextDialog(user, 4);
    EXPECT_FALSE(user.currentDialog);
}

TEST_F(NpcDialogTest, AWarpFeeIsTakenWholeOrNotAtAll)
{
    const Engine::Ref<Currency> scrap = Make<Currency>("scrap", "scrap");
    const Engine::Ref<NpcDialog> warp = Dialog("ride", NpcDialogType::Warp);
    // The fee has two parts, and each is made short by one in turn so that a refusal points to a
    // single part: first 99 of 100 soft currency with enough scrap, then 2 of 3 scrap with enough
    // soft currency.
    warp->confirmRequirement.softCurrency = 100;
    warp->confirmRequirement.currencyAmounts = {CurrencyAmount{scrap, 3}};
    user.softCurrency = 99;
    user.currencies[scrap->DataId()] = 3;

    warp->GoToNextDialog(user, NpcDialog::CONFIRM_MENU_INDEX);
    EXPECT_EQ(user.messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY});
    EXPECT_TRUE(user.calls.empty());
    EXPECT_FALSE(user.currentDialog);

    user.messages.clear();
    user.softCurrency = 100;
    user.currencies[scrap->DataId()] = 2;
    warp->GoToNextDialog(user, NpcDialog::CONFIRM_MENU_INDEX);
    EXPECT_EQ(user.messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS});
    // The soft currency alone was sufficient and still stays at 100, so both parts have to be
    // checked before either is taken.
    EXPECT_EQ(user.softCurrency, 100);

    user.messages.clear();
    user.currencies[scrap->DataId()] = 3;
    warp->GoToNextDialog(user, NpcDialog::CONFIRM_MENU_INDEX);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(user.calls, std::vector<std::string>{"warp 0 "});
    // An amount equal to the fee is enough: 100 - 100 and 3 - 3 both end at zero, which also shows
    // that the fee is taken only once.
    EXPECT_EQ(user.softCurrency, 0);
    EXPECT_EQ(user.currencies[scrap->DataId()], 0);
}

TEST_F(NpcDialogTest, ServiceDialogsOpenTheirPanelsAndStorages)
{
    struct Case {
        NpcDialogType type;
        bool hasGuild;
        std::vector<std::string> calls;
        std::vector<UITextKeys> messages;
    };
    // Guild storage is the one type here whose outcome depends on the user: with a guild it opens
    // storage 2, without one it sends a message and makes no call.
    const Case cases[] = {
        {NpcDialogType::RefineItem, false, {"refine"}, {}},
        {NpcDialogType::DismantleItem, false, {"dismantle"}, {}},
        {NpcDialogType::RepairItem, false, {"repair"}, {}},
        {NpcDialogType::PlayerStorage, false, {"storage 1"}, {}},
        {NpcDialogType::GuildStorage, true, {"storage 2"}, {}},
        {NpcDialogType::GuildStorage, false, {}, {UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.type));
        user.calls.clear();
        user.messages.clear();
        user.hasGuild = test.hasGuild;
        const Engine::Ref<NpcDialog> dialog = Dialog("service", test.type);
        const Engine::Ref<NpcDialog> cancel = Dialog("cancel");
        // The cancel fields of all these services share one target, so the loop can check
        // cancelling without knowing which field belongs to which type.
        dialog->refineItemCancelDialog = dialog->dismantleItemCancelDialog = dialog->repairItemCancelDialog =
            dialog->storageCancelDialog = cancel;
        dialog->GoToNextDialog(user, NpcDialog::CONFIRM_MENU_INDEX);
        EXPECT_EQ(user.calls, test.calls);
        EXPECT_EQ(user.messages, test.messages);
        // Confirming ends the conversation in each row, including the one where access to the
        // storage is refused.
        EXPECT_FALSE(user.currentDialog);
        // GoToNextDialog works on the dialog it is called on, which need not be the user's current
        // one; after the confirm above there is no current dialog at all.
        dialog->GoToNextDialog(user, NpcDialog::CANCEL_MENU_INDEX);
        EXPECT_TRUE(user.currentDialog == cancel);
        // The cancel dialog is current before this pick, so an empty result shows that the pick
        // itself cleared it.
        dialog->GoToNextDialog(user, 2);
        EXPECT_FALSE(user.currentDialog);
    }
}

TEST_F(NpcDialogTest, AnIncompleteDialogWarnsAndEndsTheConversation)
{
    // Created before the first dialog call so that it covers the whole test; the last check allows
    // exactly one warning in total.
    WarningCapture warnings;
    const Engine::Ref<NpcDialog> broken = Dialog("broken", NpcDialogType::Quest);
    const Engine::Ref<NpcDialog> hub = Dialog("hub");
    hub->menus = {MenuTo(broken)};
    EXPECT_TRUE(hub->GetMenuIndices(user).empty()) << "a quest offer without quest is hidden";
    // Pointing the same entry at a complete dialog makes the pick lead on again, so the entry was
    // hidden because of its target and not because of the menu.
    hub->menus[0].dialog = Dialog("plain");
    hub->GoToNextDialog(user, 0);
    EXPECT_TRUE(user.currentDialog);
    // Validation turns the incomplete dialog into null, so a caller that uses the result has
    // nothing half-filled to make current.
    EXPECT_FALSE(BaseNpcDialog::GetValidatedDialogOrNull(broken, user));
    EXPECT_EQ(warnings.Lines(), std::vector<std::string>{"Quest dialog's quest is empty"});
}

TEST_F(NpcDialogTest, PortsSetTheFieldTheyNameAndGraphsNameTheirNodes)
{
    const Engine::Ref<NpcDialog> dialog = Dialog("smith");
    const Engine::Ref<NpcDialog> other = Dialog("other");
    // Five entries give the indexes 0 to 4. A port name is either a field name or the word menus
    // with an index after a space, so menus 2 is in range while menus 7 is not; connecting the
    // latter is expected to return normally.
    dialog->menus.resize(5);
    dialog->OnCreateConnection({dialog, "menus 2"}, {other, "input"}, false);
    EXPECT_TRUE(dialog->menus[2].dialog == other);
    dialog->OnCreateConnection({dialog, "menus 7"}, {other, "input"}, false);
    dialog->OnCreateConnection({dialog, "craftDoneDialog"}, {other, "input"}, false);
    EXPECT_TRUE(dialog->craftDoneDialog == other);
    dialog->OnRemoveConnection({dialog, "craftDoneDialog"}, true);
    EXPECT_TRUE(dialog->craftDoneDialog == other) << "swapping ports changes nothing";
    dialog->OnRemoveConnection({dialog, "craftDoneDialog"}, false);
    EXPECT_FALSE(dialog->craftDoneDialog);
    // This call is made on the node at the input end, while the port menus 0 belongs to the other
    // node, so the entry stays empty.
    other->OnCreateConnection({dialog, "menus 0"}, {other, "input"}, false);
    EXPECT_FALSE(dialog->menus[0].dialog) << "only the port's own node is changed";

    const Engine::Ref<NpcDialogGraph> graph = Engine::DataAsset::Create<NpcDialogGraph>("Smith");
    graph->nodes = {Dialog("a"), Dialog("b"), Dialog("c")};
    // By the time GetDialogs returns, nodes are named after the graph and their position, and the
    // data id follows the new name: the third node, created as c, becomes Smith 2. Reordering the
    // nodes of a graph therefore changes their ids.
    const std::vector<Engine::Ref<BaseNpcDialog>> dialogs = graph->GetDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[2]->Id(), "Smith 2");
    EXPECT_EQ(dialogs[2]->DataId(), GenericUtils::GenerateHashId("Smith 2"));
}

}  // namespace
