/*
 * Builds tweens that drive one property of a widget from its current value to a target. Each
 * function returns null for a missing widget, and otherwise hands the engine the widget, a getter,
 * a setter, the target and the duration. The getter and setter check their captured reference on
 * every call, because the widget may go away while the tween exists.
 */
#include "title/ui/title_ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"

namespace Dravel::TitleUiTweens {

// The result is null without a group, so a caller must check it before chaining further settings.
Engine::Ref<Engine::ValueTween<float>> FadeGroup(const Engine::Ref<Engine::CanvasGroup>& group, float to, float seconds)
{
    if (!group)
        return nullptr;
    return Engine::Tweens::To(
        group, [group] { return group ? group->Alpha() : 0.0f; },
        [group](const float& alpha) {
            if (group)
                group->SetAlpha(alpha);
        },
        to, seconds);
}

Engine::Ref<Engine::ValueTween<float>> FadeImage(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                 float seconds)
{
    if (!image)
        return nullptr;
    return Engine::Tweens::To(
        image, [image] { return image ? image->Color().w : 0.0f; },
        [image](const float& alpha) {
            if (!image)
                return;
            // The colour is read afresh at every step and only its alpha replaced, so a change
            // made to red, green or blue meanwhile is kept.
            glm::vec4 colour = image->Color();
            colour.w = alpha;
            image->SetColor(colour);
        },
        to, seconds);
}

// Drives all four channels, alpha included, so running it beside FadeImage on one image makes both
// write the alpha.
Engine::Ref<Engine::ValueTween<glm::vec4>> TintImage(const Engine::Ref<Engine::ImageGraphic>& image, glm::vec4 to,
                                                     float seconds)
{
    if (!image)
        return nullptr;
    return Engine::Tweens::To(
        image, [image] { return image ? image->Color() : glm::vec4(0.0f); },
        [image](const glm::vec4& colour) {
            if (image)
                image->SetColor(colour);
        },
        to, seconds);
}

Engine::Ref<Engine::ValueTween<float>> FillImage(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                 float seconds)
{
    if (!image)
        return nullptr;
    return Engine::Tweens::To(
        image, [image] { return image ? image->FillAmount() : 0.0f; },
        [image](const float& fill) {
            if (image)
                image->SetFillAmount(fill);
        },
        to, seconds);
}

// The target is an absolute anchored position, not an offset from the present one.
Engine::Ref<Engine::ValueTween<glm::vec2>> MoveAnchored(const Engine::Ref<Engine::RectTransform>& rect, glm::vec2 to,
                                                        float seconds)
{
    if (!rect)
        return nullptr;
    return Engine::Tweens::To(
        rect, [rect] { return rect ? rect->AnchoredPosition() : glm::vec2(0.0f); },
        [rect](const glm::vec2& position) {
            if (rect)
                rect->SetAnchoredPosition(position);
        },
        to, seconds);
}

}  // namespace Dravel::TitleUiTweens
