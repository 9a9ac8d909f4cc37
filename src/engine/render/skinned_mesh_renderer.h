#pragma once

#include "engine/render/blend_shape_target.h"
#include "engine/render/mesh_renderer.h"

#include <string>
#include <vector>

namespace Engine {

class Transform;

/// Draws a skinned mesh posed by bone transforms: bone i moves the mesh's joint i (its bind pose is the mesh's).
/// The bone list may be replaced, and entries may be empty or die: such joints stay where this object puts the mesh.
/// Blend shapes are found by name (-1 when absent) and weighted 0..1; an animator's clips act over the set weights
/// without changing them (see BlendShapeTarget). With `updateWhenOffscreen` off, a mesh that no enabled camera sees
/// is not re-posed, and its bounds follow the root bone alone.
class SkinnedMeshRenderer final : public BaseMeshRenderer, public BlendShapeTarget {
public:
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;
    /// Weights by blend shape index; missing ones are 0.
    std::vector<float> blendShapeWeights;

    int BlendShapeCount() const;
    /// -1 when the mesh has no shape of that name.
    int GetBlendShapeIndex(const std::string& name) const;
    float GetBlendShapeWeight(int index) const;
    /// Out-of-range indices are ignored.
    void SetBlendShapeWeight(int index, float weight);
    /// The weight drawn: the set weight as the animation leaves it.
    float ShownBlendShapeWeight(int index) const;
    void AnimateBlendShape(int index, float influence, float animated) override;

protected:
    void SyncItem(bool moved) override;

private:
    bool BonesMoved();
    bool SeenByACamera() const;
    glm::mat4 BoundsMatrix(const glm::mat4& own) const;

    std::vector<std::uint32_t> _seenBones;
    std::vector<Ref<Transform>> _seenBoneTargets;
    /// Influence and animated part by blend shape index; missing ones are not animated.
    std::vector<glm::vec2> _animatedShapes;
    bool _posed = false;
};

}  // namespace Engine
