/*
 * Declares the damage range variant of the amount list, which adds a total line to the per-element
 * lines of the base. displayType picks one entry format and one sum format together, so each mode
 * needs its own pair of keys. The overrides give the base access to the widgets and to the rules
 * for zero ranges.
 */
#pragma once

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_amount_text_pairs.h"
#include "game/core/min_max.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class UIDamageElementAmount;

/// Damage ranges per element (Simple) or damage rate ranges (Rate, shown x100), with an optional sum line over all
/// entries. A range with one zero end keeps its line but, with inactiveIfAmountZero, hides its pair's root.
class UIDamageElementAmounts : public UIAmountList<DamageElement, MinMaxFloat, UIDamageElementTextPair> {
public:
    enum class DisplayType : std::uint8_t { Simple = 0, Rate = 1 };

    // Entry formats receive the element title, then the minimum, then the maximum.
    UILocaleKeySetting formatKeyDamage{UIFormatKeys::UI_FORMAT_DAMAGE_WITH_ELEMENTAL};
    UILocaleKeySetting formatKeyDamageRate{UIFormatKeys::UI_FORMAT_DAMAGE_WITH_ELEMENTAL_RATE};
    // Sum formats receive just the minimum and maximum, with no title, so their argument positions
    // are shifted by one against the entry formats.
    UILocaleKeySetting formatKeySumDamage{UIFormatKeys::UI_FORMAT_DAMAGE_AMOUNT};
    UILocaleKeySetting formatKeySumDamageRate{UIFormatKeys::UI_FORMAT_DAMAGE_RATE};
    Engine::Ref<TextWrapper> uiTextAllDamages;
    Engine::Ref<TextWrapper> uiTextSumDamage;
    std::vector<UIDamageElementTextPair> textDamages;
    Engine::Ref<UIDamageElementAmount> uiEntryPrefab;
    Engine::Ref<Engine::Transform> uiListContainer;
    DisplayType displayType = DisplayType::Simple;
    std::string numberFormatSimple = "N0";
    // Applied after the multiplication by 100, so its decimals are decimals of a percentage.
    std::string numberFormatRate = "N2";
    bool isBonus = false;
    // Governs the roots of the pairs alone; all-zero ranges lose their line and an empty combined
    // text is hidden even when this is false.
    bool inactiveIfAmountZero = false;

protected:
    std::span<const UIDamageElementTextPair> TextPairs() const override { return textDamages; }
    const Engine::Ref<TextWrapper>& CombinedText() const override { return uiTextAllDamages; }
    std::string ZeroText(const Key& key) const override;
    bool ZeroHidesRoot() const override { return inactiveIfAmountZero; }
    void BeginUpdate() override;
    std::string EntryText(const Key& key, const MinMaxFloat& amount) const override;
    bool IsAppended(const MinMaxFloat& amount) const override;
    std::optional<bool> IsRootShown(const MinMaxFloat& amount) const override;
    bool IsCombinedTextShown(bool hasText) const override;
    void EndEntries() override;
    void UpdateList() override;
    void OnDestroy() override;

private:
    std::string SumText(MinMaxFloat sum) const;
};

}  // namespace Korvane
