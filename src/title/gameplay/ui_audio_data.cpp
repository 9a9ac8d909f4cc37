/*
 * Turns sound, music and ambience ids into names and back, and finds the clip a sound record
 * stands for. An id's number is its index in a name table, and the three name functions share one
 * bounds-checked lookup. Clips come back as tasks: a loaded clip is wrapped as it is, a remote
 * reference goes through the remote asset cache. The descriptions at the end list the enumerators
 * and the record fields, and must keep step with the header.
 */
#include "title/gameplay/ui_audio_data.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/data/sound_picking.h"

#include <array>
#include <cctype>

namespace Dravel {
namespace ui_audio_data {

// Position is meaning: entry i must be the name of the id with value i. A new id needs its name at
// the same index here and in the description below. With too few names the array still compiles,
// and its last entries are empty views.
constexpr std::array<std::string_view, 14> SfxNames{
    "NULL",     "UI_Click",   "UI_Accept",        "UI_Back",           "UI_Select",
    "UI_Equip", "UI_Unequip", "UI_NightVisionOn", "UI_NightVisionOff", "UI_Buy",
    "UI_Play",  "UI_Popup",   "UI_LevelUp",       "UI_ShowItem"};
constexpr std::array<std::string_view, 3> BgmNames{"NULL", "BGM_Login", "BGM_MainMenu"};
constexpr std::array<std::string_view, AmbientKindCount> AmbientNames{
    "NULL",    "AmbientMap", "SafezoneUnchain", "SafezoneNatorus", "City", "Town", "Military",
    "Airport", "Forest",     "River",           "Ocean",           "Wind", "Bird", "Animal"};

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::int32_t value)
{
    // For the 14 sound names, 13 gives "UI_ShowItem", while 14 and -1 give an empty view.
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)]
                                                             : std::string_view();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Takes the reference by value so that the coroutine owns its copy. The record it came from may
// change or go while the load is pending.
Engine::Task<Engine::Ref<Engine::AudioClip>> LoadRemote(Korvane::AssetReferenceAudioClip reference)
{
    if (!Korvane::AssetReferenceUtils::IsDataValid(reference))
        co_return Engine::Ref<Engine::AudioClip>();
    co_return co_await Korvane::RemoteAssetsManager::GetOrLoadObjectAsync<Engine::AudioClip>(reference);
}

// Gives a clip already at hand the same task type as a remote load, so GetClip can return either.
Engine::Task<Engine::Ref<Engine::AudioClip>> Ready(Engine::Ref<Engine::AudioClip> clip)
{
    co_return clip;
}

}  // namespace ui_audio_data

std::string_view SfxName(EnumSFXUIList id)
{
    return ui_audio_data::NameAt(ui_audio_data::SfxNames, static_cast<std::int32_t>(id));
}

std::string_view BgmName(EnumBGMList id)
{
    return ui_audio_data::NameAt(ui_audio_data::BgmNames, static_cast<std::int32_t>(id));
}

std::string_view AmbientName(EnumAmbientList id)
{
    return ui_audio_data::NameAt(ui_audio_data::AmbientNames, static_cast<std::int32_t>(id));
}

// "bgm_login" gives BGM_Login. "null" in any case gives the id Null, not an empty optional, so a
// caller that wants real music must test for both.
std::optional<EnumBGMList> BgmFromName(std::string_view name)
{
    for (std::size_t i = 0; i < ui_audio_data::BgmNames.size(); ++i)
        if (ui_audio_data::EqualsIgnoringCase(name, ui_audio_data::BgmNames[i]))
            return static_cast<EnumBGMList>(i);
    return std::nullopt;
}

SoundData::SoundData(EnumSFXUIList sfx, EnumBGMList bgm, Engine::Ref<Engine::AudioClip> clipValue,
                     Engine::Ref<Engine::AudioSource> sourceValue)
    : sfxID(sfx), bgmID(bgm), clip(std::move(clipValue)), source(std::move(sourceValue))
{
    // Tests the members, not the parameters: sourceValue has already been moved from.
    if (bgmID != EnumBGMList::Null && source)
        source->priority = 130;
}

// Not a coroutine itself: it picks a helper that copies what it needs, so the task does not lean
// on this record afterwards.
Engine::Task<Engine::Ref<Engine::AudioClip>> SoundData::GetClip() const
{
    if (clip)
        return ui_audio_data::Ready(clip);
    return ui_audio_data::LoadRemote(remoteClip);
}

Engine::Task<Engine::Ref<Engine::AudioClip>> KillStreakSoundData::GetSound() const
{
    return ui_audio_data::LoadRemote(audioClip);
}

Engine::Task<Engine::Ref<Engine::AudioClip>> AmbientTimeSound::GetRandomSound() const
{
    return Korvane::RemoteAssetExt::GetRandomSound(remoteClips);
}

AmbientSoundData::AmbientSoundData(EnumAmbientList id, std::vector<AmbientTimeSound> sounds,
                                   Engine::Ref<Engine::AudioSource> src, Engine::Ref<Engine::AudioClip> clipNow,
                                   float currentTime)
    : ambId(id),
      eachTimeSounds(std::move(sounds)),
      source(std::move(src)),
      currentClip(std::move(clipNow)),
      clipTime(currentTime)
{}

DESCRIBE_ENUM(EnumSFXUIList, Null, UI_Click, UI_Accept, UI_Back, UI_Select, UI_Equip, UI_Unequip, UI_NightVisionOn,
              UI_NightVisionOff, UI_Buy, UI_Play, UI_Popup, UI_LevelUp, UI_ShowItem);
DESCRIBE_ENUM(EnumBGMList, Null, BGM_Login, BGM_MainMenu);
DESCRIBE_ENUM(KillStreakEnum, None, DoubleKill, TripleKill, QuadraKill, PentaKill);
DESCRIBE_ENUM(EnumAmbientList, Null, AmbientMap, SafezoneUnchain, SafezoneNatorus, City, Town, Military, Airport,
              Forest, River, Ocean, Wind, Bird, Animal);
// The runtime members are left out of these lists: the sources, and for an ambience also
// currentClip and clipTime.
DESCRIBE_RECORD(SoundData, FIELDS(sfxID, bgmID, clip, remoteClip));
DESCRIBE_RECORD(KillStreakSoundData, FIELDS(streakId, audioClip));
DESCRIBE_RECORD(AmbientTimeSound, FIELDS(timeType, remoteClips));
DESCRIBE_RECORD(AmbientSoundData, FIELDS(ambId, eachTimeSounds));

}  // namespace Dravel
