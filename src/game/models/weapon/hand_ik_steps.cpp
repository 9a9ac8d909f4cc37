/*
 * Moves one transform, the preparer, by placing it, turning it with the aim chain and adding
 * offsets to it. PlaceHand ends by setting the preparer to an eased pose, so recoil and other
 * offsets belong after it; added earlier they would be eased or overwritten. No state is kept
 * here: the easing lives in the caller's EasedHandPose and the spring in Recoil.
 */
#include "game/models/weapon/hand_ik_steps.h"

#include "game/models/weapon/recoil.h"

#include "engine/animation/aim_chain.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane::HandIkSteps {

void PlaceHand(Engine::Transform& preparer, const Engine::Transform& handBone, bool isAimming,
               const Engine::Ref<Engine::Transform>& ads, const Engine::Ref<Engine::Transform>& adsHandTransform,
               glm::vec3 nonAdsOffsets, float blend, EasedHandPose pose)
{
    if (isAimming && ads && adsHandTransform) {
        // The hand's pose is taken in the sight's frame and replayed from adsHandTransform, which
        // gives the hand pose that brings the sight there. A hand 0.2 behind the sight ends up 0.2
        // behind adsHandTransform.
        const glm::quat inverseAds = glm::inverse(ads->Rotation());
        const glm::vec3 offset = inverseAds * (handBone.Position() - ads->Position());
        const glm::quat relative = inverseAds * handBone.Rotation();
        preparer.SetPositionAndRotation(adsHandTransform->Position() + adsHandTransform->Rotation() * offset,
                                        adsHandTransform->Rotation() * relative);
    } else {
        // The offset is added to where the preparer stands, so it must be back at its base pose
        // before each call or the offset piles up.
        preparer.SetLocalPosition(preparer.LocalPosition() + nonAdsOffsets);
    }
    // Easing in local space lets the hand follow its parent's motion without lag.
    pose.targetPosition = preparer.LocalPosition();
    pose.targetRotation = preparer.LocalRotation();
    if (blend > 0) {
        const float clamped = std::clamp(blend, 0.0f, 1.0f);
        // With blend 0.25, a position at 0 and a target of 0.4 the step reaches 0.1. The
        // references in pose carry it to the next call.
        pose.currentPosition += clamped * (pose.targetPosition - pose.currentPosition);
        pose.currentRotation = glm::slerp(pose.currentRotation, pose.targetRotation, clamped);
    } else {
        pose.currentPosition = pose.targetPosition;
        pose.currentRotation = pose.targetRotation;
    }
    preparer.SetLocalPositionAndRotation(pose.currentPosition, pose.currentRotation);
}

void SolveAim(Engine::AimChain& aimIk, float weight, Engine::Transform& preparer)
{
    aimIk.weight = weight;
    aimIk.poleWeight = aimIk.pole ? weight : 0.0f;
    Engine::Transform* last = !aimIk.chain.empty() ? aimIk.chain.back().Get() : nullptr;
    if (last == nullptr) {
        aimIk.Solve();
        return;
    }
    // The hand target rides on the chain's last bone: where the chain ends at the hand this puts it on the hand, and
    // where it ends in the spine the target turns with the upper body instead of being pulled into the chest.
    const glm::quat inverseBone = glm::inverse(last->Rotation());
    const glm::vec3 offset = inverseBone * (preparer.Position() - last->Position());
    const glm::quat relative = inverseBone * preparer.Rotation();
    aimIk.Solve();
    preparer.SetPositionAndRotation(last->Position() + last->Rotation() * offset,
                                    glm::normalize(last->Rotation() * relative));
}

glm::quat SupportHandRotation(const Engine::Transform& supportHandTransform, glm::vec3 rotationOffsets)
{
    return Engine::Rotation::Euler(supportHandTransform.EulerAngles() + rotationOffsets);
}

void ApplyRecoil(Recoil& recoil, Engine::Transform& preparer, bool isAimming, float deltaTime, float weight)
{
    recoil.isAimming = isAimming;
    // Scaling both time steps by the weight slows the spring; at weight 0 it stands still and its
    // present offsets are still added.
    recoil.Apply(deltaTime * weight, Engine::Time::FixedDeltaTime() * weight);
    AddLocalOffsets(preparer, recoil.PositionOffsetsResult(), recoil.RotationOffsetsResult());
}

void AddLocalOffsets(Engine::Transform& preparer, glm::vec3 position, glm::vec3 eulerAngles)
{
    preparer.SetLocalPosition(preparer.LocalPosition() + position);
    preparer.SetLocalEulerAngles(preparer.LocalEulerAngles() + eulerAngles);
}

}  // namespace Korvane::HandIkSteps
