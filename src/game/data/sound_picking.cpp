/*
 * Picks one clip at random, either from loaded clips or from references that are loaded on demand.
 * AudioGenderSFX chooses a list by gender and passes it to RemoteAssetExt::GetRandomSound, which
 * draws a reference and awaits its clip.
 */
#include "game/data/sound_picking.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/assets/remote_assets_manager.h"
#include "game/core/generic_utils_scene.h"

#include <stdexcept>

DESCRIBE_RECORD(Korvane::AudioGenderSFX, FIELDS(remoteMaleAudios, remoteFemaleAudios));

namespace Korvane {

Engine::Ref<Engine::AudioClip> AudioExt::GetRandomSound(std::span<const Engine::Ref<Engine::AudioClip>> clips)
{
    std::int32_t index = -1;
    return GenericUtils::GetRandomObjectInArray(clips, index);
}

const AssetReferenceAudioClip& RemoteAssetExt::GetRandAssetRefClip(std::span<const AssetReferenceAudioClip> references,
                                                                   std::int32_t& index)
{
    if (references.empty())
        throw std::out_of_range("a random sound was asked of an empty list");
    // The upper bound is exclusive: three references give an index from 0 to 2.
    index = Engine::Random::Range(0, static_cast<std::int32_t>(references.size()));
    return references[static_cast<std::size_t>(index)];
}

Engine::Task<Engine::Ref<Engine::AudioClip>> RemoteAssetExt::GetRandomSound(
    std::vector<AssetReferenceAudioClip> references)
{
    // Tested before the draw because GetRandAssetRefClip throws on an empty list.
    if (references.empty())
        co_return Engine::Ref<Engine::AudioClip>();
    std::int32_t index = -1;
    // The reference points into the coroutine's own by-value parameter, so it stays valid while
    // the load is awaited. Taking the list by reference would break that.
    const AssetReferenceAudioClip& picked = GetRandAssetRefClip(references, index);
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::AudioClip>(picked);
}

Engine::Task<Engine::Ref<Engine::AudioClip>> AudioGenderSFX::GetRandomSound(Gender gender)
{
    _currentGender = gender;
    return RemoteAssetExt::GetRandomSound(gender == Gender::Male ? remoteMaleAudios : remoteFemaleAudios);
}

}  // namespace Korvane
