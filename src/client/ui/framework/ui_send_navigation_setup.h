#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// Put on a panel that supports keyboard and gamepad navigation: while at least one of these is enabled, the
/// current event system sends navigation events. An object with two of them is listed twice.
class UISendNavigationSetup : public Engine::Component {
public:
    /// The objects of the enabled components in enabling order; may hold destroyed ones until the next update.
    static std::vector<Engine::Ref<Engine::SceneObject>>& EnabledComponents();
    /// Whether a navigable panel is enabled.
    static bool IsBlockController();
    /// Drops destroyed entries and switches navigation on the current event system on while any remain.
    void UpdateSendNavigationEvents();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// An update found no event system; from then on the switch is applied again every frame.
    bool cannotFindEventSystem = false;
};

}  // namespace Korvane
