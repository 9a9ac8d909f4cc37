#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Material;
class Texture;

/// One corner of a screen-space triangle: pixels with y up (z unused), uv, colour 0..1 (not premultiplied).
struct OverlayVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// Triangles drawn with one texture, one clip rectangle and one stencil state.
struct OverlayBatch {
    /// Null draws white.
    std::shared_ptr<Texture> texture;
    std::vector<OverlayVertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Scissor in pixels (min x, min y, max x, max y) when `clip` is set.
    bool clip = false;
    glm::vec4 clipRect{0.0f};
    /// Drawn only where the stencil equals `stencilRef` (0 everywhere at first).
    int stencilRef = 0;
    /// +1: the triangles raise the stencil by one where they are drawn (a mask's shape), -1 lower it again; the
    /// colour is written only when `writeColor`.
    int stencilChange = 0;
    bool writeColor = true;
    /// Discards fragments whose alpha is below this while changing the stencil (a mask's sprite shape).
    float alphaCutoff = 0.0f;
    /// A UI effect material (Shaders::UIShadow, Shaders::UIClickCircle) drawn over the triangles' own colour, its
    /// properties read when the batch is drawn, so an animated effect needs no rebuild; null for none. Such a batch
    /// holds one graphic, whose rectangle in pixels (min x, min y, max x, max y) is `effectRect`.
    std::shared_ptr<const Material> effect;
    glm::vec4 effectRect{0.0f};
};

/// A list of screen-space batches drawn over everything after the cameras, in rising `sortOrder` (ties in order of
/// creation). Its owner fills `batches` up to `batchCount` and may keep unused batches beyond it for reuse.
class RenderOverlay {
public:
    std::vector<OverlayBatch> batches;
    std::size_t batchCount = 0;
    int sortOrder = 0;
    /// Breaks ties of sortOrder; the owner sets it (e.g. from the order of enabling).
    std::uint64_t sequence = 0;
    bool enabled = true;
};

}  // namespace Engine
