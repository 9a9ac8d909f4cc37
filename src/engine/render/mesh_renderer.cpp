/*
 * Copies a renderer component's public fields into the MeshInstance that the render world draws.
 * Fields may be changed freely, as they take effect at the next sync. The methods that hand out
 * private material copies sync first, so that the copies come from the current list.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/base/describe.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::BaseMeshRenderer, Engine::Component,
         FIELDS(mesh, materials, shadowCastingMode, receiveShadows, forceRenderingOff, sortingOrder));
DESCRIBE(Engine::MeshRenderer, Engine::BaseMeshRenderer);

namespace Engine {

BaseMeshRenderer::BaseMeshRenderer() : _instance(RenderSystem::World().CreateMeshInstance())
{
    // Nothing is drawn until SetItemEnabled turns the instance on.
    _instance->enabled = false;
}

std::shared_ptr<Material> BaseMeshRenderer::SharedMaterial(int index) const
{
    // Reads the component's own list, so it returns the shared asset's material even when this
    // renderer already has a private copy.
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size() || !materials[static_cast<std::size_t>(index)])
        return nullptr;
    return materials[static_cast<std::size_t>(index)]->Material();
}

std::shared_ptr<Material> BaseMeshRenderer::Material(int index)
{
    // Without this, a pending change to the list would be applied at a later sync and throw away
    // the copy just returned.
    SyncCommon();
    return _instance->InstanceMaterial(index);
}

std::vector<std::shared_ptr<Material>> BaseMeshRenderer::Materials()
{
    SyncCommon();
    std::vector<std::shared_ptr<Engine::Material>> out;
    for (int i = 0; i < static_cast<int>(materials.size()); ++i)
        out.push_back(_instance->InstanceMaterial(i));
    return out;
}

Bounds BaseMeshRenderer::WorldBounds()
{
    SyncNow();
    if (!_instance->mesh)
        return Bounds::Empty();
    return _instance->WorldBounds();
}

void BaseMeshRenderer::SyncCommon()
{
    MeshInstance& item = *_instance;
    item.mesh = mesh ? mesh->Mesh() : nullptr;
    item.forceRenderingOff = forceRenderingOff;
    item.shadowCasting = shadowCastingMode;
    item.receiveShadows = receiveShadows;
    item.sortingOrder = sortingOrder;
    item.layer = Owner().Layer();

    // The shared list goes in only when it changed, so that instance copies survive.
    bool same = _appliedMaterials.size() == materials.size();
    // Compares addresses slot by slot, with null for an empty reference. Editing values inside a
    // material doesn't count as a change, but swapping one entry resets every slot, including
    // private copies in the others.
    for (std::size_t i = 0; same && i < materials.size(); ++i)
        same = _appliedMaterials[i] == (materials[i] ? materials[i]->Material().get() : nullptr);
    if (same)
        return;
    std::vector<std::shared_ptr<Engine::Material>> shared;
    _appliedMaterials.clear();
    for (const Ref<MaterialAsset>& material : materials) {
        shared.push_back(material ? material->Material() : nullptr);
        // Remembered only for comparison and never dereferenced.
        _appliedMaterials.push_back(shared.back().get());
    }
    item.SetSharedMaterials(std::move(shared));
}

void MeshRenderer::SyncItem(bool moved)
{
    SyncCommon();
    // The matrix is fetched only after a move; the other fields are copied at every sync.
    if (moved)
        _instance->localToWorld = GetTransform().LocalToWorldMatrix();
}

}  // namespace Engine
