#pragma once

#include "client/ui/items/ui_base_owning_character_item.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
struct ResponseHandlerData;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class IEquipmentItem;
class TextWrapper;
class UICharacterItems;
class UICurrencyAmounts;
class UIItemAmounts;
struct ItemRefineLevel;
struct ResponseRefineItemMessage;

/// The refine panel: what refining the referenced item to the next level costs and how likely it succeeds, the
/// enhancers the player may add and those added, and the refine request. Show resets the added enhancers and
/// refreshes; Hide drops the reference. After a request the panel follows the item by its id and lets go when the
/// slot comes to hold another item.
class UIRefineItem : public UIBaseOwningCharacterItem {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency;
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough;
    UILocaleKeySetting formatKeySimpleRequireSoftCurrency;
    UILocaleKeySetting formatKeySuccessRate;
    UILocaleKeySetting formatKeyRefiningLevel;

    /// Taken as uiCharacterItem when that is not set.
    Engine::Ref<UICharacterItem> uiRefiningItem;
    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextSimpleRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextSuccessRate;
    Engine::Ref<TextWrapper> uiTextRefiningLevel;
    /// The enhancers the player holds and may still add.
    Engine::Ref<UICharacterItems> uiRefineEnhancerItems;
    /// The enhancers added to this refine.
    Engine::Ref<UICharacterItems> uiAppliedRefineEnhancerItems;

    UIRefineItem();
    ~UIRefineItem() override;

    bool CanRefine() const { return _canRefine; }
    bool ReachedMaxLevel() const { return _reachedMaxLevel; }
    /// One data id per added enhancer unit.
    const std::vector<int32_t>& EnhancerDataIds() const { return _enhancerDataIds; }
    Engine::Ref<IEquipmentItem> EquipmentItem() const;

    void Show() override;
    void Hide() override;
    void OnUpdateCharacterItems() override;
    void OnClickRefine();
    void OnClickAddRefineEnhancer();
    void OnClickRemoveRefineEnhancer();
    void ResponseRefineItem(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                            const ResponseRefineItemMessage& response);

protected:
    void Awake() override;
    void OnDestroy() override;
    Engine::Ref<UICharacterItem> ItemView() const override
    {
        return uiCharacterItem ? uiCharacterItem : uiRefiningItem;
    }

private:
    void UpdateEnhancerLists(const ItemRefineLevel* refineLevel, float& increaseSuccessRate, float& decreaseRate);
    void UpdateTexts(const ItemRefineLevel* refineLevel, float increaseSuccessRate, float decreaseRate);

    bool _canRefine = false;
    bool _reachedMaxLevel = false;
    bool _activated = false;
    std::string _activeItemId;
    std::vector<int32_t> _enhancerDataIds;
};

}  // namespace Korvane
