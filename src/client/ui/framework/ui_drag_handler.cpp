/*
 * Carries an element through a drag. Start caches what the drag needs and must run first, since it
 * fills the rootTransform that the handlers dereference. OnBeginDrag either hands the gesture to
 * the scroll view or records the element's place and lifts it out; OnEndDrag puts that record
 * back. _isScrolling is decided once, at the beginning, and picks the branch for the calls that
 * follow.
 */
#include "client/ui/framework/ui_drag_handler.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"

#include <cmath>

DESCRIBE_ENUM(Korvane::ScrollRectAllowing, None, AllowVerticalScrolling, AllowHorizontalScrolling);
DESCRIBE(Korvane::UIDragHandler, Engine::Component,
         FIELDS(rootTransform, scrollRectAllowing, scrollRect, onStart, onBeginDrag, onEndDrag));

namespace Korvane {

namespace ui_drag_handler_cpp {

// A function-local static is built on first call, so the set exists whenever it is asked for,
// whatever the order of static initialisation.
std::unordered_set<Engine::Ref<Engine::SceneObject>>& Dragging()
{
    static std::unordered_set<Engine::Ref<Engine::SceneObject>> objects;
    return objects;
}

// Registers a callback that empties the set, which otherwise loses an object only when OnEndDrag
// runs for it.
const Engine::ProcessReset::Registration registration{"dragging objects", [] { Dragging().clear(); }};

}  // namespace ui_drag_handler_cpp

const std::unordered_set<Engine::Ref<Engine::SceneObject>>& UIDragHandler::DraggingObjects()
{
    return ui_drag_handler_cpp::Dragging();
}

void UIDragHandler::Start()
{
    if (!rootTransform)
        rootTransform = Engine::Ref<Engine::Transform>(GetTransform());
    if (!scrollRect)
        scrollRect = GetComponentInParent<Engine::ScrollRect>();
    _cacheCanvas = {};
    if (Engine::Ref<Engine::Canvas> canvas = GetComponentInParent<Engine::Canvas>())
        _cacheCanvas = canvas->RootCanvas();
    _cacheGraphics.clear();
    // Only graphics that accept hits now are kept, so OnEndDrag can switch the whole list back on
    // without enabling one that was off from the start.
    for (const Engine::Ref<Engine::Graphic>& graphic :
         rootTransform->Owner().GetComponentsInChildren<Engine::Graphic>())
        if (graphic && graphic->RaycastTarget())
            _cacheGraphics.push_back(graphic);
    onStart.Invoke();
}

void UIDragHandler::OnBeginDrag(Engine::PointerEventData& eventData)
{
    if (scrollRect) {
        const float dx = std::fabs(eventData.delta.x);
        const float dy = std::fabs(eventData.delta.y);
        // The comparison is strict: with horizontal scrolling allowed, a delta of (6, 2) scrolls
        // the view, while (3, 3) drags the element.
        const bool pass = (scrollRectAllowing == ScrollRectAllowing::AllowHorizontalScrolling && dy < dx) ||
                          (scrollRectAllowing == ScrollRectAllowing::AllowVerticalScrolling && dx < dy);
        if (pass) {
            _isScrolling = true;
            scrollRect->OnBeginDrag(eventData);
            return;
        }
    }
    Engine::Transform& root = *rootTransform;
    // Recorded before the CanDrag test, because OnEndDrag restores these values even when the drag
    // was refused.
    _defaultSiblingIndex = root.Owner().SiblingIndex();
    _defaultParent =
        root.Parent() != nullptr ? Engine::Ref<Engine::Transform>(*root.Parent()) : Engine::Ref<Engine::Transform>();
    _defaultLocalPosition = root.LocalPosition();
    _defaultLocalScale = root.LocalScale();
    if (!CanDrag())
        return;
    ui_drag_handler_cpp::Dragging().insert(Engine::Ref<Engine::SceneObject>(Owner()));
    _isDropped = false;
    // With no canvas above, the element stays under its own parent and only comes to the front there.
    if (_cacheCanvas)
        root.SetParent(&_cacheCanvas->GetTransform(), true);
    // The count already includes the element, so with five children the index passed is 5, one
    // past the last slot.
    root.Owner().SetSiblingIndex(static_cast<int>(root.Parent() != nullptr ? root.Parent()->ChildCount() : 0));
    _attachedButton = root.Owner().GetComponent<Engine::Button>();
    if (_attachedButton)
        _attachedButton->SetEnabled(false);
    for (const Engine::Ref<Engine::Graphic>& graphic : _cacheGraphics)
        if (graphic)
            graphic->SetRaycastTarget(false);
    onBeginDrag.Invoke();
}

void UIDragHandler::OnDrag(Engine::PointerEventData& eventData)
{
    if (_isScrolling) {
        if (scrollRect)
            scrollRect->OnDrag(eventData);
        return;
    }
    // CanDrag is asked on each move, so an element whose answer turns false stays where it is
    // until the drag ends.
    if (CanDrag())
        rootTransform->SetPosition(glm::vec3(eventData.position, 0.0f));
}

void UIDragHandler::OnEndDrag(Engine::PointerEventData& eventData)
{
    if (_isScrolling) {
        if (scrollRect)
            scrollRect->OnEndDrag(eventData);
        _isScrolling = false;
        return;
    }
    ui_drag_handler_cpp::Dragging().erase(Engine::Ref<Engine::SceneObject>(Owner()));
    Engine::Transform& root = *rootTransform;
    // The parent goes back first, because the sibling index and the local position and scale
    // restored next are relative to it.
    root.SetParent(_defaultParent, false);
    root.Owner().SetSiblingIndex(_defaultSiblingIndex);
    root.SetLocalPosition(_defaultLocalPosition);
    root.SetLocalScale(_defaultLocalScale);
    if (_attachedButton)
        _attachedButton->SetEnabled(true);
    for (const Engine::Ref<Engine::Graphic>& graphic : _cacheGraphics)
        if (graphic)
            graphic->SetRaycastTarget(true);
    onEndDrag.Invoke();
}

}  // namespace Korvane
