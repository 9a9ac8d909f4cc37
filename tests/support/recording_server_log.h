/*
 * Turns server log calls into text that a test can compare. A ScopedServerLog creates the handlers
 * and hands them to the game instance; calls made through the log interface then reach the
 * overrides, and each formats its chosen fields through Add, which appends one entry. The test
 * reads the entries through the scope, either in place or by taking them out. Null items, skills,
 * quests and currencies are written as 0, and most enums as their numbers. The texts are the
 * contract with the tests, so a changed label, space or field order breaks their expectations.
 */
#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_data.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/small_records.h"
#include "game/character/storage_ids.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/item_refine.h"
#include "game/data/skills/base_skill.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/quest.h"
#include "game/entities/entity_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"

#include "engine/base/object.h"
#include "engine/base/ref.h"

#include <fmt/core.h>

#include <string>
#include <utility>
#include <vector>

namespace Korvane {

/// A server log that writes each call as one line of text, for tests to compare with what they expect. Installed on
/// the game instance for the life of a `ScopedServerLog`.
class RecordingServerLogHandlers : public Engine::Object, public IServerLogHandlers {
public:
    // In call order, growing until the test empties it. No lock guards it, so log calls and reads
    // must not overlap between threads.
    std::vector<std::string> entries;

    void LogEnterGame(const Engine::Ref<IPlayerCharacterData>& playerCharacter) override
    {
        // A null character gives an empty id, so the line is "EnterGame " with its trailing space.
        Add("EnterGame {}", playerCharacter ? playerCharacter->Id() : std::string());
    }
    void LogExitGame(const std::string& characterId, const std::string& userId) override
    {
        Add("ExitGame {} {}", characterId, userId);
    }
    // Records only that a chat message came, not its content, so a test can check the count and
    // the place among other entries.
    void LogEnterChat(const ChatMessage&) override { Add("EnterChat"); }
    void LogAttackStart(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                        const std::vector<float>& triggerDurations, std::uint8_t fireSpread, bool isLeftHand,
                        const CharacterItem& weapon) override
    {
        // The durations appear only as their count: {0.2, 0.5} gives triggers=2. fmt writes
        // std::uint8_t as a number and not as a character, so a spread of 3 reads spread=3, and
        // bools read true or false.
        Add("AttackStart {} seed={} triggers={} spread={} left={} weapon={}", playerCharacter.Id(), simulateSeed,
            triggerDurations.size(), fireSpread, isLeftHand, weapon.dataId);
    }
    void LogAttackTrigger(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                          std::uint8_t triggerIndex) override
    {
        // The seed stands in all the attack lines, so a test can match a trigger to its start when
        // the caller passes the same seed to both.
        Add("AttackTrigger {} seed={} trigger={}", playerCharacter.Id(), simulateSeed, triggerIndex);
    }
    void LogAttackTriggerFail(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                              std::uint8_t triggerIndex, ActionTriggerFailReasons reason) override
    {
        // The reason is written by its enum number, so renumbering the enum changes the expected
        // text.
        Add("AttackTriggerFail {} seed={} trigger={} reason={}", playerCharacter.Id(), simulateSeed, triggerIndex,
            static_cast<int>(reason));
    }
    void LogAttackInterrupt(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override
    {
        Add("AttackInterrupt {} seed={}", playerCharacter.Id(), simulateSeed);
    }
    void LogAttackEnd(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override
    {
        Add("AttackEnd {} seed={}", playerCharacter.Id(), simulateSeed);
    }
    void LogUseSkillStart(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                          const std::vector<float>& triggerDurations, std::uint8_t fireSpread, bool isLeftHand,
                          const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel) override
    {
        // A null skill reads skill=0, but the level is still written as passed. The line otherwise
        // has the fields of AttackStart in the same order.
        Add("UseSkillStart {} seed={} triggers={} spread={} left={} weapon={} skill={} lv{}", playerCharacter.Id(),
            simulateSeed, triggerDurations.size(), fireSpread, isLeftHand, weapon.dataId, skill ? skill->DataId() : 0,
            skillLevel);
    }
    void LogUseSkillTrigger(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                            std::uint8_t triggerIndex) override
    {
        Add("UseSkillTrigger {} seed={} trigger={}", playerCharacter.Id(), simulateSeed, triggerIndex);
    }
    void LogUseSkillTriggerFail(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed,
                                std::uint8_t triggerIndex, ActionTriggerFailReasons reason) override
    {
        Add("UseSkillTriggerFail {} seed={} trigger={} reason={}", playerCharacter.Id(), simulateSeed, triggerIndex,
            static_cast<int>(reason));
    }
    void LogUseSkillInterrupt(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override
    {
        Add("UseSkillInterrupt {} seed={}", playerCharacter.Id(), simulateSeed);
    }
    void LogUseSkillEnd(const IPlayerCharacterData& playerCharacter, std::int32_t simulateSeed) override
    {
        Add("UseSkillEnd {} seed={}", playerCharacter.Id(), simulateSeed);
    }
    void LogReloadStart(const IPlayerCharacterData& playerCharacter,
                        const std::vector<float>& triggerDurations) override
    {
        // Reload calls carry no seed, so their lines can be matched only by character and by
        // order.
        Add("ReloadStart {} triggers={}", playerCharacter.Id(), triggerDurations.size());
    }
    void LogReloadTrigger(const IPlayerCharacterData& playerCharacter, std::uint8_t triggerIndex) override
    {
        Add("ReloadTrigger {} trigger={}", playerCharacter.Id(), triggerIndex);
    }
    void LogReloadTriggerFail(const IPlayerCharacterData& playerCharacter, std::uint8_t triggerIndex,
                              ActionTriggerFailReasons reason) override
    {
        Add("ReloadTriggerFail {} trigger={} reason={}", playerCharacter.Id(), triggerIndex, static_cast<int>(reason));
    }
    void LogReloadInterrupt(const IPlayerCharacterData& playerCharacter) override
    {
        Add("ReloadInterrupt {}", playerCharacter.Id());
    }
    void LogReloadEnd(const IPlayerCharacterData& playerCharacter) override
    {
        Add("ReloadEnd {}", playerCharacter.Id());
    }
    void LogChargeStart(const IPlayerCharacterData& playerCharacter) override
    {
        Add("ChargeStart {}", playerCharacter.Id());
    }
    void LogChargeEnd(const IPlayerCharacterData& playerCharacter, bool willDoActionWhenStopCharging) override
    {
        // `act` tells whether letting go of the charge leads to an action, as the caller states
        // it; nothing here checks that an action follows.
        Add("ChargeEnd {} act={}", playerCharacter.Id(), willDoActionWhenStopCharging);
    }
    void LogBuffApply(const IPlayerCharacterData& playerCharacter, const CharacterBuff& characterBuff) override
    {
        // A buff is named by data id and level alone: id 12 at level 3 reads "buff=12 lv3". Other
        // differences between two buffs don't show.
        Add("BuffApply {} buff={} lv{}", playerCharacter.Id(), characterBuff.dataId, characterBuff.level);
    }
    void LogBuffRemove(const IPlayerCharacterData& playerCharacter, const CharacterBuff& characterBuff,
                       BuffRemoveReasons reason) override
    {
        Add("BuffRemove {} buff={} lv{} reason={}", playerCharacter.Id(), characterBuff.dataId, characterBuff.level,
            static_cast<int>(reason));
    }
    // The unnamed parameters are left out of the line, so two hits that differ only in hit box,
    // vector, amount type or buff give the same text.
    void LogDamageReceived(const IPlayerCharacterData& playerCharacter, HitBoxPosition, glm::vec3,
                           const EntityInfo& instigator, const DamageMap& damageAmounts, CombatAmountType,
                           std::int32_t totalDamage, const CharacterItem& weapon, const BaseSkill* skill,
                           std::int32_t skillLevel, const CharacterBuff&, bool isDamageOverTime) override
    {
        // `elements` is the number of entries in the damage map, not their amounts. The total is
        // the caller's figure and is not summed from the map here.
        Add("DamageReceived {} from={} elements={} total={} weapon={} skill={} lv{} dot={}", playerCharacter.Id(),
            instigator.Id, damageAmounts.size(), totalDamage, weapon.dataId, skill ? skill->DataId() : 0, skillLevel,
            isDamageOverTime);
    }
    void LogKilled(const IPlayerCharacterData& playerCharacter, const EntityInfo& lastAttacker) override
    {
        Add("Killed {} by={}", playerCharacter.Id(), lastAttacker.Id);
    }
    void LogCraftItem(const IPlayerCharacterData& playerCharacter, const ItemCraft& itemCraft) override
    {
        // The number after the x is the recipe's amount: item 501 made two at a time reads
        // "item=501x2".
        Add("CraftItem {} item={}x{}", playerCharacter.Id(), DataIdOf(itemCraft.CraftingItem().Get()),
            itemCraft.Amount());
    }
    void LogDismentleItems(const IPlayerCharacterData& playerCharacter,
                           const std::vector<ItemAmount>& dismentleItems) override
    {
        // Each entry brings its own leading space, which is why the format below has none before
        // the list. Items 11 and 12 for character c1 read "DismentleItems c1 11x2 12x5", and an
        // empty list leaves just the id.
        std::string items;
        for (const ItemAmount& entry : dismentleItems)
            items += fmt::format(" {}x{}", DataIdOf(entry.item.Get()), entry.amount);
        Add("DismentleItems {}{}", playerCharacter.Id(), items);
    }
    // The two unnamed rates and the refine level are not recorded, so a test can't tell from the
    // line which values were passed for them.
    void LogRefine(const IPlayerCharacterData& playerCharacter, const CharacterItem& refinedItem,
                   const std::vector<BaseItem*>& enhancerItems, float increaseSuccessRate,
                   float decreaseRequireSoftCurrencyRate, float, float, bool isSuccess, bool isDestroy,
                   const ItemRefineLevel&, bool isReturning, const ItemRefineFailReturning& returning) override
    {
        // A null enhancer adds a 0 and is not skipped, so the number of entries matches the list.
        // With the brackets in the format, none reads "[ ]" and two read "[ 7 9 ]".
        std::string enhancers;
        for (const BaseItem* item : enhancerItems)
            enhancers += fmt::format(" {}", DataIdOf(item));
        // Floats come out in the shortest form that reads back as the same float, so 0.1f is
        // "0.1". The `soft` amount is written even when `returning` is false.
        Add("Refine {} item={} lv{} enhancers=[{} ] bonus={} discount={} success={} destroy={} returning={} soft={}",
            playerCharacter.Id(), refinedItem.dataId, refinedItem.level, enhancers, increaseSuccessRate,
            decreaseRequireSoftCurrencyRate, isSuccess, isDestroy, isReturning, returning.returnSoftCurrency);
    }
    void LogRepair(const IPlayerCharacterData& playerCharacter, const CharacterItem& repairedItem,
                   const ItemRepairPrice& itemRepairPrice) override
    {
        // Of the price record only the soft currency is written.
        Add("Repair {} item={} durability={} price={}", playerCharacter.Id(), repairedItem.dataId,
            repairedItem.durability, itemRepairPrice.requireSoftCurrency);
    }
    void LogEnhanceSocketItem(const IPlayerCharacterData& playerCharacter, const CharacterItem& enhancedItem,
                              const BaseItem* enhancerItem) override
    {
        // The sockets are those of the item as passed, so whether they already hold the enhancer
        // depends on when the caller logs.
        Add("EnhanceSocketItem {} item={} sockets={} enhancer={}", playerCharacter.Id(), enhancedItem.dataId,
            Sockets(enhancedItem), DataIdOf(enhancerItem));
    }
    void LogRemoveEnhancerFromItem(const IPlayerCharacterData& playerCharacter, const CharacterItem& enhancedItem,
                                   const BaseItem* returnEnhancerItem) override
    {
        // Has the same form as EnhanceSocketItem, so the two lines can be compared field by field;
        // here the enhancer is the one given back.
        Add("RemoveEnhancerFromItem {} item={} sockets={} enhancer={}", playerCharacter.Id(), enhancedItem.dataId,
            Sockets(enhancedItem), DataIdOf(returnEnhancerItem));
    }
    void LogItemDurabilityChanged(const IPlayerCharacterData& playerCharacter, const CharacterItem& item,
                                  float oldDurability, float newDurability, bool destroyed) override
    {
        // A drop from 10.5 to 9.5 reads "10.5->9.5". Both values come from the caller; the item's
        // own durability is not looked at.
        Add("ItemDurabilityChanged {} item={} {}->{} destroyed={}", playerCharacter.Id(), item.dataId, oldDurability,
            newDurability, destroyed);
    }
    void LogBuyVendingItem(const IPlayerCharacterData& playerCharacter, const IPlayerCharacterData& sellerCharacter,
                           const CharacterItem& buyItem, std::int32_t price) override
    {
        // The buyer comes first and the seller after `from`. SellVendingItem turns this round,
        // with the seller first and the buyer after `to`.
        Add("BuyVendingItem {} from={} item={}x{} price={}", playerCharacter.Id(), sellerCharacter.Id(), buyItem.dataId,
            buyItem.amount, price);
    }
    void LogSellVendingItem(const IPlayerCharacterData& playerCharacter, const IPlayerCharacterData& buyerCharacter,
                            const CharacterItem& buyItem, std::int32_t price) override
    {
        Add("SellVendingItem {} to={} item={}x{} price={}", playerCharacter.Id(), buyerCharacter.Id(), buyItem.dataId,
            buyItem.amount, price);
    }
    void LogExchangeDealingItemsAndSoftCurrency(const IPlayerCharacterData& playerCharacter,
                                                const IPlayerCharacterData& dealingCharacter,
                                                std::int32_t dealingSoftCurrency,
                                                const std::vector<CharacterItem>& dealingItems) override
    {
        // Dealt items appear only as a count, so a test that cares which items changed hands must
        // look elsewhere. The entry's tag is shorter than the method's name.
        Add("ExchangeDealing {} with={} soft={} items={}", playerCharacter.Id(), dealingCharacter.Id(),
            dealingSoftCurrency, dealingItems.size());
    }
    void LogRewardItem(const ICharacterData& character, RewardGivenType givenType, const BaseItem* item,
                       std::int32_t amount) override
    {
        // This overload writes `item=` and the one below `entry=`, so the text shows which of the
        // two the code called even when id and amount agree.
        Add("RewardItem {} type={} item={}x{}", character.Id(), static_cast<int>(givenType), DataIdOf(item), amount);
    }
    void LogRewardItem(const ICharacterData& character, RewardGivenType givenType, const CharacterItem& item) override
    {
        Add("RewardItem {} type={} entry={}x{}", character.Id(), static_cast<int>(givenType), item.dataId, item.amount);
    }
    void LogRewardSoftCurrency(const ICharacterData& character, RewardGivenType givenType,
                               std::int32_t softCurrency) override
    {
        // The amount has no label: 50 of soft currency under type 1 ends in "type=1 50".
        Add("RewardSoftCurrency {} type={} {}", character.Id(), static_cast<int>(givenType), softCurrency);
    }
    void LogRewardExp(const ICharacterData& character, RewardGivenType givenType, std::int32_t exp,
                      bool isLevelUp) override
    {
        Add("RewardExp {} type={} {} levelUp={}", character.Id(), static_cast<int>(givenType), exp, isLevelUp);
    }
    void LogRewardCurrency(const ICharacterData& character, RewardGivenType givenType, const Currency* currency,
                           std::int32_t amount) override
    {
        // As with the item rewards, `currency=` marks the overload with a definition, which may be
        // null, and `entry=` the one with a character's record.
        Add("RewardCurrency {} type={} currency={}x{}", character.Id(), static_cast<int>(givenType),
            currency ? currency->DataId() : 0, amount);
    }
    void LogRewardCurrency(const ICharacterData& character, RewardGivenType givenType,
                           const CharacterCurrency& currency) override
    {
        Add("RewardCurrency {} type={} entry={}x{}", character.Id(), static_cast<int>(givenType), currency.dataId,
            currency.amount);
    }
    void LogAddAttribute(const ICharacterData& character, const Attribute& which, std::int32_t howMuch,
                         const CharacterAttribute& result) override
    {
        // The change comes after the plus and the resulting amount after the equals sign: adding 2
        // to reach 5 reads "+2 =5". The result is the caller's record, not a sum made here.
        Add("AddAttribute {} attribute={} +{} ={}", character.Id(), which.DataId(), howMuch, result.amount);
    }
    void LogResetAttributes(const ICharacterData& character) override { Add("ResetAttributes {}", character.Id()); }
    void LogAddSkill(const ICharacterData& character, const BaseSkill& which, std::int32_t howMuch,
                     const CharacterSkill& result) override
    {
        // Like AddAttribute, but the result is a level: "+1 =lv4".
        Add("AddSkill {} skill={} +{} =lv{}", character.Id(), which.DataId(), howMuch, result.level);
    }
    void LogResetSkills(const ICharacterData& character) override { Add("ResetSkills {}", character.Id()); }
    void LogBuyNpcItem(const ICharacterData& character, const NpcSellItem& npcSellItem, std::int32_t amount) override
    {
        // The amount follows a space here, "item=7 x3", where most other lines join it to the id
        // as "7x3"; expected texts must keep the space.
        Add("BuyNpcItem {} item={} x{}", character.Id(), DataIdOf(npcSellItem.item.Get()), amount);
    }
    void LogSellNpcItem(const ICharacterData& character, const CharacterItem& characterItem,
                        std::int32_t amount) override
    {
        // The entry's own amount and the amount sold are written apart, so a sale of 2 from a
        // stack of 5 reads "x5 sold=2" if the caller logs before taking them away.
        Add("SellNpcItem {} entry={}x{} sold={}", character.Id(), characterItem.dataId, characterItem.amount, amount);
    }
    void LogQuestAccept(const ICharacterData& character, const Quest* quest) override
    {
        // A null quest reads quest=0, here and in the two quest lines below.
        Add("QuestAccept {} quest={}", character.Id(), quest ? quest->DataId() : 0);
    }
    void LogQuestAbandon(const ICharacterData& character, const Quest* quest) override
    {
        Add("QuestAbandon {} quest={}", character.Id(), quest ? quest->DataId() : 0);
    }
    void LogQuestComplete(const ICharacterData& character, const Quest* quest,
                          std::uint8_t selectedRewardIndex) override
    {
        // The reward index is a std::uint8_t and prints as a number, written as passed even for a
        // quest that offers no choice.
        Add("QuestComplete {} quest={} reward={}", character.Id(), quest ? quest->DataId() : 0, selectedRewardIndex);
    }
    void LogMoveItemFromStorage(const ICharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                                std::int32_t storageSlotLimit, const std::vector<CharacterItem>& storageItems,
                                std::int32_t storageItemIndex, std::int32_t storageItemAmount,
                                InventoryType inventoryType, std::int32_t inventoryItemIndex,
                                std::uint8_t equipSlotIndexOrWeaponSet, bool success, UITextKeys gameMessage) override
    {
        // `slots` gives whether a limit applies and then the limit, so "true/20" means limited to
        // 20. `from` is the storage index, and `to` is the inventory type's number and the index
        // in it, as in "to=1:4". A failed move is logged in the same form, with ok=false and the
        // message's key name.
        Add("MoveItemFromStorage {} storage={} slots={}/{} held={} from={} x{} to={}:{} set={} ok={} {}",
            character.Id(), storageId.GetId(), storageIsLimitSlot, storageSlotLimit, Held(storageItems),
            storageItemIndex, storageItemAmount, static_cast<int>(inventoryType), inventoryItemIndex,
            equipSlotIndexOrWeaponSet, success, KeyName(gameMessage));
    }
    void LogMoveItemToStorage(const ICharacterData& character, const StorageId& storageId, bool storageIsLimitWeight,
                              float storageWeightLimit, bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                              const std::vector<CharacterItem>& storageItems, std::int32_t storageItemIndex,
                              InventoryType inventoryType, std::int32_t inventoryItemIndex,
                              std::int32_t inventoryItemAmount, std::uint8_t equipSlotIndexOrWeaponSet, bool success,
                              UITextKeys gameMessage) override
    {
        // The direction is reversed from MoveItemFromStorage: `to` is the storage index and `from`
        // the inventory type and index. The weight limit is written like the slot limit, its flag
        // first.
        Add("MoveItemToStorage {} storage={} weight={}/{} slots={}/{} held={} to={} from={}:{} x{} set={} ok={} {}",
            character.Id(), storageId.GetId(), storageIsLimitWeight, storageWeightLimit, storageIsLimitSlot,
            storageSlotLimit, Held(storageItems), storageItemIndex, static_cast<int>(inventoryType), inventoryItemIndex,
            inventoryItemAmount, equipSlotIndexOrWeaponSet, success, KeyName(gameMessage));
    }
    void LogSwapOrMergeStorageItem(const ICharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                                   std::int32_t storageSlotLimit, const std::vector<CharacterItem>& storageItems,
                                   std::int32_t fromIndex, std::int32_t toIndex, bool success,
                                   UITextKeys gameMessage) override
    {
        // Both indexes are places in the storage, so "2->5" means from slot index 2 to 5. The list
        // is written as the caller passes it, before or after the swap.
        Add("SwapOrMergeStorageItem {} storage={} slots={}/{} held={} {}->{} ok={} {}", character.Id(),
            storageId.GetId(), storageIsLimitSlot, storageSlotLimit, Held(storageItems), fromIndex, toIndex, success,
            KeyName(gameMessage));
    }

private:
    // The format string is checked against the argument types at compile time, so a placeholder
    // without an argument fails the build and not a test run.
    template <class... Args>
    void Add(fmt::format_string<Args...> format, Args&&... args)
    {
        entries.push_back(fmt::format(format, std::forward<Args>(args)...));
    }
    // Stands in for a null check at the callers; a null item and an item whose data id is 0 read
    // the same.
    static std::int32_t DataIdOf(const BaseItem* item) { return item ? item->DataId() : 0; }
    static std::string Sockets(const CharacterItem& item)
    {
        std::string text = "[";
        // Zeros are kept, so the position of a socket can be read off: {0, 15} gives "[ 0 15 ]"
        // and no sockets give "[ ]".
        for (const std::int32_t socket : item.sockets)
            text += fmt::format(" {}", socket);
        return text + " ]";
    }
    /// The storage's non-empty entries as data id x amount.
    static std::string Held(const std::vector<CharacterItem>& items)
    {
        std::string text = "[";
        for (const CharacterItem& item : items)
            if (item.dataId != 0 && item.amount > 0)
                text += fmt::format(" {}x{}", item.dataId, item.amount);
        return text + " ]";
    }
};

/// Installs a recording log on the game instance and takes it away again.
class ScopedServerLog {
public:
    ScopedServerLog() : _log(Engine::MakeShared<RecordingServerLogHandlers>())
    {
        // Replaces whatever log was installed. The scope keeps its own reference as well, through
        // which the test reads the entries.
        GameInstance::SetServerLogHandlers(_log);
    }
    // Leaves the game instance with an empty handler, not with the one from before, so scopes must
    // not be nested: the end of the inner one would also stop the outer one's recording.
    ~ScopedServerLog() { GameInstance::SetServerLogHandlers({}); }
    // A copy would share the log, and its destructor would uninstall it while the first scope
    // still lives.
    ScopedServerLog(const ScopedServerLog&) = delete;
    ScopedServerLog& operator=(const ScopedServerLog&) = delete;

    // This is the live list: later log calls append to it and may move its elements, so don't hold
    // references to single entries across them.
    std::vector<std::string>& Entries() { return _log->entries; }
    /// The entries so far, and a fresh start.
    std::vector<std::string> Take() { return std::exchange(_log->entries, {}); }

private:
    Engine::Ref<RecordingServerLogHandlers> _log;
};

}  // namespace Korvane
