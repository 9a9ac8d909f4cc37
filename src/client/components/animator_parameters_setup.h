#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}

namespace Korvane {

/// At start sets authored parameters of `animator` by name: every bool, then every integer, then every float, each
/// list in order.
class AnimatorParametersSetup : public Engine::Component {
public:
    struct BoolSetting {
        std::string name;
        bool value = false;
    };
    struct IntegerSetting {
        std::string name;
        std::int32_t value = 0;
    };
    struct FloatSetting {
        std::string name;
        float value = 0.0f;
    };

    Engine::Ref<Engine::Animator> animator;
    std::vector<BoolSetting> boolSettings;
    std::vector<IntegerSetting> integerSettings;
    std::vector<FloatSetting> floatSettings;

protected:
    void Start() override;
};

}  // namespace Korvane
