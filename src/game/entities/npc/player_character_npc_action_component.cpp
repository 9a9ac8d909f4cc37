/*
 * Runs a player's conversation with an NPC across client and server. The CallCmd methods send
 * client requests to the Cmd methods, which hold the authoritative dialog, advance talk tasks,
 * sell shop items and complete quests. Results return through the CallOwner methods to the
 * TargetRpc methods, which look up data by id and raise the events that the UI listens to.
 * Activation has to come first, since menu choices and purchases work on the current dialog. A
 * quest with selectable rewards pauses the conversation: CompletingQuest and the dialog to resume
 * are kept until the player chooses or the dialog data is cleared.
 */
#include "game/entities/npc/player_character_npc_action_component.h"

#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/data/items/base_item.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/quest.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <exception>
#include <limits>

namespace Korvane {

PlayerCharacterNpcActionComponent::PlayerCharacterNpcActionComponent()
{
    using Engine::CallKind;
    // The methods that the wrappers below hand to Call are registered here with their direction:
    // Command for client to server, ToOwner for server to the owning client. A new remote method
    // needs an entry as well as a wrapper.
    RegisterCall(CallKind::Command, &PlayerCharacterNpcActionComponent::CmdNpcActivate);
    RegisterCall(CallKind::Command, &PlayerCharacterNpcActionComponent::CmdSelectNpcDialogMenu);
    RegisterCall(CallKind::Command, &PlayerCharacterNpcActionComponent::CmdHideNpcDialog);
    RegisterCall(CallKind::Command, &PlayerCharacterNpcActionComponent::CmdBuyNpcItem);
    RegisterCall(CallKind::Command, &PlayerCharacterNpcActionComponent::CmdSelectQuestRewardItem);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterNpcActionComponent::TargetRpcShowNpcDialog);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterNpcActionComponent::TargetRpcShowQuestRewardItemSelection);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterNpcActionComponent::TargetRpcShowNpcRefineItem);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterNpcActionComponent::TargetRpcShowNpcDismantleItem);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterNpcActionComponent::TargetRpcShowNpcRepairItem);
}

PlayerCharacterNpcActionComponent::~PlayerCharacterNpcActionComponent() = default;

// Keeps the rule that without a dialog there is no current NPC either. Setting a dialog leaves the
// NPC alone, so the caller has to set that itself.
void PlayerCharacterNpcActionComponent::SetCurrentNpcDialog(Engine::Ref<BaseNpcDialog> value)
{
    _currentNpcDialog = std::move(value);
    if (!_currentNpcDialog)
        _currentNpcEntity = {};
}

// Follows the same rule for the dialog kept back during a reward choice: clearing it also forgets
// its NPC.
void PlayerCharacterNpcActionComponent::SetNpcDialogAfterSelectRewardItem(Engine::Ref<BaseNpcDialog> value)
{
    _npcDialogAfterSelectRewardItem = std::move(value);
    if (!_npcDialogAfterSelectRewardItem)
        _npcEntityAfterSelectRewardItem = {};
}

bool PlayerCharacterNpcActionComponent::IsDead() const
{
    // Entity() is not callable on a const object, hence the cast. A missing entity counts as dead,
    // so callers that test IsDead first also stop when there is no player; with an entity, 0 HP is
    // dead and 1 HP is alive.
    Engine::Ref<BasePlayerCharacterEntity> entity = const_cast<PlayerCharacterNpcActionComponent*>(this)->Entity();
    return !entity || entity->CurrentHp() < 1;
}

int32_t PlayerCharacterNpcActionComponent::CurrentDialogDataId() const
{
    // 0 stands for no dialog, and TargetRpcShowNpcDialog reads it the same way.
    return _currentNpcDialog ? _currentNpcDialog->DataId() : 0;
}

bool PlayerCharacterNpcActionComponent::CallCmdNpcActivate(Engine::ObjectId objectId)
{
    if (IsDead())
        return false;
    return Call(&PlayerCharacterNpcActionComponent::CmdNpcActivate, objectId);
}

bool PlayerCharacterNpcActionComponent::CallCmdSelectNpcDialogMenu(uint8_t menuIndex)
{
    if (IsDead())
        return false;
    return Call(&PlayerCharacterNpcActionComponent::CmdSelectNpcDialogMenu, menuIndex);
}

bool PlayerCharacterNpcActionComponent::CallCmdHideNpcDialog()
{
    // Unlike the other requests, closing has no death check, so a dead player can still ask the
    // server to drop the conversation.
    return Call(&PlayerCharacterNpcActionComponent::CmdHideNpcDialog);
}

bool PlayerCharacterNpcActionComponent::CallCmdBuyNpcItem(int32_t index, int32_t amount)
{
    // Spares a pointless message; CmdBuyNpcItem repeats both tests because the server has to
    // decide on its own state.
    if (amount < 1 || IsDead())
        return false;
    return Call(&PlayerCharacterNpcActionComponent::CmdBuyNpcItem, index, amount);
}

bool PlayerCharacterNpcActionComponent::CallCmdSelectQuestRewardItem(uint8_t index)
{
    if (IsDead())
        return false;
    return Call(&PlayerCharacterNpcActionComponent::CmdSelectQuestRewardItem, index);
}

bool PlayerCharacterNpcActionComponent::CallOwnerShowNpcDialog(int32_t npcDialogDataId)
{
    if (IsDead())
        return false;
    Call(&PlayerCharacterNpcActionComponent::TargetRpcShowNpcDialog, npcDialogDataId);
    // True means that the character was alive and the call was made, not that the client received
    // it.
    return true;
}

void PlayerCharacterNpcActionComponent::CallOwnerShowQuestRewardItemSelection(int32_t questDataId)
{
    if (!IsDead())
        Call(&PlayerCharacterNpcActionComponent::TargetRpcShowQuestRewardItemSelection, questDataId);
}

void PlayerCharacterNpcActionComponent::CallOwnerShowNpcRefineItem()
{
    if (!IsDead())
        Call(&PlayerCharacterNpcActionComponent::TargetRpcShowNpcRefineItem);
}

void PlayerCharacterNpcActionComponent::CallOwnerShowNpcDismantleItem()
{
    if (!IsDead())
        Call(&PlayerCharacterNpcActionComponent::TargetRpcShowNpcDismantleItem);
}

void PlayerCharacterNpcActionComponent::CallOwnerShowNpcRepairItem()
{
    if (!IsDead())
        Call(&PlayerCharacterNpcActionComponent::TargetRpcShowNpcRepairItem);
}

void PlayerCharacterNpcActionComponent::SetServerCurrentDialog(Engine::Ref<NpcEntity> npc,
                                                               Engine::Ref<BaseNpcDialog> dialog)
{
    // The dialog state is decided on the server, so on a client this does nothing.
    if (!IsServer())
        return;
    BaseNpcDialog::SetServerCurrentDialog(*this, npc.As<Engine::Object>(), std::move(dialog));
}

// Drops the whole conversation, including a quest that waits for a reward choice. After this,
// CmdSelectQuestRewardItem returns at its first test.
void PlayerCharacterNpcActionComponent::ClearNpcDialogData()
{
    SetCurrentNpcDialog({});
    SetNpcDialogAfterSelectRewardItem({});
    CompletingQuest = {};
}

bool PlayerCharacterNpcActionComponent::AccessingNpcShopDialog(Engine::Ref<NpcDialog>& dialog) const
{
    // The output is reset first so that a caller's old value cannot survive a failure. On false it
    // may still be set, namely to an NpcDialog of another type, so callers must go by the return
    // value.
    dialog = {};
    if (IsDead() || !_currentNpcDialog)
        return false;
    dialog = _currentNpcDialog.As<NpcDialog>();
    return dialog && dialog->type == NpcDialogType::Shop;
}

void PlayerCharacterNpcActionComponent::CmdNpcActivate(Engine::ObjectId objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    if (!player || !player->CanDoActions())
        return;
    _currentNpcEntity = {};
    Engine::Ref<NpcEntity> npc;
    // The id comes from the client and may name nothing, or an object that is no NPC. In each case
    // npc stays empty and the player gets the invalid data message.
    if (Engine::Ref<Engine::NetworkManager> manager = Manager())
        if (Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId))
            npc = identity->GetComponent<NpcEntity>();
    if (!npc) {
        SendGameMessage(UITextKeys::UI_ERROR_INVALID_DATA);
        return;
    }
    const float distance = glm::distance(player->EntityTransform().Position(), npc->EntityTransform().Position());
    // The extra 1.0 allows for positions that differ a little between client and server. With an
    // activatable distance of 3, a player 3.8 away may talk and one 4.2 away is refused.
    if (distance > npc->GetActivatableDistance() + 1.0f) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    _currentNpcEntity = npc;
    // The start dialog is set before the talk tasks because a matching task replaces it; in the
    // other order the task's dialog would be lost.
    SetServerCurrentDialog(npc, npc->StartDialog());
    try {
        ProceedTalkTasks(npc);
    } catch (const std::exception& error) {
        Engine::Log::Error(LogTag, "Talk tasks at an NPC failed: {}", error.what());
        SendGameMessage(UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
        return;
    }
    // With no current dialog nothing is sent, rather than an id of 0, which would tell the client
    // to close its dialog and with it a reward choice just opened by ProceedTalkTasks.
    if (_currentNpcDialog)
        CallOwnerShowNpcDialog(_currentNpcDialog->DataId());
}

// Marks the talk tasks that this NPC fulfils in the player's unfinished quests, and completes a
// quest when talking was the last thing it needed. If several quests match without completing,
// each replaces the dialog, so the last one's is shown. The player must exist, which
// CmdNpcActivate has checked.
void PlayerCharacterNpcActionComponent::ProceedTalkTasks(const Engine::Ref<NpcEntity>& npc)
{
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    IRecordList<CharacterQuest>& quests = player->Quests();
    for (int32_t i = 0; i < quests.Count(); ++i) {
        CharacterQuest record = quests.Get(i);
        if (record.isComplete)
            continue;
        Engine::Ref<Quest> quest = record.GetQuest();
        if (!quest)
            continue;
        int32_t taskIndex = 0;
        Engine::Ref<BaseNpcDialog> taskDialog;
        bool completeAfterTalked = false;
        if (!quest->HaveToTalkToNpc(*player, npc->EntityId(), record.randomTasksIndex, taskIndex, taskDialog,
                                    completeAfterTalked))
            continue;
        SetServerCurrentDialog(npc, taskDialog);
        // Talking to the NPC again must not list the task twice: with tasks 0 and 2 done, talking
        // for task 2 leaves the list as it is, while task 1 is appended.
        if (std::find(record.completedTasks.begin(), record.completedTasks.end(), taskIndex) ==
            record.completedTasks.end())
            record.completedTasks.push_back(taskIndex);
        // The record is a local copy, so the task counts only once it is written back. This has to
        // precede CompleteQuest, which is given just the quest id and not this copy.
        quests.Set(i, record);
        bool hasCompleteAfterTalkedTask = false;
        if (!completeAfterTalked || !record.IsAllTasksDone(player.Get(), hasCompleteAfterTalkedTask))
            continue;
        // The player must pick a reward before the quest can complete, so completion is put off to
        // CmdSelectQuestRewardItem. The NPC and the task's dialog are stored to resume from there,
        // and the current dialog is emptied so that CmdNpcActivate sends none over the choice.
        if (!quest->selectableRewardItems.empty()) {
            CallOwnerShowQuestRewardItemSelection(quest->DataId());
            CompletingQuest = quest;
            SetServerCurrentDialog({}, {});
            _npcEntityAfterSelectRewardItem = npc;
            _npcDialogAfterSelectRewardItem = taskDialog;
            return;
        }
        // Without selectable rewards the index has nothing to choose, so 0 is passed. If
        // completion fails, the task's dialog is withdrawn. Either way the loop ends here, so one
        // activation completes at most one quest and the index is not used after the quest list
        // may have changed.
        if (!player->CompleteQuest(quest->DataId(), 0))
            SetServerCurrentDialog({}, {});
        return;
    }
}

void PlayerCharacterNpcActionComponent::CmdSelectNpcDialogMenu(uint8_t menuIndex)
{
    if (!_currentNpcDialog)
        return;
    // The step can replace the member, so the call is made through a local reference to the dialog
    // being left.
    Engine::Ref<BaseNpcDialog> dialog = _currentNpcDialog;
    dialog->GoToNextDialog(*this, menuIndex);
    // The step begins by clearing the dialog data, so a completing quest now is one that waits for the reward choice:
    // the owner shows the choice instead of a dialog, and showing the dialog now would close the choice again.
    if (CompletingQuest)
        return;
    // If the step led to no dialog, this sends 0 and the client closes its window.
    CallOwnerShowNpcDialog(CurrentDialogDataId());
}

void PlayerCharacterNpcActionComponent::CmdHideNpcDialog()
{
    ClearNpcDialogData();
    // The id 0 makes the client's listeners receive an empty dialog, which confirms the close.
    CallOwnerShowNpcDialog(0);
}

void PlayerCharacterNpcActionComponent::CmdBuyNpcItem(int32_t index, int32_t amount)
{
    Engine::Ref<NpcDialog> dialog;
    if (amount < 1 || IsDead() || !AccessingNpcShopDialog(dialog))
        return;
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number. With 3 items on sale, 0 to 2 are accepted.
    if (index < 0 || static_cast<std::size_t>(index) >= dialog->sellItems.size())
        return;
    const NpcSellItem entry = dialog->sellItems[static_cast<std::size_t>(index)];
    if (!entry.item)
        return;
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    Engine::Ref<BaseGameplayRule> rule = instance ? instance->GameplayRule() : Engine::Ref<BaseGameplayRule>();
    if (!rule)
        return;
    // Currency and space are both tested before anything changes, so a refused purchase costs
    // nothing and adds nothing.
    if (!rule->CurrenciesEnoughToBuyItem(*player, entry, amount)) {
        SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS);
        return;
    }
    // Amount and units come from the client and the shop: the product is taken in 64 bits, and a total that no
    // item entry can hold is refused as too much for the inventory.
    const int64_t units = entry.amount > 0 ? entry.amount : entry.item->maxStack;
    const int64_t total = static_cast<int64_t>(amount) * units;
    if (total < 1 || total > std::numeric_limits<int32_t>::max() ||
        CharacterDataExtensions::IncreasingItemsWillOverwhelming(*player, entry.item->DataId(),
                                                                 static_cast<int32_t>(total))) {
        SendGameMessage(UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        return;
    }
    rule->DecreaseCurrenciesWhenBuyItem(*player, entry, amount);
    CharacterDataExtensions::IncreaseItems(
        *player, CharacterItem::Create(*entry.item, entry.level, static_cast<int32_t>(total)),
        [&player](const CharacterItem& added) { player->OnRewardItem(RewardGivenType::NpcShop, added); });
    CharacterDataExtensions::FillEmptySlots(*player);
    // Logging is optional; without handlers the purchase stands as it is.
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogBuyNpcItem(*player, entry, amount);
}

void PlayerCharacterNpcActionComponent::CmdSelectQuestRewardItem(uint8_t index)
{
    if (!CompletingQuest)
        return;
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    // If completion fails, CompletingQuest and the stored dialog stay, so the player can choose
    // again.
    if (!player || !player->CompleteQuest(CompletingQuest->DataId(), index))
        return;
    // The stored NPC and dialog have to be used before the last line clears them; clearing first
    // would resume with no dialog. Emptying CompletingQuest makes a repeated choice return at the
    // top.
    SetServerCurrentDialog(_npcEntityAfterSelectRewardItem, _npcDialogAfterSelectRewardItem);
    CallOwnerShowNpcDialog(CurrentDialogDataId());
    CompletingQuest = {};
    SetNpcDialogAfterSelectRewardItem({});
}

void PlayerCharacterNpcActionComponent::TargetRpcShowNpcDialog(int32_t npcDialogDataId)
{
    Engine::Ref<BaseNpcDialog> dialog;
    // An id of 0 and an id missing from the registry both leave the dialog empty, which the
    // listeners take as closing.
    if (npcDialogDataId != 0) {
        auto& registry = GameInstance::NpcDialogs();
        auto found = registry.find(npcDialogDataId);
        if (found != registry.end())
            dialog = found->second;
    }
    CurrentDialogOnClient = dialog;
    Engine::Ref<BaseNpcDialog> shown = dialog;
    // Conditions are tested only for a dialog that has client enter actions. If they fail, the
    // actions are skipped and listeners get an empty dialog, while CurrentDialogOnClient still
    // holds the real one.
    if (dialog && !dialog->enterDialogActionsOnClient.empty()) {
        if (!dialog->IsPassEnterDialogActionConditionsOnClient(*this))
            shown = {};
        else
            dialog->DoEnterDialogActionsOnClient(*this);
    }
    onShowNpcDialog.Invoke(shown);
}

void PlayerCharacterNpcActionComponent::TargetRpcShowQuestRewardItemSelection(int32_t questDataId)
{
    Engine::Ref<Quest> quest;
    auto& registry = GameInstance::Quests();
    auto found = registry.find(questDataId);
    if (found != registry.end())
        quest = found->second;
    // The dialog gives way to the reward choice; the server keeps the completion waiting, so closing the dialog
    // here must not ask the server to drop it.
    CurrentDialogOnClient = {};
    onShowNpcDialog.Invoke(Engine::Ref<BaseNpcDialog>());
    // The quest is empty if its id is not registered, so listeners must handle that. The event
    // comes after the closing one, since a dialog event raised later would close the choice again.
    onShowQuestRewardItemSelection.Invoke(quest);
}

void PlayerCharacterNpcActionComponent::TargetRpcShowNpcRefineItem()
{
    // The dialog is closed before the refine window opens, so the two do not overlap; the
    // dismantle and repair calls below keep the same order. CurrentDialogOnClient is left
    // unchanged by all three.
    onShowNpcDialog.Invoke(Engine::Ref<BaseNpcDialog>());
    onShowNpcRefineItem.Invoke();
}

void PlayerCharacterNpcActionComponent::TargetRpcShowNpcDismantleItem()
{
    onShowNpcDialog.Invoke(Engine::Ref<BaseNpcDialog>());
    onShowNpcDismantleItem.Invoke();
}

void PlayerCharacterNpcActionComponent::TargetRpcShowNpcRepairItem()
{
    onShowNpcDialog.Invoke(Engine::Ref<BaseNpcDialog>());
    onShowNpcRepairItem.Invoke();
}

}  // namespace Korvane

DESCRIBE(Korvane::PlayerCharacterNpcActionComponent, Engine::Component);
