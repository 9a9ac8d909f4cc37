/*
 * Lists the cash packages that the server offers, shows the selected one in a dialog and starts
 * its purchase. Refresh requests the balance and package ids, ResponseInfo turns the ids into
 * loaded packages, and GenerateList filters them and builds the entries. A buy click goes from the
 * entry or dialog back to the panel, which stores itself in the global purchase callback; a
 * successful result leads to another Refresh. Selection and dialog visibility drive each other
 * through events, so their handlers have to avoid calling each other in a circle.
 */
#include "client/ui/items/ui_cash_packages.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_cash_shop.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/device/open_url.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/shop_request_records.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICashPackage,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeySellPrice,
                                   formatKeyHardCurrencyAmount, uiTextTitle, uiTextDescription, uiTextSellPrice,
                                   uiTextCashAmount, imageIcon, rawImageExternalIcon),
                            METHODS(OnClickBuy));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICashPackageSelectionManager);
DESCRIBE(Korvane::UICashPackages, Korvane::UIBase,
         FIELDS(formatKeyCash, filterCategories, listEmptyObject, uiDialog, uiPrefab, uiContainer, uiTextCash,
                selectFirstEntryByDefault),
         METHODS(Refresh));
DESCRIBE(Korvane::UICashPackagesGateway, Engine::Component, FIELDS(alwaysShowPackagesUI, nonMobileUrl, uiCashPackages),
         METHODS(OnClickShowCashPackages));

namespace Korvane {

namespace ui_cash_packages_cpp {

/// The pending purchase callback of one panel, recognisable by the panel it answers.
struct PurchaseResponder {
    // A named type is needed here because std::function can give back its stored target just by
    // exact type; OnDestroy uses that to find out whose callback is pending.
    Engine::Ref<UICashPackages> panel;

    void operator()(bool success, const std::string& errorMessage) const
    {
        // The result of a purchase can arrive after the panel is gone, and is then dropped.
        if (panel)
            panel->ResponsePurchase(success, errorMessage);
    }
};

}  // namespace ui_cash_packages_cpp

UICashPackage::UICashPackage()
    : formatKeyTitle(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyDescription(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeySellPrice(UIFormatKeys::UI_FORMAT_SELL_PRICE),
      formatKeyHardCurrencyAmount(UIFormatKeys::UI_FORMAT_REWARD_HARD_CURRENCY)
{}

void UICashPackage::UpdateData()
{
    // The data is null for an entry that has been given no package; the texts then fall back to
    // the unknown title and description and to 0 for price and amount.
    const CashPackage* data = Data().Get();
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, data ? data->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        data ? data->Description() : LanguageManager::GetUnknowDescription());
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, Engine::Ref<BaseGameData>(Data()));
    UIComponentExtensions::SetRawImageExternalTexture(rawImageExternalIcon, data ? data->externalIconUrl : "", {},
                                                      true);
    if (uiTextSellPrice)
        FormattedLabel::Set(uiTextSellPrice, formatKeySellPrice, data ? data->GetSellPrice() : std::string("0"));
    FormattedLabel::Set(uiTextCashAmount, formatKeyHardCurrencyAmount,
                        data ? FormattedLabel::N0(data->cashAmount) : std::string("0"));
}

void UICashPackage::OnClickBuy()
{
    // The back reference is set by the panel when it generates the entry or opens the dialog;
    // until then a click does nothing.
    if (uiCashPackages && Data())
        uiCashPackages->Buy(Data()->Id());
}

void UICashPackage::OnDestroy()
{
    UISelectionEntry<Engine::Ref<CashPackage>>::OnDestroy();
    uiCashPackages = nullptr;
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    uiTextSellPrice = nullptr;
    uiTextCashAmount = nullptr;
    imageIcon = nullptr;
    rawImageExternalIcon = nullptr;
}

std::vector<Engine::Ref<CashPackage>> UICashPackagesUtils::GetFilteredList(
    const std::vector<Engine::Ref<CashPackage>>& list, std::vector<std::string>& filterCategories)
{
    return UICashShopUtils::FilterByCategory(list, filterCategories);
}

UICashPackages::UICashPackages() : formatKeyCash(UIFormatKeys::UI_FORMAT_HARD_CURRENCY) {}

UIList& UICashPackages::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UICashPackageSelectionManager& UICashPackages::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner());
}

void UICashPackages::SubscribeSelection()
{
    // Both OnEnable and GenerateList come through here, so each handler is removed before it is
    // added. Registered twice, OnSelect would set up and show the dialog twice for one selection.
    UICashPackageSelectionManager& manager = CacheSelectionManager();
    manager.eventOnSelect.RemoveListener(*this, &UICashPackages::OnSelect);
    manager.eventOnSelect.AddListener(*this, &UICashPackages::OnSelect);
    manager.eventOnDeselect.RemoveListener(*this, &UICashPackages::OnDeselect);
    manager.eventOnDeselect.AddListener(*this, &UICashPackages::OnDeselect);
}

void UICashPackages::OnEnable()
{
    SubscribeSelection();
    if (uiDialog)
        uiDialog->onHide.AddListener(*this, &UICashPackages::OnDialogHide);
    Refresh();
}

void UICashPackages::OnDisable()
{
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UICashPackages::OnDialogHide);
    CacheSelectionManager().DeselectSelectedUI();
}

void UICashPackages::OnDestroy()
{
    UIBase::OnDestroy();
    GameInstance::PurchaseCallbackType& pending = GameInstance::PurchaseCallback();
    // The callback is a single global slot, so it is cleared just when it still answers this
    // panel. The target lookup gives null for a callable of another type, and a purchase started
    // by another panel keeps its callback.
    if (const auto* responder = pending.target<ui_cash_packages_cpp::PurchaseResponder>();
        responder && responder->panel == Engine::RefTo(*this))
        pending = nullptr;
    filterCategories.clear();
    _loadedList.clear();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    uiTextCash = nullptr;
    listEmptyObject = nullptr;
}

void UICashPackages::Refresh()
{
    // The response arrives later, so the lambda holds a testable reference instead of a bare this.
    const Engine::Ref<UICashPackages> self = Engine::RefTo(*this);
    if (const Engine::Ref<IClientCashShopHandlers>& handlers = GameInstance::ClientCashShopHandlers())
        handlers->RequestCashPackageInfo(EmptyMessage{},
                                         [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                const ResponseCashPackageInfoMessage& response) {
                                             // ResponseInfo calls the shared response action
                                             // itself, so that action runs once per response
                                             // whether or not the panel still exists.
                                             if (self)
                                                 self->ResponseInfo(data, code, response);
                                             else
                                                 ClientCashShopActions::ResponseCashPackageInfo(data, code, response);
                                         });
}

void UICashPackages::ResponseInfo(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                  const ResponseCashPackageInfoMessage& response)
{
    ClientCashShopActions::ResponseCashPackageInfo(requestHandler, responseCode, response);
    // On a failed response the method stops before touching the label or _loadedList, so the last
    // good balance and packages stay on screen.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    FormattedLabel::Set(uiTextCash, formatKeyCash, FormattedLabel::N0(response.hardCurrency));
    _loadedList.clear();
    for (const std::int32_t id : response.cashPackageIds) {
        // Ids without a loaded package are skipped and the response's order is kept: ids 3, 9 and
        // 5 with 9 unknown give the packages 3 and 5.
        const auto found = GameInstance::CashPackages().find(id);
        if (found != GameInstance::CashPackages().end() && found->second)
            _loadedList.push_back(found->second);
    }
    GenerateList();
}

void UICashPackages::Buy(const std::string& productId)
{
    // Stored before the purchase starts, so a result that comes back at once already finds its
    // receiver. A second Buy replaces the callback of the first.
    GameInstance::PurchaseCallback() = ui_cash_packages_cpp::PurchaseResponder{Engine::RefTo(*this)};
    if (const Engine::Ref<GameInstance>& instance = GameInstance::Singleton())
        instance->Purchase(productId);
}

void UICashPackages::ResponsePurchase(bool success, const std::string& errorMessage)
{
    if (success) {
        // The new balance is requested from the server and not worked out from the package's
        // amount.
        Refresh();
        return;
    }
    if (const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton())
        dialogs->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_ERROR)), errorMessage, true);
}

void UICashPackages::GenerateList()
{
    SubscribeSelection();
    // The filter's result goes into a separate list and _loadedList stays complete, so the entries
    // can be built again for other categories without a new request.
    const std::vector<Engine::Ref<CashPackage>> filtered =
        UICashPackagesUtils::GetFilteredList(_loadedList, filterCategories);
    UICraftList::RegenerateOrShowEmpty<UICashPackage>(
        CacheList(), CacheSelectionManager(), filtered, selectFirstEntryByDefault, uiDialog, listEmptyObject,
        [](const Engine::Ref<CashPackage>& package) { return package ? package->DataId() : 0; },
        [this](int, const Engine::Ref<CashPackage>& package, UICashPackage& ui) {
            // Each entry learns its panel before it gets its data, so its buy button can reach Buy
            // as soon as it shows a package.
            ui.uiCashPackages = Engine::RefTo(*this);
            ui.SetData(package);
        });
}

void UICashPackages::OnSelect(Engine::Ref<UICashPackage> ui)
{
    if (!uiDialog || !ui || !ui->Data())
        return;
    // The dialog gets the same manager and panel as the list entries, so buying from it takes the
    // same path through Buy. Its data is set before it is shown, so it does not open on the
    // previous package.
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(CacheSelectionManager());
    uiDialog->uiCashPackages = Engine::RefTo(*this);
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

void UICashPackages::OnDeselect(Engine::Ref<UICashPackage>)
{
    if (!uiDialog)
        return;
    // The listener is taken off around Hide because hiding raises onHide, whose handler deselects
    // and would lead straight back here.
    uiDialog->onHide.RemoveListener(*this, &UICashPackages::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UICashPackages::OnDialogHide);
}

void UICashPackages::OnDialogHide()
{
    // Closing the dialog also clears the selection, so the same entry can be selected again to
    // reopen it. The OnDeselect that follows hides the dialog with this listener detached, which
    // ends the chain.
    CacheSelectionManager().DeselectSelectedUI();
}

void UICashPackagesGateway::OnClickShowCashPackages()
{
#if !defined(__ANDROID__)
    // This block is compiled out on Android, where the panel opens whatever the flag says. On
    // other platforms the web page opens instead, unless the flag is set.
    if (!alwaysShowPackagesUI) {
        Engine::Browser::Open(nonMobileUrl);
        return;
    }
#endif
    if (uiCashPackages)
        uiCashPackages->Show();
}

}  // namespace Korvane
