#pragma once

#include "game/data/world/npc_dialog_user.h"
#include "game/entities/game_entity_component.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <string_view>

namespace Korvane {

class BasePlayerCharacterEntity;
class BaseNpcDialog;
class NpcDialog;
class NpcEntity;
class Quest;

/// The player's side of NPC conversations. The server keeps which NPC and dialog the player is in and tells the
/// owner what to show; the owner client raises the events that the screens follow. The component is also the
/// player as the dialog graph sees it (INpcDialogUser), valid on the server and on the owning client.
/// Pitfall: the NPC entity is held only by Ref; a despawned NPC reads as none while its dialog may stay current.
class PlayerCharacterNpcActionComponent : public BaseNetworkedGameEntityComponent<BasePlayerCharacterEntity>,
                                          public INpcDialogUser {
public:
    static constexpr std::string_view LogTag = "PlayerCharacterNpcActionComponent";

    PlayerCharacterNpcActionComponent();
    ~PlayerCharacterNpcActionComponent() override;

    Engine::Ref<Korvane::Quest> CompletingQuest;       ///< Server: waiting for the reward item choice.
    Engine::Ref<BaseNpcDialog> CurrentDialogOnClient;  ///< Owner client: what the server last asked to show.
    Engine::Event<const Engine::Ref<Korvane::Quest>&> onShowQuestRewardItemSelection;
    Engine::Event<const Engine::Ref<BaseNpcDialog>&> onShowNpcDialog;  ///< None hides the dialog.
    Engine::Event<> onShowNpcRefineItem;
    Engine::Event<> onShowNpcDismantleItem;
    Engine::Event<> onShowNpcRepairItem;

    const Engine::Ref<NpcEntity>& CurrentNpcEntity() const { return _currentNpcEntity; }
    void SetCurrentNpcEntity(Engine::Ref<NpcEntity> value) { _currentNpcEntity = std::move(value); }
    const Engine::Ref<BaseNpcDialog>& CurrentNpcDialog() const { return _currentNpcDialog; }
    /// None also clears the NPC.
    void SetCurrentNpcDialog(Engine::Ref<BaseNpcDialog> value);
    const Engine::Ref<NpcEntity>& NpcEntityAfterSelectRewardItem() const { return _npcEntityAfterSelectRewardItem; }
    const Engine::Ref<BaseNpcDialog>& NpcDialogAfterSelectRewardItem() const { return _npcDialogAfterSelectRewardItem; }
    /// None also clears its NPC.
    void SetNpcDialogAfterSelectRewardItem(Engine::Ref<BaseNpcDialog> value);

    // Owner client senders; false when nothing was sent.
    bool CallCmdNpcActivate(Engine::ObjectId objectId);
    bool CallCmdSelectNpcDialogMenu(uint8_t menuIndex);
    bool CallCmdHideNpcDialog();
    bool CallCmdBuyNpcItem(int32_t index, int32_t amount);
    bool CallCmdSelectQuestRewardItem(uint8_t index);

    // Server senders to the owner; false (sending nothing) while the character is dead.
    bool CallOwnerShowNpcDialog(int32_t npcDialogDataId);
    void CallOwnerShowQuestRewardItemSelection(int32_t questDataId) override;
    void CallOwnerShowNpcRefineItem() override;
    void CallOwnerShowNpcDismantleItem() override;
    void CallOwnerShowNpcRepairItem() override;

    /// Server: runs the dialog's server enter actions (dropping it when their check fails), then makes it current.
    void SetServerCurrentDialog(Engine::Ref<NpcEntity> npc, Engine::Ref<BaseNpcDialog> dialog);
    void ClearNpcDialogData() override;
    /// True when the character is alive and its current dialog is a shop, which it outputs.
    bool AccessingNpcShopDialog(Engine::Ref<NpcDialog>& dialog) const;

    // INpcDialogUser.
    IPlayerCharacterData& Character() override;
    const IPlayerCharacterData& Character() const override;
    bool IsPlayerCharacterEntity() const override { return true; }
    void SendGameMessage(UITextKeys message) override;
    int64_t SoftCurrency() const override;
    void ChangeSoftCurrency(int64_t amount) override;
    bool IncreasingItemsWillOverwhelming(std::span<const ItemAmount> items) const override;
    void IncreaseItems(std::span<const ItemAmount> items) override;
    bool HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const override;
    void DecreaseItems(const ItemAmountMap& items) override;
    bool HasEnoughCurrencyAmounts(const CurrencyMap& required, UITextKeys& gameMessage) const override;
    void DecreaseCurrencies(const CurrencyMap& currencies) override;
    bool IsAllQuestTasksDone(const CharacterQuest& record) const override;
    bool IsAllQuestTasksDoneAndIsCompletingTarget(const CharacterQuest& record) const override;
    void AcceptQuest(int32_t questDataId) override;
    void AbandonQuest(int32_t questDataId) override;
    bool CompleteQuest(int32_t questDataId, uint8_t selectedRewardIndex) override;
    Engine::Ref<Engine::Object> CurrentNpc() const override;
    Engine::Ref<BaseNpcDialog> CurrentDialog() const override { return _currentNpcDialog; }
    void SetCurrentNpcAndDialog(Engine::Ref<Engine::Object> npc, Engine::Ref<BaseNpcDialog> dialog) override;
    void SetServerDialogAfterSelectRewardItem(Engine::Ref<Engine::Object> npc,
                                              Engine::Ref<BaseNpcDialog> dialog) override;
    void SetCompletingQuest(Engine::Ref<Quest> quest) override { CompletingQuest = std::move(quest); }
    void WarpCharacter(WarpPortalType portalType, const std::string& mapName, const glm::vec3& position,
                       bool overrideRotation, const glm::vec3& rotation) override;
    bool TryGetStorageId(StorageType storageType, StorageId& storageId) const override;
    void OpenStorage(Engine::Ref<Engine::Object> npc, const StorageId& storageId) override;

protected:
    virtual void CmdNpcActivate(Engine::ObjectId objectId);
    virtual void CmdSelectNpcDialogMenu(uint8_t menuIndex);
    virtual void CmdHideNpcDialog();
    virtual void CmdBuyNpcItem(int32_t index, int32_t amount);
    virtual void CmdSelectQuestRewardItem(uint8_t index);
    void TargetRpcShowNpcDialog(int32_t npcDialogDataId);
    void TargetRpcShowQuestRewardItemSelection(int32_t questDataId);
    void TargetRpcShowNpcRefineItem();
    void TargetRpcShowNpcDismantleItem();
    void TargetRpcShowNpcRepairItem();

private:
    bool IsDead() const;
    /// Talk tasks at the NPC; answers the dialog to show (none: nothing is sent).
    void ProceedTalkTasks(const Engine::Ref<NpcEntity>& npc);
    int32_t CurrentDialogDataId() const;

    Engine::Ref<NpcEntity> _currentNpcEntity;
    Engine::Ref<BaseNpcDialog> _currentNpcDialog;
    Engine::Ref<NpcEntity> _npcEntityAfterSelectRewardItem;
    Engine::Ref<BaseNpcDialog> _npcDialogAfterSelectRewardItem;
};

}  // namespace Korvane
