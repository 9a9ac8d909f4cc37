#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

/// Turns a chain of bones (root first) so that the aimed transform's `axis` points at the target (the target
/// transform when set, else `targetPosition`), by `weight`; with a pole, then twists the last bone so the aimed
/// transform's `poleAxis` leans toward the pole by `poleWeight`. Enabled, it solves after every other late update;
/// disabled, only on Solve.
class AimChain final : public Component {
public:
    std::vector<Ref<Transform>> chain;
    Ref<Transform> aimedTransform;
    Ref<Transform> target;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float weight = 1.0f;
    Ref<Transform> pole;
    glm::vec3 poleAxis{0.0f, 1.0f, 0.0f};
    float poleWeight = 0.0f;
    int iterations = 4;

    void Solve();

protected:
    void LateUpdate() override;
    std::int32_t ExecutionOrder() const override { return 30000; }

private:
    /// The same solve through the transforms' own poses, for a chain whose bones do not each lie below the one
    /// before it (or a target or pole that moves with it).
    void SolveOnTransforms(Transform& aimed, glm::vec3 goal, float w);
};

/// Turns the head (and, lightly, the bones in `spine`, root first) to face the target by `weight`.
class HeadLook final : public Component {
public:
    Ref<Transform> head;
    std::vector<Ref<Transform>> spine;
    Ref<Transform> target;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 axis{0.0f, 0.0f, 1.0f};  ///< The head's facing, in its own space.
    float weight = 1.0f;
    float spineWeight = 0.3f;  ///< The share each spine bone turns, before the head finishes.

    void Solve();

protected:
    void LateUpdate() override;
    std::int32_t ExecutionOrder() const override { return 30000; }
};

}  // namespace Engine
