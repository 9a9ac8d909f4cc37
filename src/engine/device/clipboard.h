#pragma once

#include <string>
#include <string_view>

// The system clipboard while a window system runs (the video subsystem is up); otherwise, on a server
// or in tests, a buffer inside the process so that copy and paste still pair up.
namespace Engine::Clipboard {

void SetText(std::string_view text);
std::string GetText();
bool HasText();

}  // namespace Engine::Clipboard
