/*
 * Shows one vendor's shop and, on a separate sign, that vendor's title and open state. Setting the
 * view's data moves its two listeners to the new entity, empties the list and sends a subscribe
 * command. The items come through onUpdateItems, which rebuilds the list, and a data change with
 * isStarted false hides the view. Commands go through the playing character's vending component,
 * while events are heard on the displayed entity's. Both classes store the entity they registered
 * with, so that the listeners come off the same one.
 */
#include "client//ui/items/ui_vending.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIVending,
                            FIELDS(formatKeyTitle, textTitle, uiSelectedItem, uiItemPrefab, uiItemContainer,
                                   ownerObjects, nonOwnerObjects),
                            METHODS(OnClickStop));
DESCRIBE(Korvane::UIVendingSign, Engine::Component, FIELDS(uiRoot, textTitle), METHODS(OnClickVending));

namespace Korvane {

namespace ui_vending_cpp {

// A null entry is skipped, so one unassigned slot does not stop the objects after it from being
// switched.
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

}  // namespace ui_vending_cpp

UIVending::UIVending() : formatKeyTitle(UIFormatKeys::UI_FORMAT_SIMPLE) {}

// Works on the entity stored by the last UpdateData and not on Data(), which may already name the
// next vendor.
void UIVending::Unsubscribe()
{
    if (_entity && _entity->Vending) {
        _entity->Vending->onVendingDataChange.RemoveListener(*this, &UIVending::Vending_onVendingDataChange);
        _entity->Vending->onUpdateItems.RemoveListener(*this, &UIVending::Vending_onUpdateItems);
    }
}

void UIVending::UpdateData()
{
    // Has to run before _entity is replaced; afterwards the old vendor is out of reach and its
    // events would go on driving this view.
    Unsubscribe();
    _entity = Data();
    if (!_entity)
        return;
    if (_entity->Vending) {
        _entity->Vending->onVendingDataChange.AddListener(*this, &UIVending::Vending_onVendingDataChange);
        _entity->Vending->onUpdateItems.AddListener(*this, &UIVending::Vending_onUpdateItems);
        FormattedLabel::Set(textTitle, formatKeyTitle, _entity->Vending->Data().title);
    }
    // Emptied before the subscribe command: the last vendor's entries must not stay up while the
    // new list is on its way, and a list that arrives at once would be wiped if this came later.
    _list->Clear(Owner());
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (playing && playing->Vending)
        playing->Vending->CallCmdSubscribe(_entity->GetObjectId());
    // The two groups are opposites: one's own shop turns ownerObjects on and nonOwnerObjects off,
    // another player's the reverse.
    const bool owned = _entity->IsOwnerClient();
    ui_vending_cpp::SetAllActive(ownerObjects, owned);
    ui_vending_cpp::SetAllActive(nonOwnerObjects, !owned);
}

void UIVending::UpdateItemList(const VendingItems& items)
{
    // Drops the old selection and the manager's entries first, because each entry is added to the
    // manager again below.
    _list->Clear(Owner());
    UIVendingItemSelectionManager& manager = _list->CacheSelectionManager(Owner());
    const CharacterDataHandle vendor(_entity);
    Engine::Ref<UIVendingItem> first;
    _list->CacheList(Owner(), uiItemPrefab, uiItemContainer)
        .Generate(items, [&](int index, const VendingItem& item, const Engine::Ref<Engine::SceneObject>& entry) {
            const Engine::Ref<UIVendingItem> ui = entry ? entry->GetComponent<UIVendingItem>() : nullptr;
            if (!ui)
                return;
            // Null marks a shop entry, so its cancel button and price input reach no set-up panel.
            ui->uiStartVending = nullptr;
            // The index is what the entry's OnClickBuy sends later, so it has to be the item's
            // place in `items`.
            ui->Setup(item, vendor, index);
            manager.Add(ui);
            if (index == 0)
                first = ui;
        });
    // Selecting waits until the whole list is set up and registered. An empty list leaves `first`
    // null and selects nothing.
    if (first)
        manager.Select(Engine::Ref<Engine::Object>(first));
}

void UIVending::Vending_onVendingDataChange(const VendingData& data)
{
    if (!data.isStarted)
        Hide();
}

void UIVending::Vending_onUpdateItems(const VendingItems& items)
{
    UpdateItemList(items);
}

void UIVending::OnClickStop()
{
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    // The callback runs after this call has returned, so it holds a Ref that it can test instead
    // of a bare this.
    const Engine::Ref<UIVending> view = Engine::RefTo(*this);
    dialogs->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_STOP_VENDING)),
                               LanguageManager::GetText(KeyName(UITextKeys::UI_STOP_VENDING_DESCRIPTION)), false, true,
                               true, false, {}, [view]() {
                                   // Looked up when the player answers, since the playing
                                   // character may have changed while the dialog was open.
                                   const Engine::Ref<BasePlayerCharacterEntity> playing =
                                       GameInstance::PlayingCharacterEntity();
                                   if (playing && playing->Vending)
                                       playing->Vending->CallCmdStopVending();
                                   if (view)
                                       view->Hide();
                               });
}

void UIVending::OnEnable()
{
    UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>>::OnEnable();
    _list->Enable(Owner(), uiSelectedItem);
}

void UIVending::OnDisable()
{
    UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>>::OnDisable();
    _list->Disable();
    // _entity is kept here, but only UpdateData adds the listeners again.
    Unsubscribe();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (playing && playing->Vending)
        playing->Vending->CallCmdUnsubscribe();
    ui_vending_cpp::SetAllActive(ownerObjects, false);
    ui_vending_cpp::SetAllActive(nonOwnerObjects, false);
}

void UIVending::OnDestroy()
{
    // Needs _entity, so it comes before the references are cleared.
    Unsubscribe();
    UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>>::OnDestroy();
    _list->Drop();
    textTitle = nullptr;
    uiSelectedItem = nullptr;
    uiItemPrefab = nullptr;
    uiItemContainer = nullptr;
    ownerObjects.clear();
    nonOwnerObjects.clear();
    _entity = nullptr;
}

void UIVendingSign::OnEnable()
{
    // The sign finds its vendor by searching its parents, so it has to be placed within the
    // character's hierarchy.
    _entity = Owner().GetComponentInParent<BasePlayerCharacterEntity>();
    if (!_entity || !_entity->Vending)
        return;
    // Removing before adding leaves one registration however often the sign is enabled.
    _entity->Vending->onVendingDataChange.RemoveListener(*this, &UIVendingSign::UpdateUI);
    _entity->Vending->onVendingDataChange.AddListener(*this, &UIVendingSign::UpdateUI);
    // The event reports changes only; without this call a shop that is already open would show no
    // sign until its next change.
    UpdateUI(_entity->Vending->Data());
}

void UIVendingSign::OnDisable()
{
    if (_entity && _entity->Vending)
        _entity->Vending->onVendingDataChange.RemoveListener(*this, &UIVendingSign::UpdateUI);
}

void UIVendingSign::OnDestroy()
{
    OnDisable();
    uiRoot = nullptr;
    textTitle = nullptr;
    _entity = nullptr;
}

void UIVendingSign::UpdateUI(const VendingData& data)
{
    if (uiRoot)
        uiRoot->SetActive(data.isStarted);
    if (textTitle)
        textTitle->SetText(data.title);
}

void UIVendingSign::OnClickVending()
{
    if (const Engine::Ref<BaseUISceneGameplay> scene = BaseUISceneGameplay::Singleton())
        scene->ShowVending(_entity);
}

}  // namespace Korvane
