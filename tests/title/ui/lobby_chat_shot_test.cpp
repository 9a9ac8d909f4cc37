/*
 * Pictures the authored chat panel after messages have come in through the client's receive
 * action, at two window sizes. Compose loads the screen, shows the panel and delivers the lines;
 * the tests then check the state of the tabs before taking the shot. The second test goes on to
 * click a line, so its picture shows the whisper tab.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/social/ui_chat_handler.h"
#include "client/ui/social/ui_chat_message.h"
#include "engine/base/clock.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/character/social_messages.h"
#include "game/network/client_generic_actions.h"
#include "title/ui/lobby_chat_controller.h"

namespace lobby_chat_shot_test {

// Stamps the message with the current clock and derives the sender id from the name, so "Bea" gets
// "id-Bea".
Korvane::ChatMessage Said(Korvane::ChatChannel channel, const std::string& sender, const std::string& text)
{
    Korvane::ChatMessage message;
    message.channel = channel;
    message.senderName = sender;
    message.senderId = "id-" + sender;
    message.message = text;
    message.timestamp = Engine::CurrentClock().UnixMilliseconds();
    return message;
}

/// The lobby's chat panel as authored, filled by a scripted chat service: the global tab with three lines, then the
/// whisper tab that a click on Bea's line opens.
class LobbyChatShot : public authored_screen_shots::AuthoredScreenShots {
protected:
    LobbyChatShot() : AuthoredScreenShots("lobby_chat", "lobby_chat") {}

    // Has to run before a test touches chat, which is empty until the screen is loaded.
    void Compose()
    {
        LoadScreen(R"([{"template": "ui/lobby/lobby_chat.json"}])");
        chat = Engine::FindObjectOfType<Dravel::UIChatController>(true);
        ASSERT_TRUE(chat);
        chat->Show();
        StepFrames(3, 0.02);
        // The messages enter through the static receive action and not through a view, so sorting
        // them by channel is left to the code under test. The Local line sits between two Global
        // ones to make a mix-up visible in the picture.
        for (const Korvane::ChatMessage& message :
             {Said(Korvane::ChatChannel::Global, "Bea", "Anyone up for the north road?"),
              Said(Korvane::ChatChannel::Local, "Cal", "Only the local tab shows this"),
              Said(Korvane::ChatChannel::Global, "Dan", "Bring a lamp, it gets dark by the mill")})
            Korvane::ClientGenericActions::ClientReceiveChatMessage(message);
        StepFrames(20, 0.02);
    }

    // Finds an active line from Bea whose parent handler is the given view, or returns an empty
    // reference. The parent check matters because a line in another view could carry the same
    // sender.
    Engine::Ref<Korvane::UIChatMessage> FirstLine(const Engine::Ref<Korvane::UIChatHandler>& view)
    {
        for (const auto& line : Engine::FindObjectsOfType<Korvane::UIChatMessage>())
            if (line->Owner().ActiveInHierarchy() && line->Data().senderName == "Bea" &&
                line->GetComponentInParent<Korvane::UIChatHandler>() == view)
                return line;
        return {};
    }

    Engine::Ref<Dravel::UIChatController> chat;
};

TEST_F(LobbyChatShot, TheGlobalTabAtTheDesktopWindow)
{
    if (IsSkipped())
        return;
    Compose();
    EXPECT_TRUE(chat->globalToggle->IsOn());
    EXPECT_TRUE(FirstLine(chat->globalHandler));
    EXPECT_EQ(Shot("lobby_chat_global_1280x720").width, 1280);
}

TEST_F(LobbyChatShot, AClickedLineOpensAWhisperAtThePhoneSizedWindow)
{
    if (IsSkipped())
        return;
    // The size is set before Compose so that the screen is loaded and laid out for the small
    // window.
    SetWindowSize({960, 540});
    Compose();
    const Engine::Ref<Korvane::UIChatMessage> line = FirstLine(chat->globalHandler);
    ASSERT_TRUE(line);
    // Clicks the line itself, so the call has to travel from the line through its view to the
    // controller; the 0.3 seconds after it let the tab change settle.
    line->OnClickEntry();
    StepFrames(15, 0.02);
    EXPECT_TRUE(chat->whisperToggle->IsOn());
    EXPECT_EQ(chat->whisperHandler->EnterChatReceiver(), "Bea");
    EXPECT_EQ(Shot("lobby_chat_whisper_960x540").width, 960);
}

}  // namespace lobby_chat_shot_test
