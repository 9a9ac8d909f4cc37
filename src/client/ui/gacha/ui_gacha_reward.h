#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/gacha/gacha_item.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "services/rest/gacha_rest_client.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {
class UIList;
enum class CurrencyType : std::uint8_t;
}  // namespace Korvane

namespace Korvane::MMO {

class UIGachaButtonOpen;

/// The reveal after a draw: the rewards slide in one after another, each with its sound, and the panel stays until
/// the player closes it. It carries the open-again button with the draw's price.
class UIGachaReward : public UIBase {
public:
    static constexpr float EACH_MOVE_ITEM_DELAY = 0.1f;
    static constexpr float kSlideFrom = 1300.0f;
    static constexpr float kSlideSeconds = 0.5f;

    Engine::Ref<UIGachaItem> uiGachaItem;
    Engine::Ref<Engine::Transform> itemsContainer;
    Engine::Ref<UIGachaButtonOpen> uiGachaButtonOpen;

    bool isShow = false;

    /// Ends when the panel is hidden.
    Engine::Task<> ShowReward(std::vector<GachaRestClient::GachaItemDto> itemsList, CurrencyType currency,
                              std::int32_t price);
    /// Halves interleaved: 0, h, 1, h + 1, ..., and an odd list's last entry last.
    template <class T>
    static std::vector<T> Pattern(const std::vector<T>& uIGachaItems)
    {
        const std::size_t half = uIGachaItems.size() / 2;
        std::vector<T> order;
        order.reserve(uIGachaItems.size());
        for (std::size_t i = 0; i < half; ++i) {
            order.push_back(uIGachaItems[i]);
            order.push_back(uIGachaItems[half + i]);
        }
        if (uIGachaItems.size() % 2 == 1)
            order.push_back(uIGachaItems.back());
        return order;
    }
    Engine::Task<> PlayEachItemShowSound(std::vector<Engine::Ref<UIGachaItem>> newPattern);
    /// The entries of the last reveal, in reveal order.
    const std::vector<Engine::Ref<UIGachaItem>>& RevealOrder() const noexcept { return _revealOrder; }

protected:
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

private:
    Engine::Ref<UIList> _cacheList;
    std::vector<Engine::Ref<UIGachaItem>> _revealOrder;
};

/// The rewards of a claimed guarantee, shown at once.
class UIGachaClaimGuarantee : public UIBase {
public:
    Engine::Ref<UIGachaItem> uiGachaItem;
    Engine::Ref<Engine::Transform> itemsContainer;

    void ShowReward(const std::vector<GachaRestClient::GachaItemDto>& itemsList);

protected:
    void OnDestroy() override;

private:
    Engine::Ref<UIList> _cacheList;
};

}  // namespace Korvane::MMO
