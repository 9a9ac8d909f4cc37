#pragma once

#include "engine/base/ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Transform;
struct ModelDescription;
struct ModelSkin;

/// Scene objects for a model's nodes and the hand-off of bone transforms to the renderer's skinned meshes.
namespace Skeleton {

/// Makes one scene object per model node under `parent`, named and posed as the nodes, in the model's tree.
/// Returns the transforms by node index.
std::vector<Ref<Transform>> Build(const ModelDescription& model, Transform& parent);

/// The transforms of a skin's joints, in the skin's joint order (what a skinned mesh keeps as its bone list).
std::vector<Ref<Transform>> BonesOf(const ModelSkin& skin, const std::vector<Ref<Transform>>& nodes);

/// One matrix per bone for MeshInstance::SetSkin: bone world matrix times its inverse bind matrix. A missing bone (an
/// empty or dead entry, or no inverse bind for it) gets `fallback`, the mesh's own localToWorld.
std::vector<glm::mat4> SkinMatrices(const std::vector<Ref<Transform>>& bones,
                                    const std::vector<glm::mat4>& inverseBindMatrices, const glm::mat4& fallback);

}  // namespace Skeleton
}  // namespace Engine
