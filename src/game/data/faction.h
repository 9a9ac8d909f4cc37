#pragma once

#include "game/data/base_game_data.h"
#include "game/data/buff.h"

#include <memory>

namespace Korvane {

class CalculatedBuff;

/// A side that a character chooses at creation; its buff is worn by every member for as long as it belongs.
/// A locked faction is not offered at creation.
class Faction : public BaseGameData {
public:
    bool isLocked = false;
    Korvane::Buff buff;  ///< At level 1, added to every member's stats.

    bool IsLocked() const { return isLocked; }
    void SetIsLocked(bool value) { isLocked = value; }
    const Korvane::Buff& Buff() const { return buff; }
    void SetBuff(Korvane::Buff value) { buff = std::move(value); }
    /// `buff` at level 1, evaluated on first read and kept: a later SetBuff does not rebuild it.
    const CalculatedBuff& CacheBuff() const;

    Faction();
    ~Faction() override;

private:
    mutable std::unique_ptr<CalculatedBuff> _cacheBuff;
};

/// An icon that a guild picks; its title, description and icon are the choice shown.
class GuildIcon : public BaseGameData {};

}  // namespace Korvane
