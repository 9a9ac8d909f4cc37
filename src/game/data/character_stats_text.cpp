/*
 * Turns a stats record into display text, one line per stat, while feeding each line to that
 * stat's own widget on the way. GetText expands the two X-macro lists from the header into one
 * GetSingleStatsText call per float field, with the two flags handled between them by
 * GetBooleanStatsText. Both helpers append to the same string, so the order of the calls is the
 * order of the lines.
 */
#include "game/data/character_stats_text.h"

#include "engine/base/number_format.h"
#include "game/core/dev_ext_utils.h"
#include "game/instance/language_manager.h"

namespace Korvane {

namespace CharacterStatsTextDetail {

void AppendLine(std::string& text, const std::string& line)
{
    // The break goes in only between lines, so the text neither starts nor ends with one.
    if (!text.empty())
        text += '\n';
    text += line;
}

std::string ApplyFormat(std::string format, const std::string& number)
{
    static constexpr std::string_view slot = "{0}";
    std::size_t at = 0;
    // The search resumes after the inserted number, so inserted text is never scanned again. "HP
    // {0}" with "50" gives "HP 50"; a format without the slot comes back unchanged.
    while ((at = format.find(slot, at)) != std::string::npos) {
        format.replace(at, slot.size(), number);
        at += number.size();
    }
    return format;
}

}  // namespace CharacterStatsTextDetail

std::string CharacterStatsTextGenerateData::GetText(const Engine::Color& bonusIncreaseColor,
                                                    const Engine::Color& bonusDecreaseColor)
{
    std::string text;
    const bool flagIsRate = isRate;
#define KORVANE_STATS_TEXT_AS_RATE_Flag flagIsRate
#define KORVANE_STATS_TEXT_AS_RATE_Rate true
#define KORVANE_STATS_TEXT_AS_RATE_Amount false
#define KORVANE_STATS_TEXT_LINE(field, Suffix, format, style)                                        \
    GetSingleStatsText(text, data.field, format, KORVANE_STATS_TEXT_AS_RATE_##style, uiText##Suffix, \
                       bonusIncreaseColor, bonusDecreaseColor);
    KORVANE_STATS_TEXT_BEFORE_FLAGS(KORVANE_STATS_TEXT_LINE)
    GetBooleanStatsText(text, data.nightVision, nightVisionText, uiTextNightVision);
    GetBooleanStatsText(text, data.flashLight, flashLightText, uiTextFlashLight);
    KORVANE_STATS_TEXT_AFTER_FLAGS(KORVANE_STATS_TEXT_LINE)
#undef KORVANE_STATS_TEXT_LINE
#undef KORVANE_STATS_TEXT_AS_RATE_Flag
#undef KORVANE_STATS_TEXT_AS_RATE_Rate
#undef KORVANE_STATS_TEXT_AS_RATE_Amount
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "GetText", text);
    return text;
}

void CharacterStatsTextGenerateData::GetSingleStatsText(std::string& text, float value, const std::string& formatKey,
                                                        bool asRate, const Engine::Ref<IColoredTextLabel>& widget,
                                                        const Engine::Color& increaseColor,
                                                        const Engine::Color& decreaseColor) const
{
    const std::string format = LanguageManager::GetText(formatKey);
    // A rate is stored as a fraction and shown times 100, so 0.25 is formatted as 25.
    const std::string number = asRate ? Engine::Strings::FormatNumber(value * 100, numberFormatRate)
                                      : Engine::Strings::FormatNumber(value, numberFormatSimple);
    // The plus goes before the whole filled-in line, and negative values get no prefix here. The
    // line is built even for zero because the widget below still shows it.
    const std::string line = (isBonus && value >= 0 ? "+" : "") + CharacterStatsTextDetail::ApplyFormat(format, number);
    if (value != 0)
        CharacterStatsTextDetail::AppendLine(text, line);
    if (widget) {
        if (isBonus)
            widget->SetColor(value >= 0 ? increaseColor : decreaseColor);
        widget->SetText(line);
    }
}

void CharacterStatsTextGenerateData::GetBooleanStatsText(std::string& text, bool value, const std::string& key,
                                                         const Engine::Ref<IColoredTextLabel>& widget) const
{
    // For rates the flag widgets are left untouched, not cleared.
    if (isRate)
        return;
    if (value) {
        const std::string line = LanguageManager::GetText(key);
        CharacterStatsTextDetail::AppendLine(text, line);
        if (widget)
            widget->SetText(line);
    } else if (widget) {
        // Clearing keeps a reused widget from showing the text of an earlier record.
        widget->SetText("");
    }
}

}  // namespace Korvane
