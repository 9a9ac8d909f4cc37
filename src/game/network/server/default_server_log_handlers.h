/*
 * Accepts the server's gameplay events and discards them: every method body is empty, so a call
 * changes neither its arguments nor any stored state. The class declares no fields, so its methods
 * share nothing, need no setup and work in any order. Combat, crafting and player trade events
 * identify the actor as IPlayerCharacterData, while rewards, attributes, skill points, NPC trade,
 * quests and storage use ICharacterData. The methods are overrides, so a signature changed in the
 * interface has to change here too or the build fails.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

namespace Korvane {

/// The stock server log: it records nothing. A deployment that keeps a log replaces the whole set; every event
/// reaches the set installed on the network manager's object.
class DefaultServerLogHandlers : public Engine::Component, public IServerLogHandlers {
public:
    // The character arrives as an Engine::Ref, a handle that can be empty. The empty body never
    // dereferences it, but an implementation that reads the character has to test it first.
    void LogEnterGame(const Engine::Ref<IPlayerCharacterData>& playerCharacter) override {}
    // Works from ids alone, without a character object. Both parameters are strings, so swapped
    // arguments still compile: the character id comes first, the user id second.
    void LogExitGame(const std::string& characterId, const std::string& userId) override {}
    void LogEnterChat(const ChatMessage& chatMessage) override {}
    // Besides the character, simulateSeed is the only value that all five attack events carry, so
    // it is what a stored log has for joining a trigger, interrupt or end to its start.
    void LogAttackStart(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                        const std::vector<float>& triggerDurations, std::uint8_t fireSpread, bool isLeftHand,
                        const CharacterItem& weapon) override
    {}
    // The index is eight bits wide: 0 to 255 fit, and a counter of 256 converted to it arrives as
    // 0. Written straight to a C++ stream it prints as a character, so 65 appears as "A" unless it
    // is converted to int.
    void LogAttackTrigger(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                          std::uint8_t triggerIndex) override
    {}
    void LogAttackTriggerFail(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                              std::uint8_t triggerIndex, ActionTriggerFailReasons reason) override
    {}
    void LogAttackInterrupt(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override {}
    void LogAttackEnd(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override {}
    // Takes the LogAttackStart arguments plus the skill and its level. The skill is a pointer and
    // can be null, while the weapon is a reference and has to be supplied.
    void LogUseSkillStart(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                          const std::vector<float>& triggerDurations, std::uint8_t fireSpread, bool isLeftHand,
                          const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel) override
    {}
    void LogUseSkillTrigger(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                            std::uint8_t triggerIndex) override
    {}
    void LogUseSkillTriggerFail(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                std::uint8_t triggerIndex, ActionTriggerFailReasons reason) override
    {}
    void LogUseSkillInterrupt(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override {}
    void LogUseSkillEnd(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override {}
    // Reload events carry no seed, unlike attacks and skills, so their records can be joined only
    // by character and by the order of the calls.
    void LogReloadStart(const IPlayerCharacterData& playerCharacter,
                        const std::vector<float>& triggerDurations) override
    {}
    void LogReloadTrigger(const IPlayerCharacterData& playerCharacter, std::uint8_t triggerIndex) override {}
    void LogReloadTriggerFail(const IPlayerCharacterData& playerCharacter, std::uint8_t triggerIndex,
                              ActionTriggerFailReasons reason) override
    {}
    void LogReloadInterrupt(const IPlayerCharacterData& playerCharacter) override {}
    void LogReloadEnd(const IPlayerCharacterData& playerCharacter) override {}
    void LogChargeStart(const IPlayerCharacterData& playerCharacter) override {}
    // Charging has no interrupt event; the flag is what tells a charge that leads to an action
    // from one that is dropped.
    void LogChargeEnd(const IPlayerCharacterData& playerCharacter, bool willDoActionWhenStopCharging) override {}
    void LogBuffApply(const IPlayerCharacterData& playerCharacter, const CharacterBuff& characterBuff) override {}
    void LogBuffRemove(const IPlayerCharacterData& playerCharacter, const CharacterBuff& characterBuff,
                       BuffRemoveReasons reason) override
    {}
    // The per-element amounts and the total are passed separately, and nothing here checks that
    // they agree. Weapon and buff are references, so a caller needs an object for each even when
    // neither caused the damage; only the skill can be null.
    void LogDamageReceived(const IPlayerCharacterData& playerCharacter, HitBoxPosition position, glm::vec3 fromPosition,
                           const EntityInfo& instigator, const DamageMap& damageAmounts,
                           CombatAmountType combatAmountType, std::int32_t totalDamage, const CharacterItem& weapon,
                           const BaseSkill* skill, std::int32_t skillLevel, const CharacterBuff& buff,
                           bool isDamageOverTime) override
    {}
    void LogKilled(const IPlayerCharacterData& playerCharacter, const EntityInfo& lastAttacker) override {}
    void LogCraftItem(const IPlayerCharacterData& playerCharacter, const ItemCraft& itemCraft) override {}
    void LogDismentleItems(const IPlayerCharacterData& playerCharacter,
                           const std::vector<ItemAmount>& dismentleItems) override
    {}
    // The outcome is spread over three independent flags, so one call can describe a success, a
    // failure that destroys the item, or a failure that returns something. The four rates are
    // adjacent floats, so swapping two of them compiles without complaint. The enhancer list holds
    // raw pointers and gives no ownership of the items.
    void LogRefine(const IPlayerCharacterData& playerCharacter, const CharacterItem& refinedItem,
                   const std::vector<BaseItem*>& enhancerItems, float increaseSuccessRate,
                   float decreaseRequireSoftCurrencyRate, float chanceToNotDecreaseLevels, float chanceToNotDestroyItem,
                   bool isSuccess, bool isDestroy, const ItemRefineLevel& itemRefineLevel, bool isReturning,
                   const ItemRefineFailReturning& itemRefineFailReturning) override
    {}
    void LogRepair(const IPlayerCharacterData& playerCharacter, const CharacterItem& repairedItem,
                   const ItemRepairPrice& itemRepairPrice) override
    {}
    void LogEnhanceSocketItem(const IPlayerCharacterData& playerCharacter, const CharacterItem& enhancedItem,
                              const BaseItem* enhancerItem) override
    {}
    void LogRemoveEnhancerFromItem(const IPlayerCharacterData& playerCharacter, const CharacterItem& enhancedItem,
                                   const BaseItem* returnEnhancerItem) override
    {}
    // Both values are passed, so the change is newDurability minus oldDurability: 40 to 35.5 gives
    // -4.5. Destruction has its own flag and need not be inferred from a durability of zero.
    void LogItemDurabilityChanged(const IPlayerCharacterData& playerCharacter, const CharacterItem& item,
                                  float oldDurability, float newDurability, bool destroyed) override
    {}
    // The character the record belongs to comes first and the other party second.
    // LogSellVendingItem mirrors this with the buyer second, and since both parameters share a
    // type, a swapped pair still compiles.
    void LogBuyVendingItem(const IPlayerCharacterData& playerCharacter, const IPlayerCharacterData& sellerCharacter,
                           const CharacterItem& buyItem, std::int32_t price) override
    {}
    void LogSellVendingItem(const IPlayerCharacterData& playerCharacter, const IPlayerCharacterData& buyerCharacter,
                            const CharacterItem& buyItem, std::int32_t price) override
    {}
    // One call has room for one currency amount and one item list, so it describes what passes in
    // a single direction between the two characters.
    void LogExchangeDealingItemsAndSoftCurrency(const IPlayerCharacterData& playerCharacter,
                                                const IPlayerCharacterData& dealingCharacter,
                                                std::int32_t dealingSoftCurrency,
                                                const std::vector<CharacterItem>& dealingItems) override
    {}
    // The overloads differ in argument count: item pointer with an amount, or a complete
    // CharacterItem. A derived class that overrides just one hides the other from calls made
    // through the derived type, though not from calls through the interface.
    void LogRewardItem(const ICharacterData& character, RewardGivenType givenType, const BaseItem* item,
                       std::int32_t amount) override
    {}
    void LogRewardItem(const ICharacterData& character, RewardGivenType givenType, const CharacterItem& item) override
    {}
    void LogRewardSoftCurrency(const ICharacterData& character, RewardGivenType givenType,
                               std::int32_t softCurrency) override
    {}
    void LogRewardExp(const ICharacterData& character, RewardGivenType givenType, std::int32_t exp,
                      bool isLevelUp) override
    {}
    // Split like LogRewardItem: this form takes a pointer, which can be null, with a separate
    // amount, while the other takes a CharacterCurrency by reference.
    void LogRewardCurrency(const ICharacterData& character, RewardGivenType givenType, const Currency* currency,
                           std::int32_t amount) override
    {}
    void LogRewardCurrency(const ICharacterData& character, RewardGivenType givenType,
                           const CharacterCurrency& currency) override
    {}
    void LogAddAttribute(const ICharacterData& character, const Attribute& which, std::int32_t howMuch,
                         const CharacterAttribute& result) override
    {}
    void LogResetAttributes(const ICharacterData& character) override {}
    void LogAddSkill(const ICharacterData& character, const BaseSkill& which, std::int32_t howMuch,
                     const CharacterSkill& result) override
    {}
    void LogResetSkills(const ICharacterData& character) override {}
    void LogBuyNpcItem(const ICharacterData& character, const NpcSellItem& npcSellItem, std::int32_t amount) override {}
    void LogSellNpcItem(const ICharacterData& character, const CharacterItem& characterItem,
                        std::int32_t amount) override
    {}
    void LogQuestAccept(const ICharacterData& character, const Quest* quest) override {}
    void LogQuestAbandon(const ICharacterData& character, const Quest* quest) override {}
    void LogQuestComplete(const ICharacterData& character, const Quest* quest,
                          std::uint8_t selectedRewardIndex) override
    {}
    // Refused moves can be reported as well as completed ones, since success and the message key
    // travel in the same call. The storage contents are passed by reference, so a log that writes
    // later needs its own copy.
    void LogMoveItemFromStorage(const ICharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                                std::int32_t storageSlotLimit, const std::vector<CharacterItem>& storageItems,
                                std::int32_t storageItemIndex, std::int32_t storageItemAmount,
                                InventoryType inventoryType, std::int32_t inventoryItemIndex,
                                std::uint8_t equipSlotIndexOrWeaponSet, bool success, UITextKeys gameMessage) override
    {}
    // Carries a weight limit that the opposite direction lacks. The amount sits with the source
    // side in both: beside the inventory index here, beside the storage index in
    // LogMoveItemFromStorage.
    void LogMoveItemToStorage(const ICharacterData& character, const StorageId& storageId, bool storageIsLimitWeight,
                              float storageWeightLimit, bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                              const std::vector<CharacterItem>& storageItems, std::int32_t storageItemIndex,
                              InventoryType inventoryType, std::int32_t inventoryItemIndex,
                              std::int32_t inventoryItemAmount, std::uint8_t equipSlotIndexOrWeaponSet, bool success,
                              UITextKeys gameMessage) override
    {}
    // Both indices refer to the same storage, so no inventory type or amount is passed. They are
    // adjacent and share a type, which makes their order, from and then to, easy to reverse
    // unnoticed.
    void LogSwapOrMergeStorageItem(const ICharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                                   std::int32_t storageSlotLimit, const std::vector<CharacterItem>& storageItems,
                                   std::int32_t fromIndex, std::int32_t toIndex, bool success,
                                   UITextKeys gameMessage) override
    {}
};

}  // namespace Korvane
