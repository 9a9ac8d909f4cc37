/*
 * Supplies the per-second gains and losses of a character's vital values, the speed rates, the
 * weight and slot limits, and the checks for interacting and summoning. Hunger and thirst link the
 * first group: they stop recovery of HP and MP and start the loss of both. Gains and losses are
 * returned separately and not applied here, so a caller has to combine them over time. Apart from
 * OnCharacterRespawn, which refills the vital values, the methods only read the character.
 */
#include "game/rules/default_gameplay_rule.h"
#include "game/world/building_entity.h"

#include "engine/base/numbers.h"
#include "engine/base/random.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/core/physic_utils.h"
#include "game/data/items/base_item.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <array>
#include <cmath>

namespace Korvane {

namespace default_gameplay_rule_recovery {

// The combat rules define a function with the same name and parameters, and the separate
// namespaces keep the two definitions from clashing when linked.
CharacterStats StatsOf(const BaseCharacterEntity& character)
{
    return CharacterDataCacheManager::GetCaches(character)->Stats();
}

bool IsMonster(BaseCharacterEntity& character)
{
    return dynamic_cast<BaseMonsterCharacterEntity*>(&character) != nullptr;
}

// Counts the weight of one item for a hand, without multiplying by an amount. An empty slot or an
// item that cannot be found weighs 0.
float HandWeight(const CharacterItem& hand)
{
    if (CharacterRelatesDataExtensions::IsEmptySlot(hand))
        return 0;
    const Engine::Ref<BaseItem> item = hand.GetItem();
    return item ? item->weight : 0;
}

}  // namespace default_gameplay_rule_recovery

// If food does not decrease by rule, hunger is switched off altogether, so a character with 0 food
// is not hungry then. Food exactly at the limit does not count as hungry either.
bool DefaultGameplayRule::IsHungry(BaseCharacterEntity& character)
{
    return foodDecreasePerSeconds > 0 && character.CurrentFood() < hungryWhenFoodLowerThan;
}

bool DefaultGameplayRule::IsThirsty(BaseCharacterEntity& character)
{
    return waterDecreasePerSeconds > 0 && character.CurrentWater() < thirstyWhenWaterLowerThan;
}

// Adds a share of maximum HP and a flat stat: 200 HP at a rate of 0.05 with hpRecovery 3 gives 13
// per second. Hunger cancels both parts, not just the share.
float DefaultGameplayRule::GetRecoveryHpPerSeconds(BaseCharacterEntity& character)
{
    if (IsHungry(character))
        return 0;
    return hpRecoveryRatePerSeconds * static_cast<float>(character.MaxHp()) +
           default_gameplay_rule_recovery::StatsOf(character).hpRecovery;
}

// Works like HP recovery, but it is thirst, not hunger, that stops it.
float DefaultGameplayRule::GetRecoveryMpPerSeconds(BaseCharacterEntity& character)
{
    if (IsThirsty(character))
        return 0;
    return mpRecoveryRatePerSeconds * static_cast<float>(character.MaxMp()) +
           default_gameplay_rule_recovery::StatsOf(character).mpRecovery;
}

float DefaultGameplayRule::GetRecoveryStaminaPerSeconds(BaseCharacterEntity& character)
{
    return staminaRecoveryPerSeconds + default_gameplay_rule_recovery::StatsOf(character).staminaRecovery;
}

// Hunger and thirst add up: with 200 maximum HP and both rates at 0.05, a character suffering from
// both loses 20 per second. Monsters lose nothing this way.
float DefaultGameplayRule::GetDecreasingHpPerSeconds(BaseCharacterEntity& character)
{
    if (default_gameplay_rule_recovery::IsMonster(character))
        return 0;
    const auto maxHp = static_cast<float>(character.MaxHp());
    return (IsHungry(character) ? hpDecreaseRatePerSecondsWhenHungry * maxHp : 0.0f) +
           (IsThirsty(character) ? hpDecreaseRatePerSecondsWhenThirsty * maxHp : 0.0f);
}

float DefaultGameplayRule::GetDecreasingMpPerSeconds(BaseCharacterEntity& character)
{
    if (default_gameplay_rule_recovery::IsMonster(character))
        return 0;
    const auto maxMp = static_cast<float>(character.MaxMp());
    return (IsHungry(character) ? mpDecreaseRatePerSecondsWhenHungry * maxMp : 0.0f) +
           (IsThirsty(character) ? mpDecreaseRatePerSecondsWhenThirsty * maxMp : 0.0f);
}

// Stamina drains only while the character is sprinting, on the ground and moving in at least one
// direction, so standing still or being in the air costs nothing.
float DefaultGameplayRule::GetDecreasingStaminaPerSeconds(BaseCharacterEntity& character)
{
    using MovementStateExtensions::Has;
    const MovementState state = character.MovementState();
    if (character.ExtraMovementState() != ExtraMovementState::IsSprinting || !Has(state, MovementState::IsGrounded))
        return 0;
    if (!Has(state, MovementState::Forward) && !Has(state, MovementState::Backward) &&
        !Has(state, MovementState::Left) && !Has(state, MovementState::Right))
        return 0;
    // The lower bound keeps a large reduction from turning the loss into a gain: 5 per second with
    // a reduction of 7 gives 0, not -2. Food and water use the same bound.
    return std::max(
        0.0f, staminaDecreasePerSeconds - default_gameplay_rule_recovery::StatsOf(character).decreaseStaminaDecreation);
}

float DefaultGameplayRule::GetDecreasingFoodPerSeconds(BaseCharacterEntity& character)
{
    if (default_gameplay_rule_recovery::IsMonster(character))
        return 0;
    return std::max(0.0f,
                    foodDecreasePerSeconds - default_gameplay_rule_recovery::StatsOf(character).decreaseFoodDecreation);
}

float DefaultGameplayRule::GetDecreasingWaterPerSeconds(BaseCharacterEntity& character)
{
    if (default_gameplay_rule_recovery::IsMonster(character))
        return 0;
    return std::max(
        0.0f, waterDecreasePerSeconds - default_gameplay_rule_recovery::StatsOf(character).decreaseWaterDecreation);
}

// Refills the five values to their maximum. The cache is fetched once and held, so the maxima are
// read from the same object while the character is being written to.
void DefaultGameplayRule::OnCharacterRespawn(ICharacterData& character)
{
    const Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(character);
    character.SetCurrentHp(cache->MaxHp());
    character.SetCurrentMp(cache->MaxMp());
    character.SetCurrentStamina(cache->MaxStamina());
    character.SetCurrentFood(cache->MaxFood());
    character.SetCurrentWater(cache->MaxWater());
}

float DefaultGameplayRule::GetRecoveryUpdateDuration()
{
    return 1;
}

// This and the five rates after it come straight from the configuration and ignore the entity, so
// they are the same for all entities under this rule.
float DefaultGameplayRule::GetOverweightMoveSpeedRate(BaseGameEntity&)
{
    return moveSpeedRateWhileOverweight;
}

float DefaultGameplayRule::GetSprintMoveSpeedRate(BaseGameEntity&)
{
    return moveSpeedRateWhileSprinting;
}

float DefaultGameplayRule::GetWalkMoveSpeedRate(BaseGameEntity&)
{
    return moveSpeedRateWhileWalking;
}

float DefaultGameplayRule::GetCrouchMoveSpeedRate(BaseGameEntity&)
{
    return moveSpeedRateWhileCrouching;
}

float DefaultGameplayRule::GetCrawlMoveSpeedRate(BaseGameEntity&)
{
    return moveSpeedRateWhileCrawling;
}

float DefaultGameplayRule::GetSwimMoveSpeedRate(BaseGameEntity&)
{
    return moveSpeedRateWhileSwimming;
}

// The hands are held apart from the equipped items, so their weight is added separately; leaving
// them out would make held weapons weightless.
float DefaultGameplayRule::GetTotalWeight(const ICharacterData& character, const CharacterStats&)
{
    const EquipWeapons weapons = character.EquipWeapons();
    return CharacterDataExtensions::GetTotalItemWeight(character.EquipItems()) +
           CharacterDataExtensions::GetTotalItemWeight(character.NonEquipItems()) +
           default_gameplay_rule_recovery::HandWeight(weapons.rightHand) +
           default_gameplay_rule_recovery::HandWeight(weapons.leftHand);
}

float DefaultGameplayRule::GetLimitWeight(const ICharacterData&, const CharacterStats& stats)
{
    return stats.weightLimit;
}

// Only items that are not equipped take up slots, while the total weight above counts the equipped
// ones as well.
std::int32_t DefaultGameplayRule::GetTotalSlot(const ICharacterData& character, const CharacterStats&)
{
    return CharacterDataExtensions::GetTotalItemSlot(character.NonEquipItems());
}

std::int32_t DefaultGameplayRule::GetLimitSlot(const ICharacterData&, const CharacterStats& stats)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The base limit from the game instance is added to the character's stat. Without an instance
    // only the stat counts.
    const std::int32_t baseSlotLimit = instance ? instance->baseSlotLimit : 0;
    return Engine::Numbers::ToInt(stats.slotLimit + static_cast<float>(baseSlotLimit));
}

// Tests whether a building stands between the character and the target. It sets no limit on reach:
// the distance only gives the length of the ray. A target that is not spawned or has no game
// entity is refused.
bool DefaultGameplayRule::CanInteractEntity(BaseCharacterEntity& character, std::uint32_t objectId)
{
    if (!character.CanDoActions())
        return false;
    const Engine::Ref<Engine::NetworkManager> manager = character.Manager();
    if (!manager)
        return false;
    const Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId);
    const Engine::Ref<BaseGameEntity> target =
        identity ? identity->GetComponent<BaseGameEntity>() : Engine::Ref<BaseGameEntity>{};
    if (!target)
        return false;
    const Engine::Vec3 characterPosition = character.EntityTransform().Position();
    const Engine::Vec3 targetPosition = target->EntityTransform().Position();
    const float distance = glm::length(targetPosition - characterPosition);
    // For two positions that practically coincide the direction is zero, which avoids dividing by
    // a length of 0.
    const Engine::Vec3 direction =
        distance > 0.00001f ? (targetPosition - characterPosition) / distance : Engine::Vec3{0.0f};
    const Engine::Vec3 origin =
        character.meleeDamageTransform ? character.meleeDamageTransform->Position() : characterPosition;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The ray covers only the building layer, so other characters and objects outside that layer
    // do not block the way.
    const std::uint32_t layerMask = instance ? instance->buildingLayer.Mask() : 0;
    std::array<Engine::RaycastHit, 32> hits;
    const int count =
        PhysicUtils::SortedRaycastNonAlloc3D(origin, direction, hits, distance, layerMask, TriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        if (!hits[static_cast<std::size_t>(i)].collider)
            continue;
        // A collider may sit on a child object, so the entity is looked up through the parents.
        const Engine::Ref<BaseGameEntity> hitEntity =
            hits[static_cast<std::size_t>(i)].collider->GetComponentInParent<BaseGameEntity>(true);
        if (!hitEntity)
            continue;
        // Compared before the building test, because the target may itself be a building and would
        // otherwise block access to itself. Other entities that are not buildings are passed over.
        if (hitEntity == target)
            return true;
        if (hitEntity.As<BuildingEntity>())
            return false;
    }
    return true;
}

// Picks a spot beside the character at the middle of the two summon distances: 2 and 3 give d =
// 2.5.
Engine::Vec3 DefaultGameplayRule::GetSummonPosition(BaseCharacterEntity& character)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float minDistance = instance ? instance->minSummonDistance : 2;
    const float maxDistance = instance ? instance->maxSummonDistance : 3;
    const float d = (minDistance + maxDistance) * 0.5f;
    Engine::Vec2 point = Engine::Random::InsideUnitCircle() * d;
    // Pushes both coordinates out to the full distance, so the random point mainly decides the
    // signs: (0.8, -1.2) becomes (2.5, -2.5). A coordinate of exactly 0 stays 0.
    for (int i = 0; i < 2; ++i) {
        float& c = point[i];
        if (c < 0 && std::fabs(c) < d)
            c = -d;
        else if (c > 0 && c < d)
            c = d;
    }
    const Engine::Vec3 position = character.EntityTransform().Position();
    // In 2D the offset lies in the x-y plane; in 3D it goes to x and z, which keeps the
    // character's height.
    if (instance && instance->DimensionType() == DimensionType::Dimension2D)
        return position + Engine::Vec3{point.x, point.y, 0.0f};
    return position + Engine::Vec3{point.x, 0.0f, point.y};
}

// A summon in 2D gets the identity rotation, while in 3D it faces the same way as the character.
Engine::Quat DefaultGameplayRule::GetSummonRotation(BaseCharacterEntity& character)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->DimensionType() == DimensionType::Dimension2D)
        return Engine::Quat{1.0f, 0.0f, 0.0f, 0.0f};
    return character.EntityTransform().Rotation();
}

}  // namespace Korvane
