/*
 * Drives the mail screens through their own click handlers and checks what they send and show,
 * with HeldMail in place of the network. The fixture loads the screens and exposes the list, its
 * reader and the send form. A test typically triggers a request, finds it in the matching vector
 * of held, answers it with a chosen response and code, and then looks at the widgets. Because
 * answers come from the test, late, failed and reordered replies can be staged exactly. Indices
 * into those vectors follow the order of requests, including the ones a screen makes by itself,
 * such as opening the first mail.
 */
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/held_mail.h"
#include "client/ui/social/ui_mail.h"
#include "client/ui/social/ui_mail_exchange.h"
#include "client/ui/social/ui_mail_send.h"
#include "engine/base/date_time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/instance/game_instance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvane::social_test {

namespace mail_test {

MailListEntry Row(const std::string& id, bool claimed = false)
{
    MailListEntry row;
    row.Id = id;
    row.SenderName = "Camp";
    row.Title = "Title " + id;
    row.IsClaim = claimed;
    // The age is relative to now, 3 * 60 seconds in ticks, so the row's date label reads "3
    // Minutes ago" whenever the test runs.
    row.SentTimestamp = Engine::DateTime::UtcNow().Ticks() - 3 * 60 * Engine::DateTime::TicksPerSecond;
    return row;
}

// Sets no items or currencies; a test that needs a reward adds it to the returned response before
// answering.
ResponseReadMailMessage Read(const std::string& id, const std::string& content = "Hello")
{
    ResponseReadMailMessage response;
    response.mail.Id = id;
    response.mail.SenderName = "Camp";
    response.mail.Title = "Title " + id;
    response.mail.Content = content;
    return response;
}

class MailTest : public ScreenTest::DialogFixture {
protected:
    // The handlers are installed before the screen loads, so that requests made from then on land
    // in held.
    void SetUp() override
    {
        DialogFixture::SetUp();
        held = Engine::RefTo(Engine::CreateObject("Mail senders").AddComponent<HeldMail>());
        GameInstance::SetClientMailHandlers(held);
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/social/mail.json"}])",
                   {1280, 720});
        box = Engine::FindObjectOfType<UIMailList>(true);
        send = Engine::FindObjectOfType<UISendMail>(true);
        // A fatal failure here returns from SetUp before box is dereferenced for its reader, and
        // GoogleTest then skips the test body.
        ASSERT_TRUE(box && send);
        reader = box->uiDialog;
    }
    void TearDown() override
    {
        // Handlers are cleared before the base fixture tears down, so the game instance no longer
        // points at held during that step.
        GameInstance::SetClientMailHandlers({});
        DialogFixture::TearDown();
    }

    // Answers the newest list request, so one must have been made first: back() on an empty vector
    // is undefined. Older unanswered requests stay held. The frame stepped afterwards lets the
    // screen settle before the checks.
    void List(std::vector<MailListEntry> rows, Engine::ResponseCode code = Engine::ResponseCode::Success)
    {
        ResponseMailListMessage response;
        response.mails = std::move(rows);
        held->MailList.back().Answer(response, code);
        StepFrame();
    }
    // Lists the ids of the reads requested so far, oldest first. Answered reads are included,
    // since held keeps its records.
    std::vector<std::string> ReadsAsked() const
    {
        std::vector<std::string> ids;
        for (const auto& read : held->ReadMail)
            ids.push_back(read.request.id);
        return ids;
    }
    Engine::Ref<UIMessageDialog> Dialog() { return UISceneGlobal::Singleton()->uiMessageDialog; }

    Engine::Ref<HeldMail> held;
    Engine::Ref<UIMailList> box;
    Engine::Ref<UIMail> reader;
    Engine::Ref<UISendMail> send;
};

TEST_F(MailTest, AnEmptyBoxShowsItsMarkerAndARefreshReopensTheFirstThenTheOpenMailShowingOnlyTheLatestRead)
{
    box->Show();
    ASSERT_EQ(held->MailList.size(), 1u);
    List({});
    EXPECT_TRUE(box->listEmptyObject->ActiveSelf());
    EXPECT_FALSE(box->claimAllButton->Interactable()) << "nothing to claim in an empty box";
    EXPECT_TRUE(ReadsAsked().empty());

    box->Refresh();
    List({Row("a"), Row("b"), Row("c", true)});
    EXPECT_FALSE(box->listEmptyObject->ActiveSelf());
    EXPECT_TRUE(box->claimAllButton->Interactable());
    EXPECT_EQ(ReadsAsked(), std::vector<std::string>{"a"}) << "the first mail opens";
    const Engine::Ref<UIMailListEntry> second = box->CacheSelectionManager().Get(1);
    EXPECT_EQ(second->textSentDate->Text(), "Date: 3 Minutes ago");
    // Selecting the second row requests read number 1, for "b". It stays unanswered, so the read
    // mark checked below cannot come from a reply.
    second->OnClickSelect();
    EXPECT_EQ(reader->MailId(), "b");
    EXPECT_TRUE(second->Data().IsRead) << "marked read at once";

    box->Refresh();
    List({Row("a"), Row("b"), Row("c", true)});
    EXPECT_EQ(ReadsAsked(), (std::vector<std::string>{"a", "b", "a", "b"})) << "first, then the open one again";
    // Replies arrive newest first: read 3 for "b", then the older reads 2 and 0 for "a". If the
    // reader took whichever reply came last, it would end up showing "a".
    held->ReadMail[3].Answer(Read("b", "for b"));
    held->ReadMail[2].Answer(Read("a", "for a"));
    held->ReadMail[0].Answer(Read("a", "for a"));
    ASSERT_TRUE(reader->Mail());
    EXPECT_EQ(reader->Mail()->Id, "b") << "answers to overtaken reads are not shown";
    EXPECT_EQ(reader->textContent->Text(), "for b");

    // A failed list leaves the empty marker and no dialog.
    box->Refresh();
    // A row is sent along with the timeout on purpose: the empty marker must follow from the code,
    // not from the number of rows.
    List({Row("a")}, Engine::ResponseCode::Timeout);
    EXPECT_TRUE(box->listEmptyObject->ActiveSelf());
    EXPECT_FALSE(Dialog()->IsVisible());
}

TEST_F(MailTest, AFullBackpackKeepsTheStoreQuestionOpenAndAMailOfCurrencyAloneIsClaimedAtOnce)
{
    box->Show();
    List({Row("items"), Row("friends")});
    ResponseReadMailMessage withItems = Read("items");
    CharacterItem item;
    item.dataId = 1;
    item.amount = 2;
    withItems.mail.SetItems({item});
    // Read 0 is for "items" because the list opens its first mail without a click.
    held->ReadMail[0].Answer(withItems);
    EXPECT_TRUE(reader->btnReceive->Owner().ActiveSelf());

    reader->OnClickClaimItems();
    const Engine::Ref<UIMailSelectStore> store = box->uiMailSelectStore;
    ASSERT_TRUE(store->IsVisible());
    EXPECT_EQ(store->message->Text(), "Select where you want to store the items");
    store->OnClickStoreBackpack();
    ASSERT_EQ(held->ClaimMailItems.size(), 1u);
    EXPECT_TRUE(held->ClaimMailItems[0].request.IsPickupToBackpack);
    ResponseClaimMailItemsMessage full;
    full.message = UITextKeys::UI_ERROR_WILL_OVERWHELMING;
    // The refusal comes back as an error code with a message. The store question turns it into its
    // own red text and disables the backpack button, which leaves the global store as the way on.
    held->ClaimMailItems[0].Answer(full, Engine::ResponseCode::Error);
    EXPECT_TRUE(store->IsVisible());
    EXPECT_FALSE(store->storeBackpackButton->Interactable());
    EXPECT_EQ(store->message->Text(), "<color=#FF0000>Your backpack was full, please try again</color>");
    EXPECT_FALSE(Dialog()->IsVisible()) << "the question itself tells the player";

    store->OnClickStoreGlobal();
    ASSERT_EQ(held->ClaimMailItems.size(), 2u);
    EXPECT_FALSE(held->ClaimMailItems[1].request.IsPickupToBackpack);
    // Counted just before the answer, so that lists + 1 below measures the refresh caused by this
    // claim alone.
    const std::size_t lists = held->MailList.size();
    held->ClaimMailItems[1].Answer({});
    EXPECT_FALSE(store->IsVisible());
    EXPECT_TRUE(reader->Mail()->IsClaim);
    EXPECT_FALSE(reader->btnReceive->Owner().ActiveSelf()) << "claimed once";
    EXPECT_EQ(held->MailList.size(), lists + 1) << "the list refreshes";
    ASSERT_TRUE(Dialog()->IsVisible());
    EXPECT_EQ(Dialog()->Description(), "Claimed an items");

    // Friend currency alone is a reward: the mail gets its button and is claimed without the question.
    box->CacheSelectionManager().Get(1)->OnClickSelect();
    // The refresh after the claim has not been answered, so the rows are still those of the first
    // list and index 1 is "friends".
    ResponseReadMailMessage friends = Read("friends");
    friends.mail.UserCurrencies.friendCurrency = 30;
    held->ReadMail.back().Answer(friends);
    EXPECT_FALSE(UIMail::IsNotHaveReward(&*reader->Mail()));
    EXPECT_TRUE(reader->btnReceive->Owner().ActiveSelf());
    reader->OnClickClaimItems();
    EXPECT_FALSE(store->IsVisible());
    // The third claim was sent directly by the click, with the backpack flag false as for the
    // global store.
    ASSERT_EQ(held->ClaimMailItems.size(), 3u);
    EXPECT_EQ(held->ClaimMailItems[2].request.id, "friends");
    EXPECT_FALSE(held->ClaimMailItems[2].request.IsPickupToBackpack);
}

TEST_F(MailTest, DeleteAllRefreshesWhateverTheAnswerAndRaisesItsEventOnlyOnSuccess)
{
    box->Show();
    List({Row("a")});
    int raised = 0;
    // Counts how often the event is raised, so that the refused and the successful round can be
    // told apart.
    box->onDeleteAllMails.AddListener(box->Owner(), [&] { ++raised; });
    box->OnClickDeleteAll();
    ASSERT_TRUE(Dialog()->IsVisible());
    EXPECT_EQ(Dialog()->Description(), "Do you want to delete all <color=#FF0000>read/claimed</color> mail?");
    // The request is sent once the question is confirmed; the click on delete all just opens it.
    UISceneGlobal::Singleton()->uiMessageDialog->OnClickOkay();
    ASSERT_EQ(held->DeleteAllMails.size(), 1u);

    std::size_t lists = held->MailList.size();
    ResponseDeleteAllMailsMessage refused;
    refused.message = UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
    held->DeleteAllMails[0].Answer(refused, Engine::ResponseCode::Error);
    EXPECT_EQ(held->MailList.size(), lists + 1);
    EXPECT_EQ(raised, 0);

    box->OnClickDeleteAll();
    UISceneGlobal::Singleton()->uiMessageDialog->OnClickOkay();
    // The baseline is read again because the refused round already added a list request.
    lists = held->MailList.size();
    held->DeleteAllMails[1].Answer({});
    EXPECT_EQ(held->MailList.size(), lists + 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(MailTest, TheReaderHintsAtEmptyContentAndTheFormSendsAWholeNonNegativeAmount)
{
    // The mail has no content, so the text is built from its currencies: one hint line per kind of
    // shard, with the amounts 4 and 1 left out.
    Mail shards;
    shards.Id = "s";
    shards.UserCurrencies.skinShard = 4;
    shards.UserCurrencies.petShard = 1;
    EXPECT_EQ(UIMail::ContentMailMessage(shards),
              "Clean Fabric: Can be used at the Exchange Shop > Clean Fabric Shop.\n"
              "Ember Shard: Can be used at the Exchange Shop > Ember Shop.\n");
    // A null mail is valid input and hides the title and the receive button.
    reader->UpdateData(nullptr);
    EXPECT_FALSE(reader->textTitle->Owner().ActiveSelf());
    EXPECT_FALSE(reader->btnReceive->Owner().ActiveSelf());

    box->Show();
    send->Show();
    EXPECT_EQ(send->inputSoftCurrency->Text(), "0");
    // Input that is not a whole, non-negative 32-bit number counts as 0. "1e3" gives neither 1 nor
    // 1000, and 99999999999 exceeds 2147483647 and is dropped instead of clamped.
    for (const auto& [typed, sent] : std::vector<std::pair<std::string, std::int32_t>>{
             {"", 0}, {"-5", 0}, {"12", 12}, {"1e3", 0}, {"99999999999", 0}}) {
        send->inputSoftCurrency->SetText(typed);
        EXPECT_EQ(send->SoftCurrency(), sent) << typed;
    }
    send->inputReceiverName->SetText("Hana");
    send->inputTitle->SetText("Hi");
    send->inputSoftCurrency->SetText("-20");
    send->OnClickSend();
    ASSERT_EQ(held->SendMail.size(), 1u);
    EXPECT_EQ(held->SendMail[0].request.receiverName, "Hana");
    EXPECT_EQ(held->SendMail[0].request.softCurrency, 0);
    // The form is locked while the send is pending, and the failed answer below unlocks it with
    // its text kept.
    EXPECT_FALSE(send->inputTitle->Interactable());
    ResponseSendMailMessage noOne;
    noOne.message = UITextKeys::UI_ERROR_MAIL_SEND_NO_RECEIVER;
    held->SendMail[0].Answer(noOne, Engine::ResponseCode::Error);
    EXPECT_TRUE(send->IsVisible()) << "a failed send keeps the form";
    EXPECT_TRUE(send->inputTitle->Interactable());
    EXPECT_EQ(send->inputReceiverName->Text(), "Hana");

    // Sends again without retyping, relying on the fields that survived the failure.
    send->OnClickSend();
    held->SendMail[1].Answer({});
    EXPECT_FALSE(send->IsVisible());
    EXPECT_EQ(Dialog()->Description(), "Mail sent");
}

TEST_F(MailTest, TheBadgeCountsInTensAndHidesAtNought)
{
    Engine::SceneObject& root = Engine::CreateObject("Badge");
    auto& badge = root.AddComponent<UIMailNotification>();
    Engine::SceneObject& dot = Engine::CreateObject("Dot");
    dot.GetTransform().SetParent(&root.GetTransform(), false);
    Engine::SceneObject& count = Engine::CreateObject("Count");
    count.GetTransform().SetParent(&root.GetTransform(), false);
    // The badge is built by hand, so its dot and count lists must be filled before
    // SetNotificationCount has something to show.
    badge.notificationObjects = {Engine::RefTo(dot)};
    badge.notificationCountTexts = {Engine::RefTo(count.AddComponent<TextWrapper>())};
    // Below ten the number is exact. From ten it is rounded down to its ten, so 19 reads "10+" and
    // 55 reads "50+". From 99 on the label stays "99+", which is why 98 and 99 are both tried.
    for (const auto& [number, shown] : std::vector<std::pair<int, std::string>>{
             {9, "9"}, {10, "10+"}, {19, "10+"}, {55, "50+"}, {98, "90+"}, {99, "99+"}, {5000, "99+"}}) {
        badge.SetNotificationCount(number);
        EXPECT_EQ(badge.notificationCountTexts[0]->Text(), shown);
        EXPECT_TRUE(dot.ActiveSelf());
    }
    badge.SetNotificationCount(0);
    EXPECT_FALSE(dot.ActiveSelf());
    EXPECT_FALSE(count.ActiveSelf());

    const std::size_t asked = held->MailNotification.size();
    box->Show();
    EXPECT_EQ(held->MailNotification.size(), asked + 1) << "the list asks every badge to recount";
    ResponseMailNotificationMessage three;
    three.notificationCount = 3;
    // Sent with an error code, yet the count of 3 must still reach the label that the zero above
    // had hidden.
    held->MailNotification.back().Answer(three, Engine::ResponseCode::Error);
    EXPECT_EQ(badge.notificationCountTexts[0]->Text(), "3") << "whatever the code";
    EXPECT_FALSE(UIMailAvailability::MailServiceAvailable()) << "no mail service behind these handlers";
}

TEST_F(MailTest, DuplicatesTurnIntoTheirCurrencyOneByOneAndTwoConfirmsClose)
{
    box->Show();
    const Engine::Ref<UIMailDialogExchangeUnlockable> dialog = box->uiMailDialogExchangeUnlockable;
    // Rows differ just in currency and amount, which are what the summary adds up.
    const auto exchanged = [](CurrencyType type, std::int64_t amount) {
        MailExchangeUnlockable row;
        row.unlockable.type = UnlockableContentType::Skin;
        row.unlockable.progression = -2;
        row.currencyType = type;
        row.amount = amount;
        return row;
    };
    int completed = 0;
    // Three rows of one currency give a single summary entry: 5 + 5 + 10 = 20.
    dialog->Show({exchanged(CurrencyType::SkinShard, 5), exchanged(CurrencyType::SkinShard, 5),
                  exchanged(CurrencyType::SkinShard, 10)},
                 [&] { ++completed; });
    EXPECT_EQ(dialog->textTitle->Text(), "Duplicate items will be convert to  <sprite name=clo>");
    EXPECT_EQ(dialog->textSummary->Text(), "Summary: <sprite name=clo> 20 ");
    const std::vector<Engine::Ref<UIMailExchangeUnlockableEntry>> entries = dialog->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2]->textStack->Text(), "2");
    // 35 frames at 0.02 s each make the 0.7 s, enough for the first entry to turn while the last
    // is still running.
    StepFrames(35);  // 0.7 s: the first has turned, the others wait
    EXPECT_FALSE(entries[0]->IsTransitionRunning());
    EXPECT_TRUE(entries[2]->IsTransitionRunning());
    // The first confirm finishes the running transitions and keeps the dialog open. The last
    // entry's stack text goes from "2" to "10", its amount, and the completion callback waits for
    // the second confirm.
    dialog->OnClickConfirm();
    EXPECT_TRUE(dialog->IsVisible());
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry->IsTransitionRunning());
        EXPECT_EQ(entry->textCurrency->Text(), "<sprite name=clo>");
    }
    EXPECT_EQ(entries[2]->textStack->Text(), "10");
    EXPECT_EQ(completed, 0);
    dialog->OnClickConfirm();
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(completed, 1);

    // With mixed currencies the amounts are summed per currency even when the rows are not
    // adjacent: 1 + 3 = 4 pet shards, then 2 of the hard currency. The completion callback may be
    // empty.
    dialog->Show({exchanged(CurrencyType::PetShard, 1), exchanged(CurrencyType::HardCurrency, 2),
                  exchanged(CurrencyType::PetShard, 3)},
                 {});
    EXPECT_EQ(dialog->textSummary->Text(), "Summary: <sprite name=ps> 4 <sprite name=zc> 2 ");
}

}  // namespace mail_test

}  // namespace Korvane::social_test
