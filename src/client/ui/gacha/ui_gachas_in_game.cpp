/*
 * Shows the in-game gacha panel and sends its purchases through the game's network handlers.
 * Enabling it requests the gacha info; ResponseInfo turns the received ids into game data and
 * GenerateList filters them into entries. Selecting an entry opens the detail dialog, and the open
 * buttons of a UIGacha go back through its uiGachas reference to Buy. A successful opening shows
 * the rewards and requests the info again, which closes the circle. These classes sit directly in
 * Korvane; the lobby's UIGachas and UIGachaSelectionManager are different types in Korvane::MMO.
 */
#include "client/ui/gacha/ui_gachas_in_game.h"

#include "client/components/external_texture_manager.h"
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_cash_shop.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/items/ui_offer_list.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"

#include <charconv>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIGacha,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeyOpenPriceCash, uiGachas, uiTextTitle,
                                   uiTextDescription, uiTextSingleModeOpenPrice, uiTextMultipleModeOpenPrice, imageIcon,
                                   rawImageExternalIcon),
                            METHODS(OnClickOpenSingle, OnClickOpenMultiple, LoadExternalIcon));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIGachaSelectionManager);
DESCRIBE(Korvane::UIGachas, Korvane::UIBase,
         FIELDS(formatKeyCash, filterCategories, listEmptyObject, uiDialog, uiPrefab, uiContainer, uiTextCash,
                uiRewarding, selectFirstEntryByDefault),
         METHODS(Refresh));

namespace Korvane {

// The entry.

UIGacha::UIGacha()
    : formatKeyTitle(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyDescription(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyOpenPriceCash(UIFormatKeys::UI_FORMAT_SELL_PRICE)
{}

void UIGacha::UpdateData()
{
    // Null when the entry has no gacha; the texts and both prices then fall back to the unknown
    // labels, and the external picture is hidden.
    const Gacha* data = Data().Get();
    const std::string title = data ? data->Title() : std::string();
    const std::string description = data ? data->Description() : std::string();
    // A gacha with an empty title gets the same fallback as a missing one.
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, title.empty() ? LanguageManager::GetUnknowTitle() : title);
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        description.empty() ? LanguageManager::GetUnknowDescription() : description);
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, Engine::Ref<BaseGameData>(Data()));
    const bool external = data && !data->externalIconUrl.empty();
    if (rawImageExternalIcon) {
        // Switched both ways, since an entry given new data may still show the external picture of
        // its former gacha.
        rawImageExternalIcon->Owner().SetActive(external);
        if (external)
            LoadExternalIcon();
    }
    FormattedLabel::Set(uiTextSingleModeOpenPrice, formatKeyOpenPriceCash,
                        data ? FormattedLabel::N0(data->singleModeOpenPrice) : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextMultipleModeOpenPrice, formatKeyOpenPriceCash,
                        data ? FormattedLabel::N0(data->multipleModeOpenPrice) : LanguageManager::GetUnknowTitle());
}

void UIGacha::LoadExternalIcon()
{
    // Tested again here because the method can also be called on its own, outside UpdateData.
    if (Data() && rawImageExternalIcon)
        StartRoutine(DownloadIcon(Data()->externalIconUrl));
}

// The url is taken by value: the entry may receive other data while the download is under way.
Engine::Task<> UIGacha::DownloadIcon(std::string url)
{
    // Fetched again at every refresh, unlike the shared pictures of the other screens; a failed download leaves the
    // picture as it was.
    const Engine::Ref<Engine::TextureAsset> texture = co_await ExternalTextureManager::Download(url);
    // The image is checked after the wait, as OnDestroy may have released it in the meantime.
    if (texture && rawImageExternalIcon)
        rawImageExternalIcon->SetTexture(texture);
}

void UIGacha::OnClickOpenSingle()
{
    // GenerateList sets uiGachas on list entries and OnSelect sets it on the dialog; until then a
    // click does nothing.
    if (uiGachas && Data())
        uiGachas->Buy(Data()->DataId(), GachaOpenMode::Single);
}

void UIGacha::OnClickOpenMultiple()
{
    if (uiGachas && Data())
        uiGachas->Buy(Data()->DataId(), GachaOpenMode::Multiple);
}

void UIGacha::OnDestroy()
{
    UISelectionEntry<Engine::Ref<Gacha>>::OnDestroy();
    uiGachas = nullptr;
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    uiTextSingleModeOpenPrice = nullptr;
    uiTextMultipleModeOpenPrice = nullptr;
    imageIcon = nullptr;
    rawImageExternalIcon = nullptr;
}

// The helpers.

std::vector<Engine::Ref<Gacha>> UIGachasUtils::GetFilteredList(const std::vector<Engine::Ref<Gacha>>& list,
                                                               std::vector<std::string>& filterCategories)
{
    return UICashShopUtils::FilterByCategory(list, filterCategories);
}

// Reads the colour as three pairs of hex digits and makes it opaque. "#FF8000" becomes FF, 80 and
// 00, giving 1.0, about 0.502 (128 / 255) and 0. Digits after the sixth are ignored.
Engine::Color UIGachasUtils::HexToRGB(std::string_view hex)
{
    std::string digits;
    // Every '#' is dropped, so the text works with or without the leading sign.
    for (const char c : hex)
        if (c != '#')
            digits.push_back(c);
    const auto byte = [&digits](std::size_t at) {
        unsigned value = 0;
        // A pair that is not complete keeps the value 0, and so does one whose first character is
        // no hex digit, because from_chars leaves the value untouched when nothing matches.
        if (at + 2 <= digits.size())
            std::from_chars(digits.data() + at, digits.data() + at + 2, value, 16);
        return static_cast<float>(value) / 255.0f;
    };
    return Engine::Color(byte(0), byte(2), byte(4), 1.0f);
}

// The panel.

UIGachas::UIGachas() : formatKeyCash(UIFormatKeys::UI_FORMAT_HARD_CURRENCY) {}

UIList& UIGachas::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UIGachaSelectionManager& UIGachas::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner(), UISelectionMode::Toggle);
}

void UIGachas::SubscribeSelection()
{
    // Reached from OnEnable and again for each generated list, so subscribing has to stay harmless
    // when repeated.
    UIOfferList::Subscribe(*this, CacheSelectionManager(), &UIGachas::OnSelect, &UIGachas::OnDeselect);
}

void UIGachas::OnEnable()
{
    // Listeners go in before the request, because the answer fills the list and may select its
    // first entry, which needs OnSelect to open the dialog.
    SubscribeSelection();
    UIOfferList::ListenToDialog(*this, uiDialog, &UIGachas::OnDialogHide);
    Refresh();
}

void UIGachas::OnDisable()
{
    // Counterpart of OnEnable; it has to name the same dialog handler that was attached there.
    UIOfferList::Disable(*this, CacheSelectionManager(), uiDialog, &UIGachas::OnDialogHide);
}

void UIGachas::OnDestroy()
{
    UIBase::OnDestroy();
    filterCategories.clear();
    _loadedList.clear();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    uiTextCash = nullptr;
    uiRewarding = nullptr;
    listEmptyObject = nullptr;
}

void UIGachas::Refresh()
{
    // Without handlers no request goes out and the panel keeps what it shows.
    if (const Engine::Ref<IClientGachaHandlers>& handlers = GameInstance::ClientGachaHandlers())
        handlers->RequestGachaInfo(EmptyMessage{}, UIOfferList::Answer(*this, &UIGachas::ResponseInfo,
                                                                       &ClientGachaActions::ResponseGachaInfo));
}

void UIGachas::Buy(std::int32_t dataId, GachaOpenMode openMode)
{
    // Only the id and the mode are sent; the price on the button is display text and takes no part
    // in the request.
    RequestOpenGachaMessage request;
    request.dataId = dataId;
    request.openMode = openMode;
    if (const Engine::Ref<IClientGachaHandlers>& handlers = GameInstance::ClientGachaHandlers())
        handlers->RequestOpenGacha(
            request, UIOfferList::Answer(*this, &UIGachas::ResponseOpenGacha, &ClientGachaActions::ResponseOpenGacha));
}

void UIGachas::ResponseInfo(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                            const ResponseGachaInfoMessage& response)
{
    // Forwarded before the error check, so failed answers reach the shared action too.
    ClientGachaActions::ResponseGachaInfo(requestHandler, responseCode, response);
    // On an error the message dialog has been shown, and the cash text and the loaded list keep
    // their last good values.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    FormattedLabel::Set(uiTextCash, formatKeyCash, FormattedLabel::N0(response.hardCurrency));
    // Keeps the unfiltered result in _loadedList; the category filter is applied later, in
    // GenerateList.
    UIOfferList::Resolve(response.gachaIds, GameInstance::Gachas(), _loadedList);
    GenerateList();
}

void UIGachas::ResponseOpenGacha(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                 const ResponseOpenGachaMessage& response)
{
    ClientGachaActions::ResponseOpenGacha(requestHandler, responseCode, response);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    UIRewardingData data;
    data.rewardItems = response.rewardItems;
    UIOfferList::ShowRewards(uiRewarding, data, UITextKeys::UI_GACHA_OPENED);
    // The opening may have changed the hard currency, and the cash text is written only from an
    // info answer, so a new one is requested.
    Refresh();
}

void UIGachas::GenerateList()
{
    // A panel hidden at creation may be filled before its first enabling.
    SubscribeSelection();
    // Filtering gives a separate list, which leaves _loadedList whole for the next generation.
    const std::vector<Engine::Ref<Gacha>> filtered = UIGachasUtils::GetFilteredList(_loadedList, filterCategories);
    UICraftList::RegenerateOrShowEmpty<UIGacha>(
        CacheList(), CacheSelectionManager(), filtered, selectFirstEntryByDefault, uiDialog, listEmptyObject,
        [](const Engine::Ref<Gacha>& item) { return item ? item->DataId() : 0; },
        [this](int, const Engine::Ref<Gacha>& item, UIGacha& ui) {
            // The back reference is what lets the entry's open buttons reach Buy on this panel.
            ui.uiGachas = Engine::RefTo(*this);
            ui.SetData(item);
        });
}

void UIGachas::OnSelect(Engine::Ref<UIGacha> ui)
{
    if (!uiDialog || !ui)
        return;
    // The dialog has open buttons of its own, so it needs the reference as well, before it is
    // shown with the selected gacha.
    uiDialog->uiGachas = Engine::RefTo(*this);
    UIOfferList::ShowDetail(*uiDialog, CacheSelectionManager(), ui->Data());
}

void UIGachas::OnDeselect(Engine::Ref<UIGacha>)
{
    // Hiding the dialog leads to OnDialogHide, which deselects, and deselecting leads back here;
    // the handler is therefore passed along with the dialog.
    if (uiDialog)
        UIOfferList::HideDetail(*this, *uiDialog, &UIGachas::OnDialogHide);
}

void UIGachas::OnDialogHide()
{
    // Closing the dialog by itself also clears the selection, so no entry stays marked without its
    // detail.
    CacheSelectionManager().DeselectSelectedUI();
}

}  // namespace Korvane
