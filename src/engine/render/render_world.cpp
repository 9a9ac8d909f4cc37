/*
 * Hands out render items and gathers the living ones for a renderer. Each Create function here
 * stores a weak handle and returns the strong one, so an item leaves the world when its owner
 * drops it, with no removal call. The list getters prune expired handles as they go, while Sun and
 * MainCamera are const and merely skip them. Both of these prefer an explicitly set item and
 * search the lists only when that is unset or gone.
 */
#include "engine/render/render_world.h"

#include "engine/render/mesh_instance.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_light.h"
#include "engine/render/render_line.h"
#include "engine/render/render_particles.h"
#include "engine/render/render_post_volume.h"
#include "engine/render/render_sprite.h"

#include <algorithm>

namespace Engine {

namespace render_world {

template <class T>
std::shared_ptr<T> Add(std::vector<std::weak_ptr<T>>& list)
{
    auto item = std::make_shared<T>();
    list.push_back(item);
    return item;
}

// The returned strong handles keep the items alive while the caller works on them, even if an
// owner lets go meanwhile.
template <class T>
std::vector<std::shared_ptr<T>> Living(std::vector<std::weak_ptr<T>>& list)
{
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list.size());
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
    for (const auto& w : list)
        if (auto item = w.lock())
            out.push_back(std::move(item));
    return out;
}

}  // namespace render_world

std::shared_ptr<MeshInstance> RenderWorld::CreateMeshInstance()
{
    return render_world::Add(_meshes);
}
std::shared_ptr<RenderLight> RenderWorld::CreateLight()
{
    return render_world::Add(_lights);
}
std::shared_ptr<RenderCamera> RenderWorld::CreateCamera()
{
    return render_world::Add(_cameras);
}
std::shared_ptr<RenderParticles> RenderWorld::CreateParticleSystem()
{
    return render_world::Add(_particles);
}
std::shared_ptr<RenderLine> RenderWorld::CreateLineRenderer()
{
    return render_world::Add(_lines);
}
std::shared_ptr<RenderSprite> RenderWorld::CreateSpriteRenderer()
{
    return render_world::Add(_sprites);
}
std::shared_ptr<RenderPostVolume> RenderWorld::CreatePostVolume()
{
    return render_world::Add(_volumes);
}

std::vector<std::shared_ptr<MeshInstance>> RenderWorld::MeshInstances()
{
    return render_world::Living(_meshes);
}
std::vector<std::shared_ptr<RenderLight>> RenderWorld::Lights()
{
    return render_world::Living(_lights);
}
std::vector<std::shared_ptr<RenderParticles>> RenderWorld::ParticleSystems()
{
    return render_world::Living(_particles);
}
std::vector<std::shared_ptr<RenderLine>> RenderWorld::LineRenderers()
{
    return render_world::Living(_lines);
}
std::vector<std::shared_ptr<RenderSprite>> RenderWorld::SpriteRenderers()
{
    return render_world::Living(_sprites);
}
std::vector<std::shared_ptr<RenderPostVolume>> RenderWorld::PostVolumes()
{
    return render_world::Living(_volumes);
}

std::vector<std::shared_ptr<RenderCamera>> RenderWorld::Cameras()
{
    auto cameras = render_world::Living(_cameras);
    std::stable_sort(cameras.begin(), cameras.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    return cameras;
}

std::shared_ptr<RenderLight> RenderWorld::Sun() const
{
    // An explicit sun is returned even when it is disabled; one whose owner has dropped it falls
    // through to the search.
    if (auto sun = _sun.lock())
        return sun;
    std::shared_ptr<RenderLight> best;
    for (const auto& w : _lights) {
        auto light = w.lock();
        if (!light || !light->enabled || light->type != LightType::Directional)
            continue;
        // Strictly greater, so among equals the light created first wins: intensities 1, 2, 2 pick
        // the second.
        if (!best || light->intensity > best->intensity)
            best = light;
    }
    return best;
}

std::shared_ptr<RenderCamera> RenderWorld::MainCamera() const
{
    if (auto main = _main.lock())
        return main;
    std::shared_ptr<RenderCamera> best;
    for (const auto& w : _cameras) {
        auto camera = w.lock();
        // A camera with a target texture does not draw to the screen, so it cannot stand in as the
        // main one.
        if (!camera || !camera->enabled || camera->targetTexture)
            continue;
        if (!best || camera->depth < best->depth)
            best = camera;
    }
    return best;
}

void RenderWorld::Simulate(float dt)
{
    _time += dt;
    // Walks a snapshot of strong handles, so creating or dropping a system during a step does not
    // disturb the loop.
    for (const auto& system : ParticleSystems())
        if (system->enabled)
            system->Simulate(dt);
}

}  // namespace Engine
