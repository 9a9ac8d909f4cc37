/*
 * Declares the currency variant of the amount list: the widgets and formats to fill, and the
 * overrides through which the base reaches them. TextPairs and CombinedText hand out a view of and
 * a reference to the members themselves, so resizing textAmounts while a span from it is in use
 * would leave that span dangling.
 */
#pragma once

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_amount_text_pairs.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class UICharacterCurrency;

/// Currency amounts (Simple) or costs against what the playing character holds of each currency (Requirement; 0
/// without a playing character, so every cost above 0 reads as not met).
class UICurrencyAmounts : public UIAmountList<Currency, std::int32_t, UICurrencyTextPair> {
public:
    enum class DisplayType : std::uint8_t { Simple = 0, Requirement = 1 };

    UILocaleKeySetting formatKeyAmount{UIFormatKeys::UI_FORMAT_CURRENT_CURRENCY};
    UILocaleKeySetting formatKeyAmountNotEnough{UIFormatKeys::UI_FORMAT_CURRENT_CURRENCY_NOT_ENOUGH};
    UILocaleKeySetting formatKeySimpleAmount{UIFormatKeys::UI_FORMAT_CURRENCY_AMOUNT};
    Engine::Ref<TextWrapper> uiTextAllAmounts;
    std::vector<UICurrencyTextPair> textAmounts;
    Engine::Ref<UICharacterCurrency> uiEntryPrefab;
    Engine::Ref<Engine::Transform> uiListContainer;
    DisplayType displayType = DisplayType::Simple;
    std::string numberFormatSimple = "N0";
    // Adds a prefix to Simple lines; EntryText ignores it for Requirement lines.
    bool isBonus = false;
    // When set, a zero amount loses its line and hides its root, and a combined text without
    // content is hidden.
    bool inactiveIfAmountZero = false;
    bool useSimpleFormatIfAmountEnough = true;

protected:
    std::span<const UICurrencyTextPair> TextPairs() const override { return textAmounts; }
    const Engine::Ref<TextWrapper>& CombinedText() const override { return uiTextAllAmounts; }
    std::string ZeroText(const Key& key) const override;
    bool ZeroHidesRoot() const override { return inactiveIfAmountZero; }
    void PrepareCurrentAmounts() override;
    std::string EntryText(const Key& key, const std::int32_t& amount) const override;
    bool IsAppended(const std::int32_t& amount) const override;
    std::optional<bool> IsRootShown(const std::int32_t& amount) const override;
    bool IsCombinedTextShown(bool hasText) const override;
    void UpdateList() override;
    void OnDestroy() override;

private:
    // Holdings as of the last PrepareCurrentAmounts call; later changes to the character do not
    // show until it runs again.
    CurrencyMap _currentAmounts;
};

}  // namespace Korvane
