/*
 * Lets the player pick a socket of an equipment item and a socket enhancer from the bag, then
 * requests putting the enhancer in or taking one out. OnUpdateCharacterItems rebuilds the socket
 * list first and the enhancer list second, because the enhancer filter depends on the selected
 * socket. Changing the socket selection rebuilds the enhancer list alone, while the removal cost
 * is refreshed from Update. No selection is stored here: the index and enhancer id are read from
 * the two lists' selection managers whenever they are needed, so the entries' indexes must match
 * the socket indexes.
 */
#include "client/ui/items/ui_enhance_socket_item.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/items/enhancer_removal.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/item_type.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"

DESCRIBE(Korvane::UIEnhanceSocketItem, Korvane::UIBaseOwningCharacterItem,
         FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireSoftCurrencyNotEnough, formatKeySimpleRequireSoftCurrency,
                uiSocketEnhancerItems, uiAppliedSocketEnhancerItems, uiRequireItemAmounts, uiRequireCurrencyAmounts,
                uiTextRequireSoftCurrency, uiTextSimpleRequireSoftCurrency),
         METHODS(OnClickEnhanceSocket, OnClickRemoveEnhancer));

namespace Korvane {

UIEnhanceSocketItem::UIEnhanceSocketItem()
    : formatKeyRequireSoftCurrency(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY),
      formatKeyRequireSoftCurrencyNotEnough(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH),
      formatKeySimpleRequireSoftCurrency(UIFormatKeys::UI_FORMAT_SIMPLE)
{}

void UIEnhanceSocketItem::OnDestroy()
{
    UIBaseOwningCharacterItem::OnDestroy();
    // The list is a separate object that may outlive this panel, so its listeners are removed
    // while the reference is still held; the references are cleared below.
    if (uiAppliedSocketEnhancerItems)
        uiAppliedSocketEnhancerItems->CacheSelectionManager().eventOnSelected.RemoveListeners(*this);
    if (uiAppliedSocketEnhancerItems)
        uiAppliedSocketEnhancerItems->CacheSelectionManager().eventOnDeselected.RemoveListeners(*this);
    uiSocketEnhancerItems = nullptr;
    uiAppliedSocketEnhancerItems = nullptr;
    uiRequireItemAmounts = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiTextRequireSoftCurrency = nullptr;
    uiTextSimpleRequireSoftCurrency = nullptr;
}

Engine::Ref<IEquipmentItem> UIEnhanceSocketItem::EquipmentItem() const
{
    return CharacterItem().GetEquipmentItem();
}

int32_t UIEnhanceSocketItem::SelectedSocketIndex() const
{
    if (!uiAppliedSocketEnhancerItems)
        return -1;
    const Engine::Ref<UICharacterItem>& selected = uiAppliedSocketEnhancerItems->CacheSelectionManager().SelectedUI();
    // The entry's data index equals the socket index because UpdateAppliedSocketEnhancerItems adds
    // one entry per socket and the filter override drops none.
    return selected ? selected->IndexOfData() : -1;
}

std::optional<SocketEnhancerType> UIEnhanceSocketItem::SelectedSocketEnhancerType() const
{
    const Engine::Ref<IEquipmentItem> equipment = EquipmentItem();
    const int32_t index = SelectedSocketIndex();
    if (!equipment || index < 0)
        return std::nullopt;
    const std::vector<SocketEnhancerType>& types = equipment->AvailableSocketEnhancerTypes();
    // A selection can be left from an item with more sockets. With index 2 still selected and an
    // item offering one type, 2 >= 1 gives no type instead of reading past the end.
    if (index >= static_cast<int32_t>(types.size()))
        return std::nullopt;
    return types[static_cast<size_t>(index)];
}

int32_t UIEnhanceSocketItem::SelectedEnhancerId() const
{
    if (!uiSocketEnhancerItems)
        return 0;
    const Engine::Ref<UICharacterItem>& selected = uiSocketEnhancerItems->CacheSelectionManager().SelectedUI();
    if (!selected)
        return 0;
    const Engine::Ref<ISocketEnhancerItem> enhancer = selected->SocketEnhancerItem();
    return enhancer ? enhancer->DataId() : 0;
}

void UIEnhanceSocketItem::Show()
{
    UIBaseOwningCharacterItem::Show();
    // Clears the mark of a request from an earlier showing, so the refresh below accepts whichever
    // item is now referenced.
    _activated = false;
    OnUpdateCharacterItems();
}

void UIEnhanceSocketItem::Hide()
{
    UIBaseOwningCharacterItem::Hide();
    ClearData();
}

void UIEnhanceSocketItem::Update()
{
    UIBaseOwningCharacterItem::Update();
    // Polled on every update because nothing here listens to the enhancer list's selection or to
    // the character's currency; both changes appear at the next update.
    UpdateRemovalCost();
}

void UIEnhanceSocketItem::UpdateRemovalCost()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The cost depends on an enhancer being selected in the bag list, not on a socket being
    // selected. Without a game instance it counts as unselected, and the default-constructed
    // removal data is not shown as a price.
    const bool selected = SelectedEnhancerId() != 0 && instance;
    const EnhancerRemoval removal = instance ? instance->enhancerRemoval : EnhancerRemoval();
    ShowRequirements(uiRequireItemAmounts, uiRequireCurrencyAmounts, selected, removal.requireItems,
                     removal.requireCurrencies);
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    // Writes zeros rather than returning at once, so the price of an earlier selection does not
    // stay on screen.
    if (!selected) {
        FormattedLabel::Set(uiTextRequireSoftCurrency, formatKeyRequireSoftCurrency, std::string("0"),
                            std::string("0"));
        FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency, std::string("0"));
        return;
    }
    // Without a playing character the balance counts as 0, so any positive price uses the
    // not-enough format.
    const int64_t softCurrency = character ? PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character) : 0;
    // Holding exactly the price is enough: 80 against a price of 100 picks the not-enough format,
    // 100 against 100 the normal one.
    FormattedLabel::Set(uiTextRequireSoftCurrency,
                        softCurrency < removal.requireSoftCurrency ? formatKeyRequireSoftCurrencyNotEnough
                                                                   : formatKeyRequireSoftCurrency,
                        FormattedLabel::N0(softCurrency), FormattedLabel::N0(removal.requireSoftCurrency));
    FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency,
                        FormattedLabel::N0(removal.requireSoftCurrency));
}

void UIEnhanceSocketItem::OnUpdateCharacterItems()
{
    if (!IsVisible())
        return;
    const Korvane::CharacterItem item = CharacterItem();
    // Once a request has been sent, the panel stays with that item: if its index becomes empty or
    // holds another id, the data is cleared, so a further click cannot act on a different item.
    if (_activated && (IsEmpty(item) || item.id != _activeItemId)) {
        ClearData();
        return;
    }
    UpdateItemView();
    // This order matters: the enhancer list reads the selected socket's type, so the socket
    // entries have to be current first.
    UpdateAppliedSocketEnhancerItems();
    UpdateSocketEnhancerItems();
}

UICharacterItemsUtils::FilteredList UIEnhanceSocketItem::GetFilteredAppliedSocketEnhancerItems(
    const std::vector<Korvane::CharacterItem>& list, std::vector<std::string>&, const std::vector<ItemType>&,
    const std::vector<SocketEnhancerType>&, bool)
{
    // Empty sockets are kept on purpose. For sockets holding 0, 7, 0 the entries get indexes 0, 1,
    // 2; leaving out the empty ones would give enhancer 7 index 0, and requests would name the
    // wrong socket.
    UICharacterItemsUtils::FilteredList result;
    result.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        result.emplace_back(static_cast<int>(i), list[i]);
    return result;
}

void UIEnhanceSocketItem::UpdateAppliedSocketEnhancerItems()
{
    if (!uiAppliedSocketEnhancerItems)
        return;
    UICharacterItemSelectionManager& manager = uiAppliedSocketEnhancerItems->CacheSelectionManager();
    // Detached while the list is refilled, so selection changes during the rebuild do not refresh
    // the enhancer list from half-updated entries. Both listeners are added again at the end,
    // which also keeps them single over repeated calls.
    manager.eventOnSelected.RemoveListener(*this, &UIEnhanceSocketItem::OnUiAppliedSocketEnhancerItemsSelected);
    manager.eventOnDeselected.RemoveListener(*this, &UIEnhanceSocketItem::OnUiAppliedSocketEnhancerItemsDeselected);
    manager.selectionMode = UISelectionMode::SelectSingle;
    uiAppliedSocketEnhancerItems->overrideGetFilteredListFunction =
        &UIEnhanceSocketItem::GetFilteredAppliedSocketEnhancerItems;
    uiAppliedSocketEnhancerItems->inventoryType = Korvane::InventoryType::Unknow;
    // An empty socket has to be selectable, since it is the usual target for a new enhancer.
    uiAppliedSocketEnhancerItems->canSelectEmptySlots = true;

    const Korvane::CharacterItem item = CharacterItem();
    std::vector<Korvane::CharacterItem> sockets;
    if (const Engine::Ref<IEquipmentItem> equipment = EquipmentItem()) {
        // The definition sets the number of entries, not item.sockets, which may be shorter. With
        // three socket types and item.sockets holding just 7, the list shows one filled entry and
        // two empty ones.
        const size_t count = equipment->AvailableSocketEnhancerTypes().size();
        for (size_t i = 0; i < count; ++i) {
            // The bounds test has to come first, and a stored 0 means the socket is empty.
            if (i < item.sockets.size() && item.sockets[i] != 0)
                sockets.push_back(Korvane::CharacterItem::Create(item.sockets[i], 1, 1));
            else
                sockets.push_back(Korvane::CharacterItem::CreateEmptySlot());
        }
    }
    // With no equipment referenced, the vector is empty and this call removes the previous item's
    // sockets from the list.
    uiAppliedSocketEnhancerItems->UpdateData(CharacterDataHandle(GameInstance::PlayingCharacter()), sockets);
    manager.eventOnSelected.AddListener(*this, &UIEnhanceSocketItem::OnUiAppliedSocketEnhancerItemsSelected);
    manager.eventOnDeselected.AddListener(*this, &UIEnhanceSocketItem::OnUiAppliedSocketEnhancerItemsDeselected);
}

void UIEnhanceSocketItem::UpdateSocketEnhancerItems()
{
    if (!uiSocketEnhancerItems)
        return;
    uiSocketEnhancerItems->CacheSelectionManager().selectionMode = UISelectionMode::SelectSingle;
    uiSocketEnhancerItems->filterItemTypes = {ItemType::SocketEnhancer};
    // Cleared on each call, otherwise the types of previously selected sockets would pile up in
    // the filter. With no socket selected it stays empty, so no socket type is asked for.
    uiSocketEnhancerItems->filterSocketEnhancerTypes.clear();
    if (const std::optional<SocketEnhancerType> type = SelectedSocketEnhancerType())
        uiSocketEnhancerItems->filterSocketEnhancerTypes.push_back(*type);
    uiSocketEnhancerItems->UpdateData(std::shared_ptr<ICharacterData>(GameInstance::PlayingCharacter()));
}

void UIEnhanceSocketItem::OnUiAppliedSocketEnhancerItemsSelected(Engine::Ref<UICharacterItem>)
{
    // The newly selected socket may take another type of enhancer, so the bag list is filtered
    // again; the socket list itself stays as it is.
    UpdateSocketEnhancerItems();
}

void UIEnhanceSocketItem::OnUiAppliedSocketEnhancerItemsDeselected(Engine::Ref<UICharacterItem>)
{
    // Runs the same filter again, so a type restriction does not outlast the socket selection it
    // came from.
    UpdateSocketEnhancerItems();
}

void UIEnhanceSocketItem::OnClickEnhanceSocket()
{
    const Korvane::CharacterItem item = CharacterItem();
    const int32_t enhancerId = SelectedEnhancerId();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    // A selected socket is not required here, unlike for removal: without one, socketIndex goes
    // out as -1, leaving the choice of socket to the receiver.
    if (IsEmpty(item) || enhancerId == 0 || !handlers)
        return;
    // The id is recorded before sending, so a refresh brought on by the result can already tell
    // whether the index still holds this item.
    _activated = true;
    _activeItemId = item.id;
    RequestEnhanceSocketItemMessage request;
    request.inventoryType = InventoryType();
    request.index = IndexOfData();
    request.enhancerId = enhancerId;
    request.socketIndex = SelectedSocketIndex();
    handlers->RequestEnhanceSocketItem(request, ClientInventoryActions::ResponseEnhanceSocketItem);
}

void UIEnhanceSocketItem::OnClickRemoveEnhancer()
{
    const Korvane::CharacterItem item = CharacterItem();
    const int32_t socketIndex = SelectedSocketIndex();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    // Removal needs a definite socket, so -1 is refused. The enhancer selected in the bag list
    // plays no part, although it is what makes the cost appear.
    if (IsEmpty(item) || socketIndex < 0 || !handlers)
        return;
    _activated = true;
    _activeItemId = item.id;
    RequestRemoveEnhancerFromItemMessage request;
    request.inventoryType = InventoryType();
    request.index = IndexOfData();
    request.socketIndex = socketIndex;
    handlers->RequestRemoveEnhancerFromItem(request, ClientInventoryActions::ResponseRemoveEnhancerFromItem);
}

}  // namespace Korvane
