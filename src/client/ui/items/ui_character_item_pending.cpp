/*
 * Supplies bodies for a broad range of UICharacterItem members, from visibility updates and click
 * handlers to fill steps and timers, that return at once and leave the view's state as it was. The
 * two coroutine members finish without awaiting anything, and the one query answers false.
 * Parameters are left unnamed because nothing reads them.
 */
#include "client/ui/items/ui_character_item.h"

// Bodies filled in by the item view's fill, timer and action sources that follow.
namespace Korvane {
void UICharacterItem::SetupAndShowUIComparingEquipment(int, const Korvane::CharacterItem&, Korvane::InventoryType,
                                                       int32_t)
{}
void UICharacterItem::UpdateShopUIVisibility(bool) {}
void UICharacterItem::UpdateRefineItemUIVisibility(bool) {}
void UICharacterItem::UpdateDismantleItemUIVisibility(bool) {}
void UICharacterItem::UpdateRepairItemUIVisibility(bool) {}
void UICharacterItem::UpdateEnhanceSocketUIVisibility(bool) {}
void UICharacterItem::UpdateStorageUIVisibility(bool) {}
void UICharacterItem::UpdateDealingState(bool) {}
void UICharacterItem::UpdateStartVendingUIVisibility(bool) {}
void UICharacterItem::OnClickEquip() {}
void UICharacterItem::OnClickUnEquip() {}
void UICharacterItem::OnClickRemoveAmmo() {}
void UICharacterItem::OnClickUse() {}
void UICharacterItem::OnClickDrop() {}
void UICharacterItem::OnDropAmountConfirmed(int32_t) {}
void UICharacterItem::OnClickSell() {}
void UICharacterItem::OnSellAmountConfirmed(int32_t) {}
void UICharacterItem::OnSellAmountChanged(const std::string&) {}
void UICharacterItem::OnClickSetDealingItem() {}
void UICharacterItem::OnSetDealingItemAmountConfirmed(int32_t) {}
void UICharacterItem::OnClickMoveToStorage() {}
// Shares its name with the handler above that takes no arguments; the storage type, owner string
// and index select this overload. Taking the address of either one needs a target type that tells
// them apart.
void UICharacterItem::OnClickMoveToStorage(Korvane::StorageType, const std::string&, int32_t) {}
void UICharacterItem::OnClickMoveToStorageConfirmed(Korvane::StorageType, const std::string&, int32_t, int32_t) {}
void UICharacterItem::OnClickMoveFromStorage() {}
void UICharacterItem::OnClickMoveFromStorage(Korvane::InventoryType, uint8_t, int32_t) {}
void UICharacterItem::OnClickMoveFromStorageConfirmed(Korvane::InventoryType, uint8_t, int32_t, int32_t) {}
void UICharacterItem::OnClickPickUpFromContainer() {}
void UICharacterItem::OnClickPickUpFromContainerConfirmed(int32_t) {}
void UICharacterItem::OnClickSetRefineItem() {}
void UICharacterItem::OnClickRefineItem() {}
void UICharacterItem::OnClickSetDismantleItem() {}
void UICharacterItem::OnClickDismantleItem() {}
void UICharacterItem::OnDismantleItemAmountConfirmed(int32_t) {}
void UICharacterItem::OnClickSetRepairItem() {}
void UICharacterItem::OnClickRepairItem() {}
void UICharacterItem::OnClickSetEnhanceSocketItem() {}
void UICharacterItem::OnClickAddVendingItem() {}
void UICharacterItem::OnPutVendingItemAmountConfirmed(int32_t) {}
void UICharacterItem::OnClickRemoveVendingItem() {}
void UICharacterItem::OnClickBuyVendingItem() {}
void UICharacterItem::UpdateUI() {}
void UICharacterItem::UpdateData() {}
// A coroutine, so awaiting it is valid even though there is no work to do.
Engine::Task<> UICharacterItem::FillRoutine()
{
    // This statement is what makes the function a coroutine. Without it the body would be that of
    // an ordinary function that promises a Task and returns none, which is undefined behaviour
    // when called.
    co_return;
}
void UICharacterItem::FillTexts() {}
void UICharacterItem::FillStackAndAmounts() {}
void UICharacterItem::FillAmmo() {}
void UICharacterItem::FillRequirementAndBonuses() {}
void UICharacterItem::FillOwningPanels() {}
void UICharacterItem::FillEntityTitlesWithoutTemplates() {}
Engine::Task<> UICharacterItem::FillEntityTitles()
{
    // Needed for the same reason as in FillRoutine: it lets the empty body still produce a Task.
    co_return;
}
void UICharacterItem::FillGrantedData() {}
void UICharacterItem::FillNextLevelAndComparisons() {}
void UICharacterItem::RunVisibilityHooks(bool) {}
void UICharacterItem::UpdateExpireTime() {}
void UICharacterItem::UpdateCoolDownRemainsDuration(float) {}
void UICharacterItem::UpdateLockTimer(float) {}
void UICharacterItem::UpdateCoolDown(float) {}
void UICharacterItem::Deselect() {}
// The last parameter is a pointer to a member taking one int32_t, the shape of handlers such as
// OnDropAmountConfirmed and OnSellAmountConfirmed. Handlers that also take a storage or inventory
// type do not fit it.
void UICharacterItem::AskAmount(std::string_view, std::string_view, void (UICharacterItem::*)(int32_t)) {}
bool UICharacterItem::StillShows(const std::string&) const
{
    // Answers false for every id, so a caller that continues only while the item is still shown
    // stops here.
    return false;
}
}  // namespace Korvane
