/*
 * Turns a volume level into percentage text and writes it to the labels in every Update. Awake
 * looks up labels on the object only where none was assigned.
 */
#include "engine/audio/audio_text.h"

#include "engine/audio/audio_manager.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_graphic.h"

#include <cmath>
#include <cstdint>

DESCRIBE(Engine::AudioText, Engine::AudioComponent, FIELDS(text, tmpText, format));

namespace Engine {

std::string AudioText::FormatLevel(const std::string& format, float level)
{
    const double percent = std::round(static_cast<double>(level) * 100.0);
    std::string digits;
    // The bound lies below the largest 64-bit integer, about 9.22e18, so neither the cast nor the
    // negation can overflow.
    if (std::isfinite(percent) && std::fabs(percent) < 9.0e18) {
        const std::int64_t whole = static_cast<std::int64_t>(percent);
        const std::string plain = std::to_string(whole < 0 ? -whole : whole);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // A comma goes in when the digits left are a multiple of three: 12.5 becomes 1250,
            // then "1,250". The test on i prevents a leading comma in "250".
            if (i > 0 && (plain.size() - i) % 3 == 0)
                digits += ',';
            digits += plain[i];
        }
        // The sign comes from the integer, so a level of -0.001 shows "0", not "-0".
        if (whole < 0)
            digits.insert(digits.begin(), '-');
    } else {
        // Finite values beyond the bound read as infinite too.
        digits = std::isnan(percent) ? "NaN" : (percent < 0 ? "-Infinity" : "Infinity");
    }
    std::string result;
    std::size_t from = 0;
    // Fills in every marker; a format without one comes back unchanged.
    for (std::size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", from)) {
        result.append(format, from, at - from);
        result += digits;
        from = at + 3;
    }
    result.append(format, from, std::string::npos);
    return result;
}

void AudioText::Awake()
{
    if (!text)
        text = Owner().GetComponent<Text>();
    if (!tmpText)
        tmpText = Owner().GetComponent<RichText>();
}

void AudioText::Update()
{
    if (!text && !tmpText)
        return;
    const std::string shown = FormatLevel(format, AudioManager::Singleton()->GetVolumeLevelSetting(SettingId()));
    if (text)
        text->SetText(shown);
    if (tmpText)
        tmpText->SetText(shown);
}

}  // namespace Engine
