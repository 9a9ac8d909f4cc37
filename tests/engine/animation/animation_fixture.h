#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/state_behaviour.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <string>
#include <vector>

namespace Engine::Testing {

/// What the journaling behaviours saw, in order: "<label> enter 0.250" and the like.
std::vector<std::string>& AnimationJournal();

/// Writes its calls to the journal under its label (copied with the template, so each animator has its own).
class JournalBehaviour : public StateBehaviour {
public:
    std::string label;
    int calls = 0;  ///< Per instance: shows that animators do not share one.

    void OnStateEnter(Animator& animator, const StateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const StateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const StateInfo& state, int layer) override;
};

/// A clip that moves `path` from `from` to `to` over `length` seconds.
Ref<AnimationClip> MoveClip(std::string name, std::string path, glm::vec3 from, glm::vec3 to, float length, bool loop);

/// A rig: "Rig" with children "Arm" and "Leg" and an Animator on the rig.
class AnimationTest : public SceneTest {
protected:
    void SetUp() override;

    ControllerState& AddState(ControllerLayer& layer, std::string name, Ref<AnimationClip> clip);
    void Install();

    SceneObject* rig = nullptr;
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Animator* animator = nullptr;
    Ref<AnimationController> controller;
};

}  // namespace Engine::Testing
