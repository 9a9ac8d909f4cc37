#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "services/rest/exchange_rest_client.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
template <class Response>
struct RequestResult;
}  // namespace Engine

namespace Korvane {
class InputFieldWrapper;
class TextWrapper;
class UIRewarding;
struct UIRewardingData;
}  // namespace Korvane

namespace Korvane::MMO {

struct RequestExchangeCurrencyMessage;
struct ResponseExchangeCurrencyMessage;

/// What every exchange screen shares: a multiplier (how many times one exchange row is given at once) with its field
/// and controls, the required amount beside the owned one, the required amount at the largest multiplier, the reward
/// previews and the busy indicator. The largest multiplier is the number of whole exchanges the owned amount pays,
/// held at the largest 32-bit number. The required texts follow the owned amount every frame; the previews change
/// when the multiplier is set.
class UIBaseExchange : public UIBase {
public:
    Engine::Ref<TextWrapper> textRequiredAmount;
    Engine::Ref<TextWrapper> textMaxRequiredAmount;
    Engine::Ref<InputFieldWrapper> inputMultiplier;
    glm::vec4 colorEnoughAmount{1, 1, 1, 1};
    glm::vec4 colorNotEnoughAmount{1, 0, 0, 1};
    std::vector<Engine::Ref<UIRewarding>> uiRewardings;
    Engine::Ref<Engine::SceneObject> preloaderObject;
    Engine::Ref<Engine::Button> buttonDecrease;
    Engine::Ref<Engine::Button> buttonIncrease;
    Engine::Ref<Engine::Button> buttonMin;
    Engine::Ref<Engine::Button> buttonMax;
    Engine::Ref<Engine::Button> buttonExchange;
    bool showRequiredWithOwnedAmount = true;
    std::string formatRequiredWithOwnedAmount = "{0}/{1}";

    std::int64_t RequiredAmountWithoutMultiplier = 0;

    std::int32_t CurrentMultiplier() const { return _currentMultiplier; }
    /// Clamps to the range (the minimum wins over a maximum below it), echoes into the field and sets the previews.
    void SetCurrentMultiplier(std::int32_t value);

    void UpdateRequiredAmount();
    void UpdateMaxRequiredAmount();
    void ShowPreloader(bool isLoading);
    virtual void OnInputMultiplierChanged(const std::string& amountText);
    void OnClickIncrease();
    void OnClickDecrease();
    void OnClickMin();
    void OnClickMax();
    virtual void OnClickExchange() = 0;
    virtual UIRewardingData GetRewardingData(std::int32_t multiplier) = 0;
    virtual void Refresh() = 0;
    virtual std::int64_t OwnedAmount() = 0;
    virtual std::int32_t GetMinMultiplier() { return 1; }
    virtual std::int32_t GetMaxMultiplier();
    virtual std::int64_t GetRequiredAmount();
    virtual std::int64_t GetMaxRequiredAmount();
    virtual bool IsEnough();

    /// The preview of a reward row `multiplier` times; an empty preview without a row.
    static UIRewardingData Preview(const MailRestClient::ClaimableMailDto* row, std::int32_t multiplier);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Bind(bool bind);

    std::int32_t _currentMultiplier = 1;
};

/// The exchange of one user currency (types 0 to 7; the guild fund and real money count as owning none) for the
/// rewards of its row, sent to the map server as one request.
class UIExchangeCurrency : public UIBaseExchange {
public:
    CurrencyType currencyType{};

    const std::optional<ExchangeRestClient::CurrencyExchangeDto>& ExchangeData() const { return _exchangeData; }

    void OnClickExchange() override;
    UIRewardingData GetRewardingData(std::int32_t multiplier) override;
    void Refresh() override;
    std::int64_t OwnedAmount() override;

protected:
    /// Sends the exchange to the map server; an answer that never comes is a time-out.
    virtual Engine::Task<Engine::RequestResult<ResponseExchangeCurrencyMessage>> Send(
        RequestExchangeCurrencyMessage request);

private:
    Engine::Task<> Load();
    Engine::Task<> Exchange();

    std::optional<ExchangeRestClient::CurrencyExchangeDto> _exchangeData;
};

}  // namespace Korvane::MMO
