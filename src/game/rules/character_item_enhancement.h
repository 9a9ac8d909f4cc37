#pragma once

#include "game/character/record_list.h"
#include "game/rules/inventory_type.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
struct CharacterItem;
struct CurrencyAmount;
struct ItemAmount;
enum class UITextKeys : std::uint16_t;

/// Refine, repair, socket and dismantle a character's items for a price. Each core works on a copy of the entry and
/// stores the result through the write-back of where the entry came from; a list write-back finds the entry by its
/// id, so consuming other entries first never moves the result onto another item. Checks come before changes,
/// except that a refine that was carried out consumes its enhancers and required items whatever the roll gives.
namespace CharacterInventoryExtensions {

using ItemWriteBackAction = std::function<void(const CharacterItem&)>;
using ItemDestroyAction = std::function<void()>;

/// True when the refine was carried out; `gameMessage` says whether it succeeded (UI_REFINE_SUCCESS or
/// UI_REFINE_FAIL). An enhancer id is skipped when its unit would have to come from the target itself or from the
/// units that the refine level requires.
bool RefineItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage);
bool RefineNonEquipItem(IPlayerCharacterData& character, std::int32_t index,
                        const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage);
bool RefineEquipItem(IPlayerCharacterData& character, std::int32_t index,
                     const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage);
bool RefineItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                      const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage);
bool RefineRightHandItem(IPlayerCharacterData& character, const std::vector<std::int32_t>& enhancerDataIds,
                         UITextKeys& gameMessage);
bool RefineLeftHandItem(IPlayerCharacterData& character, const std::vector<std::int32_t>& enhancerDataIds,
                        UITextKeys& gameMessage);
bool RefineItem(IPlayerCharacterData& character, const CharacterItem& refiningItem,
                const std::vector<std::int32_t>& enhancerDataIds, const ItemWriteBackAction& onRefine,
                const ItemDestroyAction& onDestroy, UITextKeys& gameMessage);

bool RepairItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                UITextKeys& gameMessage);
bool RepairNonEquipItem(IPlayerCharacterData& character, std::int32_t index, UITextKeys& gameMessage);
bool RepairEquipItem(IPlayerCharacterData& character, std::int32_t index, UITextKeys& gameMessage);
bool RepairItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                      UITextKeys& gameMessage);
bool RepairRightHandItem(IPlayerCharacterData& character, UITextKeys& gameMessage);
bool RepairLeftHandItem(IPlayerCharacterData& character, UITextKeys& gameMessage);
bool RepairItem(IPlayerCharacterData& character, const CharacterItem& repairingItem,
                const ItemWriteBackAction& onRepaired, UITextKeys& gameMessage);
/// Both hands of the active set, then every equipped item; true when at least one was repaired.
bool RepairEquipItems(IPlayerCharacterData& character, UITextKeys& gameMessage);

/// A negative `socketIndex` takes the first empty socket.
bool EnhanceSocketItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                       std::int32_t enhancerId, std::int32_t socketIndex, UITextKeys& gameMessage);
bool EnhanceSocketNonEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t enhancerId,
                               std::int32_t socketIndex, UITextKeys& gameMessage);
bool EnhanceSocketEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t enhancerId,
                            std::int32_t socketIndex, UITextKeys& gameMessage);
bool EnhanceSocketItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                             std::int32_t enhancerId, std::int32_t socketIndex, UITextKeys& gameMessage);
bool EnhanceSocketRightHandItem(IPlayerCharacterData& character, std::int32_t enhancerId, std::int32_t socketIndex,
                                UITextKeys& gameMessage);
bool EnhanceSocketLeftHandItem(IPlayerCharacterData& character, std::int32_t enhancerId, std::int32_t socketIndex,
                               UITextKeys& gameMessage);
bool EnhanceSocketItem(IPlayerCharacterData& character, const CharacterItem& enhancingItem, std::int32_t enhancerId,
                       std::int32_t socketIndex, const ItemWriteBackAction& onEnhanceSocket, UITextKeys& gameMessage);

/// Returns the enhancer when the game's enhancer removal setting says so.
bool RemoveEnhancerFromItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                            std::int32_t socketIndex, UITextKeys& gameMessage);
bool RemoveEnhancerFromNonEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t socketIndex,
                                    bool returnEnhancer, UITextKeys& gameMessage);
bool RemoveEnhancerFromEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t socketIndex,
                                 bool returnEnhancer, UITextKeys& gameMessage);
bool RemoveEnhancerFromItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                                  std::int32_t socketIndex, bool returnEnhancer, UITextKeys& gameMessage);
bool RemoveEnhancerFromRightHandItem(IPlayerCharacterData& character, std::int32_t socketIndex, bool returnEnhancer,
                                     UITextKeys& gameMessage);
bool RemoveEnhancerFromLeftHandItem(IPlayerCharacterData& character, std::int32_t socketIndex, bool returnEnhancer,
                                    UITextKeys& gameMessage);
bool RemoveEnhancerFromItem(IPlayerCharacterData& character, const CharacterItem& enhancedItem,
                            std::int32_t socketIndex, bool returnEnhancer, const ItemWriteBackAction& onRemoveEnhancer,
                            UITextKeys& gameMessage);

/// What dismantling `amount` units gives (a negative or too large amount counts the whole stack; 0 gives nothing).
void GetDismantleReturnItems(const CharacterItem& dismantlingItem, std::int32_t amount, std::vector<ItemAmount>& items,
                             std::vector<CurrencyAmount>& currencies);
/// Checks one dismantle against `simulatingNonEquipItems` and applies it there. A negative amount is refused.
bool VerifyDismantleItem(const IPlayerCharacterData& character, std::int32_t index, std::int32_t amount,
                         IRecordList<CharacterItem>& simulatingNonEquipItems, UITextKeys& gameMessage,
                         ItemAmount& dismentleItem, std::int64_t& returningSoftCurrency,
                         std::vector<ItemAmount>& returningItems, std::vector<CurrencyAmount>& returningCurrencies);
/// An amount of 0 dismantles nothing and succeeds.
bool DismantleItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t amount, UITextKeys& gameMessage);
/// All or nothing: every listed stack whole, or none.
bool DismantleItems(IPlayerCharacterData& character, const std::vector<std::int32_t>& selectedIndexes,
                    UITextKeys& gameMessage);

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
