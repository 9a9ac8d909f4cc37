#pragma once

#include "engine/base/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

class Graphic;
class Selectable;
class UISprite;

enum class NavigationMode : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

/// How keyboard and gamepad moves leave a control. Horizontal and vertical search one axis only; wrapAround then
/// goes on from the far end. Explicit uses the four neighbours as given.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    bool wrapAround = false;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

enum class SelectionTransition : std::uint8_t { None = 0, ColorTint = 1, SpriteSwap = 2 };
enum class SelectionState : std::uint8_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

/// The tints of the target graphic per state, multiplied by colorMultiplier. A state change fades from the shown
/// colour to the new tint over fadeDuration seconds of unscaled time (0 or less: at once); set-up changes are instant.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

/// The sprites the target image shows per state; an empty one shows the image's own.
struct SpriteState {
    Ref<UISprite> highlightedSprite;
    Ref<UISprite> pressedSprite;
    Ref<UISprite> selectedSprite;
    Ref<UISprite> disabledSprite;
};

/// The base of the controls: interactable, selection state with its look on the target graphic, and keyboard or
/// gamepad navigation. A subclass may override the state change, the select handling and the four neighbour
/// searches; an override should call the base first. The active selectables are listed for the automatic search.
class Selectable : public UIBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    /// The active selectables, in the order they were enabled.
    static std::vector<Ref<Selectable>> AllSelectables();

    const Navigation& GetNavigation() const { return _navigation; }
    void SetNavigation(const Navigation& navigation) { _navigation = navigation; }
    SelectionTransition Transition() const { return _transition; }
    void SetTransition(SelectionTransition transition);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& GetSpriteState() const { return _spriteState; }
    void SetSpriteState(const SpriteState& state);
    const Ref<Graphic>& TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Ref<Graphic> graphic);

    /// The control's own flag.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// The wider test: its own flag, and no fade group above that forbids interaction.
    virtual bool IsInteractable() const;

    SelectionState CurrentSelectionState() const;
    /// Makes this the selected object of the current event system (nothing without one, or while it selects).
    virtual void Select();

    virtual Ref<Selectable> FindSelectable(glm::vec3 direction) const;
    virtual Ref<Selectable> FindSelectableOnLeft() const;
    virtual Ref<Selectable> FindSelectableOnRight() const;
    virtual Ref<Selectable> FindSelectableOnUp() const;
    virtual Ref<Selectable> FindSelectableOnDown() const;

    void OnMove(AxisEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    /// Steps a running colour fade.
    void LateUpdate() override;

    /// Shows `state` on the target graphic (tint or sprite).
    virtual void DoStateTransition(SelectionState state, bool instant);
    bool IsPressed() const { return IsActiveAndEnabled() && _isPointerDown; }
    bool IsHighlighted() const { return IsActiveAndEnabled() && _isPointerInside && !_isPointerDown; }
    void EvaluateAndTransition(bool instant = false);
    /// Moves the selection to `target` when it is active.
    void Navigate(AxisEventData& eventData, const Ref<Selectable>& target);

private:
    Navigation _navigation;
    SelectionTransition _transition = SelectionTransition::ColorTint;
    ColorBlock _colors;
    SpriteState _spriteState;
    Ref<Graphic> _targetGraphic;
    bool _interactable = true;
    bool _groupsAllow = true;
    bool _isPointerInside = false;
    bool _isPointerDown = false;
    bool _hasSelection = false;
    Ref<UISprite> _baseSprite;  ///< The image's own sprite, kept while a swap shows another.
    bool _swapped = false;
    bool _fading = false;
    glm::vec4 _fadeFrom{1.0f};
    glm::vec4 _fadeTo{1.0f};
    float _fadeElapsed = 0.0f;
};

}  // namespace Engine
