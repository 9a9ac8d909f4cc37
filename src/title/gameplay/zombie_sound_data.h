#pragma once

#include "game/data/character_sound_data.h"

#include <cstdint>
#include <optional>

namespace Dravel {

/// A zombie's sound set: the common character sounds plus the alert on first engaging an enemy and the idle groans.
class ZombieSoundData : public Korvane::BaseCharacterSoundData {
public:
    enum class BehaviourType : std::int32_t { Alert = 0, Hurt = 1, Death = 2, IdleGroan = 3 };

    Korvane::AudioReferences alertSounds;
    Korvane::AudioReferences groanSounds;

    ~ZombieSoundData() override;

    /// The list of that behaviour; none for a value outside the enum.
    std::optional<Korvane::AudioReferences> GetSoundsFromType(BehaviourType type) const;
    /// The same list in place (valid while the data lives and is not edited); null for a value outside the enum.
    const Korvane::AudioReferences* SoundsOfType(BehaviourType type) const;
};

}  // namespace Dravel
