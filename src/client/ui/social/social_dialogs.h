#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Korvane {

enum class UITextKeys : std::uint16_t;

/// The two dialogs the social screens open: a Yes/No confirmation and a local validation error. Without the
/// global dialogs nothing opens and nothing is confirmed.
namespace SocialDialogs {

/// Title and description are text keys; `{0}` of the description takes `argument`.
void Confirm(UITextKeys title, UITextKeys description, const std::string& argument, std::function<void()> onYes);
/// Titled "Error", with the key's text and Okay only.
void Error(UITextKeys message);

}  // namespace SocialDialogs

}  // namespace Korvane
