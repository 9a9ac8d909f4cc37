/*
 * Checks three lobby pieces in small scenes: the daily carousel, the camera that moves between
 * views, and the folding top-right menu. The carousel and the menu are assembled on inactive
 * objects and activated once their references are set, since they read them when they start.
 * Stepped frames then carry the animations to the point being checked.
 */
#include "title/ui/lobby_panels.h"
#include "title/ui/lobby_menus.h"

#include "engine/device/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/toggle.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace lobby_panels_test {

using LobbyPanels = Engine::Testing::SceneTest;

// Entries sit evenly on a scroll range of 0 to 1, so five of them are 1 / 4 apart and index i
// rests at i * 0.25.
TEST_F(LobbyPanels, TheDailyCarouselSelectsByTheScrollAndKeepsTheChoice)
{
    // Saved before the carousel is activated, because the start reads it: choice 1 becomes scroll
    // position 0.25.
    Engine::Preferences::Shared().SetInt(Dravel::MapSwipeController::kSelectedKey, 1);
    Engine::SceneObject& carousel = Engine::CreateObject("Carousel");
    carousel.SetActive(false);
    auto& swipe = carousel.AddComponent<Dravel::MapSwipeController>();
    swipe.colors = {{0.5f, 0.5f, 0.5f, 1}, {1, 0.8f, 0.2f, 1}};
    swipe.imageContent = Engine::RefTo(Engine::CreateObject("Images"))->GetTransform();
    // Entries and images live under different parents and are matched by index alone, so both need
    // the same count and order.
    for (int i = 0; i < 5; ++i) {
        Engine::SceneObject& entry = Engine::CreateObject("Entry", carousel.GetTransform());
        swipe.DailyTransform.push_back(Engine::RefTo(entry.AddComponent<Dravel::DailyQuestDetailController>()));
        Engine::CreateObject("Image", *swipe.imageContent).AddComponent<Engine::ImageGraphic>();
    }
    carousel.SetActive(true);
    StepFrame();
    ASSERT_EQ(swipe.Positions().size(), 5u);
    EXPECT_FLOAT_EQ(swipe.scroll_pos, 0.25f) << "the saved choice is shown first";
    EXPECT_EQ(swipe.DailyTransform[3]->DailyID, 3);
    // Entry 0 is not the saved choice, so it has the reduced scale.
    EXPECT_EQ(swipe.DailyTransform[0]->GetTransform().LocalScale(), glm::vec3(0.8f, 0.8f, 0.0f));

    swipe.scroll_pos = 1.3f;  // dragged past the last entry
    // 1.3 lies beyond the last position, 1.0, and the selection stays on the last index, 4, whose
    // image takes the second colour.
    swipe.UpdateSelection(0.25f);
    EXPECT_EQ(swipe.questDailySelected(), 4);
    const auto last = swipe.imageContent->GetChild(4).Owner().GetComponent<Engine::ImageGraphic>();
    EXPECT_EQ(last->Color(), swipe.colors[1]);
    // Selecting by index moves the scroll as well: 2 * 0.25 = 0.5.
    swipe.SelectOtherMap(2);
    EXPECT_FLOAT_EQ(swipe.scroll_pos, 0.5f);
    EXPECT_EQ(swipe.questDailySelected(), 2);
}

TEST_F(LobbyPanels, TheLobbyCameraMovesToTheFocusOfAView)
{
    Engine::SceneObject& camera = Engine::CreateObject("Main Camera");
    // The lobby is given no camera reference, so the tag is what marks this one as the main
    // camera.
    camera.SetTag("MainCamera");
    camera.AddComponent<Engine::Camera>();
    auto& lobby = Engine::CreateObject("Lobby").AddComponent<Dravel::Lobby3DController>();
    lobby.cameraPartyFocusPoint = Engine::RefTo(Engine::CreateObject("Party"))->GetTransform();
    lobby.cameraPartyFocusPoint->SetPosition({4, 2, -3});
    StepFrame();
    // 9 has no focus point set up here. Calling it first shows that it neither fails nor keeps the
    // following change to view 1 from working.
    lobby.ChangeCameraView(9);
    lobby.ChangeCameraView(1);
    // 0.8 seconds lets the move finish; the comparison after it is exact, so the camera must land
    // on the point and not merely near it.
    StepFrames(40, 0.02);
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(4, 2, -3));
}

}  // namespace lobby_panels_test

namespace lobby_panels_test {

TEST_F(LobbyPanels, TheHamburgerFoldsAndRestsItsToggleAndButtonsWithoutALobbyDoNothing)
{
    Engine::SceneObject& menu = Engine::CreateObject("TopRight");
    menu.SetActive(false);
    auto& topRight = menu.AddComponent<Dravel::UITopRightController>();
    topRight.hamburgerToggle = Engine::RefTo(Engine::CreateObject("Hamburger").AddComponent<Engine::Toggle>());
    topRight.mailBtn = Engine::RefTo(Engine::CreateObject("Mail").AddComponent<Engine::Button>());
    menu.SetActive(true);
    StepFrame();
    EXPECT_FALSE(topRight.hamburgerToggle->IsOn());
    // The start also runs a fold, so the toggle is given 0.4 seconds to become interactable before
    // the test presses it.
    StepFrames(20, 0.02);
    EXPECT_TRUE(topRight.hamburgerToggle->Interactable());
    // The press takes effect at once and locks the toggle in the same call; the 20 steps below
    // outlast the fold and release it.
    topRight.hamburgerToggle->SetIsOn(true);
    EXPECT_TRUE(topRight.hamburgerToggle->IsOn());
    EXPECT_FALSE(topRight.hamburgerToggle->Interactable()) << "no second press inside the fold";
    StepFrames(20, 0.02);
    EXPECT_TRUE(topRight.hamburgerToggle->Interactable());
    topRight.mailBtn->onClick.Invoke();  // no lobby is live: nothing opens, nothing fails
}

}  // namespace lobby_panels_test
