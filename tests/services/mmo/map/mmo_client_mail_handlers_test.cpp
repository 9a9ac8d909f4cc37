#include "services/mmo/map/mmo_client_mail_handlers.h"

#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/mail_rest_client.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "support/logged_errors.h"
#include "support/net/request_answer.h"
#include "support/scene_test.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::Answer;
using Engine::Testing::StandInMail;

class MMOClientMailHandlersTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        service.Start();
        Engine::SceneObject& object = Engine::CreateObject("MMO client");
        client = Engine::RefTo(object.AddComponent<MMOClientInstance>());
        client->MailRestClient()->apiUrl = service.Url();
        client->AuthRestClient()->apiUrl = service.Url();
        handlers = Engine::RefTo(object.AddComponent<MMOClientMailHandlers>());
        auto login = client->AuthRestClient()->Login(AuthRestClient::LoginGuestDto{"mail-device"});
        Until([&] { return login.IsDone(); });
        const auto tokens = login.GetResult();
        userId = tokens.Content().userId;
        GameInstance::SetUserId(userId);
        GameInstance::SetAccessToken(tokens.Content().accessToken);
    }
    void TearDown() override
    {
        // GameInstance holds these statically, so without the reset the next test would start with
        // this test's user and token.
        GameInstance::SetUserId(std::nullopt);
        GameInstance::SetAccessToken(std::nullopt);
        SceneTest::TearDown();
    }
    // Steps frames until the condition holds or ten seconds have passed. It returns the same way
    // in both cases, so the caller has to check the outcome itself.
    void Until(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
    }
    template <class Response>
    void Wait(const Answer<Response>& answer)
    {
        Until([&] { return answer.code.has_value(); });
        // ASSERT_TRUE returns without a value when it fails, which is why this helper is void and
        // hands nothing back.
        ASSERT_TRUE(answer.code.has_value());
    }

    Engine::Testing::UserServiceStandIn service;
    Engine::Ref<MMOClientInstance> client;
    Engine::Ref<MMOClientMailHandlers> handlers;
    std::string userId;
};

TEST_F(MMOClientMailHandlersTest, AMailIsListedReadCountedAndDeletedOverHttp)
{
    // Soft currency travels apart from the other currencies: the 5 comes back in UserCurrencies,
    // while "7:2" becomes the single entry of Currencies(). No items are set, which gives the
    // empty list checked after the read.
    service.AddMail(StandInMail{
        .senderName = "Ops", .receiverId = userId, .title = "Welcome", .softCurrency = 5, .currencies = "7:2"});
    Answer<ResponseMailListMessage> list;
    EXPECT_TRUE(handlers->RequestMailList({true}, list.Callback()));
    Wait(list);
    EXPECT_EQ(list.code, Engine::ResponseCode::Success);
    EXPECT_TRUE(list.response.onlyNewMails);  // echoed
    ASSERT_EQ(list.response.mails.size(), 1u);
    const MailListEntry entry = list.response.mails[0];
    EXPECT_EQ(entry.Title, "Welcome");
    EXPECT_FALSE(entry.IsRead);
    EXPECT_GT(entry.SentTimestamp, 0);

    Answer<ResponseMailNotificationMessage> unread;
    // The count has to be asked for before the read request below, while the one mail is still
    // unread.
    handlers->RequestMailNotification({}, unread.Callback());
    Wait(unread);
    EXPECT_EQ(unread.response.notificationCount, 1);

    Answer<ResponseReadMailMessage> read;
    handlers->RequestReadMail(RequestReadMailMessage{entry.Id}, read.Callback());
    Wait(read);
    EXPECT_EQ(read.code, Engine::ResponseCode::Success);
    EXPECT_EQ(read.response.message, UITextKeys::NONE);
    EXPECT_EQ(read.response.mail.UserCurrencies.softCurrency, 5);
    ASSERT_EQ(read.response.mail.Currencies().size(), 1u);
    EXPECT_TRUE(read.response.mail.Items().empty());  // an empty text is an empty list

    Answer<ResponseDeleteMailMessage> deleted;
    RequestDeleteMailMessage request;
    request.id = entry.Id;
    handlers->RequestDeleteMail(request, deleted.Callback());
    Wait(deleted);
    EXPECT_EQ(deleted.code, Engine::ResponseCode::Success);
    EXPECT_TRUE(service.Mails().front().isDelete);
}

TEST_F(MMOClientMailHandlersTest, IdsThatAreNoNumberAndFailedCallsAnswerTheirErrors)
{
    // The baseline absorbs what SetUp already sent, so the check after the loop measures the bad
    // ids alone.
    const std::size_t before = service.Requests().size();
    // One id for each way of not being an unsigned 64-bit number: empty, signed, followed by a
    // letter, and 2^64, which is one too large.
    for (const char* id : {"", "-1", "12a", "18446744073709551616"}) {
        SCOPED_TRACE(id);
        Answer<ResponseReadMailMessage> read;
        handlers->RequestReadMail(RequestReadMailMessage{id}, read.Callback());
        Wait(read);
        EXPECT_EQ(read.code, Engine::ResponseCode::Error);
        EXPECT_EQ(read.response.message, UITextKeys::UI_ERROR_ITEM_NOT_FOUND);
    }
    EXPECT_EQ(service.Requests().size(), before);  // the service was never asked

    Answer<ResponseReadMailMessage> missing;
    // This is 2^64 - 1, the largest id that still parses. It therefore goes to the service, which
    // holds no mail in this test, and the different message tells that failure from an id refused
    // on the client.
    handlers->RequestReadMail(RequestReadMailMessage{"18446744073709551615"}, missing.Callback());
    Wait(missing);
    EXPECT_EQ(missing.code, Engine::ResponseCode::Error);
    EXPECT_EQ(missing.response.message, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);

    // A failed list is an error with an empty answer, never a success.
    GameInstance::SetAccessToken(std::string("not a token"));
    // The list and count calls come last because the token replaced above stays unusable for the
    // rest of the test.
    Answer<ResponseMailListMessage> list;
    handlers->RequestMailList({false}, list.Callback());
    Wait(list);
    EXPECT_EQ(list.code, Engine::ResponseCode::Error);
    EXPECT_TRUE(list.response.mails.empty());
    Answer<ResponseMailNotificationMessage> count;
    handlers->RequestMailNotification({}, count.Callback());
    Wait(count);
    EXPECT_EQ(count.code, Engine::ResponseCode::Error);
    EXPECT_EQ(count.response.notificationCount, 0);
}

}  // namespace
}  // namespace Korvane::MMO
