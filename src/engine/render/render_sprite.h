#pragma once

#include "engine/render/frustum.h"

#include <glm/glm.hpp>
#include <memory>

namespace Engine {

class Material;
class Texture;

/// A rectangle of a texture. Its world size is the rectangle in pixels divided by pixelsPerUnit.
struct Sprite {
    std::shared_ptr<Texture> texture;
    /// In texture pixels, origin bottom left; width or height 0 means the whole texture.
    glm::vec4 rect{0.0f};
    /// 0..1 of the rectangle; (0.5, 0.5) is the centre.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    glm::vec4 PixelRect() const;
    /// Local size in world units.
    glm::vec2 Size() const;
};

/// A sprite drawn in the local x-y plane of localToWorld, seen from both sides. A z scale of 0 is
/// fine: nothing here needs the matrix inverted.
class RenderSprite {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    glm::mat4 localToWorld{1.0f};
    /// None: the renderer's default sprite material.
    std::shared_ptr<Material> material;
    bool enabled = true;
    int layer = 0;
    int sortingOrder = 0;

    /// The four corners in the world, bottom left, top left, top right, bottom right.
    void WorldCorners(glm::vec3 (&corners)[4]) const;
    Bounds WorldBounds() const;
};

}  // namespace Engine
