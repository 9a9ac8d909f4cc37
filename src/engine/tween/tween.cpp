/*
 * Turns a clock time into a value: Goto takes absolute seconds, removes the delay, splits the rest
 * into a loop number and a position within that loop, eases the position and hands it to Apply. A
 * sequence is a tween whose Apply passes its own time on to its children's Goto. Finished and
 * killed are separate end states and Goto does nothing in either; a new loop of the sequence
 * clears only the first.
 */
#include "engine/tween/tween.h"

#include "engine/base/log.h"
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

Tween::Tween(Ref<Object> target, float duration)
    : _target(std::move(target)), _duration(std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f)
{
    // Noted once, as a target that dies later must be told apart from a tween made without one.
    _hasTarget = !_target.IsEmpty();
}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease)
{
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    _delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type)
{
    _loops = count < 0 ? -1 : std::max(count, 1);
    _loopType = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled)
{
    _unscaled = unscaled;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    _onComplete = std::move(callback);
    return *this;
}

void Tween::Kill()
{
    if (_killed)
        return;
    // Set before the children are killed, so a repeated call returns at once; on a finished tween
    // it also turns IsComplete false.
    _killed = true;
    OnKilled();
}

int Tween::KillTarget(std::int64_t targetId)
{
    if (!_hasTarget || _target.InstanceId() != targetId || !IsPlaying())
        return 0;
    Kill();
    return 1;
}

float Tween::TotalDuration() const noexcept
{
    if (_loops < 0)
        return std::numeric_limits<float>::infinity();
    return _delay + _duration * static_cast<float>(_loops);
}

void Tween::Call(const std::function<void()>& callback)
{
    if (!callback)
        return;
    try {
        callback();
    } catch (...) {
        Log::Exception(_target.Get(), "tween callback");
    }
}

void Tween::Goto(float seconds)
{
    if (_killed || _finished)
        return;
    if (_hasTarget && !_target) {
        _killed = true;  // its target is gone: it dies without completing
        return;
    }
    _time = std::max(seconds, 0.0f);
    if (_time < _delay)
        return;
    // Capture runs once in a tween's life: later loops and sequence restarts reuse the first start
    // value.
    if (!_started) {
        _started = true;
        Capture();
    }
    const float local = _time - _delay;
    int cycle = 0;
    float t = 1.0f;
    bool done = false;
    if (_duration <= 0.0f) {
        cycle = _loops < 0 ? 0 : _loops - 1;
        done = _loops >= 0;
    } else {
        // With duration 2, delay 1 and 3 loops, time 4.5 gives local 3.5, cycle 1 and t 0.75; time
        // 7 gives cycle 3, which is held at 2 and done with t 1. The cap keeps the cast to int in
        // range.
        cycle = static_cast<int>(std::min(std::floor(local / _duration), 1.0e9f));
        if (_loops >= 0 && cycle >= _loops) {
            cycle = _loops - 1;
            done = true;
        } else {
            t = (local - static_cast<float>(cycle) * _duration) / _duration;
        }
    }
    if (cycle != _cycle) {
        _cycle = cycle;
        OnLoopStarted();
    }
    // In a yoyo's second loop t 0.75 is eased as 0.25, so a yoyo of two loops ends on its start
    // value.
    const bool reversed = _loopType == LoopType::Yoyo && !_restartOnly && cycle % 2 == 1;
    Apply(Eases::Evaluate(_ease, reversed ? 1.0f - t : t));
    // Applying can run a child's callback, which may kill this tween; then neither of its own
    // callbacks runs.
    if (_killed)
        return;
    Call(_onUpdate);
    if (done && !_killed) {
        _finished = true;
        _completed = true;
        Call(_onComplete);
    }
}

Sequence::Sequence() : Tween({}, 0.0f)
{
    SetEase(Ease::Linear);
    _restartOnly = true;
}

Sequence& Sequence::Insert(const Ref<Tween>& tween, float start)
{
    if (!tween || tween.Get() == this || tween->_inSequence)
        throw std::invalid_argument("a tween joins one sequence once, and not itself");
    tween->_inSequence = true;
    _entries.push_back({tween, start});
    // The end is worked out now, so a delay or loop count set on the child later does not lengthen
    // the sequence. An endless child counts for one loop.
    const float end =
        start + (std::isfinite(tween->TotalDuration()) ? tween->TotalDuration() : tween->Delay() + tween->Duration());
    _duration = std::max(_duration, end);
    return *this;
}

Sequence& Sequence::Append(const Ref<Tween>& tween)
{
    _lastStart = _duration;
    return Insert(tween, _lastStart);
}

Sequence& Sequence::Join(const Ref<Tween>& tween)
{
    return Insert(tween, _lastStart);
}

Sequence& Sequence::AppendInterval(float seconds)
{
    _duration += std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    _lastStart = _duration;
    return *this;
}

void Sequence::Apply(float t)
{
    const float now = t * Duration();
    const std::vector<Entry> entries = _entries;  // a callback may append
    for (const Entry& entry : entries) {
        if (IsKilled())
            return;
        if (now >= entry.start || (t >= 1.0f && entry.start <= Duration()))
            entry.tween->Goto(t >= 1.0f ? entry.tween->TotalDuration() : now - entry.start);
    }
}

void Sequence::OnKilled()
{
    for (const Entry& entry : _entries)
        entry.tween->Kill();
}

// The sequence itself is not matched: it plays on, and its killed children ignore Goto.
int Sequence::KillTarget(std::int64_t targetId)
{
    if (!IsPlaying())
        return 0;
    int killed = 0;
    for (const Entry& entry : _entries)
        killed += entry.tween->KillTarget(targetId);
    return killed;
}

void Sequence::OnLoopStarted()
{
    for (const Entry& entry : _entries) {
        Tween& tween = *entry.tween;
        // Killed children stay killed, since only the finish and the clock are reset.
        tween._finished = tween._completed = false;
        tween._time = 0.0f;
        tween._cycle = 0;
    }
}

}  // namespace Engine
