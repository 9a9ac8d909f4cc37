#pragma once

#include "engine/base/ref.h"
#include "engine/ui/ui_behaviour.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Graphic;
class SceneObject;
struct CanvasBatcher;
struct UIRaycastHit;
namespace UIRaycast {
void RaycastAll(glm::vec2 screenPoint, std::vector<UIRaycastHit>& hits);
}

/// A screen-space drawing surface. A root canvas (none enabled above it) sizes its rectangle to the screen divided
/// by its scale factor and sits at the screen's centre, so world positions below it are pixels. A nested canvas
/// draws with its root, in hierarchy order (later siblings above), unless it overrides sorting. Roots draw in rising
/// sorting order, ties in order of enabling. Disabling the component hides its subtree; the objects keep updating.
/// Each frame (late) the canvases apply pending layout, re-emit dirty graphics and rebuild batches only where
/// something changed. On a server, which shows nothing, layout is still applied but the batches (and the graphics'
/// meshes) are built only when a raycast needs them.
class Canvas final : public UIBehaviour {
public:
    Canvas();
    ~Canvas() override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    /// A nested canvas with its own sorting order draws as a root of its own.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool override);
    /// Pixels per canvas unit on a root; set by a CanvasScaler when there is one.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float pixels) { _referencePixelsPerUnit = pixels; }

    bool IsRootCanvas() const;
    /// The outermost enabled canvas of this one's hierarchy (itself for a root).
    Ref<Canvas> RootCanvas() const;
    /// The sorting order it draws with: its own for a root or an override, else its root's.
    int RenderOrder() const;

    /// Draw batches after the last build (for a root or an overriding canvas; 0 for one that draws with its root).
    int BatchCount() const;

    /// Applies pending layout and rebuilds what is dirty in every canvas now.
    static void ForceUpdateCanvases();
    /// The roots (and overriding canvases) that draw, in drawing order, back first.
    static std::vector<Ref<Canvas>> DrawOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    std::int32_t ExecutionOrder() const override { return 1000000; }
    void OnTransformChildrenChanged() override;
    void OnCanvasHierarchyChanged() override;

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class RectMask2D;
    friend class Mask;
    friend struct CanvasBatcher;
    friend void UIRaycast::RaycastAll(glm::vec2 screenPoint, std::vector<UIRaycastHit>& hits);

    /// Draws its own batches: a root, or a nested canvas that overrides sorting.
    bool DrawsItself() const;
    /// The canvas that draws this one's graphics (itself, or the one above that draws).
    Canvas& DrawingCanvas();
    /// The drawing canvas above `object`'s (own) nearest enabled canvas; empty when there is none.
    static Ref<Canvas> DrawingCanvasOf(const SceneObject& object);
    static Ref<Canvas> NearestCanvasOf(const SceneObject& object, bool skipSelf);
    void MarkDirty();
    void UpdateNow();
    /// Builds the batches now if they are behind (on a server, where the frame's update leaves them).
    void BuildIfStale();
    void FitScreen();

    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
    std::uint64_t _enableSerial = 0;
    std::unique_ptr<CanvasBatcher> _batcher;
};

}  // namespace Engine
