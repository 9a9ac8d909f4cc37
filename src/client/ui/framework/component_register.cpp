/*
 * Describes the three concrete register components to the engine; the wrapper headers give their
 * shared template the complete types it needs.
 */
#include "client/ui/framework/component_register.h"

#include "client/ui/framework/dropdown_wrapper.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"

DESCRIBE(Korvane::TextWrapperRegister, Engine::Component);
DESCRIBE(Korvane::InputFieldWrapperRegister, Engine::Component);
DESCRIBE(Korvane::DropdownWrapperRegister, Engine::Component);
