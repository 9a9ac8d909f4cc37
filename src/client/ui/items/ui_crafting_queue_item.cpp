/*
 * Shows one job of a crafting queue with its amount, full duration and remaining time, and sends
 * requests to change or cancel it. The remaining time is a local countdown: UpdateData and
 * UpdateUI take it from the record, and Update lowers it by the frame time and redraws the labels
 * and gauge. Requests name the queue's source object and the job's index, so they rely on the
 * entry having been set up with its current position.
 */
#include "client/ui/items/ui_crafting_queue_item.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_crafting_queue_items.h"
#include "client/ui/items/ui_item_craft.h"
#include "client/ui/items/ui_item_craft_formula.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <cmath>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICraftingQueueItem,
                            FIELDS(formatKeyAmount, formatKeyCraftDuration, formatKeyCraftRemainsDuration, uiTextAmount,
                                   uiTextDuration, uiTextRemainsDuration, imageDurationGage, uiItemCraft, inputAmount),
                            METHODS(OnClickChange, OnClickCancel));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICraftingQueueItemSelectionManager);

namespace Korvane {

namespace ui_crafting_queue_item_cpp {

// An unknown id gives a null formula; callers then hide the craft view or use a duration of 0.
Engine::Ref<ItemCraftFormula> FormulaOf(int32_t dataId)
{
    const auto& formulas = GameInstance::ItemCraftFormulas();
    const auto found = formulas.find(dataId);
    return found != formulas.end() ? found->second : Engine::Ref<ItemCraftFormula>();
}

}  // namespace ui_crafting_queue_item_cpp

UICraftingQueueItem::UICraftingQueueItem()
    : formatKeyAmount(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyCraftDuration(UIFormatKeys::UI_FORMAT_CRAFT_DURATION),
      formatKeyCraftRemainsDuration(UIFormatKeys::UI_FORMAT_SIMPLE)
{}

void UICraftingQueueItem::UpdateData()
{
    // Small differences are ignored so the countdown does not jump with each update: at 8.4
    // locally, a record of 9.0 changes nothing, while 12.0 is taken over.
    if (std::fabs(Data().craftRemainsDuration - _craftRemainsDuration) > 1.0f)
        _craftRemainsDuration = Data().craftRemainsDuration;
    if (!uiItemCraft)
        return;
    const Engine::Ref<ItemCraftFormula> formula = ui_crafting_queue_item_cpp::FormulaOf(Data().dataId);
    if (!formula) {
        uiItemCraft->Hide();
        return;
    }
    uiItemCraft->Show();
    uiItemCraft->SetData(formula->itemCraft);
}

void UICraftingQueueItem::UpdateUI()
{
    // Restarts a countdown that has run out or was never started, including from values of one
    // second or less that UpdateData passes over.
    if (_craftRemainsDuration <= 0.0f)
        _craftRemainsDuration = Data().craftRemainsDuration;
}

void UICraftingQueueItem::Update()
{
    UIDataForCharacter<CraftingQueueItem>::Update();
    if (_craftRemainsDuration > 0.0f)
        _craftRemainsDuration = std::max(0.0f, _craftRemainsDuration - Engine::Time::DeltaTime());
    // Only the head of the queue counts down.
    if (IndexOfData() >= 1)
        _craftRemainsDuration = 0.0f;
    const Engine::Ref<ItemCraftFormula> formula = ui_crafting_queue_item_cpp::FormulaOf(Data().dataId);
    // The fallback of 0 also keeps the gauge below from dividing by a missing duration.
    const float craftDuration = formula ? formula->craftDuration : 0.0f;
    FormattedLabel::Set(uiTextAmount, formatKeyAmount, FormattedLabel::N0(Data().amount));
    FormattedLabel::Set(uiTextDuration, formatKeyCraftDuration, FormattedLabel::N0(static_cast<double>(craftDuration)));
    // Floor drops the fraction, so 12.7 seconds left are passed on as 12. During the last second
    // the label shows 0 and disappears once the countdown reaches zero.
    FormattedLabel::Show(uiTextRemainsDuration, _craftRemainsDuration > 0.0f, formatKeyCraftRemainsDuration,
                         FormattedLabel::N0(static_cast<double>(std::floor(_craftRemainsDuration))));
    if (imageDurationGage) {
        // The gauge drains as work proceeds: 15 seconds left of 60 give 0.25. It is switched off
        // at 0, which covers waiting jobs and unknown formulas.
        const float fill = craftDuration > 0.0f ? _craftRemainsDuration / craftDuration : 0.0f;
        imageDurationGage->SetFillAmount(fill);
        imageDurationGage->Owner().SetActive(fill > 0.0f);
    }
}

void UICraftingQueueItem::OnDisable()
{
    UIDataForCharacter<CraftingQueueItem>::OnDisable();
    // Clears the old countdown, so an entry enabled again starts from its record and not from
    // where it stopped.
    _craftRemainsDuration = 0.0f;
}

uint32_t UICraftingQueueItem::SourceObjectId() const
{
    // Both the manager and its source can be absent; the id sent is then 0.
    if (_craftingQueueManager && _craftingQueueManager->Source())
        return _craftingQueueManager->Source()->ObjectId();
    return 0;
}

void UICraftingQueueItem::OnClickChange()
{
    // Without a playing entity there is nobody to send the request through, so the click does
    // nothing.
    if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity())
        playing->CallCmdChangeCraftingQueueItem(SourceObjectId(), IndexOfData(),
                                                UIItemCraftFormula::ParseAmount(inputAmount));
}

void UICraftingQueueItem::OnClickCancel()
{
    if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity())
        playing->CallCmdCancelCraftingQueueItem(SourceObjectId(), IndexOfData());
}

void UICraftingQueueItem::OnDestroy()
{
    UIDataForCharacter<CraftingQueueItem>::OnDestroy();
    uiTextAmount = nullptr;
    uiTextDuration = nullptr;
    uiTextRemainsDuration = nullptr;
    imageDurationGage = nullptr;
    uiItemCraft = nullptr;
    inputAmount = nullptr;
    _craftingQueueManager = nullptr;
}

}  // namespace Korvane
