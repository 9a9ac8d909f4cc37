#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/item_events.h"
#include "engine/base/ref.h"
#include "game/data/items/item_craft.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
class UIItemCraft;
class UIItemCraftFormulas;

/// One craft formula of a crafting queue's list: its duration, its recipe, and the amount to append to the queue.
class UIItemCraftFormula : public UISelectionEntry<Engine::Ref<ItemCraftFormula>> {
public:
    UILocaleKeySetting formatKeyCraftDuration;
    Engine::Ref<TextWrapper> uiTextDuration;
    Engine::Ref<UIItemCraft> uiItemCraft;
    Engine::Ref<InputFieldWrapper> inputAmount;

    UIItemCraftFormula();

    const Engine::Ref<UIItemCraftFormulas>& CraftFormulaManager() const { return _craftFormulaManager; }
    void SetCraftFormulaManager(Engine::Ref<UIItemCraftFormulas> value) { _craftFormulaManager = std::move(value); }

    /// The amount typed, or 1 without a field or an integer; the server decides the rest.
    void OnClickAppend();

    /// An integer text as typed (0 and negatives too), else 1.
    static int32_t ParseAmount(const Engine::Ref<InputFieldWrapper>& input);

protected:
    void UpdateData() override;
    void OnDestroy() override;

private:
    Engine::Ref<UIItemCraftFormulas> _craftFormulaManager;
};

class UIItemCraftFormulaSelectionManager : public UISelectionManager<Engine::Ref<ItemCraftFormula>, UIItemCraftFormula,
                                                                     ItemCraftFormulaEvent, UIItemCraftFormulaEvent> {};

}  // namespace Korvane
