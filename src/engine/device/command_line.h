#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's arguments, set once from main with the raw argv. Options are read as "-name value"
// pairs or as bare flags; names match exactly, including their dashes.
namespace Engine::CommandLine {

void Set(int argc, const char* const* argv);
void Set(std::vector<std::string> arguments);  ///< Including the program path first.
void Reset();

const std::string& Program();
/// The arguments after the program path.
const std::vector<std::string>& Arguments();

/// True when some argument equals name.
bool Has(std::string_view name);
/// The argument right after the first one equal to name; nothing when name is absent or last.
std::optional<std::string> Value(std::string_view name);
std::optional<int> IntValue(std::string_view name);      ///< Nothing when absent or not an integer.
std::optional<float> FloatValue(std::string_view name);  ///< Nothing when absent or not a number.

}  // namespace Engine::CommandLine
