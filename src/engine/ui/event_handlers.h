#pragma once

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_data.h"

#include <vector>

namespace Engine {

/// The UI events, as interfaces that a component implements to receive them. The event system sends each to the
/// active components of the object concerned; an exception from one handler is logged and ends only that call.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// A press and release on the same object, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// At the press, on the object that would take the drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
/// An object receives drags only if it implements this (also when it only begins or ends them).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
/// On the object under the pointer when a drag ends, before the dragged object gets its end.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
/// Every frame, on the selected object.
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& eventData) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

/// Sending an event to the handlers of an object.
namespace ExecuteEvents {

namespace Detail {
/// The object's active and enabled components, copied so that a handler may change the object.
std::vector<Ref<Component>> ActiveComponents(const SceneObject& object);
void ReportHandlerError(const Component& component) noexcept;
}  // namespace Detail

/// Whether an active component of `object` implements H.
template <class H>
bool CanHandle(const SceneObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled() && dynamic_cast<H*>(&component) != nullptr)
            return true;
    }
    return false;
}

/// Calls `call(H&)` on every active handler of `target`; true when there was one.
template <class H, class F>
bool Execute(const Ref<SceneObject>& target, const F& call)
{
    if (!target || !target->ActiveInHierarchy())
        return false;
    bool handled = false;
    for (const Ref<Component>& component : Detail::ActiveComponents(*target)) {
        if (!component || !component->IsActiveAndEnabled())
            continue;
        H* handler = dynamic_cast<H*>(component.Get());
        if (handler == nullptr)
            continue;
        handled = true;
        try {
            call(*handler);
        } catch (...) {
            Detail::ReportHandlerError(*component);
        }
    }
    return handled;
}

/// The first object from `object` up (itself included) with an active H; empty when none.
template <class H>
Ref<SceneObject> GetEventHandler(const Ref<SceneObject>& object)
{
    if (!object)
        return {};
    for (Transform* at = &object->GetTransform(); at != nullptr; at = at->Parent())
        if (CanHandle<H>(at->Owner()))
            return Ref<SceneObject>(at->Owner());
    return {};
}

/// Sends to the first object from `root` up that handles H; returns it (empty when none).
template <class H, class F>
Ref<SceneObject> ExecuteHierarchy(const Ref<SceneObject>& root, const F& call)
{
    Ref<SceneObject> handler = GetEventHandler<H>(root);
    if (handler)
        Execute<H>(handler, call);
    return handler;
}

}  // namespace ExecuteEvents

}  // namespace Engine
