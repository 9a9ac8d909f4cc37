#pragma once

#include "engine/base/ref.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class CanvasGroup;
class ImageGraphic;
class RectTransform;
class Tween;
template <class T>
class ValueTween;
}  // namespace Engine

namespace Dravel {

/// The fades and moves of the title's screens over the engine's tweens. Each tween dies with its widget; none of
/// them kills earlier tweens of the widget.
namespace TitleUiTweens {

Engine::Ref<Engine::ValueTween<float>> FadeGroup(const Engine::Ref<Engine::CanvasGroup>& group, float to,
                                                 float seconds);
/// The image colour's alpha.
Engine::Ref<Engine::ValueTween<float>> FadeImage(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                 float seconds);
Engine::Ref<Engine::ValueTween<glm::vec4>> TintImage(const Engine::Ref<Engine::ImageGraphic>& image, glm::vec4 to,
                                                     float seconds);
Engine::Ref<Engine::ValueTween<float>> FillImage(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                 float seconds);
Engine::Ref<Engine::ValueTween<glm::vec2>> MoveAnchored(const Engine::Ref<Engine::RectTransform>& rect, glm::vec2 to,
                                                        float seconds);

}  // namespace TitleUiTweens

}  // namespace Dravel
