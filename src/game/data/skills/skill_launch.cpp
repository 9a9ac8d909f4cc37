/*
 * Decides where a skill's damage comes from, which transform it starts at and which point a
 * default attack aims at. Skill::GetApplyTransform asks Skill::TryGetDamageInfo for a damage info,
 * then asks that info for a transform, and ends at the user's melee damage transform if either
 * step gives nothing. Both aim functions fall back in the same way, to the user's own position. No
 * function here changes the skill, so the answers depend on its data and on the arguments.
 */
#include "game/character/character_data_queries.h"
#include "game/data/skills/base_area_skill.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_entity.h"

#include "engine/scene/transform.h"

namespace Korvane {

namespace skill_launch {

/// Every skill user in the game is a character entity; the launch needs its transforms.
BaseCharacterEntity* AsEntity(ISkillUser& user)
{
    // Gives null for a user that is not a character entity, so each caller tests the result before
    // using it.
    return dynamic_cast<BaseCharacterEntity*>(&user);
}

}  // namespace skill_launch

bool BaseSkill::TryGetDamageInfo(const ISkillUser&, bool, Engine::Ref<DamageInfo>& damageInfo) const
{
    damageInfo = {};
    return false;
}

Engine::Ref<DamageInfo> BaseSkill::GetDamageInfo(const ISkillUser& user, bool isLeftHand) const
{
    Engine::Ref<DamageInfo> damageInfo;
    // Returns an empty reference when TryGetDamageInfo says false, even if that call has filled
    // the out parameter.
    return TryGetDamageInfo(user, isLeftHand, damageInfo) ? damageInfo : Engine::Ref<DamageInfo>();
}

Engine::Ref<Engine::Transform> BaseSkill::GetApplyTransform(ISkillUser& user, bool) const
{
    BaseCharacterEntity* entity = skill_launch::AsEntity(user);
    return entity ? entity->meleeDamageTransform : Engine::Ref<Engine::Transform>();
}

glm::vec3 BaseSkill::GetDefaultAttackAimPosition(const ISkillUser& user, std::int32_t, bool,
                                                 const Engine::Ref<IDamageableEntity>& target) const
{
    if (target) {
        if (Engine::Ref<Engine::Transform> aim = target->OpponentAimTransform())
            return aim->Position();
    }
    return user.Position();
}

glm::vec3 BaseAreaSkill::GetDefaultAttackAimPosition(const ISkillUser& user, std::int32_t, bool,
                                                     const Engine::Ref<IDamageableEntity>& target) const
{
    if (Engine::Ref<BaseGameEntity> entity = target.As<BaseGameEntity>())
        return entity->MovementTransform().Position();
    return user.Position();
}

bool Skill::TryGetDamageInfo(const ISkillUser& user, bool isLeftHand, Engine::Ref<Korvane::DamageInfo>& result) const
{
    switch (skillAttackType) {
        case SkillAttackType::BasedOnWeapon:
            result = CharacterDataExtensions::GetAvailableWeaponDamageInfo(user.Character(), isLeftHand);
            return true;
        // True tells that the skill attacks, not that result is set: damageInfo may be empty here,
        // which is why GetApplyTransform also tests the reference.
        case SkillAttackType::Normal:
            result = damageInfo;
            return true;
        case SkillAttackType::None:
            break;
    }
    // A skill that does not attack still hands out its damageInfo, so callers must go by the
    // returned false.
    result = damageInfo;
    return false;
}

Engine::Ref<Engine::Transform> Skill::GetApplyTransform(ISkillUser& user, bool isLeftHand) const
{
    Engine::Ref<Korvane::DamageInfo> info;
    BaseCharacterEntity* entity = skill_launch::AsEntity(user);
    if (entity && TryGetDamageInfo(user, isLeftHand, info) && info) {
        if (Engine::Ref<Engine::Transform> transform = info->GetDamageTransform(*entity, isLeftHand))
            return transform;
    }
    return BaseSkill::GetApplyTransform(user, isLeftHand);
}

}  // namespace Korvane
