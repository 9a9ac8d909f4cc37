#include "game/entities/player/player_character_pk_component.h"

namespace Korvane {

void PlayerCharacterPkComponent::TogglePkMode()
{
    // Player-kill mode changes nothing in the rules of this game: the confirmation is all the switch does.
}

}  // namespace Korvane
