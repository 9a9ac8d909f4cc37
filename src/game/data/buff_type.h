#pragma once

#include <cstdint>

namespace Korvane {

/// The kind of source that carries a buff; part of a buff's key on the character.
enum class BuffType : std::uint8_t {
    SkillBuff = 0,
    SkillDebuff = 1,
    PotionBuff = 2,
    GuildSkillBuff = 3,
    StatusEffect = 4
};

/// A preset of restrictions that replaces a buff's own restriction flags when it is not None.
enum class AilmentPresets : std::int32_t { None = 0, Stun = 1, Mute = 2, Freeze = 3 };

}  // namespace Korvane
