/*
 * Declares the attribute list with its three display types, the format keys and flags each of them
 * uses, and the character amounts that requirements are compared with. The overrides read these
 * fields while the base class runs its update, so fields must be set before the data is; a later
 * change shows only at the next update.
 */
#pragma once

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_amount_text_pairs.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class UICharacterAttribute;

/// Attribute amounts: bonuses (Simple), rates (Rate, shown x100) or requirements against what the playing character
/// has now (Requirement; without a playing character every current amount is 0). Owners set displayType and isBonus,
/// show the view, then set its data.
class UIAttributeAmounts : public UIAmountList<Attribute, float, UIAttributeTextPair> {
public:
    enum class DisplayType : std::uint8_t { Simple = 0, Rate = 1, Requirement = 2 };

    // Format for a met requirement, taking title, current and required amount; used only when
    // useSimpleFormatIfAmountEnough is off.
    UILocaleKeySetting formatKeyAmount{UIFormatKeys::UI_FORMAT_CURRENT_ATTRIBUTE};
    UILocaleKeySetting formatKeyAmountNotEnough{UIFormatKeys::UI_FORMAT_CURRENT_ATTRIBUTE_NOT_ENOUGH};
    UILocaleKeySetting formatKeySimpleAmount{UIFormatKeys::UI_FORMAT_ATTRIBUTE_AMOUNT};
    UILocaleKeySetting formatKeyRateAmount{UIFormatKeys::UI_FORMAT_ATTRIBUTE_RATE};
    Engine::Ref<TextWrapper> uiTextAllAmounts;
    std::vector<UIAttributeTextPair> textAmounts;
    Engine::Ref<UICharacterAttribute> uiEntryPrefab;
    Engine::Ref<Engine::Transform> uiListContainer;
    DisplayType displayType = DisplayType::Simple;
    std::string numberFormatSimple = "N0";
    std::string numberFormatRate = "N2";
    // These three flags matter only for Requirement, where they widen what counts as the
    // character's current amount.
    bool includeEquipmentsForCurrentAmounts = false;
    bool includeBuffsForCurrentAmounts = false;
    bool includeSkillsForCurrentAmounts = false;
    bool isBonus = false;
    bool inactiveIfAmountZero = false;
    // When set, a met requirement shows only the title and the required amount, without the
    // current one.
    bool useSimpleFormatIfAmountEnough = true;

protected:
    std::span<const UIAttributeTextPair> TextPairs() const override { return textAmounts; }
    const Engine::Ref<TextWrapper>& CombinedText() const override { return uiTextAllAmounts; }
    std::string ZeroText(const Key& key) const override;
    bool ZeroHidesRoot() const override { return inactiveIfAmountZero; }
    void PrepareCurrentAmounts() override;
    std::string EntryText(const Key& key, const float& amount) const override;
    bool IsAppended(const float& amount) const override;
    std::optional<bool> IsRootShown(const float& amount) const override;
    bool IsCombinedTextShown(bool hasText) const override;
    void UpdateList() override;
    void OnDestroy() override;

private:
    // Refilled on every update that has data and read by EntryText; empty when there is no playing
    // character.
    AttributeMap _currentAmounts;
};

}  // namespace Korvane
