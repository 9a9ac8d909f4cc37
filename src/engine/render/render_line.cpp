/*
 * Yields a line's world-space points, a loop closed by repeating the first, and bounds built from
 * them.
 */
#include "engine/render/render_line.h"

#include <algorithm>

namespace Engine {

std::vector<glm::vec3> RenderLine::WorldPositions() const
{
    std::vector<glm::vec3> out = positions;
    if (!useWorldSpace)
        for (glm::vec3& p : out)
            p = glm::vec3(localToWorld * glm::vec4(p, 1.0f));
    if (loop && out.size() > 2)
        out.push_back(out.front());
    return out;
}

Bounds RenderLine::WorldBounds() const
{
    Bounds b = Bounds::Empty();
    for (const glm::vec3& p : WorldPositions())
        b.Encapsulate(p);
    // Widths 0.1 and 0.4 add 0.2 to each extent; empty bounds stay empty.
    if (!b.IsEmpty())
        b.extents += glm::vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

}  // namespace Engine
