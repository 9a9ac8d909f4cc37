#pragma once

namespace Korvane::GenericUtils {

/// True when the current event system's selected object carries an input field (either kind) that has the focus;
/// keys of toggles and controllers are read only while this is false.
bool IsFocusInputField();

}  // namespace Korvane::GenericUtils
