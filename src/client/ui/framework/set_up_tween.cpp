/*
 * Starts tweens of an object's position, alpha, scale, rotation and of nowValue, and tracks for
 * each mode whether its tween has finished. A tween setter clears the mode's flag through Begin,
 * creates the tween and passes it to Finish, whose completion callback sets the flag again. The
 * FadeActive family uses a callback of its own, which also switches the object's active state and
 * can destroy it. The SetButton methods are short forms that use timeDuration without delay or
 * looping. GroupAniTween builds on the fades to show one member and hide the others.
 */
#include "client/ui/framework/set_up_tween.h"

#include "engine/base/describe.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text_graphic.h"

#include <functional>

DESCRIBE_ENUM(Korvane::SetUpTween::Mode, Move, Fade, Scale, Vibe, Rotate, None, SumMode);
DESCRIBE_ENUM(Korvane::SetUpTween::Axis, X, Y, Z, XYZ);
DESCRIBE(Korvane::SetUpTween, Engine::Component, FIELDS(ease, timeDuration, maxAlpha, nowValue),
         METHODS(FadeActive, SetButtonFade, SetButtonMoveX, SetButtonMoveY, SetButtonMoveZ, SetButtonScale,
                 SetButtonScaleX, SetButtonScaleY, SetButtonScaleZ, SetButtonRotate, SetButtonVibe, SetButtonValue,
                 UpdateNowValue, SetForceFinish));
DESCRIBE(Korvane::GroupAniTween, Engine::Component, FIELDS(GroupSetUpTweens, startIndex), METHODS(SetShow));

namespace Korvane {
namespace set_up_tween {

/// The first fadeable component of an object, as a colour getter and setter.
struct Fadeable {
    std::function<glm::vec4()> get;
    std::function<void(glm::vec4)> set;
    // Tests only the getter, so whoever fills in one function must fill in both.
    explicit operator bool() const { return static_cast<bool>(get); }
};

// Returns false and leaves fadeable untouched when the component is missing, so calls for several
// types can be chained with ||. The stored functions test the graphic on each call, because a
// running tween may call them after it is gone.
template <class G>
bool FromGraphic(const Engine::SceneObject& object, Fadeable& fadeable)
{
    const Engine::Ref<G> graphic = object.GetComponent<G>();
    if (!graphic)
        return false;
    fadeable.get = [graphic] { return graphic ? graphic->Color() : glm::vec4(1.0f); };
    fadeable.set = [graphic](glm::vec4 colour) {
        if (graphic)
            graphic->SetColor(colour);
    };
    return true;
}

// The order of the tests is the precedence: an object with both a CanvasGroup and an image is
// faded through the group, and the image's colour stays as it is. Text comes last.
Fadeable Find(const Engine::SceneObject& object)
{
    Fadeable fadeable;
    if (const auto group = object.GetComponent<Engine::CanvasGroup>()) {
        // A group has only an alpha, so the getter reports white for the rest and the setter uses
        // nothing but w.
        fadeable.get = [group] { return glm::vec4(1.0f, 1.0f, 1.0f, group ? group->Alpha() : 1.0f); };
        fadeable.set = [group](glm::vec4 colour) {
            if (group)
                group->SetAlpha(colour.w);
        };
        return fadeable;
    }
    if (FromGraphic<Engine::ImageGraphic>(object, fadeable) || FromGraphic<Engine::RawImage>(object, fadeable))
        return fadeable;
    if (const auto sprite = object.GetComponent<Engine::SpriteRenderer>()) {
        fadeable.get = [sprite] { return sprite ? sprite->color : glm::vec4(1.0f); };
        fadeable.set = [sprite](glm::vec4 colour) {
            if (sprite)
                sprite->color = colour;
        };
        return fadeable;
    }
    if (const auto mesh = object.GetComponent<Engine::MeshRenderer>()) {
        fadeable.get = [mesh] {
            // The material is looked up on each call instead of being stored. A renderer without a
            // first material still counts as fadeable, but reads as white and ignores writes.
            const std::shared_ptr<Engine::Material> material = mesh ? mesh->Material(0) : nullptr;
            return material ? material->Color() : glm::vec4(1.0f);
        };
        fadeable.set = [mesh](glm::vec4 colour) {
            if (const std::shared_ptr<Engine::Material> material = mesh ? mesh->Material(0) : nullptr)
                material->SetColor(colour);
        };
        return fadeable;
    }
    if (FromGraphic<Engine::Text>(object, fadeable) || FromGraphic<Engine::RichText>(object, fadeable))
        return fadeable;
    // Nothing was found: both functions are empty, so the result tests false and callers can stop.
    return fadeable;
}

/// An alpha tween of the object's first fadeable component, targeting the transform.
Engine::Ref<Engine::ValueTween<float>> AlphaTween(Engine::Transform& transform, const Fadeable& fadeable, float to,
                                                  float duration)
{
    return Engine::Tweens::To(
        Engine::Ref<Engine::Transform>(transform), [get = fadeable.get] { return get().w; },
        [fadeable](const float& alpha) {
            // The colour is read anew at each step and only its alpha replaced, so a tint changed
            // by other code during the fade is kept.
            glm::vec4 colour = fadeable.get();
            colour.w = alpha;
            fadeable.set(colour);
        },
        to, duration);
}

/// A tween of one coordinate of the local or world position.
Engine::Ref<Engine::ValueTween<float>> AxisMove(Engine::Transform& transform, int axis, bool isLocal, float to,
                                                float duration)
{
    const Engine::Ref<Engine::Transform> t(transform);
    return Engine::Tweens::To(
        t, [t, axis, isLocal] { return (isLocal ? t->LocalPosition() : t->Position())[axis]; },
        [t, axis, isLocal](const float& value) {
            // Reads the whole position at each step and replaces one coordinate, which lets tweens
            // on different axes run side by side without overwriting each other.
            glm::vec3 position = isLocal ? t->LocalPosition() : t->Position();
            position[axis] = value;
            if (isLocal)
                t->SetLocalPosition(position);
            else
                t->SetPosition(position);
        },
        to, duration);
}

Engine::Ref<Engine::ValueTween<float>> AxisScale(Engine::Transform& transform, int axis, float to, float duration)
{
    const Engine::Ref<Engine::Transform> t(transform);
    return Engine::Tweens::To(
        t, [t, axis] { return t->LocalScale()[axis]; },
        [t, axis](const float& value) {
            // As with the position, the other two coordinates are read fresh and written back
            // unchanged.
            glm::vec3 scale = t->LocalScale();
            scale[axis] = value;
            t->SetLocalScale(scale);
        },
        to, duration);
}

// Guards the casts that use an axis as a vector index; XYZ names no single coordinate and is
// refused.
bool IsAxis(SetUpTween::Axis axis)
{
    return axis == SetUpTween::Axis::X || axis == SetUpTween::Axis::Y || axis == SetUpTween::Axis::Z;
}

}  // namespace set_up_tween

// The mode must be a valid slot of _isComplete, as this method does no range check of its own.
void SetUpTween::Begin(Mode mode)
{
    _isComplete[static_cast<std::size_t>(mode)] = false;
}

void SetUpTween::Finish(Engine::Tween& tween, Mode mode, float delay, bool isLoop, bool reLoop)
{
    tween.SetDelay(delay);
    // reLoop has an effect only together with isLoop: it chooses running back and forth over
    // starting again from the beginning.
    if (isLoop)
        tween.SetLoops(-1, reLoop ? Engine::LoopType::Yoyo : Engine::LoopType::Restart);
    // The callback holds a reference and tests it, since the component may be gone when the tween
    // completes.
    tween.OnComplete([self = Engine::Ref<SetUpTween>(*this), mode] {
        if (self)
            self->SetFinish(mode);
    });
}

void SetUpTween::FadeActive(bool active)
{
    FadeActiveHasDelay(active, 0.0f);
}

void SetUpTween::FadeActiveHasDelay(bool active, float delay)
{
    // Activation comes before the fade, so that a fade-in also works on an object that was
    // inactive. For a fade-out the object stays active until the tween completes.
    if (active)
        Owner().SetActive(true);
    // Hiding an object that is already inactive ends here, without a tween and without touching
    // the Fade flag.
    if (Owner().ActiveSelf())
        FadeActiveHasParam(active, false, delay);
}

void SetUpTween::FadeActiveHasDestroy(bool active, bool destroy)
{
    if (active)
        Owner().SetActive(true);
    if (Owner().ActiveSelf())
        FadeActiveHasParam(active, destroy, 0.0f);
}

void SetUpTween::FadeActiveHasParam(bool active, bool destroy, float delay)
{
    const set_up_tween::Fadeable fadeable = set_up_tween::Find(Owner());
    // Returns before Begin, so without a fadeable component the Fade flag and the active state
    // stay as they were.
    if (!fadeable)
        return;
    Begin(Mode::Fade);
    // The start alpha is applied at once, not after the delay. A fade-out therefore starts from
    // maxAlpha whatever the current alpha is: with maxAlpha 1, an object at 0.3 first goes to 1.
    SetAlpha(active ? 0.0f : maxAlpha);
    auto tween = set_up_tween::AlphaTween(GetTransform(), fadeable, active ? maxAlpha : 0.0f, timeDuration);
    // Finish is not used here because this completion must also set the active state;
    // SetCompleteActive marks the mode as finished itself.
    tween->SetEase(ease).SetDelay(delay).OnComplete([self = Engine::Ref<SetUpTween>(*this), active, destroy] {
        if (self)
            self->SetCompleteActive(active, destroy);
    });
}

// Ends a fade started by FadeActiveHasParam. The destroy request is honoured for both directions
// of the fade and comes last, after the object's state and the flag have been written.
void SetUpTween::SetCompleteActive(bool active, bool destroy)
{
    Owner().SetActive(active);
    _isComplete[static_cast<std::size_t>(Mode::Fade)] = true;
    if (destroy)
        Engine::Destroy(Owner());
}

bool SetUpTween::IsHasImage() const
{
    // True for whatever Find accepts, so a canvas group, sprite, mesh or text counts as well as an
    // image.
    return static_cast<bool>(set_up_tween::Find(Owner()));
}

glm::vec4 SetUpTween::GetColor() const
{
    const set_up_tween::Fadeable fadeable = set_up_tween::Find(Owner());
    // White stands in when there is nothing to read, which gives callers an alpha of 1.
    return fadeable ? fadeable.get() : glm::vec4(1.0f);
}

void SetUpTween::SetColor(glm::vec4 color)
{
    if (const set_up_tween::Fadeable fadeable = set_up_tween::Find(Owner()))
        fadeable.set(color);
}

void SetUpTween::SetAlpha(float alpha)
{
    // Goes through the full colour so that red, green and blue are written back as they were read.
    glm::vec4 colour = GetColor();
    colour.w = alpha;
    SetColor(colour);
}

void SetUpTween::SetFade(float posStart, float posTarget, float duration, Engine::Ease tweenEase, float delay,
                         bool isLoop, bool reLoop)
{
    const set_up_tween::Fadeable fadeable = set_up_tween::Find(Owner());
    // Leaving before Begin keeps the Fade flag from being cleared for a tween that is never
    // created. Unlike the FadeActive methods, this fade does not change the active state.
    if (!fadeable)
        return;
    Begin(Mode::Fade);
    SetAlpha(posStart);
    auto tween = set_up_tween::AlphaTween(GetTransform(), fadeable, posTarget, duration);
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::Fade, delay, isLoop, reLoop);
}

void SetUpTween::SetButtonFade(float posTarget)
{
    // Starts from the present alpha, so the fade begins without a jump.
    SetFade(GetColor().w, posTarget, timeDuration, Engine::Ease::OutSine, 0.0f, false, false);
}

void SetUpTween::SetMove(glm::vec3 posStart, glm::vec3 posTarget, float duration, Engine::Ease tweenEase, bool isLocal,
                         float delay, bool isLoop, bool reLoop)
{
    Begin(Mode::Move);
    // The move tween receives only its target, so the start position has to be in place before it
    // is created. With a delay the object already waits at posStart.
    Engine::Transform& transform = GetTransform();
    if (isLocal)
        transform.SetLocalPosition(posStart);
    else
        transform.SetPosition(posStart);
    auto tween = isLocal ? Engine::Tweens::LocalMove(transform, posTarget, duration)
                         : Engine::Tweens::Move(transform, posTarget, duration);
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::Move, delay, isLoop, reLoop);
}

void SetUpTween::SetMove(glm::vec3 posTarget, float duration, Engine::Ease tweenEase, bool isLocal, float delay)
{
    const Engine::Transform& transform = GetTransform();
    // Passes the current position as the start, in the same space as the target, so the object
    // does not jump before moving.
    SetMove(isLocal ? transform.LocalPosition() : transform.Position(), posTarget, duration, tweenEase, isLocal, delay,
            false, false);
}

void SetUpTween::SetMoveAxis(float posStart, float posTarget, float duration, Axis axis, Engine::Ease tweenEase,
                             bool isLocal, float delay, bool isLoop, bool reLoop)
{
    Begin(Mode::Move);
    if (!set_up_tween::IsAxis(axis))
        return;
    auto tween = set_up_tween::AxisMove(GetTransform(), static_cast<int>(axis), isLocal, posTarget, duration);
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::Move, delay, isLoop, reLoop);
}

void SetUpTween::SetButtonMoveX(float posTarget)
{
    // Both the start and isLocal refer to the local position, so posTarget is a coordinate
    // relative to the parent.
    SetMoveAxis(GetTransform().LocalPosition().x, posTarget, timeDuration, Axis::X, Engine::Ease::OutSine, true, 0.0f,
                false, false);
}

void SetUpTween::SetButtonMoveY(float posTarget)
{
    SetMoveAxis(GetTransform().LocalPosition().y, posTarget, timeDuration, Axis::Y, Engine::Ease::OutSine, true, 0.0f,
                false, false);
}

void SetUpTween::SetButtonMoveZ(float posTarget)
{
    SetMoveAxis(GetTransform().LocalPosition().z, posTarget, timeDuration, Axis::Z, Engine::Ease::OutSine, true, 0.0f,
                false, false);
}

void SetUpTween::SetScale(float start, float target, float duration, Engine::Ease tweenEase, float delay, bool isLoop,
                          bool reLoop)
{
    Begin(Mode::Scale);
    // One number is spread over all three axes, so a non-uniform scale is lost at this point; the
    // vector overload keeps the axes apart.
    GetTransform().SetLocalScale(glm::vec3(start));
    auto tween = Engine::Tweens::Scale(GetTransform(), target, duration);
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::Scale, delay, isLoop, reLoop);
}

void SetUpTween::SetScale(glm::vec3 start, glm::vec3 target, float duration, Engine::Ease tweenEase, float delay,
                          bool isLoop, bool reLoop)
{
    Begin(Mode::Scale);
    GetTransform().SetLocalScale(start);
    auto tween = Engine::Tweens::Scale(GetTransform(), target, duration);
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::Scale, delay, isLoop, reLoop);
}

void SetUpTween::SetButtonScale(float target)
{
    // The x scale stands for all three axes: an object at (2, 1, 1) is first set to (2, 2, 2) and
    // then scaled evenly to the target.
    SetScale(GetTransform().LocalScale().x, target, timeDuration, Engine::Ease::OutSine, 0.0f, false, false);
}

void SetUpTween::SetScaleAxis(float start, float target, float duration, Axis axis, Engine::Ease tweenEase, float delay,
                              bool isLoop, bool reLoop)
{
    Begin(Mode::Scale);
    if (!set_up_tween::IsAxis(axis))
        return;
    const int index = static_cast<int>(axis);
    // Only the chosen coordinate is set to the start value; the other two keep their current
    // scale.
    glm::vec3 scale = GetTransform().LocalScale();
    scale[index] = start;
    GetTransform().SetLocalScale(scale);
    auto tween = set_up_tween::AxisScale(GetTransform(), index, target, duration);
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::Scale, delay, isLoop, reLoop);
}

void SetUpTween::SetButtonScaleX(float target)
{
    SetScaleAxis(GetTransform().LocalScale().x, target, timeDuration, Axis::X, Engine::Ease::OutSine, 0.0f, false,
                 false);
}

void SetUpTween::SetButtonScaleY(float target)
{
    SetScaleAxis(GetTransform().LocalScale().y, target, timeDuration, Axis::Y, Engine::Ease::OutSine, 0.0f, false,
                 false);
}

void SetUpTween::SetButtonScaleZ(float target)
{
    SetScaleAxis(GetTransform().LocalScale().z, target, timeDuration, Axis::Z, Engine::Ease::OutSine, 0.0f, false,
                 false);
}

void SetUpTween::SetRotate(glm::vec3 start, glm::vec3 target, float duration, Engine::Ease tweenEase, bool isLocal,
                           float delay, bool isLoop, bool reLoop)
{
    Begin(Mode::Rotate);
    Engine::Transform& transform = GetTransform();
    // The start angles are applied in the same space in which the tween will run, so isLocal has
    // to select both calls alike.
    if (isLocal)
        transform.SetLocalEulerAngles(start);
    else
        transform.SetEulerAngles(start);
    auto tween = isLocal ? Engine::Tweens::LocalRotate(transform, target, duration)
                         : Engine::Tweens::Rotate(transform, target, duration);
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::Rotate, delay, isLoop, reLoop);
}

void SetUpTween::SetButtonRotate(float target)
{
    const glm::vec3 angles = GetTransform().LocalEulerAngles();
    // The x and y angles are the same in start and target, so only z turns.
    SetRotate(angles, {angles.x, angles.y, target}, timeDuration, Engine::Ease::OutSine, true, 0.0f, false, false);
}

void SetUpTween::SetVibe(int level, float duration, Engine::Ease tweenEase, float delay, bool isLoop, bool reLoop)
{
    Begin(Mode::Vibe);
    // The level is used twice: level 3 gives a strength of 30 on each axis, and 3 itself is the
    // last argument of the shake.
    const float strength = static_cast<float>(level) * 10.0f;
    auto tween = Engine::Tweens::ShakePosition(GetTransform(), duration, glm::vec3(strength), level);
    tween->SetEase(ease);
    Finish(*tween, Mode::Vibe, delay, isLoop, reLoop);
}

void SetUpTween::SetButtonVibe(int level)
{
    SetVibe(level, timeDuration, ease, 0.0f, false, false);
}

void SetUpTween::SetValue(float start, float target, float duration, Engine::Ease tweenEase, float delay, bool isLoop,
                          bool reLoop)
{
    // The value tween uses the None slot, so GetFinish(Mode::None) tells whether nowValue has
    // arrived.
    Begin(Mode::None);
    // The tween changes no transform, but is bound to this one so that SetForceFinish can stop it
    // together with the others.
    auto tween = Engine::Tweens::Float(Engine::Ref<Engine::Transform>(GetTransform()), start, target, duration,
                                       [self = Engine::Ref<SetUpTween>(*this)](float value) {
                                           if (self)
                                               self->nowValue = value;
                                       });
    tween->SetEase(tweenEase);
    Finish(*tween, Mode::None, delay, isLoop, reLoop);
}

void SetUpTween::SetButtonValue(float target)
{
    // Continues from the last value: after a run that ended at 5, a call with 8 counts from 5 to
    // 8.
    SetValue(nowValue, target, timeDuration, Engine::Ease::OutSine, 0.0f, false, false);
}

bool SetUpTween::GetFinish(Mode mode) const
{
    const auto index = static_cast<std::size_t>(mode);
    // A mode outside the array counts as finished, so a caller waiting on it is not held up;
    // SetFinish ignores such a mode.
    return index >= _isComplete.size() || _isComplete[index];
}

void SetUpTween::SetFinish(Mode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    if (index < _isComplete.size())
        _isComplete[index] = true;
}

void SetUpTween::SetForceFinish()
{
    // Tweens are found by their target, the transform, so this also reaches tweens that other code
    // has bound to it.
    Engine::Tweens::KillTarget(GetTransform());
    // The flags are set directly, so that no mode depends on the completion callback of a tween
    // that was just killed.
    _isComplete.fill(true);
}

void GroupAniTween::SetShow(int num)
{
    // Asking again for the index shown last does nothing, which keeps a repeated call from
    // restarting the fades. An index out of range is ignored and leaves the current member
    // showing.
    if (GroupSetUpTweens.empty() || num < 0 || num >= static_cast<int>(GroupSetUpTweens.size()) || num == _lastIndex)
        return;
    for (std::size_t i = 0; i < GroupSetUpTweens.size(); ++i)
        if (const Engine::Ref<SetUpTween>& member = GroupSetUpTweens[i])
            member->FadeActiveHasDelay(static_cast<int>(i) == num, 0.0f);
    _lastIndex = num;
}

}  // namespace Korvane
