#pragma once

// Internal to the animator: the playing state of its layers.

#include "engine/animation/animator.h"

#include <atomic>
#include <exception>
#include <utility>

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

/// A clip as one step plays it. It points at the layer's own handle to the clip rather than copying it: a copy would
/// write the handle's shared count, whose memory the threads composing other animators' poses of the same clips
/// read. Layers rebuilt or given new clips while an evaluation is under way are kept until it ends (see
/// `_evaluating`), and a put-off pose is written or dropped before either happens otherwise.
struct Animator::Motion {
    const Ref<AnimationClip>* handle = nullptr;
    float time = 0.0f;          ///< Seconds into the clip, unwrapped.
    float previousTime = 0.0f;  ///< Before this step.
    float weight = 0.0f;

    const Ref<AnimationClip>& Clip() const noexcept { return *handle; }
};

/// A step of the frame loop whose pose is sampled together with the other animators' of the frame: what the
/// state machines left for the sampling, and the pose from its compose until its write.
struct Animator::Deferred {
    enum class Stage : std::uint8_t {
        Idle,       ///< Nothing put off.
        Preparing,  ///< The layers' motions are being collected and their events raised.
        Queued,     ///< Waiting for its sample and compose.
        Composed,   ///< The pose waits for its write.
    };
    /// By layer: what its sample and compose read, as the step left it.
    struct Layer {
        std::uint32_t begin = 0;  ///< Its motions in `motions`.
        std::uint32_t end = 0;
        float weight = 0.0f;
        const BodyMask* mask = nullptr;
        bool additive = false;
        bool sampled = false;
        bool late = false;  ///< Given weight by an event listener: sampled after the others.
    };
    Stage stage = Stage::Idle;
    std::size_t slot = 0;  ///< In the frame's queue.
    std::vector<Layer> layers;
    /// The motions to sample, layer by layer; the first layer's (the first `rootCount`) also give the root motion.
    std::vector<Motion> motions;
    std::size_t rootCount = 0;
    ComposedPose pose;
    std::exception_ptr error;  ///< From the sample or compose, thrown at the write.
    /// The clips (identity and curve count, in order) whose curves the binder has bound: only those are sampled off
    /// the main thread, since binding looks through the transforms.
    std::vector<std::pair<std::int64_t, std::size_t>> boundClips;
    std::uint64_t runtimeGeneration = 0;
    /// While the frame's batch is under way: 0 free, 1 taken by a thread to compose, 2 composed. Whoever takes it
    /// composes it; the stage is only ever changed on the main thread.
    std::atomic<std::uint8_t> claim{0};
};

class Animator::EvaluationScope {
public:
    explicit EvaluationScope(Animator& animator) noexcept : _animator(animator) { ++_animator._evaluating; }
    ~EvaluationScope()
    {
        // A put-off pose's motions still point into what was retired: kept until it is written or dropped.
        if (--_animator._evaluating == 0 && !_animator.HasDeferred()) {
            _animator._retiredLayers.clear();
            _animator._retiredClips.clear();
        }
    }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

private:
    Animator& _animator;
};

namespace AnimatorBlend {
/// Child weights of a blend tree for its parameter values; they sum to 1 (all 0 without children).
std::vector<float> Weights(const BlendTree& tree, float x, float y);
}  // namespace AnimatorBlend

}  // namespace Engine
