/*
 * Follows a controller from the spawn of the client's own character to the end of that character.
 * The game manager's server type is set first, because it decides whether a spawn makes a
 * controller at all; the tests then spawn, step frames until the singleton appears and compare it
 * with the playing character. The template reference in the game instance is changed between
 * spawns to show which template gets used.
 */
#include "controller_fixture.h"

#include "client/control/base_player_character_controller.h"
#include "game/instance/game_instance.h"

#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"

namespace controller_lifecycle_test {

using namespace controller_fixture;
using Korvane::BasePlayerCharacterController;
using Korvane::GameInstance;

TEST_F(ControllerTest, AnOwnedCharacterInAGameMakesTheControllerThatEndsWithIt)
{
    MakeGameManager(Korvane::GameServerType::Game);
    Engine::Ref<NetPlayer> own = SpawnOwned();
    ASSERT_TRUE(own);
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Current()); })) << "made from the game instance's template";
    Engine::Ref<TestController> controller = Current();
    EXPECT_EQ(BasePlayerCharacterController::PlayingCharacterEntity(), own.As<Korvane::BasePlayerCharacterEntity>());
    EXPECT_EQ(controller->setups, 1);
    // The name comes from the fixture's controller.json, so it shows which template the controller
    // was made from.
    EXPECT_EQ(BasePlayerCharacterController::LastPrefab()->Owner().Name(), "Controller");
    int desetups = 0;
    Engine::SceneObject& listener = Engine::CreateObject("listener");
    controller->onDesetup.AddListener(listener, [&](Engine::Ref<BasePlayerCharacterController>) { ++desetups; });

    // A character of someone else makes no second controller and does not take over.
    Engine::Ref<NetPlayer> other = SpawnOther({3, 0, 0});
    ASSERT_TRUE(other);
    // An absence gives no event to wait for, so a few frames are run to let a second controller
    // appear if one were made.
    StepFrames(3);
    EXPECT_EQ(Current(), controller);
    EXPECT_EQ(Engine::FindObjectsOfType<TestController>().size(), 1u);

    Engine::Destroy(own->Owner());
    StepFrames(2);
    EXPECT_FALSE(controller) << "the controller's object goes with the character";
    EXPECT_FALSE(BasePlayerCharacterController::Singleton()) << "a destroyed singleton reads as none";
    EXPECT_EQ(desetups, 1);
}

TEST_F(ControllerTest, InTheLobbyOrWithoutATemplateNoControllerIsMade)
{
    MakeGameManager(Korvane::GameServerType::Lobby);
    Engine::Ref<NetPlayer> own = SpawnOwned();
    ASSERT_TRUE(own);
    StepFrames(5);
    EXPECT_FALSE(Current());
    EXPECT_EQ(GameInstance::PlayingCharacterEntity(), own.As<Korvane::BasePlayerCharacterEntity>())
        << "the lobby character is still the playing one";
}

TEST_F(ControllerTest, WithoutATemplateReferenceTheLastTemplateIsUsedOnlyWhileAControllerExists)
{
    MakeGameManager(Korvane::GameServerType::Game);
    // The fixture has already set this reference; it is cleared before the spawn so that the first
    // character finds no template.
    instance->remoteDefaultControllerPrefab.SetAssetId("");
    Engine::Ref<NetPlayer> first = SpawnOwned();
    StepFrames(3);
    EXPECT_FALSE(Current()) << "no template and no controller yet: a warning and nothing made";

    instance->remoteDefaultControllerPrefab.SetAssetId("templates/controller.json");
    // The first character goes before the second spawns, so the controller awaited below belongs
    // to the second.
    Engine::Destroy(first->Owner());
    StepFrames(2);
    Engine::Ref<NetPlayer> second = SpawnOwned();
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Current()); }));
    Engine::Ref<TestController> made = Current();

    instance->remoteDefaultControllerPrefab.SetAssetId("");
    Engine::Ref<NetPlayer> third = SpawnOwned({2, 0, 0});
    // The second character was not destroyed, so a controller already exists here. Comparing with
    // made keeps the wait from ending on that old one.
    ASSERT_TRUE(StepUntil([&] { return Current() && Current() != made; })) << "LastPrefab stands in for the reference";
    EXPECT_EQ(BasePlayerCharacterController::PlayingCharacterEntity(), third.As<Korvane::BasePlayerCharacterEntity>());
}

TEST_F(ControllerTest, BindingIgnoresCharactersOfOthersAndRebindingRunsDesetupThenSetup)
{
    MakeGameManager(Korvane::GameServerType::Game);
    Engine::Ref<NetPlayer> own = SpawnOwned();
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Current()); }));
    Engine::Ref<TestController> controller = Current();
    std::vector<std::string> events;
    Engine::SceneObject& listener = Engine::CreateObject("listener");
    controller->onSetup.AddListener(listener,
                                    [&](Engine::Ref<BasePlayerCharacterController>) { events.push_back("setup"); });
    controller->onDesetup.AddListener(listener,
                                      [&](Engine::Ref<BasePlayerCharacterController>) { events.push_back("desetup"); });

    Engine::Ref<NetPlayer> other = SpawnOther({3, 0, 0});
    // The storage entry is a probe: it survives a refused binding and is gone after an accepted
    // one, which shows whether the binding went through.
    GameInstance::OpenedStorages()["box"] = {};
    controller->SetPlayingCharacterEntity(other.As<Korvane::BasePlayerCharacterEntity>());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(GameInstance::PlayingCharacterEntity(), own.As<Korvane::BasePlayerCharacterEntity>());
    EXPECT_EQ(GameInstance::OpenedStorages().size(), 1u) << "a character of another client changes nothing";

    // Binding the character that is already bound is not skipped; it runs the whole cycle again,
    // with the old binding ended before the new one starts.
    controller->SetPlayingCharacterEntity(own.As<Korvane::BasePlayerCharacterEntity>());
    EXPECT_EQ(events, (std::vector<std::string>{"desetup", "setup"}));
    EXPECT_TRUE(GameInstance::OpenedStorages().empty());
    // The listeners write to the local events vector by reference. They are removed before it goes
    // out of scope, since the controller lives on into TearDown and a desetup there would write to
    // a dead vector.
    controller->onSetup.RemoveListeners(listener);
    controller->onDesetup.RemoveListeners(listener);
}

}  // namespace controller_lifecycle_test
