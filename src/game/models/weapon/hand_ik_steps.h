#pragma once

#include "engine/base/ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class AimChain;
class Transform;
}  // namespace Engine

namespace Korvane {

class Recoil;

/// The steps the first- and third-person models share to pose the right hand's IK target (the bone preparer) each
/// frame. The eased pose lives in the model: these hold references to it for one call.
namespace HandIkSteps {

struct EasedHandPose {
    glm::vec3& currentPosition;
    glm::quat& currentRotation;
    glm::vec3& targetPosition;
    glm::quat& targetRotation;
};

/// Puts the preparer where the hand holds the sight `ads` at `adsHandTransform` while aiming with both set, else
/// moves it by `nonAdsOffsets`; then eases the kept local pose toward that by `blend` (0 or less: at
/// once) and sets the preparer to it.
void PlaceHand(Engine::Transform& preparer, const Engine::Transform& handBone, bool isAimming,
               const Engine::Ref<Engine::Transform>& ads, const Engine::Ref<Engine::Transform>& adsHandTransform,
               glm::vec3 nonAdsOffsets, float blend, EasedHandPose pose);
/// Turns the chain to aim by `weight` (its pole too, when it has one); the preparer keeps its pose relative to the
/// chain's last bone, so it turns with the chain (on a chain that ends at the solved hand it stays on the hand).
void SolveAim(Engine::AimChain& aimIk, float weight, Engine::Transform& preparer);
/// The support hand's goal rotation: the grip's Euler angles plus `rotationOffsets`, turned back into a rotation in the
/// engine's Euler order (z, then x, then y), the order the grip's angles were read in; a roll offset then turns the
/// hand about the grip's own forward axis.
glm::quat SupportHandRotation(const Engine::Transform& supportHandTransform, glm::vec3 rotationOffsets);
/// Runs the recoil by the hand's weight and adds its offsets to the preparer.
void ApplyRecoil(Recoil& recoil, Engine::Transform& preparer, bool isAimming, float deltaTime, float weight);
/// Adds local position and euler angle offsets to the preparer.
void AddLocalOffsets(Engine::Transform& preparer, glm::vec3 position, glm::vec3 eulerAngles);

}  // namespace HandIkSteps

}  // namespace Korvane
