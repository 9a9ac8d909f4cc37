#pragma once

#include "engine/base/ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Dravel {

/// A widget that an input script can point at: its object and the screen point (pixels, y up) at its centre.
struct ScriptWidget {
    Engine::Ref<Engine::SceneObject> object;
    glm::vec2 centre{0.0f};
    bool reachable = false;  ///< The pointer at the centre hits this widget (or a child) first.
    std::string coveredBy;   ///< When not reachable: the name of what the pointer hits there first, if anything.
};

/// The active UI object named `path`, or whose own name and its parents' names end the path ("LanConnection/Back").
/// Without such an object, the control showing exactly that text. Of several, the first that the pointer reaches at
/// its centre, else the first found. Walks the whole world: for script steps, not for every frame.
std::optional<ScriptWidget> FindScriptWidget(std::string_view path);

}  // namespace Dravel
