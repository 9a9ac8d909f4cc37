#pragma once

#include "data_fixtures.h"
#include "engine/base/log.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/world/npc_dialog_user.h"
#include "game/instance/ui_text_keys.h"

#include <mutex>
#include <string>
#include <vector>

namespace Korvane::Testing {

/// The warnings logged while it lives, as "text" lines.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    // Not const, because it locks the mutex.
    std::vector<std::string> Lines();

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    // Declared last on purpose: members are built in this order, so the mutex and the list exist
    // before the listener can be called.
    Engine::Log::ListenerId _id;
};

/// A player character in a conversation: plain records, a purse, a bag of item counts, and a log of what the
/// dialogs asked of it.
class FakeDialogUser : public INpcDialogUser {
public:
    // The dialogs work on this record directly, through the reference that Character() hands out.
    PlayerCharacterData character;
    std::int64_t softCurrency = 0;
    tsl::ordered_map<std::int32_t, std::int32_t> items;       ///< Item data id to amount held.
    tsl::ordered_map<std::int32_t, std::int32_t> currencies;  ///< Currency data id to amount held.
    // The answer to the question whether new items would be too many, whatever the list contains.
    bool inventoryFull = false;
    // Answers both task queries for any quest, without a look at its record.
    bool allTasksDone = false;
    // Decides whether a guild storage can be found. Other storage types ignore it.
    bool hasGuild = false;
    // What CompleteQuest() returns. Set it to false to play a completion that is refused.
    bool completeQuestResult = true;

    Engine::Ref<Engine::Object> npc;
    Engine::Ref<BaseNpcDialog> currentDialog;
    // Holds what was sent through SendGameMessage(). A message returned by the HasEnough methods
    // gets here only if the caller sends it on.
    std::vector<UITextKeys> messages;
    // Entries stay in the order of the calls, so a test can check the sequence as well as the
    // number.
    std::vector<std::string> calls;  ///< "accept 123", "warp town", "storage 1", ...

    IPlayerCharacterData& Character() override { return character; }
    const IPlayerCharacterData& Character() const override { return character; }
    bool IsPlayerCharacterEntity() const override { return true; }
    void SendGameMessage(UITextKeys message) override { messages.push_back(message); }
    std::int64_t SoftCurrency() const override { return softCurrency; }
    // Takes a signed change, so a payment comes in as a negative amount. With 100 held, -30 leaves
    // 70.
    void ChangeSoftCurrency(std::int64_t amount) override { softCurrency += amount; }
    bool IncreasingItemsWillOverwhelming(std::span<const ItemAmount>) const override { return inventoryFull; }
    void IncreaseItems(std::span<const ItemAmount> list) override;
    bool HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const override;
    void DecreaseItems(const ItemAmountMap& list) override;
    bool HasEnoughCurrencyAmounts(const CurrencyMap& required, UITextKeys& gameMessage) const override;
    void DecreaseCurrencies(const CurrencyMap& list) override;
    bool IsAllQuestTasksDone(const CharacterQuest&) const override { return allTasksDone; }
    bool IsAllQuestTasksDoneAndIsCompletingTarget(const CharacterQuest&) const override { return allTasksDone; }
    void AcceptQuest(std::int32_t questDataId) override;
    void AbandonQuest(std::int32_t questDataId) override;
    bool CompleteQuest(std::int32_t questDataId, std::uint8_t selectedRewardIndex) override;
    Engine::Ref<Engine::Object> CurrentNpc() const override { return npc; }
    Engine::Ref<BaseNpcDialog> CurrentDialog() const override { return currentDialog; }
    // Ends the dialog but keeps npc, so the two fields can differ after this call.
    void ClearNpcDialogData() override { currentDialog = {}; }
    // Replaces both fields together. Empty references are accepted and clear them.
    void SetCurrentNpcAndDialog(Engine::Ref<Engine::Object> newNpc, Engine::Ref<BaseNpcDialog> dialog) override
    {
        npc = std::move(newNpc);
        currentDialog = std::move(dialog);
    }
    void SetServerDialogAfterSelectRewardItem(Engine::Ref<Engine::Object>, Engine::Ref<BaseNpcDialog> dialog) override;
    void SetCompletingQuest(Engine::Ref<Quest> quest) override;
    void CallOwnerShowQuestRewardItemSelection(std::int32_t questDataId) override;
    void CallOwnerShowNpcRefineItem() override { calls.push_back("refine"); }
    void CallOwnerShowNpcDismantleItem() override { calls.push_back("dismantle"); }
    void CallOwnerShowNpcRepairItem() override { calls.push_back("repair"); }
    void WarpCharacter(WarpPortalType portalType, const std::string& mapName, const glm::vec3& position,
                       bool overrideRotation, const glm::vec3& rotation) override;
    bool TryGetStorageId(StorageType storageType, StorageId& storageId) const override;
    void OpenStorage(Engine::Ref<Engine::Object>, const StorageId& storageId) override;
};

}  // namespace Korvane::Testing
