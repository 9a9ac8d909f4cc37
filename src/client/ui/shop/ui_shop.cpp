/*
 * Fills one shop offer's widgets and answers clicks on its buy button. New data enters through
 * UpdateData, which restores what the previous offer changed and starts Fill; Fill first awaits
 * CanPurchaseItem and then writes every widget in one go, ending with the picture. The counter
 * _runs ties these steps together: each new data set raises it, and a coroutine that wakes to a
 * different value leaves the widgets alone. Buying itself is handed to the owning UIShops.
 */
#include "client/ui/shop/ui_shop.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/shop/ui_shops.h"
#include "engine/base/parse.h"
#include "engine/base/wait.h"
#include "engine/device/store_billing.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "game/character/character_text_forms.h"
#include "game/character/player_value_records.h"
#include "game/character/unlockable_content.h"
#include "game/data/character_appearance.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "services/mmo/auth/account_rules.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/unlockable_content_rest_client.h"

#include <fmt/format.h>

#include <cmath>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIShop,
                            FIELDS(formatKeyTitle, formatKeyDescription, uiTextTitle, uiTextDescription,
                                   uiCurrencyAmount, uiCurrencyOriginalAmount, uiCharacterEntity, uiRemaining,
                                   rawImageIcon, imageIcon, noIconTexture, btnItem, uiSoldoutObject, uiPromotion,
                                   uiShops),
                            METHODS(OnClickBuy, SetImageItem));

namespace Korvane::MMO {

namespace ui_shop_cpp {

// Empty slots in the list are skipped, so a list with gaps is fine.
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

// The first skin in text order decides both the ownership check and the character name shown;
// further skins in the same offer are ignored.
std::optional<UnlockableContent> FirstSkin(const std::string& unlockableContents)
{
    for (const UnlockableContent& content : UserDataExtensions::ReadUnlockableContents(unlockableContents))
        if (content.type == UnlockableContentType::Skin)
            return content;
    return std::nullopt;
}

/// Whole 32-bit numbers only: a price with decimals or letters is none.
std::optional<std::int32_t> WholeNumber(const std::string& text)
{
    std::int32_t value = 0;
    if (!Engine::Strings::TryParse(text, value))
        return std::nullopt;
    return value;
}

/// The offer's items; a text that cannot be read gives none.
std::vector<CharacterItem> ReadItems(const std::string& text)
{
    // Only ItemTextError is swallowed here; any other exception still reaches the caller.
    try {
        return CharacterDataExtensions::ReadItems(text);
    } catch (const ItemTextError&) {
        return {};
    }
}

}  // namespace ui_shop_cpp

UIShop::UIShop() : formatKeyTitle(UIFormatKeys::UI_FORMAT_SIMPLE), formatKeyDescription(UIFormatKeys::UI_FORMAT_SIMPLE)
{}

// One number is shown even when several limits are set: the user limit wins over the week limit,
// and that over the day limit. With user 0, week 5 and day 1 the result is 5; with no limit at all
// it is 0.
std::int32_t UIShop::GetLimitItem() const
{
    if (Data().perUserLimit != 0)
        return Data().perUserLimit;
    if (Data().perWeekLimit != 0)
        return Data().perWeekLimit;
    return Data().perDayLimit;
}

// A limited offer is decided by the service's status alone; an offer without limits is refused
// only when its first skin is already unlocked. Without a client, a limited offer counts as not
// purchasable, while an unlimited one stays purchasable.
Engine::Task<bool> UIShop::CanPurchaseItem()
{
    // Read before the first suspension, so that the status arriving later can be matched with the
    // data it was requested for.
    const std::uint64_t run = _runs;
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (IsHaveLimit()) {
        if (!client || !client->ShopRestClient())
            co_return false;
        const auto result = co_await client->ShopRestClient()->GetShopStatus(Data().id);
        if (MmoUI::ShowUnhandled(result, false))
            co_return false;
        // An answer without content is taken as no objection; shopLogItem then keeps its earlier
        // value, which may be none.
        if (!result.HasContent())
            co_return true;
        // The status is stored only for the run that asked for it; otherwise a slow answer would
        // put one offer's remaining amount on another. The return value is still given, and Fill
        // does its own check.
        if (IsAlive() && run == _runs)
            shopLogItem = result.Content();
        co_return result.Content().canPurchase;
    }
    const std::optional<UnlockableContent> skin = ui_shop_cpp::FirstSkin(Data().unlockableContents);
    if (!skin)
        co_return true;
    if (!client || !client->UnlockableContentRestClient())
        co_return true;
    // A failed ownership read gives an empty content: not owned, so still purchasable.
    const auto owned =
        co_await client->UnlockableContentRestClient()->GetUserUnlockContent(UnlockableContentType::Skin, skin->dataId);
    co_return !owned.Content().unlocked;
}

std::string UIShop::PriceOf(const ShopRestClient::ShopDto& data)
{
    if (data.currencyType != static_cast<std::uint8_t>(CurrencyType::IAP))
        return std::to_string(data.currencyAmount);
    Engine::IStoreBilling& store = Engine::StoreBilling::Installed();
    // The store knows a product by the offer's id as text, the same key that UIShops::Load
    // registers and UIShops::BuyItemIAP buys with. Changing the form in one place means changing
    // it in all three, or loaded prices are no longer found.
    const std::string productId = std::to_string(data.id);
    for (const Engine::StoreProduct& product : store.Products())
        if (product.id == productId)
            return product.localizedPrice;
    // Reached while the store has not loaded the product, for instance before its initialization
    // completes. Any store kind other than Google gets the iOS text.
    return store.Kind() == Engine::StoreKind::Google ? data.androidDisplayPrice : data.iosDisplayPrice;
}

std::string UIShop::GetPrice() const
{
    return PriceOf(Data());
}

std::string UIShop::AvailableInText(double remainingTime)
{
    // Rounded down first, so fractions never show. For 93784.9 the total is 93784, which gives 1
    // day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds: "1D 02:03:04".
    const auto total = static_cast<std::int64_t>(std::floor(remainingTime));
    return fmt::format("Avaliable in {}D {:02}:{:02}:{:02}", total / 86400, total / 3600 % 24, total / 60 % 60,
                       total % 60);
}

void UIShop::Awake()
{
    UISelectionEntry<ShopRestClient::ShopDto>::Awake();
    // The authored state has to be captured before Fill overwrites it, because UpdateData puts it
    // back when another offer is shown.
    if (uiRemaining)
        _authoredRemaining = uiRemaining->Text();
    if (uiCurrencyOriginalAmount) {
        _authoredOriginal = uiCurrencyOriginalAmount->Text();
        _authoredOriginalActive = uiCurrencyOriginalAmount->Owner().ActiveSelf();
    }
}

void UIShop::StopCountDown()
{
    if (!_countDown.IsEmpty())
        StopRoutine(_countDown);
    // Clearing the handle keeps a later call from stopping the same routine twice.
    _countDown = {};
}

void UIShop::UpdateData()
{
    // The countdown writes to the price widget each second, so it must end before new data is
    // filled in, even when the offer is the same.
    StopCountDown();
    // _shownId starts empty, so the first data always counts as a different offer, even with id 0.
    // Setting the same offer again keeps the last status and texts until the new answer arrives.
    if (_shownId != Data().id) {
        _shownId = Data().id;
        shopLogItem.reset();
        if (uiRemaining)
            uiRemaining->SetText(_authoredRemaining);
        if (uiCurrencyOriginalAmount) {
            uiCurrencyOriginalAmount->SetText(_authoredOriginal);
            uiCurrencyOriginalAmount->SetSceneObjectActive(_authoredOriginalActive);
        }
    }
    // Raising the counter before Fill starts makes all earlier runs stale at once.
    Fill(++_runs).Forget();
}

Engine::Task<> UIShop::Fill(std::uint64_t run)
{
    const bool purchasable = co_await CanPurchaseItem();
    if (!IsAlive() || run != _runs)
        co_return;
    // Nothing below suspends, so the check above holds for the rest of the function and the data
    // cannot change halfway through.
    const ShopRestClient::ShopDto& data = Data();
    // Both pictures go back to a neutral state here, since SetImageItem at the end fills at most
    // one of them.
    if (imageIcon)
        imageIcon->Owner().SetActive(false);
    if (rawImageIcon)
        rawImageIcon->SetTexture(noIconTexture);
    if (btnItem)
        btnItem->SetInteractable(purchasable);
    ui_shop_cpp::SetAllActive(uiSoldoutObject, !purchasable);

    std::string title = FormattedLabel::Text(formatKeyTitle, data.title);
    // The remaining amount is added to the title only when there is no widget of its own for it,
    // for example "Potion (3/5)".
    if (shopLogItem && !uiRemaining)
        title += fmt::format(" ({}/{})", shopLogItem->remainingAmount, GetLimitItem());
    if (uiTextTitle)
        uiTextTitle->SetText(title);
    // Without a fetched status the remaining amount reads 0, for example "(0/5)".
    if (uiRemaining && IsHaveLimit())
        uiRemaining->SetText(fmt::format("({}/{})", shopLogItem ? shopLogItem->remainingAmount : 0, GetLimitItem()));
    FormattedLabel::Set(uiTextDescription, formatKeyDescription, data.description);

    const std::string price = GetPrice();
    if (uiCurrencyAmount) {
        const std::optional<std::int32_t> whole = ui_shop_cpp::WholeNumber(price);
        // Only a whole number equal to zero is free. A text such as "0.99" does not parse as whole
        // and is shown as a price.
        if (whole && *whole == 0)
            uiCurrencyAmount->SetText(Korvane::LanguageManager::GetText("UI_LABEL_SHOP_FREE", "FREE"));
        else
            uiCurrencyAmount->SetText(fmt::format(
                "{} {}", TextSprite::CurrencyToTextSprice(static_cast<CurrencyType>(data.currencyType)), price));
        // The countdown replaces the price text just written, so it starts after it. It needs a
        // day or week limit that has been reached, a fetched status giving the remaining time, and
        // an active component to run the routine.
        if (!purchasable && (PerDayLimitMode() || PerWeekLimitMode()) && shopLogItem && IsActiveAndEnabled())
            _countDown = StartRoutine(DateTimeCountDown(static_cast<double>(shopLogItem->remainingTime)));
    }

    const std::optional<ShopRestClient::ShopExtra> extra = ShopRestClient::ReadExtra(data.extra);
    if (uiCurrencyOriginalAmount) {
        // The baht sign is removed so that a store price can be parsed. "฿100" becomes 100, and a
        // discountAmount of 1.5 then shows 150; "฿35.00" is not whole, so the widget keeps its
        // present text and activity.
        std::string digits = price;
        for (std::size_t at = digits.find("฿"); at != std::string::npos; at = digits.find("฿"))
            digits.erase(at, std::string_view("฿").size());
        const std::optional<std::int32_t> number = ui_shop_cpp::WholeNumber(digits);
        if (number && extra) {
            uiCurrencyOriginalAmount->SetSceneObjectActive(true);
            uiCurrencyOriginalAmount->SetText(fmt::format("{}", extra->discountAmount * static_cast<float>(*number)));
        }
    }
    // Missing or unreadable extra data switches the promotion signs off.
    ui_shop_cpp::SetAllActive(uiPromotion, extra && extra->isPromotion);

    if (uiCharacterEntity) {
        if (const std::optional<UnlockableContent> skin = ui_shop_cpp::FirstSkin(data.unlockableContents)) {
            // An unregistered skin, or one without a character, leaves the owner empty.
            std::string owner;
            // The cast gives null both for an unknown id and for data of another type, so the
            // single check below covers both.
            const auto* appearance = dynamic_cast<const CharacterAppearance*>(
                GameInstance::GetUnlockableGameData(UnlockableContentType::Skin, skin->dataId));
            if (appearance && appearance->PlayerCharacterEntityMetaData() &&
                !appearance->PlayerCharacterEntityMetaData()->characterDatabases.empty() &&
                appearance->PlayerCharacterEntityMetaData()->characterDatabases[0])
                owner = appearance->PlayerCharacterEntityMetaData()->characterDatabases[0]->Title();
            uiCharacterEntity->SetText(owner);
        }
    }
    SetImageItem();
}

// The icon address decides the source: a blank one, including one of only spaces, draws the
// picture from the offer's items and unlockable contents, and any other loads the external
// texture. If the widget for the chosen source is missing, no picture is set.
void UIShop::SetImageItem()
{
    const ShopRestClient::ShopDto& data = Data();
    const bool blank = data.iconUrl.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank && imageIcon)
        UIComponentExtensions::SetImageItem(imageIcon, ui_shop_cpp::ReadItems(data.items),
                                            UserDataExtensions::ReadUnlockableContents(data.unlockableContents), true);
    if (!blank && rawImageIcon)
        UIComponentExtensions::SetRawImageExternalTexture(rawImageIcon, data.iconUrl, noIconTexture, true);
}

Engine::Task<> UIShop::DateTimeCountDown(double remainingTime)
{
    // Counts its own one-second steps instead of reading a clock. From 2.5 it shows 2, 1 and 0
    // seconds and then ends, leaving the last text in place.
    while (remainingTime > 0) {
        if (uiCurrencyAmount)
            uiCurrencyAmount->SetText(AvailableInText(remainingTime));
        remainingTime -= 1;
        co_await Engine::Wait::Seconds(1);
    }
}

// UIShops::Load sets uiShops on each list entry; without it a click does nothing.
void UIShop::OnClickBuy()
{
    if (uiShops)
        uiShops->OnConfirmBuyItem(Data());
}

void UIShop::OnDestroy()
{
    UISelectionEntry<ShopRestClient::ShopDto>::OnDestroy();
    // Ends the countdown before the widgets it writes to are let go.
    StopAllRoutines();
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    uiCurrencyAmount = nullptr;
    uiCurrencyOriginalAmount = nullptr;
    uiCharacterEntity = nullptr;
    uiRemaining = nullptr;
    rawImageIcon = nullptr;
    imageIcon = nullptr;
    noIconTexture = nullptr;
    btnItem = nullptr;
    uiSoldoutObject.clear();
    uiPromotion.clear();
    uiShops = nullptr;
}

}  // namespace Korvane::MMO
