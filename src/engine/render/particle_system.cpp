/*
 * Puts a component in front of a RenderParticles item created by the render world, copying the
 * authored fields into it and forwarding the playback calls. Play, Emit and Simulate sync first,
 * so that fields changed just before the call take effect at once; Stop, Pause and Clear go
 * straight to the item.
 */
#include "engine/render/particle_system.h"

#include "engine/base/describe.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::ParticleSystem, Engine::Component, FIELDS(settings, material, sortingOrder),
         METHODS(Play, Pause, Clear));

namespace Engine {

ParticleSystem::ParticleSystem() : _particles(RenderSystem::World().CreateParticleSystem())
{
    // Stays off until SetItemEnabled switches it on.
    _particles->enabled = false;
}

void ParticleSystem::OnEnable()
{
    RenderComponent::OnEnable();
    // An item that is already playing is left to run on rather than being started again.
    if (settings.playOnAwake && !_particles->IsPlaying())
        _particles->Play();
}

void ParticleSystem::OnDisable()
{
    _particles->Stop(true);
    RenderComponent::OnDisable();
}

void ParticleSystem::Play()
{
    SyncNow();
    _particles->Play();
}

void ParticleSystem::Stop(bool clear)
{
    _particles->Stop(clear);
}

void ParticleSystem::Pause()
{
    _particles->Pause();
}

void ParticleSystem::Clear()
{
    _particles->Clear();
}

void ParticleSystem::Emit(int count)
{
    SyncNow();
    _particles->Emit(count);
}

void ParticleSystem::Simulate(float dt)
{
    SyncNow();
    _particles->Simulate(dt);
}

void ParticleSystem::SyncItem(bool moved)
{
    RenderParticles& item = *_particles;
    // The pose is copied only after a move, while the fields below are copied on each sync, so
    // writing to them needs no change flag.
    if (moved) {
        const Transform& transform = GetTransform();
        item.position = transform.Position();
        item.rotation = transform.Rotation();
        item.scale = transform.LossyScale();
    }
    item.settings = settings;
    item.material = material ? material->Material() : nullptr;
    item.layer = Owner().Layer();
    item.sortingOrder = sortingOrder;
}

}  // namespace Engine
