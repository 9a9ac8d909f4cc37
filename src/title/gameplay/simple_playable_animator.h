#pragma once

#include "title/gameplay/pet_data.h"

#include "engine/animation/animation_graph.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}

namespace Dravel {

/// Plays a small model's clips without a state machine: a graph of two mixer inputs, one clip on each, switched by
/// state, at random or for a required time, cross-fading from one input to the other. The subclass says which list
/// each state plays and how the next clip is picked. Its logic runs on the physics step; the graph is evaluated every
/// frame. A subclass that replaces the animator (a new model) calls CreateGraph again.
class BaseSimplePlayableAnimator : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;  ///< Found on the object when not authored.
    float baseSpeedRate = 1;
    Korvane::ActionState defaultAnim;  ///< Played when the current list is empty.
    Engine::Event<> OnAnimationClipFinish;
    /// Named float curves read after each evaluation into Values.
    std::vector<std::string> ExposedCurves;

    BaseAnimState CurrentAnimState() const { return _currentAnimState; }
    void SetCurrentAnimState(BaseAnimState state);
    const std::vector<float>& Values() const { return _values; }
    const Engine::Ref<Engine::AnimationGraph>& Graph() const { return _graph; }

    virtual void SetAnimState(BaseAnimState state, bool replayable);
    virtual void PlaySpecificClip(const CustomAnimState& animState);
    /// Plays one clip of `animState` so that `loopCount` plays fill `requiredDuration`, then enters `stateAfterFinish`.
    virtual void RandomPlaySpecificStateTime(float requiredDuration, BaseAnimState animState,
                                             BaseAnimState stateAfterFinish, int fixedIndex, int loopCount,
                                             bool cannotInterrupt, bool isInLoop);
    virtual void RandomPlay(bool isChangeState);
    virtual void ForceStopLoop();
    virtual void ResetPlayableClip();
    virtual void CreateGraph();
    virtual float GetCalculatedAnimSpeed(const Korvane::ActionState& selectedAnim) const;
    /// A Null state means the current one.
    virtual void ForceSetSpecificState(BaseAnimState animState, BaseAnimState stateAfterFinish);

    // What the tests and the panels read of the play.
    bool IsSwapedLayer() const { return _isSwapedLayer; }
    Engine::GraphNode CurrentClip() const { return _isSwapedLayer ? _customClipSwapped : _customClip; }
    float InputWeight(int port) const { return _mixer.InputWeight(port); }
    int LoopRoundLeft() const { return _loopRoundLeft; }
    bool CantInterruptLoop() const { return _cantInterruptLoop; }
    /// Advances the graph by hand, as each frame does.
    void EvaluateGraph(float deltaTime);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    virtual void SelectNextRandomClip();
    virtual void ConnectNextAnimToAnotherGraph();
    virtual Engine::GraphNode MakeItPlayOnPlayable(int layer, const Korvane::ActionState& selectedAnim,
                                                   float customSpeed);

    virtual void SetAnimListByState(BaseAnimState state) = 0;
    virtual void PlayNextAnimAfterFinishLoop() = 0;
    virtual int GetRandAnimIndex(int condition) = 0;
    virtual bool CheckIsNextStateNotEqualNull() const = 0;

    BaseAnimState _currentAnimState = BaseAnimState::Null;
    BaseAnimState _nextStateAfterLoop = BaseAnimState::Null;
    /// The list of the current state; a copy, so the authored states are never changed.
    std::optional<CustomAnimState> _currentAnimList;

private:
    const Korvane::ActionState& ChooseClip();
    void SetAndChangeClipForPlay(const Engine::GraphNode& playClip);
    int CurrentInput() const { return _isSwapedLayer ? 1 : 0; }
    int OtherInput() const { return _isSwapedLayer ? 0 : 1; }
    Engine::GraphNode& OtherClip() { return _isSwapedLayer ? _customClip : _customClipSwapped; }
    std::size_t ListSize() const { return _currentAnimList ? _currentAnimList->actionState.size() : 0; }

    Engine::Ref<Engine::AnimationGraph> _graph;
    Engine::GraphNode _mixer;
    Engine::GraphNode _customClip;
    Engine::GraphNode _customClipSwapped;
    int _output = -1;
    std::vector<float> _values;
    bool _isSwapedLayer = false;
    bool _isSetNextAnim = false;
    std::optional<Korvane::ActionState> _nextClip;
    Korvane::ActionState _loopClip;
    int _loopRound = 0;
    int _loopRoundLeft = 0;
    float _loopClipDuration = 0;
    bool _cantInterruptLoop = false;
};

}  // namespace Dravel
