/*
 * Describes the mode enum and the untyped manager, and holds the non-template throw helper shared
 * by the generic managers.
 */
#include "client/ui/framework/ui_selection_manager.h"

#include "engine/base/describe.h"

#include <fmt/core.h>

DESCRIBE_ENUM(Korvane::UISelectionMode, SelectSingle, Toggle, SelectMultiple);
DESCRIBE(Korvane::UISelectionManager<>, Engine::Component, FIELDS(selectionMode, interactable),
         METHODS(DeselectAll, DeselectSelectedUI));

namespace Korvane::UISelectionManagerDetail {

// Callers rule out an empty Ref before dereferencing it.
void ThrowWrongEntryType(const Engine::Object& ui)
{
    throw UISelectionTypeError(fmt::format("{} is not an entry of this selection manager", ui.DebugName()));
}

}  // namespace Korvane::UISelectionManagerDetail
