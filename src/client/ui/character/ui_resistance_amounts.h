/*
 * Declares a per-element resistance view that plugs its labels, formats and display rules into the
 * shared amount list through overrides. The public members are set from outside and read whenever
 * texts are built, while the overrides only answer questions for the base class.
 */
#pragma once

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_amount_text_pairs.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>
#include <vector>

namespace Korvane {

class UIResistanceAmount;

/// Resistances per element, always as a percentage (x100). Only entries other than 0 are listed; pair roots are
/// left as authored.
class UIResistanceAmounts : public UIAmountList<DamageElement, float, UIResistanceTextPair> {
public:
    // Receives the element title first and the formatted number second, both for zero and for
    // other amounts.
    UILocaleKeySetting formatKeyAmount{UIFormatKeys::UI_FORMAT_RESISTANCE_AMOUNT};
    Engine::Ref<TextWrapper> uiTextAllAmounts;
    std::vector<UIResistanceTextPair> textAmounts;
    Engine::Ref<UIResistanceAmount> uiEntryPrefab;
    Engine::Ref<Engine::Transform> uiListContainer;
    // Applied after the scaling to percent, so it must suit values such as 25 rather than 0.25.
    std::string numberFormatRate = "N2";
    // Affects only the prefix put before each text; it has no part in which entries are listed.
    bool isBonus = false;

protected:
    std::span<const UIResistanceTextPair> TextPairs() const override { return textAmounts; }
    const Engine::Ref<TextWrapper>& CombinedText() const override { return uiTextAllAmounts; }
    std::string ZeroText(const Key& key) const override;
    bool ZeroHidesRoot() const override { return false; }
    std::string EntryText(const Key& key, const float& amount) const override;
    bool IsAppended(const float& amount) const override;
    std::optional<bool> IsRootShown(const float& amount) const override;
    bool IsCombinedTextShown(bool hasText) const override;
    void UpdateList() override;
    void OnDestroy() override;
};

}  // namespace Korvane
