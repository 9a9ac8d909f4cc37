/*
 * Keeps the pointer, selection and interactable flags of a control, derives one state from them
 * and shows it on the target graphic. The event handlers set a flag and then call
 * EvaluateAndTransition, which picks the state and passes it to DoStateTransition; a colour fade
 * started there is advanced by LateUpdate. Enabled controls add themselves to a shared list, which
 * FindSelectable scores to pick the neighbour for a navigation move. OnEnable refreshes what may
 * have changed while the control was off, and OnDisable clears the flags.
 */
#include "engine/ui/selectable.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"

#include <algorithm>
#include <limits>

DESCRIBE_ENUM(Engine::NavigationMode, None, Horizontal, Vertical, Automatic, Explicit);
DESCRIBE_ENUM(Engine::SelectionTransition, None, ColorTint, SpriteSwap);
DESCRIBE_RECORD(Engine::Navigation, FIELDS(mode, wrapAround, selectOnUp, selectOnDown, selectOnLeft, selectOnRight));
DESCRIBE_RECORD(Engine::ColorBlock, FIELDS(normalColor, highlightedColor, pressedColor, selectedColor, disabledColor,
                                           colorMultiplier, fadeDuration));
DESCRIBE_RECORD(Engine::SpriteState, FIELDS(highlightedSprite, pressedSprite, selectedSprite, disabledSprite));
DESCRIBE(Engine::Selectable, Engine::UIBehaviour,
         PROPERTIES((navigation, GetNavigation, SetNavigation), (transition, Transition, SetTransition),
                    (colors, Colors, SetColors), (spriteState, GetSpriteState, SetSpriteState),
                    (targetGraphic, TargetGraphic, SetTargetGraphic), (interactable, Interactable, SetInteractable)),
         METHODS(Select));

namespace Engine {

namespace selectable_cpp {

// A function-local static is built on first call, so the list exists whichever translation unit's
// initialisers run first.
std::vector<Ref<Selectable>>& Active()
{
    static std::vector<Ref<Selectable>> active;
    return active;
}

// Initialised for its side effect: it registers a callback that empties the list, which otherwise
// lives as long as the process.
[[maybe_unused]] const bool registered = [] {
    ProcessReset::Register("selectables", [] { Active().clear(); });
    return true;
}();

/// The world rectangle of a selectable: bottom-left corner and top-right corner.
std::pair<glm::vec3, glm::vec3> WorldBounds(const Selectable& selectable)
{
    const std::array<glm::vec3, 4> corners = selectable.GetRectTransform().GetWorldCorners();
    // The component-wise minimum and maximum keep low below high even when a negative scale swaps
    // the two corners.
    return {glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2])};
}

/// The point of the rectangle's edge that faces `direction` (from its centre).
glm::vec3 EdgePoint(const Selectable& selectable, glm::vec3 direction)
{
    const auto [low, high] = WorldBounds(selectable);
    const glm::vec3 centre = (low + high) * 0.5f;
    const glm::vec3 half = (high - low) * 0.5f;
    // Dividing by the larger component stretches the direction until it meets the edge. With half
    // extents (50, 20), direction (1, 0) gives the offset (50, 0), and an equal diagonal gives the
    // corner (50, 20).
    const float scale = std::max(std::abs(direction.x), std::abs(direction.y));
    if (scale <= 0.0f)
        return centre;
    return centre + glm::vec3(direction.x / scale * half.x, direction.y / scale * half.y, 0.0f);
}

}  // namespace selectable_cpp

// Drops references whose object is gone, then returns a copy, so a caller can go on iterating
// while controls are enabled or disabled.
std::vector<Ref<Selectable>> Selectable::AllSelectables()
{
    auto& active = selectable_cpp::Active();
    std::erase_if(active, [](const Ref<Selectable>& selectable) { return !selectable; });
    return active;
}

void Selectable::OnEnable()
{
    // OnDisable removes this entry again; the two must stay paired or the search would offer
    // controls that are off.
    selectable_cpp::Active().emplace_back(*this);
    _groupsAllow = CanvasGroup::GroupsAllowInteraction(Owner());
    Ref<EventSystem> system = EventSystem::Current();
    // OnDisable cleared the flag, so it is read back from the event system in case this object is
    // already the selected one.
    _hasSelection = system && system->CurrentSelectedGameObject().Get() == &Owner();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable()
{
    std::erase(selectable_cpp::Active(), Ref<Selectable>(*this));
    _isPointerInside = false;
    _isPointerDown = false;
    _hasSelection = false;
    // Called directly because EvaluateAndTransition does nothing for a control that is not active
    // and enabled. Being instant, a tint lands at once and leaves no fade half done.
    DoStateTransition(SelectionState::Normal, true);
}

// IsInteractable reads the stored _groupsAllow, so a change in the groups takes effect only once
// it is refreshed here. An unchanged answer returns early and leaves a running fade alone.
void Selectable::OnCanvasGroupChanged()
{
    const bool allow = CanvasGroup::GroupsAllowInteraction(Owner());
    if (allow == _groupsAllow)
        return;
    _groupsAllow = allow;
    EvaluateAndTransition(true);
}

void Selectable::LateUpdate()
{
    if (!_fading)
        return;
    // The graphic may have gone, or the transition changed, since the fade began; the fade is then
    // dropped.
    if (!_targetGraphic || _transition != SelectionTransition::ColorTint) {
        _fading = false;
        return;
    }
    _fadeElapsed += Time::UnscaledDeltaTime();
    // With a duration of 0.1 and 0.05 seconds elapsed, t is 0.5. The zero check matters because
    // the duration can be changed while a fade runs.
    const float t = _colors.fadeDuration > 0.0f ? std::min(_fadeElapsed / _colors.fadeDuration, 1.0f) : 1.0f;
    // The last step sets _fadeTo itself, so the final colour carries no rounding from the mix and
    // later equality checks against it hold.
    _targetGraphic->SetColor(t >= 1.0f ? _fadeTo : glm::mix(_fadeFrom, _fadeTo, t));
    if (t >= 1.0f)
        _fading = false;
}

void Selectable::SetTransition(SelectionTransition transition)
{
    if (_transition == transition)
        return;
    _transition = transition;
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors)
{
    _colors = colors;
    EvaluateAndTransition(true);
}

void Selectable::SetSpriteState(const SpriteState& state)
{
    _spriteState = state;
    EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic)
{
    if (_targetGraphic == graphic)
        return;
    _targetGraphic = std::move(graphic);
    // Clearing _swapped makes the next sprite swap record the new image's own sprite instead of
    // reusing the old one's. Clearing _fading keeps colours meant for the old graphic off the new
    // one.
    _swapped = false;
    _fading = false;
    EvaluateAndTransition(true);
}

void Selectable::SetInteractable(bool interactable)
{
    if (_interactable == interactable)
        return;
    _interactable = interactable;
    if (!interactable) {
        Ref<EventSystem> system = EventSystem::Current();
        // The flag is already false here, so an OnDeselect that results from this call evaluates
        // to Disabled. No new selection is started while the event system is in the middle of one.
        if (system && system->CurrentSelectedGameObject().Get() == &Owner() && !system->AlreadySelecting())
            system->SetSelectedGameObject({});
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const
{
    return _interactable && _groupsAllow;
}

// The order of the tests is the priority: Disabled hides everything, Pressed beats Selected, and
// Selected beats Highlighted. A control that is both selected and under the pointer therefore
// shows Selected, and one still held after the pointer left shows Pressed.
SelectionState Selectable::CurrentSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (_isPointerDown)
        return SelectionState::Pressed;
    if (_hasSelection)
        return SelectionState::Selected;
    if (_isPointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// While the control is off, setters only store their values; the look catches up through OnEnable.
void Selectable::EvaluateAndTransition(bool instant)
{
    if (!IsActiveAndEnabled())
        return;
    DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    if (!_targetGraphic)
        return;
    switch (_transition) {
        case SelectionTransition::None:
            break;
        case SelectionTransition::ColorTint: {
            glm::vec4 tint = _colors.normalColor;
            switch (state) {
                case SelectionState::Normal:
                    tint = _colors.normalColor;
                    break;
                case SelectionState::Highlighted:
                    tint = _colors.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    tint = _colors.pressedColor;
                    break;
                case SelectionState::Selected:
                    tint = _colors.selectedColor;
                    break;
                case SelectionState::Disabled:
                    tint = _colors.disabledColor;
                    break;
            }
            // The multiplier scales alpha as well: the default disabled alpha of 0.5 becomes 1.0
            // with a multiplier of 2.
            const glm::vec4 target = tint * _colors.colorMultiplier;
            const glm::vec4 shown = _targetGraphic->Color();
            // Written as a negated comparison so that a NaN duration also counts as instant.
            if (instant || !(_colors.fadeDuration > 0.0f) || shown == target) {
                _fading = false;
                _targetGraphic->SetColor(target);
            } else {
                _fading = true;
                // Starts from the colour now shown, so a state change in the middle of a fade
                // continues without a jump.
                _fadeFrom = shown;
                _fadeTo = target;
                _fadeElapsed = 0.0f;
            }
            break;
        }
        case SelectionTransition::SpriteSwap: {
            Ref<ImageGraphic> image = _targetGraphic.As<ImageGraphic>();
            if (!image)
                break;
            // Only an image not yet swapped shows its own sprite. Recording it during a swap, say
            // from Highlighted to Pressed, would store the highlighted sprite as the base and
            // Normal could not restore it.
            if (!_swapped)
                _baseSprite = image->Sprite();
            Ref<UISprite> sprite;
            switch (state) {
                case SelectionState::Normal:
                    break;
                case SelectionState::Highlighted:
                    sprite = _spriteState.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sprite = _spriteState.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sprite = _spriteState.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sprite = _spriteState.disabledSprite;
                    break;
            }
            image->SetSprite(sprite ? sprite : _baseSprite);
            // Set for every state but Normal, even if the state has no sprite and the base is
            // shown. Back in Normal, the next change records the image's sprite afresh.
            _swapped = state != SelectionState::Normal;
            break;
        }
    }
    (void)instant;
}

void Selectable::Select()
{
    Ref<EventSystem> system = EventSystem::Current();
    if (!system || system->AlreadySelecting())
        return;
    system->SetSelectedGameObject(Ref<SceneObject>(Owner()));
}

// Picks the candidate with the best mix of nearness and alignment, measured from this control's
// edge to the candidate's centre. The farthest one behind is returned only when wrapping is on and
// nothing lies ahead. Equal scores keep the control enabled first.
Ref<Selectable> Selectable::FindSelectable(glm::vec3 direction) const
{
    // Normalising a zero vector would give NaN and spoil every score.
    if (glm::length(direction) <= 0.0f)
        return {};
    direction = glm::normalize(direction);
    const glm::vec3 from = selectable_cpp::EdgePoint(*this, direction);
    const bool wrap = _navigation.wrapAround &&
                      (_navigation.mode == NavigationMode::Horizontal || _navigation.mode == NavigationMode::Vertical);
    float bestScore = -std::numeric_limits<float>::infinity();
    float bestFar = -std::numeric_limits<float>::infinity();
    Ref<Selectable> best;
    Ref<Selectable> farthest;
    for (const Ref<Selectable>& candidate : AllSelectables()) {
        if (candidate.Get() == this || !candidate->IsInteractable() ||
            candidate->GetNavigation().mode == NavigationMode::None)
            continue;
        const auto [low, high] = selectable_cpp::WorldBounds(*candidate);
        const glm::vec3 offset = (low + high) * 0.5f - from;
        const float along = glm::dot(direction, offset);
        if (wrap && along < 0.0f) {
            // For wrapping: the one farthest the other way, along the axis.
            const float score = -along - glm::length(offset - direction * along) * 0.01f;
            if (score > bestFar) {
                bestFar = score;
                farthest = candidate;
            }
            continue;
        }
        // Besides dropping what lies behind or level, this excludes a zero offset, which would
        // divide by zero below.
        if (along <= 0.0f)
            continue;
        // Cosine of the angle divided by distance. Straight ahead at 100 gives 0.01, at 50 gives
        // 0.02, and an offset of 100 ahead and 100 aside gives 0.005.
        const float score = along / glm::dot(offset, offset);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best ? best : farthest;
}

// An explicit neighbour is returned as given, even if empty, without the interactable test the
// search applies. Modes that do not cover this axis return nothing, so the selection stays. The
// other three directions follow the same pattern.
Ref<Selectable> Selectable::FindSelectableOnLeft() const
{
    if (_navigation.mode == NavigationMode::Explicit)
        return _navigation.selectOnLeft;
    if (_navigation.mode == NavigationMode::Horizontal || _navigation.mode == NavigationMode::Automatic)
        return FindSelectable({-1.0f, 0.0f, 0.0f});
    return {};
}

Ref<Selectable> Selectable::FindSelectableOnRight() const
{
    if (_navigation.mode == NavigationMode::Explicit)
        return _navigation.selectOnRight;
    if (_navigation.mode == NavigationMode::Horizontal || _navigation.mode == NavigationMode::Automatic)
        return FindSelectable({1.0f, 0.0f, 0.0f});
    return {};
}

Ref<Selectable> Selectable::FindSelectableOnUp() const
{
    if (_navigation.mode == NavigationMode::Explicit)
        return _navigation.selectOnUp;
    if (_navigation.mode == NavigationMode::Vertical || _navigation.mode == NavigationMode::Automatic)
        return FindSelectable({0.0f, 1.0f, 0.0f});
    return {};
}

Ref<Selectable> Selectable::FindSelectableOnDown() const
{
    if (_navigation.mode == NavigationMode::Explicit)
        return _navigation.selectOnDown;
    if (_navigation.mode == NavigationMode::Vertical || _navigation.mode == NavigationMode::Automatic)
        return FindSelectable({0.0f, -1.0f, 0.0f});
    return {};
}

// Needed because explicit neighbours may be empty or switched off; in that case the event's
// selection is left as it was.
void Selectable::Navigate(AxisEventData& eventData, const Ref<Selectable>& target)
{
    if (target && target->IsActiveAndEnabled())
        eventData.SetSelectedObject(Ref<SceneObject>(target->Owner()));
}

// The four searches are virtual, so a subclass that returns nothing for a direction, as Scrollbar
// does along its own axis, blocks that move here too.
void Selectable::OnMove(AxisEventData& eventData)
{
    switch (eventData.moveDir) {
        case MoveDirection::Left:
            Navigate(eventData, FindSelectableOnLeft());
            break;
        case MoveDirection::Right:
            Navigate(eventData, FindSelectableOnRight());
            break;
        case MoveDirection::Up:
            Navigate(eventData, FindSelectableOnUp());
            break;
        case MoveDirection::Down:
            Navigate(eventData, FindSelectableOnDown());
            break;
        case MoveDirection::None:
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    Ref<EventSystem> system = EventSystem::Current();
    // Selecting comes before the pressed flag is set, so the evaluation below has the last word
    // and an interactable control ends up Pressed, not Selected.
    if (IsInteractable() && _navigation.mode != NavigationMode::None && system)
        system->SetSelectedGameObject(Ref<SceneObject>(Owner()), eventData);
    // Recorded even when the control is not interactable. Disabled outranks it, but a control
    // enabled while the button is still held then shows Pressed.
    _isPointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    _isPointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    _isPointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    _isPointerInside = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&)
{
    _hasSelection = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&)
{
    _hasSelection = false;
    EvaluateAndTransition();
}

}  // namespace Engine
