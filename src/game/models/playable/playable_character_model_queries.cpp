/*
 * Answers which animation a playable character uses for a weapon or skill, and how long it takes.
 * A lookup by data id tries the model's own cached tables first, then the settings carried by the
 * weapon type or skill, and its callers fall back to defaultAnimations when both give nothing. The
 * bool queries turn the chosen animation into a speed rate, trigger times and a total duration.
 * Attacks are picked by index or from a seed, while activation and cast lookups also depend on the
 * weapon type equipped at that moment.
 */
#include "game/data/items/equipment_types.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/animator/cache_animations.h"
#include "game/models/playable/playable_character_model.h"

#include "engine/base/random.h"

#include <memory>
#include <span>

namespace Korvane {

namespace playable_character_model_queries_cpp {

/// The template's tables, made by the first model of this Id to ask; they live as long as the process-wide cache.
std::shared_ptr<CacheAnimations<WeaponAnimations, SkillAnimations>> TablesOf(const PlayableCharacterModel& model)
{
    return CacheAnimationsManager::SetAndGetCacheAnimations<WeaponAnimations, SkillAnimations>(
        model.Id(), std::span<const WeaponAnimations>(model.weaponAnimations),
        std::span<const SkillAnimations>(model.skillAnimations));
}

// The total is the clip length plus extendDuration, so a 1.2 s clip extended by 0.3 s gives 1.5 s.
// The speed rate is handed back separately; this sum doesn't apply it. There is no failing case,
// so the result is true for whatever animation the caller has settled on.
bool AnswerTiming(const ActionAnimation& animation, float& animSpeedRate, std::vector<float>& triggerDurations,
                  float& totalDuration)
{
    animSpeedRate = animation.GetAnimSpeedRate();
    triggerDurations = animation.GetTriggerDurations();
    totalDuration = animation.GetClipLength() + animation.extendDuration;
    return true;
}

// Writes the outputs on both paths. An index outside the list, which covers any index into an
// empty one, gives false with rate 1, a single trigger at 0 and total 0. With three entries, 0 to
// 2 are accepted and 3 is refused.
bool AnswerAttack(const std::vector<ActionAnimation>& list, int32_t index, float& animSpeedRate,
                  std::vector<float>& triggerDurations, float& totalDuration)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        animSpeedRate = 1;
        triggerDurations = {0};
        totalDuration = 0;
        return false;
    }
    return AnswerTiming(list[static_cast<std::size_t>(index)], animSpeedRate, triggerDurations, totalDuration);
}

}  // namespace playable_character_model_queries_cpp

// Null means that neither the model nor the weapon type has animations to offer, and the caller
// then uses the defaults. The pointer leads into stored data that the caller doesn't own.
WeaponAnimations* PlayableCharacterModel::TryGetWeaponAnimations(int32_t dataId)
{
    // The local shared pointer ends with this block, but the entry's address stays good because
    // the process-wide cache holds the tables too.
    if (const auto tables = playable_character_model_queries_cpp::TablesOf(*this)) {
        auto own = tables->CacheWeaponAnimations.find(dataId);
        if (own != tables->CacheWeaponAnimations.end())
            return &own.value();
    }
    auto& registry = GameInstance::WeaponTypes();
    auto found = registry.find(dataId);
    // An id may be registered with an empty pointer, so both cases are ruled out before the
    // settings are read.
    if (found == registry.end() || !found->second)
        return nullptr;
    WeaponTypePlayableModelSettings& settings = found->second->PlayableCharacterModelSettings();
    // The weapon type's settings count only while applyWeaponAnimations is on, even if its
    // animations are filled in.
    return settings.applyWeaponAnimations ? &settings.weaponAnimations : nullptr;
}

// Looks in the same order as the weapon lookup, with applySkillAnimations as the switch on the
// skill's own settings.
SkillAnimations* PlayableCharacterModel::TryGetSkillAnimations(int32_t dataId)
{
    if (const auto tables = playable_character_model_queries_cpp::TablesOf(*this)) {
        auto own = tables->CacheSkillAnimations.find(dataId);
        if (own != tables->CacheSkillAnimations.end())
            return &own.value();
    }
    auto& registry = GameInstance::Skills();
    auto found = registry.find(dataId);
    if (found == registry.end() || !found->second)
        return nullptr;
    SkillPlayableModelSettings& settings = found->second->PlayableCharacterModelSettings();
    return settings.applySkillAnimations ? &settings.skillAnimations : nullptr;
}

// An entry that is found decides alone: its list is returned even when empty, and the defaults
// serve only when there is no entry.
const std::vector<ActionAnimation>& PlayableCharacterModel::GetRightHandAttackAnimations(int32_t dataId)
{
    if (WeaponAnimations* anims = TryGetWeaponAnimations(dataId))
        return anims->rightHandAttackAnimations;
    return defaultAnimations.rightHandAttackAnimations;
}

const std::vector<ActionAnimation>& PlayableCharacterModel::GetLeftHandAttackAnimations(int32_t dataId)
{
    if (WeaponAnimations* anims = TryGetWeaponAnimations(dataId))
        return anims->leftHandAttackAnimations;
    return defaultAnimations.leftHandAttackAnimations;
}

// A found entry counts only if its reload state has a clip, so a weapon set filled in for attacks
// alone still gets the default reload. The default itself is returned without that test.
const ActionAnimation& PlayableCharacterModel::FindRightHandReloadAnimation(int32_t dataId)
{
    if (WeaponAnimations* anims = TryGetWeaponAnimations(dataId);
        anims && anims->rightHandReloadAnimation.state.HasClip())
        return anims->rightHandReloadAnimation;
    return defaultAnimations.rightHandReloadAnimation;
}

const ActionAnimation& PlayableCharacterModel::FindLeftHandReloadAnimation(int32_t dataId)
{
    if (WeaponAnimations* anims = TryGetWeaponAnimations(dataId);
        anims && anims->leftHandReloadAnimation.state.HasClip())
        return anims->leftHandReloadAnimation;
    return defaultAnimations.leftHandReloadAnimation;
}

// The entry is asked for the animation that fits the equipped weapon type, with id 0 passed when
// none is equipped. The answer can therefore change with the equipment, and a clipless one gives
// way to the default.
const ActionAnimation& PlayableCharacterModel::FindSkillActivateAnimation(int32_t dataId)
{
    if (SkillAnimations* anims = TryGetSkillAnimations(dataId)) {
        const ActionAnimation& animation =
            anims->GetActivateAnimation(_equippedWeaponType ? _equippedWeaponType->DataId() : 0);
        if (animation.state.HasClip())
            return animation;
    }
    return defaultAnimations.skillActivateAnimation;
}

// Follows the same weapon-dependent choice and clip test as the activate animation, but yields a
// bare state.
const ActionState& PlayableCharacterModel::GetSkillCastState(int32_t dataId)
{
    if (SkillAnimations* anims = TryGetSkillAnimations(dataId)) {
        const ActionState& state = anims->GetCastState(_equippedWeaponType ? _equippedWeaponType->DataId() : 0);
        if (state.HasClip())
            return state;
    }
    return defaultAnimations.skillCastState;
}

// Null comes back for an empty attack list and for action types without a case. Skills and reloads
// give a non-null pointer, since their finders end in a default.
const ActionAnimation* PlayableCharacterModel::GetActionAnimation(AnimActionType animActionType, int32_t dataId,
                                                                  int32_t index)
{
    switch (animActionType) {
        case AnimActionType::AttackRightHand:
        case AnimActionType::AttackLeftHand: {
            const std::vector<ActionAnimation>& list = animActionType == AnimActionType::AttackRightHand
                                                           ? GetRightHandAttackAnimations(dataId)
                                                           : GetLeftHandAttackAnimations(dataId);
            if (list.empty())
                return nullptr;
            // Playing is more lenient than timing: with three entries, index 5 gives entry 0 here,
            // while AnswerAttack returns false for it.
            if (index < 0 || static_cast<std::size_t>(index) >= list.size())
                index = 0;
            return &list[static_cast<std::size_t>(index)];
        }
        case AnimActionType::SkillRightHand:
        case AnimActionType::SkillLeftHand:
            return &FindSkillActivateAnimation(dataId);
        case AnimActionType::ReloadRightHand:
            return &FindRightHandReloadAnimation(dataId);
        case AnimActionType::ReloadLeftHand:
            return &FindLeftHandReloadAnimation(dataId);
        default:
            return nullptr;
    }
}

int32_t PlayableCharacterModel::GetRightHandAttackRandomMax(int32_t dataId)
{
    return static_cast<int32_t>(GetRightHandAttackAnimations(dataId).size());
}

int32_t PlayableCharacterModel::GetLeftHandAttackRandomMax(int32_t dataId)
{
    return static_cast<int32_t>(GetLeftHandAttackAnimations(dataId).size());
}

// A new generator is made from the seed on each call, so the pick depends only on the seed and the
// list length, not on earlier draws. animationIndex is written even when the result is false.
bool PlayableCharacterModel::GetRandomRightHandAttackAnimation(int32_t dataId, int32_t randomSeed,
                                                               int32_t& animationIndex, float& animSpeedRate,
                                                               std::vector<float>& triggerDurations,
                                                               float& totalDuration)
{
    Engine::SeededRandom random(randomSeed);
    // The bound is the size of the same list the next call reads, so index and list belong
    // together. For an empty list the bound is 0, and AnswerAttack refuses whatever index is
    // drawn.
    animationIndex = random.Next(0, GetRightHandAttackRandomMax(dataId));
    return GetRightHandAttackAnimation(dataId, animationIndex, animSpeedRate, triggerDurations, totalDuration);
}

bool PlayableCharacterModel::GetRandomLeftHandAttackAnimation(int32_t dataId, int32_t randomSeed,
                                                              int32_t& animationIndex, float& animSpeedRate,
                                                              std::vector<float>& triggerDurations,
                                                              float& totalDuration)
{
    Engine::SeededRandom random(randomSeed);
    animationIndex = random.Next(0, GetLeftHandAttackRandomMax(dataId));
    return GetLeftHandAttackAnimation(dataId, animationIndex, animSpeedRate, triggerDurations, totalDuration);
}

// Uses the index strictly as given; a bad one is reported by false, not moved to entry 0.
bool PlayableCharacterModel::GetRightHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                                         std::vector<float>& triggerDurations, float& totalDuration)
{
    return playable_character_model_queries_cpp::AnswerAttack(GetRightHandAttackAnimations(dataId), animationIndex,
                                                              animSpeedRate, triggerDurations, totalDuration);
}

bool PlayableCharacterModel::GetLeftHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                                        std::vector<float>& triggerDurations, float& totalDuration)
{
    return playable_character_model_queries_cpp::AnswerAttack(GetLeftHandAttackAnimations(dataId), animationIndex,
                                                              animSpeedRate, triggerDurations, totalDuration);
}

// True even when only the default animation was found, so the result doesn't tell whether the
// skill has an entry of its own.
bool PlayableCharacterModel::GetSkillActivateAnimation(int32_t dataId, float& animSpeedRate,
                                                       std::vector<float>& triggerDurations, float& totalDuration)
{
    return playable_character_model_queries_cpp::AnswerTiming(FindSkillActivateAnimation(dataId), animSpeedRate,
                                                              triggerDurations, totalDuration);
}

bool PlayableCharacterModel::GetRightHandReloadAnimation(int32_t dataId, float& animSpeedRate,
                                                         std::vector<float>& triggerDurations, float& totalDuration)
{
    return playable_character_model_queries_cpp::AnswerTiming(FindRightHandReloadAnimation(dataId), animSpeedRate,
                                                              triggerDurations, totalDuration);
}

bool PlayableCharacterModel::GetLeftHandReloadAnimation(int32_t dataId, float& animSpeedRate,
                                                        std::vector<float>& triggerDurations, float& totalDuration)
{
    return playable_character_model_queries_cpp::AnswerTiming(FindLeftHandReloadAnimation(dataId), animSpeedRate,
                                                              triggerDurations, totalDuration);
}

// Read from the entry without a look at its clips, so an entry's type still holds when
// FindSkillActivateAnimation has fallen back to the default animation.
SkillActivateAnimationType PlayableCharacterModel::GetSkillActivateAnimationType(int32_t dataId)
{
    if (SkillAnimations* anims = TryGetSkillAnimations(dataId))
        return anims->activateAnimationType;
    return SkillActivateAnimationType::UseActivateAnimation;
}

}  // namespace Korvane
