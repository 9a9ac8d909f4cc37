/*
 * Checks objects that are switched on or off depending on whether a character is in a safe area.
 * Each activator drives a separate sign object, whose active flag the test reads after stepping a
 * frame. An activator placed below an entity follows that entity, while one without a parent
 * follows the current playing character. The test changes the playing character and the safe area
 * in turn to tell these two sources apart.
 */
#include "client/ui/character/hud_button_activators.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/safe_area.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <string>

namespace hud_button_activators_test {

/// Two player entities, a safe area and a sign object for each activator; no controller.
class SafeAreaActivators : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        area = Engine::Ref<Korvane::SafeArea>(Engine::CreateObject("Camp").AddComponent<Korvane::SafeArea>());
        first = Player("First");
        second = Player("Second");
    }
    void TearDown() override
    {
        // Lets go of the playing character while its entity and the game instance still exist.
        Korvane::GameInstance::SetPlayingCharacterAsEntity({});
        SceneTest::TearDown();
        Korvane::GameInstance::SetSingleton({});
    }

    static Engine::Ref<Korvane::PlayerCharacterEntity> Player(const std::string& name)
    {
        return Engine::Ref<Korvane::PlayerCharacterEntity>(
            Engine::CreateObject(name).AddComponent<Korvane::PlayerCharacterEntity>());
    }
    /// An activator of class T with one sign, below `parent` when given.
    template <class T>
    Engine::Ref<Engine::SceneObject> Activator(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        // Parented before the component is added, so the activator already has the entity above it
        // when it is created.
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform());
        // The sign stays outside the activator's hierarchy, and its own flag is what the tests
        // read.
        Engine::SceneObject& sign = Engine::CreateObject(name + " sign");
        object.AddComponent<T>().activateObjects = {Engine::Ref<Engine::SceneObject>(sign)};
        return Engine::Ref<Engine::SceneObject>(sign);
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::SafeArea> area;
    Engine::Ref<Korvane::PlayerCharacterEntity> first;
    Engine::Ref<Korvane::PlayerCharacterEntity> second;
};

TEST_F(SafeAreaActivators, UnderAnEntityTheyShowItsStateElseTheyFollowThePlayingCharacter)
{
    // The first two have no entity above them; the third sits below the second player and must
    // ignore who is playing.
    const auto followsSafe = Activator<Korvane::IsInSafeAreaActivator>("follows safe");
    const auto followsUnsafe = Activator<Korvane::IsNotInSafeAreaActivator>("follows unsafe");
    const auto ownUnsafe = Activator<Korvane::IsNotInSafeAreaActivator>("own unsafe", &second->Owner());
    StepFrame();
    EXPECT_FALSE(followsSafe->ActiveSelf()) << "no playing character: not in a safe area";
    EXPECT_TRUE(followsUnsafe->ActiveSelf()) << "no playing character: the not-safe objects show";
    EXPECT_TRUE(ownUnsafe->ActiveSelf());

    // Only the first entity is in the area, so the two following signs flip while the sign below
    // the second entity stays on.
    first->SetSafeArea(area);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(first.As<Korvane::BasePlayerCharacterEntity>());
    StepFrame();
    EXPECT_TRUE(followsSafe->ActiveSelf());
    EXPECT_FALSE(followsUnsafe->ActiveSelf());
    EXPECT_TRUE(ownUnsafe->ActiveSelf()) << "the one below the second entity shows the second entity";

    // The first entity is still in the area, so the signs can only change back because the playing
    // character did.
    Korvane::GameInstance::SetPlayingCharacterAsEntity(second.As<Korvane::BasePlayerCharacterEntity>());
    StepFrame();
    EXPECT_FALSE(followsSafe->ActiveSelf()) << "the new playing character is outside";
    EXPECT_TRUE(followsUnsafe->ActiveSelf());
    // The playing character stays the same here, so the activators must also notice a change of
    // area on the entity they already follow. Both not-safe signs now read the second entity, one
    // as playing character and one as parent, and go off together.
    second->SetSafeArea(area);
    StepFrame();
    EXPECT_FALSE(followsUnsafe->ActiveSelf());
    EXPECT_FALSE(ownUnsafe->ActiveSelf());
}

}  // namespace hud_button_activators_test
