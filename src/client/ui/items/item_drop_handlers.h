#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

#include <cstdint>

namespace Engine {
class RectTransform;
}

namespace Korvane {

class UICharacterItem;
class UICharacterItemDragHandler;
class UIStorageItems;
enum class StorageType : std::uint8_t;

/// What every item drop target shares: the drop must land inside its own rectangle, and the dragged object's
/// handler must still be able to drop. Targets other than item views mark every drop they receive as taken, so
/// a skill or a hotkey dropped on them is consumed without effect.
class BaseItemDropHandler : public Engine::Component, public Engine::IDropHandler {
public:
    /// The own transform as a rectangle, looked up once; none when it is not one.
    const Engine::Ref<Engine::RectTransform>& DropRect();

protected:
    /// The dragged item handler, or none when the drop is outside, cannot drop, or is not an item. With `mark`, the
    /// drag handler (of whatever kind) is marked as dropped before the kind is tested.
    Engine::Ref<UICharacterItemDragHandler> BeginDrop(Engine::PointerEventData& eventData, bool mark);

private:
    Engine::Ref<Engine::RectTransform> _dropRect;
    bool _cachedDropRect = false;
};

/// Drops an inventory item on the ground.
class DropItemDropHandler : public BaseItemDropHandler {
public:
    void OnDrop(Engine::PointerEventData& eventData) override;
};

/// Brings an item into the bag: unequips, takes out of storage, or buys from a shop.
class NonEquipDropHandler : public BaseItemDropHandler {
public:
    void OnDrop(Engine::PointerEventData& eventData) override;
};

/// Offers an inventory or equipped item in the deal.
class UIDealingItemDropHandler : public BaseItemDropHandler {
public:
    void OnDrop(Engine::PointerEventData& eventData) override;
};

/// Puts an inventory or equipped item into the refine panel.
class UIRefineItemDropHandler : public BaseItemDropHandler {
public:
    void OnDrop(Engine::PointerEventData& eventData) override;
};

/// Sells an inventory or equipped item to the open shop.
class UISellItemDropHandler : public BaseItemDropHandler {
public:
    void OnDrop(Engine::PointerEventData& eventData) override;
};

/// Adds an inventory item to the shop being set up.
class UIStartVendingDropHandler : public BaseItemDropHandler {
public:
    void OnDrop(Engine::PointerEventData& eventData) override;
};

/// Moves an inventory or equipped item into a storage: the player's, the joined guild's (owner 0 without one), the
/// protected one, or (None, Building) the storage that is open. The server picks the storage slot.
class UIStorageDropHandler : public BaseItemDropHandler {
public:
    Korvane::StorageType storageType{};

    void OnDrop(Engine::PointerEventData& eventData) override;
};

/// An equipment slot: an inventory item is equipped into it when it fits, a storage item is taken out into it.
class UIEquipItemSlotDropHandler : public BaseItemDropHandler {
public:
    /// Defaults to the item view on the same object.
    Engine::Ref<UICharacterItem> uiCharacterItem;

    void OnDrop(Engine::PointerEventData& eventData) override;
    virtual void EquipItem(const Engine::Ref<UICharacterItem>& draggedItemUI);

protected:
    void Start() override;
};

/// Any item view as a target (a bag, storage or equipment slot): equips, unequips, swaps or merges, moves into or
/// out of storage, by where the dragged entry lies and what the target shows. Drops from other sources stay
/// unmarked, so the source's own end action still runs.
class UICharacterItemDropHandler : public BaseItemDropHandler {
public:
    /// Defaults to the item view on the same object.
    Engine::Ref<UICharacterItem> uiCharacterItem;
    bool doNotUnEquipItem = false;
    bool doNotSwapOrMergeItem = false;
    bool doNotEquipItem = false;
    bool doNotMoveToStorage = false;
    bool doNotMoveFromStorage = false;
    bool doNotSwapOrMergeStorageItem = false;
    bool doNotSwapOrMergeWithStorageItem = false;
    bool doNotSwapOrMergeWithInventoryItem = false;

    void OnDrop(Engine::PointerEventData& eventData) override;
    virtual void OnDropNonEquipItem(const Engine::Ref<UICharacterItemDragHandler>& dragged);
    virtual void OnDropEquipItem(const Engine::Ref<UICharacterItemDragHandler>& dragged);
    virtual void OnDropStorageItem(const Engine::Ref<UICharacterItemDragHandler>& dragged);
    void EquipItem(const Engine::Ref<UICharacterItem>& draggedItemUI);

protected:
    void Start() override;

private:
    /// The storage panel above the target, else any in the scene.
    Engine::Ref<UIStorageItems> FindStoragePanel() const;
    void MoveToStorage(const Engine::Ref<UICharacterItem>& draggedItemUI, const char* missingPanelError);
};

/// The rule both equipment targets share: the dragged entry goes into `target` when it is an equip slot and the
/// item fits it; otherwise the player is told it cannot be equipped.
namespace ItemDropRules {
void EquipInto(const UICharacterItem& target, const UICharacterItem& draggedItemUI);
}

}  // namespace Korvane
