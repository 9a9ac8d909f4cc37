/*
 * Decides how a monster and its neighbours react to a hit, and searches for enemies on behalf of
 * the subclasses. Damage enters through Entity_onReceivedDamage, which picks a target, starts the
 * stun and passes the attacker to CallAlliesToAttack; that walks from ally to ally through
 * IdleAllies. The reaction is left in protected state such as `_enemyExisted`, `_pauseCountdown`
 * and `_currentMaxFollowTargetDuration`, on the called ally's brain as well as on the struck
 * one's. GetNearbyEnemy, HasNearbyEnemy and ExpectNearbyEnemySearch describe the same sphere and
 * have to change together.
 */
#include "title/gameplay/dravel_monster_activity_component.h"

#include "title/gameplay/zombie_sound_manager.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "game/data/status_effect.h"
#include "game/data/world/monster_character.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>

namespace Dravel {

namespace dravel_monster_activity_component {

// Combines the chosen layers into one bit mask: masks of 256 and 512 give 768. Without a game
// instance the mask is 0, which selects no layer.
int32_t LayerMask(const Engine::Ref<Korvane::GameInstance>& instance, bool players, bool monsters)
{
    if (!instance)
        return 0;
    // Built unsigned because the top layer's bit would be the sign bit of the returned type.
    std::uint32_t mask = 0;
    if (players)
        mask |= instance->playerLayer.Mask();
    if (monsters)
        mask |= instance->monsterLayer.Mask();
    return static_cast<int32_t>(mask);
}

}  // namespace dravel_monster_activity_component

// Unscaled time, so slowing or pausing the game's time scale does not stretch the re-stun
// cooldown.
float BaseDravelMonsterActivityComponent::Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

Engine::Ref<ZombieSoundManager> BaseDravelMonsterActivityComponent::ZombieSound()
{
    if (!zombieSoundManager)
        zombieSoundManager = GetComponent<ZombieSoundManager>();
    return zombieSoundManager;
}

Engine::Ref<Korvane::BaseGameEntity> BaseDravelMonsterActivityComponent::CurrentTarget()
{
    if (_currentTarget)
        return _currentTarget;
    if (Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity())
        _currentTarget = entity->GetTargetEntity();
    return _currentTarget;
}

void BaseDravelMonsterActivityComponent::ApplyStun()
{
    // The cooldown has no timer of its own; it is found to have run out when the next stun is
    // asked for.
    if (_cannotStun && Now() >= _cannotStunUntil)
        _cannotStun = false;
    // A monster without a stun duration leaves here, so it neither has its attack broken off nor
    // starts a cooldown.
    if (_cannotStun || miniStunDuration <= 0)
        return;
    if (isFlinchAfterAttacked)
        IsAttacking = false;
    // Set rather than added to, so quick hits restart the pause and do not pile it up.
    _pauseCountdown = miniStunDuration;
    if (reStunCooldown > 0) {
        _cannotStun = true;
        // The cooldown counts from the start of the stun, not its end. With `reStunCooldown` 2, a
        // stun at second 10 makes a hit at 11 do nothing, and a hit at 12 stuns again.
        _cannotStunUntil = Now() + reStunCooldown;
    }
}

std::vector<Engine::Ref<Korvane::DamageableEntity>> BaseDravelMonsterActivityComponent::GetNearbyAlly(
    BaseDravelMonsterActivityComponent& mons, float range)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = mons.Entity();
    if (!entity)
        return {};
    const int32_t mask = dravel_monster_activity_component::LayerMask(CurrentGameInstance(), false, true);
    return entity->FindAliveEntities<Korvane::DamageableEntity>(range, true, false, false, mask, false, 0);
}

std::vector<Engine::Ref<BaseDravelMonsterActivityComponent>> BaseDravelMonsterActivityComponent::IdleAllies(
    BaseDravelMonsterActivityComponent& mons, float range, bool onlyEchoing)
{
    std::vector<Engine::Ref<BaseDravelMonsterActivityComponent>> result;
    for (const Engine::Ref<Korvane::DamageableEntity>& ally : GetNearbyAlly(mons, range)) {
        if (!ally)
            continue;
        Engine::Ref<BaseDravelMonsterActivityComponent> brain =
            ally->GetComponent<BaseDravelMonsterActivityComponent>();
        // Idle means having no target. The entity is asked directly, because CurrentTarget would
        // store the answer in the ally's brain.
        if (!brain || !brain->Entity() || brain->Entity()->GetTargetEntity())
            continue;
        // Despite its name, the flag being set is what lets an ally be reached by the spreading
        // call; allies without it answer only the first call, which passes `onlyEchoing` as false.
        if (onlyEchoing && !brain->notFollowWhenAllyGotAttacked)
            continue;
        result.push_back(brain);
    }
    return result;
}

void BaseDravelMonsterActivityComponent::Entity_onReceivedDamage(Korvane::HitBoxPosition, Engine::Vec3,
                                                                 Engine::Ref<Korvane::IGameEntity> attacker,
                                                                 Korvane::CombatAmountType, std::int32_t,
                                                                 const Korvane::CharacterItem&,
                                                                 Engine::Ref<Korvane::BaseSkill>, std::int32_t,
                                                                 const Korvane::CharacterBuff&, bool)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    if (!entity || !attacker)
        return;
    // Damage whose source is not a character, or has none behind it, causes no reaction at all.
    Engine::Ref<Korvane::BaseCharacterEntity> character = attacker->Entity().As<Korvane::BaseCharacterEntity>();
    if (!character)
        return;
    // The killing blow also arrives here. The dead monster takes no target and no stun; it only
    // rouses its allies, and only for a killer nearer than `notActivateRetaliateRange`: with 70, a
    // killer at 69 is hunted and one at exactly 70 is not.
    if (entity->CurrentHp() < 1) {
        const float distance = glm::distance(character->GetTransform().Position(), entity->GetTransform().Position());
        if (distance < notActivateRetaliateRange) {
            for (const Engine::Ref<BaseDravelMonsterActivityComponent>& ally :
                 IdleAllies(*this, callNearbyAllyRange, false))
                if (ally)
                    CallAlliesToAttack(character, *ally);
        }
        return;
    }
    if (const Engine::Ref<ZombieSoundManager> sound = ZombieSound())
        sound->PlayRandomSound(ZombieSoundData::BehaviourType::Hurt, true, false);
    // A target already held is kept, yet the allies below are still sent after the new attacker.
    // Taking the target before calling them also keeps this monster out of their idle search, so
    // the call does not come back to it.
    if (!entity->GetTargetEntity()) {
        entity->SetAttackTarget(character.As<Korvane::DamageableEntity>());
        _enemyExisted = true;
    }
    // The allies are collected once, before the first is called, and each of them starts a spread
    // with its own `called` list.
    for (const Engine::Ref<BaseDravelMonsterActivityComponent>& ally : IdleAllies(*this, callNearbyAllyRange, false))
        if (ally)
            CallAlliesToAttack(character, *ally);
    ApplyStun();
    // Measured to this attacker even when the monster goes on chasing an earlier target.
    SetFollowTimeByDistance(*entity, *character);
    _reachedSpawnPoint = true;
    _isInWanderState = false;
}

void BaseDravelMonsterActivityComponent::CallAlliesToAttack(
    const Engine::Ref<Korvane::BaseCharacterEntity>& attackerCharacter, BaseDravelMonsterActivityComponent& mons)
{
    std::vector<Engine::Ref<BaseDravelMonsterActivityComponent>> called;
    CallAlliesToAttack(attackerCharacter, mons, called);
}

void BaseDravelMonsterActivityComponent::CallAlliesToAttack(
    const Engine::Ref<Korvane::BaseCharacterEntity>& attackerCharacter, BaseDravelMonsterActivityComponent& mons,
    std::vector<Engine::Ref<BaseDravelMonsterActivityComponent>>& called)
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> monster = mons.Entity();
    if (!monster || !attackerCharacter)
        return;
    // A monster that cannot take the attacker keeps passing the idle filter; the list keeps it from a second call.
    Engine::Ref<BaseDravelMonsterActivityComponent> self(mons);
    if (std::find(called.begin(), called.end(), self) != called.end())
        return;
    // Recorded before the recursion, so two monsters within reach of each other cannot call back
    // and forth without end.
    called.push_back(self);
    mons.SetFollowTimeByDistance(*monster, *attackerCharacter);
    mons.HuntDownTarget(attackerCharacter);
    // The recursion stays on the brain that began the call, so its `echoCallRange` governs each
    // hop, not the range of `mons`. With ranges 15 and 8 and monsters in a line at 10, 17 and 24
    // from the struck one, the first is called directly and the others follow in hops of 7,
    // provided they carry the echo flag.
    for (const Engine::Ref<BaseDravelMonsterActivityComponent>& ally : IdleAllies(mons, echoCallRange, true))
        if (ally)
            CallAlliesToAttack(attackerCharacter, *ally, called);
}

void BaseDravelMonsterActivityComponent::SetFollowTimeByDistance(Korvane::BaseGameEntity& hitCharacter,
                                                                 Korvane::BaseGameEntity& attackerCharacter)
{
    const float distance =
        glm::distance(hitCharacter.GetTransform().Position(), attackerCharacter.GetTransform().Position());
    // With the default 1.2 and 10, an attacker 20 away allows a chase of 20 * 1.2 + 10 = 34.
    _currentMaxFollowTargetDuration = distance * retaliationRangeMultiply + followTargetDuration;
}

// Replaces whatever target the monster has, unlike the reaction to a hit; the calls here reach it
// through the idle filter.
void BaseDravelMonsterActivityComponent::HuntDownTarget(
    const Engine::Ref<Korvane::BaseCharacterEntity>& attackerCharacter)
{
    if (Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity())
        entity->SetAttackTarget(attackerCharacter.As<Korvane::DamageableEntity>());
    _enemyExisted = true;
    _reachedSpawnPoint = true;
    _isInWanderState = false;
}

std::vector<Engine::Ref<Korvane::DamageableEntity>> BaseDravelMonsterActivityComponent::GetNearbyEnemy()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::MonsterCharacter> data = CharacterDatabase();
    if (!entity || !data)
        return {};
    const int32_t mask = dravel_monster_activity_component::LayerMask(CurrentGameInstance(), true, true);
    const float ceiling = entity->GetTransform().Position().y + searchHeightLimit;
    std::vector<Engine::Ref<Korvane::DamageableEntity>> found =
        entity->FindAliveEntities<Korvane::DamageableEntity>(data->visualRange, false, true, false, mask, false, 0);
    // Only height above the monster is limited. Standing at 5 with a limit of 2, it keeps an enemy
    // at 6.9, drops one at exactly 7 and keeps any below.
    std::erase_if(found, [ceiling](const Engine::Ref<Korvane::DamageableEntity>& enemy) {
        return !enemy || !(enemy->GetTransform().Position().y < ceiling);
    });
    return found;
}

bool BaseDravelMonsterActivityComponent::HasNearbyEnemy()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::MonsterCharacter> data = CharacterDatabase();
    if (!entity || !data || !entity->FindPhysicFunctions)
        return false;
    const int32_t mask = dravel_monster_activity_component::LayerMask(CurrentGameInstance(), true, true);
    const Engine::Vec3 position = entity->GetTransform().Position();
    const float ceiling = position.y + searchHeightLimit;
    Korvane::IPhysicFunctions& functions = *entity->FindPhysicFunctions;
    const int count = functions.OverlapObjects(position, data->visualRange, static_cast<uint32_t>(mask), false,
                                               Korvane::TriggerInteraction::UseGlobal);
    // Asked every frame while away from home.
    entity->ExpectSphereSearch(data->visualRange, static_cast<uint32_t>(mask), Korvane::TriggerInteraction::UseGlobal);
    for (int i = 0; i < count; ++i) {
        const Engine::Ref<Engine::SceneObject> object = functions.GetOverlapObject(i);
        if (!object)
            continue;
        const Engine::Ref<Korvane::DamageableEntity> found = object->GetComponent<Korvane::DamageableEntity>();
        // The values after the first flag repeat those GetNearbyEnemy passes to FindAliveEntities,
        // and the height test is the same; changing one side alone would make the two methods
        // disagree.
        if (found && entity->IsEntityWhichLookingFor(*found, true, false, true, false, false, 0) &&
            found->GetTransform().Position().y < ceiling)
            return true;
    }
    return false;
}

void BaseDravelMonsterActivityComponent::ExpectNearbyEnemySearch()
{
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> entity = Entity();
    Engine::Ref<Korvane::MonsterCharacter> data = CharacterDatabase();
    if (!entity || !data)
        return;
    const int32_t mask = dravel_monster_activity_component::LayerMask(CurrentGameInstance(), true, true);
    // Has to name exactly the sphere that HasNearbyEnemy asks for, or the prepared answer would
    // not fit the question.
    entity->ExpectSphereSearch(data->visualRange, static_cast<uint32_t>(mask), Korvane::TriggerInteraction::UseGlobal);
}

void BaseDravelMonsterActivityComponent::InflictHitStatusEffects(Korvane::BaseCharacterEntity& victim,
                                                                 const Korvane::EntityInfo& attacker,
                                                                 const Korvane::CharacterItem& weapon)
{
    for (const MonsterStatusEffect& entry : statusEffectsToInflict) {
        if (!entry.statusEffect)
            continue;
        // Each entry has its own draw, so one hit can inflict several effects. A base chance of
        // 0.25 succeeds on draws below 0.25, 0 never does and 1 always does. The entry's level
        // affects the buff applied, not the chance.
        if (Engine::Random::Value() < entry.statusEffect->buff.applyChance.baseAmount)
            victim.ApplyBuff(entry.statusEffect->DataId(), Korvane::BuffType::StatusEffect, entry.level, attacker,
                             weapon);
    }
}

DESCRIBE_RECORD(MonsterStatusEffect, FIELDS(statusEffect, level));
DESCRIBE(BaseDravelMonsterActivityComponent, Engine::Component,
         FIELDS(statusEffectsToInflict, miniStunDuration, reStunCooldown, isFlinchAfterAttacked, callNearbyAllyRange,
                echoCallRange, notFollowWhenAllyGotAttacked, retaliationRangeMultiply, notActivateRetaliateRange,
                followTargetDuration, searchHeightLimit));

}  // namespace Dravel
