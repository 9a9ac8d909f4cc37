#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/movement/entity_movement.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class BaseCharacterEntity;
class BaseMonsterCharacterEntity;
class BaseSkill;
class DamageableEntity;
class IGameEntity;
class MonsterCharacter;
struct CharacterBuff;
struct CharacterItem;
enum class CombatAmountType : uint8_t;
enum class HitBoxPosition : int32_t;

/// A monster's behaviour, run by its entity on the server. Title behaviours derive from it. The attack action
/// applies a monster's hits only while `IsAttacking` is set, and clears it when it does.
class BaseMonsterActivityComponent : public BaseGameEntityComponent<BaseMonsterCharacterEntity> {
public:
    bool IsAttacking = false;

    Engine::Ref<MonsterCharacter> CharacterDatabase();
    virtual bool CanBeStunned() const = 0;
    /// Starts loading the behaviour's own fields that its update reads; changes nothing.
    virtual void PrefetchForUpdate() const noexcept {}
    virtual void ApplyStun() = 0;
};

/// The stock behaviour: finds an enemy, chases it within the leash, turns to it and attacks with its weapon or a
/// random skill; wanders round its spawn point, walks home when it strayed or chased too long, follows its summoner.
/// It does nothing while no client observes its monster. Pitfall: while walking home it ignores every enemy.
class MonsterActivityComponent : public BaseMonsterActivityComponent {
public:
    float turnSmoothSpeed = 10;
    float randomWanderDelayMin = 2;
    float randomWanderDelayMax = 5;
    float randomWanderDistance = 2;
    float maxDistanceFromSpawnPoint = 5;  ///< 0 or less: no leash.
    float findEnemyDelayMin = 1;
    float followTargetDuration = 5;  ///< 0 or less: no limit.
    float turnToEnemySpeed = 800;    ///< Degrees a second (3D).
    float miniStunDuration = 0;      ///< 0: cannot be stunned.
    bool isAttackBuilding = false;
    bool isAttackBuildingFirst = false;
    bool aggressiveWhileSummoned = false;
    float switchTargetDelay = 3;
    Korvane::ExtraMovementState stateWhileAggressive = Korvane::ExtraMovementState::None;
    Korvane::ExtraMovementState stateWhileWander = Korvane::ExtraMovementState::IsWalking;

    bool CanBeStunned() const override { return miniStunDuration > 0; }
    void ApplyStun() override;
    void EntityAwake() override;
    void EntityUpdate() override;
    void EntityOnDestroy() override;

    bool ReachedSpawnPoint() const { return _reachedSpawnPoint; }

    virtual void UpdateEnemyFindingActivity(float deltaTime);
    virtual void UpdateMoveBackToSpawnPointActivity(float deltaTime);
    virtual void UpdateWanderDestinationRandomingActivity(float deltaTime);
    virtual bool RandomWanderDestination();
    virtual void FollowSummoner();
    virtual bool FindEnemy();
    virtual bool FindOneEnemyFromList(bool summoned, Engine::Ref<DamageableEntity>& enemy);
    virtual void ClearActionState();
    bool OverlappedEntity(const Engine::Ref<DamageableEntity>& entity, Engine::Vec3 measuringPosition,
                          Engine::Vec3 targetPosition, float distance);

protected:
    /// Whether the monster is busy with its enemy this frame.
    bool UpdateAttackEnemy(float deltaTime, Engine::Vec3 currentPosition);
    float GetAttackDistance();
    Engine::Vec3 GetDamagePosition();
    void SetDestination(Engine::Vec3 destination, float distance);
    bool SetWanderDestination(Engine::Vec3 destination);
    Engine::Vec3 WanderDestination();

private:
    void OnNotifyEnemySpotted(Engine::Ref<BaseCharacterEntity> enemy);
    void OnNotifyEnemySpottedByAlly(Engine::Ref<BaseCharacterEntity> ally, Engine::Ref<BaseCharacterEntity> enemy);
    void OnReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, Engine::Ref<IGameEntity> attacker,
                          CombatAmountType combatAmountType, int32_t totalDamage, const CharacterItem& weapon,
                          Engine::Ref<BaseSkill> skill, int32_t skillLevel, const CharacterBuff& buff,
                          bool isDamageOverTime);
    bool IsValidTarget(const Engine::Ref<DamageableEntity>& target);

    std::vector<Engine::Ref<DamageableEntity>> _enemies;
    float _findEnemyCountDown = 0;
    float _randomedWanderCountDown = 0;
    float _randomedWanderDelay = 0;
    float _followEnemyElasped = 0;
    Engine::Ref<BaseSkill> _queueSkill;
    int32_t _queueSkillLevel = 0;
    bool _alreadySetActionState = false;
    bool _isLeftHandAttacking = false;
    float _lastSetDestinationTime = -1;
    bool _reachedSpawnPoint = false;
    bool _enemyExisted = false;
    float _pauseCountdown = 0;
    float _lastSwitchTargetTime = 0;
    bool _wasStunnedWhileWalkingBack = false;
    Engine::Vec3 _homewardDestination{0.0f};
};

/// The stock behaviour for 2D games.
class MonsterActivityComponent2D : public MonsterActivityComponent {};

}  // namespace Korvane
