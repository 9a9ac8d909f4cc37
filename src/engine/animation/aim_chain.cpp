#include "engine/animation/aim_chain.h"

#include "engine/animation/limb_solver.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Engine {
namespace aim_chain {

/// Turns `bone` by the share `weight` of the rotation that takes `from` onto `to` (world directions).
void TurnToward(Transform& bone, glm::vec3 from, glm::vec3 to, float weight)
{
    const glm::quat turn = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), LimbSolver::RotationBetween(from, to), weight);
    bone.SetRotation(glm::normalize(turn * bone.Rotation()));
}

}  // namespace aim_chain

void AimChain::Solve()
{
    Transform* aimed = aimedTransform.Get();
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (aimed == nullptr || !(w > 0.0f))
        return;
    const glm::vec3 goal = target ? target->Position() : targetPosition;
    // Solved fully, then blended back toward the pose as it came by the weight.
    std::vector<glm::quat> before;
    before.reserve(chain.size());
    for (const Ref<Transform>& bone : chain)
        before.push_back(bone ? bone->LocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto aimPass = [&] {
        for (int iteration = 0; iteration < std::max(1, iterations); ++iteration)
            for (auto bone = chain.rbegin(); bone != chain.rend(); ++bone)
                if (Transform* joint = bone->Get())
                    aim_chain::TurnToward(*joint, aimed->TransformDirection(axis), goal - aimed->Position(), 1.0f);
    };
    aimPass();
    if (Transform* poleTarget = pole.Get(); poleTarget != nullptr && poleWeight > 0.0f && !chain.empty())
        if (Transform* last = chain.back().Get()) {
            // Twist about the aim, then aim again: the twist moves the aimed transform a little off its line.
            const glm::vec3 direction = glm::normalize(aimed->TransformDirection(axis));
            const glm::vec3 current = aimed->TransformDirection(poleAxis);
            const glm::vec3 wanted = poleTarget->Position() - aimed->Position();
            const glm::vec3 currentFlat = current - direction * glm::dot(current, direction);
            const glm::vec3 wantedFlat = wanted - direction * glm::dot(wanted, direction);
            aim_chain::TurnToward(*last, currentFlat, wantedFlat, std::clamp(poleWeight, 0.0f, 1.0f));
            aimPass();
        }
    if (w < 1.0f)
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (Transform* joint = chain[i].Get())
                joint->SetLocalRotation(glm::slerp(before[i], joint->LocalRotation(), w));
}

void AimChain::LateUpdate()
{
    Solve();
}

void HeadLook::Solve()
{
    Transform* headBone = head.Get();
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (headBone == nullptr || !(w > 0.0f))
        return;
    const glm::vec3 goal = target ? target->Position() : targetPosition;
    for (const Ref<Transform>& bone : spine)
        if (Transform* joint = bone.Get())
            aim_chain::TurnToward(*joint, headBone->TransformDirection(axis), goal - headBone->Position(),
                                  w * std::clamp(spineWeight, 0.0f, 1.0f));
    aim_chain::TurnToward(*headBone, headBone->TransformDirection(axis), goal - headBone->Position(), w);
}

void HeadLook::LateUpdate()
{
    Solve();
}

DESCRIBE(AimChain, Component,
         FIELDS(chain, aimedTransform, target, targetPosition, axis, weight, pole, poleAxis, poleWeight, iterations));
DESCRIBE(HeadLook, Component, FIELDS(head, spine, target, targetPosition, axis, weight, spineWeight));

}  // namespace Engine
