/*
 * Describes the PetSkill record, including the types its header only forward-declares.
 */
#include "game/data/pet_skill.h"

#include "game/data/skills/base_skill.h"
#include "game/instance/exp_table.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE_RECORD(PetSkill, FIELDS(expTable, skill, level));

}  // namespace Korvane
