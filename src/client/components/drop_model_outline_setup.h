#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// At start outlines the model of a dropped item in blue: every mesh and skinned mesh renderer on this object and
/// its active children gets the outline switched on in its own material copies (shared materials are untouched).
class DropModelOutlineSetup : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Korvane
