/*
 * Checks the lobby's mail page: listing, reading and claiming mail, which lines show for which
 * currencies, and how the page looks at two window sizes. The first fixture installs a mail
 * service that holds requests until the test answers them, so the state between request and answer
 * can be examined. The second installs one that answers inside the request call, which is enough
 * for screenshots. Both hand the service to the game instance before loading the screen, since the
 * page asks for its mail as it opens, and take it out again in TearDown. Row and Read build the
 * list entries and mails that both services return.
 */
#include "title/ui/ui_scene_mail_controller.h"

#include "client/ui/authored_screen_shots.h"
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/social/held_mail.h"
#include "engine/base/date_time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/instance/game_instance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace scene_mail_test {

using Korvane::social_test::HeldMail;

// A length of time in ticks, not a moment. Row and Read subtract it from the current time, which
// the reader then shows as "3 Minutes ago".
constexpr std::int64_t kThreeMinutesAgo = 3 * 60 * Engine::DateTime::TicksPerSecond;

// The title is derived from the id, so a test can tell from the shown text which mail was opened.
Korvane::MailListEntry Row(const std::string& id)
{
    Korvane::MailListEntry row;
    row.Id = id;
    row.SenderName = "Camp";
    row.Title = "Title " + id;
    row.SentTimestamp = Engine::DateTime::UtcNow().Ticks() - kThreeMinutesAgo;
    return row;
}

// The mail is left unread and without items; callers add what their case needs.
Korvane::ResponseReadMailMessage Read(const std::string& id, std::int64_t soft, std::int64_t hard)
{
    Korvane::ResponseReadMailMessage response;
    Korvane::Mail& mail = response.mail;
    mail.Id = id;
    mail.SenderName = "Camp";
    mail.Title = "Title " + id;
    mail.UserCurrencies.softCurrency = soft;
    mail.UserCurrencies.hardCurrency = hard;
    mail.SentTimestamp = Engine::DateTime::UtcNow().Ticks() - kThreeMinutesAgo;
    return response;
}

/// The lobby's mail page over a mail service whose answers the test gives.
class SceneMailTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        held = Engine::RefTo(Engine::CreateObject("Mail senders").AddComponent<HeldMail>());
        // Has to come before LoadScreen, because the page sends its list request while opening and
        // the request would otherwise not reach this service.
        Korvane::GameInstance::SetClientMailHandlers(held);
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/lobby/mail.json"}])",
                   {1280, 720});
        box = Engine::FindObjectOfType<Korvane::UIMailList>(true);
        reader = Engine::FindObjectOfType<Dravel::UISceneMailController>(true);
        ASSERT_TRUE(box && reader);
    }
    void TearDown() override
    {
        // The game instance outlives the test, so the service is taken out before the base fixture
        // tears the scene down.
        Korvane::GameInstance::SetClientMailHandlers({});
        DialogFixture::TearDown();
    }

    // Looks up an object below the reader by its slash-separated path, such as "Buttons/Claim". A
    // wrong path is reported with the path itself.
    Engine::SceneObject& Child(const std::string& path) const
    {
        const Engine::Ref<Engine::Transform> found = reader->GetTransform().Find(path);
        EXPECT_TRUE(found) << path;
        return found->Owner();
    }
    // Tells whether the label's own object is switched on. That is separate from its text: a
    // hidden gold line still reads "Dollars: 0".
    static bool Shown(const Engine::Ref<Korvane::TextWrapper>& label) { return label->Owner().ActiveSelf(); }

    Engine::Ref<HeldMail> held;
    Engine::Ref<Korvane::UIMailList> box;
    Engine::Ref<Dravel::UISceneMailController> reader;
};

TEST_F(SceneMailTest, ThePageListsAtOnceAndTheReaderShowsTheOpenMailsLinesAndCurrencies)
{
    ASSERT_EQ(held->MailList.size(), 1u) << "the page asks for the mail when it opens";
    // The list opens mails in this very reader, so what the service answers to a read request
    // appears in the object the test examines.
    ASSERT_EQ(box->uiDialog, Engine::Ref<Korvane::UIMail>(reader));
    Korvane::ResponseMailListMessage list;
    list.mails = {Row("a"), Row("b")};
    held->MailList.back().Answer(list);
    StepFrame();
    // Answering the list makes the page request one mail unasked, without a click on a row.
    ASSERT_EQ(held->ReadMail.size(), 1u);

    // Gold alone, with no hard currency, so the gold line has to show while the cash line stays
    // hidden.
    Korvane::ResponseReadMailMessage gold = Read("a", 1500, 0);
    Korvane::CharacterItem item;
    item.dataId = 1;
    item.amount = 1;
    gold.mail.SetItems({item});
    held->ReadMail[0].Answer(gold);
    ASSERT_TRUE(reader->IsVisible());
    EXPECT_EQ(reader->tmpSenderName->Text(), "From: Camp");
    EXPECT_EQ(reader->tmpTitle->Text(), "Title a");
    EXPECT_EQ(reader->tmpContent->Text(), "") << "no hints of its own for an empty content";
    EXPECT_TRUE(Shown(reader->tmpContent));
    EXPECT_EQ(reader->textSentDate->Text(), "Date: 3 Minutes ago") << "the sent time is read as ticks";
    EXPECT_EQ(reader->tmpGold->Text(), "Dollars: 1,500");
    EXPECT_TRUE(Shown(reader->tmpGold));
    EXPECT_FALSE(Shown(reader->tmpCash));
    EXPECT_TRUE(Child("Buttons/Claim").ActiveSelf()) << "something to claim, not yet claimed";
    EXPECT_FALSE(Child("Claimed").ActiveSelf());
    EXPECT_TRUE(Child("Unread").ActiveSelf());

    // Claiming goes through the shared reader: the store question, then the claimed look.
    reader->OnClickClaimItems();
    // The claim request is not sent by the click itself. It follows once a store has been picked,
    // which is why the request is counted after OnClickStoreGlobal.
    ASSERT_TRUE(box->uiMailSelectStore->IsVisible());
    box->uiMailSelectStore->OnClickStoreGlobal();
    ASSERT_EQ(held->ClaimMailItems.size(), 1u);
    EXPECT_EQ(held->ClaimMailItems[0].request.id, "a");
    // An empty answer is enough to switch the reader to its claimed look.
    held->ClaimMailItems[0].Answer({});
    EXPECT_FALSE(Child("Buttons/Claim").ActiveSelf());
    EXPECT_TRUE(Child("Claimed").ActiveSelf());
}

TEST_F(SceneMailTest, EachCurrencyLineShowsOnlyForItsOwnAmountAndNothingButTheUnreadMarkShowsWithoutAMail)
{
    struct Case {
        std::int64_t soft, hard;
        bool gold, cash;
        std::string goldText, cashText;
    };
    // The cases are cash alone, both, and neither. A line shows when its amount is not 0, but its
    // text is written either way, with separators as in 1,234,567.
    for (const Case& c :
         {Case{0, 20, false, true, "Dollars: 0", "ZC: 20"}, Case{1234567, 3, true, true, "Dollars: 1,234,567", "ZC: 3"},
          Case{0, 0, false, false, "Dollars: 0", "ZC: 0"}}) {
        Korvane::ResponseReadMailMessage read = Read("m", c.soft, c.hard);
        read.mail.IsRead = true;
        // Feeds the reader directly, without list or service, and reuses it for all cases, so
        // values left from the case before would be noticed.
        reader->UpdateData(&read.mail);
        EXPECT_EQ(Shown(reader->tmpGold), c.gold) << c.soft;
        EXPECT_EQ(Shown(reader->tmpCash), c.cash) << c.hard;
        EXPECT_EQ(reader->tmpGold->Text(), c.goldText);
        EXPECT_EQ(reader->tmpCash->Text(), c.cashText);
        EXPECT_EQ(Child("Currencies/Gold").ActiveSelf(), c.soft != 0) << "the currency object lists agree";
        EXPECT_FALSE(Child("Unread").ActiveSelf());
        EXPECT_EQ(Child("Buttons/Claim").ActiveSelf(), c.gold || c.cash);
    }

    // Follows a filled mail on purpose of the check: the reader has to clear the sender, title and
    // date it showed before. The unread mark comes back although the last mail was read.
    reader->UpdateData(nullptr);
    EXPECT_FALSE(Shown(reader->tmpSenderName));
    EXPECT_EQ(reader->tmpSenderName->Text(), "From: Unknow") << "the placeholder title, though hidden";
    EXPECT_FALSE(Shown(reader->tmpTitle));
    EXPECT_FALSE(Shown(reader->tmpContent));
    EXPECT_FALSE(Shown(reader->textSentDate));
    EXPECT_EQ(reader->tmpGold->Text(), "Dollars: 0");
    EXPECT_FALSE(Shown(reader->tmpGold));
    EXPECT_TRUE(Child("Unread").ActiveSelf());
    EXPECT_FALSE(Child("Buttons/Claim").ActiveSelf());
    EXPECT_FALSE(Child("Claimed").ActiveSelf());
}

}  // namespace scene_mail_test

namespace scene_mail_shot_test {

/// A mail service that answers at once: two mails, each read as a long one with gold attached.
class AnsweringMail : public Engine::Component, public Korvane::IClientMailHandlers {
public:
// Expands to one override per mail request in the list. Overload resolution picks the matching
// Answer, and the callback runs before the function returns, so the page gets its response while
// still inside its own request.
#define SCENE_MAIL_SHOT_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)       \
    bool Request##Name(const Korvane::RequestRecord& request,                              \
                       Engine::ResponseHandler<Korvane::ResponseRecord> callback) override \
    {                                                                                      \
        Korvane::ResponseRecord response;                                                  \
        Answer(request, response);                                                         \
        Engine::ResponseHandlerData data;                                                  \
        callback(data, Engine::ResponseCode::Success, response);                           \
        return true;                                                                       \
    }
    DRAVEL_MAIL_REQUESTS(SCENE_MAIL_SHOT_ROW)
#undef SCENE_MAIL_SHOT_ROW

private:
    // The fallback for requests without an Answer of their own: the response stays as constructed
    // and is still reported as a success. The plain overloads below win over this template for
    // their exact types.
    template <class Request, class Response>
    static void Answer(const Request&, Response&)
    {}
    // Two rows, of which the first gets a longer title and sender for the picture.
    static void Answer(const Korvane::RequestMailListMessage&, Korvane::ResponseMailListMessage& response)
    {
        response.mails = {scene_mail_test::Row("a"), scene_mail_test::Row("b")};
        response.mails[0].Title = "Supplies for the camp";
        response.mails[0].SenderName = "Quartermaster";
    }
    static void Answer(const Korvane::RequestReadMailMessage& request, Korvane::ResponseReadMailMessage& response)
    {
        // Echoes the requested id, so whichever row is opened gets a mail that matches its
        // request.
        response = scene_mail_test::Read(request.id, 1500, 20);
        response.mail.SenderName = "Quartermaster";
        response.mail.Title = "Supplies for the camp";
        response.mail.Content =
            "The convoy made it through the night. Take what you need before the others wake "
            "up, and leave the rest at the pharmacy.";
    }
};

class SceneMailShot : public authored_screen_shots::AuthoredScreenShots {
protected:
    SceneMailShot() : AuthoredScreenShots("lobby_mail", "lobby_mail") {}

    void Compose()
    {
        mail = Engine::RefTo(Engine::CreateObject("Mail service").AddComponent<AnsweringMail>());
        Korvane::GameInstance::SetClientMailHandlers(mail);
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/lobby/mail.json"}])");
        // The first answers come before the reader woke and hid itself; a refresh opens the mail again.
        Engine::FindObjectOfType<Korvane::UIMailList>(true)->Refresh();
        // Lets the refreshed list and the opened mail settle before the reader is checked for
        // being visible.
        StepFrames(3);
        const Engine::Ref<Dravel::UISceneMailController> reader =
            Engine::FindObjectOfType<Dravel::UISceneMailController>(true);
        ASSERT_TRUE(reader && reader->IsVisible());
        EXPECT_EQ(reader->tmpGold->Text(), "Dollars: 1,500");
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetClientMailHandlers({});
        AuthoredScreenShots::TearDown();
    }

    Engine::Ref<AnsweringMail> mail;
};

// Takes both pictures of the same loaded page, so the second one also shows how an open mail
// adapts when the window shrinks.
TEST_F(SceneMailShot, AtBothWindowSizes)
{
    if (IsSkipped())
        return;
    Compose();
    EXPECT_EQ(Shot("lobby_mail_1280x720").width, 1280);
    SetWindowSize({960, 540});
    // The page needs some frames after the resize before the smaller layout is captured.
    StepFrames(3);
    EXPECT_EQ(Shot("lobby_mail_960x540").width, 960);
}

}  // namespace scene_mail_shot_test
