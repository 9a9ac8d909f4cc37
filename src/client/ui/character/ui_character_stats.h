/*
 * Declares a view that shows one stats record as text, with its per-stat members generated from
 * two row lists. Each row yields a flat format key, a rate format key and an optional widget, and
 * the source file expands the same rows to clear and describe them. Filling the generator goes
 * through a separate pair of lists, KORVANE_STATS_TEXT_BEFORE_FLAGS and
 * KORVANE_STATS_TEXT_AFTER_FLAGS, so the suffixes on both sides have to agree. The settings are
 * plain public fields that are read when UpdateData runs.
 */
#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/data/character_stats.h"
#include "game/instance/ui_locale_key_setting.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every float stat of the text, in line order, as (widget suffix, flat format key, rate format key).
#define KORVANE_UI_STATS_KEYS_BEFORE_FLAGS(X)                                                       \
    X(Hp, UI_FORMAT_HP, UI_FORMAT_HP_RATE)                                                          \
    X(HpRecovery, UI_FORMAT_HP_RECOVERY, UI_FORMAT_HP_RECOVERY_RATE)                                \
    X(HpLeechRate, UI_FORMAT_HP_LEECH_RATE, UI_FORMAT_HP_LEECH_RATE_RATE)                           \
    X(Mp, UI_FORMAT_MP, UI_FORMAT_MP_RATE)                                                          \
    X(MpRecovery, UI_FORMAT_MP_RECOVERY, UI_FORMAT_MP_RECOVERY_RATE)                                \
    X(MpLeechRate, UI_FORMAT_MP_LEECH_RATE, UI_FORMAT_MP_LEECH_RATE_RATE)                           \
    X(Stamina, UI_FORMAT_STAMINA, UI_FORMAT_STAMINA_RATE)                                           \
    X(StaminaRecovery, UI_FORMAT_STAMINA_RECOVERY, UI_FORMAT_STAMINA_RECOVERY_RATE)                 \
    X(StaminaLeechRate, UI_FORMAT_STAMINA_LEECH_RATE, UI_FORMAT_STAMINA_LEECH_RATE_RATE)            \
    X(Food, UI_FORMAT_FOOD, UI_FORMAT_FOOD_RATE)                                                    \
    X(Water, UI_FORMAT_WATER, UI_FORMAT_WATER_RATE)                                                 \
    X(Accuracy, UI_FORMAT_ACCURACY, UI_FORMAT_ACCURACY_RATE)                                        \
    X(Evasion, UI_FORMAT_EVASION, UI_FORMAT_EVASION_RATE)                                           \
    X(CriRate, UI_FORMAT_CRITICAL_RATE, UI_FORMAT_CRITICAL_RATE_RATE)                               \
    X(CriDmgRate, UI_FORMAT_CRITICAL_DAMAGE_RATE, UI_FORMAT_CRITICAL_DAMAGE_RATE_RATE)              \
    X(BlockRate, UI_FORMAT_BLOCK_RATE, UI_FORMAT_BLOCK_RATE_RATE)                                   \
    X(BlockDmgRate, UI_FORMAT_BLOCK_DAMAGE_RATE, UI_FORMAT_BLOCK_DAMAGE_RATE_RATE)                  \
    X(MoveSpeed, UI_FORMAT_MOVE_SPEED, UI_FORMAT_MOVE_SPEED_RATE)                                   \
    X(AtkSpeed, UI_FORMAT_ATTACK_SPEED, UI_FORMAT_ATTACK_SPEED_RATE)                                \
    X(WeightLimit, UI_FORMAT_WEIGHT, UI_FORMAT_WEIGHT_RATE)                                         \
    X(SlotLimit, UI_FORMAT_SLOT, UI_FORMAT_SLOT_RATE)                                               \
    X(SoftCurrencyRate, UI_FORMAT_SOFT_CURRENCY_RATE, UI_FORMAT_SOFT_CURRENCY_RATE_RATE)            \
    X(ExpRate, UI_FORMAT_EXP_RATE, UI_FORMAT_EXP_RATE_RATE)                                         \
    X(ItemDropRate, UI_FORMAT_ITEM_DROP_RATE, UI_FORMAT_ITEM_DROP_RATE_RATE)                        \
    X(JumpHeight, UI_FORMAT_JUMP_HEIGHT, UI_FORMAT_JUMP_HEIGHT_RATE)                                \
    X(HeadDamageAbsorbs, UI_FORMAT_HEAD_DAMAGE_ABSORBS, UI_FORMAT_HEAD_DAMAGE_ABSORBS_RATE)         \
    X(BodyDamageAbsorbs, UI_FORMAT_BODY_DAMAGE_ABSORBS, UI_FORMAT_BODY_DAMAGE_ABSORBS_RATE)         \
    X(FallDamageAbsorbs, UI_FORMAT_FALL_DAMAGE_ABSORBS, UI_FORMAT_FALL_DAMAGE_ABSORBS_RATE)         \
    X(GravityRate, UI_FORMAT_GRAVITY_RATE, UI_FORMAT_GRAVITY_RATE_RATE)                             \
    X(ProtectedSlotLimit, UI_FORMAT_PROTECTED_SLOT_LIMIT, UI_FORMAT_PROTECTED_SLOT_LIMIT_RATE)      \
    X(AmmoCapacity, UI_FORMAT_AMMO_CAPACITY, UI_FORMAT_AMMO_CAPACITY_RATE)                          \
    X(RecoilRate, UI_FORMAT_RECOIL_RATE, UI_FORMAT_RECOIL_RATE_RATE)                                \
    X(RateOfFire, UI_FORMAT_RATE_OF_FIRE, UI_FORMAT_RATE_OF_FIRE_RATE)                              \
    X(ReloadDuration, UI_FORMAT_RELOAD_DURATION, UI_FORMAT_RELOAD_DURATION_RATE)                    \
    X(FireSpreadRangeRate, UI_FORMAT_FIRE_SPREAD_RANGE_RATE, UI_FORMAT_FIRE_SPREAD_RANGE_RATE_RATE) \
    X(FireSpread, UI_FORMAT_FIRE_SPREAD, UI_FORMAT_FIRE_SPREAD_RATE)
// The rows are split in two so that the flag stats, night vision and flash light, can stand
// between them; they have no number to format and so no row. A new row creates its members,
// clearing and description by itself. It also needs a counterpart in the KORVANE_STATS_TEXT lists:
// without one its key and widget never reach the generator, while a suffix found only there does
// not compile, because the members it names do not exist.
#define KORVANE_UI_STATS_KEYS_AFTER_FLAGS(X)                                                                        \
    X(DecreaseFoodDecreation, UI_FORMAT_DECREASE_FOOD_DECREATION, UI_FORMAT_DECREASE_FOOD_DECREATION_RATE)          \
    X(DecreaseWaterDecreation, UI_FORMAT_DECREASE_WATER_DECREATION, UI_FORMAT_DECREASE_WATER_DECREATION_RATE)       \
    X(DecreaseStaminaDecreation, UI_FORMAT_DECREASE_STAMINA_DECREATION, UI_FORMAT_DECREASE_STAMINA_DECREATION_RATE) \
    X(IncreaseDamageType1, UI_FORMAT_INCREASE_DAMAGE_TYPE_1, UI_FORMAT_INCREASE_DAMAGE_TYPE_1_RATE)                 \
    X(IncreaseDamageType2, UI_FORMAT_INCREASE_DAMAGE_TYPE_2, UI_FORMAT_INCREASE_DAMAGE_TYPE_2_RATE)                 \
    X(IncreaseDamageType3, UI_FORMAT_INCREASE_DAMAGE_TYPE_3, UI_FORMAT_INCREASE_DAMAGE_TYPE_3_RATE)                 \
    X(IncreaseDamageType4, UI_FORMAT_INCREASE_DAMAGE_TYPE_4, UI_FORMAT_INCREASE_DAMAGE_TYPE_4_RATE)                 \
    X(AtkSpeedType1, UI_FORMAT_ATK_SPEED_TYPE_1, UI_FORMAT_ATK_SPEED_TYPE_1_RATE)                                   \
    X(AtkSpeedType2, UI_FORMAT_ATK_SPEED_TYPE_2, UI_FORMAT_ATK_SPEED_TYPE_2_RATE)                                   \
    X(AtkSpeedType3, UI_FORMAT_ATK_SPEED_TYPE_3, UI_FORMAT_ATK_SPEED_TYPE_3_RATE)                                   \
    X(AtkSpeedType4, UI_FORMAT_ATK_SPEED_TYPE_4, UI_FORMAT_ATK_SPEED_TYPE_4_RATE)                                   \
    X(BuyItemPriceRate, UI_FORMAT_BUY_ITEM_PRICE_RATE, UI_FORMAT_BUY_ITEM_PRICE_RATE)                               \
    X(SellItemPriceRate, UI_FORMAT_SELL_ITEM_PRICE_RATE, UI_FORMAT_SELL_ITEM_PRICE_RATE)

namespace Korvane {

// Forward declarations are enough here, since these types appear only in references and Ref
// members; the source file includes what it needs to use them.
class CharacterStatsTextGenerateData;
class IColoredTextLabel;
class TextWrapper;

/// A stats record as text: one combined text with a line per stat that is not zero, and optional single-stat
/// texts. The owner sets displayType and isBonus first, then the data; changing them alone changes nothing shown.
/// The lines themselves come from the stats text generator; the hooks "SetStatsGenerateTextData" (Simple) and
/// "SetRateStatsGenerateTextData" (Rate) receive the generator before the text is built.
class UICharacterStats : public UISelectionEntry<CharacterStats> {
public:
    /// Any value other than Rate reads as Simple.
    enum class DisplayType : std::uint8_t { Simple = 0, Rate = 1 };

    // Chooses three things together in UpdateData: the set of format keys, the isRate flag of the
    // generator and the hook that is called.
    DisplayType displayType = DisplayType::Simple;
    // Handed to the generator as it is; the view itself does nothing else with it.
    bool isBonus = false;
    // Components are red, green, blue and alpha, so the default is opaque green. UpdateData
    // converts both colours to Engine::Color and passes them to GetText.
    glm::vec4 bonusIncreaseColor{0, 1, 0, 1};
    glm::vec4 bonusDecreaseColor{1, 0, 0, 1};
    // Both number formats go to the generator whatever the display type is, so a hook sees the two
    // of them.
    std::string numberFormatSimple = "N0";
    std::string numberFormatRate = "N2";
    /// Shown only while the combined text is not empty. Optional.
    Engine::Ref<TextWrapper> uiTextStats;

// For the row Hp this declares formatKeyHpStats, formatKeyHpRateStats and uiTextHp. The key
// columns only supply starting values, so a view can be given other keys per stat. An unset widget
// is passed to the generator as null.
#define KORVANE_UI_STATS_KEY_FIELDS(Suffix, flatKey, rateKey)               \
    UILocaleKeySetting formatKey##Suffix##Stats{UIFormatKeys::flatKey};     \
    UILocaleKeySetting formatKey##Suffix##RateStats{UIFormatKeys::rateKey}; \
    Engine::Ref<TextWrapper> uiText##Suffix;
    // The expansion order is the declaration order, and with it the order in which these members
    // are constructed.
    KORVANE_UI_STATS_KEYS_BEFORE_FLAGS(KORVANE_UI_STATS_KEY_FIELDS)
    KORVANE_UI_STATS_KEYS_AFTER_FLAGS(KORVANE_UI_STATS_KEY_FIELDS)
#undef KORVANE_UI_STATS_KEY_FIELDS
    Engine::Ref<TextWrapper> uiTextNightVision;
    // The two flag widgets have no key settings beside them: FillGenerator looks up their texts
    // under fixed language keys.
    Engine::Ref<TextWrapper> uiTextFlashLight;

    // Both are only declared here because Label is incomplete in this header, and the unique_ptr
    // members need its full definition for destruction. Defaulting them inline would break other
    // files that include this one.
    UICharacterStats();
    ~UICharacterStats() override;

protected:
    // Rebuilds everything from the current data and settings with a new generator, so nothing
    // carries over from the previous text.
    void UpdateData() override;
    // Calls the base class first, then releases the adapters and empties the widget references.
    void OnDestroy() override;

private:
    // Nested and private, so the adapter type stays a detail of the source file.
    class Label;
    /// Lends a text widget to the generator under the interface it writes through; lives with the view.
    Engine::Ref<IColoredTextLabel> Lend(const Engine::Ref<TextWrapper>& widget);
    // Has to run before the extension hook and GetText, which both work on what it sets. It adds
    // one adapter to _labels for each widget that is set, so the generator must not outlive that
    // vector's contents.
    void FillGenerator(CharacterStatsTextGenerateData& generator);

    // Filled by Lend during UpdateData and emptied at its end, so it holds nothing between
    // updates. Holding pointers instead of Label objects keeps each address fixed while the vector
    // grows, which the references given to the generator depend on.
    std::vector<std::unique_ptr<Label>> _labels;
};

}  // namespace Korvane
