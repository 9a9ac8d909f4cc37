#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/body_mask.h"
#include "engine/animation/humanoid.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Transform;

/// Weighted sums of sampled clips for one layer (or one graph input), by binding.
struct PoseBuffer {
    std::vector<glm::vec3> position;
    std::vector<glm::vec4> rotation;
    std::vector<glm::vec3> scale;
    std::vector<float> positionWeight, rotationWeight, scaleWeight;
    std::vector<std::vector<float>> shapes;
    std::vector<float> shapeWeight;
    std::vector<float> floats;
    std::vector<float> floatWeight;
    float totalWeight = 0.0f;  ///< Sum of the weights of the clips added.
    bool additive = false;

    void Clear(std::size_t bindings, std::size_t floatCount);
};

/// The pose being built over the layers: local transform values by binding, and which were written.
struct ComposedPose {
    std::vector<glm::vec3> position;
    std::vector<glm::quat> rotation;
    std::vector<glm::vec3> scale;
    std::vector<std::uint8_t> written;  ///< Bits: 1 position, 2 rotation, 4 scale, 8 shapes.
    std::vector<std::vector<float>> shapes;
    std::vector<float> floats;
    std::vector<std::uint8_t> floatWritten;
};

/// Ties clip curves to the transforms below one root by path, and keeps each bound transform's rest pose (its
/// local pose when first bound). Curves whose path matches nothing bind to the first transform of the path's last
/// name, so clips of one skeleton play on another with a different top node. Bindings hold Refs: a destroyed
/// bone is skipped.
class PoseBinder {
public:
    void SetRoot(Transform& root);
    /// Forgets every binding (after the hierarchy changed); rest poses are read again.
    void Clear();

    struct Binding {
        Ref<Transform> transform;
        std::string path;
        int humanBone = -1;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
    };

    std::size_t BindingCount() const noexcept { return _bindings.size(); }
    const Binding& BindingAt(std::size_t index) const { return _bindings[index]; }
    /// -1 when the path binds nothing.
    int BindingOf(std::string_view path);
    std::size_t FloatCount() const noexcept { return _floatNames.size(); }
    const std::string& FloatName(std::size_t index) const { return _floatNames[index]; }
    int FloatIndex(std::string_view name) const;
    const HumanoidMap& Humanoid() const noexcept { return _humanoid; }

    /// Adds `clip` at local time `time` with `weight`. Additive buffers take each curve's difference from the
    /// clip's first frame.
    void Sample(PoseBuffer& buffer, const AnimationClip& clip, float time, float weight);

    ComposedPose StartPose();
    /// Blends a layer over the pose: the first layer (or any at weight 1 without mask, overriding) replaces.
    void Compose(ComposedPose& pose, const PoseBuffer& layer, float weight, const BodyMask& mask);
    /// Writes the written values to the transforms (and blend shapes through BlendShapeTarget components).
    void Write(const ComposedPose& pose);

private:
    /// Curve index to binding (or float) index, per clip identity.
    const std::vector<int>& CurveBindings(const AnimationClip& clip);
    void EnsureSizes(PoseBuffer& buffer) const;

    Ref<Transform> _root;
    HumanoidMap _humanoid;
    std::vector<Binding> _bindings;
    std::unordered_map<std::string, int> _byPath;
    std::vector<std::string> _floatNames;
    std::unordered_map<std::int64_t, std::vector<int>> _clipBindings;
};

/// A component that shows blend shape weights (a skinned mesh renderer); animated "weights" curves reach it.
class BlendShapeTarget {
public:
    virtual ~BlendShapeTarget() = default;
    virtual void SetBlendShapeWeight(int index, float weight) = 0;
};

}  // namespace Engine
