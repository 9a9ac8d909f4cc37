/*
 * Passes a synthetic voice signal through an encoder and a decoder and judges the result by packet
 * size and energy, since a lossy codec does not return the same samples. One encoder and one
 * decoder serve a whole run of frames in order, because the codec carries state from frame to
 * frame. A second test feeds a wrong length, random bytes and an empty packet, which must give
 * either nothing or, for the random bytes, possibly a whole frame.
 */
#include "engine/audio/voice_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace voice_codec_test {

using Engine::VoiceFormat::frameSamples;
using Engine::VoiceFormat::sampleRate;

/// A voice-like test signal: a 220 Hz tone with two overtones.
std::vector<std::int16_t> Tone(int frame)
{
    std::vector<std::int16_t> samples(frameSamples);
    for (int i = 0; i < frameSamples; ++i) {
        // Time runs on from frame to frame, so consecutive frames join without a jump in phase.
        // The tones add up to at most 0.8, which times 12000 is 9600 and fits 16 bits.
        const double t = static_cast<double>(frame * frameSamples + i) / sampleRate;
        const double v = 0.5 * std::sin(2 * std::numbers::pi * 220 * t) +
                         0.2 * std::sin(2 * std::numbers::pi * 440 * t) +
                         0.1 * std::sin(2 * std::numbers::pi * 660 * t);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v * 12000);
    }
    return samples;
}

double Energy(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    for (const std::int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
}

TEST(VoiceCodec, SpeechRoundTripsWithinTheByteBudget)
{
    Engine::VoiceEncoder encoder;
    Engine::VoiceDecoder decoder;
    std::size_t bytes = 0;
    double inEnergy = 0, outEnergy = 0;
    constexpr int frames = 50;  // one second
    for (int f = 0; f < frames; ++f) {
        const auto frame = Tone(f);
        const auto packet = encoder.Encode(frame);
        ASSERT_FALSE(packet.empty());
        bytes += packet.size();
        const auto decoded = decoder.Decode(packet);
        ASSERT_EQ(decoded.size(), static_cast<std::size_t>(frameSamples));
        if (f >= 5) {  // past the codec's start-up
            inEnergy += Energy(frame);
            outEnergy += Energy(decoded);
        }
    }
    // Over 50 frames this comes to fewer than 80 bytes a packet on average.
    EXPECT_LT(bytes, 4000u) << "bytes a second";
    EXPECT_NEAR(outEnergy / inEnergy, 1.0, 0.3);
    // A lost packet is filled with sound that goes on from the last frame, not silence.
    EXPECT_GT(Energy(decoder.DecodeMissing()), 0.05 * Energy(Tone(0)));
}

TEST(VoiceCodec, BadInputGivesNothing)
{
    Engine::VoiceEncoder encoder;
    EXPECT_TRUE(encoder.Encode(std::vector<std::int16_t>(100)).empty());
    Engine::VoiceDecoder decoder;
    // The fixed seed gives the same junk each run; sizes go from 1 to 600 bytes, and the empty
    // packet is tested apart.
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        std::vector<std::uint8_t> junk(1 + random() % 600);
        for (auto& b : junk)
            b = static_cast<std::uint8_t>(random());
        const auto frame = decoder.Decode(junk);
        EXPECT_TRUE(frame.empty() || frame.size() == static_cast<std::size_t>(frameSamples));
    }
    EXPECT_TRUE(decoder.Decode({}).empty());
}

}  // namespace voice_codec_test
