/*
 * Resolves the clips that animation states name, works out action lengths and trigger delays,
 * picks random sounds, and finds a skill's animations by weapon type. Lengths and speeds start
 * from AnimState::Clip(), which turns a source string into a clip and remembers the result;
 * ActionAnimation builds its timing on that. Sounds go through one shared coroutine that works on
 * its own copy of the list. Skill lookups build an index table on first use, so the lists must be
 * filled before the first lookup. The descriptions at the end name the authored fields of these
 * types and leave out the cached ones.
 */
#include "game/models/playable/playable_animation_data.h"

#include "game/assets/remote_assets_manager.h"
#include "game/data/items/equipment_types.h"
#include "game/data/skills/base_skill.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

namespace Korvane {

namespace playable_animation_data_cpp {
// The list is taken by value so that the coroutine frame owns it: the state or action it came from
// may change or go away while the load is suspended.
Engine::Task<Engine::Ref<Engine::AudioClip>> LoadRandom(std::vector<AssetReferenceAudioClip> clips)
{
    if (clips.empty())
        co_return Engine::Ref<Engine::AudioClip>();
    // The result indexes the list directly, so this relies on Range leaving out its upper bound:
    // three clips must give 0, 1 or 2.
    const auto index = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(clips.size())));
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::AudioClip>(clips[index]);
}
}  // namespace playable_animation_data_cpp

Engine::Ref<Engine::AnimationClip> AnimState::Clip() const
{
    // The cached clip counts only for the source and loop flag it was resolved with. Both fields
    // are public and can change at any time; the next call then resolves again.
    if (_resolved && _resolvedSource == clip && _resolvedLoop == loop)
        return _clip;
    // Marked as resolved before the search, so a failed or empty result is cached too. Otherwise a
    // missing clip would be searched for and logged on every call.
    _resolved = true;
    _resolvedSource = clip;
    _resolvedLoop = loop;
    _clip = {};
    if (clip.empty())
        return _clip;
    try {
        _clip = Engine::ClipLibrary::Find(clip);
    } catch (const std::exception& error) {
        Engine::Log::Error("AnimState", "Cannot find the animation clip {}: {}", clip, error.what());
    }
    // Looping is set on a copy, so the library's clip keeps its own flag for other states that
    // share it. The flag only adds looping: a clip that already loops stays so when `loop` is
    // false. A field added to AnimationClip has to be copied here as well.
    if (_clip && loop && !_clip->loop) {
        Engine::Ref<Engine::AnimationClip> looping = Engine::AnimationClip::Create(_clip->name, _clip->length, true);
        looping->frameRate = _clip->frameRate;
        looping->curves = _clip->curves;
        looping->events = _clip->events;
        _clip = looping;
    }
    return _clip;
}

// Fills the cache directly, so the clip need not be in the library and is kept as given, even if
// `loop` is set and it does not loop. Changing `clip` or `loop` afterwards drops it and searches
// the library by name. Null clears the state.
void AnimState::SetClip(Engine::Ref<Engine::AnimationClip> value)
{
    clip = value ? value->name : std::string();
    _resolvedSource = clip;
    _resolvedLoop = loop;
    _resolved = true;
    _clip = std::move(value);
}

float AnimState::GetSpeed(float rate) const
{
    return (animSpeedRate > 0 ? animSpeedRate : 1.0f) * rate;
}

float AnimState::GetClipLength(float rate) const
{
    // With a clip of 3 seconds, animSpeedRate 1.5 and rate 2, the speed is 3 and the result 1
    // second. The rate must not be 0, as it ends up in the divisor.
    const Engine::Ref<Engine::AnimationClip> found = Clip();
    return found ? found->length / GetSpeed(rate) : 0.0f;
}

Engine::Task<Engine::Ref<Engine::AudioClip>> AnimState::GetRandomAudioClip() const
{
    return playable_animation_data_cpp::LoadRandom(remoteAudioClips);
}

float ActionAnimation::GetClipLength() const
{
    // A fixed duration is returned without resolving the clip, so such an action has a length even
    // when its state has no clip.
    if (durationType == AnimationDurationType::ByFixedDuration)
        return fixedDuration;
    const Engine::Ref<Engine::AnimationClip> found = state.Clip();
    return found ? found->length : 0.0f;
}

std::vector<float> ActionAnimation::GetTriggerDurations() const
{
    const float length = GetClipLength();
    if (triggerDurationRates.empty())
        return {length * 0.5f};
    std::vector<float> durations;
    durations.reserve(triggerDurationRates.size());
    float previous = 0;
    // Each rate is measured from the start of the action, each result from the trigger before.
    // Length 2 with rates 0.25 and 0.75 gives 0.5 and 1.0; the remaining 0.5 after the last
    // trigger is not in the list. A rate lower than the one before would give a negative delay.
    for (const float rate : triggerDurationRates) {
        durations.push_back(length * (rate - previous));
        previous = rate;
    }
    return durations;
}

float ActionAnimation::GetAnimSpeedRate() const
{
    return state.animSpeedRate > 0 ? state.animSpeedRate : 1.0f;
}

Engine::Task<Engine::Ref<Engine::AudioClip>> ActionAnimation::GetRandomAudioClip() const
{
    // Draws from the action's own list, not from the sounds of its `state`.
    return playable_animation_data_cpp::LoadRandom(remoteAudioClips);
}

namespace playable_animation_data_cpp {
Engine::Task<> PlayOnSource(std::vector<AssetReferenceAudioClip> clips, Engine::Ref<Engine::AudioSource> source)
{
    Engine::Ref<Engine::AudioClip> clip;
    try {
        clip = co_await LoadRandom(std::move(clips));
    } catch (const Engine::Cancelled&) {
        throw;
    } catch (const std::exception&) {
        co_return;
    }
    // The clip is null when the list was empty, and the source may be null too; either way nothing
    // plays.
    if (clip && source)
        source->PlayOneShot(clip, 1.0f);
}
}  // namespace playable_animation_data_cpp

Engine::Task<> ActionAnimation::PlayAudioClipAtAudioSource(Engine::Ref<Engine::AudioSource> source) const
{
    return playable_animation_data_cpp::PlayOnSource(remoteAudioClips, std::move(source));
}

// The returned reference points into this object, so it must not be kept past a change to the list
// or the object's end.
const ActionState& SkillAnimations::GetCastState(int32_t weaponTypeDataId)
{
    if (!_castStateTable) {
        _castStateTable.emplace();
        for (std::size_t i = 0; i < castStatesByWeaponTypes.size(); ++i) {
            const WeaponActionState& entry = castStatesByWeaponTypes[i];
            // HasClip() resolves the entry's main clip, so the first lookup searches the library
            // for every typed entry. An entry with only moving, sprinting or airborne variants is
            // skipped.
            if (!entry.weaponType || !entry.HasClip())
                continue;
            // Indexes are stored rather than pointers, and the last of several entries for one
            // weapon type wins.
            _castStateTable->insert_or_assign(entry.weaponType->DataId(), i);
        }
    }
    const auto found = _castStateTable->find(weaponTypeDataId);
    // The size test covers a list that shrank after the table was built; a stale index then falls
    // back to `castState`.
    if (found == _castStateTable->end() || found->second >= castStatesByWeaponTypes.size())
        return castState;
    return castStatesByWeaponTypes[found->second];
}

const ActionAnimation& SkillAnimations::GetActivateAnimation(int32_t weaponTypeDataId)
{
    if (!_activateTable) {
        _activateTable.emplace();
        for (std::size_t i = 0; i < activateAnimationsByWeaponTypes.size(); ++i) {
            const WeaponActionAnimation& entry = activateAnimationsByWeaponTypes[i];
            // An entry without a clip still replaces the default, unlike in GetCastState, so an
            // action timed by `fixedDuration` alone can be found here.
            if (entry.weaponType)
                _activateTable->insert_or_assign(entry.weaponType->DataId(), i);
        }
    }
    const auto found = _activateTable->find(weaponTypeDataId);
    if (found == _activateTable->end() || found->second >= activateAnimationsByWeaponTypes.size())
        return activateAnimation;
    return activateAnimationsByWeaponTypes[found->second];
}

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::AnimationDurationType, ByClipLength, ByFixedDuration);
DESCRIBE_ENUM(Korvane::SkillActivateAnimationType, UseActivateAnimation, UseAttackAnimation);
// The private cache members stay out: they are derived from `clip` and `loop` on demand.
DESCRIBE_RECORD(Korvane::AnimState, FIELDS(clip, loop, animSpeedRate, transitionDuration, isAdditive, applyFootIk,
                                           applyPlayableIk, remoteAudioClips, audioDelay));
// A derived type names its base and lists just the fields it adds.
DESCRIBE(Korvane::AnimWithMaskState, Korvane::AnimState, FIELDS(avatarMask));
DESCRIBE(Korvane::ActionState, Korvane::AnimWithMaskState,
         FIELDS(clipWhileMoving, avatarMaskWhileMoving, clipWhileSprinting, avatarMaskWhileSprinting,
                clipWhileAirbourne, avatarMaskWhileAirbourne, skipMovementValidation, shouldUseRootMove));
DESCRIBE(Korvane::WeaponActionState, Korvane::ActionState, FIELDS(weaponType));
DESCRIBE_RECORD(Korvane::ActionAnimation,
                FIELDS(state, triggerDurationRates, durationType, fixedDuration, extendDuration, remoteAudioClips));
DESCRIBE(Korvane::WeaponActionAnimation, Korvane::ActionAnimation, FIELDS(weaponType));
DESCRIBE_RECORD(Korvane::HolsterAnimation,
                FIELDS(sheathState, sheathedDurationRate, unsheathState, unsheathedDurationRate));
DESCRIBE_RECORD(Korvane::MoveStates,
                FIELDS(forwardState, backwardState, leftState, rightState, upState, downState, forwardLeftState,
                       forwardRightState, backwardLeftState, backwardRightState));
// The same ten fields as MoveStates, since both are instances of one template; a direction added
// there has to be added to both lists.
DESCRIBE_RECORD(Korvane::WieldMoveStates,
                FIELDS(forwardState, backwardState, leftState, rightState, upState, downState, forwardLeftState,
                       forwardRightState, backwardLeftState, backwardRightState));
DESCRIBE_RECORD(Korvane::EnterExitStates, FIELDS(enterState, exitState));
DESCRIBE_RECORD(Korvane::WeaponAnimations,
                FIELDS(weaponType, idleState, moveStates, sprintStates, walkStates, crouchIdleState, crouchMoveStates,
                       crawlIdleState, crawlMoveStates, swimIdleState, swimMoveStates, jumpState, fallState,
                       landedState, hurtState, deadState, dashStartState, dashLoopState, dashEndState, pickupState,
                       rightHandChargeState, leftHandChargeState, rightHandAttackAnimations, leftHandAttackAnimations,
                       rightHandReloadAnimation, leftHandReloadAnimation, rightHandWeaponSheathingAnimation,
                       leftHandWeaponSheathingAnimation));
DESCRIBE_RECORD(Korvane::WieldWeaponAnimations,
                FIELDS(weaponType, idleState, moveStates, sprintStates, walkStates, crouchIdleState, crouchMoveStates,
                       crawlIdleState, crawlMoveStates, swimIdleState, swimMoveStates, jumpState, fallState,
                       landedState, deadState, dashStartState, dashLoopState, dashEndState));
DESCRIBE_RECORD(Korvane::SkillAnimations, FIELDS(skill, castState, castStatesByWeaponTypes, activateAnimationType,
                                                 activateAnimation, activateAnimationsByWeaponTypes));
DESCRIBE_RECORD(Korvane::DefaultAnimations,
                FIELDS(idleState, moveStates, sprintStates, walkStates, crouchIdleState, crouchMoveStates,
                       crawlIdleState, crawlMoveStates, swimIdleState, swimMoveStates, jumpState, fallState,
                       landedState, vehicleEnterExitStates, climbBottomEnterExitStates, climbTopEnterExitStates,
                       climbIdleState, climbMoveStates, hurtState, deadState, dashStartState, dashLoopState,
                       dashEndState, pickupState, rightHandChargeState, leftHandChargeState, rightHandAttackAnimations,
                       leftHandAttackAnimations, rightHandReloadAnimation, leftHandReloadAnimation, skillCastState,
                       skillActivateAnimation, rightHandWeaponSheathingAnimation, leftHandWeaponSheathingAnimation,
                       leftHandShieldSheathingAnimation));
DESCRIBE_RECORD(Korvane::WeaponTypePlayableModelSettings,
                FIELDS(applyWeaponAnimations, weaponAnimations, applyLeftHandWeaponAnimations,
                       leftHandWeaponAnimations));
DESCRIBE_RECORD(Korvane::SkillPlayableModelSettings, FIELDS(applySkillAnimations, skillAnimations));
