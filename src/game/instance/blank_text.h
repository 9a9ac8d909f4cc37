#pragma once

#include <string_view>

namespace Korvane {

/// True for an empty text or one made only of Unicode white space (spaces, tabs, line breaks, no-break and
/// ideographic spaces). Text that is not valid UTF-8 is not blank.
bool IsBlank(std::string_view text);

}  // namespace Korvane
