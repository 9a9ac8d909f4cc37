#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "services/rest/gacha_rest_client.h"

#include <cstdint>
#include <vector>

namespace Engine {
class RawImage;
class SceneObject;
class TextureAsset;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIList;
enum class CurrencyType : std::uint8_t;
enum class RarityType : std::uint8_t;
}  // namespace Korvane

namespace Korvane::MMO {

class GachaCutScene;
class UIGachaCategory;
class UIGachaReward;

/// A category entry of the gacha screen: every image shows the category's icon.
class UIGachaToggle : public UISelectionEntry<GachaRestClient::GachaCategoryDto> {
public:
    std::vector<Engine::Ref<Engine::RawImage>> imagesIcon;
    Engine::Ref<Engine::TextureAsset> noIconTexture;

protected:
    void OnDestroy() override;
    void UpdateData() override;
};

/// A box tab of a category: its name, and a picture shown while it is not selected.
class UIGachaTap : public UISelectionEntry<GachaRestClient::GachaBoxDto> {
public:
    Engine::Ref<Engine::SceneObject> imageDeselect;
    Engine::Ref<TextWrapper> textLabal;

protected:
    void OnDestroy() override;
    void UpdateData() override;
};

/// A priced open button: "X {0}" and the soft or hard currency's icon.
class UIGachaButtonOpen : public Engine::Component {
public:
    Engine::Ref<TextWrapper> textPrice;
    Engine::Ref<Engine::SceneObject> iconSoftCurrency;
    Engine::Ref<Engine::SceneObject> iconHardCurrency;

    void SetButtonOpen(CurrencyType currency, std::int32_t price);
    /// Other currencies than soft and hard leave both icons as they are.
    void SetIcon(CurrencyType currency);
};

class UIGachaSelectionManager : public UISelectionManager<GachaRestClient::GachaCategoryDto, UIGachaToggle> {};

/// The lobby's gacha screen: the categories of the gacha web service, the category panel, and the draw sequence
/// (cut scene, then reveal) that runs on this component while its root, another object, is hidden. Counters are
/// replaced by every list, draw and claim answer.
class UIGachas : public UIBase {
public:
    Engine::Ref<UIGachaToggle> uiGachaToggle;
    Engine::Ref<Engine::Transform> toggleContainer;
    Engine::Ref<Engine::SceneObject> preloaderObject;  ///< Optional.
    Engine::Ref<UIGachaCategory> uiGachaCategory;
    Engine::Ref<GachaCutScene> gachaCutScene;
    Engine::Ref<UIGachaReward> uiGachaReward;
    /// The top bar, hidden during a draw.
    std::vector<Engine::Ref<Engine::Transform>> transforms;

    std::vector<GachaRestClient::DropDto> userGachaCount;
    GachaRestClient::GachaBoxDto curGachaData;
    CurrencyType curCurrency{};
    std::int32_t curPrice = 0;

    void Refresh();
    void OnSelect(Engine::Ref<UIGachaToggle> ui);
    void OpenGacah(std::int32_t gachaId, std::int32_t count);
    Engine::Task<> GachaState(GachaRestClient::GachanRewardDto response);
    /// Common for a list without rewards.
    static RarityType GetMaxRarity(const std::vector<GachaRestClient::GachaItemDto>& rewardData);
    void ActiveTopBar(bool isActive);
    /// The draw sequences running now.
    int RunningDraws() const noexcept { return _runningDraws; }

    UIList& CacheList();
    UIGachaSelectionManager& CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Task<> LoadCategories();
    Engine::Task<> Open(std::int32_t gachaId, std::int32_t count);

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGachaSelectionManager> _cacheSelectionManager;
    int _runningDraws = 0;
};

}  // namespace Korvane::MMO
