#pragma once

#include "client/control/aim/area_skill_aim_controller_base.h"

namespace Korvane {

/// Area-skill aim of the shooter controller: by stick while the on-screen controls are in use, otherwise at the
/// centre of the screen (the crosshair), whatever the mouse does.
class ShooterAreaSkillAimController : public AreaSkillAimControllerBase {
public:
    /// The input manager's IsUseMobileInput.
    static bool IsMobile();

protected:
    glm::vec3 FindAimCandidate(glm::vec2 aimAxes, const BaseAreaSkill& skill, float reach) override;
};

}  // namespace Korvane
