#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "engine/scene/component.h"

namespace Korvane {

/// The HUD's status rows: every frame it writes the playing character entity's health, stamina, food and water into
/// its gauges. Without a playing character the rows keep what they last showed. Every gauge is optional; the
/// ammunition row is the hotkey bar's ammo view.
class UIPlayingCharacterStatus : public Engine::Component {
public:
    UIGageValue uiGageHp;
    UIGageValue uiGageStamina;
    UIGageValue uiGageFood;
    UIGageValue uiGageWater;

protected:
    void Update() override;
};

}  // namespace Korvane
