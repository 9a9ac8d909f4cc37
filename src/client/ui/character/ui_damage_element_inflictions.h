/*
 * Declares the infliction variant of the amount list, with text output and no entry prefab or
 * container of its own. It shares the UIDamageElementTextPair type with the damage ranges but
 * holds one number per element.
 */
#pragma once

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_amount_text_pairs.h"
#include "game/instance/ui_locale_key_setting.h"

#include <vector>

namespace Korvane {

/// Damage inflictions per element, always as a whole percentage; the default element reads "Inflict N% damage".
class UIDamageElementInflictions : public UIAmountList<DamageElement, float, UIDamageElementTextPair> {
public:
    // Receives the percentage alone, so the default element's title cannot appear in it.
    UILocaleKeySetting formatKeyInfliction{UIFormatKeys::UI_FORMAT_DAMAGE_INFLICTION};
    // Receives the element title, then the percentage.
    UILocaleKeySetting formatKeyInflictionAsElemental{UIFormatKeys::UI_FORMAT_DAMAGE_INFLICTION_AS_ELEMENTAL};
    Engine::Ref<TextWrapper> uiTextAllInflictions;
    std::vector<UIDamageElementTextPair> textInflictions;
    // When set, zero amounts lose their line and root, and a combined text without content is
    // hidden.
    bool inactiveIfAmountZero = false;

protected:
    std::span<const UIDamageElementTextPair> TextPairs() const override { return textInflictions; }
    const Engine::Ref<TextWrapper>& CombinedText() const override { return uiTextAllInflictions; }
    std::string ZeroText(const Key& key) const override;
    bool ZeroHidesRoot() const override { return inactiveIfAmountZero; }
    std::string EntryText(const Key& key, const float& amount) const override;
    bool IsAppended(const float& amount) const override;
    std::optional<bool> IsRootShown(const float& amount) const override;
    bool IsCombinedTextShown(bool hasText) const override;
    void OnDestroy() override;
};

}  // namespace Korvane
