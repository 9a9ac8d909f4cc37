#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/assets/asset_reference_kinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Dravel {

/// Interface sound ids. Their names ("UI_Click") are the names of the players made for them.
enum class EnumSFXUIList : std::int32_t {
    Null = 0,
    UI_Click = 1,
    UI_Accept = 2,
    UI_Back = 3,
    UI_Select = 4,
    UI_Equip = 5,
    UI_Unequip = 6,
    UI_NightVisionOn = 7,
    UI_NightVisionOff = 8,
    UI_Buy = 9,
    UI_Play = 10,
    UI_Popup = 11,
    UI_LevelUp = 12,
    UI_ShowItem = 13,
};

/// Music ids.
enum class EnumBGMList : std::int32_t { Null = 0, BGM_Login = 1, BGM_MainMenu = 2 };

enum class KillStreakEnum : std::int32_t { None = 0, DoubleKill = 1, TripleKill = 2, QuadraKill = 3, PentaKill = 4 };

/// Ambience kinds; each has one shared clock in the sound manager.
enum class EnumAmbientList : std::int32_t {
    Null = 0,
    AmbientMap = 1,
    SafezoneUnchain = 2,
    SafezoneNatorus = 3,
    City = 4,
    Town = 5,
    Military = 6,
    Airport = 7,
    Forest = 8,
    River = 9,
    Ocean = 10,
    Wind = 11,
    Bird = 12,
    Animal = 13,
};

inline constexpr int AmbientKindCount = 14;

/// "NULL" for Null, else the value's own name; "" for a value outside the enum.
std::string_view SfxName(EnumSFXUIList id);
std::string_view BgmName(EnumBGMList id);
std::string_view AmbientName(EnumAmbientList id);
/// The music id of a name, ignoring case; none for a name that is no music id.
std::optional<EnumBGMList> BgmFromName(std::string_view name);

/// A sound record that knows the source it plays on.
class ISoundData {
public:
    virtual ~ISoundData() = default;
    virtual const Engine::Ref<Engine::AudioSource>& Source() const = 0;
    virtual void SetAudioSource(Engine::Ref<Engine::AudioSource> source) = 0;
};

/// An interface sound or a music track of the manager's catalogue, or the record of one player. Registered under
/// each of its two ids that is not Null.
class SoundData : public ISoundData {
public:
    EnumSFXUIList sfxID = EnumSFXUIList::Null;
    EnumBGMList bgmID = EnumBGMList::Null;
    Engine::Ref<Engine::AudioClip> clip;  ///< Optional; wins over `remoteClip`.
    Korvane::AssetReferenceAudioClip remoteClip;
    Engine::Ref<Engine::AudioSource> source;  ///< Runtime: the source last registered for this entry.

    SoundData() = default;
    /// A music entry's source gets priority 130.
    SoundData(EnumSFXUIList sfx, EnumBGMList bgm, Engine::Ref<Engine::AudioClip> clipValue,
              Engine::Ref<Engine::AudioSource> sourceValue);

    const Engine::Ref<Engine::AudioSource>& Source() const override { return source; }
    void SetAudioSource(Engine::Ref<Engine::AudioSource> value) override { source = std::move(value); }
    /// `clip` when set; else the remote clip through the remote asset cache when that reference is valid; else none.
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetClip() const;
};

/// The announcer's line of one streak.
struct KillStreakSoundData {
    KillStreakEnum streakId = KillStreakEnum::None;
    Korvane::AssetReferenceAudioClip audioClip;

    /// None without a reference, else the clip through the remote asset cache.
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetSound() const;
};

/// The clips of an ambience for one half of the day. `timeType` only labels the entry.
struct AmbientTimeSound {
    std::int32_t timeType = 0;
    std::vector<Korvane::AssetReferenceAudioClip> remoteClips;

    /// A uniformly picked clip through the remote asset cache; none for an empty list.
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetRandomSound() const;
};

/// An ambience record: registered in the manager (its clip lists and its kind's clock), or a zone's own (its kind
/// and its source). Entry i of `eachTimeSounds` serves day/night index i; the last serves every higher index.
class AmbientSoundData : public ISoundData {
public:
    EnumAmbientList ambId = EnumAmbientList::Null;
    std::vector<AmbientTimeSound> eachTimeSounds;
    Engine::Ref<Engine::AudioSource> source;     ///< Runtime.
    Engine::Ref<Engine::AudioClip> currentClip;  ///< Runtime: the kind's clip now.
    float clipTime = 0.0f;                       ///< Runtime: seconds into `currentClip`.

    AmbientSoundData() = default;
    AmbientSoundData(EnumAmbientList id, std::vector<AmbientTimeSound> sounds, Engine::Ref<Engine::AudioSource> src,
                     Engine::Ref<Engine::AudioClip> clipNow, float currentTime);

    const Engine::Ref<Engine::AudioSource>& Source() const override { return source; }
    void SetAudioSource(Engine::Ref<Engine::AudioSource> value) override { source = std::move(value); }
};

}  // namespace Dravel
