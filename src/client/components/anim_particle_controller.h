#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class ParticleSystem;
}

namespace Korvane {

/// Controls the particle system of its own object from authored events (animation events, buttons); stops it when
/// it wakes. Without a particle system the operations do nothing.
class AnimParticleController : public Engine::Component {
public:
    void PlayParticle();
    void PauseParticle();
    void StopParticle();
    /// Activates or deactivates the particle system's object.
    void SetParticleState(bool state);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::ParticleSystem> Particle();

    Engine::Ref<Engine::ParticleSystem> _particle;
};

}  // namespace Korvane
