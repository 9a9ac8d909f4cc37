/*
 * Carries speech from a microphone to an OpenAL source in 20 ms steps. VoiceCapture encodes frames
 * on its own thread, and the main loop collects the packets. VoiceStreamSource puts received
 * packets in a jitter buffer, has a second thread decode them and queues the frames on its source;
 * the jitter buffer and the source stay off that thread, and only the queues in Decoding are
 * shared, under a mutex. Each Update first retires finished frames, then feeds new ones, then
 * places the voice.
 */
#include "engine/audio/voice_stream.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_state.h"
#include "engine/audio/voice_codec.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numbers>
#include <thread>

DESCRIBE(Engine::VoiceStreamSource, Engine::Component, FIELDS(jitterDepth));

namespace Engine {
namespace voice_stream_cpp {

constexpr double frameSeconds = static_cast<double>(VoiceFormat::frameSamples) / VoiceFormat::sampleRate;

/// Sequence a comes after b, across the wrap of 32 bits.
bool After(std::uint32_t a, std::uint32_t b)
{
    // The unsigned difference wraps, so its sign tells the order as long as the two lie less than
    // half the range apart: for a = 2 and b = 0xFFFFFFFE it is 4, so a is later.
    return static_cast<std::int32_t>(a - b) > 0;
}

/// A voice-like test tone: a low hum with overtones that rises and falls four times a second.
void FillTestSignal(std::vector<std::int16_t>& frame, std::uint64_t& sample)
{
    for (std::int16_t& value : frame) {
        const double t = static_cast<double>(sample++) / VoiceFormat::sampleRate;
        const double tone = 0.6 * std::sin(2 * std::numbers::pi * 180 * t) +
                            0.3 * std::sin(2 * std::numbers::pi * 360 * t) +
                            0.1 * std::sin(2 * std::numbers::pi * 540 * t);
        const double envelope = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 4 * t);
        // The three tones add up to at most 1 and the envelope stays between 0.2 and 1, so the
        // value never passes 10000 and fits 16 bits.
        value = static_cast<std::int16_t>(tone * envelope * 10000);
    }
}

}  // namespace voice_stream_cpp

// Before the first playback any sequence is taken, as there is no turn to compare it with. After
// that, with `_next` at 10 and a capacity of 50, sequences 10 to 59 are kept while 9 and 60 are
// dropped.
void VoiceJitterBuffer::Push(std::uint32_t sequence, std::vector<std::uint8_t> packet)
{
    if (packet.empty() || _packets.size() >= _capacity)
        return;
    // Once playing has begun, a packet whose turn has passed is late, and one far ahead is not believed.
    if (_started && (!voice_stream_cpp::After(sequence, _next - 1) || sequence - _next >= _capacity))
        return;
    // A repeated sequence number replaces the bytes held and takes no more room.
    _packets.insert_or_assign(sequence, std::move(packet));
}

std::optional<std::vector<std::uint8_t>> VoiceJitterBuffer::Pop()
{
    // Nothing is let out until `_depth` packets are held, at the start and again whenever the
    // buffer has run dry.
    if (!_playing) {
        if (_packets.size() < _depth)
            return std::nullopt;
        _playing = true;
        _started = true;
        // Start from the earliest packet held.
        _next = _packets.begin()->first;
        // The map iterates in order of arrival, so its first entry need not be the earliest:
        // packets arriving as 7, 5, 6 start playback at 5.
        for (const auto& [sequence, bytes] : _packets)
            if (voice_stream_cpp::After(_next, sequence))
                _next = sequence;
    }
    if (_packets.empty()) {
        _playing = false;  // ran dry: fill again
        return std::nullopt;
    }
    auto it = _packets.find(_next);
    // The turn passes even when the packet is absent; should it still arrive, Push drops it as
    // late.
    ++_next;
    if (it == _packets.end())
        return std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> packet = std::move(it.value());
    _packets.erase(it);
    return packet;
}

struct VoiceCapture::State {
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> packets;
    bool stop = false;
    std::thread thread;
};

VoiceCapture::VoiceCapture() = default;

VoiceCapture::~VoiceCapture()
{
    Stop();
}

VoiceCaptureKind VoiceCapture::Start(bool synthetic, int bitsPerSecond)
{
    Stop();
    ALCdevice* device = nullptr;
    if (!synthetic) {
        device =
            alcCaptureOpenDevice(nullptr, VoiceFormat::sampleRate, AL_FORMAT_MONO16, VoiceFormat::frameSamples * 10);
        if (device != nullptr)
            alcCaptureStart(device);
    }
    _state = std::make_shared<State>();
    // The thread holds its own share of the state and alone uses the device from here on, closing
    // it when it ends.
    _state->thread = std::thread([state = _state, device, bitsPerSecond] {
        VoiceEncoder encoder(bitsPerSecond);
        std::vector<std::int16_t> frame(VoiceFormat::frameSamples);
        std::uint64_t sample = 0;
        auto due = std::chrono::steady_clock::now();
        for (;;) {
            {
                std::lock_guard lock(state->mutex);
                if (state->stop)
                    break;
            }
            if (device != nullptr) {
                ALCint available = 0;
                alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
                if (available < VoiceFormat::frameSamples) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                alcCaptureSamples(device, frame.data(), VoiceFormat::frameSamples);
            } else {
                // Stepping the due time, instead of sleeping a fixed span, keeps the time spent
                // encoding from slowing the pace of 50 frames a second.
                due += std::chrono::microseconds(20000);
                std::this_thread::sleep_until(due);
                voice_stream_cpp::FillTestSignal(frame, sample);
            }
            std::vector<std::uint8_t> packet = encoder.Encode(frame);
            if (packet.empty())
                continue;
            std::lock_guard lock(state->mutex);
            // What the main loop has not taken for a second is old speech: drop it rather than grow.
            if (state->packets.size() >= 50)
                state->packets.erase(state->packets.begin());
            state->packets.push_back(std::move(packet));
        }
        if (device != nullptr) {
            alcCaptureStop(device);
            alcCaptureCloseDevice(device);
        }
    });
    return device != nullptr ? VoiceCaptureKind::Microphone : VoiceCaptureKind::Synthetic;
}

void VoiceCapture::Stop()
{
    if (!_state)
        return;
    {
        std::lock_guard lock(_state->mutex);
        _state->stop = true;
    }
    // The lock is released by now: the thread needs it to read `stop`, and joining while holding
    // it would hang both.
    _state->thread.join();
    _state.reset();
}

bool VoiceCapture::IsRunning() const
{
    return static_cast<bool>(_state);
}

std::vector<std::vector<std::uint8_t>> VoiceCapture::TakePackets()
{
    if (!_state)
        return {};
    std::lock_guard lock(_state->mutex);
    return std::exchange(_state->packets, {});
}

// The traffic between the main thread and the decoding thread; `mutex` guards both queues, the
// count and `stop`.
struct VoiceStreamSource::Decoding {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::vector<std::uint8_t>> in;  ///< Empty bytes: a packet that never came.
    std::deque<std::vector<std::int16_t>> out;
    std::size_t inFlight = 0;  ///< Handed in and not yet taken out.
    bool stop = false;
    std::thread thread;
};

VoiceStreamSource::VoiceStreamSource() : _jitter(std::make_unique<VoiceJitterBuffer>()) {}

VoiceStreamSource::~VoiceStreamSource()
{
    OnDestroy();
}

void VoiceStreamSource::Push(std::uint32_t sequence, std::vector<std::uint8_t> packet)
{
    // The first packet starts the decoding thread and fixes the depth of the jitter buffer;
    // changing jitterDepth while it runs alters only how far ahead Feed works.
    if (!_decoding) {
        _jitter = std::make_unique<VoiceJitterBuffer>(jitterDepth);
        _decoding = std::make_shared<Decoding>();
        _decoding->thread = std::thread([decoding = _decoding] {
            VoiceDecoder decoder;
            std::unique_lock lock(decoding->mutex);
            for (;;) {
                decoding->wake.wait(lock, [&] { return decoding->stop || !decoding->in.empty(); });
                if (decoding->stop)
                    return;
                std::vector<std::uint8_t> packet = std::move(decoding->in.front());
                decoding->in.pop_front();
                // Decoding runs unlocked so that Feed on the main thread does not wait for it.
                lock.unlock();
                std::vector<std::int16_t> frame = packet.empty() ? decoder.DecodeMissing() : decoder.Decode(packet);
                // Each packet handed in must yield one frame: Feed lowers `inFlight` by the frames
                // it takes out, so a packet without a frame would hold its place for good.
                if (frame.empty())
                    frame = decoder.DecodeMissing();
                lock.lock();
                decoding->out.push_back(std::move(frame));
            }
        });
    }
    _jitter->Push(sequence, std::move(packet));
}

void VoiceStreamSource::Update()
{
    if (!_decoding)
        return;
    const bool device = Audio::HasDevice();
    if (device && _source == 0) {
        alGetError();
        alGenSources(1, &_source);
        if (alGetError() != AL_NO_ERROR)
            _source = 0;
    }
    // Frames the device (or, silent, the clock) has finished make room for the next.
    if (_source != 0) {
        ALint processed = 0;
        alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(_source, 1, &buffer);
            _freeBuffers.push_back(buffer);
            --_queued;
            ++_framesPlayed;
        }
    } else {
        _silentClock += Time::UnscaledDeltaTime();
        // With 3 frames queued and 0.05 s on the clock, 2 count as played and 0.01 s carries over.
        while (_queued > 0 && _silentClock >= voice_stream_cpp::frameSeconds) {
            _silentClock -= voice_stream_cpp::frameSeconds;
            --_queued;
            ++_framesPlayed;
        }
        if (_queued == 0)
            _silentClock = 0;
    }
    Feed();
    Place();
}

void VoiceStreamSource::Feed()
{
    std::deque<std::vector<std::int16_t>> ready;
    {
        std::lock_guard lock(_decoding->mutex);
        ready.swap(_decoding->out);
        // These frames move from `inFlight` to `ready`, so the sum below counts each of them once.
        // With the default depth of 3 it is topped up to 4 frames, or 80 ms, as far as the jitter
        // buffer has packets.
        _decoding->inFlight -= ready.size();
        // Keep the device a few frames ahead: what plays, what is decoding, and the next in turn.
        while (_queued + ready.size() + _decoding->inFlight < jitterDepth + 1) {
            std::optional<std::vector<std::uint8_t>> packet = _jitter->Pop();
            if (!packet)
                break;
            if (packet->empty())
                ++_framesMissing;
            _decoding->in.push_back(std::move(*packet));
            ++_decoding->inFlight;
        }
    }
    _decoding->wake.notify_one();
    for (std::vector<std::int16_t>& frame : ready) {
        ++_queued;
        if (_source == 0)
            continue;
        ALuint buffer = 0;
        if (!_freeBuffers.empty()) {
            buffer = _freeBuffers.back();
            _freeBuffers.pop_back();
        } else {
            alGenBuffers(1, &buffer);
            _buffers.push_back(buffer);
        }
        // OpenAL copies the samples, so the frame may go out of scope while its buffer is still
        // queued.
        alBufferData(buffer, AL_FORMAT_MONO16, frame.data(), static_cast<ALsizei>(frame.size() * sizeof(std::int16_t)),
                     VoiceFormat::sampleRate);
        alSourceQueueBuffers(_source, 1, &buffer);
    }
    if (_source != 0 && _queued > 0) {
        ALint state = 0;
        // A source that has played out its queue stops by itself and needs a new start, as does
        // one that was never played.
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            alSourcePlay(_source);
    }
}

void VoiceStreamSource::Place()
{
    if (_source == 0)
        return;
    const Ref<AudioSource> settings = GetComponent<AudioSource>();
    const Audio::Detail::Pose pose = Audio::Detail::ListenerPose();
    // Our frame is left-handed (x right, y up, z forward); the device's listener looks down -z.
    glm::vec3 direction = glm::inverse(pose.rotation) * (GetTransform().Position() - pose.position);
    const float length = glm::length(direction);
    // A voice at the listener's own spot has no direction and counts as straight ahead.
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
    const float blend = settings ? std::clamp(settings->spatialBlend, 0.0f, 1.0f) : 0.0f;
    glm::vec3 heading =
        glm::vec3(0.0f, 0.0f, -1.0f) * (1.0f - blend) + glm::vec3(direction.x, direction.y, -direction.z) * blend;
    const float headingLength = glm::length(heading);
    // At a blend of 0.5, a voice right behind the listener cancels the forward part to zero; it is
    // then put straight ahead rather than divided by zero.
    heading = headingLength > 1e-5f ? heading / headingLength : glm::vec3(0.0f, 0.0f, -1.0f);
    alSource3f(_source, AL_POSITION, heading.x, heading.y, heading.z);
    alSourcef(_source, AL_GAIN, settings ? settings->EffectiveGain() : 1.0f);
}

// Can run a second time from the destructor; that pass finds no thread and no source left to
// release.
void VoiceStreamSource::OnDestroy()
{
    if (_decoding) {
        {
            std::lock_guard lock(_decoding->mutex);
            _decoding->stop = true;
        }
        _decoding->wake.notify_one();
        _decoding->thread.join();
        _decoding.reset();
    }
    if (_source != 0 && Audio::HasDevice()) {
        alSourceStop(_source);
        // OpenAL refuses to delete buffers that are still attached to a source, so they are
        // detached first.
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
        if (!_buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    }
    _source = 0;
    _freeBuffers.clear();
    _buffers.clear();
}

}  // namespace Engine
