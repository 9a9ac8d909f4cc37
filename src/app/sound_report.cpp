/*
 * Writes one log line with the sounds playing at the moment of the call, under the label the
 * caller gives. Music and zones come from the audio manager, ground and footsteps from the playing
 * character. Each part is gathered on its own, so a missing manager or character leaves its
 * default in the line and the rest is still reported.
 */
#include "app/sound_report.h"

#include "title/gameplay/ui_audio_manager.h"
#include "title/gameplay/ui_audio_players.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_sound_controller.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/impact_effects.h"
#include "game/models/game_entity_model.h"

#include <fmt/format.h>

namespace Dravel {
namespace sound_report {

// Joins the names of the playing clips with spaces; a null source gives an empty text, as does one
// that plays nothing.
std::string Clips(const Engine::Ref<Engine::AudioSource>& source)
{
    std::string text;
    if (source)
        for (const Engine::Ref<Engine::AudioClip>& clip : source->PlayingClips())
            text += (text.empty() ? "" : " ") + clip->Name();
    return text;
}

}  // namespace sound_report

void ReportSounds(const std::string& label)
{
    std::string music;
    std::string zones;
    if (const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance()) {
        // Music is listed by the name of the player's object, not of its clip, and players that
        // are silent are left out.
        for (const Engine::Ref<UISoundFXPlayer>& player : manager->PlayersNamed("BGM:")) {
            const Engine::Ref<Engine::AudioSource> source = player->GetComponent<Engine::AudioSource>();
            if (source && source->IsPlaying())
                music += (music.empty() ? "" : " ") + player->Owner().Name();
        }
        // The list may hold other kinds of audio object; the cast gives null for those and they
        // are skipped. A playing zone is written as its ambient name, clip and playback position,
        // so a time of 3.456 ends in "@3.46".
        for (const auto& entry : manager->allAudioObject) {
            const Engine::Ref<AmbientSoundPlayer> zone = entry ? entry.As<AmbientSoundPlayer>() : nullptr;
            const Engine::Ref<Engine::AudioSource> source = zone ? zone->soundData.source : nullptr;
            if (source && source->IsPlaying() && source->clip)
                zones += fmt::format("{}{}:{}@{:.2f}", zones.empty() ? "" : " ", AmbientName(zone->soundData.ambId),
                                     source->clip->Name(), source->Time());
        }
    }
    // The ground reads "none" without a character or its sound controller, and the feet stay empty
    // without a model.
    std::string ground = "none";
    std::string feet;
    if (const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity()) {
        if (character->SoundController)
            ground = std::string(Korvane::TerrainMaterialTypeName(character->SoundController->CurrentGroundType()));
        if (const Engine::Ref<Korvane::GameEntityModel> model = character->CharacterModel())
            feet = sound_report::Clips(model->FootstepAudioSource());
    }
    Engine::Log::Info("Dravel.Script", "Report '{}' sounds: music [{}], ground {}, feet [{}], zones [{}]", label, music,
                      ground, feet, zones);
}

}  // namespace Dravel
