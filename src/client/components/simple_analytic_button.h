#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <memory>
#include <string_view>

namespace Engine {
class Button;
}

namespace Korvane {

/// Receives the clicks of analytic buttons. The game installs none; with none installed a click reports nothing.
class IAnalyticButtonClicks {
public:
    virtual ~IAnalyticButtonClicks() = default;
    virtual void ButtonClicked(std::string_view buttonName) = 0;

    static std::shared_ptr<IAnalyticButtonClicks> Installed();
    /// Null removes it.
    static void Install(std::shared_ptr<IAnalyticButtonClicks> receiver);
};

/// Listens to `button` (or the button on its object) from start until it is destroyed, and reports each click.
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
