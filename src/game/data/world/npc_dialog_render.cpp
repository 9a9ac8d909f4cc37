/*
 * Draws a dialog node into the client's panel and takes it out again. RenderUI clears views left
 * by other kinds, announces the node's type, then gathers the menu choices for that type and shows
 * its special view. The choices reach the panel in one call at the end, so a branch that leaves
 * early with none still empties the old menu. Each choice carries the index the server will
 * receive, which need not be its place on screen.
 */
#include "game/data/world/npc_dialog.h"

#include "game/character/character_quest.h"
#include "game/character/player_character_data.h"
#include "game/data/world/npc_dialog_panel.h"
#include "game/data/world/npc_dialog_user.h"
#include "game/data/world/quest.h"

namespace Korvane {

namespace npc_dialog_render_cpp {

struct ServiceCaptions {
    NpcDialogCaption confirm;
    NpcDialogCaption cancel;
};

// The craft pair answers for any type without a case of its own. RenderUI draws CraftItem in its
// own branch, so a new service kind needs a case here or it would show the craft captions.
ServiceCaptions CaptionsOf(NpcDialogType type)
{
    switch (type) {
        case NpcDialogType::SaveRespawnPoint:
            return {NpcDialogCaption::SaveRespawnPointConfirm, NpcDialogCaption::SaveRespawnPointCancel};
        case NpcDialogType::Warp:
            return {NpcDialogCaption::WarpConfirm, NpcDialogCaption::WarpCancel};
        case NpcDialogType::RefineItem:
            return {NpcDialogCaption::RefineItemConfirm, NpcDialogCaption::RefineItemCancel};
        case NpcDialogType::PlayerStorage:
            return {NpcDialogCaption::PlayerStorageConfirm, NpcDialogCaption::PlayerStorageCancel};
        case NpcDialogType::GuildStorage:
            return {NpcDialogCaption::GuildStorageConfirm, NpcDialogCaption::GuildStorageCancel};
        case NpcDialogType::DismantleItem:
            return {NpcDialogCaption::DismantleItemConfirm, NpcDialogCaption::DismantleItemCancel};
        case NpcDialogType::RepairItem:
            return {NpcDialogCaption::RepairItemConfirm, NpcDialogCaption::RepairItemCancel};
        default:
            return {NpcDialogCaption::CraftItemConfirm, NpcDialogCaption::CraftItemCancel};
    }
}

}  // namespace npc_dialog_render_cpp

void NpcDialog::RenderUI(INpcDialogPanel& panel)
{
    // Hiding comes before the switch so that a node drawn straight after one of another kind does
    // not share the panel with the earlier view.
    if (type != NpcDialogType::Shop)
        panel.HideSellItems();
    if (type != NpcDialogType::Quest)
        panel.HideQuestView();
    if (type != NpcDialogType::CraftItem)
        panel.HideCraftView();

    std::vector<NpcDialogMenuAction> actions;
    panel.RaiseSwitchEvent(type);
    switch (type) {
        case NpcDialogType::Normal:
            if (INpcDialogUser* user = panel.DialogUser()) {
                // The index sent is the entry's place in `menus`, not among the entries shown.
                // With three entries and the second failing its conditions, the panel gets indices
                // 0 and 2.
                for (std::size_t i = 0; i < menus.size(); ++i)
                    if (menus[i].IsPassConditions(*user))
                        actions.push_back({menus[i].Title(), menus[i].icon, static_cast<std::int32_t>(i)});
            }
            break;
        case NpcDialogType::Quest: {
            INpcDialogUser* user = panel.DialogUser();
            if (!panel.HasQuestView() || !quest || !user)
                break;
            const int index = NpcDialogDetail::IndexOfQuest(user->Character(), quest->DataId());
            // A quest not taken yet shows a new record of its own, with a task set drawn for it.
            const CharacterQuest record =
                index < 0 ? CharacterQuest::Create(*quest) : user->Character().Quests().Get(index);
            // Indexed by menu index, so the order must match the values GetMenuIndices gives: 0
            // accepts, 1 declines, 2 abandons, 3 completes.
            static constexpr NpcDialogCaption captions[] = {
                NpcDialogCaption::QuestAccept, NpcDialogCaption::QuestDecline, NpcDialogCaption::QuestAbandon,
                NpcDialogCaption::QuestComplete};
            for (const std::int32_t menuIndex : GetMenuIndices(*user))
                actions.push_back(panel.CaptionAction(captions[menuIndex], menuIndex));
            panel.ShowQuestView(record, index);
            break;
        }
        case NpcDialogType::Shop:
            panel.ShowSellItems(sellItems);
            break;
        case NpcDialogType::CraftItem:
            if (!panel.HasCraftView())
                break;
            // Without an item to craft there is nothing to confirm: the view still appears, but
            // with an empty menu.
            if (itemCraft.craftingItem) {
                actions.push_back(panel.CaptionAction(NpcDialogCaption::CraftItemConfirm, CONFIRM_MENU_INDEX));
                actions.push_back(panel.CaptionAction(NpcDialogCaption::CraftItemCancel, CANCEL_MENU_INDEX));
            }
            panel.ShowCraftView(itemCraft);
            break;
        default: {
            // This depends on the enum's order: a type numbered after RepairItem draws no choices
            // and confirms nothing.
            if (type > NpcDialogType::RepairItem)
                break;
            if ((type == NpcDialogType::SaveRespawnPoint || type == NpcDialogType::Warp) &&
                panel.HasConfirmRequirementView() && confirmRequirement.HasConfirmConditions())
                panel.ShowConfirmRequirement(confirmRequirement);
            if (!panel.HasMenuTemplate()) {
                panel.SelectMenu(CONFIRM_MENU_INDEX);
                break;
            }
            const npc_dialog_render_cpp::ServiceCaptions captions = npc_dialog_render_cpp::CaptionsOf(type);
            actions.push_back(panel.CaptionAction(captions.confirm, CONFIRM_MENU_INDEX));
            actions.push_back(panel.CaptionAction(captions.cancel, CANCEL_MENU_INDEX));
            break;
        }
    }
    if (panel.HasMenuTemplate())
        panel.SetMenuActions(actions);
}

// Hides the parts whatever the node's type, so it need not know what RenderUI showed.
void NpcDialog::UnrenderUI(INpcDialogPanel& panel)
{
    panel.HideMenu();
    panel.HideSellItems();
    panel.HideQuestView();
    panel.HideCraftView();
    panel.HideConfirmRequirement();
}

}  // namespace Korvane
