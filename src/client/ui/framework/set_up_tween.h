#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Tween;
}

namespace Korvane {

/// Starts common tweens on its own element (fade in and out with the object switched at the end, move, scale,
/// rotate, shake, a plain value) and keeps one complete flag per kind, so that screens can poll whether the last
/// tween of a kind ended. Tweens are not remembered: a new call on the same property starts another one. Every tween
/// targets the element's transform, so SetForceFinish kills them all. Completion callbacks hold the component
/// weakly. The SetButton* operations take a single target, for buttons and other UI events.
class SetUpTween : public Engine::Component {
public:
    /// Also the index into the complete flags.
    enum class Mode : std::int32_t { Move = 0, Fade = 1, Scale = 2, Vibe = 3, Rotate = 4, None = 5, SumMode = 6 };
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2, XYZ = 3 };

    /// Of the fade-active operations and of every shake.
    Engine::Ease ease = Engine::Ease::OutSine;
    /// Of the fade-active operations and of every SetButton* operation.
    float timeDuration = 0.33f;
    float maxAlpha = 1.0f;
    /// What the value tween drives.
    float nowValue = 0.0f;

    void FadeActive(bool active);
    void FadeActiveHasDelay(bool active, float delay);
    void FadeActiveHasDestroy(bool active, bool destroy);
    void FadeActiveHasParam(bool active, bool destroy, float delay);
    void SetCompleteActive(bool active, bool destroy);

    /// Whether the element has a canvas group, image, raw image, sprite, mesh or text to fade.
    bool IsHasImage() const;
    /// A canvas group gives white with its alpha; none gives white.
    glm::vec4 GetColor() const;
    void SetColor(glm::vec4 color);
    void SetAlpha(float alpha);

    void SetFade(float posStart, float posTarget, float duration, Engine::Ease tweenEase, float delay, bool isLoop,
                 bool reLoop);
    void SetButtonFade(float posTarget);
    void SetMove(glm::vec3 posStart, glm::vec3 posTarget, float duration, Engine::Ease tweenEase, bool isLocal,
                 float delay, bool isLoop, bool reLoop);
    void SetMove(glm::vec3 posTarget, float duration, Engine::Ease tweenEase, bool isLocal, float delay);
    /// Tweens one coordinate from where it stands (posStart is not applied); XYZ starts nothing.
    void SetMoveAxis(float posStart, float posTarget, float duration, Axis axis, Engine::Ease tweenEase, bool isLocal,
                     float delay, bool isLoop, bool reLoop);
    void SetButtonMoveX(float posTarget);
    void SetButtonMoveY(float posTarget);
    void SetButtonMoveZ(float posTarget);
    void SetScale(float start, float target, float duration, Engine::Ease tweenEase, float delay, bool isLoop,
                  bool reLoop);
    void SetScale(glm::vec3 start, glm::vec3 target, float duration, Engine::Ease tweenEase, float delay, bool isLoop,
                  bool reLoop);
    /// All three axes first take the current x.
    void SetButtonScale(float target);
    void SetScaleAxis(float start, float target, float duration, Axis axis, Engine::Ease tweenEase, float delay,
                      bool isLoop, bool reLoop);
    void SetButtonScaleX(float target);
    void SetButtonScaleY(float target);
    void SetButtonScaleZ(float target);
    void SetRotate(glm::vec3 start, glm::vec3 target, float duration, Engine::Ease tweenEase, bool isLocal, float delay,
                   bool isLoop, bool reLoop);
    void SetButtonRotate(float target);
    /// Shakes with strength level x 10 and vibrato level, eased by `ease` (the argument is not applied).
    void SetVibe(int level, float duration, Engine::Ease tweenEase, float delay, bool isLoop, bool reLoop);
    void SetButtonVibe(int level);
    void SetValue(float start, float target, float duration, Engine::Ease tweenEase, float delay, bool isLoop,
                  bool reLoop);
    void SetButtonValue(float target);
    void UpdateNowValue(float value) { nowValue = value; }

    /// True for SumMode, which has no flag.
    bool GetFinish(Mode mode) const;
    /// Nothing for SumMode.
    void SetFinish(Mode mode);
    /// Kills the element's tweens without completing them and sets every flag.
    void SetForceFinish();

private:
    void Begin(Mode mode);
    /// Loops, delay and the completion that sets the flag of `mode`.
    void Finish(Engine::Tween& tween, Mode mode, float delay, bool isLoop, bool reLoop);

    std::array<bool, 6> _isComplete{true, true, true, true, true, true};
};

/// Shows one element of a group of SetUpTweens: the chosen one fades in, the others out.
class GroupAniTween : public Engine::Component {
public:
    std::vector<Engine::Ref<SetUpTween>> GroupSetUpTweens;
    /// Authored; no operation reads it.
    int startIndex = 0;

    /// Nothing for an index past the group or the one shown last.
    void SetShow(int num);
    int LastIndex() const { return _lastIndex; }

private:
    int _lastIndex = -1;
};

}  // namespace Korvane
