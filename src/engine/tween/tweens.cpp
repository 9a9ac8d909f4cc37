/*
 * Builds tweens for transforms, audio and views, and steps them from one shared list. A factory
 * wraps its object in a getter and a setter and puts the new tween in the list, where it can still
 * be configured until the next animation phase. Step then advances the clocks through Goto and
 * drops what has ended, died or joined a sequence. Kills only mark tweens and leave the list for
 * Step to clear. The list is made, and its phase handler registered, on first use and again after
 * Reset.
 */
#include "engine/tween/tweens.h"

#include "engine/audio/audio_source.h"
#include "engine/base/process_reset.h"
#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {
namespace tweens {

class Hook final : public Object {};

struct State {
    std::vector<Ref<Tween>> running;
    Ref<Object> hookOwner;
};

// Held by pointer, so that no state can be told from an empty list: Hooked registers the phase
// handler just when it is null.
std::unique_ptr<State>& Slot()
{
    static std::unique_ptr<State> state;
    return state;
}

void Reset()
{
    Slot().reset();
}

const ProcessReset::Registration resetRegistration{"tweens", &Reset};

State& Hooked()
{
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<State>();
        slot->hookOwner = MakeShared<Hook>();
        FrameLoop::AddPhaseHandler(Phase::Animation, *slot->hookOwner, [] { TweenSystem::Step(); });
    }
    return *slot;
}

/// Shakes a transform's local position about where it was when it began.
class ShakeTween final : public Tween {
public:
    ShakeTween(Transform& transform, float duration, glm::vec3 strength, int vibrato)
        : Tween(Ref<Transform>(transform), duration),
          _transform(transform),
          _strength(strength),
          _vibrato(std::max(vibrato, 1))
    {
        SetEase(Ease::Linear);
    }

protected:
    void Capture() override { _origin = _transform->LocalPosition(); }
    void Apply(float t) override
    {
        if (t >= 1.0f) {
            _transform->SetLocalPosition(_origin);
            return;
        }
        // `_vibrato` is jolts a second: with duration 0.5 and vibrato 10, t 0.5 falls in step 2.
        // The offset is drawn again only when the step changes, so a higher frame rate does not
        // make the shake faster.
        const int step = static_cast<int>(t * Duration() * static_cast<float>(_vibrato));
        if (step != _step) {
            _step = step;
            _offset = Random::InsideUnitSphere();
        }
        // The reach shrinks steadily to nothing: at t 0.75 a quarter of the strength is left.
        _transform->SetLocalPosition(_origin + _offset * _strength * (1.0f - t));
    }

private:
    Ref<Transform> _transform;
    glm::vec3 _strength;
    int _vibrato;
    int _step = -1;
    glm::vec3 _origin{0.0f};
    glm::vec3 _offset{0.0f};
};

template <class T>
Ref<ValueTween<T>> Make(Ref<Object> target, std::function<T()> get, std::function<void(const T&)> set, T to,
                        float duration)
{
    // The list and the caller hold the same tween, so setters chained on the result take effect
    // before its first step.
    auto tween = MakeShared<ValueTween<T>>(std::move(target), std::move(get), std::move(set), to, duration);
    TweenSystem::Add(tween);
    return tween;
}

}  // namespace tweens

Ref<Tween> TweenSystem::Add(Ref<Tween> tween)
{
    tweens::Hooked().running.push_back(tween);
    return tween;
}

void TweenSystem::Step()
{
    tweens::State& state = tweens::Hooked();
    // Walk a copy: callbacks may make or kill tweens; new ones wait for the next frame.
    const std::vector<Ref<Tween>> running = state.running;
    // A tween reads where its target is (as it begins, or each step): moves put off until now are made first.
    if (!running.empty())
        Detail::PendingMoves::Settle();
    for (const Ref<Tween>& tween : running) {
        // Members of a sequence are moved by that sequence's Goto; stepping them here too would
        // give them a second clock.
        if (tween->_killed || tween->_finished || tween->_inSequence)
            continue;
        // The first step adds no frame time, as part of that frame may have passed before the
        // tween was made. Goto(0) still starts it: without a delay the start value is read now,
        // and a tween of zero length completes.
        if (tween->_fresh) {
            tween->_fresh = false;
            tween->Goto(0.0f);
            continue;
        }
        const float seconds = tween->_unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        tween->Goto(tween->_time + seconds);
    }
    // Erases from the live list, not the copy, so tweens made by callbacks during the walk stay
    // in. A sequence's members may go, as its entries hold Refs to them.
    std::erase_if(state.running, [](const Ref<Tween>& tween) {
        return tween->_killed || tween->_finished || tween->_inSequence || (tween->_hasTarget && !tween->_target);
    });
}

int TweenSystem::Kill(std::int64_t targetId)
{
    // A sequence's tweens left the running list on its first step; the sequence reaches them.
    int killed = 0;
    const std::vector<Ref<Tween>> running = tweens::Hooked().running;
    // A sequence returns how many of its members it killed and is not counted itself.
    for (const Ref<Tween>& tween : running)
        if (!tween->_inSequence)
            killed += tween->KillTarget(targetId);
    return killed;
}

int TweenSystem::KillAll()
{
    int killed = 0;
    for (const Ref<Tween>& tween : tweens::Hooked().running)
        if (!tween->_killed && !tween->_finished) {
            // A sequence kills its members too. Nothing is erased here: the marked tweens leave
            // the list in the next Step.
            tween->Kill();
            ++killed;
        }
    return killed;
}

int TweenSystem::ActiveCount()
{
    // A sequence counts as one, however many tweens it plays. A tween whose target has died no
    // longer counts, even if Step has not dropped it yet.
    const auto& running = tweens::Hooked().running;
    return static_cast<int>(std::count_if(running.begin(), running.end(), [](const Ref<Tween>& tween) {
        return !tween->_killed && !tween->_finished && !tween->_inSequence && !(tween->_hasTarget && !tween->_target);
    }));
}

namespace Tweens {

// The getter and setter may use the target unchecked, because Goto returns before Capture and
// Apply once the target is gone. Whatever else they reach must be kept alive by the caller.
Ref<ValueTween<float>> To(Ref<Object> target, std::function<float()> get, std::function<void(const float&)> set,
                          float to, float duration)
{
    return tweens::Make<float>(std::move(target), std::move(get), std::move(set), to, duration);
}
Ref<ValueTween<glm::vec2>> To(Ref<Object> target, std::function<glm::vec2()> get,
                              std::function<void(const glm::vec2&)> set, glm::vec2 to, float duration)
{
    return tweens::Make<glm::vec2>(std::move(target), std::move(get), std::move(set), to, duration);
}
Ref<ValueTween<glm::vec3>> To(Ref<Object> target, std::function<glm::vec3()> get,
                              std::function<void(const glm::vec3&)> set, glm::vec3 to, float duration)
{
    return tweens::Make<glm::vec3>(std::move(target), std::move(get), std::move(set), to, duration);
}
Ref<ValueTween<glm::vec4>> To(Ref<Object> target, std::function<glm::vec4()> get,
                              std::function<void(const glm::vec4&)> set, glm::vec4 to, float duration)
{
    return tweens::Make<glm::vec4>(std::move(target), std::move(get), std::move(set), to, duration);
}
Ref<ValueTween<Color>> To(Ref<Object> target, std::function<Color()> get, std::function<void(const Color&)> set,
                          Color to, float duration)
{
    return tweens::Make<Color>(std::move(target), std::move(get), std::move(set), to, duration);
}

Ref<ValueTween<float>> Float(Ref<Object> target, float from, float to, float duration,
                             std::function<void(float)> onValue)
{
    // There is no value to read back, so the getter answers with `from`, and the start is given
    // outright rather than left to be read after the delay.
    auto tween = tweens::Make<float>(
        std::move(target), [from] { return from; }, [onValue = std::move(onValue)](const float& v) { onValue(v); }, to,
        duration);
    tween->From(from);
    return tween;
}

Ref<ValueTween<glm::vec3>> Move(Transform& transform, glm::vec3 to, float duration)
{
    // World position is written at each step, so a parent moving meanwhile does not carry the
    // object off its path.
    Ref<Transform> t(transform);
    return tweens::Make<glm::vec3>(
        t, [t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, to, duration);
}
Ref<ValueTween<glm::vec3>> LocalMove(Transform& transform, glm::vec3 to, float duration)
{
    Ref<Transform> t(transform);
    return tweens::Make<glm::vec3>(
        t, [t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to, duration);
}
Ref<ValueTween<float>> LocalMoveX(Transform& transform, float to, float duration)
{
    Ref<Transform> t(transform);
    return tweens::Make<float>(
        t, [t] { return t->LocalPosition().x; },
        [t](const float& x) {
            // y and z are read afresh at each step, so something else can move them while this
            // tween runs.
            glm::vec3 p = t->LocalPosition();
            p.x = x;
            t->SetLocalPosition(p);
        },
        to, duration);
}
Ref<ValueTween<glm::vec3>> Scale(Transform& transform, glm::vec3 to, float duration)
{
    Ref<Transform> t(transform);
    return tweens::Make<glm::vec3>(
        t, [t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, to, duration);
}
Ref<ValueTween<glm::vec3>> Scale(Transform& transform, float to, float duration)
{
    return Scale(transform, glm::vec3(to), duration);
}
Ref<ValueTween<glm::quat>> Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration)
{
    Ref<Transform> t(transform);
    // The angles become one quaternion here, so the tween works between two orientations and not
    // on three separate angles.
    return tweens::Make<glm::quat>(
        t, [t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, Rotation::Euler(eulerDegrees),
        duration);
}
Ref<ValueTween<glm::quat>> LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration)
{
    Ref<Transform> t(transform);
    return tweens::Make<glm::quat>(
        t, [t] { return t->LocalRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); },
        Rotation::Euler(eulerDegrees), duration);
}
Ref<Tween> ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato)
{
    Ref<Tween> tween = MakeShared<tweens::ShakeTween>(transform, duration, strength, vibrato);
    return TweenSystem::Add(tween);
}

Ref<ValueTween<float>> Volume(AudioSource& source, float to, float duration)
{
    Ref<AudioSource> s(source);
    return tweens::Make<float>(s, [s] { return s->volume; }, [s](const float& v) { s->volume = v; }, to, duration);
}

Ref<ValueTween<float>> Alpha(ITweenAlpha& view, float to, float duration)
{
    // The view itself, seen as an Object, is the tween's target, so the tween dies with the view.
    Ref<ITweenAlpha> v(view);
    return tweens::Make<float>(
        v.As<Object>(), [v] { return v->Alpha(); }, [v](const float& a) { v->SetAlpha(a); }, to, duration);
}
Ref<ValueTween<float>> Fill(ITweenFill& view, float to, float duration)
{
    Ref<ITweenFill> v(view);
    return tweens::Make<float>(
        v.As<Object>(), [v] { return v->FillAmount(); }, [v](const float& a) { v->SetFillAmount(a); }, to, duration);
}
Ref<ValueTween<Color>> ColorTo(ITweenColor& view, Color to, float duration)
{
    Ref<ITweenColor> v(view);
    return tweens::Make<Color>(
        v.As<Object>(), [v] { return v->TweenColor(); }, [v](const Color& c) { v->SetTweenColor(c); }, to, duration);
}
Ref<ValueTween<glm::vec2>> Size(ITweenRect& view, glm::vec2 to, float duration)
{
    Ref<ITweenRect> v(view);
    return tweens::Make<glm::vec2>(
        v.As<Object>(), [v] { return v->SizeDelta(); }, [v](const glm::vec2& s) { v->SetSizeDelta(s); }, to, duration);
}
Ref<ValueTween<glm::vec2>> AnchorPos(ITweenRect& view, glm::vec2 to, float duration)
{
    Ref<ITweenRect> v(view);
    return tweens::Make<glm::vec2>(
        v.As<Object>(), [v] { return v->AnchoredPosition(); }, [v](const glm::vec2& p) { v->SetAnchoredPosition(p); },
        to, duration);
}
Ref<ValueTween<float>> AnchorPosX(ITweenRect& view, float to, float duration)
{
    Ref<ITweenRect> v(view);
    return tweens::Make<float>(
        v.As<Object>(), [v] { return v->AnchoredPosition().x; },
        [v](const float& x) { v->SetAnchoredPosition({x, v->AnchoredPosition().y}); }, to, duration);
}

Ref<Sequence> MakeSequence()
{
    // Fill it before the next animation phase: an empty sequence has length 0, so without a delay
    // its first step finishes it, and tweens appended after that would not be played.
    Ref<Sequence> sequence = MakeShared<Sequence>();
    TweenSystem::Add(sequence);
    return sequence;
}

int Kill(const Ref<Tween>& tween)
{
    // A finished tween is left alone, so it still reports itself complete. The result is 0 for
    // that, for an empty Ref and for a tween already killed.
    if (!tween || tween->IsKilled() || !tween->IsPlaying())
        return 0;
    tween->Kill();
    return 1;
}

int KillTarget(const Object& target)
{
    return TweenSystem::Kill(target.InstanceId());
}

int KillAll()
{
    return TweenSystem::KillAll();
}

int ActiveCount()
{
    return TweenSystem::ActiveCount();
}

}  // namespace Tweens
}  // namespace Engine
