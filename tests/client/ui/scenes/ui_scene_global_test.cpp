/*
 * Checks the global dialog host: its single instance, the message, spend, input and password
 * dialogs it opens, the texts for a lost connection, and which open dialogs block the player's
 * controls. The fixture loads the authored dialog template and takes the host from its singleton.
 * Most tests then call a Show method on the host, step a frame, act through the simulated pointer
 * and keyboard, and read the dialog or a captured variable. The host is also reached through
 * static slots for network, message and password dialogs, so the first test checks those too.
 */
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/scenes/ui_block_controller.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "engine/scene/find_objects.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/world/building_entity.h"

#include <gtest/gtest.h>

namespace ui_scene_global_test {

using Engine::DisconnectReason;
using Korvane::UISceneGlobal;
using Korvane::UITextKeys;

/// The global dialog host as content authors it, over the theme's dialogs.
class UISceneGlobalTest : public ScreenTest::DialogFixture {
protected:
    // The host registers itself while the screen loads, so the singleton can be read only
    // afterwards. A template without a host fails here, before a test uses an empty reference.
    void SetUp() override
    {
        DialogFixture::SetUp();
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}])", {1280, 720});
        global = UISceneGlobal::Singleton();
        ASSERT_TRUE(global);
    }
    // Select-all first, so the typed text replaces what the field holds instead of joining the
    // preset value. The field must already have the focus.
    void TypeOver(const std::string& text)
    {
        ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::A);
        ui.Type(text);
    }

    Engine::Ref<UISceneGlobal> global;
};

TEST_F(UISceneGlobalTest, TheFirstHostStaysAndInstallsItselfALaterCopyDestroysItsOwnObject)
{
    EXPECT_EQ(global->uiPasswordDialog, global->uiInputDialog) << "no password dialog authored: the input dialog";
    // Each cast turns the host into the interface that the slot stores. The address of a base part
    // may differ from that of the whole object, so the pointers are compared as the same type.
    EXPECT_EQ(Korvane::BaseGameNetworkManager::NetworkDialogs().Get(),
              static_cast<Korvane::INetworkDialogs*>(global.Get()));
    EXPECT_EQ(Korvane::GameNetworkingReponseUtils::MessageDialog().Get(),
              static_cast<Korvane::IMessageDialog*>(global.Get()));
    EXPECT_EQ(Korvane::IPasswordDialog::Current().Get(), static_cast<Korvane::IPasswordDialog*>(global.Get()))
        << "the locked doors and storages ask it for their code";
    // Opened before the copy arrives, so the last two checks can show that the first host kept its
    // state and not just its place as singleton.
    global->ShowMessageDialog("Keep me", "open");

    LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json", "name": "Second"}])", {1280, 720});
    StepFrame();
    EXPECT_EQ(UISceneGlobal::Singleton(), global);
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/Second")) << "the copy removed its own object";
    EXPECT_TRUE(global->uiMessageDialog->IsVisible());
    EXPECT_EQ(global->uiMessageDialog->Title(), "Keep me");
}

TEST_F(UISceneGlobalTest, QuestionsRunTheClickedButtonsCallbackAndTheSpendDialogConfirmsThroughItsYesButton)
{
    // One string collects the output of all callbacks, so a wrong, repeated or extra call changes
    // the text. A clicked No followed by a confirmed purchase must give exactly "no bought".
    std::string log;
    global->ShowMessageDialog(
        "Drop it?", "The rifle stays on the ground.", false, true, true, false, {}, [&] { log += "yes"; },
        [&] { log += "no"; });
    StepFrame();
    ui.Click("Screen/GlobalDialogs/MessageDialog/Window/Buttons/No");
    EXPECT_EQ(log, "no");
    EXPECT_FALSE(global->uiMessageDialog->IsVisible());

    global->ShowSpendDialog(
        "Buy", "Bandage for 20 Dollars?", true, false, [&] { log += " bought"; }, [&] { log += " cancelled"; });
    StepFrame();
    const Engine::Ref<Korvane::UIMessageDialog>& spend = global->uiSpendDialog;
    EXPECT_FALSE(spend->ShowButtonOkay());
    EXPECT_FALSE(spend->ShowButtonCancel());
    EXPECT_FALSE(spend->ShowButtonNo()) << "no cancel asked for: confirm alone";
    EXPECT_TRUE(spend->ShowButtonYes());
    ui.Click("Screen/GlobalDialogs/SpendDialog/Window/Buttons/Yes");
    EXPECT_EQ(log, "no bought");
    EXPECT_FALSE(spend->IsVisible());
}

TEST_F(UISceneGlobalTest, AmountsAreHeldInsideTheirLimitsAndAPasswordRequestIsReplacedByTheNextInput)
{
    std::int32_t amount = 0;
    // ShowInputDialog also accepts a text callback, so the explicit std::function type picks the
    // whole-number version. The limits are 1 and 25 with 5 as the preset: typing 40 turns into 25
    // in the field, before Confirm is pressed.
    global->ShowInputDialog("Split", "How many?",
                            std::function<void(std::int32_t)>([&](std::int32_t v) { amount = v; }), 1, 25, 5);
    StepFrame();
    ui.Click("Screen/GlobalDialogs/InputDialog/Window/Field");
    TypeOver("40");
    EXPECT_EQ(global->uiInputDialog->InputFieldText(), "25");
    ui.Click("Confirm");
    EXPECT_EQ(amount, 25);

    // A minimum above the maximum is dropped: only the maximum holds.
    global->ShowInputDialog("Split", "How many?",
                            std::function<void(std::int32_t)>([&](std::int32_t v) { amount = v; }), 30, 10, 5);
    StepFrame();
    ui.Click("Screen/GlobalDialogs/InputDialog/Window/Field");
    TypeOver("50");
    EXPECT_EQ(global->uiInputDialog->InputFieldText(), "10");
    // With the minimum of 30 dropped, nothing holds the number from below: 50 was cut to 10, but
    // -7 stays and is what the callback receives.
    TypeOver("-7");
    EXPECT_EQ(global->uiInputDialog->InputFieldText(), "-7");
    ui.Click("Confirm");
    EXPECT_EQ(amount, -7);

    std::string password;
    std::string text;
    // No password dialog is authored, so this request uses the input dialog. That is why the name
    // request below takes over the same window while the password is still unanswered.
    global->ShowPasswordDialog(
        "Locked", "Enter the door's code", [&](const std::string& v) { password = v; }, "",
        Engine::InputContentType::Pin, 6, "6 digits");
    StepFrame();
    EXPECT_TRUE(global->uiInputDialog->IsVisible());
    EXPECT_EQ(global->uiInputDialog->PlaceHolderText(), "6 digits");
    global->ShowInputDialog("Name", "Name your camp", [&](const std::string& v) { text = v; });
    StepFrame();
    EXPECT_NE(global->uiInputDialog->PlaceHolderText(), "6 digits") << "the authored placeholder is back";
    ui.Click("Screen/GlobalDialogs/InputDialog/Window/Field");
    TypeOver("North");
    ui.Click("Confirm");
    EXPECT_EQ(text, "North");
    EXPECT_EQ(password, "") << "the password request's callback was dropped uncalled";
}

// One row of the table below: the reason and key passed in, and the full description expected on
// screen.
struct DisconnectCase {
    DisconnectReason reason;
    UITextKeys message;
    const char* description;
};

class DisconnectDialogTest : public UISceneGlobalTest, public ::testing::WithParamInterface<DisconnectCase> {};

// A key from the server goes before the reason: Timeout with the kicked key reads "You have been
// kicked from server", not "Connection timeout". NONE and UI_LABEL_NONE both count as no key, so
// HostUnreachable with the latter still gets its own text.
TEST_P(DisconnectDialogTest, ShowsTheServersErrorKeyElseTheReasonsText)
{
    global->ShowDisconnectDialog(GetParam().reason, 0, GetParam().message);
    EXPECT_TRUE(global->uiMessageDialog->IsVisible());
    EXPECT_EQ(global->uiMessageDialog->Title(), "Disconnected");
    EXPECT_EQ(global->uiMessageDialog->Description(), GetParam().description);
    EXPECT_TRUE(global->uiMessageDialog->ShowButtonOkay());
    EXPECT_FALSE(global->uiMessageDialog->ShowButtonYes());
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, DisconnectDialogTest,
    ::testing::Values(
        DisconnectCase{DisconnectReason::ConnectionRejected, UITextKeys::NONE, "Connection rejected by server"},
        DisconnectCase{DisconnectReason::Timeout, UITextKeys::NONE, "Connection timeout"},
        DisconnectCase{DisconnectReason::RemoteConnectionClose, UITextKeys::NONE, "Server has been closed"},
        DisconnectCase{DisconnectReason::DisconnectPeerCalled, UITextKeys::NONE, "You have been kicked from server"},
        DisconnectCase{DisconnectReason::NetworkUnreachable, UITextKeys::NONE, "Unknow"},
        DisconnectCase{DisconnectReason::Timeout, UITextKeys::UI_ERROR_KICKED_FROM_SERVER,
                       "You have been kicked from server"},
        DisconnectCase{DisconnectReason::RemoteConnectionClose, UITextKeys::UI_ERROR_CONNECTION_REJECTED,
                       "Connection rejected by server"},
        DisconnectCase{DisconnectReason::HostUnreachable, UITextKeys::UI_LABEL_NONE, "Host unreachable"}));

// Each dialog is hidden before the next one opens, so every answer from the HUD is due to a single
// dialog.
TEST_F(UISceneGlobalTest, AnOpenQuestionOrInputBlocksTheControllersThePurchaseConfirmationDoesNot)
{
    Engine::SceneObject& hudObject = Engine::CreateObject("HUD");
    Korvane::UISceneGameplay& hud = hudObject.AddComponent<Korvane::UISceneGameplay>();
    EXPECT_FALSE(hud.IsBlockController());
    global->ShowSpendDialog("Buy", "Sure?");
    EXPECT_FALSE(hud.IsBlockController());
    global->uiSpendDialog->Hide();
    global->ShowMessageDialog("Note", "Read me");
    EXPECT_TRUE(hud.IsBlockController());
    global->uiMessageDialog->Hide();
    global->ShowInputDialog("Name", "", [](const std::string&) {});
    EXPECT_TRUE(hud.IsBlockController());
    global->uiInputDialog->Hide();
    EXPECT_FALSE(hud.IsBlockController());

    Engine::SceneObject& panel = Engine::CreateObject("Blocking panel");
    panel.AddComponent<Korvane::UIBlockController>();
    // Two markers on one object: the block is recorded once for the object, not counted per
    // marker.
    Korvane::UIBlockController& second = panel.AddComponent<Korvane::UIBlockController>();
    EXPECT_TRUE(hud.IsBlockController());
    second.SetEnabled(false);
    EXPECT_FALSE(hud.IsBlockController()) << "the set holds the object: disabling either marker unblocks";
    // Blocking the controller and blocking actions are tracked apart, so the markers used so far
    // never touched this answer.
    EXPECT_FALSE(hud.IsBlockActionController());
    panel.AddComponent<Korvane::UIBlockActionController>();
    EXPECT_TRUE(hud.IsBlockActionController());
    // The marker is still enabled when its object goes, so destruction itself has to lift the
    // block. It takes effect at once, without a frame step.
    Engine::DestroyImmediate(panel);
    EXPECT_FALSE(hud.IsBlockActionController());
}

}  // namespace ui_scene_global_test
