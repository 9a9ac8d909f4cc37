/*
 * Draws the NPC dialog node assigned to the panel and routes a choice back to the server.
 * UpdateData takes the previous node out, fills title, description, icon and voice, then hands the
 * panel to the node's RenderUI, which can draw its own parts through the INpcDialogPanel methods.
 * While enabled, the panel follows the playing character, and a recache or quest event draws the
 * kept node again. In the shop part, the selected row and the detail dialog are tied together:
 * selecting a row opens the dialog, and hiding the dialog clears the selection.
 */
#include "client/ui/items/ui_npc_dialog.h"

#include "client/ui/items/ui_character_quest.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_item_craft.h"
#include "client/ui/items/ui_npc_dialog_menu.h"
#include "client/ui/items/ui_npc_sell_item.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/message_manager.h"
#include "game/data/world/npc_dialog.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

// The names listed here are members declared in the header, so renaming one means changing both
// places. Each caption appears as three entries: its default text, its titles and its icon.
DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UINpcDialog,
    FIELDS(formatKeyTitle, formatKeyDescription, uiTextTitle, uiTextDescription, imageIcon, voiceSource, uiMenuPrefab,
           uiMenuContainer, uiMenuRoot, uiSellItemDialog, uiSellItemPrefab, uiSellItemContainer, uiSellItemRoot,
           uiCharacterQuest, uiCraftItem, uiConfirmRequirement, messageQuestAccept, messageQuestAcceptTitles,
           questAcceptIcon, messageQuestDecline, messageQuestDeclineTitles, questDeclineIcon, messageQuestAbandon,
           messageQuestAbandonTitles, questAbandonIcon, messageQuestComplete, messageQuestCompleteTitles,
           questCompleteIcon, messageCraftItemConfirm, messageCraftItemConfirmTitles, craftConfirmIcon,
           messageCraftItemCancel, messageCraftItemCancelTitles, craftCancelIcon, messageSaveRespawnPointConfirm,
           messageSaveRespawnPointConfirmTitles, saveRespawnPointConfirmIcon, messageSaveRespawnPointCancel,
           messageSaveRespawnPointCancelTitles, saveRespawnPointCancelIcon, messageWarpConfirm,
           messageWarpConfirmTitles, warpConfirmIcon, messageWarpCancel, messageWarpCancelTitles, warpCancelIcon,
           messageRefineItemConfirm, messageRefineItemConfirmTitles, refineItemConfirmIcon, messageRefineItemCancel,
           messageRefineItemCancelTitles, refineItemCancelIcon, messageDismantleItemConfirm,
           messageDismantleItemConfirmTitles, dismantleItemConfirmIcon, messageDismantleItemCancel,
           messageDismantleItemCancelTitles, dismantleItemCancelIcon, messagePlayerStorageConfirm,
           messagePlayerStorageConfirmTitles, playerStorageConfirmIcon, messagePlayerStorageCancel,
           messagePlayerStorageCancelTitles, playerStorageCancelIcon, messageGuildStorageConfirm,
           messageGuildStorageConfirmTitles, guildStorageConfirmIcon, messageGuildStorageCancel,
           messageGuildStorageCancelTitles, guildStorageCancelIcon, messageRepairItemConfirm,
           messageRepairItemConfirmTitles, repairItemConfirmIcon, messageRepairItemCancel,
           messageRepairItemCancelTitles, repairItemCancelIcon, onSwitchToNormalDialog, onSwitchToQuestDialog,
           onSwitchToSellItemDialog, onSwitchToCraftItemDialog, onSwitchToSaveRespawnPointDialog, onSwitchToWarpDialog,
           onSwitchToRefineItemDialog, onSwitchToDismantleItemDialog, onSwitchToPlayerStorageDialog,
           onSwitchToGuildStorageDialog, onSwitchToRepairItemDialog),
    METHODS(ReRenderUI, OnSellItemDialogHide));

namespace Korvane {

namespace ui_npc_dialog_cpp {
// A free function that takes the panel as its argument, the form in which the hooks below receive
// Show_Builtin and Hide_Builtin.
void ShowBuiltin(UINpcDialog& panel)
{
    panel.Show_Builtin();
}
void HideBuiltin(UINpcDialog& panel)
{
    panel.Hide_Builtin();
}

/// The message manager's key replacement of the text ("@characterName", "@level", ...); the text itself without one.
std::string ReplaceKeys(const std::string& text)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || !instance->MessageManager())
        return text;
    return instance->MessageManager()->ReplaceKeysToMessages(text);
}
}  // namespace ui_npc_dialog_cpp

// The hooks are attached under the names "Show" and "Hide", given as strings, so a misspelt name
// would not be caught by the compiler.
DEV_EXT_INSTANCE_HOOK(UINpcDialog, "Show", &ui_npc_dialog_cpp::ShowBuiltin);
DEV_EXT_INSTANCE_HOOK(UINpcDialog, "Hide", &ui_npc_dialog_cpp::HideBuiltin);

// Builds the list on first use and keeps it. Prefab and container are copied only at that moment,
// so changing uiMenuPrefab or uiMenuContainer afterwards does not reach the list.
UIList& UINpcDialog::CacheMenuList()
{
    if (!_cacheMenuList) {
        // A new component is added rather than an existing one looked up, because the shop list is
        // also a UIList on the same object and a lookup by type could not tell the two apart.
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiMenuPrefab ? Engine::Ref<Engine::SceneObject>(uiMenuPrefab->Owner()) : nullptr;
        list.uiContainer = uiMenuContainer;
        _cacheMenuList = Engine::Ref<UIList>(list);
    }
    return *_cacheMenuList;
}

// Made in the same way as the menu list, but with the shop row's prefab and container; the cached
// reference is what keeps the two lists distinct.
UIList& UINpcDialog::CacheSellItemList()
{
    if (!_cacheSellItemList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiSellItemPrefab ? Engine::Ref<Engine::SceneObject>(uiSellItemPrefab->Owner()) : nullptr;
        list.uiContainer = uiSellItemContainer;
        _cacheSellItemList = Engine::Ref<UIList>(list);
    }
    return *_cacheSellItemList;
}

// A manager already on the panel's object is reused and one is added only when none is found. A
// selection mode set on that component elsewhere is overwritten by each call, since the shop has
// one detail dialog and so room for one selected row.
UINpcSellItemSelectionManager& UINpcDialog::CacheSellItemSelectionManager()
{
    if (!_cacheSellItemSelectionManager) {
        _cacheSellItemSelectionManager = Owner().GetComponent<UINpcSellItemSelectionManager>();
        if (!_cacheSellItemSelectionManager)
            _cacheSellItemSelectionManager =
                Engine::Ref<UINpcSellItemSelectionManager>(Owner().AddComponent<UINpcSellItemSelectionManager>());
    }
    _cacheSellItemSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return *_cacheSellItemSelectionManager;
}

// Runs the full change of node. A null node is allowed: title and description fall back to the
// language manager's unknown texts, and nothing is rendered after that.
void UINpcDialog::UpdateData()
{
    // The old node has to remove its parts before the new one draws, otherwise a menu or shop list
    // the new node does not use would stay on screen.
    if (_lastData)
        _lastData->UnrenderUI(*this);
    const Engine::Ref<BaseNpcDialog>& node = Data();
    if (uiTextTitle)
        uiTextTitle->SetText(ui_npc_dialog_cpp::ReplaceKeys(
            FormattedLabel::Text(formatKeyTitle, node ? node->Title() : LanguageManager::GetUnknowTitle())));
    if (uiTextDescription)
        uiTextDescription->SetText(ui_npc_dialog_cpp::ReplaceKeys(FormattedLabel::Text(
            formatKeyDescription, node ? node->Description() : LanguageManager::GetUnknowDescription())));
    UIComponentExtensions::SetImageNpcDialogIcon(imageIcon, node);
    UIComponentExtensions::PlayNpcDialogVoice(voiceSource, Engine::Ref<Engine::Component>(*this), node);
    _lastData = node;
    // Cleared before RenderUI, because the new node may make its choice while it is being drawn;
    // clearing it afterwards would forget that the choice was already sent.
    _automaticChoiceSent = false;
    if (_lastData)
        _lastData->RenderUI(*this);
}

// Leaves the choice flag, the texts and the voice as they are, so a redraw neither repeats the
// voice nor allows a second choice. Does nothing before a node has been assigned.
void UINpcDialog::ReRenderUI()
{
    if (_lastData)
        _lastData->RenderUI(*this);
}

void UINpcDialog::OnEnable()
{
    SelectionEntryBase::OnEnable();
    // Plays a clip that was set while the panel was disabled; OnDisable clears the clip, so the
    // voice of an earlier visit is not heard again.
    if (voiceSource && voiceSource->clip)
        voiceSource->Play();
    // Earlier listeners of this panel are dropped first, so enabling it repeatedly leaves one
    // subscription.
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    GameInstance::OnSetPlayingCharacterEvent().AddListener(
        *this,
        [this](const std::shared_ptr<IPlayerCharacterData>& record) { GameInstance_onSetPlayingCharacter(record); });
    // The event reports only later changes of character, so the present one is picked up here.
    // This also redraws the kept node when there is a character.
    TrackPlayingCharacter(GameInstance::PlayingCharacterEntity());
}

void UINpcDialog::OnDisable()
{
    SelectionEntryBase::OnDisable();
    if (voiceSource) {
        voiceSource->Stop();
        voiceSource->clip = nullptr;
    }
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    // An empty reference only unsubscribes: the tracked entity is released and no redraw follows.
    TrackPlayingCharacter({});
}

// The event delivers the record interface, while the needed events sit on the entity, hence the
// dynamic cast. A null record, or one that is not an entity, gives an empty reference, and the
// panel then follows nobody.
void UINpcDialog::GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& record)
{
    auto* entity = dynamic_cast<BasePlayerCharacterEntity*>(record.get());
    TrackPlayingCharacter(entity ? Engine::Ref<BasePlayerCharacterEntity>(*entity)
                                 : Engine::Ref<BasePlayerCharacterEntity>());
}

// Moves the subscriptions from the previous entity to the given one, so at most one character is
// followed at a time. Passing the same entity again is fine, since its listeners are removed
// before they are added.
void UINpcDialog::TrackPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& entity)
{
    if (_previousEntity) {
        _previousEntity->onRecached.RemoveListeners(*this);
        _previousEntity->onQuestsOperation.RemoveListeners(*this);
    }
    _previousEntity = entity;
    if (!_previousEntity)
        return;
    _previousEntity->onRecached.AddListener(*this, [this] { ReRenderUI(); });
    _previousEntity->onQuestsOperation.AddListener(*this, [this](Engine::ListOperation, int32_t) { ReRenderUI(); });
    // The new character's stats and quests may change what the node offers, so the kept node is
    // drawn at once instead of waiting for the first event.
    ReRenderUI();
}

// Connects the shop's selection and its detail dialog. Each listener is removed before it is
// added, so showing the panel twice does not make one click open the dialog twice.
void UINpcDialog::Show_Builtin()
{
    UINpcSellItemSelectionManager& manager = CacheSellItemSelectionManager();
    manager.eventOnSelect.RemoveListener(*this, &UINpcDialog::OnSelectSellItem);
    manager.eventOnSelect.AddListener(*this, &UINpcDialog::OnSelectSellItem);
    manager.eventOnDeselect.RemoveListener(*this, &UINpcDialog::OnDeselectSellItem);
    manager.eventOnDeselect.AddListener(*this, &UINpcDialog::OnDeselectSellItem);
    if (uiSellItemDialog) {
        uiSellItemDialog->onHide.RemoveListener(*this, &UINpcDialog::OnSellItemDialogHide);
        uiSellItemDialog->onHide.AddListener(*this, &UINpcDialog::OnSellItemDialogHide);
    }
}

// The onHide listener is taken off before the selection is cleared, so hiding the dialog from here
// does not come back through OnSellItemDialogHide.
void UINpcDialog::Hide_Builtin()
{
    if (uiSellItemDialog)
        uiSellItemDialog->onHide.RemoveListener(*this, &UINpcDialog::OnSellItemDialogHide);
    CacheSellItemSelectionManager().DeselectSelectedUI();
}

// Opens the detail dialog for the selected row. The dialog receives the row's data and index as
// well as the selection manager, so it works on the same shop entry as the row.
void UINpcDialog::OnSelectSellItem(Engine::Ref<UINpcSellItem> entry)
{
    if (!uiSellItemDialog || !entry)
        return;
    uiSellItemDialog->selectionManager = Engine::Ref<UISelectionManager<>>(CacheSellItemSelectionManager());
    uiSellItemDialog->Setup(entry->Data(), entry->IndexOfData());
    uiSellItemDialog->Show();
}

void UINpcDialog::OnDeselectSellItem(Engine::Ref<UINpcSellItem>)
{
    if (!uiSellItemDialog)
        return;
    // Hiding the dialog raises onHide, whose handler deselects the row, which is what is happening
    // already. The listener is therefore off during Hide and is put back afterwards for the next
    // time the dialog closes by itself.
    uiSellItemDialog->onHide.RemoveListener(*this, &UINpcDialog::OnSellItemDialogHide);
    uiSellItemDialog->Hide();
    uiSellItemDialog->onHide.AddListener(*this, &UINpcDialog::OnSellItemDialogHide);
}

// The opposite direction: a dialog closed on its own takes the highlight off its row, so the same
// row can be selected again.
void UINpcDialog::OnSellItemDialogHide()
{
    CacheSellItemSelectionManager().DeselectSelectedUI();
}

// Null when there is no playing character or it has no NPC action component, so the caller has to
// check the result.
INpcDialogUser* UINpcDialog::DialogUser()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    return playing && playing->NpcAction ? static_cast<INpcDialogUser*>(playing->NpcAction.Get()) : nullptr;
}

// Raises the one event that belongs to the node type, which lets the authored scene rearrange
// itself for it. Shop is the type whose event has a different name, onSwitchToSellItemDialog. A
// type without a case raises nothing.
void UINpcDialog::RaiseSwitchEvent(NpcDialogType type)
{
    switch (type) {
        case NpcDialogType::Normal:
            onSwitchToNormalDialog.Invoke();
            break;
        case NpcDialogType::Quest:
            onSwitchToQuestDialog.Invoke();
            break;
        case NpcDialogType::Shop:
            onSwitchToSellItemDialog.Invoke();
            break;
        case NpcDialogType::CraftItem:
            onSwitchToCraftItemDialog.Invoke();
            break;
        case NpcDialogType::SaveRespawnPoint:
            onSwitchToSaveRespawnPointDialog.Invoke();
            break;
        case NpcDialogType::Warp:
            onSwitchToWarpDialog.Invoke();
            break;
        case NpcDialogType::RefineItem:
            onSwitchToRefineItemDialog.Invoke();
            break;
        case NpcDialogType::DismantleItem:
            onSwitchToDismantleItemDialog.Invoke();
            break;
        case NpcDialogType::PlayerStorage:
            onSwitchToPlayerStorageDialog.Invoke();
            break;
        case NpcDialogType::GuildStorage:
            onSwitchToGuildStorageDialog.Invoke();
            break;
        case NpcDialogType::RepairItem:
            onSwitchToRepairItemDialog.Invoke();
            break;
    }
}

// Pairs a caption's localized text with its icon and passes the menu index through untouched.
// WarpCancel with index 1, for example, gives the text of MessageWarpCancel, warpCancelIcon and 1.
// A new caption needs a case here as well as its fields and getter in the header.
NpcDialogMenuAction UINpcDialog::CaptionAction(NpcDialogCaption caption, std::int32_t menuIndex) const
{
    switch (caption) {
        case NpcDialogCaption::QuestAccept:
            return {MessageQuestAccept(), questAcceptIcon, menuIndex};
        case NpcDialogCaption::QuestDecline:
            return {MessageQuestDecline(), questDeclineIcon, menuIndex};
        case NpcDialogCaption::QuestAbandon:
            return {MessageQuestAbandon(), questAbandonIcon, menuIndex};
        case NpcDialogCaption::QuestComplete:
            return {MessageQuestComplete(), questCompleteIcon, menuIndex};
        case NpcDialogCaption::CraftItemConfirm:
            return {MessageCraftItemConfirm(), craftConfirmIcon, menuIndex};
        case NpcDialogCaption::CraftItemCancel:
            return {MessageCraftItemCancel(), craftCancelIcon, menuIndex};
        case NpcDialogCaption::SaveRespawnPointConfirm:
            return {MessageSaveRespawnPointConfirm(), saveRespawnPointConfirmIcon, menuIndex};
        case NpcDialogCaption::SaveRespawnPointCancel:
            return {MessageSaveRespawnPointCancel(), saveRespawnPointCancelIcon, menuIndex};
        case NpcDialogCaption::WarpConfirm:
            return {MessageWarpConfirm(), warpConfirmIcon, menuIndex};
        case NpcDialogCaption::WarpCancel:
            return {MessageWarpCancel(), warpCancelIcon, menuIndex};
        case NpcDialogCaption::RefineItemConfirm:
            return {MessageRefineItemConfirm(), refineItemConfirmIcon, menuIndex};
        case NpcDialogCaption::RefineItemCancel:
            return {MessageRefineItemCancel(), refineItemCancelIcon, menuIndex};
        case NpcDialogCaption::DismantleItemConfirm:
            return {MessageDismantleItemConfirm(), dismantleItemConfirmIcon, menuIndex};
        case NpcDialogCaption::DismantleItemCancel:
            return {MessageDismantleItemCancel(), dismantleItemCancelIcon, menuIndex};
        case NpcDialogCaption::PlayerStorageConfirm:
            return {MessagePlayerStorageConfirm(), playerStorageConfirmIcon, menuIndex};
        case NpcDialogCaption::PlayerStorageCancel:
            return {MessagePlayerStorageCancel(), playerStorageCancelIcon, menuIndex};
        case NpcDialogCaption::GuildStorageConfirm:
            return {MessageGuildStorageConfirm(), guildStorageConfirmIcon, menuIndex};
        case NpcDialogCaption::GuildStorageCancel:
            return {MessageGuildStorageCancel(), guildStorageCancelIcon, menuIndex};
        case NpcDialogCaption::RepairItemConfirm:
            return {MessageRepairItemConfirm(), repairItemConfirmIcon, menuIndex};
        case NpcDialogCaption::RepairItemCancel:
            return {MessageRepairItemCancel(), repairItemCancelIcon, menuIndex};
    }
    // A caption without a case still yields a usable action: empty text, no icon, and the index
    // kept.
    return {std::string(), nullptr, menuIndex};
}

// Rebuilds the menu from the actions. An empty list hides the menu root and still runs Generate,
// so the list is told that there are no entries. Without a prefab the method returns before
// touching the root.
void UINpcDialog::SetMenuActions(const std::vector<NpcDialogMenuAction>& actions)
{
    if (!uiMenuPrefab)
        return;
    if (uiMenuRoot)
        uiMenuRoot->SetActive(!actions.empty());
    const Engine::Ref<UINpcDialog> self = Engine::RefTo(*this);
    CacheMenuList().Generate(
        actions, [&](int, const NpcDialogMenuAction& action, const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UINpcDialogMenu> entry =
                entryObject ? entryObject->GetComponent<UINpcDialogMenu>() : Engine::Ref<UINpcDialogMenu>();
            if (!entry)
                return;
            // The entry gets its panel before its data, so the panel is already known when SetData
            // runs.
            entry->uiNpcDialog = self;
            entry->SetData(action);
            entry->Show();
        });
}

// Sends a choice at most once per assigned node. The index travels as one byte, so only 0 to 255
// is accepted: -1 and 256 are dropped, where the cast alone would turn 256 into 0 and pick the
// first entry. A dropped choice does not set the flag, so a later valid one can still go out.
void UINpcDialog::SelectMenu(std::int32_t menuIndex)
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (_automaticChoiceSent || !playing || !playing->NpcAction || menuIndex < 0 || menuIndex > 255)
        return;
    // Marked before sending: a host in this process answers at once, and its next node is a new assignment.
    _automaticChoiceSent = true;
    playing->NpcAction->CallCmdSelectNpcDialogMenu(static_cast<std::uint8_t>(menuIndex));
}

void UINpcDialog::ShowSellItems(const std::vector<NpcSellItem>& sellItems)
{
    if (uiSellItemRoot)
        uiSellItemRoot->SetActive(true);
    UINpcSellItemSelectionManager& manager = CacheSellItemSelectionManager();
    // Deselecting comes before Clear, while the manager still knows the selected row, so that
    // OnDeselectSellItem can close the detail dialog of the old list.
    manager.DeselectSelectedUI();
    manager.Clear();
    CacheSellItemList().Generate(
        sellItems, [&](int index, const NpcSellItem& sellItem, const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UINpcSellItem> entry =
                entryObject ? entryObject->GetComponent<UINpcSellItem>() : Engine::Ref<UINpcSellItem>();
            if (!entry)
                return;
            // The index given here is the row's place in sellItems, and OnSelectSellItem later
            // passes the row's index on to the detail dialog.
            entry->Setup(sellItem, index);
            entry->Show();
            manager.Add(entry);
        });
}

// Only the root is switched off; the rows and the manager's entries remain until the next
// ShowSellItems replaces them.
void UINpcDialog::HideSellItems()
{
    if (uiSellItemRoot)
        uiSellItemRoot->SetActive(false);
    if (uiSellItemDialog)
        uiSellItemDialog->Hide();
}

// The craft view is set up with the NPC as crafter and an empty second argument in place of a
// crafting object. Setup precedes Show, so the view does not appear with the previous recipe.
void UINpcDialog::ShowCraftView(const ItemCraft& itemCraft)
{
    if (!uiCraftItem)
        return;
    uiCraftItem->Setup(CrafterType::Npc, {}, itemCraft);
    uiCraftItem->Show();
}

// The quest is shown against the playing character's data, which the view receives together with
// the record and its index.
void UINpcDialog::ShowQuestView(const CharacterQuest& record, std::int32_t index)
{
    if (!uiCharacterQuest)
        return;
    uiCharacterQuest->Setup(record, CharacterDataHandle(GameInstance::PlayingCharacter()), index);
    uiCharacterQuest->Show();
}

void UINpcDialog::HideQuestView()
{
    if (uiCharacterQuest)
        uiCharacterQuest->Hide();
}

void UINpcDialog::HideCraftView()
{
    if (uiCraftItem)
        uiCraftItem->Hide();
}

void UINpcDialog::ShowConfirmRequirement(const NpcDialogConfirmRequirement& requirement)
{
    if (!uiConfirmRequirement)
        return;
    uiConfirmRequirement->SetData(requirement);
    uiConfirmRequirement->Show();
}

// Hiding a view that was not authored is a no-op, as with the other Hide methods, so a node can
// call them without asking first.
void UINpcDialog::HideConfirmRequirement()
{
    if (uiConfirmRequirement)
        uiConfirmRequirement->Hide();
}

// The entries stay in the list; the next SetMenuActions with at least one action switches the root
// on again.
void UINpcDialog::HideMenu()
{
    if (uiMenuRoot)
        uiMenuRoot->SetActive(false);
}

// Repeats the unsubscribing of OnDisable, so no event can reach the panel once it is destroyed.
// Doing it twice does no harm, because an empty tracked entity is skipped.
void UINpcDialog::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    TrackPlayingCharacter({});
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    imageIcon = nullptr;
    voiceSource = nullptr;
}

}  // namespace Korvane
