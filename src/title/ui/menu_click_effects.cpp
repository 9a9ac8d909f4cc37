/*
 * Turns presses and clicks on UI images into material properties that a shader reads. For the
 * shadow, a press queues two tweens on the inherited tween base, and each frame the update steps
 * them, copies their values into two scales and writes scales and alphas to the image's material.
 * A click can shift the first shadow in between, and that shift lasts until the update finds the
 * tweens finished. The circle effect keeps no state of its own: a click writes its centre and time
 * straight to the target image's material.
 */
#include "title/ui/menu_click_effects.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/material.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"

#include <fmt/core.h>

#include <algorithm>

// shadowMaterial and rectTransform are not listed here; Start looks both up on the component's own
// object.
DESCRIBE(Dravel::ShadowScaler, Dravel::AniTween,
         FIELDS(scale1, scale2, startTarget, endTarget, startFrame, endFrame, startFrame2, endFrame2, level,
                IsSetPositionClick),
         METHODS(PressImage));
DESCRIBE(Dravel::DynamicCircleCenter, Engine::Component, FIELDS(targetImage));

namespace Dravel {

namespace menu_click_effects_cpp {

constexpr glm::vec4 kNoOffset{0.0f};

/// The colour's alpha replaced, its RGB kept.
void SetAlpha(Engine::Material& material, const char* name, float alpha)
{
    glm::vec4 colour = material.GetColor(name);
    colour.w = alpha;
    material.SetColor(name, colour);
}

}  // namespace menu_click_effects_cpp

void ShadowScaler::Start()
{
    AniTween::Start();
    rectTransform = GetComponent<Engine::RectTransform>();
    if (const Engine::Ref<Engine::ImageGraphic> image = GetComponent<Engine::ImageGraphic>())
        shadowMaterial = image->GetMaterial();
    // Without an image or material the member stays empty, and Update and OnPointerClick both test
    // it before use.
    if (!shadowMaterial)
        return;
    shadowMaterial->SetVector("_ShadowOffset1", menu_click_effects_cpp::kNoOffset);
    shadowMaterial->SetVector("_ShadowOffset2", menu_click_effects_cpp::kNoOffset);
}

// Starts both tweens under Mode::NONE, the mode Update asks about. Group::X and Group::Y keep them
// apart, so Update can read the first scale from CalValue.x and the second from CalValue.y.
void ShadowScaler::PressImage()
{
    vSetUp(startTarget, endTarget, startFrame, endFrame, Mode::NONE, AnimPattern::SinRapidStartSlowEnd, Group::X, 0.0f,
           false, false, level, OutMode::NONE);
    vSetUp(startTarget, endTarget, startFrame2, endFrame2, Mode::NONE, AnimPattern::UseAnimationCurve, Group::Y, 0.0f,
           false, false, level, OutMode::NONE);
}

void ShadowScaler::Update()
{
    namespace self = menu_click_effects_cpp;
    StepStatuses();
    if (!shadowMaterial)
        return;
    Engine::Material& material = *shadowMaterial;
    // This branch repeats on every frame spent in the finished state, so an offset written by a
    // click is cleared again at the next such update.
    if (bGetFinish(Mode::NONE)) {
        scale1 = scale2 = 1.0f;
        material.SetVector("_ShadowOffset1", self::kNoOffset);
        material.SetVector("_ShadowOffset2", self::kNoOffset);
        self::SetAlpha(material, "_ShadowColor1", 0.0f);
        self::SetAlpha(material, "_ShadowColor2", 0.0f);
    } else {
        // With the default targets 1 and 3 the divisor is -2, so a scale of 1 gives alpha -1 and a
        // scale of 3 gives -3. The two targets must differ, since their difference is the divisor.
        scale1 = CalValue.x;
        scale2 = CalValue.y;
        // Negative with the default range; the shader takes the value as it is.
        self::SetAlpha(material, "_ShadowColor1", 2.0f * scale1 / (startTarget - endTarget));
        self::SetAlpha(material, "_ShadowColor2", 2.0f * scale2 / (startTarget - endTarget));
    }
    material.SetFloat("_ShadowScale1", scale1);
    material.SetFloat("_ShadowScale2", scale2);
}

void ShadowScaler::OnPointerClick(Engine::PointerEventData& eventData)
{
    if (!IsSetPositionClick || !rectTransform || !shadowMaterial)
        return;
    const glm::vec2 local = rectTransform->ScreenPointToLocalPoint(eventData.position);
    const Engine::RectTransform::Rect rect = rectTransform->GetRect();
    // Maps a local coordinate to 0..1 across the rect; a rect without size yields 0 instead of a
    // division by zero.
    const auto along = [](float value, float min, float size) {
        return size > 0.0f ? std::clamp((value - min) / size, 0.0f, 1.0f) : 0.0f;
    };
    const float u = along(local.x, rect.x, rect.width);
    const float v = along(local.y, rect.y, rect.height);
    Engine::Log::Info("ShadowScaler", "UV Point: {}", fmt::format("({:.2f}, {:.2f})", u, v));
    // The offset is measured from the middle: a click at the centre gives (0, 0), one at u = 0.25
    // gives 0.25 in x.
    shadowMaterial->SetVector("_ShadowOffset1", glm::vec4(0.5f - u, 0.5f - v, 0.0f, 0.0f));
}

void DynamicCircleCenter::OnPointerClick(Engine::PointerEventData& eventData)
{
    if (!targetImage)
        return;
    const Engine::Ref<Engine::RectTransform> rectTransform = targetImage->GetComponent<Engine::RectTransform>();
    const std::shared_ptr<Engine::Material> material = targetImage->GetMaterial();
    if (!rectTransform || !material)
        return;
    const glm::vec2 local = rectTransform->ScreenPointToLocalPoint(eventData.position);
    const Engine::RectTransform::Rect rect = rectTransform->GetRect();
    // Not clamped: a point outside the rect lies outside 0..1. A rect without size has no inside to map into.
    const auto along = [](float value, float min, float size) { return size != 0.0f ? (value - min) / size : 0.0f; };
    // With a rect starting at -50 and 200 wide, a local x of 0 becomes 0.25, and a local x of 200
    // becomes 1.25.
    material->SetVector("_Center",
                        glm::vec4(along(local.x, rect.x, rect.width), along(local.y, rect.y, rect.height), 0.0f, 0.0f));
    material->SetFloat("_TriggerTime", static_cast<float>(Engine::Time::Seconds()));
}

}  // namespace Dravel
