#pragma once

#include "engine/base/ref.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace Engine {

class Canvas;
class Material;
class MaterialAsset;
class Texture;

/// Something a canvas draws: a subclass emits its triangles in OnPopulateMesh, in the local space of its rectangle,
/// and tells what changed through the dirty calls. The canvas rebuilds a graphic's triangles only when its vertices
/// are dirty and re-batches only when something under it changed, so an unchanged graphic costs nothing per frame.
/// Setting a property to the value it has marks nothing dirty.
class Graphic : public UIBehaviour {
public:
    /// Multiplies the vertex colours (and the texture).
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color);
    /// A multiplier over Color() that a control above sets to show its state (a disabled button dims its label),
    /// so views may keep writing Color(). Applied when batching: a change re-batches without new triangles.
    glm::vec4 StateTint() const { return _stateTint; }
    void SetStateTint(glm::vec4 tint);
    /// Whether the UI raycast can hit it.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// An authored material whose properties the graphic's effects drive (a shadow, a click circle); none by
    /// default. The canvas draws the graphic with its own UI shader unless this names a UI effect shader
    /// (Shaders::UIShadow, Shaders::UIClickCircle), whose effect it then adds over the graphic.
    Ref<MaterialAsset> material;
    /// This graphic's own copy of `material`, made on first use; null without one.
    std::shared_ptr<Material> GetMaterial();

    /// The nearest enabled canvas above (or on) this object; empty when there is none.
    Ref<Canvas> GetCanvas() const;
    /// The texture the triangles sample; null draws untextured (white).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    /// The triangles must be emitted again.
    void SetVerticesDirty();
    /// The preferred size may have changed: the layout above is marked for a rebuild.
    void SetLayoutDirty();
    /// The texture or the way of drawing changed: the canvas batches again.
    void SetMaterialDirty();
    void SetAllDirty();
    bool VerticesDirty() const noexcept { return _verticesDirty; }

    /// Emits the triangles now if they are dirty, and returns them (local space, colour applied).
    const UIMeshBuilder& Mesh();

    /// Whether a screen point inside the rectangle counts as a hit (the alpha threshold of an image).
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) const { return true; }
    /// The place in its canvas's drawing order after the last batch build; -1 when not drawn.
    int Depth() const noexcept { return _depth; }

protected:
    Graphic() = default;

    /// Emits the triangles; the default is one untextured rectangle of the graphic's colour.
    virtual void OnPopulateMesh(UIMeshBuilder& mesh);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnCanvasHierarchyChanged() override;

private:
    friend class Canvas;
    friend struct CanvasBatcher;

    /// Tells the canvas above that it must batch again.
    void MarkCanvas();

    glm::vec4 _color{1.0f};
    glm::vec4 _stateTint{1.0f};
    bool _raycastTarget = true;
    bool _verticesDirty = true;
    int _depth = -1;
    UIMeshBuilder _mesh;
    std::shared_ptr<Material> _ownMaterial;
    const void* _ownMaterialSource = nullptr;
};

}  // namespace Engine
