#pragma once

#include "client/ui/framework/navigable_selectable.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/toggle.h"

namespace Korvane {

// The navigable members of each control kind, used in place of the plain controls on navigable screens.
class Button001 : public NavigableSelectable<Engine::Button> {};
class Toggle001 : public NavigableSelectable<Engine::Toggle> {};
class Dropdown001 : public NavigableSelectable<Engine::Dropdown> {};
class RichDropdown001 : public NavigableSelectable<Engine::RichDropdown> {};
class InputField001 : public NavigableSelectable<Engine::InputField> {};
class RichInputField001 : public NavigableSelectable<Engine::RichInputField> {};
class Scrollbar001 : public NavigableSelectable<Engine::Scrollbar> {};

}  // namespace Korvane
