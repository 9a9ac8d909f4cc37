/*
 * Draws one shop entry and runs the list that such entries live in. An entry formats its price,
 * sends purchases by index and, when it has a set-up panel, passes price changes and removal on to
 * it. The list helper creates its UIList on the panel's object at first use and finds or adds the
 * selection manager there. On selection it hands the entry's data, vendor, index and set-up panel
 * to the detail view, so that the detail's buttons act on the same entry. Enable connects this,
 * Clear empties it between lists and Drop ends it.
 */
#include "client/ui/items/ui_vending_item.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_start_vending.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

#include <charconv>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIVendingItem,
                            FIELDS(formatKeyPrice, uiCharacterItem, textPrice, inputPrice, uiStartVending),
                            METHODS(OnInputPriceValueChanged, OnClickBuy, OnClickCancel));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIVendingItemSelectionManager);

namespace Korvane {

UIVendingItem::UIVendingItem() : formatKeyPrice(UIFormatKeys::UI_FORMAT_SELL_PRICE) {}

std::optional<int32_t> UIVendingItem::ParsePrice(std::string_view text)
{
    int32_t price = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, price);
    // The whole text has to be used up: "250" gives 250, "12a" stops at the letter and is refused,
    // "-5" parses but fails the sign test, and 2147483648 is out of range for int32_t. Zero is
    // accepted.
    if (text.empty() || error != std::errc() || ptr != end || price < 0)
        return std::nullopt;
    return price;
}

void UIVendingItem::UpdateData()
{
    if (uiCharacterItem)
        uiCharacterItem->Setup(UICharacterItemData(Data().item, InventoryType::Vending), _character, IndexOfData());
    if (textPrice) {
        // An entry whose dataId is 0 has no item to price, so the unknown title takes the number's
        // place.
        if (Data().item.dataId == 0)
            FormattedLabel::Set(textPrice, formatKeyPrice, LanguageManager::GetUnknowTitle());
        else
            FormattedLabel::Set(textPrice, formatKeyPrice, FormattedLabel::N0(Data().price));
    }
    if (inputPrice) {
        if (Engine::AuthoredEvent<std::string>* changed = inputPrice->OnValueChanged()) {
            // UpdateData runs again whenever the entry is given new data, so the listener is
            // removed first to keep it from being called twice per edit.
            changed->RemoveListener(*this, &UIVendingItem::OnInputPriceValueChanged);
            changed->AddListener(*this, &UIVendingItem::OnInputPriceValueChanged);
        }
        inputPrice->SetContentType(Engine::InputContentType::IntegerNumber);
        // Written without notifying; otherwise filling the field would come back through
        // OnInputPriceValueChanged as if the player had typed it.
        inputPrice->SetTextWithoutNotify(std::to_string(Data().price));
    }
}

void UIVendingItem::OnInputPriceValueChanged(std::string value)
{
    const std::optional<int32_t> price = ParsePrice(value);
    if (!price)
        return;
    // Only the price field is changed, without a new Setup, so the input is not rewritten during
    // typing: "007" stores 7 and the field still reads "007".
    _data.price = *price;
    FormattedLabel::Set(textPrice, formatKeyPrice, FormattedLabel::N0(*price));
    if (uiStartVending)
        uiStartVending->SetPrice(IndexOfData(), *price);
}

void UIVendingItem::ShowPrice(int32_t price)
{
    // An equal price also leaves the input's text alone: with "007" typed and 7 stored,
    // ShowPrice(7) changes nothing, while ShowPrice(8) writes "8".
    if (_data.price == price)
        return;
    _data.price = price;
    FormattedLabel::Set(textPrice, formatKeyPrice, FormattedLabel::N0(price));
    if (inputPrice)
        inputPrice->SetTextWithoutNotify(std::to_string(price));
}

void UIVendingItem::OnClickBuy()
{
    // Only the index is sent, neither item nor price, so it has to match the entry's place in the
    // vendor's list.
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (playing && playing->Vending)
        playing->Vending->CallCmdBuyItem(IndexOfData());
}

void UIVendingItem::OnClickCancel()
{
    if (uiStartVending)
        uiStartVending->RemoveItem(IndexOfData());
}

void UIVendingItem::OnDestroy()
{
    if (inputPrice)
        if (Engine::AuthoredEvent<std::string>* changed = inputPrice->OnValueChanged())
            changed->RemoveListener(*this, &UIVendingItem::OnInputPriceValueChanged);
    UIDataForCharacter<VendingItem>::OnDestroy();
    uiCharacterItem = nullptr;
    textPrice = nullptr;
    inputPrice = nullptr;
    uiStartVending = nullptr;
}

UIList& UIVendingItemList::CacheList(Engine::SceneObject& owner, const Engine::Ref<UIVendingItem>& prefab,
                                     const Engine::Ref<Engine::Transform>& container)
{
    // Prefab and container are read only when the list is created; later calls return the same
    // list whatever they pass.
    if (!_itemList) {
        UIList& list = owner.AddComponent<UIList>();
        list.uiPrefab = prefab ? Engine::Ref<Engine::SceneObject>(prefab->Owner()) : nullptr;
        list.uiContainer = container;
        _itemList = Engine::Ref<UIList>(list);
    }
    return *_itemList;
}

UIVendingItemSelectionManager& UIVendingItemList::CacheSelectionManager(Engine::SceneObject& owner)
{
    if (!_itemSelectionManager) {
        // A manager already on the object is taken before one is added, so that the panel's object
        // does not get a second.
        _itemSelectionManager = owner.GetComponent<UIVendingItemSelectionManager>();
        if (!_itemSelectionManager)
            _itemSelectionManager =
                Engine::Ref<UIVendingItemSelectionManager>(owner.AddComponent<UIVendingItemSelectionManager>());
    }
    _itemSelectionManager->selectionMode = UISelectionMode::Toggle;
    return *_itemSelectionManager;
}

void UIVendingItemList::Enable(Engine::SceneObject& owner, const Engine::Ref<UIVendingItem>& detail)
{
    UIVendingItemSelectionManager& manager = CacheSelectionManager(owner);
    // Set before the selection is repeated at the end, because OnSelect does nothing without a
    // detail view.
    _detail = detail;
    _itemListEventSetupManager.Enable(Engine::Ref<UISelectionManager<VendingItem, UIVendingItem>>(manager), detail);
    // After the show-on-select listener, which gives the detail view the data alone.
    manager.eventOnSelect.RemoveListener(*this, &UIVendingItemList::OnSelect);
    manager.eventOnSelect.AddListener(*this, &UIVendingItemList::OnSelect);
    // A list that arrived before the panel was enabled (a host answers at once) shows its selection now.
    if (const Engine::Ref<UIVendingItem> selected = manager.SelectedUI())
        manager.Select(Engine::Ref<Engine::Object>(selected));
}

void UIVendingItemList::Disable()
{
    // OnSelect stays registered here; the next Enable removes it and adds it again, which puts it
    // back behind the show-on-select listener.
    _itemListEventSetupManager.Disable();
}

void UIVendingItemList::Clear(Engine::SceneObject& owner)
{
    UIVendingItemSelectionManager& manager = CacheSelectionManager(owner);
    manager.DeselectSelectedUI();
    manager.Clear();
    // The list does not exist until the first CacheList call, yet the panel may clear before that.
    if (_itemList)
        _itemList->HideAll();
}

void UIVendingItemList::OnSelect(Engine::Ref<UIVendingItem> ui)
{
    if (!_detail || !ui)
        return;
    // Null is copied too: after a shop entry is selected, the detail's cancel button does nothing.
    _detail->uiStartVending = ui->uiStartVending;
    // Sets the data a second time in order to add the vendor and index; without them the detail's
    // OnClickBuy would not send the selected entry's place.
    _detail->Setup(ui->Data(), ui->CharacterHandle(), ui->IndexOfData());
}

void UIVendingItemList::Drop()
{
    // Has to come before the manager reference is dropped. A CacheList call after Drop would add
    // another UIList, so Drop belongs at the end of the panel's life.
    if (_itemSelectionManager)
        _itemSelectionManager->eventOnSelect.RemoveListeners(*this);
    _itemList = nullptr;
    _itemSelectionManager = nullptr;
    _detail = nullptr;
}

}  // namespace Korvane
