#pragma once

#include "engine/base/ref.h"
#include "engine/tween/ease.h"

#include <functional>
#include <vector>

namespace Engine {

enum class LoopType : std::uint8_t {
    Restart,  ///< Each loop runs from the start again.
    Yoyo,     ///< Every second loop runs backward.
};

/// A value moving over time, driven by the frame loop (scaled time unless SetUnscaled). Shared: the tween system holds
/// it while it runs; a Ref from its maker only lets it be configured, queried and killed.
/// It starts counting from the frame after it is made, so a completion never runs inside the call that made it, even
/// for zero length. The start value is read when the delay has passed (or given with From). A tween with a target
/// dies silently with it; it keeps running while its target is merely disabled. A killed tween never completes.
/// The setters return the tween, for chaining: `Tweens::Move(t, p, 1)->SetEase(Ease::InSine).OnComplete(f)`.
class Tween : public Object {
public:
    ~Tween() override;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// `count` plays in all; -1 for endless. Values of 0 count as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled = true);
    /// Called after every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    /// Called once, when the last loop ends (never for endless loops or killed tweens).
    Tween& OnComplete(std::function<void()> callback);

    Ease GetEase() const noexcept { return _ease; }
    float Delay() const noexcept { return _delay; }
    /// One loop's length.
    float Duration() const noexcept { return _duration; }
    /// Seconds since it started counting (the delay included).
    float Elapsed() const noexcept { return _time; }
    int Loops() const noexcept { return _loops; }
    bool IsPlaying() const noexcept { return !_killed && !_finished; }
    bool IsComplete() const noexcept { return _finished && !_killed; }
    const Ref<Object>& Target() const noexcept { return _target; }

    /// Stops it where it is; it never completes. Safe to call more than once, also from its own callbacks. Killing a
    /// sequence kills the tweens in it.
    void Kill();
    bool IsKilled() const noexcept { return _killed; }

    /// Moves its clock to `seconds` and applies what that gives; used by the tween system and by sequences.
    void Goto(float seconds);
    /// Delay plus all loops; infinite for endless loops.
    float TotalDuration() const noexcept;

protected:
    Tween(Ref<Object> target, float duration);

    /// Reads the start value (once, when the delay has passed).
    virtual void Capture() {}
    /// Sets the value for an eased position `t` (0 start, 1 end; may overshoot).
    virtual void Apply(float t) = 0;
    /// Restarts its children's clocks (sequences), at each new loop.
    virtual void OnLoopStarted() {}
    /// Kills its children (sequences).
    virtual void OnKilled() {}
    /// Kills this and, inside a sequence, every tween of `targetId`; returns how many were killed.
    virtual int KillTarget(std::int64_t targetId);
    /// Runs a callback, logging (with the target) what it throws.
    void Call(const std::function<void()>& callback);

private:
    friend class Sequence;
    friend struct TweenSystem;

    Ref<Object> _target;
    bool _hasTarget = false;
    float _duration = 0.0f;
    float _delay = 0.0f;
    float _time = 0.0f;
    Ease _ease = Ease::OutQuad;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    int _cycle = 0;
    bool _unscaled = false;
    bool _started = false;
    bool _finished = false;
    bool _killed = false;
    bool _completed = false;  ///< OnComplete has run.
    bool _inSequence = false;
    bool _restartOnly = false;  ///< Sequences: yoyo loops restart.
    bool _fresh = true;         ///< Made this frame: it counts from the next one.
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
};

/// Tweens played one after another (Append) or side by side (Join), as one tween: its elapsed time, playing state and
/// kill cover them all, and each keeps its own completion. A tween joins one sequence only; its delay and loops count
/// inside the sequence. Loops of a sequence restart it.
class Sequence final : public Tween {
public:
    Sequence();

    /// After everything so far.
    Sequence& Append(const Ref<Tween>& tween);
    /// At the same start as the last appended (or joined) one.
    Sequence& Join(const Ref<Tween>& tween);
    /// A pause after everything so far.
    Sequence& AppendInterval(float seconds);

protected:
    void Apply(float t) override;
    void OnLoopStarted() override;
    void OnKilled() override;
    int KillTarget(std::int64_t targetId) override;

private:
    struct Entry {
        Ref<Tween> tween;
        float start = 0.0f;
    };
    Sequence& Insert(const Ref<Tween>& tween, float start);

    std::vector<Entry> _entries;
    float _lastStart = 0.0f;
};

}  // namespace Engine
