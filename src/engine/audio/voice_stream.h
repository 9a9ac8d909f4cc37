#pragma once

#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

/// Orders one speaker's packets by sequence number and holds a few before playback starts, so that packets that
/// arrive late or out of order still play in turn. Main thread only.
class VoiceJitterBuffer {
public:
    /// `depth`: packets held before the first one is let out (each is 20 ms). `capacity` bounds what is kept.
    explicit VoiceJitterBuffer(std::size_t depth = 3, std::size_t capacity = 50) : _depth(depth), _capacity(capacity) {}

    /// A packet already let out, or too far ahead of the next one due, is dropped.
    void Push(std::uint32_t sequence, std::vector<std::uint8_t> packet);
    /// The next packet in turn: its bytes, empty bytes for one that never came (play a stand-in), or nothing while
    /// the buffer is still filling or has run dry (then it fills again before playing on).
    std::optional<std::vector<std::uint8_t>> Pop();
    std::size_t Held() const { return _packets.size(); }

private:
    std::size_t _depth;
    std::size_t _capacity;
    tsl::ordered_map<std::uint32_t, std::vector<std::uint8_t>> _packets;
    std::uint32_t _next = 0;
    bool _started = false;
    bool _playing = false;
};

/// Where a microphone is read from. The synthetic capture plays a test signal, for machines without one.
enum class VoiceCaptureKind { Microphone, Synthetic };

/// Reads the microphone (or the test signal) on a thread of its own, 20 ms at a time, and compresses each frame
/// there. TakePackets hands the packets made since the last call to the main loop. Stops with its object.
class VoiceCapture {
public:
    VoiceCapture();
    ~VoiceCapture();
    VoiceCapture(const VoiceCapture&) = delete;
    VoiceCapture& operator=(const VoiceCapture&) = delete;

    /// Opens the default capture device, else the synthetic capture; also when `synthetic` is set.
    VoiceCaptureKind Start(bool synthetic = false, int bitsPerSecond = 16000);
    void Stop();
    bool IsRunning() const;
    std::vector<std::vector<std::uint8_t>> TakePackets();

private:
    struct State;
    std::shared_ptr<State> _state;
};

class AudioSource;

/// Plays one speaker's voice at its object's place: packets go through a jitter buffer, are expanded on a thread
/// of their own and queued on a device voice of their own. Volume, spatial blend and distances are those of the
/// AudioSource on the same object (a flat full-volume voice without one).
class VoiceStreamSource : public Component {
public:
    VoiceStreamSource();
    ~VoiceStreamSource() override;

    std::size_t jitterDepth = 3;

    void Push(std::uint32_t sequence, std::vector<std::uint8_t> packet);
    /// Frames played so far (device or not), and frames filled in for packets that never came.
    std::uint64_t FramesPlayed() const { return _framesPlayed; }
    std::uint64_t FramesMissing() const { return _framesMissing; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Feed();
    void Place();

    std::unique_ptr<VoiceJitterBuffer> _jitter;
    struct Decoding;
    std::shared_ptr<Decoding> _decoding;
    std::uint32_t _source = 0;
    std::vector<std::uint32_t> _buffers;  ///< Every device buffer made, queued or free.
    std::vector<std::uint32_t> _freeBuffers;
    std::size_t _queued = 0;
    double _silentClock = 0;
    std::uint64_t _framesPlayed = 0;
    std::uint64_t _framesMissing = 0;
};

}  // namespace Engine
