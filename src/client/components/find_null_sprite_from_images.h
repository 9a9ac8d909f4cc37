#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// Marks a screen whose images a content check looks through for missing pictures; it does nothing while the
/// game runs.
class FindNullSpriteFromImages : public Engine::Component {};

}  // namespace Korvane
