/*
 * Runs a host in-process with one character of its own, binds that character to the authored
 * shooter controller, and checks that controller, HUD, dialogs and cursor act together. SetUp
 * builds the chain in order: content and fonts, the HUD template's id, the dialog host, the
 * network host, the character and last the controller, whose binding creates the HUD. The tests
 * then inject keys or call the controller and read the result from the HUD, the cursor state or
 * the recorded moves. Most effects need a frame or two to show, so the number of steps before a
 * check matters.
 */
#include "control_fixture.h"
#include "game/entities/entity_test_support.h"

#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/scenes/ui_current_building.h"
#include "client/ui/scenes/ui_playing_character_status.h"
#include "client/ui/scenes/ui_respawn_dialog.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "engine/ui/image_graphic.h"
#include "game/world/door_entity.h"
#include "support/game_content.h"
#include "support/ui_driver.h"

#include <memory>

namespace hud_wiring_test {

using namespace control_fixture;
using Controller = Korvane::ShooterPlayerCharacterController;

class HostManager : public Engine::NetworkManager {
protected:
    // Hands out the local transport whatever the argument says, so host and client talk inside the
    // process and no test needs a network port.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

// Ties the template to its instances: the same id is set on the template's identity and passed to
// InstantiateSpawnable, and the two must match for the spawn to find it.
constexpr int32_t PlayerAsset = 9141;

/// The stat maximums that class data would give.
class HudPlayer : public Korvane::PlayerCharacterEntity {
public:
    // The gauges divide by this value: 200 hit points read as 200/250 and fill 0.8 of the bar.
    int32_t MaxHp() const override { return 250; }
    int32_t MaxStamina() const override { return 100; }
    int32_t MaxFood() const override { return 100; }
    int32_t MaxWater() const override { return 100; }
};

/// A host whose own character is bound to the authored shooter controller, with the game's content and fonts, the
/// game instance naming the authored HUD, and the one dialog host.
class HudWiringTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        content = std::make_unique<Engine::Testing::GameContentCatalog>(SourceRoot());
        Engine::Font::RegisterLoaders(content->catalog);
        Engine::Input::SetScreenSize({1280, 720});
        // Has to be set before the controller is bound, because the binding makes the HUD from
        // this id.
        instance->remoteUiSceneGameplayPrefab.SetAssetId("ui/hud/gameplay_hud.json");
        // Brings in the UISceneGlobal singleton that the password test uses and that TearDown
        // removes.
        Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("ui/dialogs/global_dialogs.json"));

        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<HudPlayer>();
        // Records the moves it is asked to make, so a test can read what the controller sent.
        playerTemplate.AddComponent<entity_test_support::RecordingMovement>();
        host = &Engine::CreateObject("host").AddComponent<HostManager>();
        // The template is complete, with its id and all components, before it is registered, and
        // registered before the host starts.
        host->RegisterSpawnable(playerTemplate);
        ASSERT_TRUE(host->StartHost(true));
        StepFrame();
        player = SpawnOwn();
        // A failed assertion ends only SetUp; the test body is then skipped, but TearDown still
        // runs and has to cope with a half-built fixture.
        ASSERT_TRUE(player);
        player->SetCurrentHp(200);

        controller =
            Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/control/shooter_controller.json"))
                .GetComponent<Controller>();
        ASSERT_TRUE(controller);
        // From here on the HUD exists; the two frames after it let HUD and controller update
        // before a test looks at them.
        controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
        StepFrames(2);
    }

    // Takes things down against the order of SetUp: the host first, with two frames to let its
    // objects go, then the dialog host, then the content the UI was loaded from, and the base
    // fixture last.
    void TearDown() override
    {
        // Null when SetUp stopped before the host was made.
        if (host)
            host->StopHost();
        StepFrames(2);
        // The singleton is destroyed at once, not at the end of a frame, so it is gone before the
        // content is released.
        if (const Engine::Ref<Korvane::UISceneGlobal>& global = Korvane::UISceneGlobal::Singleton())
            Engine::DestroyImmediate(global->Owner());
        content.reset();
        ControlTest::TearDown();
    }

    // Spawning for the host's local connection is what makes the character its own. Returns an
    // empty reference if the template can't be instantiated or the spawn is refused, which SetUp
    // asserts on.
    Engine::Ref<HudPlayer> SpawnOwn()
    {
        Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(PlayerAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (!identity || !host->Spawn(*identity, 0, host->LocalClientConnectionId()))
            return {};
        return identity->GetComponent<HudPlayer>();
    }

    // Asks the controller each time instead of keeping a reference, since binding a character
    // again replaces the HUD.
    Engine::Ref<Korvane::UISceneGameplay> Hud() const
    {
        return controller->UISceneGameplay().As<Korvane::UISceneGameplay>();
    }

    /// The authored status row `row` of the HUD.
    static Engine::Ref<Engine::SceneObject> Row(const std::string& row)
    {
        // Instantiated objects carry the suffix " (Clone)", so the path fails without it.
        return Engine::Testing::UIDriver::FindByPath("GameplayHUD (Clone)/Status/" + row);
    }
    // Expects the row and its "Value" child to exist: the chain is not checked, so a renamed
    // object in the authored HUD crashes here instead of failing an expectation.
    static std::string GaugeText(const std::string& row)
    {
        return Row(row)->GetTransform().Find("Value")->Owner().GetComponent<Korvane::TextWrapper>()->Text();
    }
    static float GaugeFill(const std::string& row)
    {
        return Row(row)->GetTransform().Find("Bar/Fill")->Owner().GetComponent<Engine::ImageGraphic>()->FillAmount();
    }

    std::unique_ptr<Engine::Testing::GameContentCatalog> content;
    HostManager* host = nullptr;
    Engine::Ref<HudPlayer> player;
    Engine::Ref<Controller> controller;
};

TEST_F(HudWiringTest, TheControllerMakesTheInstancesHudForItsCharacterAndEndsItAtDesetup)
{
    const Engine::Ref<Korvane::UISceneGameplay> first = Hud();
    ASSERT_TRUE(first) << "Setup makes the HUD from the game instance's template";
    EXPECT_EQ(Korvane::BaseUISceneGameplay::Singleton().Get(), first.Get());
    // The HUD is converted to the interface first, because with several bases the interface part
    // can lie at another address than the object itself.
    EXPECT_EQ(Korvane::GameInstance::ItemUIVisibilityManager().Get(),
              static_cast<Korvane::IItemUIVisibilityManager*>(first.Get()));
    EXPECT_TRUE(first->Owner().ActiveInHierarchy());

    // Binding again ends the first HUD and makes a fresh one.
    controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
    StepFrame();
    // The reference turns false once its object is destroyed, which takes the frame stepped above.
    EXPECT_FALSE(first) << "the old HUD is destroyed";
    const Engine::Ref<Korvane::UISceneGameplay> second = Hud();
    ASSERT_TRUE(second);
    // Exactly one HUD may remain; a second would mean the rebinding left the first behind.
    EXPECT_EQ(Engine::FindObjectsOfType<Korvane::UISceneGameplay>(true).size(), 1u);

    Engine::Destroy(controller->Owner());
    StepFrame();
    EXPECT_FALSE(second) << "the controller's end takes its HUD with it";
    EXPECT_FALSE(Korvane::GameInstance::ItemUIVisibilityManager());
}

TEST_F(HudWiringTest, EscapeOpensTheMenuBlocksTheControllerAndFreesTheCursorUntilEscapeAgain)
{
    const Engine::Ref<Korvane::UISceneGameplay> hud = Hud();
    ASSERT_TRUE(hud);
    // A reference to the live list, so each later back() reads the newest move and not the one
    // from this point.
    const auto& moves = player->GetComponent<entity_test_support::RecordingMovement>()->keyMoves;
    // W stays down until the end of the test, so the changes in movement below come from the menu
    // alone.
    inject.KeyDown(Engine::KeyCode::W);
    StepFrames(2);
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::Locked) << "playing captures the cursor";
    EXPECT_FALSE(Engine::Input::CursorVisible());
    ASSERT_FALSE(moves.empty());
    EXPECT_GT(glm::length(glm::vec3(moves.back())), 0.5f) << "W walks";

    inject.Tap(Engine::KeyCode::Escape);
    StepFrames(2);
    EXPECT_TRUE(hud->uiSettings->IsVisible()) << "Escape opens the menu";
    EXPECT_TRUE(hud->IsBlockController());
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::None) << "the open menu frees the cursor";
    EXPECT_TRUE(Engine::Input::CursorVisible());
    // Exactly zero, not merely small: the controller must go on sending moves or stop with a zero
    // one, as the last recorded entry is what counts.
    EXPECT_EQ(glm::length(glm::vec3(moves.back())), 0.0f) << "W held under the menu walks nowhere";
    ASSERT_TRUE(controller->CrosshairRect()) << "the controller takes the HUD's crosshair";
    EXPECT_TRUE(controller->CrosshairRect()->GetTransform().IsChildOf(hud->GetTransform()));
    EXPECT_FALSE(controller->CrosshairRect()->Owner().ActiveSelf()) << "no crosshair over the menu";

    inject.Tap(Engine::KeyCode::Escape);
    StepFrames(2);
    EXPECT_FALSE(hud->uiSettings->IsVisible()) << "Escape again resumes";
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::Locked);
    EXPECT_GT(glm::length(glm::vec3(moves.back())), 0.5f);
    // The same crosshair object comes back, as the menu only switched it off.
    EXPECT_TRUE(controller->CrosshairRect()->Owner().ActiveSelf());
    inject.KeyUp(Engine::KeyCode::W);
}

TEST_F(HudWiringTest, ThePanelsThatAreClickedFreeTheCursor)
{
    const Engine::Ref<Korvane::UISceneGameplay> hud = Hud();
    ASSERT_TRUE(hud);
    Engine::SceneObject& doorObject = Engine::CreateObject("Door");
    Korvane::DoorEntity& door = doorObject.AddComponent<Korvane::DoorEntity>();
    door.SetCurrentHp(100);
    controller->SetTargetEntity(Engine::Ref<Korvane::ITargetableEntity>(door, door));
    // The controller is called directly, so the test covers the panel and the cursor and not the
    // key that opens the panel.
    controller->ShowCurrentBuildingDialog();
    StepFrame();
    EXPECT_TRUE(hud->uiCurrentBuilding->IsVisible()) << "the controller opens the HUD's building panel";
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::None) << "its buttons need the pointer";
    controller->HideCurrentBuildingDialog();
    StepFrame();
    EXPECT_FALSE(hud->uiCurrentBuilding->IsVisible());
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::Locked);

    // Hit points are written straight to zero, so the time of death is written by hand as well.
    player->SetCurrentHp(0);
    player->SetLastDeadTime(Engine::Time::UnixSeconds());
    StepFrames(2);
    const auto respawn = Engine::FindObjectOfType<Korvane::UIRespawnDialog>(true);
    ASSERT_TRUE(respawn);
    EXPECT_TRUE(respawn->IsVisible());
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::None) << "the dead can reach Respawn";
}

TEST_F(HudWiringTest, TheGaugesFollowThePlayingCharactersValues)
{
    player->SetCurrentStamina(64);
    player->SetCurrentFood(41);
    player->SetCurrentWater(77);
    StepFrame();
    EXPECT_EQ(GaugeText("Health"), "200/250");
    // SetUp left the character at 200 hit points of 250, which is 0.8; further down, 90 of 250 is
    // 0.36.
    EXPECT_FLOAT_EQ(GaugeFill("Health"), 0.8f);
    EXPECT_EQ(GaugeText("Stamina"), "64/100");
    EXPECT_EQ(GaugeText("Food"), "41/100");
    EXPECT_EQ(GaugeText("Water"), "77/100");

    player->SetCurrentHp(90);
    StepFrame();
    EXPECT_EQ(GaugeText("Health"), "90/250");
    EXPECT_FLOAT_EQ(GaugeFill("Health"), 0.36f);
    const auto status = Engine::FindObjectOfType<Korvane::UIPlayingCharacterStatus>(true);
    // SetUp equips no weapon, so the ammunition part must exist in the authored HUD but be
    // switched off.
    ASSERT_TRUE(status && status->ammoRoot);
    EXPECT_FALSE(status->ammoRoot->ActiveSelf()) << "empty hands show no ammunition";
}

TEST_F(HudWiringTest, SettingABuildingPasswordAsksTheDialogHostAndDropsTheTargetAtOnce)
{
    Engine::SceneObject& doorObject = Engine::CreateObject("Door");
    doorObject.AddComponent<Engine::NetworkIdentity>();
    Korvane::DoorEntity& door = doorObject.AddComponent<Korvane::DoorEntity>();
    controller->SetTargetEntity(Engine::Ref<Korvane::ITargetableEntity>(door, door));
    controller->SetBuildingPassword(Engine::Ref<Korvane::BuildingEntity>(door));
    // Checked before any frame is stepped: the target is dropped within the call itself. The
    // cursor, by contrast, is checked only after the step below.
    EXPECT_FALSE(controller->TargetEntity()) << "the target goes as soon as the dialog shows";
    const Engine::Ref<Korvane::UISceneGlobal>& global = Korvane::UISceneGlobal::Singleton();
    ASSERT_TRUE(global);
    EXPECT_TRUE(global->uiPasswordDialog->IsVisible());
    EXPECT_TRUE(Hud()->IsBlockController()) << "the dialog holds the controls";
    StepFrame();
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::None);
}

}  // namespace hud_wiring_test
// Tells the engine that HudPlayer derives from PlayerCharacterEntity. It stands outside the
// namespace, so both names are written in full.
DESCRIBE(hud_wiring_test::HudPlayer, Korvane::PlayerCharacterEntity);
