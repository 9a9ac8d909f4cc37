#pragma once

#include "engine/scene/component.h"

namespace Engine {

class RectTransform;

/// The base of the UI components: the hooks through which rectangles, canvases and fade groups tell the components
/// on their object that something they depend on changed. The hooks run inside the call that made the change.
class UIBehaviour : public Component {
public:
    /// The RectTransform of the object; added with the component, so it is there unless removed by hand (throws then).
    RectTransform& GetRectTransform() const;

protected:
    UIBehaviour() = default;
    void AddRequiredComponents() override;

    /// The rectangle of this object changed size or place relative to its parent.
    virtual void OnRectTransformDimensionsChange() {}
    /// A child was added, removed, reordered, activated or deactivated below this object's rectangle.
    virtual void OnTransformChildrenChanged() {}
    /// A canvas above this object was added, removed, enabled or disabled.
    virtual void OnCanvasHierarchyChanged() {}
    /// A fade group on this object or above it changed.
    virtual void OnCanvasGroupChanged() {}

private:
    friend class RectTransform;
    friend class Canvas;
    friend class CanvasGroup;
};

}  // namespace Engine
