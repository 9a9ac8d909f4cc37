#pragma once

#include "game/data/buff_type.h"

#include <cstdint>

namespace Korvane {

struct Buff;

namespace CharacterBuffData {

/// The definition a buff record of this type and data id stands for, from the game data: a skill's buff or debuff,
/// a potion's, a guild skill's or a status effect's. Null when the data is missing or carries none. The pointer
/// lives as long as the registered data object.
const Buff* Find(BuffType type, int32_t dataId);

}  // namespace CharacterBuffData

}  // namespace Korvane
