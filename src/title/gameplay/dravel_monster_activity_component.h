#pragma once

#include "game/entities/monster/hit_status_effect_source.h"
#include "game/entities/monster/monster_activity_component.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <vector>

namespace Korvane {
class BaseGameEntity;
class IGameEntity;
class StatusEffect;
}  // namespace Korvane

namespace Dravel {

class ZombieSoundManager;

/// One status effect that a monster's hits may inflict, at `level`.
struct MonsterStatusEffect {
    Engine::Ref<Korvane::StatusEffect> statusEffect;
    std::int32_t level = 1;
};

/// The shared part of the title's monster brains (server only): a hit monster briefly freezes, takes its attacker
/// unless it already has a target, and calls its idle allies after the attacker; the call spreads from ally to ally
/// (to allies that set `notFollowWhenAllyGotAttacked`), and a killed monster still sends its allies after a near
/// killer. The time a chase may last grows with the distance to the attacker. Subclasses subscribe
/// Entity_onReceivedDamage when they wake and unsubscribe it when destroyed.
class BaseDravelMonsterActivityComponent : public Korvane::BaseMonsterActivityComponent,
                                           public Korvane::IHitStatusEffectSource {
public:
    std::vector<MonsterStatusEffect> statusEffectsToInflict;
    float miniStunDuration = 0;
    float reStunCooldown = 0;
    bool isFlinchAfterAttacked = false;
    float callNearbyAllyRange = 15;
    float echoCallRange = 8;
    bool notFollowWhenAllyGotAttacked = false;
    float retaliationRangeMultiply = 1.2f;
    float notActivateRetaliateRange = 70;
    float followTargetDuration = 10;
    float searchHeightLimit = 2;
    /// The sound component on the same object, fetched when the brain wakes; none for a silent monster.
    Engine::Ref<ZombieSoundManager> zombieSoundManager;

    /// The first target read while that object lives; not refreshed when the entity switches targets.
    Engine::Ref<Korvane::BaseGameEntity> CurrentTarget();
    bool CanBeStunned() const override { return miniStunDuration > 0; }
    /// Restarts the full stun unless a re-stun cooldown runs.
    void ApplyStun() override;
    bool GetIsEnemyExist() const { return _enemyExisted; }
    float CurrentMaxFollowTargetDuration() const { return _currentMaxFollowTargetDuration; }
    float PauseCountdown() const { return _pauseCountdown; }

    void Entity_onReceivedDamage(Korvane::HitBoxPosition position, Engine::Vec3 fromPosition,
                                 Engine::Ref<Korvane::IGameEntity> attacker, Korvane::CombatAmountType combatAmountType,
                                 std::int32_t totalDamage, const Korvane::CharacterItem& weapon,
                                 Engine::Ref<Korvane::BaseSkill> skill, std::int32_t skillLevel,
                                 const Korvane::CharacterBuff& buff, bool isDamageOverTime);
    /// Living allies of the monster of `mons` within `range`, on the monster layer.
    std::vector<Engine::Ref<Korvane::DamageableEntity>> GetNearbyAlly(BaseDravelMonsterActivityComponent& mons,
                                                                      float range);
    /// Sends `mons` after the attacker and spreads the call depth first, each monster at most once.
    void CallAlliesToAttack(const Engine::Ref<Korvane::BaseCharacterEntity>& attackerCharacter,
                            BaseDravelMonsterActivityComponent& mons);
    void SetFollowTimeByDistance(Korvane::BaseGameEntity& hitCharacter, Korvane::BaseGameEntity& attackerCharacter);
    void HuntDownTarget(const Engine::Ref<Korvane::BaseCharacterEntity>& attackerCharacter);
    /// For each entry in order: a draw in [0, 1) below the status effect's base apply chance applies it to the
    /// struck character at the entry's level.
    void InflictHitStatusEffects(Korvane::BaseCharacterEntity& victim, const Korvane::EntityInfo& attacker,
                                 const Korvane::CharacterItem& weapon) override;
    /// Living enemies within the visual range whose height is below own height + `searchHeightLimit`.
    std::vector<Engine::Ref<Korvane::DamageableEntity>> GetNearbyEnemy();
    /// Whether GetNearbyEnemy would find any: the same search, which stops at the first enemy it accepts.
    bool HasNearbyEnemy();
    /// The sphere of GetNearbyEnemy and HasNearbyEnemy will likely be asked in the next frame: it is answered before
    /// the walk, with the others (Korvane::BaseCharacterEntity::ExpectSphereSearch).
    void ExpectNearbyEnemySearch();

protected:
    static float Now();
    /// `zombieSoundManager`, looked up once more when it was not there at waking.
    Engine::Ref<ZombieSoundManager> ZombieSound();
    /// The idle allies around `mons` within `range` that carry a title brain; with `onlyEchoing` only those that
    /// pass the call on.
    std::vector<Engine::Ref<BaseDravelMonsterActivityComponent>> IdleAllies(BaseDravelMonsterActivityComponent& mons,
                                                                            float range, bool onlyEchoing);
    void CallAlliesToAttack(const Engine::Ref<Korvane::BaseCharacterEntity>& attackerCharacter,
                            BaseDravelMonsterActivityComponent& mons,
                            std::vector<Engine::Ref<BaseDravelMonsterActivityComponent>>& called);

    float _currentMaxFollowTargetDuration = 0;
    bool _enemyExisted = false;
    float _pauseCountdown = 0;
    float _findEnemyCountDown = 0;
    float _randomedWanderCountDown = 0;
    float _randomedWanderDelay = 0;
    float _followEnemyElasped = 0;
    Engine::Ref<Korvane::BaseSkill> _queueSkill;
    std::int32_t _queueSkillLevel = 0;
    bool _alreadySetActionState = false;
    bool _isLeftHandAttacking = false;
    float _lastSetDestinationTime = -1;
    bool _reachedSpawnPoint = false;
    float _lastSwitchTargetTime = 0;
    std::vector<Engine::Ref<Korvane::DamageableEntity>> _enemies;
    bool _isInWanderState = false;
    float _recoveringTime = 0;
    bool _cannotStun = false;
    float _cannotStunUntil = 0;
    Engine::Ref<Korvane::BaseGameEntity> _currentTarget;
};

}  // namespace Dravel
