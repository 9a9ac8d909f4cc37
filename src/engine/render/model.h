#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class Texture;

/// A node of a loaded model, already in our left-handed frame. Indices point into the model's lists;
/// -1 means none.
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
    std::vector<float> weights;  ///< Initial blend shape weights.

    glm::mat4 LocalMatrix() const;
};

struct ModelMesh {
    std::shared_ptr<Mesh> mesh;
    /// One per sub-mesh.
    std::vector<std::shared_ptr<Material>> materials;
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  ///< Node indices; joint i of the mesh's bone indices.
    std::vector<glm::mat4> inverseBindMatrices;
    int skeleton = -1;
};

enum class AnimationPath { Translation, Rotation, Scale, Weights };
enum class Interpolation { Linear, Step, CubicSpline };

/// Key times with values; values hold `components` floats per key (three keys' worth, in-tangent,
/// value, out-tangent, for cubic splines). Rotations are x, y, z, w.
struct AnimationSampler {
    std::vector<float> times;
    std::vector<float> values;
    int components = 0;
    Interpolation interpolation = Interpolation::Linear;
};

struct AnimationChannel {
    int node = -1;
    AnimationPath path = AnimationPath::Translation;
    int sampler = -1;
};

struct AnimationClipData {
    std::string name;
    float duration = 0.0f;
    std::vector<AnimationSampler> samplers;
    std::vector<AnimationChannel> channels;
};

/// A model as plain data: the scene layer turns nodes into objects, the animation module plays the
/// clips. Every node, mesh and clip is converted from glTF's right-handed frame into ours (z mirrored,
/// winding turned), so nothing downstream needs to know the file's convention.
struct ModelDescription {
    std::string source;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<AnimationClipData> clips;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Material>> materials;

    /// -1 when absent.
    int FindNode(const std::string& name) const;
    int FindClip(const std::string& name) const;
    /// Node's matrix to the model root, through its parents.
    glm::mat4 NodeToModel(int node) const;
    /// What MeshInstance::SetSkin takes: each joint's world matrix times its inverse bind matrix.
    /// jointWorld holds one matrix per joint of the skin; missing ones count as modelToWorld.
    std::vector<glm::mat4> SkinMatrices(int skin, const std::vector<glm::mat4>& jointWorld,
                                        const glm::mat4& modelToWorld) const;
    /// The skin in the pose of the file's own node transforms, placed by modelToWorld.
    std::vector<glm::mat4> RestPose(int skin, const glm::mat4& modelToWorld) const;
};

/// Reads a .glb (or .gltf with its files beside it). Throws AssetLoadError naming the file when it is
/// missing, truncated, not glTF, or refers to data it does not have; never hands out a partial model.
/// External files must lie in the model's own folder.
ModelDescription LoadModel(const std::string& path);
ModelDescription LoadModelFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace Engine
