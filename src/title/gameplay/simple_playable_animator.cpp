/*
 * Plays clips from a state's list through an animation graph whose mixer has two inputs, one for
 * the current clip and one to fade with. `_isSwapedLayer` tells which input is current: a new clip
 * usually flips it, gets a node from MakeItPlayOnPlayable() and is recorded by
 * SetAndChangeClipForPlay(). Update() advances the graph, while FixedUpdate() sets the weights and
 * starts what follows when a clip ends. Derived classes supply the list for a state and the index
 * within it.
 */
#include "title/gameplay/simple_playable_animator.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>

namespace Dravel {
namespace simple_playable_animator_cpp {

// Compares the clips only, so two entries that share a clip but differ in speed count as the same.
// An invalid node matches nothing.
bool SameClip(const Korvane::ActionState& state, const Engine::GraphNode& node)
{
    return node.IsValid() && state.Clip() == node.Clip();
}

}  // namespace simple_playable_animator_cpp

void BaseSimplePlayableAnimator::Awake()
{
    if (!animator)
        animator = Owner().GetComponent<Engine::Animator>();
    // Without an animator no graph is made and the call below only records the state. A derived
    // class can set the animator later and call CreateGraph() itself.
    if (animator)
        CreateGraph();
    SetCurrentAnimState(BaseAnimState::Idle);
}

void BaseSimplePlayableAnimator::OnDestroy()
{
    // The graph is destroyed explicitly, and only while valid, since it may have been destroyed
    // already.
    if (_graph && _graph->IsValid())
        _graph->Destroy();
    _graph.Reset();
    _values.clear();
    OnAnimationClipFinish.RemoveAllListeners();
}

void BaseSimplePlayableAnimator::SetCurrentAnimState(BaseAnimState state)
{
    if (state != _currentAnimState || !_currentAnimList)
        SetAnimState(state, false);
    // Set after SetAnimState(), which compares the new state with this field; set earlier, every
    // change would look like a repeat and be skipped.
    _currentAnimState = state;
}

void BaseSimplePlayableAnimator::SetAnimState(BaseAnimState state, bool replayable)
{
    if ((!replayable && state == _currentAnimState) || !animator)
        return;
    SetAnimListByState(state);
    // The new state is faded in only if its list gives a positive state change time.
    RandomPlay(_currentAnimList && _currentAnimList->stateChangeInDuration > 0);
}

const Korvane::ActionState& BaseSimplePlayableAnimator::ChooseClip()
{
    if (ListSize() == 0)
        return defaultAnim;
    const int index = GetRandAnimIndex(1);
    // The index comes from a derived class and is clamped into the list: 5 in a list of three
    // gives entry 2. The result refers into the list, so it is valid only while the list is
    // unchanged.
    return _currentAnimList->actionState[static_cast<std::size_t>(std::clamp<int>(index, 0, int(ListSize()) - 1))];
}

float BaseSimplePlayableAnimator::GetCalculatedAnimSpeed(const Korvane::ActionState& selectedAnim) const
{
    // An entry rate of 0 or less counts as 1: with a base rate of 1.5, an entry rate of 2 gives 3
    // and an entry rate of 0 gives 1.5.
    return baseSpeedRate * (selectedAnim.animSpeedRate > 0 ? selectedAnim.animSpeedRate : 1.0f);
}

void BaseSimplePlayableAnimator::CreateGraph()
{
    if (_graph && _graph->IsValid())
        _graph->Destroy();
    _graph = Engine::AnimationGraph::Create(Owner().Name() + " - PetModel");
    _mixer = _graph->CreateMixer(2);
    // One value per exposed curve, in the same order, 0 until the first evaluation.
    _values.assign(ExposedCurves.size(), 0.0f);
    // The graph's output takes over from the animator's own controller, which stops posing it.
    _output = _graph->CreateOutput("AnimationOutput", animator, _mixer);
    _mixer.SetInputCount(2);
    _graph->Play();
    // The graph has to be valid by now, or MakeItPlayOnPlayable() would call CreateGraph() again.
    _customClip = MakeItPlayOnPlayable(0, defaultAnim, 0);
    // Not connected to the mixer yet; it replaces the handle that belonged to the former graph.
    _customClipSwapped = _graph->CreateClip(defaultAnim.Clip());
}

Engine::GraphNode BaseSimplePlayableAnimator::MakeItPlayOnPlayable(int layer, const Korvane::ActionState& selectedAnim,
                                                                   float customSpeed)
{
    if (!_graph || !_graph->IsValid())
        CreateGraph();
    const Engine::Ref<Engine::AnimationClip> clip = selectedAnim.Clip();
    Engine::GraphNode node = _graph->CreateClip(clip);
    // FixedUpdate() compares the node's time with this duration to find the clip's end.
    if (clip)
        node.SetDuration(clip->length);
    node.SetApplyFootIk(selectedAnim.applyFootIk);
    node.SetApplyNodeIk(selectedAnim.applyPlayableIk);
    // A custom speed of 0 means none was asked for.
    node.SetSpeed(customSpeed != 0 ? customSpeed : GetCalculatedAnimSpeed(selectedAnim));
    const Engine::GraphNode previous = _mixer.Input(layer);
    _mixer.DisconnectInput(layer);
    // A node that is still recorded as one of the two clips is spared here, because
    // SetAndChangeClipForPlay() or ConnectNextAnimToAnotherGraph() ends it when replacing the
    // record.
    if (previous.IsValid() && previous != _customClip && previous != _customClipSwapped)
        _graph->DestroyNode(previous);
    _mixer.SetInputCount(2);
    _mixer.ConnectInput(layer, node, _mixer.InputWeight(layer));
    // When the current input is being filled, the two weights are made to add up to 1: 0.3 on the
    // other input gives 0.7 here. FixedUpdate() sets both again on its next step.
    const float otherWeight = _mixer.InputWeight(OtherInput());
    if (otherWeight > 0)
        _mixer.SetInputWeight(layer, 1.0f - otherWeight);
    node.Play();
    return node;
}

void BaseSimplePlayableAnimator::SetAndChangeClipForPlay(const Engine::GraphNode& playClip)
{
    // References, so the assignment below changes the member itself. The input must already have
    // been flipped, or the wrong record is replaced.
    Engine::GraphNode& current = _isSwapedLayer ? _customClipSwapped : _customClip;
    Engine::GraphNode& other = _isSwapedLayer ? _customClip : _customClipSwapped;
    // The clip this one replaces is ended unless the other input still plays it.
    if (current.IsValid() && current != playClip && current != other && _graph)
        _graph->DestroyNode(current);
    current = playClip;
    if (_nextClip && _nextClip->HasClip() && other.IsValid())
        other.SetTime(other.Duration());
}

void BaseSimplePlayableAnimator::RandomPlay(bool isChangeState)
{
    // During a locked loop the request is dropped, not queued. A state set meanwhile is still
    // recorded and its list is in place, but the loop's clip plays on.
    if (_cantInterruptLoop)
        return;
    if (!_currentAnimList)
        SetAnimListByState(_currentAnimState);
    const Korvane::ActionState& chosen = ChooseClip();
    // The only clip of the list is already playing, so it is rewound without a new node or a fade.
    if (ListSize() == 1 && simple_playable_animator_cpp::SameClip(chosen, CurrentClip())) {
        _isSetNextAnim = false;
        ResetPlayableClip();
        return;
    }
    if (ListSize() == 0) {
        // The default clip keeps its input: nothing to cross-fade from.
        if (!simple_playable_animator_cpp::SameClip(chosen, CurrentClip()))
            SetAndChangeClipForPlay(MakeItPlayOnPlayable(CurrentInput(), chosen, 0));
        return;
    }
    const Korvane::ActionState selected = chosen;
    // Flipped before the node is placed, so the outgoing clip stays on the other input and can be
    // faded from.
    _isSwapedLayer = !_isSwapedLayer;
    Engine::GraphNode played = MakeItPlayOnPlayable(CurrentInput(), selected, 0);
    _nextClip.reset();
    // Set without a `_nextClip`, this flag makes FixedUpdate() fade over the state change time.
    // Otherwise a follow-up clip is chosen now, so that its transition can start before this clip
    // ends.
    _isSetNextAnim = isChangeState;
    if (!isChangeState)
        SelectNextRandomClip();
    SetAndChangeClipForPlay(played);
}

void BaseSimplePlayableAnimator::PlaySpecificClip(const CustomAnimState& animState)
{
    // Takes the list directly and leaves the state unchanged, so the list stays until a state's
    // list is fetched again. Unlike RandomPlay(), this method does not heed a locked loop.
    _currentAnimList = animState;
    const Korvane::ActionState& chosen = ChooseClip();
    if (ListSize() == 1 && simple_playable_animator_cpp::SameClip(chosen, CurrentClip())) {
        _isSetNextAnim = false;
        ResetPlayableClip();
        return;
    }
    if (ListSize() == 0) {
        if (!simple_playable_animator_cpp::SameClip(chosen, CurrentClip()))
            SetAndChangeClipForPlay(MakeItPlayOnPlayable(CurrentInput(), chosen, 0));
        return;
    }
    const Korvane::ActionState selected = chosen;
    _isSwapedLayer = !_isSwapedLayer;
    Engine::GraphNode played = MakeItPlayOnPlayable(CurrentInput(), selected, 0);
    _nextClip.reset();
    SelectNextRandomClip();
    SetAndChangeClipForPlay(played);
}

void BaseSimplePlayableAnimator::SelectNextRandomClip()
{
    const Korvane::ActionState& chosen = ChooseClip();
    // An entry without a transition is not prepared in advance; `_nextClip` stays empty and a clip
    // is picked when the current one ends.
    if (chosen.transitionDuration <= 0)
        return;
    if (ListSize() == 1 && simple_playable_animator_cpp::SameClip(chosen, OtherClip()))
        return;
    _nextClip = chosen;
}

void BaseSimplePlayableAnimator::ConnectNextAnimToAnotherGraph()
{
    // FixedUpdate() calls this on every step of a transition; `_isSetNextAnim` lets only the first
    // one place the clip.
    if (!_nextClip || !_nextClip->HasClip() || _isSetNextAnim)
        return;
    _isSetNextAnim = true;
    const Korvane::ActionState next = *_nextClip;
    Engine::GraphNode placed = MakeItPlayOnPlayable(OtherInput(), next, 0);
    Engine::GraphNode& other = OtherClip();
    // MakeItPlayOnPlayable() disconnected the old node but spared it because it was still recorded
    // here, so it is destroyed before the record changes.
    if (other.IsValid() && other != placed && other != CurrentClip() && _graph)
        _graph->DestroyNode(other);
    other = placed;
}

void BaseSimplePlayableAnimator::RandomPlaySpecificStateTime(float requiredDuration, BaseAnimState animState,
                                                             BaseAnimState stateAfterFinish, int fixedIndex,
                                                             int loopCount, bool cannotInterrupt, bool isInLoop)
{
    _cantInterruptLoop = cannotInterrupt;
    // A new request sets the state and the loop's values. A repeat from FixedUpdate() keeps them,
    // and with them the clip and the speed.
    if (!isInLoop) {
        ForceSetSpecificState(animState, stateAfterFinish);
        _loopClipDuration = requiredDuration;
        _loopRound = loopCount;
        // At least one round is played. The count drops as a round starts: 3 becomes 2 with the
        // first, and FixedUpdate() repeats while 1 or more are left, which makes three plays.
        _loopRoundLeft = loopCount > 1 ? loopCount : 1;
    }
    // A list of one entry or none stays on its input.
    if (ListSize() >= 2)
        _isSwapedLayer = !_isSwapedLayer;
    if (ListSize() == 0) {
        if (!isInLoop)
            _loopClip = defaultAnim;
    } else if (!isInLoop) {
        // Only -1 asks for a chosen index; other values are clamped into the list, so -2 plays
        // entry 0.
        const int index = fixedIndex == -1 ? GetRandAnimIndex(1) : fixedIndex;
        _loopClip =
            _currentAnimList->actionState[static_cast<std::size_t>(std::clamp<int>(index, 0, int(ListSize()) - 1))];
    }
    const Korvane::ActionState clip = ListSize() == 0 ? defaultAnim : _loopClip;
    float speed = 0;
    if (const Engine::Ref<Engine::AnimationClip> asset = clip.Clip()) {
        // Fits all rounds into the required time: at a calculated speed of 1, a 2 second clip
        // played 3 times in 3 seconds needs 2 * 3 / (1 * 3) = 2.
        const float divisor = GetCalculatedAnimSpeed(clip) * _loopClipDuration;
        // A required duration or a loop count of 0 keeps the calculated speed.
        if (divisor != 0 && _loopRound != 0)
            speed = asset->length * static_cast<float>(_loopRound) / divisor;
    }
    Engine::GraphNode played = MakeItPlayOnPlayable(CurrentInput(), clip, speed);
    --_loopRoundLeft;
    SetAndChangeClipForPlay(played);
}

void BaseSimplePlayableAnimator::ForceStopLoop()
{
    // Clears the loop's bookkeeping and its lock but leaves the clip that is playing alone;
    // RandomPlay() works again afterwards.
    _nextStateAfterLoop = BaseAnimState::Null;
    _loopRound = 0;
    _loopRoundLeft = 0;
    _loopClipDuration = 0;
    _cantInterruptLoop = false;
}

void BaseSimplePlayableAnimator::ForceSetSpecificState(BaseAnimState animState, BaseAnimState stateAfterFinish)
{
    // Null stands for the present state. Unlike SetAnimState(), this also fetches the list when
    // the state is the same or there is no animator, and it starts no clip.
    const BaseAnimState state = animState == BaseAnimState::Null ? _currentAnimState : animState;
    SetAnimListByState(state);
    _currentAnimState = state;
    _nextStateAfterLoop = stateAfterFinish;
}

void BaseSimplePlayableAnimator::ResetPlayableClip()
{
    CurrentClip().SetTime(0);
}

void BaseSimplePlayableAnimator::FixedUpdate()
{
    if (!_mixer.IsValid() || _mixer.InputCount() == 0)
        return;
    Engine::GraphNode current = CurrentClip();
    const double duration = current.Duration();
    // Such a clip has no end to wait for. The loop is stopped first, because RandomPlay() does
    // nothing while the loop is locked.
    if (!std::isfinite(duration) || duration <= 0) {
        ForceStopLoop();
        RandomPlay(false);
        return;
    }
    const double time = current.Time();
    const int here = CurrentInput();
    const int there = OtherInput();
    if (_nextClip && _nextClip->HasClip()) {
        const double td = _nextClip->transitionDuration;
        // The transition fills the last `td` seconds of the clip: with a duration of 2 and a
        // transition of 0.5 it runs from 1.5 to 2, and at 1.75 `p` is 0.5.
        if (time >= duration - td && time < duration && td > 0) {
            ConnectNextAnimToAnotherGraph();
            const float p = static_cast<float>((time - (duration - td)) / td);
            _mixer.SetInputWeight(there, 1.0f - p);
            _mixer.SetInputWeight(here, p);
        } else {
            _mixer.SetInputWeight(there, 0.0f);
            _mixer.SetInputWeight(here, 1.0f);
        }
    } else if (_isSetNextAnim && _currentAnimList && _currentAnimList->stateChangeInDuration > 0) {
        // Fades a state change in from the new clip's start: 0.1 seconds into a change of 0.2
        // gives a weight of 0.5, and the clamp holds it at 1 afterwards.
        const float w = std::clamp(static_cast<float>(time / _currentAnimList->stateChangeInDuration), 0.0f, 1.0f);
        _mixer.SetInputWeight(there, 1.0f - w);
        _mixer.SetInputWeight(here, w);
    } else {
        _mixer.SetInputWeight(there, 0.0f);
        _mixer.SetInputWeight(here, 1.0f);
    }
    if (time < duration)
        return;
    // Remaining rounds come first, then a waiting state, then a random pick from the list. A
    // repeated round ignores the state, index and count passed here, and it locks the loop.
    if (_loopRoundLeft >= 1) {
        RandomPlaySpecificStateTime(_loopClipDuration, BaseAnimState::Null, BaseAnimState::Null, -1, 1, true, true);
    } else if (CheckIsNextStateNotEqualNull()) {
        // Passing false lifts the lock; otherwise the RandomPlay() that the state change leads to
        // would be dropped.
        RandomPlaySpecificStateTime(_loopClipDuration, BaseAnimState::Null, BaseAnimState::Null, -1, 1, false, true);
        PlayNextAnimAfterFinishLoop();
    } else {
        RandomPlay(false);
    }
    // Raised after the next clip has been started, and after each round of a loop, not only the
    // last.
    OnAnimationClipFinish.Invoke();
}

void BaseSimplePlayableAnimator::EvaluateGraph(float deltaTime)
{
    if (!_graph || !_graph->IsValid())
        return;
    _graph->Evaluate(deltaTime);
    // Bounded by both sizes, since the values are sized only in CreateGraph() and the list of
    // curves may have changed since.
    for (std::size_t i = 0; i < _values.size() && i < ExposedCurves.size(); ++i)
        _values[i] = _graph->GetAnimatedFloat(_output, ExposedCurves[i]);
}

void BaseSimplePlayableAnimator::Update()
{
    // Clip time moves on with the frame time here, so FixedUpdate() may notice a clip's end some
    // time after it was reached.
    EvaluateGraph(Engine::Time::DeltaTime());
}

DESCRIBE(BaseSimplePlayableAnimator, Engine::Component, FIELDS(animator, baseSpeedRate, defaultAnim, ExposedCurves));

}  // namespace Dravel
