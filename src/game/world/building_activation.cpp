#include "game/world/building_activation.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_building_component.h"

#include "engine/scene/find_objects.h"

namespace Korvane::BuildingActivation {

Engine::Ref<PlayerCharacterBuildingComponent> LocalBuildingComponent()
{
    for (const Engine::Ref<BasePlayerCharacterEntity>& player : Engine::FindObjectsOfType<BasePlayerCharacterEntity>())
        if (player && player->IsOwnerClient())
            return player->Building;
    return {};
}

}  // namespace Korvane::BuildingActivation
