#pragma once

#include "engine/base/ref.h"

#include <array>
#include <optional>
#include <string_view>

namespace Engine {

class Transform;

/// Humanoid bone ids, fixed by the content (0 hips ... 23 jaw, 24-53 fingers, 54 upper chest).
enum class HumanBone : int {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    LeftThumbProximal,
    LeftThumbIntermediate,
    LeftThumbDistal,
    LeftIndexProximal,
    LeftIndexIntermediate,
    LeftIndexDistal,
    LeftMiddleProximal,
    LeftMiddleIntermediate,
    LeftMiddleDistal,
    LeftRingProximal,
    LeftRingIntermediate,
    LeftRingDistal,
    LeftLittleProximal,
    LeftLittleIntermediate,
    LeftLittleDistal,
    RightThumbProximal,
    RightThumbIntermediate,
    RightThumbDistal,
    RightIndexProximal,
    RightIndexIntermediate,
    RightIndexDistal,
    RightMiddleProximal,
    RightMiddleIntermediate,
    RightMiddleDistal,
    RightRingProximal,
    RightRingIntermediate,
    RightRingDistal,
    RightLittleProximal,
    RightLittleIntermediate,
    RightLittleDistal,
    UpperChest,
    Count,
};

inline constexpr int humanBoneCount = static_cast<int>(HumanBone::Count);

namespace Humanoid {
/// The node name that carries a bone in our models ("LeftUpperArm"); empty outside 0-54.
std::string_view BoneName(int id) noexcept;
/// The id whose node name is `name`, or none.
std::optional<int> BoneOf(std::string_view name) noexcept;
}  // namespace Humanoid

/// Humanoid bone id to transform in one skeleton. Bones the model lacks (mitten hands have no fingers) and ids outside
/// 0-54 read as none.
class HumanoidMap {
public:
    /// Finds each bone by name below `root` (itself included), the first in pre-order.
    static HumanoidMap Find(const Transform& root);

    Ref<Transform> Bone(int id) const;
    Ref<Transform> Bone(HumanBone bone) const { return Bone(static_cast<int>(bone)); }
    void SetBone(int id, Ref<Transform> transform);
    /// The bone id of `transform`, or none.
    std::optional<int> IdOf(const Transform& transform) const;
    /// Has hips, spine, head and both arms and legs.
    bool IsValid() const;

private:
    std::array<Ref<Transform>, humanBoneCount> _bones;
};

}  // namespace Engine
