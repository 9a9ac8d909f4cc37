#pragma once

#include "engine/render/render_assets.h"
#include "engine/render/render_component.h"
#include "engine/render/render_particles.h"

#include <memory>

namespace Engine {

/// Particles emitted from its object along its forward (+z), simulated once a frame with the scaled time in the
/// Draw phase, also without graphics (so playing and alive answer the same on a server). With
/// `settings.playOnAwake` it starts when it is enabled; disabling it stops and clears it.
class ParticleSystem final : public RenderComponent {
public:
    ParticleSettings settings;
    Ref<MaterialAsset> material;
    int sortingOrder = 0;

    ParticleSystem();

    void Play();
    /// Stops emitting; living particles finish unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Steps it by hand (on top of the frame's own step while it is active).
    void Simulate(float dt);

    bool IsPlaying() const { return _particles->IsPlaying(); }
    bool IsPaused() const { return _particles->IsPaused(); }
    bool IsEmitting() const { return _particles->IsEmitting(); }
    bool IsAlive() const { return _particles->IsAlive(); }
    float Time() const { return _particles->Time(); }
    int ParticleCount() const { return _particles->ParticleCount(); }
    const RenderParticles& Item() const { return *_particles; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void SyncItem(bool moved) override;
    void SetItemEnabled(bool enabled) override { _particles->enabled = enabled; }

private:
    std::shared_ptr<RenderParticles> _particles;
};

}  // namespace Engine
