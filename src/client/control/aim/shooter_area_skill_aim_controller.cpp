/*
 * Chooses the ungrounded aim point from the stick on mobile and from the centre of the screen
 * otherwise, leaving grounding and the indicator to the base class.
 */
#include "client/control/aim/shooter_area_skill_aim_controller.h"

#include "client/control/input/input_manager.h"

#include "engine/base/describe.h"
#include "engine/render/camera.h"

DESCRIBE(Korvane::ShooterAreaSkillAimController, Engine::Component);

namespace Korvane {

bool ShooterAreaSkillAimController::IsMobile()
{
    return InputManager::IsUseMobileInput();
}

glm::vec3 ShooterAreaSkillAimController::FindAimCandidate(glm::vec2 aimAxes, const BaseAreaSkill& skill, float reach)
{
    if (IsMobile())
        return CandidateByAxes(aimAxes, reach);
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    glm::vec3 centre(0.0f);
    if (camera) {
        // A target of 1920 by 1080 gives the centre (960, 540). Without a camera,
        // CandidateByCursor ignores the point and answers the character's position.
        const glm::ivec2 screen = camera->View().TargetSize();
        centre = glm::vec3(static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.5f, 0.0f);
    }
    return CandidateByCursor(centre, skill, reach);
}

}  // namespace Korvane
