/*
 * Turns the target words of an input script into an entity and a world point to aim at.
 * NearestTarget gathers candidates of one kind, sorts them by distance and, for monsters with a
 * known eye, prefers one that passes the ray test in MonsterInSight. TargetPoint works on an
 * entity already chosen: it gives its current point, or nothing once the entity no longer
 * qualifies. Both add the same height per kind to the entity's position, so a point found by one
 * agrees with the other while the entity stands still.
 */
#include "app/script_targets.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/world/item_drop_entity.h"
#include "game/world/storage_entity.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace Dravel {
namespace script_targets_cpp {

// Where the view is aimed on a monster: its chest, as a player would put the crosshair.
constexpr float monsterChestHeight = 1.1f;
constexpr float itemDropHeight = 0.15f;
// A storage building is looked at a little above its foot, where its lid or grate is.
constexpr float storageHeight = 0.4f;
// A person is looked in the face.
constexpr float npcHeight = 1.5f;
// A monster further than this is no aim for a handgun, even when nothing hides it.
constexpr float inSightMetres = 40.0f;

/// Whether a shot from `eye` at `target` would meet a monster first: the first thing the ray meets that is not a
/// player is part of a monster (or nothing is in the way at all).
bool MonsterInSight(glm::vec3 eye, glm::vec3 target)
{
    // The instance supplies the layer mask for the ray. Without it, or when eye and target nearly
    // coincide and the division by `away` would give no usable direction, the monster counts as in
    // sight.
    const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton();
    const glm::vec3 towards = target - eye;
    const float away = glm::length(towards);
    if (!instance || away < 0.01f)
        return true;
    // The ray runs half a metre past the point, so a target 10 m away is searched to 10.5 m and a
    // collider surface slightly behind the point is still met. Triggers are ignored.
    std::vector<Engine::RaycastHit> hits =
        Engine::Physics::RaycastAll(eye, towards / away, away + 0.5f, instance->GetDamageEntityHitLayerMask(),
                                    Engine::QueryTriggerInteraction::Ignore);
    // The loop below decides on the first hit that counts, so the hits must run from near to far.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
    for (const Engine::RaycastHit& hit : hits) {
        if (!hit.collider)
            continue;
        const Engine::SceneObject& object = hit.collider->Owner();
        // Players are passed over, which also keeps the shooter's own colliders from blocking the
        // view.
        if (object.GetComponentInParent<Korvane::BasePlayerCharacterEntity>())
            continue;
        // The nearest remaining hit settles it: a wall at 5 m before a monster at 8 m gives false.
        // Another monster standing in front gives true, since the test is for any monster, not for
        // the one aimed at.
        return static_cast<bool>(object.GetComponentInParent<Korvane::BaseMonsterCharacterEntity>());
    }
    return true;
}

}  // namespace script_targets_cpp

std::optional<glm::vec3> TargetPoint(const Engine::Ref<Korvane::BaseGameEntity>& entity)
{
    if (!entity)
        return std::nullopt;
    // The entity's type picks the rule for still being a target and the height added to its
    // position. A type that matches none of the casts gives no point.
    if (const auto monster = entity.As<Korvane::BaseMonsterCharacterEntity>()) {
        if (monster->IsDead())
            return std::nullopt;
        return monster->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::monsterChestHeight, 0.0f);
    }
    if (const auto drop = entity.As<Korvane::ItemDropEntity>()) {
        if (drop->DropItems.empty() || !drop->Owner().ActiveInHierarchy())
            return std::nullopt;
        return drop->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::itemDropHeight, 0.0f);
    }
    if (const auto storage = entity.As<Korvane::StorageEntity>()) {
        // Less than one hit point counts as destroyed, the same limit that NearestTarget uses.
        if (storage->CurrentHp() < 1 || !storage->Owner().ActiveInHierarchy())
            return std::nullopt;
        return storage->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::storageHeight, 0.0f);
    }
    if (const auto npc = entity.As<Korvane::NpcEntity>()) {
        if (!npc->Owner().ActiveInHierarchy())
            return std::nullopt;
        return npc->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::npcHeight, 0.0f);
    }
    // The character that this client owns is refused, so a script cannot aim at its own player.
    // Other players share the chest height of monsters.
    if (const auto player = entity.As<Korvane::BasePlayerCharacterEntity>()) {
        if (!player->Owner().ActiveInHierarchy() || player->IsOwnerClient())
            return std::nullopt;
        return player->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::monsterChestHeight, 0.0f);
    }
    return std::nullopt;
}

std::optional<ScriptTarget> NearestTarget(std::string_view kind, glm::vec3 from, std::optional<glm::vec3> eye)
{
    std::vector<ScriptTarget> found;
    // Each branch stores the raised aim point, not the entity's foot, and the sorting and the
    // sight test below both work on that point.
    if (kind == AimAtMonster) {
        for (const auto& monster : Engine::FindObjectsOfType<Korvane::BaseMonsterCharacterEntity>())
            if (monster && !monster->IsDead())
                found.push_back({Engine::Ref<Korvane::BaseGameEntity>(*monster),
                                 monster->GetTransform().Position() +
                                     glm::vec3(0.0f, script_targets_cpp::monsterChestHeight, 0.0f)});
    } else if (kind == AimAtStorage) {
        for (const auto& storage : Engine::FindObjectsOfType<Korvane::StorageEntity>())
            if (storage && storage->CurrentHp() >= 1)
                found.push_back(
                    {Engine::Ref<Korvane::BaseGameEntity>(*storage),
                     storage->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::storageHeight, 0.0f)});
    } else if (kind == AimAtNpc) {
        for (const auto& npc : Engine::FindObjectsOfType<Korvane::NpcEntity>())
            if (npc)
                found.push_back(
                    {Engine::Ref<Korvane::BaseGameEntity>(*npc),
                     npc->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::npcHeight, 0.0f)});
    } else if (kind == AimAtPlayer) {
        for (const auto& player : Engine::FindObjectsOfType<Korvane::BasePlayerCharacterEntity>())
            if (player && !player->IsOwnerClient() && player->Owner().ActiveInHierarchy())
                found.push_back({Engine::Ref<Korvane::BaseGameEntity>(*player),
                                 player->GetTransform().Position() +
                                     glm::vec3(0.0f, script_targets_cpp::monsterChestHeight, 0.0f)});
    } else {
        // Any kind not matched above ends here and searches the item piles; only AimAtLoot narrows
        // them to piles given by a killed monster.
        const bool loot = kind == AimAtLoot;
        for (const auto& drop : Engine::FindObjectsOfType<Korvane::ItemDropEntity>())
            if (drop && !drop->DropItems.empty() && (!loot || drop->GivenType == Korvane::RewardGivenType::KillMonster))
                found.push_back(
                    {Engine::Ref<Korvane::BaseGameEntity>(*drop),
                     drop->GetTransform().Position() + glm::vec3(0.0f, script_targets_cpp::itemDropHeight, 0.0f)});
    }
    // Distances are measured from `from`, not from the eye. The stable sort leaves equally distant
    // targets in the order they were found.
    std::stable_sort(found.begin(), found.end(), [&](const ScriptTarget& a, const ScriptTarget& b) {
        return glm::distance(a.at, from) < glm::distance(b.at, from);
    });
    // Without an eye, or for other kinds, the first entry is returned at once. With an eye, a
    // hidden monster at 5 m loses to a visible one at 12 m, while one at 45 m is rejected before a
    // ray is cast.
    for (const ScriptTarget& target : found)
        if (!eye || kind != AimAtMonster ||
            (glm::distance(target.at, from) <= script_targets_cpp::inSightMetres &&
             script_targets_cpp::MonsterInSight(*eye, target.at)))
            return target;
    // None is in sight: the view turns to the nearest all the same, as a player turns towards the noise.
    if (!found.empty())
        return found.front();
    return std::nullopt;
}

}  // namespace Dravel
