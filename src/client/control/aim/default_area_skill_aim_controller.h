#pragma once

#include "client/control/aim/area_skill_aim_controller_base.h"

namespace Korvane {

/// Area-skill aim of the top-down controller: by pointer on desktop, by stick on mobile, and straight ahead of the
/// character at consoleDistanceRate of the reach on consoles.
class DefaultAreaSkillAimController : public AreaSkillAimControllerBase {
public:
    float consoleDistanceRate = 0.75f;

protected:
    glm::vec3 FindAimCandidate(glm::vec2 aimAxes, const BaseAreaSkill& skill, float reach) override;
};

}  // namespace Korvane
