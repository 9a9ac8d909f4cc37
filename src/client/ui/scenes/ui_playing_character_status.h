#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class TextWrapper;

/// The HUD's status rows: every frame it writes the playing character entity's health, stamina, food and water into
/// its gauges, and the weapon in hand with its loaded and carried ammunition. Without a playing character the rows
/// keep what they last showed. Every widget is optional.
/// Pitfall: the ammunition row (`ammoRoot`) is hidden while the character holds no weapon at all; a weapon without a
/// magazine shows its name and no count.
class UIPlayingCharacterStatus : public Engine::Component {
public:
    UIGageValue uiGageHp;
    UIGageValue uiGageStamina;
    UIGageValue uiGageFood;
    UIGageValue uiGageWater;
    Engine::Ref<Engine::SceneObject> ammoRoot;
    Engine::Ref<TextWrapper> textWeaponTitle;
    /// Loaded ammunition, then what the bag holds for the weapon: "{0} / {1}".
    Engine::Ref<TextWrapper> textAmmo;
    std::string ammoFormat = "{0} / {1}";

protected:
    void Update() override;

private:
    void UpdateAmmo(const BasePlayerCharacterEntity& character);
};

}  // namespace Korvane
