/*
 * Describes the navigable controls to the engine in two layers: first each template instantiation
 * on top of its engine control, then each named class on top of its instantiation. The aliases
 * give the instantiations plain names for the macro.
 */
#include "client/ui/framework/navigable_selectables.h"

#include "engine/base/describe.h"

namespace Korvane::navigable_selectables {
using Button = NavigableSelectable<Engine::Button>;
using Toggle = NavigableSelectable<Engine::Toggle>;
using Dropdown = NavigableSelectable<Engine::Dropdown>;
using RichDropdown = NavigableSelectable<Engine::RichDropdown>;
using InputField = NavigableSelectable<Engine::InputField>;
using RichInputField = NavigableSelectable<Engine::RichInputField>;
using Scrollbar = NavigableSelectable<Engine::Scrollbar>;
}  // namespace Korvane::navigable_selectables

// One list serves all the instantiations, since they get these members from the same template. The
// names must match the members of NavigableSelectable, and a new field meant to be described is
// added here once.
#define KORVANE_NAVIGABLE_FIELDS                                                                              \
    FIELDS(selectDisabledSelectable, selectedScaleDuration, selectedScaling, scalingTransform, upSelectables, \
           downSelectables, leftSelectables, rightSelectables, scrollRect)

DESCRIBE(Korvane::navigable_selectables::Button, Engine::Button, KORVANE_NAVIGABLE_FIELDS);
DESCRIBE(Korvane::navigable_selectables::Toggle, Engine::Toggle, KORVANE_NAVIGABLE_FIELDS);
DESCRIBE(Korvane::navigable_selectables::Dropdown, Engine::Dropdown, KORVANE_NAVIGABLE_FIELDS);
DESCRIBE(Korvane::navigable_selectables::RichDropdown, Engine::RichDropdown, KORVANE_NAVIGABLE_FIELDS);
DESCRIBE(Korvane::navigable_selectables::InputField, Engine::InputField, KORVANE_NAVIGABLE_FIELDS);
DESCRIBE(Korvane::navigable_selectables::RichInputField, Engine::RichInputField, KORVANE_NAVIGABLE_FIELDS);
DESCRIBE(Korvane::navigable_selectables::Scrollbar, Engine::Scrollbar, KORVANE_NAVIGABLE_FIELDS);

// These classes add no members, so they list no fields and name the instantiation as their base. A
// further control kind needs an alias, a line in each group and a class in the header.
DESCRIBE(Korvane::Button001, Korvane::navigable_selectables::Button);
DESCRIBE(Korvane::Toggle001, Korvane::navigable_selectables::Toggle);
DESCRIBE(Korvane::Dropdown001, Korvane::navigable_selectables::Dropdown);
DESCRIBE(Korvane::RichDropdown001, Korvane::navigable_selectables::RichDropdown);
DESCRIBE(Korvane::InputField001, Korvane::navigable_selectables::InputField);
DESCRIBE(Korvane::RichInputField001, Korvane::navigable_selectables::RichInputField);
DESCRIBE(Korvane::Scrollbar001, Korvane::navigable_selectables::Scrollbar);
