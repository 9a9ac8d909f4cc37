/*
 * Runs the cash shop panel and its offer entries. Enabling the panel requests the offers, and the
 * answer turns the ids it received into a loaded list, filters that by category and fills one
 * entry per offer, handing each entry a link back to the panel. The entry's buy buttons use that
 * link to send the offer id, currency and typed amount. A purchase that goes through shows its
 * rewards and then requests the offers again, so the shown balance comes from an info answer. The
 * detail dialog is an entry of the same class, filled when a list entry is selected.
 */
#include "client/ui/items/ui_cash_shop.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/items/ui_entry_cut_in.h"
#include "client/ui/items/ui_offer_list.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "game/data/currency.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

// The link uiCashShop is not among these fields, because the panel sets it in code, in
// GenerateList for list entries and in OnSelect for the dialog.
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICashShopItem,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeySellPriceHardCurrency,
                                   formatKeySellPriceSoftCurrency, formatKeyReceiveSoftCurrency,
                                   formayKeySingleItemAmount, uiTextTitle, uiTextDescription, imageIcon,
                                   rawImageExternalIcon, uiTextSellPriceHardCurrency, uiTextSellPriceSoftCurrency,
                                   uiTextReceiveSoftCurrency, uiTextSingleItemAmount, uiReceiveCurrencies,
                                   uiReceiveItems, inputAmount, hardCurrencyObjects, softCurrencyObjects),
                            METHODS(OnClickBuy, OnClickBuyWithSoftCurrency, LoadExternalIcon));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICashShopSelectionManager);
DESCRIBE(Korvane::UICashShop, Korvane::UIBase,
         FIELDS(formatKeyHardCurrency, filterCategories, listEmptyObject, uiDialog, uiPrefab, uiContainer,
                uiTextHardCurrency, uiRewarding, selectFirstEntryByDefault),
         METHODS(Refresh));

namespace Korvane {

namespace ui_cash_shop_cpp {

// Accepts a text only if the whole of it is one integer: "12" gives 12, while "12a", "-" and an
// empty text give no value.
std::optional<std::int32_t> ParseInteger(const std::string& text)
{
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is skipped by hand
    // and "+5" reads as 5.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // This must come before the range check: from_chars also reports an overflow when other
    // characters follow the digits, and "99999999999x" has to count as no number, not as a huge
    // one. A lone "+" ends here too, since nothing is left after the sign.
    if (end != last || first == last)
        return std::nullopt;
    // Digits beyond the 32-bit range are still a number past the limits, which the amount field then clamps; read as
    // no number, they would leave the huge text standing while a buy takes one.
    if (error == std::errc::result_out_of_range)
        return *first == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// Works byte by byte and trims only the ends, so "  Gold Packs " becomes "gold packs" with its
// inner space kept.
std::string TrimmedLower(std::string_view text)
{
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // a plain char may hold for bytes outside ASCII. The std::tolower call below takes its
    // argument the same way.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Empty references are skipped, so a gap in the authored list does not keep the objects after it
// from being switched.
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

}  // namespace ui_cash_shop_cpp

// The entry.

UICashShopItem::UICashShopItem()
    : formatKeyTitle(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyDescription(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeySellPriceHardCurrency(UIFormatKeys::UI_FORMAT_SELL_PRICE),
      formatKeySellPriceSoftCurrency(UIFormatKeys::UI_FORMAT_SELL_PRICE),
      formatKeyReceiveSoftCurrency(UIFormatKeys::UI_FORMAT_REWARD_SOFT_CURRENCY),
      formayKeySingleItemAmount(UIFormatKeys::UI_FORMAT_SIMPLE)
{}

// The amount is stored nowhere but in the field: each call parses the text again, so the prices
// and a purchase both follow what the field holds at that moment.
std::int32_t UICashShopItem::BuyAmount() const
{
    if (!inputAmount)
        return 1;
    return ui_cash_shop_cpp::ParseInteger(inputAmount->Text()).value_or(1);
}

// Each enabling puts the amount back to 1, so an amount typed before the entry was hidden does not
// carry over.
void UICashShopItem::OnEnable()
{
    UISelectionEntry<Engine::Ref<CashShopItem>>::OnEnable();
    if (inputAmount) {
        inputAmount->SetContentType(Engine::InputContentType::IntegerNumber);
        inputAmount->SetText("1");
        if (Engine::AuthoredEvent<std::string>* changed = inputAmount->OnValueChanged()) {
            // Clearing before adding leaves one ValidateAmount listener however often the entry is
            // enabled. It also drops listeners that other code put on this field.
            changed->RemoveAllListeners();
            changed->AddListener(*this, &UICashShopItem::ValidateAmount);
        }
    }
    if (const Engine::Ref<IUIEntryCutIn> cutIn = GetComponent<IUIEntryCutIn>())
        cutIn->StartEntryCutIn();
}

// Pulls a typed number into 1 to 99 and then recomputes the prices: "0" becomes "1", "250" becomes
// "99", and "99999999999", which ParseInteger caps at the 32-bit maximum, becomes "99" as well.
void UICashShopItem::ValidateAmount(const std::string& text)
{
    const std::optional<std::int32_t> parsed = ui_cash_shop_cpp::ParseInteger(text);
    // A text that is no integer yet, such as an empty field or a lone "-", stays as it is, so the
    // player can clear the field and go on typing.
    if (!parsed || !inputAmount)
        return;
    // The listener is off while the text is corrected, so that SetText cannot call this method
    // again from within itself. It goes back on at the end, and no path between the two may return
    // early.
    Engine::AuthoredEvent<std::string>* changed = inputAmount->OnValueChanged();
    if (changed)
        changed->RemoveAllListeners();
    if (*parsed < 1)
        inputAmount->SetText("1");
    else if (*parsed > kMaxBuyAmount)
        inputAmount->SetText(std::to_string(kMaxBuyAmount));
    // Must follow the correction, since UpdatePrices reads the amount back from the field: with a
    // price of 20 and "250" typed, it shows 20 times 99, or 1,980.
    UpdatePrices();
    if (changed)
        changed->AddListener(*this, &UICashShopItem::ValidateAmount);
}

// Shows each price times the amount and hides a currency the offer is not sold for. The unit price
// decides this, so an offer with a hard price of 50 and a soft price of 0 shows only the hard
// label and objects. Without data both prices count as 0 and both sides are hidden.
void UICashShopItem::UpdatePrices()
{
    const CashShopItem* data = Data().Get();
    const std::int64_t hard = data ? data->sellPriceHardCurrency : 0;
    const std::int64_t soft = data ? data->sellPriceSoftCurrency : 0;
    // Prices up to the int32 limit times 99 need 64 bits.
    const std::int64_t amount = BuyAmount();
    FormattedLabel::Set(uiTextSellPriceHardCurrency, formatKeySellPriceHardCurrency,
                        data ? FormattedLabel::N0(hard * amount) : std::string("0"));
    FormattedLabel::SetActive(uiTextSellPriceHardCurrency, hard > 0);
    FormattedLabel::Set(uiTextSellPriceSoftCurrency, formatKeySellPriceSoftCurrency,
                        data ? FormattedLabel::N0(soft * amount) : std::string("0"));
    FormattedLabel::SetActive(uiTextSellPriceSoftCurrency, soft > 0);
    ui_cash_shop_cpp::SetAllActive(hardCurrencyObjects, hard > 0);
    ui_cash_shop_cpp::SetAllActive(softCurrencyObjects, soft > 0);
}

// Every part is written even without data, with empty text, zero or empty maps, so an entry that
// is reused keeps nothing of the offer it showed before.
void UICashShopItem::UpdateData()
{
    const CashShopItem* data = Data().Get();
    const std::string title = data ? data->Title() : std::string();
    const std::string description = data ? data->Description() : std::string();
    // The offer's own title and description win; BuildTitle and BuildDescription supply a text
    // from its contents only where these are empty.
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, title.empty() ? BuildTitle() : title);
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        description.empty() ? BuildDescription() : description);
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, Engine::Ref<BaseGameData>(Data()));
    UIComponentExtensions::SetRawImageExternalTexture(rawImageExternalIcon, data ? data->externalIconUrl : "", {},
                                                      true);
    UpdatePrices();
    FormattedLabel::Set(uiTextReceiveSoftCurrency, formatKeyReceiveSoftCurrency,
                        FormattedLabel::N0(data ? data->receiveSoftCurrency : 0));
    // The amount label appears for an offer of exactly one item entry. The flag also guards the
    // receiveItems[0] access below, which is evaluated only when it is true.
    const bool singleItem = data && data->receiveItems.size() == 1;
    FormattedLabel::Show(uiTextSingleItemAmount, singleItem, formayKeySingleItemAmount,
                         singleItem ? FormattedLabel::N0(data->receiveItems[0].amount) : std::string());
    if (uiReceiveCurrencies) {
        CurrencyMap currencies;
        if (data)
            GameDataHelpers::CombineCurrencies(data->receiveCurrencies, currencies, 1.0f);
        uiReceiveCurrencies->SetData(currencies);
    }
    if (uiReceiveItems) {
        ItemAmountMap items;
        if (data)
            GameDataHelpers::CombineItems(data->receiveItems, items);
        uiReceiveItems->SetData(items);
    }
}

// Names an offer after the first thing it gives, trying items, then currencies, then soft
// currency. Only the first element of a list is looked at, and one with an empty reference falls
// through to the next kind. An offer with no items or currencies and 500 soft currency gets the
// soft currency text for 500. The flag matters for items alone; the other kinds give the same text
// as title and description.
std::string UICashShopItem::Build(bool description) const
{
    const CashShopItem* data = Data().Get();
    if (!data)
        return LanguageManager::GetUnknowTitle();
    if (!data->receiveItems.empty() && data->receiveItems[0].item) {
        const BaseItem& item = *data->receiveItems[0].item;
        return description ? item.Description() : item.Title();
    }
    if (!data->receiveCurrencies.empty() && data->receiveCurrencies[0].currency)
        return FormattedLabel::Text(UILocaleKeySetting(UIFormatKeys::UI_FORMAT_CURRENCY_AMOUNT),
                                    data->receiveCurrencies[0].currency->Title(),
                                    FormattedLabel::N0(data->receiveCurrencies[0].amount));
    if (data->receiveSoftCurrency > 0)
        return FormattedLabel::Text(UILocaleKeySetting(UIFormatKeys::UI_FORMAT_SOFT_CURRENCY),
                                    FormattedLabel::N0(data->receiveSoftCurrency));
    return LanguageManager::GetUnknowTitle();
}

std::string UICashShopItem::BuildTitle() const
{
    return Build(false);
}

std::string UICashShopItem::BuildDescription() const
{
    return Build(true);
}

// Does nothing until the panel has set uiCashShop and the entry holds an offer.
void UICashShopItem::OnClickBuy()
{
    if (uiCashShop && Data())
        uiCashShop->Buy(Data()->DataId(), CashShopItemCurrencyType::HardCurrency, BuyAmount());
}

void UICashShopItem::OnClickBuyWithSoftCurrency()
{
    if (uiCashShop && Data())
        uiCashShop->Buy(Data()->DataId(), CashShopItemCurrencyType::SoftCurrency, BuyAmount());
}

// Repeats the external icon step of UpdateData alone, leaving texts, prices and the typed amount
// untouched.
void UICashShopItem::LoadExternalIcon()
{
    UIComponentExtensions::SetRawImageExternalTexture(rawImageExternalIcon, Data() ? Data()->externalIconUrl : "", {},
                                                      true);
}

void UICashShopItem::OnDestroy()
{
    UISelectionEntry<Engine::Ref<CashShopItem>>::OnDestroy();
    uiCashShop = nullptr;
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    imageIcon = nullptr;
    rawImageExternalIcon = nullptr;
    uiTextSellPriceHardCurrency = nullptr;
    uiTextSellPriceSoftCurrency = nullptr;
    uiTextReceiveSoftCurrency = nullptr;
    uiTextSingleItemAmount = nullptr;
    uiReceiveCurrencies = nullptr;
    uiReceiveItems = nullptr;
    inputAmount = nullptr;
    hardCurrencyObjects.clear();
    softCurrencyObjects.clear();
}

std::string UICashShopUtils::MatchableCategory(std::string_view category)
{
    return ui_cash_shop_cpp::TrimmedLower(category);
}

// The caller's filterCategories is rewritten in its trimmed, lower-case form. Filtering again with
// it is harmless, as the normalised text maps to itself.
std::vector<Engine::Ref<CashShopItem>> UICashShopUtils::GetFilteredList(
    const std::vector<Engine::Ref<CashShopItem>>& list, std::vector<std::string>& filterCategories)
{
    return FilterByCategory(list, filterCategories);
}

// The panel.

UICashShop::UICashShop() : formatKeyHardCurrency(UIFormatKeys::UI_FORMAT_HARD_CURRENCY) {}

UIList& UICashShop::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UICashShopSelectionManager& UICashShop::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner());
}

// Runs at each enabling and again before each list is built, so the same two handlers are passed
// for the same manager many times.
void UICashShop::SubscribeSelection()
{
    UIOfferList::Subscribe(*this, CacheSelectionManager(), &UICashShop::OnSelect, &UICashShop::OnDeselect);
}

// The selection and dialog handlers are connected before the request goes out, so they are in
// place when its answer rebuilds the list.
void UICashShop::OnEnable()
{
    SubscribeSelection();
    UIOfferList::ListenToDialog(*this, uiDialog, &UICashShop::OnDialogHide);
    Refresh();
}

void UICashShop::OnDisable()
{
    UIOfferList::Disable(*this, CacheSelectionManager(), uiDialog, &UICashShop::OnDialogHide);
}

void UICashShop::OnDestroy()
{
    UIBase::OnDestroy();
    filterCategories.clear();
    _loadedList.clear();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    uiTextHardCurrency = nullptr;
    uiRewarding = nullptr;
    listEmptyObject = nullptr;
}

// Without cash shop handlers nothing is requested, and the list and balance stay as they were.
void UICashShop::Refresh()
{
    if (const Engine::Ref<IClientCashShopHandlers>& handlers = GameInstance::ClientCashShopHandlers())
        handlers->RequestCashShopInfo(
            EmptyMessage{},
            UIOfferList::Answer(*this, &UICashShop::ResponseInfo, &ClientCashShopActions::ResponseCashShopInfo));
}

// The request carries no price, only the offer id, the currency and the amount.
void UICashShop::Buy(std::int32_t dataId, CashShopItemCurrencyType currencyType, std::int32_t amount)
{
    RequestCashShopBuyMessage request;
    request.dataId = dataId;
    request.currencyType = currencyType;
    request.amount = amount;
    if (const Engine::Ref<IClientCashShopHandlers>& handlers = GameInstance::ClientCashShopHandlers())
        handlers->RequestCashShopBuy(
            request, UIOfferList::Answer(*this, &UICashShop::ResponseBuy, &ClientCashShopActions::ResponseCashShopBuy));
}

void UICashShop::ResponseInfo(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                              const ResponseCashShopInfoMessage& response)
{
    // The shared action gets the response before the check below, so it hears of failed requests
    // too.
    ClientCashShopActions::ResponseCashShopInfo(requestHandler, responseCode, response);
    // Once a failure has been shown in a dialog, the method stops, and the previous balance and
    // list stay on screen.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    FormattedLabel::Set(uiTextHardCurrency, formatKeyHardCurrency, FormattedLabel::N0(response.hardCurrency));
    UIOfferList::Resolve(response.cashShopItemIds, GameInstance::CashShopItems(), _loadedList);
    GenerateList();
}

void UICashShop::ResponseBuy(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                             const ResponseCashShopBuyMessage& response)
{
    ClientCashShopActions::ResponseCashShopBuy(requestHandler, responseCode, response);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    // The response is repacked for the reward display, which takes its own data type.
    UIRewardingData data;
    data.rewardSoftCurrency = response.rewardSoftCurrency;
    data.rewardItems = response.rewardItems;
    UIOfferList::ShowRewards(uiRewarding, data, UITextKeys::UI_CASH_SHOP_ITEM_BOUGHT);
    // The balance label is written only in ResponseInfo, so a new request is what makes the
    // purchase show there.
    Refresh();
}

void UICashShop::GenerateList()
{
    // A panel hidden at creation may be filled before its first enabling.
    SubscribeSelection();
    // Filtering yields a separate list and leaves _loadedList whole, so a changed filter needs
    // only another GenerateList and no new request.
    const std::vector<Engine::Ref<CashShopItem>> filtered =
        UICashShopUtils::GetFilteredList(_loadedList, filterCategories);
    UICraftList::RegenerateOrShowEmpty<UICashShopItem>(
        CacheList(), CacheSelectionManager(), filtered, selectFirstEntryByDefault, uiDialog, listEmptyObject,
        [](const Engine::Ref<CashShopItem>& item) { return item ? item->DataId() : 0; },
        [this](int, const Engine::Ref<CashShopItem>& item, UICashShopItem& ui) {
            // The link is set before the data, so an entry that has its offer can already buy
            // through this panel.
            ui.uiCashShop = Engine::RefTo(*this);
            ui.SetData(item);
        });
}

void UICashShop::OnSelect(Engine::Ref<UICashShopItem> ui)
{
    if (!uiDialog || !ui || !ui->Data())
        return;
    // The dialog is not built by GenerateList, so it gets its link to the panel here; without it,
    // its buy buttons would do nothing.
    uiDialog->uiCashShop = Engine::RefTo(*this);
    UIOfferList::ShowDetail(*uiDialog, CacheSelectionManager(), ui->Data());
}

void UICashShop::OnDeselect(Engine::Ref<UICashShopItem>)
{
    if (uiDialog)
        UIOfferList::HideDetail(*this, *uiDialog, &UICashShop::OnDialogHide);
}

// Closing the dialog also clears the selection, so no entry stays marked as selected without its
// detail being shown.
void UICashShop::OnDialogHide()
{
    CacheSelectionManager().DeselectSelectedUI();
}

}  // namespace Korvane
