/*
 * Keeps what one drawn mesh has of its own: material slots, blend shape weights and its box in the
 * world. A flag beside each material slot tells whether it holds a private copy or the shared
 * material, and setting a shared material clears that flag.
 */
#include "engine/render/mesh_instance.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

void MeshInstance::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    // Private copies made earlier are dropped from the slots, and the next InstanceMaterial call
    // clones from the new list.
    _materials = std::move(materials);
    _instanced.assign(_materials.size(), false);
}

void MeshInstance::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (_materials.empty())
        _materials.resize(1);
    _materials[0] = std::move(material);
    _instanced.resize(_materials.size(), false);
    _instanced[0] = false;
}

std::shared_ptr<Material> MeshInstance::InstanceMaterial(int index)
{
    if (index < 0)
        return nullptr;
    const auto i = static_cast<size_t>(index);
    // Asking past the end adds empty slots up to that index.
    if (i >= _materials.size()) {
        _materials.resize(i + 1);
        _instanced.resize(i + 1, false);
    }
    if (!_instanced[i]) {
        // An empty slot gets a default material, so the result is null only for a negative index.
        _materials[i] = _materials[i] ? _materials[i]->Clone() : std::make_shared<Material>();
        _instanced[i] = true;
    }
    return _materials[i];
}

int MeshInstance::BlendShapeCount() const
{
    return mesh ? mesh->BlendShapeCount() : 0;
}

float MeshInstance::GetBlendShapeWeight(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= _weights.size())
        return 0.0f;
    return _weights[static_cast<size_t>(index)];
}

void MeshInstance::SetBlendShapeWeight(int index, float weight)
{
    // Without a mesh the count is 0, so weights set before the mesh is assigned are ignored.
    if (index < 0 || index >= BlendShapeCount())
        return;
    if (static_cast<size_t>(index) >= _weights.size())
        _weights.resize(static_cast<size_t>(index) + 1, 0.0f);
    // Setting the same value again keeps the version, so it only moves when a weight really
    // changes.
    if (_weights[static_cast<size_t>(index)] != weight) {
        _weights[static_cast<size_t>(index)] = weight;
        ++_weightsVersion;
    }
}

bool MeshInstance::HasBlendShapeWeights() const
{
    for (float w : _weights)
        if (w != 0.0f)
            return true;
    return false;
}

Bounds MeshInstance::WorldBounds() const
{
    if (!mesh)
        return Bounds::Empty();
    const Bounds& local = mesh->LocalBounds();
    if (_skin.empty() || !updateWhenOffscreen)
        return local.Transformed(localToWorld);
    // Each joint may carry the whole mesh at most as far as its own matrix puts it.
    Bounds result = Bounds::Empty();
    // Skin matrices already lead to world space, so localToWorld stays out of this.
    for (const glm::mat4& m : _skin)
        result.Encapsulate(local.Transformed(m));
    return result;
}

}  // namespace Engine
