#pragma once

#include "engine/base/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

#include <cstdint>

namespace Engine {

class UISprite;

enum class ImageType : std::uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
/// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the corner 0 bottom-left, 1 top-left,
/// 2 top-right, 3 bottom-right. Radial180 and Radial360: the edge 0 bottom, 1 left, 2 top, 3 right.
using FillOrigin = int;

/// A sprite (or a plain colour with none) drawn into the rectangle: stretched, nine-sliced (the border stays at its
/// pixel size, scaled by the canvas's reference pixels per unit), tiled, or filled part way (bars and cooldown
/// dials). With preserveAspect a simple or filled image keeps the sprite's shape inside the rectangle.
/// An alpha hit threshold above 0 makes hits only where the sprite's alpha reaches it (the texture's CPU pixels).
/// (Engine::Image is the renderer's pixel buffer, hence the name.)
class ImageGraphic : public Graphic, public ILayoutElement {
public:
    const Ref<UISprite>& Sprite() const { return _sprite; }
    void SetSprite(Ref<UISprite> sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    /// 0..1; clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    float AlphaHitTestMinimumThreshold() const { return _alphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { _alphaHitThreshold = threshold; }

    /// Resizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    /// The sprite's alpha under a screen point (1 with no sprite or no CPU pixels, 0 outside the drawn area).
    float AlphaAt(glm::vec2 screenPoint) const;

    std::shared_ptr<Texture> MainTexture() const override;
    bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(UIMeshBuilder& mesh) override;

private:
    /// Pixels of the sprite per canvas unit.
    float PixelsPerUnit() const;
    /// The drawing rectangle (min x, min y, max x, max y) after preserveAspect.
    glm::vec4 DrawingRect(bool shouldPreserveAspect) const;
    void PopulateSimple(UIMeshBuilder& mesh) const;
    void PopulateSliced(UIMeshBuilder& mesh) const;
    void PopulateTiled(UIMeshBuilder& mesh) const;
    void PopulateFilled(UIMeshBuilder& mesh) const;
    /// The sprite uv of a point in the drawing rectangle given 0..1 across it; false where nothing is drawn.
    bool UvAt(glm::vec2 normalized, glm::vec2& uv) const;

    Ref<UISprite> _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    FillOrigin _fillOrigin = 0;
    float _alphaHitThreshold = 0.0f;
};

}  // namespace Engine
