#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Korvane {

/// Follows a toggle's changes: the first set is active exactly while it is on, the second while it is off. The
/// toggle's state at enabling is not applied; only later changes are.
class ToggleActivator : public Engine::Component {
public:
    Engine::Ref<Engine::Toggle> toggle;
    std::vector<Engine::Ref<Engine::SceneObject>> turnOnObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> turnOffObjects;

    void OnToggle(bool isOn);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
