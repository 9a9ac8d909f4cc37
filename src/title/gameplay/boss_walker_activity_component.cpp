/*
 * Drives a boss monster by adding two special skill lists with their own cooldowns to the general
 * zombie behaviour. EntityAwake registers both lists in one exclusion list and one cooldown map;
 * EntityUpdate ticks that map, then either keeps a summoned boss near its summoner or hands over
 * to UpdateAtLarge. The overridden hooks PerformAction and BeforeGiveUpTest lead to
 * UsingSpecificSkill, which reads the cooldowns and starts them again. _isFirstSkillUsed marks
 * whether the opening skills have had their turn in this engagement.
 */
#include "title/gameplay/boss_walker_activity_component.h"

#include "title/gameplay/zombie_sound_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "game/data/skills/skill.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/movement/agent_nav_entity_movement.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

#include <algorithm>

namespace Dravel {

void BossWalkerActivityComponent::SetIsInWanderState(bool value)
{
    _isInWanderState = value;
    // Only true re-arms the opening skills; leaving the wander state keeps the flag as it is.
    if (value)
        _isFirstSkillUsed = false;
}

void BossWalkerActivityComponent::EntityAwake()
{
    GeneralZActivityComponent::EntityAwake();
    if (Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity())
        _agent = entity->GetComponent<Korvane::AgentNavEntityMovement>();
    _excludeSkill.clear();
    _allSkillCooldownTracker.clear();
    for (const auto* list : {&firstEncounterSkill, &outOfReachActiveSkill}) {
        for (const Engine::Ref<Korvane::Skill>& skill : *list) {
            if (!skill)
                continue;
            Engine::Ref<Korvane::BaseSkill> base = skill;
            // A skill named twice, in one list or across both, is registered once and so shares a
            // single cooldown.
            if (std::find(_excludeSkill.begin(), _excludeSkill.end(), base) != _excludeSkill.end())
                continue;
            _excludeSkill.push_back(base);
            // Starting at 0 makes each special skill usable from the first update.
            _allSkillCooldownTracker.insert_or_assign(base, 0.0f);
        }
    }
}

void BossWalkerActivityComponent::EntityUpdate()
{
    if (!UpdateLifeChecks(false))
        return;
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    const float deltaTime = Engine::Time::UnscaledDeltaTime();
    // The return comes before the cooldown loop, so special cooldowns stand still while the boss
    // is paused.
    if (_pauseCountdown > 0) {
        _pauseCountdown = std::max(0.0f, _pauseCountdown - deltaTime);
        entity->StopMove();
        return;
    }
    if (const Engine::Ref<ZombieSoundManager> sound = ZombieSound())
        sound->CheckMoving();
    for (auto it = _allSkillCooldownTracker.begin(); it != _allSkillCooldownTracker.end(); ++it)
        if (it->second > 0)
            it.value() -= deltaTime;
    entity->SetSmoothTurnSpeed(entity->ExtraMovementState() == Korvane::ExtraMovementState::IsWalking
                                   ? turnSmoothSpeedWhilePatrol
                                   : turnSmoothSpeed);
    const Engine::Vec3 position = entity->MovementTransform().Position();
    if (Engine::Ref<Korvane::BaseCharacterEntity> summoner = entity->Summoner()) {
        // Attacking takes priority over staying close: the follow distance is looked at only when
        // this call reports no attack.
        if (UpdateAttackEnemy(deltaTime, position))
            return;
        UpdateEnemyFindingActivity(deltaTime);
        Engine::Ref<Korvane::GameInstance> instance = CurrentGameInstance();
        const float followDistance = instance ? instance->minFollowSummonerDistance : 5.0f;
        if (glm::distance(position, summoner->MovementTransform().Position()) > followDistance)
            FollowSummoner();
        else
            UpdateWanderDestinationRandomingActivity(deltaTime);
        return;
    }
    UpdateAtLarge(deltaTime, position);
}

void BossWalkerActivityComponent::BeforeGiveUpTest()
{
    // With distances of 5 and 15, a target at 10 qualifies, while 3 and 20 do not. Both tests are
    // strict, so exactly 5 or 15 qualifies too. They also give false without a target, which
    // UsingSpecificSkill then handles itself.
    if (_enemyExisted && !outOfReachActiveSkill.empty() && !IsInReachDistance() && !IsOutOfUseSkillRange())
        UsingSpecificSkill(outOfReachActiveSkill, {});
}

bool BossWalkerActivityComponent::IsInReachDistance()
{
    Engine::Ref<Korvane::BaseGameEntity> target = CurrentTarget();
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!target || !entity)
        return false;
    return glm::distance(entity->GetTransform().Position(), target->GetTransform().Position()) < outOfReachDist;
}

bool BossWalkerActivityComponent::IsOutOfUseSkillRange()
{
    Engine::Ref<Korvane::BaseGameEntity> target = CurrentTarget();
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!target || !entity)
        return false;
    return glm::distance(entity->GetTransform().Position(), target->GetTransform().Position()) > rangeLimitDist;
}

void BossWalkerActivityComponent::UsingSpecificSkill(const std::vector<Engine::Ref<Korvane::Skill>>& skills,
                                                     Engine::Ref<Korvane::DamageableEntity> target)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!entity)
        return;
    if (skills.empty()) {
        Engine::Log::Error("BossWalkerActivityComponent", "Don't have skill");
        return;
    }
    if (!target) {
        Engine::Ref<Korvane::DamageableEntity> current;
        const bool valid = HasValidTarget(current);
        // These checks cover only the entity's own target; one passed in by the caller goes
        // straight to the skill loop.
        if (entity->Characteristic() == Korvane::MonsterCharacteristic::NoHarm || !current) {
            ClearActionState();
            return;
        }
        if (!valid ||
            Korvane::DamageableEntityExtensions::IsDeadOrHideFrom(current.As<Korvane::IDamageableEntity>(), *entity)) {
            entity->SetTargetEntity({});
            ClearActionState();
            return;
        }
        target = current;
    }
    for (const Engine::Ref<Korvane::Skill>& skill : skills) {
        // The loop does not stop at the first success, so one call can use several skills.
        if (!skill)
            continue;
        // The authored maximum stack, whether or not the summon names a monster: a skill without one is never used.
        if (entity->Summons().Count() >= skill->summon.MaxStack().GetAmount(1))
            continue;
        const Engine::Ref<Korvane::BaseSkill> base = skill;
        if (SkillCooldown(base) > 0)
            continue;
        entity->SetAimPosition(entity->GetAttackAimPosition(_isLeftHandAttacking));
        const Korvane::AimPosition aim = SkillAimAt(*entity, *skill, 0, _isLeftHandAttacking, target);
        // A refused skill keeps its cooldown at 0 or below, so the next call tries it again.
        if (!entity->UseSkill(skill->DataId(), false, 1, aim))
            continue;
        Engine::Log::Info("Dravel.Boss", "'{}' uses its special skill '{}'", entity->EntityTitle(), skill->Id());
        RotateToTarget();
        // The cooldown starts only after a successful use, and EntityUpdate counts it down from
        // here.
        _allSkillCooldownTracker.insert_or_assign(base, skill->GetCoolDownDuration(1));
    }
}

void BossWalkerActivityComponent::RotateToTarget()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::BaseGameEntity> target =
        entity ? entity->GetTargetEntity() : Engine::Ref<Korvane::BaseGameEntity>();
    // Turns to the entity's stored target, which need not be the one passed to UsingSpecificSkill.
    // Without a navigation agent nothing happens.
    if (target && _agent)
        _agent->RotateToTarget(target->GetTransform().Position());
}

float BossWalkerActivityComponent::SkillCooldown(const Engine::Ref<Korvane::BaseSkill>& skill) const
{
    // find leaves the map unchanged, which a const method needs, and lets an untracked skill read
    // as ready.
    auto found = _allSkillCooldownTracker.find(skill);
    return found == _allSkillCooldownTracker.end() ? 0.0f : found->second;
}

void BossWalkerActivityComponent::PerformAction(const Engine::Ref<Korvane::DamageableEntity>& target)
{
    if (!_isFirstSkillUsed) {
        UsingSpecificSkill(firstEncounterSkill, target);
        // Set whether or not a skill went off, so the opening gets one action per engagement and
        // the next one is an ordinary attack.
        _isFirstSkillUsed = true;
        return;
    }
    GeneralZActivityComponent::PerformAction(target);
}

Engine::Vec3 BossWalkerActivityComponent::WanderDestination()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::BaseCharacterEntity> summoner = entity->Summoner();
    Engine::Ref<Korvane::BaseGameplayRule> rule = CurrentGameplayRule();
    // A summoned boss wanders to places the gameplay rule picks around its summoner; without a
    // summoner or a rule the general choice applies.
    if (summoner && rule)
        return rule->GetSummonPosition(*summoner);
    return GeneralZActivityComponent::WanderDestination();
}

DESCRIBE(BossWalkerActivityComponent, GeneralZActivityComponent,
         FIELDS(outOfReachDist, rangeLimitDist, firstEncounterSkill, outOfReachActiveSkill));

}  // namespace Dravel
