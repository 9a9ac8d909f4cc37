/*
 * Turns numbers into text through the engine's N0 and N2 formats, and switches the scene object of
 * a label on or off.
 */
#include "client/ui/character/formatted_label.h"

#include "engine/base/number_format.h"

namespace Korvane {

std::string FormattedLabel::N0(int32_t value)
{
    // Widened explicitly so that the call settles on the integer formatter and not the
    // floating-point one.
    return Engine::Strings::FormatNumber(static_cast<int64_t>(value), "N0");
}

std::string FormattedLabel::N0(int64_t value)
{
    return Engine::Strings::FormatNumber(value, "N0");
}

std::string FormattedLabel::N0(double value)
{
    return Engine::Strings::FormatNumber(value, "N0");
}

std::string FormattedLabel::N2(double value)
{
    return Engine::Strings::FormatNumber(value, "N2");
}

void FormattedLabel::SetActive(const Engine::Ref<TextWrapper>& label, bool active)
{
    if (label)
        label->SetSceneObjectActive(active);
}

}  // namespace Korvane
