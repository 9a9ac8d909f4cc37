/*
 * Runs the state machine of an animator's layers: which state plays, how far its normalized time
 * has moved and when one state gives way to another. StepLayer drives a step in a fixed order:
 * enter callbacks, time advance, end of a finished fade, transition tests, then update callbacks.
 * Play and the cross-fades change the same `current` and `next` playbacks from outside a step, so
 * the `entered` flag in the playback, not the caller, decides whether an enter or exit callback is
 * due. Lengths, speeds and blend weights come from the per-state caches, which PrepareStateCaches
 * must have sized and filled with parameter indices beforehand.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animator_runtime.h"
#include "engine/base/log.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine {
namespace animator_states {

/// Whether the normalized time passed `exitTime` in this step: for a looping state with an exit time below 1, at that
/// point of any loop; otherwise from that time on.
bool ExitTimeReached(float previous, float now, float exitTime, bool loop)
{
    // Subtracting the exit time puts the loop boundary on it, so a rise of the floor means a
    // crossing. With exit time 0.75, a step from 1.6 to 1.8 gives floor(0.85) = 0 and floor(1.05)
    // = 1: reached. A step from 1.8 to 1.9 gives 1 and 1: not again until 2.75.
    if (loop && exitTime < 1.0f) {
        // Without this, times below zero would count too: from -0.5 to -0.2 with exit time 0.75
        // the floors go from -2 to -1.
        if (now < exitTime)
            return false;
        return std::floor(previous - exitTime) < std::floor(now - exitTime);
    }
    // Not a crossing test: once past the time it stays true, so a transition held back by its
    // conditions can still start in a later step.
    return now >= exitTime;
}

// Share of the upper neighbour. Equal thresholds give 0 instead of a division by zero.
float Weight1D(float x, float lower, float upper)
{
    return upper > lower ? std::clamp((x - lower) / (upper - lower), 0.0f, 1.0f) : 0.0f;
}

}  // namespace animator_states

// Linear trees blend the two children around `x` and ignore `y`; with two or more children, other
// kinds use both values as a point among the child positions. Weights come back in child order,
// whatever order the thresholds have.
std::vector<float> AnimatorBlend::Weights(const BlendTree& tree, float x, float y)
{
    const std::size_t n = tree.children.size();
    std::vector<float> weights(n, 0.0f);
    if (n == 0)
        return weights;
    if (n == 1) {
        weights[0] = 1.0f;
        return weights;
    }
    if (tree.kind == BlendTreeKind::Linear) {
        // Sorts indices rather than children, so results can be written back to the child's own
        // place. The stable sort keeps children of equal threshold in their listed order, which
        // makes the choice between them predictable.
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return tree.children[a].threshold < tree.children[b].threshold;
        });
        // Values outside the thresholds hold the end child at full weight; nothing is
        // extrapolated.
        if (x <= tree.children[order.front()].threshold) {
            weights[order.front()] = 1.0f;
            return weights;
        }
        if (x >= tree.children[order.back()].threshold) {
            weights[order.back()] = 1.0f;
            return weights;
        }
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const float lower = tree.children[order[k]].threshold;
            const float upper = tree.children[order[k + 1]].threshold;
            // With thresholds 0, 2 and 6, x = 3 falls in the second pair: t = (3 - 2) / (6 - 2) =
            // 0.25, so the weights are 0, 0.75 and 0.25. On a shared threshold inside the range
            // the earlier pair matches first, giving the first listed of the equal children full
            // weight.
            if (x >= lower && x <= upper) {
                const float t = animator_states::Weight1D(x, lower, upper);
                weights[order[k]] = 1.0f - t;
                weights[order[k + 1]] = t;
                return weights;
            }
        }
        return weights;
    }
    // Gradient bands: each child's influence falls off toward every other child.
    const glm::vec2 p(x, y);
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 pi = tree.children[i].position;
        float weight = 1.0f;
        // Stops as soon as the weight is 0, since the minimum can't rise again.
        for (std::size_t j = 0; j < n && weight > 0.0f; ++j) {
            if (j == i)
                continue;
            const glm::vec2 pij = tree.children[j].position - pi;
            const float lengthSquared = glm::dot(pij, pij);
            // Children at practically the same position have no direction between them and would
            // divide by about zero. Skipping the pair leaves both with the same influence, which
            // the normalization splits between them.
            if (lengthSquared <= 1e-12f)
                continue;
            // The factor is 1 at this child, falls linearly toward the other and is 0 from there
            // on; the strongest limit wins. For children at (0,0), (1,0) and (0,1) and the point
            // (0.25,0), the results are 0.75, 0.25 and 0.
            weight = std::min(weight, std::clamp(1.0f - glm::dot(p - pi, pij) / lengthSquared, 0.0f, 1.0f));
        }
        weights[i] = weight;
        sum += weight;
    }
    // The minimums needn't add up to 1, hence the division. If every child was cut to 0, the
    // nearest one plays alone, the earlier child winning a tie.
    if (sum > 0.0f) {
        for (float& weight : weights)
            weight /= sum;
    } else {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (glm::distance(p, tree.children[i].position) < glm::distance(p, tree.children[nearest].position))
                nearest = i;
        weights[nearest] = 1.0f;
    }
    return weights;
}

// Discards the layer's cached weights and lengths and looks the parameter names up again. The
// stored indices are positions in `_parameters`, so they hold only while that list keeps its
// order.
void Animator::PrepareStateCaches(LayerRuntime& layer) const
{
    const auto indexOf = [this](const std::string& name) {
        const AnimatorParameter* parameter = FindParameter(HashOf(name));
        return parameter != nullptr ? static_cast<int>(parameter - _parameters.data()) : -1;
    };
    layer.stateCache.assign(layer.definition->states.size(), {});
    for (std::size_t s = 0; s < layer.stateCache.size(); ++s) {
        const ControllerState& state = layer.definition->states[s];
        LayerRuntime::StateCache& cache = layer.stateCache[s];
        cache.parameterX = indexOf(state.blendTree.parameter);
        cache.parameterY = indexOf(state.blendTree.parameterY);
        cache.speedParameter = indexOf(state.speedParameter);
    }
}

// An index of -1, the mark for a name that wasn't found, reads as 0. Types other than Int are read
// from `floatValue`.
float Animator::ParameterValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(_parameters.size()))
        return 0.0f;
    const AnimatorParameter& parameter = _parameters[static_cast<std::size_t>(index)];
    return parameter.type == ParameterType::Int ? static_cast<float>(parameter.intValue) : parameter.floatValue;
}

// The reference points into the cache: a later call for the same state with changed parameters
// overwrites it, and rebuilding the caches invalidates it. Although const, the method writes the
// cache, so two threads must not ask for the same state at once.
const std::vector<float>& Animator::BlendWeights(const LayerRuntime& layer, int state) const
{
    const auto s = static_cast<std::size_t>(state);
    const ControllerState& definition = layer.definition->states[s];
    LayerRuntime::StateCache& cache = layer.stateCache[s];
    const float x = ParameterValue(cache.parameterX);
    const float y = ParameterValue(cache.parameterY);
    // Compares bit patterns because a NaN never equals itself and would force a recomputation on
    // each read.
    const auto xBits = std::bit_cast<std::uint32_t>(x);
    const auto yBits = std::bit_cast<std::uint32_t>(y);
    if (cache.valid && cache.xBits == xBits && cache.yBits == yBits)
        return cache.weights;
    cache.weights = AnimatorBlend::Weights(definition.blendTree, x, y);
    const std::vector<Ref<AnimationClip>>& clips = layer.clips[s];
    float length = 0.0f;
    for (std::size_t i = 0; i < cache.weights.size() && i < clips.size(); ++i) {
        const float speed = std::abs(definition.blendTree.children[i].speed);
        // The length is the weighted mean of the children's playing times: a 1 s clip at speed 1
        // and a 3 s clip at speed 2, half each, give 0.5 + 0.75 = 1.25 s. A missing clip or a
        // speed of 0 adds nothing; the sign of the speed doesn't matter here.
        if (clips[i] && speed > 0.0f)
            length += cache.weights[i] * clips[i]->length / speed;
    }
    cache.length = length;
    cache.xBits = xBits;
    cache.yBits = yBits;
    cache.valid = true;
    return cache.weights;
}

// The result is above zero for whatever state is passed, so callers can divide by it.
float Animator::StateLength(const LayerRuntime& layer, int state) const
{
    if (state < 0 || state >= static_cast<int>(layer.clips.size()))
        return 1.0f;
    const auto s = static_cast<std::size_t>(state);
    const ControllerState& definition = layer.definition->states[s];
    LayerRuntime::StateCache& cache = layer.stateCache[s];
    if (definition.blendTree.kind == BlendTreeKind::None) {
        // A state of one clip keeps its clip's length: the caches start afresh whenever the layer's clips are set.
        if (!cache.valid) {
            const std::vector<Ref<AnimationClip>>& clips = layer.clips[s];
            cache.length = clips.empty() || !clips[0] ? 0.0f : clips[0]->length;
            cache.valid = true;
        }
    } else {
        BlendWeights(layer, state);
    }
    const float length = cache.length;
    // A state without length still times, as one second.
    return length > 0.0f ? length : 1.0f;
}

// A speed parameter multiplies the state's own speed. If its name wasn't found it reads as 0, and
// the state stands still.
float Animator::StateSpeed(const LayerRuntime& layer, int state) const
{
    if (state < 0 || state >= static_cast<int>(layer.definition->states.size()))
        return 0.0f;
    const ControllerState& definition = layer.definition->states[static_cast<std::size_t>(state)];
    float speed = definition.speed;
    if (!definition.speedParameter.empty())
        speed *= ParameterValue(layer.stateCache[static_cast<std::size_t>(state)].speedParameter);
    return speed;
}

StateInfo Animator::InfoOf(const LayerRuntime& layer, const Playback& playback) const
{
    StateInfo info;
    if (playback.state < 0 || playback.state >= static_cast<int>(layer.definition->states.size()))
        return info;
    const ControllerState& definition = layer.definition->states[static_cast<std::size_t>(playback.state)];
    info.valid = true;
    info.name = definition.name;
    info.nameHash = layer.stateHashes[static_cast<std::size_t>(playback.state)];
    info.tag = definition.tag;
    info.normalizedTime = playback.time;
    info.length = StateLength(layer, playback.state);
    // Includes the animator's overall speed, which StateSpeed leaves out.
    info.speed = StateSpeed(layer, playback.state) * _speed;
    const std::vector<Ref<AnimationClip>>& clips = layer.clips[static_cast<std::size_t>(playback.state)];
    // The first clip speaks for the whole state, including a blend tree; TryTransitions decides
    // looping the same way.
    info.loop = !clips.empty() && clips[0] && clips[0]->loop;
    return info;
}

void Animator::CallEnter(LayerRuntime& layer, int layerIndex, Playback& playback)
{
    if (playback.state < 0 || playback.entered)
        return;
    // Set before the callbacks run, so a behaviour that calls back into the animator finds the
    // state already entered and can't trigger a second enter. `enteredThisStep` holds back
    // OnStateUpdate until the following step.
    playback.entered = true;
    playback.enteredThisStep = true;
    const auto& behaviours = layer.behaviours[static_cast<std::size_t>(playback.state)];
    if (behaviours.empty())
        return;
    const StateInfo info = InfoOf(layer, playback);
    for (const std::unique_ptr<StateBehaviour>& behaviour : behaviours) {
        // Caught per behaviour: one that throws is logged, and the rest still get their call.
        try {
            behaviour->OnStateEnter(*this, info, layerIndex);
        } catch (...) {
            Log::Exception(this, "OnStateEnter");
        }
    }
}

// Does nothing for a state that was never entered, so exits pair up with enters. Two Play calls
// before the next step thus raise no callback for the first state.
void Animator::CallExit(LayerRuntime& layer, int layerIndex, Playback& playback)
{
    if (playback.state < 0 || !playback.entered)
        return;
    playback.entered = false;
    const auto& behaviours = layer.behaviours[static_cast<std::size_t>(playback.state)];
    if (behaviours.empty())
        return;
    const StateInfo info = InfoOf(layer, playback);
    for (const std::unique_ptr<StateBehaviour>& behaviour : behaviours) {
        try {
            behaviour->OnStateExit(*this, info, layerIndex);
        } catch (...) {
            Log::Exception(this, "OnStateExit");
        }
    }
}

int Animator::FindState(const LayerRuntime& layer, int stateHash) const
{
    for (std::size_t i = 0; i < layer.stateHashes.size(); ++i)
        if (layer.stateHashes[i] == stateHash)
            return static_cast<int>(i);
    return -1;
}

// A layer of 0 or more is checked alone; a negative one searches the layers from the first and
// takes the first that has the state. Returns -1 if none does.
int Animator::ResolveLayerFor(int stateHash, int layer) const
{
    if (layer >= 0)
        return layer < LayerCount() && FindState(*_layers[static_cast<std::size_t>(layer)], stateHash) >= 0 ? layer
                                                                                                            : -1;
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (FindState(*_layers[i], stateHash) >= 0)
            return static_cast<int>(i);
    return -1;
}

// Unlike Play, a negative layer is not a search here: it gives false.
bool Animator::HasState(int layer, int stateHash) const
{
    return layer >= 0 && layer < LayerCount() && FindState(*_layers[static_cast<std::size_t>(layer)], stateHash) >= 0;
}

StateInfo Animator::GetCurrentStateInfo(int layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return {};
    const LayerRuntime& runtime = *_layers[static_cast<std::size_t>(layer)];
    if (runtime.current.state < 0) {
        // Before a layer's first step nothing is current, so a temporary playback describes the
        // default state without starting or entering it.
        Playback initial;
        const ControllerLayer& definition = *runtime.definition;
        initial.state = definition.defaultState.empty() ? (definition.states.empty() ? -1 : 0)
                                                        : FindState(runtime, HashOf(definition.defaultState));
        return InfoOf(runtime, initial);
    }
    return InfoOf(runtime, runtime.current);
}

StateInfo Animator::GetNextStateInfo(int layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return {};
    const LayerRuntime& runtime = *_layers[static_cast<std::size_t>(layer)];
    return runtime.inTransition ? InfoOf(runtime, runtime.next) : StateInfo();
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)]->inTransition;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime)
{
    Play(HashOf(state), layer, normalizedTime);
}

// Switches without a fade. The new state's OnStateEnter isn't called here but in the next
// StepLayer, which finds `entered` still false.
void Animator::Play(int stateHash, int layer, float normalizedTime)
{
    const int index = ResolveLayerFor(stateHash, layer);
    if (index < 0) {
        Log::Warning("Animation", "{}: no state {} on layer {}", DebugName(), stateHash, layer);
        return;
    }
    LayerRuntime& runtime = *_layers[static_cast<std::size_t>(index)];
    const int state = FindState(runtime, stateHash);
    const bool same = runtime.current.state == state && !runtime.inTransition;
    // Asking for the state already playing changes nothing unless a time is given; with one, the
    // state exits and starts over from that time.
    if (same && normalizedTime == keepTime)
        return;
    // During a fade both states have been entered, so both must exit. This has to come before the
    // playbacks are reset, since the reset loses the state index and the `entered` flag.
    if (runtime.inTransition)
        CallExit(runtime, index, runtime.next);
    CallExit(runtime, index, runtime.current);
    runtime.inTransition = false;
    runtime.next = Playback();
    runtime.current = Playback();
    runtime.current.state = state;
    runtime.current.time = normalizedTime == keepTime ? 0.0f : normalizedTime;
    runtime.current.previousTime = runtime.current.time;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime)
{
    const int index = ResolveLayerFor(HashOf(state), layer);
    if (index < 0) {
        Log::Warning("Animation", "{}: no state '{}' on layer {}", DebugName(), state, layer);
        return;
    }
    LayerRuntime& runtime = *_layers[static_cast<std::size_t>(index)];
    // The duration counts in lengths of the current state, which during a fade is still the
    // outgoing one: 0.25 of a 2 s state is 0.5 s.
    const float seconds =
        runtime.current.state < 0 ? 0.0f : normalizedDuration * StateLength(runtime, runtime.current.state);
    CrossFadeInFixedTime(state, seconds, index, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTime)
{
    const int index = ResolveLayerFor(HashOf(state), layer);
    if (index < 0) {
        Log::Warning("Animation", "{}: no state '{}' on layer {}", DebugName(), state, layer);
        return;
    }
    LayerRuntime& runtime = *_layers[static_cast<std::size_t>(index)];
    const int destination = FindState(runtime, HashOf(state));
    // With nothing playing there is nothing to fade from, so the state simply starts.
    if (runtime.current.state < 0) {
        Play(HashOf(state), index, normalizedTime);
        return;
    }
    if (runtime.inTransition) {
        // The fading-in state takes over at once; the new fade starts from it.
        CallExit(runtime, index, runtime.current);
        // Copies the time and the `entered` flag along, so the state goes on from where it was
        // without a second OnStateEnter.
        runtime.current = runtime.next;
        runtime.next = Playback();
        runtime.inTransition = false;
    }
    StartTransition(runtime, index, destination, seconds, normalizedTime == keepTime ? 0.0f : normalizedTime);
}

void Animator::StartTransition(LayerRuntime& layer, int layerIndex, int destination, float seconds, float offset)
{
    Playback next;
    next.state = destination;
    next.time = offset;
    next.previousTime = offset;
    // Written as a negation so that NaN, as well as zero and negative durations, switches at once.
    // Exit then runs before enter; in a real fade the new state enters now and the old one exits
    // when the fade ends in StepLayer.
    if (!(seconds > 0.0f)) {
        CallExit(layer, layerIndex, layer.current);
        layer.current = next;
        CallEnter(layer, layerIndex, layer.current);
        return;
    }
    layer.next = next;
    layer.inTransition = true;
    layer.transitionElapsed = 0.0f;
    layer.transitionDuration = seconds;
    CallEnter(layer, layerIndex, layer.next);
}

// All conditions must hold; an empty list holds. If and IfNot read `boolValue`, the other modes
// compare the number, and Equals is an exact float comparison.
bool Animator::ConditionsHold(const CompiledTransition& transition) const
{
    const std::vector<TransitionCondition>& conditions = transition.definition->conditions;
    for (std::size_t c = 0; c < conditions.size(); ++c) {
        const TransitionCondition& condition = conditions[c];
        const int index = transition.parameters[c];
        // A parameter that wasn't found fails the transition in every mode, even IfNot.
        if (index < 0)
            return false;
        const AnimatorParameter& parameter = _parameters[static_cast<std::size_t>(index)];
        const float value =
            parameter.type == ParameterType::Int ? static_cast<float>(parameter.intValue) : parameter.floatValue;
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = parameter.boolValue;
                break;
            case ConditionMode::IfNot:
                holds = !parameter.boolValue;
                break;
            case ConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case ConditionMode::Equals:
                holds = value == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = value != condition.threshold;
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const CompiledTransition& transition)
{
    for (const int index : transition.parameters)
        if (index >= 0 && _parameters[static_cast<std::size_t>(index)].type == ParameterType::Trigger) {
            AnimatorParameter& parameter = _parameters[static_cast<std::size_t>(index)];
            // Marks a change only if the trigger was set; otherwise quiet states watching it would
            // be tried again for nothing.
            if (parameter.boolValue)
                MarkChanged(parameter);
            parameter.boolValue = false;
        }
}

// Starts at most one transition and returns whether it did. Needs a valid current state, as its
// index is used unchecked.
bool Animator::TryTransitions(LayerRuntime& layer, int layerIndex, float previousTime)
{
    const auto state = static_cast<std::size_t>(layer.current.state);
    // Skips the search while no watched parameter is newer than the last vain try: with
    // `quietSince` 12, stamps of 9 and 12 skip it and a 13 runs it again.
    if (layer.quietState == layer.current.state) {
        bool changed = false;
        for (const int index : layer.watchedParameters[state])
            changed = changed || _parameterChanged[static_cast<std::size_t>(index)] > layer.quietSince;
        if (!changed)
            return false;
    }
    const std::vector<Ref<AnimationClip>>& clips = layer.clips[static_cast<std::size_t>(layer.current.state)];
    const bool loop = !clips.empty() && clips[0] && clips[0]->loop;
    auto attempt = [&](const CompiledTransition& compiled, bool fromAnyState) {
        const StateTransition& transition = *compiled.definition;
        const int destination = compiled.destination;
        if (destination < 0)
            return false;
        // An any-state transition whose conditions stay true would otherwise restart its own
        // destination again and again.
        if (fromAnyState && destination == layer.current.state && !transition.canTransitionToSelf)
            return false;
        // With neither an exit time nor a condition there is nothing to wait for, and such a
        // transition is never taken.
        if (!transition.hasExitTime && transition.conditions.empty())
            return false;
        if (transition.hasExitTime &&
            !animator_states::ExitTimeReached(previousTime, layer.current.time, transition.exitTime, loop))
            return false;
        if (!ConditionsHold(compiled))
            return false;
        // Must come after the tests: a trigger set while the exit time is still ahead stays set
        // until the transition really starts.
        ConsumeTriggers(compiled);
        // Worked out before StartTransition, which may replace the current state whose length is
        // needed.
        const float seconds = transition.fixedDuration ? transition.duration
                                                       : transition.duration * StateLength(layer, layer.current.state);
        StartTransition(layer, layerIndex, destination, seconds, transition.offset);
        return true;
    };
    layer.quietState = -1;
    // Any-state transitions come before the state's own, and in both lists the first that passes
    // wins.
    for (const CompiledTransition& transition : layer.anyStateTransitions)
        if (attempt(transition, true))
            return true;
    for (const CompiledTransition& transition : layer.transitions[state])
        if (attempt(transition, false))
            return true;
    // A state with exit times can't go quiet, because passing time alone may let one of its
    // transitions start.
    if (layer.timedTransitions[state] == 0) {
        layer.quietState = layer.current.state;
        layer.quietSince = _parameterClock;
    }
    return false;
}

void Animator::StepLayer(LayerRuntime& layer, int layerIndex, float deltaTime)
{
    const ControllerLayer& definition = *layer.definition;
    if (definition.states.empty())
        return;
    if (layer.current.state < 0) {
        // An unknown default name falls back to the first state.
        int initial = definition.defaultState.empty() ? 0 : FindState(layer, HashOf(definition.defaultState));
        if (initial < 0)
            initial = 0;
        layer.current = Playback();
        layer.current.state = initial;
        layer.current.time = definition.states[static_cast<std::size_t>(initial)].cycleOffset;
    }
    // Catches up on states set without a callback, by Play or just above; for states already
    // entered it does nothing.
    CallEnter(layer, layerIndex, layer.current);
    if (layer.inTransition)
        CallEnter(layer, layerIndex, layer.next);

    auto advance = [&](Playback& playback) {
        playback.previousTime = playback.time;
        // Time counts in state lengths: 0.1 s at state speed 1 and animator speed 2 in a 0.5 s
        // state adds 0.1 * 1 * 2 / 0.5 = 0.4. During a fade the two states advance separately,
        // each by its own speed and length.
        playback.time += deltaTime * StateSpeed(layer, playback.state) * _speed / StateLength(layer, playback.state);
    };
    advance(layer.current);
    float previousTime = layer.current.previousTime;
    if (layer.inTransition) {
        advance(layer.next);
        // Fades run on plain `deltaTime`; neither the state speeds nor `_speed` shorten them.
        layer.transitionElapsed += deltaTime;
        if (layer.transitionElapsed >= layer.transitionDuration) {
            CallExit(layer, layerIndex, layer.current);
            layer.current = layer.next;
            layer.next = Playback();
            layer.inTransition = false;
            // The exit-time test must compare two times of the same state, so the previous time
            // now comes from the state that took over.
            previousTime = layer.current.previousTime;
        }
    }
    // A running fade blocks all transitions, any-state ones included. One that ended just above
    // lets a new transition start in the same step.
    if (!layer.inTransition)
        TryTransitions(layer, layerIndex, previousTime);

    for (Playback* playback : {&layer.current, &layer.next}) {
        if (playback->state < 0 || !playback->entered || playback->enteredThisStep)
            continue;
        // Tested inside the loop because the current state's OnStateUpdate may itself have ended
        // the fade.
        if (playback == &layer.next && !layer.inTransition)
            continue;
        const int state = playback->state;
        if (layer.behaviours[static_cast<std::size_t>(state)].empty())
            continue;
        const StateInfo info = InfoOf(layer, *playback);
        for (const std::unique_ptr<StateBehaviour>& behaviour : layer.behaviours[static_cast<std::size_t>(state)]) {
            try {
                behaviour->OnStateUpdate(*this, info, layerIndex);
            } catch (...) {
                Log::Exception(this, "OnStateUpdate");
            }
        }
    }
    // Cleared last, so states entered during or before this step get their first OnStateUpdate in
    // the next one.
    layer.current.enteredThisStep = false;
    layer.next.enteredThisStep = false;
}

}  // namespace Engine
