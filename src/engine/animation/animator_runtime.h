#pragma once

// Internal to the animator: the playing state of its layers.

#include "engine/animation/animator.h"

namespace Engine {

struct Animator::Playback {
    int state = -1;
    float time = 0.0f;          ///< Normalized, unbounded (loops count up).
    float previousTime = 0.0f;  ///< Before this step's advance.
    bool entered = false;
    bool enteredThisStep = false;
};

/// A transition with its destination and condition parameters looked up once, at install.
struct CompiledTransition {
    const StateTransition* definition = nullptr;
    int destination = -1;
    std::vector<int> parameters;  ///< Per condition: the parameter index, or -1 (never holds).
};

struct Animator::LayerRuntime {
    const ControllerLayer* definition = nullptr;
    float weight = 1.0f;
    Playback current;
    Playback next;
    bool inTransition = false;
    float transitionElapsed = 0.0f;
    float transitionDuration = 0.0f;
    std::vector<int> stateHashes;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  ///< This animator's copies, by state.
    /// By state: its clip, or its blend tree children's clips in order.
    std::vector<std::vector<Ref<AnimationClip>>> clips;
    std::vector<std::vector<CompiledTransition>> transitions;  ///< By state.
    std::vector<CompiledTransition> anyStateTransitions;
    /// By state: the parameters that its transitions and the layer's any-state transitions test, each once, and
    /// whether any of those transitions waits for an exit time.
    std::vector<std::vector<int>> watchedParameters;
    std::vector<std::uint8_t> timedTransitions;
    /// The state whose transitions were last tried in vain, and the parameter clock then: while none of the
    /// parameters they test changes and none waits for a time, trying them again finds nothing again.
    int quietState = -1;
    std::uint64_t quietSince = 0;

    /// By state: its parameters looked up once, and its blend tree's child weights and length as last worked out,
    /// with the parameter values they came from, so that the several reads of one step compute them once.
    struct StateCache {
        int parameterX = -1;  ///< Parameter indices, -1 for none (reads as 0).
        int parameterY = -1;
        int speedParameter = -1;
        bool valid = false;
        std::uint32_t xBits = 0;
        std::uint32_t yBits = 0;
        std::vector<float> weights;
        float length = 1.0f;
    };
    mutable std::vector<StateCache> stateCache;
};

struct Animator::Motion {
    Ref<AnimationClip> clip;
    float time = 0.0f;          ///< Seconds into the clip, unwrapped.
    float previousTime = 0.0f;  ///< Before this step.
    float weight = 0.0f;
};

namespace AnimatorBlend {
/// Child weights of a blend tree for its parameter values; they sum to 1 (all 0 without children).
std::vector<float> Weights(const BlendTree& tree, float x, float y);
}  // namespace AnimatorBlend

}  // namespace Engine
