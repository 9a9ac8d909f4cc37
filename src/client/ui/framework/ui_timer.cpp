/*
 * Splits a number of seconds into hours, minutes, seconds and hundredths and writes them to
 * whichever labels are set. UpdateTime formats the four parts once and shares them between the
 * single labels and the combined one. Enabling and disabling only switch the labels' objects on
 * and off and leave the texts alone.
 */
#include "client/ui/framework/ui_timer.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"

#include <fmt/core.h>

#include <cmath>

DESCRIBE(Korvane::UITimer, Engine::Component,
         FIELDS(textHours, textMinutes, textSeconds, textMilliseconds, textAll, allFormat), METHODS(UpdateTime));

namespace Korvane {

namespace ui_timer_cpp {

/// The number rounded to a whole one, with at least two digits.
std::string TwoDigits(float value)
{
    // Hours, minutes and seconds arrive already floored, so the rounding matters only for the
    // hundredths.
    return fmt::format("{:02}", static_cast<long long>(std::llround(static_cast<double>(value))));
}

/// Fills "{0}".."{3}" of the authored format; other text stays as written.
std::string Fill(const std::string& format, const std::string (&parts)[4])
{
    std::string out;
    out.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The length is tested before the two characters after the brace are read. In "{1}:{4}"
        // the first is replaced and "{4}" is copied as text.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '3') {
            out += parts[format[i + 1] - '0'];
            i += 2;
            continue;
        }
        out += format[i];
    }
    return out;
}

}  // namespace ui_timer_cpp

void UITimer::UpdateTime(float seconds)
{
    // For 3725.25 the remainder s is 5.25, hours 1, minutes floor(125.25 / 60) = 2, whole seconds
    // 5 and hundredths 25, which the default format shows as 01:02:05.25.
    const float s = std::fmod(seconds, 60.0f);
    const float hours = std::floor(seconds / 60.0f / 60.0f);
    const float minutes = std::floor((seconds - hours * 60.0f * 60.0f) / 60.0f);
    const float wholeSeconds = std::floor(s);
    const float hundredths = (s - wholeSeconds) * 100.0f;
    const std::string parts[4] = {ui_timer_cpp::TwoDigits(hours), ui_timer_cpp::TwoDigits(minutes),
                                  ui_timer_cpp::TwoDigits(wholeSeconds), ui_timer_cpp::TwoDigits(hundredths)};
    if (textHours)
        textHours->SetText(parts[0]);
    if (textMinutes)
        textMinutes->SetText(parts[1]);
    if (textSeconds)
        textSeconds->SetText(parts[2]);
    if (textMilliseconds)
        textMilliseconds->SetText(parts[3]);
    if (textAll)
        textAll->SetText(ui_timer_cpp::Fill(allFormat, parts));
}

void UITimer::SetLabelsActive(bool active)
{
    for (const Engine::Ref<TextWrapper>& label : {textHours, textMinutes, textSeconds, textMilliseconds, textAll})
        if (label)
            label->Owner().SetActive(active);
}

void UITimer::OnEnable()
{
    SetLabelsActive(true);
}

void UITimer::OnDisable()
{
    SetLabelsActive(false);
}

}  // namespace Korvane
