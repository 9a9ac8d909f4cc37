#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

/// Speech frames: 48 kHz mono, 20 ms (960 samples) to a frame, 16-bit samples.
namespace VoiceFormat {
inline constexpr int sampleRate = 48000;
inline constexpr int frameSamples = 960;
inline constexpr std::size_t maxPacketBytes = 400;
}  // namespace VoiceFormat

/// Compresses speech frames for sending. One encoder per speaker; not shared between threads.
class VoiceEncoder {
public:
    /// `bitsPerSecond` is the target rate (16000 sends about 2 kB a second).
    explicit VoiceEncoder(int bitsPerSecond = 16000);
    ~VoiceEncoder();
    VoiceEncoder(const VoiceEncoder&) = delete;
    VoiceEncoder& operator=(const VoiceEncoder&) = delete;

    /// One packet for exactly one frame; empty when the frame is not frameSamples long or encoding failed.
    std::vector<std::uint8_t> Encode(std::span<const std::int16_t> frame);

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// Expands packets of one speaker back into frames, and stands in for lost ones.
class VoiceDecoder {
public:
    VoiceDecoder();
    ~VoiceDecoder();
    VoiceDecoder(const VoiceDecoder&) = delete;
    VoiceDecoder& operator=(const VoiceDecoder&) = delete;

    /// One frame of a packet; empty when the packet cannot be read (it is from a peer: any bytes may come).
    std::vector<std::int16_t> Decode(std::span<const std::uint8_t> packet);
    /// A frame that carries on from the last one, for a packet that never came.
    std::vector<std::int16_t> DecodeMissing();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Engine
