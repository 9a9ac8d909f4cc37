/*
 * Keeps one marker object on whatever the playing character is targeting. Start makes the marker,
 * and LateUpdate does the rest: it notices a change of target, caches that target's colliders,
 * then either hides the marker or places it. The collider lists are rebuilt only on a change of
 * target, while the bounds of the cached colliders are read again each time a top height is
 * needed.
 */
#include "client/control/character_target_indicator.h"

#include "engine/base/bounds.h"
#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/gameplay_utils.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>

DESCRIBE(Korvane::CharacterTargetIndicator, Engine::Component,
         FIELDS(indicatorPrefab, followTargetMode, offsets, followTargetRotation));

namespace Korvane {

namespace character_target_indicator {

// Drops colliders that are inactive at the moment of the call. One that is enabled later is missed
// until the target changes and the list is rebuilt.
template <class T>
std::vector<Engine::Ref<T>> ActiveColliders(const BaseGameEntity& entity)
{
    std::vector<Engine::Ref<T>> colliders = entity.GetComponentsInChildren<T>();
    std::erase_if(colliders, [](const Engine::Ref<T>& collider) { return !collider->IsActiveAndEnabled(); });
    return colliders;
}

// Starts from the given height and can only raise it, so an empty list returns it unchanged. With
// height 1 and a collider whose center.y is 2 and extents.y is 0.5, the result is 2.5.
template <class T>
float TopOf(const std::vector<Engine::Ref<T>>& colliders, float height)
{
    for (const Engine::Ref<T>& collider : colliders) {
        // The list is kept over many frames, so each entry is tested again before its bounds are
        // read.
        if (!collider)
            continue;
        const Engine::Bounds bounds = collider->GetBounds();
        height = std::max(height, bounds.center.y + bounds.extents.y);
    }
    return height;
}

}  // namespace character_target_indicator

namespace {
namespace TargetIndicator = character_target_indicator;
}  // namespace

void CharacterTargetIndicator::Start()
{
    if (indicatorPrefab)
        _indicatorObject = Engine::Ref<Engine::SceneObject>(Engine::Instantiate(*indicatorPrefab));
}

void CharacterTargetIndicator::SetIndicatorActive(bool active)
{
    // LateUpdate asks for a state every frame, so a call that would change nothing is skipped.
    if (_indicatorObject && _indicatorObject->ActiveSelf() != active)
        _indicatorObject->SetActive(active);
}

void CharacterTargetIndicator::LateUpdate()
{
    // Without a playing character there is no target.
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<BaseGameEntity> target = playing ? playing->GetTargetEntity() : Engine::Ref<BaseGameEntity>();
    if (target != _currentTarget) {
        _currentTarget = target;
        _colliders2D.clear();
        _colliders.clear();
        if (target) {
            _colliders2D = TargetIndicator::ActiveColliders<Engine::Collider2D>(*target);
            _colliders = TargetIndicator::ActiveColliders<Engine::Collider>(*target);
        }
    }
    if (!_currentTarget) {
        SetIndicatorActive(false);
        return;
    }
    // Tested every frame because a target can die while it stays selected. A target that is not
    // damageable goes on to be marked.
    if (const Engine::Ref<IDamageableEntity> damageable = _currentTarget.As<IDamageableEntity>();
        damageable && DamageableEntityExtensions::IsDead(damageable)) {
        SetIndicatorActive(false);
        return;
    }
    if (!_indicatorObject)
        return;
    const Engine::Transform& targetTransform = _currentTarget->GetTransform();
    glm::vec3 position = targetTransform.Position();
    if (followTargetMode == FollowTargetMode::FollowTopBound) {
        const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
        const bool is2D = instance && instance->DimensionType() == DimensionType::Dimension2D;
        // Replaces y alone, so x and z stay at the target's position. Without a game instance the
        // 3D colliders are used.
        position.y =
            is2D ? TargetIndicator::TopOf(_colliders2D, position.y) : TargetIndicator::TopOf(_colliders, position.y);
    }
    Engine::Transform& indicatorTransform = _indicatorObject->GetTransform();
    indicatorTransform.SetPosition(position + offsets);
    if (followTargetRotation)
        indicatorTransform.SetRotation(targetTransform.Rotation());
    // Comes after the move, so a hidden marker reappears at its new place.
    SetIndicatorActive(true);
}

void CharacterTargetIndicator::OnDestroy()
{
    _indicatorObject = {};
    _currentTarget = {};
    _colliders2D.clear();
    _colliders.clear();
}

}  // namespace Korvane
