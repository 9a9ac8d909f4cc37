/*
 * Keeps the one input State of the process and brings it up to date once per frame from SDL
 * events. The state is made on first use, and Hooked registers BeginFrame with the frame loop the
 * first time it is called. BeginFrame clears what belonged to the last frame, adds SDL's pending
 * events behind those already queued, applies them in order, and then updates axes and actions.
 * That order matters: clearing later would wipe the new presses, and updating sooner would show
 * axes and actions last frame's controls.
 */
#include "engine/input/input_state.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/input/sdl_keys.h"
#include "engine/scene/application.h"
#include "engine/scene/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Engine::Input::Detail {

// Defined here so that the header can hold a pointer to it without including SDL.
struct EventQueue {
    std::vector<SDL_Event> events;
};

namespace input_state {

/// Owns the frame handler's registration, so the process reset can drop it with everything else.
class Hook final : public Object {};

// A local static is built on first call, so the slot works even when it is reached during static
// initialisation.
std::unique_ptr<State>& Slot()
{
    static std::unique_ptr<State> state;
    return state;
}

// Injected pads have no SDL controller and are simply dropped.
void CloseControllers(State& state)
{
    for (Gamepad& pad : state.gamepads)
        if (pad.controller != nullptr)
            SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    state.gamepads.clear();
}

// Controllers are closed first because the state holds them as raw pointers, which its destructor
// would not close. Dropping the state also drops hookOwner, and the next Get starts afresh.
// Without a state there is nothing to do.
void Reset()
{
    if (Slot()) {
        CloseControllers(*Slot());
        // Text input belongs to SDL's video subsystem, so it is stopped only while that is still
        // running.
        if (Slot()->textEntry && SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_StopTextInput();
    }
    Slot().reset();
}

const ProcessReset::Registration resetRegistration{"input", &Reset};

float Pixels(float normalised, int size)
{
    return normalised * static_cast<float>(size);
}

/// SDL's y grows downward; ours grows upward from the bottom row.
float FlipY(State& state, float y)
{
    return static_cast<float>(state.screenSize.y - 1) - y;
}

void SizeFromWindow(State& state, std::uint32_t windowId)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // A size with a zero side is refused, so the last usable size stays in force for the y
        // flip and finger positions.
        if (width > 0 && height > 0)
            state.screenSize = {width, height};
    }
}

void AddPad(State& state, std::int32_t instanceId, void* controller)
{
    // One entry per instance id; a second add for the same id changes nothing.
    if (FindGamepad(state, instanceId) != nullptr)
        return;
    // Pads are appended, so the position in the list is the connection order that an axis's
    // gamepad number refers to.
    Gamepad& pad = state.gamepads.emplace_back();
    pad.instanceId = instanceId;
    pad.controller = controller;
    if (controller != nullptr) {
        auto* sdlPad = static_cast<SDL_GameController*>(controller);
        if (SDL_GameControllerHasSensor(sdlPad, SDL_SENSOR_GYRO)) {
            // SDL returns 0 on success, so hasGyro is set only if the sensor was really switched
            // on.
            pad.hasGyro = SDL_GameControllerSetSensorEnabled(sdlPad, SDL_SENSOR_GYRO, SDL_TRUE) == 0;
        }
    }
}

// SDL announces a new controller by device index, but its later events carry the instance id. The
// id is therefore read from the opened controller and stored as the pad's key.
void OpenController(State& state, int deviceIndex)
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || !SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning("input", "a game controller could not be opened: {}", SDL_GetError());
        return;
    }
    AddPad(state, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller);
}

void RemovePad(State& state, std::int32_t instanceId)
{
    auto found = std::find_if(state.gamepads.begin(), state.gamepads.end(),
                              [instanceId](const Gamepad& pad) { return pad.instanceId == instanceId; });
    if (found == state.gamepads.end())
        return;
    // Close before erasing, since the erase invalidates the iterator. Pads behind the removed one
    // move up a place: with three connected, removing number 0 turns 1 and 2 into 0 and 1.
    if (found->controller != nullptr)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(found->controller));
    state.gamepads.erase(found);
}

void SetKey(State& state, const SDL_KeyboardEvent& key, bool pressed)
{
    // The system repeats a key that is kept down; counting those events would report fresh
    // presses.
    if (key.repeat != 0)
        return;
    // The same key is tracked twice: by the symbol it types, which follows the keyboard layout,
    // and by its physical place, which does not.
    const KeyCode code = SdlKeys::FromKeycode(key.keysym.sym);
    const PhysicalKey physical = SdlKeys::FromScancode(key.keysym.scancode);
    if (pressed) {
        state.keys.Press(static_cast<std::size_t>(code));
        state.physical.Press(static_cast<std::size_t>(physical));
    } else {
        state.keys.Release(static_cast<std::size_t>(code));
        state.physical.Release(static_cast<std::size_t>(physical));
    }
    // Keys without a counterpart here land on entry 0. It is wiped after each event so that an
    // unknown key cannot read as held, down or up.
    state.keys.held[0] = state.keys.down[0] = state.keys.up[0] = false;
    state.physical.held[0] = state.physical.down[0] = state.physical.up[0] = false;
}

bool AnyMouseHeld(const State& state)
{
    return state.mouse.held.any();
}

void SetMouseButton(State& state, const SDL_MouseButtonEvent& event, bool pressed)
{
    if (event.which == SDL_TOUCH_MOUSEID)
        return;  // fingers arrive as touch events of their own
    const int button = SdlKeys::FromMouseButton(event.button);
    if (button < 0)
        return;
    state.mouseSeen = true;
    state.mousePosition = {static_cast<float>(event.x), FlipY(state, static_cast<float>(event.y))};
    // Mouse buttons are key codes too, in a row from Mouse0, so button 2 is Mouse0 + 2. This is
    // what lets axis bindings name mouse buttons like keys.
    const std::size_t code = static_cast<std::size_t>(KeyCode::Mouse0) + static_cast<std::size_t>(button);
    if (pressed) {
        state.mouse.Press(static_cast<std::size_t>(button));
        state.keys.Press(code);
    } else {
        state.mouse.Release(static_cast<std::size_t>(button));
        state.keys.Release(code);
    }
    PointerEvent pointer;
    pointer.kind = pressed ? PointerEventKind::Down : PointerEventKind::Up;
    pointer.button = button;
    pointer.position = state.mousePosition;
    // Read after the press or release is applied, so letting go of the last held button reports
    // false.
    pointer.anyButtonHeld = AnyMouseHeld(state);
    state.pointerEvents.push_back(pointer);
}

void MoveMouse(State& state, const SDL_MouseMotionEvent& event)
{
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    state.mouseSeen = true;
    const glm::vec2 delta{static_cast<float>(event.xrel), -static_cast<float>(event.yrel)};
    // Several motions can arrive in one frame: the deltas add up, while the position keeps the
    // latest. The pointer event below carries its own motion alone.
    state.mouseDelta += delta;
    state.mousePosition = {static_cast<float>(event.x), FlipY(state, static_cast<float>(event.y))};
    PointerEvent pointer;
    pointer.kind = PointerEventKind::Move;
    pointer.position = state.mousePosition;
    pointer.delta = delta;
    pointer.anyButtonHeld = AnyMouseHeld(state);
    // A drag is attributed to the lowest-numbered button held; with none held, the event keeps its
    // default button.
    for (int button = 0; button < static_cast<int>(mouseButtonCount); ++button)
        if (state.mouse.held[static_cast<std::size_t>(button)]) {
            pointer.button = button;
            break;
        }
    state.pointerEvents.push_back(pointer);
}

// A lifted finger stays listed until the next frame, so ended touches are skipped. If SDL reuses
// the id within that frame, the new touch gets its own entry. The pointer is good only until the
// list changes.
Touch* FindTouch(State& state, std::int64_t fingerId)
{
    for (Touch& touch : state.touches)
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
            return &touch;
    return nullptr;
}

void Finger(State& state, const SDL_TouchFingerEvent& event)
{
    const glm::vec2 position{Pixels(event.x, state.screenSize.x), FlipY(state, Pixels(event.y, state.screenSize.y))};
    PointerEvent pointer;
    pointer.pointerId = static_cast<std::int64_t>(event.fingerId);
    pointer.position = position;
    Touch* touch = FindTouch(state, pointer.pointerId);
    if (event.type == SDL_FINGERDOWN) {
        // A second down for a finger that is still tracked restarts its entry instead of adding
        // another.
        if (touch == nullptr)
            touch = &state.touches.emplace_back();
        touch->fingerId = pointer.pointerId;
        touch->position = position;
        touch->deltaPosition = {};
        touch->phase = TouchPhase::Began;
        pointer.kind = PointerEventKind::Down;
        pointer.anyButtonHeld = true;
    } else if (touch == nullptr) {
        return;  // a finger that went down before we were listening
    } else {
        // The pointer event gets this one step, the touch the sum for the frame: moves of 3 and 4
        // pixels give two events and a deltaPosition of 7.
        pointer.delta = position - touch->position;
        touch->deltaPosition += pointer.delta;
        touch->position = position;
        if (event.type == SDL_FINGERUP) {
            touch->phase = TouchPhase::Ended;
            pointer.kind = PointerEventKind::Up;
        } else {
            // A touch that began this frame keeps that phase even if it has already moved, so
            // readers do not miss its start.
            if (touch->phase != TouchPhase::Began)
                touch->phase = TouchPhase::Moved;
            pointer.kind = PointerEventKind::Move;
            pointer.anyButtonHeld = true;
        }
    }
    touch->pressure = event.pressure;
    state.pointerEvents.push_back(pointer);
}

void PadAxis(State& state, const SDL_ControllerAxisEvent& event)
{
    Gamepad* pad = FindGamepad(state, event.which);
    const int axis = SdlKeys::FromPadAxis(event.axis);
    if (pad == nullptr || axis < 0)
        return;
    const float raw = static_cast<float>(event.value);
    // The 16-bit range is lopsided, so each side has its own divisor and both ends reach exactly 1
    // and -1.
    float value = raw >= 0.0f ? raw / 32767.0f : raw / 32768.0f;
    if (axis == static_cast<int>(GamepadAxis::LeftY) || axis == static_cast<int>(GamepadAxis::RightY))
        value = -value;  // SDL's sticks read positive downward
    pad->axes[axis] = std::clamp(value, -1.0f, 1.0f);
    // Remembers the reading farthest from zero since the frame began. A stick flicked to 0.9 and
    // back to 0.1 between frames leaves axes at 0.1 but reached at 0.9.
    if (std::fabs(pad->axes[axis]) > std::fabs(pad->reached[axis]))
        pad->reached[axis] = pad->axes[axis];
}

void PadButton(State& state, const SDL_ControllerButtonEvent& event)
{
    Gamepad* pad = FindGamepad(state, event.which);
    const int button = SdlKeys::FromPadButton(event.button);
    if (pad == nullptr || button < 0)
        return;
    if (event.state == SDL_PRESSED)
        pad->buttons.Press(static_cast<std::size_t>(button));
    else
        pad->buttons.Release(static_cast<std::size_t>(button));
}

void PadSensor(State& state, const SDL_ControllerSensorEvent& event)
{
    Gamepad* pad = FindGamepad(state, event.which);
    if (pad == nullptr || event.sensor != SDL_SENSOR_GYRO)
        return;
    pad->hasGyro = true;
    // The rate is replaced rather than summed, and NewFrame does not clear it, so it holds until
    // the next sensor event.
    pad->gyro = {event.data[0], event.data[1], event.data[2]};
}

// Applies one event to the state. Order counts: a resize affects the y flip of the positions after
// it, and a pad must be added before its own events find it.
void Take(State& state, const SDL_Event& event)
{
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            SetKey(state, event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            SetMouseButton(state, event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            MoveMouse(state, event.motion);
            break;
        case SDL_MOUSEWHEEL: {
            // With flipped ("natural") scrolling SDL reports the opposite sign; this undoes it, so
            // scroll has the same meaning either way.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            state.scroll += glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * sign;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(state, event.tfinger);
            break;
        case SDL_TEXTINPUT:
            if (state.textEntry)
                state.text += event.text.text;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // With SDL's controller support running, the number is a device index to open.
            // Otherwise it is taken as the instance id of a pad without a device behind it.
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
                OpenController(state, event.cdevice.which);
            else
                AddPad(state, event.cdevice.which, nullptr);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(state, event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            PadAxis(state, event.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(state, event.cbutton);
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            PadSensor(state, event.csensor);
            break;
        case SDL_SENSORUPDATE:
            state.deviceGyro = true;
            state.deviceGyroRate = {event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]};
            break;
        case SDL_WINDOWEVENT:
            // Sizes with a zero or negative side are ignored and the previous one stays.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 && event.window.data2 > 0)
                state.screenSize = {event.window.data1, event.window.data2};
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                state.keys.ReleaseAll();
                state.physical.ReleaseAll();
                state.mouse.ReleaseAll();
            } else if (event.window.event == SDL_WINDOWEVENT_SHOWN)
                SizeFromWindow(state, event.window.windowID);
            break;
        case SDL_QUIT:
            Application::Quit();
            break;
        default:
            break;
    }
}

// Starts a frame and must run before its events are applied. Totals and one-frame records are
// cleared, while positions, stick readings and gyro rates carry over.
void NewFrame(State& state)
{
    state.keys.NewFrame();
    state.physical.NewFrame();
    state.mouse.NewFrame();
    for (Gamepad& pad : state.gamepads) {
        pad.buttons.NewFrame();
        // The peak starts from where the stick is now, so one held still at 0.8 without sending
        // events still counts as having reached 0.8.
        std::copy(std::begin(pad.axes), std::end(pad.axes), std::begin(pad.reached));
    }
    state.mouseDelta = {};
    state.scroll = {};
    state.text.clear();
    state.pointerEvents.clear();
    // An ended touch is removed here rather than when the finger lifts, so that a whole frame can
    // see it end.
    std::erase_if(state.touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    // Surviving touches count as still until an event this frame says otherwise.
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
}

void Poll(State& state)
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event;
    // Polled events go behind those queued since the last frame, so injected input is applied
    // first.
    while (SDL_PollEvent(&event) != 0)
        state.queue->events.push_back(event);
}

void OpenSubsystems(State& state)
{
    if (state.subsystems)
        return;
    // Set before trying, so a subsystem that fails to start is reported once and not tried again
    // for this state.
    state.subsystems = true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        Log::Warning("input", "no SDL events: {}", SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info("input", "no game controllers: {}", SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // Stops at the first gyroscope that opens; one that fails to open is passed over for the
        // next.
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO && SDL_SensorOpen(i) != nullptr)
                break;
    }
}

}  // namespace input_state

// Constructor and destructor are defined here because creating and deleting the queue need
// EventQueue's full definition.
State::State() : queue(std::make_unique<EventQueue>()) {}
State::~State() = default;

// Makes the state on demand but does not register the frame handler; code that relies on frame
// updates goes through Hooked.
State& Get()
{
    auto& slot = input_state::Slot();
    if (!slot)
        slot = std::make_unique<State>();
    return *slot;
}

// The handler is registered once per state. It is tied to hookOwner, which the state holds, so
// after a Reset the next call registers again for the new state.
State& Hooked()
{
    State& state = Get();
    if (!state.hooked) {
        state.hooked = true;
        state.hookOwner = MakeShared<input_state::Hook>();
        FrameLoop::AddPhaseHandler(Phase::FrameStart, *state.hookOwner, [] { BeginFrame(); });
    }
    return state;
}

// The pointer must lead to a full SDL_Event, since that many bytes are copied whatever the event's
// type.
void Queue(const void* sdlEvent)
{
    SDL_Event event;
    std::memcpy(&event, sdlEvent, sizeof event);
    Hooked().queue->events.push_back(event);
}

void BeginFrame()
{
    State& state = Get();
    input_state::NewFrame(state);
    input_state::Poll(state);
    // The list is taken out before the loop, so an event queued while these are handled waits for
    // the next frame instead of growing the vector being walked.
    std::vector<SDL_Event> events = std::move(state.queue->events);
    state.queue->events.clear();
    for (const SDL_Event& event : events)
        input_state::Take(state, event);
    // Unscaled time lets axes settle at the same speed when game time is slowed or paused.
    UpdateAxes(state, Time::UnscaledDeltaTime());
    UpdateActions(state);
}

// Returns null for an unknown id. The pointer goes stale as soon as a pad is added or removed.
Gamepad* FindGamepad(State& state, std::int32_t instanceId)
{
    for (Gamepad& pad : state.gamepads)
        if (pad.instanceId == instanceId)
            return &pad;
    return nullptr;
}

}  // namespace Engine::Input::Detail

namespace Engine::Input {

// Opens SDL's event, controller and sensor subsystems on top of the frame hook. Hooked alone does
// not open them, so injected input works without any devices.
void Install()
{
    Detail::State& state = Detail::Hooked();
    Detail::input_state::OpenSubsystems(state);
}

}  // namespace Engine::Input
