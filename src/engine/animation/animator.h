#pragma once

#include "engine/animation/animation_controller.h"
#include "engine/animation/humanoid.h"
#include "engine/animation/pose.h"
#include "engine/animation/state_behaviour.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationGraph;
struct CompiledTransition;

/// A parameter as the animator holds it now.
struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    ParameterType type = ParameterType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;     ///< Bools and set triggers.
    float dampVelocity = 0.0f;  ///< Kept between damped sets.
};

/// Plays a controller on the transforms below its object: parameters, layers, states, transitions, state
/// behaviours, root motion. While enabled it steps in the frame's animation phase with the scaled delta time, so
/// LateUpdate sees the pose and may overwrite bone rotations; while disabled it steps only through Update(dt).
/// It runs the same without graphics: timings (state lengths, behaviour calls) never depend on a screen.
/// Parameters are found by name or by HashOf(name); unknown ones are ignored on write and read as 0 / false.
/// Pitfall: layer and parameter indices are those of the installed controller; a swap may renumber them.
class Animator final : public Component {
public:
    Ref<ControllerAsset> controller;  ///< Authored; read at wake-up. Use SetController to swap later.
    bool applyRootMotion = false;
    /// Path of the bone whose horizontal travel and turn become root motion; empty: the humanoid hips.
    std::string rootBone;

    /// Raised after each step with this step's root motion when someone listens; then nothing is applied by itself
    /// and the listener decides (ApplyRootMotion applies it). Without listeners, applyRootMotion applies it.
    Event<> onAnimatorMove;
    /// Events of the playing clips whose time was crossed in a step (clip weight above 0).
    Event<const ClipEvent&> onClipEvent;

    Animator();
    ~Animator() override;

    static int HashOf(std::string_view name) noexcept;

    Ref<ControllerAsset> Controller() const { return _installed; }
    /// Installs another controller (or none): every playing state gets its exit, the layers restart at their default
    /// states, and parameters of the same name and type keep their values. Asked from inside a state behaviour's
    /// call, the swap waits for the end of that step.
    void SetController(Ref<ControllerAsset> newController);

    float Speed() const noexcept { return _speed; }
    void SetSpeed(float speed) noexcept { _speed = speed; }

    // Parameters
    std::vector<AnimatorParameter> Parameters() const { return _parameters; }
    int ParameterCount() const noexcept { return static_cast<int>(_parameters.size()); }
    bool HasParameter(int nameHash) const { return FindParameter(nameHash) != nullptr; }
    float GetFloat(std::string_view name) const { return GetFloat(HashOf(name)); }
    float GetFloat(int nameHash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(HashOf(name), value); }
    void SetFloat(int nameHash, float value);
    /// Moves the float toward `value` as a critically damped spring with smoothing time `dampTime` over `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime)
    {
        SetFloat(HashOf(name), value, dampTime, deltaTime);
    }
    void SetFloat(int nameHash, float value, float dampTime, float deltaTime);
    int GetInteger(std::string_view name) const { return GetInteger(HashOf(name)); }
    int GetInteger(int nameHash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(HashOf(name), value); }
    void SetInteger(int nameHash, int value);
    bool GetBool(std::string_view name) const { return GetBool(HashOf(name)); }
    bool GetBool(int nameHash) const;
    void SetBool(std::string_view name, bool value) { SetBool(HashOf(name), value); }
    void SetBool(int nameHash, bool value);
    /// A trigger stays set until a transition that tests it fires (it is consumed once) or ResetTrigger.
    void SetTrigger(std::string_view name) { SetTrigger(HashOf(name)); }
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name) { ResetTrigger(HashOf(name)); }
    void ResetTrigger(int nameHash);

    // Layers
    int LayerCount() const noexcept { return static_cast<int>(_layers.size()); }
    std::string LayerName(int layer) const;
    /// -1 when there is none.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    /// The first layer always plays at weight 1; its weight is stored all the same.
    void SetLayerWeight(int layer, float weight);

    // States
    static constexpr float keepTime = -std::numeric_limits<float>::infinity();
    /// Restarts `layer` (-1: the first layer that has the state) in `state` at `normalizedTime` (keepTime: from 0, or
    /// where it is when the state already plays). The state's enter comes with the next step; what played before
    /// gets its exit now. An unknown state is logged and nothing changes.
    void Play(std::string_view state, int layer = -1, float normalizedTime = keepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = keepTime);
    /// Starts a transition into `state` lasting `normalizedDuration` of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = keepTime);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTime = keepTime);
    bool HasState(int layer, int stateHash) const;
    StateInfo GetCurrentStateInfo(int layer) const;
    /// The state being faded in; `valid` is false outside a transition.
    StateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    /// Steps the state machines by `deltaTime` (times speed) and poses the skeleton. Works while disabled, which is
    /// how a throttled or hand-stepped animator runs.
    void Update(float deltaTime);
    /// Reads the bound transforms and their rest poses again (after bones were added or replaced).
    void Rebind();

    // Root motion of the last step, in the animator's local space.
    glm::vec3 DeltaPosition() const noexcept { return _deltaPosition; }
    glm::quat DeltaRotation() const noexcept { return _deltaRotation; }
    /// Moves and turns the animator's transform by the last step's root motion.
    void ApplyRootMotion();

    // Skeleton
    /// The transform of humanoid bone `id` (0-54), none when the skeleton lacks it.
    Ref<Transform> GetBoneTransform(int id) const;
    Ref<Transform> GetBoneTransform(HumanBone bone) const { return GetBoneTransform(static_cast<int>(bone)); }
    const HumanoidMap& Humanoid() const;
    bool IsHuman() const { return Humanoid().IsValid(); }
    /// The value of a named float curve in the last pose (0 when none played).
    float GetAnimatedFloat(std::string_view name) const;

    /// For the graph output: while a graph drives this animator, its own state machines do not pose the skeleton.
    PoseBinder& Binder();
    void SetDrivenByGraph(bool driven) noexcept { _drivenByGraph = driven; }
    bool IsDrivenByGraph() const noexcept { return _drivenByGraph; }
    void StoreAnimatedFloats(const ComposedPose& pose);

protected:
    using Component::Update;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playback;
    struct LayerRuntime;
    struct Motion;
    struct Deferred;
    class EvaluationScope;

    void Install(Ref<ControllerAsset> newController);
    void BuildRuntime();
    void ExitAll();
    void FrameStep();

    AnimatorParameter* FindParameter(int nameHash);
    /// Notes that the value of `parameter` (one of `_parameters`) changed.
    void MarkChanged(const AnimatorParameter& parameter);
    const AnimatorParameter* FindParameter(int nameHash) const;
    int FindState(const LayerRuntime& layer, int stateHash) const;
    int ResolveLayerFor(int stateHash, int layer) const;
    void StartTransition(LayerRuntime& layer, int layerIndex, int destination, float seconds, float offset);

    void StepLayer(LayerRuntime& layer, int layerIndex, float deltaTime);
    bool TryTransitions(LayerRuntime& layer, int layerIndex, float previousTime);
    bool ConditionsHold(const CompiledTransition& transition) const;
    void ConsumeTriggers(const CompiledTransition& transition);
    CompiledTransition Compile(const LayerRuntime& layer, const StateTransition& transition) const;

    void PrepareStateCaches(LayerRuntime& layer) const;
    float ParameterValue(int index) const;
    /// The child weights of a blend-tree state for the parameters as they are now.
    const std::vector<float>& BlendWeights(const LayerRuntime& layer, int state) const;
    float StateLength(const LayerRuntime& layer, int state) const;
    float StateSpeed(const LayerRuntime& layer, int state) const;
    StateInfo InfoOf(const LayerRuntime& layer, const Playback& playback) const;
    void CollectMotions(const LayerRuntime& layer, const Playback& playback, float weight,
                        std::vector<Motion>& out) const;
    void CallEnter(LayerRuntime& layer, int layerIndex, Playback& playback);
    void CallExit(LayerRuntime& layer, int layerIndex, Playback& playback);

    /// Asks the memory for the layers and the records of their playing states ahead of a step; changes nothing.
    void PrefetchLayers() const noexcept;
    /// Asks for the playing states' clip handles ahead of the collection of the motions; changes nothing.
    void PrefetchClips() const noexcept;
    void Evaluate(float deltaTime);
    void RaiseClipEvents(const Motion& motion);
    /// Root motion, the write to the bones, the animated floats and onAnimatorMove, for a composed pose.
    void WritePose(ComposedPose& pose, const Motion* rootMotions, std::size_t rootCount);

    // An evaluation of the frame loop's step, put off so that the frame's samples and composes run together: what
    // comes before the sample runs now, in order; the write waits for the end of the animation phase.
    /// False when nothing is to be written (no layers, or the step was cut short).
    bool PrepareDeferred();
    /// Samples and composes into this animator's own storage; any thread. Failures are kept for the write.
    void ComposeDeferred() noexcept;
    void WriteDeferred();
    /// Composes (if still due) and writes a put-off pose now, before something changes what it was made from.
    void FinishDeferred();
    /// Forgets a put-off pose: the animator was disabled or destroyed before its write.
    void DropDeferred() noexcept;
    void ReleaseRetired() noexcept;
    /// While the frame's batch is under way, makes sure no other thread is composing this pose: composes it here if
    /// none has taken it yet, or waits for the one that has.
    void SettleDeferred() noexcept;
    bool HasDeferred() const noexcept;
    void Enqueue();
    void Unqueue() noexcept;
    /// At the end of the animation phase: the queued samples and composes on the worker threads and this one, then
    /// the writes in the order of the steps.
    static void FinishFrame();
    /// A worker thread's part of the frame: composes queued poses as the steps hand them out.
    static void ComposeStream(void* batch) noexcept;

    Ref<ControllerAsset> _installed;
    /// The installed controller and the definition it plays may be unloaded by their catalog while this animator
    /// still runs (a catalog freed before the scene): the pins keep their memory until the next install, so the exits
    /// of the playing states still read their layers and states. A dead `_installed` then installs nothing new.
    Pin _installedPin;
    Pin _definitionPin;
    std::uint64_t _installedVersion = 0;
    std::vector<AnimatorParameter> _parameters;
    /// By parameter: the tick of `_parameterClock` at which its value last changed.
    std::vector<std::uint64_t> _parameterChanged;
    std::uint64_t _parameterClock = 0;
    std::vector<std::unique_ptr<LayerRuntime>> _layers;
    float _speed = 1.0f;
    bool _drivenByGraph = false;
    int _stepping = 0;
    bool _swapPending = false;
    Ref<ControllerAsset> _pendingController;
    bool _awoken = false;
    PoseBinder _binder;
    std::vector<std::pair<std::string, float>> _animatedFloats;
    glm::vec3 _deltaPosition{0.0f};
    glm::quat _deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The layers' buffers of an evaluation begun while another animator's is under way (most use a shared set).
    std::vector<PoseBuffer> _buffers;
    /// Storage for the clips that each evaluation collects, kept between steps (empty between them).
    std::vector<Motion> _motions;
    std::vector<Motion> _rootMotions;
    std::vector<std::uint8_t> _layerSampled;
    std::unique_ptr<Deferred> _deferred;
    bool _deferNextEvaluation = false;
    /// Counts runtime builds, so that a step learns that a listener swapped the controller under it.
    std::uint64_t _runtimeGeneration = 0;
    /// Evaluations under way (a listener's step nests one in another). Their motions point into the layers, so layers
    /// rebuilt or clips set anew meanwhile are kept here until the last of them ends.
    int _evaluating = 0;
    std::vector<std::unique_ptr<LayerRuntime>> _retiredLayers;
    std::vector<std::vector<std::vector<Ref<AnimationClip>>>> _retiredClips;
};

}  // namespace Engine
