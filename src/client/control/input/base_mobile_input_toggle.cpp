/*
 * Turns presses on a toggle into virtual input that lasts while the toggle is on. OnPointerDown
 * flips the state through SetIsOn, which repaints the control, records what is about to be
 * written, lets the derived class write its button, key or axis to InputManager in OnToggle, and
 * then tells the onToggle listeners. Start sets the baseline that later changes are compared with.
 * OnDisable switches off along the same path, so the derived classes need no release code of their
 * own.
 */
#include "client/control/input/base_mobile_input_toggle.h"

#include "client/control/input/input_manager.h"
#include "client/control/input/mobile_input_config.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

DESCRIBE_RECORD(Korvane::BaseMobileInputToggle::ToggleColorSetting,
                FIELDS(targetGraphic, colorWhileToggled, colorWhileUntoggled));
DESCRIBE(Korvane::BaseMobileInputToggle::BoolEvent, void);
DESCRIBE(Korvane::BaseMobileInputToggle, Engine::Component,
         FIELDS(alphaWhileOff, alphaWhileOn, toggleColorSettings, onToggle, isOn));
DESCRIBE(Korvane::MobileInputToggle, Korvane::BaseMobileInputToggle, FIELDS(keyName));
DESCRIBE(Korvane::MobileInputToggleByKeyCode, Korvane::BaseMobileInputToggle, FIELDS(keyCode));
DESCRIBE(Korvane::MobileInputToggleAxis, Korvane::BaseMobileInputToggle,
         FIELDS(axisName, axisValueWhenOff, axisValueWhileOn));

namespace Korvane {

void BaseMobileInputToggle::Start()
{
    // The authored state counts as already announced: with isOn authored true, SetIsOn(true)
    // returns early, and the first press makes OnToggle(false) the first write.
    _dirtyIsOn = isOn;
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!_canvasGroup)
        _canvasGroup = Engine::Ref<Engine::CanvasGroup>(Owner().AddComponent<Engine::CanvasGroup>());
    const Engine::Ref<MobileInputConfig> config = GetComponent<MobileInputConfig>();
    // The layout loaded its opacity when it was enabled, before this start: that load is the multiplier.
    if (config)
        _alphaMultiplier = config->CurrentAlpha();
    Refresh();
    if (config)
        config->onLoadAlpha.AddListener(*this, &BaseMobileInputToggle::OnLoadAlpha);
}

void BaseMobileInputToggle::SetIsOn(bool value)
{
    isOn = value;
    if (value == _dirtyIsOn)
        return;
    // Recorded before the callbacks run, so a listener that sets the same value again returns
    // early instead of recursing.
    _dirtyIsOn = value;
    Refresh();
    _writtenOn = value;
    OnToggle(value);
    onToggle.Invoke(value);
}

void BaseMobileInputToggle::Refresh()
{
    // The two opacities multiply: a layout multiplier of 0.5 with alphaWhileOff at 0.75 gives
    // 0.375.
    if (_canvasGroup)
        _canvasGroup->SetAlpha(_alphaMultiplier * (isOn ? alphaWhileOn : alphaWhileOff));
    for (const ToggleColorSetting& setting : toggleColorSettings)
        if (setting.targetGraphic)
            setting.targetGraphic->SetColor(isOn ? setting.colorWhileToggled : setting.colorWhileUntoggled);
}

void BaseMobileInputToggle::OnLoadAlpha(float alpha)
{
    _alphaMultiplier = alpha;
    Refresh();
}

void BaseMobileInputToggle::OnPointerDown(Engine::PointerEventData&)
{
    SetIsOn(!IsOn());
}

// Releasing changes nothing, because the flip belongs to the press.
void BaseMobileInputToggle::OnPointerUp(Engine::PointerEventData&) {}

void BaseMobileInputToggle::OnDisable()
{
    // Only a written "on" holds anything: a toggle authored as on that never flipped wrote nothing.
    if (_writtenOn)
        SetIsOn(false);
}

void MobileInputToggle::OnToggle(bool on)
{
    if (on)
        InputManager::SetButtonDown(keyName);
    else
        InputManager::SetButtonUp(keyName);
}

void MobileInputToggleByKeyCode::OnToggle(bool on)
{
    if (on)
        InputManager::SetKeyDown(keyCode);
    else
        InputManager::SetKeyUp(keyCode);
}

void MobileInputToggleAxis::OnToggle(bool on)
{
    InputManager::SetAxis(axisName, on ? axisValueWhileOn : axisValueWhenOff);
}

void MobileInputToggleAxis::Update()
{
    // Tests the written state rather than isOn, so an axis toggle authored as on stays silent here
    // too.
    if (IsWrittenOn())
        InputManager::SetAxis(axisName, axisValueWhileOn);
}

}  // namespace Korvane
