/*
 * Turns a model's node tree into scene objects and reads those objects back as skinning matrices.
 * Build fills a list by node index, BonesOf picks from it by a skin's joints, and SkinMatrices
 * pairs the picks with inverse bind matrices. Position in the list ties the steps together, so
 * gaps stay as empty Refs.
 */
#include "engine/animation/skeleton.h"

#include "engine/render/model.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"

namespace Engine::Skeleton {
namespace skeleton {

void BuildNode(const ModelDescription& model, int node, Transform& parent, std::vector<Ref<Transform>>& out, int depth)
{
    // A node listed under two parents is built once, under the first one reached. The depth limit
    // ends a recursion that the filled slots do not.
    if (node < 0 || node >= static_cast<int>(model.nodes.size()) || out[static_cast<std::size_t>(node)] ||
        depth > static_cast<int>(model.nodes.size()))
        return;
    const ModelNode& data = model.nodes[static_cast<std::size_t>(node)];
    SceneObject& object = CreateObject(data.name, parent);
    Transform& transform = object.GetTransform();
    transform.SetLocalPositionAndRotation(data.position, data.rotation);
    transform.SetLocalScale(data.scale);
    out[static_cast<std::size_t>(node)] = Ref<Transform>(transform);
    for (int child : data.children)
        BuildNode(model, child, transform, out, depth + 1);
}

}  // namespace skeleton

std::vector<Ref<Transform>> Build(const ModelDescription& model, Transform& parent)
{
    std::vector<Ref<Transform>> out(model.nodes.size());
    for (int root : model.roots)
        skeleton::BuildNode(model, root, parent, out, 0);
    return out;
}

std::vector<Ref<Transform>> BonesOf(const ModelSkin& skin, const std::vector<Ref<Transform>>& nodes)
{
    std::vector<Ref<Transform>> bones;
    bones.reserve(skin.joints.size());
    // With joints 2, 9 and 0 over five nodes, the second bone is an empty Ref and the third keeps
    // its place.
    for (int joint : skin.joints)
        bones.push_back(joint >= 0 && joint < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(joint)]
                                                                             : Ref<Transform>());
    return bones;
}

std::vector<glm::mat4> SkinMatrices(const std::vector<Ref<Transform>>& bones,
                                    const std::vector<glm::mat4>& inverseBindMatrices, const glm::mat4& fallback)
{
    std::vector<glm::mat4> matrices(bones.size(), fallback);
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (const Transform* bone = bones[i].Get(); bone != nullptr && i < inverseBindMatrices.size())
            matrices[i] = bone->LocalToWorldMatrix() * inverseBindMatrices[i];
    return matrices;
}

}  // namespace Engine::Skeleton
