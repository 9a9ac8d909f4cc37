#pragma once

#include "engine/render/environment.h"

#include <memory>
#include <vector>

namespace Engine {

class RenderCamera;
struct RenderLight;
class RenderLine;
class MeshInstance;
class RenderParticles;
class RenderOverlay;
class RenderPostVolume;
class RenderSprite;

/// Everything one renderer draws. Create* hands out the only strong handle: the owner (a scene
/// component, a test) keeps it, and dropping it removes the item. The world holds weak handles only.
class RenderWorld {
public:
    std::shared_ptr<MeshInstance> CreateMeshInstance();
    std::shared_ptr<RenderLight> CreateLight();
    std::shared_ptr<RenderCamera> CreateCamera();
    std::shared_ptr<RenderParticles> CreateParticleSystem();
    std::shared_ptr<RenderLine> CreateLineRenderer();
    std::shared_ptr<RenderSprite> CreateSpriteRenderer();
    std::shared_ptr<RenderPostVolume> CreatePostVolume();
    std::shared_ptr<RenderOverlay> CreateOverlay();

    Environment& GetEnvironment() { return _environment; }
    const Environment& GetEnvironment() const { return _environment; }

    /// The sun casts the shadow map. Unset: the brightest enabled directional light.
    void SetSun(std::shared_ptr<RenderLight> sun) { _sun = sun; }
    std::shared_ptr<RenderLight> Sun() const;
    /// The camera that screen queries use. Unset: the enabled screen camera of lowest depth.
    void SetMainCamera(std::shared_ptr<RenderCamera> camera) { _main = camera; }
    std::shared_ptr<RenderCamera> MainCamera() const;

    /// Living items, expired handles dropped; cameras in rising depth (stable).
    std::vector<std::shared_ptr<MeshInstance>> MeshInstances();
    std::vector<std::shared_ptr<RenderLight>> Lights();
    std::vector<std::shared_ptr<RenderCamera>> Cameras();
    std::vector<std::shared_ptr<RenderParticles>> ParticleSystems();
    std::vector<std::shared_ptr<RenderLine>> LineRenderers();
    std::vector<std::shared_ptr<RenderSprite>> SpriteRenderers();
    std::vector<std::shared_ptr<RenderPostVolume>> PostVolumes();
    /// In drawing order: rising sortOrder, then sequence.
    std::vector<std::shared_ptr<RenderOverlay>> Overlays();

    /// Seconds since start; scrolling textures read it. Simulate advances it.
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    /// Steps every enabled particle system and the clock.
    void Simulate(float dt);

private:
    Environment _environment;
    std::vector<std::weak_ptr<MeshInstance>> _meshes;
    std::vector<std::weak_ptr<RenderLight>> _lights;
    std::vector<std::weak_ptr<RenderCamera>> _cameras;
    std::vector<std::weak_ptr<RenderParticles>> _particles;
    std::vector<std::weak_ptr<RenderLine>> _lines;
    std::vector<std::weak_ptr<RenderSprite>> _sprites;
    std::vector<std::weak_ptr<RenderPostVolume>> _volumes;
    std::vector<std::weak_ptr<RenderOverlay>> _overlays;
    std::weak_ptr<RenderLight> _sun;
    std::weak_ptr<RenderCamera> _main;
    float _time = 0.0f;
};

}  // namespace Engine
