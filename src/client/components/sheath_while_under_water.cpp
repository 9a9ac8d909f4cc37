/*
 * Compares the owner's under-water flag with the last one handled and sets the weapons' sheathed
 * state from it.
 */
#include "client/components/sheath_while_under_water.h"

#include "engine/base/describe.h"
#include "game/core/movement_state.h"
#include "game/entities/player/base_player_character_entity.h"

DESCRIBE(Korvane::SheathWhileUnderWater, Engine::Component);

namespace Korvane {

void SheathWhileUnderWater::Start()
{
    _entity = GetComponent<BasePlayerCharacterEntity>();
    if (!_entity)
        SetEnabled(false);
}

void SheathWhileUnderWater::Update()
{
    if (!_entity || !_entity->IsOwnerClient())
        return;
    const bool underWater = HasFlag(_entity->MovementState(), MovementState::IsUnderWater);
    // The first test catches entering and leaving; the second catches weapons drawn under water.
    // On dry land neither holds, so the player's own choice stands.
    if (underWater != _previouslyUnderWater || (underWater && !_entity->IsWeaponsSheathed())) {
        _entity->SetIsWeaponsSheathed(underWater);
        _previouslyUnderWater = underWater;
    }
}

}  // namespace Korvane
