/*
 * Forwards a single dropdown interface to whichever of two widget kinds is attached. Public reads
 * and writes first pass through FindWidgets, which fills empty references from the same object, so
 * they work even before Awake. Options cross the boundary as converted copies, while the change
 * event is handed out as the widget's own.
 */
#include "client/ui/framework/dropdown_wrapper.h"

#include "engine/base/describe.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_sprite.h"

DESCRIBE(Korvane::DropdownWrapper, Engine::Component, FIELDS(legacyDropdown, richDropdown));

namespace Korvane {

namespace dropdown_wrapper_cpp {

// Changing the returned entries does not alter the widget's list; new options have to go back
// through SetOptions.
std::vector<DropdownWrapper::OptionData> Copy(const std::vector<Engine::DropdownOption>& options)
{
    std::vector<DropdownWrapper::OptionData> copied;
    copied.reserve(options.size());
    for (const Engine::DropdownOption& option : options)
        copied.emplace_back(option.text, option.image);
    return copied;
}

// An absent list becomes an empty one, so clearing takes the same path as setting.
std::vector<Engine::DropdownOption> ToEngine(const std::optional<std::vector<DropdownWrapper::OptionData>>& options)
{
    std::vector<Engine::DropdownOption> made;
    if (!options)
        return made;
    made.reserve(options->size());
    for (const DropdownWrapper::OptionData& option : *options)
        made.push_back(Engine::DropdownOption{option.text, option.image});
    return made;
}

}  // namespace dropdown_wrapper_cpp

bool DropdownWrapper::Interactable() const
{
    // The lookup may fill members, hence the cast in this and the other const reads.
    const_cast<DropdownWrapper*>(this)->FindWidgets();
    if (legacyDropdown)
        return legacyDropdown->Interactable();
    if (richDropdown)
        return richDropdown->Interactable();
    return false;
}

int DropdownWrapper::Value() const
{
    const_cast<DropdownWrapper*>(this)->FindWidgets();
    if (legacyDropdown)
        return legacyDropdown->Value();
    if (richDropdown)
        return richDropdown->Value();
    return 0;
}

void DropdownWrapper::SetValue(int value)
{
    FindWidgets();
    // Two independent tests, unlike the early returns of the reads: with both widgets attached,
    // each gets the value.
    if (legacyDropdown)
        legacyDropdown->SetValue(value);
    if (richDropdown)
        richDropdown->SetValue(value);
}

std::optional<std::vector<DropdownWrapper::OptionData>> DropdownWrapper::Options() const
{
    const_cast<DropdownWrapper*>(this)->FindWidgets();
    if (legacyDropdown)
        return dropdown_wrapper_cpp::Copy(legacyDropdown->Options());
    if (richDropdown)
        return dropdown_wrapper_cpp::Copy(richDropdown->Options());
    return std::nullopt;
}

void DropdownWrapper::SetOptions(const std::optional<std::vector<OptionData>>& options)
{
    FindWidgets();
    if (legacyDropdown)
        legacyDropdown->SetOptions(dropdown_wrapper_cpp::ToEngine(options));
    if (richDropdown)
        richDropdown->SetOptions(dropdown_wrapper_cpp::ToEngine(options));
}

// The pointer leads into the widget, so it must not be kept beyond the widget's life, and callers
// have to test it for null. With both widgets attached, only the legacy one's event is returned.
Engine::AuthoredEvent<int>* DropdownWrapper::OnValueChanged() const
{
    const_cast<DropdownWrapper*>(this)->FindWidgets();
    if (legacyDropdown)
        return &legacyDropdown->onValueChanged;
    if (richDropdown)
        return &richDropdown->onValueChanged;
    return nullptr;
}

// The widgets may sit on other objects than the wrapper, so each owner is switched, the wrapper's
// own last.
void DropdownWrapper::SetSceneObjectActive(bool isActive)
{
    FindWidgets();
    if (legacyDropdown)
        legacyDropdown->Owner().SetActive(isActive);
    if (richDropdown)
        richDropdown->Owner().SetActive(isActive);
    Owner().SetActive(isActive);
}

void DropdownWrapper::SetAttachedDropdownComponentToField()
{
    // Replaces whatever the field held, whereas FindWidgets calls this only for an empty field.
    legacyDropdown = GetComponent<Engine::Dropdown>();
}

void DropdownWrapper::SetAttachedRichDropdownComponentToField()
{
    richDropdown = GetComponent<Engine::RichDropdown>();
}

void DropdownWrapper::FindWidgets()
{
    if (_widgetsFound)
        return;
    // Set before the search, so a search that finds nothing is not repeated on every read. A
    // dropdown added later is picked up only by another Awake or by the attach methods.
    _widgetsFound = true;
    if (!legacyDropdown)
        SetAttachedDropdownComponentToField();
    if (!richDropdown)
        SetAttachedRichDropdownComponentToField();
}

void DropdownWrapper::Awake()
{
    // Forces a new search even if an earlier read already made one; references that are set are
    // kept.
    _widgetsFound = false;
    FindWidgets();
}

void DropdownWrapper::OnDestroy()
{
    // The found flag is left as it is, so once a search has been made, later reads report no
    // dropdown instead of fetching the widgets again.
    legacyDropdown = {};
    richDropdown = {};
}

}  // namespace Korvane
