#pragma once

#include "app/input_script.h"

#include "engine/base/ref.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string_view>

namespace Korvane {
class BaseGameEntity;
}

namespace Dravel {

/// What an aim or distance wait of an input script is after, and the point the view is put on.
struct ScriptTarget {
    Engine::Ref<Korvane::BaseGameEntity> entity;
    glm::vec3 at{0.0f};
};

/// The point the view goes to on a target that is still there: a live monster's chest, or a pile with items just
/// above the ground; nothing once the monster died or the pile went.
std::optional<glm::vec3> TargetPoint(const Engine::Ref<Korvane::BaseGameEntity>& entity);

/// The nearest target of `kind` (AimAtMonster, AimAtItem, AimAtLoot, AimAtPlayer...) from `from`. Given the camera at
/// `eye`, a monster that a shot from there would meet first and that is within a handgun's range comes before a nearer
/// hidden one; when none is in sight, the nearest all the same. Loot is a pile that a killed monster left, known
/// where the game is hosted. Walks the whole world: for script steps, not for every frame of a game.
std::optional<ScriptTarget> NearestTarget(std::string_view kind, glm::vec3 from, std::optional<glm::vec3> eye = {});

}  // namespace Dravel
