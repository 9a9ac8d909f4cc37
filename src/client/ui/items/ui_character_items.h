#pragma once

#include "client/ui/character/character_data_handle.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/ui_character_items_utils.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "game/character/character_item.h"
#include "game/rules/inventory_type.h"

#include <tsl/ordered_map.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
enum class ListOperation : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BaseItem;
class ICharacterData;
class UICharacterItem;
class UICharacterItemSelectionManager;
class UIList;
struct ItemAmount;
struct RewardedItem;

/// A list of item slots: it keeps the entries it was given (LoadedList), shows one pooled item view per entry that
/// passes the filters, keeps the selection by the entry's record id across refreshes and shows the selected entry in
/// the detail view. The base of the inventory, container, storage and campfire panels.
/// Pitfall: the lists built from item definitions make fresh ids at every update, so their selection is not kept.
class UICharacterItems : public UIBase {
public:
    std::vector<std::string> filterCategories;
    std::vector<ItemType> filterItemTypes;
    std::vector<SocketEnhancerType> filterSocketEnhancerTypes;
    bool doNotShowEmptySlots = false;
    bool canSelectEmptySlots = false;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UICharacterItem> uiDialog;
    Engine::Ref<UICharacterItem> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    /// Where the listed entries live; subclasses set it before each update.
    Korvane::InventoryType inventoryType = Korvane::InventoryType::NonEquipItems;
    UICharacterItemsUtils::GetFilteredListDelegate overrideGetFilteredListFunction;

    /// (indexOfData, entry, indexOfUi, view), once for every entry view filled.
    Engine::Event<int, const CharacterItem&, int, const Engine::Ref<UICharacterItem>&> onGenerateEntry;

    UICharacterItems();
    ~UICharacterItems() override;

    virtual std::shared_ptr<ICharacterData> Character() const { return _character.Get(); }
    virtual void SetCharacter(CharacterDataHandle character) { _character = std::move(character); }
    const std::vector<CharacterItem>& LoadedList() const { return _loadedList; }

    virtual void UpdateData(CharacterDataHandle character, const std::vector<CharacterItem>& characterItems);
    void UpdateData(CharacterDataHandle character, const tsl::ordered_map<Engine::Ref<BaseItem>, int32_t>& items);
    /// Data ids without a registered item are left out.
    void UpdateData(CharacterDataHandle character, const tsl::ordered_map<int32_t, int32_t>& items);
    void UpdateData(CharacterDataHandle character, const std::vector<ItemAmount>& items);
    void UpdateData(CharacterDataHandle character, const std::vector<RewardedItem>& items);
    virtual void GenerateList();

    UIList& CacheList();
    UICharacterItemSelectionManager& CacheSelectionManager();

protected:
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICharacterItem> ui);
    virtual void OnDeselect(Engine::Ref<UICharacterItem> ui);
    /// Hides the detail view without the panel's own hide reaction.
    void HideDialogQuietly();
    std::vector<CharacterItem>& MutableLoadedList() { return _loadedList; }

private:
    void FillEntry(int indexOfUi, const std::pair<int, CharacterItem>& pair, Engine::SceneObject& entry,
                   const std::string& selectedId, Engine::Ref<UICharacterItem>& reselect);

    CharacterDataHandle _character;
    bool _showingDialog = false;
    std::vector<CharacterItem> _loadedList;
    UISelectionMode _dirtySelectionMode = UISelectionMode::SelectSingle;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICharacterItemSelectionManager> _cacheSelectionManager;
};

/// The playing character's bag: it follows the playing character entity's inventory operations while enabled.
class UINonEquipItems : public UICharacterItems {
public:
    void UpdateOwningCharacterData();
    void UpdateData(const std::shared_ptr<ICharacterData>& character);
    using UICharacterItems::UpdateData;
    /// Asks the server to sort the bag (descending); the sorted list comes back as inventory operations.
    void OnClickSort();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnNonEquipItemsOperation(Engine::ListOperation operation, int32_t index);
};

}  // namespace Korvane
