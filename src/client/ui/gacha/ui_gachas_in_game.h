#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/color.h"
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

class TextWrapper;
class UIGacha;
class UIGachas;
class UIList;
class UIRewarding;

class GachaEvent : public Engine::AuthoredEvent<Engine::Ref<Gacha>> {};
class UIGachaEvent : public Engine::AuthoredEvent<Engine::Ref<UIGacha>> {};

/// A gacha box of the game server, as a list entry or as the detail dialog: title, description, icon, the prices
/// of a single and of a multiple draw, and their open buttons (no confirmation).
class UIGacha : public UISelectionEntry<Engine::Ref<Gacha>> {
public:
    UILocaleKeySetting formatKeyTitle;
    UILocaleKeySetting formatKeyDescription;
    UILocaleKeySetting formatKeyOpenPriceCash;
    Engine::Ref<UIGachas> uiGachas;
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextSingleModeOpenPrice;
    Engine::Ref<TextWrapper> uiTextMultipleModeOpenPrice;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::RawImage> rawImageExternalIcon;

    UIGacha();

    void OnClickOpenSingle();
    void OnClickOpenMultiple();
    void LoadExternalIcon();

protected:
    void OnDestroy() override;
    void UpdateData() override;

private:
    Engine::Task<> DownloadIcon(std::string url);
};

class UIGachaSelectionManager : public UISelectionManager<Engine::Ref<Gacha>, UIGacha, GachaEvent, UIGachaEvent> {};

namespace UIGachasUtils {
std::vector<Engine::Ref<Gacha>> GetFilteredList(const std::vector<Engine::Ref<Gacha>>& list,
                                                std::vector<std::string>& filterCategories);
/// Six hexadecimal digits after any "#" (the rest ignored), opaque; digits that are missing or not hexadecimal
/// read as 0.
Engine::Color HexToRGB(std::string_view hex);
}  // namespace UIGachasUtils

/// The game server's gacha boxes with the user's hard currency; draws once or in a bundle, and shows what came out
/// in the reward view.
class UIGachas : public UIBase {
public:
    UILocaleKeySetting formatKeyCash;
    std::vector<std::string> filterCategories;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIGacha> uiDialog;
    Engine::Ref<UIGacha> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<TextWrapper> uiTextCash;
    Engine::Ref<UIRewarding> uiRewarding;
    bool selectFirstEntryByDefault = false;

    UIGachas();

    UIList& CacheList();
    /// Every access puts it in Toggle mode.
    UIGachaSelectionManager& CacheSelectionManager();
    std::vector<Engine::Ref<Gacha>>& LoadedList() { return _loadedList; }

    void Refresh();
    void Buy(std::int32_t dataId, GachaOpenMode openMode);
    virtual void GenerateList();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIGacha> ui);
    virtual void OnDeselect(Engine::Ref<UIGacha> ui);
    virtual void ResponseInfo(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                              const ResponseGachaInfoMessage& response);
    virtual void ResponseOpenGacha(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                   const ResponseOpenGachaMessage& response);

private:
    void SubscribeSelection();

    std::vector<Engine::Ref<Gacha>> _loadedList;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGachaSelectionManager> _cacheSelectionManager;
};

}  // namespace Korvane
