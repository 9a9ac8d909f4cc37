/*
 * Runs the trade panel and the request prompt for the playing character. Clicks become commands on
 * that character's dealing component, and its reports come back through the listeners that
 * BindDealing attaches while the panel is enabled, so locking or confirming changes nothing on
 * screen until a report arrives. State reports are stored and passed on as authored events, which
 * the button activator on the same object turns into visible buttons and signs. Item reports
 * rebuild one side's list and then refill a selection manager shared by both sides. UpdateData
 * starts each trade from an empty offer.
 */
#include "client/ui/social/ui_dealing.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data_extensions.h"
#include "game/core/generic_utils_scene.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/dealing_character_items.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/rules/base_gameplay_rule.h"

#include <algorithm>
#include <limits>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDealingRequest, FIELDS(uiAnotherCharacter),
                            METHODS(OnClickAccept, OnClickDecline));
// The names listed here are the members' own identifiers, so renaming a field or click handler in
// the header means changing it here too.
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDealing,
                            FIELDS(formatKeyDealingSoftCurrency, formatKeyAnotherDealingSoftCurrency, formatKeyTax,
                                   uiDealingItemPrefab, uiItemDialog, uiTextDealingSoftCurrency,
                                   uiTextAnotherDealingSoftCurrency, uiTextTax, uiDealingItemsContainer,
                                   uiAnotherDealingItemsContainer, uiAnotherCharacter, onStateChangeToDealing,
                                   onStateChangeToLock, onStateChangeToConfirm, onAnotherStateChangeToDealing,
                                   onAnotherStateChangeToLock, onAnotherStateChangeToConfirm, onBothStateChangeToLock),
                            METHODS(OnClickSetDealingSoftCurrency, OnClickLock, OnClickConfirm, OnClickCancel));
// Of the methods, only DeactivateAllButtons is listed; the state handlers are attached in code by
// Awake.
DESCRIBE(Korvane::ButtonsActivatorForUIDealing, Engine::Component,
         FIELDS(buttonLock, buttonConfirm, buttonCancel, owningLockSign, anotherLockSign, owningConfirmSign,
                anotherConfirmSign),
         METHODS(DeactivateAllButtons));

namespace Korvane {

namespace ui_dealing_cpp {

// Looks the component up afresh on each call, so a change of playing character is picked up. The
// result is null without a playing character, and callers test it before sending a command.
Engine::Ref<PlayerCharacterDealingComponent> PlayingDealing()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    return playing ? playing->Dealing : Engine::Ref<PlayerCharacterDealingComponent>();
}

/// Shows the other player in a summary view that never follows the playing character.
void ShowAnother(const Engine::Ref<UICharacter>& view, const Engine::Ref<BasePlayerCharacterEntity>& character)
{
    if (!view)
        return;
    // Set before the data is handed over, so the view already knows it shows someone else. With a
    // null character the view keeps whatever it showed before.
    view->SetNotForOwningCharacter(true);
    if (character)
        view->SetData(CharacterDataHandle(character));
}

// Sets visibility and clickability together. Because clickable defaults to true, hiding or showing
// a button without the third argument also undoes the greyed-out Lock button that
// OnStateChangeToLock leaves behind.
void Show(const Engine::Ref<Engine::Button>& button, bool shown, bool clickable = true)
{
    if (!button)
        return;
    button->Owner().SetActive(shown);
    button->SetInteractable(clickable);
}

// Signs have no clickable state, so this overload only switches the object on or off. An
// unassigned sign is skipped.
void Show(const Engine::Ref<Engine::SceneObject>& sign, bool shown)
{
    if (sign)
        sign->SetActive(shown);
}

}  // namespace ui_dealing_cpp

void UIDealingRequest::UpdateData()
{
    ui_dealing_cpp::ShowAnother(uiAnotherCharacter, Data());
}

// Sends the answer if there is a component to send it through, then hides the prompt either way
// without waiting for a result.
void UIDealingRequest::OnClickAccept()
{
    if (const Engine::Ref<PlayerCharacterDealingComponent> dealing = ui_dealing_cpp::PlayingDealing())
        dealing->CallCmdAcceptDealingRequest();
    Hide();
}

void UIDealingRequest::OnClickDecline()
{
    if (const Engine::Ref<PlayerCharacterDealingComponent> dealing = ui_dealing_cpp::PlayingDealing())
        dealing->CallCmdDeclineDealingRequest();
    Hide();
}

void UIDealingRequest::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiAnotherCharacter = nullptr;
}

// Creates the own side's list on first use and returns the same one afterwards. Prefab and
// container are read only at that moment, so assigning those fields later does not reach an
// existing list.
Engine::Ref<UIList> UIDealing::CacheDealingItemsList()
{
    if (!_dealingList) {
        _dealingList = Engine::RefTo(Owner().AddComponent<UIList>());
        _dealingList->uiPrefab =
            uiDealingItemPrefab ? Engine::Ref<Engine::SceneObject>(uiDealingItemPrefab->Owner()) : nullptr;
        _dealingList->uiContainer = uiDealingItemsContainer;
    }
    return _dealingList;
}

Engine::Ref<UIList> UIDealing::CacheAnotherDealingItemsList()
{
    if (!_anotherDealingList) {
        // A plain AddComponent is needed because both lists live on the same object: a get-or-add
        // lookup could return the own side's list here, and the two offers would then overwrite
        // each other.
        _anotherDealingList = Engine::RefTo(Owner().AddComponent<UIList>());
        _anotherDealingList->uiPrefab =
            uiDealingItemPrefab ? Engine::Ref<Engine::SceneObject>(uiDealingItemPrefab->Owner()) : nullptr;
        _anotherDealingList->uiContainer = uiAnotherDealingItemsContainer;
    }
    return _anotherDealingList;
}

// Reuses a manager already on the object or adds one. The mode is written on each call, so a
// different mode set elsewhere lasts only until the next call.
Engine::Ref<UICharacterItemSelectionManager> UIDealing::CacheItemSelectionManager()
{
    if (!_itemSelectionManager)
        _itemSelectionManager = GenericUtils::GetOrAddComponent<UICharacterItemSelectionManager>(&Owner());
    _itemSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _itemSelectionManager;
}

void UIDealing::UpdateData()
{
    ui_dealing_cpp::ShowAnother(uiAnotherCharacter, Data());
    // The events that start a trade may reach this client before the panel opened: it starts from offering.
    _dealingState = Korvane::DealingState::None;
    _anotherDealingState = Korvane::DealingState::None;
    // The fields were set to None directly because UpdateDealingState(None) would hide the panel.
    // Coming from None, this call is a real change even if the last trade also stopped at Dealing,
    // so the event fires and the buttons are reset.
    UpdateDealingState(Korvane::DealingState::Dealing);
    UpdateAnotherDealingState(Korvane::DealingState::Dealing);
    UpdateDealingSoftCurrency(0);
    UpdateAnotherDealingSoftCurrency(0);
    UpdateTax(0);
    // The old entries are hidden here rather than regenerated; the next item report fills the
    // lists again.
    CacheDealingItemsList()->HideAll();
    CacheAnotherDealingItemsList()->HideAll();
    _dealingEntries.clear();
    _anotherDealingEntries.clear();
    // Deselecting comes before clearing, while the manager still holds the selected entry, so that
    // OnDeselectCharacterItem can close the item dialog.
    CacheItemSelectionManager()->DeselectSelectedUI();
    CacheItemSelectionManager()->Clear();
}

// Closes the panel once the partner reference is null, since there is no one left to trade with.
// The visibility test avoids hiding a panel that is already hidden.
void UIDealing::UpdateUI()
{
    if (!Data() && IsVisible())
        Hide();
}

void UIDealing::OnEnable()
{
    SelectionEntryBase::OnEnable();
    const Engine::Ref<UICharacterItemSelectionManager> selection = CacheItemSelectionManager();
    // OnDisable leaves the selection listeners attached, so each one is removed before it is
    // added. Without that, a second opening would run the handlers twice per selection.
    selection->eventOnSelect.RemoveListener(*this, &UIDealing::OnSelectCharacterItem);
    selection->eventOnSelect.AddListener(*this, &UIDealing::OnSelectCharacterItem);
    selection->eventOnDeselect.RemoveListener(*this, &UIDealing::OnDeselectCharacterItem);
    selection->eventOnDeselect.AddListener(*this, &UIDealing::OnDeselectCharacterItem);
    if (uiItemDialog) {
        // The hide listener can still be attached as well, because OnDeselectCharacterItem adds it
        // back after closing the dialog.
        uiItemDialog->onHide.RemoveListener(*this, &UIDealing::OnItemDialogHide);
        uiItemDialog->onHide.AddListener(*this, &UIDealing::OnItemDialogHide);
    }
    BindDealing(true);
}

void UIDealing::OnDisable()
{
    SelectionEntryBase::OnDisable();
    if (uiItemDialog)
        uiItemDialog->onHide.RemoveListener(*this, &UIDealing::OnItemDialogHide);
    // Closes an open item dialog through the deselect handler before the trade itself is released.
    CacheItemSelectionManager()->DeselectSelectedUI();
    BindDealing(false);
}

// Detaches from the component bound earlier, then attaches to the current playing character's when
// bind is true. Calling it with true twice in a row is harmless to the trade: listeners move over
// and no cancel is sent.
void UIDealing::BindDealing(bool bind)
{
    // Works on the remembered entity, not the current playing character, so the listeners are
    // removed from the component they were added to even if the character has changed since.
    if (_boundEntity && _boundEntity->Dealing) {
        PlayerCharacterDealingComponent& dealing = *_boundEntity->Dealing;
        dealing.onUpdateDealingState.RemoveListeners(*this);
        dealing.onUpdateDealingSoftCurrency.RemoveListeners(*this);
        dealing.onUpdateDealingItems.RemoveListeners(*this);
        dealing.onUpdateAnotherDealingState.RemoveListeners(*this);
        dealing.onUpdateAnotherDealingSoftCurrency.RemoveListeners(*this);
        dealing.onUpdateAnotherDealingItems.RemoveListeners(*this);
        // Only a real release cancels the trade; a rebind must leave it running. The test does not
        // look at the trade state, so the command also goes out when the panel closes after a
        // report of None.
        if (!bind)
            dealing.CallCmdCancelDealing();
    }
    _boundEntity = nullptr;
    if (!bind)
        return;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (!playing || !playing->Dealing)
        return;
    // Remembered only after the component was found, so a character without one leaves the panel
    // unbound and there is nothing to cancel later.
    _boundEntity = playing;
    PlayerCharacterDealingComponent& dealing = *playing->Dealing;
    dealing.onUpdateDealingState.AddListener(*this, &UIDealing::UpdateDealingState);
    dealing.onUpdateDealingSoftCurrency.AddListener(*this, &UIDealing::UpdateDealingSoftCurrency);
    dealing.onUpdateDealingItems.AddListener(*this, &UIDealing::UpdateDealingItems);
    dealing.onUpdateAnotherDealingState.AddListener(*this, &UIDealing::UpdateAnotherDealingState);
    dealing.onUpdateAnotherDealingSoftCurrency.AddListener(*this, &UIDealing::UpdateAnotherDealingSoftCurrency);
    dealing.onUpdateAnotherDealingItems.AddListener(*this, &UIDealing::UpdateAnotherDealingItems);
}

// Fires only while both sides are exactly at LockDealing. Own LockDealing with the partner at
// ConfirmDealing does not count. Since both callers return early on a repeated state, one arrival
// at the locked pair gives one event.
void UIDealing::RaiseIfBothLocked()
{
    if (_dealingState == Korvane::DealingState::LockDealing &&
        _anotherDealingState == Korvane::DealingState::LockDealing)
        onBothStateChangeToLock.Invoke();
}

void UIDealing::UpdateDealingState(Korvane::DealingState state)
{
    if (state == _dealingState)
        return;
    // Stored before the events run, so a listener that reads DealingState() sees the new value.
    // The early return above keeps a repeated report from firing the same event again.
    _dealingState = state;
    switch (state) {
        case Korvane::DealingState::None:
            // None on the own side means the trade is over here, so the panel closes.
            Hide();
            break;
        case Korvane::DealingState::Dealing:
            onStateChangeToDealing.Invoke();
            break;
        case Korvane::DealingState::LockDealing:
            onStateChangeToLock.Invoke();
            break;
        case Korvane::DealingState::ConfirmDealing:
            onStateChangeToConfirm.Invoke();
            break;
    }
    // Must come after the switch. The activator's handler for the own lock hides Confirm, and the
    // both-locked handler shows it; in the opposite order Confirm would vanish as soon as it
    // appeared.
    RaiseIfBothLocked();
}

void UIDealing::UpdateAnotherDealingState(Korvane::DealingState state)
{
    if (state == _anotherDealingState)
        return;
    _anotherDealingState = state;
    switch (state) {
        // The partner going back to None is only recorded. Closing the panel is left to the own
        // side's state.
        case Korvane::DealingState::None:
            break;
        case Korvane::DealingState::Dealing:
            onAnotherStateChangeToDealing.Invoke();
            break;
        case Korvane::DealingState::LockDealing:
            onAnotherStateChangeToLock.Invoke();
            break;
        case Korvane::DealingState::ConfirmDealing:
            onAnotherStateChangeToConfirm.Invoke();
            break;
    }
    RaiseIfBothLocked();
}

// Writes the label and keeps the raw number for the getter. It runs for reports from the component
// and for the reset in UpdateData, not directly for what the player types.
void UIDealing::UpdateDealingSoftCurrency(std::int64_t amount)
{
    FormattedLabel::Set(uiTextDealingSoftCurrency, formatKeyDealingSoftCurrency, FormattedLabel::N0(amount));
    _dealingSoftCurrency = amount;
}

void UIDealing::UpdateAnotherDealingSoftCurrency(std::int64_t amount)
{
    FormattedLabel::Set(uiTextAnotherDealingSoftCurrency, formatKeyAnotherDealingSoftCurrency,
                        FormattedLabel::N0(amount));
    _anotherDealingSoftCurrency = amount;
}

void UIDealing::UpdateTax(std::int32_t tax)
{
    FormattedLabel::Set(uiTextTax, formatKeyTax, FormattedLabel::N0(tax));
    _tax = tax;
}

void UIDealing::UpdateDealingItems(const DealingCharacterItems& items)
{
    SetupItemList(CacheDealingItemsList(), items, _dealingEntries);
    const Engine::Ref<GameInstance>& instance = GameInstance::Singleton();
    // The tax is worked out here from the own offer alone and is not part of any report. It must
    // be refreshed with each change of the own items; without a game instance or rule it falls
    // back to 0.
    UpdateTax(instance && instance->GameplayRule() ? instance->GameplayRule()->GetDealingTax(items) : 0);
}

// No tax update here, because the partner's items do not affect the tax shown.
void UIDealing::UpdateAnotherDealingItems(const DealingCharacterItems& items)
{
    SetupItemList(CacheAnotherDealingItemsList(), items, _anotherDealingEntries);
}

// Rebuilds one side's entries from a full item report. The entries vector receives only filled
// slots, so its positions can differ from the slot positions: items A, empty, B give entries A, B,
// with B at position 1 instead of 2.
void UIDealing::SetupItemList(const Engine::Ref<UIList>& list, const DealingCharacterItems& items,
                              std::vector<Engine::Ref<UICharacterItem>>& entries)
{
    // Done before the entries are reused, so the dialog does not stay open on an item that has
    // moved or gone. As the manager is shared, an update of one side also drops a selection made
    // on the other.
    CacheItemSelectionManager()->DeselectSelectedUI();
    entries.clear();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // The callback captures locals and the entries vector by reference, and RefillSelection reads
    // that vector right after, so this relies on Generate calling it before returning.
    list->Generate(items, [&](int, const CharacterItem& item, const Engine::Ref<Engine::SceneObject>& entryObject) {
        const Engine::Ref<UICharacterItem> entry =
            entryObject ? entryObject->GetComponent<UICharacterItem>() : Engine::Ref<UICharacterItem>();
        if (!entry)
            return;
        // An empty slot still gets an object from the list; it is switched off and left out of
        // entries, which keeps it out of the selection as well.
        if (CharacterRelatesDataExtensions::IsEmptySlot(item)) {
            entryObject->SetActive(false);
            return;
        }
        entry->Setup(UICharacterItemData(item, InventoryType::NonEquipItems), CharacterDataHandle(playing), -1);
        entry->Show();
        entries.push_back(entry);
    });
    RefillSelection();
}

// Refills the manager from both vectors, own side first, although only one side changed. Clearing
// removes everything, so adding back just the updated side would make the other side's items
// unselectable.
void UIDealing::RefillSelection()
{
    const Engine::Ref<UICharacterItemSelectionManager> selection = CacheItemSelectionManager();
    selection->Clear();
    for (const Engine::Ref<UICharacterItem>& entry : _dealingEntries)
        selection->Add(entry);
    for (const Engine::Ref<UICharacterItem>& entry : _anotherDealingEntries)
        selection->Add(entry);
}

void UIDealing::OnSelectCharacterItem(const Engine::Ref<UICharacterItem>& entry)
{
    if (!entry)
        return;
    // An empty slot has nothing to show, so the selection is taken back at once, which also closes
    // a dialog left open for an earlier item.
    if (CharacterRelatesDataExtensions::IsEmptySlot(entry->CharacterItem())) {
        CacheItemSelectionManager()->DeselectSelectedUI();
        return;
    }
    if (!uiItemDialog)
        return;
    // The dialog gets the same manager as the entries, so both work on one selection.
    uiItemDialog->selectionManager = CacheItemSelectionManager();
    uiItemDialog->Setup(entry->Data(), CharacterDataHandle(GameInstance::PlayingCharacterEntity()), -1);
    uiItemDialog->Show();
}

void UIDealing::OnDeselectCharacterItem(const Engine::Ref<UICharacterItem>&)
{
    if (!uiItemDialog)
        return;
    // Hiding the dialog would otherwise call OnItemDialogHide, which deselects again while a
    // deselect is already running. The listener is taken off for this one call and put back for
    // the next time the player closes the dialog.
    uiItemDialog->onHide.RemoveListener(*this, &UIDealing::OnItemDialogHide);
    uiItemDialog->Hide();
    uiItemDialog->onHide.AddListener(*this, &UIDealing::OnItemDialogHide);
}

// Keeps the two in step from the other direction: when the dialog is closed by itself, the entry
// loses its selection too.
void UIDealing::OnItemDialogHide()
{
    CacheItemSelectionManager()->DeselectSelectedUI();
}

// Asks for an amount between 0 and what the character owns, starting from the current offer.
// Nothing is sent until the dialog is confirmed.
void UIDealing::OnClickSetDealingSoftCurrency()
{
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!dialogs || !playing)
        return;
    // The dialog works with 32-bit numbers while the amounts are clamped as 64-bit ones. Clamping
    // first keeps the later casts from wrapping: 3,000,000,000 owned becomes a limit of
    // 2,147,483,647 and not a negative number.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    const std::int64_t owned =
        std::clamp<std::int64_t>(PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*playing), 0, most);
    const Engine::Ref<PlayerCharacterDealingComponent> dealing = ui_dealing_cpp::PlayingDealing();
    const std::int64_t offered = std::clamp<std::int64_t>(dealing ? dealing->DealingSoftCurrency() : 0, 0, most);
    // The dialog can outlive this panel, so the callback holds a reference and tests it before
    // calling back.
    const Engine::Ref<UIDealing> self = Engine::RefTo(*this);
    dialogs->ShowInputDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_OFFER_SOFT_CURRENCY)),
                             LanguageManager::GetText(KeyName(UITextKeys::UI_OFFER_SOFT_CURRENCY_DESCRIPTION)),
                             std::function<void(std::int32_t)>([self](std::int32_t amount) {
                                 if (self)
                                     self->OnDealingSoftCurrencyConfirmed(amount);
                             }),
                             0, static_cast<std::int32_t>(owned), static_cast<std::int32_t>(offered));
}

// Looks the component up again, since the playing character may have changed while the dialog was
// open. The label is not touched here; it follows when the component reports the new amount.
void UIDealing::OnDealingSoftCurrencyConfirmed(std::int32_t amount)
{
    if (const Engine::Ref<PlayerCharacterDealingComponent> dealing = ui_dealing_cpp::PlayingDealing())
        dealing->CallCmdSetDealingSoftCurrency(amount);
}

// Sends the request only. The Lock button turns grey when LockDealing is reported back, not on the
// click.
void UIDealing::OnClickLock()
{
    if (const Engine::Ref<PlayerCharacterDealingComponent> dealing = ui_dealing_cpp::PlayingDealing())
        dealing->CallCmdLockDealing();
}

void UIDealing::OnClickConfirm()
{
    if (const Engine::Ref<PlayerCharacterDealingComponent> dealing = ui_dealing_cpp::PlayingDealing())
        dealing->CallCmdConfirmDealing();
}

void UIDealing::OnClickCancel()
{
    // No command is sent here, because disabling the panel runs BindDealing(false), which sends
    // the cancel. Sending one here as well would cancel twice.
    Hide();
}

void UIDealing::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiDealingItemPrefab = nullptr;
    uiItemDialog = nullptr;
    uiTextDealingSoftCurrency = nullptr;
    uiTextAnotherDealingSoftCurrency = nullptr;
    uiTextTax = nullptr;
    uiDealingItemsContainer = nullptr;
    uiAnotherDealingItemsContainer = nullptr;
    uiAnotherCharacter = nullptr;
    // Drops the listeners of all seven state events, including those the activator added in Awake.
    // A new event in the header has to be added to this list too.
    for (Engine::AuthoredEvent<>* event :
         {&onStateChangeToDealing, &onStateChangeToLock, &onStateChangeToConfirm, &onAnotherStateChangeToDealing,
          &onAnotherStateChangeToLock, &onAnotherStateChangeToConfirm, &onBothStateChangeToLock})
        event->RemoveAllListeners();
    _dealingEntries.clear();
    _anotherDealingEntries.clear();
}

// Connects the activator to the trade panel on its own object. Without one, it returns early and
// leaves the buttons as they were set up.
void ButtonsActivatorForUIDealing::Awake()
{
    _dealing = GetComponent<UIDealing>();
    if (!_dealing)
        return;
    _dealing->onStateChangeToDealing.AddListener(*this, &ButtonsActivatorForUIDealing::OnStateChangeToDealing);
    _dealing->onStateChangeToLock.AddListener(*this, &ButtonsActivatorForUIDealing::OnStateChangeToLock);
    _dealing->onStateChangeToConfirm.AddListener(*this, &ButtonsActivatorForUIDealing::OnStateChangeToConfirm);
    _dealing->onAnotherStateChangeToLock.AddListener(*this, &ButtonsActivatorForUIDealing::OnAnotherStateChangeToLock);
    _dealing->onAnotherStateChangeToConfirm.AddListener(*this,
                                                        &ButtonsActivatorForUIDealing::OnAnotherStateChangeToConfirm);
    _dealing->onBothStateChangeToLock.AddListener(*this, &ButtonsActivatorForUIDealing::OnBothStateChangeToLock);
    // Comes last, so that any state event raised by the update finds the listeners above already
    // in place.
    _dealing->ForceUpdate();
}

void ButtonsActivatorForUIDealing::DeactivateAllButtons()
{
    using ui_dealing_cpp::Show;
    Show(buttonLock, false);
    Show(buttonConfirm, false);
    Show(buttonCancel, false);
    Show(owningLockSign, false);
    Show(anotherLockSign, false);
    Show(owningConfirmSign, false);
    Show(anotherConfirmSign, false);
}

// Back to offering: signs of both sides are cleared, and Lock becomes clickable again through the
// default argument.
void ButtonsActivatorForUIDealing::OnStateChangeToDealing()
{
    DeactivateAllButtons();
    ui_dealing_cpp::Show(buttonLock, true);
    ui_dealing_cpp::Show(buttonCancel, true);
}

// Lock stays visible but not clickable, to show that the step is done. If the partner locked
// first, their sign is cleared here and shown again by OnBothStateChangeToLock, which
// UpdateDealingState raises right after this.
void ButtonsActivatorForUIDealing::OnStateChangeToLock()
{
    DeactivateAllButtons();
    ui_dealing_cpp::Show(buttonLock, true, false);
    ui_dealing_cpp::Show(buttonCancel, true);
    ui_dealing_cpp::Show(owningLockSign, true);
}

// Adds the sign on top of the current layout without resetting it, so the lock signs of both sides
// stay visible.
void ButtonsActivatorForUIDealing::OnStateChangeToConfirm()
{
    ui_dealing_cpp::Show(owningConfirmSign, true);
}

// Touches only the partner's sign, because the own side may still be offering and needs its Lock
// button.
void ButtonsActivatorForUIDealing::OnAnotherStateChangeToLock()
{
    ui_dealing_cpp::Show(anotherLockSign, true);
}

void ButtonsActivatorForUIDealing::OnAnotherStateChangeToConfirm()
{
    ui_dealing_cpp::Show(anotherConfirmSign, true);
}

// The step where Confirm appears. The layout is rebuilt in full, since either side may have locked
// last and the two paths leave different buttons and signs on screen.
void ButtonsActivatorForUIDealing::OnBothStateChangeToLock()
{
    DeactivateAllButtons();
    ui_dealing_cpp::Show(buttonConfirm, true);
    ui_dealing_cpp::Show(buttonCancel, true);
    ui_dealing_cpp::Show(owningLockSign, true);
    ui_dealing_cpp::Show(anotherLockSign, true);
}

}  // namespace Korvane
