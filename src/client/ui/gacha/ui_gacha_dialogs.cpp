/*
 * Fills the dialogs around a draw: the confirmation, the currency shortage and the list of odds.
 * The first two write their texts, keep a callback and run it when the player confirms. For the
 * odds, UIGachaInfos sorts a box's rewards into one group per rarity, drops the empty groups and
 * makes a UIGachaInfo row for each of the rest. Each row in turn fills its own nested list with
 * UIGachaItemInfo entries through the same Fill helper.
 */
#include "client/ui/gacha/ui_gacha_dialogs.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/gacha/gacha_item.h"
#include "client/ui/gacha/ui_gachas_in_game.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "game/character/player_value_records.h"
#include "game/data/items/item_type.h"
#include "game/instance/language_manager.h"
#include "services/mmo/auth/account_rules.h"

#include <array>
#include <utility>

DESCRIBE(Korvane::MMO::UIGachaConfirm, Korvane::UIBase, FIELDS(textMessage), METHODS(OnClickConfirm));
DESCRIBE(Korvane::MMO::UIGachaInsufficient, Korvane::UIBase,
         FIELDS(textHeader, textIcon, textMessage, textSubMessage, buttonGoToStore, buttonConfirm),
         METHODS(OnConfirm, OnClickOpenStore));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGachaItemInfo, FIELDS(rawImageIcon, imageIcon, noImageTexture, textAmount));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGachaInfo, FIELDS(textTitle, uiGachaItemInfo, content));
DESCRIBE(Korvane::MMO::UIGachaInfos, Korvane::UIBase, FIELDS(uiGachaInfo, content));

namespace Korvane::MMO {

namespace ui_gacha_dialogs_cpp {

void Write(const Engine::Ref<TextWrapper>& label, const std::string& text)
{
    // Labels are optional in the authored scene, so a missing one is skipped.
    if (label)
        label->SetText(text);
}

void SetActive(const Engine::Ref<Engine::Button>& button, bool active)
{
    if (button)
        button->Owner().SetActive(active);
}

/// Fills one entry per element and shows it.
template <class TUI, class Range>
void Fill(UIList& list, const Range& data)
{
    using T = std::ranges::range_value_t<Range>;
    list.Generate(data, [](int, const T& item, const Engine::Ref<Engine::SceneObject>& entry) {
        // An entry without the expected component is passed over and the rest are still filled.
        // The data goes in before the entry is shown.
        if (const Engine::Ref<TUI> ui = entry ? entry->GetComponent<TUI>() : nullptr) {
            ui->SetData(item);
            ui->Show();
        }
    });
}

}  // namespace ui_gacha_dialogs_cpp

// The confirmation.

void UIGachaConfirm::ShowDialogConfirm(CurrencyType currencyType, std::int32_t price,
                                       std::function<void()> onEventConfirm)
{
    // Replaces the action of an earlier showing, so the confirm button runs the latest one.
    OnEventConfirm = std::move(onEventConfirm);
    ui_gacha_dialogs_cpp::Write(
        textMessage, Engine::Strings::Format(
                         Korvane::LanguageManager::GetText("UI_FORMAT_GACHA_SPEND_TO_OPEN", "Spend {0} X {1} to open"),
                         TextSprite::CurrencyToTextSprice(currencyType), price));
    Show();
}

void UIGachaConfirm::OnClickConfirm()
{
    // The action may show this dialog again with a new one: run a copy.
    if (const std::function<void()> action = OnEventConfirm)
        action();
    Hide();
}

void UIGachaConfirm::OnDestroy()
{
    UIBase::OnDestroy();
    textMessage = nullptr;
    // Drops the callback and with it whatever it captured, such as the reference to the panel that
    // opened the dialog.
    OnEventConfirm = nullptr;
}

// The shortage.

void UIGachaInsufficient::ShowDialogInsufficien(CurrencyType currency, std::int32_t price, std::int32_t rate)
{
    using ui_gacha_dialogs_cpp::Write;
    Show();
    if (currency == CurrencyType::SoftCurrency) {
        Write(textHeader, Korvane::LanguageManager::GetText("UI_LABEL_GACHA_NOT_ENOUGH_DOLLAR", "NOT ENOUGH DOLLAR"));
        Write(textIcon, std::string(TextSprite::DOLLAR));
        // The price is in the soft currency and is divided by the rate: 1250 at a rate of 10 reads
        // as 125 ZC for 1250 DOLLAR. A rate of 0 shows 0 instead of dividing by zero.
        Write(textMessage, Engine::Strings::Format(
                               Korvane::LanguageManager::GetText("UI_FORMAT_GACHA_CONSUME_TO_OPEN",
                                                                 "Consume {0} X {1} for {2} X {3} to open lucky box?"),
                               TextSprite::ZC, rate != 0 ? price / rate : 0, TextSprite::DOLLAR, price));
        Write(textSubMessage,
              Korvane::LanguageManager::GetText("UI_LABEL_GACHA_INSUFFICIENT_ZC",
                                                "Insufficien <sprite name=zc> go to buy from the store"));
        if (textSubMessage) {
            // Marks the hint about buying ZC in red; OnHide turns it white again, so the next
            // showing does not inherit the colour.
            const Engine::Color red = UIGachasUtils::HexToRGB("C30007");
            textSubMessage->SetColor({red.r, red.g, red.b, red.a});
        }
    } else if (currency == CurrencyType::HardCurrency) {
        Write(textHeader, Korvane::LanguageManager::GetText("UI_LABEL_GACHA_NOT_ENOUGH_ZC", "NOT ENOUGH ZC"));
        Write(textIcon, std::string(TextSprite::ZC));
        Write(textMessage, Engine::Strings::Format(
                               Korvane::LanguageManager::GetText("UI_FORMAT_GACHA_YOU_NEED", "You need {0} X {1}"),
                               TextSprite::ZC, price));
        Write(textSubMessage,
              Korvane::LanguageManager::GetText("UI_LABEL_GACHA_BUY_FROM_STORE", "Do you want to buy from store?"));
    }
    // This way of opening offers the store button, while ShowDialogExchange offers the confirm
    // button. OnHide switches both off, so one showing does not leave its button to the next.
    ui_gacha_dialogs_cpp::SetActive(buttonGoToStore, true);
}

void UIGachaInsufficient::ShowDialogExchange(std::int32_t price, std::int32_t rate,
                                             std::function<void()> OnExchangeComplete)
{
    using ui_gacha_dialogs_cpp::Write;
    Show();
    Write(textIcon, std::string(TextSprite::DOLLAR));
    // Here the price is in ZC and is multiplied by the rate, the reverse of the shortage text: 50
    // at a rate of 10 reads as 50 ZC for 500 DOLLAR. The product is widened to 64 bits because
    // 300,000,000 times 10 would not fit in 32.
    Write(textMessage, Engine::Strings::Format(
                           Korvane::LanguageManager::GetText("UI_FORMAT_GACHA_CONSUME_TO_OPEN",
                                                             "Consume {0} X {1} for {2} X {3} to open lucky box?"),
                           TextSprite::ZC, price, TextSprite::DOLLAR,
                           static_cast<std::int64_t>(price) * static_cast<std::int64_t>(rate)));
    if (textSubMessage)
        textSubMessage->Owner().SetActive(false);
    ui_gacha_dialogs_cpp::SetActive(buttonConfirm, true);
    _onExchangeComplete = std::move(OnExchangeComplete);
}

void UIGachaInsufficient::OnConfirm()
{
    // Runs a copy, so an action that stores a new callback does not destroy the function being
    // executed.
    if (const std::function<void()> action = _onExchangeComplete)
        action();
    Hide();
}

void UIGachaInsufficient::OnClickOpenStore()
{
    // Does nothing when there is no lobby. Hiding the dialog is not part of this handler.
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->GoToShop();
}

// Restores the neutral state both ways of opening rely on: no buttons and a white hint.
void UIGachaInsufficient::OnHide()
{
    UIBase::OnHide();
    ui_gacha_dialogs_cpp::SetActive(buttonGoToStore, false);
    ui_gacha_dialogs_cpp::SetActive(buttonConfirm, false);
    if (textSubMessage)
        textSubMessage->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void UIGachaInsufficient::OnDestroy()
{
    UIBase::OnDestroy();
    textHeader = nullptr;
    textIcon = nullptr;
    textMessage = nullptr;
    textSubMessage = nullptr;
    buttonGoToStore = nullptr;
    buttonConfirm = nullptr;
    _onExchangeComplete = nullptr;
}

// The odds.

void UIGachaItemInfo::UpdateData()
{
    GachaItemIcon::Set(Data(), imageIcon, rawImageIcon, noImageTexture);
    // Writes the amount even for 1 or 0, as "X1" or "X0", unlike the reward entry, which leaves
    // its label empty there.
    ui_gacha_dialogs_cpp::Write(textAmount, Engine::Strings::Format("X{0}", GachaItem::GetAmount(Data())));
}

void UIGachaItemInfo::OnDestroy()
{
    UISelectionEntry<GachaRestClient::GachaItemDto>::OnDestroy();
    rawImageIcon = nullptr;
    imageIcon = nullptr;
    noImageTexture = nullptr;
    textAmount = nullptr;
}

// Returns just the opening tag; the closing one stands in the title's format text, so a
// translation of that text must keep "</color>".
std::string UIGachaInfo::GetColorTextTitle(RarityType rarityType)
{
    switch (rarityType) {
        case RarityType::Uncommon:
            return "<color=#00d140>";
        case RarityType::Rare:
            return "<color=#0074ff>";
        case RarityType::Epic:
            return "<color=#8200ff>";
        case RarityType::Legendary:
            return "<color=#ffb000>";
        default:
            // Covers Common and any value outside the named rarities.
            return "<color=#bcbec0>";
    }
}

void UIGachaInfo::UpdateData()
{
    // Each row owns its list and so fills a nested set of entries under its own content object.
    ui_gacha_dialogs_cpp::Fill<UIGachaItemInfo>(UICraftList::Cache(_cacheList, Owner(), uiGachaItemInfo, content),
                                                Data().items);
    // Indexed by the rarity's number, so the order must stay Common to Legendary. The first text
    // is the language key and the second its English fallback.
    static constexpr std::array<std::array<const char*, 2>, 5> names{{{"UI_LABEL_RARITY_COMMON", "Common"},
                                                                      {"UI_LABEL_RARITY_UNCOMMON", "Uncommon"},
                                                                      {"UI_LABEL_RARITY_RARE", "Rare"},
                                                                      {"UI_LABEL_RARITY_EPIC", "Epic"},
                                                                      {"UI_LABEL_RARITY_LEGENDARY", "Legendary"}}};
    const auto index = static_cast<std::size_t>(Data().rarity);
    // A Rare group with a rate of 5 reads "CHANCE <color=#0074ff>Rare</color> 5%" in the fallback
    // text. A rarity beyond the table leaves the name empty.
    ui_gacha_dialogs_cpp::Write(
        textTitle, Engine::Strings::Format(
                       Korvane::LanguageManager::GetText("UI_FORMAT_GACHA_CHANCE", "CHANCE {0}{1}</color> {2}%"),
                       GetColorTextTitle(Data().rarity),
                       index < names.size() ? Korvane::LanguageManager::GetText(names[index][0], names[index][1]) : "",
                       Data().rate));
}

void UIGachaInfo::OnDestroy()
{
    UISelectionEntry<GachaInfoListData>::OnDestroy();
    textTitle = nullptr;
    uiGachaItemInfo = nullptr;
    content = nullptr;
    _cacheList = nullptr;
}

void UIGachaInfos::ShowListRarity(const GachaRestClient::GachaBoxDto& gachaData)
{
    Show();
    CreateListRarityInfo(GroupItemFollowRarity(gachaData));
}

std::vector<GachaInfoListData> UIGachaInfos::GroupItemFollowRarity(const GachaRestClient::GachaBoxDto& gachaData)
{
    // Listed from highest to lowest, which is both the order on screen and what the index
    // calculation below depends on.
    std::vector<GachaInfoListData> groups{{RarityType::Legendary, gachaData.dropRateLegendary, {}},
                                          {RarityType::Epic, gachaData.dropRateEpic, {}},
                                          {RarityType::Rare, gachaData.dropRateRare, {}},
                                          {RarityType::Uncommon, gachaData.dropRateUncommon, {}},
                                          {RarityType::Common, gachaData.dropRateCommon, {}}};
    for (const GachaRestClient::GachaItemDto& item : gachaData.items) {
        const std::uint8_t rarity = GachaItem::Rarity(item);
        // Legendary is 4, so an Epic reward (3) goes to group 4 - 3 = 1. A higher number is left
        // out; without the check the subtraction would wrap and index far outside the list.
        if (rarity <= static_cast<std::uint8_t>(RarityType::Legendary))
            groups[static_cast<std::size_t>(RarityType::Legendary) - rarity].items.push_back(item);
    }
    return groups;
}

void UIGachaInfos::CreateListRarityInfo(std::vector<GachaInfoListData> dataList)
{
    // The list is taken by value, so groups can be removed here without touching the caller's. A
    // rarity without rewards gets no row, whatever its drop rate.
    std::erase_if(dataList, [](const GachaInfoListData& group) { return group.items.empty(); });
    ui_gacha_dialogs_cpp::Fill<UIGachaInfo>(UICraftList::Cache(_cacheList, Owner(), uiGachaInfo, content), dataList);
}

void UIGachaInfos::OnDestroy()
{
    UIBase::OnDestroy();
    uiGachaInfo = nullptr;
    content = nullptr;
    // Both list levels keep their cache until destruction and build it again on demand through
    // UICraftList::Cache.
    _cacheList = nullptr;
}

}  // namespace Korvane::MMO
