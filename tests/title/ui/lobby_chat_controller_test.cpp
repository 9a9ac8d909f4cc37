/*
 * Builds a chat panel by hand in a bare scene and checks how its controller ties tabs, views,
 * whispers and the back button together. The fixture fills the controller's references while the
 * panel is inactive, then activates it and steps two frames, so a test body starts with a
 * controller that is already running. The tests act through toggles, handlers and the back button,
 * and read the outcome from view visibility, toggle state, rect position and group alpha. Slides
 * and fades need stepped frames, so the number of steps before a check is part of what it proves.
 */
#include "title/ui/lobby_chat_controller.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/social/ui_chat_handler.h"
#include "client/ui/social/ui_chat_message.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/character/social_messages.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace lobby_chat_controller_test {

using Dravel::UIChatController;
using Korvane::UIChatHandler;

/// The chat panel with its five tabs and views, made the way the lobby lays it out.
class LobbyChatTest : public Engine::Testing::SceneTest {
protected:
    // The base SetUp runs first because the objects below are created in the scene it prepares.
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& canvas = Engine::CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::SceneObject& panel = Element("Chat", canvas);
        // The panel stays inactive until the last reference is assigned; activated earlier, the
        // controller would start with empty toggles and handlers.
        panel.SetActive(false);
        controller = Engine::RefTo(panel.AddComponent<UIChatController>());
        controller->backBtn = Engine::RefTo(Element("Back", panel).AddComponent<Engine::Button>());
        // Both arrays hold addresses of the controller's own fields in the same order, so index i
        // joins a tab to its view: 2 is guild in both. Reordering only one of them would cross the
        // tabs and views.
        Engine::Ref<Engine::Toggle>* toggles[] = {&controller->localToggle, &controller->globalToggle,
                                                  &controller->guildToggle, &controller->partyToggle,
                                                  &controller->whisperToggle};
        Engine::Ref<UIChatHandler>* handlers[] = {&controller->localHandler, &controller->globalHandler,
                                                  &controller->guildHandler, &controller->partyHandler,
                                                  &controller->whisperHandler};
        for (int i = 0; i < 5; ++i) {
            Engine::SceneObject& tab = Element("Tab", panel);
            tab.AddComponent<Engine::ImageGraphic>();
            *toggles[i] = Engine::RefTo(tab.AddComponent<Engine::Toggle>());
            Engine::SceneObject& view = Element("View", panel);
            *handlers[i] = Engine::RefTo(view.AddComponent<UIChatHandler>());
        }
        // Of the five views, whisper alone gets a receiver field, since a whisper needs a name to
        // go to. The InputField goes onto the object before the wrapper that works with it.
        Engine::SceneObject& receiver = Element("Receiver", controller->whisperHandler->Owner());
        receiver.AddComponent<Engine::InputField>();
        controller->whisperHandler->uiReceiverField =
            Engine::RefTo(receiver.AddComponent<Korvane::InputFieldWrapper>());
        panel.SetActive(true);
        StepFrames(2);
    }

    // Creates a child with a 100 x 40 rect. It hands back a reference and keeps no record, so
    // callers attach whatever components they need.
    static Engine::SceneObject& Element(const std::string& name, Engine::SceneObject& parent)
    {
        Engine::SceneObject& object = Engine::CreateObject(name, parent.GetTransform());
        object.AddComponent<Engine::RectTransform>().SetSizeDelta({100, 40});
        return object;
    }

    // Reports visibility in the fixed order local, global, guild, party, whisper, whatever order
    // the objects have in the scene. {false, true, false, false, false} therefore means that
    // global shows alone.
    std::vector<bool> ShownViews() const
    {
        std::vector<bool> shown;
        for (const Engine::Ref<UIChatHandler>& handler :
             {controller->localHandler, controller->globalHandler, controller->guildHandler, controller->partyHandler,
              controller->whisperHandler})
            shown.push_back(handler->IsVisible());
        return shown;
    }

    Engine::Ref<UIChatController> controller;
};

TEST_F(LobbyChatTest, EachViewKeepsToItsChannelAndTheGlobalTabStartsOn)
{
    const std::vector<std::pair<Engine::Ref<UIChatHandler>, Korvane::ChatChannel>> channels = {
        {controller->localHandler, Korvane::ChatChannel::Local},
        {controller->globalHandler, Korvane::ChatChannel::Global},
        {controller->guildHandler, Korvane::ChatChannel::Guild},
        {controller->partyHandler, Korvane::ChatChannel::Party},
        {controller->whisperHandler, Korvane::ChatChannel::Whisper}};
    for (const auto& [handler, channel] : channels) {
        EXPECT_EQ(handler->chatChannel, channel);
        EXPECT_FALSE(handler->showingMessagesFromAllChannels);
        EXPECT_EQ(handler->entryClickResponseMode, Korvane::EntryClickResponseMode::Custom);
    }
    // Nothing in the fixture or the test has switched a toggle, so this state comes from the
    // controller itself.
    EXPECT_TRUE(controller->globalToggle->IsOn());
    EXPECT_EQ(ShownViews(), (std::vector<bool>{false, true, false, false, false}));
    // 15 steps of 0.02 are 0.3 seconds, enough for the tab images to settle at alpha 1 for the tab
    // that is on and 0 for one that is off.
    StepFrames(15, 0.02);
    EXPECT_FLOAT_EQ(controller->globalToggle->GetComponent<Engine::ImageGraphic>()->Color().w, 1.0f);
    EXPECT_FLOAT_EQ(controller->localToggle->GetComponent<Engine::ImageGraphic>()->Color().w, 0.0f);

    controller->partyToggle->SetIsOn(true);
    EXPECT_EQ(ShownViews(), (std::vector<bool>{false, false, false, true, false})) << "a tab shows its view alone";
}

TEST_F(LobbyChatTest, ClickingALineInAnyTabWhispersToItsSender)
{
    for (const Engine::Ref<UIChatHandler>& tab : {controller->globalHandler, controller->guildHandler}) {
        // Leaves the whisper tab that the first pass opened, so the second pass has to open it
        // again.
        controller->localToggle->SetIsOn(true);
        Engine::SceneObject& lineObject = Engine::CreateObject("Line", tab->GetTransform());
        auto& line = lineObject.AddComponent<Korvane::UIChatMessage>();
        Korvane::ChatMessage said;
        said.channel = tab->chatChannel;
        // The names differ so that a receiver left over from the first pass cannot satisfy the
        // second.
        said.senderName = tab == controller->globalHandler ? "Bea" : "Cal";
        said.message = "hello";
        line.SetData(said);
        tab->OnClickEntry(Engine::RefTo(line));
        EXPECT_TRUE(controller->whisperToggle->IsOn());
        EXPECT_EQ(ShownViews(), (std::vector<bool>{false, false, false, false, true}));
        EXPECT_EQ(controller->whisperHandler->EnterChatReceiver(), said.senderName);
    }
}

TEST_F(LobbyChatTest, ThePanelSlidesOutAndBackIn)
{
    Engine::SceneObject& panel = controller->Owner();
    // Reads the position afresh on each call, so the same lambda serves before, during and after a
    // slide.
    const auto x = [&] { return panel.GetComponent<Engine::RectTransform>()->AnchoredPosition().x; };
    controller->backBtn->onClick.Invoke();
    // 0.1 seconds falls inside the slide. The 20 steps that follow bring the total to 0.5 seconds,
    // by which time the panel has switched itself off.
    StepFrames(5, 0.02);
    EXPECT_TRUE(panel.ActiveSelf()) << "still sliding";
    StepFrames(20, 0.02);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(x(), -720.0f);
    EXPECT_FLOAT_EQ(panel.GetComponent<Engine::CanvasGroup>()->Alpha(), 0.0f);

    controller->Show();
    EXPECT_TRUE(panel.ActiveSelf());
    StepFrames(20, 0.02);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FLOAT_EQ(panel.GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);

    // Shown again halfway out, it slides back in and stays.
    controller->backBtn->onClick.Invoke();
    StepFrames(5, 0.02);
    controller->backBtn->onClick.Invoke();
    controller->Show();
    // One second is longer than a whole slide out, so a hide left pending by either back press
    // would have switched the panel off before these checks.
    StepFrames(50, 0.02);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(controller->IsVisible());
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FLOAT_EQ(panel.GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);
}

}  // namespace lobby_chat_controller_test
