/*
 * Declares the armor version of the amount list, made of designer-set fields and the overrides
 * that read them. The base class drives the overrides during its update, so a changed field takes
 * effect at the next update rather than at once.
 */
#pragma once

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_amount_text_pairs.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class UIArmorAmount;

/// Armor per damage element, as amounts (Simple) or rates (Rate, shown x100). No requirements.
class UIArmorAmounts : public UIAmountList<DamageElement, float, UIArmorTextPair> {
public:
    enum class DisplayType : std::uint8_t { Simple = 0, Rate = 1 };

    UILocaleKeySetting formatKeySimpleAmount{UIFormatKeys::UI_FORMAT_ARMOR_AMOUNT};
    UILocaleKeySetting formatKeyRateAmount{UIFormatKeys::UI_FORMAT_ARMOR_RATE};
    Engine::Ref<TextWrapper> uiTextAllAmounts;
    std::vector<UIArmorTextPair> textAmounts;
    Engine::Ref<UIArmorAmount> uiEntryPrefab;
    Engine::Ref<Engine::Transform> uiListContainer;
    DisplayType displayType = DisplayType::Simple;
    // Number format for Simple amounts, which are not scaled; numberFormatRate is applied after
    // the rate has been multiplied by 100.
    std::string numberFormatSimple = "N0";
    std::string numberFormatRate = "N2";
    // Puts a "+" in front of the whole line, title included, rather than in front of the number.
    bool isBonus = false;
    // When set, a zero amount hides its pair's root and is left out of the combined text.
    bool inactiveIfAmountZero = false;

protected:
    std::span<const UIArmorTextPair> TextPairs() const override { return textAmounts; }
    const Engine::Ref<TextWrapper>& CombinedText() const override { return uiTextAllAmounts; }
    std::string ZeroText(const Key& key) const override;
    bool ZeroHidesRoot() const override { return inactiveIfAmountZero; }
    std::string EntryText(const Key& key, const float& amount) const override;
    bool IsAppended(const float& amount) const override;
    std::optional<bool> IsRootShown(const float& amount) const override;
    bool IsCombinedTextShown(bool hasText) const override;
    void UpdateList() override;
    void OnDestroy() override;
};

}  // namespace Korvane
