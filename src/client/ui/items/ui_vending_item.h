#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "client/ui/framework/ui_selection_manager_show_on_select.h"
#include "engine/base/ref.h"
#include "game/entities/player/vending_records.h"
#include "game/instance/ui_locale_key_setting.h"

#include <optional>
#include <string>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
class UICharacterItem;
class UIList;
class UIStartVending;

/// One entry of a shop or of a shop being set up: the item, its price, a price input (set-up lines only) and the
/// buy and cancel actions. Its character is the vendor and its IndexOfData the entry's place in the list.
class UIVendingItem : public UIDataForCharacter<VendingItem> {
public:
    UILocaleKeySetting formatKeyPrice;
    Engine::Ref<UICharacterItem> uiCharacterItem;
    Engine::Ref<TextWrapper> textPrice;
    Engine::Ref<InputFieldWrapper> inputPrice;
    /// The set-up panel the entry belongs to; none for a shop's entries.
    Engine::Ref<UIStartVending> uiStartVending;

    UIVendingItem();

    /// A text that is not a whole number, or a negative one, is ignored: the previous price stays.
    void OnInputPriceValueChanged(std::string value);
    /// Shows `price` as the entry's own, its input included, raising nothing; nothing when it is the price already.
    void ShowPrice(int32_t price);
    /// Buys this entry of the shop being browsed.
    void OnClickBuy();
    /// Takes the line out of the set-up panel; nothing without one.
    void OnClickCancel();

    static std::optional<int32_t> ParsePrice(std::string_view text);
    /// The vendor as given (an entity stays a weak handle).
    const CharacterDataHandle& CharacterHandle() const { return _character; }

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UIVendingItemSelectionManager : public UISelectionManager<VendingItem, UIVendingItem> {};

/// The list of either vending panel: pooled entries, a toggle-mode manager on the panel's object, and a detail view
/// that follows the selection and is also given the selected entry's vendor, index and set-up panel (so that its
/// buy, cancel and price act on the entry it shows). Held by value by the panel, which owns it.
class UIVendingItemList : public Engine::Object {
public:
    UIList& CacheList(Engine::SceneObject& owner, const Engine::Ref<UIVendingItem>& prefab,
                      const Engine::Ref<Engine::Transform>& container);
    /// Put in toggle mode at every access.
    UIVendingItemSelectionManager& CacheSelectionManager(Engine::SceneObject& owner);
    void Enable(Engine::SceneObject& owner, const Engine::Ref<UIVendingItem>& detail);
    void Disable();
    /// Deselects, clears the manager and hides every entry.
    void Clear(Engine::SceneObject& owner);
    void Drop();

private:
    void OnSelect(Engine::Ref<UIVendingItem> ui);

    Engine::Ref<UIList> _itemList;
    Engine::Ref<UIVendingItemSelectionManager> _itemSelectionManager;
    UISelectionManagerShowOnSelectEventManager<VendingItem, UIVendingItem> _itemListEventSetupManager;
    Engine::Ref<UIVendingItem> _detail;
};

}  // namespace Korvane
