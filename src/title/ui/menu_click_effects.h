#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"
#include "title/ui/ani_tween.h"

#include <memory>

namespace Engine {
class ImageGraphic;
class Material;
class RectTransform;
}  // namespace Engine

namespace Dravel {

/// The shadow of a UI image, driven through its material: a press grows the two shadow scales from `startTarget` to
/// `endTarget` (each over its own time window) and fades them, and a click may move the first shadow's centre to
/// where the image was clicked.
class ShadowScaler : public AniTween, public Engine::IPointerClickHandler {
public:
    /// The material the image renders with, found at start-up.
    std::shared_ptr<Engine::Material> shadowMaterial;
    float scale1 = 1.0f;
    float scale2 = 1.0f;
    float startTarget = 1.0f;
    float endTarget = 3.0f;
    float startFrame = 0.0f;
    float endFrame = 1.0f;
    float startFrame2 = 0.0f;
    float endFrame2 = 1.0f;
    int level = 1;
    bool IsSetPositionClick = false;
    Engine::Ref<Engine::RectTransform> rectTransform;

    void PressImage();
    void OnPointerClick(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
};

/// Centres the circle effect of an image's material where the image is clicked, and tells the effect when.
class DynamicCircleCenter : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::ImageGraphic> targetImage;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

}  // namespace Dravel
