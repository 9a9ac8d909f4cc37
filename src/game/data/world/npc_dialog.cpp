/*
 * Runs the server side of the standard dialog node, from registering what it refers to, through
 * deciding which choices to offer, to acting on the user's pick. A pick enters through
 * GoToNextDialog, which clears the user's conversation state and branches on the dialog kind; the
 * branch then sets a follow-up through ShowDialog, starts a service on the user, or leaves the
 * conversation cleared. The node holds authored data only, so all progress is written to the
 * INpcDialogUser. GetMenuIndices and the GoToNext methods must agree on what each index means,
 * because the index offered is the one that comes back.
 */
#include "game/data/world/npc_dialog.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog_user.h"
#include "game/data/world/quest.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

#include <charconv>
#include <sstream>

namespace Korvane {

namespace NpcDialogDetail {

// The scan stops at the first match, so if two records shared a data id only the earlier one would
// count.
int IndexOfQuest(const IPlayerCharacterData& character, std::int32_t questDataId)
{
    const IRecordList<CharacterQuest>& quests = character.Quests();
    for (int i = 0; i < quests.Count(); ++i) {
        if (quests.Get(i).dataId == questDataId)
            return i;
    }
    return -1;
}

/// The index in a port name "menus 2", when the name holds "menus " and its second space-separated part is an
/// integer.
std::optional<int> MenuIndexOfPort(const std::string& portName)
{
    // This finds the text anywhere in the name, while the index is read from the second word. "x
    // menus 2" therefore passes here but fails below, because its second word is "menus".
    if (portName.find("menus ") == std::string::npos)
        return std::nullopt;
    std::istringstream parts(portName);
    std::string first, second;
    if (!(parts >> first >> second))
        return std::nullopt;
    int index = 0;
    const auto [end, error] = std::from_chars(second.data(), second.data() + second.size(), index);
    // The whole word has to be a number: "2" gives 2, while "2x" stops at the x and gives nothing.
    // "-1" does parse, so the caller must check the range.
    if (error != std::errc() || end != second.data() + second.size())
        return std::nullopt;
    return index;
}

// Wraps the reference in a one-element array to suit the registry call. An empty reference is
// passed on unchanged.
void AddDialog(const Engine::Ref<BaseNpcDialog>& dialog)
{
    const Engine::Ref<BaseNpcDialog> list[] = {dialog};
    GameInstance::AddNpcDialogs(list);
}

}  // namespace NpcDialogDetail

std::string NpcDialogMenu::Title() const
{
    return Language::GetText(titles, title);
}

// An entry without a follow-up dialog skips the first test and depends on its show conditions
// alone.
bool NpcDialogMenu::IsPassConditions(INpcDialogUser& user) const
{
    if (dialog && !dialog->IsPassMenuCondition(user))
        return false;
    // There is no early exit, so each show condition is evaluated even after one has failed. A
    // callback condition is thus still invoked, and a condition that throws for a missing
    // reference does so whatever the earlier results were.
    bool pass = true;
    for (const NpcDialogCondition& condition : showConditions) {
        if (!condition.IsPass(user))
            pass = false;
    }
    return pass;
}

// A soft-currency value of 0 or less counts as no fee, whereas a non-empty list counts as one
// without its amounts being looked at.
bool NpcDialogConfirmRequirement::HasConfirmConditions() const
{
    return softCurrency >= 1 || !currencyAmounts.empty() || !itemAmounts.empty();
}

NpcDialog::NpcDialog() = default;
NpcDialog::~NpcDialog() = default;

void NpcDialog::PrepareRelatesData()
{
    BaseNpcDialog::PrepareRelatesData();
    for (const NpcDialogMenu& menu : menus)
        NpcDialogDetail::AddDialog(menu.dialog);
    // All fifteen follow-up fields are registered whatever the dialog's kind. The list holds
    // pointers to the members, so no references are copied to build it. A new follow-up field
    // needs an entry here and in the table of SetDialogByPort.
    for (const Engine::Ref<BaseNpcDialog>* dialog :
         {&questAcceptedDialog, &questDeclinedDialog, &questAbandonedDialog, &questCompletedDialog, &craftDoneDialog,
          &craftItemWillOverwhelmingDialog, &craftNotMeetRequirementsDialog, &craftCancelDialog,
          &saveRespawnConfirmDialog, &saveRespawnCancelDialog, &warpCancelDialog, &refineItemCancelDialog,
          &dismantleItemCancelDialog, &storageCancelDialog, &repairItemCancelDialog})
        NpcDialogDetail::AddDialog(*dialog);
    for (const NpcSellItem& sellItem : sellItems) {
        const Engine::Ref<BaseItem> item[] = {sellItem.item};
        GameInstance::AddItems(item);
        GameInstance::AddCurrencies(sellItem.sellPrices);
    }
    const Engine::Ref<BaseItem> craftingItem[] = {itemCraft.craftingItem};
    GameInstance::AddItems(craftingItem);
    GameInstance::AddItems(itemCraft.requireItems);
    GameInstance::AddCurrencies(itemCraft.requireCurrencies);
    const Engine::Ref<BaseMapInfo> maps[] = {saveRespawnMap, warpMap};
    GameInstance::AddMapInfos(maps);
    const Engine::Ref<Korvane::Quest> quests[] = {quest};
    GameInstance::AddQuests(quests);
}

// Only quest dialogs can hide the entry that leads to them, and one without a quest is hidden too.
bool NpcDialog::IsPassMenuCondition(INpcDialogUser& user)
{
    if (type != NpcDialogType::Quest)
        return true;
    return quest && quest->CanReceiveQuest(user.Character());
}

// Checks the one reference that the kind cannot work without; the remaining kinds pass
// unconditionally. GetValidatedDialogOrNull turns a false answer into an empty dialog, so the user
// never enters the node by way of ShowDialog.
bool NpcDialog::ValidateDialog(INpcDialogUser&)
{
    const char* warning = nullptr;
    switch (type) {
        case NpcDialogType::Quest:
            if (!quest)
                warning = "Quest dialog's quest is empty";
            break;
        case NpcDialogType::CraftItem:
            if (!itemCraft.craftingItem)
                warning = "Item craft dialog's crafting item is empty";
            break;
        case NpcDialogType::SaveRespawnPoint:
            if (!saveRespawnMap)
                warning = "Save respawn point dialog's save respawn map is empty";
            break;
        case NpcDialogType::Warp:
            if (!warpMap)
                warning = "Warp dialog's warp map is empty";
            break;
        default:
            break;
    }
    if (warning == nullptr)
        return true;
    Engine::Log::Warning(Name(), "{}", warning);
    return false;
}

// Common exit for moving to a follow-up. A dialog that is missing, invalid or refused by its enter
// conditions ends up as an empty current dialog, with the NPC still passed along.
void NpcDialog::ShowDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc,
                           const Engine::Ref<BaseNpcDialog>& dialog)
{
    SetServerCurrentDialog(user, npc, GetValidatedDialogOrNull(dialog, user));
}

void NpcDialog::GoToNextDialog(INpcDialogUser& user, std::uint8_t menuIndex)
{
    // Taken before the clear on the next line, because the branches below still need the NPC to
    // open the follow-up. From here on, a branch that returns without setting a dialog leaves the
    // conversation cleared.
    const Engine::Ref<Engine::Object> npc = user.CurrentNpc();
    user.ClearNpcDialogData();
    switch (type) {
        case NpcDialogType::Normal:
            GoToNextNormalDialog(user, npc, menuIndex);
            break;
        case NpcDialogType::Quest:
            GoToNextQuestDialog(user, npc, menuIndex);
            break;
        // A shop has no menu picks, so any index just ends the conversation.
        case NpcDialogType::Shop:
            break;
        default:
            GoToNextServiceDialog(user, npc, menuIndex);
            break;
    }
}

void NpcDialog::GoToNextNormalDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc,
                                     std::uint8_t menuIndex)
{
    if (menuIndex >= menus.size()) {
        // A pick beyond the menu (no honest client sends one) keeps this dialog without entering it again, so its
        // enter actions cannot be repeated at will.
        user.SetCurrentNpcAndDialog(npc, Engine::RefTo<BaseNpcDialog>(*this));
        return;
    }
    const NpcDialogMenu& menu = menus[menuIndex];
    // The conditions are tested again at pick time, since the user's state may have changed since
    // the menu was built. A failed test, a missing follow-up and a close entry end alike: nothing
    // is shown and the state stays cleared.
    if (!menu.IsPassConditions(user) || !menu.dialog || menu.isCloseMenu)
        return;
    ShowDialog(user, npc, menu.dialog);
}

// The index selects a fixed quest action, not an entry of `menus`. Each action changes the quest
// first and shows its follow-up afterwards, so the follow-up's menu and enter conditions see the
// new quest state.
void NpcDialog::GoToNextQuestDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc,
                                    std::uint8_t menuIndex)
{
    if (!quest)
        return;
    const std::int32_t questDataId = quest->DataId();
    switch (menuIndex) {
        case QUEST_ACCEPT_MENU_INDEX: {
            // The server decides whether the quest may be taken: a client could otherwise restart a finished quest
            // or take one whose requirements it fails.
            const int index = NpcDialogDetail::IndexOfQuest(user.Character(), questDataId);
            // A finished record does not block by itself; CanReceiveQuest then decides whether the
            // quest may be taken again. An unfinished record refuses at once, so accepting twice
            // cannot restart a running quest.
            const bool hasUnfinishedRecord = index >= 0 && !user.Character().Quests().Get(index).isComplete;
            if (hasUnfinishedRecord || !quest->CanReceiveQuest(user.Character()))
                return;
            user.AcceptQuest(questDataId);
            ShowDialog(user, npc, questAcceptedDialog);
            return;
        }
        case QUEST_DECLINE_MENU_INDEX:
            ShowDialog(user, npc, questDeclinedDialog);
            return;
        case QUEST_ABANDON_MENU_INDEX:
            // Repeats the test made when the menu was built, as the index comes from the client.
            if (!quest->canAbandon)
                return;
            user.AbandonQuest(questDataId);
            ShowDialog(user, npc, questAbandonedDialog);
            return;
        case QUEST_COMPLETE_MENU_INDEX:
            // With rewards to choose from, completion has to wait for the choice. The follow-up is
            // validated now and stored on the user together with the quest, and neither
            // CompleteQuest nor ShowDialog is called here.
            if (!quest->selectableRewardItems.empty()) {
                user.CallOwnerShowQuestRewardItemSelection(questDataId);
                user.SetServerDialogAfterSelectRewardItem(npc, GetValidatedDialogOrNull(questCompletedDialog, user));
                user.SetCompletingQuest(quest);
                return;
            }
            // The follow-up is shown only if completion succeeded; on refusal the conversation
            // stays cleared.
            if (!user.CompleteQuest(questDataId, 0))
                return;
            ShowDialog(user, npc, questCompletedDialog);
            return;
        default:
            return;
    }
}

// Handles the kinds that offer just confirm (0) and cancel (1). Cancel shows the kind's cancel
// dialog, while confirm performs the service.
void NpcDialog::GoToNextServiceDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc,
                                      std::uint8_t menuIndex)
{
    // Rejects kinds beyond the last enum value and indices other than 0 and 1, so below this line
    // "not confirm" can only mean cancel.
    if (type > NpcDialogType::RepairItem || (menuIndex != CONFIRM_MENU_INDEX && menuIndex != CANCEL_MENU_INDEX))
        return;
    const bool confirm = menuIndex == CONFIRM_MENU_INDEX;
    // Shared by the player and guild cases. When no storage id can be had, the user gets a message
    // and no dialog follows.
    const auto openStorage = [&](StorageType storageType) {
        StorageId storageId;
        if (!user.TryGetStorageId(storageType, storageId)) {
            user.SendGameMessage(UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE);
            return;
        }
        user.OpenStorage(npc, storageId);
    };
    // Filled in by CanCraft or PassConfirmConditions when they refuse, and then used to choose the
    // dialog or the message to send.
    UITextKeys message = UITextKeys::NONE;
    switch (type) {
        // CanCraft must come before CraftItem, as nothing is tested again in between. Only the
        // overwhelming result has a dialog of its own; any other refusal shows the requirements
        // dialog.
        case NpcDialogType::CraftItem:
            if (!confirm)
                ShowDialog(user, npc, craftCancelDialog);
            else if (itemCraft.CanCraft(user.Character(), message)) {
                itemCraft.CraftItem(user.Character());
                ShowDialog(user, npc, craftDoneDialog);
            } else if (message == UITextKeys::UI_ERROR_WILL_OVERWHELMING)
                ShowDialog(user, npc, craftItemWillOverwhelmingDialog);
            else
                ShowDialog(user, npc, craftNotMeetRequirementsDialog);
            return;
        // PassConfirmConditions also takes the fee when it succeeds. It is therefore called only
        // on confirm and once per pick; a second call would charge again.
        case NpcDialogType::SaveRespawnPoint:
            if (!confirm)
                ShowDialog(user, npc, saveRespawnCancelDialog);
            else if (PassConfirmConditions(user, message))
                ShowDialog(user, npc, saveRespawnConfirmDialog);
            else
                user.SendGameMessage(message);
            return;
        // The fee is taken before the warp starts. No follow-up dialog is set on success, and a
        // refusal only sends the message.
        case NpcDialogType::Warp:
            if (!confirm)
                ShowDialog(user, npc, warpCancelDialog);
            else if (PassConfirmConditions(user, message))
                user.WarpCharacter(warpPortalType, warpMap ? warpMap->Id() : std::string(), warpPosition,
                                   warpOverrideRotation, warpRotation);
            else
                user.SendGameMessage(message);
            return;
        case NpcDialogType::RefineItem:
            if (confirm)
                user.CallOwnerShowNpcRefineItem();
            else
                ShowDialog(user, npc, refineItemCancelDialog);
            return;
        case NpcDialogType::PlayerStorage:
        // Both storage kinds share the cancel dialog and differ only in the storage type
        // requested.
        case NpcDialogType::GuildStorage:
            if (confirm)
                openStorage(type == NpcDialogType::PlayerStorage ? StorageType::Player : StorageType::Guild);
            else
                ShowDialog(user, npc, storageCancelDialog);
            return;
        case NpcDialogType::DismantleItem:
            if (confirm)
                user.CallOwnerShowNpcDismantleItem();
            else
                ShowDialog(user, npc, dismantleItemCancelDialog);
            return;
        case NpcDialogType::RepairItem:
            if (confirm)
                user.CallOwnerShowNpcRepairItem();
            else
                ShowDialog(user, npc, repairItemCancelDialog);
            return;
        default:
            return;
    }
}

bool NpcDialog::PassConfirmConditions(INpcDialogUser& user, UITextKeys& gameMessage)
{
    // Having exactly the fee is enough: with a fee of 100, a user holding 100 passes and one
    // holding 99 is refused. All three checks come before the first deduction, so a later shortage
    // cannot leave a partly paid fee.
    if (user.SoftCurrency() < confirmRequirement.softCurrency) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY;
        return false;
    }
    CurrencyMap currencies;
    GameDataHelpers::CombineCurrencies(confirmRequirement.currencyAmounts, currencies, 1);
    if (!user.HasEnoughCurrencyAmounts(currencies, gameMessage))
        return false;
    ItemAmountMap items;
    GameDataHelpers::CombineItems(confirmRequirement.itemAmounts, items);
    if (!user.HasEnoughNonEquipItemAmounts(items, gameMessage))
        return false;
    gameMessage = UITextKeys::NONE;
    // Widened before the sign change, because negating the lowest 32-bit value would overflow. The
    // maps used below are the ones tested above, so exactly what was checked is taken.
    user.ChangeSoftCurrency(-static_cast<std::int64_t>(confirmRequirement.softCurrency));
    user.DecreaseCurrencies(currencies);
    user.DecreaseItems(items);
    return true;
}

// Keeps the follow-up references in step with the graph's connections. A null `to` clears the
// reference, and a port name that matches nothing is ignored.
void NpcDialog::SetDialogByPort(const NpcDialogPort& from, const NpcDialogPort* to)
{
    // Only connections that leave this node concern it.
    if (from.node.Get() != this)
        return;
    const Engine::Ref<BaseNpcDialog> target = to != nullptr ? to->node : Engine::Ref<BaseNpcDialog>();
    // With three menus, "menus 2" sets the last entry, while "menus 3" and "menus -1" are dropped
    // here instead of indexing outside the vector.
    if (const std::optional<int> index = NpcDialogDetail::MenuIndexOfPort(from.fieldName);
        index && *index >= 0 && *index < static_cast<int>(menus.size()))
        menus[static_cast<std::size_t>(*index)].dialog = target;
    // The strings must equal the port names exactly, so renaming a member means changing its
    // string as well.
    const std::pair<const char*, Engine::Ref<BaseNpcDialog>*> fields[] = {
        {"questAcceptedDialog", &questAcceptedDialog},
        {"questDeclinedDialog", &questDeclinedDialog},
        {"questAbandonedDialog", &questAbandonedDialog},
        {"questCompletedDialog", &questCompletedDialog},
        {"craftDoneDialog", &craftDoneDialog},
        {"craftItemWillOverwhelmingDialog", &craftItemWillOverwhelmingDialog},
        {"craftNotMeetRequirementsDialog", &craftNotMeetRequirementsDialog},
        {"craftCancelDialog", &craftCancelDialog},
        {"saveRespawnConfirmDialog", &saveRespawnConfirmDialog},
        {"saveRespawnCancelDialog", &saveRespawnCancelDialog},
        {"warpCancelDialog", &warpCancelDialog},
        {"refineItemCancelDialog", &refineItemCancelDialog},
        {"dismantleItemCancelDialog", &dismantleItemCancelDialog},
        {"storageCancelDialog", &storageCancelDialog},
        {"repairItemCancelDialog", &repairItemCancelDialog},
    };
    for (const auto& [name, field] : fields) {
        if (from.fieldName == name)
            *field = target;
    }
}

std::vector<std::int32_t> NpcDialog::GetMenuIndices(INpcDialogUser& user) const
{
    std::vector<std::int32_t> indices;
    switch (type) {
        case NpcDialogType::Normal:
            // Stores the position in `menus`, not in the visible list. If the middle of three
            // entries is hidden the result is 0 and 2, which GoToNextNormalDialog can use
            // directly.
            for (std::size_t i = 0; i < menus.size(); ++i) {
                if (menus[i].IsPassConditions(user))
                    indices.push_back(static_cast<std::int32_t>(i));
            }
            break;
        case NpcDialogType::Quest: {
            if (!quest)
                break;
            const int index = NpcDialogDetail::IndexOfQuest(user.Character(), quest->DataId());
            // Without a record the offer is listed straight away; the quest's requirements are
            // tested when the user accepts.
            if (index < 0) {
                indices = {QUEST_ACCEPT_MENU_INDEX, QUEST_DECLINE_MENU_INDEX};
                break;
            }
            const CharacterQuest record = user.Character().Quests().Get(index);
            // A finished quest is offered again only if it can be received once more; otherwise no
            // choice is listed.
            if (record.isComplete) {
                if (quest->CanReceiveQuest(user.Character()))
                    indices = {QUEST_ACCEPT_MENU_INDEX, QUEST_DECLINE_MENU_INDEX};
            } else if (user.IsAllQuestTasksDoneAndIsCompletingTarget(record)) {
                // An unfinished quest gives at most one choice: complete when the tasks are done
                // at the right target, otherwise abandon if that is allowed, otherwise nothing.
                indices = {QUEST_COMPLETE_MENU_INDEX};
            } else if (quest->canAbandon) {
                indices = {QUEST_ABANDON_MENU_INDEX};
            }
            break;
        }
        case NpcDialogType::Shop:
            break;
        case NpcDialogType::CraftItem:
            if (itemCraft.craftingItem)
                indices = {CONFIRM_MENU_INDEX, CANCEL_MENU_INDEX};
            break;
        default:
            // The bound matches the one in GoToNextServiceDialog, so no choices are offered for a
            // kind that it would ignore.
            if (type <= NpcDialogType::RepairItem)
                indices = {CONFIRM_MENU_INDEX, CANCEL_MENU_INDEX};
            break;
    }
    return indices;
}

DESCRIBE_ENUM(NpcDialogType, Normal, Quest, Shop, CraftItem, SaveRespawnPoint, Warp, RefineItem, PlayerStorage,
              GuildStorage, DismantleItem, RepairItem);
DESCRIBE_RECORD(NpcDialogMenu, FIELDS(title, titles, icon, showConditions, isCloseMenu, dialog));
DESCRIBE_RECORD(NpcDialogConfirmRequirement, FIELDS(softCurrency, currencyAmounts, itemAmounts));
DESCRIBE_RECORD(NpcSellItem, FIELDS(item, level, amount, sellPrice, sellPrices));
// Lists every data member that NpcDialog itself declares; inherited ones are listed with
// BaseNpcDialog.
DESCRIBE(NpcDialog, BaseNpcDialog,
         FIELDS(type, menus, confirmRequirement, quest, questAcceptedDialog, questDeclinedDialog, questAbandonedDialog,
                questCompletedDialog, sellItems, itemCraft, craftDoneDialog, craftItemWillOverwhelmingDialog,
                craftNotMeetRequirementsDialog, craftCancelDialog, saveRespawnMap, saveRespawnPosition,
                saveRespawnConfirmDialog, saveRespawnCancelDialog, warpPortalType, warpMap, warpPosition,
                warpOverrideRotation, warpRotation, warpCancelDialog, refineItemCancelDialog, dismantleItemCancelDialog,
                storageCancelDialog, repairItemCancelDialog));

}  // namespace Korvane
