#pragma once

#include "engine/render/environment.h"

#include <memory>
#include <vector>

namespace Engine {

class Camera;
struct Light;
class LineRenderer;
class MeshInstance;
class ParticleSystem;
class PostVolume;
class SpriteRenderer;

/// Everything one renderer draws. Create* hands out the only strong handle: the owner (a scene
/// component, a test) keeps it, and dropping it removes the item. The world holds weak handles only.
class RenderWorld {
public:
    std::shared_ptr<MeshInstance> CreateMeshInstance();
    std::shared_ptr<Light> CreateLight();
    std::shared_ptr<Camera> CreateCamera();
    std::shared_ptr<ParticleSystem> CreateParticleSystem();
    std::shared_ptr<LineRenderer> CreateLineRenderer();
    std::shared_ptr<SpriteRenderer> CreateSpriteRenderer();
    std::shared_ptr<PostVolume> CreatePostVolume();

    Environment& GetEnvironment() { return _environment; }
    const Environment& GetEnvironment() const { return _environment; }

    /// The sun casts the shadow map. Unset: the brightest enabled directional light.
    void SetSun(std::shared_ptr<Light> sun) { _sun = sun; }
    std::shared_ptr<Light> Sun() const;
    /// The camera that screen queries use. Unset: the enabled screen camera of lowest depth.
    void SetMainCamera(std::shared_ptr<Camera> camera) { _main = camera; }
    std::shared_ptr<Camera> MainCamera() const;

    /// Living items, expired handles dropped; cameras in rising depth (stable).
    std::vector<std::shared_ptr<MeshInstance>> MeshInstances();
    std::vector<std::shared_ptr<Light>> Lights();
    std::vector<std::shared_ptr<Camera>> Cameras();
    std::vector<std::shared_ptr<ParticleSystem>> ParticleSystems();
    std::vector<std::shared_ptr<LineRenderer>> LineRenderers();
    std::vector<std::shared_ptr<SpriteRenderer>> SpriteRenderers();
    std::vector<std::shared_ptr<PostVolume>> PostVolumes();

    /// Seconds since start; scrolling textures read it. Simulate advances it.
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    /// Steps every enabled particle system and the clock.
    void Simulate(float dt);

private:
    Environment _environment;
    std::vector<std::weak_ptr<MeshInstance>> _meshes;
    std::vector<std::weak_ptr<Light>> _lights;
    std::vector<std::weak_ptr<Camera>> _cameras;
    std::vector<std::weak_ptr<ParticleSystem>> _particles;
    std::vector<std::weak_ptr<LineRenderer>> _lines;
    std::vector<std::weak_ptr<SpriteRenderer>> _sprites;
    std::vector<std::weak_ptr<PostVolume>> _volumes;
    std::weak_ptr<Light> _sun;
    std::weak_ptr<Camera> _main;
    float _time = 0.0f;
};

}  // namespace Engine
