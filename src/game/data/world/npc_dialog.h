#pragma once

#include "game/data/items/item_craft.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/world/npc_dialog_base.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class UISprite;
}

namespace Korvane {

class BaseItem;
class IPlayerCharacterData;
enum class UITextKeys : std::uint16_t;

enum class NpcDialogType : std::uint8_t {
    Normal = 0,
    Quest = 1,
    Shop = 2,
    CraftItem = 3,
    SaveRespawnPoint = 4,
    Warp = 5,
    RefineItem = 6,
    PlayerStorage = 7,
    GuildStorage = 8,
    DismantleItem = 9,
    RepairItem = 10,
};

/// One menu entry of a normal dialog.
struct NpcDialogMenu {
    std::string title;
    std::vector<LanguageData> titles;
    Engine::Ref<Engine::UISprite> icon;  ///< Shown on the entry; optional.
    std::vector<NpcDialogCondition> showConditions;
    bool isCloseMenu = false;
    Engine::Ref<BaseNpcDialog> dialog;  ///< The dialog that follows; also an output port.

    std::string Title() const;
    /// The follow-up dialog's menu test, then every show condition.
    bool IsPassConditions(INpcDialogUser& user) const;
};

/// The fee of a respawn-point save or a warp.
struct NpcDialogConfirmRequirement {
    std::int32_t softCurrency = 0;
    std::vector<CurrencyAmount> currencyAmounts;
    std::vector<ItemAmount> itemAmounts;

    bool HasConfirmConditions() const;
};

/// One shop entry; buying goes through the gameplay rule.
struct NpcSellItem {
    Engine::Ref<BaseItem> item;
    std::int32_t level = 0;
    std::int32_t amount = 0;
    std::int32_t sellPrice = 0;
    std::vector<CurrencyAmount> sellPrices;
};

namespace NpcDialogDetail {
/// The place of the quest's record in the character's list, -1 without one.
int IndexOfQuest(const IPlayerCharacterData& character, std::int32_t questDataId);
}  // namespace NpcDialogDetail

/// The standard dialog node: a text with menu entries, a quest offer, a shop, a craft, a respawn-point save, a
/// warp, or the opening of the refine, storage, dismantle or repair services. The server re-checks every pick:
/// the entry's conditions, the validity of the next dialog and its server enter actions. Shared authored data:
/// the conversation state lives with the user.
class NpcDialog : public BaseNpcDialog {
public:
    static constexpr std::int32_t QUEST_ACCEPT_MENU_INDEX = 0;
    static constexpr std::int32_t QUEST_DECLINE_MENU_INDEX = 1;
    static constexpr std::int32_t QUEST_ABANDON_MENU_INDEX = 2;
    static constexpr std::int32_t QUEST_COMPLETE_MENU_INDEX = 3;
    static constexpr std::int32_t CONFIRM_MENU_INDEX = 0;
    static constexpr std::int32_t CANCEL_MENU_INDEX = 1;

    NpcDialogType type = NpcDialogType::Normal;
    std::vector<NpcDialogMenu> menus;  ///< Only the first 256 can be picked: a pick travels as one byte.
    NpcDialogConfirmRequirement confirmRequirement;
    Engine::Ref<Korvane::Quest> quest;
    Engine::Ref<BaseNpcDialog> questAcceptedDialog;
    Engine::Ref<BaseNpcDialog> questDeclinedDialog;
    Engine::Ref<BaseNpcDialog> questAbandonedDialog;
    Engine::Ref<BaseNpcDialog> questCompletedDialog;
    std::vector<NpcSellItem> sellItems;
    Korvane::ItemCraft itemCraft;
    Engine::Ref<BaseNpcDialog> craftDoneDialog;
    Engine::Ref<BaseNpcDialog> craftItemWillOverwhelmingDialog;
    Engine::Ref<BaseNpcDialog> craftNotMeetRequirementsDialog;
    Engine::Ref<BaseNpcDialog> craftCancelDialog;
    Engine::Ref<BaseMapInfo> saveRespawnMap;
    glm::vec3 saveRespawnPosition{0, 0, 0};
    Engine::Ref<BaseNpcDialog> saveRespawnConfirmDialog;
    Engine::Ref<BaseNpcDialog> saveRespawnCancelDialog;
    WarpPortalType warpPortalType = WarpPortalType::Default;
    Engine::Ref<BaseMapInfo> warpMap;
    glm::vec3 warpPosition{0, 0, 0};
    bool warpOverrideRotation = false;
    glm::vec3 warpRotation{0, 0, 0};
    Engine::Ref<BaseNpcDialog> warpCancelDialog;
    Engine::Ref<BaseNpcDialog> refineItemCancelDialog;
    Engine::Ref<BaseNpcDialog> dismantleItemCancelDialog;
    Engine::Ref<BaseNpcDialog> storageCancelDialog;
    Engine::Ref<BaseNpcDialog> repairItemCancelDialog;

    NpcDialog();
    ~NpcDialog() override;

    /// Registers the follow-up dialogs, the goods and their prices, the craft's items and currencies, the maps and
    /// the quest: a whole conversation registers from its start dialog.
    void PrepareRelatesData() override;
    /// A quest offer shows only while its quest can be received.
    bool IsPassMenuCondition(INpcDialogUser& user) override;
    /// A quest, craft, respawn or warp dialog without its one required reference warns and answers false.
    bool ValidateDialog(INpcDialogUser& user) override;
    void GoToNextDialog(INpcDialogUser& user, std::uint8_t menuIndex) override;
    void SetDialogByPort(const NpcDialogPort& from, const NpcDialogPort* to) override;
    bool IsShop() const override { return type == NpcDialogType::Shop; }

    /// The menu indices that the panel offers the user for this dialog, in order (normal entries whose conditions
    /// pass; the quest, craft and confirm choices that apply). The panel adds captions and icons.
    std::vector<std::int32_t> GetMenuIndices(INpcDialogUser& user) const;
    /// Clears the parts of the other kinds, raises the kind's switch event, fills the kind's parts and then the
    /// menu. A panel without a menu template confirms save, warp and the services at once.
    void RenderUI(INpcDialogPanel& panel) override;
    void UnrenderUI(INpcDialogPanel& panel) override;

    /// Takes the fee when the user can pay all of it; otherwise names what is short and takes nothing.
    bool PassConfirmConditions(INpcDialogUser& user, UITextKeys& gameMessage);

private:
    void ShowDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc,
                    const Engine::Ref<BaseNpcDialog>& dialog);
    void GoToNextNormalDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc, std::uint8_t menuIndex);
    void GoToNextQuestDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc, std::uint8_t menuIndex);
    void GoToNextServiceDialog(INpcDialogUser& user, const Engine::Ref<Engine::Object>& npc, std::uint8_t menuIndex);
};

}  // namespace Korvane
