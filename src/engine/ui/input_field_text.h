#pragma once

#include <string>
#include <string_view>

/// UTF-8 to code points and back for the input field's editing. Malformed bytes decode to U+FFFD, one per byte.
namespace Engine::InputFieldText {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);

}  // namespace Engine::InputFieldText
