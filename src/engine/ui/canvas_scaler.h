#pragma once

#include "engine/ui/ui_behaviour.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace Engine {

enum class ScaleMode : std::uint8_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
/// 0: blend width and height by matchWidthOrHeight (in log space); 1: expand (the canvas is at least the reference
/// size); 2: shrink (the canvas is at most the reference size).
enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

/// Sets the scale factor of the root canvas on its object from the screen size, every frame before the canvas draws.
class CanvasScaler final : public UIBehaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// ConstantPixelSize.
    float scaleFactor = 1.0f;
    /// ScaleWithScreenSize.
    glm::vec2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    /// The scale factor for a screen of that size with the current settings.
    float ScaleFactorFor(glm::vec2 screenSize) const;
    /// Applies it to the canvas now.
    void Handle();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    std::int32_t ExecutionOrder() const override { return 999000; }
};

}  // namespace Engine
