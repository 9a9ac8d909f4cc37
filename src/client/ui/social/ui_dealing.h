/*
 * Declares the trade request prompt, the trade panel and the component that switches the panel's
 * buttons. The panel takes reports through its Update methods, keeps the latest values for its
 * getters and announces state changes as authored events. The activator depends on those events
 * alone and asks the panel for nothing else but one forced update at start. Both entry classes
 * carry the other player's entity as their data, and commands go through the playing character
 * instead.
 */
#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class TextWrapper;
class UICharacter;
class UICharacterItem;
class UICharacterItemSelectionManager;
class UIList;
struct DealingCharacterItems;
// Declared without its values but with a fixed underlying type, which is enough to store it by
// value here. The type must match the one in the full definition.
enum class DealingState : std::uint8_t;

/// Another player asks this one to trade: accept or decline, answered at once; the server's answer comes later.
class UIDealingRequest : public UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>> {
public:
    // May be left unassigned; the prompt then works without a summary of the other player.
    Engine::Ref<UICharacter> uiAnotherCharacter;

    void OnClickAccept();
    void OnClickDecline();

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// The trade with a partner: both offers, the tax on the own one, lock and confirm. It mirrors what the playing
/// character's dealing component reports; the server holds the trade. Closing it, for whatever reason, cancels the
/// trade on the server.
class UIDealing : public UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>> {
public:
    // Both amounts start with the same format key but are separate fields, so each side's label
    // can be given its own wording.
    UILocaleKeySetting formatKeyDealingSoftCurrency{UIFormatKeys::UI_FORMAT_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyAnotherDealingSoftCurrency{UIFormatKeys::UI_FORMAT_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyTax{UIFormatKeys::UI_FORMAT_TAX};
    // One prefab serves both lists. Its owning object is what gets copied into the list setup, on
    // the first use of each list.
    Engine::Ref<UICharacterItem> uiDealingItemPrefab;
    // Optional. Without it, items can still be selected but no details open.
    Engine::Ref<UICharacterItem> uiItemDialog;
    Engine::Ref<TextWrapper> uiTextDealingSoftCurrency;
    Engine::Ref<TextWrapper> uiTextAnotherDealingSoftCurrency;
    Engine::Ref<TextWrapper> uiTextTax;
    // Read once, when the matching list is created, so it has to be assigned before the first data
    // update.
    Engine::Ref<Engine::Transform> uiDealingItemsContainer;
    Engine::Ref<Engine::Transform> uiAnotherDealingItemsContainer;
    Engine::Ref<UICharacter> uiAnotherCharacter;
    // Fired on a change of state, not on each report. UpdateData also fires the two Dealing events
    // when a trade opens.
    Engine::AuthoredEvent<> onStateChangeToDealing;
    Engine::AuthoredEvent<> onStateChangeToLock;
    Engine::AuthoredEvent<> onStateChangeToConfirm;
    Engine::AuthoredEvent<> onAnotherStateChangeToDealing;
    Engine::AuthoredEvent<> onAnotherStateChangeToLock;
    Engine::AuthoredEvent<> onAnotherStateChangeToConfirm;
    // Fired after the single lock event of whichever side locked last, so its listeners have the
    // final word on the layout.
    Engine::AuthoredEvent<> onBothStateChangeToLock;

    // The getter has the same name as the enum and hides it inside this class, which is why the
    // type is written as Korvane::DealingState throughout.
    Korvane::DealingState DealingState() const noexcept { return _dealingState; }
    Korvane::DealingState AnotherDealingState() const noexcept { return _anotherDealingState; }
    std::int64_t DealingSoftCurrency() const noexcept { return _dealingSoftCurrency; }
    std::int64_t AnotherDealingSoftCurrency() const noexcept { return _anotherDealingSoftCurrency; }
    std::int32_t Tax() const noexcept { return _tax; }

    // BindDealing hands this and the next five methods, except UpdateTax, to the component's
    // events, so their parameters have to fit what those events pass.
    void UpdateDealingState(Korvane::DealingState state);
    void UpdateAnotherDealingState(Korvane::DealingState state);
    void UpdateDealingSoftCurrency(std::int64_t amount);
    void UpdateAnotherDealingSoftCurrency(std::int64_t amount);
    void UpdateDealingItems(const DealingCharacterItems& items);
    void UpdateAnotherDealingItems(const DealingCharacterItems& items);
    // Not fed by an event: UpdateDealingItems calls it with a computed value, and UpdateData calls
    // it with 0.
    void UpdateTax(std::int32_t tax);

    void OnClickSetDealingSoftCurrency();
    // Called by the input dialog's callback with the chosen amount.
    void OnDealingSoftCurrencyConfirmed(std::int32_t amount);
    void OnClickLock();
    void OnClickConfirm();
    void OnClickCancel();

    void OnSelectCharacterItem(const Engine::Ref<UICharacterItem>& entry);
    void OnDeselectCharacterItem(const Engine::Ref<UICharacterItem>& entry);
    void OnItemDialogHide();

    // Creates the list component on the first call, so even a caller that only wants to look
    // changes the object.
    Engine::Ref<UIList> CacheDealingItemsList();
    Engine::Ref<UIList> CacheAnotherDealingItemsList();
    /// Shared by both sides' entries; always SelectSingle.
    Engine::Ref<UICharacterItemSelectionManager> CacheItemSelectionManager();
    // Holds the filled slots only, without gaps. The vector is cleared and refilled by each item
    // report, so positions and entries should not be kept across one.
    const std::vector<Engine::Ref<UICharacterItem>>& DealingEntries() const noexcept { return _dealingEntries; }
    const std::vector<Engine::Ref<UICharacterItem>>& AnotherDealingEntries() const noexcept
    {
        return _anotherDealingEntries;
    }

protected:
    void UpdateData() override;
    void UpdateUI() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetupItemList(const Engine::Ref<UIList>& list, const DealingCharacterItems& items,
                       std::vector<Engine::Ref<UICharacterItem>>& entries);
    void RefillSelection();
    // True attaches to the current playing character, false detaches and cancels the trade.
    void BindDealing(bool bind);
    void RaiseIfBothLocked();

    // UpdateData writes None into both fields before a trade starts, so nothing depends on this
    // first value.
    Korvane::DealingState _dealingState{};
    Korvane::DealingState _anotherDealingState{};
    std::int64_t _dealingSoftCurrency = 0;
    std::int64_t _anotherDealingSoftCurrency = 0;
    std::int32_t _tax = 0;
    Engine::Ref<UIList> _dealingList;
    Engine::Ref<UIList> _anotherDealingList;
    std::vector<Engine::Ref<UICharacterItem>> _dealingEntries;
    std::vector<Engine::Ref<UICharacterItem>> _anotherDealingEntries;
    // The character whose component holds this panel's listeners; null while unbound. Kept so that
    // release and cancel reach that one even after the playing character changes.
    Engine::Ref<BasePlayerCharacterEntity> _boundEntity;
    Engine::Ref<UICharacterItemSelectionManager> _itemSelectionManager;
};

/// Which buttons and signs of the trade panel on the same object show in each state: Lock while offering, Confirm
/// only once both sides have locked.
class ButtonsActivatorForUIDealing : public Engine::Component {
public:
    // Each button and sign may be left unassigned, as the helper that shows them skips null.
    Engine::Ref<Engine::Button> buttonLock;
    Engine::Ref<Engine::Button> buttonConfirm;
    Engine::Ref<Engine::Button> buttonCancel;
    Engine::Ref<Engine::SceneObject> owningLockSign;
    Engine::Ref<Engine::SceneObject> anotherLockSign;
    Engine::Ref<Engine::SceneObject> owningConfirmSign;
    Engine::Ref<Engine::SceneObject> anotherConfirmSign;

    void OnStateChangeToDealing();
    void OnStateChangeToLock();
    void OnStateChangeToConfirm();
    void OnAnotherStateChangeToLock();
    void OnAnotherStateChangeToConfirm();
    void OnBothStateChangeToLock();
    void DeactivateAllButtons();

protected:
    void Awake() override;

private:
    // Found on the same object in Awake; null when there is no trade panel there.
    Engine::Ref<UIDealing> _dealing;
};

}  // namespace Korvane
