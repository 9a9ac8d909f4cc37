/*
 * Builds tweens for single properties of UI views, each from the view it belongs to, a getter, a
 * setter, a target and a duration. The lambdas capture their own copy of the reference, not the
 * caller's variable, so they can run after the function has returned. They test that reference on
 * every call because the view may be gone by then: a getter then answers zero and a setter does
 * nothing.
 */
#include "client/ui/framework/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"

namespace Korvane::UITweens {

Engine::Ref<Engine::ValueTween<float>> GroupAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float to,
                                                  float duration)
{
    return Engine::Tweens::To(
        group, [group] { return group ? group->Alpha() : 0.0f; },
        [group](const float& alpha) {
            if (group)
                group->SetAlpha(alpha);
        },
        to, duration);
}

Engine::Ref<Engine::ValueTween<float>> ImageAlpha(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                  float duration)
{
    return Engine::Tweens::To(
        image, [image] { return image ? image->Color().w : 0.0f; },
        [image](const float& alpha) {
            if (!image)
                return;
            // The colour is read afresh at each step and only w is replaced, so a red, green or
            // blue that other code changes meanwhile is kept. With (1, 0.5, 0, 1) and a step value
            // of 0.3 the image gets (1, 0.5, 0, 0.3).
            glm::vec4 colour = image->Color();
            colour.w = alpha;
            image->SetColor(colour);
        },
        to, duration);
}

Engine::Ref<Engine::ValueTween<glm::vec4>> ImageColor(const Engine::Ref<Engine::ImageGraphic>& image, glm::vec4 to,
                                                      float duration)
{
    // Each step writes all four channels, alpha included, so when this runs together with
    // ImageAlpha on one image, the alpha is whichever of the two stepped last.
    return Engine::Tweens::To(
        image, [image] { return image ? image->Color() : glm::vec4(0.0f); },
        [image](const glm::vec4& colour) {
            if (image)
                image->SetColor(colour);
        },
        to, duration);
}

Engine::Ref<Engine::ValueTween<float>> ImageFill(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                 float duration)
{
    return Engine::Tweens::To(
        image, [image] { return image ? image->FillAmount() : 0.0f; },
        [image](const float& amount) {
            if (image)
                image->SetFillAmount(amount);
        },
        to, duration);
}

Engine::Ref<Engine::ValueTween<glm::vec2>> AnchoredPosition(const Engine::Ref<Engine::RectTransform>& rect,
                                                            glm::vec2 to, float duration)
{
    // Each step writes both axes, so a position that other code sets while the tween runs is
    // overwritten at the next step.
    return Engine::Tweens::To(
        rect, [rect] { return rect ? rect->AnchoredPosition() : glm::vec2(0.0f); },
        [rect](const glm::vec2& position) {
            if (rect)
                rect->SetAnchoredPosition(position);
        },
        to, duration);
}

Engine::Ref<Engine::ValueTween<glm::vec2>> SizeDelta(const Engine::Ref<Engine::RectTransform>& rect, glm::vec2 to,
                                                     float duration)
{
    return Engine::Tweens::To(
        rect, [rect] { return rect ? rect->SizeDelta() : glm::vec2(0.0f); },
        [rect](const glm::vec2& size) {
            if (rect)
                rect->SetSizeDelta(size);
        },
        to, duration);
}

}  // namespace Korvane::UITweens
