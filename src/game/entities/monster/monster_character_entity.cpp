/*
 * Sets up 3D and 2D monsters alike: the base set-up runs first, then a warning is logged if the
 * entity has no movement.
 */
#include "game/entities/monster/monster_character_entity.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace monster_character_entity {

// Only logs: set-up carries on, and the entity is left without movement.
void WarnWithoutMovement(BaseMonsterCharacterEntity& entity)
{
    if (!entity.Movement())
        Engine::Log::Warning(entity.Owner().Name(), "Did not setup entity movement component to this entity.");
}

}  // namespace monster_character_entity

void MonsterCharacterEntity::InitialRequiredComponents()
{
    BaseMonsterCharacterEntity::InitialRequiredComponents();
    monster_character_entity::WarnWithoutMovement(*this);
}

void MonsterCharacterEntity2D::InitialRequiredComponents()
{
    // The 2D entity is a sibling of the 3D one, so a step added to that override must be repeated
    // here.
    BaseMonsterCharacterEntity::InitialRequiredComponents();
    monster_character_entity::WarnWithoutMovement(*this);
}

}  // namespace Korvane

DESCRIBE(Korvane::MonsterCharacterEntity, Korvane::BaseMonsterCharacterEntity);
DESCRIBE(Korvane::MonsterCharacterEntity2D, Korvane::BaseMonsterCharacterEntity);
