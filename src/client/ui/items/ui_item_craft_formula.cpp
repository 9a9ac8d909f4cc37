/*
 * Shows a craft formula's duration and passes its recipe on to a nested recipe view. A click reads
 * the typed amount and asks the playing character's entity to append the formula to a crafting
 * queue, whose source is reached through the formula manager.
 */
#include "client/ui/items/ui_item_craft_formula.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/items/ui_crafting_queue_items.h"
#include "client/ui/items/ui_item_craft.h"
#include "client/ui/items/ui_item_craft_formulas.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/crafting/crafting_queue_item.h"
#include "game/instance/game_instance.h"

#include <charconv>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIItemCraftFormula,
                            FIELDS(formatKeyCraftDuration, uiTextDuration, uiItemCraft, inputAmount),
                            METHODS(OnClickAppend));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIItemCraftFormulaSelectionManager);

namespace Korvane {

UIItemCraftFormula::UIItemCraftFormula() : formatKeyCraftDuration(UIFormatKeys::UI_FORMAT_CRAFT_DURATION) {}

void UIItemCraftFormula::UpdateData()
{
    const Engine::Ref<ItemCraftFormula>& formula = Data();
    if (formula)
        FormattedLabel::Set(uiTextDuration, formatKeyCraftDuration,
                            FormattedLabel::N0(static_cast<double>(formula->craftDuration)));
    if (!uiItemCraft)
        return;
    // The nested view is hidden instead of being given an empty recipe.
    if (!formula) {
        uiItemCraft->Hide();
        return;
    }
    uiItemCraft->Show();
    uiItemCraft->SetData(formula->itemCraft);
}

int32_t UIItemCraftFormula::ParseAmount(const Engine::Ref<InputFieldWrapper>& input)
{
    if (!input)
        return 1;
    const std::string text = input->Text();
    int32_t amount = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, amount);
    // The whole text must be one number that fits 32 bits. "5" gives 5, while an empty field,
    // "5x", " 5" and "99999999999" fall back to 1, as does a view with no input field.
    if (error != std::errc() || ptr != end || text.empty())
        return 1;
    return amount;
}

void UIItemCraftFormula::OnClickAppend()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<ItemCraftFormula>& formula = Data();
    if (!playing || !formula)
        return;
    // The source stays null when the manager, its queue view or the queue's source is absent; the
    // command is then still sent, with 0 as the object id.
    Engine::Ref<ICraftingQueueSource> source;
    if (_craftFormulaManager && _craftFormulaManager->CraftingQueueManager())
        source = _craftFormulaManager->CraftingQueueManager()->Source();
    playing->CallCmdAppendCraftingQueueItem(source ? source->ObjectId() : 0, formula->DataId(),
                                            ParseAmount(inputAmount));
}

void UIItemCraftFormula::OnDestroy()
{
    UISelectionEntry<Engine::Ref<ItemCraftFormula>>::OnDestroy();
    uiTextDuration = nullptr;
    uiItemCraft = nullptr;
    inputAmount = nullptr;
    _craftFormulaManager = nullptr;
}

}  // namespace Korvane
