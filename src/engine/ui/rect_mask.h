#pragma once

#include "engine/ui/ui_behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

/// Clips everything below it to its rectangle (an axis-aligned rectangle on the screen), for drawing and for hits.
/// Nested clips intersect.
class RectMask2D final : public UIBehaviour {
public:
    /// Pixels kept inside the rectangle: left, bottom, right, top.
    glm::vec4 Padding() const { return _padding; }
    void SetPadding(glm::vec4 padding);

    /// The clip rectangle in screen pixels: min x, min y, max x, max y.
    glm::vec4 ScreenClipRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    void Changed();

    glm::vec4 _padding{0.0f};
};

/// Shows its subtree only where the graphic on its object is (its rectangle, and where that graphic is an image
/// with a sprite, the sprite's pixels with alpha), for drawing and for hits. With showMaskGraphic false the graphic
/// itself is not drawn.
class Mask final : public UIBehaviour {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show);

    /// Whether a screen point is inside the mask's shape.
    bool IsInside(glm::vec2 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    bool _showMaskGraphic = true;
};

}  // namespace Engine
