#pragma once

#include "engine/render/render_assets.h"
#include "engine/render/render_component.h"
#include "engine/render/render_line.h"

#include <memory>
#include <vector>

namespace Engine {

/// A polyline drawn as a camera-facing ribbon, its width and colour running from start to end. With
/// `useWorldSpace` off the points are local to the object and follow it.
class LineRenderer final : public RenderComponent {
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    Ref<MaterialAsset> material;
    int sortingOrder = 0;

    LineRenderer();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with copies of the last point, or shrinks.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    Bounds WorldBounds();

protected:
    void SyncItem(bool moved) override;
    void SetItemEnabled(bool enabled) override { _line->enabled = enabled; }

private:
    std::shared_ptr<RenderLine> _line;
};

}  // namespace Engine
