#pragma once

#include <cstdint>

namespace Korvane {

enum class SkillType : std::uint8_t { Active = 0, Passive = 1, CraftItem = 2 };
/// Where a skill's ammunition comes from.
enum class RequireAmmoType : std::uint8_t { None = 0, BasedOnWeapon = 1, BasedOnSkill = 2 };
enum class HarvestType : std::uint8_t { None = 0, BasedOnWeapon = 1, BasedOnSkill = 2 };
enum class GuildSkillType : std::uint8_t { Active = 0, Passive = 1 };

}  // namespace Korvane
