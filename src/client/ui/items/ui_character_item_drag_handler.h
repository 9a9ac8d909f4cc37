#pragma once

#include "client/ui/framework/ui_drag_handler.h"
#include "engine/base/ref.h"

#include <cstdint>

namespace Korvane {

class UICharacterItem;
class UICharacterHotkey;
class UICharacterSkill;
enum class InventoryType : std::uint8_t;

/// The drag source of an item view. Its owner list tells it where the dragged entry lies; a drag that no drop
/// target accepts ends in the source's own action (drop on the ground, unequip, take out of storage or a container,
/// clear a hotkey, buy from a shop). Drop targets read Location, UIItem and UIHotkey.
class UICharacterItemDragHandler : public UIDragHandler {
public:
    enum class SourceLocation : std::uint8_t {
        NonEquipItems = 0,
        EquipItems = 1,
        StorageItems = 2,
        ItemsContainer = 3,
        Hotkey = 4,
        Vending = 5,
        Unknow = 254,
    };

    bool requireDropArea = false;
    bool enableDropItemAction = true;
    bool enableUnequipItemAction = true;
    bool enableMoveFromStorageAction = true;
    bool enablePickupFromContainerAction = true;
    bool enableUnassignHotkeyAction = true;
    bool enableBuyVendingItem = true;

    SourceLocation Location() const { return _location; }
    const Engine::Ref<UICharacterItem>& UIItem() const { return _uiItem; }
    const Engine::Ref<UICharacterHotkey>& UIHotkey() const { return _uiHotkey; }
    /// The item view on the handler's own object, looked up once.
    const Engine::Ref<UICharacterItem>& CacheUI();

    void SetupForNonEquipItems(const Engine::Ref<UICharacterItem>& ui) { Setup(SourceLocation::NonEquipItems, ui); }
    void SetupForEquipItems(const Engine::Ref<UICharacterItem>& ui) { Setup(SourceLocation::EquipItems, ui); }
    void SetupForStorageItems(const Engine::Ref<UICharacterItem>& ui) { Setup(SourceLocation::StorageItems, ui); }
    void SetupForItemsContainer(const Engine::Ref<UICharacterItem>& ui) { Setup(SourceLocation::ItemsContainer, ui); }
    void SetupForVending(const Engine::Ref<UICharacterItem>& ui) { Setup(SourceLocation::Vending, ui); }
    void SetupForUnknow(const Engine::Ref<UICharacterItem>& ui) { Setup(SourceLocation::Unknow, ui); }
    void SetupForHotkey(const Engine::Ref<UICharacterHotkey>& uiCharacterHotkey);
    /// The setup that a list of entries of `inventoryType` gives each entry's handler.
    void SetupFor(InventoryType inventoryType, const Engine::Ref<UICharacterItem>& ui);

    bool CanDrag() const override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Setup(SourceLocation location, const Engine::Ref<UICharacterItem>& ui);

    SourceLocation _location = SourceLocation::NonEquipItems;
    Engine::Ref<UICharacterItem> _uiItem;
    Engine::Ref<UICharacterHotkey> _uiHotkey;
    Engine::Ref<UICharacterItem> _cacheUI;
    bool _cachedUI = false;
};

/// The drag source of a skill view: from the skill list or a hotkey slot. Released where nothing accepts it, a
/// hotkey is cleared.
class UICharacterSkillDragHandler : public UIDragHandler {
public:
    enum class SourceLocation : std::uint8_t { Skills = 0, Hotkey = 1 };

    bool requireDropArea = false;
    bool enableUnassignHotkeyAction = true;

    SourceLocation Location() const { return _location; }
    const Engine::Ref<UICharacterSkill>& UISkill() const { return _uiSkill; }
    const Engine::Ref<UICharacterHotkey>& UIHotkey() const { return _uiHotkey; }

    void SetupForSkills(const Engine::Ref<UICharacterSkill>& uiCharacterSkill);
    void SetupForHotkey(const Engine::Ref<UICharacterHotkey>& uiCharacterHotkey);

    bool CanDrag() const override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    SourceLocation _location = SourceLocation::Skills;
    Engine::Ref<UICharacterSkill> _uiSkill;
    Engine::Ref<UICharacterHotkey> _uiHotkey;
};

}  // namespace Korvane
