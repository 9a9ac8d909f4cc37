#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "services/rest/gacha_rest_client.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class ImageGraphic;
class RawImage;
class TextureAsset;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIList;
enum class CurrencyType : std::uint8_t;
enum class RarityType : std::uint8_t;
}  // namespace Korvane

// The dialogs around a draw and the odds view. Their texts are fixed English with sprite and colour tags.
namespace Korvane::MMO {

/// "Spend {0} X {1} to open"; confirming runs the action given at the last showing, then hides.
class UIGachaConfirm : public UIBase {
public:
    Engine::Ref<TextWrapper> textMessage;
    std::function<void()> OnEventConfirm;

    void ShowDialogConfirm(CurrencyType currencyType, std::int32_t price, std::function<void()> onEventConfirm);
    void OnClickConfirm();

protected:
    void OnDestroy() override;
};

/// The shortage dialog, with the way to the lobby's shop; its buttons and sub-message colour rest after each hiding.
class UIGachaInsufficient : public UIBase {
public:
    Engine::Ref<TextWrapper> textHeader;
    Engine::Ref<TextWrapper> textIcon;
    Engine::Ref<TextWrapper> textMessage;
    Engine::Ref<TextWrapper> textSubMessage;
    Engine::Ref<Engine::Button> buttonGoToStore;
    Engine::Ref<Engine::Button> buttonConfirm;

    /// `rate` soft-currency units per hard-currency unit.
    void ShowDialogInsufficien(CurrencyType currency, std::int32_t price, std::int32_t rate);
    void ShowDialogExchange(std::int32_t price, std::int32_t rate, std::function<void()> OnExchangeComplete);
    void OnConfirm();
    void OnClickOpenStore();

protected:
    void OnHide() override;
    void OnDestroy() override;

private:
    std::function<void()> _onExchangeComplete;
};

/// One rarity group of the odds view.
struct GachaInfoListData {
    RarityType rarity{};
    float rate = 0.0f;
    std::vector<GachaRestClient::GachaItemDto> items;
};

/// A possible reward in the odds view: icon and "X{0}".
class UIGachaItemInfo : public UISelectionEntry<GachaRestClient::GachaItemDto> {
public:
    Engine::Ref<Engine::RawImage> rawImageIcon;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::TextureAsset> noImageTexture;
    Engine::Ref<TextWrapper> textAmount;

protected:
    void OnDestroy() override;
    void UpdateData() override;
};

/// A rarity group: "CHANCE {colour}{rarity}</color> {rate}%" over its items.
class UIGachaInfo : public UISelectionEntry<GachaInfoListData> {
public:
    Engine::Ref<TextWrapper> textTitle;
    Engine::Ref<UIGachaItemInfo> uiGachaItemInfo;
    Engine::Ref<Engine::Transform> content;

    static std::string GetColorTextTitle(RarityType rarityType);

protected:
    void OnDestroy() override;
    void UpdateData() override;

private:
    Engine::Ref<UIList> _cacheList;
};

/// The odds of a box: its items grouped by rarity, best first, each group under its drop chance.
class UIGachaInfos : public UIBase {
public:
    Engine::Ref<UIGachaInfo> uiGachaInfo;
    Engine::Ref<Engine::Transform> content;

    void ShowListRarity(const GachaRestClient::GachaBoxDto& gachaData);
    /// Legendary, Epic, Rare, Uncommon, Common, each with its rate; other rarities are left out.
    static std::vector<GachaInfoListData> GroupItemFollowRarity(const GachaRestClient::GachaBoxDto& gachaData);
    void CreateListRarityInfo(std::vector<GachaInfoListData> dataList);

protected:
    void OnDestroy() override;

private:
    Engine::Ref<UIList> _cacheList;
};

}  // namespace Korvane::MMO
