#pragma once

#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "client/ui/items/ui_character_item_data.h"
#include "client/ui/items/ui_character_items.h"
#include "engine/base/ref.h"
#include "game/character/character_item.h"
#include "game/models/weapon/weapon_socket_appearances.h"

#include <cstdint>
#include <set>

namespace Engine {
class Button;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class UICharacterItem;

/// The weapon modding screen as the panel sees it: its slot icons follow the weapon's record.
class IModifyItemController {
public:
    virtual ~IModifyItemController() = default;
    /// Shows in each slot what the weapon model now holds there.
    virtual void UpdateIcons() = 0;
};

/// The inventory page of the weapon modding screen: for one weapon of the playing character it lists the bag's
/// items that fit the picked slot (a socket kind, or the magazine), shows what the slot holds or the selected
/// candidate, previews a candidate on the weapon model at once, and sends the requests that attach or detach it.
/// The screen sets FromCharacterItem and WeaponSocket, which the panel never clears; it does not own them.
/// Pitfall: the preview changes before any check, so a refused attach shows the candidate until the next reload.
class UIModifyItemManager : public UICharacterItems {
public:
    using SocketType = WeaponSocketAppearances::VaskSocketEnhancerType;

    Engine::Ref<Engine::Button> buttonEquipAttachment;
    Engine::Ref<Engine::Button> buttonUnEquipAttachment;
    Engine::Ref<UICharacterItem> uiAttachedItem;
    /// The item view of the weapon being modified: its record, where it lies, and its definition.
    Engine::Ref<UICharacterItem> FromCharacterItem;
    /// The attachments of the previewed weapon model.
    Engine::Ref<WeaponSocketAppearances> WeaponSocket;
    /// The screen told whenever the weapon's record changes; set by the screen, optional.
    Engine::Ref<IModifyItemController> UIController;

    SocketType SelectedSocketType() const { return _selectedSocketType; }
    bool SelectedMagazine() const { return _selectedMagazine; }
    const std::set<int32_t>& FilteredItemDataIds() const { return _filteredItemDataIds; }
    const CharacterItem& AttachedCharacterItem() const { return _attachedCharacterItem; }

    void FilterSocketItem(SocketType type);
    void FilterMagazine();
    void UpdateOwningCharacterData();
    UICharacterItemsUtils::FilteredList GetFilteredList(const std::vector<CharacterItem>& list);
    void OnClickEquipAttachment();
    void OnClickUnEquipAttachment();
    void RegisterOwningCharacterEvents();
    void UnregisterOwningCharacterEvents();

    template <class T>
    static void AddItemIdsToSet(std::set<int32_t>& idSet,
                                const std::vector<WeaponSocketAppearances::SocketAttachmentPivot<T>>& options)
    {
        for (const WeaponSocketAppearances::SocketAttachmentPivot<T>& option : options)
            if (option.item)
                idSet.insert(option.DataId());
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnSelectAttachment(Engine::Ref<UICharacterItem> ui);
    virtual void OnDeselectAttachment(Engine::Ref<UICharacterItem> ui);

private:
    void OnSelectableWeaponSetsOperation(Engine::ListOperation operation, int32_t index);
    void OnEquipItemsOperation(Engine::ListOperation operation, int32_t index);
    void OnNonEquipItemsOperation(Engine::ListOperation operation, int32_t index);
    /// True when the record is the weapon; the weapon view then shows the record.
    bool UpdateSourceCharacterItemIfSameId(const CharacterItem& characterItem);
    void UpdateControllerIcons();
    /// The first socket of the weapon accepting the picked kind, or -1; logs why when it fails.
    int32_t SocketIndexOrLog() const;

    std::set<int32_t> _filteredItemDataIds;
    CharacterItem _attachedCharacterItem;
    SocketType _selectedSocketType = SocketType::Muzzle;
    bool _selectedMagazine = false;
    Engine::Ref<BasePlayerCharacterEntity> _registeredEntity;
};

/// The item-view selection of the weapon appearance screen; nothing of its own.
class UIModifySocketSelectionManager : public UISelectionManager<UICharacterItemData, UICharacterItem> {};

}  // namespace Korvane
