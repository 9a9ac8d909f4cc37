#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

class RectTransform;
class Scrollbar;

enum class MovementType : std::uint8_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

/// A scroll view: the content rectangle moves inside the viewport (the content's parent when none is set) by drag,
/// wheel and scroll bars, along the axes that are on. Normalised position 0..1 per axis: horizontal 0 shows the left
/// edge, vertical 0 the bottom. Elastic pulls content dragged past an edge back; clamped stops it there; inertia
/// keeps it moving after a drag. A control inside (a button) that does not handle drags leaves them to the view;
/// one that does can forward them by calling the view's drag operations. onValueChanged tells the new normalised
/// position whenever the content moved.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< Optional: the content's parent.
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Pixels per wheel step.
    float scrollSensitivity = 20.0f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    AuthoredEvent<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
    glm::vec2 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    /// The viewport in use: the set one, else the content's parent rectangle.
    Ref<RectTransform> ViewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
    };

    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    /// How far the content must move to lie inside its limits (zero when it does).
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalized(int axis, float value);
    void UpdateScrollbars();
    void OnHorizontalScrollbar(float value) { SetNormalized(0, value); }
    void OnVerticalScrollbar(float value) { SetNormalized(1, value); }
    /// True when a scroll bar was changed since the last call.
    bool ListenToScrollbars();
    glm::vec2 LocalPointer(glm::vec2 screenPoint) const;

    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _previousPosition{0.0f};
    bool _hasPrevious = false;
    glm::vec2 _previousContentSize{0.0f};
    Ref<Scrollbar> _listenedHorizontal;
    Ref<Scrollbar> _listenedVertical;
    bool _updatingScrollbars = false;
};

}  // namespace Engine
