#pragma once

#include "client/ui/items/ui_base_owning_character_item.h"
#include "client/ui/items/ui_character_items_utils.h"
#include "game/instance/ui_locale_key_setting.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvane {

class IEquipmentItem;
class TextWrapper;
class UICharacterItems;
class UINonEquipItems;
enum class ItemType : std::uint8_t;
enum class SocketEnhancerType : std::uint8_t;

/// The socket panel: one entry per socket of the referenced equipment (its enhancer or an empty slot, carrying the
/// socket index), and the bag's socket enhancers that fit the selected socket. Its buttons put the selected enhancer
/// into the selected socket (the first free one when none is selected) or take the selected socket's enhancer out;
/// while an enhancer is selected it shows the cost of taking one out again. Both lists are rebuilt on Show, on
/// every recache of the playing character entity and when the socket selection changes.
class UIEnhanceSocketItem : public UIBaseOwningCharacterItem {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency;
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough;
    UILocaleKeySetting formatKeySimpleRequireSoftCurrency;

    Engine::Ref<UINonEquipItems> uiSocketEnhancerItems;
    Engine::Ref<UICharacterItems> uiAppliedSocketEnhancerItems;
    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextSimpleRequireSoftCurrency;

    UIEnhanceSocketItem();

    Engine::Ref<IEquipmentItem> EquipmentItem() const;
    /// The socket index of the selected socket entry, -1 without one.
    int32_t SelectedSocketIndex() const;
    std::optional<SocketEnhancerType> SelectedSocketEnhancerType() const;
    /// The data id of the enhancer selected in the enhancer list, 0 without one.
    int32_t SelectedEnhancerId() const;

    void Show() override;
    void Hide() override;
    void OnUpdateCharacterItems() override;
    virtual void UpdateAppliedSocketEnhancerItems();
    virtual void UpdateSocketEnhancerItems();
    /// Every entry with its own index; the filters are ignored.
    static UICharacterItemsUtils::FilteredList GetFilteredAppliedSocketEnhancerItems(
        const std::vector<Korvane::CharacterItem>& list, std::vector<std::string>& filterCategories,
        const std::vector<ItemType>& filterItemTypes, const std::vector<SocketEnhancerType>& filterSocketEnhancerTypes,
        bool doNotShowEmptySlots);
    void OnUiAppliedSocketEnhancerItemsSelected(Engine::Ref<UICharacterItem> ui);
    void OnUiAppliedSocketEnhancerItemsDeselected(Engine::Ref<UICharacterItem> ui);
    void OnClickEnhanceSocket();
    void OnClickRemoveEnhancer();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateRemovalCost();

    bool _activated = false;
    std::string _activeItemId;
};

}  // namespace Korvane
