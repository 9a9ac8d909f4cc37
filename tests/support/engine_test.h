#pragma once

#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Engine::Testing {

/// A test with the real engine on a hand-stepped clock: process-wide state is reset before and after each test,
/// a ManualClock is installed, the global random source restarts from TestSeed, and frames are stepped by hand.
class EngineTest : public ::testing::Test {
protected:
    static constexpr uint32_t TestSeed = 20261229;

    void SetUp() override;
    void TearDown() override;

    ManualClock& Clock() { return *_clock; }

    /// Advances the clock by `seconds`, begins a frame, runs the physics steps that are due (each with the
    /// scheduler's physics phase), then the scheduler's update phase.
    virtual void StepFrame(double seconds = 0.02);
    void StepFrames(int count, double seconds = 0.02);

private:
    std::shared_ptr<ManualClock> _clock;
};

}  // namespace Engine::Testing
