/*
 * Shows one gacha category: builds a tab for each box, fills the panel from the selected tab and
 * starts draws and guarantee claims. Refresh rebuilds the tabs and selects the first, and the
 * selection manager's event leads to OnSelect, which writes the banner, title, prices and
 * guarantee. The other actions ask SelectedBox for the current box. A draw passes through a
 * balance check and a confirmation before it reaches UIGachas, whose userGachaCount in turn feeds
 * the guarantee progress.
 */
#include "client/ui/gacha/ui_gacha_category.h"

#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/gacha/ui_gacha_dialogs.h"
#include "client/ui/gacha/ui_gacha_reward.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/character/player_value_records.h"
#include "services/mmo/instances/mmo_client_instance.h"

DESCRIBE_UI_SELECTION_MANAGER(Korvane::MMO::UIGachaSelectionTabbar);
DESCRIBE(Korvane::MMO::UIGachaCategory, Korvane::UIBase,
         FIELDS(uiGachaTap, toggleContainer, imageBanner, imageBannerText, noBannerTexture, gachaButtonOne,
                gachaButtonTen, uiGachas, uiGachaInfo, uiGachaConfirm, uiGachaInsufficient, uIGachaClaimGuarantee,
                textTitle, guaranteeRoot, progress, textProgress, textGuarantee, iconGuarantee, buttonClaim, fx,
                preloaderObject),
         METHODS(OnClickOpenOne, OnClickOpenTen, OpenAgain, OnClaimGuarantee, OnOpenInfo, RefreshGuarantee));

namespace Korvane::MMO {

UIList& UIGachaCategory::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiGachaTap, toggleContainer);
}

UIGachaSelectionTabbar& UIGachaCategory::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner(), UISelectionMode::Toggle);
}

void UIGachaCategory::OnEnable()
{
    // The panel opens with the busy indicator off, whatever state it was left in.
    MmoUI::SetBusy(preloaderObject, false);
    UIGachaSelectionTabbar& manager = CacheSelectionManager();
    // Removing before adding keeps a single registration however often the panel is enabled or
    // refreshed; a second one would run OnSelect twice for one selection.
    manager.eventOnSelected.RemoveListener(*this, &UIGachaCategory::OnSelect);
    manager.eventOnSelected.AddListener(*this, &UIGachaCategory::OnSelect);
}

void UIGachaCategory::Refresh(const GachaRestClient::GachaCategoryDto& data)
{
    // A category without boxes lists no tabs; the box panel keeps what it showed.
    UIGachaSelectionTabbar& manager = CacheSelectionManager();
    // The tabs of the previous category go first, or each category's tabs would be listed beside the last ones.
    manager.eventOnSelected.RemoveListener(*this, &UIGachaCategory::OnSelect);
    manager.eventOnSelected.AddListener(*this, &UIGachaCategory::OnSelect);
    manager.DeselectSelectedUI();
    // Empties the manager before the new entries are added, so its index 0 is the first box of
    // this category.
    manager.Clear();
    CacheList().Generate(data.gachas, [&manager](int, const GachaRestClient::GachaBoxDto& box,
                                                 const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIGachaTap> ui = entry ? entry->GetComponent<UIGachaTap>() : nullptr;
        if (!ui)
            return;
        // The data must be in place before the tab can be selected, because OnSelect reads it from
        // the tab.
        ui->SetData(box);
        ui->Show();
        manager.Add(ui);
    });
    // Selecting the first tab is what fills the panel. An empty category stops at the count, and a
    // tab that is already selected is not selected again.
    if (manager.Count() > 0 && manager.SelectedUI() != manager.Get(0))
        manager.Select(0);
}

void UIGachaCategory::OnSelect(Engine::Ref<UIGachaTap> ui)
{
    if (!ui)
        return;
    // The selected tab loses its overlay here; Deselect at the end of this method puts it on the
    // others.
    if (ui->imageDeselect)
        ui->imageDeselect->SetActive(false);
    const GachaRestClient::GachaBoxDto& box = ui->Data();
    UIComponentExtensions::SetRawImageExternalTexture(imageBanner, box.bannerUrl, noBannerTexture, true);
    UIComponentExtensions::SetRawImageExternalTexture(imageBannerText, box.bannerTextUrl, noBannerTexture, true);
    if (textTitle) {
        textTitle->SetText(box.title);
        // The title's length changes with the box, so the parent's layout is rebuilt at once
        // rather than in a later layout pass. A title without a parent skips this.
        if (Engine::Transform* parent = textTitle->GetTransform().Parent())
            if (const Engine::Ref<Engine::RectTransform> rect = parent->Owner().GetComponent<Engine::RectTransform>())
                Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    // Takes its box from the selection manager, not from the tab passed in, so the manager must
    // already report the new tab at this point.
    RefreshGuarantee();
    SetButtonOpen(static_cast<CurrencyType>(box.currencyType), box.priceOne, box.priceTen);
    Deselect(ui);
}

void UIGachaCategory::RefreshGuarantee()
{
    const std::optional<GachaRestClient::GachaBoxDto> box = SelectedBox();
    if (!box)
        return;
    // A target of 0 means the box has no guarantee. This exit also keeps the division below from
    // dividing by zero.
    if (!box->guaranteeItem || box->guaranteeItem->guarantee == 0) {
        if (guaranteeRoot)
            guaranteeRoot->SetActive(false);
        return;
    }
    const GachaRestClient::GachaGuarantee& guarantee = *box->guaranteeItem;
    // Stays 0 when the player's counts have no record for this box, which then shows as "0/90" for
    // a target of 90.
    std::int32_t count = 0;
    if (uiGachas)
        for (const GachaRestClient::DropDto& drop : uiGachas->userGachaCount)
            if (drop.gachaId == box->id) {
                count = drop.count;
                break;
            }
    if (guaranteeRoot)
        guaranteeRoot->SetActive(true);
    UIComponentExtensions::SetRawImageExternalTexture(iconGuarantee, guarantee.iconUrl, noBannerTexture, true);
    if (textGuarantee)
        textGuarantee->SetText(guarantee.title);
    if (textProgress)
        textProgress->SetText(Engine::Strings::Format("{0}/{1}", count, guarantee.guarantee));
    // A count of 45 with a target of 90 fills half the bar. The claim button and the effect switch
    // on from 90 upwards, and a count of 95 still reads "95/90".
    const float ratio = static_cast<float>(count) / static_cast<float>(guarantee.guarantee);
    if (progress)
        progress->SetValue(ratio);
    if (buttonClaim)
        buttonClaim->SetInteractable(ratio >= 1.0f);
    if (fx)
        fx->SetActive(ratio >= 1.0f);
}

void UIGachaCategory::SetButtonOpen(CurrencyType currency, std::int32_t priceOne, std::int32_t priceTen)
{
    if (gachaButtonOne)
        gachaButtonOne->SetButtonOpen(currency, priceOne);
    if (gachaButtonTen)
        gachaButtonTen->SetButtonOpen(currency, priceTen);
}

void UIGachaCategory::Deselect(const Engine::Ref<UIGachaTap>& uiSelect)
{
    UIGachaSelectionTabbar& manager = CacheSelectionManager();
    // The loop knows no count: it ends at the first index for which the manager returns no tab.
    for (int i = 0; const Engine::Ref<UIGachaTap> tab = manager.Get(i); ++i) {
        if (tab == uiSelect)
            continue;
        if (tab->imageDeselect)
            tab->imageDeselect->SetActive(true);
        tab->Deselect();
    }
}

// Returns a copy of the box, so callbacks and routines can keep it while the tabs are rebuilt
// under them.
std::optional<GachaRestClient::GachaBoxDto> UIGachaCategory::SelectedBox()
{
    const Engine::Ref<UIGachaTap>& selected = CacheSelectionManager().SelectedUI();
    if (!selected)
        return std::nullopt;
    return selected->Data();
}

// Runs in three steps: the balance check, the confirmation dialog, then the request through
// UIGachas. Stopping at any of them sends nothing.
void UIGachaCategory::OpenGacha(std::int32_t amount)
{
    const std::optional<GachaRestClient::GachaBoxDto> box = SelectedBox();
    if (!box)
        return;
    // Any amount other than 1 is charged the price for ten, so callers pass 1 or 10.
    const std::int32_t price = amount == 1 ? box->priceOne : box->priceTen;
    const CurrencyType currency = static_cast<CurrencyType>(box->currencyType);
    const Engine::Ref<UIGachaCategory> self = Engine::RefTo(*this);
    // The callbacks may run long after this call, when the player confirms. They carry their own
    // copy of the box and price, and test the panel again before using it.
    IsValidBalance(currency, price, [self, currency, price, amount, box = *box] {
        if (!self || !self->uiGachaConfirm)
            return;
        self->uiGachaConfirm->ShowDialogConfirm(currency, price, [self, currency, price, amount, box] {
            if (!self || !self->uiGachas)
                return;
            // The currency, price and box are stored before the request, so UIGachas already holds
            // them when the draw starts.
            self->uiGachas->curCurrency = currency;
            self->uiGachas->curPrice = price;
            self->uiGachas->curGachaData = box;
            // Recorded on confirmation, so OpenAgain repeats the last confirmed amount and not one
            // that was cancelled.
            self->curOpenAmount = amount;
            self->uiGachas->OpenGacah(box.id, amount);
        });
    });
}

void UIGachaCategory::IsValidBalance(CurrencyType currency, std::int32_t price, const std::function<void()>& OnApprove)
{
    const bool enough = MmoUI::CanPay(currency, price);
    if (enough) {
        if (OnApprove)
            OnApprove();
    } else if (uiGachaInsufficient) {
        // The 10 is the rate the dialog uses for a soft currency shortage: a price of 500 is
        // offered for 50 of the hard currency. The callback is not run on this path.
        uiGachaInsufficient->ShowDialogInsufficien(currency, price, 10);
    }
}

void UIGachaCategory::OpenAgain()
{
    // Before the first confirmed draw the amount is 0 and nothing happens. The repeat goes through
    // the balance check and confirmation again, for whichever box is selected now.
    if (curOpenAmount == 1 || curOpenAmount == 10)
        OpenGacha(curOpenAmount);
}

void UIGachaCategory::OnClaimGuarantee()
{
    if (const std::optional<GachaRestClient::GachaBoxDto> box = SelectedBox())
        StartRoutine(ClaimGuarantee(box->id));
}

Engine::Task<> UIGachaCategory::ClaimGuarantee(std::int32_t gachaId)
{
    // The indicator goes on before the client is looked up, so the exit without a client and the
    // one after the reply both have to switch it off.
    MmoUI::SetBusy(preloaderObject, true);
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->GachaRestClient()) {
        MmoUI::SetBusy(preloaderObject, false);
        co_return;
    }
    GachaRestClient::GachaOpenDto request;
    request.gachaId = gachaId;
    const GachaRestClient::Result<GachaRestClient::GachanRewardDto> result =
        co_await client->GachaRestClient()->ClaimGuaranteeRewards(request);
    MmoUI::SetBusy(preloaderObject, false);
    // A failed claim leaves the stored counts and the progress as they were and opens no reward
    // dialog.
    if (MmoUI::Failed(result))
        co_return;
    // The new counts must be stored before RefreshGuarantee, which reads them to redraw the
    // progress and the claim button.
    if (uiGachas)
        uiGachas->userGachaCount = result.Content().userGachaCount;
    RefreshGuarantee();
    if (uIGachaClaimGuarantee)
        uIGachaClaimGuarantee->ShowReward(result.Content().rewardData);
}

void UIGachaCategory::OnOpenInfo()
{
    if (const std::optional<GachaRestClient::GachaBoxDto> box = SelectedBox(); box && uiGachaInfo)
        uiGachaInfo->ShowListRarity(*box);
}

void UIGachaCategory::OnDestroy()
{
    UIBase::OnDestroy();
    uiGachaTap = nullptr;
    toggleContainer = nullptr;
    imageBanner = nullptr;
    imageBannerText = nullptr;
    noBannerTexture = nullptr;
    gachaButtonOne = nullptr;
    gachaButtonTen = nullptr;
    uiGachas = nullptr;
    uiGachaInfo = nullptr;
    uiGachaConfirm = nullptr;
    uiGachaInsufficient = nullptr;
    uIGachaClaimGuarantee = nullptr;
    textTitle = nullptr;
    guaranteeRoot = nullptr;
    progress = nullptr;
    textProgress = nullptr;
    textGuarantee = nullptr;
    iconGuarantee = nullptr;
    buttonClaim = nullptr;
    fx = nullptr;
    preloaderObject = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

}  // namespace Korvane::MMO
