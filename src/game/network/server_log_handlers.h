/*
 * Declares the calls through which server operations report what characters did, so a log backend
 * is written by implementing one class. Every operation is pure virtual and returns nothing, so an
 * implementation must define them all and has no return value with which to answer or veto the
 * caller. Attack, skill use and reload each open with a start call, and their trigger, fail,
 * interrupt and end calls report what follows. The interface holds no state: whatever links one
 * call to another, such as a start time, must be kept by the implementation.
 */
#pragma once

#include "engine/base/ref.h"
#include "game/data/game_data_helpers.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

// Forward declarations are enough because the signatures use these types only through references,
// pointers and template arguments. An implementation has to include the real headers before it can
// read a member of any of them.
class ICharacterData;
class IPlayerCharacterData;
class Attribute;
class BaseSkill;
class BaseItem;
class Currency;
class Quest;
struct CharacterAttribute;
struct CharacterBuff;
struct CharacterCurrency;
struct CharacterItem;
struct CharacterSkill;
struct ChatMessage;
struct EntityInfo;
struct ItemAmount;
struct ItemCraft;
struct ItemRefineFailReturning;
struct ItemRefineLevel;
struct ItemRepairPrice;
struct NpcSellItem;
struct StorageId;
// The enums are passed by value, which works without their enumerators because each declaration
// fixes the underlying type. That type must match the real definition; a different one is a
// compile error wherever both are visible.
enum class ActionTriggerFailReasons : std::int32_t;
enum class BuffRemoveReasons : std::int32_t;
enum class CombatAmountType : std::uint8_t;
enum class HitBoxPosition : std::int32_t;
enum class InventoryType : std::uint8_t;
enum class RewardGivenType : std::uint8_t;
enum class UITextKeys : std::uint16_t;

/// The server's event log: one call per loggable event, made by the operation the event names at the moment it
/// happens (failed storage moves included). Arguments are views for the length of the call; keep copies.
class IServerLogHandlers {
public:
    // Virtual so that deleting an implementation through a pointer to this interface runs the
    // implementation's own destructor.
    virtual ~IServerLogHandlers() = default;

    virtual void LogEnterGame(const Engine::Ref<IPlayerCharacterData>& playerCharacter) = 0;
    // Takes ids instead of a character, so it can be called without a character object at hand. An
    // implementation that wants more on exit, such as a name or the session length, has to
    // remember it from LogEnterGame.
    virtual void LogExitGame(const std::string& characterId, const std::string& userId) = 0;
    virtual void LogEnterChat(const ChatMessage& chatMessage) = 0;

    // The attack calls all carry the character and simulateSeed, which gives an implementation a
    // key for matching triggers and the end to this start. The weapon, the hand and the trigger
    // durations are passed only here, so a later record that needs them must look them up by that
    // key.
    virtual void LogAttackStart(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                const std::vector<float>& triggerDurations, std::uint8_t fireSpread, bool isLeftHand,
                                const CharacterItem& weapon) = 0;
    virtual void LogAttackTrigger(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                  std::uint8_t triggerIndex) = 0;
    // Has the same key and index as LogAttackTrigger, plus the reason, so failed triggers can be
    // counted apart from those that went through.
    virtual void LogAttackTriggerFail(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                      std::uint8_t triggerIndex, ActionTriggerFailReasons reason) = 0;
    virtual void LogAttackInterrupt(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) = 0;
    virtual void LogAttackEnd(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) = 0;

    // Follows the same pattern as the attack calls, with the skill and its level added. The skill
    // is a pointer, so its type allows null, unlike the reference in LogAddSkill; test it before
    // reading. The trigger, interrupt and end calls do not repeat the skill.
    virtual void LogUseSkillStart(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                  const std::vector<float>& triggerDurations, std::uint8_t fireSpread, bool isLeftHand,
                                  const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel) = 0;
    virtual void LogUseSkillTrigger(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                    std::uint8_t triggerIndex) = 0;
    virtual void LogUseSkillTriggerFail(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                        std::uint8_t triggerIndex, ActionTriggerFailReasons reason) = 0;
    virtual void LogUseSkillInterrupt(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) = 0;
    virtual void LogUseSkillEnd(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) = 0;

    // Reload calls carry no simulateSeed, so a start can be matched to its triggers and end only
    // by character and by the order of the calls.
    virtual void LogReloadStart(const IPlayerCharacterData& playerCharacter,
                                const std::vector<float>& triggerDurations) = 0;
    virtual void LogReloadTrigger(const IPlayerCharacterData& playerCharacter, std::uint8_t triggerIndex) = 0;
    virtual void LogReloadTriggerFail(const IPlayerCharacterData& playerCharacter, std::uint8_t triggerIndex,
                                      ActionTriggerFailReasons reason) = 0;
    virtual void LogReloadInterrupt(const IPlayerCharacterData& playerCharacter) = 0;
    virtual void LogReloadEnd(const IPlayerCharacterData& playerCharacter) = 0;
    virtual void LogChargeStart(const IPlayerCharacterData& playerCharacter) = 0;
    // The flag is the only difference from the arguments of LogChargeStart: it tells a charge that
    // goes on to an action from one that is simply let go.
    virtual void LogChargeEnd(const IPlayerCharacterData& playerCharacter, bool willDoActionWhenStopCharging) = 0;

    virtual void LogBuffApply(const IPlayerCharacterData& playerCharacter, const CharacterBuff& characterBuff) = 0;
    virtual void LogBuffRemove(const IPlayerCharacterData& playerCharacter, const CharacterBuff& characterBuff,
                               BuffRemoveReasons reason) = 0;
    // Weapon and buff are references, so the caller has to supply an object for each even when the
    // damage came from something else, while skill may be null by its type. Do not take the
    // presence of a weapon or buff as proof that it caused the hit.
    virtual void LogDamageReceived(const IPlayerCharacterData& playerCharacter, HitBoxPosition position,
                                   glm::vec3 fromPosition, const EntityInfo& instigator, const DamageMap& damageAmounts,
                                   CombatAmountType combatAmountType, std::int32_t totalDamage,
                                   const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                                   const CharacterBuff& buff, bool isDamageOverTime) = 0;
    virtual void LogKilled(const IPlayerCharacterData& playerCharacter, const EntityInfo& lastAttacker) = 0;

    virtual void LogCraftItem(const IPlayerCharacterData& playerCharacter, const ItemCraft& itemCraft) = 0;
    virtual void LogDismentleItems(const IPlayerCharacterData& playerCharacter,
                                   const std::vector<ItemAmount>& dismentleItems) = 0;
    // The outcome is split over three separate flags, so read each one instead of deriving it from
    // another. itemRefineFailReturning is a reference and is therefore passed on every call; look
    // at isReturning before treating it as something given back. Copying enhancerItems copies only
    // the pointers, not the items behind them.
    virtual void LogRefine(const IPlayerCharacterData& playerCharacter, const CharacterItem& refinedItem,
                           const std::vector<BaseItem*>& enhancerItems, float increaseSuccessRate,
                           float decreaseRequireSoftCurrencyRate, float chanceToNotDecreaseLevels,
                           float chanceToNotDestroyItem, bool isSuccess, bool isDestroy,
                           const ItemRefineLevel& itemRefineLevel, bool isReturning,
                           const ItemRefineFailReturning& itemRefineFailReturning) = 0;
    virtual void LogRepair(const IPlayerCharacterData& playerCharacter, const CharacterItem& repairedItem,
                           const ItemRepairPrice& itemRepairPrice) = 0;
    virtual void LogEnhanceSocketItem(const IPlayerCharacterData& playerCharacter, const CharacterItem& enhancedItem,
                                      const BaseItem* enhancerItem) = 0;
    virtual void LogRemoveEnhancerFromItem(const IPlayerCharacterData& playerCharacter,
                                           const CharacterItem& enhancedItem, const BaseItem* returnEnhancerItem) = 0;
    // Both values are passed so the change can be worked out without earlier records: from 10 to
    // 7.5 is a loss of 2.5. Destruction has its own flag and need not be inferred from the new
    // durability.
    virtual void LogItemDurabilityChanged(const IPlayerCharacterData& playerCharacter, const CharacterItem& item,
                                          float oldDurability, float newDurability, bool destroyed) = 0;

    // Here playerCharacter is the buyer and the other character the seller; in LogSellVendingItem
    // the roles are reversed. A backend that adds up vending turnover should count one of the two,
    // or a sale reported from both sides is counted twice.
    virtual void LogBuyVendingItem(const IPlayerCharacterData& playerCharacter,
                                   const IPlayerCharacterData& sellerCharacter, const CharacterItem& buyItem,
                                   std::int32_t price) = 0;
    virtual void LogSellVendingItem(const IPlayerCharacterData& playerCharacter,
                                    const IPlayerCharacterData& buyerCharacter, const CharacterItem& buyItem,
                                    std::int32_t price) = 0;
    virtual void LogExchangeDealingItemsAndSoftCurrency(const IPlayerCharacterData& playerCharacter,
                                                        const IPlayerCharacterData& dealingCharacter,
                                                        std::int32_t dealingSoftCurrency,
                                                        const std::vector<CharacterItem>& dealingItems) = 0;

    // The reward calls and those below take ICharacterData instead of IPlayerCharacterData, so an
    // implementation can rely only on what that interface offers. This overload names an item and
    // an amount, the next one passes a concrete item entry; a class that overrides only one of
    // them remains abstract.
    virtual void LogRewardItem(const ICharacterData& character, RewardGivenType givenType, const BaseItem* item,
                               std::int32_t amount) = 0;
    virtual void LogRewardItem(const ICharacterData& character, RewardGivenType givenType,
                               const CharacterItem& item) = 0;
    virtual void LogRewardSoftCurrency(const ICharacterData& character, RewardGivenType givenType,
                                       std::int32_t softCurrency) = 0;
    virtual void LogRewardExp(const ICharacterData& character, RewardGivenType givenType, std::int32_t exp,
                              bool isLevelUp) = 0;
    virtual void LogRewardCurrency(const ICharacterData& character, RewardGivenType givenType, const Currency* currency,
                                   std::int32_t amount) = 0;
    virtual void LogRewardCurrency(const ICharacterData& character, RewardGivenType givenType,
                                   const CharacterCurrency& currency) = 0;

    /// `result` is the attribute's entry after the raise by `howMuch`.
    virtual void LogAddAttribute(const ICharacterData& character, const Attribute& which, std::int32_t howMuch,
                                 const CharacterAttribute& result) = 0;
    // Only the character is passed, not the entries that were reset. A record that should show
    // them needs values the implementation kept from earlier calls.
    virtual void LogResetAttributes(const ICharacterData& character) = 0;
    /// `result` is the skill's entry after the raise by `howMuch` levels.
    virtual void LogAddSkill(const ICharacterData& character, const BaseSkill& which, std::int32_t howMuch,
                             const CharacterSkill& result) = 0;
    virtual void LogResetSkills(const ICharacterData& character) = 0;

    // npcSellItem is the offer, not the bill: its prices are per unit, and the sum paid is not an
    // argument. An offer of 15 with amount 3 is 45 before the gameplay rule applies its buy rate.
    virtual void LogBuyNpcItem(const ICharacterData& character, const NpcSellItem& npcSellItem,
                               std::int32_t amount) = 0;
    virtual void LogSellNpcItem(const ICharacterData& character, const CharacterItem& characterItem,
                                std::int32_t amount) = 0;
    virtual void LogQuestAccept(const ICharacterData& character, const Quest* quest) = 0;
    virtual void LogQuestAbandon(const ICharacterData& character, const Quest* quest) = 0;
    // The index is unsigned, so no negative value can stand for a quest without a choice.
    virtual void LogQuestComplete(const ICharacterData& character, const Quest* quest,
                                  std::uint8_t selectedRewardIndex) = 0;

    // Because failed moves are reported too, check success before reading the record as a
    // transfer, and check the indexes against storageItems before using them. storageSlotLimit is
    // to be read together with storageIsLimitSlot. equipSlotIndexOrWeaponSet is one byte with two
    // meanings, so log inventoryType beside it.
    virtual void LogMoveItemFromStorage(const ICharacterData& character, const StorageId& storageId,
                                        bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                                        const std::vector<CharacterItem>& storageItems, std::int32_t storageItemIndex,
                                        std::int32_t storageItemAmount, InventoryType inventoryType,
                                        std::int32_t inventoryItemIndex, std::uint8_t equipSlotIndexOrWeaponSet,
                                        bool success, UITextKeys gameMessage) = 0;
    // Differs from the opposite direction in two ways: the weight limit is passed as well, and the
    // amount counts items on the inventory side. Neighbouring arguments share types, so swapped
    // integers or flags compile without complaint.
    virtual void LogMoveItemToStorage(const ICharacterData& character, const StorageId& storageId,
                                      bool storageIsLimitWeight, float storageWeightLimit, bool storageIsLimitSlot,
                                      std::int32_t storageSlotLimit, const std::vector<CharacterItem>& storageItems,
                                      std::int32_t storageItemIndex, InventoryType inventoryType,
                                      std::int32_t inventoryItemIndex, std::int32_t inventoryItemAmount,
                                      std::uint8_t equipSlotIndexOrWeaponSet, bool success, UITextKeys gameMessage) = 0;
    // Both indexes refer to the same storageItems list. No argument says whether the entries were
    // swapped or merged, so a record can state only that one of the two was attempted and whether
    // it succeeded.
    virtual void LogSwapOrMergeStorageItem(const ICharacterData& character, const StorageId& storageId,
                                           bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                                           const std::vector<CharacterItem>& storageItems, std::int32_t fromIndex,
                                           std::int32_t toIndex, bool success, UITextKeys gameMessage) = 0;
};

}  // namespace Korvane
