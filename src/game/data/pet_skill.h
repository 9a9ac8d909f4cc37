#pragma once

#include "engine/base/ref.h"

#include <cstdint>

namespace Korvane {

class BaseSkill;
class ExpTable;

/// One skill of a pet class with the cumulative thresholds of its levels.
struct PetSkill {
    Engine::Ref<ExpTable> expTable;
    Engine::Ref<BaseSkill> skill;
    std::int32_t level = 0;  ///< The class level of the skill; read only by CacheSkillLevels.
};

}  // namespace Korvane
