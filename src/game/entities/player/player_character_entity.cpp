/*
 * Two player character classes that extend their base's component setup with one shared check,
 * which logs a warning when the entity has no movement component.
 */
#include "game/entities/player/player_character_entity.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"

namespace Korvane {

namespace player_character_entity {

void WarnWithoutMovement(BasePlayerCharacterEntity& entity)
{
    if (!entity.Movement())
        Engine::Log::Warning(entity.Title(), "Did not setup entity movement component to this entity.");
}

}  // namespace player_character_entity

void PlayerCharacterEntity::InitialRequiredComponents()
{
    // The base setup runs first, so the check sees the entity as that setup leaves it; a missing
    // component is logged and nothing stops.
    BasePlayerCharacterEntity::InitialRequiredComponents();
    player_character_entity::WarnWithoutMovement(*this);
}

void PlayerCharacterEntity2D::InitialRequiredComponents()
{
    BasePlayerCharacterEntity::InitialRequiredComponents();
    player_character_entity::WarnWithoutMovement(*this);
}

}  // namespace Korvane

DESCRIBE(Korvane::PlayerCharacterEntity, Korvane::BasePlayerCharacterEntity, FIELDS());
DESCRIBE(Korvane::PlayerCharacterEntity2D, Korvane::BasePlayerCharacterEntity, FIELDS());
