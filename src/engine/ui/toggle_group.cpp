/*
 * Enforces exclusivity over a list of registered toggles. Toggle::Set changes its own value first
 * and then calls NotifyToggleOn, which clears the others. _switchingAllOff lets SetAllTogglesOff
 * past the rule in Set that one must stay on.
 */
#include "engine/ui/toggle_group.h"

#include "engine/base/describe.h"
#include "engine/ui/toggle.h"

#include <algorithm>

DESCRIBE(Engine::ToggleGroup, Engine::UIBehaviour, PROPERTIES((allowSwitchOff, AllowSwitchOff, SetAllowSwitchOff)),
         METHODS(SetAllTogglesOff, EnsureValidState));

namespace Engine {

void ToggleGroup::Start()
{
    EnsureValidState();
}

void ToggleGroup::OnEnable()
{
    EnsureValidState();
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(_toggles.begin(), _toggles.end(),
                       [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const
{
    std::vector<Ref<Toggle>> on;
    for (const Ref<Toggle>& toggle : _toggles)
        if (toggle && toggle->IsOn())
            on.push_back(toggle);
    return on;
}

Ref<Toggle> ToggleGroup::GetFirstActiveToggle() const
{
    for (const Ref<Toggle>& toggle : _toggles)
        if (toggle && toggle->IsOn())
            return toggle;
    return {};
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    _switchingAllOff = true;
    // Loops over a copy, because listeners called from Set may register or unregister toggles,
    // which would invalidate iterators into _toggles.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& toggle : toggles)
        if (toggle)
            toggle->Set(false, notify);
    _switchingAllOff = false;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify)
{
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& other : toggles) {
        if (!other || other.Get() == &toggle || !other->IsOn())
            continue;
        // Written directly, since Set would consult the group again. Value and graphic are both
        // updated before the listener runs.
        other->_isOn = false;
        other->ShowState();
        if (notify)
            other->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState()
{
    // Empty Refs go first, so front() below is a toggle that exists.
    std::erase_if(_toggles, [](const Ref<Toggle>& toggle) { return !toggle; });
    if (!_allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) {
        _toggles.front()->SetIsOn(true);
    }
    const std::vector<Ref<Toggle>> on = ActiveToggles();
    // Index 0 stays on, so Set finds one still on and accepts the switch-off: with B and C on,
    // only C goes off.
    for (std::size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    if (std::find(_toggles.begin(), _toggles.end(), Ref<Toggle>(toggle)) == _toggles.end())
        _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    std::erase(_toggles, Ref<Toggle>(toggle));
}

}  // namespace Engine
