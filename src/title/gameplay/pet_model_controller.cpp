/*
 * Loads a skin's model, puts an instance of it in the scene and points the inherited animator and
 * graph at it. SetSkin() starts LoadSkin(), which swaps the instance, rebuilds the graph and then
 * asks for the idle state, in that order. The overrides answer the base class's questions: which
 * clip list a state has, which entry to play, and what follows a finished loop.
 */
#include "title/gameplay/pet_model_controller.h"

#include "game/network/base_game_network_manager.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cstdlib>

namespace Dravel {

std::int64_t PetServerTimestamp()
{
    const Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton();
    return manager ? manager->ServerTimestamp() : 0;
}

void PetModelController::SetCurrentModel(Engine::Ref<Engine::SceneObject> model)
{
    // The comparison keeps a model that is set again from being destroyed. Passing null destroys
    // the present instance and leaves none.
    if (_currentModel && _currentModel != model)
        Engine::Destroy(*_currentModel);
    _currentModel = std::move(model);
}

void PetModelController::SetSkin(const PetSkin& skin)
{
    LoadSkin(skin).Forget();
}

// The skin is taken by value because the coroutine goes on after SetSkin() has returned, when the
// caller's reference may be gone.
Engine::Task<> PetModelController::LoadSkin(PetSkin skin)
{
    // Recorded before the load, so CurrentSkin() is the skin last asked for, even while its model
    // is loading or after the load failed.
    _currentSkin = skin;
    const Engine::Ref<PetModelController> self(*this);
    const auto [found, model] = co_await skin.TryGetModel();
    // The controller may be destroyed during the wait; no member may be touched before this check.
    if (!self)
        co_return;
    if (!found || !model) {
        Engine::Log::Error("PetModelController", "CANNOT GET SKIN!!!");
        co_return;
    }
    Engine::SceneObject& instance =
        modelContainer ? Engine::Instantiate(*model, *modelContainer, false) : Engine::Instantiate(*model);
    SetCurrentModel(Engine::Ref<Engine::SceneObject>(instance));
    Engine::Ref<Engine::Animator> modelAnimator = instance.GetComponent<Engine::Animator>();
    // The graph's output needs an animator, so a model without one is given one.
    if (!modelAnimator)
        modelAnimator = Engine::Ref<Engine::Animator>(instance.AddComponent<Engine::Animator>());
    // CreateGraph() binds the output to this field, so it must be set first.
    animator = modelAnimator;
    CreateGraph();
    SetCurrentAnimState(BaseAnimState::Idle);
}

void PetModelController::PlayCustomEmote(const CustomAnimState& customAnim, int index)
{
    // Stored before playing starts, because the base class fetches the list through
    // SetAnimListByState(), which returns this field for CustomPose.
    specialPoseAnim = customAnim;
    // Stays 0 when there is no such entry or clip, and the base class then keeps the calculated
    // speed.
    float duration = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < customAnim.actionState.size())
        if (const Engine::Ref<Engine::AnimationClip> clip = customAnim.actionState[std::size_t(index)].Clip())
            duration = clip->length;
    // Without a usable graph, the animator is taken again from the current model and a graph is
    // built for it.
    if (!Graph() || !Graph()->IsValid()) {
        if (_currentModel)
            animator = _currentModel->GetComponent<Engine::Animator>();
        if (animator)
            CreateGraph();
    }
    RandomPlaySpecificStateTime(duration, BaseAnimState::CustomPose, BaseAnimState::Idle, 0, 1, false, false);
}

void PetModelController::SetAnimListByState(BaseAnimState state)
{
    switch (state) {
        case BaseAnimState::Moving:
            _currentAnimList = movingAnim;
            break;
        case BaseAnimState::Turning:
            _currentAnimList = turningAnim;
            break;
        case BaseAnimState::CustomPose:
            _currentAnimList = specialPoseAnim;
            break;
        default:
            _currentAnimList = idleAnim;
            break;
    }
}

void PetModelController::PlayNextAnimAfterFinishLoop()
{
    const BaseAnimState next = _nextStateAfterLoop;
    SetCurrentAnimState(next);
    // Cleared so that the end of the next clip leads to a random pick and not to this state again.
    _nextStateAfterLoop = BaseAnimState::Null;
    ResetPlayableClip();
}

int PetModelController::GetRandAnimIndex(int /*condition*/)
{
    const std::int64_t count = _currentAnimList ? std::int64_t(_currentAnimList->actionState.size()) : 0;
    // Also keeps the remainder below from dividing by zero.
    if (count == 0)
        return 0;
    // The low 32 bits are read as a signed number, so the remainder can be negative and its
    // absolute value is taken. With three entries, low bits worth -7 give -7 % 3 = -1 and so entry
    // 1. A timestamp of 0 gives entry 0.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(PetServerTimestamp() & 0xffffffff));
    return static_cast<int>(std::llabs(std::int64_t(low) % count));
}

bool PetModelController::CheckIsNextStateNotEqualNull() const
{
    return _nextStateAfterLoop != BaseAnimState::Null;
}

DESCRIBE(PetModelController, BaseSimplePlayableAnimator,
         FIELDS(idleAnim, movingAnim, turningAnim, specialPoseAnim, modelContainer));

}  // namespace Dravel
