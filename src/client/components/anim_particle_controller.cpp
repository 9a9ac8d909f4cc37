/*
 * Lets authored events drive the particle system on the same object. Each operation goes through
 * Particle(), which finds the system on first use, so no call depends on Awake having run before
 * it.
 */
#include "client/components/anim_particle_controller.h"

#include "engine/base/describe.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"

DESCRIBE(Korvane::AnimParticleController, Engine::Component,
         METHODS(PlayParticle, PauseParticle, StopParticle, SetParticleState));

namespace Korvane {

// Looks the component up and caches it; while none is found, each call searches again.
Engine::Ref<Engine::ParticleSystem> AnimParticleController::Particle()
{
    if (!_particle)
        _particle = GetComponent<Engine::ParticleSystem>();
    return _particle;
}

void AnimParticleController::Awake()
{
    StopParticle();
}

void AnimParticleController::PlayParticle()
{
    if (const Engine::Ref<Engine::ParticleSystem> particle = Particle())
        particle->Play();
}

void AnimParticleController::PauseParticle()
{
    if (const Engine::Ref<Engine::ParticleSystem> particle = Particle())
        particle->Pause();
}

void AnimParticleController::StopParticle()
{
    if (const Engine::Ref<Engine::ParticleSystem> particle = Particle())
        particle->Stop();
}

void AnimParticleController::SetParticleState(bool state)
{
    // The system sits on this component's own object, so passing false deactivates the
    // controller's object as well.
    if (const Engine::Ref<Engine::ParticleSystem> particle = Particle())
        particle->Owner().SetActive(state);
}

}  // namespace Korvane
