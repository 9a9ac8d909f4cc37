/*
 * Lists the web shop's offers, shows the selected one in a dialog and carries out purchases,
 * either with game currency or through the phone store. Load fetches the offers, builds the
 * entries and registers store offers with the installed store, whose answers come back through the
 * listeners set by BindStore. A purchase starts in OnConfirmBuyItem, is checked again with the
 * service and then splits: currency purchases go through BuyItem to Purchase, store purchases
 * through BuyItemIAP to Validate once the store reports them. Completed purchases reload the list.
 * Coroutines check IsAlive after waiting, because the component may be gone by then.
 */
#include "client/ui/shop/ui_shops.h"

#include "client/components/external_texture_manager.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/device/store_billing.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "services/mmo/auth/account_rules.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/iap_shop_rest_client.h"

DESCRIBE_UI_SELECTION_MANAGER(Korvane::MMO::UIShopSelectionManager);
DESCRIBE(Korvane::MMO::UIShops, Korvane::UIBase,
         FIELDS(listEmptyObject, uiDialog, uiPrefab, uiContainer, filterTag, preloaderObject), METHODS(Refresh));

namespace Korvane::MMO {

namespace ui_shops_cpp {

constexpr std::string_view LogTag = "UIShops";

bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Prefers the global scene dialog and falls back to the networking message dialog; with neither
// present the message is dropped.
void ShowMessage(UITextKeys title, const std::string& description)
{
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(MmoUI::Text(title), description, true);
    else if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
        dialog->ShowMessageDialog(MmoUI::Text(title), description);
}

// The pointer is borrowed from the client instance and is null while there is no instance or it
// has no shop client, so callers test it before use.
ShopRestClient* Shop()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    return client && client->ShopRestClient() ? client->ShopRestClient().Get() : nullptr;
}

}  // namespace ui_shops_cpp

UIList& UIShops::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UIShopSelectionManager& UIShops::CacheSelectionManager()
{
    UIShopSelectionManager& manager = UICraftList::Cache(_cacheSelectionManager, Owner());
    // Set on every call, so single selection holds no matter how the manager was obtained. The one
    // dialog can show only one offer.
    manager.selectionMode = UISelectionMode::SelectSingle;
    return manager;
}

void UIShops::SetBusy(bool busy)
{
    MmoUI::SetBusy(preloaderObject, busy);
}

// Removing before adding keeps each listener registered once, however often the component is
// enabled. A second registration would validate the same purchase twice.
void UIShops::BindStore(bool bind)
{
    Engine::IStoreBilling& store = Engine::StoreBilling::Installed();
    store.onInitializeComplete.RemoveListener(*this, &UIShops::OnStoreInitializeComplete);
    store.onTransactionStateChange.RemoveListener(*this, &UIShops::OnStoreTransactionStateChange);
    store.onRestorePurchasesComplete.RemoveListener(*this, &UIShops::OnStoreRestorePurchasesComplete);
    if (!bind)
        return;
    store.onInitializeComplete.AddListener(*this, &UIShops::OnStoreInitializeComplete);
    store.onTransactionStateChange.AddListener(*this, &UIShops::OnStoreTransactionStateChange);
    store.onRestorePurchasesComplete.AddListener(*this, &UIShops::OnStoreRestorePurchasesComplete);
}

void UIShops::OnEnable()
{
    UIBase::OnEnable();
    SetBusy(false);
    UIShopSelectionManager& manager = CacheSelectionManager();
    // The same remove-then-add pattern as in BindStore, so repeated enabling does not stack
    // handlers.
    manager.eventOnSelected.RemoveListener(*this, &UIShops::OnSelect);
    manager.eventOnSelected.AddListener(*this, &UIShops::OnSelect);
    manager.eventOnDeselected.RemoveListener(*this, &UIShops::OnDeselect);
    manager.eventOnDeselected.AddListener(*this, &UIShops::OnDeselect);
    if (uiDialog) {
        uiDialog->onHide.RemoveListener(*this, &UIShops::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UIShops::OnDialogHide);
    }
    Refresh();
    BindStore(true);
    _selectedItem.reset();
}

void UIShops::OnDisable()
{
    UIBase::OnDisable();
    SetBusy(false);
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIShops::OnDialogHide);
    CacheSelectionManager().DeselectSelectedUI();
    BindStore(false);
    _selectedItem.reset();
}

void UIShops::OnDestroy()
{
    UIBase::OnDestroy();
    // The store is shared and not owned by this component, so its listeners must be gone before
    // the component is.
    BindStore(false);
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    preloaderObject = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

// Returns at once; the list changes later, when Load gets its answer.
void UIShops::Refresh()
{
    Load().Forget();
}

// Works in three stages: fetch the offers, wait for their pictures and build the entries, then
// hand store offers to the store. The busy indicator is raised anew for each stage.
Engine::Task<> UIShops::Load()
{
    UIShopSelectionManager& manager = CacheSelectionManager();
    // Deselecting before clearing lets OnDeselect close the dialog while the selected entry is
    // still known to the manager.
    manager.DeselectSelectedUI();
    manager.Clear();
    SetBusy(true);
    ShopRestClient* shop = ui_shops_cpp::Shop();
    if (!shop) {
        SetBusy(false);
        co_return;
    }
    // An empty tag is sent as no tag at all, not as a tag with empty text.
    const auto result =
        co_await shop->GetShops(filterTag.empty() ? std::nullopt : std::optional<std::string>(filterTag), 0, 50);
    if (!IsAlive())
        co_return;
    SetBusy(false);
    // A failed request and an answer without content are both treated as an empty list, so the
    // player sees the empty sign and no error message.
    const std::vector<ShopRestClient::ShopDto> offers = RestRecords::IsError(result) || !result.HasContent()
                                                            ? std::vector<ShopRestClient::ShopDto>{}
                                                            : result.Content();
    if (offers.empty()) {
        CacheList().HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        co_return;
    }
    // Rebuilt from the new offers, so an offer that has left the list is not registered with the
    // store again.
    _iapShops.clear();
    SetBusy(true);
    std::vector<Engine::Task<Engine::Ref<Engine::TextureAsset>>> pictures;
    for (const ShopRestClient::ShopDto& offer : offers) {
        if (!ui_shops_cpp::Blank(offer.iconUrl))
            pictures.push_back(ExternalTextureManager::Load(offer.iconUrl));
        if (offer.currencyType == static_cast<std::uint8_t>(CurrencyType::IAP))
            _iapShops[std::to_string(offer.id)] = offer;
    }
    // The textures themselves are not used here; waiting only delays the entries until every
    // picture load has ended. Each entry later asks for its picture by address.
    for (Engine::Task<Engine::Ref<Engine::TextureAsset>>& picture : pictures)
        co_await picture;
    if (!IsAlive())
        co_return;
    SetBusy(false);
    UIShopSelectionManager& entries = CacheSelectionManager();
    CacheList().Generate(offers, [this, &entries](int, const ShopRestClient::ShopDto& offer,
                                                  const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIShop> ui = entry ? entry->GetComponent<UIShop>() : Engine::Ref<UIShop>();
        if (!ui)
            return;
        // Gives the entry its way back for OnClickBuy. SetData then starts the entry's own status
        // request, so each entry fills in independently of the others.
        ui->uiShops = Engine::RefTo(*this);
        ui->SetData(offer);
        ui->Show();
        entries.Add(ui);
    });
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    Engine::IStoreBilling& store = Engine::StoreBilling::Installed();
    // Offers in game currency need no store, so the list is complete here when there are no store
    // offers or no store is available.
    if (!store.IsAvailable() || _iapShops.empty())
        co_return;
    std::vector<Engine::StoreProductDefinition> products;
    // The offer's id as text becomes the product id, so offer 12 is product "12" whatever its
    // names in the two platform stores. UIShop::PriceOf and BuyItemIAP rely on this form.
    // Consumable lets the same offer be bought more than once.
    for (const auto& [id, offer] : _iapShops)
        products.push_back(Engine::StoreProductDefinition{
            id, offer.iosIapId, {}, offer.androidIapId, Engine::StoreProductType::Consumable});
    // Stays raised after this function ends; OnStoreInitializeComplete lowers it on success and on
    // error alike.
    SetBusy(true);
    store.Initialize(products);
}

void UIShops::OnSelect(Engine::Ref<UIShop> ui)
{
    if (!uiDialog || !ui)
        return;
    // The dialog works with the list's own manager, so the list and the dialog share one
    // selection.
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(CacheSelectionManager());
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

void UIShops::OnDeselect(Engine::Ref<UIShop>)
{
    if (!uiDialog)
        return;
    // The listener is taken off while hiding, since OnDialogHide would otherwise deselect again
    // from inside this deselection. It is put back so that a later close by the player is still
    // noticed.
    uiDialog->onHide.RemoveListener(*this, &UIShops::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UIShops::OnDialogHide);
}

// When the dialog closes by itself the list must follow, or an entry would stay selected without
// its dialog.
void UIShops::OnDialogHide()
{
    CacheSelectionManager().DeselectSelectedUI();
}

void UIShops::OnConfirmBuyItem(const ShopRestClient::ShopDto& data)
{
    CheckAndBuy(data).Forget();
}

// The offer is taken by value because the coroutine outlives the call, and the entry that passed
// it may get other data while the status request is running.
Engine::Task<> UIShops::CheckAndBuy(ShopRestClient::ShopDto data)
{
    ShopRestClient* shop = ui_shops_cpp::Shop();
    if (!shop)
        co_return;
    // The status is asked for again at the moment of buying, since the one shown in the entry may
    // date from when the list was loaded.
    const auto result = co_await shop->GetShopStatus(data.id);
    if (!IsAlive() || MmoUI::ShowUnhandled(result, false))
        co_return;
    // No content stops the purchase here, whereas UIShop::CanPurchaseItem lets it pass for
    // display.
    if (!result.HasContent()) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_INVALID_DATA);
        co_return;
    }
    if (!result.Content().canPurchase) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_PURCHASING_REACH_LIMIT);
        co_return;
    }
    if (data.currencyType == static_cast<std::uint8_t>(CurrencyType::IAP))
        BuyItemIAP(data);
    else
        BuyItem(data);
    // Kept so that Validate can choose its success message from the offer's extra data; OnEnable
    // and OnDisable clear it.
    _selectedItem = data;
}

// Checks the balance on the client, then asks for confirmation. Without a playing character the
// offer counts as unaffordable. The check also fills in the resulting change, which is not used
// further.
void UIShops::BuyItem(const ShopRestClient::ShopDto& data)
{
    const auto currency = static_cast<CurrencyType>(data.currencyType);
    UserCurrencies change;
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character ||
        !PlayerCharacterDataExtensions::HasEnoughUserCurrenyAmount(*character, currency, data.currencyAmount, change)) {
        ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_MESSAGE,
                                  MmoUI::Text(UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS));
        return;
    }
    const std::int32_t id = data.id;
    // A free offer skips the dialog: an amount of 0 is bought at once, while 1 already asks first.
    if (data.currencyAmount < 1) {
        ConfirmPurchasedItem(id);
        return;
    }
    const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton();
    if (!global)
        return;
    // The dialog may be answered long after this function has returned, so the callback holds its
    // own reference and a copy of the id, and tests the reference before calling.
    const Engine::Ref<UIShops> self = Engine::RefTo(*this);
    global->ShowSpendDialog(MmoUI::Text(UITextKeys::UI_LABEL_MESSAGE),
                            Engine::Strings::Format(MmoUI::Text(UITextKeys::UI_CASH_SHOP_CONFIRM_PURCHASE),
                                                    std::string(TextSprite::CurrencyToTextSprice(currency)),
                                                    std::to_string(data.currencyAmount)),
                            true, true, [self, id] {
                                if (self)
                                    self->ConfirmPurchasedItem(id);
                            });
}

void UIShops::ConfirmPurchasedItem(std::int32_t id)
{
    Purchase(id).Forget();
}

// Sends only the user, the offer id and an amount of 1; the price shown on the client is not part
// of the request.
Engine::Task<> UIShops::Purchase(std::int32_t id)
{
    ShopRestClient* shop = ui_shops_cpp::Shop();
    if (!shop)
        co_return;
    SetBusy(true);
    ShopRestClient::ShopBuyItemDto request;
    request.userId = GameInstance::UserId();
    request.id = id;
    request.amount = 1;
    const auto result = co_await shop->ShopBuyItem(request);
    if (!IsAlive())
        co_return;
    SetBusy(false);
    // On an error the dialog stays open and the list is not reloaded.
    if (MmoUI::ShowUnhandled(result, false))
        co_return;
    if (uiDialog)
        uiDialog->Hide();
    ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_SUCCESS, MmoUI::Text(UITextKeys::UI_MAIL_CHECK));
    // Reloading makes the entries fetch their status again, so limits and sold-out signs reflect
    // this purchase.
    Refresh();
}

void UIShops::BuyItemIAP(const ShopRestClient::ShopDto& data)
{
    Engine::IStoreBilling& store = Engine::StoreBilling::Installed();
    if (!store.CanMakePayments()) {
        ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_ERROR, MmoUI::Text(UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE));
        return;
    }
    // Raised before Buy so that a result reported during the call can still lower it. When Buy
    // accepts, the indicator stays up until the transaction is reported; when it refuses, no
    // transaction follows and it is lowered here.
    SetBusy(true);
    if (store.Buy(std::to_string(data.id), 1))
        return;
    SetBusy(false);
    ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_ERROR, MmoUI::Text(UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE));
}

// Acts on failed and purchased transactions only; other states leave the busy indicator as it is.
// A purchase reported by the store is not yet a success for the player, since the service still
// has to validate it.
void UIShops::OnStoreTransactionStateChange(const std::vector<Engine::StoreTransaction>& result)
{
    for (const Engine::StoreTransaction& transaction : result) {
        if (transaction.state == Engine::StoreTransactionState::Failed) {
            Engine::Log::Info(ui_shops_cpp::LogTag, "Buy product with id:{} failed with error. Error: {}",
                              transaction.productId, transaction.error);
            SetBusy(false);
        } else if (transaction.state == Engine::StoreTransactionState::Purchased) {
            Engine::Log::Info(ui_shops_cpp::LogTag, "Buy product with id:{} finished successfully.",
                              transaction.productId);
            ValidateReceipt(transaction);
        }
    }
}

void UIShops::ValidateReceipt(const Engine::StoreTransaction& transaction)
{
    Validate(transaction).Forget();
}

// The transaction is copied into the coroutine, as the vector it came from belongs to the store's
// callback and may be gone before the service answers.
Engine::Task<> UIShops::Validate(Engine::StoreTransaction transaction)
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->IAPShopRestClient())
        co_return;
    SetBusy(true);
    Engine::IStoreBilling& store = Engine::StoreBilling::Installed();
    IAPShopRestClient::ValidateIAPShopDto request;
    // The two platforms prove a purchase differently: Apple with a receipt, Google with the
    // purchase data and its signature. The fields of the other platform stay empty.
    if (store.Kind() == Engine::StoreKind::Apple)
        request =
            IAPShopRestClient::ValidationRequest({IAPShopRestClient::IAPType::Apple, transaction.receipt, {}, {}});
    else if (store.Kind() == Engine::StoreKind::Google)
        request = IAPShopRestClient::ValidationRequest(
            {IAPShopRestClient::IAPType::Google, {}, transaction.androidPurchaseData, transaction.androidSignature});
    const auto result = co_await client->IAPShopRestClient()->Validate(request);
    if (!IsAlive())
        co_return;
    // Finished only once the service has answered: after a network error the store keeps the transaction and hands
    // it over again, so a paid purchase is never lost.
    if (result.IsNetworkError()) {
        MmoUI::ShowUnhandled(result, false);
        SetBusy(false);
        Refresh();
        co_return;
    }
    // The store is looked up again because the reference above was taken before the wait.
    Engine::IStoreBilling& answeredStore = Engine::StoreBilling::Installed();
    if (RestRecords::IsError(result)) {
        // The service's error is used as a text key. A blank one shows no message, but the
        // transaction is still closed as failed below.
        if (!ui_shops_cpp::Blank(result.Error()))
            ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_ERROR, LanguageManager::GetText(result.Error()));
        answeredStore.SetReceiptVerification(transaction.transactionId, Engine::StoreReceiptVerification::Failed);
        // A rejected transaction is finished as well; left open, the store would keep handing it
        // over to be rejected again. The verification result is set first, while the transaction
        // is still open.
        answeredStore.FinishTransactions({transaction});
        SetBusy(false);
        Refresh();
        co_return;
    }
    answeredStore.SetReceiptVerification(transaction.transactionId, Engine::StoreReceiptVerification::Success);
    answeredStore.FinishTransactions({transaction});
    if (uiDialog)
        uiDialog->Hide();
    // The message follows the offer remembered by CheckAndBuy, or an empty extra text when none is
    // remembered.
    ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_SUCCESS,
                              LanguageManager::GetText(GetShopExtraMessage(_selectedItem ? _selectedItem->extra : "")));
    SetBusy(false);
    Refresh();
}

// Returns a text key, not the text itself: one key for an offer whose extra data lists at least
// one subscription, and the mail hint for everything else, including unreadable extra data.
std::string UIShops::GetShopExtraMessage(const std::string& extraJson)
{
    const std::optional<ShopRestClient::ShopExtra> extra = ShopRestClient::ReadExtra(extraJson);
    return extra && !extra->subscriptions.empty() ? "UI_CASH_SHOP_THANK_FOR_SUB" : "UI_MAIL_CHECK";
}

void UIShops::OnStoreInitializeComplete(const Engine::StoreInitializeResult& result, const std::string& error)
{
    using ui_shops_cpp::LogTag;
    // Ends the wait begun at the end of Load.
    SetBusy(false);
    if (!error.empty()) {
        const std::string message = "Store initialization failed with error. Error: " + error;
        Engine::Log::Error(LogTag, "{}", message);
        ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_ERROR, message);
        return;
    }
    // The entries of store offers were filled before the store knew its prices.
    for (const Engine::Ref<UIShop>& entry : CacheSelectionManager().GetAllUIs())
        if (entry && entry->Data().currencyType == static_cast<std::uint8_t>(CurrencyType::IAP))
            entry->ForceUpdate();
    Engine::Log::Info(LogTag, "Store initialized successfully.");
    Engine::Log::Info(LogTag, "Total products fetched: {}", result.products.size());
    Engine::Log::Info(LogTag, "Below are the available products:");
    for (std::size_t i = 0; i < result.products.size(); ++i)
        Engine::Log::Info(LogTag, "[{}]: {}", i, result.products[i].ToString());
    // Products the store does not recognize are only logged. Their entries stay in the list and
    // show the platform display price, because PriceOf finds no loaded product for them.
    Engine::Log::Info(LogTag, "Total invalid products: {}", result.invalidProductIds.size());
    if (result.invalidProductIds.empty())
        return;
    Engine::Log::Info(LogTag, "Here are the invalid product ids:");
    for (std::size_t i = 0; i < result.invalidProductIds.size(); ++i)
        Engine::Log::Info(LogTag, "[{}]: {}", i, result.invalidProductIds[i]);
}

// Reports the outcome and nothing more: restored products are logged, and neither validated nor
// granted from here. Validation starts only from OnStoreTransactionStateChange.
void UIShops::OnStoreRestorePurchasesComplete(const std::vector<Engine::StoreTransaction>& result,
                                              const std::string& error)
{
    using ui_shops_cpp::LogTag;
    SetBusy(false);
    if (!error.empty()) {
        const std::string message = "Request to restore purchases failed with error. Error: " + error;
        Engine::Log::Error(LogTag, "{}", message);
        ui_shops_cpp::ShowMessage(UITextKeys::UI_LABEL_ERROR, message);
        return;
    }
    Engine::Log::Info(LogTag, "Request to restore purchases finished successfully.");
    Engine::Log::Info(LogTag, "Total restored products: {}", result.size());
    for (std::size_t i = 0; i < result.size(); ++i)
        Engine::Log::Info(LogTag, "[{}]: {}", i, result[i].productId);
}

}  // namespace Korvane::MMO
