/*
 * Runs an endless colour tween on this object's image. DisableLoop ends the running tween, both
 * before a new one starts and on disabling, so two tweens never work on the image at once.
 */
#include "client/components/ui_image_loop_fader.h"

#include "engine/base/describe.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image_graphic.h"

DESCRIBE(Korvane::UIImageLoopFader, Engine::Component, FIELDS(beforeColor, afterColor, fadeDuration),
         METHODS(DisableLoop));

namespace Korvane {

void UIImageLoopFader::OnEnable()
{
    if (!_image)
        _image = GetComponent<Engine::ImageGraphic>();
    DisableLoop();
    if (!_image)
        return;
    _image->SetColor(beforeColor);
    // The callbacks hold their own reference, not `this`, and test it on each call, as the image
    // may be gone by then.
    const Engine::Ref<Engine::ImageGraphic> image = _image;
    _tween = Engine::Tweens::To(
        image, [image] { return image ? image->Color() : glm::vec4(0.0f); },
        [image](const glm::vec4& color) {
            if (image)
                image->SetColor(color);
        },
        afterColor, fadeDuration);
    // With the default duration of 2, one fade there and back takes 4 seconds.
    _tween->SetLoops(-1, Engine::LoopType::Yoyo);
}

void UIImageLoopFader::OnDisable()
{
    DisableLoop();
}

void UIImageLoopFader::DisableLoop()
{
    if (_tween)
        _tween->Kill();
    _tween = {};
}

}  // namespace Korvane
