/*
 * Builds one multi-line text describing everything an equipment bonus gives. Flat and rate stats
 * each go through a CharacterStatsTextGenerateData, which a hook on the given object can take part
 * in, and the remaining lists add one line per non-zero entry. Buffer joins all of it in a fixed
 * order: stats, attributes, resistances, damages, armors, skills, with flat values ahead of their
 * rates. A bonus with nothing to show gives an empty string.
 */
#include "client/ui/character/ui_base_equipment_bonus.h"

#include "client/ui/character/formatted_label.h"
#include "game/core/dev_ext_utils.h"
#include "game/core/generic_utils.h"
#include "game/data/amounts.h"
#include "game/data/attribute.h"
#include "game/data/character_stats_text.h"
#include "game/data/damage_element.h"
#include "game/data/items/equipment_records.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane {

namespace ui_base_equipment_bonus_cpp {

// Joins lines with newlines between them and none at the end. Take moves the text out, so it is
// meant to be the last call on a buffer.
class Buffer {
public:
    void Line(const std::string& line)
    {
        if (!_text.empty())
            _text += '\n';
        _text += line;
    }
    std::string Take() { return std::move(_text); }

private:
    std::string _text;
};

std::string ElementTitle(const Engine::Ref<DamageElement>& element)
{
    // An entry without an element is titled as the default element. If there is no default either,
    // the title is empty and the caller still writes its line.
    const Engine::Ref<DamageElement> shown = element ? element : GameInstance::DefaultDamageElement();
    return shown ? shown->Title() : std::string();
}

}  // namespace ui_base_equipment_bonus_cpp

std::string EquipmentBonusTextFormats::BuildEquipmentBonusText(const EquipmentBonus& bonus, Engine::Object& hooks) const
{
    namespace detail = ui_base_equipment_bonus_cpp;
    namespace Utils = GenericUtils;
    const Engine::Color increase(bonusIncreaseColor.x, bonusIncreaseColor.y, bonusIncreaseColor.z,
                                 bonusIncreaseColor.w);
    const Engine::Color decrease(bonusDecreaseColor.x, bonusDecreaseColor.y, bonusDecreaseColor.z,
                                 bonusDecreaseColor.w);
    // Builds the stats block for one set of stats; `rate` selects the format keys as well as the
    // generator's mode, so the two cannot disagree.
    const auto statsText = [&](const CharacterStats& data, bool rate, std::string_view hook) {
        CharacterStatsTextGenerateData generator;
        generator.data = data;
        generator.isRate = rate;
        generator.isBonus = true;
// Copies one format key into the generator per stat that the lists below name. For a suffix X it
// reads formatKeyXRateStats when rate is set and formatKeyXStats otherwise, so each listed stat
// needs both members under exactly those names.
#define KORVANE_EQUIPMENT_BONUS_COPY(field, Suffix, format, style) \
    generator.format = (rate ? formatKey##Suffix##RateStats : formatKey##Suffix##Stats).ToString();
        KORVANE_STATS_TEXT_BEFORE_FLAGS(KORVANE_EQUIPMENT_BONUS_COPY)
        KORVANE_STATS_TEXT_AFTER_FLAGS(KORVANE_EQUIPMENT_BONUS_COPY)
#undef KORVANE_EQUIPMENT_BONUS_COPY
        generator.nightVisionText = LanguageManager::GetText(LookupKeyOf(UITextKeys::UI_LABEL_ABILITY_NIGHT_VISION));
        generator.flashLightText = LanguageManager::GetText(LookupKeyOf(UITextKeys::UI_LABEL_ABILITY_FLASH_LIGHT));
        // The hook runs once the generator is filled and before its text is made; run any earlier,
        // its changes could be overwritten by the assignments above.
        DevExtUtils::InvokeInstanceDevExtMethods(hooks, hook, generator);
        return generator.GetText(increase, decrease);
    };
    // The rate hook is invoked before the flat one, although the flat text is written first below.
    const std::string rateStats = statsText(bonus.statsRate, true, "SetRateStatsGenerateTextData");
    const std::string flatStats = statsText(bonus.stats, false, "SetStatsGenerateTextData");

    detail::Buffer text;
    // An empty stats text must not reach Line, which would add a newline for it once the buffer
    // holds text and leave a blank line.
    if (!flatStats.empty())
        text.Line(flatStats);
    if (!rateStats.empty())
        text.Line(rateStats);
    // Without an attribute there is no title to show, so such an entry is skipped, unlike the
    // element lists below, which fall back to the default element.
    for (const AttributeAmount& entry : bonus.attributes)
        if (entry.attribute && entry.amount != 0)
            text.Line(FormattedLabel::Text(formatKeyAttributeAmount, entry.attribute->Title(),
                                           Utils::ToBonusString(entry.amount, "N0")));
    // Rates are fractions: 0.05 is shown as 5.
    for (const AttributeAmount& entry : bonus.attributesRate)
        if (entry.attribute && entry.amount != 0)
            text.Line(FormattedLabel::Text(formatKeyAttributeAmountRate, entry.attribute->Title(),
                                           Utils::ToBonusString(entry.amount * 100.0f, "N2")));
    for (const ResistanceAmount& entry : bonus.resistances)
        if (entry.amount != 0)
            text.Line(FormattedLabel::Text(formatKeyResistanceAmount, detail::ElementTitle(entry.damageElement),
                                           Utils::ToBonusString(entry.amount * 100.0f, "N2")));
    // A range is skipped only when both ends are zero, so 0 to 5 still gets a line. Only the
    // minimum goes through the bonus formatting; the maximum is written as a plain number.
    for (const DamageAmount& entry : bonus.damages)
        if (entry.amount.min != 0 || entry.amount.max != 0)
            text.Line(FormattedLabel::Text(formatKeyDamageAmount, detail::ElementTitle(entry.damageElement),
                                           Utils::ToBonusString(entry.amount.min, "N0"),
                                           FormattedLabel::N0(static_cast<double>(entry.amount.max))));
    // Both ends are scaled by 100, so a range of 0.1 to 0.2 reads as 10 to 20.
    for (const DamageAmount& entry : bonus.damagesRate)
        if (entry.amount.min != 0 || entry.amount.max != 0)
            text.Line(FormattedLabel::Text(formatKeyDamageAmountRate, detail::ElementTitle(entry.damageElement),
                                           Utils::ToBonusString(entry.amount.min * 100.0f, "N2"),
                                           FormattedLabel::N2(static_cast<double>(entry.amount.max * 100.0f))));
    for (const ArmorAmount& entry : bonus.armors)
        if (entry.amount != 0)
            text.Line(FormattedLabel::Text(formatKeyArmorAmount, detail::ElementTitle(entry.damageElement),
                                           Utils::ToBonusString(entry.amount, "N0")));
    for (const ArmorAmount& entry : bonus.armorsRate)
        if (entry.amount != 0)
            text.Line(FormattedLabel::Text(formatKeyArmorAmountRate, detail::ElementTitle(entry.damageElement),
                                           Utils::ToBonusString(entry.amount * 100.0f, "N2")));
    // Skill levels are whole steps and are not scaled; an entry without a skill or with level 0
    // gives no line.
    for (const SkillLevel& entry : bonus.skills)
        if (entry.skill && entry.level != 0)
            text.Line(FormattedLabel::Text(formatKeySkillLevel, entry.skill->Title(),
                                           Utils::ToBonusString(entry.level, "N0")));
    return text.Take();
}

}  // namespace Korvane
