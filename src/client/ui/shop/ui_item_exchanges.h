#pragma once

#include "client/ui/shop/ui_base_exchange.h"
#include "game/character/character_item.h"
#include "game/character/unlockable_content.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
enum class ResponseCode : std::uint8_t;
}

namespace Korvane {
enum class UITextKeys : std::uint16_t;
class UICharacterItem;
class UIUnlockableContent;
}  // namespace Korvane

namespace Korvane::MMO {

struct RequestExchangeItemMessage;
struct RequestExchangeItemV2Message;
struct RequestExchangeUnlockableMessage;
struct ResponseExchangeItemMessage;
struct ResponseExchangeItemV2Message;
struct ResponseExchangeUnlockableMessage;

namespace ExchangeStacks {
/// The stacks given for `required` items: walking `items` in order, each entry that `counts` gives the smaller of
/// its amount and what is still lacking, under its id; the walk stops as soon as the total reaches `required`.
tsl::ordered_map<std::string, std::int32_t> Pick(const std::vector<CharacterItem>& items,
                                                 const std::function<bool(const CharacterItem&)>& counts,
                                                 std::int32_t required);
/// The playing character's non-equipped items, in list order.
std::vector<CharacterItem> PlayingCharacterItems();
}  // namespace ExchangeStacks

/// The signs and the choice that the three screens below share: objects shown while something is chosen, others
/// while nothing is.
class UIChoiceExchange : public UIBaseExchange {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> hasSelectedItemSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> hasNoSelectedItemSigns;
    bool clearSelectedOnExchanged = false;

    std::int64_t OwnedAmount() override { return _ownedAmount; }
    void UpdateSigns();
    void Refresh() override;
    void OnClickExchange() override;

protected:
    virtual bool HasChoice() const = 0;
    virtual Engine::Task<> Load() = 0;
    virtual Engine::Task<> Exchange() = 0;
    /// The row request's answer, shown when it is an error other than a client error (no such row is silent).
    bool RowFailed(const RestRecords::IResult& result, bool unreadable);
    /// Multiplier 1, nothing owned or required, until the row answers.
    void StartLoad();
    void Loaded(std::int64_t required, std::int32_t owned);
    /// Hides the busy indicator; false (the error shown) unless the map server made the exchange.
    bool Exchanged(Engine::ResponseCode code, UITextKeys message);

    std::int32_t _ownedAmount = 0;
};

/// Gives stacks of one item, chosen by its string id; its rows are keyed by that id.
class UIExchangeItem : public UIChoiceExchange {
public:
    std::string defaultItemId;
    Engine::Ref<UICharacterItem> uiSelectedItem;
    std::string Id;

    std::int32_t HashedDataId() const;
    UIRewardingData GetRewardingData(std::int32_t multiplier) override;

protected:
    void OnEnable() override;
    bool HasChoice() const override;
    Engine::Task<> Load() override;
    Engine::Task<> Exchange() override;
    virtual Engine::Task<Engine::RequestResult<ResponseExchangeItemMessage>> Send(RequestExchangeItemMessage request);

private:
    std::optional<ExchangeRestClient::ItemExchangeDto> _exchangeData;
};

/// Gives stacks of one item, chosen by its data id; its rows are keyed by the item's exchange category and rarity.
class UIExchangeItemV2 : public UIChoiceExchange {
public:
    std::int32_t defaultItemDataId = 0;
    Engine::Ref<UICharacterItem> uiSelectedItem;
    std::int32_t DataId = 0;

    UIRewardingData GetRewardingData(std::int32_t multiplier) override;

protected:
    void OnEnable() override;
    bool HasChoice() const override;
    Engine::Task<> Load() override;
    Engine::Task<> Exchange() override;
    virtual Engine::Task<Engine::RequestResult<ResponseExchangeItemV2Message>> Send(
        RequestExchangeItemV2Message request);

private:
    std::optional<ExchangeRestClient::ItemExchangeV2Dto> _exchangeData;
};

/// Gives progression of one unlockable content, chosen by type and string id.
class UIExchangeUnlockable : public UIChoiceExchange {
public:
    Engine::Ref<UIUnlockableContent> uiSelectedUnlockable;
    Korvane::UnlockableContentType UnlockableContentType = Korvane::UnlockableContentType::Icon;
    std::string Id;

    std::int32_t HashedDataId() const;
    UIRewardingData GetRewardingData(std::int32_t multiplier) override;

protected:
    void OnEnable() override;
    bool HasChoice() const override;
    Engine::Task<> Load() override;
    Engine::Task<> Exchange() override;
    virtual Engine::Task<Engine::RequestResult<ResponseExchangeUnlockableMessage>> Send(
        RequestExchangeUnlockableMessage request);

private:
    std::optional<ExchangeRestClient::UnlockableExchangeDto> _exchangeData;
};

}  // namespace Korvane::MMO
