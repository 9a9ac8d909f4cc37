/*
 * Keeps one clock per ambience kind and starts the zones on it, so that zones of the same kind are
 * heard in step. AmbientLoop advances clipTime in the kind's record, and when a clip ends it picks
 * the next one and hands it to the zones. A zone entered later joins at that clock through
 * PlayCurrentClipData. A turn between day and night raises _isForcedTransitionAmbient, which holds
 * back the loops' writes while DayNightTurn puts the new clips at 0. Loops and turn are suspended
 * at each await, so they check the manager and the registration again afterwards.
 */
#include "title/gameplay/ui_audio_manager.h"

#include "title/gameplay/day_night_controller.h"
#include "title/gameplay/ui_audio_players.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/device/build_info.h"

#include <algorithm>

namespace Dravel {
namespace ui_audio_manager_ambient {

constexpr std::string_view LogTag = "UIAudioManager";
constexpr float ForcedTransitionSeconds = 0.2f;

/// The kind's clock: after each physics step it counts unscaled time into the kind's clip and takes a new clip of the
/// time of day when that one has run out. Ends when the kind is no longer registered or the manager goes.
Engine::Task<void> AmbientLoop(Engine::Ref<UIAudioManager> manager, EnumAmbientList ambId, std::uint32_t generation)
{
    while (true) {
        co_await Engine::Wait::NextPhysicsStep();
        // During the wait the manager can go or register its kinds anew. A loop with an older
        // generation ends here, so that it does not advance the clock beside its successor.
        if (!manager || manager->AmbientGeneration() != generation || manager->RegisteredAmbient(ambId) == nullptr)
            co_return;
        // Without a day/night controller the clock stands still and no clip is picked.
        if (!manager->dayNightController)
            continue;
        float elapsed = manager->RegisteredAmbient(ambId)->clipTime;
        Engine::Ref<Engine::AudioClip> clip = manager->RegisteredAmbient(ambId)->currentClip;
        // The step that ends a clip stores an empty one with time 0, so the next step arrives here
        // to pick its successor.
        if (!clip) {
            clip = co_await manager->GetAmbientClipByTime(ambId);
            if (!manager || manager->AmbientGeneration() != generation || manager->RegisteredAmbient(ambId) == nullptr)
                co_return;
            if (!clip) {
                if (Engine::BuildInfo::IsDevelopmentBuild())
                    Engine::Log::Warning(LogTag, "Music: [{}] not Found!", AmbientName(ambId));
                co_return;
            }
            const std::vector<Engine::Ref<Korvane::BaseAudioPlayer>> players = manager->allAudioObject;
            for (const Engine::Ref<Korvane::BaseAudioPlayer>& entry : players) {
                const Engine::Ref<AmbientSoundPlayer> zone = entry ? entry.As<AmbientSoundPlayer>() : nullptr;
                if (!zone || zone->soundData.ambId != ambId || !zone->soundData.source)
                    continue;
                // Zones with nobody inside get the clip too but stay silent.
                zone->soundData.source->clip = clip;
                if (zone->isPlayerNearby)
                    zone->soundData.source->Play();
            }
        }
        // Physics steps are spaced in scaled time, so dividing by the scale gives real time: a
        // step of 0.02 s at scale 0.5 counts 0.04 s. A scale of 0 counts the plain step and avoids
        // a division by zero.
        elapsed +=
            Engine::Time::FixedDeltaTime() * (Engine::Time::TimeScale() > 0 ? 1.0f / Engine::Time::TimeScale() : 1.0f);
        if (clip && elapsed >= clip->Length()) {
            clip = {};
            elapsed = 0;
        }
        // During a forced turn this step's values are dropped, since they may stem from the clip
        // of the old half and would overwrite the clock that DayNightTurn has set.
        if (!manager->IsForcedTransitionAmbient())
            manager->SetAmbientClock(ambId, clip, elapsed);
    }
}

// Sets the clocks of all registered kinds first and only then restarts the occupied zones, because
// PlayCurrentClipData reads clip and time from the record.
Engine::Task<void> DayNightTurn(Engine::Ref<UIAudioManager> manager)
{
    for (int kind = 0; kind < AmbientKindCount; ++kind) {
        const auto ambId = static_cast<EnumAmbientList>(kind);
        if (!manager || manager->RegisteredAmbient(ambId) == nullptr)
            continue;
        const Engine::Ref<Engine::AudioClip> clip = co_await manager->GetAmbientClipByTime(ambId);
        if (manager && manager->RegisteredAmbient(ambId) != nullptr)
            manager->SetAmbientClock(ambId, clip, 0.0f);
    }
    if (!manager)
        co_return;
    // Iterates over a copy, so that a change to the manager's list during the loop cannot
    // invalidate the iteration.
    const std::vector<Engine::Ref<Korvane::BaseAudioPlayer>> players = manager->allAudioObject;
    for (const Engine::Ref<Korvane::BaseAudioPlayer>& entry : players) {
        const Engine::Ref<AmbientSoundPlayer> zone = entry ? entry.As<AmbientSoundPlayer>() : nullptr;
        if (zone && zone->isPlayerNearby && manager)
            manager->PlayCurrentClipData(*zone, zone->soundData.ambId);
    }
}

// Lets GetAmbientClipByTime return an awaitable task even when it has no clip to offer.
Engine::Task<Engine::Ref<Engine::AudioClip>> None()
{
    co_return Engine::Ref<Engine::AudioClip>();
}

}  // namespace ui_audio_manager_ambient

// The pointer leads into allAmbientData and holds only until that vector changes, so look the
// record up again after an await instead of keeping it.
const AmbientSoundData* UIAudioManager::RegisteredAmbient(EnumAmbientList ambId) const
{
    const auto it = _ambients.find(ambId);
    return it != _ambients.end() ? &allAmbientData[it->second] : nullptr;
}

void UIAudioManager::SetAmbientClock(EnumAmbientList ambId, Engine::Ref<Engine::AudioClip> clip, float clipTime)
{
    const auto it = _ambients.find(ambId);
    if (it == _ambients.end())
        return;
    allAmbientData[it->second].currentClip = std::move(clip);
    allAmbientData[it->second].clipTime = clipTime;
}

// Call it once per kind and generation: two loops would both add each step to the same record, and
// the clock would run at double speed.
void UIAudioManager::SetAmbientLoop(EnumAmbientList ambId)
{
    if (ambId == EnumAmbientList::Null)
        return;
    ui_audio_manager_ambient::AmbientLoop(Engine::Ref<UIAudioManager>(*this), ambId, _ambientGeneration).Forget();
}

Engine::Task<Engine::Ref<Engine::AudioClip>> UIAudioManager::GetAmbientClipByTime(EnumAmbientList ambId) const
{
    const std::uint8_t index = dayNightController ? dayNightController->GetTimeTypeIndex() : 0;
    const AmbientSoundData* record = RegisteredAmbient(ambId);
    if (record == nullptr || record->eachTimeSounds.empty())
        return ui_audio_manager_ambient::None();
    // A time of day beyond the list uses the last entry: index 1 with a single entry gives entry
    // 0.
    const std::size_t entry = std::min<std::size_t>(index, record->eachTimeSounds.size() - 1);
    return record->eachTimeSounds[entry].GetRandomSound();
}

void UIAudioManager::UpdateDayNightToAllAmbient(bool isChangingTimeType)
{
    if (!isChangingTimeType)
        return;
    // Raised before the task starts, so that no clock loop can write between the two.
    _isForcedTransitionAmbient = true;
    ui_audio_manager_ambient::DayNightTurn(Engine::Ref<UIAudioManager>(*this)).Forget();
}

void UIAudioManager::PlayCurrentClipData(AmbientSoundPlayer& player, EnumAmbientList specificID)
{
    const EnumAmbientList kind = specificID != EnumAmbientList::Null ? specificID : player.soundData.ambId;
    const AmbientSoundData* record = kind != EnumAmbientList::Null ? RegisteredAmbient(kind) : nullptr;
    if (record == nullptr)
        return;
    if (const Engine::Ref<Engine::AudioSource>& source = player.soundData.source) {
        source->clip = record->currentClip;
        source->volume = GetAmbientVolume() * player.volume;
        source->Play();
        source->SetTime(record->clipTime);  // a play starts at 0
    }
    // Clock loops may write again 0.2 s after this play; until then a forced turn keeps the record
    // as it was set.
    Invoke(&UIAudioManager::EndForcedTransition, ui_audio_manager_ambient::ForcedTransitionSeconds);
}

void UIAudioManager::EndForcedTransition()
{
    _isForcedTransitionAmbient = false;
}

void UIAudioManager::Stop(EnumAmbientList ambName)
{
    if (ambName == EnumAmbientList::Null || RegisteredAmbient(ambName) == nullptr) {
        Engine::Log::Warning(ui_audio_manager_ambient::LogTag, "Sound not Found!");
        return;
    }
    for (const Engine::Ref<Korvane::BaseAudioPlayer>& entry : allAudioObject) {
        const Engine::Ref<AmbientSoundPlayer> zone = entry ? entry.As<AmbientSoundPlayer>() : nullptr;
        if (!zone || zone->soundData.ambId != ambName)
            continue;
        if (zone->soundData.source)
            zone->soundData.source->Stop();
        // RemovePlayer alters the list being iterated, so the return must follow at once.
        RemovePlayer(*zone);
        return;
    }
}

}  // namespace Dravel
