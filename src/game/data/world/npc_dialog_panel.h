#pragma once

#include "engine/base/ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class UISprite;
}

namespace Korvane {

struct CharacterQuest;

class INpcDialogUser;
struct ItemCraft;
struct NpcDialogConfirmRequirement;
struct NpcSellItem;
enum class NpcDialogType : std::uint8_t;

/// One choice of the dialog panel's menu: what it says, its icon, and the index the server gets when it is picked.
struct NpcDialogMenuAction {
    std::string title;
    Engine::Ref<Engine::UISprite> icon;
    std::int32_t menuIndex = 0;
};

/// The standard choices whose captions and icons the panel's layout sets.
enum class NpcDialogCaption : std::uint8_t {
    QuestAccept,
    QuestDecline,
    QuestAbandon,
    QuestComplete,
    CraftItemConfirm,
    CraftItemCancel,
    SaveRespawnPointConfirm,
    SaveRespawnPointCancel,
    WarpConfirm,
    WarpCancel,
    RefineItemConfirm,
    RefineItemCancel,
    DismantleItemConfirm,
    DismantleItemCancel,
    PlayerStorageConfirm,
    PlayerStorageCancel,
    GuildStorageConfirm,
    GuildStorageCancel,
    RepairItemConfirm,
    RepairItemCancel,
};

/// What a dialog node draws into when the client shows it: the client's dialog panel implements this, and each
/// node kind decides which of its parts it uses (BaseNpcDialog::RenderUI). A part the layout lacks answers false
/// to its Has* test and ignores its show and hide calls.
class INpcDialogPanel {
public:
    virtual ~INpcDialogPanel() = default;
    /// The playing character as the dialog sees it; none without one.
    virtual INpcDialogUser* DialogUser() = 0;
    /// Tells the layout which kind of node it shows now.
    virtual void RaiseSwitchEvent(NpcDialogType type) = 0;
    /// The caption's text in the current language and its icon, for the given menu index.
    virtual NpcDialogMenuAction CaptionAction(NpcDialogCaption caption, std::int32_t menuIndex) const = 0;
    /// Without a menu template the service kinds confirm at once.
    virtual bool HasMenuTemplate() const = 0;
    /// Rebuilds the menu from the actions; its root shows only when there are some.
    virtual void SetMenuActions(const std::vector<NpcDialogMenuAction>& actions) = 0;
    /// Sends the choice that a node drawn without a menu takes by itself: once for each node assigned to the panel,
    /// however often that node is drawn again.
    virtual void SelectMenu(std::int32_t menuIndex) = 0;
    virtual void ShowSellItems(const std::vector<NpcSellItem>& sellItems) = 0;
    virtual void HideSellItems() = 0;
    virtual bool HasQuestView() const = 0;
    /// Shows the record of the node's quest; `index` is its place in the character's list, -1 for a new record.
    virtual void ShowQuestView(const CharacterQuest& record, std::int32_t index) = 0;
    virtual void HideQuestView() = 0;
    virtual bool HasCraftView() const = 0;
    virtual void ShowCraftView(const ItemCraft& itemCraft) = 0;
    virtual void HideCraftView() = 0;
    virtual bool HasConfirmRequirementView() const = 0;
    virtual void ShowConfirmRequirement(const NpcDialogConfirmRequirement& requirement) = 0;
    virtual void HideConfirmRequirement() = 0;
    virtual void HideMenu() = 0;
};

}  // namespace Korvane
