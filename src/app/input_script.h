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
    Say,
    Await,
    Aim,
    AwaitNear,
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
    ScriptCoordinate x, y;  ///< Positions and deltas; an axis value and a distance in metres are in x.
    std::string text;       ///< Screenshot file (absolute), report label, widget name or path, typed text, aim target.
};

/// What an aim or a distance wait looks for: the nearest monster still alive, the nearest pile of items on the
/// ground, the nearest pile that a killed monster left (known where the game is hosted), or the nearest standing
/// storage building (a box or a camp fire), or the nearest person of the world to talk to.
inline constexpr std::string_view AimAtMonster = "monster";
inline constexpr std::string_view AimAtItem = "item";
inline constexpr std::string_view AimAtLoot = "loot";
inline constexpr std::string_view AimAtStorage = "storage";
inline constexpr std::string_view AimAtNpc = "npc";
/// Another player's character, as this window sees it.
inline constexpr std::string_view AimAtPlayer = "player";

/// Whether the step holds the later ones until it is met, their seconds counting from then (await, aim, await-near).
bool HoldsLaterSteps(InputStepKind kind);

/// A script's steps in the order they are due (steps due together keep the order they were written in; a step that
/// holds the later ones follows every step written before it), or the line that could not be read.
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
/// can be clicked (or a playing character is there, or the game's clock is within the hour after the one named) and
/// counts their seconds from then, and one not met in a minute (ten for the clock) is logged as an error and quits. An
/// aim turns the view by relative mouse motion, as a player's hand would, until the centre of the screen is on its
/// target, a monster that nothing hides from the camera where there is one, and the one the last aim took while it
/// lives unless another has come within 5 m while it stands twice as far (a minute at most, else an error and quit):
/// the first move probes how far a pixel turns the view, later ones correct it every frame towards where a walking
/// target will be, and once met the view stays on the target for a second of play (while a shot goes) unless a step
/// moves the pointer, aims anew or awaits; an await-near holds the later steps until the playing character is that
/// close to its target (a minute at most). Without `readsDevices` (headless) the device steps are skipped with a
/// warning. Pitfall: call StopInputScript before the frame loop is torn down.
void PlayInputScript(std::vector<InputStep> steps, bool readsDevices);
void StopInputScript();

}  // namespace Dravel
