#pragma once

#include "game/assets/asset_reference_kinds.h"
#include "game/models/model_interfaces.h"

#include "engine/animation/body_mask.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class AnimationClip;
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Korvane {

class BaseSkill;
class WeaponType;

/// What a state of the playable model plays. `clip` names a clip by its source ("models/zombie.glb#walk", or a name
/// added to the clip library in code); it is found on first use and kept. A state without clip counts as absent.
/// Pitfall: a source that cannot be found logs its error once and reads as no clip.
struct AnimState {
    std::string clip;
    /// The clip repeats; model files carry no such setting, so a looping copy of the clip is played.
    bool loop = false;
    float animSpeedRate = 0;       ///< 0 or less means 1.
    float transitionDuration = 0;  ///< 0 or less means the model's.
    bool isAdditive = false;
    bool applyFootIk = false;
    bool applyPlayableIk = false;
    std::vector<AssetReferenceAudioClip> remoteAudioClips;
    float audioDelay = 0;  ///< Authored; nothing reads it.

    Engine::Ref<Engine::AnimationClip> Clip() const;
    /// Replaces the clip (and its source) with one made in code.
    void SetClip(Engine::Ref<Engine::AnimationClip> value);
    bool HasClip() const { return static_cast<bool>(Clip()); }
    float GetSpeed(float rate) const;
    /// The clip's length over GetSpeed(rate); only for states with a clip.
    float GetClipLength(float rate) const;
    /// One random sound of the state, none when it has none. A failed load fails the routine.
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetRandomAudioClip() const;

private:
    mutable Engine::Ref<Engine::AnimationClip> _clip;
    mutable std::string _resolvedSource;
    mutable bool _resolvedLoop = false;
    mutable bool _resolved = false;
};

struct AnimWithMaskState : AnimState {
    std::optional<Engine::BodyMask> avatarMask;
};

/// A state that plays on an action layer; the variants stand in while moving, sprinting or in the air.
struct ActionState : AnimWithMaskState {
    AnimState clipWhileMoving;
    std::optional<Engine::BodyMask> avatarMaskWhileMoving;
    AnimState clipWhileSprinting;
    std::optional<Engine::BodyMask> avatarMaskWhileSprinting;
    AnimState clipWhileAirbourne;
    std::optional<Engine::BodyMask> avatarMaskWhileAirbourne;
    bool skipMovementValidation = false;  ///< Reported to the entity when the state starts an action.
    bool shouldUseRootMove = false;       ///< Reported to the entity when the state starts an action.
};

struct WeaponActionState : ActionState {
    Engine::Ref<Korvane::WeaponType> weaponType;
};

enum class AnimationDurationType : uint8_t { ByClipLength = 0, ByFixedDuration = 1 };

/// An action with its length and the points at which its effects trigger.
struct ActionAnimation {
    ActionState state;
    std::vector<float> triggerDurationRates;  ///< Fractions of the length, ascending.
    AnimationDurationType durationType = AnimationDurationType::ByClipLength;
    float fixedDuration = 0;
    float extendDuration = 0;
    std::vector<AssetReferenceAudioClip> remoteAudioClips;

    /// The fixed duration, or the clip's length unscaled by the speed rate; 0 without either.
    float GetClipLength() const;
    /// Delays from one trigger to the next; one entry at half the length when no rates are authored.
    std::vector<float> GetTriggerDurations() const;
    float GetTotalDuration() const { return GetClipLength() + extendDuration; }
    float GetAnimSpeedRate() const;
    float GetExtendDuration() const { return extendDuration; }
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetRandomAudioClip() const;
    /// Plays one random sound once on `source`; a failed load plays nothing.
    Engine::Task<> PlayAudioClipAtAudioSource(Engine::Ref<Engine::AudioSource> source) const;
};

struct WeaponActionAnimation : ActionAnimation {
    Engine::Ref<Korvane::WeaponType> weaponType;
};

struct HolsterAnimation {
    ActionState sheathState;
    float sheathedDurationRate = 0;
    ActionState unsheathState;
    float unsheathedDurationRate = 0;
};

template <class TState>
struct MoveStatesOf {
    TState forwardState;
    TState backwardState;
    TState leftState;
    TState rightState;
    TState upState;
    TState downState;
    TState forwardLeftState;
    TState forwardRightState;
    TState backwardLeftState;
    TState backwardRightState;
};
using MoveStates = MoveStatesOf<AnimState>;
using WieldMoveStates = MoveStatesOf<AnimWithMaskState>;

struct EnterExitStates {
    ActionState enterState;
    ActionState exitState;
};

/// Base-layer and action animations of one weapon type.
struct WeaponAnimations {
    Engine::Ref<Korvane::WeaponType> weaponType;
    AnimState idleState;
    MoveStates moveStates;
    MoveStates sprintStates;
    MoveStates walkStates;
    AnimState crouchIdleState;
    MoveStates crouchMoveStates;
    AnimState crawlIdleState;
    MoveStates crawlMoveStates;
    AnimState swimIdleState;
    MoveStates swimMoveStates;
    AnimState jumpState;
    AnimState fallState;
    AnimState landedState;
    ActionState hurtState;
    AnimState deadState;
    AnimState dashStartState;
    AnimState dashLoopState;
    AnimState dashEndState;
    ActionState pickupState;
    ActionState rightHandChargeState;
    ActionState leftHandChargeState;
    std::vector<ActionAnimation> rightHandAttackAnimations;
    std::vector<ActionAnimation> leftHandAttackAnimations;
    ActionAnimation rightHandReloadAnimation;
    ActionAnimation leftHandReloadAnimation;
    HolsterAnimation rightHandWeaponSheathingAnimation;
    HolsterAnimation leftHandWeaponSheathingAnimation;

    const Engine::Ref<Korvane::WeaponType>& Data() const { return weaponType; }
};

/// The left-hand wielding layer of one weapon type, or of the shield; its states play with their masks.
struct WieldWeaponAnimations {
    Engine::Ref<Korvane::WeaponType> weaponType;
    ActionState idleState;
    WieldMoveStates moveStates;
    WieldMoveStates sprintStates;
    WieldMoveStates walkStates;
    ActionState crouchIdleState;
    WieldMoveStates crouchMoveStates;
    ActionState crawlIdleState;
    WieldMoveStates crawlMoveStates;
    ActionState swimIdleState;
    WieldMoveStates swimMoveStates;
    ActionState jumpState;
    ActionState fallState;
    ActionState landedState;
    ActionState deadState;
    ActionState dashStartState;
    ActionState dashLoopState;
    ActionState dashEndState;

    const Engine::Ref<Korvane::WeaponType>& Data() const { return weaponType; }
};

/// The animations of one skill. The by-weapon-type tables are built on the first lookup and never rebuilt, so an
/// edit of the lists after that is not seen.
struct SkillAnimations {
    Engine::Ref<BaseSkill> skill;
    ActionState castState;
    std::vector<WeaponActionState> castStatesByWeaponTypes;
    SkillActivateAnimationType activateAnimationType{};
    ActionAnimation activateAnimation;
    std::vector<WeaponActionAnimation> activateAnimationsByWeaponTypes;

    const Engine::Ref<BaseSkill>& Data() const { return skill; }
    /// The state authored for the weapon type's data id (entries without clip are skipped), else `castState`.
    const ActionState& GetCastState(int32_t weaponTypeDataId);
    /// The animation authored for the weapon type's data id (clip not tested), else `activateAnimation`.
    const ActionAnimation& GetActivateAnimation(int32_t weaponTypeDataId);

private:
    std::optional<tsl::ordered_map<int32_t, std::size_t>> _castStateTable;
    std::optional<tsl::ordered_map<int32_t, std::size_t>> _activateTable;
};

/// The model's fall-back animations.
struct DefaultAnimations {
    AnimState idleState;
    MoveStates moveStates;
    MoveStates sprintStates;
    MoveStates walkStates;
    AnimState crouchIdleState;
    MoveStates crouchMoveStates;
    AnimState crawlIdleState;
    MoveStates crawlMoveStates;
    AnimState swimIdleState;
    MoveStates swimMoveStates;
    AnimState jumpState;
    AnimState fallState;
    AnimState landedState;
    EnterExitStates vehicleEnterExitStates;
    EnterExitStates climbBottomEnterExitStates;
    EnterExitStates climbTopEnterExitStates;
    AnimState climbIdleState;
    MoveStates climbMoveStates;
    ActionState hurtState;
    AnimState deadState;
    AnimState dashStartState;
    AnimState dashLoopState;
    AnimState dashEndState;
    ActionState pickupState;
    ActionState rightHandChargeState;
    ActionState leftHandChargeState;
    std::vector<ActionAnimation> rightHandAttackAnimations;
    std::vector<ActionAnimation> leftHandAttackAnimations;
    ActionAnimation rightHandReloadAnimation;
    ActionAnimation leftHandReloadAnimation;
    ActionState skillCastState;
    ActionAnimation skillActivateAnimation;
    HolsterAnimation rightHandWeaponSheathingAnimation;
    HolsterAnimation leftHandWeaponSheathingAnimation;
    HolsterAnimation leftHandShieldSheathingAnimation;
};

/// The playable-model animations a weapon type brings with it.
struct WeaponTypePlayableModelSettings {
    bool applyWeaponAnimations = false;
    WeaponAnimations weaponAnimations;
    bool applyLeftHandWeaponAnimations = false;
    WieldWeaponAnimations leftHandWeaponAnimations;
};

/// The playable-model animations a skill brings with it.
struct SkillPlayableModelSettings {
    bool applySkillAnimations = false;
    SkillAnimations skillAnimations;
};

}  // namespace Korvane
