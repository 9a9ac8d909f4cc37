#pragma once

#include "engine/scene/frame_loop.h"
#include "support/engine_test.h"

namespace Engine::Testing {

/// EngineTest with the scene's frame loop: each StepFrame runs one whole frame (physics steps, updates, routines,
/// late updates, deferred destruction) after advancing the clock. Header only: the support library does not link
/// the scene module; tests that include this do.
class SceneTest : public EngineTest {
protected:
    void StepFrame(double seconds = 0.02) override
    {
        Clock().Advance(seconds);
        FrameLoop::Step();
    }
};

}  // namespace Engine::Testing
