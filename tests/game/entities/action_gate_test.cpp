/*
 * Tests how a character's action manager settles the timing of an action, how soon it takes
 * another one, and how a trigger report travels as bytes. A test creates a character with the
 * manager and, for timing, a small listener component. It starts a preparation and steps frames
 * until the listener has been called back with the trigger times, which come either from a report
 * made during the wait or from the manager's default. The end-time and seed calculations are
 * static and are checked without a character. The frame steps are the clock here, so their sizes
 * and order decide the results.
 */
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/simulate_action_trigger_data.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace action_gate_test {

using Korvane::CharacterActionComponentManager;

class ActionGateTest : public Engine::Testing::SceneTest {};

/// What an action is told about its timing.
class TimingListener : public Engine::Component, public Korvane::ICharacterActionComponentPreparation {
public:
    std::vector<float> triggers;
    // Starts at a value no duration should have, so a listener that was never told cannot pass for
    // one told a remaining time of zero.
    float remains = -1;
    int told = 0;

    void OnPrepareActionDurations(std::vector<float> triggerDurations, float, float remainsDuration, float) override
    {
        triggers = std::move(triggerDurations);
        remains = remainsDuration;
        ++told;
    }
};

TEST_F(ActionGateTest, AnActionWhoseAnimationNeverReportsStillGetsATriggerAtAnySpeed)
{
    // Where nothing is drawn no model reports the animation's timing. A quickened action stops waiting at once and
    // a normal one after the set-up delay: both strike once at the default time rather than with no trigger at all.
    for (const float speed : {1.0f, 1.5f}) {
        // A new character for each speed keeps the count of calls and the gate's state from
        // carrying over between the two runs.
        Engine::SceneObject& character = Engine::CreateObject("character");
        auto& gate = character.AddComponent<CharacterActionComponentManager>();
        auto& listener = character.AddComponent<TimingListener>();
        gate.PrepareActionDurations(Engine::Ref<Korvane::ICharacterActionComponentPreparation>(listener, listener), {},
                                    0, 0, speed)
            .Forget();
        // Waits up to 30 frames of 0.1 s, three seconds in total, and leaves on the first call.
        // The assertion below therefore fails both when no call came and when one frame brought
        // two.
        for (int frame = 0; frame < 30 && listener.told == 0; ++frame)
            StepFrame(0.1);
        ASSERT_EQ(listener.told, 1) << speed;
        EXPECT_EQ(listener.triggers, std::vector<float>{CharacterActionComponentManager::DEFAULT_TRIGGER_DURATION})
            << speed;
        EXPECT_FLOAT_EQ(listener.remains, CharacterActionComponentManager::DEFAULT_TRIGGER_DURATION) << speed;
    }
}

TEST_F(ActionGateTest, AcceptsOneActionPerWindowStrictly)
{
    auto& gate = Engine::CreateObject("character").AddComponent<CharacterActionComponentManager>();
    // One second passes first, so the gate is known to be open before the accepted action closes
    // it.
    StepFrame(1.0);
    ASSERT_TRUE(gate.IsAcceptNewAction());
    gate.ActionAccepted();
    EXPECT_FALSE(gate.IsAcceptNewAction());
    StepFrame(0.05);
    EXPECT_FALSE(gate.IsAcceptNewAction()) << "exactly the window after the last accepted action is refused";
    StepFrame(0.01);
    EXPECT_TRUE(gate.IsAcceptNewAction());
}

TEST_F(ActionGateTest, DefaultEndTimeFallsBackToTwoSeconds)
{
    // No frame is stepped after this reading, so the manager's own reading of the unscaled clock
    // gives the same time as now.
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    // The end time is now plus extra time plus duration divided by speed, with 2 s in place of a
    // duration that is zero or negative: 2 / 2 = 1, then 2 / 1 + 0.5 = 2.5, then 0.6 / 2 = 0.3.
    EXPECT_FLOAT_EQ(CharacterActionComponentManager::PrepareActionDefaultEndTime(0, 2, 0), now + 1.0f);
    EXPECT_FLOAT_EQ(CharacterActionComponentManager::PrepareActionDefaultEndTime(-3, 1, 0.5f), now + 2.5f);
    EXPECT_FLOAT_EQ(CharacterActionComponentManager::PrepareActionDefaultEndTime(0.6f, 2, 0), now + 0.3f);
}

/// Keeps what the gate settled.
class Preparation : public Engine::Component, public Korvane::ICharacterActionComponentPreparation {
public:
    // Stays empty until the call arrives, which keeps "not told yet" apart from "told that there
    // are no triggers".
    std::optional<std::vector<float>> triggers;

    void OnPrepareActionDurations(std::vector<float> triggerDurations, float, float, float) override
    {
        triggers = std::move(triggerDurations);
    }
};

TEST_F(ActionGateTest, AnActionWaitsForTheAnimationsTriggersAtAnySpeedAndFallsBackToOne)
{
    // A quickened action (a character with an attack speed bonus) once took the report after a frame even when the
    // animation had not reported yet, and so had no trigger at all on that peer.
    struct Case {
        float speedRate;
        int reportAfterFrames;  ///< -1: the animation never reports
        std::vector<float> expected;
    };
    for (const Case& c : {Case{1.0f, 3, {0.3f}}, Case{1.5f, 3, {0.3f}}, Case{1.5f, 0, {0.3f}},
                          Case{1.5f, -1, {CharacterActionComponentManager::DEFAULT_TRIGGER_DURATION}}}) {
        SCOPED_TRACE(testing::Message() << c.speedRate << " after " << c.reportAfterFrames);
        Engine::SceneObject& character = Engine::CreateObject("character");
        auto& gate = character.AddComponent<CharacterActionComponentManager>();
        auto& preparation = character.AddComponent<Preparation>();
        gate.PrepareActionDurations(Engine::Ref<Korvane::ICharacterActionComponentPreparation>(preparation), {}, 0, 0,
                                    c.speedRate)
            .Forget();
        // Steps at most 40 frames of 1/30 s, about 1.3 s. The report goes in before the frame is
        // stepped, so a value of 0 reports before the action has waited at all, and -1 never
        // matches a frame number.
        for (int frame = 0; frame < 40 && !preparation.triggers; ++frame) {
            if (frame == c.reportAfterFrames)
                gate.SetPreparingActionDurations({0.3f}, 0.6f);
            StepFrame(1.0 / 30);
        }
        ASSERT_TRUE(preparation.triggers);
        EXPECT_EQ(*preparation.triggers, c.expected);
        Engine::Destroy(character);
        StepFrame(1.0 / 30);
    }
}

TEST(ActionTriggerDataTest, TheTriggerRecordRoundTripsAndSeedsWrap)
{
    Korvane::SimulateActionTriggerData data;
    // 16383 is the largest value a seed can have, because seeds are taken modulo 16384.
    data.simulateSeed = 16383;
    data.triggerIndex = 7;
    data.targetObjectId = 123456;
    data.aimPosition.type = Korvane::AimPositionType::Direction;
    data.aimPosition.position = {1.5f, -2, 3};
    data.aimPosition.direction = {0, 0, 1};
    Engine::BinaryWriter writer;
    data.Serialize(writer);
    Engine::BinaryReader reader(writer.Data());
    Korvane::SimulateActionTriggerData read;
    read.Deserialize(reader);
    EXPECT_EQ(read.simulateSeed, 16383);
    EXPECT_EQ(read.triggerIndex, 7);
    EXPECT_EQ(read.targetObjectId, 123456u);
    EXPECT_EQ(read.aimPosition.type, Korvane::AimPositionType::Direction);
    EXPECT_EQ(read.aimPosition.position, data.aimPosition.position);
    EXPECT_EQ(read.aimPosition.direction, data.aimPosition.direction);

    // Two bytes cannot hold the record, so reading must throw instead of returning a partly filled
    // one.
    Engine::BinaryReader shortReader(std::span<const uint8_t>(writer.Data().data(), 2));
    EXPECT_THROW(read.Deserialize(shortReader), Engine::ReadError);

    // 16384 * 9 + 5 leaves 5. The second input is a timestamp too large for 32 bits and leaves
    // 10363, so the remainder has to be taken in 64 bits before it is narrowed.
    EXPECT_EQ(Korvane::DefaultCharacterAttackComponent::GetSimulateSeed(16384LL * 9 + 5), 5);
    EXPECT_EQ(Korvane::DefaultCharacterAttackComponent::GetSimulateSeed(1700000000123LL), 1700000000123LL % 16384);
}

}  // namespace action_gate_test

DESCRIBE(action_gate_test::Preparation, Engine::Component);
