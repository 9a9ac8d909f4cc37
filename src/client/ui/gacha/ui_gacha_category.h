/*
 * Declares the category panel and the tab selection it drives. The public references are filled
 * from the authored scene and named again in the source file's description list, so renaming one
 * means changing both places. The two private members are caches reached through their accessor
 * methods.
 */
#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "client/ui/gacha/ui_gachas.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "services/rest/gacha_rest_client.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine {
class Button;
class RawImage;
class SceneObject;
class Slider;
class TextureAsset;
class Transform;
}  // namespace Engine

namespace Korvane::MMO {

class UIGachaClaimGuarantee;
class UIGachaConfirm;
class UIGachaInfos;
class UIGachaInsufficient;

// A named type of its own, so it can be described and attached as a component separately from
// other selections.
class UIGachaSelectionTabbar : public UISelectionManager<GachaRestClient::GachaBoxDto, UIGachaTap> {};

/// One category of the gacha screen: its boxes as tabs, the selected box's banner, title, prices and guarantee
/// progress, and the draws, guarantee claim and odds of that box.
class UIGachaCategory : public UIBase {
public:
    Engine::Ref<UIGachaTap> uiGachaTap;
    Engine::Ref<Engine::Transform> toggleContainer;
    Engine::Ref<Engine::RawImage> imageBanner;
    Engine::Ref<Engine::RawImage> imageBannerText;
    Engine::Ref<Engine::TextureAsset> noBannerTexture;
    // Both buttons show the selected box's currency; they differ in price, priceOne here and
    // priceTen on the next.
    Engine::Ref<UIGachaButtonOpen> gachaButtonOne;
    Engine::Ref<UIGachaButtonOpen> gachaButtonTen;
    // Receives the confirmed draws and holds the player's counts per box, from which the guarantee
    // progress is taken.
    Engine::Ref<UIGachas> uiGachas;
    Engine::Ref<UIGachaInfos> uiGachaInfo;
    Engine::Ref<UIGachaConfirm> uiGachaConfirm;
    Engine::Ref<UIGachaInsufficient> uiGachaInsufficient;
    Engine::Ref<UIGachaClaimGuarantee> uIGachaClaimGuarantee;
    Engine::Ref<TextWrapper> textTitle;
    // Switched off as a whole for a box without a guarantee.
    Engine::Ref<Engine::SceneObject> guaranteeRoot;
    Engine::Ref<Engine::Slider> progress;
    Engine::Ref<TextWrapper> textProgress;
    Engine::Ref<TextWrapper> textGuarantee;
    Engine::Ref<Engine::RawImage> iconGuarantee;
    Engine::Ref<Engine::Button> buttonClaim;
    // Shown while the guarantee can be claimed, under the same condition as the claim button.
    Engine::Ref<Engine::SceneObject> fx;
    Engine::Ref<Engine::SceneObject> preloaderObject;  ///< Optional.

    // 1 or 10 after a confirmed draw, 0 before the first one.
    std::int32_t curOpenAmount = 0;

    void Refresh(const GachaRestClient::GachaCategoryDto& data);
    void OnSelect(Engine::Ref<UIGachaTap> ui);
    void RefreshGuarantee();
    void SetButtonOpen(CurrencyType currency, std::int32_t priceOne, std::int32_t priceTen);
    void Deselect(const Engine::Ref<UIGachaTap>& uiSelect);
    void OnClickOpenOne() { OpenGacha(1); }
    void OnClickOpenTen() { OpenGacha(10); }
    void OpenGacha(std::int32_t amount);
    // OnApprove runs inside this call or not at all, so it need not outlive it; an empty one is
    // allowed.
    void IsValidBalance(CurrencyType currency, std::int32_t price, const std::function<void()>& OnApprove);
    void OpenAgain();
    void OnClaimGuarantee();
    void OnOpenInfo();
    /// The box of the selected tab; none without one.
    std::optional<GachaRestClient::GachaBoxDto> SelectedBox();

    // Go through these two accessors rather than the cache members, which are empty until the
    // first call.
    UIList& CacheList();
    UIGachaSelectionTabbar& CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Task<> ClaimGuarantee(std::int32_t gachaId);

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGachaSelectionTabbar> _cacheSelectionManager;
};

}  // namespace Korvane::MMO
