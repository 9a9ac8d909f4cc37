#pragma once

#include <string_view>

/// The named buttons and axes as the shooter controller reads them: one place that the controller's sources share,
/// so that on-screen and gamepad input reach them the same way as keys.
namespace Korvane::ShooterInput {

bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
/// `raw` gives -1, 0 or 1 for button axes, unsmoothed.
float GetAxis(std::string_view name, bool raw);
bool IsUseMobileInput();

}  // namespace Korvane::ShooterInput
