#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "engine/scene/component.h"

namespace Korvane {

/// The HUD's status rows: every frame it writes the playing character entity's health, stamina, food and water into
/// its gauges. Without a playing character the rows keep what they last showed. Every gauge is optional; the
/// ammunition row is the hotkey bar's ammo view. While the gameplay rule finds the character hungry (thirsty), which is
/// when its health stops recovering and starts to fall, hungryWarning (thirstyWarning) is shown, and hidden otherwise.
class UIPlayingCharacterStatus : public Engine::Component {
public:
    UIGageValue uiGageHp;
    UIGageValue uiGageStamina;
    UIGageValue uiGageFood;
    UIGageValue uiGageWater;
    Engine::Ref<Engine::SceneObject> hungryWarning;   ///< Optional.
    Engine::Ref<Engine::SceneObject> thirstyWarning;  ///< Optional.

protected:
    void Update() override;
};

}  // namespace Korvane
