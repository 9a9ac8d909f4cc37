/*
 * Steers a monster on the server: it fights, wanders, walks home or keeps near its summoner.
 * EntityUpdate picks the behaviour for the frame, and UpdateAttackEnemy returns true to claim the
 * frame before searching and wandering get a turn. Targets come from the scan in FindEnemy and
 * from the listeners that EntityAwake registers. _reachedSpawnPoint is false during the walk home.
 * Movement orders share one minimum interval through _lastSetDestinationTime, so an order can be
 * refused. Skill and hand are chosen in one frame and kept for later frames until
 * ClearActionState.
 */
#include "game/entities/monster/monster_activity_component.h"
#include "game/world/building_entity.h"

#include "game/character/character_data_queries.h"
#include "game/data/skills/base_skill.h"
#include "game/data/world/monster_character.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace monster_activity_component {

// Shortest time in seconds between two movement orders. Chasing and wandering share it.
constexpr float SetDestinationInterval = 0.1f;
/// How far short of a destination a walk may end: the homeward point can lie on the edge of the wander circle, and a
/// monster that stopped a hair outside it would otherwise never count as home.
constexpr float ArrivalSlack = 0.25f;

// Unscaled time, so the intervals measured with it do not stretch or shrink with the game's time
// scale.
float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

// Yaw in degrees from 0 up to 360, with 0 along +z and 90 along +x. atan2 gives values between
// -180 and 180, so a direction along -x comes out as -90 and is returned as 270.
float YawOf(Engine::Vec3 direction)
{
    float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    if (yaw < 0)
        yaw += 360;
    return yaw;
}

// Turns the forward axis, +z, by the rotation and measures where it ends up. This is the reverse
// of YawRotation: a rotation built from 90 degrees gives 90 back.
float YawOf(Engine::Quat rotation)
{
    return YawOf(rotation * Engine::Vec3(0.0f, 0.0f, 1.0f));
}

Engine::Quat YawRotation(float yawDegrees)
{
    return glm::angleAxis(glm::radians(yawDegrees), Engine::Vec3(0.0f, 1.0f, 0.0f));
}

bool Is2D()
{
    Engine::Ref<GameInstance> instance = GameEntityComponentAccess::CurrentGameInstance();
    return instance && instance->dimensionType == DimensionType::Dimension2D;
}

}  // namespace monster_activity_component

// Null when there is no monster or it has no data. EntityUpdate does nothing in that case.
Engine::Ref<MonsterCharacter> BaseMonsterActivityComponent::CharacterDatabase()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    return entity ? entity->characterDatabase : Engine::Ref<MonsterCharacter>();
}

// Sets the pause and does not add to it, so quick hits in a row restart the stun and do not pile
// it up. EntityUpdate counts it down.
void MonsterActivityComponent::ApplyStun()
{
    _pauseCountdown = miniStunDuration;
}

void MonsterActivityComponent::EntityAwake()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return;
    // Each listener added here is removed in EntityOnDestroy. A new one needs its line in both
    // places.
    entity->onNotifyEnemySpotted.AddListener(*this, &MonsterActivityComponent::OnNotifyEnemySpotted);
    entity->onNotifyEnemySpottedByAlly.AddListener(*this, &MonsterActivityComponent::OnNotifyEnemySpottedByAlly);
    entity->onReceivedDamage.AddListener(*this, &MonsterActivityComponent::OnReceivedDamage);
}

void MonsterActivityComponent::EntityOnDestroy()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return;
    entity->onNotifyEnemySpotted.RemoveListener(*this, &MonsterActivityComponent::OnNotifyEnemySpotted);
    entity->onNotifyEnemySpottedByAlly.RemoveListener(*this, &MonsterActivityComponent::OnNotifyEnemySpottedByAlly);
    entity->onReceivedDamage.RemoveListener(*this, &MonsterActivityComponent::OnReceivedDamage);
}

// The checks run from strongest to weakest: server and data, death, stun, then the summoned, the
// settled and the homeward monster. Each of the early ones ends the frame, so their order decides
// which behaviour wins.
void MonsterActivityComponent::EntityUpdate()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    if (!entity || !entity->IsServer() || !entity->IsUpdateEntityComponents() || !CharacterDatabase())
        return;
    // Repeated on each frame the monster stays dead, so a target set in the meantime does not
    // last.
    if (entity->CurrentHp() < 1) {
        entity->StopMove();
        entity->SetTargetEntity({});
        return;
    }
    const float deltaTime = Engine::Time::UnscaledDeltaTime();
    // The whole frame is given up, including the one in which the countdown reaches 0. The monster
    // acts again on the frame after that.
    if (_pauseCountdown > 0) {
        _pauseCountdown = std::max(_pauseCountdown - deltaTime, 0.0f);
        entity->StopMove();
        // StopMove has also ended a walk home. The flag makes the block below order that walk
        // again once the stun is over.
        if (!_reachedSpawnPoint)
            _wasStunnedWhileWalkingBack = true;
        return;
    }
    if (_wasStunnedWhileWalkingBack) {
        // The stun stopped the walk home; without this the monster would stand there for good. A destination refused
        // for coming too soon after the last one is tried again on the next frame.
        if (_reachedSpawnPoint || entity->Summoner() || SetWanderDestination(_homewardDestination))
            _wasStunnedWhileWalkingBack = false;
    }

    entity->SetSmoothTurnSpeed(turnSmoothSpeed);
    const Engine::Vec3 current = entity->MovementTransform().Position();

    if (Engine::Ref<BaseCharacterEntity> summoner = entity->Summoner()) {
        // The fight comes before following: a monster with a usable target stays on it however far
        // the summoner walks. The limits around the spawn point do not apply to a summoned
        // monster.
        if (UpdateAttackEnemy(deltaTime, current))
            return;
        UpdateEnemyFindingActivity(deltaTime);
        Engine::Ref<GameInstance> instance = CurrentGameInstance();
        const float followDistance = instance ? instance->minFollowSummonerDistance : 5.0f;
        if (glm::distance(current, summoner->MovementTransform().Position()) > followDistance)
            FollowSummoner();
        else
            UpdateWanderDestinationRandomingActivity(deltaTime);
        return;
    }

    const float distance = glm::distance(entity->SpawnPosition(), current);
    if (_reachedSpawnPoint) {
        // A setting of 0 or less switches the distance limit off, and the same holds for the time
        // limit on the next line.
        const bool strayed = maxDistanceFromSpawnPoint > 0 && distance >= maxDistanceFromSpawnPoint;
        const bool chasedTooLong = followTargetDuration > 0 && _followEnemyElasped >= followTargetDuration;
        // Tested before the attack, so a monster that must go home breaks off even from a target
        // in reach.
        if (entity->IsInSafeArea() || strayed || chasedTooLong) {
            UpdateMoveBackToSpawnPointActivity(deltaTime);
            return;
        }
        if (UpdateAttackEnemy(deltaTime, current))
            return;
        // Getting here means that there is no usable target. Without the reset, one enemy found
        // earlier would keep the monster from wandering ever after.
        _enemyExisted = false;
        UpdateEnemyFindingActivity(deltaTime);
        UpdateWanderDestinationRandomingActivity(deltaTime);
        return;
    }
    // Home is the wander circle, at least 1 wide, plus what a walk may stop short. With a
    // randomWanderDistance of 2 and a StoppingDistance of 0.1 the radius is 2 + 0.25 = 2.25.
    const float homeRadius = std::max(randomWanderDistance, 1.0f) +
                             std::max(entity->StoppingDistance(), monster_activity_component::ArrivalSlack);
    // On the way home the monster neither attacks nor searches. Arrival drops a target that a hit
    // may have set meanwhile and clears the chase time, so the next chase gets its full duration.
    if (distance <= homeRadius) {
        _reachedSpawnPoint = true;
        _followEnemyElasped = 0;
        entity->SetTargetEntity({});
        ClearActionState();
    }
}

// Accepts null and returns false for it, so callers can pass the result of a failed cast. The
// monster itself, the dead and whatever it may not damage are refused too.
bool MonsterActivityComponent::IsValidTarget(const Engine::Ref<DamageableEntity>& target)
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    if (!entity || !target || target->GetObjectId() == entity->GetObjectId())
        return false;
    if (DamageableEntityExtensions::IsDead(target.As<IDamageableEntity>()))
        return false;
    return target->CanReceiveDamageFrom(entity->GetInfo());
}

// Returns true while the fight claims the frame and false when there is no usable target. One
// attack spreads over several frames: choose skill and hand, walk into reach, turn to the target,
// then strike. Each unfinished step returns true and is taken up again on the next frame.
bool MonsterActivityComponent::UpdateAttackEnemy(float deltaTime, Engine::Vec3 currentPosition)
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<DamageableEntity> target = entity->GetTargetEntity().As<DamageableEntity>();
    if (entity->Characteristic() == MonsterCharacteristic::NoHarm || !target) {
        ClearActionState();
        return false;
    }
    if (!IsValidTarget(target) ||
        DamageableEntityExtensions::IsDeadOrHideFrom(target.As<IDamageableEntity>(), *entity)) {
        entity->SetTargetEntity({});
        ClearActionState();
        return false;
    }

    // Chosen once per attack and then held. Reach and measuring point depend on the skill and the
    // hand, so a new draw on each frame would keep changing how near the monster has to come.
    if (!entity->IsPlayingActionAnimation() && !_alreadySetActionState) {
        Engine::Ref<MonsterCharacter> data = CharacterDatabase();
        _queueSkill = nullptr;
        _queueSkillLevel = 0;
        if (data && data->RandomSkill(entity->CanUseSkill(), entity->HpRate(), _queueSkill, _queueSkillLevel) &&
            _queueSkill &&
            CharacterDataExtensions::IndexOfSkillUsage(*entity, SkillUsageType::Skill, _queueSkill->DataId()) >= 0) {
            // The drawn skill already has a usage entry, so it is given up and this attack uses
            // the weapon.
            _queueSkill = nullptr;
            _queueSkillLevel = 0;
        }
        _isLeftHandAttacking = !_isLeftHandAttacking;
        _alreadySetActionState = true;
        return true;
    }

    const Engine::Vec3 targetPosition = target->GetTransform().Position();
    const float attackDistance = GetAttackDistance();
    const Engine::Vec3 measure = GetDamagePosition();
    if (!OverlappedEntity(target, measure, targetPosition, attackDistance)) {
        // Counts only while the target is out of reach. The first frame in reach sets it back to
        // 0, so followTargetDuration limits one unbroken chase and not the whole fight.
        _followEnemyElasped += deltaTime;
        SetDestination(targetPosition, attackDistance);
        return true;
    }
    _followEnemyElasped = 0;
    // An order to walk to the spot where the monster stands ends the chase movement. If it comes
    // too soon and is refused, the next frame in reach gives it again.
    SetWanderDestination(entity->MovementTransform().Position());

    Engine::Vec3 direction = targetPosition - currentPosition;
    if (monster_activity_component::Is2D()) {
        // A target on the same spot gives no direction, and normalizing a zero vector would
        // produce invalid numbers.
        if (glm::length(direction) <= 0.00001f)
            return true;
        direction = glm::normalize(direction);
        // In its default right-handed setup, glm's quatLookAt turns -z towards its argument.
        // Forward is +z here, hence the minus sign.
        entity->SetLookRotation(glm::quatLookAt(-direction, Engine::Vec3(0.0f, 1.0f, 0.0f)), true);
    } else {
        // Height is left out, so a target above or below does not tilt the monster. Only the yaw
        // changes.
        direction.y = 0;
        if (glm::length(direction) <= 0.00001f)
            return true;
        direction = glm::normalize(direction);
        const float targetYaw = monster_activity_component::YawOf(direction);
        const Engine::Quat from = entity->GetLookRotation();
        const Engine::Quat to = monster_activity_component::YawRotation(targetYaw);
        Engine::Quat turned = to;
        // A quaternion and its negative are the same rotation, so a dot product close to 1 or to
        // -1 means that the turn is finished and no slerp is needed.
        if (std::abs(glm::dot(from, to)) <= 0.999999f) {
            const float angle = glm::degrees(glm::angle(glm::normalize(from) * glm::inverse(to)));
            const float step = turnToEnemySpeed * Engine::Time::DeltaTime();
            // The slerp fraction is the step over the angle left: 9 degrees of 90 gives 0.1 of the
            // way. A step that covers the rest lands exactly on the goal and does not overshoot
            // it.
            turned = angle <= step || angle <= 0 ? to : glm::slerp(from, to, step / angle);
        }
        entity->SetLookRotation(turned, true);
        if (std::abs(monster_activity_component::YawOf(turned) - targetYaw) >= 15)
            return true;
    }

    // GetAttackAimPosition works on a local copy that is written back afterwards, so a hand
    // changed by that call is kept.
    bool isLeftHand = _isLeftHandAttacking;
    entity->SetAimPosition(entity->GetAttackAimPosition(isLeftHand));
    _isLeftHandAttacking = isLeftHand;
    // An action still playing holds the attack back. Skill and hand stay chosen for the frame in
    // which it ends.
    if (entity->IsPlayingActionAnimation())
        return true;

    // Asked again at the moment of use, because frames have passed since the draw. If the skill
    // has gained a usage entry by now, the weapon attack takes its place.
    if (_queueSkill &&
        CharacterDataExtensions::IndexOfSkillUsage(*entity, SkillUsageType::Skill, _queueSkill->DataId()) < 0) {
        AimPosition aim = entity->AimPosition();
        aim.type = AimPositionType::Position;
        aim.position = _queueSkill->GetDefaultAttackAimPosition(*entity, _queueSkillLevel, false,
                                                                entity->GetTargetEntity().As<IDamageableEntity>());
        entity->UseSkill(_queueSkill->DataId(), false, 0, aim);
    } else {
        // The attack action applies a monster's hits only while this is set.
        IsAttacking = true;
        bool rightHand = false;
        entity->Attack(rightHand);
    }
    // Ends this choice, so that the next attack draws a new skill.
    ClearActionState();
    return true;
}

// Only a queued skill that is an attack brings its own distance. With another kind of skill
// queued, the weapon's reach decides how near the monster walks.
float MonsterActivityComponent::GetAttackDistance()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    if (_queueSkill && _queueSkill->IsAttack())
        return _queueSkill->GetCastDistance(*entity, _queueSkillLevel, _isLeftHandAttacking);
    return entity->GetAttackDistance(_isLeftHandAttacking);
}

// The point from which reach is measured. It falls back from the skill's or weapon's transform to
// meleeDamageTransform and then to the movement transform, so there is an answer even without a
// weapon. A queued skill counts here whether or not it is an attack, unlike in GetAttackDistance.
Engine::Vec3 MonsterActivityComponent::GetDamagePosition()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Engine::Transform> transform;
    if (_queueSkill) {
        transform = _queueSkill->GetApplyTransform(*entity, _isLeftHandAttacking);
    } else {
        bool isLeftHand = _isLeftHandAttacking;
        if (Engine::Ref<DamageInfo> damageInfo =
                CharacterDataExtensions::GetAvailableWeaponDamageInfo(*entity, isLeftHand))
            transform = damageInfo->GetDamageTransform(*entity, isLeftHand);
    }
    if (transform)
        return transform->Position();
    if (entity->meleeDamageTransform)
        return entity->meleeDamageTransform->Position();
    return entity->MovementTransform().Position();
}

bool MonsterActivityComponent::OverlappedEntity(const Engine::Ref<DamageableEntity>& entity,
                                                Engine::Vec3 measuringPosition, Engine::Vec3 targetPosition,
                                                float distance)
{
    // The plain distance between the two points is tried first. A target that fails it can still
    // be in reach by IsGameEntityInDistance, which gets the entity itself and not just its
    // position.
    if (glm::distance(measuringPosition, targetPosition) <= distance)
        return true;
    Engine::Ref<BaseMonsterCharacterEntity> self = Entity();
    return self && entity && self->IsGameEntityInDistance(entity, distance, false);
}

// Orders a chase that ends at distance from the destination, not on it. With the target 10 away, a
// distance of 2 and a StoppingDistance of 0.5, the point ordered is 8.5 away, and a walk that
// stops 0.5 short of it ends 2 from the target. A call too soon after the last order is dropped
// without notice, so callers repeat it on later frames.
void MonsterActivityComponent::SetDestination(Engine::Vec3 destination, float distance)
{
    const float now = monster_activity_component::Now();
    // A negative time means that no order has been given yet, so the first one always passes.
    if (_lastSetDestinationTime >= 0 &&
        now - _lastSetDestinationTime < monster_activity_component::SetDestinationInterval)
        return;
    _lastSetDestinationTime = now;
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    entity->SetExtraMovementState(stateWhileAggressive);
    Engine::Vec3 direction = destination - entity->MovementTransform().Position();
    direction = glm::length(direction) <= 0.00001f ? Engine::Vec3(0.0f) : glm::normalize(direction);
    entity->PointClickMovement(destination - direction * (distance - entity->StoppingDistance()));
}

// Orders a walk to the exact point in the wander state. Unlike SetDestination it reports a
// refusal, because its callers record the walk only if it has begun.
bool MonsterActivityComponent::SetWanderDestination(Engine::Vec3 destination)
{
    const float now = monster_activity_component::Now();
    if (_lastSetDestinationTime >= 0 &&
        now - _lastSetDestinationTime < monster_activity_component::SetDestinationInterval)
        return false;
    _lastSetDestinationTime = now;
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    entity->SetExtraMovementState(stateWhileWander);
    entity->PointClickMovement(destination);
    return true;
}

Engine::Vec3 MonsterActivityComponent::WanderDestination()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<BaseCharacterEntity> summoner = entity->Summoner();
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    // A summoned monster wanders to a place that the rule picks from the summoner. Otherwise the
    // point lies within randomWanderDistance of the spawn position.
    if (summoner && rule)
        return rule->GetSummonPosition(*summoner);
    const Engine::Vec2 offset = Engine::Random::InsideUnitCircle() * randomWanderDistance;
    Engine::Vec3 destination = entity->SpawnPosition();
    // In 2D the offset spans x and y. Otherwise it lies on the ground, so its second part goes to
    // z and the height of the spawn position stays.
    if (monster_activity_component::Is2D()) {
        destination.x += offset.x;
        destination.y += offset.y;
    } else {
        destination.x += offset.x;
        destination.z += offset.y;
    }
    return destination;
}

// Returns true only when a walk was really ordered. UpdateMoveBackToSpawnPointActivity relies on
// that before it marks the monster as on its way home.
bool MonsterActivityComponent::RandomWanderDestination()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    if (!entity->CanMove() || entity->IsPlayingActionAnimation())
        return false;
    // The callers have already loaded the countdown with the previous delay, so this value applies
    // from the round after.
    _randomedWanderDelay = Engine::Random::Range(randomWanderDelayMin, randomWanderDelayMax);
    const Engine::Vec3 destination = WanderDestination();
    if (!SetWanderDestination(destination))
        return false;
    // Kept only for an accepted order. EntityUpdate sends the monster to this point again when a
    // stun interrupts the walk home.
    _homewardDestination = destination;
    // A target that stayed set would make UpdateAttackEnemy replace the walk with a chase.
    entity->SetTargetEntity({});
    return true;
}

void MonsterActivityComponent::FollowSummoner()
{
    const Engine::Vec3 destination = WanderDestination();
    Entity()->SetTargetEntity({});
    // With a distance of 0, SetDestination aims past the point by StoppingDistance, so a walk that
    // stops short by that much ends on the point. It also uses the aggressive movement state and
    // not the wander state.
    SetDestination(destination, 0);
}

void MonsterActivityComponent::UpdateWanderDestinationRandomingActivity(float deltaTime)
{
    // RandomWanderDestination clears the target, so wandering in the same frame that found an
    // enemy would undo the find.
    if (_enemyExisted)
        return;
    _randomedWanderCountDown -= deltaTime;
    if (_randomedWanderCountDown > 0)
        return;
    _randomedWanderCountDown = _randomedWanderDelay;
    RandomWanderDestination();
}

void MonsterActivityComponent::UpdateMoveBackToSpawnPointActivity(float deltaTime)
{
    _randomedWanderCountDown -= deltaTime;
    if (_randomedWanderCountDown > 0)
        return;
    _randomedWanderCountDown = _randomedWanderDelay;
    // The state changes only when the walk was accepted. After a refusal the monster still counts
    // as settled, and the order is tried again when the next delay has run out.
    if (RandomWanderDestination())
        _reachedSpawnPoint = false;
}

void MonsterActivityComponent::UpdateEnemyFindingActivity(float deltaTime)
{
    _findEnemyCountDown -= deltaTime;
    // Candidates left from the last scan are worked through without waiting. Only an empty list
    // has to wait for the delay, which keeps the costly scans apart.
    if (_findEnemyCountDown > 0 && _enemies.empty())
        return;
    _findEnemyCountDown = findEnemyDelayMin;
    if (FindEnemy())
        _enemyExisted = true;
}

// Returns true only when it has set a new target. Candidates left over from an earlier scan are
// used first, and a new scan is made only when none of them will do.
bool MonsterActivityComponent::FindEnemy()
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<MonsterCharacter> data = CharacterDatabase();
    const MonsterCharacteristic characteristic = entity->Characteristic();
    if (!data || characteristic == MonsterCharacteristic::NoHarm)
        return false;
    // A monster that is neither aggressive nor summoned does not search on its own. It gets its
    // targets from the damage and spotting listeners.
    if (characteristic != MonsterCharacteristic::Aggressive && !entity->IsSummoned())
        return false;
    // A valid target already in hand gives false, since nothing new was found.
    if (IsValidTarget(entity->GetTargetEntity().As<DamageableEntity>()))
        return false;

    const bool summoned = entity->IsSummonedAndSummonerExisted();
    Engine::Ref<DamageableEntity> enemy;
    if (!FindOneEnemyFromList(summoned, enemy)) {
        _enemies.clear();
        Engine::Ref<GameInstance> instance = CurrentGameInstance();
        int32_t mask = 0;
        if (instance) {
            mask = static_cast<int32_t>(instance->playerLayer.Mask() | instance->monsterLayer.Mask());
            if (isAttackBuilding)
                mask |= static_cast<int32_t>(instance->buildingLayer.Mask());
        }
        // The summoned search is centred on the summoner, not on the monster, and has its own
        // range. It looks for enemies freely only when the monster is aggressive or
        // aggressiveWhileSummoned is set.
        if (summoned) {
            const bool look = characteristic == MonsterCharacteristic::Aggressive || aggressiveWhileSummoned;
            _enemies = entity->FindEntities<DamageableEntity>(entity->Summoner()->GetTransform().Position(),
                                                              data->summonedVisualRange, true, false, look, look, mask,
                                                              false, 0);
        } else {
            _enemies =
                entity->FindAliveEntities<DamageableEntity>(data->visualRange, false, true, false, mask, false, 0);
        }
        if (!FindOneEnemyFromList(summoned, enemy))
            return false;
    }
    entity->SetAttackTarget(enemy);
    return true;
}

// Takes candidates from the back of _enemies until one fits. Whatever it passes is used up, and
// the rest stays for a later call.
bool MonsterActivityComponent::FindOneEnemyFromList(bool summoned, Engine::Ref<DamageableEntity>& enemy)
{
    enemy = nullptr;
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<BaseCharacterEntity> summoner = entity ? entity->Summoner() : Engine::Ref<BaseCharacterEntity>();
    while (!_enemies.empty()) {
        Engine::Ref<DamageableEntity> candidate = _enemies.back();
        _enemies.pop_back();
        if (!IsValidTarget(candidate))
            continue;
        Engine::Ref<BuildingEntity> building = candidate.As<BuildingEntity>();
        // A summoned monster spares the buildings its own summoner created.
        if (building && summoned && isAttackBuilding && summoner && building->IsCreator(summoner->Id()))
            continue;
        enemy = candidate;
        // When buildings come first, another target is only remembered and the search goes on
        // until a building turns up. With player A, building B and player C in the list, C is
        // remembered, B replaces it and ends the search, and A stays for later. With no building
        // in the list, the last valid candidate looked at is taken.
        if (!(isAttackBuilding && isAttackBuildingFirst) || building)
            break;
    }
    return static_cast<bool>(enemy);
}

void MonsterActivityComponent::ClearActionState()
{
    _queueSkill = nullptr;
    _queueSkillLevel = 0;
    _alreadySetActionState = false;
    _isLeftHandAttacking = false;
}

// Only a monster with the Assist characteristic passes the alarm on, to living characters within
// its visualRange. At another monster it arrives in OnNotifyEnemySpottedByAlly.
void MonsterActivityComponent::OnNotifyEnemySpotted(Engine::Ref<BaseCharacterEntity> enemy)
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<MonsterCharacter> data = CharacterDatabase();
    if (!entity || !data || entity->Characteristic() != MonsterCharacteristic::Assist)
        return;
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    if (!instance)
        return;
    const int32_t mask = static_cast<int32_t>(instance->playerLayer.Mask() | instance->playingLayer.Mask() |
                                              instance->monsterLayer.Mask());
    const Engine::Ref<BaseCharacterEntity> self = entity.As<BaseCharacterEntity>();
    for (const Engine::Ref<BaseCharacterEntity>& ally :
         entity->FindAliveEntities<BaseCharacterEntity>(data->visualRange, true, false, false, mask, false, 0)) {
        if (ally)
            ally->NotifyEnemySpottedByAlly(self, enemy);
    }
}

void MonsterActivityComponent::OnNotifyEnemySpottedByAlly(Engine::Ref<BaseCharacterEntity> ally,
                                                          Engine::Ref<BaseCharacterEntity> enemy)
{
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return;
    Engine::Ref<BaseCharacterEntity> summoner = entity->Summoner();
    // Two cases respond: the alarm comes from this monster's own summoner, or the monster is of
    // the Assist kind, whoever raised it. The new enemy replaces a current target.
    if ((summoner && ally && summoner->GetObjectId() == ally->GetObjectId()) ||
        entity->Characteristic() == MonsterCharacteristic::Assist)
        entity->SetAttackTarget(enemy.As<DamageableEntity>());
}

// Chooses whom to fight after a hit and then applies the stun. Without a target the attacker is
// taken at once. If the monster is busy with someone else it switches in about half the cases, and
// only when more than switchTargetDelay seconds have passed since the last switch.
void MonsterActivityComponent::OnReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                Engine::Ref<IGameEntity> attacker, CombatAmountType combatAmountType,
                                                int32_t totalDamage, const CharacterItem& weapon,
                                                Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                const CharacterBuff& buff, bool isDamageOverTime)
{
    (void)position, (void)fromPosition, (void)combatAmountType, (void)totalDamage, (void)weapon, (void)skill,
        (void)skillLevel, (void)buff, (void)isDamageOverTime;
    Engine::Ref<BaseMonsterCharacterEntity> entity = Entity();
    // A hit without a known attacker, or one that left no HP, changes neither the target nor the
    // stun.
    if (!entity || !attacker || entity->CurrentHp() < 1)
        return;
    Engine::Ref<BaseCharacterEntity> character = attacker->Entity().As<BaseCharacterEntity>();
    if (!character)
        return;
    Engine::Ref<BaseGameEntity> target = entity->GetTargetEntity();
    if (!target) {
        entity->SetAttackTarget(character.As<DamageableEntity>());
    } else if (target->GetObjectId() != character->GetObjectId() && Engine::Random::Value() > 0.5f &&
               monster_activity_component::Now() - _lastSwitchTargetTime > switchTargetDelay) {
        // Noted only on a real switch, so a draw that kept the old target does not put off the
        // next chance.
        _lastSwitchTargetTime = monster_activity_component::Now();
        entity->SetAttackTarget(character.As<DamageableEntity>());
    }
    // Reached for a hit by any character, whether or not the target changed.
    ApplyStun();
}

}  // namespace Korvane

// Lists the settings only. Working state such as _pauseCountdown or _enemies is left out, and a
// new setting has to be added here to be described with the rest.
DESCRIBE(Korvane::MonsterActivityComponent, Engine::Component,
         FIELDS(turnSmoothSpeed, randomWanderDelayMin, randomWanderDelayMax, randomWanderDistance,
                maxDistanceFromSpawnPoint, findEnemyDelayMin, followTargetDuration, turnToEnemySpeed, miniStunDuration,
                isAttackBuilding, isAttackBuildingFirst, aggressiveWhileSummoned, switchTargetDelay,
                stateWhileAggressive, stateWhileWander));
// Names MonsterActivityComponent as its base and lists no fields of its own.
DESCRIBE(Korvane::MonsterActivityComponent2D, Korvane::MonsterActivityComponent);
