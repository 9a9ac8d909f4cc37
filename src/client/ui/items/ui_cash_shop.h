#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "game/data/items/cash_shop.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/network/records/shop_request_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ImageGraphic;
class RawImage;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
class UICashShop;
class UICashShopItem;
class UICurrencyAmounts;
class UIItemAmounts;
class UIList;
class UIRewarding;

class CashShopItemEvent : public Engine::AuthoredEvent<Engine::Ref<CashShopItem>> {};
class UICashShopItemEvent : public Engine::AuthoredEvent<Engine::Ref<UICashShopItem>> {};

/// One offer of the cash shop, as a list entry or as the detail dialog: what it gives, its price in each currency
/// times the amount typed (1 to 99), and the two buy buttons.
class UICashShopItem : public UISelectionEntry<Engine::Ref<CashShopItem>> {
public:
    static constexpr std::int32_t kMaxBuyAmount = 99;

    UILocaleKeySetting formatKeyTitle;
    UILocaleKeySetting formatKeyDescription;
    UILocaleKeySetting formatKeySellPriceHardCurrency;
    UILocaleKeySetting formatKeySellPriceSoftCurrency;
    UILocaleKeySetting formatKeyReceiveSoftCurrency;
    UILocaleKeySetting formayKeySingleItemAmount;
    Engine::Ref<UICashShop> uiCashShop;
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::RawImage> rawImageExternalIcon;
    Engine::Ref<TextWrapper> uiTextSellPriceHardCurrency;
    Engine::Ref<TextWrapper> uiTextSellPriceSoftCurrency;
    Engine::Ref<TextWrapper> uiTextReceiveSoftCurrency;
    Engine::Ref<TextWrapper> uiTextSingleItemAmount;
    Engine::Ref<UICurrencyAmounts> uiReceiveCurrencies;
    Engine::Ref<UIItemAmounts> uiReceiveItems;
    Engine::Ref<InputFieldWrapper> inputAmount;
    std::vector<Engine::Ref<Engine::SceneObject>> hardCurrencyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> softCurrencyObjects;

    UICashShopItem();

    /// The typed amount; 1 without a field or when its text is no integer.
    std::int32_t BuyAmount() const;
    void ValidateAmount(const std::string& text);
    std::string BuildTitle() const;
    std::string BuildDescription() const;
    void OnClickBuy();
    void OnClickBuyWithSoftCurrency();
    void LoadExternalIcon();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void UpdateData() override;

private:
    void UpdatePrices();
    std::string Build(bool description) const;
};

class UICashShopSelectionManager
    : public UISelectionManager<Engine::Ref<CashShopItem>, UICashShopItem, CashShopItemEvent, UICashShopItemEvent> {};

namespace UICashShopUtils {
/// Trimmed and lower-cased, as categories are matched.
std::string MatchableCategory(std::string_view category);
/// The filter of every list of offers: trims and lower-cases `filterCategories` in place, then keeps the entries
/// that exist and whose category is one of them, or all when the filter is empty.
template <class T>
std::vector<Engine::Ref<T>> FilterByCategory(const std::vector<Engine::Ref<T>>& list,
                                             std::vector<std::string>& filterCategories)
{
    for (std::string& category : filterCategories)
        category = MatchableCategory(category);
    std::vector<Engine::Ref<T>> result;
    for (const Engine::Ref<T>& entry : list) {
        if (!entry)
            continue;
        const std::string category = MatchableCategory(entry->category);
        bool listed = filterCategories.empty();
        for (const std::string& wanted : filterCategories)
            listed = listed || wanted == category;
        if (listed)
            result.push_back(entry);
    }
    return result;
}
/// Trims and lower-cases the filter in place; keeps the entries whose category matches one, or all when empty.
std::vector<Engine::Ref<CashShopItem>> GetFilteredList(const std::vector<Engine::Ref<CashShopItem>>& list,
                                                       std::vector<std::string>& filterCategories);
}  // namespace UICashShopUtils

/// The offers that the server lists for the player, with the user's hard currency; buys in either currency.
class UICashShop : public UIBase {
public:
    UILocaleKeySetting formatKeyHardCurrency;
    std::vector<std::string> filterCategories;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UICashShopItem> uiDialog;
    Engine::Ref<UICashShopItem> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<TextWrapper> uiTextHardCurrency;
    Engine::Ref<UIRewarding> uiRewarding;
    bool selectFirstEntryByDefault = false;

    UICashShop();

    UIList& CacheList();
    UICashShopSelectionManager& CacheSelectionManager();
    std::vector<Engine::Ref<CashShopItem>>& LoadedList() { return _loadedList; }

    void Refresh();
    void Buy(std::int32_t dataId, CashShopItemCurrencyType currencyType, std::int32_t amount);
    virtual void GenerateList();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICashShopItem> ui);
    virtual void OnDeselect(Engine::Ref<UICashShopItem> ui);
    virtual void ResponseInfo(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                              const ResponseCashShopInfoMessage& response);
    virtual void ResponseBuy(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                             const ResponseCashShopBuyMessage& response);

private:
    void SubscribeSelection();

    std::vector<Engine::Ref<CashShopItem>> _loadedList;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICashShopSelectionManager> _cacheSelectionManager;
};

}  // namespace Korvane
