#pragma once

#include "engine/base/ref.h"

#include <glm/glm.hpp>

namespace Engine {
class CanvasGroup;
class ImageGraphic;
class RectTransform;
template <class T>
class ValueTween;
}  // namespace Engine

/// Tweens of UI views that hold their view weakly: a view that dies ends its tween, and a step never reaches it.
namespace Korvane::UITweens {

Engine::Ref<Engine::ValueTween<float>> GroupAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float to,
                                                  float duration);
/// The image colour's alpha; its red, green and blue stay.
Engine::Ref<Engine::ValueTween<float>> ImageAlpha(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                  float duration);
/// The whole image colour.
Engine::Ref<Engine::ValueTween<glm::vec4>> ImageColor(const Engine::Ref<Engine::ImageGraphic>& image, glm::vec4 to,
                                                      float duration);
Engine::Ref<Engine::ValueTween<float>> ImageFill(const Engine::Ref<Engine::ImageGraphic>& image, float to,
                                                 float duration);
Engine::Ref<Engine::ValueTween<glm::vec2>> AnchoredPosition(const Engine::Ref<Engine::RectTransform>& rect,
                                                            glm::vec2 to, float duration);
Engine::Ref<Engine::ValueTween<glm::vec2>> SizeDelta(const Engine::Ref<Engine::RectTransform>& rect, glm::vec2 to,
                                                     float duration);

}  // namespace Korvane::UITweens
