#pragma once

#include "engine/render/frustum.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {

class Material;
class Mesh;

enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

/// One drawn mesh: what a mesh renderer or skinned mesh renderer feeds the render world. Material i
/// draws sub-mesh i; extra materials draw the last sub-mesh again. For a skinned mesh, SetSkin takes
/// one world matrix per joint (joint world matrix times inverse bind pose) and then the
/// localToWorld matrix is not applied (a caller with a missing bone passes localToWorld for it).
class MeshInstance {
public:
    std::shared_ptr<Mesh> mesh;
    glm::mat4 localToWorld{1.0f};
    bool enabled = true;
    /// A switch that hides it without disabling the owner.
    bool forceRenderingOff = false;
    int layer = 0;  ///< 0..31.
    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;
    int sortingOrder = 0;
    /// Skinned meshes: on, the bounds follow every joint and blend shapes are applied even while no
    /// camera sees it; off, the bounds are the mesh's through localToWorld (set it to the root bone) and
    /// unseen instances cost nothing.
    bool updateWhenOffscreen = false;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This instance's own copy of material i, made from the shared one on first use and kept.
    std::shared_ptr<Material> InstanceMaterial(int index = 0);

    void SetSkin(std::vector<glm::mat4> skinMatrices) { _skin = std::move(skinMatrices); }
    const std::vector<glm::mat4>& Skin() const { return _skin; }
    bool IsSkinned() const { return !_skin.empty(); }

    /// Blend shape weights by shape index; 1 is the full shape.
    int BlendShapeCount() const;
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& BlendShapeWeights() const { return _weights; }
    bool HasBlendShapeWeights() const;
    std::uint64_t WeightsVersion() const { return _weightsVersion; }

    /// Mesh bounds in the world: through localToWorld, or (skinned, updateWhenOffscreen) around every
    /// joint's placement of the mesh.
    Bounds WorldBounds() const;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
    std::vector<glm::mat4> _skin;
    std::vector<float> _weights;
    std::uint64_t _weightsVersion = 0;
};

}  // namespace Engine
