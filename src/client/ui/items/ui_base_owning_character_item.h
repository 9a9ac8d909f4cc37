#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/items/ui_owning_character_item_data.h"
#include "engine/base/ref.h"
#include "game/character/character_item.h"

#include <span>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class UICharacterItem;
class UICurrencyAmounts;
class UIItemAmounts;
struct CurrencyAmount;
struct ItemAmount;

/// The base of the workshop panels (refine, repair, dismantle, sockets): it holds where the playing character's
/// item lies, resolves the record afresh on every use, shows it in the item view, toggles the has-item and no-item
/// objects every frame and runs the panel's refresh on every recache of the playing character entity while enabled.
/// Setting the data refreshes only the item view; openers set the data and then show the panel, whose Show
/// refreshes the rest. The panel owns none of the objects it names.
class UIBaseOwningCharacterItem : public UISelectionEntry<UIOwningCharacterItemData> {
public:
    Engine::Ref<UICharacterItem> uiCharacterItem;
    std::vector<Engine::Ref<Engine::SceneObject>> hasItemObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> noItemObjects;

    Korvane::InventoryType InventoryType() const { return Data().inventoryType; }
    int32_t IndexOfData() const { return Data().indexOfData; }
    /// The referenced record of the playing character, or the empty record.
    Korvane::CharacterItem CharacterItem() const;
    int32_t Level() const { return CharacterItem().level; }
    int32_t Amount() const { return CharacterItem().amount; }
    /// Sets the data to the reference that names nothing.
    void ClearData() { SetData(UIOwningCharacterItemData(Korvane::InventoryType::NonEquipItems, -1)); }

    /// The panel's full refresh.
    virtual void OnUpdateCharacterItems() = 0;

    /// Each list shows the combined requirement when `known` and its entries are not empty, else hides.
    static void ShowRequirements(const Engine::Ref<UIItemAmounts>& itemList,
                                 const Engine::Ref<UICurrencyAmounts>& currencyList, bool known,
                                 std::span<const ItemAmount> items, std::span<const CurrencyAmount> currencies);

protected:
    UIBaseOwningCharacterItem() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void UpdateData() override;
    /// The view that shows the record: uiCharacterItem here.
    virtual Engine::Ref<UICharacterItem> ItemView() const { return uiCharacterItem; }
    /// Hides the item view for an empty record, else sets it up with the record and shows it.
    void UpdateItemView();
    /// True when the record is empty.
    static bool IsEmpty(const Korvane::CharacterItem& item);

private:
    Engine::Ref<BasePlayerCharacterEntity> _subscribedEntity;
};

}  // namespace Korvane
