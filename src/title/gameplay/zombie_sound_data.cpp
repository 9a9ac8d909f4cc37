/*
 * Maps a zombie behaviour to one of four sound lists; the by-value lookup wraps the pointer
 * lookup, so the mapping lives in a single switch.
 */
#include "title/gameplay/zombie_sound_data.h"

#include "engine/base/describe.h"

DESCRIBE_ENUM(Dravel::ZombieSoundData::BehaviourType, Alert, Hurt, Death, IdleGroan);
// Just the two lists declared in this class are named; hurtSounds and deathSounds are inherited
// from the base.
DESCRIBE(Dravel::ZombieSoundData, Korvane::BaseCharacterSoundData, FIELDS(alertSounds, groanSounds));

namespace Dravel {

ZombieSoundData::~ZombieSoundData() = default;

std::optional<Korvane::AudioReferences> ZombieSoundData::GetSoundsFromType(BehaviourType type) const
{
    const Korvane::AudioReferences* sounds = SoundsOfType(type);
    // Copies the list, so the result outlives later edits to the data.
    return sounds != nullptr ? std::optional<Korvane::AudioReferences>(*sounds) : std::nullopt;
}

const Korvane::AudioReferences* ZombieSoundData::SoundsOfType(BehaviourType type) const
{
    switch (type) {
        case BehaviourType::Alert:
            return &alertSounds;
        case BehaviourType::Hurt:
            return &hurtSounds;
        case BehaviourType::Death:
            return &deathSounds;
        case BehaviourType::IdleGroan:
            return &groanSounds;
        default:
            return nullptr;
    }
}

}  // namespace Dravel
