#pragma once

#include "game/entities/movement/entity_movement.h"

#include "engine/animation/state_behaviour.h"
#include "engine/base/ref.h"

#include <vector>

namespace Korvane {

class BaseGameEntity;
class BasePlayerCharacterEntity;
class CharacterActionComponentManager;
class TpsCharacterModel;

namespace AnimationStateBehaviours {
class ValidationGate;
/// True when the animator plays an override controller that maps `clipName` to nothing or to a clip of the same
/// name; false for any other controller.
bool IsClipMissing(const Engine::Animator& animator, std::string_view clipName, bool& isOverrideController);
}  // namespace AnimationStateBehaviours

// The behaviours on the states of the third-person and hands controllers. The animator calls them while it steps,
// with or without graphics, so they give attacks and reloads their timing. References are found on first use among
// the animator's object and its parents and kept.

/// On entering, tells the character's action manager the trigger times (rates of the state's length; half the
/// length without rates) and the total time of the action that plays this state.
class PrepareActionDurationsBehaviour : public Engine::StateBehaviour {
public:
    std::vector<float> triggerDurationRates;

    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

private:
    Engine::Ref<CharacterActionComponentManager> _actionManager;
};

/// An attack: prepares the durations, blocks sprinting from `minNormalizedTime` of the state on, and clears
/// "AttackState" when left.
class AttackStateBehaviour : public PrepareActionDurationsBehaviour {
public:
    float minNormalizedTime = 0.15f;

    AttackStateBehaviour();
    ~AttackStateBehaviour() override;
    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

private:
    Engine::Ref<BaseGameEntity> _entity;
    Engine::Ref<AnimationStateBehaviours::ValidationGate> _gate;
};

/// A reload: prepares the durations and clears "ReloadState" when left.
class ReloadStateBehaviour : public PrepareActionDurationsBehaviour {
public:
    void OnStateExit(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
};

/// Stops movement from `minNormalizedTime` of the state on, until the state is left.
class PauseMovementBehaviour : public Engine::StateBehaviour {
public:
    float minNormalizedTime = 0.15f;

    PauseMovementBehaviour();
    ~PauseMovementBehaviour() override;
    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

private:
    Engine::Ref<BaseGameEntity> _entity;
    Engine::Ref<AnimationStateBehaviours::ValidationGate> _gate;
};

/// Registers a stance change with the third-person model while the state plays.
class MovementStateChangingBehaviour : public Engine::StateBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

private:
    Engine::Ref<TpsCharacterModel> _model;
};

/// The same for a stance change that keeps the aiming pose.
class MovementStateChangingButPoseAimBehaviour : public Engine::StateBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

private:
    Engine::Ref<TpsCharacterModel> _model;
};

/// Enters the fighting pose ("IsPoseFighting") unless the weapon has no fighting pose clip or aims instead.
class StartPoseFighting : public Engine::StateBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

private:
    Engine::Ref<TpsCharacterModel> _model;
    bool _noClip = false;
    bool _hasAimPose = false;
};

/// Leaves the fighting pose `durationToStop` unscaled seconds after entering, at once while aiming, or on death.
class StopPoseFighting : public Engine::StateBehaviour {
public:
    float durationToStop = 5;

    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

private:
    Engine::Ref<BasePlayerCharacterEntity> _entity;
    double _enterTime = 0;  // Unscaled seconds; double keeps the precision late in a run.
    bool _hasAimPose = false;
};

/// Ends the rare idle ("IsIdleRare") at 99% of its state.
class StopRareIdleBehaviour : public Engine::StateBehaviour {
public:
    void OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
};

/// Clears "IsEquippingWeapon" at `exitNormailizedTime` of the state, when left, or `noClipDuration` after entering
/// when the weapon has no equip clip for the state's stance.
class WeaponEquipStateBehaviour : public Engine::StateBehaviour {
public:
    float noClipDuration = 0.25f;
    float exitNormailizedTime = 0.99f;
    Korvane::ExtraMovementState extraMovementState = Korvane::ExtraMovementState::None;

    void OnStateEnter(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::StateInfo& state, int layer) override;

protected:
    virtual int FlagParameter() const;
    virtual const char* ClipName() const;

private:
    bool _noClip = false;
    double _playTime = 0;
};

/// The same for "IsUnequippingWeapon" and the unequip clips.
class WeaponUnEquipStateBehaviour : public WeaponEquipStateBehaviour {
protected:
    int FlagParameter() const override;
    const char* ClipName() const override;
};

}  // namespace Korvane
