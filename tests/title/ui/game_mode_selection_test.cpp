/*
 * Walks through the mode page as a player would: from the mode list to the channels of one mode,
 * back to the list, and then out. A click marks its button and sets the channel filter at once,
 * while the panels swap after a delay, so each step is checked both before and after frames pass.
 * The back button of the header does different things depending on which panel is showing.
 */
#include "title/ui/game_mode_selection.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/lobby_page_bindings.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace game_mode_selection_test {

using GameModeSelection = Engine::Testing::SceneTest;

TEST_F(GameModeSelection, AModeLeadsToItsChannelsAndBackReturnsToTheModes)
{
    Engine::SceneObject& root = Engine::CreateObject("SelectGameMode");
    // The page binds its button and picks its first panel when it starts, so it stays inactive
    // until its fields are set.
    root.SetActive(false);
    auto& page = root.AddComponent<Dravel::UISceneSelectGameModeController>();
    Engine::SceneObject& modes = Engine::CreateObject("Modes", root.GetTransform());
    page.ChooseModePanel = Engine::RefTo(modes.AddComponent<Engine::CanvasGroup>());
    Engine::SceneObject& channels = Engine::CreateObject("Channels", root.GetTransform());
    channels.SetActive(false);
    channels.AddComponent<Engine::CanvasGroup>();
    page.ChannelsPanel = Engine::RefTo(channels.AddComponent<Dravel::UISceneSelectGameModeChannelController>());
    page.TitleText =
        Engine::RefTo(Engine::CreateObject("Title", root.GetTransform()).AddComponent<Korvane::TextWrapper>());
    Engine::SceneObject& header = Engine::CreateObject("Header", root.GetTransform());
    page.Header = Engine::RefTo(header.AddComponent<Korvane::UIHeaderTopLeft>());
    // Holds the addresses of the page's button fields in the same order as the names, so one loop
    // can build each button and store it in the right field.
    Engine::Ref<Dravel::ButtonChooseModeAnimate>* slots[] = {&page.OfficialBtn, &page.SafezoneBtn, &page.EventBtn,
                                                             &page.PrivateBtn, &page.PVPBtn};
    const char* names[] = {"Official", "Safezone", "Event", "Private", "PVP"};
    for (int i = 0; i < 5; ++i) {
        Engine::SceneObject& button = Engine::CreateObject(names[i], modes.GetTransform());
        auto& look = button.AddComponent<Dravel::ButtonChooseModeAnimate>();
        look.Btn = Engine::RefTo(button.AddComponent<Engine::Button>());
        look.Aura =
            Engine::RefTo(Engine::CreateObject("Aura", button.GetTransform()).AddComponent<Engine::ImageGraphic>());
        look.BG = Engine::RefTo(button.AddComponent<Engine::ImageGraphic>());
        // The other modes are bound by their layout; the page binds the official button itself.
        const std::string tag = names[i];
        // The tag is captured by value because it ends with this pass of the loop, long before a
        // click. The official button is left out, as a second listener would handle its click
        // twice.
        if (i > 0)
            look.Btn->onClick.AddListener(page, [&page, tag] { page.OnClickMode(tag); });
        *slots[i] = Engine::RefTo(look);
    }
    // A title key that no table holds shows the page's own words, not the key.
    page.TextSelectGameModeTitle = "UI_TEXT_NO_TABLE_HOLDS_THIS";
    root.SetActive(true);
    StepFrames(60, 0.02);
    EXPECT_TRUE(modes.ActiveSelf()) << "the page opens on the mode list";
    EXPECT_FALSE(channels.ActiveSelf());
    // This onClick is a mark on the button's look that says it was chosen. The one on Btn is the
    // event that a click invokes.
    EXPECT_FALSE(page.OfficialBtn->onClick);
    EXPECT_EQ(page.ChannelsPanel->filterTag, "");
    EXPECT_EQ(page.TitleText->Text(), "SELECT GAME MODE");

    // Each refresh asks the lobby, which no server answers here.
    Engine::Testing::ExpectLoggedError("There are no lobby requests to list the channels with");

    // Goes through the listener that the page added itself, so the test also proves that binding.
    page.OfficialBtn->Btn->onClick.Invoke();
    EXPECT_EQ(page.ChannelsPanel->filterTag, "OFFICIAL");
    EXPECT_TRUE(page.OfficialBtn->onClick);
    EXPECT_FALSE(page.EventBtn->onClick);
    // Only 0.2 s have passed here. The 40 frames after the check bring the total to 1 s, enough
    // for the delay and the fade.
    StepFrames(10, 0.02);
    EXPECT_TRUE(modes.ActiveSelf()) << "the channels follow only after 0.6 s";
    StepFrames(40, 0.02);
    EXPECT_FALSE(modes.ActiveSelf());
    EXPECT_TRUE(channels.ActiveSelf());
    EXPECT_EQ(page.TitleText->Text(), "OFFICIAL");
    EXPECT_FALSE(page.OfficialBtn->onClick) << "the marks are cleared";

    // From the channels, back leads to the mode list and must not leave the page.
    page.Header->OnClickBackButton();
    StepFrames(30, 0.02);
    EXPECT_TRUE(modes.ActiveSelf());
    EXPECT_FALSE(channels.ActiveSelf());
    EXPECT_EQ(page.TitleText->Text(), "SELECT GAME MODE");

    // Set only now, because it matters once back is pressed on the mode list. No frame is stepped
    // afterwards, so the page has to hide within the call itself.
    page.JustHideOnExit = true;
    page.Header->OnClickBackButton();
    EXPECT_FALSE(page.IsVisible()) << "back from the modes only hides the page";
}

}  // namespace game_mode_selection_test
