#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// Hides its own object as soon as the game's network manager runs as a server; a pure client never hides it.
class DeactivateIfServerStarted : public Engine::Component {
protected:
    void Update() override;
};

}  // namespace Korvane
