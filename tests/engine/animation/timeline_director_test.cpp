/*
 * Plays, scrubs, stops and mutes a short timeline, and reads another from JSON. SetUp builds a
 * stage whose director moves a door and switches two glows through tracks that refer to child
 * objects. The tests move time with StepFrame or SetTime, then look at the objects' positions and
 * active flags as well as the director's clock.
 */
#include "engine/animation/timeline_director.h"
#include "engine/base/json.h"
#include "engine/base/object_io.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::Testing {
namespace {

/// A two-second timeline: a door that slides from x 0 to 10 over the first second, and two rarity groups whose
/// glows show from 0.5 s on.
class TimelineDirectorTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SceneObject& stage = CreateObject("Stage");
        door = &CreateObject("Door", stage.GetTransform());
        common = &CreateObject("CommonGlow", stage.GetTransform());
        legendary = &CreateObject("LegendaryGlow", stage.GetTransform());
        director = &stage.AddComponent<TimelineDirector>();
        director->duration = 2.0f;
        TimelineTrack slide;
        slide.name = "slide";
        slide.target = Ref<SceneObject>(*door);
        slide.position = {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}};
        director->tracks.push_back(slide);
        // std::pair takes the literals by value, as const char*, so both entries have one type
        // although the names differ in length. Each glow gets its own group and can be muted
        // separately.
        for (auto [name, glow] : {std::pair{"Rarity_Common", common}, std::pair{"Rarity_Legendary", legendary}}) {
            TimelineTrack track;
            track.target = Ref<SceneObject>(*glow);
            track.start = 0.5f;
            track.end = 2.0f;
            director->groups.push_back(TimelineTrackGroup{name, false, {track}});
        }
    }

    SceneObject* door = nullptr;
    SceneObject* common = nullptr;
    SceneObject* legendary = nullptr;
    TimelineDirector* director = nullptr;
};

// Thirty steps of 1/60 s reach 0.5 s, halfway through the slide, hence x 5. The 200 further steps
// run past the end: the clock holds at exactly 2, the listener is called once and not once per
// step, and the door keeps its last key.
TEST_F(TimelineDirectorTest, PlaysByItselfHoldsTheEndAndStopRewinds)
{
    int stops = 0;
    director->onStopped.AddListener(*director, [&] { ++stops; });
    EXPECT_FLOAT_EQ(director->Duration(), 2.0f);
    director->Play();
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 60.0);
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_NEAR(director->Time(), 0.5, 1e-6);
    EXPECT_EQ(director->Frame(), 30);
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(common->ActiveSelf());

    for (int i = 0; i < 200; ++i)
        StepFrame(1.0 / 60.0);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_DOUBLE_EQ(director->Time(), 2.0);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(door->GetTransform().LocalPosition().x, 10.0f);

    director->Stop();
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    EXPECT_FALSE(door->ActiveSelf());
    StepFrame(0.5);
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);  // stopped: time stands
}

// SetTime poses the objects without Play: at 0.25 s the door has covered a quarter of its 10 units
// and the glows have not started. Times outside 0 to 2 go to the nearer end. During play the clock
// goes on from the time set, so 1.5 plus 0.1 gives 1.6.
TEST_F(TimelineDirectorTest, SetTimeScrubsAndClamps)
{
    director->SetTime(0.25);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 2.5f, 1e-4f);
    EXPECT_FALSE(common->ActiveSelf());
    director->SetTime(-3.0);
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    director->SetTime(9.0);
    EXPECT_DOUBLE_EQ(director->Time(), 2.0);
    director->Play();  // at the end, play starts over
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    director->SetTime(1.5);
    StepFrame(0.1);
    EXPECT_NEAR(director->Time(), 1.6, 1e-6);
}

TEST_F(TimelineDirectorTest, MutedGroupsAreTakenUpAtPlay)
{
    // The result is the number of groups with that name, 0 when there is none.
    EXPECT_EQ(director->SetGroupMuted("Rarity_Common", true), 1);
    EXPECT_EQ(director->SetGroupMuted("Rarity_Mythic", true), 0);
    director->Play();
    // 1.0 s lies inside the glows' span of 0.5 to 2, so a glow that is off here is off because of
    // muting.
    director->SetTime(1.0);
    EXPECT_FALSE(common->ActiveSelf());
    EXPECT_TRUE(legendary->ActiveSelf());
    EXPECT_TRUE(director->IsGroupMutedInPlay("Rarity_Common"));

    // Unmuted while playing: still muted until the next play.
    director->SetGroupMuted("Rarity_Common", false);
    director->SetGroupMuted("Rarity_Legendary", true);
    StepFrame(0.1);
    EXPECT_FALSE(common->ActiveSelf());
    EXPECT_TRUE(legendary->ActiveSelf());
    director->Stop();
    director->Play();
    director->SetTime(1.0);
    EXPECT_TRUE(common->ActiveSelf());
    EXPECT_FALSE(legendary->ActiveSelf());
}

TEST_F(TimelineDirectorTest, ReadsFromContent)
{
    SceneObject& other = CreateObject("Other");
    TimelineDirector& read = other.AddComponent<TimelineDirector>();
    ReadContext reading(ReadMode::Content);
    // The JSON keys match the field names down to the curve keys inside a track. This track gives
    // no target and still reads.
    ReadObject(read, Json::Parse(R"({"duration": 3, "groups": [{"name": "Rarity_Epic", "muted": true,
                       "tracks": [{"name": "glow", "start": 1, "end": 2, "scale": [{"time": 0, "value": [1, 1, 1]}]}]}]})"),
               reading);
    EXPECT_FLOAT_EQ(read.Duration(), 3.0f);
    ASSERT_EQ(read.groups.size(), 1u);
    EXPECT_TRUE(read.groups[0].muted);
    EXPECT_FLOAT_EQ(read.groups[0].tracks[0].end, 2.0f);
    EXPECT_EQ(read.groups[0].tracks[0].scale.size(), 1u);
}

}  // namespace
}  // namespace Engine::Testing
