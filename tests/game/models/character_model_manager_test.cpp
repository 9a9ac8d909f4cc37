/*
 * Puts a character with a main model and two seat models under one manager and checks which model
 * is active, what state it is shown in and when the manager reports a change. Vehicle, hide and
 * first-person answers go in through the manager, much as they would every frame, and the effects
 * are read from the models. Most tests therefore repeat a call and expect that only the first has
 * an effect. The last test uses a model alone, without a manager.
 */
#include "model_fixture.h"

#include "game/core/movement_state.h"
#include "game/data/settings/vehicle_type.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/character_model_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace Korvane::ModelsTests {
namespace {

using State = GameEntityModel::EVisibleState;

/// Counts how often it was made the active model.
class SwitchCountingModel : public StillModel {
public:
    // Raised by the hook below, so a switch that is repeated without need shows up as a higher
    // number even when the active model is the same.
    int switchedTo = 0;

protected:
    void OnSwitchedToThisModel() override { ++switchedTo; }
};

/// A character with its main model on the manager's object and a jeep whose two seats have models of their own.
class CharacterModelManagerTest : public ModelTest {
protected:
    // The base set-up comes first because it prepares the scene the objects are created in. The
    // character stays inactive until the seats, the lamp and the vehicle entry are linked, so the
    // models register with everything in place. A seat model's position in the vehicle entry is
    // its seat index.
    void SetUp() override
    {
        ModelTest::SetUp();
        jeep = Engine::DataAsset::Create<VehicleType>("jeep");
        Engine::SceneObject& character = Engine::CreateObject("character");
        character.SetActive(false);
        manager = character.AddComponent<CharacterModelManager>();
        main = character.AddComponent<SwitchCountingModel>();
        for (const char* name : {"driver", "passenger"})
            seats.push_back(Engine::CreateObject(name, character.GetTransform()).AddComponent<SwitchCountingModel>());
        lamp = Engine::CreateObject("dashboard lamp", character.GetTransform());
        lamp->SetActive(false);
        // Only the driver's seat has the lamp, and the lamp starts inactive, so its state tells
        // whether that seat model is switched in.
        seats[0]->activateObjectsWhenSwitchModel = {lamp};
        main->vehicleModels = {VehicleCharacterModel{jeep, {seats[0], seats[1]}}};
        character.SetActive(true);
    }

    Engine::Ref<VehicleType> jeep;
    Engine::Ref<CharacterModelManager> manager;
    Engine::Ref<SwitchCountingModel> main;
    std::vector<Engine::Ref<SwitchCountingModel>> seats;
    Engine::Ref<Engine::SceneObject> lamp;
};

TEST_F(CharacterModelManagerTest, SeatsSwitchOnceAndHandTheStateOver)
{
    ASSERT_EQ(manager->ActiveTpsModel(), main);
    EXPECT_EQ(main->switchedTo, 1) << "the main model becomes active when it registers";
    EXPECT_EQ(seats[0]->MainModel(), main) << "seat models share the main model's caches";

    // The state is given to the main model before anyone is seated, so what the seat model shows
    // later can only have been handed over on the switch.
    main->SetIsDead(true);
    main->SetMovementState(MovementState::IsGrounded | MovementState::Forward, ExtraMovementState::IsCrouching,
                           Engine::Vec2(1, 0), false);
    for (int frame = 0; frame < 3; ++frame)
        manager->UpdatePassengingVehicle(jeep, 0);
    ASSERT_EQ(manager->ActiveTpsModel(), seats[0]);
    EXPECT_EQ(seats[0]->switchedTo, 1) << "the same seat every frame switches once";
    EXPECT_FALSE(main->IsActiveModel());
    EXPECT_TRUE(seats[0]->IsActiveModel());
    EXPECT_TRUE(seats[0]->IsDead());
    EXPECT_EQ(seats[0]->ExtraMovementState(), ExtraMovementState::IsCrouching);
    EXPECT_EQ(seats[0]->Direction2D(), Engine::Vec2(1, 0));
    EXPECT_TRUE(lamp->ActiveSelf());

    // The jeep has models for seats 0 and 1, so index 2 is out of range.
    manager->UpdatePassengingVehicle(jeep, 2);
    EXPECT_EQ(manager->ActiveTpsModel(), main) << "a seat beyond the seat models rides on the main model";
    EXPECT_FALSE(lamp->ActiveSelf()) << "the seat model's switch objects are back as authored";
    manager->UpdatePassengingVehicle(jeep, 1);
    EXPECT_EQ(manager->ActiveTpsModel(), seats[1]);
    for (int frame = 0; frame < 3; ++frame)
        manager->UpdatePassengingVehicle({}, 0);
    EXPECT_EQ(manager->ActiveTpsModel(), main);
    // The three switches are the registration, the fall back for seat 2 and the first of the three
    // calls without a vehicle.
    EXPECT_EQ(main->switchedTo, 3) << "leaving switches back once";
    EXPECT_TRUE(main->IsDead());
}

TEST_F(CharacterModelManagerTest, HideFlagsAndFirstPersonGiveTheMainModelsTheirStates)
{
    // Hiding wins over first person: with both set the model is invisible, and Fps appears only
    // when nothing hides it.
    const struct {
        bool hide;
        bool fps;
        State tps;
    } cases[] = {
        {true, false, State::Invisible},
        {true, true, State::Invisible},
        {false, false, State::Visible},
        {false, true, State::Fps},
    };
    // The rows run on the same manager, so each starts from the state the row before left. The
    // second row changes first person while hidden and the last one changes it while shown.
    for (const auto& [hide, fps, tps] : cases) {
        SCOPED_TRACE(testing::Message() << "hide " << hide << " fps " << fps);
        manager->SetIsFps(fps);
        manager->SetIsHide(CharacterModelManager::HIDE_SETTER_ENTITY, hide);
        EXPECT_EQ(manager->IsHide(), hide);
        EXPECT_EQ(main->VisibleState(), tps);
    }
    manager->SetIsHide(CharacterModelManager::HIDE_SETTER_ENTITY, false);
    // Each setter keeps its own answer. The entity's false does not cancel the controller's true,
    // so the model is shown only when no setter hides it.
    manager->SetIsHide(CharacterModelManager::HIDE_SETTER_CONTROLLER, true);
    EXPECT_TRUE(manager->IsHide()) << "any setter hides";
}

TEST_F(CharacterModelManagerTest, TheSameHideAnswerEveryFrameChangesNothingUntilAnotherModelIsMain)
{
    int changes = 0;
    // Counts the notices rather than the state, since a repeated answer would leave the state
    // equal and go unnoticed otherwise.
    main->onVisibleStateChange.AddListener(*main, [&](State) { ++changes; });
    for (int frame = 0; frame < 3; ++frame)
        manager->SetIsHide(CharacterModelManager::HIDE_SETTER_ENTITY, true);
    EXPECT_EQ(main->VisibleState(), State::Invisible);
    EXPECT_EQ(changes, 1);

    manager->SetMainTpsModel(seats[1]);
    // The entity already answered true, but to the former main model. The call must not be skipped
    // as a repeat, or the new model would stay visible.
    manager->SetIsHide(CharacterModelManager::HIDE_SETTER_ENTITY, true);
    EXPECT_EQ(seats[1]->VisibleState(), State::Invisible) << "a new main model is given the state it was not shown";
    manager->SetIsHide(CharacterModelManager::HIDE_SETTER_ENTITY, false);
    EXPECT_EQ(seats[1]->VisibleState(), State::Visible);
    EXPECT_EQ(main->VisibleState(), State::Invisible) << "the former main model is left alone";
}

TEST_F(CharacterModelManagerTest, TheSerialMovesWithEveryChangeAndStandsAcrossCallsThatChangeNothing)
{
    using Setter = std::uint8_t;
    constexpr Setter entity = CharacterModelManager::HIDE_SETTER_ENTITY;
    constexpr Setter controller = CharacterModelManager::HIDE_SETTER_CONTROLLER;
    // The order of the rows matters, as each call starts from what the earlier ones left. A hide
    // answer counts as a repeat only when the same setter gave the same answer in the call just
    // before: after the controller's false, the entity's true is a change again, although the
    // model was hidden all along. A new main model also makes the next answer count as a change.
    const struct {
        const char* what;
        std::function<void()> call;
        bool changes;
    } calls[] = {
        {"on foot again", [&] { manager->UpdatePassengingVehicle({}, 0); }, false},
        {"a seat", [&] { manager->UpdatePassengingVehicle(jeep, 0); }, true},
        {"the same seat", [&] { manager->UpdatePassengingVehicle(jeep, 0); }, false},
        {"another seat", [&] { manager->UpdatePassengingVehicle(jeep, 1); }, true},
        {"on foot", [&] { manager->UpdatePassengingVehicle({}, 0); }, true},
        {"a hide answer", [&] { manager->SetIsHide(entity, true); }, true},
        {"the same answer", [&] { manager->SetIsHide(entity, true); }, false},
        {"another setter's answer", [&] { manager->SetIsHide(controller, false); }, true},
        {"the first setter again", [&] { manager->SetIsHide(entity, true); }, true},
        {"first person", [&] { manager->SetIsFps(true); }, true},
        {"first person again", [&] { manager->SetIsFps(true); }, false},
        {"another main model", [&] { manager->SetMainTpsModel(seats[1]); }, true},
        {"the answer for the new main model", [&] { manager->SetIsHide(entity, true); }, true},
        {"an active model", [&] { manager->SwitchTpsModel(seats[0]); }, true},
        {"a first-person main model", [&] { manager->SetMainFpsModel(seats[0]); }, true},
        {"its answer", [&] { manager->SetIsHide(entity, true); }, true},
    };
    for (const auto& [what, call, changes] : calls) {
        SCOPED_TRACE(what);
        const std::uint64_t before = manager->StateSerial();
        call();
        // Only equality is checked, so the serial may move by more than one step for a change.
        // Code that compares it should do the same.
        EXPECT_EQ(manager->StateSerial() != before, changes);
    }
}

TEST_F(CharacterModelManagerTest, ModelNumbersWrapAfter255)
{
    // The main model and the two seat models took 0, 1 and 2.
    for (int number = 3; number < 255; ++number)
        manager->InitTpsModel(*seats[1]);
    // The loop made 252 calls and handed out 3 to 254, so this call gets the last value a byte can
    // hold and the next begins again at 0. That number was already given to the main model, so a
    // number is not unique after a wrap.
    EXPECT_EQ(manager->InitTpsModel(*seats[1]), 255);
    EXPECT_EQ(manager->InitTpsModel(*seats[1]), 0);
    EXPECT_EQ(manager->ActiveTpsModel(), main) << "registering a model that is not the main one switches nothing";
}

TEST_F(CharacterModelManagerTest, AModelWithoutAManagerIsItsOwnActiveModelGroundedAliveAndFacingBack)
{
    Engine::SceneObject& prop = Engine::CreateObject("mannequin");
    prop.SetActive(false);
    SwitchCountingModel& alone = prop.AddComponent<SwitchCountingModel>();
    // Set before activation on purpose: becoming its own active model puts the state back to the
    // defaults, so the model must be alive afterwards.
    alone.SetIsDead(true);
    prop.SetActive(true);
    EXPECT_EQ(alone.Id(), static_cast<int32_t>(alone.InstanceId())) << "no networked identity to take an id from";
    EXPECT_EQ(alone.MainModel().Get(), &alone);
    EXPECT_TRUE(alone.IsActiveModel());
    EXPECT_EQ(alone.switchedTo, 1);
    EXPECT_FALSE(alone.IsDead());
    EXPECT_EQ(alone.MovementState(), MovementState::IsGrounded);
    EXPECT_EQ(alone.ExtraMovementState(), ExtraMovementState::None);
    // The default facing is straight down in 2D terms, not a zero vector.
    EXPECT_EQ(alone.Direction2D(), Engine::Vec2(0, -1));
    EXPECT_FLOAT_EQ(alone.MoveAnimationSpeedMultiplier(), 1.0f);
}

}  // namespace
}  // namespace Korvane::ModelsTests
