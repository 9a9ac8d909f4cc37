/*
 * Keeps screen-space canvases fitted, laid out and batched, and decides which canvas draws which
 * graphics. Enabled canvases sit in one shared registry with a rising serial. Who draws is found
 * by walking up the parents, so enabling, disabling or changing the override also dirties the
 * drawing canvas above. An update fits a root to the screen, applies pending layout and only then
 * builds batches, since these hold positions that layout may move.
 */
#include "engine/ui/canvas.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/device/platform.h"
#include "engine/render/render_overlay.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_batcher.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_stats.h"

#include <algorithm>

DESCRIBE(Engine::Canvas, Engine::UIBehaviour,
         PROPERTIES((sortingOrder, SortingOrder, SetSortingOrder),
                    (overrideSorting, OverrideSorting, SetOverrideSorting), (scaleFactor, ScaleFactor, SetScaleFactor),
                    (referencePixelsPerUnit, ReferencePixelsPerUnit, SetReferencePixelsPerUnit)));

namespace Engine {

namespace canvas_registry {

struct State {
    std::vector<Ref<Canvas>> enabled;
    std::uint64_t serial = 0;
};

State& TheState()
{
    static State state;
    return state;
}

void Reset()
{
    TheState() = State{};
}

const ProcessReset::Registration registration{"ui canvases", &Reset};

void NotifyHierarchy(const SceneObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i)))
            graphic->SetVerticesDirty();
}

}  // namespace canvas_registry

Canvas::Canvas() : _batcher(std::make_unique<CanvasBatcher>())
{
    _batcher->overlay = RenderSystem::World().CreateOverlay();
    _batcher->overlay->enabled = false;
}

// Defined here, where CanvasBatcher is a complete type, because destroying the unique_ptr needs
// its full definition.
Canvas::~Canvas() = default;

void Canvas::SetSortingOrder(int order)
{
    if (order == _sortingOrder)
        return;
    _sortingOrder = order;
    MarkDirty();
}

void Canvas::SetOverrideSorting(bool override)
{
    if (override == _overrideSorting)
        return;
    _overrideSorting = override;
    MarkDirty();
    // The graphics below join or leave the batches of the canvas above, so that one has to rebuild
    // too.
    if (Ref<Canvas> above = NearestCanvasOf(Owner(), true))
        above->DrawingCanvas().MarkDirty();
}

void Canvas::SetScaleFactor(float factor)
{
    // Written as a negation so that NaN is refused along with zero and negative factors; FitScreen
    // divides by this value.
    if (!(factor > 0.0f) || factor == _scaleFactor)
        return;
    _scaleFactor = factor;
    MarkDirty();
    if (IsRootCanvas())
        FitScreen();
}

Ref<Canvas> Canvas::NearestCanvasOf(const SceneObject& object, bool skipSelf)
{
    const Transform* at = &object.GetTransform();
    if (skipSelf)
        at = at->Parent();
    for (; at != nullptr; at = at->Parent()) {
        Ref<Canvas> canvas = at->Owner().GetComponent<Canvas>();
        // Tests the component's own Enabled; a disabled canvas is passed over and the search goes
        // on upwards.
        if (canvas && canvas->Enabled())
            return canvas;
    }
    return {};
}

bool Canvas::IsRootCanvas() const
{
    return !NearestCanvasOf(Owner(), true);
}

Ref<Canvas> Canvas::RootCanvas() const
{
    Ref<Canvas> root(const_cast<Canvas&>(*this));
    while (Ref<Canvas> above = NearestCanvasOf(root->Owner(), true))
        root = above;
    return root;
}

bool Canvas::DrawsItself() const
{
    return _overrideSorting || IsRootCanvas();
}

Canvas& Canvas::DrawingCanvas()
{
    Canvas* at = this;
    while (!at->DrawsItself()) {
        // DrawsItself was false, so there is an enabled canvas above and the result is not empty.
        // The loop ends at the root at the latest.
        Ref<Canvas> above = NearestCanvasOf(at->Owner(), true);
        at = above.Get();
    }
    return *at;
}

Ref<Canvas> Canvas::DrawingCanvasOf(const SceneObject& object)
{
    Ref<Canvas> nearest = NearestCanvasOf(object, false);
    if (!nearest)
        return {};
    return Ref<Canvas>(nearest->DrawingCanvas());
}

int Canvas::RenderOrder() const
{
    if (_overrideSorting || IsRootCanvas())
        return _sortingOrder;
    return RootCanvas()->_sortingOrder;
}

int Canvas::BatchCount() const
{
    return DrawsItself() ? static_cast<int>(_batcher->overlay->batchCount) : 0;
}

void Canvas::MarkDirty()
{
    _batcher->dirty = true;
}

void Canvas::OnEnable()
{
    canvas_registry::State& state = canvas_registry::TheState();
    state.enabled.emplace_back(*this);
    // Each enabling takes a new serial, so a canvas switched off and on again ranks last among
    // those of equal sorting order.
    _enableSerial = ++state.serial;
    MarkDirty();
    if (Ref<Canvas> above = NearestCanvasOf(Owner(), true))
        above->DrawingCanvas().MarkDirty();
    OnCanvasHierarchyChanged();
}

void Canvas::OnDisable()
{
    auto& list = canvas_registry::TheState().enabled;
    // Entries whose canvas has died are swept out along with this one.
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
    _batcher->overlay->enabled = false;
    _batcher->overlay->batchCount = 0;
    if (Ref<Canvas> above = NearestCanvasOf(Owner(), true))
        above->DrawingCanvas().MarkDirty();
}

void Canvas::OnTransformChildrenChanged()
{
    MarkDirty();
}

void Canvas::OnCanvasHierarchyChanged()
{
    // Graphics below may now draw with another canvas: make them all emit again there.
    GetTransform().VisitDescendants(false, [](const SceneObject& object) {
        canvas_registry::NotifyHierarchy(object);
        return true;
    });
    canvas_registry::NotifyHierarchy(Owner());
}

void Canvas::FitScreen()
{
    const glm::vec2 screen = UIScreen::Size();
    RectTransform& rect = GetRectTransform();
    // On a 1920 by 1080 screen with a factor of 2, the rectangle is 960 by 540 units, centred at
    // (960, 540), and the scale of 2 below brings it back to full pixel size.
    rect.Set({0.0f, 0.0f}, {0.0f, 0.0f}, screen * 0.5f, screen / _scaleFactor, {0.5f, 0.5f});
    Transform& transform = GetTransform();
    const glm::vec3 scale(_scaleFactor, _scaleFactor, _scaleFactor);
    if (transform.LocalScale() != scale)
        transform.SetLocalScale(scale);
}

void Canvas::LateUpdate()
{
    UpdateNow();
}

void Canvas::UpdateNow()
{
    CanvasBatcher& batcher = *_batcher;
    if (!DrawsItself()) {
        // The overlay may still be on from a time when this canvas drew itself; its graphics now
        // go into another canvas's batches.
        batcher.overlay->enabled = false;
        return;
    }
    if (IsRootCanvas())
        FitScreen();
    RectTransform& rect = GetRectTransform();
    bool changed = rect.Refresh();
    if (LayoutRebuilder::HasPending()) {
        LayoutRebuilder::RebuildPending();
        // Layout may have altered this rectangle since the first refresh. Refresh stands left of
        // the || so that it runs even when changed is already true.
        changed = rect.Refresh() || changed;
    }
    // A server shows nothing: its batches wait until something asks for them (a pointer's raycast).
    if (Platform::IsServer()) {
        // changed is local and would be lost on return, so it is kept in dirty for BuildIfStale.
        batcher.dirty = batcher.dirty || changed;
        return;
    }
    // PosesChanged goes through the recorded entries, so it comes last and is skipped when a
    // rebuild is already certain.
    if (changed || batcher.dirty || batcher.PosesChanged())
        batcher.Build(*this);
    batcher.overlay->enabled = true;
    batcher.overlay->sortOrder = RenderOrder();
    batcher.overlay->sequence = _enableSerial;
}

void Canvas::BuildIfStale()
{
    // Neither fits the screen nor applies layout: it batches the graphics where the last update
    // left them.
    CanvasBatcher& batcher = *_batcher;
    if (DrawsItself() && (batcher.dirty || batcher.PosesChanged()))
        batcher.Build(*this);
}

std::vector<Ref<Canvas>> Canvas::DrawOrder()
{
    std::vector<Ref<Canvas>> order;
    for (const Ref<Canvas>& canvas : canvas_registry::TheState().enabled)
        if (canvas && canvas->IsActiveAndEnabled() && canvas->DrawsItself())
            order.push_back(canvas);
    // Orders 0, 1, 0 with serials 3, 1, 2 come out as serials 2, 3, 1.
    std::stable_sort(order.begin(), order.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        const int ra = a->RenderOrder();
        const int rb = b->RenderOrder();
        return ra != rb ? ra < rb : a->_enableSerial < b->_enableSerial;
    });
    return order;
}

void Canvas::ForceUpdateCanvases()
{
    // By index and without a sorted copy: an unchanged frame allocates nothing.
    const auto& enabled = canvas_registry::TheState().enabled;
    // The size is read anew on each pass and entries are reached by index, since a canvas enabled
    // during an update would grow the vector and could invalidate iterators.
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (Canvas* canvas = enabled[i].Get(); canvas != nullptr && canvas->IsActiveAndEnabled()) {
            canvas->UpdateNow();
            // UpdateNow returns before building on a server, so the batches are completed here.
            if (Platform::IsServer())
                canvas->BuildIfStale();
        }
}

}  // namespace Engine
