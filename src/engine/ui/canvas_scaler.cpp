/*
 * Turns the screen size into a scale factor and pushes it, with the reference pixels per unit, to
 * the canvas on the same object. It does so on enabling and in every LateUpdate, so edits to the
 * plain public fields take effect without setters. Canvases that are not root are left alone.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/base/describe.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_stats.h"

#include <algorithm>
#include <cmath>

DESCRIBE_ENUM(Engine::ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
DESCRIBE_ENUM(Engine::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);
DESCRIBE(Engine::CanvasScaler, Engine::UIBehaviour,
         FIELDS(uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight,
                referencePixelsPerUnit));

namespace Engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Both sizes are raised to at least 1 per axis, which keeps the divisions and logarithms below
    // finite for a zero size.
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    const glm::vec2 screen = glm::max(screenSize, glm::vec2(1.0f));
    const float byWidth = screen.x / reference.x;
    const float byHeight = screen.y / reference.y;
    // With an 800x600 reference and a 1600x900 screen the ratios are 2 and 1.5: Expand gives 1.5,
    // Shrink gives 2.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space: a screen twice as wide and half as high as the reference scales by 1 at 0.5.
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logWidth = std::log2(byWidth);
            const float logHeight = std::log2(byHeight);
            return std::exp2(logWidth + (logHeight - logWidth) * match);
        }
    }
}

void CanvasScaler::Handle()
{
    Ref<Canvas> canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas())
        return;
    canvas->SetScaleFactor(ScaleFactorFor(UIScreen::Size()));
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::OnEnable()
{
    Handle();
}

void CanvasScaler::OnDisable()
{
    // Puts the factor back to 1, since no later update will maintain it.
    if (Ref<Canvas> canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        canvas->SetScaleFactor(1.0f);
}

void CanvasScaler::LateUpdate()
{
    Handle();
}

}  // namespace Engine
