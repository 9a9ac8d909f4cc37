#include "game/entities/character/character_recovery_data.h"
#include "game/entities/character/character_skill_and_buff_component.h"

#include <gtest/gtest.h>

namespace Korvane {
namespace {

TEST(CharacterRecoveryRates, AccumulatorCarriesFractionsAndNeverTakesNegativeAmounts)
{
    float accumulator = 0;
    int32_t total = 0;
    std::vector<int32_t> perStep;
    for (int step = 0; step < 4; ++step)
        perStep.push_back(CharacterRecoveryData::Accumulate(accumulator, 0.3f, 1.0f));
    for (int32_t amount : perStep)
        total += amount;
    EXPECT_EQ(perStep, (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(total, 1);
    EXPECT_NEAR(accumulator, 0.2f, 1e-5f);

    float stalled = 0;
    EXPECT_EQ(CharacterRecoveryData::Accumulate(stalled, 1.0f, 3.4f), 3);  // a long frame applies all of it
    EXPECT_NEAR(stalled, 0.4f, 1e-5f);

    float negative = 0;
    EXPECT_EQ(CharacterRecoveryData::Accumulate(negative, -5.0f, 1.0f), 0);
}

TEST(CharacterRecoveryRates, BuffTickRateIsCappedByTheTimeTheBuffHadLeft)
{
    struct Case {
        float updatingTime, remainsBefore, duration;
        bool everySecond;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 10.0f, 10.0f, false, 0.1f},  // a 10 s buff spreads its total over ten ticks
        {60.0f, 5.0f, 10.0f, false, 0.5f},  // time gathered while dead counts only up to what was left
        {1.0f, 0.5f, 10.0f, false, 0.05f}, {3.0f, 2.0f, 0.0f, false, 0.0f},  // no duration, no application
        {3.0f, 2.0f, 10.0f, true, 1.0f},                                     // damage every second applies in full
    };
    for (const Case& c : cases)
        EXPECT_NEAR(
            CharacterSkillAndBuffComponent::BuffTickRate(c.updatingTime, c.remainsBefore, c.duration, c.everySecond),
            c.expected, 1e-6f)
            << c.updatingTime << " " << c.remainsBefore << " " << c.duration;
    // Healing 100 over 10 s from a buff with 10 s left at a 60 s gap heals the 100 once, not six times.
    float accumulator = 0;
    EXPECT_EQ(CharacterRecoveryData::Accumulate(accumulator, 100.0f,
                                                CharacterSkillAndBuffComponent::BuffTickRate(60, 10, 10, false)),
              100);
}

}  // namespace
}  // namespace Korvane
