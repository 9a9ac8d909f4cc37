/*
 * Drives weapon abilities by hand, frame by frame, against a fake shooter controller that stores
 * whatever it is told. An ability does not keep its own activation state: each call to
 * UpdateActivation takes the current state and elapsed time and returns the next state, which the
 * test passes on. OnPreActivate and OnPreDeactivate stand at the start of a change, and Setup must
 * come before them to hand over the controller. The zoom tests also read player preferences, kept
 * in a temporary folder for each test.
 */
#include "data_fixtures.h"
#include "engine/base/object.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "game/data/items/launch_sfx_weapon_ability.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;
using State = WeaponAbilityState;
using View = ShooterControllerViewMode;

/// A shooter controller as the zoom sees it, recording what it was told.
class FakeShooterController : public Engine::Object,
                              public IWeaponAbilityController,
                              public IShooterWeaponController,
                              public IZoomWeaponAbilityController {
public:
    bool sprinting = false;
    View viewMode = View::Tps;
    float cameraFov = 60;
    float currentCameraFov = 60;
    float rotationSpeedScale = 1;
    float gyroscopeSpeedScale = 1;
    bool hideCrosshair = false;
    bool isZoom = false;
    bool showZoomCrosshair = false;
    std::string zoomCrosshairSprite;
    int initialised = 0;
    int cameraUpdates = 0;

    bool IsSprinting() const override { return sprinting; }
    View ViewMode() const override { return viewMode; }
    void SetViewMode(View value) override { viewMode = value; }
    float CameraFov() const override { return cameraFov; }
    float CurrentCameraFov() const override { return currentCameraFov; }
    void SetCurrentCameraFov(float value) override { currentCameraFov = value; }
    void SetCameraRotationSpeedScale(float value) override { rotationSpeedScale = value; }
    void SetCameraRotationGyroscopeSpeedScale(float value) override { gyroscopeSpeedScale = value; }
    void SetHideCrosshair(bool value) override { hideCrosshair = value; }
    void SetIsZoom(bool value) override { isZoom = value; }
    void UpdateCameraSettings() override { ++cameraUpdates; }
    void InitialZoomCrosshair() override { ++initialised; }
    void SetZoomCrosshairSprite(const std::string& sprite) override { zoomCrosshairSprite = sprite; }
    void SetShowZoomCrosshair(bool value) override { showZoomCrosshair = value; }
};

class WeaponAbilityTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The player's stored settings are read: keep them in a folder of this test's own.
        folder = Engine::Testing::ScratchFolder("dravel-zoom");
        std::filesystem::create_directories(folder);
        // The folder is set before the shared preferences are reset, so that settings stored by
        // the player cannot change the default speeds the tests expect.
        Engine::DataFolder::SetPath(folder);
        Engine::Preferences::ResetShared();
        controller = Engine::MakeShared<FakeShooterController>();
        zoom = Make<ZoomWeaponAbility>("rifle_scope");
    }

    /// What the controller does on the activate input.
    State Activate(State state)
    {
        if (state != State::Activated && state != State::Activating) {
            zoom->OnPreActivate();
            return State::Activating;
        }
        return state;
    }

    // Undoes SetUp in reverse, resetting the preferences before their folder is taken away.
    // GoogleTest calls this after a failed ASSERT too, so the folder is removed either way.
    void TearDown() override
    {
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(folder);
        DataTest::TearDown();
    }

    std::filesystem::path folder;
    Engine::Ref<FakeShooterController> controller;
    Engine::Ref<ZoomWeaponAbility> zoom;
};

// The whole change takes 0.8 seconds in each direction, so two steps of 0.4 cover it. The first
// lands halfway at 40, and the second reaches the end and changes the state.
TEST_F(WeaponAbilityTest, ZoomingInTakesFourFifthsOfASecond)
{
    zoom->Setup(controller, CharacterItem::Create(1));
    EXPECT_EQ(controller->initialised, 1);
    int activations = 0;
    // The event belongs to the class and not to one zoom, and it fires during OnPreActivate,
    // before any update.
    ZoomWeaponAbility::OnActivateZoomAbility().AddListener(*controller, [&activations] { ++activations; });
    State state = Activate(State::Deactivated);
    EXPECT_TRUE(controller->isZoom);
    EXPECT_EQ(activations, 1);
    state = zoom->UpdateActivation(state, 0.4f);
    EXPECT_EQ(state, State::Activating);
    EXPECT_FLOAT_EQ(controller->currentCameraFov, 40) << "half way from 60 to 20";
    EXPECT_FLOAT_EQ(controller->rotationSpeedScale, 0.5f);
    state = zoom->UpdateActivation(state, 0.4f);
    EXPECT_EQ(state, State::Activated);
    EXPECT_FLOAT_EQ(controller->currentCameraFov, 20);
    EXPECT_EQ(controller->viewMode, View::Tps) << "no scope picture: the view stays";
    EXPECT_FALSE(controller->hideCrosshair);
    EXPECT_FALSE(controller->showZoomCrosshair);

    zoom->OnPreDeactivate();
    EXPECT_FALSE(controller->isZoom);
    state = zoom->UpdateActivation(State::Deactivating, 0.4f);
    state = zoom->UpdateActivation(state, 0.4f);
    EXPECT_EQ(state, State::Deactivated);
    EXPECT_FLOAT_EQ(controller->currentCameraFov, 60);
}

// The zoom slows either the camera or the gyroscope. With the gyroscope limited to scopes, its
// scale is written and the camera's is left alone.
TEST_F(WeaponAbilityTest, TheTurnSpeedIsThePlayersOwnForThisScopeWhenStored)
{
    zoom->cameraRotationSpeedScaleSaveKey = "ZOOM_SPEED_RED_DOT";
    zoom->gyroscopeCameraRotationSpeedScaleSaveKey = "GYRO_ZOOM_SPEED_RED_DOT";
    // Nothing is stored under the key yet, so the ability falls back to its own 0.5.
    EXPECT_FLOAT_EQ(zoom->CameraRotationSpeedScale(), 0.5f);
    Engine::Preferences::Shared().SetFloat("ZOOM_SPEED_RED_DOT", 0.3f);
    Engine::Preferences::Shared().SetFloat("GYRO_ZOOM_SPEED_RED_DOT", 0.8f);
    zoom->Setup(controller, CharacterItem::Create(1));
    zoom->UpdateActivation(Activate(State::Deactivated), 0.1f);
    EXPECT_FLOAT_EQ(controller->rotationSpeedScale, 0.3f);
    EXPECT_FLOAT_EQ(controller->gyroscopeSpeedScale, 1) << "the gyroscope is not limited to scopes";

    Engine::Preferences::Shared().SetInt("GYROSCOPE_ENABLE", 1);
    EXPECT_TRUE(ZoomWeaponAbility::EnableGyroscopeScopeOnly());
    // Put back to full speed so that a write by the next update would show. Setup is not called
    // again, so the changed preference is picked up during the update itself.
    controller->rotationSpeedScale = 1;
    zoom->UpdateActivation(State::Activating, 0.1f);
    EXPECT_FLOAT_EQ(controller->gyroscopeSpeedScale, 0.8f);
    EXPECT_FLOAT_EQ(controller->rotationSpeedScale, 1);
}

// The view changes as soon as the zoom is requested, but the scope picture waits for the first
// update.
TEST_F(WeaponAbilityTest, AScopePictureSwitchesToFirstPersonAndShowsOnceActivating)
{
    zoom->zoomCrosshair = "art/ui/scope_4x.png";
    zoom->Setup(controller, CharacterItem::Create(1));
    State state = Activate(State::Deactivated);
    EXPECT_EQ(controller->viewMode, View::Fps);
    EXPECT_EQ(controller->zoomCrosshairSprite, "art/ui/scope_4x.png");
    state = zoom->UpdateActivation(state, 0.1f);
    EXPECT_TRUE(controller->showZoomCrosshair);
    EXPECT_TRUE(controller->hideCrosshair);
    // Runs until the state changes instead of counting eight steps, because sums of 0.1 in
    // floating point need not reach 0.8 exactly.
    while (state == State::Activating)
        state = zoom->UpdateActivation(state, 0.1f);
    EXPECT_EQ(state, State::Activated);

    zoom->OnPreDeactivate();
    EXPECT_EQ(controller->viewMode, View::Tps) << "the view from before the zoom comes back";
    // Leaving is split the same way: the view returned at once, while the crosshairs change with
    // this update.
    state = zoom->UpdateActivation(State::Deactivating, 0.1f);
    EXPECT_FALSE(controller->showZoomCrosshair);
    EXPECT_FALSE(controller->hideCrosshair);
}

// Neither option needs a scope picture: the normal crosshair disappears with nothing shown in its
// place.
TEST_F(WeaponAbilityTest, HidingTheCrosshairWithoutAScopeAndForcingFirstPerson)
{
    zoom->hideCrosshairWhileZooming = true;
    zoom->forceUseFpsViewMode = true;
    zoom->Setup(controller, CharacterItem::Create(1));
    const State state = zoom->UpdateActivation(Activate(State::Deactivated), 0.1f);
    EXPECT_EQ(state, State::Activating);
    EXPECT_TRUE(controller->hideCrosshair);
    EXPECT_FALSE(controller->showZoomCrosshair);
    EXPECT_EQ(controller->viewMode, View::Fps);
}

// The zoom reacts to the sprint inside UpdateActivation, without OnPreDeactivate being called by
// the test. It remembers that a sprint interrupted it, and from Deactivated it starts again by
// itself when the sprint ends.
TEST_F(WeaponAbilityTest, ASprintZoomsOutAndTheEndOfItZoomsBackIn)
{
    zoom->Setup(controller, CharacterItem::Create(1));
    State state = Activate(State::Deactivated);
    // A step longer than 0.8 seconds finishes the zoom in one update.
    state = zoom->UpdateActivation(state, 1.0f);
    ASSERT_EQ(state, State::Activated);

    controller->sprinting = true;
    state = zoom->UpdateActivation(state, 0.1f);
    EXPECT_EQ(state, State::Deactivating);
    EXPECT_FALSE(controller->isZoom);
    state = zoom->UpdateActivation(state, 1.0f);
    EXPECT_EQ(state, State::Deactivated);
    EXPECT_EQ(zoom->UpdateActivation(state, 0.1f), State::Deactivated) << "still sprinting";

    controller->sprinting = false;
    state = zoom->UpdateActivation(state, 0.1f);
    EXPECT_EQ(state, State::Activating) << "no input needed";
    EXPECT_TRUE(controller->isZoom);
    state = zoom->UpdateActivation(state, 1.0f);
    EXPECT_EQ(state, State::Activated);
    // Restarting used up the memory of the sprint, so a later Deactivated state is left alone.
    EXPECT_EQ(zoom->UpdateActivation(State::Deactivated, 0.1f), State::Deactivated) << "only once";
}

// The sprint is noticed on the first update, before the scope picture has been shown, so neither
// crosshair setting changes.
TEST_F(WeaponAbilityTest, ASprintWhileZoomingInCancelsAtOnce)
{
    zoom->zoomCrosshair = "art/ui/scope_4x.png";
    zoom->Setup(controller, CharacterItem::Create(1));
    State state = Activate(State::Deactivated);
    controller->sprinting = true;
    state = zoom->UpdateActivation(state, 0.1f);
    EXPECT_EQ(state, State::Deactivating);
    EXPECT_FALSE(controller->showZoomCrosshair);
    EXPECT_FALSE(controller->hideCrosshair);
}

// The zoom began in the Tps view. Finding another view on the next update ends it, and the
// player's new choice wins over restoring the old one.
TEST_F(WeaponAbilityTest, SwitchingTheViewWhileZoomedEndsTheZoomAndKeepsTheNewView)
{
    int deactivations = 0;
    ZoomWeaponAbility::OnDeactivateZoomAbility().AddListener(*controller, [&deactivations] { ++deactivations; });
    zoom->Setup(controller, CharacterItem::Create(1));
    State state = zoom->UpdateActivation(Activate(State::Deactivated), 1.0f);
    ASSERT_EQ(state, State::Activated);
    controller->viewMode = View::Shoulder;
    state = zoom->UpdateActivation(state, 0.1f);
    EXPECT_EQ(state, State::Deactivating);
    EXPECT_EQ(controller->viewMode, View::Shoulder);
    EXPECT_EQ(deactivations, 1);
    EXPECT_GE(controller->cameraUpdates, 1);
}

// For the zoom, ending on reload is a setting that starts off. The other ability ends on both
// death and reload without being configured.
TEST_F(WeaponAbilityTest, WhatEndsAnAbility)
{
    EXPECT_TRUE(zoom->ShouldDeactivateOnDead());
    EXPECT_FALSE(zoom->ShouldDeactivateOnReload());
    zoom->shouldDeactivateOnReload = true;
    EXPECT_TRUE(zoom->ShouldDeactivateOnReload());
    EXPECT_EQ(zoom->AbilityKey(), "ZOOM_WEAPON_ABILITY");

    auto suppressor = Make<LaunchSfxWeaponAbility>("suppressor");
    EXPECT_EQ(suppressor->AbilityKey(), "LAUNCH_SFX_WEAPON_ABILITY");
    EXPECT_TRUE(suppressor->ShouldDeactivateOnDead());
    EXPECT_TRUE(suppressor->ShouldDeactivateOnReload());
    suppressor->Setup(controller, CharacterItem::Create(1));
    suppressor->OnPreActivate();
    // This ability has no active phase: whatever state goes in, Deactivated comes out.
    for (State state : {State::Deactivated, State::Activating, State::Activated, State::Deactivating})
        EXPECT_EQ(suppressor->UpdateActivation(state, 1.0f), State::Deactivated);
}

// Every entry point has to cope with a null controller, including Desetup at the end.
TEST_F(WeaponAbilityTest, AZoomWithoutAControllerChangesNothingAndKeepsItsState)
{
    zoom->Setup(nullptr, CharacterItem::Create(1));
    State state = Activate(State::Deactivated);
    state = zoom->UpdateActivation(state, 0.4f);
    EXPECT_EQ(state, State::Activating);
    // A value outside the four states used here is passed back as it came, not reset to
    // Deactivated.
    EXPECT_EQ(zoom->UpdateActivation(static_cast<State>(9), 0.1f), static_cast<State>(9));
    zoom->Desetup();
}

}  // namespace
