/*
 * Holds the current target and what to do with it, and carries that out once the character is
 * close enough. SetTarget and ClearTarget maintain the selection, the target entity and the action
 * type. UpdateFollowTarget reads these on each call and chooses between attacking, using the
 * queued skill and activating. Each choice measures the distance and then either acts or moves
 * closer, so repeated calls walk the character up to its target. Attacks and skills finish in the
 * request methods, which also alternate the attacking hand.
 */
#include "client/control/default/player_character_controller.h"
#include "game/character/character_data_queries.h"
#include "game/core/physic_functions.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/rotation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

namespace Korvane {

namespace player_character_controller_targets {

// Two points at the same place give a zero vector instead of a division by zero, and callers use
// that to mean no direction.
glm::vec3 NormalizedOrZero(glm::vec3 vector)
{
    const float length = glm::length(vector);
    return length > 0.00001f ? vector / length : glm::vec3(0.0f);
}

/// Where a damageable target stands: its entity's position, or none left (the origin) once it is gone.
glm::vec3 TargetPositionOf(IDamageableEntity& entity)
{
    Engine::Ref<BaseGameEntity> gameEntity = entity.Entity();
    return gameEntity ? gameEntity->GetTransform().Position() : glm::vec3(0.0f);
}

}  // namespace player_character_controller_targets

void PlayerCharacterController::SetTargetActionType(TargetActionType type)
{
    // The previous type changes only on a real switch. Going from Attack to UseSkill and then
    // UseSkill again still remembers Attack, which UseSkillOrMoveToEntity returns to afterwards.
    if (_targetActionType != type)
        _previousTargetActionType = _targetActionType;
    _targetActionType = type;
}

void PlayerCharacterController::SetTarget(const Engine::Ref<ITargetableEntity>& entity,
                                          TargetActionType targetActionType, bool checkControllerMode)
{
    // A target and a ground point exclude each other, so choosing an entity drops any point
    // clicked earlier.
    _targetPosition.reset();
    // In WASD mode only the action type and the selection change. The target entity stays as it
    // was until an attack sets it with the check turned off.
    if (checkControllerMode && controllerMode == PlayerCharacterControllerMode::WASD) {
        SetTargetActionType(targetActionType);
        _destination.reset();
    } else if (pointClickSetTargetImmediately ||
               (entity && (entity == SelectedEntity() || entity->SetAsTargetInOneClick()))) {
        SetTargetActionType(targetActionType);
        _destination.reset();
        SetTargetEntity(entity);
        Engine::Ref<BaseGameEntity> gameEntity = entity.As<BaseGameEntity>();
        Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
        // An empty entity does not reach the character here; its own target is emptied by
        // ClearTarget.
        if (gameEntity && character)
            character->SetTargetEntity(gameEntity);
    }
    // Must stay last: the test above has to see the selection from before this call, or every
    // first click would count as a second one.
    SetSelectedEntity(entity);
}

void PlayerCharacterController::ClearTarget(bool exceptSelectedTarget)
{
    if (!exceptSelectedTarget)
        SetSelectedEntity({});
    SetTargetEntity({});
    if (Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity())
        character->SetTargetEntity({});
    _targetPosition.reset();
    // Both types are written directly, because SetTargetActionType would save the old action as
    // the previous one and a later skill could return to it.
    _previousTargetActionType = TargetActionType::ClickActivate;
    _targetActionType = TargetActionType::ClickActivate;
}

void PlayerCharacterController::DeselectBuilding()
{
    SetTargetEntity({});
    ClearTarget(false);
}

bool PlayerCharacterController::IsDeadOrHidden(const Engine::Ref<IDamageableEntity>& entity)
{
    // A missing entity counts as dead, so callers can pass an empty reference. Without a played
    // character only the hit points are judged.
    if (!entity || entity->CurrentHp() <= 0)
        return true;
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    return character && GameEntityExtensions::IsHideFrom(*entity, *character);
}

int32_t PlayerCharacterController::CharacterLayerMask() const
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // Joins the two layers into one bit mask: 0x100 and 0x200 give 0x300. Without a game instance
    // the mask is 0, which names no layer.
    return instance ? static_cast<int32_t>(instance->playerLayer.Mask() | instance->monsterLayer.Mask()) : 0;
}

Engine::Ref<IDamageableEntity> PlayerCharacterController::TryGetAttackingEntity() const
{
    if (_targetActionType != TargetActionType::Attack)
        return {};
    Engine::Ref<IDamageableEntity> entity = TargetEntity().As<IDamageableEntity>();
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    // Rules out the player's own character and anything that cannot take damage from it. An empty
    // result makes UpdateFollowTarget go on to the skill and activation cases.
    if (!entity || !character || entity->Entity() == character.As<BaseGameEntity>() ||
        !entity->CanReceiveDamageFrom(character->GetInfo()))
        return {};
    return entity;
}

Engine::Ref<IDamageableEntity> PlayerCharacterController::TryGetUsingSkillEntity() const
{
    // Applies no damage check, since a skill may be meant for an ally or for the caster.
    // UpdateFollowTarget checks for dead targets only when the skill is an attack.
    if (_targetActionType != TargetActionType::UseSkill || !QueueUsingSkill().skill)
        return {};
    return TargetEntity().As<IDamageableEntity>();
}

// The body is defined in this source file, so a call from another one links only if the needed
// version is instantiated here.
template <class T>
Engine::Ref<T> PlayerCharacterController::TryGetDoActionEntity(TargetActionType type) const
{
    if (_targetActionType != type)
        return {};
    return TargetEntity().As<T>();
}

Engine::Ref<BaseCharacterEntity> PlayerCharacterController::SelectedAttackTarget() const
{
    Engine::Ref<BaseCharacterEntity> selected = SelectedGameEntity().As<BaseCharacterEntity>();
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    // The same conditions as in TryGetAttackingEntity, but applied to the selection and whatever
    // the current action type is.
    if (!selected || !character || selected.As<BaseGameEntity>() == character.As<BaseGameEntity>() ||
        !selected->CanReceiveDamageFrom(character->GetInfo()))
        return {};
    return selected;
}

Engine::Ref<BaseCharacterEntity> PlayerCharacterController::FindNearestEnemy(float distance) const
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return {};
    return character->FindNearestAliveEntity<BaseCharacterEntity>(distance, false, true, false, CharacterLayerMask(),
                                                                  false, 0.0f);
}

// _isFollowingTarget is left set. With the target reference emptied, later calls of
// UpdateFollowTarget match no case and do nothing.
void PlayerCharacterController::FinishFollowing()
{
    ClearQueueUsingSkill();
    if (Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity())
        character->StopMove();
    ClearTarget(false);
}

void PlayerCharacterController::UpdateFollowTarget()
{
    if (!_isFollowingTarget)
        return;
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    // A reference that is set but no longer resolves differs from one that was never set. For the
    // latter every case below simply fails.
    if (!TargetEntity() && !TargetEntity().IsEmpty()) {
        // The target was destroyed while the character walked to it.
        FinishFollowing();
        return;
    }
    if (Engine::Ref<IDamageableEntity> target = TryGetAttackingEntity()) {
        if (IsDeadOrHidden(target)) {
            FinishFollowing();
            return;
        }
        // The stopping distance is taken off so that a character halting slightly short is still
        // in range. An attack distance of 2 with a stopping distance of 0.3 gives 1.7.
        const float attackDistance = character->GetAttackDistance(_isLeftHandAttacking) - StoppingDistance();
        AttackOrMoveToEntity(target, attackDistance, CharacterLayerMask());
        return;
    }
    if (Engine::Ref<IDamageableEntity> target = TryGetUsingSkillEntity()) {
        // Only attack skills give up on a dead or hidden target; others may still be used on it.
        if (QueueUsingSkill().skill->IsAttack() && IsDeadOrHidden(target)) {
            FinishFollowing();
            return;
        }
        float castDistance = 0.0f;
        float castFov = 0.0f;
        GetCastDistanceAndFov(castDistance, castFov);
        UseSkillOrMoveToEntity(target, castDistance);
        return;
    }
    // Activation and pickup share the ClickActivate type, so the order settles it: an entity
    // offering both is activated, not picked up.
    if (Engine::Ref<IActivatableEntity> target =
            TryGetDoActionEntity<IActivatableEntity>(TargetActionType::ClickActivate)) {
        // The lambda holds its own copy of the reference, so it stays usable after the activation
        // clears the controller's target.
        DoActionOrMoveToEntity(target, target->GetActivatableDistance(), [this, target] { ActivateTarget(target); });
    } else if (Engine::Ref<IHoldActivatableEntity> holdTarget =
                   TryGetDoActionEntity<IHoldActivatableEntity>(TargetActionType::HoldClickActivate)) {
        DoActionOrMoveToEntity(holdTarget, holdTarget->GetActivatableDistance(),
                               [this, holdTarget] { HoldActivateTarget(holdTarget); });
    } else if (Engine::Ref<IPickupActivatableEntity> pickupTarget =
                   TryGetDoActionEntity<IPickupActivatableEntity>(TargetActionType::ClickActivate)) {
        DoActionOrMoveToEntity(pickupTarget, pickupTarget->GetActivatableDistance(),
                               [this, pickupTarget] { PickUpTarget(pickupTarget); });
    }
}

void PlayerCharacterController::ActivateTarget(const Engine::Ref<IActivatableEntity>& target)
{
    if (!target || target->ShouldNotActivateAfterFollowed() || _didActionOnTarget)
        return;
    // Set before CanActivate is asked, so a refused attempt counts as well. The flag stops a
    // character standing in range from activating again on each call, until the next pick resets
    // it.
    _didActionOnTarget = true;
    if (target->CanActivate())
        target->OnActivate();
    // The reference is tested again because the activation may have destroyed the entity.
    if (target && target->ShouldClearTargetAfterActivated())
        ClearTarget(false);
}

void PlayerCharacterController::HoldActivateTarget(const Engine::Ref<IHoldActivatableEntity>& target)
{
    if (!target || _didActionOnTarget)
        return;
    // While the button stays down, the pointer handler resets this flag with each new pick, so a
    // hold can act repeatedly where a click acts once.
    _didActionOnTarget = true;
    if (target->CanHoldActivate())
        target->OnHoldActivate();
    if (target && target->ShouldClearTargetAfterActivated())
        ClearTarget(false);
}

void PlayerCharacterController::PickUpTarget(const Engine::Ref<IPickupActivatableEntity>& target)
{
    if (!target || _didActionOnTarget)
        return;
    // Guards against repeats as ActivateTarget does. The second test of target matters most here,
    // since a picked up item may be gone right after the call.
    _didActionOnTarget = true;
    if (target->CanPickupActivate())
        target->OnPickupActivate();
    if (target && target->ShouldClearTargetAfterActivated())
        ClearTarget(false);
}

void PlayerCharacterController::GetCastDistanceAndFov(float& castDistance, float& castFov)
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // These values apply when no skill is queued or no character is played: conversation distance
    // and a full circle.
    castDistance = instance ? instance->conversationDistance : 0.0f;
    castFov = 360.0f;
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    const UsingSkillData& queue = QueueUsingSkill();
    if (queue.skill && character) {
        castDistance = queue.skill->GetCastDistance(*character, queue.level, _isLeftHandAttacking);
        castFov = queue.skill->GetCastFov(*character, queue.level, _isLeftHandAttacking);
    }
    // Applies to both sources. A cast distance of 5 with a stopping distance of 0.5 gives 4.5, so
    // a character that stops a little early can still cast.
    castDistance -= StoppingDistance();
}

void PlayerCharacterController::DoActionOrMoveToEntity(const Engine::Ref<IBaseActivatableEntity>& entity,
                                                       float distance, const std::function<void()>& action)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!entity || !character)
        return;
    const glm::vec3 source = EntityTransform()->Position();
    const glm::vec3 target = entity->EntityTransform().Position();
    if (OverlappedEntity(entity.As<ITargetableEntity>(), source, target, distance)) {
        // Movement stops before the action runs, and the action may clear the target. That is why
        // both positions are read beforehand.
        character->StopMove();
        action();
        OnDoActionOnEntity();
    } else {
        UpdateTargetEntityPosition(source, target, distance);
    }
}

void PlayerCharacterController::AttackOrMoveToEntity(const Engine::Ref<IDamageableEntity>& entity, float distance,
                                                     int32_t)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!entity || !character)
        return;
    // Works on a copy, so _isLeftHandAttacking changes only when an attack is accepted in
    // RequestAttack.
    bool isLeftHand = _isLeftHandAttacking;
    Engine::Ref<DamageInfo> damageInfo = CharacterDataExtensions::GetAvailableWeaponDamageInfo(*character, isLeftHand);
    Engine::Ref<Engine::Transform> damageTransform =
        damageInfo ? damageInfo->GetDamageTransform(*character, isLeftHand) : Engine::Ref<Engine::Transform>();
    // Range is measured from where the weapon deals its damage, if known, to the target's aim
    // point. The two entity positions are only fallbacks, so reach can differ from the distance on
    // the ground.
    const glm::vec3 source = damageTransform ? damageTransform->Position() : EntityTransform()->Position();
    Engine::Ref<Engine::Transform> aim = entity->OpponentAimTransform();
    const glm::vec3 target = aim ? aim->Position() : player_character_controller_targets::TargetPositionOf(*entity);
    if (OverlappedEntityHitBox(entity->Entity(), source, target, distance)) {
        // The order matters: the character stops and faces the target before the attack is
        // requested, so the attack starts in the right direction.
        character->StopMove();
        TurnCharacterToEntity(entity.As<ITargetableEntity>());
        RequestAttack();
        OnAttackOnEntity();
    } else {
        UpdateTargetEntityPosition(source, target, distance);
    }
}

void PlayerCharacterController::UseSkillOrMoveToEntity(const Engine::Ref<IDamageableEntity>& entity, float distance)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    // A copy is taken because RequestUsePendingSkill clears the queue, while this method still
    // works with the skill it started with.
    const UsingSkillData queue = QueueUsingSkill();
    if (!queue.skill) {
        // With no skill left, the earlier action takes over again. The direct write leaves the
        // previous type unchanged.
        _targetActionType = _previousTargetActionType;
        ClearQueueUsingSkill();
        return;
    }
    if (!entity)
        return;
    Engine::Ref<Engine::Transform> applyTransform = queue.skill->GetApplyTransform(*character, _isLeftHandAttacking);
    const glm::vec3 source = applyTransform ? applyTransform->Position() : EntityTransform()->Position();
    Engine::Ref<Engine::Transform> aim = entity->OpponentAimTransform();
    const glm::vec3 target = aim ? aim->Position() : player_character_controller_targets::TargetPositionOf(*entity);
    // A skill aimed at the player's own character needs no range check and is used where the
    // character stands.
    if (entity->Entity() != character.As<BaseGameEntity>() &&
        !OverlappedEntityHitBox(entity->Entity(), source, target, distance)) {
        UpdateTargetEntityPosition(source, target, distance);
        return;
    }
    // After an attack skill the character goes on attacking the same target; any other skill
    // returns to what was being done before.
    _targetActionType = queue.skill->IsAttack() ? TargetActionType::Attack : _previousTargetActionType;
    character->StopMove();
    TurnCharacterToEntity(entity.As<ITargetableEntity>());
    RequestUsePendingSkill();
    OnUseSkillOnEntity();
}

bool PlayerCharacterController::OverlappedEntity(const Engine::Ref<ITargetableEntity>& entity, glm::vec3 sourcePosition,
                                                 glm::vec3 targetPosition, float distance)
{
    // The plain distance is checked first because it is cheap. The physics query then catches
    // large entities whose centre is out of range but whose edge is not.
    if (glm::distance(sourcePosition, targetPosition) <= distance)
        return true;
    Engine::Ref<BaseGameEntity> gameEntity = entity.As<BaseGameEntity>();
    if (!gameEntity || !_physicFunctions)
        return false;
    return PhysicFunctionsExtensions::IsGameEntityInDistance(*_physicFunctions, gameEntity, sourcePosition, distance,
                                                             false);
}

bool PlayerCharacterController::OverlappedEntityHitBox(const Engine::Ref<BaseGameEntity>& entity,
                                                       glm::vec3 sourcePosition, glm::vec3 targetPosition,
                                                       float distance)
{
    if (glm::distance(sourcePosition, targetPosition) <= distance)
        return true;
    if (!entity || !_physicFunctions)
        return false;
    Engine::Ref<DamageableEntity> damageable = entity.As<DamageableEntity>();
    // Without hit boxes the whole entity is tested. With them, only a hit box within reach counts,
    // not other colliders of the entity.
    if (!damageable || damageable->HitBoxes.empty())
        return PhysicFunctionsExtensions::IsGameEntityInDistance(*_physicFunctions, entity, sourcePosition, distance,
                                                                 false);
    for (const Engine::Ref<DamageableHitBox>& hitBox : damageable->HitBoxes) {
        if (!hitBox)
            continue;
        // The query covers only the hit box's own layer, for example bit 10, or 1024, for layer
        // 10. Triggers are included, so hit boxes set up as triggers are found.
        const int count = _physicFunctions->OverlapObjects(sourcePosition, distance, 1u << hitBox->Owner().Layer(),
                                                           false, TriggerInteraction::Collide);
        for (int i = 0; i < count; ++i) {
            Engine::Ref<Engine::SceneObject> object = _physicFunctions->GetOverlapObject(i);
            // Other objects on the same layer can turn up in the result, so only the very object
            // that owns this hit box is accepted.
            if (object && object.Get() == &hitBox->Owner())
                return true;
        }
    }
    return false;
}

void PlayerCharacterController::UpdateTargetEntityPosition(glm::vec3 sourcePosition, glm::vec3 targetPosition,
                                                           float distance)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    // No new path is given while an action animation plays; a later call tries again once it has
    // ended.
    if (!character || character->IsPlayingActionAnimation())
        return;
    const glm::vec3 direction = player_character_controller_targets::NormalizedOrZero(targetPosition - sourcePosition);
    // The goal lies on the line between both points, a little inside the range. From 0 to a target
    // at 10 with distance 2 and stopping distance 0.5 it is 8.5. If both points coincide, the goal
    // is the target itself.
    const glm::vec3 goal = targetPosition - direction * (distance - StoppingDistance());
    // Two limits hold back needless orders: one when the character is already at the goal, the
    // other when nearly the same goal was sent last time. Without the second, each call would
    // order the same walk again.
    if (glm::distance(goal, MovementTransform()->Position()) > MIN_START_MOVE_DISTANCE &&
        glm::distance(goal, _previousPointClickPosition) > MIN_START_MOVE_DISTANCE) {
        character->PointClickMovement(goal);
        _previousPointClickPosition = goal;
    }
}

void PlayerCharacterController::RequestAttack()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    bool isLeftHand = _isLeftHandAttacking;
    // The hand changes only after an accepted attack, so a refused one is tried again with the
    // same hand.
    if (character->Attack(isLeftHand))
        _isLeftHandAttacking = !isLeftHand;
}

void PlayerCharacterController::RequestUsePendingSkill()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    // A dead or trading character loses the queued skill. One that is merely busy keeps it, so the
    // request can be repeated later.
    if (character->IsDead() || character->IsDealing()) {
        ClearQueueUsingSkill();
        return;
    }
    const UsingSkillData queue = QueueUsingSkill();
    if (!queue.skill || character->IsPlayingActionAnimation() || character->IsAttacking() || character->IsUsingSkill())
        return;
    // The skill is sent with the selected entity's id, not the followed target's; the queued aim
    // position goes along with it.
    const Engine::ObjectId targetObjectId = SelectedGameEntityObjectId();
    const bool accepted =
        queue.itemIndex >= 0
            ? character->UseSkillItem(queue.itemIndex, _isLeftHandAttacking, targetObjectId, queue.aimPosition)
            : character->UseSkill(queue.skill->DataId(), _isLeftHandAttacking, targetObjectId, queue.aimPosition);
    if (accepted)
        _isLeftHandAttacking = !_isLeftHandAttacking;
    // The queue is emptied even if the request was refused, so a refused skill is not tried again
    // on its own.
    ClearQueueUsingSkill();
}

void PlayerCharacterController::TurnCharacterToEntity(const Engine::Ref<ITargetableEntity>& entity)
{
    if (!entity)
        return;
    TurnCharacterToPosition(entity->EntityTransform().Position());
}

void PlayerCharacterController::TurnCharacterToPosition(glm::vec3 position)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    const glm::vec3 direction =
        player_character_controller_targets::NormalizedOrZero(position - EntityTransform()->Position());
    // A character standing exactly at the position keeps its facing, because a zero vector gives
    // no direction to look in.
    if (direction != glm::vec3(0.0f))
        character->SetLookRotation(Engine::Rotation::LookRotation(direction), false);
}

}  // namespace Korvane
