#pragma once

#include "game/entities/monster/base_monster_character_entity.h"

namespace Korvane {

/// A monster in a 3D game. Warns at set-up when its object carries no movement.
class MonsterCharacterEntity : public BaseMonsterCharacterEntity {
protected:
    void InitialRequiredComponents() override;
};

/// A monster in a 2D game.
class MonsterCharacterEntity2D : public BaseMonsterCharacterEntity {
protected:
    void InitialRequiredComponents() override;
};

}  // namespace Korvane
