/*
 * Places this object on an animator's bone, in LateUpdate or on demand, both through Follow, which
 * does nothing without an animator or bone. Moving the children over is a separate step that
 * leaves this object where it is.
 */
#include "client/components/follow_bone.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"

DESCRIBE(Korvane::FollowBone, Engine::Component,
         FIELDS(bone, followPosition, followRotation, positionOffsets, rotationOffsets, animator),
         METHODS(ForceUpdate, MoveChildrenToSelectedBone));

namespace Korvane {

void FollowBone::Awake()
{
    if (!animator)
        animator = GetComponentInParent<Engine::Animator>(true);
}

void FollowBone::LateUpdate()
{
    Follow();
}

void FollowBone::ForceUpdate()
{
    // Searched again here so that the call also works before Awake has run or when the animator
    // was added later.
    if (!animator)
        animator = GetComponentInParent<Engine::Animator>(true);
    Follow();
}

void FollowBone::Follow()
{
    if (!animator)
        return;
    const Engine::Ref<Engine::Transform> boneTransform = animator->GetBoneTransform(bone);
    if (!boneTransform)
        return;
    Engine::Transform& transform = GetTransform();
    if (followPosition)
        transform.SetPosition(boneTransform->Position() + positionOffsets);
    // Offsets are added angle by angle, not composed as rotations: 30 plus 20 gives 50.
    if (followRotation)
        transform.SetEulerAngles(boneTransform->EulerAngles() + rotationOffsets);
}

void FollowBone::MoveChildrenToSelectedBone()
{
    if (!animator)
        animator = GetComponentInParent<Engine::Animator>(true);
    if (!animator)
        return;
    const Engine::Ref<Engine::Transform> boneTransform = animator->GetBoneTransform(bone);
    if (!boneTransform)
        return;
    Engine::Transform& transform = GetTransform();
    // Runs backwards because each SetParent takes a child out of this list, and a forward walk
    // would skip the one that moves into its place.
    for (std::size_t i = transform.ChildCount(); i-- > 0;)
        transform.GetChild(i).SetParent(boneTransform, true);
}

}  // namespace Korvane
