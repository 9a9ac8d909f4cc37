/*
 * Declares the panel that stands between dialog nodes and the authored scene. It has two faces: as
 * a selection entry it is assigned a node, and as INpcDialogPanel it offers that node the drawing
 * calls to build its menu, shop, quest, craft or price parts. The scene fills the public
 * references and caption texts, the private fields hold the node, the followed character and the
 * lists made on first use. The node in _lastData is the one being drawn, so assignment, redraw and
 * removal all work through it.
 */
#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/data/world/npc_dialog_panel.h"
#include "game/instance/language.h"
#include "game/instance/ui_locale_key_setting.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
// Forward declarations are enough here because these types appear only inside Ref; a source file
// that uses their members includes the full headers.
class AudioSource;
class ImageGraphic;
class SceneObject;
class Transform;
class UISprite;
}  // namespace Engine

namespace Korvane {

class UICharacterQuest;

// The node type is only named here, as the data type of the base class; the calls to RenderUI and
// UnrenderUI are in the source file.
class BaseNpcDialog;
class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class TextWrapper;
class UIItemCraft;
class UIList;
class UINpcDialogConfirmRequirement;
class UINpcDialogMenu;
class UINpcSellItem;
class UINpcSellItemSelectionManager;

/// The NPC dialog panel of the gameplay screen: title, description, icon and voice of the node the server put the
/// player in, and whatever parts the node draws into it (its menu, the shop list, the craft view, the price of a
/// service). A choice goes to the server as a menu index; the next node comes back the same way. The panel keeps
/// the last node it drew and draws it again when the playing character's stats or quests change.
class UINpcDialog : public UISelectionEntry<Engine::Ref<BaseNpcDialog>>, public INpcDialogPanel {
public:
    // Formats wrapped around the title and the description before the message keys in them are
    // replaced.
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    // The scene references are optional: the drawing code tests the text wrappers, roots and
    // sub-views before use, so a panel may be authored without some of them.
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    // Its clip is cleared when the panel is disabled, so a clip authored on the source does not
    // outlast the first time the panel closes.
    Engine::Ref<Engine::AudioSource> voiceSource;
    // Also decides HasMenuTemplate; without it SetMenuActions draws nothing.
    Engine::Ref<UINpcDialogMenu> uiMenuPrefab;
    Engine::Ref<Engine::Transform> uiMenuContainer;
    // Switched on and off as a whole, separately from uiMenuContainer, which is the parent handed
    // to the list.
    Engine::Ref<Engine::SceneObject> uiMenuRoot;
    // The detail dialog of the selected row. It has the same type as the rows, so the row's data
    // and index can be passed to it directly.
    Engine::Ref<UINpcSellItem> uiSellItemDialog;
    // The template of one shop row; the list instantiates its owner object, as it does for the
    // menu entry.
    Engine::Ref<UINpcSellItem> uiSellItemPrefab;
    Engine::Ref<Engine::Transform> uiSellItemContainer;
    Engine::Ref<Engine::SceneObject> uiSellItemRoot;
    // This and the next two are complete sub-views. A node can ask with the matching Has method
    // whether one was authored before relying on it.
    Engine::Ref<UICharacterQuest> uiCharacterQuest;
    Engine::Ref<UIItemCraft> uiCraftItem;
    Engine::Ref<UINpcDialogConfirmRequirement> uiConfirmRequirement;
    // Start of the caption triples, which all follow one pattern: a default text, titles by
    // language, and an icon. Language::GetText receives the titles and the default, and
    // CaptionAction joins the resulting text with the icon.
    std::string messageQuestAccept = "Accept";
    std::vector<LanguageData> messageQuestAcceptTitles;
    Engine::Ref<Engine::UISprite> questAcceptIcon;
    std::string messageQuestDecline = "Decline";
    std::vector<LanguageData> messageQuestDeclineTitles;
    Engine::Ref<Engine::UISprite> questDeclineIcon;
    std::string messageQuestAbandon = "Abandon";
    std::vector<LanguageData> messageQuestAbandonTitles;
    Engine::Ref<Engine::UISprite> questAbandonIcon;
    std::string messageQuestComplete = "Complete";
    std::vector<LanguageData> messageQuestCompleteTitles;
    Engine::Ref<Engine::UISprite> questCompleteIcon;
    // A service has one pair of captions, confirm and cancel, so each kind can carry its own
    // wording and icons even where the defaults are alike.
    std::string messageCraftItemConfirm = "Craft";
    std::vector<LanguageData> messageCraftItemConfirmTitles;
    Engine::Ref<Engine::UISprite> craftConfirmIcon;
    std::string messageCraftItemCancel = "Cancel";
    std::vector<LanguageData> messageCraftItemCancelTitles;
    Engine::Ref<Engine::UISprite> craftCancelIcon;
    std::string messageSaveRespawnPointConfirm = "Confirm";
    std::vector<LanguageData> messageSaveRespawnPointConfirmTitles;
    Engine::Ref<Engine::UISprite> saveRespawnPointConfirmIcon;
    std::string messageSaveRespawnPointCancel = "Cancel";
    std::vector<LanguageData> messageSaveRespawnPointCancelTitles;
    Engine::Ref<Engine::UISprite> saveRespawnPointCancelIcon;
    std::string messageWarpConfirm = "Confirm";
    std::vector<LanguageData> messageWarpConfirmTitles;
    Engine::Ref<Engine::UISprite> warpConfirmIcon;
    std::string messageWarpCancel = "Cancel";
    std::vector<LanguageData> messageWarpCancelTitles;
    Engine::Ref<Engine::UISprite> warpCancelIcon;
    std::string messageRefineItemConfirm = "Refine Item";
    std::vector<LanguageData> messageRefineItemConfirmTitles;
    Engine::Ref<Engine::UISprite> refineItemConfirmIcon;
    std::string messageRefineItemCancel = "Cancel";
    std::vector<LanguageData> messageRefineItemCancelTitles;
    Engine::Ref<Engine::UISprite> refineItemCancelIcon;
    std::string messageDismantleItemConfirm = "Dismantle Item";
    std::vector<LanguageData> messageDismantleItemConfirmTitles;
    Engine::Ref<Engine::UISprite> dismantleItemConfirmIcon;
    std::string messageDismantleItemCancel = "Cancel";
    std::vector<LanguageData> messageDismantleItemCancelTitles;
    Engine::Ref<Engine::UISprite> dismantleItemCancelIcon;
    // Player storage and guild storage start with the same default text but are separate fields,
    // so either can be reworded alone.
    std::string messagePlayerStorageConfirm = "Open Storage";
    std::vector<LanguageData> messagePlayerStorageConfirmTitles;
    Engine::Ref<Engine::UISprite> playerStorageConfirmIcon;
    std::string messagePlayerStorageCancel = "Cancel";
    std::vector<LanguageData> messagePlayerStorageCancelTitles;
    Engine::Ref<Engine::UISprite> playerStorageCancelIcon;
    std::string messageGuildStorageConfirm = "Open Storage";
    std::vector<LanguageData> messageGuildStorageConfirmTitles;
    Engine::Ref<Engine::UISprite> guildStorageConfirmIcon;
    std::string messageGuildStorageCancel = "Cancel";
    std::vector<LanguageData> messageGuildStorageCancelTitles;
    Engine::Ref<Engine::UISprite> guildStorageCancelIcon;
    std::string messageRepairItemConfirm = "Repair Item";
    std::vector<LanguageData> messageRepairItemConfirmTitles;
    Engine::Ref<Engine::UISprite> repairItemConfirmIcon;
    std::string messageRepairItemCancel = "Cancel";
    std::vector<LanguageData> messageRepairItemCancelTitles;
    Engine::Ref<Engine::UISprite> repairItemCancelIcon;
    // One event for each node type handled in RaiseSwitchEvent. They carry no arguments, so a
    // listener learns the type from which event was raised.
    Engine::AuthoredEvent<> onSwitchToNormalDialog;
    Engine::AuthoredEvent<> onSwitchToQuestDialog;
    // Raised for nodes of type Shop.
    Engine::AuthoredEvent<> onSwitchToSellItemDialog;
    Engine::AuthoredEvent<> onSwitchToCraftItemDialog;
    Engine::AuthoredEvent<> onSwitchToSaveRespawnPointDialog;
    Engine::AuthoredEvent<> onSwitchToWarpDialog;
    Engine::AuthoredEvent<> onSwitchToRefineItemDialog;
    Engine::AuthoredEvent<> onSwitchToDismantleItemDialog;
    Engine::AuthoredEvent<> onSwitchToPlayerStorageDialog;
    Engine::AuthoredEvent<> onSwitchToGuildStorageDialog;
    Engine::AuthoredEvent<> onSwitchToRepairItemDialog;

    // Looks the text up on each call instead of keeping it, so a caption built after a language
    // change uses the new language. The getters below work alike.
    std::string MessageQuestAccept() const { return Language::GetText(messageQuestAcceptTitles, messageQuestAccept); }
    std::string MessageQuestDecline() const
    {
        return Language::GetText(messageQuestDeclineTitles, messageQuestDecline);
    }
    std::string MessageQuestAbandon() const
    {
        return Language::GetText(messageQuestAbandonTitles, messageQuestAbandon);
    }
    std::string MessageQuestComplete() const
    {
        return Language::GetText(messageQuestCompleteTitles, messageQuestComplete);
    }
    std::string MessageCraftItemConfirm() const
    {
        return Language::GetText(messageCraftItemConfirmTitles, messageCraftItemConfirm);
    }
    std::string MessageCraftItemCancel() const
    {
        return Language::GetText(messageCraftItemCancelTitles, messageCraftItemCancel);
    }
    std::string MessageSaveRespawnPointConfirm() const
    {
        return Language::GetText(messageSaveRespawnPointConfirmTitles, messageSaveRespawnPointConfirm);
    }
    std::string MessageSaveRespawnPointCancel() const
    {
        return Language::GetText(messageSaveRespawnPointCancelTitles, messageSaveRespawnPointCancel);
    }
    std::string MessageWarpConfirm() const { return Language::GetText(messageWarpConfirmTitles, messageWarpConfirm); }
    std::string MessageWarpCancel() const { return Language::GetText(messageWarpCancelTitles, messageWarpCancel); }
    std::string MessageRefineItemConfirm() const
    {
        return Language::GetText(messageRefineItemConfirmTitles, messageRefineItemConfirm);
    }
    std::string MessageRefineItemCancel() const
    {
        return Language::GetText(messageRefineItemCancelTitles, messageRefineItemCancel);
    }
    std::string MessageDismantleItemConfirm() const
    {
        return Language::GetText(messageDismantleItemConfirmTitles, messageDismantleItemConfirm);
    }
    std::string MessageDismantleItemCancel() const
    {
        return Language::GetText(messageDismantleItemCancelTitles, messageDismantleItemCancel);
    }
    std::string MessagePlayerStorageConfirm() const
    {
        return Language::GetText(messagePlayerStorageConfirmTitles, messagePlayerStorageConfirm);
    }
    std::string MessagePlayerStorageCancel() const
    {
        return Language::GetText(messagePlayerStorageCancelTitles, messagePlayerStorageCancel);
    }
    std::string MessageGuildStorageConfirm() const
    {
        return Language::GetText(messageGuildStorageConfirmTitles, messageGuildStorageConfirm);
    }
    std::string MessageGuildStorageCancel() const
    {
        return Language::GetText(messageGuildStorageCancelTitles, messageGuildStorageCancel);
    }
    std::string MessageRepairItemConfirm() const
    {
        return Language::GetText(messageRepairItemConfirmTitles, messageRepairItemConfirm);
    }
    std::string MessageRepairItemCancel() const
    {
        return Language::GetText(messageRepairItemCancelTitles, messageRepairItemCancel);
    }

    // Returns a reference that stays valid while the panel keeps the list, and creates the
    // component on the first call, so even a first read changes the panel's object.
    UIList& CacheMenuList();
    UIList& CacheSellItemList();
    /// Single selection, set at every read.
    UINpcSellItemSelectionManager& CacheSellItemSelectionManager();
    /// Draws the last node again, without taking it out first.
    void ReRenderUI();
    // Handler for a change of the playing character; it follows the new one if the record is an
    // entity.
    void GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& record);
    // Run through the "Show" and "Hide" hooks; they connect and disconnect the shop's selection
    // and its detail dialog.
    void Show_Builtin();
    void Hide_Builtin();
    // These three keep row and dialog in step. OnDeselectSellItem mutes the onHide listener while
    // it hides the dialog, so the pair does not call each other in a circle.
    void OnSelectSellItem(Engine::Ref<UINpcSellItem> entry);
    void OnDeselectSellItem(Engine::Ref<UINpcSellItem> entry);
    void OnSellItemDialogHide();
    // Empty before the first assignment and after a null node has been assigned.
    const Engine::Ref<BaseNpcDialog>& LastData() const { return _lastData; }

    // INpcDialogPanel.
    INpcDialogUser* DialogUser() override;
    // Called with the node's type; it changes no state of the panel itself.
    void RaiseSwitchEvent(NpcDialogType type) override;
    // Const and without effect on screen: it only builds the action, which is drawn once it is
    // passed to SetMenuActions.
    NpcDialogMenuAction CaptionAction(NpcDialogCaption caption, std::int32_t menuIndex) const override;
    // Tells whether entries can be drawn at all. A node without a menu to show can still take its
    // choice through SelectMenu.
    bool HasMenuTemplate() const override { return static_cast<bool>(uiMenuPrefab); }
    void SetMenuActions(const std::vector<NpcDialogMenuAction>& actions) override;
    // Silently ignores an index outside 0 to 255, a missing character or action component, and a
    // second choice for the same assigned node.
    void SelectMenu(std::int32_t menuIndex) override;
    // Replaces the whole shop list and drops the current selection, so a redraw of the node also
    // closes an open detail dialog.
    void ShowSellItems(const std::vector<NpcSellItem>& sellItems) override;
    void HideSellItems() override;
    bool HasQuestView() const override { return static_cast<bool>(uiCharacterQuest); }
    // The Show methods for the sub-views do nothing when the view is not authored, so calling one
    // without the matching Has check is allowed but draws nothing.
    void ShowQuestView(const CharacterQuest& record, std::int32_t index) override;
    void HideQuestView() override;
    bool HasCraftView() const override { return static_cast<bool>(uiCraftItem); }
    void ShowCraftView(const ItemCraft& itemCraft) override;
    void HideCraftView() override;
    bool HasConfirmRequirementView() const override { return static_cast<bool>(uiConfirmRequirement); }
    void ShowConfirmRequirement(const NpcDialogConfirmRequirement& requirement) override;
    void HideConfirmRequirement() override;
    void HideMenu() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Called for a newly assigned node; unlike ReRenderUI it removes the old node's parts and
    // allows a new choice.
    void UpdateData() override;

private:
    // The single place that adds or removes the entity listeners; an empty reference stops
    // following.
    void TrackPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& entity);

    // Kept apart from the assigned data, because by the time UpdateData runs that data is already
    // the new node, and the old one is still needed to remove its parts.
    Engine::Ref<BaseNpcDialog> _lastData;
    // Remembered so the listeners are removed from the entity they were added to, even after the
    // playing character has changed.
    Engine::Ref<BasePlayerCharacterEntity> _previousEntity;
    // The caches are empty until first use; both lists are components on the panel's own object.
    Engine::Ref<UIList> _cacheMenuList;
    Engine::Ref<UIList> _cacheSellItemList;
    Engine::Ref<UINpcSellItemSelectionManager> _cacheSellItemSelectionManager;
    /// The choice a node without a menu takes by itself went out for the node last assigned; a redraw does not
    /// send it again, or it would reach the server's next node or pay for the service twice.
    bool _automaticChoiceSent = false;
};

}  // namespace Korvane
