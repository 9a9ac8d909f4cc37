#pragma once

#include "engine/base/ref.h"

namespace Engine {

class Tween;

/// Runs the tweens once a frame, in the animation phase. Private to the tween module; the public face is tweens.h.
struct TweenSystem {
    /// Takes a new tween in; it counts from the next frame.
    static Ref<Tween> Add(Ref<Tween> tween);
    static void Step();
    static int Kill(std::int64_t targetId);
    static int KillAll();
    static int ActiveCount();
};

}  // namespace Engine
