/*
 * Drives a monster's behaviour on the server: wander around the spawn point, spot an enemy, chase,
 * turn, attack, give up, walk home and heal. EntityUpdate runs the life checks and the pause, then
 * UpdateAtLarge picks the activity for the frame. UpdateAttackEnemy comes before searching and
 * wandering, which run when it returns false. The activities communicate through the entity's
 * target and through shared flags and countdowns, so the order of steps within a frame matters.
 * Movement goes through SetDestination for chases and SetWanderDestination for walks, and both
 * obey one common time limit.
 */
#include "title/gameplay/general_z_activity_component.h"

#include "game/world/building_entity.h"
#include "title/gameplay/zombie_sound_manager.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "game/character/character_data_queries.h"
#include "game/data/skills/base_skill.h"
#include "game/data/world/monster_character.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/character_data_cache.h"

#include <algorithm>
#include <cmath>

namespace Dravel {
namespace general_z_alert {

/// A first sighting: whatever the monster's source plays stops, and an alert sounds as a placed one-shot.
void PlayAlertSound(const Engine::Ref<ZombieSoundManager>& sound)
{
    if (!sound)
        return;
    sound->StopSound();
    sound->PlayRandomSound(ZombieSoundData::BehaviourType::Alert, true, true);
}

}  // namespace general_z_alert

namespace general_z_activity_component {

// SetDestination and SetWanderDestination both compare this gap with _lastSetDestinationTime, so
// an accepted order from one also holds back the other.
constexpr float SetDestinationInterval = 0.1f;

// Measures from +z towards +x and maps the result to positive degrees: direction (1, 0, 0) gives
// 90, and (-1, 0, 0) gives -90, which becomes 270.
float YawOf(Engine::Vec3 direction)
{
    float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    if (yaw < 0)
        yaw += 360;
    return yaw;
}

// A null instance counts as 3D.
bool Is2D(const Engine::Ref<Korvane::GameInstance>& instance)
{
    return instance && instance->dimensionType == Korvane::DimensionType::Dimension2D;
}

/// The hand weapon's damage info that the cache manager would give for the monster's record, asked every frame of a
/// chase: the entity keeps the manager's cache of its own record (from its first recache until it is cleaned up), so
/// it is brought up to date and read without the manager's search by record.
Engine::Ref<Korvane::DamageInfo> WeaponDamageInfo(Korvane::BaseMonsterCharacterEntity& entity, bool& isLeftHand)
{
    if (const Engine::Ref<Korvane::CharacterDataCache>& cache = entity.CachedData)
        return Korvane::CharacterDataExtensions::GetAvailableWeaponDamageInfo(cache->GetCaches(entity), isLeftHand);
    return Korvane::CharacterDataExtensions::GetAvailableWeaponDamageInfo(entity, isLeftHand);
}

// The null test must come first because the later tests dereference the target. The monster
// itself, the dead and whatever cannot take damage from this monster are refused. Hiding is not
// tested here; UpdateAttackEnemy adds that check for the current target.
bool IsValidTarget(Korvane::BaseMonsterCharacterEntity& self, const Engine::Ref<Korvane::DamageableEntity>& target)
{
    if (!target || target->GetObjectId() == self.GetObjectId())
        return false;
    if (Korvane::DamageableEntityExtensions::IsDead(target.As<Korvane::IDamageableEntity>()))
        return false;
    return target->CanReceiveDamageFrom(self.GetInfo());
}

}  // namespace general_z_activity_component

// Each listener added here needs its counterpart in EntityOnDestroy, with the same handler. The
// sound manager is fetched before the entity test, so it is set even when there is no entity.
void GeneralZActivityComponent::EntityAwake()
{
    zombieSoundManager = GetComponent<ZombieSoundManager>();
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return;
    entity->onNotifyEnemySpotted.AddListener(*this, &GeneralZActivityComponent::Entity_onNotifyEnemySpotted);
    entity->onNotifyEnemySpottedByAlly.AddListener(*this,
                                                   &GeneralZActivityComponent::Entity_onNotifyEnemySpottedByAlly);
    entity->onReceivedDamage.AddListener(*this, &BaseDravelMonsterActivityComponent::Entity_onReceivedDamage);
}

void GeneralZActivityComponent::EntityOnDestroy()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return;
    entity->onNotifyEnemySpotted.RemoveListener(*this, &GeneralZActivityComponent::Entity_onNotifyEnemySpotted);
    entity->onNotifyEnemySpottedByAlly.RemoveListener(*this,
                                                      &GeneralZActivityComponent::Entity_onNotifyEnemySpottedByAlly);
    entity->onReceivedDamage.RemoveListener(*this, &BaseDravelMonsterActivityComponent::Entity_onReceivedDamage);
}

void GeneralZActivityComponent::PrefetchForUpdate() const noexcept
{
    // The update reads timers and flags all over the component, which a frame through every zombie has left cold.
    const char* const begin = reinterpret_cast<const char*>(this);
    // Starts at 64, so the first 64 bytes of the object are not requested. A prefetch is a hint
    // and changes no state, so leaving one out costs time but not correctness.
    for (std::size_t offset = 64; offset < sizeof(GeneralZActivityComponent); offset += 64)
        __builtin_prefetch(begin + offset);
}

// Returns true when the monster may act this frame. Where this side does not drive the monster, a
// dead one is still stopped but its target is left as it is; on the driving side death also clears
// the target.
bool GeneralZActivityComponent::UpdateLifeChecks(bool clearDeadTarget)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return false;
    if (!entity->IsServer() || !entity->IsUpdateEntityComponents() || !CharacterDatabase()) {
        if (entity->CurrentHp() < 1)
            entity->StopMove();
        return false;
    }
    if (entity->CurrentHp() < 1) {
        entity->StopMove();
        entity->SetTargetEntity({});
        return false;
    }
    if (clearDeadTarget) {
        // The cast yields null for targets that are not characters, such as buildings. Those pass
        // through here and are judged by IsValidTarget when an attack is considered.
        Engine::Ref<Korvane::BaseCharacterEntity> target = entity->GetTargetEntity().As<Korvane::BaseCharacterEntity>();
        if (target && target->CurrentHp() < 1)
            entity->SetTargetEntity({});
    }
    return true;
}

void GeneralZActivityComponent::EntityUpdate()
{
    // Its sound manager is read below, after the life checks: its loads start now.
    zombieSoundManager.Prefetch();
    if (!UpdateLifeChecks(true))
        return;
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    const float deltaTime = Engine::Time::UnscaledDeltaTime();
    // The pause runs on unscaled time and is clamped at 0. With 0.05 left and a frame of 0.1 it
    // becomes 0, but this frame still returns, so behaviour resumes on the next one. No other
    // timer in this component advances in this update while the pause lasts.
    if (_pauseCountdown > 0) {
        _pauseCountdown = std::max(0.0f, _pauseCountdown - deltaTime);
        entity->StopMove();
        return;
    }
    if (const Engine::Ref<ZombieSoundManager> sound = ZombieSound())
        sound->CheckMoving();
    // The walking state serves as the patrol marker: SetWanderDestination sets it and
    // SetDestination clears it. An order given later in this frame therefore affects the turn
    // speed from the next update on.
    entity->SetSmoothTurnSpeed(entity->ExtraMovementState() == Korvane::ExtraMovementState::IsWalking
                                   ? turnSmoothSpeedWhilePatrol
                                   : turnSmoothSpeed);
    UpdateAtLarge(deltaTime, entity->MovementTransform().Position());
}

// Makes the decision for one frame, in falling priority: arrival at home, safe area, giving up a
// long chase, healing, attacking, and last searching and wandering. Each early return keeps the
// lower steps from issuing a competing move or target.
void GeneralZActivityComponent::UpdateAtLarge(float deltaTime, Engine::Vec3 position)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    const float d = glm::distance(position, entity->SpawnPosition());
    if (!_reachedSpawnPoint) {
        // The radius is at least 1, so a monster with a wander distance of 0 can still count as
        // home without standing exactly on the spawn point.
        if (d <= std::max(randomWanderDistance, 1.0f)) {
            _reachedSpawnPoint = true;
            _followEnemyElasped = 0;
            entity->SetTargetEntity({});
            ClearActionState();
            _isInWanderState = true;
            // A wait of more than 1 that is still running is kept. Without this test, each new
            // arrival during wandering would restart the delay and could put healing off again and
            // again.
            if (_recoveringTime <= 1)
                _recoveringTime = delayRecoveringTime;
            OnReachedSpawnPoint();
        }
        // With no enemy near, the frame ends here even if the monster has just arrived, so healing
        // and attacking wait for a later frame. With an enemy near, a monster on its way home can
        // fight again.
        if (!CheckNearbyEnemyCount()) {
            _enemyExisted = false;
            UpdateMoveBackToSpawnPointActivity(deltaTime);
            return;
        }
    }
    if (entity->IsInSafeArea()) {
        UpdateMoveBackToSpawnPointActivity(deltaTime);
        return;
    }
    BeforeGiveUpTest();
    // All three conditions must hold. A followTargetDuration of 0 turns the limit off, and a
    // monster that has chased for long enough but is still near its spawn point carries on. The
    // elapsed time grows in frames where the target is out of reach and returns to 0 once it is in
    // reach.
    if (followTargetDuration > 0 && _followEnemyElasped >= _currentMaxFollowTargetDuration &&
        d >= maxDistanceFromSpawnPoint) {
        // True means that enemies are around, even if the target stayed the same, so the monster
        // fights on instead of turning back. Only when none are near does it head home.
        if (SearchNewEnemyTarget()) {
            if (UpdateAttackEnemy(deltaTime, position))
                return;
            _enemyExisted = false;
            _currentMaxFollowTargetDuration = followTargetDuration;
            UpdateEnemyFindingActivity(deltaTime);
            UpdateWanderDestinationRandomingActivity(deltaTime);
            return;
        }
        _enemyExisted = false;
        _currentMaxFollowTargetDuration = followTargetDuration;
        UpdateMoveBackToSpawnPointActivity(deltaTime);
        return;
    }
    if (_isInWanderState)
        UpdateRecoverTime(deltaTime);
    if (UpdateAttackEnemy(deltaTime, position))
        return;
    // Must be cleared before the search: the search sounds the alert only if the flag is false,
    // and sets it on success. The wander step then sees the flag and leaves the new target alone.
    _enemyExisted = false;
    UpdateEnemyFindingActivity(deltaTime);
    UpdateWanderDestinationRandomingActivity(deltaTime);
}

// Writes the target even when the answer is false, so the caller may receive null or an invalid
// target and must go by the return value.
bool GeneralZActivityComponent::HasValidTarget(Engine::Ref<Korvane::DamageableEntity>& target)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    target = entity->GetTargetEntity().As<Korvane::DamageableEntity>();
    return general_z_activity_component::IsValidTarget(*entity, target);
}

const std::vector<Engine::Ref<Korvane::BaseSkill>>& GeneralZActivityComponent::ExcludedSkills() const
{
    // The return type is a reference, so the empty list must outlive the call; a static one does.
    static const std::vector<Engine::Ref<Korvane::BaseSkill>> none;
    return none;
}

// Returns true when the attack owns this frame and false when the monster is free to search or
// wander. An attack spreads over several frames: choose the action, close in, turn, wait for
// height and animation, then strike. Each unmet step returns true, which holds the target and
// tries again on the next frame.
bool GeneralZActivityComponent::UpdateAttackEnemy(float deltaTime, Engine::Vec3 currentPosition)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::DamageableEntity> target = entity->GetTargetEntity().As<Korvane::DamageableEntity>();
    if (_pauseCountdown > 0 || entity->Characteristic() == Korvane::MonsterCharacteristic::NoHarm || !target) {
        ClearActionState();
        return false;
    }
    if (!general_z_activity_component::IsValidTarget(*entity, target) ||
        Korvane::DamageableEntityExtensions::IsDeadOrHideFrom(target.As<Korvane::IDamageableEntity>(), *entity)) {
        entity->SetTargetEntity({});
        ClearActionState();
        return false;
    }

    // The flag makes the choice once per attack. Without it a new skill would be rolled on each
    // frame of the chase, and the reach would change with it. The frame ends after choosing.
    if (!entity->IsPlayingActionAnimation() && !_alreadySetActionState) {
        Engine::Ref<Korvane::MonsterCharacter> data = CharacterDatabase();
        _queueSkill = nullptr;
        _queueSkillLevel = 0;
        // A skill that already has a usage entry is dropped. A null queued skill is not an error:
        // the rest of the attack then uses the normal weapon attack.
        if (data &&
            data->RandomSkill(entity->CanUseSkill(), entity->HpRate(), _queueSkill, _queueSkillLevel,
                              ExcludedSkills()) &&
            _queueSkill &&
            Korvane::CharacterDataExtensions::IndexOfSkillUsage(*entity, Korvane::SkillUsageType::Skill,
                                                                _queueSkill->DataId()) >= 0) {
            _queueSkill = nullptr;
            _queueSkillLevel = 0;
        }
        _alreadySetActionState = true;
        _isLeftHandAttacking = !_isLeftHandAttacking;
        return true;
    }

    const Engine::Vec3 targetPosition = target->GetTransform().Position();
    float distance = 0;
    Engine::Vec3 measuring{0.0f};
    AttackReach(distance, measuring);
    if (!OverlappedEntity(target, measuring, targetPosition, distance)) {
        // Being out of reach is what counts as chasing, so this is the time that UpdateAtLarge
        // compares with its give-up limit.
        _followEnemyElasped += deltaTime;
        SetDestination(targetPosition, distance);
        return true;
    }
    _followEnemyElasped = 0;
    // Ordering a walk to its own position stops the monster where it stands. The order is subject
    // to the common time limit, so right after a chase order it may be refused and succeed on a
    // later frame.
    SetWanderDestination(entity->MovementTransform().Position());
    Engine::Vec3 direction = targetPosition - currentPosition;
    // When both stand on the same point there is no direction to normalize, and the division by
    // zero would spoil the rotation. The monster holds its attack until they are apart.
    if (glm::length(direction) <= 0.00001f)
        return true;
    direction = glm::normalize(direction);

    if (general_z_activity_component::Is2D(CurrentGameInstance())) {
        // With glm's default right-handed convention quatLookAt points -z along its argument, so
        // the negated direction makes +z face the target. The 3D branch uses +z as forward too.
        entity->SetLookRotation(glm::quatLookAt(-direction, Engine::Vec3(0.0f, 1.0f, 0.0f)), true);
    } else {
        const float wantedYaw = general_z_activity_component::YawOf(direction);
        const Engine::Quat from = entity->GetLookRotation();
        const Engine::Quat to = glm::angleAxis(glm::radians(wantedYaw), Engine::Vec3(0.0f, 1.0f, 0.0f));
        Engine::Quat turned = to;
        // A quaternion and its negative describe the same rotation, hence the absolute value.
        // Nearly equal rotations skip the interpolation and take the wanted one directly.
        const float dot = std::abs(glm::dot(from, to));
        if (dot <= 0.999999f) {
            const float angle = glm::degrees(2.0f * std::acos(std::min(dot, 1.0f)));
            // The step is in degrees. At a turnToEnemySpeed of 90 and a frame of 0.1 it is 9; with
            // 45 degrees left the slerp fraction is 9 / 45 = 0.2. Capping the fraction at 1
            // prevents turning past the target.
            const float step = turnToEnemySpeed * Engine::Time::DeltaTime();
            turned = angle > 0 ? glm::slerp(from, to, std::min(1.0f, step / angle)) : to;
        }
        entity->SetLookRotation(turned, true);
        const float turnedYaw = general_z_activity_component::YawOf(turned * Engine::Vec3(0.0f, 0.0f, 1.0f));
        float yawDifference = std::abs(turnedYaw - wantedYaw);
        // Takes the short way around the circle: yaws 355 and 5 differ by 350, which becomes 10,
        // so the attack may proceed. At 15 degrees or more the monster keeps turning.
        yawDifference = std::min(yawDifference, 360.0f - yawDifference);
        if (yawDifference >= 15)
            return true;
    }

    // Tested after the turn, so a monster that cannot strike because of the height still keeps
    // facing its target.
    if (std::abs(currentPosition.y - targetPosition.y) > attackHeightThreshold)
        return true;
    // The aim is refreshed before the animation test, so it follows the target while an earlier
    // action is still playing, and it is set before the new action starts.
    entity->SetAimPosition(entity->GetAttackAimPosition(_isLeftHandAttacking));
    if (entity->IsPlayingActionAnimation())
        return true;
    PerformAction(target);
    // Must follow PerformAction, which reads the queued skill and the hand. Clearing them lets a
    // later frame choose the next action.
    ClearActionState();
    return true;
}

void GeneralZActivityComponent::UseSkillAt(const Engine::Ref<Korvane::BaseSkill>& skill, std::int32_t level,
                                           Engine::ObjectId targetObjectId,
                                           const Engine::Ref<Korvane::DamageableEntity>& target)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    entity->UseSkill(skill->DataId(), false, targetObjectId,
                     SkillAimAt(*entity, *skill, level, _isLeftHandAttacking, target));
}

// Works from its arguments alone and reads no queued state, so it can serve a skill other than the
// queued one.
Korvane::AimPosition GeneralZActivityComponent::SkillAimAt(Korvane::BaseMonsterCharacterEntity& entity,
                                                           const Korvane::BaseSkill& skill, std::int32_t level,
                                                           bool isLeftHand,
                                                           const Engine::Ref<Korvane::DamageableEntity>& target)
{
    Korvane::AimPosition aim;
    aim.type = Korvane::AimPositionType::Position;
    aim.position =
        skill.GetDefaultAttackAimPosition(entity, level, isLeftHand, target.As<Korvane::IDamageableEntity>());
    return aim;
}

void GeneralZActivityComponent::PerformAction(const Engine::Ref<Korvane::DamageableEntity>& target)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    // The usage entry is checked again because the chase between choosing and striking can take
    // many frames. If the skill has gained an entry meanwhile, the monster makes a normal attack
    // instead.
    if (_queueSkill && Korvane::CharacterDataExtensions::IndexOfSkillUsage(*entity, Korvane::SkillUsageType::Skill,
                                                                           _queueSkill->DataId()) < 0) {
        UseSkillAt(_queueSkill, _queueSkillLevel, 0, target);
        return;
    }
    // The attack action applies a monster's hits only while this is set.
    IsAttacking = true;
    bool rightHand = false;
    entity->Attack(rightHand);
}

float GeneralZActivityComponent::GetAttackDistance()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    // Only attack skills bring their own cast distance. With any other queued skill the monster
    // closes in to weapon distance.
    if (_queueSkill && _queueSkill->IsAttack())
        return _queueSkill->GetCastDistance(*entity, _queueSkillLevel, _isLeftHandAttacking);
    return entity->GetAttackDistance(_isLeftHandAttacking);
}

// Sets both outputs on every path, and they must be used together: the distance is measured from
// the returned position, not from the monster's feet.
void GeneralZActivityComponent::AttackReach(float& distance, Engine::Vec3& measuring)
{
    if (_queueSkill) {
        distance = GetAttackDistance();
        measuring = GetDamagePosition();
        return;
    }
    // A normal attack reads its reach and where it lands from the same weapon damage info: it is looked up once.
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    // The lookup takes the hand by reference, so it gets a copy. The value it leaves there selects
    // the damage transform, while the member keeps the hand chosen for this attack.
    bool isLeftHand = _isLeftHandAttacking;
    const Engine::Ref<Korvane::DamageInfo> damageInfo =
        general_z_activity_component::WeaponDamageInfo(*entity, isLeftHand);
    // Without damage info the reach is 0, measured from the monster's own position.
    distance = damageInfo ? damageInfo->GetDistance() : 0;
    const Engine::Ref<Engine::Transform> transform =
        damageInfo ? damageInfo->GetDamageTransform(*entity, isLeftHand) : Engine::Ref<Engine::Transform>();
    measuring = transform ? transform->Position() : entity->MovementTransform().Position();
}

Engine::Vec3 GeneralZActivityComponent::GetDamagePosition()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (const Engine::Ref<Engine::Transform> transform = GetDamageTransform())
        return transform->Position();
    return entity->MovementTransform().Position();
}

// May return null, for instance when the weapon has no damage info. GetDamagePosition then falls
// back to the monster's own position.
Engine::Ref<Engine::Transform> GeneralZActivityComponent::GetDamageTransform()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (_queueSkill)
        return _queueSkill->GetApplyTransform(*entity, _isLeftHandAttacking);
    bool isLeftHand = _isLeftHandAttacking;
    const Engine::Ref<Korvane::DamageInfo> damageInfo =
        general_z_activity_component::WeaponDamageInfo(*entity, isLeftHand);
    if (!damageInfo)
        return {};
    return damageInfo->GetDamageTransform(*entity, isLeftHand);
}

bool GeneralZActivityComponent::OverlappedEntity(const Engine::Ref<Korvane::DamageableEntity>& entity,
                                                 Engine::Vec3 measuringPosition, Engine::Vec3 targetPosition,
                                                 float distance)
{
    // The distance to the target's origin is the cheap test and settles most close cases. The
    // physics query covers bodies that extend beyond their origin: with a reach of 2 and an origin
    // 3 away, a collider extending 1.5 towards the monster is still hit.
    if (glm::distance(measuringPosition, targetPosition) <= distance)
        return true;
    // The sphere stands where the blow lands (the damage position), not at the monster's feet.
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> self = Entity();
    return self && entity && self->FindPhysicFunctions &&
           Korvane::PhysicFunctionsExtensions::IsGameEntityInDistance(*self->FindPhysicFunctions, entity,
                                                                      measuringPosition, distance, false);
}

// Runs a search when the countdown has ended, or at once while candidates from an earlier search
// remain. In other frames, and after a failed search, the monster carries on with its walk around
// the spawn point.
void GeneralZActivityComponent::UpdateEnemyFindingActivity(float deltaTime)
{
    _findEnemyCountDown -= deltaTime;
    if (_findEnemyCountDown > 0 && _enemies.empty()) {
        // The search comes in one of the next frames or two.
        if (_findEnemyCountDown <= 2 * deltaTime)
            ExpectNearbyEnemySearch();
        UpdateMoveBackToSpawnPointActivity(deltaTime);
        return;
    }
    // Drawn anew for each search, whether or not it succeeds, so the gap varies between the two
    // limits.
    _findEnemyCountDown = Engine::Random::Range(findEnemyDelayMin, findEnemyDelayMax);
    if (FindEnemy()) {
        if (!_enemyExisted)
            general_z_alert::PlayAlertSound(ZombieSound());
        _enemyExisted = true;
        _isInWanderState = false;
        return;
    }
    UpdateMoveBackToSpawnPointActivity(deltaTime);
}

// Returns true only when it has set a new target. A harmless monster never looks, one that is not
// aggressive looks only if summoned, and a monster with a valid target keeps it.
bool GeneralZActivityComponent::FindEnemy()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::MonsterCharacter> data = CharacterDatabase();
    const Korvane::MonsterCharacteristic characteristic = entity->Characteristic();
    if (!data || characteristic == Korvane::MonsterCharacteristic::NoHarm)
        return false;
    if (characteristic != Korvane::MonsterCharacteristic::Aggressive && !entity->IsSummoned())
        return false;
    Engine::Ref<Korvane::DamageableEntity> current;
    if (HasValidTarget(current))
        return false;

    const bool summoned = entity->IsSummonedAndSummonerExisted();
    Engine::Ref<Korvane::DamageableEntity> enemy;
    // Leftover candidates are tried first. A new query of the surroundings is made only when none
    // of them is valid any more.
    if (!FindOneEnemyFromList(summoned, enemy)) {
        _enemies.clear();
        // This flag also guarantees the summoner that is dereferenced below. A summoned monster
        // searches around its summoner instead of around itself.
        if (summoned) {
            Engine::Ref<Korvane::GameInstance> instance = CurrentGameInstance();
            std::uint32_t mask = 0;
            if (instance) {
                mask = instance->playerLayer.Mask() | instance->monsterLayer.Mask();
                if (isAttackBuilding)
                    mask |= instance->buildingLayer.Mask();
            }
            const bool look = characteristic == Korvane::MonsterCharacteristic::Aggressive || aggressiveWhileSummoned;
            _enemies = entity->FindEntities<Korvane::DamageableEntity>(entity->Summoner()->GetTransform().Position(),
                                                                       data->summonedVisualRange, true, false, look,
                                                                       look, static_cast<int32_t>(mask), false, 0);
        } else {
            _enemies = GetNearbyEnemy();
        }
        if (!FindOneEnemyFromList(summoned, enemy))
            return false;
    }
    entity->SetAttackTarget(enemy);
    return true;
}

// Takes candidates from the back and uses them up, including the ones it rejects, so a later call
// continues where this one stopped. The output is set to null first and stays null if nothing
// fits.
bool GeneralZActivityComponent::FindOneEnemyFromList(bool isSummonedAndSummonerExisted,
                                                     Engine::Ref<Korvane::DamageableEntity>& enemy)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::BaseCharacterEntity> summoner = entity->Summoner();
    enemy = nullptr;
    while (!_enemies.empty()) {
        Engine::Ref<Korvane::DamageableEntity> candidate = _enemies.back();
        _enemies.pop_back();
        if (!general_z_activity_component::IsValidTarget(*entity, candidate))
            continue;
        Engine::Ref<Korvane::BuildingEntity> building = candidate.As<Korvane::BuildingEntity>();
        // A summoned monster spares buildings made by its own summoner.
        if (building && isSummonedAndSummonerExisted && isAttackBuilding && summoner &&
            building->IsCreator(summoner->Id()))
            continue;
        enemy = candidate;
        // With both building flags set, a valid non-building is only a fallback and the search
        // goes on. For the list wall, zombie, player it notes the player, then the zombie, and
        // stops at the wall. Without the wall it would return the zombie, the last valid one seen,
        // and leave the list empty.
        if (!(isAttackBuilding && isAttackBuildingFirst) || building)
            break;
    }
    return static_cast<bool>(enemy);
}

// Returns true when enemies are near, not when the target has changed. The caller uses this to
// decide between fighting on and going home.
bool GeneralZActivityComponent::SearchNewEnemyTarget()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    _enemies = GetNearbyEnemy();
    if (_enemies.empty())
        return false;
    if (!_enemyExisted)
        general_z_alert::PlayAlertSound(ZombieSound());
    _enemyExisted = true;
    _isInWanderState = false;
    if (Engine::Ref<Korvane::BaseGameEntity> target = entity->GetTargetEntity()) {
        const Engine::ObjectId targetId = target->GetObjectId();
        const bool dropDead = DropsDeadCandidatesWhenSwitching();
        // Removes the current target from the list, so that a switch really goes to someone else.
        std::erase_if(_enemies, [targetId, dropDead](const Engine::Ref<Korvane::DamageableEntity>& candidate) {
            return !candidate || candidate->GetObjectId() == targetId ||
                   (dropDead &&
                    Korvane::DamageableEntityExtensions::IsDead(candidate.As<Korvane::IDamageableEntity>()));
        });
    }
    Engine::Ref<Korvane::DamageableEntity> enemy;
    // The order matters: FindOneEnemyFromList uses up candidates, so it must run only after the
    // delay has passed. With a switchTargetDelay of 3 and a switch at 10, a call at 12 keeps the
    // current target and one at 13.5 may change it.
    if (!_enemies.empty() && Now() - _lastSwitchTargetTime > switchTargetDelay && FindOneEnemyFromList(false, enemy)) {
        _lastSwitchTargetTime = Now();
        entity->SetAttackTarget(enemy);
        return true;
    }
    entity->SetAttackTarget(entity->GetTargetEntity().As<Korvane::DamageableEntity>());
    return true;
}

bool GeneralZActivityComponent::CheckNearbyEnemyCount()
{
    return HasNearbyEnemy();
}

void GeneralZActivityComponent::UpdateMoveBackToSpawnPointActivity(float deltaTime)
{
    _randomedWanderCountDown -= deltaTime;
    if (_randomedWanderCountDown > 0)
        return;
    _randomedWanderCountDown = _randomedWanderDelay;
    // Clearing the flag on each accepted leg makes UpdateAtLarge run its arrival step again, which
    // resets the chase time, the target and the wander state once the monster is within the home
    // radius.
    if (RandomWanderDestination())
        _reachedSpawnPoint = false;
}

// Unlike the walk back, this leaves _reachedSpawnPoint as it is. Both run down the same
// _randomedWanderCountDown, so a leg started by one delays the next leg of the other.
void GeneralZActivityComponent::UpdateWanderDestinationRandomingActivity(float deltaTime)
{
    if (_enemyExisted || onIdleWontMove)
        return;
    // Comes before the countdown, so a groan is requested on each idle frame and not just when a
    // new leg starts.
    if (GroansWhileIdle())
        if (const Engine::Ref<ZombieSoundManager> sound = ZombieSound())
            sound->PlayRandomSound(ZombieSoundData::BehaviourType::IdleGroan, true, false);
    _randomedWanderCountDown -= deltaTime;
    if (_randomedWanderCountDown > 0)
        return;
    _randomedWanderCountDown = _randomedWanderDelay;
    RandomWanderDestination();
}

// Picks a point around the spawn position, not around the current one, so repeated legs cannot
// drift away. With a wander distance of 10 and a circle point of (0.5, -0.2), the offset is 5 on x
// and -2 on z, or on y in 2D.
Engine::Vec3 GeneralZActivityComponent::WanderDestination()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    const Engine::Vec2 offset = Engine::Random::InsideUnitCircle() * randomWanderDistance;
    Engine::Vec3 destination = entity->SpawnPosition();
    if (general_z_activity_component::Is2D(CurrentGameInstance())) {
        destination.x += offset.x;
        destination.y += offset.y;
    } else {
        destination.x += offset.x;
        destination.z += offset.y;
    }
    return destination;
}

bool GeneralZActivityComponent::RandomWanderDestination()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!entity->CanMove() || entity->IsPlayingActionAnimation())
        return false;
    // The callers have already loaded their countdown from the old value, so the delay drawn here
    // applies to the leg after this one.
    _randomedWanderDelay = Engine::Random::Range(randomWanderDelayMin, randomWanderDelayMax);
    // The target is dropped only if the walk was accepted. A call refused by the time limit leaves
    // the current target in place.
    if (!SetWanderDestination(WanderDestination()))
        return false;
    entity->SetTargetEntity({});
    return true;
}

void GeneralZActivityComponent::FollowSummoner()
{
    if (onIdleWontMove)
        return;
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::BaseCharacterEntity> summoner = entity->Summoner();
    Engine::Ref<Korvane::BaseGameplayRule> rule = CurrentGameplayRule();
    entity->SetTargetEntity({});
    if (summoner && rule)
        SetDestination(rule->GetSummonPosition(*summoner), 0);
    else
        SetDestination(GeneralZActivityComponent::WanderDestination(), 0);
}

// Returns false only when the common time limit refuses the order. A negative last time skips that
// limit.
bool GeneralZActivityComponent::SetWanderDestination(Engine::Vec3 destination)
{
    const float now = Now();
    if (_lastSetDestinationTime >= 0 &&
        now - _lastSetDestinationTime < general_z_activity_component::SetDestinationInterval)
        return false;
    _lastSetDestinationTime = now;
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    entity->SetExtraMovementState(Korvane::ExtraMovementState::IsWalking);
    // onIdleWontMove keeps a monster still only when it is home and idle; it may still walk back
    // or stop during a fight. The result is true even if the move is withheld.
    const bool atHome = _reachedSpawnPoint && _isInWanderState;
    if (!(onIdleWontMove && atHome))
        entity->PointClickMovement(destination);
    return true;
}

// Orders a chase move that ends short of the destination. An order within the time limit is
// dropped silently, which is harmless in a chase because the caller repeats it on later frames.
void GeneralZActivityComponent::SetDestination(Engine::Vec3 destination, float distance)
{
    const float now = Now();
    if (_lastSetDestinationTime >= 0 &&
        now - _lastSetDestinationTime < general_z_activity_component::SetDestinationInterval)
        return;
    _lastSetDestinationTime = now;
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    entity->SetExtraMovementState(Korvane::ExtraMovementState::None);
    Engine::Vec3 direction = destination - entity->MovementTransform().Position();
    direction = glm::length(direction) <= 0.00001f ? Engine::Vec3(0.0f) : glm::normalize(direction);
    // For a target 10 away, a distance of 2 and a stopping distance of 0.5, the point lies 1.5
    // before the target, 8.5 from the monster. When the two positions coincide the direction is
    // zero and the destination is used unchanged.
    entity->PointClickMovement(destination - direction * (distance - entity->StoppingDistance()));
}

void GeneralZActivityComponent::UpdateRecoverTime(float deltaTime)
{
    if (!_isInWanderState)
        return;
    // At full health the timer stays at or below 0, so the first check after a loss of health can
    // heal without a new wait.
    if (_recoveringTime > 0) {
        _recoveringTime -= deltaTime;
        if (_recoveringTime > 0)
            return;
    }
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    const std::int32_t maxHp = entity->MaxHp();
    if (entity->CurrentHp() >= maxHp)
        return;
    if (isInstantRecoverAllHP) {
        entity->SetCurrentHp(maxHp);
        _recoveringTime = delayRecoveringTime;
        return;
    }
    _recoveringTime = delayTimePerRecover;
    std::int64_t hp = entity->CurrentHp();
    // The rate is a fraction of the maximum, not a number out of 100. With 40 of 100 HP, a rate of
    // 0.25 and a fixed 2.5, the result is 40 + 25 + 3 = 68. Rounding up makes a small positive
    // rate give at least 1, and 64-bit sums cannot overflow before the cap at maxHp.
    if (recoverHPPercentPerTime > 0)
        hp += static_cast<std::int64_t>(std::ceil(recoverHPPercentPerTime * static_cast<float>(maxHp)));
    if (recoverFixedHPPerTime > 0)
        hp += static_cast<std::int64_t>(std::ceil(recoverFixedHPPerTime));
    entity->SetCurrentHp(static_cast<std::int32_t>(std::min<std::int64_t>(hp, maxHp)));
}

// Returns to the state where UpdateAttackEnemy chooses anew. It is also called when the target is
// lost, so a skill queued for one enemy is not carried over to the next.
void GeneralZActivityComponent::ClearActionState()
{
    _queueSkill = nullptr;
    _queueSkillLevel = 0;
    _alreadySetActionState = false;
    _isLeftHandAttacking = false;
}

// Only an Assist monster passes the sighting on, to living characters within its visual range. It
// names itself as the ally, which the receiver needs for its summoner check.
void GeneralZActivityComponent::Entity_onNotifyEnemySpotted(Engine::Ref<Korvane::BaseCharacterEntity> enemy)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::MonsterCharacter> data = CharacterDatabase();
    Engine::Ref<Korvane::GameInstance> instance = CurrentGameInstance();
    if (!entity || !data || !instance || entity->Characteristic() != Korvane::MonsterCharacteristic::Assist)
        return;
    const int32_t mask = static_cast<int32_t>(instance->playerLayer.Mask() | instance->playingLayer.Mask() |
                                              instance->monsterLayer.Mask());
    const Engine::Ref<Korvane::BaseCharacterEntity> self = entity.As<Korvane::BaseCharacterEntity>();
    for (const Engine::Ref<Korvane::BaseCharacterEntity>& ally :
         entity->FindAliveEntities<Korvane::BaseCharacterEntity>(data->visualRange, true, false, false, mask, false, 0))
        if (ally)
            ally->NotifyEnemySpottedByAlly(self, enemy);
}

void GeneralZActivityComponent::Entity_onNotifyEnemySpottedByAlly(Engine::Ref<Korvane::BaseCharacterEntity> ally,
                                                                  Engine::Ref<Korvane::BaseCharacterEntity> enemy)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return;
    Engine::Ref<Korvane::BaseCharacterEntity> summoner = entity->Summoner();
    // Accepts the call from its own summoner, or from anyone if it is an Assist monster. The
    // reported enemy then replaces the current target without a check of distance or validity;
    // UpdateAttackEnemy drops an unfit one on a later frame.
    if ((summoner && ally && summoner->GetObjectId() == ally->GetObjectId()) ||
        entity->Characteristic() == Korvane::MonsterCharacteristic::Assist)
        entity->SetAttackTarget(enemy.As<Korvane::DamageableEntity>());
}

DESCRIBE(GeneralZActivityComponent, BaseDravelMonsterActivityComponent,
         FIELDS(turnSmoothSpeed, turnSmoothSpeedWhilePatrol, randomWanderDelayMin, randomWanderDelayMax,
                randomWanderDistance, maxDistanceFromSpawnPoint, findEnemyDelayMin, findEnemyDelayMax, turnToEnemySpeed,
                isAttackBuilding, isAttackBuildingFirst, aggressiveWhileSummoned, switchTargetDelay, onIdleWontMove,
                attackHeightThreshold, delayRecoveringTime, isInstantRecoverAllHP, recoverHPPercentPerTime,
                recoverFixedHPPerTime, delayTimePerRecover));

}  // namespace Dravel
