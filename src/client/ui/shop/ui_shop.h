#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/instance/ui_locale_key_setting.h"
#include "services/rest/shop_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class ImageGraphic;
class RawImage;
class SceneObject;
class TextureAsset;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
}

namespace Korvane::MMO {

class UIShops;

/// One offer of the web shop, as a list entry or as the detail dialog: title, picture, price (a game currency,
/// "FREE", or the phone store's price), limit and remaining amount, the countdown until a limited offer is back,
/// the pre-discount price and the promotion, sold-out and skin owner signs. Setting the data asks whether the offer
/// can be bought now before anything is shown; a run overtaken by newer data writes nothing, and new data stops the
/// running countdown.
class UIShop : public UISelectionEntry<ShopRestClient::ShopDto> {
public:
    UILocaleKeySetting formatKeyTitle;
    UILocaleKeySetting formatKeyDescription;
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiCurrencyAmount;
    Engine::Ref<TextWrapper> uiCurrencyOriginalAmount;
    Engine::Ref<TextWrapper> uiCharacterEntity;
    Engine::Ref<TextWrapper> uiRemaining;
    Engine::Ref<Engine::RawImage> rawImageIcon;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::TextureAsset> noIconTexture;
    Engine::Ref<Engine::Button> btnItem;
    std::vector<Engine::Ref<Engine::SceneObject>> uiSoldoutObject;
    std::vector<Engine::Ref<Engine::SceneObject>> uiPromotion;
    Engine::Ref<UIShops> uiShops;
    /// The last status fetched for this offer; dropped when another offer is set.
    std::optional<ShopRestClient::ShopStatusDto> shopLogItem;

    UIShop();

    bool PerDayLimitMode() const { return Data().perDayLimit != 0; }
    bool PerWeekLimitMode() const { return Data().perWeekLimit != 0; }
    bool PerUserLimitMode() const { return Data().perUserLimit != 0; }
    bool IsHaveLimit() const { return PerDayLimitMode() || PerWeekLimitMode() || PerUserLimitMode(); }
    std::int32_t GetLimitItem() const;
    Engine::Task<bool> CanPurchaseItem();
    std::string GetPrice() const;
    void SetImageItem();
    void OnClickBuy();

    /// "Avaliable in {0}D {1:D2}:{2:D2}:{3:D2}" of whole seconds.
    static std::string AvailableInText(double remainingTime);
    /// The price of an offer: its amount, or for a store offer the loaded product's price, else the display price
    /// of the store's platform.
    static std::string PriceOf(const ShopRestClient::ShopDto& data);

protected:
    void Awake() override;
    void OnDestroy() override;
    void UpdateData() override;

private:
    Engine::Task<> Fill(std::uint64_t run);
    Engine::Task<> DateTimeCountDown(double remainingTime);
    void StopCountDown();

    Engine::RoutineHandle _countDown;
    std::uint64_t _runs = 0;
    std::optional<std::int32_t> _shownId;
    /// The authored texts and activity of the remaining and pre-discount widgets, put back for another offer.
    std::string _authoredRemaining;
    std::string _authoredOriginal;
    bool _authoredOriginalActive = false;
};

}  // namespace Korvane::MMO
