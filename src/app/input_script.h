#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dravel {

/// What one line of an input script does. Device steps are fed to the input as the device would send them; the
/// others act on the program.
enum class InputStepKind : std::uint8_t {
    KeyDown,
    KeyUp,
    Tap,
    MouseMove,
    MouseMoveBy,
    MouseDown,
    MouseUp,
    Scroll,
    FingerDown,
    FingerMove,
    FingerUp,
    GamepadConnect,
    GamepadAxis,
    GamepadDown,
    GamepadUp,
    Click,
    Type,
    Await,
    Screenshot,
    Report,
    Quit,
};

/// A coordinate in pixels, or a fraction of the window's size when the script wrote a percentage.
struct ScriptCoordinate {
    float value = 0.0f;
    bool fraction = false;
};

struct InputStep {
    double at = 0.0;  ///< Seconds of play after the script started, or after the last await was met.
    int line = 0;
    InputStepKind kind = InputStepKind::Report;
    std::int32_t code = 0;  ///< Key code, mouse button, gamepad button or axis.
    std::int64_t id = 0;    ///< Finger or gamepad.
    ScriptCoordinate x, y;  ///< Positions and deltas; an axis value is in x.
    std::string text;       ///< Screenshot file (absolute), report label, widget name or path, typed text.
};

/// A script's steps in the order they are due (steps due together keep the order they were written in; an await
/// follows every step written before it), or the line that could not be read.
struct ParsedInputScript {
    std::vector<InputStep> steps;
    std::string error;
};

/// Reads a script's text. Relative screenshot paths are taken from `baseDir`. Lines are `SECONDS STEP ARGS...`;
/// `#` starts a comment. The steps are listed in `InputScriptHelp`.
ParsedInputScript ParseInputScript(std::string_view text, const std::filesystem::path& baseDir);

/// Reads the file and parses it; an unreadable file is an error too.
ParsedInputScript LoadInputScript(const std::filesystem::path& file, const std::filesystem::path& baseDir);

/// The lines that `--help` adds about scripts.
std::string_view InputScriptHelp();

/// Plays the steps from the frame in which the game first has a playing character, or from the first frame when the
/// script begins with an await; a screenshot step draws the frame and writes a PNG, a report step logs the playing
/// character's state, quit ends the program in order (so the character is saved). The seconds are seconds of play:
/// a frame counts as long as the game simulates it (no longer than its longest step), and steps written for a later
/// moment than those just run wait for a later frame, the clock going back to the moment run when they were due
/// already: a loaded machine slows the script rather than crowding its steps together. A click is a real pointer move,
/// press and release at the named widget's centre, one frame each; an await holds the later steps until its widget
/// can be clicked (or a playing character is there) and counts their seconds from then, and one not met in a minute
/// is logged as an error and quits. Without `readsDevices` (headless) the device steps are skipped with a warning.
/// Pitfall: call StopInputScript before the frame loop is torn down.
void PlayInputScript(std::vector<InputStep> steps, bool readsDevices);
void StopInputScript();

}  // namespace Dravel
