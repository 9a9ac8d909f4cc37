/*
 * Follows voice packets from capture to ear: the jitter buffer that puts them in order, the
 * synthetic capture that produces them, and the stream source that plays them at a place in the
 * scene. The capture runs by the clock, so the tests that use it sleep while it fills. The last
 * test renders the mix through a loopback device in steps that match the 20 ms of a voice frame.
 */
#include "engine/audio/voice_stream.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_codec.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace voice_stream_test {

using Bytes = std::vector<std::uint8_t>;

/// What each Pop gives: a packet's first byte, '-' for one that never came, '.' for nothing.
std::string Drain(Engine::VoiceJitterBuffer& buffer, int pops)
{
    std::string out;
    for (int i = 0; i < pops; ++i) {
        const auto packet = buffer.Pop();
        // The order of the checks matters: an empty packet has no first byte to read.
        out += !packet ? '.' : packet->empty() ? '-' : static_cast<char>((*packet)[0]);
    }
    return out;
}

TEST(VoiceJitterBuffer, PlaysInTurnFillsGapsAndDropsLateOrWildPackets)
{
    Engine::VoiceJitterBuffer buffer(3, 50);
    buffer.Push(11, {'b'});
    buffer.Push(10, {'a'});            // out of order
    EXPECT_EQ(Drain(buffer, 1), ".");  // still filling
    // The third packet held starts playback, even though 12 is missing between 11 and 13; its turn
    // then gives an empty packet.
    buffer.Push(13, {'d'});
    EXPECT_EQ(Drain(buffer, 3), "ab-");  // 12 never came
    buffer.Push(12, {'c'});              // too late now
    buffer.Push(14 + 5000, {'x'});       // not believed
    // Still plays after the far number was dropped, so that packet did not move the buffer's
    // place.
    buffer.Push(14, {'e'});
    EXPECT_EQ(Drain(buffer, 3), "de.");  // ran dry: it fills again before playing on
    buffer.Push(15, {'f'});
    buffer.Push(16, {'g'});
    EXPECT_EQ(Drain(buffer, 1), ".");
    buffer.Push(17, {'h'});
    EXPECT_EQ(Drain(buffer, 4), "fgh.");
    EXPECT_EQ(buffer.Held(), 0u);

    // Sequence numbers wrap.
    Engine::VoiceJitterBuffer wrapping(2, 50);
    // 0 counts as the number after 0xffffffff, so a long stream plays on past the wrap.
    wrapping.Push(0xffffffffu, {'y'});
    wrapping.Push(0, {'z'});
    EXPECT_EQ(Drain(wrapping, 2), "yz");
}

TEST(VoiceCapture, TheSyntheticCaptureSpeaksInFramesWithinTheByteBudget)
{
    Engine::VoiceCapture capture;
    ASSERT_EQ(capture.Start(true), Engine::VoiceCaptureKind::Synthetic);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto packets = capture.TakePackets();
    capture.Stop();
    // Half a second holds about 25 frames of 20 ms; the bounds leave room for a slow start and a
    // late wake-up.
    EXPECT_GE(packets.size(), 15u);
    EXPECT_LE(packets.size(), 30u);
    std::size_t bytes = 0;
    Engine::VoiceDecoder decoder;
    for (const Bytes& packet : packets) {
        bytes += packet.size();
        EXPECT_EQ(decoder.Decode(packet).size(), static_cast<std::size_t>(Engine::VoiceFormat::frameSamples));
    }
    EXPECT_LT(static_cast<double>(bytes) / static_cast<double>(packets.size()) * 50, 4000.0) << "bytes a second";
    EXPECT_TRUE(capture.TakePackets().empty());
}

class VoiceStreamTest : public Engine::Testing::SceneTest {
protected:
    void TearDown() override
    {
        Engine::Audio::Close();
        SceneTest::TearDown();
    }

    Engine::VoiceStreamSource& SpeakerAt(glm::vec3 position)
    {
        Engine::SceneObject& object = Engine::CreateObject("speaker");
        object.GetTransform().SetPosition(position);
        auto& settings = object.AddComponent<Engine::AudioSource>();
        // The range ends at 15, so of the two test distances 4 is inside and 20 outside.
        settings.spatialBlend = 1.0f;
        settings.minDistance = 2.0f;
        settings.maxDistance = 15.0f;
        return object.AddComponent<Engine::VoiceStreamSource>();
    }

    /// Speaks one second from a speaker and gives the loudness heard at the listener.
    double Heard(Engine::VoiceStreamSource& speaker)
    {
        Engine::VoiceCapture capture;
        capture.Start(true);
        std::uint32_t sequence = 0;
        double energy = 0;
        for (int frame = 0; frame < 60; ++frame) {
            for (Bytes& packet : capture.TakePackets())
                speaker.Push(sequence++, std::move(packet));
            StepFrame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // 960 samples at 48000 Hz are 20 ms, the same as the frame step and the sleep, so
            // playback keeps pace with the capture.
            for (const float sample : Engine::Audio::RenderLoopback(960))
                energy += static_cast<double>(sample) * sample;
        }
        capture.Stop();
        return energy;
    }
};

TEST_F(VoiceStreamTest, AVoiceIsHeardNearAndNotFar)
{
    if (!Engine::Audio::OpenLoopback(48000))
        GTEST_SKIP() << "no loopback device";
    auto& near = SpeakerAt({4, 0, 0});
    const double nearEnergy = Heard(near);
    EXPECT_GT(near.FramesPlayed(), 20u);
    EXPECT_GT(nearEnergy, 1.0);
    // Removed before the second speaker is made, so that a leftover sound cannot count towards its
    // energy of exactly zero.
    Engine::Destroy(near.Owner());
    StepFrame(0.02);

    auto& far = SpeakerAt({20, 0, 0});
    EXPECT_EQ(Heard(far), 0.0);
    EXPECT_GT(far.FramesPlayed(), 20u);  // played, but beyond hearing
}

}  // namespace voice_stream_test
