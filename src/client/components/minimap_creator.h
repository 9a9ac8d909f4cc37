#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// Marks the object a map's minimap picture is made from; the minimap renderer of the scene screens draws it, so
/// this component does nothing while the game runs.
class MinimapCreator : public Engine::Component {};

}  // namespace Korvane
