#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class SceneObject;
class Slider;
}  // namespace Engine

namespace Korvane {

class MobileInputConfig;

/// The root of the layout editor: switches edit mode for the controls below it, wires the scale and opacity sliders
/// to the selected control, and saves, reloads or resets the layout. A save reloads every control of the scene, so
/// the HUD's controls take the new layout at once. The enabled manager is `Instance()`.
class MobileInputConfigManager : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> uiRoot;  ///< The slider panel, hidden while nothing is selected.
    Engine::Ref<Engine::Slider> scaleSlider;
    Engine::Ref<Engine::Slider> alphaSlider;
    bool turnOnEditModeOnEnable = true;

    static Engine::Ref<MobileInputConfigManager> Instance();

    void TurnOnEditMode();
    void TurnOffEditMode();
    /// None deselects.
    void SelectMobileInput(const Engine::Ref<MobileInputConfig>& config);
    void DeselectMobileInput();
    /// Every active control of the scene, not only those below the manager.
    void LoadConfig();
    void SaveConfig();
    /// Shows the defaults; the stored values change only at the next save.
    void ResetConfig();
    /// Removes the buttons and on-screen control components below (inactive ones too), leaving their visuals, so a
    /// copy of the HUD becomes an editable layout whose controls no longer act.
    void DeleteAllChildsButtons();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetEditMode(bool on);
};

}  // namespace Korvane
