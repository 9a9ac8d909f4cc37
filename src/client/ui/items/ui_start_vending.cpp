/*
 * Collects the lines of a shop in _items and sends them with the title once the player confirms.
 * AddItem and RemoveItem change _items and then rebuild the entries through UpdateItemList, while
 * SetPrice patches the affected views in place. Lines hold just an id, an amount and a price, so
 * each rebuild looks the item up again in the playing character's inventory. An entry's data index
 * is its position in _items, and that link must hold for later edits to reach the right line.
 * OnEnable empties both the lines and the list.
 */
#include "client/ui/items/ui_start_vending.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"

DESCRIBE(Korvane::UIStartVending, Korvane::UIBase, FIELDS(inputTitle, uiSelectedItem, uiItemPrefab, uiItemContainer),
         METHODS(Show, UpdateItemList, OnClickStart));

namespace Korvane {

namespace ui_start_vending_cpp {

std::string Text(UITextKeys key)
{
    return LanguageManager::GetText(KeyName(key));
}

}  // namespace ui_start_vending_cpp

void UIStartVending::Show()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // With a shop already running, the gameplay scene takes over and this panel must not stay open
    // on top of it.
    if (playing && playing->Vending && playing->Vending->Data().isStarted) {
        if (const Engine::Ref<BaseUISceneGameplay> scene = BaseUISceneGameplay::Singleton())
            scene->ShowVending(playing);
        if (IsVisible())
            Hide();
        return;
    }
    UIBase::Show();
}

void UIStartVending::AddItem(const std::string& id, int32_t amount, int32_t price)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const int32_t limit = instance ? instance->vendingItemsLimit : 0;
    // A limit of 0 or below means no limit. With a limit of 5 and 5 lines present, 6 > 5 refuses
    // the new one. The size is widened to a signed type so the comparison is not done on unsigned
    // values.
    if (limit > 0 && static_cast<int64_t>(_items.size()) + 1 > limit) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_REACHED_VENDING_ITEMS_LIMIT);
        return;
    }
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // A missing character also gives -1, so passing the next check proves that playing can be
    // dereferenced.
    const int index = playing ? CharacterRelatesDataExtensions::IndexOf(playing->NonEquipItems(), id) : -1;
    if (index < 0) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
        return;
    }
    const CharacterItem record = playing->NonEquipItems()[index];
    if (CharacterRelatesDataExtensions::IsEmptySlot(record)) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
        return;
    }
    if (const Engine::Ref<BaseItem> item = record.GetItem(); item && item->RestrictDealing()) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED);
        return;
    }
    // Lines for the same id are not merged, so the amounts already listed must be added up. With
    // 10 held and lines of 4 and 3, another 3 fits exactly, while 4 would make 11 and is refused.
    // The sum is 64-bit so that adding up amounts does not overflow.
    int64_t listed = 0;
    for (const StartVendingItem& line : _items)
        if (line.id == id)
            listed += line.amount;
    if (record.amount < amount + listed) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
        return;
    }
    _items.push_back(StartVendingItem{id, amount, price});
    UpdateItemList();
}

void UIStartVending::RemoveItem(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(_items.size()))
        return;
    _items.erase(_items.begin() + index);
    UpdateItemList();
}

void UIStartVending::SetPrice(int32_t index, int32_t price)
{
    if (index < 0 || index >= static_cast<int32_t>(_items.size()))
        return;
    _items[static_cast<std::size_t>(index)].price = price;
    // The line shows in its entry and, while selected, in the detail too: the one not typed in follows.
    UIVendingItemSelectionManager& manager = _list->CacheSelectionManager(Owner());
    for (int i = 0; i < manager.Count(); ++i)
        if (const Engine::Ref<UIVendingItem> entry = manager.Get(i); entry && entry->IndexOfData() == index)
            entry->ShowPrice(price);
    if (uiSelectedItem && uiSelectedItem->IndexOfData() == index)
        uiSelectedItem->ShowPrice(price);
}

void UIStartVending::UpdateItemList()
{
    // The old entries go first, so the selection manager is refilled from the new ones alone.
    _list->Clear(Owner());
    UIVendingItemSelectionManager& manager = _list->CacheSelectionManager(Owner());
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<UIStartVending> self = Engine::RefTo(*this);
    Engine::Ref<UIVendingItem> first;
    _list->CacheList(Owner(), uiItemPrefab, uiItemContainer)
        .Generate(_items, [&](int index, const StartVendingItem& line, const Engine::Ref<Engine::SceneObject>& entry) {
            const Engine::Ref<UIVendingItem> ui = entry ? entry->GetComponent<UIVendingItem>() : nullptr;
            const int found = playing ? CharacterRelatesDataExtensions::IndexOf(playing->NonEquipItems(), line.id) : -1;
            // A line whose record is no longer in the inventory gets no entry in the manager, but
            // it stays in _items and the others keep their indexes.
            if (!ui || found < 0)
                return;
            VendingItem shown;
            shown.item = playing->NonEquipItems()[found];
            // Changes the local copy only: a record of 10 offered as 3 shows 3 here, and the
            // inventory still says 10.
            shown.item.amount = line.amount;
            shown.price = line.price;
            ui->uiStartVending = self;
            ui->Setup(shown, CharacterDataHandle(playing), index);
            manager.Add(ui);
            if (index == 0)
                first = ui;
        });
    if (first)
        manager.Select(Engine::Ref<Engine::Object>(first));
}

void UIStartVending::OnClickStart()
{
    namespace self = ui_start_vending_cpp;
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    if (_items.empty()) {
        dialogs->ShowMessageDialog(self::Text(UITextKeys::UI_LABEL_ERROR),
                                   self::Text(UITextKeys::UI_ERROR_NO_START_VENDING_ITEMS), true);
        return;
    }
    // The callback runs after this method has returned, so it holds its own reference to the panel
    // instead of using a raw this.
    const Engine::Ref<UIStartVending> panel = Engine::RefTo(*this);
    dialogs->ShowMessageDialog(
        self::Text(UITextKeys::UI_START_VENDING), self::Text(UITextKeys::UI_START_VENDING_DESCRIPTION), false, true,
        true, false, {}, [panel]() {
            if (!panel)
                return;
            const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
            // Title and lines are read at the moment of confirming, not when the dialog opened.
            // Without a character or vending component nothing is sent, yet the panel still hides.
            if (playing && playing->Vending)
                playing->Vending->CallCmdStartVending(panel->inputTitle ? panel->inputTitle->Text() : std::string(),
                                                      panel->_items);
            panel->Hide();
        });
}

void UIStartVending::OnEnable()
{
    _list->Enable(Owner(), uiSelectedItem);
    if (inputTitle)
        inputTitle->SetText(std::string());
    // Disabling leaves the lines in place, so this is where those of the previous opening are
    // dropped.
    _items.clear();
    _list->Clear(Owner());
}

void UIStartVending::OnDisable()
{
    _list->Disable();
}

void UIStartVending::OnDestroy()
{
    UIBase::OnDestroy();
    _list->Drop();
    inputTitle = nullptr;
    uiSelectedItem = nullptr;
    uiItemPrefab = nullptr;
    uiItemContainer = nullptr;
}

}  // namespace Korvane
