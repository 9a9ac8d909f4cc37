/*
 * Turns the text of an input script into a list of steps to play, or into one line that says what
 * is wrong. LoadInputScript checks and reads the file and gives its text to ParseInputScript,
 * which cuts it into lines and words, finds the step's kind by name and lets ReadArguments fill in
 * the rest. The first bad line ends the parse, and no steps are returned. Good steps are then
 * sorted by time within stretches that HoldsLaterSteps bounds. Nothing is played here; the result
 * is data for the caller.
 */
#include "app/input_script.h"

#include "engine/input/input_types.h"
#include "engine/input/key_code.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>
#include <sstream>
#include <utility>

namespace Dravel {
namespace input_script_cpp {

// A script is written by hand: a bigger one is a mistake, not a test.
constexpr std::uintmax_t maxScriptBytes = 1 << 20;
constexpr double maxSeconds = 24.0 * 3600.0;

struct StepName {
    std::string_view name;
    InputStepKind kind;
};

// ParseInputScript looks the second word up here, so a kind without an entry can't be used in a
// script. A new kind also needs a case in ReadArguments and a line in InputScriptHelp.
constexpr std::array stepNames{
    StepName{"key-down", InputStepKind::KeyDown},
    StepName{"key-up", InputStepKind::KeyUp},
    StepName{"tap", InputStepKind::Tap},
    StepName{"mouse-move", InputStepKind::MouseMove},
    StepName{"mouse-move-by", InputStepKind::MouseMoveBy},
    StepName{"mouse-down", InputStepKind::MouseDown},
    StepName{"mouse-up", InputStepKind::MouseUp},
    StepName{"scroll", InputStepKind::Scroll},
    StepName{"finger-down", InputStepKind::FingerDown},
    StepName{"finger-move", InputStepKind::FingerMove},
    StepName{"finger-up", InputStepKind::FingerUp},
    StepName{"gamepad-connect", InputStepKind::GamepadConnect},
    StepName{"gamepad-axis", InputStepKind::GamepadAxis},
    StepName{"gamepad-down", InputStepKind::GamepadDown},
    StepName{"gamepad-up", InputStepKind::GamepadUp},
    StepName{"click", InputStepKind::Click},
    StepName{"type", InputStepKind::Type},
    StepName{"say", InputStepKind::Say},
    StepName{"await", InputStepKind::Await},
    StepName{"aim", InputStepKind::Aim},
    StepName{"await-near", InputStepKind::AwaitNear},
    StepName{"screenshot", InputStepKind::Screenshot},
    StepName{"report", InputStepKind::Report},
    StepName{"quit", InputStepKind::Quit},
};

// IndexOf turns a name's position into step.code, so the order here must be that of the enum. The
// array has the enum's size: a name missing at the end would compile as an empty one.
constexpr std::array<std::string_view, static_cast<size_t>(Engine::GamepadAxis::Count)> axisNames{
    "left-x", "left-y", "right-x", "right-y", "left-trigger", "right-trigger"};

constexpr std::array<std::string_view, static_cast<size_t>(Engine::GamepadButton::Count)> buttonNames{
    "south",       "east",          "west",           "north",   "back",      "guide",     "start",     "left-stick",
    "right-stick", "left-shoulder", "right-shoulder", "dpad-up", "dpad-down", "dpad-left", "dpad-right"};

// Splits on spaces, tabs and the \r of a Windows line end; runs of them give no empty words. The
// words are views into `line`, so they hold only as long as its text, and ParseInputScript relies
// on them pointing into one buffer.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// The whole word must be a number: `5s` leaves a rest and fails, and so does `+5`, as from_chars
// takes no plus sign. It does read `inf` and `nan`, which the last test turns away.
std::optional<double> Number(std::string_view word)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Takes 0 to 1000000, both included. Callers with a smaller range, such as buttons and gamepads,
// narrow it themselves.
std::optional<std::int64_t> Whole(std::string_view word)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > 1'000'000)
        return std::nullopt;
    return value;
}

// `50%` becomes 0.5 with the fraction mark set, `50` stays 50 with it unset. The limit of a
// million applies to the number as written, before the division. Negative values pass, so that
// moves and scrolling can go both ways.
std::optional<ScriptCoordinate> Coordinate(std::string_view word)
{
    const bool fraction = word.ends_with('%');
    const auto number = Number(fraction ? word.substr(0, word.size() - 1) : word);
    if (!number || std::abs(*number) > 1e6)
        return std::nullopt;
    return ScriptCoordinate{static_cast<float>(fraction ? *number / 100.0 : *number), fraction};
}

template <size_t N>
std::optional<std::int32_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view word)
{
    const auto found = std::find(names.begin(), names.end(), word);
    if (found == names.end())
        return std::nullopt;
    return static_cast<std::int32_t>(found - names.begin());
}

/// Reads the arguments of one step; returns what is wrong with them, or nothing.
std::optional<std::string> ReadArguments(InputStep& step, std::span<const std::string_view> args, std::string_view rest,
                                         const std::filesystem::path& baseDir)
{
    auto count = [&](size_t wanted) -> std::optional<std::string> {
        if (args.size() != wanted)
            return "takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s");
        return std::nullopt;
    };
    // Reads args[first] and the one after without a bounds check, so `count` must have passed
    // before. The step is changed only when both are good.
    auto point = [&](size_t first) -> std::optional<std::string> {
        const auto x = Coordinate(args[first]);
        const auto y = Coordinate(args[first + 1]);
        if (!x || !y)
            return std::string("needs two numbers (pixels, or a percentage of the window)");
        step.x = *x;
        step.y = *y;
        return std::nullopt;
    };
    switch (step.kind) {
        case InputStepKind::KeyDown:
        case InputStepKind::KeyUp:
        case InputStepKind::Tap: {
            // Key names may hold spaces ("left shift").
            step.code = static_cast<std::int32_t>(Engine::KeyCodes::FromName(rest));
            if (step.code == 0)
                return "names no key: '" + std::string(rest) + "'";
            return std::nullopt;
        }
        case InputStepKind::MouseMove:
        case InputStepKind::MouseMoveBy:
        case InputStepKind::Scroll:
            if (auto wrong = count(2))
                return wrong;
            return point(0);
        case InputStepKind::MouseDown:
        case InputStepKind::MouseUp: {
            if (auto wrong = count(1))
                return wrong;
            const auto button = Whole(args[0]);
            if (!button || *button > 6)
                return std::string("needs a mouse button 0-6");
            step.code = static_cast<std::int32_t>(*button);
            return std::nullopt;
        }
        case InputStepKind::FingerDown:
        case InputStepKind::FingerMove:
        case InputStepKind::FingerUp: {
            // The finger number takes the first place, so the point starts at the second:
            // `finger-down 1 50% 10%` gives id 1, x 0.5 and y 0.1.
            if (auto wrong = count(3))
                return wrong;
            const auto finger = Whole(args[0]);
            if (!finger)
                return std::string("needs a finger number");
            step.id = *finger;
            return point(1);
        }
        case InputStepKind::GamepadConnect: {
            if (auto wrong = count(1))
                return wrong;
            const auto pad = Whole(args[0]);
            if (!pad || *pad > 255)
                return std::string("needs a gamepad number 0-255");
            step.id = *pad;
            return std::nullopt;
        }
        case InputStepKind::GamepadAxis:
        case InputStepKind::GamepadDown:
        case InputStepKind::GamepadUp: {
            const bool axis = step.kind == InputStepKind::GamepadAxis;
            // An axis takes a value as third argument, a button doesn't: `gamepad-axis 0 left-x
            // -0.5` against `gamepad-down 0 south`.
            if (auto wrong = count(axis ? 3 : 2))
                return wrong;
            const auto pad = Whole(args[0]);
            if (!pad || *pad > 255)
                return std::string("needs a gamepad number 0-255");
            step.id = *pad;
            const auto code = axis ? IndexOf(axisNames, args[1]) : IndexOf(buttonNames, args[1]);
            if (!code)
                return (axis ? "names no gamepad axis: '" : "names no gamepad button: '") + std::string(args[1]) + "'";
            step.code = *code;
            if (axis) {
                const auto value = Number(args[2]);
                if (!value || std::abs(*value) > 1.0)
                    return std::string("needs an axis value from -1 to 1");
                // The axis position is stored in x.value, as the distance of `await-near` is; y
                // keeps its default.
                step.x.value = static_cast<float>(*value);
            }
            return std::nullopt;
        }
        case InputStepKind::Click:
        case InputStepKind::Await:
            // A widget's name, or the last names of its path ("LanConnection/Back"), which may hold spaces.
            if (rest.empty())
                return std::string("needs a widget name");
            // `await character` and `await hour 19.5` come through here as plain text too; the
            // parser neither tells them from a widget's name nor checks the hour.
            step.text = rest;
            return std::nullopt;
        case InputStepKind::Aim:
        case InputStepKind::AwaitNear: {
            const bool near = step.kind == InputStepKind::AwaitNear;
            if (auto wrong = count(near ? 2 : 1))
                return wrong;
            // Both steps share this list of words; a new target needs a place in this test, in the
            // message and in the help.
            if (args[0] != AimAtMonster && args[0] != AimAtItem && args[0] != AimAtLoot && args[0] != AimAtStorage &&
                args[0] != AimAtNpc && args[0] != AimAtPlayer)
                return "aims at a monster, an item, loot, a storage, an npc or a player, not '" + std::string(args[0]) +
                       "'";
            step.text = args[0];
            if (near) {
                const auto metres = Number(args[1]);
                if (!metres || *metres <= 0.0 || *metres > 1000.0)
                    return std::string("needs a distance in metres above 0");
                step.x.value = static_cast<float>(*metres);
            }
            return std::nullopt;
        }
        case InputStepKind::Type:
            if (rest.empty())
                return std::string("needs the text to type");
            step.text = rest;
            return std::nullopt;
        case InputStepKind::Say:
            if (rest.empty())
                return std::string("needs the line to say");
            step.text = rest;
            return std::nullopt;
        case InputStepKind::Screenshot: {
            if (rest.empty())
                return std::string("needs a file name");
            const std::filesystem::path file(rest);
            // With a base folder `/work`, `shots/../a.png` becomes `/work/a.png`. The path is
            // tidied as text alone, with no look at the disk, so the folder need not exist at this
            // point.
            step.text = (file.is_absolute() ? file : baseDir / file).lexically_normal().string();
            return std::nullopt;
        }
        case InputStepKind::Report:
            step.text = rest;
            return std::nullopt;
        case InputStepKind::Quit:
            return count(0);
    }
    return std::string("is not known");
}

}  // namespace input_script_cpp

// The sort in ParseInputScript depends on this answer: a kind that makes later seconds count from
// a new moment must be named here, or steps from both sides of it would be mixed by time.
bool HoldsLaterSteps(InputStepKind kind)
{
    return kind == InputStepKind::Await || kind == InputStepKind::Aim || kind == InputStepKind::AwaitNear;
}

// An empty text, or one of blank lines and comments, gives no steps and no error. `baseDir` is
// used for screenshot names alone.
ParsedInputScript ParseInputScript(std::string_view text, const std::filesystem::path& baseDir)
{
    using namespace input_script_cpp;
    ParsedInputScript result;
    int lineNumber = 0;
    while (!text.empty()) {
        // A last line without a newline ends at the text's end; the clamp below keeps
        // remove_prefix from going past it, and the emptied text ends the loop.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        // The cut is made before the words are split, so a `#` ends the line even inside the text
        // of `type` or `say`.
        line = line.substr(0, std::min(line.find('#'), line.size()));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            continue;
        // Clears the steps read so far, so that the caller does not get half a script beside an
        // error, and returns a copy of the result.
        auto fail = [&](const std::string& why) {
            result.steps.clear();
            result.error = "line " + std::to_string(lineNumber) + ": " + why;
            return result;
        };
        const auto at = Number(words[0]);
        if (!at || *at < 0.0 || *at > maxSeconds)
            return fail("a step starts with the seconds after play began, not '" + std::string(words[0]) + "'");
        if (words.size() < 2)
            return fail("no step after the time");
        const auto named = std::find_if(stepNames.begin(), stepNames.end(),
                                        [&](const StepName& candidate) { return candidate.name == words[1]; });
        if (named == stepNames.end())
            return fail("no step is called '" + std::string(words[1]) + "'");
        InputStep step;
        step.at = *at;
        step.line = lineNumber;
        step.kind = named->kind;
        std::string_view rest;
        if (words.size() > 2) {
            // The text from the third word to the end of the last, as written: `type a  b` keeps
            // both spaces, while blanks at the line's ends are gone. Joining the words again would
            // lose that spacing.
            const char* from = words[2].data();
            const char* to = words.back().data() + words.back().size();
            rest = std::string_view(from, static_cast<size_t>(to - from));
        }
        const std::span<const std::string_view> args(words.begin() + 2, words.end());
        if (auto wrong = ReadArguments(step, args, rest, baseDir))
            return fail(std::string(words[1]) + " " + *wrong);
        result.steps.push_back(std::move(step));
    }
    // A step that holds the later ones ends a stretch of the script: the steps before it are sorted among themselves
    // and it follows them, as the seconds after it count from another moment.
    auto from = result.steps.begin();
    // Steps at 5 and 2, an await at 1, then steps at 3 and 1 come out as 2, 5, the await, 1, 3.
    while (from != result.steps.end()) {
        auto to =
            std::find_if(from, result.steps.end(), [](const InputStep& step) { return HoldsLaterSteps(step.kind); });
        // Stable, so steps with equal times keep the order of the script: a key-down and a key-up
        // both at 2 stay in that order.
        std::stable_sort(from, to, [](const InputStep& a, const InputStep& b) { return a.at < b.at; });
        from = to == result.steps.end() ? to : to + 1;
    }
    return result;
}

ParsedInputScript LoadInputScript(const std::filesystem::path& file, const std::filesystem::path& baseDir)
{
    std::error_code error;
    // The error_code form reports a missing file as a result instead of throwing. The size is
    // asked first, so a file over the limit is turned away before any of it is read into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return {{}, "cannot read " + file.string() + ": " + error.message()};
    if (size > input_script_cpp::maxScriptBytes)
        return {{}, file.string() + " is larger than 1 MiB"};
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    if (!stream)
        return {{}, "cannot read " + file.string()};
    ParsedInputScript parsed = ParseInputScript(text.str(), baseDir);
    if (!parsed.error.empty())
        parsed.error = file.string() + " " + parsed.error;
    return parsed;
}

// The names here are typed by hand, not built from the tables, so a change to a step, an axis or a
// target must be made here too.
std::string_view InputScriptHelp()
{
    return "Input scripts (--input-script FILE): one step a line, `SECONDS STEP ARGS`, the seconds\n"
           "counted from the frame in which the playing character appears (from the first frame when the\n"
           "script begins with an await) as seconds of play: a slow frame counts as the game's longest\n"
           "step, and steps of a later moment wait for a later frame; `#` starts a comment.\n"
           "  key-down|key-up|tap KEY         KEY as in the key bindings: w, space, left shift\n"
           "  mouse-move X Y, mouse-move-by DX DY, scroll DX DY, mouse-down|mouse-up BUTTON\n"
           "  finger-down|finger-move|finger-up FINGER X Y\n"
           "  gamepad-connect PAD, gamepad-axis PAD AXIS VALUE, gamepad-down|gamepad-up PAD BUTTON\n"
           "                                  AXIS: left-x, left-y, right-x, right-y, left-trigger,\n"
           "                                  right-trigger; BUTTON: south, east, west, north, back,\n"
           "                                  start, left-stick, right-stick, left-shoulder, dpad-up...\n"
           "  click WIDGET                    moves the pointer to the widget's centre, presses, releases;\n"
           "                                  WIDGET is an object name or its path's end (Panel/Back),\n"
           "                                  else the text a control shows (Quit to title)\n"
           "  type TEXT                       types the text into the focused field\n"
           "  say TEXT                        sends the line to the local chat as the playing character (a\n"
           "                                  game-master command where the player may use them)\n"
           "  await WIDGET|character          holds the later steps until the widget can be clicked (or a\n"
           "                                  playing character is there); their seconds count from then\n"
           "  await hour HOUR                 holds the later steps until the game's clock is within the\n"
           "                                  hour after HOUR (19.5), ten minutes at most\n"
           "  aim monster|item|loot|storage|npc  turns the view by mouse motion until the screen's centre\n"
           "                                  is on the nearest live monster, pile of items, pile that a\n"
           "                                  killed monster left, storage building or person; the later steps\n"
           "                                  wait for it and count their seconds from then\n"
           "  await-near TARGET METRES        holds the later steps until the character is that close to\n"
           "                                  the nearest TARGET (as for aim)\n"
           "  screenshot FILE                 writes the frame as a PNG (FILE from the working folder)\n"
           "  report [LABEL]                  logs where the playing character is, what it holds and what sounds\n"
           "  quit                            quits in order, saving the character\n"
           "  Positions are pixels from the bottom left, or percentages of the window (50% 10%).\n";
}

}  // namespace Dravel
