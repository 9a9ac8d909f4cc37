#pragma once

#include "client/ui/character/character_data_handle.h"
#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "game/rules/inventory_type.h"

#include <tsl/ordered_map.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class ArmorType;
class BasePlayerCharacterEntity;
class ICharacterData;
class UICharacterItem;
class UICharacterItemSelectionManager;
struct UICharacterItemData;

/// The two hand slots of one weapon set.
struct UIEquipWeaponsPair {
    uint8_t equipWeaponSetIndex = 0;
    Engine::Ref<UICharacterItem> rightHandSlot;
    Engine::Ref<UICharacterItem> leftHandSlot;
};

/// The slot of one armour position and slot index.
struct UIEquipItemPair {
    Engine::Ref<ArmorType> armorType;
    uint8_t equipSlotIndex = 0;
    Engine::Ref<UICharacterItem> ui;
};

/// A character's worn items (by default the playing character's) in fixed authored slots: one per armour position
/// and slot index, a right and a left hand per weapon set. The selected slot is found again by record id after a
/// refresh and shown in the detail view; empty slots are never selected.
class UIEquipItems : public UIBase {
public:
    static constexpr const char* RIGHT_HAND = "<RIGHT_HAND>";
    static constexpr const char* LEFT_HAND = "<LEFT_HAND>";

    Engine::Ref<UICharacterItem> uiDialog;
    std::vector<UIEquipWeaponsPair> equipWeaponSlots;
    std::vector<UIEquipItemPair> otherEquipSlots;

    UIEquipItems();
    ~UIEquipItems() override;

    /// "position:index".
    static std::string GetEquipPosition(const std::string& equipPosition, uint8_t equipSlotIndex);
    /// The number after the last colon (0 when there is none or it is no byte).
    static uint8_t GetEquipSlotIndexFromEquipPosition(const std::string& key);
    static UICharacterItemData CreateEmptyUIData(InventoryType inventoryType);

    bool NotForOwningCharacter() const { return _notForOwningCharacter; }
    /// True: the panel shows only what UpdateData is given and does not follow the playing character.
    void SetNotForOwningCharacter(bool value);
    std::shared_ptr<ICharacterData> Character() const { return _character.Get(); }

    virtual void UpdateData(CharacterDataHandle character);
    void UpdateOwningCharacterData();
    void RegisterOwningCharacterEvents();
    void UnregisterOwningCharacterEvents();
    /// Registers the hand slots of a weapon set (a key already taken is not registered again).
    void CacheEquipWeaponSlots(const Engine::Ref<UICharacterItem>& rightHandSlot,
                               const Engine::Ref<UICharacterItem>& leftHandSlot, uint8_t equipWeaponSet);
    /// Slot key to slot view, built on first use.
    const tsl::ordered_map<std::string, Engine::Ref<UICharacterItem>>& CacheEquipItemSlots();
    UICharacterItemSelectionManager& CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICharacterItem> ui);
    virtual void OnDeselect(Engine::Ref<UICharacterItem> ui);

private:
    void RegisterSlot(const std::string& key, const Engine::Ref<UICharacterItem>& slot, InventoryType inventoryType,
                      const std::string& equipPosition, uint8_t equipSlotIndex);

    bool _notForOwningCharacter = false;
    CharacterDataHandle _character;
    bool _showingDialog = false;
    tsl::ordered_map<std::string, Engine::Ref<UICharacterItem>> _slots;
    bool _slotsCached = false;
    Engine::Ref<UICharacterItemSelectionManager> _cacheSelectionManager;
    /// The entity whose stat-cache rebuild refreshes the panel.
    Engine::Ref<BasePlayerCharacterEntity> _registeredEntity;
};

}  // namespace Korvane
