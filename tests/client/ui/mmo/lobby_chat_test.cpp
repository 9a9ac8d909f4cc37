/*
 * Checks how lobby chat lines find their sender's user handle. Setting a message on a line
 * registers it under the sender's id in a table shared by the lines, and one answer is handed to
 * each line registered for that id. The tests reuse, destroy and refill lines while watching that
 * table, the request log and the handle views. The service's handle lookups are routed to a
 * database held by the fixture.
 */
#include "mmo_fixture.h"

#include "client/ui/character/ui_user_handle.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/ui_lobby_chat_message.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

#include "support/services/database_service.h"

namespace MmoScreensTest {

using Korvane::MMO::UILobbyChatMessage;

// The base fixture supplies the service and the client; this one adds the database behind the
// handles and builders for users, lines and messages.
class LobbyChatTest : public MmoFixture {
protected:
    // The sender's handle is the database's, where the lobby made it.
    void SetUp() override
    {
        MmoFixture::SetUp();
        service.UseHandlesOf([this](const std::string& userId) { return database.Row("userHandles", userId); });
    }
    void TearDown() override
    {
        // The callback captures this fixture and reads its database, so it must be removed before
        // the fixture is destroyed.
        service.UseHandlesOf({});
        MmoFixture::TearDown();
    }
    // The service creates the id and the database row reuses it, so a lookup by that id finds the
    // handle; "ada" gets "ada-handle". The name goes into the JSON text unescaped and must not
    // contain quotes.
    std::string UserWithHandle(const std::string& name)
    {
        const std::string userId = service.AddUser(name, "pw");
        database.AddRow("userHandles", R"({"id":")" + userId + R"(","handleName":")" + name + R"(-handle","level":1})");
        return userId;
    }
    // The line is wired while inactive and enabled last. Without a handle view its reference stays
    // null, which is the case where no lookup may be made.
    UILobbyChatMessage& Line(bool withHandle = true)
    {
        Engine::SceneObject& object = Engine::CreateObject("Line");
        object.SetActive(false);
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::LayoutElement>();
        auto& line = object.AddComponent<UILobbyChatMessage>();
        line.uiTextMessage =
            Engine::RefTo(Engine::CreateObject("text", object.GetTransform()).AddComponent<Korvane::TextWrapper>());
        if (withHandle)
            line.uiUserHandle = Engine::RefTo(
                Engine::CreateObject("handle", object.GetTransform()).AddComponent<Korvane::UIUserHandle>());
        object.SetActive(true);
        return line;
    }
    static Korvane::ChatMessage Message(const std::string& senderUserId, const std::string& text)
    {
        Korvane::ChatMessage message;
        message.channel = Korvane::ChatChannel::Global;
        message.senderName = "someone";
        message.senderUserId = senderUserId;
        message.message = text;
        return message;
    }

    Korvane::Testing::DatabaseServiceStandIn database;
};

TEST_F(LobbyChatTest, OneAnswerReachesEveryLineOfItsSenderAndOnlyThem)
{
    const std::string ada = UserWithHandle("ada");
    const std::string bo = UserWithHandle("bo");
    UILobbyChatMessage& first = Line();
    UILobbyChatMessage& second = Line();
    first.SetData(Message(ada, "hello"));
    second.SetData(Message(ada, "again"));
    EXPECT_EQ(first.uiTextMessage->Text(), "<color=white>(GLOBAL) someone: hello</color>");
    // Both lines are registered at once, before any frame has run.
    EXPECT_EQ(UILobbyChatMessage::WaitingCount(ada), 2u);
    ASSERT_TRUE(Until([&] { return first.prevUserId == ada && second.prevUserId == ada; }));
    EXPECT_EQ(first.uiUserHandle->Data().id, ada);
    EXPECT_EQ(second.uiUserHandle->Data().id, ada);
    EXPECT_EQ(first.uiUserHandle->Data().handleName, "ada-handle");
    EXPECT_EQ(first.prevUserId, ada);

    // Reused for another sender before that answer: the line waits under the new sender alone.
    second.SetData(Message(bo, "mine"));
    // Moving the second line takes it off ada's list, while the first line still counts there
    // although it has its answer. Lines stay registered until they are reused or destroyed.
    EXPECT_EQ(UILobbyChatMessage::WaitingCount(ada), 1u);
    EXPECT_EQ(UILobbyChatMessage::WaitingCount(bo), 1u);
    // Forces another answer for ada while the second line waits for bo. Forget drops the result,
    // as only the effect on the lines matters.
    UILobbyChatMessage::UpdateUserHandleData(ada).Forget();
    Settle(4);
    ASSERT_TRUE(Until([&] { return second.prevUserId == bo; }));
    EXPECT_EQ(second.uiUserHandle->Data().id, bo) << "an earlier sender's handle never lands on a reused line";

    // A destroyed line leaves the table.
    Engine::Destroy(first.Owner());
    // The frames let the destruction take effect before the table is read.
    StepFrames(2);
    EXPECT_EQ(UILobbyChatMessage::WaitingCount(ada), 0u);
}

TEST_F(LobbyChatTest, HostileAndEmptySenderIdsAndLinesWithoutAHandle)
{
    UILobbyChatMessage& line = Line();
    line.SetData(Message("a/b?c=1&d#e f", "hi"));
    Settle(1);
    ASSERT_EQ(Targets().size(), 1u);
    EXPECT_EQ(Targets()[0], "GET /user/handle/a%2Fb%3Fc%3D1%26d%23e%20f");
    line.SetData(Message("", "system says"));
    UILobbyChatMessage& bare = Line(false);
    // The sender id is not empty here, so the missing handle view alone has to prevent the
    // request.
    bare.SetData(Message("someone", "no handle view"));
    Settle(1);
    EXPECT_EQ(Targets().size(), 1u) << "an empty id and a line without a handle view ask for nothing";

    struct Case {
        float frame;
        float height;
    };
    // The frame's height feeds the line's preferred height, though not unchanged: 30 gives 100 and
    // 90 gives 130. The width stays at 200 in both cases.
    for (const Case& c : {Case{30, 100}, Case{90, 130}}) {
        line.chatMessageFrameTransform = line.Owner().GetComponent<Engine::RectTransform>();
        line.chatMessageFrameTransform->SetSizeDelta({200, c.frame});
        StepFrames(2);
        EXPECT_EQ(line.Owner().GetComponent<Engine::LayoutElement>()->PreferredHeight(), c.height);
    }
}

}  // namespace MmoScreensTest
