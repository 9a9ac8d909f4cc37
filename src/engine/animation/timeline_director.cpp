/*
 * Plays keyed tracks by switching their targets on and off and setting local position and scale.
 * Play, SetTime and Update set the clock and hand over to Evaluate, which applies that time to
 * every track, so the result depends on the time alone and not on the frames before it. Play also
 * copies the groups' muted flags, and Evaluate reads that copy rather than the groups while it has
 * an entry for them.
 */
#include "engine/animation/timeline_director.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

DESCRIBE_RECORD(Engine::TimelineKey, FIELDS(time, value));
DESCRIBE_RECORD(Engine::TimelineTrack, FIELDS(name, target, start, end, position, scale));
DESCRIBE_RECORD(Engine::TimelineTrackGroup, FIELDS(name, muted, tracks));
DESCRIBE(Engine::TimelineDirector, Engine::Component, FIELDS(duration, playOnAwake, tracks, groups),
         METHODS(Play, Stop, Pause));

namespace Engine {

namespace timeline_director_cpp {

// Needs at least one key, in rising time order. Before the first key and after the last the end
// values hold. Between keys at 1 and 3 seconds, time 1.5 gives part 0.25, a quarter of the way.
glm::vec3 Sample(const std::vector<TimelineKey>& keys, float time)
{
    if (time <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const TimelineKey& a = keys[i - 1];
        const TimelineKey& b = keys[i];
        if (time < b.time) {
            const float span = b.time - a.time;
            const float part = span > 0.0f ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * part;
        }
    }
    return keys.back().value;
}

float TrackEnd(const TimelineTrack& track)
{
    float end = std::max(track.start, track.end);
    for (const std::vector<TimelineKey>* keys : {&track.position, &track.scale})
        if (!keys->empty())
            end = std::max(end, keys->back().time);
    return end;
}

void Show(const TimelineTrack& track, float time, bool muted)
{
    if (!track.target)
        return;
    // The start counts and the end does not, so where one track ends and another starts at 2.0,
    // just the later one is active at 2.0.
    const bool active = !muted && (track.end <= track.start || (time >= track.start && time < track.end));
    track.target->SetActive(active);
    if (!active)
        return;
    Transform& transform = track.target->GetTransform();
    if (!track.position.empty())
        transform.SetLocalPosition(Sample(track.position, time));
    if (!track.scale.empty())
        transform.SetLocalScale(Sample(track.scale, time));
}

}  // namespace timeline_director_cpp

void TimelineDirector::Awake()
{
    if (playOnAwake)
        Play();
}

float TimelineDirector::Duration() const
{
    // A set duration wins even when tracks run longer. Otherwise the latest track end or key
    // counts, in muted groups too.
    if (duration > 0.0f)
        return duration;
    float end = 0.0f;
    for (const TimelineTrack& track : tracks)
        end = std::max(end, timeline_director_cpp::TrackEnd(track));
    for (const TimelineTrackGroup& group : groups)
        for (const TimelineTrack& track : group.tracks)
            end = std::max(end, timeline_director_cpp::TrackEnd(track));
    return end;
}

void TimelineDirector::Play()
{
    _mutedInPlay.clear();
    for (const TimelineTrackGroup& group : groups)
        _mutedInPlay.push_back(group.muted);
    // A timeline paused midway goes on from there; one that reached its end starts over.
    if (_time >= Duration())
        _time = 0.0;
    _playing = true;
    Evaluate();
}

void TimelineDirector::Stop()
{
    _playing = false;
    _time = 0.0;
    for (const TimelineTrack& track : tracks)
        if (track.target)
            track.target->SetActive(false);
    for (const TimelineTrackGroup& group : groups)
        for (const TimelineTrack& track : group.tracks)
            if (track.target)
                track.target->SetActive(false);
}

void TimelineDirector::SetTime(double seconds)
{
    // NaN would pass through the clamp and stay in the clock, so it is turned away here.
    if (!std::isfinite(seconds))
        return;
    _time = std::clamp(seconds, 0.0, static_cast<double>(Duration()));
    Evaluate();
}

int TimelineDirector::Frame() const
{
    // Rounds down: 0.99 seconds is 59.4 frames and gives 59.
    return static_cast<int>(std::floor(_time * kFramesPerSecond));
}

int TimelineDirector::SetGroupMuted(const std::string& name, bool muted)
{
    int count = 0;
    for (TimelineTrackGroup& group : groups)
        if (group.name == name) {
            group.muted = muted;
            count += static_cast<int>(group.tracks.size());
        }
    return count;
}

bool TimelineDirector::IsGroupMutedInPlay(const std::string& name) const
{
    for (std::size_t i = 0; i < groups.size() && i < _mutedInPlay.size(); ++i)
        if (groups[i].name == name)
            return _mutedInPlay[i];
    return false;
}

void TimelineDirector::Evaluate()
{
    const float time = static_cast<float>(_time);
    for (const TimelineTrack& track : tracks)
        timeline_director_cpp::Show(track, time, false);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Before the first Play, or for groups added since, there is no copied flag and the
        // group's own is used.
        const bool muted = i < _mutedInPlay.size() ? _mutedInPlay[i] : groups[i].muted;
        for (const TimelineTrack& track : groups[i].tracks)
            timeline_director_cpp::Show(track, time, muted);
    }
}

void TimelineDirector::Update()
{
    if (!_playing)
        return;
    const double end = Duration();
    _time = std::min(_time + static_cast<double>(Engine::Time::DeltaTime()), end);
    Evaluate();
    // The state is settled before the event goes out, so a handler may call Play, which finds the
    // time at the end and rewinds.
    if (_time >= end) {
        _playing = false;
        onStopped.Invoke();
    }
}

}  // namespace Engine
