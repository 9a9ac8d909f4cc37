#include "engine/animation/aim_chain.h"
#include "engine/animation/rotation_slerp.h"

#include "engine/animation/limb_solver.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace aim_chain {

/// Turns `bone` by the share `weight` of the rotation that takes `from` onto `to` (world directions).
void TurnToward(Transform& bone, glm::vec3 from, glm::vec3 to, float weight)
{
    const glm::quat turn =
        RotationSlerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), LimbSolver::RotationBetween(from, to), weight);
    bone.SetRotation(glm::normalize(turn * bone.Rotation()));
}

/// A world pose as a transform caches it.
struct Pose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

Pose LocalPose(const Transform& transform)
{
    Pose pose;
    Transform::ComposeWorld(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale(), pose.matrix,
                            pose.rotation);
    return pose;
}

/// The pose of `below` relative to its ancestor `above`, from the local poses between them (none when they are the
/// same transform: `same` is then set). False when `above` is not above `below`.
bool RelativePose(const Transform& above, const Transform& below, Pose& relative, bool& same)
{
    same = true;
    for (const Transform* at = &below; at != &above; at = at->Parent()) {
        if (at == nullptr)
            return false;
        const Pose local = LocalPose(*at);
        if (same) {
            relative = local;
            same = false;
        } else {
            relative.matrix = local.matrix * relative.matrix;
            relative.rotation = glm::normalize(local.rotation * relative.rotation);
        }
    }
    return true;
}

/// The position and rotation of `below` in the space of its ancestor `above` (none when they are the same transform:
/// `same` is then set). False when `above` is not above `below`.
bool RelativePlace(const Transform& above, const Transform& below, glm::vec3& position, glm::quat& rotation, bool& same)
{
    same = true;
    for (const Transform* at = &below; at != &above; at = at->Parent()) {
        if (at == nullptr)
            return false;
        if (same) {
            position = at->LocalPosition();
            rotation = at->LocalRotation();
            same = false;
        } else {
            position = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * position);
            rotation = at->LocalRotation() * rotation;
        }
    }
    if (!same)
        rotation = glm::normalize(rotation);
    return true;
}

Pose Then(const Pose& parent, const Pose& relative)
{
    return {parent.matrix * relative.matrix, glm::normalize(parent.rotation * relative.rotation)};
}

/// As a transform keeps a rotation set on it: normalised, and the present one kept when they are equal.
glm::quat Normalised(glm::quat rotation, glm::quat current)
{
    if (rotation == current)
        return current;
    const float length = glm::length(rotation);
    return length > 1e-12f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// The chain posed in buffers of its own. Each turn of a bone would otherwise mark everything below it moved and
/// every next read would compute the world poses down to the aimed transform again; here a turn recomputes only the
/// bones of the chain below it and the aimed transform, which rides on the last bone at a fixed relative pose. The
/// bones take their final local rotations once, at the end.
class LocalSolve {
public:
    static constexpr std::size_t maxBones = 8;

    /// False (and nothing to solve here) unless every bone is set, each lies below the one before it, the aimed
    /// transform lies below the last, and neither the target nor the pole moves with the chain.
    bool Prepare(const std::vector<Ref<Transform>>& chain, const Transform& aimed, const Transform* target,
                 const Transform* pole)
    {
        if (chain.empty() || chain.size() > maxBones)
            return false;
        _count = chain.size();
        for (std::size_t i = 0; i < _count; ++i) {
            Transform* transform = chain[i].Get();
            if (transform == nullptr)
                return false;
            Bone& bone = _bones[i];
            bone.transform = transform;
            bone.position = transform->LocalPosition();
            bone.rotation = bone.before = transform->LocalRotation();
            bone.scale = transform->LocalScale();
            if (i == 0) {
                bone.root = transform->Parent() == nullptr;
                if (!bone.root)
                    bone.parent = {transform->Parent()->LocalToWorldMatrix(), transform->Parent()->Rotation()};
            } else {
                const Transform* parent = transform->Parent();
                if (parent == nullptr || !RelativePose(*_bones[i - 1].transform, *parent, bone.between, bone.direct))
                    return false;
                bone.parent = {parent->LocalToWorldMatrix(), parent->Rotation()};
            }
            bone.world = {transform->LocalToWorldMatrix(), transform->Rotation()};
        }
        const Transform& first = *_bones[0].transform;
        if ((target != nullptr && target->IsChildOf(first)) || (pole != nullptr && pole->IsChildOf(first)))
            return false;
        return RelativePlace(*_bones[_count - 1].transform, aimed, _aimedPosition, _aimedRotation, _aimedIsLast);
    }

    std::size_t Count() const { return _count; }
    glm::vec3 AimedPosition() const
    {
        const Pose& last = _bones[_count - 1].world;
        return _aimedIsLast ? glm::vec3(last.matrix[3]) : glm::vec3(last.matrix * glm::vec4(_aimedPosition, 1.0f));
    }
    glm::quat AimedRotation() const
    {
        const Pose& last = _bones[_count - 1].world;
        return _aimedIsLast ? last.rotation : glm::normalize(last.rotation * _aimedRotation);
    }

    /// As TurnToward does to the transform: turns bone `index` by the share `weight` of the rotation that takes
    /// `from` onto `to` (world directions), then poses the bones below it again. False when that turns nothing
    /// (the directions already agree).
    bool Turn(std::size_t index, glm::vec3 from, glm::vec3 to, float weight)
    {
        const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        const glm::quat between = LimbSolver::RotationBetween(from, to);
        if (between == identity)
            return false;
        const glm::quat turn = weight < 1.0f ? glm::slerp(identity, between, weight) : between;
        Bone& bone = _bones[index];
        const glm::quat world = glm::normalize(turn * bone.world.rotation);
        const glm::quat local =
            Normalised(bone.root ? world : glm::inverse(bone.parent.rotation) * world, bone.rotation);
        if (local == bone.rotation)
            return false;
        bone.rotation = local;
        for (std::size_t i = index; i < _count; ++i) {
            Bone& at = _bones[i];
            if (i > index)
                at.parent = at.direct ? _bones[i - 1].world : Then(_bones[i - 1].world, at.between);
            if (at.root)
                Transform::ComposeWorld(at.position, at.rotation, at.scale, at.world.matrix, at.world.rotation);
            else
                Transform::ComposeWorld(at.parent.matrix, at.parent.rotation, at.position, at.rotation, at.scale,
                                        at.world.matrix, at.world.rotation);
        }
        return true;
    }

    /// Writes the local rotations, blended from the pose as it came by `weight`.
    void Write(float weight) const
    {
        for (std::size_t i = 0; i < _count; ++i) {
            const Bone& bone = _bones[i];
            bone.transform->SetLocalRotation(weight < 1.0f ? glm::slerp(bone.before, bone.rotation, weight)
                                                           : bone.rotation);
        }
    }

private:
    struct Bone {
        Transform* transform = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat before{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        bool root = false;
        bool direct = false;  ///< Its parent is the bone before it; else `between` leads from that bone to the parent.
        Pose between;
        Pose parent;
        Pose world;
    };

    std::array<Bone, maxBones> _bones;
    std::size_t _count = 0;
    glm::vec3 _aimedPosition{0.0f};  ///< In the last bone's space.
    glm::quat _aimedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _aimedIsLast = false;
};

}  // namespace aim_chain

void AimChain::Solve()
{
    Transform* aimed = aimedTransform.Get();
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (aimed == nullptr || !(w > 0.0f))
        return;
    const glm::vec3 goal = target ? target->Position() : targetPosition;
    Transform* poleTarget = pole.Get();
    const bool twist = poleTarget != nullptr && poleWeight > 0.0f && !chain.empty() && chain.back();
    aim_chain::LocalSolve solve;
    if (!solve.Prepare(chain, *aimed, target.Get(), twist ? poleTarget : nullptr)) {
        SolveOnTransforms(*aimed, goal, w);
        return;
    }
    // A pass that turns no bone leaves the chain as it was, so the passes after it would not turn any either.
    auto aimPass = [&] {
        for (int iteration = 0; iteration < std::max(1, iterations); ++iteration) {
            bool turned = false;
            for (std::size_t bone = solve.Count(); bone-- > 0;)
                turned = solve.Turn(bone, solve.AimedRotation() * axis, goal - solve.AimedPosition(), 1.0f) || turned;
            if (!turned)
                break;
        }
    };
    aimPass();
    if (twist) {
        const glm::vec3 direction = glm::normalize(solve.AimedRotation() * axis);
        const glm::vec3 current = solve.AimedRotation() * poleAxis;
        const glm::vec3 wanted = poleTarget->Position() - solve.AimedPosition();
        const glm::vec3 currentFlat = current - direction * glm::dot(current, direction);
        const glm::vec3 wantedFlat = wanted - direction * glm::dot(wanted, direction);
        solve.Turn(solve.Count() - 1, currentFlat, wantedFlat, std::clamp(poleWeight, 0.0f, 1.0f));
        aimPass();
    }
    solve.Write(w);
}

void AimChain::SolveOnTransforms(Transform& aimed, glm::vec3 goal, float w)
{
    // Solved fully, then blended back toward the pose as it came by the weight.
    std::vector<glm::quat> before;
    before.reserve(chain.size());
    for (const Ref<Transform>& bone : chain)
        before.push_back(bone ? bone->LocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto aimPass = [&] {
        for (int iteration = 0; iteration < std::max(1, iterations); ++iteration)
            for (auto bone = chain.rbegin(); bone != chain.rend(); ++bone)
                if (Transform* joint = bone->Get())
                    aim_chain::TurnToward(*joint, aimed.TransformDirection(axis), goal - aimed.Position(), 1.0f);
    };
    aimPass();
    if (Transform* poleTarget = pole.Get(); poleTarget != nullptr && poleWeight > 0.0f && !chain.empty())
        if (Transform* last = chain.back().Get()) {
            // Twist about the aim, then aim again: the twist moves the aimed transform a little off its line.
            const glm::vec3 direction = glm::normalize(aimed.TransformDirection(axis));
            const glm::vec3 current = aimed.TransformDirection(poleAxis);
            const glm::vec3 wanted = poleTarget->Position() - aimed.Position();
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
    const Transform* parent = headBone->Parent();
    if (parent == nullptr) {
        aim_chain::TurnToward(*headBone, headBone->TransformDirection(axis), goal - headBone->Position(), w);
        return;
    }
    // The head is posed from its parent as the transforms would compose it, not read: a read would clear the mark
    // an earlier move left on it, and the turn written below would then walk all it carries again.
    glm::mat4 matrix;
    glm::quat rotation;
    Transform::ComposeWorld(parent->LocalToWorldMatrix(), parent->Rotation(), headBone->LocalPosition(),
                            headBone->LocalRotation(), headBone->LocalScale(), matrix, rotation);
    const glm::quat turn = RotationSlerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                         LimbSolver::RotationBetween(rotation * axis, goal - glm::vec3(matrix[3])), w);
    headBone->SetLocalRotation(glm::inverse(parent->Rotation()) * glm::normalize(turn * rotation));
}

void HeadLook::LateUpdate()
{
    Solve();
}

DESCRIBE(AimChain, Component,
         FIELDS(chain, aimedTransform, target, targetPosition, axis, weight, pole, poleAxis, poleWeight, iterations));
DESCRIBE(HeadLook, Component, FIELDS(head, spine, target, targetPosition, axis, weight, spineWeight));

}  // namespace Engine
