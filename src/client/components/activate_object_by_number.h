#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// Shows the objects listed under one number and hides the others.
class ActivateObjectByNumber : public Engine::Component {
public:
    struct Data {
        std::int32_t number = 0;
        Engine::Ref<Engine::SceneObject> obj;
    };
    std::vector<Data> list;

    /// Every listed object is active exactly when its number equals `number`.
    void Activate(std::int32_t number);
};

}  // namespace Korvane
