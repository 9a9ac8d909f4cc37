#pragma once

#include "engine/render/frustum.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <vector>

namespace Engine {

class Material;

enum class ParticleShape { Cone, Sphere, Box };
enum class ParticleSpace { Local, World };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// What a particle system does; values with a min and max pick uniformly per particle.
struct ParticleSettings {
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    bool prewarm = false;
    float startDelay = 0.0f;
    glm::vec2 startLifetime{5.0f, 5.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{1.0f, 1.0f};
    glm::vec2 startRotation{0.0f, 0.0f};  ///< Degrees.
    glm::vec4 startColor{1.0f};
    /// Colour and size over the lifetime, as factors from birth to death.
    glm::vec4 endColor{1.0f};
    float endSizeFactor = 1.0f;
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    float emissionRate = 10.0f;  ///< Per second.
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  ///< Cone half angle in degrees.
    float shapeRadius = 1.0f;
    glm::vec3 boxSize{1.0f};
    ParticleSpace simulationSpace = ParticleSpace::Local;
    std::uint32_t randomSeed = 0;  ///< 0 picks one.
};

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float startSize;
    float rotation;
    float age;
    float lifetime;
};

/// CPU-simulated particles drawn as camera-facing squares. Simulate() is driven by the owner (or by
/// RenderWorld::Simulate); nothing moves on its own. Emission happens along +z of the rotation.
class RenderParticles {
public:
    ParticleSettings settings;
    std::shared_ptr<Material> material;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool enabled = true;
    int layer = 0;
    int sortingOrder = 0;

    /// Starts emitting (and restarts a stopped cycle). With settings.playOnAwake the owner calls it
    /// when it wakes.
    void Play();
    /// Stops emitting; living particles finish unless clear is set.
    void Stop(bool clear = false);
    void Pause() { _paused = true; }
    void Clear() { _particles.clear(); }
    /// Emits count particles at once, playing or not.
    void Emit(int count);
    void Simulate(float dt);

    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return _playing && !_paused && !_finished; }
    /// Playing, or with particles still alive.
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    float Time() const { return _time; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Where the particles are, in world space.
    glm::vec3 WorldPosition(const Particle& particle) const;
    Bounds WorldBounds() const;

private:
    void Spawn();
    void EmitFor(float from, float to);
    float Pick(const glm::vec2& range);
    glm::mat4 LocalToWorld() const;

    std::vector<Particle> _particles;
    std::mt19937 _random{1};
    bool _seeded = false;
    bool _playing = false;
    bool _paused = false;
    bool _finished = false;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
};

}  // namespace Engine
