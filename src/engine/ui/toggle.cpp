/*
 * Flips an on/off value on a left click or submit and mirrors it in the graphic's alpha.
 * InternalToggle and both public setters end in Set, which changes _isOn before it consults the
 * group. The group's list holds the toggle only while it is enabled, so registration happens in
 * OnEnable, or in SetGroup when already enabled.
 */
#include "engine/ui/toggle.h"

#include "engine/base/describe.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

DESCRIBE(Engine::Toggle, Engine::Selectable,
         PROPERTIES((isOn, IsOn, SetIsOnWithoutNotify), (graphic, GetGraphic, SetGraphic), (group, Group, SetGroup)),
         FIELDS(onValueChanged), METHODS(SetIsOn, SetIsOnWithoutNotify));

namespace Engine {

void Toggle::SetGraphic(Ref<Graphic> graphic)
{
    _graphic = std::move(graphic);
    ShowState();
}

void Toggle::SetGroup(Ref<ToggleGroup> group)
{
    if (_group == group)
        return;
    if (_group)
        _group->UnregisterToggle(*this);
    _group = std::move(group);
    if (_group && IsActiveAndEnabled()) {
        _group->RegisterToggle(*this);
        if (_isOn)
            _group->NotifyToggleOn(*this);
    }
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (_group)
        _group->RegisterToggle(*this);
    ShowState();
}

void Toggle::OnDisable()
{
    if (_group)
        _group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::Start()
{
    // With notify false the others go off without raising onValueChanged.
    if (_group && _isOn)
        _group->NotifyToggleOn(*this, false);
    ShowState();
}

void Toggle::Set(bool on, bool notify)
{
    if (_isOn == on)
        return;
    _isOn = on;
    if (_group && _group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // When the last one on is switched off, _isOn is already false, so AnyTogglesOn finds none
        // and the value is put back to true.
        if (_isOn || (!_group->AnyTogglesOn() && !_group->AllowSwitchOff() && !_group->_switchingAllOff)) {
            _isOn = true;
            _group->NotifyToggleOn(*this, notify);
        }
    }
    ShowState();
    // After such a refusal _isOn is true while `on` is false, so no event is raised.
    if (notify && (_isOn == on))
        onValueChanged.Invoke(_isOn);
}

void Toggle::ShowState()
{
    if (!_graphic)
        return;
    glm::vec4 color = _graphic->Color();
    color.w = _isOn ? 1.0f : 0.0f;
    _graphic->SetColor(color);
}

void Toggle::InternalToggle()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&)
{
    InternalToggle();
}

}  // namespace Engine
