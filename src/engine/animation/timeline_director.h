#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Engine {

class SceneObject;

/// One key of a track's curve: a value at a time in seconds; between keys the value is linear.
struct TimelineKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

/// An output track: its target is active from `start` to `end` (always when `end` is not after `start`) and
/// follows the track's local position and scale curves, where it has keys.
struct TimelineTrack {
    std::string name;
    Ref<SceneObject> target;
    float start = 0.0f;
    float end = 0.0f;
    std::vector<TimelineKey> position;
    std::vector<TimelineKey> scale;
};

/// A named set of tracks that is muted or heard as one. A muted track leaves its target inactive.
struct TimelineTrackGroup {
    std::string name;
    bool muted = false;
    std::vector<TimelineTrack> tracks;
};

/// Plays a timeline of tracks on objects of its scene. While playing it advances by the frame's scaled time and holds
/// the last frame at the end, where it stops by itself. The groups' muted flags are taken up by Play: a change made
/// while playing shows from the next Play on. Time is in seconds; frames count at 60 a second.
class TimelineDirector : public Component {
public:
    static constexpr float kFramesPerSecond = 60.0f;

    /// 0: the end of the last track or key.
    float duration = 0.0f;
    bool playOnAwake = false;
    /// Tracks in no group, never muted.
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineTrackGroup> groups;
    /// Raised when playing reaches the end.
    Event<> onStopped;

    void Play();
    /// Rewinds to 0 and stops; every track's target is made inactive.
    void Stop();
    void Pause() { _playing = false; }
    bool IsPlaying() const noexcept { return _playing; }
    float Duration() const;
    double Time() const noexcept { return _time; }
    /// Clamped to 0 and the duration; the timeline shows that time at once, playing or not.
    void SetTime(double seconds);
    int Frame() const;
    /// Sets the muted flag of every group named `name`; the number of tracks in them.
    int SetGroupMuted(const std::string& name, bool muted);
    /// Whether the group was muted when the timeline last began playing; false for an unknown name.
    bool IsGroupMutedInPlay(const std::string& name) const;
    /// Shows the current time on the tracks' targets.
    void Evaluate();

protected:
    void Awake() override;
    void Update() override;

private:
    bool _playing = false;
    double _time = 0.0;
    std::vector<bool> _mutedInPlay;
};

}  // namespace Engine
