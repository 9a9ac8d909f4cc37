/*
 * Drives a layout editor for on-screen controls: edit mode is a flag pushed to the controls below
 * the manager, and selecting a control points two shared sliders at it. A slider then calls the
 * control's own setter directly, so the manager keeps no record of the selection. Saving runs in
 * two passes, first storing the controls below and then reloading those found in the whole scene,
 * which is how copies under the same key follow. The manager enabled last is published through a
 * static slot.
 */
#include "client/control/input/mobile_input_config_manager.h"

#include "client/control/input/mobile_input_area.h"
#include "client/control/input/mobile_input_config.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

#include <ranges>

DESCRIBE(Korvane::MobileInputConfigManager, Engine::Component,
         FIELDS(uiRoot, scaleSlider, alphaSlider, turnOnEditModeOnEnable),
         METHODS(TurnOnEditMode, TurnOffEditMode, DeselectMobileInput, LoadConfig, SaveConfig, ResetConfig,
                 DeleteAllChildsButtons));

namespace Korvane {

namespace mobile_input_config_manager_cpp {

Engine::Ref<MobileInputConfigManager> s_instance;

Engine::Ref<MobileInputConfigManager>& InstanceSlot()
{
    return s_instance;
}

void ResetInstance()
{
    s_instance = {};
}

// Hands ResetInstance to the engine's process reset, because the slot is a static that otherwise
// empties only when the published manager is disabled.
const Engine::ProcessReset::Registration registration{"MobileInputConfigManager", &ResetInstance};

/// Rewires a slider to the selected control: range and value first, the listener last, so the selection itself
/// leaves the control as it is.
void Rewire(const Engine::Ref<Engine::Slider>& slider, float min, float max, float value, MobileInputConfig& config,
            void (MobileInputConfig::*set)(float))
{
    if (!slider)
        return;
    // The old listeners go first: the new range and value would otherwise reach the control
    // selected before and scale or fade it.
    slider->onValueChanged.RemoveAllListeners();
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValue(value);
    slider->onValueChanged.AddListener(config, set);
}

}  // namespace mobile_input_config_manager_cpp

Engine::Ref<MobileInputConfigManager> MobileInputConfigManager::Instance()
{
    return mobile_input_config_manager_cpp::InstanceSlot();
}

void MobileInputConfigManager::OnEnable()
{
    DeselectMobileInput();
    SetEditMode(turnOnEditModeOnEnable);
    mobile_input_config_manager_cpp::InstanceSlot() = Engine::Ref<MobileInputConfigManager>(*this);
}

void MobileInputConfigManager::OnDisable()
{
    Engine::Ref<MobileInputConfigManager>& instance = mobile_input_config_manager_cpp::InstanceSlot();
    // Clears the slot only if it still holds this manager. If A is enabled, then B, and A is
    // disabled afterwards, the slot keeps B.
    if (instance && &*instance == this)
        instance = {};
}

void MobileInputConfigManager::SetEditMode(bool on)
{
    for (const Engine::Ref<MobileInputConfig>& config : GetComponentsInChildren<MobileInputConfig>())
        config->isEditMode = on;
}

void MobileInputConfigManager::TurnOnEditMode()
{
    SetEditMode(true);
}

void MobileInputConfigManager::TurnOffEditMode()
{
    SetEditMode(false);
}

void MobileInputConfigManager::SelectMobileInput(const Engine::Ref<MobileInputConfig>& config)
{
    if (!config) {
        DeselectMobileInput();
        return;
    }
    if (uiRoot)
        uiRoot->SetActive(true);
    // The listener is bound to the control itself, so slider moves go through SetScale and its
    // clamp, using the same limits as the slider's range.
    mobile_input_config_manager_cpp::Rewire(scaleSlider, config->minScale, config->maxScale, config->CurrentScale(),
                                            *config, &MobileInputConfig::SetScale);
    mobile_input_config_manager_cpp::Rewire(alphaSlider, config->minAlpha, config->maxAlpha, config->CurrentAlpha(),
                                            *config, &MobileInputConfig::SetAlpha);
}

void MobileInputConfigManager::DeselectMobileInput()
{
    // Only hides the panel. The sliders stay wired to the last control until the next selection
    // rewires them.
    if (uiRoot)
        uiRoot->SetActive(false);
}

void MobileInputConfigManager::LoadConfig()
{
    for (const Engine::Ref<MobileInputConfig>& config : Engine::FindObjectsOfType<MobileInputConfig>()) {
        if (!config)
            continue;
        config->LoadPosition();
        config->LoadScale();
        config->LoadAlpha();
    }
}

void MobileInputConfigManager::SaveConfig()
{
    for (const Engine::Ref<MobileInputConfig>& config : GetComponentsInChildren<MobileInputConfig>()) {
        config->SavePosition();
        config->SaveScale();
        config->SaveAlpha();
    }
    // Runs after the loop has stored every control, so a control sharing a key with one below the
    // manager reads the new values and not the old ones.
    LoadConfig();
}

void MobileInputConfigManager::ResetConfig()
{
    for (const Engine::Ref<MobileInputConfig>& config : GetComponentsInChildren<MobileInputConfig>()) {
        if (!config->isEditMode)
            continue;
        // The SetCurrent setters apply the defaults without clamping, so a default outside the
        // control's range is shown as it is.
        config->SetCurrentPosition(config->defaultPosition);
        config->SetCurrentScale(config->defaultScale);
        config->SetCurrentAlpha(config->defaultAlpha);
    }
}

void MobileInputConfigManager::DeleteAllChildsButtons()
{
    // Collects before destroying, so the hierarchy is not changed while its components are being
    // listed.
    std::vector<Engine::Ref<Engine::Component>> doomed;
    for (const Engine::Ref<Engine::Component>& component : GetComponentsInChildren<Engine::Component>(true))
        if (dynamic_cast<Engine::Button*>(&*component) != nullptr ||
            dynamic_cast<IMobileInputArea*>(&*component) != nullptr)
            doomed.push_back(component);
    // Goes from the last found to the first, and tests each reference again because an earlier
    // destruction may already have taken that component away.
    for (const Engine::Ref<Engine::Component>& component : std::views::reverse(doomed))
        if (component)
            Engine::DestroyImmediate(*component);
}

}  // namespace Korvane
