/*
 * Turns reported combat amounts into floating texts at a limited rate. PrepareCombatText filters
 * by distance and queues the amount under its entity; SpawnQueuedCombatTexts, run from the HUD's
 * Update, takes at most one amount per entity and frame once the interval has passed;
 * SpawnCombatText picks the template and places the new text. The queues and the last spawn times
 * are two maps with the same entity keys, and an entity leaves both when its ref goes empty.
 */
#include "client/ui/character/ui_combat_text.h"
#include "client/ui/framework/ui_follow_world_position.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/gameplay_rule_types.h"

#include <glm/glm.hpp>

#include <array>

namespace Korvane {

namespace base_ui_scene_gameplay_combat_text_cpp {

// In seconds of unscaled time, so the pace of the texts does not follow the game's time scale.
constexpr double SPAWN_INTERVAL = 0.1;

using PrefabMember = Engine::Ref<UICombatText> BaseUISceneGameplay::*;

// Indexed by the numeric value of CombatAmountType, so the order here must follow the enum: value
// 0 gives uiCombatTextMiss and value 18 gives uiCombatTextImmune. A new type needs its entry at
// the matching position, and the HUD's COMBAT_AMOUNT_TYPE_COUNT has to grow with it.
constexpr std::array<PrefabMember, 19> PREFABS = {
    &BaseUISceneGameplay::uiCombatTextMiss,
    &BaseUISceneGameplay::uiCombatTextNormalDamage,
    &BaseUISceneGameplay::uiCombatTextCriticalDamage,
    &BaseUISceneGameplay::uiCombatTextBlockedDamage,
    &BaseUISceneGameplay::uiCombatTextHpRecovery,
    &BaseUISceneGameplay::uiCombatTextMpRecovery,
    &BaseUISceneGameplay::uiCombatTextStaminaRecovery,
    &BaseUISceneGameplay::uiCombatTextFoodRecovery,
    &BaseUISceneGameplay::uiCombatTextWaterRecovery,
    &BaseUISceneGameplay::uiCombatTextHpDecrease,
    &BaseUISceneGameplay::uiCombatTextMpDecrease,
    &BaseUISceneGameplay::uiCombatTextStaminaDecrease,
    &BaseUISceneGameplay::uiCombatTextFoodDecrease,
    &BaseUISceneGameplay::uiCombatTextWaterDecrease,
    &BaseUISceneGameplay::uiCombatTextHpLeech,
    &BaseUISceneGameplay::uiCombatTextMpLeech,
    &BaseUISceneGameplay::uiCombatTextStaminaLeech,
    &BaseUISceneGameplay::uiCombatTextFallDamage,
    &BaseUISceneGameplay::uiCombatTextImmune,
};

// An entity may name a separate anchor for its texts; without one they follow the entity's own
// transform.
Engine::Transform& CombatTextTransformOf(DamageableEntity& entity)
{
    if (entity.combatTextTransform)
        return *entity.combatTextTransform;
    return entity.EntityTransform();
}

}  // namespace base_ui_scene_gameplay_combat_text_cpp

Engine::Ref<UICombatText> BaseUISceneGameplay::* BaseUISceneGameplay::PrefabField(CombatAmountType combatAmountType)
{
    // at() throws std::out_of_range for a value past the table, unlike CombatTextPrefab, which
    // answers with an empty ref.
    return base_ui_scene_gameplay_combat_text_cpp::PREFABS.at(static_cast<std::size_t>(combatAmountType));
}

Engine::Ref<UICombatText> BaseUISceneGameplay::CombatTextPrefab(CombatAmountType combatAmountType) const
{
    // A negative value turns into a huge unsigned index, so the single upper-bound check below
    // rejects both ends.
    const auto index = static_cast<std::size_t>(combatAmountType);
    if (index >= base_ui_scene_gameplay_combat_text_cpp::PREFABS.size())
        return {};
    return this->*base_ui_scene_gameplay_combat_text_cpp::PREFABS[index];
}

void BaseUISceneGameplay::PrepareCombatText(const Engine::Ref<DamageableEntity>& damageableEntity,
                                            CombatAmountType combatAmountType, std::int32_t amount)
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Nothing to measure from (no playing character yet, or it is gone): the text is dropped.
    if (!damageableEntity || !playing || !instance)
        return;
    const float distance =
        glm::distance(playing->EntityTransform().Position(), damageableEntity->EntityTransform().Position());
    // The limit itself still counts as near: with a limit of 20, a distance of 20 is queued and
    // 20.5 is dropped.
    if (distance > instance->combatTextDistance)
        return;
    // operator[] creates the queue on an entity's first text. Nothing is shown yet; a burst of
    // hits waits here in the order it was reported.
    _spawningCombatTexts[damageableEntity].emplace_back(combatAmountType, amount);
}

void BaseUISceneGameplay::SpawnQueuedCombatTexts()
{
    const double now = Engine::Time::UnscaledSeconds();
    for (auto it = _spawningCombatTexts.begin(); it != _spawningCombatTexts.end();) {
        const Engine::Ref<DamageableEntity>& entity = it->first;
        if (!entity) {
            // The time goes first because `entity` refers to the key inside the queue map, which
            // the next line destroys.
            _spawningCombatTextTimes.erase(entity);
            it = _spawningCombatTexts.erase(it);
            continue;
        }
        // The ordered map's iterator gives read-only access through `->`; value() is the way to a
        // queue that can be changed.
        std::deque<CombatTextEntry>& queue = it.value();
        if (!queue.empty()) {
            // A first text starts the clock and therefore waits one interval. With frames at 5.00,
            // 5.06, 5.12, 5.18 and 5.24, an entity with two queued texts gets its time at 5.00 and
            // shows them at 5.12 and 5.24. The time stays in the map afterwards, so a text that
            // arrives after a long pause appears at once.
            auto [time, first] = _spawningCombatTextTimes.try_emplace(entity, now);
            if (now - time->second >= base_ui_scene_gameplay_combat_text_cpp::SPAWN_INTERVAL) {
                time.value() = now;
                // Copied, since pop_front destroys the element. The amount is used up even if no
                // template exists for its type.
                const CombatTextEntry entry = queue.front();
                queue.pop_front();
                SpawnCombatText(Engine::Ref<Engine::Transform>(
                                    base_ui_scene_gameplay_combat_text_cpp::CombatTextTransformOf(*entity)),
                                entry.first, entry.second);
            }
        }
        ++it;
    }
}

void BaseUISceneGameplay::SpawnCombatText(const Engine::Ref<Engine::Transform>& followingTransform,
                                          CombatAmountType combatAmountType, std::int32_t amount)
{
    SpawnCombatText(followingTransform, CombatTextPrefab(combatAmountType), amount);
}

void BaseUISceneGameplay::SpawnCombatText(const Engine::Ref<Engine::Transform>& followingTransform,
                                          const Engine::Ref<UICombatText>& prefab, std::int32_t amount)
{
    if (!prefab || !followingTransform)
        return;
    UICombatText* text = nullptr;
    // A missing combatTextTransform also selects world placement. The position is read once here
    // and no follower is added by this branch; the quaternion, written w first, is the identity
    // rotation.
    if (instantiateCombatTextToWorldTransform || !combatTextTransform) {
        text = &Engine::Instantiate(*prefab, followingTransform->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        text = &Engine::Instantiate(*prefab, *combatTextTransform);
        // Sets the scale back to 1 whatever the template or the new parent brought with it.
        text->GetTransform().SetLocalScale(glm::vec3(1.0f));
        Engine::Ref<UIFollowWorldObject> follower;
        // A template may carry its own configured follower; one is added just for those that
        // don't.
        if (!text->Owner().TryGetComponent(follower))
            follower = text->Owner().AddComponent<UIFollowWorldObject>();
        follower->SetTargetObject(followingTransform);
    }
    text->SetAmount(amount);
}

}  // namespace Korvane
