#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "game/data/items/cash_shop.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class RawImage;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
class UICashPackage;
class UICashPackages;
class UIList;
struct ResponseCashPackageInfoMessage;

class CashPackageEvent : public Engine::AuthoredEvent<Engine::Ref<CashPackage>> {};
class UICashPackageEvent : public Engine::AuthoredEvent<Engine::Ref<UICashPackage>> {};

/// One package of cash sold by the store, as a list entry or as the detail dialog.
class UICashPackage : public UISelectionEntry<Engine::Ref<CashPackage>> {
public:
    UILocaleKeySetting formatKeyTitle;
    UILocaleKeySetting formatKeyDescription;
    UILocaleKeySetting formatKeySellPrice;
    UILocaleKeySetting formatKeyHardCurrencyAmount;
    Engine::Ref<UICashPackages> uiCashPackages;
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextSellPrice;
    Engine::Ref<TextWrapper> uiTextCashAmount;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::RawImage> rawImageExternalIcon;

    UICashPackage();

    /// Buys by the package's store product id.
    void OnClickBuy();

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UICashPackageSelectionManager
    : public UISelectionManager<Engine::Ref<CashPackage>, UICashPackage, CashPackageEvent, UICashPackageEvent> {};

namespace UICashPackagesUtils {
std::vector<Engine::Ref<CashPackage>> GetFilteredList(const std::vector<Engine::Ref<CashPackage>>& list,
                                                      std::vector<std::string>& filterCategories);
}  // namespace UICashPackagesUtils

/// The packages of cash that the server offers and the user's cash; a purchase goes to the store and waits for
/// the game instance to report its result.
class UICashPackages : public UIBase {
public:
    UILocaleKeySetting formatKeyCash;
    std::vector<std::string> filterCategories;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UICashPackage> uiDialog;
    Engine::Ref<UICashPackage> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<TextWrapper> uiTextCash;
    bool selectFirstEntryByDefault = false;

    UICashPackages();

    UIList& CacheList();
    UICashPackageSelectionManager& CacheSelectionManager();
    std::vector<Engine::Ref<CashPackage>>& LoadedList() { return _loadedList; }

    void Refresh();
    /// Replaces any pending purchase callback with this panel's, then asks the store.
    void Buy(const std::string& productId);
    void ResponsePurchase(bool success, const std::string& errorMessage);
    virtual void GenerateList();

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Also drops a pending purchase callback that is this panel's, so a late result reaches no dead panel.
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICashPackage> ui);
    virtual void OnDeselect(Engine::Ref<UICashPackage> ui);
    virtual void ResponseInfo(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                              const ResponseCashPackageInfoMessage& response);

private:
    void SubscribeSelection();

    std::vector<Engine::Ref<CashPackage>> _loadedList;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICashPackageSelectionManager> _cacheSelectionManager;
};

/// The button that opens the packages: on a desktop, unless always shown, it opens a web page instead.
class UICashPackagesGateway : public Engine::Component {
public:
    bool alwaysShowPackagesUI = false;
    std::string nonMobileUrl;
    Engine::Ref<UICashPackages> uiCashPackages;

    void OnClickShowCashPackages();
};

}  // namespace Korvane
