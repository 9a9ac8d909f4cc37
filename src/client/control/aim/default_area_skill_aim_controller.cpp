/*
 * Chooses the ungrounded aim point by input mode, asking for mobile first, then console, and
 * falling back to the cursor; the base class grounds the point and moves the indicator.
 */
#include "client/control/aim/default_area_skill_aim_controller.h"

#include "client/control/input/input_manager.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::DefaultAreaSkillAimController, Engine::Component, FIELDS(consoleDistanceRate));

namespace Korvane {

glm::vec3 DefaultAreaSkillAimController::FindAimCandidate(glm::vec2 aimAxes, const BaseAreaSkill& skill, float reach)
{
    if (GameInstance::UseMobileInput())
        return CandidateByAxes(aimAxes, reach);
    if (GameInstance::UseConsoleInput()) {
        const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
        if (!character)
            return glm::vec3(0.0f);
        const Engine::Transform& transform = character->EntityTransform();
        // With a reach of 8 and a rate of 0.75 the point lies 6 ahead. The stick is not read here,
        // so the aim shifts only as the character moves or turns.
        return transform.Position() + transform.Forward() * reach * consoleDistanceRate;
    }
    return CandidateByCursor(InputManager::MousePosition(), skill, reach);
}

}  // namespace Korvane
