#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class TextWrapper;
class UICharacterItem;
class UINonEquipItems;

/// Sells many bag entries at once: while enabled it turns the bag list to multiple selection, totals what the
/// selected entries sell for every frame (restricted items are deselected with a message at once) and sends one
/// request with every selected index. Disabling returns the list to single selection. It closes itself when the
/// shop's dialog is no longer open, as selling needs the shop.
class UIBulkSellItems : public UIBase {
public:
    UILocaleKeySetting formatKeyReturnSoftCurrency;
    /// The first bag list of the loaded scene when not set at enabling.
    Engine::Ref<UINonEquipItems> uiNonEquipItems;
    Engine::Ref<TextWrapper> uiTextReturnSoftCurrency;

    UIBulkSellItems();

    /// The rule's rate plus the playing character's bonus rate; the rule's alone without a playing character.
    float GetSellPriceRate() const;
    /// The sum of floor(rate × price × amount) over the eligible selected entries, deselecting restricted ones.
    int64_t UpdateTotal();
    void OnClickSellItems();

    /// The total as shown: through single precision into a 32-bit integer while that fits, else the 64-bit total.
    static std::string TotalText(int64_t total);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

namespace BulkItemsSelection {
/// The selected entry views of the list that hold a bag item, in list order.
std::vector<Engine::Ref<UICharacterItem>> EligibleEntries(UINonEquipItems& list);
}  // namespace BulkItemsSelection

}  // namespace Korvane
