/*
 * Tests the HUD's hit indicators, hit flashes and kill feed by raising the network manager's
 * events and stepping time by hand. The fixture builds a manager and a camera before it loads the
 * HUD, and steps one frame so that the notices have started. Each test then invokes events,
 * advances the clock and looks at which entries are active, how they are turned or faded, and what
 * they say. The hit notices also need a playing character, while the kill feed test runs without
 * one. Pool sizes and display times come from the loaded HUD, so changing them there can break the
 * counts and waits used here.
 */
#include "client/ui/character/ui_damage_hit_notices.h"
#include "client/ui/character/ui_kill_notify.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/entities/combat/damageable_entity.h"
#include "hud_fixture.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace hit_and_kill_notices_test {

/// The HUD's authored hit and kill notices, fed by the network manager's notice events.
class NoticesTest : public hud_fixture::HudTest {
protected:
    // The manager and the camera have to exist before the HUD loads and its components start: the
    // notices are fed by the manager's events, and hit directions are measured against the
    // camera's view.
    void SetUp() override
    {
        HudTest::SetUp();
        Engine::SceneObject& network = Engine::CreateObject("Network");
        manager = Engine::Ref<Korvane::LanRpgNetworkManager>(network.AddComponent<Korvane::LanRpgNetworkManager>());
        Engine::SceneObject& eye = Engine::CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Engine::Camera>();  // looking north, along +z
        LoadHud();
        StepFrame();
    }

    template <class T>
    Engine::Ref<T> Find()
    {
        return Engine::FindObjectOfType<T>(true);
    }
    // Looks at the indicator's own active flag and ignores its parents, so the result depends only
    // on what the notice did to that entry.
    static bool Active(const Korvane::UIHitIndicatorUpdate& entry) { return entry.indicator->Owner().ActiveSelf(); }

    Engine::Ref<Korvane::LanRpgNetworkManager> manager;
};

// Four hits on a pool of three show the wrap-around: the fourth overwrites entry 0, so the first
// hit's rotation of 0 is never checked.
TEST_F(NoticesTest, HitDirectionsAreUsedInTurnAndPointAtTheOrigin)
{
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    Engine::Ref<Korvane::UIDamageHitFromIndicator> directions = Find<Korvane::UIDamageHitFromIndicator>();
    ASSERT_EQ(directions->IndicatorUpdates().size(), 3u);

    struct Hit {
        glm::vec3 from;
        float rotation;  // of the indicator about the screen axis, counter-clockwise
    };
    // Behind the camera is rotation 0 (the arc at the bottom); a hit from the right (east) turns it to the right.
    const Hit hits[] = {{{0, 0, -10}, 0.0f}, {{10, 0, 0}, 90.0f}, {{0, 0, 10}, 180.0f}, {{-10, 0, 0}, 270.0f}};
    // 42 stands for an attacker and must differ from the player's own object id, because the
    // character's own hits light nothing here. The last argument marks damage over time.
    for (const Hit& hit : hits)
        manager->onHitFromSomeoneNotify.Invoke(hit.from, 42, false);
    StepFrame(0.1);
    const auto& entries = directions->IndicatorUpdates();
    EXPECT_EQ(entries[0].hitFromPosition, hits[3].from) << "the fourth hit reuses the first indicator";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Active(entries[i])) << i;
        // Maps an entry to the hit it shows last: entry 0 holds hit 3, while entries 1 and 2 hold
        // hits 1 and 2.
        const std::size_t hit = i == 0 ? 3 : i;
        const float z = entries[i].indicator->Owner().GetTransform().LocalEulerAngles().z;
        // Brings a negative angle into the range from 0 to 360, so -90 becomes 270. The expected
        // angles are 270, 90 and 180, all well away from the jump at 360.
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), hits[hit].rotation, 0.5f) << i;
    }
    // After 0.1 of 2 seconds the alpha is 1 - 0.1 / 2 = 0.95.
    EXPECT_NEAR(entries[1].canvasGroup->Alpha(), 0.95f, 1e-3) << "fades linearly over the two seconds";

    // Damage over time and the character's own hits light nothing more.
    const std::size_t before = static_cast<std::size_t>(directions->showedCount);
    manager->onHitFromSomeoneNotify.Invoke({5, 0, 5}, 42, true);
    manager->onHitFromSomeoneNotify.Invoke({5, 0, 5}, player->GetObjectId(), false);
    EXPECT_EQ(static_cast<std::size_t>(directions->showedCount), before);
    // Another 2.5 seconds, which takes all three entries past their two seconds.
    StepFrames(25, 0.1);
    for (const auto& entry : entries)
        EXPECT_FALSE(Active(entry));
}

// With a single indicator, damage over time does flash the vignette, unlike the three-entry
// direction indicator, which ignores it.
TEST_F(NoticesTest, FlashesWaitForAPlayingCharacterAndFollowTheirOwnRules)
{
    Engine::Ref<Korvane::UIDamageHitFromNotify> vignette = Find<Korvane::UIDamageHitFromNotify>();
    Engine::Ref<Korvane::UIDamageHitToNotify> marker = Find<Korvane::UIDamageHitToNotify>();
    ASSERT_EQ(vignette->IndicatorUpdates().size(), 1u);

    // Before spawning the entries count down unseen.
    manager->onHitToSomeoneNotify.Invoke();
    // The entry was triggered without a playing character, so time passes for it but it must not
    // show.
    StepFrame(0.1);
    EXPECT_FALSE(Active(marker->IndicatorUpdates()[0]));

    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    manager->onHitToSomeoneNotify.Invoke();
    manager->onHitFromSomeoneNotify.Invoke({1, 0, 1}, 7, true);  // one indicator: damage over time flashes it
    StepFrame(0.1);
    EXPECT_TRUE(Active(marker->IndicatorUpdates()[0]));
    EXPECT_TRUE(Active(vignette->IndicatorUpdates()[0]));
    // Together with the frame before, 0.9 seconds have passed, by which time both flashes must be
    // over.
    StepFrames(8, 0.1);
    EXPECT_FALSE(Active(marker->IndicatorUpdates()[0]));
    EXPECT_FALSE(Active(vignette->IndicatorUpdates()[0]));
}

TEST_F(NoticesTest, TheKillFeedReusesItsPoolAndShowsHeadShots)
{
    Engine::Ref<Korvane::UIKillNotifyManager> feed = Find<Korvane::UIKillNotifyManager>();
    // Only the names and the hit box vary. The ids and the weapon data stay fixed, and the feed
    // has no weapon to show an icon for.
    const auto kill = [&](const std::string& killer, const std::string& victim, Korvane::HitBoxPosition box) {
        manager->onKillNotify.Invoke(1, killer, "k", 2, victim, "v", 0, 0, 0, box);
    };
    kill("Ana", "Bo", Korvane::HitBoxPosition::Head);
    ASSERT_EQ(feed->ActiveKillNotifies().size(), 1u);
    // Kept to recognise the same line later, when the pool hands it out again for another kill.
    Engine::Ref<Korvane::UIKillNotify> first = feed->ActiveKillNotifies()[0];
    EXPECT_EQ(first->killerText->Text(), "Ana");
    EXPECT_EQ(first->victimText->Text(), "Bo");
    EXPECT_TRUE(first->headshotIcon->ActiveSelf());
    EXPECT_FALSE(first->weaponIcon->Owner().ActiveSelf()) << "no such weapon in the registry";

    StepFrames(5, 0.1);
    EXPECT_NEAR(Engine::CanvasGroup::GroupAlpha(*first->headshotIcon), 1.0f, 1e-3)
        << "the line and then its head-shot sign have popped in";
    kill("Cy", "Di", Korvane::HitBoxPosition::Body);
    kill("Ed", "Fa", Korvane::HitBoxPosition::None);
    // Makes the first line clearly the oldest: it has been up for 1 second when the fourth kill
    // arrives, the other two for half a second.
    StepFrame(0.5);
    kill("Gil", "Hu", Korvane::HitBoxPosition::Body);
    ASSERT_EQ(feed->ActiveKillNotifies().size(), 3u);
    // The reused line moves to the end of the list, so the list stays in order of age.
    EXPECT_EQ(feed->ActiveKillNotifies().back(), first) << "the fourth kill takes over the oldest line";
    EXPECT_EQ(first->killerText->Text(), "Gil");
    EXPECT_FALSE(first->headshotIcon->ActiveSelf());
    // The timer starts again from 0; otherwise the new kill would inherit the second already used
    // up and vanish early.
    EXPECT_EQ(first->timer, 0.0f);

    // A full feed sits clear of the map legend's button above it.
    StepFrames(5, 0.1);
    // Returns the lower left and upper right corners, which are entries 0 and 2 of the world
    // corners. This assumes that the rectangle isn't rotated.
    const auto box = [](const Engine::SceneObject& object) {
        const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
        return std::pair<glm::vec2, glm::vec2>(glm::vec2(corners[0]), glm::vec2(corners[2]));
    };
    // The legend is looked up from the feed's parent, so the two must stay under the same parent
    // in the HUD.
    const Engine::Ref<Engine::Transform> legend =
        Find<Korvane::UIKillNotifyManager>()->Owner().GetTransform().Parent()->Find("MarkerLegend/Button");
    ASSERT_TRUE(legend);
    const glm::vec2 legendLow = box(legend->Owner()).first;
    for (const Engine::Ref<Korvane::UIKillNotify>& line : feed->ActiveKillNotifies()) {
        const glm::vec2 high = box(line->Owner()).second;
        // The top of each line may pass the button's lower edge by at most half a unit, to allow
        // for rounding.
        EXPECT_LE(high.y, legendLow.y + 0.5f) << line->killerText->Text() << " reaches under the legend";
    }

    // With the 0.5 seconds stepped above, 3.1 seconds have passed since the last kill, enough for
    // every line to expire. The lines are switched off rather than destroyed, which is why `first`
    // can still be asked.
    StepFrames(26, 0.1);
    EXPECT_TRUE(feed->ActiveKillNotifies().empty());
    EXPECT_FALSE(first->Owner().ActiveSelf());
}

}  // namespace hit_and_kill_notices_test
