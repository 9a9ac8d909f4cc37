/*
 * Runs a skill whose data decides whether it buffs, attacks or does both. CanUse checks the target
 * against skillBuffType; ApplySkillImplement then lets only active skills through, gives the buff
 * and, for an attack, launches the damage through a DamageInfo. The TryGet methods report each
 * optional part and return null or nullopt when the skill lacks it. RequiredTarget, CanUse and
 * ApplySkillBuff each branch on skillBuffType, so a new buff type has to be considered in all
 * three.
 */
#include "game/data/skills/skill.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "game/assets/asset_reference_utils.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damage_info.h"
#include "game/instance/game_instance.h"

namespace Korvane {

// Each skill starts with a DamageInfo of its own, though the pointer is still tested for null
// where it is used.
Skill::Skill() : damageInfo(Engine::DataAsset::Create<Korvane::DamageInfo>()) {}

bool Skill::Validate()
{
    // The craft survives this change because TryGetItemCraft looks at itemCraft and not at
    // skillType.
    if (skillType == Korvane::SkillType::CraftItem) {
        skillType = Korvane::SkillType::Active;
        Engine::Log::Warning(ClassName(), "{}: skillType CraftItem set to Active, the craft is its itemCraft", Id());
        return true;
    }
    return BaseSkill::Validate();
}

void Skill::PrepareRelatesData()
{
    BaseSkill::PrepareRelatesData();
    if (damageInfo)
        damageInfo->PrepareRelatesData();
}

// True for the types that act on one chosen character. ApplySkillBuff looks the target up only
// when this is true, so a single-target type missing from this list would find a null target
// there.
bool Skill::RequiredTarget() const
{
    switch (skillBuffType) {
        case SkillBuffType::BuffToTarget:
        case SkillBuffType::BuffToAlly:
        case SkillBuffType::BuffToEnemy:
        case SkillBuffType::BuffToPartyMember:
            return true;
        default:
            return false;
    }
}

bool Skill::IsIncreaseAttackDamageAmountsWithBuffs(const ISkillUser&, std::int32_t) const
{
    return increaseDamageAmountsWithBuffs;
}

// Built on first use and kept for the life of the skill; later changes to effectivenessAttributes
// are not picked up.
const AttributeMap& Skill::CacheEffectivenessAttributes() const
{
    if (!_cacheEffectivenessAttributes) {
        AttributeMap result;
        GameDataHelpers::CombineDamageEffectivenessAttributes(effectivenessAttributes, result);
        _cacheEffectivenessAttributes = std::move(result);
    }
    return *_cacheEffectivenessAttributes;
}

// nullopt means the skill has no base damage of its own kind, which is the case for None. The
// weapon case ignores level, while Normal scales damageAmount by level and by the user's
// attributes.
std::optional<GameDataPair<DamageElement, MinMaxFloat>> Skill::TryGetBaseAttackDamageAmount(const ISkillUser& user,
                                                                                            std::int32_t level,
                                                                                            bool isLeftHand)
{
    switch (skillAttackType) {
        case SkillAttackType::BasedOnWeapon: {
            std::optional<GameDataPair<DamageElement, MinMaxFloat>> weaponDamage;
            if (isLeftHand)
                weaponDamage = user.LeftHandWeaponDamage();
            // A left-hand attack without left-hand damage falls back to the right hand, and an
            // unarmed user gets the default element, so a weapon-based skill always returns a
            // value.
            if (!weaponDamage)
                weaponDamage = user.RightHandWeaponDamage();
            if (!weaponDamage)
                weaponDamage =
                    GameDataPair<DamageElement, MinMaxFloat>(GameInstance::DefaultDamageElement(), MinMaxFloat{});
            return weaponDamage;
        }
        case SkillAttackType::Normal: {
            const GameDataPair<DamageElement, MinMaxFloat> pure =
                GameDataHelpers::ToKeyValuePair(damageAmount, level, 1);
            return GameDataHelpers::GetDamageWithEffectiveness(
                &CacheEffectivenessAttributes(), &user.CachedAttributes(), DamageAmount{pure.first, pure.second});
        }
        case SkillAttackType::None:
        default:
            return std::nullopt;
    }
}

// nullopt marks a skill that does not attack; an attack without inflictions still returns a map.
std::optional<DamageElementMap> Skill::TryGetAttackWeaponDamageInflictions(const ISkillUser&, std::int32_t level) const
{
    if (!IsAttack())
        return std::nullopt;
    DamageElementMap result;
    GameDataHelpers::CombineDamageInflictions(weaponDamageInflictions, result, level);
    return result;
}

std::optional<float> Skill::TryGetAttackWeaponDamageMultiplicator(const ISkillUser&, std::int32_t level) const
{
    // A skill that does not attack counts as 0 and so ends in nullopt, just like an attack whose
    // multiplier is 0 or less.
    const float multiplier = IsAttack() ? weaponDamageMultiplicator.GetAmount(level) : 0;
    if (multiplier > 0)
        return multiplier;
    return std::nullopt;
}

std::optional<DamageMap> Skill::TryGetAttackAdditionalDamageAmounts(const ISkillUser&, std::int32_t level) const
{
    if (!IsAttack())
        return std::nullopt;
    DamageMap result;
    GameDataHelpers::CombineDamages(additionalDamageAmounts, result, level, 1);
    return result;
}

const Buff* Skill::TryGetBuff() const
{
    // A passive skill offers its buff whatever skillBuffType says; other skills need a type other
    // than None.
    if (skillType == Korvane::SkillType::Passive || skillBuffType != SkillBuffType::None)
        return &buff;
    return nullptr;
}

const Buff* Skill::TryGetDebuff() const
{
    return IsAttack() && isDebuff ? &debuff : nullptr;
}

const SkillSummon* Skill::TryGetSummon() const
{
    // The presence of an entity reference decides, not skillType, so one skill can summon and also
    // buff or attack.
    return AssetReferenceUtils::IsDataValid(summon.remoteMonsterCharacterEntity) ? &summon : nullptr;
}

const SkillMount* Skill::TryGetMount() const
{
    return AssetReferenceUtils::IsDataValid(mount.remoteMountEntity) ? &mount : nullptr;
}

const ItemCraft* Skill::TryGetItemCraft() const
{
    return itemCraft.craftingItem ? &itemCraft : nullptr;
}

const std::vector<StatusEffectApplying>* Skill::TryGetAttackStatusEffectApplyings() const
{
    return IsAttack() ? &attackStatusEffects : nullptr;
}

// When TryGetDamageInfo succeeds, the damage info sets the range and buffDistance is ignored; a
// null info then counts as range 0. Otherwise buffDistance at this level applies.
float Skill::GetCastDistance(const ISkillUser& user, std::int32_t level, bool isLeftHand) const
{
    Engine::Ref<Korvane::DamageInfo> info;
    if (TryGetDamageInfo(user, isLeftHand, info))
        return info ? info->GetDistance() : 0.0f;
    return buffDistance.GetAmount(level);
}

float Skill::GetCastFov(const ISkillUser& user, std::int32_t level, bool isLeftHand) const
{
    Engine::Ref<Korvane::DamageInfo> info;
    if (TryGetDamageInfo(user, isLeftHand, info))
        return info ? info->GetFov() : 0.0f;
    // Without damage info the angle comes from the base class, as there is no buff counterpart to
    // buffDistance here.
    return BaseSkill::GetCastFov(user, level, isLeftHand);
}

// Tests the target by buff type first and runs the base check only if that passes. gameMessage is
// cleared at the start because its value after the base check decides the fallback at the end.
bool Skill::CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand, std::uint32_t targetObjectId,
                   UITextKeys& gameMessage, bool isItem)
{
    gameMessage = UITextKeys::NONE;
    ISkillUser* target = character.FindCharacter(targetObjectId);
    // A missing target and a dead one are treated alike; the cases below dereference target only
    // when this is false.
    const bool targetGone = target == nullptr || target->IsDead();
    bool fails = false;
    switch (skillBuffType) {
        case SkillBuffType::BuffToTarget:
            fails = targetGone && !buffToUserIfNoTarget;
            break;
        case SkillBuffType::BuffToAlly:
            // With no living target the outcome rests on buffToUserIfNoTarget. A living target
            // must be an ally: a living enemy fails here even when that flag is set.
            fails = targetGone ? !buffToUserIfNoTarget : !target->IsAlly(character);
            break;
        case SkillBuffType::BuffToEnemy:
            // Here buffToUserIfNoTarget has no say: an enemy buff needs a living target that is
            // not an ally.
            fails = targetGone || target->IsAlly(character);
            break;
        case SkillBuffType::BuffToPartyMember:
            // Ids below 1 never match, so two characters that both have party id 0 are not members
            // of one party, while 3 and 3 are.
            fails = targetGone ? !buffToUserIfNoTarget
                               : !(character.PartyId() >= 1 && character.PartyId() == target->PartyId());
            break;
        default:
            break;
    }
    if (fails) {
        gameMessage = UITextKeys::UI_ERROR_NO_SKILL_TARGET;
        return false;
    }
    if (BaseSkill::CanUse(character, level, isLeftHand, targetObjectId, gameMessage, isItem))
        return true;
    // Only the base check's missing-target failure is forgiven, since the buff can go to the user
    // instead. The message is cleared so that a success carries no error.
    if (gameMessage == UITextKeys::UI_ERROR_NO_SKILL_TARGET && buffToUserIfNoTarget) {
        gameMessage = UITextKeys::NONE;
        return true;
    }
    return false;
}

void Skill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                                std::int32_t simulateSeed, std::uint8_t triggerIndex, std::uint8_t spreadIndex,
                                const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                                const AimPosition& aimPosition)
{
    // Passive skills and other types do nothing when applied.
    if (skillType != Korvane::SkillType::Active)
        return;
    // The buff goes first and does not depend on the attack, so a skill with both still buffs when
    // the launch below is not reached.
    ApplySkillBuff(user, level, weapon, targetObjectId);
    if (!IsAttack() || !damageAmounts)
        return;
    Engine::Ref<Korvane::DamageInfo> info;
    auto* attacker = dynamic_cast<BaseCharacterEntity*>(&user);
    // A launch needs the user to be a character entity and a damage info that is not null; if
    // either is missing, the skill ends quietly.
    if (attacker == nullptr || !TryGetDamageInfo(user, isLeftHand, info) || !info)
        return;
    // Runs to its first wait here and goes on by itself; the shared maps keep what the launch adds for the action.
    info->LaunchDamageEntity(Engine::Ref<BaseCharacterEntity>(*attacker), isLeftHand, weapon, simulateSeed,
                             triggerIndex, spreadIndex, Engine::Vec3(0.0f), damageAmounts,
                             Engine::Ref<BaseSkill>(*this), level, aimPosition)
        .Forget();
}

// Hands out the buff on the server only, and not for a dead user or a level below 1. The receivers
// follow from skillBuffType.
void Skill::ApplySkillBuff(ISkillUser& user, std::int32_t level, const CharacterItem& weapon,
                           std::uint32_t targetObjectId)
{
    if (user.IsDead() || level < 1 || !user.IsServer())
        return;
    // Skips null and dead receivers, which lets the cases below pass on a target that was not
    // found.
    const auto give = [&](ISkillUser* receiver) {
        if (receiver != nullptr && !receiver->IsDead())
            receiver->ApplyBuff(DataId(), BuffType::SkillBuff, level, user, weapon);
    };
    const float distance = buffDistance.GetAmount(level);
    ISkillUser* target = nullptr;
    // For types that need no target the lookup is skipped and target stays null.
    if (RequiredTarget())
        target = user.FindCharacter(targetObjectId);
    switch (skillBuffType) {
        case SkillBuffType::BuffToUser:
            give(&user);
            break;
        case SkillBuffType::BuffToNearbyAllies:
            for (ISkillUser* other : user.FindAliveCharacters(distance, true, false, false))
                give(other);
            // The user is served separately, so it gets the buff even when the search finds
            // nobody.
            give(&user);
            break;
        case SkillBuffType::BuffToNearbyCharacters:
            for (ISkillUser* other : user.FindAliveCharacters(distance, true, false, true))
                give(other);
            give(&user);
            break;
        case SkillBuffType::BuffToTarget:
            give(target == nullptr && buffToUserIfNoTarget ? &user : target);
            break;
        case SkillBuffType::Toggle: {
            const int index =
                CharacterRelatesDataExtensions::IndexOf(user.Character().Buffs(), BuffType::SkillBuff, DataId());
            // Index 0 is a valid hit, so the test is >= 0. Using the skill while its buff is on
            // removes the buff; the next use puts it back.
            if (index >= 0)
                user.RemoveBuffAt(index);
            else
                give(&user);
            break;
        }
        case SkillBuffType::BuffToAlly:
            // With the flag set, a missing target or one that is not an ally sends the buff to the
            // user. Without it the ally test is not repeated here; CanUse makes it.
            if (buffToUserIfNoTarget && (target == nullptr || !target->IsAlly(user)))
                give(&user);
            else
                give(target);
            break;
        case SkillBuffType::BuffToEnemy:
            if (target != nullptr && !target->IsAlly(user))
                give(target);
            break;
        case SkillBuffType::BuffToNearbyPartyMembers:
            // Without this check a user with party id 0 would match every nearby character that
            // also has 0. The user is buffed below either way.
            if (user.PartyId() > 0) {
                for (ISkillUser* other : user.FindAliveCharacters(distance, true, false, false)) {
                    if (other->PartyId() == user.PartyId())
                        give(other);
                }
            }
            give(&user);
            break;
        case SkillBuffType::BuffToPartyMember:
            // With the flag set, a user in party 3 aiming at a member of party 5 gets the buff
            // itself, and the same holds for a user without a party.
            if (buffToUserIfNoTarget &&
                !(user.PartyId() >= 1 && target != nullptr && target->PartyId() == user.PartyId()))
                give(&user);
            else
                give(target);
            break;
        case SkillBuffType::None:
        default:
            break;
    }
}

DESCRIBE_ENUM(Skill::SkillAttackType, None, Normal, BasedOnWeapon);
DESCRIBE_ENUM(Skill::SkillBuffType, None, BuffToUser, BuffToNearbyAllies, BuffToNearbyCharacters, BuffToTarget, Toggle,
              BuffToAlly, BuffToEnemy, BuffToNearbyPartyMembers, BuffToPartyMember);
DESCRIBE_RECORD(SkillSummon, FIELDS(remoteMonsterCharacterEntity, duration, amountEachTime, maxStack, level,
                                    permanentDuration, notReplaceExistingSummon));
DESCRIBE_RECORD(SkillMount, FIELDS(remoteMountEntity));
// The effectiveness cache is not listed, as it can be rebuilt from effectivenessAttributes.
DESCRIBE(Skill, BaseSkill,
         FIELDS(skillType, skillAttackType, damageInfo, damageAmount, effectivenessAttributes, weaponDamageInflictions,
                weaponDamageMultiplicator, additionalDamageAmounts, increaseDamageAmountsWithBuffs, isDebuff, debuff,
                attackStatusEffects, harvestType, harvestDamageAmount, remoteDamageHitEffects, skillBuffType,
                buffDistance, buffToUserIfNoTarget, buff, summon, mount, itemCraft));

}  // namespace Korvane
