/*
 * Keeps a line component's points and style in its own fields and copies them into a RenderLine
 * created by the render world. Edits to the fields reach that item only through SyncItem. The item
 * starts disabled until SetItemEnabled turns it on.
 */
#include "engine/render/line_renderer.h"

#include "engine/base/describe.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

DESCRIBE(Engine::LineRenderer, Engine::Component,
         FIELDS(positions, useWorldSpace, loop, startWidth, endWidth, startColor, endColor, material, sortingOrder));

namespace Engine {

LineRenderer::LineRenderer() : _line(RenderSystem::World().CreateLineRenderer())
{
    _line->enabled = false;
}

void LineRenderer::SetPositionCount(int count)
{
    // Growing from two points to four repeats the second one twice; an empty line grows with
    // points at the origin. Negative counts empty it.
    const glm::vec3 last = positions.empty() ? glm::vec3(0.0f) : positions.back();
    positions.resize(static_cast<std::size_t>(std::max(count, 0)), last);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position)
{
    if (index >= 0 && index < PositionCount())
        positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= PositionCount())
        return glm::vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

Bounds LineRenderer::WorldBounds()
{
    // The bounds come from the item, which knows the fields only as of its last sync.
    SyncNow();
    return _line->WorldBounds();
}

void LineRenderer::SyncItem(bool moved)
{
    RenderLine& line = *_line;
    if (moved)
        line.localToWorld = GetTransform().LocalToWorldMatrix();
    line.positions = positions;
    line.useWorldSpace = useWorldSpace;
    line.loop = loop;
    line.startWidth = startWidth;
    line.endWidth = endWidth;
    line.startColor = startColor;
    line.endColor = endColor;
    line.material = material ? material->Material() : nullptr;
    line.layer = Owner().Layer();
    line.sortingOrder = sortingOrder;
}

}  // namespace Engine
