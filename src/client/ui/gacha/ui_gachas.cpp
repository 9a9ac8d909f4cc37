/*
 * Runs the lobby's gacha screen from loading the categories to the end of a draw. Enabling the
 * screen subscribes to the selection and starts LoadCategories, which fills the toggles; picking a
 * toggle passes its category to the category panel. OpenGacah starts Open, which sends the draw
 * request and hands a successful answer to GachaState, where the cut scene and the reveal are
 * awaited one after the other. That sequence reads curGachaData, curCurrency and curPrice, so they
 * have to describe the box being drawn before it starts. userGachaCount is shared by both paths
 * and replaced by each successful answer.
 */
#include "client/ui/gacha/ui_gachas.h"

#include "client/components/external_texture_manager.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/gacha/gacha_cut_scene.h"
#include "client/ui/gacha/gacha_item.h"
#include "client/ui/gacha/ui_gacha_category.h"
#include "client/ui/gacha/ui_gacha_reward.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/raw_image.h"
#include "game/character/player_value_records.h"
#include "game/data/items/item_type.h"
#include "game/instance/game_instance.h"
#include "services/mmo/instances/mmo_client_instance.h"

#include <algorithm>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGachaToggle, FIELDS(imagesIcon, noIconTexture));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGachaTap, FIELDS(imageDeselect, textLabal));
DESCRIBE(Korvane::MMO::UIGachaButtonOpen, Engine::Component, FIELDS(textPrice, iconSoftCurrency, iconHardCurrency));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::MMO::UIGachaSelectionManager);
DESCRIBE(Korvane::MMO::UIGachas, Korvane::UIBase,
         FIELDS(uiGachaToggle, toggleContainer, preloaderObject, uiGachaCategory, gachaCutScene, uiGachaReward,
                transforms),
         METHODS(Refresh));

namespace Korvane::MMO {

// The entries.

void UIGachaToggle::UpdateData()
{
    // LoadCategories awaits the icon loads before it hands out data, so this normally runs after
    // the category's picture has been requested once.
    for (const Engine::Ref<Engine::RawImage>& image : imagesIcon)
        UIComponentExtensions::SetRawImageExternalTexture(image, Data().iconUrl, noIconTexture, true);
}

void UIGachaToggle::OnDestroy()
{
    UISelectionEntry<GachaRestClient::GachaCategoryDto>::OnDestroy();
    imagesIcon.clear();
    noIconTexture = nullptr;
}

void UIGachaTap::UpdateData()
{
    if (textLabal)
        textLabal->SetText(Data().name);
}

void UIGachaTap::OnDestroy()
{
    UISelectionEntry<GachaRestClient::GachaBoxDto>::OnDestroy();
    imageDeselect = nullptr;
    textLabal = nullptr;
}

void UIGachaButtonOpen::SetButtonOpen(CurrencyType currency, std::int32_t price)
{
    // A price of 300 reads "X 300". The text changes for every currency, even one for which
    // SetIcon keeps the icons.
    if (textPrice)
        textPrice->SetText(Engine::Strings::Format("X {0}", price));
    SetIcon(currency);
}

void UIGachaButtonOpen::SetIcon(CurrencyType currency)
{
    if (currency != CurrencyType::HardCurrency && currency != CurrencyType::SoftCurrency)
        return;
    // Past the guard, not hard means soft, so one icon is switched on and the other off.
    const bool hard = currency == CurrencyType::HardCurrency;
    if (iconHardCurrency)
        iconHardCurrency->SetActive(hard);
    if (iconSoftCurrency)
        iconSoftCurrency->SetActive(!hard);
}

// The screen.

UIList& UIGachas::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiGachaToggle, toggleContainer);
}

UIGachaSelectionManager& UIGachas::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner(), UISelectionMode::Toggle);
}

void UIGachas::OnEnable()
{
    MmoUI::SetBusy(preloaderObject, false);
    UIGachaSelectionManager& manager = CacheSelectionManager();
    // Enabling can happen many times; removing first keeps a single subscription, without which
    // one click would refresh the category panel repeatedly.
    manager.eventOnSelected.RemoveListener(*this, &UIGachas::OnSelect);
    manager.eventOnSelected.AddListener(*this, &UIGachas::OnSelect);
    Refresh();
}

void UIGachas::Refresh()
{
    StartRoutine(LoadCategories());
}

Engine::Task<> UIGachas::LoadCategories()
{
    UIGachaSelectionManager& manager = CacheSelectionManager();
    // The old selection is dropped while the manager still holds its entries, then the entries
    // themselves go.
    manager.DeselectSelectedUI();
    manager.Clear();
    MmoUI::SetBusy(preloaderObject, true);
    // Stays empty when there is no client or the request fails, so the list below is then
    // generated from nothing instead of keeping old categories.
    std::vector<GachaRestClient::GachaCategoryDto> categories;
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (client && client->GachaRestClient()) {
        const GachaRestClient::Result<GachaRestClient::GachaDto> result =
            co_await client->GachaRestClient()->GetGacha(GameInstance::UserId().value_or(std::string()));
        if (MmoUI::Failed(result)) {
            // Counters from an earlier answer must not stand beside a list that could not be
            // loaded.
            userGachaCount.clear();
        } else {
            userGachaCount = result.Content().userGachaCount;
            categories = result.Content().gachaCategory;
        }
    } else {
        userGachaCount.clear();
    }
    std::vector<Engine::Task<Engine::Ref<Engine::TextureAsset>>> icons;
    for (const GachaRestClient::GachaCategoryDto& category : categories)
        if (!category.iconUrl.empty())
            icons.push_back(ExternalTextureManager::Load(category.iconUrl));
    // The textures themselves are not used here; waiting for them only holds back the entries, and
    // the preloader stays on meanwhile.
    for (Engine::Task<Engine::Ref<Engine::TextureAsset>>& icon : icons)
        co_await icon;
    // The wait may have outlived an earlier list: the manager is emptied again before this one fills it.
    CacheSelectionManager().Clear();
    CacheList().Generate(categories, [this](int, const GachaRestClient::GachaCategoryDto& category,
                                            const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIGachaToggle> ui = entry ? entry->GetComponent<UIGachaToggle>() : nullptr;
        if (!ui)
            return;
        // The entry gets its data before it joins the manager, because OnSelect reads Data() from
        // whichever entry is picked.
        ui->SetData(category);
        ui->Show();
        CacheSelectionManager().Add(ui);
    });
    // Failed and successful loads both end here, so neither leaves the preloader on.
    MmoUI::SetBusy(preloaderObject, false);
}

void UIGachas::OnSelect(Engine::Ref<UIGachaToggle> ui)
{
    if (ui && uiGachaCategory)
        uiGachaCategory->Refresh(ui->Data());
}

void UIGachas::OpenGacah(std::int32_t gachaId, std::int32_t count)
{
    StartRoutine(Open(gachaId, count));
}

Engine::Task<> UIGachas::Open(std::int32_t gachaId, std::int32_t count)
{
    MmoUI::SetBusy(preloaderObject, true);
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->GachaRestClient()) {
        MmoUI::SetBusy(preloaderObject, false);
        co_return;
    }
    GachaRestClient::GachaOpenDto request;
    request.gachaId = gachaId;
    request.count = count;
    const GachaRestClient::Result<GachaRestClient::GachanRewardDto> result =
        co_await client->GachaRestClient()->OpenGachaRewards(request);
    // Switched off before the result is examined, so that a failed draw also frees the screen.
    MmoUI::SetBusy(preloaderObject, false);
    if (MmoUI::Failed(result))
        co_return;
    // Stored before RefreshGuarantee is called below, so the new counts are in place by then.
    userGachaCount = result.Content().userGachaCount;
    // Started as a separate routine, so the guarantee is refreshed without waiting for the cut
    // scene and the reveal. GachaState takes the response by value because `result` ends with this
    // coroutine.
    StartRoutine(GachaState(result.Content()));
    if (uiGachaCategory)
        uiGachaCategory->RefreshGuarantee();
}

Engine::Task<> UIGachas::GachaState(GachaRestClient::GachanRewardDto response)
{
    // A count and not a flag, so that a sequence that ends does not hide another still running.
    ++_runningDraws;
    ActiveTopBar(false);
    // The best reward of the draw picks the scene: rarities 1, 3 and 2 give 3. Without a cut scene
    // the sequence goes straight to the reveal.
    if (gachaCutScene)
        co_await gachaCutScene->ShowCutScene(GetMaxRarity(response.rewardData), curGachaData.animationId);
    // Resumes only after the reward panel is hidden, which keeps the top bar away until then.
    if (uiGachaReward)
        co_await uiGachaReward->ShowReward(response.rewardData, curCurrency, curPrice);
    ActiveTopBar(true);
    Show();
    --_runningDraws;
}

RarityType UIGachas::GetMaxRarity(const std::vector<GachaRestClient::GachaItemDto>& rewardData)
{
    // Starts from the lowest value, which is also the answer for an empty list. Comparing the raw
    // numbers relies on RarityType rising from common to best.
    std::uint8_t best = 0;
    for (const GachaRestClient::GachaItemDto& reward : rewardData)
        best = std::max(best, GachaItem::Rarity(reward));
    return static_cast<RarityType>(best);
}

void UIGachas::ActiveTopBar(bool isActive)
{
    for (const Engine::Ref<Engine::Transform>& transform : transforms)
        if (transform)
            transform->Owner().SetActive(isActive);
}

void UIGachas::OnDestroy()
{
    UIBase::OnDestroy();
    uiGachaToggle = nullptr;
    toggleContainer = nullptr;
    preloaderObject = nullptr;
    uiGachaCategory = nullptr;
    gachaCutScene = nullptr;
    uiGachaReward = nullptr;
    transforms.clear();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

}  // namespace Korvane::MMO
