#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/body_mask.h"
#include "engine/animation/humanoid.h"
#include "engine/render/blend_shape_target.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class Transform;

/// One blend shape summed over a layer's clips: their weighted values and the weight of the clips that key it.
struct ShapeSum {
    float value = 0.0f;
    float weight = 0.0f;
    bool keyed = false;
};

/// One blend shape as posed, in the terms of BlendShapeTarget: shown = (1 - influence) * set weight + animated.
struct ShapePose {
    float influence = 0.0f;
    float animated = 0.0f;
    bool written = false;
};

/// Weighted sums of sampled clips for one layer (or one graph input), by binding.
struct PoseBuffer {
    std::vector<glm::vec3> position;
    std::vector<glm::vec4> rotation;
    std::vector<glm::vec3> scale;
    std::vector<float> positionWeight, rotationWeight, scaleWeight;
    std::vector<std::vector<ShapeSum>> shapes;  ///< By blend shape index.
    std::vector<float> floats;
    std::vector<float> floatWeight;
    float totalWeight = 0.0f;  ///< Sum of the weights of the clips added.
    bool additive = false;
    /// The bindings given a value since the last Clear, each once; every other binding holds zeros and no shapes,
    /// so that clearing and composing visit only these.
    std::vector<std::uint32_t> touched;
    std::vector<std::uint8_t> isTouched;  ///< By binding.

    void Clear(std::size_t bindings, std::size_t floatCount);
    /// Notes that binding `b` (within the buffer's size) is about to be given a value.
    void Touch(std::size_t b)
    {
        if (isTouched[b] == 0) {
            isTouched[b] = 1;
            touched.push_back(static_cast<std::uint32_t>(b));
        }
    }
};

/// The pose being built over the layers: local transform values by binding, and which were written.
struct ComposedPose {
    std::vector<glm::vec3> position;
    std::vector<glm::quat> rotation;
    std::vector<glm::vec3> scale;
    std::vector<std::uint8_t> written;           ///< Bits: 1 position, 2 rotation, 4 scale, 8 shapes.
    std::vector<std::vector<ShapePose>> shapes;  ///< By blend shape index; only the keyed ones are written.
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
    /// Whether the curves of `clip` are bound, so that sampling it walks no transforms. Changes nothing: a thread
    /// that samples for the main thread asks this first.
    bool IsBound(const AnimationClip& clip) const;
    std::size_t FloatCount() const noexcept { return _floatNames.size(); }
    const std::string& FloatName(std::size_t index) const { return _floatNames[index]; }
    int FloatIndex(std::string_view name) const;
    const HumanoidMap& Humanoid() const noexcept { return _humanoid; }

    /// Adds `clip` at local time `time` with `weight`. Additive buffers take each curve's difference from the
    /// clip's first frame. Curves of transforms that `mask` leaves out are not sampled: the buffer is for a layer
    /// of that mask, whose Compose passes them over. Float curves are sampled all the same.
    void Sample(PoseBuffer& buffer, const AnimationClip& clip, float time, float weight,
                const BodyMask& mask = BodyMask::Blank());

    /// Sets `pose` to the rest pose of every binding, keeping its storage, so that a pose kept from frame to frame
    /// allocates nothing.
    void StartPose(ComposedPose& pose);
    /// Blends a layer over the pose: the first layer (or any at weight 1 without mask, overriding) replaces.
    void Compose(ComposedPose& pose, const PoseBuffer& layer, float weight, const BodyMask& mask);
    /// Asks the memory for the bindings and rest poses ahead of a sample and write; changes nothing.
    void Prefetch() const noexcept;
    /// Writes the written values to the transforms, and blend shapes to their BlendShapeTarget components. A shape
    /// that was written before and is keyed no more is handed back to its set weight.
    void Write(const ComposedPose& pose);

private:
    /// For one curve of a clip: the binding (or float) index, and the first curve with the same key times, whose key
    /// spot the others take when the clip is sampled.
    struct CurveBinding {
        int binding = -1;
        std::uint32_t timesOf = 0;
    };
    /// By curve of `clip`, per clip identity.
    const CurveBinding* CurveBindings(const AnimationClip& clip);
    void EnsureSizes(PoseBuffer& buffer) const;
    /// By binding, whether `mask` lets a layer move it; null for an empty mask (everything). Valid until the next
    /// binding or call.
    const std::uint8_t* AllowedBy(const BodyMask& mask);
    void WriteShapes(std::size_t b, const std::vector<ShapePose>& shapes);
    /// The shape targets on binding `b`'s object now.
    const std::vector<Ref<BlendShapeTarget>>& ShapeTargetsOf(std::size_t b);

    Ref<Transform> _root;
    HumanoidMap _humanoid;
    std::vector<Binding> _bindings;
    /// The bindings' rest poses again, packed, for the sampling and composing that read them for every binding.
    struct RestPose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    std::vector<RestPose> _rest;
    std::unordered_map<std::string, int> _byPath;
    std::vector<std::string> _floatNames;
    std::unordered_map<std::int64_t, std::vector<CurveBinding>> _clipBindings;
    /// The last clips looked up in `_clipBindings`: their ids, searched first, and where their bindings lie, so that
    /// a clip met again reads its bindings with no look-up in the map. A value of the map keeps its storage until it
    /// is bound anew, which drops it from here.
    struct RecentClip {
        const CurveBinding* bindings = nullptr;
        std::size_t count = 0;
        bool known = false;
    };
    /// Enough for every clip a layered character plays in one frame, so that a frame's round meets them all.
    std::array<std::int64_t, 16> _recentIds{};
    std::array<RecentClip, 16> _recentClips{};
    std::size_t _recentNext = 0;
    /// Masks met so far, with what each allows by binding.
    struct MaskFlags {
        BodyMask mask;
        std::vector<std::uint8_t> allowed;
    };
    std::vector<MaskFlags> _maskFlags;
    /// By binding and shape: whether the last Write animated it.
    std::vector<std::vector<std::uint8_t>> _shapesShown;
    /// How many bindings of `_shapesShown` hold an animated shape, so that a pose without shapes need not look.
    std::size_t _shapesShownBindings = 0;
    /// By binding: the shape targets on its object as last gathered, with that object's component count and last
    /// component then. Components join at the end of an object's list, and a Ref to one that is gone tests false,
    /// so while the count and the last component are the same, no component came or went and the list stands.
    struct ShapeTargets {
        std::vector<Ref<BlendShapeTarget>> targets;
        Ref<Component> lastComponent;
        std::size_t componentCount = 0;
    };
    std::vector<ShapeTargets> _shapeTargets;
};

}  // namespace Engine
