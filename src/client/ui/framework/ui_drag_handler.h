#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/ui/event_handlers.h"

#include <glm/glm.hpp>

#include <unordered_set>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class Graphic;
class ScrollRect;
class Transform;
}  // namespace Engine

namespace Korvane {

enum class ScrollRectAllowing : int { None = 0, AllowVerticalScrolling = 1, AllowHorizontalScrolling = 2 };

/// The base of every drag-and-drop element. A drag moves the element (rootTransform, else its own transform) to the
/// top of its root canvas under the pointer, with its button off and its graphics blind to hits so that drop
/// targets below receive them; at the end it goes back exactly where it was. A drag mostly along an allowed axis of
/// a surrounding scroll view scrolls that view instead, until it ends. Drop targets set IsDropped. With no canvas
/// above it the element is dragged under its own parent. Subclasses override CanDrag and the handlers, calling these.
class UIDragHandler : public Engine::Component,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
public:
    /// The objects whose drag is in progress.
    static const std::unordered_set<Engine::Ref<Engine::SceneObject>>& DraggingObjects();

    Engine::Ref<Engine::Transform> rootTransform;
    ScrollRectAllowing scrollRectAllowing = ScrollRectAllowing::None;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::AuthoredEvent<> onStart;
    Engine::AuthoredEvent<> onBeginDrag;
    Engine::AuthoredEvent<> onEndDrag;

    const Engine::Ref<Engine::Canvas>& CacheCanvas() const { return _cacheCanvas; }
    const std::vector<Engine::Ref<Engine::Graphic>>& CacheGraphics() const { return _cacheGraphics; }
    bool IsScrolling() const { return _isScrolling; }
    bool IsDropped() const { return _isDropped; }
    void SetIsDropped(bool dropped) { _isDropped = dropped; }

    virtual bool CanDrag() const { return true; }
    virtual bool CanDrop() const { return CanDrag() && !_isDropped && !_isScrolling; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    Engine::Ref<Engine::Canvas> _cacheCanvas;
    std::vector<Engine::Ref<Engine::Graphic>> _cacheGraphics;
    bool _isScrolling = false;
    bool _isDropped = false;
    int _defaultSiblingIndex = 0;
    Engine::Ref<Engine::Transform> _defaultParent;
    glm::vec3 _defaultLocalPosition{0.0f};
    glm::vec3 _defaultLocalScale{1.0f};
    Engine::Ref<Engine::Button> _attachedButton;
};

}  // namespace Korvane
