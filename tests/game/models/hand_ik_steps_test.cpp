#include "game/models/weapon/hand_ik_steps.h"

#include "engine/animation/aim_chain.h"
#include "engine/base/rotation.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace Korvane::ModelsTests {
namespace {

/// A spine of two bones with an arm on the chest: the hand holds a gun whose muzzle points along +z, and the hand's
/// IK target (the preparer) sits on the hand, as it does once the hand has been solved to it.
class HandIkStepsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& body = Engine::CreateObject("Body");
        spine = &Engine::CreateObject("Spine", body.GetTransform()).GetTransform();
        chest = &Engine::CreateObject("Chest", *spine).GetTransform();
        chest->SetLocalPosition({0, 0.3f, 0});
        hand = &Engine::CreateObject("Hand", *chest).GetTransform();
        hand->SetLocalPosition({0.2f, 0.1f, 0.4f});
        muzzle = &Engine::CreateObject("Muzzle", *hand).GetTransform();
        muzzle->SetLocalPosition({0, 0.05f, 0.3f});
        preparer = &Engine::CreateObject("Preparer", body.GetTransform()).GetTransform();
        preparer->SetPositionAndRotation(hand->Position(), hand->Rotation());
        aim = &body.AddComponent<Engine::AimChain>();
        aim->SetEnabled(false);
        aim->aimedTransform = Engine::Ref<Engine::Transform>(*muzzle);
        aim->targetPosition = {0, 6, 4};
    }

    Engine::Transform* spine = nullptr;
    Engine::Transform* chest = nullptr;
    Engine::Transform* hand = nullptr;
    Engine::Transform* muzzle = nullptr;
    Engine::Transform* preparer = nullptr;
    Engine::AimChain* aim = nullptr;
};

TEST_F(HandIkStepsTest, TheHandTargetTurnsWithTheAimedChainWhereverTheChainEnds)
{
    struct Case {
        std::string name;
        std::vector<Engine::Transform*> bones;
    };
    const std::vector<Case> cases = {{"a chain that ends in the chest", {spine, chest}},
                                     {"a chain that ends at the hand", {spine, chest, hand}}};
    for (const Case& chain : cases) {
        SCOPED_TRACE(chain.name);
        for (Engine::Transform* bone : {spine, chest, hand})
            bone->SetLocalRotation(glm::quat(1, 0, 0, 0));
        preparer->SetPositionAndRotation(hand->Position(), hand->Rotation());
        aim->chain.clear();
        for (Engine::Transform* bone : chain.bones)
            aim->chain.emplace_back(*bone);

        HandIkSteps::SolveAim(*aim, 1.0f, *preparer);

        const glm::vec3 barrel = glm::normalize(muzzle->Position() - hand->Position());
        EXPECT_GT(glm::dot(barrel, glm::normalize(aim->targetPosition - muzzle->Position())), 0.98f)
            << "the gun points at the target";
        // The target is where the aimed hand now is, not on the chain's last bone.
        EXPECT_LT(glm::distance(preparer->Position(), hand->Position()), 1e-3f);
        EXPECT_GT(std::abs(glm::dot(preparer->Rotation(), hand->Rotation())), 0.9999f);
    }
}

TEST_F(HandIkStepsTest, WithoutAimWeightTheHandTargetStaysPut)
{
    aim->chain = {Engine::Ref<Engine::Transform>(*spine), Engine::Ref<Engine::Transform>(*chest)};
    const glm::vec3 before = preparer->Position();
    HandIkSteps::SolveAim(*aim, 0.0f, *preparer);
    EXPECT_LT(glm::distance(preparer->Position(), before), 1e-5f);
    EXPECT_EQ(chest->LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(HandIkStepsTest, TheSupportHandTurnsByItsOffsetsAboutTheGripsOwnAxes)
{
    // A grip turned on two axes, as a weapon held out and aimed up is: the offsets must turn the hand in the grip's
    // frame, whatever order another library would read the sum of the angles in.
    Engine::Transform& grip = Engine::CreateObject("SupportGrip", *hand).GetTransform();
    grip.SetRotation(Engine::Rotation::Euler(-30, 75, 10));
    const glm::vec3 offsets{0, 0, 90};
    const glm::quat wanted = grip.Rotation() * Engine::Rotation::Euler(offsets);
    EXPECT_GT(std::abs(glm::dot(HandIkSteps::SupportHandRotation(grip, offsets), wanted)), 0.9999f);
    EXPECT_GT(std::abs(glm::dot(HandIkSteps::SupportHandRotation(grip, {}), grip.Rotation())), 0.9999f);
}

}  // namespace
}  // namespace Korvane::ModelsTests
