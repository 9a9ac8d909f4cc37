/*
 * Holds the command line in one process-wide state, split into the program and the arguments after
 * it, and answers lookups by scanning those arguments for an exact match. Typed lookups build on
 * the text lookup and then parse. The references handed out point into that state, so a later set
 * or reset changes what they show.
 */
#include "engine/device/command_line.h"

#include "engine/base/parse.h"

#include <mutex>

namespace Engine::CommandLine {

namespace command_line {

struct State {
    std::string program;
    std::vector<std::string> arguments;
};

State& Current()
{
    static State state;
    return state;
}

}  // namespace command_line

void Set(int argc, const char* const* argv)
{
    std::vector<std::string> all;
    // A null entry becomes an empty string, so the others keep their positions.
    for (int i = 0; i < argc; ++i)
        all.emplace_back(argv[i] ? argv[i] : "");
    Set(std::move(all));
}

void Set(std::vector<std::string> arguments)
{
    command_line::State& state = command_line::Current();
    state.program = arguments.empty() ? std::string() : std::move(arguments.front());
    // The front string was moved out above; erasing it leaves index 0 as the first real argument.
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    state.arguments = std::move(arguments);
}

void Reset()
{
    command_line::Current() = {};
}

const std::string& Program()
{
    return command_line::Current().program;
}

const std::vector<std::string>& Arguments()
{
    return command_line::Current().arguments;
}

bool Has(std::string_view name)
{
    for (const std::string& argument : Arguments())
        if (argument == name)
            return true;
    return false;
}

std::optional<std::string> Value(std::string_view name)
{
    const std::vector<std::string>& arguments = Arguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The first match decides: `--port 80 --port 90` gives "80", and a name in last place
        // gives nothing. The next argument is returned as it stands, even if it looks like another
        // option.
        if (arguments[i] == name)
            return i + 1 < arguments.size() ? std::optional<std::string>(arguments[i + 1]) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> IntValue(std::string_view name)
{
    std::optional<std::string> text = Value(name);
    int32_t value = 0;
    if (!text || !Strings::TryParse(*text, value))
        return std::nullopt;
    return value;
}

std::optional<float> FloatValue(std::string_view name)
{
    std::optional<std::string> text = Value(name);
    float value = 0;
    if (!text || !Strings::TryParse(*text, value))
        return std::nullopt;
    return value;
}

}  // namespace Engine::CommandLine
