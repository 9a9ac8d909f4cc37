#pragma once

#include "title/gameplay/dravel_monster_activity_component.h"

#include "game/data/items/aim_position.h"

#include <cstdint>
#include <vector>

namespace Dravel {

/// The brain of the title's ordinary zombies (server only, while observed): stunned it stands still; away from home
/// it returns unless enemies are near; at home it idles, wanders and recovers health; engaged it chases, turns to
/// and attacks its target with a normal attack or a random skill; a chase that lasted too long far from home ends
/// with another target near it or a walk home. A dead zombie that nobody observes still stops moving.
class GeneralZActivityComponent : public BaseDravelMonsterActivityComponent {
public:
    float turnSmoothSpeed = 10;
    float turnSmoothSpeedWhilePatrol = 10;
    float randomWanderDelayMin = 2;
    float randomWanderDelayMax = 5;
    float randomWanderDistance = 2;
    float maxDistanceFromSpawnPoint = 5;
    float findEnemyDelayMin = 1;
    float findEnemyDelayMax = 3;
    float turnToEnemySpeed = 800;
    bool isAttackBuilding = false;
    bool isAttackBuildingFirst = false;
    bool aggressiveWhileSummoned = false;
    float switchTargetDelay = 3;
    bool onIdleWontMove = false;
    float attackHeightThreshold = 0.75f;
    float delayRecoveringTime = 20;
    bool isInstantRecoverAllHP = true;
    float recoverHPPercentPerTime = 0;
    float recoverFixedHPPerTime = 0;
    float delayTimePerRecover = 3;

    void EntityAwake() override;
    void EntityUpdate() override;
    void EntityOnDestroy() override;
    void PrefetchForUpdate() const noexcept override;

    virtual void UpdateEnemyFindingActivity(float deltaTime);
    virtual void UpdateMoveBackToSpawnPointActivity(float deltaTime);
    virtual void UpdateWanderDestinationRandomingActivity(float deltaTime);
    virtual bool RandomWanderDestination();
    virtual void FollowSummoner();
    virtual bool FindEnemy();
    virtual bool FindOneEnemyFromList(bool isSummonedAndSummonerExisted, Engine::Ref<Korvane::DamageableEntity>& enemy);
    virtual void ClearActionState();
    virtual bool OverlappedEntity(const Engine::Ref<Korvane::DamageableEntity>& entity, Engine::Vec3 measuringPosition,
                                  Engine::Vec3 targetPosition, float distance);

    /// Whether the monster is busy with its target this frame.
    bool UpdateAttackEnemy(float deltaTime, Engine::Vec3 currentPosition);
    bool SearchNewEnemyTarget();
    bool CheckNearbyEnemyCount();
    void UpdateRecoverTime(float deltaTime);
    float GetAttackDistance();
    Engine::Vec3 GetDamagePosition();
    /// The queued skill's apply transform, else the transform of the hand's weapon damage; may be empty.
    Engine::Ref<Engine::Transform> GetDamageTransform();
    bool SetWanderDestination(Engine::Vec3 destination);
    void SetDestination(Engine::Vec3 destination, float distance);

    /// Only an Assist monster passes the sighting on to its living allies within its visual range.
    void Entity_onNotifyEnemySpotted(Engine::Ref<Korvane::BaseCharacterEntity> enemy);
    /// Taken as attack target by a monster that `ally` summoned, or by an Assist monster.
    void Entity_onNotifyEnemySpottedByAlly(Engine::Ref<Korvane::BaseCharacterEntity> ally,
                                           Engine::Ref<Korvane::BaseCharacterEntity> enemy);

    bool ReachedSpawnPoint() const { return _reachedSpawnPoint; }
    bool IsInWanderState() const { return _isInWanderState; }

protected:
    /// Steps shared with the boss: the unsummoned part of the update from the spawn distance on.
    void UpdateAtLarge(float deltaTime, Engine::Vec3 position);
    /// False when the update must not go on (not the server, unobserved, no data, dead).
    bool UpdateLifeChecks(bool clearDeadTarget);
    bool HasValidTarget(Engine::Ref<Korvane::DamageableEntity>& target);
    /// GetAttackDistance and GetDamagePosition together.
    void AttackReach(float& distance, Engine::Vec3& measuring);
    virtual void OnReachedSpawnPoint() {}
    virtual void BeforeGiveUpTest() {}
    virtual const std::vector<Engine::Ref<Korvane::BaseSkill>>& ExcludedSkills() const;
    /// Step 11 of the attack: the queued skill or a normal attack.
    virtual void PerformAction(const Engine::Ref<Korvane::DamageableEntity>& target);
    virtual Engine::Vec3 WanderDestination();
    virtual bool DropsDeadCandidatesWhenSwitching() const { return true; }
    virtual bool GroansWhileIdle() const { return true; }
    void UseSkillAt(const Engine::Ref<Korvane::BaseSkill>& skill, std::int32_t level, Engine::ObjectId targetObjectId,
                    const Engine::Ref<Korvane::DamageableEntity>& target);
    /// A position aim at the skill's default attack aim point for `target`.
    static Korvane::AimPosition SkillAimAt(Korvane::BaseMonsterCharacterEntity& entity, const Korvane::BaseSkill& skill,
                                           std::int32_t level, bool isLeftHand,
                                           const Engine::Ref<Korvane::DamageableEntity>& target);
};

}  // namespace Dravel
