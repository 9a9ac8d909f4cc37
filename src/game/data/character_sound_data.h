#pragma once

#include "engine/assets/data_asset.h"
#include "game/assets/asset_reference_kinds.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

/// Ground materials for footsteps (game/models: impact_effects.h).
enum class TerrainMaterialType : std::uint8_t;

using AudioReferences = std::vector<AssetReferenceAudioClip>;

/// A character's authored sound set: hurt, death, swimming and fall sounds and one footstep list per ground material,
/// each a list of remote clips loaded on first use. Only its kinds (player, zombie) are authored.
class BaseCharacterSoundData : public Engine::DataAsset {
public:
    AudioReferences hurtSounds;
    AudioReferences deathSounds;
    AudioReferences swimmingSounds;
    AudioReferences swimmingIdleSounds;
    AudioReferences fallToGroundSounds;
    AudioReferences normalFootsteps;
    AudioReferences waterFootsteps;
    AudioReferences groundFootsteps;
    AudioReferences grassFootsteps;
    AudioReferences concreteFootsteps;
    AudioReferences dirtFootsteps;
    AudioReferences metalFootsteps;
    AudioReferences woodFootsteps;
    AudioReferences snowFootsteps;
    AudioReferences glassFootsteps;
    AudioReferences fabricFootsteps;
    AudioReferences rockFootsteps;
    AudioReferences tileFootsteps;
    AudioReferences thinmetalFootsteps;
    AudioReferences cardboardFootsteps;
    AudioReferences sandFootsteps;

    ~BaseCharacterSoundData() override = 0;

    /// The footstep list of that material; an empty list for Null and unknown values.
    AudioReferences GetFootstepSoundsFromType(TerrainMaterialType type) const;
};

/// The player character's sounds: the common set plus jumping and exhaustion.
class PlayerCharacterSoundData : public BaseCharacterSoundData {
public:
    enum class BehaviourType : std::int32_t {
        Swimming = 0,
        SwimmingIdle = 1,
        Hurt = 2,
        Death = 3,
        Jump = 4,
        Fall = 5,
        Exhausted = 6,
        ExhaustedMove = 7,
    };

    AudioReferences jumpSounds;
    AudioReferences exhaustedSounds;
    AudioReferences exhaustedMovingSounds;

    ~PlayerCharacterSoundData() override;

    /// The list of that behaviour; none for a value outside the enum.
    std::optional<AudioReferences> GetSoundsFromType(BehaviourType type) const;
};

}  // namespace Korvane
