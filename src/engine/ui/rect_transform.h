#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace Engine {

/// A rectangle in the parent's rectangle, y up. Anchors (0..1 of the parent's rectangle) place the corners; with
/// both anchors at one point, sizeDelta is the size, else it is what the rectangle adds to the anchored area.
/// anchoredPosition is where the pivot sits relative to the anchors' reference point. The object's Transform local
/// position follows these fields (x, y; z is kept), so on a screen-space canvas world positions are pixels.
/// A change is applied at once, to this rectangle and every rectangle below it. Setting a field to the value it has
/// changes nothing. Under an object with no RectTransform the parent rectangle is empty at the parent's origin.
/// Moving the Transform itself (a tween, a drag that sets the world position) moves the anchored position with it.
class RectTransform final : public Component {
public:
    enum class Axis : std::uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Edge : std::uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    /// x, y of the bottom-left corner relative to the pivot, then width, height; in local units.
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;

        glm::vec2 Min() const { return {x, y}; }
        glm::vec2 Max() const { return {x + width, y + height}; }
        glm::vec2 Size() const { return {width, height}; }
        glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
        /// Minimum edges inside, maximum edges outside.
        bool Contains(glm::vec2 point) const
        {
            return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
        }
        bool operator==(const Rect&) const = default;
    };

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor);
    glm::vec2 AnchoredPosition() const
    {
        FollowTransform();
        return _anchoredPosition;
    }
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 size);
    /// 0..1 of the rectangle; (0.5, 0.5) is the centre.
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    /// The offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 offset);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 offset);
    /// All five at once, applied once.
    void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition, glm::vec2 sizeDelta,
             glm::vec2 pivot);

    /// The local rectangle, relative to the pivot.
    Rect GetRect() const { return _rect; }
    glm::vec2 Size() const { return _rect.Size(); }
    /// Sets sizeDelta so that the rectangle has `size` along `axis` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors the rectangle to one edge of the parent at `inset`, with `size` along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Anchors to the parent's corners with no offsets: the rectangle fills its parent.
    void StretchToParent();

    /// Bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// The product of the local scales up to the root (on a screen-space canvas: the canvas scale factor).
    glm::vec3 OverallScale() const;

    /// Whether a screen point (pixels, y up) falls in the rectangle, seen straight on (screen-space canvases).
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    /// The screen point in this rectangle's local space (relative to the pivot).
    glm::vec2 ScreenPointToLocalPoint(glm::vec2 screenPoint) const;

    /// The rectangle of the parent's RectTransform, or an empty one when the parent has none.
    Rect ParentRect() const;
    /// Grows with every change of this rectangle's size or place; readers keep the value they last saw.
    std::uint32_t Version() const noexcept { return _version; }

    /// Brings this rectangle and those below it up to date after a change of parent, and tells the components of an
    /// object whose children were added, removed, reordered or (de)activated. Costs a comparison per rectangle when
    /// nothing changed; true when something did. The canvases run it every frame.
    bool Refresh();

protected:
    void Awake() override;

private:
    /// Recomputes the rectangle and the local position; true when either changed.
    bool Apply();
    void ApplyTree(bool force);
    void NotifyChanged();
    /// Takes a move made directly on the Transform into the anchored position.
    void FollowTransform() const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    /// The local x, y last written to (or seen on) the Transform; a difference is a move made on the Transform.
    mutable glm::vec2 _appliedLocal{0.0f};
    bool _applied = false;
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _pivot{0.5f};
    Rect _rect{-50.0f, -50.0f, 100.0f, 100.0f};
    Rect _parentRect{};
    std::uint32_t _version = 1;
    const Transform* _seenParent = nullptr;
    std::uint32_t _seenParentVersion = 0;
    std::uint64_t _childSignature = 0;
};

}  // namespace Engine
