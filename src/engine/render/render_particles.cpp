/*
 * Simulates particles on the CPU: Play starts a cycle, Simulate ages and moves the living
 * particles and then emits new ones along the cycle's clock, and Spawn places each by the
 * emitter's shape. _time includes the start delay, while EmitFor takes times counted from the end
 * of the delay. _emitCarry keeps the fraction of a particle left over between steps. Stored
 * positions are in emitter or world space, as settings.simulationSpace says, so outside use goes
 * through WorldPosition.
 */
#include "engine/render/render_particles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void RenderParticles::Play()
{
    // Seeded once, on the first Play or Emit; a restart continues the random sequence instead of
    // repeating it.
    if (!_seeded) {
        _random.seed(settings.randomSeed != 0 ? settings.randomSeed : std::random_device{}());
        _seeded = true;
    }
    // Resuming keeps the clock and the carry, unlike the restart below.
    if (_paused && _playing) {
        _paused = false;
        return;
    }
    _paused = false;
    if (_playing && !_finished)
        return;
    _playing = true;
    _finished = false;
    _time = 0.0f;
    _emitCarry = 0.0f;
    // Runs one whole cycle in advance, about 150 steps for a duration of 5. The flags must be set
    // before this, as Simulate emits only while playing.
    if (settings.prewarm && settings.looping) {
        const float step = 1.0f / 30.0f;
        for (float t = 0.0f; t < settings.duration; t += step)
            Simulate(step);
    }
}

void RenderParticles::Stop(bool clear)
{
    _playing = false;
    _paused = false;
    _finished = true;
    if (clear)
        _particles.clear();
}

void RenderParticles::Emit(int count)
{
    if (!_seeded) {
        _random.seed(settings.randomSeed != 0 ? settings.randomSeed : std::random_device{}());
        _seeded = true;
    }
    for (int i = 0; i < count; ++i)
        Spawn();
}

float RenderParticles::Pick(const glm::vec2& range)
{
    if (range.x == range.y)
        return range.x;
    std::uniform_real_distribution<float> d(std::min(range.x, range.y), std::max(range.x, range.y));
    return d(_random);
}

glm::mat4 RenderParticles::LocalToWorld() const
{
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

void RenderParticles::Spawn()
{
    // At the cap new particles are dropped, not queued; a negative maximum counts as 0.
    if (static_cast<int>(_particles.size()) >= std::max(settings.maxParticles, 0))
        return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    glm::vec3 origin(0.0f);
    glm::vec3 direction(0, 0, 1);
    switch (settings.shape) {
        case ParticleShape::Cone: {
            const float a = unit(_random) * 6.2831853f;
            // The square root spreads the points evenly over the disc; a plain random radius would
            // crowd them at the centre.
            const float r = std::sqrt(unit(_random));
            const float spread = std::tan(glm::radians(std::clamp(settings.shapeAngle, 0.0f, 89.0f)));
            origin = glm::vec3(std::cos(a), std::sin(a), 0.0f) * r * settings.shapeRadius;
            // The tilt grows with r: straight along +z at the centre, the full shapeAngle at the
            // rim.
            direction = glm::normalize(glm::vec3(std::cos(a) * r * spread, std::sin(a) * r * spread, 1.0f));
            break;
        }
        case ParticleShape::Sphere: {
            const float z = unit(_random) * 2.0f - 1.0f;
            const float a = unit(_random) * 6.2831853f;
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = glm::vec3(std::cos(a) * s, std::sin(a) * s, z);
            // The cube root fills the ball evenly, as volume grows with the cube of the radius.
            origin = direction * settings.shapeRadius * std::cbrt(unit(_random));
            break;
        }
        case ParticleShape::Box:
            origin = (glm::vec3(unit(_random), unit(_random), unit(_random)) - 0.5f) * settings.boxSize;
            break;
    }
    Particle p;
    p.velocity = direction * Pick(settings.startSpeed);
    p.position = origin;
    // World particles take the emitter's pose once, at birth, so moving the emitter later does not
    // drag them along.
    if (settings.simulationSpace == ParticleSpace::World) {
        const glm::mat4 m = LocalToWorld();
        p.position = glm::vec3(m * glm::vec4(origin, 1.0f));
        p.velocity = glm::mat3(m) * p.velocity;
    }
    p.startSize = Pick(settings.startSize);
    p.size = p.startSize;
    p.rotation = Pick(settings.startRotation);
    p.color = settings.startColor;
    p.age = 0.0f;
    // The floor keeps the age / lifetime division in Simulate from dividing by zero.
    p.lifetime = std::max(Pick(settings.startLifetime), 1e-3f);
    _particles.push_back(p);
}

void RenderParticles::EmitFor(float from, float to)
{
    // A rate of 10 over 0.25 s adds 2.5: two particles spawn and 0.5 waits for the next step.
    _emitCarry += (to - from) * std::max(settings.emissionRate, 0.0f);
    while (_emitCarry >= 1.0f) {
        Spawn();
        _emitCarry -= 1.0f;
    }
    // The interval excludes its end, so a burst on the border of two steps fires once.
    for (const ParticleBurst& burst : settings.bursts)
        if (burst.time >= from && burst.time < to)
            for (int i = 0; i < burst.count; ++i)
                Spawn();
}

void RenderParticles::Simulate(float dt)
{
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0.0f) || _paused)
        return;
    const glm::vec3 gravity = glm::vec3(0.0f, -9.81f, 0.0f) * settings.gravityModifier;
    // Local particles need gravity in emitter space, so that it still points down once
    // WorldPosition applies the pose.
    const glm::vec3 localGravity =
        settings.simulationSpace == ParticleSpace::World ? gravity : glm::inverse(glm::mat3(LocalToWorld())) * gravity;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += localGravity * dt;
        // The floor of 0 stops strong drag from reversing the velocity.
        if (settings.drag > 0.0f)
            p.velocity *= std::max(0.0f, 1.0f - settings.drag * dt);
        p.position += p.velocity * dt;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.color = glm::mix(settings.startColor, settings.endColor, t);
        p.size = p.startSize * glm::mix(1.0f, settings.endSizeFactor, t);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_playing || _finished)
        return;
    float remaining = dt;
    // Cuts dt at the end of the delay and of each cycle: with duration 1, no delay and looping, dt
    // 2.5 emits over 1, 1 and 0.5.
    while (remaining > 0.0f) {
        const float local = _time - settings.startDelay;
        if (local < 0.0f) {
            const float wait = std::min(remaining, -local);
            _time += wait;
            remaining -= wait;
            continue;
        }
        const float duration = std::max(settings.duration, 1e-3f);
        const float step = std::min(remaining, duration - local);
        EmitFor(local, local + step);
        _time += step;
        remaining -= step;
        if (_time - settings.startDelay >= duration) {
            if (settings.looping) {
                // Rewinds to the end of the delay, so the delay is not repeated with each loop.
                _time = settings.startDelay;
            } else {
                _finished = true;
                _playing = false;
                break;
            }
        }
    }
}

glm::vec3 RenderParticles::WorldPosition(const Particle& particle) const
{
    if (settings.simulationSpace == ParticleSpace::World)
        return particle.position;
    return glm::vec3(LocalToWorld() * glm::vec4(particle.position, 1.0f));
}

Bounds RenderParticles::WorldBounds() const
{
    Bounds b = Bounds::Empty();
    float largest = 0.0f;
    for (const Particle& p : _particles) {
        b.Encapsulate(WorldPosition(p));
        largest = std::max(largest, p.size);
    }
    if (!b.IsEmpty())
        b.extents += glm::vec3(largest * 0.5f * std::max({scale.x, scale.y, scale.z, 1.0f}));
    return b;
}

}  // namespace Engine
