#pragma once

#include <string_view>

// Hands a web or mail link to the desktop's opener without a shell in between: the URL travels as one
// argument, so no character in it can run anything.
namespace Engine::Browser {

/// http://, https:// (with a host) and mailto: links, any letter case, with no blanks or control
/// characters and at most 8192 bytes.
bool IsOpenable(std::string_view url);
/// Starts xdg-open on an openable URL and does not wait for it. False when the URL is refused or the
/// opener could not be started.
bool Open(std::string_view url);

}  // namespace Engine::Browser
