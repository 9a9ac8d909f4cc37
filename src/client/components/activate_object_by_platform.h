#pragma once

#include "engine/base/ref.h"
#include "engine/device/platform.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// At start shows the objects listed for the platform the game runs on. In a development run every listed object
/// is shown; elsewhere every listed object is hidden first, then those of the matching entry are shown.
class ActivateObjectByPlatform : public Engine::Component {
public:
    struct Data {
        Engine::PlatformKind platform = Engine::PlatformKind::Desktop;
        std::vector<Engine::Ref<Engine::SceneObject>> objs;
    };
    std::vector<Data> list;

protected:
    void Start() override;
};

}  // namespace Korvane
