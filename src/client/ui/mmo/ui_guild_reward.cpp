/*
 * Shows the rows of one guild reward table, with what the playing character has claimed or may
 * claim, and sends claims to the REST service. UIClaimableGuildRewards loads the rows, waits for
 * their pictures, then fills a UIClaimableGuildReward for each; that entry sets its signs and
 * hands the reward itself to a UIGuildReward for text, icon and contents. A claim travels from the
 * entry to the service, and success calls Refresh on the linked panel, which starts the load
 * again. Both coroutines check IsAlive after waiting and before they use members.
 */
#include "client/ui/mmo/ui_guild_reward.h"

#include "client/components/external_texture_manager.h"
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "game/character/character_text_forms.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/rooms/base_room_manager.h"
#include "services/rest/service_utils.h"

#include <exception>
#include <string>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGuildReward,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeyRewardLevel, uiTextTitle,
                                   uiTextDescription, uiTextRewardLevel, rawImageIcon, imageIcon, noIconTexture,
                                   uiRewards),
                            METHODS(SetImageItem));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIClaimableGuildReward,
                            FIELDS(uiGuildReward, claimedSigns, notClaimedSigns, canClaimSigns, cannotClaimSigns,
                                   uiClaimableGuildRewards),
                            METHODS(OnClickClaim, OnConfirmClaim));
DESCRIBE(Korvane::MMO::ClaimableGuildRewardDataEvent,
         Engine::AuthoredEvent<Korvane::GuildRewardingRestClient::ClaimableGuildRewardDto>);
DESCRIBE(Korvane::MMO::UIClaimableGuildRewardEvent,
         Engine::AuthoredEvent<Engine::Ref<Korvane::MMO::UIClaimableGuildReward>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::MMO::UIClaimableGuildRewardSelectionManager);
// tableId picks the reward table that Load asks for. The cached list and selection manager are not
// listed, since they are created or looked up on first use.
DESCRIBE(Korvane::MMO::UIClaimableGuildRewards, Korvane::UIBase,
         FIELDS(tableId, listEmptyObject, uiDialog, uiPrefab, uiContainer, preloaderObject),
         METHODS(Refresh, OnClickClaim));

namespace Korvane::MMO {

namespace ui_guild_reward_cpp {

// Switches a whole group of signs at once and skips empty slots in the list.
void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

}  // namespace ui_guild_reward_cpp

void UIGuildReward::UpdateData()
{
    const GuildRewardingRestClient::GuildRewardDto& reward = Data();
    // Both icons are reset before the new one is chosen. An entry that is filled again would
    // otherwise keep the previous row's picture when the new row has none or its texture is still
    // loading.
    if (imageIcon)
        imageIcon->Owner().SetActive(false);
    if (rawImageIcon)
        rawImageIcon->SetTexture(noIconTexture);
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, reward.title);
    FormattedLabel::Set(uiTextDescription, formatKeyDescription, reward.description);
    FormattedLabel::Set(uiTextRewardLevel, formatKeyRewardLevel, std::to_string(reward.guildLevel));
    if (uiRewards)
        uiRewards->SetData(
            UIRewardingData::Create(ServiceUtils::GetMail(MailRestClient::ClaimableMailDto::Of(reward), 1)));
    SetImageItem();
}

// Picks one of two icon sources. A row with an iconUrl uses the raw image and leaves imageIcon
// hidden after UpdateData; a row without one uses the items and unlockables and leaves the raw
// image on noIconTexture. Called on its own, it does not repeat the reset that UpdateData makes.
void UIGuildReward::SetImageItem()
{
    const GuildRewardingRestClient::GuildRewardDto& reward = Data();
    if (IsBlank(reward.iconUrl)) {
        if (!imageIcon)
            return;
        std::vector<CharacterItem> items;
        try {
            // If reading throws, the assignment never happens and items stays empty, so the call
            // below still runs with the unlockables alone.
            items = CharacterDataExtensions::ReadItems(reward.items);
        } catch (const std::exception&) {
            // A packed list that does not read shows the first unlockable, or no icon.
        }
        UIComponentExtensions::SetImageItem(imageIcon, items,
                                            UserDataExtensions::ReadUnlockableContents(reward.unlockableContents));
        return;
    }
    if (rawImageIcon)
        UIComponentExtensions::SetRawImageExternalTexture(rawImageIcon, reward.iconUrl, noIconTexture);
}

// The two flags are independent and each drives an opposite pair of signs. A row with isClaimed
// false and canClaim false turns on notClaimedSigns and cannotClaimSigns. An object placed in
// several lists keeps the state of the last call that includes it.
void UIClaimableGuildReward::UpdateData()
{
    ui_guild_reward_cpp::SetAll(claimedSigns, Data().isClaimed);
    ui_guild_reward_cpp::SetAll(notClaimedSigns, !Data().isClaimed);
    ui_guild_reward_cpp::SetAll(canClaimSigns, Data().canClaim);
    ui_guild_reward_cpp::SetAll(cannotClaimSigns, !Data().canClaim);
    if (uiGuildReward)
        uiGuildReward->SetData(Data().reward);
}

void UIClaimableGuildReward::OnClickClaim()
{
    OnConfirmClaim();
}

// Identifies the reward by table id and guild level, with no row id: the level 5 row of a table is
// claimed as that tableId with rewardLevel 5. The canClaim flag is not consulted here.
void UIClaimableGuildReward::OnConfirmClaim()
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return;
    GuildRewardingRestClient::ClaimGuildRewardDto claim;
    claim.characterId = character->Id();
    claim.tableId = Data().reward.tableId;
    claim.rewardLevel = Data().reward.guildLevel;
    // The request is moved into the coroutine's by-value parameter. The local ends when this
    // method returns, while the coroutine may still be waiting, so a reference parameter would
    // dangle.
    Claim(std::move(claim)).Forget();
}

Engine::Task<> UIClaimableGuildReward::Claim(GuildRewardingRestClient::ClaimGuildRewardDto claim)
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->GuildRewardingRestClient())
        co_return;
    const auto result = co_await client->GuildRewardingRestClient()->ClaimGuildRewards(claim);
    // On a true result the panel is not reloaded, so the rows keep the state they had before the
    // claim.
    if (MmoUI::ShowUnhandled(result))
        co_return;
    MmoUI::ShowMessage(UITextKeys::UI_LABEL_SUCCESS, UITextKeys::UI_MAIL_CHECK);
    // The entry may have been destroyed during the request, so IsAlive has to come before the
    // member is read.
    if (IsAlive() && uiClaimableGuildRewards)
        uiClaimableGuildRewards->Refresh();
}

// The list component is added once and takes uiPrefab and uiContainer at that moment; later
// changes to those fields do not reach it.
Engine::Ref<UIList> UIClaimableGuildRewards::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

// Prefers a selection manager already on the object and adds one only if there is none. Single
// selection is set again on each call.
Engine::Ref<UIClaimableGuildRewardSelectionManager> UIClaimableGuildRewards::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIClaimableGuildRewardSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIClaimableGuildRewardSelectionManager>());
    }
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

void UIClaimableGuildRewards::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIClaimableGuildRewardSelectionManager> manager = CacheSelectionManager();
    UIListDetailDialog::Listen(*this, manager->eventOnSelected, &UIClaimableGuildRewards::OnSelect,
                               manager->eventOnDeselected, &UIClaimableGuildRewards::OnDeselect, uiDialog,
                               &UIClaimableGuildRewards::OnDialogHide);
    // Comes after the listeners are attached. Enabling the panel again therefore also fetches the
    // claim states anew.
    Refresh();
}

void UIClaimableGuildRewards::OnDisable()
{
    UIBase::OnDisable();
    // Removed before the deselection, so that hiding the dialog as a result does not run
    // OnDialogHide on a disabled panel.
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIClaimableGuildRewards::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

// The order matters: deselect while the old entry is still known, empty the manager, then start
// the load that registers new entries.
void UIClaimableGuildRewards::Refresh()
{
    const Engine::Ref<UIClaimableGuildRewardSelectionManager> manager = CacheSelectionManager();
    manager->DeselectSelectedUI();
    manager->Clear();
    Load().Forget();
}

Engine::Task<> UIClaimableGuildRewards::Load()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    // Leaves before the busy indicator is switched on, so an early exit cannot leave it showing.
    if (!client || !client->GuildRewardingRestClient() || !character)
        co_return;
    MmoUI::SetBusy(preloaderObject, true);
    const auto result =
        co_await client->GuildRewardingRestClient()->GetGuildRewardingInformation(tableId, character->Id());
    // Must come before preloaderObject is used again, because the panel may have been destroyed
    // during the request.
    if (!IsAlive())
        co_return;
    MmoUI::SetBusy(preloaderObject, false);
    std::vector<GuildRewardingRestClient::ClaimableGuildRewardDto> rows;
    // A failed request leaves rows empty, so it ends in the same way as an empty table: list
    // hidden, listEmptyObject shown.
    if (!MmoUI::Failed(result))
        rows = result.Content().rewards;
    if (rows.empty()) {
        CacheList()->HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        co_return;
    }
    MmoUI::SetBusy(preloaderObject, true);
    // Every picture starts loading at once; the list waits for all of them.
    std::vector<Engine::Task<Engine::Ref<Engine::TextureAsset>>> pictures;
    // Rows with a blank iconUrl add no task, as their icon comes from items or unlockables. If no
    // row has a picture, the wait below ends at once.
    for (const GuildRewardingRestClient::ClaimableGuildRewardDto& row : rows)
        if (!IsBlank(row.reward.iconUrl))
            pictures.push_back(ExternalTextureManager::Load(row.reward.iconUrl));
    // The loaded textures are not kept here; SetImageItem asks for each by its URL when the row is
    // filled.
    for (Engine::Task<Engine::Ref<Engine::TextureAsset>>& picture : pictures)
        co_await picture;
    // Checked a second time because the picture loads are further points at which the panel can
    // disappear.
    if (!IsAlive())
        co_return;
    MmoUI::SetBusy(preloaderObject, false);
    const Engine::Ref<UIClaimableGuildRewardSelectionManager> manager = CacheSelectionManager();
    const Engine::Ref<UIClaimableGuildRewards> self = Engine::RefTo(*this);
    // The callback refers to the locals manager and self, so it may only be called before this
    // coroutine ends. An object lacking the entry component is skipped and cannot be selected.
    CacheList()->Generate(rows, [&](int, const GuildRewardingRestClient::ClaimableGuildRewardDto& row,
                                    const Engine::Ref<Engine::SceneObject>& object) {
        const Engine::Ref<UIClaimableGuildReward> entry =
            object ? object->GetComponent<UIClaimableGuildReward>() : nullptr;
        if (!entry)
            return;
        entry->SetData(row);
        entry->uiClaimableGuildRewards = self;
        entry->Show();
        manager->Add(entry);
    });
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
}

// Acts on the selected entry and does nothing without one, which is also the case after Refresh
// has cleared the selection.
void UIClaimableGuildRewards::OnClickClaim()
{
    if (const Engine::Ref<UIClaimableGuildReward>& selected = CacheSelectionManager()->SelectedUI())
        selected->OnClickClaim();
}

void UIClaimableGuildRewards::OnSelect(Engine::Ref<UIClaimableGuildReward> entry)
{
    if (!uiDialog || !entry)
        return;
    // The dialog is given the selection manager and the row's data before it is shown, so it does
    // not appear with the previous row's content.
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*CacheSelectionManager());
    uiDialog->SetData(entry->Data());
    uiDialog->Show();
}

// Receives the OnDialogHide listener as well, because hiding the dialog would otherwise be one
// more source of deselection.
void UIClaimableGuildRewards::OnDeselect(Engine::Ref<UIClaimableGuildReward>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UIClaimableGuildRewards::OnDialogHide);
}

// Closing the dialog also drops the selection, so the panel's claim button no longer acts on that
// row.
void UIClaimableGuildRewards::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

}  // namespace Korvane::MMO
