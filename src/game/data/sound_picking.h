#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/data/base_character.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Korvane {

/// Picking one clip at random (uniformly, from the engine's global random) out of a list.
namespace AudioExt {
/// None for an empty list.
Engine::Ref<Engine::AudioClip> GetRandomSound(std::span<const Engine::Ref<Engine::AudioClip>> clips);
}  // namespace AudioExt

namespace RemoteAssetExt {
/// A uniformly chosen reference and its index. The list must not be empty (std::out_of_range).
const AssetReferenceAudioClip& GetRandAssetRefClip(std::span<const AssetReferenceAudioClip> references,
                                                   std::int32_t& index);
/// Picks one reference and gets its clip from the remote asset cache, loading it there on first use. None for an
/// empty list, an invalid reference or a failed load. The list is copied, so it may change meanwhile.
Engine::Task<Engine::Ref<Engine::AudioClip>> GetRandomSound(std::vector<AssetReferenceAudioClip> references);
}  // namespace RemoteAssetExt

/// The use sound of an item, by the user's gender.
struct AudioGenderSFX {
    std::vector<AssetReferenceAudioClip> remoteMaleAudios;
    std::vector<AssetReferenceAudioClip> remoteFemaleAudios;
    Gender _currentGender = Gender::Male;  ///< The gender of the last request.

    /// A random clip of the male list for Male, of the female list for any other gender; none for an empty list.
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetRandomSound(Gender gender);
};

}  // namespace Korvane
