#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "game/data/character_stats.h"
#include "game/instance/text_label.h"

#include <string>

// The float stats in the order their lines appear, as (field, widget suffix, format key field, style), split
// around the two flags. Style Flag follows isRate; Rate always shows a percentage; Amount never does.
#define KORVANE_STATS_TEXT_BEFORE_FLAGS(X)                                       \
    X(hp, Hp, hpStatsFormat, Flag)                                               \
    X(hpRecovery, HpRecovery, hpRecoveryStatsFormat, Flag)                       \
    X(hpLeechRate, HpLeechRate, hpLeechRateStatsFormat, Rate)                    \
    X(mp, Mp, mpStatsFormat, Flag)                                               \
    X(mpRecovery, MpRecovery, mpRecoveryStatsFormat, Flag)                       \
    X(mpLeechRate, MpLeechRate, mpLeechRateStatsFormat, Rate)                    \
    X(stamina, Stamina, staminaStatsFormat, Flag)                                \
    X(staminaRecovery, StaminaRecovery, staminaRecoveryStatsFormat, Flag)        \
    X(staminaLeechRate, StaminaLeechRate, staminaLeechRateStatsFormat, Rate)     \
    X(food, Food, foodStatsFormat, Flag)                                         \
    X(water, Water, waterStatsFormat, Flag)                                      \
    X(accuracy, Accuracy, accuracyStatsFormat, Flag)                             \
    X(evasion, Evasion, evasionStatsFormat, Flag)                                \
    X(criRate, CriRate, criRateStatsFormat, Rate)                                \
    X(criDmgRate, CriDmgRate, criDmgRateStatsFormat, Rate)                       \
    X(blockRate, BlockRate, blockRateStatsFormat, Rate)                          \
    X(blockDmgRate, BlockDmgRate, blockDmgRateStatsFormat, Rate)                 \
    X(moveSpeed, MoveSpeed, moveSpeedStatsFormat, Flag)                          \
    X(atkSpeed, AtkSpeed, atkSpeedStatsFormat, Flag)                             \
    X(weightLimit, WeightLimit, weightLimitStatsFormat, Flag)                    \
    X(slotLimit, SlotLimit, slotLimitStatsFormat, Flag)                          \
    X(softCurrencyRate, SoftCurrencyRate, softCurrencyRateStatsFormat, Rate)     \
    X(expRate, ExpRate, expRateStatsFormat, Rate)                                \
    X(itemDropRate, ItemDropRate, itemDropRateStatsFormat, Rate)                 \
    X(jumpHeight, JumpHeight, jumpHeightStatsFormat, Flag)                       \
    X(headDamageAbsorbs, HeadDamageAbsorbs, headDamageAbsorbsStatsFormat, Rate)  \
    X(bodyDamageAbsorbs, BodyDamageAbsorbs, bodyDamageAbsorbsStatsFormat, Rate)  \
    X(fallDamageAbsorbs, FallDamageAbsorbs, fallDamageAbsorbsStatsFormat, Rate)  \
    X(gravityRate, GravityRate, gravityRateStatsFormat, Rate)                    \
    X(protectedSlotLimit, ProtectedSlotLimit, protectedSlotLimitFormat, Amount)  \
    X(ammoCapacity, AmmoCapacity, ammoCapacityFormat, Amount)                    \
    X(recoilRate, RecoilRate, recoilRateFormat, Rate)                            \
    X(rateOfFire, RateOfFire, rateOfFireFormat, Amount)                          \
    X(reloadDuration, ReloadDuration, reloadDurationFormat, Amount)              \
    X(fireSpreadRangeRate, FireSpreadRangeRate, fireSpreadRangeRateFormat, Rate) \
    X(fireSpread, FireSpread, fireSpreadFormat, Amount)
#define KORVANE_STATS_TEXT_AFTER_FLAGS(X)                                                            \
    X(decreaseFoodDecreation, DecreaseFoodDecreation, decreaseFoodDecreationFormat, Amount)          \
    X(decreaseWaterDecreation, DecreaseWaterDecreation, decreaseWaterDecreationFormat, Amount)       \
    X(decreaseStaminaDecreation, DecreaseStaminaDecreation, decreaseStaminaDecreationFormat, Amount) \
    X(increaseDamageType1, IncreaseDamageType1, increaseDamageType1Format, Amount)                   \
    X(increaseDamageType2, IncreaseDamageType2, increaseDamageType2Format, Amount)                   \
    X(increaseDamageType3, IncreaseDamageType3, increaseDamageType3Format, Amount)                   \
    X(increaseDamageType4, IncreaseDamageType4, increaseDamageType4Format, Amount)                   \
    X(atkSpeedType1, AtkSpeedType1, atkSpeedType1Format, Amount)                                     \
    X(atkSpeedType2, AtkSpeedType2, atkSpeedType2Format, Amount)                                     \
    X(atkSpeedType3, AtkSpeedType3, atkSpeedType3Format, Amount)                                     \
    X(atkSpeedType4, AtkSpeedType4, atkSpeedType4Format, Amount)                                     \
    X(buyItemPriceRate, BuyItemPriceRate, buyItemPriceRateFormat, Amount)                            \
    X(sellItemPriceRate, SellItemPriceRate, sellItemPriceRateFormat, Amount)

namespace Korvane {

/// A text label whose colour can be set too (the UI framework's text wrapper implements it).
class IColoredTextLabel : public ITextLabel {
public:
    virtual void SetColor(const Engine::Color& color) = 0;

protected:
    ~IColoredTextLabel() = default;
};

/// Builds the text of a stats record: one line per stat that is not zero, through the stat's localized format
/// (whose "{0}" receives the number), in a fixed order. A bonus gets "+" before values of 0 or more and colours
/// its widgets. Each stat's own line also goes to that stat's widget when one is set, even for a zero value.
/// Made per use; the widgets must outlive the GetText call.
class CharacterStatsTextGenerateData {
public:
    CharacterStats data;
    bool isRate = false;  ///< The record holds rates; the two flags are then not shown.
    bool isBonus = false;

#define KORVANE_STATS_TEXT_FORMAT_FIELD(field, Suffix, format, style) std::string format;
    KORVANE_STATS_TEXT_BEFORE_FLAGS(KORVANE_STATS_TEXT_FORMAT_FIELD)
    KORVANE_STATS_TEXT_AFTER_FLAGS(KORVANE_STATS_TEXT_FORMAT_FIELD)
#undef KORVANE_STATS_TEXT_FORMAT_FIELD
    std::string nightVisionText;
    std::string flashLightText;

#define KORVANE_STATS_TEXT_WIDGET_FIELD(field, Suffix, format, style) Engine::Ref<IColoredTextLabel> uiText##Suffix;
    KORVANE_STATS_TEXT_BEFORE_FLAGS(KORVANE_STATS_TEXT_WIDGET_FIELD)
    KORVANE_STATS_TEXT_AFTER_FLAGS(KORVANE_STATS_TEXT_WIDGET_FIELD)
#undef KORVANE_STATS_TEXT_WIDGET_FIELD
    Engine::Ref<IColoredTextLabel> uiTextNightVision;
    Engine::Ref<IColoredTextLabel> uiTextFlashLight;

    std::string numberFormatSimple = "N0";
    std::string numberFormatRate = "N2";

    /// The colours are used only for a bonus. After the lines, the "GetText" extension hooks may append to the text.
    std::string GetText(const Engine::Color& bonusIncreaseColor, const Engine::Color& bonusDecreaseColor);

private:
    void GetSingleStatsText(std::string& text, float value, const std::string& formatKey, bool asRate,
                            const Engine::Ref<IColoredTextLabel>& widget, const Engine::Color& increaseColor,
                            const Engine::Color& decreaseColor) const;
    void GetBooleanStatsText(std::string& text, bool value, const std::string& key,
                             const Engine::Ref<IColoredTextLabel>& widget) const;
};

}  // namespace Korvane
