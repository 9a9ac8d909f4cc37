/*
 * Answers queries over a loaded model's plain data: name lookups by linear scan, where the first
 * match wins, and matrices composed up the parent links. RestPose feeds the results of NodeToModel
 * into SkinMatrices, which a caller holding its own joint matrices can use directly. An invalid
 * skin index gives an empty list, not an error.
 */
#include "engine/render/model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 ModelNode::LocalMatrix() const
{
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

int ModelDescription::FindNode(const std::string& name) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int ModelDescription::FindClip(const std::string& name) const
{
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name)
            return static_cast<int>(i);
    return -1;
}

glm::mat4 ModelDescription::NodeToModel(int node) const
{
    glm::mat4 m(1.0f);
    // The guard allows at most nodes.size() + 1 steps, so a cycle of parents ends instead of
    // looping forever. An invalid start node gives the identity.
    for (size_t guard = 0; node >= 0 && static_cast<size_t>(node) < nodes.size() && guard <= nodes.size(); ++guard) {
        // Parents multiply on the left, so a vertex goes through the node's own transform first
        // and the root's last.
        m = nodes[static_cast<size_t>(node)].LocalMatrix() * m;
        node = nodes[static_cast<size_t>(node)].parent;
    }
    return m;
}

std::vector<glm::mat4> ModelDescription::SkinMatrices(int skin, const std::vector<glm::mat4>& jointWorld,
                                                      const glm::mat4& modelToWorld) const
{
    if (skin < 0 || static_cast<size_t>(skin) >= skins.size())
        return {};
    const ModelSkin& s = skins[static_cast<size_t>(skin)];
    std::vector<glm::mat4> out(s.joints.size());
    for (size_t j = 0; j < out.size(); ++j) {
        const glm::mat4& world = j < jointWorld.size() ? jointWorld[j] : modelToWorld;
        // The skin must hold an inverse bind matrix for each joint, since the index is not checked
        // here.
        out[j] = world * s.inverseBindMatrices[j];
    }
    return out;
}

std::vector<glm::mat4> ModelDescription::RestPose(int skin, const glm::mat4& modelToWorld) const
{
    if (skin < 0 || static_cast<size_t>(skin) >= skins.size())
        return {};
    std::vector<glm::mat4> world;
    for (int joint : skins[static_cast<size_t>(skin)].joints)
        world.push_back(modelToWorld * NodeToModel(joint));
    return SkinMatrices(skin, world, modelToWorld);
}

}  // namespace Engine
