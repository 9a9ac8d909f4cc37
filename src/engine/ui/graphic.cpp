/*
 * Turns changes to a graphic into marks that later work picks up, and builds its triangles on
 * demand. Colour and rectangle changes set the vertex flag and mark the drawing canvas; a state
 * tint marks the canvas alone, so the cached mesh survives. Mesh() is where the flag is consumed:
 * it empties the cached builder and lets the virtual OnPopulateMesh refill it.
 */
#include "engine/ui/graphic.h"

#include "engine/base/describe.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_stats.h"

DESCRIBE(Engine::Graphic, Engine::UIBehaviour,
         PROPERTIES((color, Color, SetColor), (raycastTarget, RaycastTarget, SetRaycastTarget)), FIELDS(material));

namespace Engine {

void Graphic::SetColor(glm::vec4 color)
{
    if (color == _color)
        return;
    _color = color;
    SetVerticesDirty();
}

void Graphic::SetStateTint(glm::vec4 tint)
{
    if (tint == _stateTint)
        return;
    _stateTint = tint;
    MarkCanvas();
}

std::shared_ptr<Material> Graphic::GetMaterial()
{
    // Copy and source are dropped together, so assigning the same asset again later clones it
    // afresh instead of reviving old property values.
    if (!material) {
        _ownMaterial = nullptr;
        _ownMaterialSource = nullptr;
        return nullptr;
    }
    // A new authored material replaces the copy made of the old one.
    if (!_ownMaterial || _ownMaterialSource != material.Get()) {
        _ownMaterial = material->Material()->Clone();
        _ownMaterialSource = material.Get();
    }
    return _ownMaterial;
}

Ref<Canvas> Graphic::GetCanvas() const
{
    return Canvas::NearestCanvasOf(Owner(), false);
}

void Graphic::SetVerticesDirty()
{
    _verticesDirty = true;
    MarkCanvas();
}

void Graphic::SetLayoutDirty()
{
    if (Ref<RectTransform> rect = GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Graphic::SetMaterialDirty()
{
    MarkCanvas();
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

const UIMeshBuilder& Graphic::Mesh()
{
    if (_verticesDirty) {
        // Cleared before OnPopulateMesh runs, so a SetVerticesDirty() made while populating stays
        // set and causes another rebuild on the next call.
        _verticesDirty = false;
        _mesh.Clear();
        OnPopulateMesh(_mesh);
        ++UIScreen::Stats().meshRebuilds;
    }
    return _mesh;
}

void Graphic::OnPopulateMesh(UIMeshBuilder& mesh)
{
    const RectTransform::Rect rect = GetRectTransform().GetRect();
    mesh.AddRect(rect.Min(), rect.Max(), {0.0f, 0.0f}, {1.0f, 1.0f}, _color);
}

void Graphic::OnEnable()
{
    SetAllDirty();
}

void Graphic::OnDisable()
{
    // Reset at once, so Depth() reports "not drawn" without waiting for the next batch build.
    _depth = -1;
    MarkCanvas();
    SetLayoutDirty();
}

void Graphic::OnDestroy()
{
    MarkCanvas();
}

void Graphic::OnRectTransformDimensionsChange()
{
    SetVerticesDirty();
}

void Graphic::OnCanvasHierarchyChanged()
{
    MarkCanvas();
}

void Graphic::MarkCanvas()
{
    if (Ref<Canvas> canvas = Canvas::DrawingCanvasOf(Owner()))
        canvas->MarkDirty();
}

}  // namespace Engine
