#pragma once

#include <cstdint>
#include <string_view>

// Strict parsing, the same whatever the process locale: the whole text must be the number, with an
// optional sign and no blanks; "." is the only decimal mark and groups are not accepted. Floats take
// exponents ("1e3") and "Infinity"/"NaN" as written by ToText. A value out of range fails. On failure the
// out value is left untouched.
namespace Engine::Strings {

bool TryParse(std::string_view text, int32_t& value);
bool TryParse(std::string_view text, int64_t& value);
bool TryParse(std::string_view text, uint32_t& value);
bool TryParse(std::string_view text, float& value);
bool TryParse(std::string_view text, double& value);
/// "true" or "false" in any letter case.
bool TryParse(std::string_view text, bool& value);

}  // namespace Engine::Strings
