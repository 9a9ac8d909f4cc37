#pragma once

#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

/// The player character of a 3D game. Without a movement component it warns and stands still.
class PlayerCharacterEntity : public BasePlayerCharacterEntity {
protected:
    void InitialRequiredComponents() override;
};

/// The player character of a 2D game; the same warning without a movement component.
class PlayerCharacterEntity2D : public BasePlayerCharacterEntity {
protected:
    void InitialRequiredComponents() override;
};

}  // namespace Korvane
