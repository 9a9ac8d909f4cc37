#pragma once

#include "engine/input/key_code.h"
#include "engine/scene/component.h"

#include <string>

namespace Dravel {

/// The keys that switch the playing character's flashlight and night vision. Each key (or named button) toggles;
/// without a playing character, or one without the abilities component, nothing happens.
class CharacterAbilityHotkeys : public Engine::Component {
public:
    Engine::KeyCode flashLightKey = Engine::KeyCode::L;
    std::string flashLightButton;  ///< Optional.
    Engine::KeyCode nightVisionKey = Engine::KeyCode::N;
    std::string nightVisionButton;  ///< Optional.

protected:
    void Update() override;
};

}  // namespace Dravel
