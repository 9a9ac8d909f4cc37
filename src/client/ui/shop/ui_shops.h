#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "client/ui/shop/ui_shop.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "services/rest/shop_rest_client.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
struct StoreInitializeResult;
struct StoreTransaction;
}  // namespace Engine

namespace Korvane {
class UIList;
}

namespace Korvane::MMO {

class UIShopSelectionManager : public UISelectionManager<ShopRestClient::ShopDto, UIShop> {};

/// The web shop page: the offers of the shop service (50 at most, of `filterTag` when set) with a detail dialog,
/// and both ways of buying. A game-currency offer is tested against the balance, confirmed and bought from the
/// service, whose goods arrive as mail. A store offer is bought through the installed store billing service; its
/// receipt is checked by the service and the store transaction finished only once the service has answered, so a
/// purchase whose check never reached the service is handed over again by the store. Follows the store's events
/// only while enabled.
class UIShops : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIShop> uiDialog;
    Engine::Ref<UIShop> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    /// Empty: every offer.
    std::string filterTag;
    Engine::Ref<Engine::SceneObject> preloaderObject;

    UIList& CacheList();
    UIShopSelectionManager& CacheSelectionManager();
    const tsl::ordered_map<std::string, ShopRestClient::ShopDto>& IapShops() const { return _iapShops; }

    void Refresh();
    /// Every purchase starts here: the offer's status, then the purchase of its kind.
    void OnConfirmBuyItem(const ShopRestClient::ShopDto& data);
    void BuyItem(const ShopRestClient::ShopDto& data);
    void BuyItemIAP(const ShopRestClient::ShopDto& data);
    void ConfirmPurchasedItem(std::int32_t id);
    void ValidateReceipt(const Engine::StoreTransaction& transaction);
    /// "UI_CASH_SHOP_THANK_FOR_SUB" for an extra that lists a subscription, else "UI_MAIL_CHECK".
    static std::string GetShopExtraMessage(const std::string& extraJson);

    void OnStoreInitializeComplete(const Engine::StoreInitializeResult& result, const std::string& error);
    void OnStoreTransactionStateChange(const std::vector<Engine::StoreTransaction>& result);
    void OnStoreRestorePurchasesComplete(const std::vector<Engine::StoreTransaction>& result, const std::string& error);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSelect(Engine::Ref<UIShop> ui);
    void OnDeselect(Engine::Ref<UIShop> ui);
    void OnDialogHide();

private:
    Engine::Task<> Load();
    Engine::Task<> CheckAndBuy(ShopRestClient::ShopDto data);
    Engine::Task<> Purchase(std::int32_t id);
    Engine::Task<> Validate(Engine::StoreTransaction transaction);
    void SetBusy(bool busy);
    void BindStore(bool bind);

    std::optional<ShopRestClient::ShopDto> _selectedItem;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIShopSelectionManager> _cacheSelectionManager;
    tsl::ordered_map<std::string, ShopRestClient::ShopDto> _iapShops;
};

}  // namespace Korvane::MMO
