/*
 * Maps a ground material or a player behaviour to the matching list of authored sound clips. Both
 * lookups are plain switches that return a copy of the list, so callers may change what they get
 * without touching the asset. They differ on unknown values: footsteps give an empty list,
 * behaviours give no list at all. Picking and loading a clip is left to the caller.
 */
#include "game/data/character_sound_data.h"

#include "engine/base/describe.h"
#include "game/models/effects/impact_effects.h"

DESCRIBE(Korvane::BaseCharacterSoundData, Engine::DataAsset,
         FIELDS(hurtSounds, deathSounds, swimmingSounds, swimmingIdleSounds, fallToGroundSounds, normalFootsteps,
                waterFootsteps, groundFootsteps, grassFootsteps, concreteFootsteps, dirtFootsteps, metalFootsteps,
                woodFootsteps, snowFootsteps, glassFootsteps, fabricFootsteps, rockFootsteps, tileFootsteps,
                thinmetalFootsteps, cardboardFootsteps, sandFootsteps));
DESCRIBE_ENUM(Korvane::PlayerCharacterSoundData::BehaviourType, Swimming, SwimmingIdle, Hurt, Death, Jump, Fall,
              Exhausted, ExhaustedMove);
// Names only the lists added for players; the shared ones are described with the base class.
DESCRIBE(Korvane::PlayerCharacterSoundData, Korvane::BaseCharacterSoundData,
         FIELDS(jumpSounds, exhaustedSounds, exhaustedMovingSounds));

namespace Korvane {

// The destructor is pure virtual, which keeps the class abstract, but derived destructors still
// call it, so it needs this definition to link.
BaseCharacterSoundData::~BaseCharacterSoundData() = default;

AudioReferences BaseCharacterSoundData::GetFootstepSoundsFromType(TerrainMaterialType type) const
{
    // The header only forward-declares the material enum; its enumerators come from
    // impact_effects.h. A new material needs a list field, an entry in the description above and a
    // case here, otherwise it falls to the default.
    switch (type) {
        case TerrainMaterialType::Normal:
            return normalFootsteps;
        case TerrainMaterialType::Water:
            return waterFootsteps;
        case TerrainMaterialType::Ground:
            return groundFootsteps;
        case TerrainMaterialType::Grass:
            return grassFootsteps;
        case TerrainMaterialType::Concrete:
            return concreteFootsteps;
        case TerrainMaterialType::Dirt:
            return dirtFootsteps;
        case TerrainMaterialType::Metal:
            return metalFootsteps;
        case TerrainMaterialType::Wood:
            return woodFootsteps;
        case TerrainMaterialType::Snow:
            return snowFootsteps;
        case TerrainMaterialType::Glass:
            return glassFootsteps;
        case TerrainMaterialType::Fabric:
            return fabricFootsteps;
        case TerrainMaterialType::Rock:
            return rockFootsteps;
        case TerrainMaterialType::Tile:
            return tileFootsteps;
        case TerrainMaterialType::Thinmetal:
            return thinmetalFootsteps;
        case TerrainMaterialType::Cardboard:
            return cardboardFootsteps;
        case TerrainMaterialType::Sand:
            return sandFootsteps;
        default:
            // A caller cannot tell this from a known material whose list was left empty.
            return {};
    }
}

PlayerCharacterSoundData::~PlayerCharacterSoundData() = default;

// An empty optional means an unknown behaviour, while a known behaviour without clips gives an
// optional holding an empty list. Test both before picking a clip.
std::optional<AudioReferences> PlayerCharacterSoundData::GetSoundsFromType(BehaviourType type) const
{
    switch (type) {
        case BehaviourType::Swimming:
            // Swimming, hurt, death and fall use lists inherited from the base class; jump and
            // exhaustion use the player's own.
            return swimmingSounds;
        case BehaviourType::SwimmingIdle:
            return swimmingIdleSounds;
        case BehaviourType::Hurt:
            return hurtSounds;
        case BehaviourType::Death:
            return deathSounds;
        case BehaviourType::Jump:
            return jumpSounds;
        case BehaviourType::Fall:
            return fallToGroundSounds;
        case BehaviourType::Exhausted:
            return exhaustedSounds;
        case BehaviourType::ExhaustedMove:
            return exhaustedMovingSounds;
        default:
            return std::nullopt;
    }
}

}  // namespace Korvane
