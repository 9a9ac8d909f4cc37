#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/ref.h"

namespace Korvane {

class Faction;
class TextWrapper;

/// One faction that may be chosen: title and description.
class UIFaction : public UISelectionEntry<Engine::Ref<Faction>> {
public:
    Engine::Ref<TextWrapper> uiTextTitle;        ///< Optional.
    Engine::Ref<TextWrapper> uiTextDescription;  ///< Optional.

protected:
    void UpdateData() override;
};

class UIFactionSelectionManager : public UISelectionManager<Engine::Ref<Faction>, UIFaction> {};

}  // namespace Korvane
