/*
 * Turns pointer, wheel, keyboard and gamepad input into calls on the UI handlers of scene objects.
 * A pointer event finds or creates its record in _pointers, raycasts into it, and then runs hover,
 * press, drag or release on it; that record carries the state from one event to the next. Handlers
 * run in the middle of these steps and may clear the records or end the module, so the code holds
 * shared pointers to records and checks IsAlive before going on in several places. Navigation is
 * separate: it goes to the selected object and keeps its own repeat state.
 */
#include "engine/ui/input_module.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"

#include <cmath>

DESCRIBE(Engine::BaseInputModule, Engine::Component, FIELDS(repeatDelay, repeatRate));

namespace Engine {

namespace input_module_cpp {

// Measured from press to press, not from release to press.
constexpr double doubleClickSeconds = 0.3;

/// The record id of a mouse button: -1 left, -2 right, -3 middle; fingers keep their own.
std::int64_t RecordId(const PointerEvent& event)
{
    return event.pointerId >= 0 ? event.pointerId : -1 - static_cast<std::int64_t>(event.button);
}

// Compares squares, which avoids a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
// and starts the drag. Without the threshold a drag starts even when the pointer has not moved.
bool ShouldStartDrag(glm::vec2 press, glm::vec2 current, float threshold, bool useThreshold)
{
    if (!useThreshold)
        return true;
    const glm::vec2 moved = current - press;
    return moved.x * moved.x + moved.y * moved.y >= threshold * threshold;
}

// Finds the nearest shared ancestor, counting the objects themselves, so for a parent and its
// child it is the parent. The result is empty when either is empty or they lie in separate trees.
Ref<SceneObject> CommonRoot(const Ref<SceneObject>& a, const Ref<SceneObject>& b)
{
    if (!a || !b)
        return {};
    for (Transform* left = &a->GetTransform(); left != nullptr; left = left->Parent())
        for (Transform* right = &b->GetTransform(); right != nullptr; right = right->Parent())
            if (left == right)
                return Ref<SceneObject>(left->Owner());
    return {};
}

}  // namespace input_module_cpp

std::shared_ptr<PointerEventData> BaseInputModule::GetPointerData(std::int64_t pointerId) const
{
    auto found = _pointers.find(pointerId);
    return found == _pointers.end() ? nullptr : found->second;
}

bool BaseInputModule::IsPointerOverGameObject(std::int64_t pointerId) const
{
    std::shared_ptr<PointerEventData> data = GetPointerData(pointerId);
    return data && data->pointerEnter;
}

void BaseInputModule::DeactivateModule()
{
    ClearPointers();
}

void BaseInputModule::OnDisable()
{
    ClearPointers();
}

Ref<EventSystem> BaseInputModule::GetEventSystem() const
{
    return GetComponent<EventSystem>();
}

// The button and position count only when the record is created. Starting at the event's own
// position makes the first delta zero. Callers keep the returned pointer for as long as they use
// the record, since a handler may clear the map meanwhile.
std::shared_ptr<PointerEventData> BaseInputModule::Data(std::int64_t pointerId, PointerButton button,
                                                        glm::vec2 position)
{
    std::shared_ptr<PointerEventData>& slot = _pointers[pointerId];
    if (!slot) {
        slot = std::make_shared<PointerEventData>();
        slot->pointerId = pointerId;
        slot->button = button;
        slot->position = position;
    }
    return slot;
}

// The first hit is taken as the target; without hits the old one is replaced by an empty hit, so
// no stale object remains.
void BaseInputModule::Raycast(PointerEventData& data)
{
    EventSystem::RaycastAll(data.position, _hits);
    data.pointerCurrentRaycast = _hits.empty() ? UIRaycastHit{} : _hits.front();
}

// Each branch computes delta before it overwrites position, and raycasts before it calls the step
// that relies on the target.
void BaseInputModule::ProcessPointerEvent(const PointerEvent& event)
{
    const std::int64_t id = input_module_cpp::RecordId(event);
    const bool mouse = event.pointerId < 0;
    switch (event.kind) {
        case PointerEventKind::Move: {
            // The mouse moves all three button records; the left one owns the hover.
            const std::int64_t first = mouse ? -1 : id;
            const std::int64_t last = mouse ? -3 : id;
            for (std::int64_t at = first; at >= last; --at) {
                const PointerButton button = mouse ? static_cast<PointerButton>(-1 - at) : PointerButton::Left;
                // A finger gets its record when it goes down, so a move without one is ignored
                // instead of creating a pointer that is not pressed.
                if (!mouse && !_pointers.contains(at))
                    return;
                const std::shared_ptr<PointerEventData> held = Data(at, button, event.position);
                PointerEventData& data = *held;
                data.delta = event.position - data.position;
                data.position = event.position;
                data.Reset();
                if (at == first) {
                    Raycast(data);
                    EnterExit(data, data.pointerCurrentRaycast.object);
                } else {
                    // The right and middle records reuse the left one's hit, which saves two
                    // raycasts and gives all three buttons the same target.
                    data.pointerCurrentRaycast = GetPointerData(first)->pointerCurrentRaycast;
                }
                Drag(data);
                // A handler may have ended the module; another round would put new records into
                // it.
                if (!IsAlive())
                    return;
            }
            break;
        }
        case PointerEventKind::Down: {
            const std::shared_ptr<PointerEventData> held =
                Data(id, mouse ? static_cast<PointerButton>(event.button) : PointerButton::Left, event.position);
            PointerEventData& data = *held;
            data.delta = event.position - data.position;
            data.position = event.position;
            data.Reset();
            Raycast(data);
            // A finger has no hover before it touches, so its enter is sent here, ahead of the
            // press. The mouse gets its hover from moves.
            if (!mouse)
                EnterExit(data, data.pointerCurrentRaycast.object);
            Press(data);
            break;
        }
        case PointerEventKind::Up: {
            const std::shared_ptr<PointerEventData> held =
                Data(id, mouse ? static_cast<PointerButton>(event.button) : PointerButton::Left, event.position);
            PointerEventData& data = *held;
            data.delta = event.position - data.position;
            data.position = event.position;
            data.Reset();
            Raycast(data);
            Release(data);
            // A lifted finger ceases to exist, while mouse records stay and carry lastPress and
            // clickTime over to the next press.
            if (!mouse && IsAlive())
                RemovePointer(id);
            break;
        }
    }
}

// The pointer is at rest, so delta is zeroed and handlers see no leftover movement. During a drag
// only the raycast is refreshed, and the hover is left as it is.
void BaseInputModule::RefreshHover(std::int64_t pointerId, glm::vec2 position)
{
    const std::shared_ptr<PointerEventData> held = Data(pointerId, PointerButton::Left, position);
    PointerEventData& data = *held;
    data.delta = glm::vec2(0.0f);
    data.position = position;
    Raycast(data);
    if (!data.dragging)
        EnterExit(data, data.pointerCurrentRaycast.object);
}

void BaseInputModule::ProcessScroll(glm::vec2 steps)
{
    if (steps == glm::vec2(0.0f))
        return;
    const glm::vec3 mouse = Input::MousePosition();
    // The mouse position passed here matters only if the left record is new; otherwise the ray
    // uses the position from its last event.
    const std::shared_ptr<PointerEventData> held = Data(-1, PointerButton::Left, {mouse.x, mouse.y});
    PointerEventData& data = *held;
    data.scrollDelta = steps;
    Raycast(data);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.object,
                                                    [&](IScrollHandler& handler) { handler.OnScroll(data); });
    // The record outlives this call, so the steps are cleared to keep them out of later events.
    data.scrollDelta = glm::vec2(0.0f);
}

// Compares the object that would take the selection with the selected one, so pressing a child of
// the selected object keeps the selection. It only clears; selecting something new is left to the
// handlers.
void BaseInputModule::DeselectIfSelectionChanged(const Ref<SceneObject>& current, BaseEventData& data)
{
    Ref<EventSystem> system = GetEventSystem();
    if (!system)
        return;
    const Ref<SceneObject> selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    if (selectHandler != system->CurrentSelectedGameObject())
        system->SetSelectedGameObject({}, data);
}

// Starts a new press and fills the fields that Drag and Release rely on. Deselecting comes before
// OnPointerDown, so a selection made by that handler is not cleared again. OnPointerDown still
// sees the clickCount of the previous press, because the count is updated after it.
void BaseInputModule::Press(PointerEventData& data)
{
    const Ref<SceneObject> current = data.pointerCurrentRaycast.object;
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(current, data);

    Ref<SceneObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    // An object that handles clicks but not presses is still remembered, or Release would have
    // nothing to match the click against.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    const double now = Time::UnscaledSeconds();
    // Each press moves clickTime, so the count can go past two: presses on one object at 1.00,
    // 1.20 and 1.45 count 1, 2 and 3.
    if (pressed && pressed == data.lastPress && now - data.clickTime < input_module_cpp::doubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.lastPress = pressed;
    data.rawPointerPress = current;
    // The drag target is looked up separately and can differ from the pressed object, such as a
    // scrolling list around a button.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag, [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
}

// Sends up, click, drop and end drag in that order. The press fields are cleared before OnEndDrag,
// while dragging and pointerDrag are still set during it.
void BaseInputModule::Release(PointerEventData& data)
{
    const Ref<SceneObject> current = data.pointerCurrentRaycast.object;
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress,
                                              [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    const Ref<SceneObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // A click needs the release to lie over the same click handler as the press, and no drag that
    // took the press away.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            data.pointerPress, [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    // The click may have ended this module with its screen: its records are gone and nothing more is sent.
    if (!IsAlive())
        return;
    const bool dragged = data.pointerDrag && data.dragging;
    if (dragged)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& handler) { handler.OnDrop(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (dragged)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag,
                                                [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
    // The right and middle mouse records do not own the hover, so they must not send enter or
    // exit.
    if (data.pointerId < 0 && data.pointerId != -1)
        return;
    // Leaving to nothing first makes shared ancestors receive an exit and then a new enter, unlike
    // a direct change from one object to the other.
    if (current != data.pointerEnter) {
        EnterExit(data, {});
        EnterExit(data, current);
    }
}

// Does nothing unless a press found a drag target and is either still able to click or already
// dragging. The frame that begins a drag also sends its first OnDrag.
void BaseInputModule::Drag(PointerEventData& data)
{
    if (!data.pointerDrag || (!data.eligibleForClick && !data.dragging))
        return;
    Ref<EventSystem> system = GetEventSystem();
    const float threshold = system ? static_cast<float>(system->PixelDragThreshold()) : 10.0f;
    if (!data.dragging &&
        input_module_cpp::ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        // The flag is set after the call, so OnBeginDrag still sees dragging as false.
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag,
                                                  [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging)
        return;
    // When another object takes the drag, the pressed one gets its up early and loses the click.
    // If one object handles both, the press stays and a click can still follow the drag.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress,
                                                  [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& handler) { handler.OnDrag(data); });
}

// Exits run from the old object upwards and stop below the common ancestor, then enters run from
// the new object up to the same limit. Moving between two buttons of one panel therefore leaves
// the panel untouched. With no old object the enters go up to the root of the tree; with no new
// one everything in hovered is left.
void BaseInputModule::EnterExit(PointerEventData& data, const Ref<SceneObject>& newEnter)
{
    if (!newEnter || !data.pointerEnter) {
        // The list is moved out first, so handlers that change the record's list do not disturb
        // this loop.
        const std::vector<Ref<SceneObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const Ref<SceneObject>& object : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(
                object, [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == newEnter)
        return;
    const Ref<SceneObject> root = input_module_cpp::CommonRoot(data.pointerEnter, newEnter);
    if (data.pointerEnter) {
        for (Transform* at = &data.pointerEnter->GetTransform(); at != nullptr; at = at->Parent()) {
            if (root && &at->Owner() == root.Get())
                break;
            const Ref<SceneObject> object(at->Owner());
            ExecuteEvents::Execute<IPointerExitHandler>(
                object, [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
            std::erase(data.hovered, object);
        }
    }
    data.pointerEnter = newEnter;
    // The chain is collected before any handler runs, because a handler may change the parents
    // this walk follows.
    std::vector<Ref<SceneObject>> entered;
    for (Transform* at = &newEnter->GetTransform(); at != nullptr; at = at->Parent()) {
        if (root && &at->Owner() == root.Get())
            break;
        entered.emplace_back(at->Owner());
    }
    for (const Ref<SceneObject>& object : entered) {
        data.hovered.push_back(object);
        ExecuteEvents::Execute<IPointerEnterHandler>(
            object, [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
    }
}

// The record leaves the map before the exits are sent, so a handler asking for this pointer finds
// none; the local pointer keeps the record alive until then.
void BaseInputModule::RemovePointer(std::int64_t pointerId)
{
    auto found = _pointers.find(pointerId);
    if (found == _pointers.end())
        return;
    const std::shared_ptr<PointerEventData> data = found->second;
    _pointers.erase(found);
    EnterExit(*data, {});
}

// Ends a running drag before the exits, and sends no up, click or drop. The map is emptied first,
// so a handler that leads back here finds nothing to send twice.
void BaseInputModule::ClearPointers()
{
    auto pointers = std::move(_pointers);
    _pointers.clear();
    for (auto& [id, data] : pointers) {
        if (data->dragging)
            ExecuteEvents::Execute<IEndDragHandler>(data->pointerDrag,
                                                    [&](IEndDragHandler& handler) { handler.OnEndDrag(*data); });
        EnterExit(*data, {});
    }
}

void BaseInputModule::SendUpdateSelected()
{
    Ref<EventSystem> system = GetEventSystem();
    if (!system)
        return;
    BaseEventData data;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(
        system->CurrentSelectedGameObject(), [&](IUpdateSelectedHandler& handler) { handler.OnUpdateSelected(data); });
}

// Submit and cancel react to the press alone, while directions repeat as long as they are held.
// The selection is read once, so a move goes to the object selected at the start even if submit
// changes the selection.
void BaseInputModule::ProcessNavigation()
{
    Ref<EventSystem> system = GetEventSystem();
    if (!system || !system->SendNavigationEvents())
        return;
    const Ref<SceneObject> selected = system->CurrentSelectedGameObject();

    glm::vec2 move{0.0f};
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetGamepadButton(GamepadButton::DpadLeft))
        move.x -= 1.0f;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetGamepadButton(GamepadButton::DpadRight))
        move.x += 1.0f;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetGamepadButton(GamepadButton::DpadUp))
        move.y += 1.0f;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetGamepadButton(GamepadButton::DpadDown))
        move.y -= 1.0f;
    const glm::vec2 stick{Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY)};
    // The stick counts only when keys and pad give no direction, and the two axes are added: (0.3,
    // 0.3) passes, (0.4, 0) does not.
    if (move == glm::vec2(0.0f) && std::abs(stick.x) + std::abs(stick.y) > 0.5f)
        move = stick;

    if (selected) {
        const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                            Input::GetGamepadButtonDown(GamepadButton::South);
        const bool cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::East);
        BaseEventData data;
        if (submit)
            ExecuteEvents::Execute<ISubmitHandler>(selected, [&](ISubmitHandler& handler) { handler.OnSubmit(data); });
        if (cancel)
            ExecuteEvents::Execute<ICancelHandler>(selected, [&](ICancelHandler& handler) { handler.OnCancel(data); });
    }

    // Letting go resets the count, so the next push is sent without waiting.
    if (move == glm::vec2(0.0f)) {
        _consecutiveMoves = 0;
        _lastMove = move;
        return;
    }
    const double now = Time::UnscaledSeconds();
    // A turn of 90 degrees or more is a new direction and is sent at once: (1, 0) followed by (0,
    // 1) gives 0. Going from (1, 0) to (1, 1) gives 1 and still counts as held.
    const bool sameDirection = glm::dot(move, _lastMove) > 0.0f;
    if (sameDirection && _consecutiveMoves > 0 && now < _nextMoveTime)
        return;
    const double wait = sameDirection && _consecutiveMoves == 1 ? repeatDelay : repeatRate;
    if (!sameDirection)
        _consecutiveMoves = 0;
    AxisEventData axis;
    axis.moveVector = move;
    // A tie goes to the vertical axis: (1, 1) becomes Up, while (0.6, -0.3) becomes Right.
    if (std::abs(move.x) > std::abs(move.y))
        axis.moveDir = move.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    else
        axis.moveDir = move.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
    ExecuteEvents::Execute<IMoveHandler>(selected, [&](IMoveHandler& handler) { handler.OnMove(axis); });
    _nextMoveTime = now + (_consecutiveMoves == 0 ? repeatDelay : wait);
    ++_consecutiveMoves;
    _lastMove = move;
}

}  // namespace Engine
