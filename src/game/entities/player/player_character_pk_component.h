#pragma once

#include "game/entities/game_entity_component.h"

namespace Korvane {

class BasePlayerCharacterEntity;

/// The player-kill mode switch that the PK screen calls once the player confirms. Turning the mode on or off has no
/// effect of its own yet; this is where it goes.
class PlayerCharacterPkComponent : public BaseNetworkedGameEntityComponent<BasePlayerCharacterEntity> {
public:
    void TogglePkMode();
};

}  // namespace Korvane
