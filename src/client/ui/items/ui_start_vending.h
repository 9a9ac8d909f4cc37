#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/items/ui_vending_item.h"
#include "engine/base/ref.h"
#include "game/entities/player/vending_records.h"

#include <cstdint>
#include <string>

namespace Engine {
class Transform;
}

namespace Korvane {

class InputFieldWrapper;

/// Setting up the playing character's own shop: a title and the lines to sell (an inventory record's id, an amount
/// and a price), which come from the item views and from drops. Every opening starts afresh. When the shop is
/// already open, Show opens the shop view instead.
class UIStartVending : public UIBase {
public:
    Engine::Ref<InputFieldWrapper> inputTitle;
    Engine::Ref<UIVendingItem> uiSelectedItem;
    Engine::Ref<UIVendingItem> uiItemPrefab;
    Engine::Ref<Engine::Transform> uiItemContainer;

    const StartVendingItems& Items() const { return _items; }

    void Show() override;
    /// Refused with a game message: too many lines, an id not in the inventory, an empty slot, an item that may
    /// not be dealt, or more than the record holds over all its lines.
    void AddItem(const std::string& id, int32_t amount, int32_t price);
    /// An index outside the lines is ignored.
    void RemoveItem(int32_t index);
    /// An index outside the lines is ignored; the entries are not regenerated, but the line's entry and the detail
    /// show the new price.
    void SetPrice(int32_t index, int32_t price);
    void UpdateItemList();
    /// Confirms, then sends the start command with the title and the lines and hides the panel.
    void OnClickStart();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<UIVendingItemList> _list = Engine::MakeShared<UIVendingItemList>();
    StartVendingItems _items;
};

}  // namespace Korvane
