/*
 * Turns the roll settings of a random bonus into one multi-line text and puts it into a single
 * text field. BuildText sends each group of settings through a Writer in a fixed order, and the
 * writer skips entries that cannot roll and joins the remaining lines. Character stats are driven
 * by a table of member pointers, so one loop covers the flat and the rate settings. The other
 * groups have their own methods, which receive the format and the multiplier from BuildText.
 */
#include "client/ui/items/ui_item_random_bonus.h"

#include "client/ui/character/formatted_label.h"
#include "game/data/amounts.h"
#include "game/data/attribute.h"
#include "game/data/damage_element.h"
#include "game/data/random_character_stats.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane {

namespace ui_item_random_bonus_cpp {

/// One rollable stat: its range and chance fields, the keys of its flat and rate lines, and whether its flat value
/// is itself a rate (shown times 100 with two decimals).
struct StatRow {
    // The row holds pointers to members and not values, so the same row can be applied to the flat
    // settings and to the rate settings, which share one type.
    float RandomCharacterStats::* min;
    float RandomCharacterStats::* max;
    float RandomCharacterStats::* applyRate;
    UIFormatKeys key;
    UIFormatKeys rateKey;
    // This matters only for the flat line; the rate line is multiplied by 100 in any case.
    bool isRate;
};

// Name and stem are the same word in two spellings because the fields differ in case. The
// arguments Hp, hp and UI_FORMAT_HP give minHp, maxHp, hpApplyRate, UI_FORMAT_HP and
// UI_FORMAT_HP_RATE. A new row therefore needs all three fields and both keys to exist, and its
// place in the table decides where its line appears.
#define UI_ITEM_RANDOM_BONUS_ROW(Name, stem, KEY, isRate)                                                           \
    StatRow                                                                                                         \
    {                                                                                                               \
        &RandomCharacterStats::min##Name, &RandomCharacterStats::max##Name, &RandomCharacterStats::stem##ApplyRate, \
            UIFormatKeys::KEY, UIFormatKeys::KEY##_RATE, isRate                                                     \
    }

// The jump-height, damage-absorb and gravity stats are not described.
const StatRow kStatRows[] = {
    UI_ITEM_RANDOM_BONUS_ROW(Hp, hp, UI_FORMAT_HP, false),
    UI_ITEM_RANDOM_BONUS_ROW(HpRecovery, hpRecovery, UI_FORMAT_HP_RECOVERY, false),
    UI_ITEM_RANDOM_BONUS_ROW(HpLeechRate, hpLeechRate, UI_FORMAT_HP_LEECH_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(Mp, mp, UI_FORMAT_MP, false),
    UI_ITEM_RANDOM_BONUS_ROW(MpRecovery, mpRecovery, UI_FORMAT_MP_RECOVERY, false),
    UI_ITEM_RANDOM_BONUS_ROW(MpLeechRate, mpLeechRate, UI_FORMAT_MP_LEECH_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(Stamina, stamina, UI_FORMAT_STAMINA, false),
    UI_ITEM_RANDOM_BONUS_ROW(StaminaRecovery, staminaRecovery, UI_FORMAT_STAMINA_RECOVERY, false),
    UI_ITEM_RANDOM_BONUS_ROW(StaminaLeechRate, staminaLeechRate, UI_FORMAT_STAMINA_LEECH_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(Food, food, UI_FORMAT_FOOD, false),
    UI_ITEM_RANDOM_BONUS_ROW(Water, water, UI_FORMAT_WATER, false),
    UI_ITEM_RANDOM_BONUS_ROW(Accuracy, accuracy, UI_FORMAT_ACCURACY, false),
    UI_ITEM_RANDOM_BONUS_ROW(Evasion, evasion, UI_FORMAT_EVASION, false),
    UI_ITEM_RANDOM_BONUS_ROW(CriRate, criRate, UI_FORMAT_CRITICAL_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(CriDmgRate, criDmgRate, UI_FORMAT_CRITICAL_DAMAGE_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(BlockRate, blockRate, UI_FORMAT_BLOCK_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(BlockDmgRate, blockDmgRate, UI_FORMAT_BLOCK_DAMAGE_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(MoveSpeed, moveSpeed, UI_FORMAT_MOVE_SPEED, false),
    UI_ITEM_RANDOM_BONUS_ROW(AtkSpeed, atkSpeed, UI_FORMAT_ATTACK_SPEED, false),
    UI_ITEM_RANDOM_BONUS_ROW(WeightLimit, weightLimit, UI_FORMAT_WEIGHT, false),
    UI_ITEM_RANDOM_BONUS_ROW(SlotLimit, slotLimit, UI_FORMAT_SLOT, false),
    UI_ITEM_RANDOM_BONUS_ROW(SoftCurrencyRate, softCurrencyRate, UI_FORMAT_SOFT_CURRENCY_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(ExpRate, expRate, UI_FORMAT_EXP_RATE, true),
    UI_ITEM_RANDOM_BONUS_ROW(ItemDropRate, itemDropRate, UI_FORMAT_ITEM_DROP_RATE, true),
};

#undef UI_ITEM_RANDOM_BONUS_ROW

/// Collects the lines of the text; a line is written only when something can roll.
class Writer {
public:
    // The writer keeps a reference to the view, so it must not outlive it; BuildText uses it as a
    // local.
    Writer(const UIItemRandomBonus& view) : _view(view) {}

    // One sign of a roll is enough. A range of -5 to 0 with a chance of 0 still gets a line, and
    // so does a range of 0 to 0 with a positive chance.
    bool Qualifies(float applyRate, float min, float max) const { return applyRate > 0 || min != 0 || max != 0; }

    // The multiplier also chooses the precision: 0.125 with 100 becomes 12.5 and goes to the
    // two-decimal format, while 12 with 1 goes to the format without decimals.
    std::string Number(float value, float multiplier) const
    {
        const double scaled = static_cast<double>(value * multiplier);
        // The exact comparison works because callers pass the literals 1 and 100, which a float
        // holds exactly. A multiplier such as 10 would scale the value but print it without
        // decimals.
        return multiplier == 100.0f ? FormattedLabel::N2(scaled) : FormattedLabel::N0(scaled);
    }
    // Both ends are written even when they are equal, so 5 and 5 with the separator "~" give
    // "5~5".
    std::string Range(float min, float max, float multiplier, const std::string& separator) const
    {
        return Number(min, multiplier) + separator + Number(max, multiplier);
    }

    void Line(const std::string& line)
    {
        // The newline goes before each later line and not after each one, so the text does not end
        // in an empty line.
        if (!_text.empty())
            _text += '\n';
        _text += line;
    }

    void Stats(const RandomCharacterStats& stats, bool rates)
    {
        for (const StatRow& row : kStatRows) {
            // The dot in row.min binds before the member pointer is applied, so each expression
            // reads the stats field that the row points to.
            const float min = stats.*row.min, max = stats.*row.max, applyRate = stats.*row.applyRate;
            if (!Qualifies(applyRate, min, max))
                continue;
            // In the flat pass 20 hit points stay 20, while a critical rate of 0.05 becomes 5. In
            // the rate pass a value of 0.1 becomes 10 for every stat.
            const float multiplier = rates || row.isRate ? 100.0f : 1.0f;
            const UILocaleKeySetting key(rates ? row.rateKey : row.key);
            Line(FormattedLabel::Text(key, Range(min, max, multiplier, _view.randomAmountSeparator)));
        }
    }

    void Attributes(const std::vector<AttributeRandomAmount>& entries, const UILocaleKeySetting& format,
                    float multiplier)
    {
        // An entry without an attribute is dropped because the line needs its title. Elements and
        // Damages keep an entry without an element, since they have a default to fall back on.
        for (const AttributeRandomAmount& entry : entries)
            if (entry.attribute && Qualifies(entry.applyRate, entry.minAmount, entry.maxAmount))
                Line(FormattedLabel::Text(
                    format, entry.attribute->Title(),
                    Range(entry.minAmount, entry.maxAmount, multiplier, _view.randomAmountSeparator)));
    }

    // A template because the resistance and armor lists are both passed here; an entry type only
    // needs applyRate, minAmount, maxAmount and damageElement.
    template <class Entry>
    void Elements(const std::vector<Entry>& entries, const UILocaleKeySetting& format, float multiplier)
    {
        for (const Entry& entry : entries)
            if (Qualifies(entry.applyRate, entry.minAmount, entry.maxAmount))
                Line(FormattedLabel::Text(
                    format, ElementTitle(entry.damageElement),
                    Range(entry.minAmount, entry.maxAmount, multiplier, _view.randomAmountSeparator)));
    }

    void Damages(const std::vector<DamageRandomAmount>& entries, const UILocaleKeySetting& format, float multiplier)
    {
        for (const DamageRandomAmount& entry : entries) {
            // The minimum and the maximum damage are each a range of their own, so the rule of
            // Qualifies is spelled out here over four bounds.
            const bool any = entry.minAmount.min != 0 || entry.minAmount.max != 0 || entry.maxAmount.min != 0 ||
                             entry.maxAmount.max != 0 || entry.applyRate > 0;
            if (!any)
                continue;
            const std::string& separator = _view.randomMinMaxAmountSeparator;
            // A minimum rolled from 5 to 8 and a maximum rolled from 10 to 15 give the two
            // arguments "5-8" and "10-15". The separator is a different field from the one the
            // other groups use.
            Line(FormattedLabel::Text(format, ElementTitle(entry.damageElement),
                                      Range(entry.minAmount.min, entry.minAmount.max, multiplier, separator),
                                      Range(entry.maxAmount.min, entry.maxAmount.max, multiplier, separator)));
        }
    }

    void Skills(const std::vector<SkillRandomLevel>& entries)
    {
        // The levels become floats only to share Qualifies. They are printed as whole numbers
        // without a multiplier.
        for (const SkillRandomLevel& entry : entries)
            if (entry.skill &&
                Qualifies(entry.applyRate, static_cast<float>(entry.minLevel), static_cast<float>(entry.maxLevel)))
                Line(FormattedLabel::Text(_view.formatSkillLevel, entry.skill->Title(),
                                          FormattedLabel::N0(entry.minLevel) + _view.randomAmountSeparator +
                                              FormattedLabel::N0(entry.maxLevel)));
    }

    // This moves the text out, so it has to be the last call on the writer.
    std::string Take() { return std::move(_text); }

private:
    static std::string ElementTitle(const Engine::Ref<DamageElement>& element)
    {
        // An entry without an element is shown under the default damage element. If that is
        // missing too, the title is empty and the line is still written.
        const Engine::Ref<DamageElement> shown = element ? element : GameInstance::DefaultDamageElement();
        return shown ? shown->Title() : std::string();
    }

    const UIItemRandomBonus& _view;
    std::string _text;
};

}  // namespace ui_item_random_bonus_cpp

// Resistance has a single key where attributes, armor and damage have two, because BuildText has
// only one resistance list to format.
UIItemRandomBonus::UIItemRandomBonus()
    : formatAttributeAmount(UIFormatKeys::UI_FORMAT_ATTRIBUTE_AMOUNT),
      formatAttributeAmountRate(UIFormatKeys::UI_FORMAT_ATTRIBUTE_RATE),
      formatResistanceAmount(UIFormatKeys::UI_FORMAT_RESISTANCE_AMOUNT),
      formatArmorAmount(UIFormatKeys::UI_FORMAT_ARMOR_AMOUNT),
      formatArmorAmountRate(UIFormatKeys::UI_FORMAT_ARMOR_RATE),
      formatDamageAmount(UIFormatKeys::UI_FORMAT_DAMAGE_WITH_ELEMENTAL),
      formatDamageAmountRate(UIFormatKeys::UI_FORMAT_DAMAGE_WITH_ELEMENTAL_RATE),
      formatSkillLevel(UIFormatKeys::UI_FORMAT_SKILL_LEVEL)
{}

std::string UIItemRandomBonus::BuildText() const
{
    const ItemRandomBonus& bonus = Data();
    ui_item_random_bonus_cpp::Writer writer(*this);
    // The same table runs twice, flat settings first, so one stat can produce two lines that do
    // not stand next to each other.
    writer.Stats(bonus.randomCharacterStats, false);
    writer.Stats(bonus.randomCharacterStatsRate, true);
    writer.Attributes(bonus.randomAttributeAmounts, formatAttributeAmount, 1.0f);
    writer.Attributes(bonus.randomAttributeAmountRates, formatAttributeAmountRate, 100.0f);
    // Resistances are scaled like rates although the field is called an amount: 0.25 is shown as
    // 25 with two decimals, while an armor of 25 in the next call stays 25.
    writer.Elements(bonus.randomResistanceAmounts, formatResistanceAmount, 100.0f);
    writer.Elements(bonus.randomArmorAmounts, formatArmorAmount, 1.0f);
    writer.Elements(bonus.randomArmorAmountRates, formatArmorAmountRate, 100.0f);
    writer.Damages(bonus.randomDamageAmounts, formatDamageAmount, 1.0f);
    writer.Damages(bonus.randomDamageAmountRates, formatDamageAmountRate, 100.0f);
    writer.Skills(bonus.randomSkillLevels);
    return writer.Take();
}

void UIItemRandomBonus::UpdateData()
{
    // Without a text field there is nowhere to show the result, so the text is not built at all.
    if (!uiTextAllRandomBonus)
        return;
    const std::string text = BuildText();
    uiTextAllRandomBonus->SetSceneObjectActive(!text.empty());
    uiTextAllRandomBonus->SetText(text);
}

void UIItemRandomBonus::OnDestroy()
{
    UISelectionEntry<ItemRandomBonus>::OnDestroy();
    // Once this is cleared, a later UpdateData returns at its first check.
    uiTextAllRandomBonus = nullptr;
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIItemRandomBonus,
                            FIELDS(formatAttributeAmount, formatAttributeAmountRate, formatResistanceAmount,
                                   formatArmorAmount, formatArmorAmountRate, formatDamageAmount, formatDamageAmountRate,
                                   formatSkillLevel, randomAmountSeparator, randomMinMaxAmountSeparator,
                                   uiTextAllRandomBonus));
