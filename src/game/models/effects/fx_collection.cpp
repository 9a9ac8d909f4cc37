/*
 * Plays, stops and loops the particle systems, lines and audio sources under one scene object as a
 * single effect. The constructor collects the parts and saves their looping flags; SetLoop
 * overrides the flags until RevertLoop or the next Play restores them. Each saved flag belongs to
 * the part at the same index, so a list and its flags must keep the same order and length.
 */
#include "game/models/effects/fx_collection.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_setter.h"
#include "engine/device/platform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

// The search runs only here, so parts added under the object later do not join the effect.
FxCollection::FxCollection(Engine::SceneObject& source)
    : _particles(source.GetComponentsInChildren<Engine::ParticleSystem>(true)),
      _lineRenderers(source.GetComponentsInChildren<Engine::LineRenderer>(true)),
      _audioSources(source.GetComponentsInChildren<Engine::AudioSource>(true)),
      _audioSourceSetters(source.GetComponentsInChildren<Engine::AudioSourceSetter>(true))
{
    for (const auto& particle : _particles)
        _particleDefaultLoops.push_back(particle->settings.looping);
    for (const auto& line : _lineRenderers)
        _lineRendererDefaultLoops.push_back(line->loop);
    for (const auto& audio : _audioSources)
        _audioSourceDefaultLoops.push_back(audio->loop);
}

void FxCollection::InitPrefab()
{
    // From here on each reference is tested, as a part may have been destroyed since it was
    // collected; its slot stays, which keeps the indices matched.
    for (const auto& particle : _particles)
        if (particle)
            particle->settings.playOnAwake = false;
    for (const auto& audio : _audioSources)
        if (audio)
            audio->playOnAwake = false;
    for (const auto& setter : _audioSourceSetters)
        if (setter)
            setter->playOnAwake = false;
}

void FxCollection::Play()
{
    // A server returns before the audio manager is asked for.
    if (Engine::Platform::IsServer())
        return;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        if (!_particles[i])
            continue;
        // Restored before starting, so an earlier SetLoop(true) does not leave a one-shot part
        // looping.
        _particles[i]->settings.looping = _particleDefaultLoops[i];
        _particles[i]->Play();
    }
    for (std::size_t i = 0; i < _lineRenderers.size(); ++i)
        if (_lineRenderers[i])
            _lineRenderers[i]->loop = _lineRendererDefaultLoops[i];
    // The effects level times the master level, so that master off silences effects as it does every sound.
    const float volume = Engine::AudioManager::Singleton()->GetSoundEffectVolume();
    for (std::size_t i = 0; i < _audioSources.size(); ++i) {
        if (!_audioSources[i])
            continue;
        _audioSources[i]->loop = _audioSourceDefaultLoops[i];
        // The level is copied at this moment; this class does not adjust it again until the next
        // Play.
        _audioSources[i]->volume = volume;
        _audioSources[i]->Play();
    }
    for (const auto& setter : _audioSourceSetters)
        if (setter)
            setter->Play();
}

void FxCollection::Stop()
{
    if (Engine::Platform::IsServer())
        return;
    // Looping flags are left alone, so an override made by SetLoop outlasts a stop.
    for (const auto& particle : _particles)
        if (particle)
            particle->Stop();
    for (const auto& audio : _audioSources)
        if (audio)
            audio->Stop();
    for (const auto& setter : _audioSourceSetters)
        if (setter)
            setter->Stop();
}

void FxCollection::SetLoop(bool loop)
{
    // The saved defaults stay untouched, which is what lets RevertLoop undo this.
    for (const auto& particle : _particles)
        if (particle)
            particle->settings.looping = loop;
    for (const auto& line : _lineRenderers)
        if (line)
            line->loop = loop;
    for (const auto& audio : _audioSources)
        if (audio)
            audio->loop = loop;
}

void FxCollection::RevertLoop()
{
    for (std::size_t i = 0; i < _particles.size(); ++i)
        if (_particles[i])
            _particles[i]->settings.looping = _particleDefaultLoops[i];
    for (std::size_t i = 0; i < _lineRenderers.size(); ++i)
        if (_lineRenderers[i])
            _lineRenderers[i]->loop = _lineRendererDefaultLoops[i];
    for (std::size_t i = 0; i < _audioSources.size(); ++i)
        if (_audioSources[i])
            _audioSources[i]->loop = _audioSourceDefaultLoops[i];
}

}  // namespace Korvane
