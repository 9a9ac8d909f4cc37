/*
 * Runs an animator's life and its place in the frame, builds layers and parameters from a
 * controller, and shares the composing of poses with worker threads. Each frame step counts itself
 * in one process-wide batch; once the last frame was busy enough, an evaluation is queued instead
 * of finished at once. Workers or the main thread then compose each queued pose, and FinishFrame
 * writes them on the main thread in queue order. Code that swaps controllers, rebinds or hands out
 * the binder finishes a put-off pose first. Parameters are found by name hash, and a rising clock
 * stamps each change.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animator_runtime.h"
#include "engine/base/codec.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/object_copy.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/base/worker_pool.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <thread>

namespace Engine {
namespace animator_batch {

/// With this many animators stepped by the last frame, the frame loop's steps put their samples off to share them
/// out; with fewer (a client, a test), each evaluates at once.
constexpr std::size_t batchFrom = 32;

/// The frame's put-off evaluations, in the order of the steps (main thread only), and the poses handed out to the
/// worker threads as the steps queue them.
struct Batch {
    std::vector<Animator*> queue;  ///< Null where one was dropped.
    // Counted by FrameStep and moved into steppedLastFrame by FinishFrame, so the choice to put
    // off rests on a complete frame's count.
    std::size_t steppedThisFrame = 0;
    std::size_t steppedLastFrame = 0;
    bool composing = false;  ///< From the frame's first queued pose to its last write: threads may be composing.
    bool streaming = false;  ///< The worker threads run ComposeStream.
    /// Handed out in order. Poses beyond its room wait for the main thread.
    WorkerPool::HandOut<Animator> handedOut;
};

// A function-local static is built on first use, so it is ready whatever order static initialisers
// run in.
Batch& TheBatch()
{
    static Batch batch;
    return batch;
}

// Closing comes before EndLoops, because ComposeStream leaves its loop only when Take has nothing
// more to give. Poses still queued are forgotten here, not written.
void Reset()
{
    Batch& batch = TheBatch();
    if (batch.streaming) {
        batch.handedOut.Close();
        WorkerPool::EndLoops();
    }
    batch.streaming = false;
    batch.queue.clear();
    batch.steppedThisFrame = 0;
    batch.steppedLastFrame = 0;
    batch.composing = false;
}

// Before the scene's reset, which frees the animators that threads may still be composing.
const ProcessReset::Registration registration{"animator batch", &Reset, ProcessReset::SchedulerOrder - 200};

}  // namespace animator_batch

Animator::Animator() = default;

// The batch queue holds plain pointers, so the put-off pose has to be dropped before the
// animator's memory goes.
Animator::~Animator()
{
    DropDeferred();
}

// 32-bit FNV-1a, with the result's bits read as a signed int, so hashes may be negative: "a" gives
// 0xE40C292C, which is -468965076. The cast to an unsigned byte keeps characters above 127 from
// being sign-extended into the upper bits.
int Animator::HashOf(std::string_view name) noexcept
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return std::bit_cast<int>(hash);
}

void Animator::Awake()
{
    _awoken = true;
    _binder.SetRoot(GetTransform());
    // A controller set before Awake is installed already. Installing it again would exit its
    // states and rebuild its layers for nothing.
    if (!_installed && controller)
        Install(controller);
}

void Animator::OnEnable()
{
    // The phase end is one static function for all animators, so setting it again on each enable
    // changes nothing. The handler is registered under this animator, which is how OnDisable
    // removes it.
    FrameLoop::SetAnimationPhaseEnd(&Animator::FinishFrame);
    FrameLoop::AddPhaseHandler(Phase::Animation, *this, [this] { FrameStep(); });
}

void Animator::OnDisable()
{
    // Handlers go first so no further step can queue a pose. The waiting pose is then dropped, not
    // written, before the states are left.
    FrameLoop::RemovePhaseHandlers(*this);
    DropDeferred();
    ExitAll();
}

void Animator::OnDestroy()
{
    DropDeferred();
    ExitAll();
}

// Steps inside a frame are counted, and put off when the last frame counted at least batchFrom:
// after 32 steps this one is put off, after 31 it evaluates at once. A step outside the frame loop
// is neither counted nor put off.
void Animator::FrameStep()
{
    animator_batch::Batch& batch = animator_batch::TheBatch();
    const bool inFrame = FrameLoop::InFrame();
    if (inFrame)
        ++batch.steppedThisFrame;
    _deferNextEvaluation = inFrame && batch.steppedLastFrame >= animator_batch::batchFrom;
    try {
        Update(Time::DeltaTime());
    } catch (...) {
        // Cleared on failure too, or a later evaluation made outside FrameStep would still be put
        // off.
        _deferNextEvaluation = false;
        throw;
    }
    _deferNextEvaluation = false;
}

// Main thread only. Gives the animator its place in the write order, then offers its pose to the
// workers if it still needs composing.
void Animator::Enqueue()
{
    animator_batch::Batch& batch = animator_batch::TheBatch();
    if (!batch.composing) {
        // The frame's first pose: the threads start composing while the main thread steps the others.
        batch.composing = true;
        // Room for half as many again as last frame, and at least 64: 100 steps give 150, while 40
        // would give 60 and so get 64.
        batch.handedOut.Open(std::max<std::size_t>(64, batch.steppedLastFrame + batch.steppedLastFrame / 2));
        batch.streaming = WorkerPool::BeginLoops(&Animator::ComposeStream, &batch);
    }
    // Remembering the slot lets Unqueue find the entry without a search.
    _deferred->slot = batch.queue.size();
    batch.queue.push_back(this);
    if (_deferred->stage != Deferred::Stage::Queued)
        return;
    // The claim goes 0 for free, 1 while a thread composes, 2 when composed. It still reads 2 from
    // an earlier use, so it must be freed before Publish, or the worker that takes the animator
    // would pass it by.
    _deferred->claim.store(0, std::memory_order_release);
    if (batch.streaming)
        batch.handedOut.Publish(this);
}

// The worker side of the batch. It runs beside the main thread's steps, and touches a pose only
// after winning its claim, so each pose is composed by one thread.
void Animator::ComposeStream(void* context) noexcept
{
    animator_batch::Batch& batch = *static_cast<animator_batch::Batch*>(context);
    while (Animator* animator = batch.handedOut.Take()) {
        Deferred& deferred = *animator->_deferred;
        std::uint8_t free = 0;
        if (deferred.claim.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) {
            animator->ComposeDeferred();
            // The release pairs with the acquire load in SettleDeferred: once the main thread
            // reads 2, it also sees everything the composing wrote.
            deferred.claim.store(2, std::memory_order_release);
        }
    }
}

// Nulls the entry instead of erasing it, which keeps the other animators' slots and FinishFrame's
// index right. The slot may date from an earlier frame, hence the check that the entry is really
// this animator.
void Animator::Unqueue() noexcept
{
    std::vector<Animator*>& queue = animator_batch::TheBatch().queue;
    if (_deferred && _deferred->slot < queue.size() && queue[_deferred->slot] == this)
        queue[_deferred->slot] = nullptr;
}

// Main thread only. Brings a queued pose to Composed, by composing it here if no worker has
// claimed it, or else by waiting for the worker that did. Afterwards no thread is still working on
// it.
void Animator::SettleDeferred() noexcept
{
    if (!_deferred || _deferred->stage != Deferred::Stage::Queued || !animator_batch::TheBatch().composing)
        return;
    std::atomic<std::uint8_t>& claim = _deferred->claim;
    std::uint8_t free = 0;
    if (claim.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) {
        ComposeDeferred();
        // Relaxed is enough, as this thread did the composing and reads the result itself. A
        // worker that takes the animator later finds 2 instead of 0 and moves on.
        claim.store(2, std::memory_order_relaxed);
    } else {
        while (claim.load(std::memory_order_acquire) != 2)
            std::this_thread::yield();
    }
    // Without this the FinishFrame loop would skip the pose, since it writes only those at stage
    // Composed.
    _deferred->stage = Deferred::Stage::Composed;
}

void Animator::FinishFrame()
{
    animator_batch::Batch& batch = animator_batch::TheBatch();
    // Done before the early return, so the count stays current in frames that queue nothing.
    batch.steppedLastFrame = std::exchange(batch.steppedThisFrame, 0);
    // Composing with nothing queued: an Enqueue that started the threads failed before it queued its animator.
    if (batch.queue.empty() && !batch.composing)
        return;
    // The threads take what is still handed out and stop; this thread writes the poses in order as they come in,
    // composing any it reaches first. A write's listeners may drop, step or swap animators further on: each of those
    // settles its pose with the threads first, and each queued animator is looked up again in its turn.
    if (batch.streaming)
        batch.handedOut.Close();
    // Goes by index and reads the size each round, because a write's listeners may queue more
    // animators and make the vector move its storage.
    for (std::size_t i = 0; i < batch.queue.size(); ++i) {
        Animator* animator = batch.queue[i];
        if (animator == nullptr)
            continue;
        animator->SettleDeferred();
        if (animator->_deferred->stage != Deferred::Stage::Composed)
            continue;
        // Taken out before the write, so nothing reaches this animator through the queue again,
        // whatever its listeners do.
        batch.queue[i] = nullptr;
        try {
            animator->WriteDeferred();
        } catch (...) {
            // One failed write is logged, and the poses behind it are still written.
            Log::Exception(animator, "writing an animator's pose");
        }
    }
    if (batch.streaming)
        WorkerPool::EndLoops();
    batch.streaming = false;
    // Cleared only after the last write: SettleDeferred returns at once when this is false, so
    // clearing it earlier would leave queued poses unsettled.
    batch.composing = false;
    batch.queue.clear();
}

void Animator::SetController(Ref<ControllerAsset> newController)
{
    controller = newController;
    // Swapping during a step would replace the layers being worked on, so the new controller
    // waits. The public field shows it at once, and if several are set in one step the last one
    // wins.
    if (_stepping > 0) {
        _pendingController = std::move(newController);
        _swapPending = true;
        return;
    }
    Install(std::move(newController));
}

void Animator::Install(Ref<ControllerAsset> newController)
{
    // A pose put off from the step before is the old controller's: written before it goes.
    FinishDeferred();
    // The old states are left while their layers and behaviours still exist; BuildRuntime takes
    // those away.
    ExitAll();
    _installed = std::move(newController);
    _installedPin = _installed ? Pin(*_installed) : Pin();
    BuildRuntime();
}

// Rebuilds parameters and layers from the installed definition. Without a controller or definition
// both end up empty. Layer weights start again from their authored values, while parameter values
// carry over.
void Animator::BuildRuntime()
{
    ++_runtimeGeneration;
    std::vector<AnimatorParameter> previous = std::move(_parameters);
    _parameters.clear();
    // An evaluation further up the call stack may still refer to these layers, so they are set
    // aside alive instead of being freed by the clear.
    if (_evaluating > 0)
        for (std::unique_ptr<LayerRuntime>& layer : _layers)
            _retiredLayers.push_back(std::move(layer));
    _layers.clear();
    const AnimationController* definition = _installed ? _installed->Definition() : nullptr;
    _definitionPin = definition != nullptr ? Pin(*definition) : Pin();
    _installedVersion = _installed ? _installed->Version() : 0;
    _parameterChanged.clear();
    if (definition == nullptr)
        return;
    for (const ControllerParameter& authored : definition->parameters) {
        AnimatorParameter& parameter = _parameters.emplace_back();
        parameter.name = authored.name;
        parameter.nameHash = HashOf(authored.name);
        parameter.type = authored.type;
        parameter.floatValue = authored.defaultFloat;
        parameter.intValue = authored.defaultInt;
        // Only a Bool takes the authored default; a trigger starts unset.
        parameter.boolValue = authored.type == ParameterType::Bool && authored.defaultBool;
        // A value survives the swap when both name hash and type match, a set trigger included. A
        // Float "Speed" at 3 stays 3, but an Int "Speed" in the new controller starts from its
        // default.
        for (const AnimatorParameter& old : previous)
            if (old.nameHash == parameter.nameHash && old.type == parameter.type) {
                parameter.floatValue = old.floatValue;
                parameter.intValue = old.intValue;
                parameter.boolValue = old.boolValue;
            }
    }
    // Every parameter gets the same new stamp, later than any given before, so all count as
    // changed after a rebuild.
    _parameterChanged.assign(_parameters.size(), ++_parameterClock);
    for (const ControllerLayer& authored : definition->layers) {
        auto layer = std::make_unique<LayerRuntime>();
        layer->definition = &authored;
        layer->weight = authored.weight;
        for (const ControllerState& state : authored.states) {
            layer->stateHashes.push_back(HashOf(state.name));
            std::vector<std::unique_ptr<StateBehaviour>> copies;
            for (const std::unique_ptr<StateBehaviour>& behaviour : state.behaviours) {
                if (!behaviour)
                    continue;
                try {
                    copies.push_back(CopyStateBehaviour(*behaviour));
                } catch (const std::exception& error) {
                    // A behaviour that cannot be copied is logged and left out; the state itself
                    // still works.
                    Log::Error("Animation", "{}: state '{}': {}", DebugName(), state.name, error.what());
                }
            }
            // Pushed even when empty, since these lists are indexed by state: entry 2 belongs to
            // state 2.
            layer->behaviours.push_back(std::move(copies));
            std::vector<Ref<AnimationClip>> clips;
            // A plain state has a single clip; a blend tree has one per child, in the children's
            // order.
            if (state.blendTree.kind == BlendTreeKind::None) {
                clips.push_back(_installed->Clip(state.clip));
            } else {
                for (const BlendChild& child : state.blendTree.children)
                    clips.push_back(_installed->Clip(child.clip));
            }
            layer->clips.push_back(std::move(clips));
        }
        // A second pass, because a transition may lead to a state further on: Compile looks the
        // destination up in the layer, so all state hashes must be there first.
        for (const ControllerState& state : authored.states) {
            std::vector<CompiledTransition> compiled;
            for (const StateTransition& transition : state.transitions)
                compiled.push_back(Compile(*layer, transition));
            layer->transitions.push_back(std::move(compiled));
        }
        for (const StateTransition& transition : authored.anyStateTransitions)
            layer->anyStateTransitions.push_back(Compile(*layer, transition));
        // Gathers, for each state, the parameters that can affect leaving it, without repeats.
        // Any-state transitions on 0 and 2 with own transitions on 2 and 1 give 0, 2, 1.
        // Transitions with an exit time are flagged apart, as they also depend on time passing.
        for (const std::vector<CompiledTransition>& own : layer->transitions) {
            std::vector<int>& watched = layer->watchedParameters.emplace_back();
            bool timed = false;
            for (const std::vector<CompiledTransition>* list :
                 {static_cast<const std::vector<CompiledTransition>*>(&layer->anyStateTransitions), &own})
                for (const CompiledTransition& compiled : *list) {
                    timed = timed || compiled.definition->hasExitTime;
                    for (const int index : compiled.parameters)
                        if (index >= 0 && std::find(watched.begin(), watched.end(), index) == watched.end())
                            watched.push_back(index);
                }
            layer->timedTransitions.push_back(timed ? 1 : 0);
        }
        PrepareStateCaches(*layer);
        _layers.push_back(std::move(layer));
    }
}

// Resolves names to indices once, while the runtime is built. The parameter list runs parallel to
// the conditions, with -1 for a name the controller lacks, so entry i always belongs to condition
// i. The definition pointer aims into the controller's data, so a compiled transition must not
// outlive it.
CompiledTransition Animator::Compile(const LayerRuntime& layer, const StateTransition& transition) const
{
    CompiledTransition compiled;
    compiled.definition = &transition;
    compiled.destination = FindState(layer, HashOf(transition.destination));
    for (const TransitionCondition& condition : transition.conditions) {
        int index = -1;
        for (std::size_t i = 0; i < _parameters.size(); ++i)
            if (_parameters[i].name == condition.parameter)
                index = static_cast<int>(i);
        compiled.parameters.push_back(index);
    }
    return compiled;
}

void Animator::ExitAll()
{
    // A behaviour that swaps controllers while leaving its state gets the swap at the end of the next step.
    ++_stepping;
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        LayerRuntime& layer = *_layers[i];
        // During a transition two states are active, so both are left, the incoming one first.
        if (layer.inTransition)
            CallExit(layer, static_cast<int>(i), layer.next);
        CallExit(layer, static_cast<int>(i), layer.current);
        layer.inTransition = false;
        layer.next = Playback();
    }
    --_stepping;
}

// Returns null for an unknown name. The pointer aims into the parameter vector and is good only
// until the next BuildRuntime.
AnimatorParameter* Animator::FindParameter(int nameHash)
{
    for (AnimatorParameter& parameter : _parameters)
        if (parameter.nameHash == nameHash)
            return &parameter;
    return nullptr;
}

const AnimatorParameter* Animator::FindParameter(int nameHash) const
{
    return const_cast<Animator*>(this)->FindParameter(nameHash);
}

void Animator::MarkChanged(const AnimatorParameter& parameter)
{
    // The index comes from the address, so the argument must be an element of _parameters and not
    // a copy.
    const auto index = static_cast<std::size_t>(&parameter - _parameters.data());
    if (index < _parameterChanged.size())
        _parameterChanged[index] = ++_parameterClock;
}

float Animator::GetFloat(int nameHash) const
{
    const AnimatorParameter* parameter = FindParameter(nameHash);
    if (parameter == nullptr)
        return 0.0f;
    // A missing parameter reads as 0, and an Int is converted: 3 reads as 3.0.
    return parameter->type == ParameterType::Int ? static_cast<float>(parameter->intValue) : parameter->floatValue;
}

void Animator::SetFloat(int nameHash, float value)
{
    if (AnimatorParameter* parameter = FindParameter(nameHash); parameter != nullptr && std::isfinite(value)) {
        // Compares bits, so going from 0.0 to -0.0 counts as a change. Setting the same value
        // again does not.
        if (std::bit_cast<std::uint32_t>(parameter->floatValue) != std::bit_cast<std::uint32_t>(value))
            MarkChanged(*parameter);
        parameter->floatValue = value;
        // A direct set ends any damping under way; otherwise the next damped call would go on with
        // the old velocity.
        parameter->dampVelocity = 0.0f;
    }
}

// Moves the value towards the target like a critically damped spring, keeping its velocity between
// calls. From 0 to 1 at rest, with dampTime 0.2 and deltaTime 0.02: omega is 10, x is 0.2, decay
// about 0.819, and the value becomes about 0.017 with velocity about 1.64. Later calls speed up,
// then ease in.
void Animator::SetFloat(int nameHash, float value, float dampTime, float deltaTime)
{
    AnimatorParameter* parameter = FindParameter(nameHash);
    if (parameter == nullptr || !std::isfinite(value))
        return;
    // Written as negated comparisons so that NaN lands here too. Without a damp time the value
    // jumps to the target; without elapsed time it stays put.
    if (!(dampTime > 0.0f) || !(deltaTime > 0.0f)) {
        if (!(dampTime > 0.0f))
            SetFloat(nameHash, value);
        return;
    }
    const float omega = 2.0f / dampTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = parameter->floatValue - value;
    const float temp = (parameter->dampVelocity + omega * change) * deltaTime;
    parameter->dampVelocity = (parameter->dampVelocity - omega * temp) * decay;
    const float damped = value + (change + temp) * decay;
    if (std::bit_cast<std::uint32_t>(parameter->floatValue) != std::bit_cast<std::uint32_t>(damped))
        MarkChanged(*parameter);
    parameter->floatValue = damped;
}

int Animator::GetInteger(int nameHash) const
{
    const AnimatorParameter* parameter = FindParameter(nameHash);
    if (parameter == nullptr)
        return 0;
    // A Float is cut towards zero: 2.9 reads as 2 and -2.9 as -2.
    return parameter->type == ParameterType::Float ? static_cast<int>(parameter->floatValue) : parameter->intValue;
}

void Animator::SetInteger(int nameHash, int value)
{
    if (AnimatorParameter* parameter = FindParameter(nameHash)) {
        if (parameter->intValue != value)
            MarkChanged(*parameter);
        parameter->intValue = value;
    }
}

bool Animator::GetBool(int nameHash) const
{
    const AnimatorParameter* parameter = FindParameter(nameHash);
    return parameter != nullptr && parameter->boolValue;
}

void Animator::SetBool(int nameHash, bool value)
{
    if (AnimatorParameter* parameter = FindParameter(nameHash); parameter != nullptr) {
        if (parameter->boolValue != value)
            MarkChanged(*parameter);
        parameter->boolValue = value;
    }
}

// A trigger is kept in boolValue, so GetBool can read it. Setting it again while it is set adds
// nothing: there is one pending trigger, and one change stamp.
void Animator::SetTrigger(int nameHash)
{
    if (AnimatorParameter* parameter = FindParameter(nameHash);
        parameter != nullptr && parameter->type == ParameterType::Trigger) {
        if (!parameter->boolValue)
            MarkChanged(*parameter);
        parameter->boolValue = true;
    }
}

void Animator::ResetTrigger(int nameHash)
{
    if (AnimatorParameter* parameter = FindParameter(nameHash);
        parameter != nullptr && parameter->type == ParameterType::Trigger) {
        if (parameter->boolValue)
            MarkChanged(*parameter);
        parameter->boolValue = false;
    }
}

std::string Animator::LayerName(int layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return {};
    return _layers[static_cast<std::size_t>(layer)]->definition->name;
}

int Animator::GetLayerIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i]->definition->name == name)
            return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return 0.0f;
    return _layers[static_cast<std::size_t>(layer)]->weight;
}

// Bad indices and non-finite weights are ignored. The weight is stored as given, without clamping
// to 0..1, and lasts until the next rebuild.
void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer >= 0 && layer < LayerCount() && std::isfinite(weight))
        _layers[static_cast<std::size_t>(layer)]->weight = weight;
}

Ref<Transform> Animator::GetBoneTransform(int id) const
{
    return Humanoid().Bone(id);
}

const HumanoidMap& Animator::Humanoid() const
{
    auto& self = const_cast<Animator&>(*this);
    // Before Awake the binder has not been given its root, so it is set here to let the bones be
    // looked up early.
    if (!_awoken)
        self._binder.SetRoot(self.GetTransform());
    return _binder.Humanoid();
}

PoseBinder& Animator::Binder()
{
    // Whoever takes the binder may bind or clear it: a put-off pose is written first, and new clips bound again here.
    FinishDeferred();
    if (_deferred)
        _deferred->boundClips.clear();
    _binder.SetRoot(GetTransform());
    return _binder;
}

void Animator::Rebind()
{
    // The waiting pose was composed against the present bindings, so it is written before they are
    // cleared. Emptying boundClips then makes the clips bind again.
    FinishDeferred();
    if (_deferred)
        _deferred->boundClips.clear();
    _binder.SetRoot(GetTransform());
    _binder.Clear();
}

float Animator::GetAnimatedFloat(std::string_view name) const
{
    for (const auto& [floatName, value] : _animatedFloats)
        if (floatName == name)
            return value;
    return 0.0f;
}

// Keeps only the floats the pose really wrote: flags 1, 0, 1 store the first and third. Index i
// means the same float in the pose and the binder, and names are taken from the binder.
void Animator::StoreAnimatedFloats(const ComposedPose& pose)
{
    _animatedFloats.clear();
    for (std::size_t i = 0; i < pose.floats.size() && i < _binder.FloatCount(); ++i)
        if (pose.floatWritten[i] != 0)
            _animatedFloats.emplace_back(_binder.FloatName(i), pose.floats[i]);
}

// The position delta is in the animator's own space, so it is turned by the current rotation
// first: facing 90 degrees about Y, a step of (0, 0, 1) moves it by (1, 0, 0). Normalising keeps
// rounding errors from building up over many frames.
void Animator::ApplyRootMotion()
{
    Transform& transform = GetTransform();
    transform.SetPositionAndRotation(transform.Position() + transform.Rotation() * _deltaPosition,
                                     glm::normalize(transform.Rotation() * _deltaRotation));
}

DESCRIBE(Animator, Component, FIELDS(controller, applyRootMotion, rootBone));

}  // namespace Engine
