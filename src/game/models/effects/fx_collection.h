#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class AudioSource;
class AudioSourceSetter;
class LineRenderer;
class ParticleSystem;
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// The playable parts of one effect object (inactive ones included) with their loop flags as authored. It holds
/// references only; the object owns the parts. Collected once, at construction.
class FxCollection {
public:
    explicit FxCollection(Engine::SceneObject& source);

    /// Turns play-on-awake off everywhere, so that copies start only when played.
    void InitPrefab();
    /// Nothing on a server. Restores the authored loops and plays particles, sounds (at the effects volume) and the
    /// sound setters.
    void Play();
    /// Nothing on a server. Stops particles and sounds; lines are left alone.
    void Stop();
    void SetLoop(bool loop);
    void RevertLoop();

    const std::vector<Engine::Ref<Engine::ParticleSystem>>& Particles() const { return _particles; }
    const std::vector<Engine::Ref<Engine::AudioSource>>& AudioSources() const { return _audioSources; }

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
    std::vector<Engine::Ref<Engine::LineRenderer>> _lineRenderers;
    std::vector<Engine::Ref<Engine::AudioSource>> _audioSources;
    std::vector<Engine::Ref<Engine::AudioSourceSetter>> _audioSourceSetters;
    std::vector<bool> _particleDefaultLoops;
    std::vector<bool> _lineRendererDefaultLoops;
    std::vector<bool> _audioSourceDefaultLoops;
};

}  // namespace Korvane
