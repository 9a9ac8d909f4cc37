/*
 * Translates between humanoid bone ids, node names and the transforms of one skeleton.
 * HumanoidMap::Find walks a hierarchy, looks up each node's name with Humanoid::BoneOf and fills
 * one slot per id. Ids out of range give an empty result or are ignored, never an error.
 */
#include "engine/animation/humanoid.h"

#include "engine/scene/transform.h"

namespace Engine {
namespace humanoid {

// The position in this table is the bone id, so the order must match HumanBone entry for entry:
// "LeftHand" stands at index 17, the value of HumanBone::LeftHand. An entry left out would still
// compile and would shift every name after it.
constexpr std::array<std::string_view, humanBoneCount> boneNames{
    "Hips",
    "LeftUpperLeg",
    "RightUpperLeg",
    "LeftLowerLeg",
    "RightLowerLeg",
    "LeftFoot",
    "RightFoot",
    "Spine",
    "Chest",
    "Neck",
    "Head",
    "LeftShoulder",
    "RightShoulder",
    "LeftUpperArm",
    "RightUpperArm",
    "LeftLowerArm",
    "RightLowerArm",
    "LeftHand",
    "RightHand",
    "LeftToes",
    "RightToes",
    "LeftEye",
    "RightEye",
    "Jaw",
    "LeftThumbProximal",
    "LeftThumbIntermediate",
    "LeftThumbDistal",
    "LeftIndexProximal",
    "LeftIndexIntermediate",
    "LeftIndexDistal",
    "LeftMiddleProximal",
    "LeftMiddleIntermediate",
    "LeftMiddleDistal",
    "LeftRingProximal",
    "LeftRingIntermediate",
    "LeftRingDistal",
    "LeftLittleProximal",
    "LeftLittleIntermediate",
    "LeftLittleDistal",
    "RightThumbProximal",
    "RightThumbIntermediate",
    "RightThumbDistal",
    "RightIndexProximal",
    "RightIndexIntermediate",
    "RightIndexDistal",
    "RightMiddleProximal",
    "RightMiddleIntermediate",
    "RightMiddleDistal",
    "RightRingProximal",
    "RightRingIntermediate",
    "RightRingDistal",
    "RightLittleProximal",
    "RightLittleIntermediate",
    "RightLittleDistal",
    "UpperChest",
};

// A node is handled before its children, and a filled slot is not overwritten, which makes the
// first match win. The children of a duplicate are still searched. The cast is needed because the
// walk takes const transforms while the map hands out writable ones.
void Collect(const Transform& transform, HumanoidMap& map)
{
    if (const std::optional<int> id = Humanoid::BoneOf(transform.Owner().Name()); id && !map.Bone(*id))
        map.SetBone(*id, Ref<Transform>(const_cast<Transform&>(transform)));
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        Collect(transform.GetChild(i), map);
}

}  // namespace humanoid

std::string_view Humanoid::BoneName(int id) noexcept
{
    return id >= 0 && id < humanBoneCount ? humanoid::boneNames[static_cast<std::size_t>(id)] : std::string_view();
}

// Compares the whole name with case, so "leftHand" or "Rig:LeftHand" finds nothing.
std::optional<int> Humanoid::BoneOf(std::string_view name) noexcept
{
    for (int id = 0; id < humanBoneCount; ++id)
        if (humanoid::boneNames[static_cast<std::size_t>(id)] == name)
            return id;
    return std::nullopt;
}

HumanoidMap HumanoidMap::Find(const Transform& root)
{
    HumanoidMap map;
    humanoid::Collect(root, map);
    return map;
}

Ref<Transform> HumanoidMap::Bone(int id) const
{
    if (id < 0 || id >= humanBoneCount)
        return {};
    const Ref<Transform>& bone = _bones[static_cast<std::size_t>(id)];
    // A stored reference that tests false is returned as a fresh empty one.
    return bone ? bone : Ref<Transform>();
}

void HumanoidMap::SetBone(int id, Ref<Transform> transform)
{
    // An id out of range is dropped silently; passing an empty reference clears the slot.
    if (id >= 0 && id < humanBoneCount)
        _bones[static_cast<std::size_t>(id)] = std::move(transform);
}

// Compares addresses, so names play no part; a transform stored under two ids reports the lower
// one.
std::optional<int> HumanoidMap::IdOf(const Transform& transform) const
{
    for (int id = 0; id < humanBoneCount; ++id)
        if (_bones[static_cast<std::size_t>(id)].Get() == &transform)
            return id;
    return std::nullopt;
}

bool HumanoidMap::IsValid() const
{
    // Chest, neck, shoulders, toes, eyes, jaw and fingers are not required, so code that uses
    // those must handle an empty bone even on a valid map.
    for (HumanBone bone :
         {HumanBone::Hips, HumanBone::Spine, HumanBone::Head, HumanBone::LeftUpperArm, HumanBone::RightUpperArm,
          HumanBone::LeftLowerArm, HumanBone::RightLowerArm, HumanBone::LeftHand, HumanBone::RightHand,
          HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg, HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg,
          HumanBone::LeftFoot, HumanBone::RightFoot})
        if (!Bone(bone))
            return false;
    return true;
}

}  // namespace Engine
