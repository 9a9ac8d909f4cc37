#include "game/entities/player/player_character_entity.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"

namespace Korvane {

void PlayerCharacterEntity::InitialRequiredComponents()
{
    BasePlayerCharacterEntity::InitialRequiredComponents();
    if (!Movement())
        Engine::Log::Warning(Title(), "Did not setup entity movement component to this entity.");
}

}  // namespace Korvane

DESCRIBE(Korvane::PlayerCharacterEntity, Korvane::BasePlayerCharacterEntity, FIELDS());
