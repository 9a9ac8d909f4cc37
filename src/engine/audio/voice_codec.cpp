/*
 * Wraps the Opus library so that speech goes out as small packets and comes back as frames of 960
 * samples. Encoder and decoder each hold one native Opus object in a State, made in the
 * constructor and freed with it. Both native objects remember earlier frames, so calls must follow
 * the order of the speech, and an instance must stay with one stream. Bad input and codec errors
 * give an empty vector from Encode and Decode; a constructor that can't get its native object
 * throws.
 */
#include "engine/audio/voice_codec.h"

#include <opus.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {

struct VoiceEncoder::State {
    OpusEncoder* encoder = nullptr;
    ~State()
    {
        // Null when creation failed and the constructor threw; the State is still destroyed then.
        if (encoder)
            opus_encoder_destroy(encoder);
    }
};

struct VoiceDecoder::State {
    OpusDecoder* decoder = nullptr;
    ~State()
    {
        if (decoder)
            opus_decoder_destroy(decoder);
    }
};

VoiceEncoder::VoiceEncoder(int bitsPerSecond) : _state(std::make_unique<State>())
{
    int error = OPUS_OK;
    _state->encoder = opus_encoder_create(VoiceFormat::sampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK || !_state->encoder)
        throw std::runtime_error("the voice encoder could not be made");
    opus_encoder_ctl(_state->encoder, OPUS_SET_BITRATE(bitsPerSecond));
    opus_encoder_ctl(_state->encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    // Forward error correction lets a late packet's neighbour fill in for it.
    opus_encoder_ctl(_state->encoder, OPUS_SET_INBAND_FEC(1));
    opus_encoder_ctl(_state->encoder, OPUS_SET_PACKET_LOSS_PERC(5));
}

VoiceEncoder::~VoiceEncoder() = default;

std::vector<std::uint8_t> VoiceEncoder::Encode(std::span<const std::int16_t> frame)
{
    if (frame.size() != static_cast<std::size_t>(VoiceFormat::frameSamples))
        return {};
    // Leaves ample room: at 16000 bits a second a 20 ms frame averages about 40 bytes.
    std::vector<std::uint8_t> packet(VoiceFormat::maxPacketBytes);
    const opus_int32 length = opus_encode(_state->encoder, frame.data(), VoiceFormat::frameSamples, packet.data(),
                                          static_cast<opus_int32>(packet.size()));
    if (length < 0)
        return {};
    packet.resize(static_cast<std::size_t>(length));
    return packet;
}

VoiceDecoder::VoiceDecoder() : _state(std::make_unique<State>())
{
    int error = OPUS_OK;
    _state->decoder = opus_decoder_create(VoiceFormat::sampleRate, 1, &error);
    if (error != OPUS_OK || !_state->decoder)
        throw std::runtime_error("the voice decoder could not be made");
}

VoiceDecoder::~VoiceDecoder() = default;

std::vector<std::int16_t> VoiceDecoder::Decode(std::span<const std::uint8_t> packet)
{
    if (packet.empty() || packet.size() > VoiceFormat::maxPacketBytes)
        return {};
    // A packet may hold up to 120 ms; a peer's longer frame is still read whole, then refused.
    std::vector<std::int16_t> frame(static_cast<std::size_t>(VoiceFormat::sampleRate / 1000 * 120));
    // Errors come back negative, so the one comparison below refuses both those and frames of
    // another length.
    const int samples = opus_decode(_state->decoder, packet.data(), static_cast<opus_int32>(packet.size()),
                                    frame.data(), static_cast<int>(frame.size()), 0);
    if (samples != VoiceFormat::frameSamples)
        return {};
    frame.resize(static_cast<std::size_t>(samples));
    return frame;
}

std::vector<std::int16_t> VoiceDecoder::DecodeMissing()
{
    std::vector<std::int16_t> frame(static_cast<std::size_t>(VoiceFormat::frameSamples));
    // Null data asks Opus to conceal a loss of 960 samples from what it decoded before. If that
    // fails the frame becomes silence, so the caller gets a full frame either way.
    const int samples = opus_decode(_state->decoder, nullptr, 0, frame.data(), VoiceFormat::frameSamples, 0);
    if (samples != VoiceFormat::frameSamples)
        std::fill(frame.begin(), frame.end(), std::int16_t{0});
    return frame;
}

}  // namespace Engine
