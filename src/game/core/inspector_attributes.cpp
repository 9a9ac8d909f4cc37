/*
 * Builds the list title mark and converts loose float values to a colour. The constructors that
 * take colour values ignore them and never call GetColor, so they end in the same state as the one
 * taking only a name.
 */
#include "game/core/inspector_attributes.h"

namespace Korvane {

ArrayElementTitleAttribute::ArrayElementTitleAttribute(std::string variableName) : variableName(std::move(variableName))
{}

// The colours only matter to authoring, so a running build keeps the name alone.
ArrayElementTitleAttribute::ArrayElementTitleAttribute(std::string variableName, std::span<const float>,
                                                       std::span<const float>)
    : variableName(std::move(variableName))
{}

ArrayElementTitleAttribute::ArrayElementTitleAttribute(std::string variableName, std::span<const float>,
                                                       std::span<const float>, std::span<const float>,
                                                       std::span<const float>)
    : variableName(std::move(variableName))
{}

Engine::Color ArrayElementTitleAttribute::GetColor(std::span<const float> values)
{
    // The size is checked before any indexing, so short spans are not read past their end; values
    // after the fourth are ignored.
    if (values.size() >= 4)
        return {values[0], values[1], values[2], values[3]};
    if (values.size() == 3)
        return {values[0], values[1], values[2], 1.0f};
    return Engine::Color::Black();
}

}  // namespace Korvane
