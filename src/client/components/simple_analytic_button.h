#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Button;
}

namespace Korvane {

/// Listens to `button` (or the button on its object) from start until it is destroyed. Its click handler is a mark
/// for analytics and does nothing in this game.
class SimpleAnalyticButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();
};

}  // namespace Korvane
