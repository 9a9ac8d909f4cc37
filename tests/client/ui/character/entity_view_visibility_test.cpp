/*
 * Checks when a plate over a damageable entity is shown, read from whether its canvas is enabled.
 * The fixture puts a target, a plate and a game instance into a scene and lets the clock run
 * before a test starts. A test then places a playing character, sets the plate's public rule
 * fields and assigns an entity, which triggers a check at once. Hits reach the plate through the
 * target's damage event, and stepped frames let its own repeating check and hit window run.
 */
#include "client/ui/character/ui_base_game_entity.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace entity_view_visibility_test {

/// A damageable thing standing in the world; its HP is set by the test.
class Target : public Korvane::DamageableEntity {
public:
    int32_t MaxHp() const override { return 100; }
    void ApplyReceiveDamage(Korvane::HitBoxPosition, Engine::Vec3, const Korvane::EntityInfo&, Korvane::DamageMap&,
                            const Korvane::CharacterItem&, Engine::Ref<Korvane::BaseSkill>, int32_t, int32_t,
                            Korvane::CombatAmountType&, int32_t&) override
    {}
};

/// A nameplate over a target, a playing character at the origin and a clock well past start-up.
class EntityViewVisibility : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        // The base scene has to exist before objects are created, and the game instance is
        // registered before the plate is added and stepped.
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        Engine::SceneObject& object = Engine::CreateObject("Target");
        target = Engine::Ref<Target>(object.AddComponent<Target>());
        target->SetCurrentHp(50);
        Engine::SceneObject& plate = Engine::CreateObject("Plate");
        plate.AddComponent<Engine::RectTransform>();
        view = Engine::Ref<Korvane::UIDamageableEntity>(plate.AddComponent<Korvane::UIDamageableEntity>());
        StepFrames(150, 0.02);  // three seconds: the start-up hit window is over
    }
    void TearDown() override
    {
        // Clears the playing character while the game instance is still registered. The singleton
        // goes last, after the scene has been torn down.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        SceneTest::TearDown();
        Korvane::GameInstance::SetSingleton({});
    }

    void Play(glm::vec3 position)
    {
        // SetUp leaves this call to the test, so a test can first look at the plate with no
        // playing character.
        Engine::SceneObject& object = Engine::CreateObject("Player");
        object.GetTransform().SetPosition(position);
        player = Engine::Ref<Korvane::PlayerCharacterEntity>(object.AddComponent<Korvane::PlayerCharacterEntity>());
        Korvane::GameInstance::SetPlayingCharacterAsEntity(player.As<Korvane::BasePlayerCharacterEntity>());
    }
    /// Assigns the entity, which runs the visibility check at once, and reads the result.
    bool ShownFor(const Engine::Ref<Korvane::DamageableEntity>& entity)
    {
        // Rule fields on the view must be set before this call, because the check it triggers
        // reads them as they are at that moment.
        view->SetData(entity);
        return view->CacheCanvas()->Enabled();
    }
    void Hit()
    {
        // Raises the event directly instead of dealing damage, so the amount of 5 is not taken off
        // the target through ApplyReceiveDamage. Tests set HP separately when they need a dead
        // target.
        target->onReceivedDamage.Invoke(Korvane::HitBoxPosition::Body, Engine::Vec3(0.0f), {},
                                        Korvane::CombatAmountType::NormalDamage, 5, Korvane::CharacterItem{}, {}, 0,
                                        Korvane::CharacterBuff{}, false);
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Target> target;
    Engine::Ref<Korvane::PlayerCharacterEntity> player;
    Engine::Ref<Korvane::UIDamageableEntity> view;
};

TEST_F(EntityViewVisibility, TheRuleByDistanceSelectionAndThePlayersOwnEntity)
{
    ASSERT_TRUE(view->CacheCanvas());
    EXPECT_FALSE(view->CacheCanvas()->Enabled()) << "a new view is hidden until its first check";
    view->visibility = Korvane::UIEntityVisibility::AlwaysVisible;
    // Even the most permissive rule yields to a missing playing character, which is why Play comes
    // only after this.
    EXPECT_FALSE(ShownFor(target.As<Korvane::DamageableEntity>())) << "no playing character, nothing shown";

    Play({0, 0, 0});
    struct Case {
        Korvane::UIEntityVisibility visibility;
        glm::vec3 position;
        bool shown;
    };
    // Distances are measured from the player at the origin. The offset (0, 18, 24) has length
    // sqrt(324 + 576) = 30, so height counts and the limit itself is still near, while 30.01 is
    // just outside.
    const Case cases[] = {
        {Korvane::UIEntityVisibility::AlwaysVisible, {500, 0, 0}, true},
        {Korvane::UIEntityVisibility::VisibleWhenNearby, {30, 0, 0}, true},
        {Korvane::UIEntityVisibility::VisibleWhenNearby, {0, 18, 24}, true},
        {Korvane::UIEntityVisibility::VisibleWhenNearby, {30.01f, 0, 0}, false},
        {Korvane::UIEntityVisibility::VisibleWhenSelected, {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        view->visibility = c.visibility;
        target->GetTransform().SetPosition(c.position);
        EXPECT_EQ(ShownFor(target.As<Korvane::DamageableEntity>()), c.shown)
            << static_cast<int>(c.visibility) << " at " << c.position.x << "," << c.position.y << "," << c.position.z
            << " (no controller selects anything)";
    }
    // Neither nearness nor selection can explain the result here: the rule asks for a selection
    // that nobody makes, and the entity shown is the player itself.
    view->visibility = Korvane::UIEntityVisibility::VisibleWhenSelected;
    player->GetTransform().SetPosition({900, 0, 0});
    EXPECT_TRUE(ShownFor(player.As<Korvane::DamageableEntity>())) << "the player's own plate, whatever the rule";
    EXPECT_FALSE(ShownFor({})) << "no entity";
}

TEST_F(EntityViewVisibility, AHitShowsThePlateForItsWindowOnTheUnscaledClockUnlessDead)
{
    Play({0, 0, 0});
    // At 200 units the target is well beyond the 30 unit limit, so from here on a visible plate
    // has to come from the hit rule.
    target->GetTransform().SetPosition({200, 0, 0});
    view->visibility = Korvane::UIEntityVisibility::VisibleWhenNearby;
    EXPECT_FALSE(ShownFor(target.As<Korvane::DamageableEntity>())) << "far off and not hit";

    Hit();
    // No entity is assigned after the hit, so the plate's own repeating check has to notice it.
    StepFrame(0.02);
    EXPECT_TRUE(view->CacheCanvas()->Enabled()) << "a hit shows it at the next check";
    // Together with the first frame this makes 51 steps of 0.02, or 1.02 seconds since the hit.
    StepFrames(50, 0.02);
    EXPECT_TRUE(view->CacheCanvas()->Enabled()) << "one second into the two";
    // Another 1.6 seconds brings the total to 2.62. The 0.62 beyond the two second window leaves
    // room for the repeating check to come round.
    StepFrames(80, 0.02);
    EXPECT_FALSE(view->CacheCanvas()->Enabled()) << "the window is over (within one repeat interval)";

    Hit();
    // If the window ran on scaled time, only 0.65 of its two seconds would be used up and the
    // plate would still show.
    Engine::Time::SetTimeScale(0.25f);
    StepFrames(130, 0.02);  // 2.6 unscaled seconds, 0.65 scaled
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(ShownFor(target.As<Korvane::DamageableEntity>())) << "a slowed game does not lengthen the window";

    // A new hit opens a new window, and no frame is stepped before the next two checks. Only
    // hideWhileDead differs between them, since HP stays at 0.
    Hit();
    view->hideWhileDead = true;
    target->SetCurrentHp(0);
    EXPECT_FALSE(ShownFor(target.As<Korvane::DamageableEntity>())) << "dead, hidden even inside the window";
    view->hideWhileDead = false;
    EXPECT_TRUE(ShownFor(target.As<Korvane::DamageableEntity>())) << "shown dead when not asked to hide";

    // The three seconds outlast the last hit's window, so that hit cannot be the reason the plate
    // shows. The target is still far away and at 0 HP, so the zero duration alone lifts the
    // distance rule.
    view->visibleDurationAfterHit = 0.0f;
    StepFrames(150, 0.02);
    EXPECT_TRUE(ShownFor(target.As<Korvane::DamageableEntity>())) << "no window: shown whenever valid";
}

}  // namespace entity_view_visibility_test
