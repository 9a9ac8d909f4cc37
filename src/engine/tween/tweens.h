#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/tween/tween.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class AudioSource;
class Transform;

/// What a view implements so that its alpha (an image, a fading group), fill amount, colour, size or anchored
/// position can be tweened. The tween's target is the object that implements it.
class ITweenAlpha {
public:
    virtual ~ITweenAlpha() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};
class ITweenFill {
public:
    virtual ~ITweenFill() = default;
    virtual float FillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};
class ITweenColor {
public:
    virtual ~ITweenColor() = default;
    virtual Color TweenColor() const = 0;
    virtual void SetTweenColor(const Color& colour) = 0;
};
class ITweenRect {
public:
    virtual ~ITweenRect() = default;
    virtual glm::vec2 SizeDelta() const = 0;
    virtual void SetSizeDelta(glm::vec2 size) = 0;
    virtual glm::vec2 AnchoredPosition() const = 0;
    virtual void SetAnchoredPosition(glm::vec2 position) = 0;
};

/// A tween that moves a value from where it is (or from a given value) to an end value.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(Ref<Object> target, std::function<T()> get, std::function<void(const T&)> set, T to, float duration);
    /// Starts from `from` instead of the current value; returns the tween for chaining.
    ValueTween& From(T from);
    /// Starts from the end value and moves to the current one.
    ValueTween& From();
    const T& StartValue() const noexcept { return _from; }
    const T& EndValue() const noexcept { return _to; }

protected:
    void Capture() override;
    void Apply(float t) override;

private:
    std::function<T()> _get;
    std::function<void(const T&)> _set;
    T _from{};
    T _to{};
    bool _hasFrom = false;
    bool _reverse = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<glm::vec2>;
extern template class ValueTween<glm::vec3>;
extern template class ValueTween<glm::vec4>;
extern template class ValueTween<Color>;
extern template class ValueTween<glm::quat>;

/// Making and stopping tweens. Every tween made here runs from the next frame on; the targets are held as Refs.
namespace Tweens {

/// Any value through a getter and a setter; `target` (may be empty) ends the tween when it dies.
Ref<ValueTween<float>> To(Ref<Object> target, std::function<float()> get, std::function<void(const float&)> set,
                          float to, float duration);
Ref<ValueTween<glm::vec2>> To(Ref<Object> target, std::function<glm::vec2()> get,
                              std::function<void(const glm::vec2&)> set, glm::vec2 to, float duration);
Ref<ValueTween<glm::vec3>> To(Ref<Object> target, std::function<glm::vec3()> get,
                              std::function<void(const glm::vec3&)> set, glm::vec3 to, float duration);
Ref<ValueTween<glm::vec4>> To(Ref<Object> target, std::function<glm::vec4()> get,
                              std::function<void(const glm::vec4&)> set, glm::vec4 to, float duration);
Ref<ValueTween<Color>> To(Ref<Object> target, std::function<Color()> get, std::function<void(const Color&)> set,
                          Color to, float duration);
/// A bare float from `from` to `to`, handed to `onValue`.
Ref<ValueTween<float>> Float(Ref<Object> target, float from, float to, float duration,
                             std::function<void(float)> onValue);

Ref<ValueTween<glm::vec3>> Move(Transform& transform, glm::vec3 to, float duration);
Ref<ValueTween<glm::vec3>> LocalMove(Transform& transform, glm::vec3 to, float duration);
Ref<ValueTween<float>> LocalMoveX(Transform& transform, float to, float duration);
Ref<ValueTween<glm::vec3>> Scale(Transform& transform, glm::vec3 to, float duration);
Ref<ValueTween<glm::vec3>> Scale(Transform& transform, float to, float duration);
/// To world Euler angles in degrees, the short way round.
Ref<ValueTween<glm::quat>> Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
Ref<ValueTween<glm::quat>> LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
/// Shakes the local position by up to `strength`, fading out, about `vibrato` times a second; ends where it began.
Ref<Tween> ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10);

Ref<ValueTween<float>> Volume(AudioSource& source, float to, float duration);

Ref<ValueTween<float>> Alpha(ITweenAlpha& view, float to, float duration);
Ref<ValueTween<float>> Fill(ITweenFill& view, float to, float duration);
Ref<ValueTween<Color>> ColorTo(ITweenColor& view, Color to, float duration);
Ref<ValueTween<glm::vec2>> Size(ITweenRect& view, glm::vec2 to, float duration);
Ref<ValueTween<glm::vec2>> AnchorPos(ITweenRect& view, glm::vec2 to, float duration);
Ref<ValueTween<float>> AnchorPosX(ITweenRect& view, float to, float duration);

Ref<Sequence> MakeSequence();

/// Kills without completing. Returns how many were killed.
int Kill(const Ref<Tween>& tween);
int KillTarget(const Object& target);
int KillAll();
/// Tweens running (sequences count once).
int ActiveCount();

}  // namespace Tweens
}  // namespace Engine
