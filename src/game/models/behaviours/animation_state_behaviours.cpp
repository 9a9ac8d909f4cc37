/*
 * Reacts to animator states being entered, updated and left, and turns that into game behaviour.
 * Some states block sprinting or moving through a ValidationGate, some register with the character
 * model or report action durations, and others set or clear the animator parameters that lead out
 * of a state. Owners are searched for among the animator's parents on entry, and a missing one
 * just disables the part that needs it. What a state attaches on entry it detaches on exit.
 */
#include "game/models/behaviours/animation_state_behaviours.h"

#include "game/entities/base_game_entity.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/models/lobby/rare_idle_player.h"
#include "game/models/tps/tps_character_model.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"

namespace Korvane {

namespace AnimationStateBehaviours {

/// Answers an entity's can-sprint or can-move question with false once its state has played far enough.
class ValidationGate : public Engine::Object {
public:
    float normalizedTime = 0;
    float minNormalizedTime = 0;

    // Only ever turns the answer to false, so a refusal by another listener stands. With a minimum
    // of 0.25 the question passes untouched at 0.2 and is refused from 0.25 on; with 0 it is
    // refused from the start.
    void Validate(bool& allowed) const
    {
        if (normalizedTime >= minNormalizedTime)
            allowed = false;
    }
};

// A clip can only be reported missing on an override controller. For any other controller the
// result is false, and isOverrideController tells that case from a clip that was found.
bool IsClipMissing(const Engine::Animator& animator, std::string_view clipName, bool& isOverrideController)
{
    const Engine::Ref<Engine::OverrideController> overrides = animator.Controller().As<Engine::OverrideController>();
    isOverrideController = static_cast<bool>(overrides);
    return overrides && !overrides->HasOverride(clipName);
}

}  // namespace AnimationStateBehaviours

namespace animation_state_behaviours_cpp {
const int kIsPoseAim = Engine::Animator::HashOf("IsPoseAim");
const int kIsPoseFighting = Engine::Animator::HashOf("IsPoseFighting");

// Ignores the time scale, so slowing or pausing game time does not stretch the timeouts measured
// with it.
double UnscaledNow()
{
    return Engine::Time::UnscaledSeconds();
}

void Listen(Engine::Event<bool&>& event, const Engine::Ref<AnimationStateBehaviours::ValidationGate>& gate)
{
    // Removing first keeps a state that is entered again without an exit from being registered
    // twice.
    event.RemoveListeners(*gate);
    // The lambda does not own the gate. Its owner must therefore remove the listener before
    // letting the gate go, as the destructors here do.
    AnimationStateBehaviours::ValidationGate* raw = gate.Get();
    event.AddListener(*gate, [raw](bool& allowed) { raw->Validate(allowed); });
}
}  // namespace animation_state_behaviours_cpp

void PrepareActionDurationsBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int)
{
    if (!_actionManager)
        _actionManager = animator.GetComponentInParent<CharacterActionComponentManager>();
    if (!_actionManager)
        return;
    // One buffer serves all instances to save allocations. Its values last only until the next
    // state entry, and it must not be used from two threads at once.
    static std::vector<float> s_triggerDurations;
    s_triggerDurations.clear();
    // Rates are fractions of the state's length. For a length of 2, rates 0.25 and 0.5 trigger at
    // 0.5 and 1; without any rates there is a single trigger at 1, halfway through.
    if (triggerDurationRates.empty())
        s_triggerDurations.push_back(state.length * 0.5f);
    for (const float rate : triggerDurationRates)
        s_triggerDurations.push_back(rate * state.length);
    _actionManager->SetPreparingActionDurations(s_triggerDurations, state.length);
}

AttackStateBehaviour::AttackStateBehaviour() : _gate(Engine::MakeShared<AnimationStateBehaviours::ValidationGate>()) {}

// The behaviour can be destroyed in mid-state, without an exit, and the event would then keep a
// raw pointer to a dead gate.
AttackStateBehaviour::~AttackStateBehaviour()
{
    if (_entity)
        _entity->onCanSprintValidated.RemoveListeners(*_gate);
}

void AttackStateBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer)
{
    PrepareActionDurationsBehaviour::OnStateEnter(animator, state, layer);
    if (!_entity)
        _entity = animator.GetComponentInParent<BaseGameEntity>();
    // Both times are set before listening, so the gate never answers with the progress of an
    // earlier play.
    _gate->minNormalizedTime = minNormalizedTime;
    _gate->normalizedTime = state.normalizedTime;
    if (_entity)
        animation_state_behaviours_cpp::Listen(_entity->onCanSprintValidated, _gate);
}

void AttackStateBehaviour::OnStateUpdate(Engine::Animator&, const Engine::StateInfo& state, int)
{
    _gate->normalizedTime = state.normalizedTime;
}

void AttackStateBehaviour::OnStateExit(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    // Resets the parameter even when no entity was found, so the animator does not keep the
    // finished attack's value.
    animator.SetInteger(TpsCharacterModel::PARAM_ATTACK_STATE, 0);
    if (_entity)
        _entity->onCanSprintValidated.RemoveListeners(*_gate);
}

// Entering reports the action durations through the base class; only the parameter to reset is its
// own.
void ReloadStateBehaviour::OnStateExit(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    animator.SetInteger(TpsCharacterModel::PARAM_RELOAD_STATE, 0);
}

PauseMovementBehaviour::PauseMovementBehaviour() : _gate(Engine::MakeShared<AnimationStateBehaviours::ValidationGate>())
{}

PauseMovementBehaviour::~PauseMovementBehaviour()
{
    if (_entity)
        _entity->onCanMoveValidated.RemoveListeners(*_gate);
}

// Works like the attack state, but on the question whether the entity may move, and without
// reporting durations.
void PauseMovementBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int)
{
    if (!_entity)
        _entity = animator.GetComponentInParent<BaseGameEntity>();
    _gate->minNormalizedTime = minNormalizedTime;
    _gate->normalizedTime = state.normalizedTime;
    if (_entity)
        animation_state_behaviours_cpp::Listen(_entity->onCanMoveValidated, _gate);
}

void PauseMovementBehaviour::OnStateUpdate(Engine::Animator&, const Engine::StateInfo& state, int)
{
    _gate->normalizedTime = state.normalizedTime;
}

void PauseMovementBehaviour::OnStateExit(Engine::Animator&, const Engine::StateInfo&, int)
{
    // From here on this state no longer refuses movement, however far it had played.
    if (_entity)
        _entity->onCanMoveValidated.RemoveListeners(*_gate);
}

void MovementStateChangingBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    // Searched for until found, then kept for later entries.
    if (!_model)
        _model = animator.GetComponentInParent<TpsCharacterModel>();
    if (_model)
        _model->RegisterMovementStateChanging(*this);
}

// Has to pass the same object as the entry did, since the model is given nothing else to match the
// two calls by.
void MovementStateChangingBehaviour::OnStateExit(Engine::Animator&, const Engine::StateInfo&, int)
{
    if (_model)
        _model->UnregisterMovementStateChanging(*this);
}

// Same pairing as above, but registered separately with the model, so the two kinds must not be
// mixed.
void MovementStateChangingButPoseAimBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    if (!_model)
        _model = animator.GetComponentInParent<TpsCharacterModel>();
    if (_model)
        _model->RegisterMovementStateChangingButPoseAim(*this);
}

void MovementStateChangingButPoseAimBehaviour::OnStateExit(Engine::Animator&, const Engine::StateInfo&, int)
{
    if (_model)
        _model->UnregisterMovementStateChangingButPoseAim(*this);
}

void StartPoseFighting::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    using animation_state_behaviours_cpp::kIsPoseAim;
    // Cleared on each entry, because the controller or the stance may have changed since the last
    // one. With a plain controller it stays false and the pose is allowed.
    _noClip = false;
    if (animator.Controller().As<Engine::OverrideController>()) {
        if (!_model)
            _model = animator.GetComponentInParent<TpsCharacterModel>();
        const bool crouching = _model && _model->ExtraMovementState() == ExtraMovementState::IsCrouching;
        bool isOverride = false;
        // Only crouching has its own clip here; every other stance, and a missing model, is
        // checked against the standing one.
        _noClip = AnimationStateBehaviours::IsClipMissing(
            animator, crouching ? "A_CROUCH_POSE_FIGHTING" : "A_STAND_POSE_FIGHTING", isOverride);
    }
    // Once the parameter has been seen, this stays true. It guards GetBool, so an animator without
    // the aim pose is never asked for it.
    if (animator.HasParameter(kIsPoseAim))
        _hasAimPose = true;
    // Aiming takes precedence: the fighting pose starts only if its clip is present and the
    // character is not aiming.
    animator.SetBool(animation_state_behaviours_cpp::kIsPoseFighting,
                     !_noClip && !(_hasAimPose && animator.GetBool(kIsPoseAim)));
}

// Starts the countdown anew on each entry and looks the entity up again each time. If the
// character is already aiming, the pose ends at once instead of at the first update.
void StopPoseFighting::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    using animation_state_behaviours_cpp::kIsPoseAim;
    _enterTime = animation_state_behaviours_cpp::UnscaledNow();
    _entity = animator.GetComponentInParent<BasePlayerCharacterEntity>();
    if (animator.HasParameter(kIsPoseAim))
        _hasAimPose = true;
    if (_hasAimPose && animator.GetBool(kIsPoseAim))
        animator.SetBool(animation_state_behaviours_cpp::kIsPoseFighting, false);
}

void StopPoseFighting::OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    using animation_state_behaviours_cpp::kIsPoseAim;
    // The time has to exceed the limit: with a duration of 5, the pose still holds at exactly 5.
    const bool timeUp = animation_state_behaviours_cpp::UnscaledNow() - _enterTime > durationToStop;
    const bool aiming = _hasAimPose && animator.GetBool(kIsPoseAim);
    // Without a player entity only time and aiming can end the pose.
    const bool dead = _entity && _entity->CurrentHp() < 1;
    if (timeUp || aiming || dead)
        animator.SetBool(animation_state_behaviours_cpp::kIsPoseFighting, false);
}

void StopRareIdleBehaviour::OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo& state, int)
{
    // Testing for at least 0.99 also catches a frame that jumps from 0.97 to 1.01.
    if (state.normalizedTime >= 0.99f)
        animator.SetBool(RareIdlePlayer::PARAM_IS_IDLE_RARE, false);
}

// This and ClipName are all that differs between equipping and unequipping. The enter, update and
// exit steps below are written against them and serve both.
int WeaponEquipStateBehaviour::FlagParameter() const
{
    return TpsCharacterModel::PARAM_IS_EQUIPPING_WEAPON;
}

// The stance is the one set on this behaviour, not the character's current one. Stances without a
// clip of their own, such as walking or flying, use the standing clip.
const char* WeaponEquipStateBehaviour::ClipName() const
{
    switch (extraMovementState) {
        case ExtraMovementState::IsCrouching:
            return "A_CROUCH_WEAPON_EQUIP";
        case ExtraMovementState::IsCrawling:
            return "A_PRONE_WEAPON_EQUIP";
        default:
            return "A_STAND_WEAPON_EQUIP";
    }
}

int WeaponUnEquipStateBehaviour::FlagParameter() const
{
    return TpsCharacterModel::PARAM_IS_UNEQUIPPING_WEAPON;
}

const char* WeaponUnEquipStateBehaviour::ClipName() const
{
    switch (extraMovementState) {
        case ExtraMovementState::IsCrouching:
            return "A_CROUCH_WEAPON_UNEQUIP";
        case ExtraMovementState::IsCrawling:
            return "A_PRONE_WEAPON_UNEQUIP";
        default:
            return "A_STAND_WEAPON_UNEQUIP";
    }
}

void WeaponEquipStateBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    _playTime = animation_state_behaviours_cpp::UnscaledNow();
    bool isOverride = false;
    _noClip = AnimationStateBehaviours::IsClipMissing(animator, ClipName(), isOverride);
}

// Two independent ways to end the state. With a missing clip, real time since entry counts, so the
// flag clears after noClipDuration; in any case it clears once the state has played to the exit
// point.
void WeaponEquipStateBehaviour::OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo& state, int)
{
    if (_noClip && animation_state_behaviours_cpp::UnscaledNow() - _playTime > noClipDuration)
        animator.SetBool(FlagParameter(), false);
    if (state.normalizedTime >= exitNormailizedTime)
        animator.SetBool(FlagParameter(), false);
}

void WeaponEquipStateBehaviour::OnStateExit(Engine::Animator& animator, const Engine::StateInfo&, int)
{
    // Covers a state that is interrupted before either limit is reached, which would otherwise
    // leave the flag set.
    animator.SetBool(FlagParameter(), false);
}

}  // namespace Korvane

// Lists the settings of each behaviour along with its base. Values found at run time, such as
// gates, cached owners and entry times, are left out.
DESCRIBE(Korvane::PrepareActionDurationsBehaviour, Engine::StateBehaviour, FIELDS(triggerDurationRates));
DESCRIBE(Korvane::AttackStateBehaviour, Korvane::PrepareActionDurationsBehaviour, FIELDS(minNormalizedTime));
DESCRIBE(Korvane::ReloadStateBehaviour, Korvane::PrepareActionDurationsBehaviour, FIELDS());
DESCRIBE(Korvane::PauseMovementBehaviour, Engine::StateBehaviour, FIELDS(minNormalizedTime));
DESCRIBE(Korvane::MovementStateChangingBehaviour, Engine::StateBehaviour, FIELDS());
DESCRIBE(Korvane::MovementStateChangingButPoseAimBehaviour, Engine::StateBehaviour, FIELDS());
DESCRIBE(Korvane::StartPoseFighting, Engine::StateBehaviour, FIELDS());
DESCRIBE(Korvane::StopPoseFighting, Engine::StateBehaviour, FIELDS(durationToStop));
DESCRIBE(Korvane::StopRareIdleBehaviour, Engine::StateBehaviour, FIELDS());
DESCRIBE(Korvane::WeaponEquipStateBehaviour, Engine::StateBehaviour,
         FIELDS(noClipDuration, exitNormailizedTime, extraMovementState));
// Needs no fields of its own, as the durations and the stance come with the base.
DESCRIBE(Korvane::WeaponUnEquipStateBehaviour, Korvane::WeaponEquipStateBehaviour, FIELDS());
// The equip behaviours author a stance by name; nothing else describes the stance names yet.
DESCRIBE_ENUM(Korvane::ExtraMovementState, None, IsSprinting, IsWalking, IsCrouching, IsCrawling, IsFlying);
