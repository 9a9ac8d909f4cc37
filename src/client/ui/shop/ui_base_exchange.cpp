#include "client/ui/shop/ui_base_exchange.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/format.h"
#include "engine/base/parse.h"
#include "engine/net/net_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/game_networking_reponse_utils.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/map/exchange_messages.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/rest/service_utils.h"

#include <limits>

DESCRIBE(Korvane::MMO::UIBaseExchange, Korvane::UIBase,
         FIELDS(textRequiredAmount, textMaxRequiredAmount, inputMultiplier, colorEnoughAmount, colorNotEnoughAmount,
                uiRewardings, preloaderObject, buttonDecrease, buttonIncrease, buttonMin, buttonMax, buttonExchange,
                showRequiredWithOwnedAmount, formatRequiredWithOwnedAmount),
         METHODS(OnClickIncrease, OnClickDecrease, OnClickMin, OnClickMax, OnClickExchange, Refresh));
DESCRIBE(Korvane::MMO::UIExchangeCurrency, Korvane::MMO::UIBaseExchange, FIELDS(currencyType));

namespace Korvane::MMO {

namespace ui_base_exchange_cpp {

constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

/// The product held at the 64-bit limits.
std::int64_t Times(std::int64_t amount, std::int64_t multiplier)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(amount, multiplier, &product))
        return (amount < 0) != (multiplier < 0) ? std::numeric_limits<std::int64_t>::min()
                                                : std::numeric_limits<std::int64_t>::max();
    return product;
}

void BindButton(const Engine::Ref<Engine::Button>& button, UIBaseExchange& screen, void (UIBaseExchange::*method)(),
                bool bind)
{
    if (!button)
        return;
    button->onClick.RemoveListener(screen, method);
    if (bind)
        button->onClick.AddListener(screen, method);
}

}  // namespace ui_base_exchange_cpp

void UIBaseExchange::SetCurrentMultiplier(std::int32_t value)
{
    value = std::min(value, GetMaxMultiplier());
    value = std::max(value, GetMinMultiplier());
    _currentMultiplier = value;
    if (inputMultiplier)
        inputMultiplier->SetTextWithoutNotify(std::to_string(value));
    for (const Engine::Ref<UIRewarding>& preview : uiRewardings)
        if (preview)
            preview->SetData(GetRewardingData(value));
}

std::int32_t UIBaseExchange::GetMaxMultiplier()
{
    if (RequiredAmountWithoutMultiplier < 1)
        return 0;
    // Held at the largest 32-bit number: a quotient cut to 32 bits would wrap and read as not enough.
    const std::int64_t quotient = OwnedAmount() / RequiredAmountWithoutMultiplier;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(quotient, 0, ui_base_exchange_cpp::kLargest));
}

std::int64_t UIBaseExchange::GetRequiredAmount()
{
    return ui_base_exchange_cpp::Times(RequiredAmountWithoutMultiplier, CurrentMultiplier());
}

std::int64_t UIBaseExchange::GetMaxRequiredAmount()
{
    return ui_base_exchange_cpp::Times(RequiredAmountWithoutMultiplier, GetMaxMultiplier());
}

bool UIBaseExchange::IsEnough()
{
    return GetMaxMultiplier() >= CurrentMultiplier();
}

void UIBaseExchange::UpdateRequiredAmount()
{
    if (!textRequiredAmount)
        return;
    const std::string required = FormattedLabel::N0(GetRequiredAmount());
    textRequiredAmount->SetText(
        showRequiredWithOwnedAmount
            ? Engine::Strings::Format(formatRequiredWithOwnedAmount, std::to_string(OwnedAmount()), required)
            : required);
    textRequiredAmount->SetColor(IsEnough() ? colorEnoughAmount : colorNotEnoughAmount);
}

void UIBaseExchange::UpdateMaxRequiredAmount()
{
    if (textMaxRequiredAmount)
        textMaxRequiredAmount->SetText(FormattedLabel::N0(GetMaxRequiredAmount()));
}

void UIBaseExchange::ShowPreloader(bool isLoading)
{
    MmoUI::SetBusy(preloaderObject, isLoading);
}

void UIBaseExchange::OnInputMultiplierChanged(const std::string& amountText)
{
    std::int32_t value = 1;
    if (!Engine::Strings::TryParse(amountText, value))
        value = 1;
    SetCurrentMultiplier(value);
}

void UIBaseExchange::OnClickIncrease()
{
    // The largest multiplier stays; one more would wrap to the smallest.
    const std::int32_t current = CurrentMultiplier();
    SetCurrentMultiplier(current == std::numeric_limits<std::int32_t>::max() ? current : current + 1);
}

void UIBaseExchange::OnClickDecrease()
{
    const std::int32_t current = CurrentMultiplier();
    SetCurrentMultiplier(current == std::numeric_limits<std::int32_t>::min() ? current : current - 1);
}

void UIBaseExchange::OnClickMin()
{
    SetCurrentMultiplier(GetMinMultiplier());
}

void UIBaseExchange::OnClickMax()
{
    SetCurrentMultiplier(GetMaxMultiplier());
}

void UIBaseExchange::Bind(bool bind)
{
    using ui_base_exchange_cpp::BindButton;
    if (inputMultiplier)
        if (Engine::AuthoredEvent<std::string>* changed = inputMultiplier->OnValueChanged()) {
            changed->RemoveListener(*this, &UIBaseExchange::OnInputMultiplierChanged);
            if (bind)
                changed->AddListener(*this, &UIBaseExchange::OnInputMultiplierChanged);
        }
    BindButton(buttonDecrease, *this, &UIBaseExchange::OnClickDecrease, bind);
    BindButton(buttonIncrease, *this, &UIBaseExchange::OnClickIncrease, bind);
    BindButton(buttonMin, *this, &UIBaseExchange::OnClickMin, bind);
    BindButton(buttonMax, *this, &UIBaseExchange::OnClickMax, bind);
    BindButton(buttonExchange, *this, &UIBaseExchange::OnClickExchange, bind);
}

void UIBaseExchange::OnEnable()
{
    UIBase::OnEnable();
    Bind(true);
    SetCurrentMultiplier(1);
    Refresh();
}

void UIBaseExchange::OnDisable()
{
    UIBase::OnDisable();
    Bind(false);
    ShowPreloader(false);
}

void UIBaseExchange::Update()
{
    UpdateRequiredAmount();
    UpdateMaxRequiredAmount();
}

UIRewardingData UIBaseExchange::Preview(const MailRestClient::ClaimableMailDto* row, std::int32_t multiplier)
{
    if (!row)
        return {};
    return UIRewardingData::Create(ServiceUtils::GetMail(*row, multiplier));
}

// The currency exchange.

std::int64_t UIExchangeCurrency::OwnedAmount()
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return 0;
    const UserCurrencies owned = character->UserCurrencies();
    switch (currencyType) {
        case CurrencyType::SoftCurrency:
            return owned.softCurrency;
        case CurrencyType::HardCurrency:
            return owned.hardCurrency;
        case CurrencyType::FriendCurrency:
            return owned.friendCurrency;
        case CurrencyType::GuildCurrency:
            return owned.guildCurrency;
        case CurrencyType::EquipmentShard:
            return owned.equipmentShard;
        case CurrencyType::CharacterShard:
            return owned.characterShard;
        case CurrencyType::PetShard:
            return owned.petShard;
        case CurrencyType::SkinShard:
            return owned.skinShard;
        default:
            return 0;
    }
}

UIRewardingData UIExchangeCurrency::GetRewardingData(std::int32_t multiplier)
{
    if (!_exchangeData)
        return {};
    const MailRestClient::ClaimableMailDto row = _exchangeData->ToClaimableMailDto();
    return Preview(&row, multiplier);
}

void UIExchangeCurrency::Refresh()
{
    Load().Forget();
}

Engine::Task<> UIExchangeCurrency::Load()
{
    SetCurrentMultiplier(1);
    RequiredAmountWithoutMultiplier = 0;
    ShowPreloader(true);
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->ExchangeRestClient()) {
        ShowPreloader(false);
        co_return;
    }
    const auto result = co_await client->ExchangeRestClient()->GetCurrencyExchange(currencyType);
    if (!IsAlive())
        co_return;
    ShowPreloader(false);
    // A success whose body is no row takes the failure path too.
    if (MmoUI::ShowUnhandled(result))
        co_return;
    _exchangeData = result.Content();
    RequiredAmountWithoutMultiplier = _exchangeData->currencyAmount;
    SetCurrentMultiplier(1);
}

void UIExchangeCurrency::OnClickExchange()
{
    if (!IsEnough())
        return;
    Exchange().Forget();
}

Engine::Task<Engine::RequestResult<ResponseExchangeCurrencyMessage>> UIExchangeCurrency::Send(
    RequestExchangeCurrencyMessage request)
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->mapNetworkManager)
        co_return Engine::RequestResult<ResponseExchangeCurrencyMessage>{};
    co_return co_await client->mapNetworkManager->RequestExchangeCurrency(request);
}

Engine::Task<> UIExchangeCurrency::Exchange()
{
    ShowPreloader(true);
    const auto answer = co_await Send(RequestExchangeCurrencyMessage{currencyType, CurrentMultiplier()});
    if (!IsAlive())
        co_return;
    ShowPreloader(false);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(answer.code, answer.response.message))
        co_return;
    Refresh();
}

}  // namespace Korvane::MMO
