#include "game/entities/character/base_character_entity_search_inl.h"

#include "game/entities/entity_info.h"

namespace Korvane {

bool BaseCharacterEntity::IsEntityWhichLookingFor(DamageableEntity& entity, bool findForAlive, bool findForAlly,
                                                  bool findForEnemy, bool findForNeutral, bool findInFov,
                                                  float fov) const
{
    if (&entity == static_cast<const DamageableEntity*>(this))
        return false;
    if (findForAlive && entity.CurrentHp() < 1)
        return false;
    if (findInFov && !IsPositionInFov(fov, entity.GetTransform().Position()))
        return false;
    const EntityInfo info = GetInfo();
    if (findForAlly && entity.IsAlly(info))
        return true;
    if (findForEnemy) {
        if (entity.IsEnemy(info))
            return true;
        if (!findForNeutral)
            return false;
    }
    if (!findForEnemy && !findForNeutral)
        return false;
    return entity.IsNeutral(info);
}

}  // namespace Korvane

namespace Korvane {

// The searches that most callers use are compiled here once.
template std::vector<Engine::Ref<BaseCharacterEntity>> BaseCharacterEntity::FindEntities<BaseCharacterEntity>(
    Engine::Vec3, float, bool, bool, bool, bool, int32_t, bool, float);
template Engine::Ref<BaseCharacterEntity> BaseCharacterEntity::FindNearestEntity<BaseCharacterEntity>(
    Engine::Vec3, float, bool, bool, bool, bool, int32_t, bool, float);
template std::vector<Engine::Ref<BaseGameEntity>> BaseCharacterEntity::FindGameEntitiesInDistance<BaseGameEntity>(
    float, int32_t);
template bool BaseCharacterEntity::IsGameEntityInDistance<BaseGameEntity>(const Engine::Ref<BaseGameEntity>&, float,
                                                                          bool);
template bool BaseCharacterEntity::TryGetTargetEntity<BaseCharacterEntity>(Engine::Ref<BaseCharacterEntity>&) const;

}  // namespace Korvane
