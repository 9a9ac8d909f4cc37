/*
 * Checks the sound code from file bytes to rendered output. Small builders make WAV bytes and
 * tones in memory, which go to the parser directly, through an AssetCatalog loader, or into clips
 * played by an AudioSource. The Audio fixture runs without a device and checks time and gain by
 * stepping frames. Loopback and FewVoices build on it with an OpenAL device that renders into
 * memory, so loudness can be measured on the left and right. There a frame must be stepped after a
 * source is changed and before the sound is rendered.
 */
#include "engine/audio/audio.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Engine::Testing {
namespace {

/// A WAV file of the given format tag (1 integer PCM, 3 floating point, 7 mu-law) whose data chunk holds `data`.
std::vector<std::uint8_t> WavFile(int format, int channels, int bits, int rate, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes;
    // WAV numbers are little-endian, so the low byte goes first: 36 becomes 24 00 00 00 in hex.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto dataSize = static_cast<std::uint32_t>(data.size());
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows its own 8 bytes: 4 for "WAVE", 8 + 16 for the format chunk
    // and 8 for the data chunk's header make 36, and then the data.
    put32(36 + dataSize);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk's body is 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the six values written next.
    put32(16);
    put16(static_cast<std::uint32_t>(format));
    put16(static_cast<std::uint32_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    put32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(static_cast<std::uint32_t>(channels * bits / 8));
    put16(static_cast<std::uint32_t>(bits));
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put32(dataSize);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

/// Integer PCM of `bits` per sample, each sample written little-endian in that many bits.
std::vector<std::uint8_t> WavBytes(int channels, int bits, int rate, const std::vector<int>& samples)
{
    // Each sample is cut to its lowest bits / 8 bytes. Going through an unsigned type keeps the
    // shift well defined for negatives: -1000 at 16 bits is written as 18 FC. Eight-bit WAV
    // samples are unsigned, so callers pass 0 to 255 for them.
    std::vector<std::uint8_t> data;
    for (int s : samples)
        for (int i = 0; i < bits / 8; ++i)
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(s) >> (8 * i)));
    return WavFile(1, channels, bits, rate, data);
}

template <class Float>
std::vector<std::uint8_t> FloatWav(int channels, int rate, const std::vector<Float>& samples)
{
    // The values are copied as they lie in memory, so this counts on a little-endian host. The
    // sample width comes from the type: 32 bits for float, 64 for double.
    std::vector<std::uint8_t> data(samples.size() * sizeof(Float));
    std::memcpy(data.data(), samples.data(), data.size());
    return WavFile(3, channels, static_cast<int>(sizeof(Float) * 8), rate, data);
}

/// A mono tone, `seconds` long; `step` (radians per sample) sets its pitch, so that tones heard together do not cancel.
Ref<AudioClip> Tone(float seconds, int rate = 8000, double step = 0.3)
{
    // The length is cut to whole samples: 0.3 s at 8000 Hz is 2400, and 0 s gives a clip with no
    // samples. The pitch also depends on the rate: a step of 0.3 is about 382 Hz at 8000 and about
    // 2106 Hz at 44100.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(static_cast<double>(i) * step));
    return AudioClip::Create("tone", 1, rate, std::move(samples));
}

TEST(WavFiles, PcmEightAndSixteenBitMonoAndStereo)
{
    const auto mono8 = Wav::Parse(WavBytes(1, 8, 11025, {128, 255, 0, 128}), "a.wav");
    EXPECT_EQ(mono8.channels, 1);
    EXPECT_EQ(mono8.frequency, 11025);
    // Eight-bit silence is 128, so a sample becomes (value - 128) * 256: 255 gives 32512 and 0
    // gives -32768.
    EXPECT_EQ(mono8.samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 0}));
    // Five samples make two stereo frames and one left over, which has no partner.
    const auto stereo16 = Wav::Parse(WavBytes(2, 16, 44100, {1000, -1000, 32767, -32768, 5}), "b.wav");
    EXPECT_EQ(stereo16.channels, 2);
    EXPECT_EQ(stereo16.samples, (std::vector<std::int16_t>{1000, -1000, 32767, -32768})) << "a half frame is dropped";
}

TEST(WavFiles, WiderIntegersAndFloatsReadAsSixteenBits)
{
    // The same five levels in each form: silence, plus and minus half scale, and the two extremes.
    // Wide integers keep their top 16 bits, so 0x400000 in 24 bits becomes 0x4000, which is 16384.
    const std::vector<std::int16_t> expected{0, 16384, -16384, 32767, -32768};
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {WavBytes(1, 24, 48000, {0, 0x400000, -0x400000, 0x7FFFFF, -0x800000}), "24-bit"},
        {WavBytes(1, 32, 48000, {0, 0x40000000, -0x40000000, 0x7FFFFFFF, INT32_MIN}), "32-bit"},
        {FloatWav<float>(1, 48000, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f}), "float"},
        {FloatWav<double>(1, 48000, {0.0, 0.5, -0.5, 1.0, -1.0}), "double"},
    };
    for (const auto& [bytes, form] : cases) {
        const auto sound = Wav::Parse(bytes, "a.wav");
        EXPECT_EQ(sound.frequency, 48000) << form;
        ASSERT_EQ(sound.samples.size(), expected.size()) << form;
        // The tolerance of 1 is needed because floats scale by 32767: -1.0 gives -32767, one short
        // of the integer minimum.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(sound.samples[i], expected[i], 1) << form << " sample " << i;
    }
    // Floats beyond full scale are clipped, and one that is no number is silence.
    const auto loud = Wav::Parse(FloatWav<float>(2, 8000, {3.0f, -7.0f, std::nanf(""), 0.25f}), "loud.wav");
    // 3 and -7 are clipped to 1 and -1 before scaling, and 0.25 * 32767 = 8191.75 rounds to 8192.
    EXPECT_EQ(loud.samples, (std::vector<std::int16_t>{32767, -32767, 0, 8192}));
}

TEST(WavFiles, DamagedFilesNameTheFile)
{
    std::vector<std::uint8_t> truncated = WavBytes(1, 16, 8000, {1, 2, 3, 4});
    // The header still promises 8 bytes of data, but only 5 are left.
    truncated.resize(truncated.size() - 3);
    std::vector<std::uint8_t> noData = WavBytes(1, 16, 8000, {});
    // 12 bytes of RIFF header and 24 of format chunk remain, so the file ends cleanly before any
    // data chunk.
    noData.resize(36);
    // Each entry pairs a file with words its error must hold. Apart from the empty and all-zero
    // ones, the files begin with a proper header, so the parser gets past the tags to the fault in
    // question.
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{}, "not a WAV file"},
        {std::vector<std::uint8_t>(44, 0), "not a WAV file"},
        {truncated, "runs past the end"},
        {WavFile(1, 1, 12, 8000, {1, 2, 3}), "12-bit"},
        {WavFile(7, 1, 8, 8000, {1, 2, 3}), "format 7"},
        {WavFile(3, 1, 16, 8000, {1, 2}), "16-bit floating-point"},
        {WavBytes(6, 16, 8000, {1, 2, 3}), "6 channels"},
        {noData, "no sound data"},
    };
    for (const auto& [bytes, why] : cases) {
        try {
            Wav::Parse(bytes, "sounds/broken.wav");
            ADD_FAILURE() << why;
        } catch (const AudioError& error) {
            // rfind from position 0 finds the text only at the very start, so this asks that the
            // message begin with the file's name.
            EXPECT_EQ(std::string(error.what()).rfind("sounds/broken.wav: ", 0), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    }
}

// Fixture for sources in a scene. A test that needs files puts its catalog here, so that it
// outlives the test body and is released before the scene is torn down.
class Audio : public SceneTest {
protected:
    void TearDown() override
    {
        catalog.reset();
        SceneTest::TearDown();
    }
    // The scene object owns the component, so the reference holds only while that object lives.
    // With no argument the source sits at the origin.
    AudioSource& MakeSource(glm::vec3 position = {})
    {
        SceneObject& object = CreateObject("speaker");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<AudioSource>();
    }
    std::unique_ptr<AssetCatalog> catalog;
};

TEST_F(Audio, CatalogLoadsWavAndNamesADamagedFile)
{
    const ScopedScratchFolder scratch("dravel-audio-test");
    const std::filesystem::path& folder = scratch.Path();
    std::filesystem::create_directories(folder / "sounds");
    // 4000 samples at 8000 Hz last 0.5 s, the length checked below.
    const auto good = WavBytes(1, 16, 8000, std::vector<int>(4000, 100));
    std::ofstream(folder / "sounds" / "step.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    // The tags are right but no whole chunk follows, so the file is recognized as WAV and then
    // fails inside.
    std::ofstream(folder / "sounds" / "bad.wav", std::ios::binary) << "RIFF....WAVEjunk";
    catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{folder});
    // Loaders are chosen by file extension, so this one must be registered before the first Load
    // of a .wav file.
    catalog->RegisterLoader(".wav", std::make_shared<WavLoader>());
    Ref<AudioClip> clip = catalog->Load<AudioClip>("sounds/step.wav");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Name(), "step");
    try {
        catalog->Load("sounds/bad.wav");
        ADD_FAILURE();
    } catch (const AssetError& error) {
        // The loading error is caught as an AssetError and must still name the file, so that
        // broken content can be found.
        EXPECT_NE(std::string(error.what()).find("bad.wav"), std::string::npos) << error.what();
    }
}

TEST_F(Audio, WithoutADeviceSourcesKeepTimeAndPlayNothing)
{
    // The timings below come from stepped frames alone, so no device may be open.
    ASSERT_FALSE(Engine::Audio::HasDevice());
    AudioSource& source = MakeSource();
    source.clip = Tone(0.3f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The first step only starts the count, so two steps of 0.1 s read 0.1. The third reads 0.2
    // and the fourth reaches 0.3, where the clip ends.
    StepFrames(2, 0.1);
    EXPECT_NEAR(source.Time(), 0.1f, 1e-5) << "a sound counts from the frame after it started";
    StepFrame(0.1);
    EXPECT_TRUE(source.IsPlaying());
    StepFrame(0.1);
    EXPECT_FALSE(source.IsPlaying()) << "a 0.3 s clip ends after 0.3 s";

    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no clip is silent and ends at once";
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());

    source.clip = Tone(0.25f);
    source.loop = true;
    source.pitch = 2.0f;
    source.Play();
    StepFrames(4, 0.1);
    EXPECT_TRUE(source.IsPlaying()) << "loops run on";
    EXPECT_NEAR(source.Time(), 0.1f, 1e-4);  // 0.6 s of clip at pitch 2, wrapped at 0.25
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // The clip stands at 0.1 of 0.25 s. At pitch 1 the next frame reaches 0.2 and still plays; the
    // one after passes the end, and with loop off it stops there.
    source.loop = false;  // the loop that plays now is the last
    source.pitch = 1.0f;
    StepFrame(0.1);
    EXPECT_TRUE(source.IsPlaying());
    StepFrame(0.1);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, ASourceThatFellSilentKeepsTimeWhenItPlaysAgain)
{
    // Silent sources are not advanced each frame; one that starts again must count its time as before.
    AudioSource& source = MakeSource();
    source.clip = Tone(0.1f);
    source.Play();
    // More frames than the 0.1 s clip needs, so the source has fallen silent and stood idle before
    // it is used again.
    StepFrames(4, 0.1);
    EXPECT_FALSE(source.IsPlaying());
    source.clip = Tone(0.3f);
    source.Play();
    StepFrames(2, 0.1);
    EXPECT_NEAR(source.Time(), 0.1f, 1e-5);
    source.Stop();
    StepFrame(0.1);
    source.Play();
    source.Stop();
    source.Play();  // stopped and started again within one frame
    StepFrames(2, 0.1);
    EXPECT_NEAR(source.Time(), 0.1f, 1e-5);
    source.Stop();
    StepFrame(0.1);
    // By the same count the one-shot stands at 0, 0.1 and 0.2 s over the next three frames, so it
    // outlasts the first and has passed its 0.15 s by the third.
    source.PlayOneShot(Tone(0.15f));
    StepFrame(0.1);
    EXPECT_TRUE(source.IsPlaying());
    StepFrames(2, 0.1);
    EXPECT_FALSE(source.IsPlaying()) << "a one-shot of a silent source ends after its length";

    // A placed sound whose clip holds nothing ends, with its object, at once.
    AudioSource::PlayClipAtPoint(Tone(0.0f), {1, 0, 0});
    // The test's own source and the one on the temporary object that PlayClipAtPoint made.
    ASSERT_EQ(FindObjectsOfType<AudioSource>().size(), 2u);
    StepFrames(2, 0.1);
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 1u);
}

TEST_F(Audio, OneShotsOverlapAndCountAsPlayingForTheirLength)
{
    AudioSource& source = MakeSource();
    const Ref<AudioClip> shot = Tone(0.25f);
    source.PlayOneShot(shot, 0.5f);
    StepFrame(0.1);
    source.PlayOneShot(shot, 0.5f);
    source.clip = Tone(0.05f);
    source.Play();  // a new main clip does not stop one-shots
    // The second shot starts one frame after the first and stands at 0, 0.1, 0.2 and 0.3 s in
    // these four frames, so it alone carries the third. The main clip of 0.05 s is over by the
    // second.
    const bool expected[] = {true, true, true, false};
    for (bool playing : expected) {
        StepFrame(0.1);
        EXPECT_EQ(source.IsPlaying(), playing);
    }
}

TEST_F(Audio, GlobalPauseHoldsEverySourceAndClipAtPointCleansUp)
{
    AudioSource& source = MakeSource();
    source.clip = Tone(1.0f);
    source.Play();
    StepFrames(2, 0.1);
    AudioListener::SetPause(true);
    // Half a second of frames passes under the pause and adds nothing: the time stays at 0.1 and
    // goes on to 0.2 with the first frame after it.
    StepFrames(5, 0.1);
    EXPECT_NEAR(source.Time(), 0.1f, 1e-5);
    AudioListener::SetPause(false);
    StepFrame(0.1);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-5);

    AudioSource::PlayClipAtPoint(Tone(0.15f), {3, 0, 0});
    ASSERT_EQ(FindObjectsOfType<AudioSource>().size(), 2u);
    StepFrames(4, 0.1);
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 1u) << "the temporary object goes when its sound ends";

    AudioListener::SetVolume(3.0f);
    // Volumes above 1 are held at 1.
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(Audio, LinearRolloffBetweenMinAndMaxDistance)
{
    AudioSource& source = MakeSource({0, 0, 6});
    source.spatialBlend = 1.0f;
    source.minDistance = 2.0f;
    source.maxDistance = 10.0f;
    source.volume = 0.8f;
    // The test adds no listener, and distance counts from the origin: at 6, between 2 and 10, the
    // share left is (10 - 6) / (10 - 2) = 0.5, and 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(source.EffectiveGain(), 0.4f, 1e-5);
    source.spatialBlend = 0.5f;
    // Half blended lies midway between the flat gain of 0.8 and the placed gain of 0.4.
    EXPECT_NEAR(source.EffectiveGain(), 0.6f, 1e-5);
    source.GetTransform().SetPosition({0, 0, 1});
    // Nearer than the minimum distance the gain stays at the full volume; beyond the maximum, as
    // at 20 below, it is zero.
    EXPECT_NEAR(source.EffectiveGain(), 0.8f, 1e-5);
    source.GetTransform().SetPosition({0, 0, 20});
    source.spatialBlend = 1.0f;
    EXPECT_EQ(source.EffectiveGain(), 0.0f);
    source.mute = true;
    // At the origin the source would be at its loudest, so the zero can only come from the mute.
    source.GetTransform().SetPosition({});
    EXPECT_EQ(source.EffectiveGain(), 0.0f);
}

// Renders into memory through OpenAL's loopback device, so output can be measured without sound
// hardware. Where that device is missing the tests are skipped, not failed.
class Loopback : public Audio {
protected:
    void SetUp() override
    {
        Audio::SetUp();
        if (!Engine::Audio::OpenLoopback(44100))
            GTEST_SKIP() << "OpenAL has no loopback device";
        SceneObject& ears = CreateObject("ears");
        ears.AddComponent<AudioListener>();
    }
    /// Root mean square of left and right over `frames`.
    static std::pair<double, double> Loudness(int frames)
    {
        // The samples are interleaved, left then right, so there are two for each frame. Rendering
        // also moves the sound on, so each call measures the stretch after the last one.
        const std::vector<float> samples = Engine::Audio::RenderLoopback(frames);
        double left = 0;
        double right = 0;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            left += double(samples[i]) * samples[i];
            right += double(samples[i + 1]) * samples[i + 1];
        }
        return {std::sqrt(left / frames), std::sqrt(right / frames)};
    }
};

TEST_F(Loopback, ASourceToTheLeftIsLouderOnTheLeft)
{
    AudioSource& source = MakeSource({-4, 0, 1});
    source.clip = Tone(1.0f, 44100);
    source.spatialBlend = 1.0f;
    source.minDistance = 1.0f;
    source.maxDistance = 50.0f;
    source.Play();
    // Hands the source's position and gain to the device; 4410 frames at 44100 Hz are then 0.1 s
    // of sound.
    StepFrame(0.02);
    const auto [left, right] = Loudness(4410);
    // The floor rules out silence, where a comparison of the two sides would say nothing.
    EXPECT_GT(left, 0.01);
    EXPECT_GT(left, right * 2.0) << left << " vs " << right;

    source.GetTransform().SetPosition({4, 0, 1});
    StepFrame(0.02);
    const auto [left2, right2] = Loudness(4410);
    EXPECT_GT(right2, left2 * 2.0) << left2 << " vs " << right2;
}

TEST_F(Loopback, FlatPanMuteAndMasterVolume)
{
    // The blend is left at its default here, so the position has no say and the pan to the left
    // decides.
    AudioSource& source = MakeSource({10, 0, 0});  // far right, but fully flat
    source.clip = Tone(2.0f, 44100);
    source.panStereo = -1.0f;
    source.Play();
    StepFrame(0.02);
    const auto [left, right] = Loudness(4410);
    EXPECT_GT(left, right * 2.0) << left << " vs " << right;

    source.mute = true;
    StepFrame(0.02);
    // Renders about 46 ms and throws it away, so the fade from the old gain is not measured as
    // sound. Only the left side is checked afterwards, because the pan puts the tone there.
    Loudness(2048);  // let the gain change settle
    EXPECT_LT(Loudness(2048).first, 1e-4);
    // Unmuted again, so that the silence measured next is the work of the master volume alone.
    source.mute = false;
    AudioListener::SetVolume(0.0f);
    StepFrame(0.02);
    Loudness(2048);
    EXPECT_LT(Loudness(2048).first, 1e-4);
}

TEST_F(Loopback, AOneShotCountsAsPlayingForItsLengthAndIsHeard)
{
    AudioSource& source = MakeSource();
    source.PlayOneShot(Tone(0.1f, 44100), 1.0f);
    StepFrame(0.05);
    EXPECT_TRUE(source.IsPlaying());
    // 2205 frames are 0.05 s, half of the tone, so the measured stretch lies within it.
    EXPECT_GT(Loudness(2205).first, 0.01);
    // The shot stood at 0 after the first frame; these two bring it to 0.1 s, its full length.
    StepFrame(0.05);
    StepFrame(0.05);
    EXPECT_FALSE(source.IsPlaying());
    // Discards 0.1 s, which clears what the voice may still have had to render before the silence
    // is measured.
    Loudness(4410);
    EXPECT_LT(Loudness(2205).first, 1e-4) << "its voice is gone";
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

// Like Loopback, but with two voices for the three sources of the test. It calls Audio::SetUp and
// opens the device itself, so that the limit is in place before the scene gets its listener.
class FewVoices : public Loopback {
protected:
    void SetUp() override
    {
        Audio::SetUp();
        if (!Engine::Audio::OpenLoopback(44100))
            GTEST_SKIP() << "OpenAL has no loopback device";
        Engine::Audio::SetMaxVoices(2);
        CreateObject("ears").AddComponent<AudioListener>();
    }
};

TEST_F(FewVoices, TheLeastImportantSoundGivesWayAndKeepsItsTime)
{
    AudioSource& unimportant = MakeSource({-5, 0, 0});
    // A lower number is more important: 10 takes a voice from 250, and 128 keeps its own.
    unimportant.priority = 250;
    AudioSource& middle = MakeSource({0, 0, 5});
    middle.priority = 128;
    // The three tones have different steps, so that they do not cancel or reinforce each other
    // steadily and upset the loudness readings.
    unimportant.clip = Tone(2.0f, 44100, 0.3);
    middle.clip = Tone(2.0f, 44100, 0.11);
    for (AudioSource* source : {&unimportant, &middle}) {
        source->spatialBlend = 1.0f;
        source->maxDistance = 100.0f;
        source->Play();
    }
    StepFrame(0.02);
    const auto [leftBefore, rightBefore] = Loudness(4410);
    // The middle source is straight ahead and adds about the same to both sides, so the difference
    // shows the sideways source alone.
    EXPECT_GT(leftBefore - rightBefore, 0.1) << "the left source is heard";

    AudioSource& important = MakeSource({5, 0, 0});
    important.priority = 10;
    important.clip = Tone(2.0f, 44100, 0.47);
    important.spatialBlend = 1.0f;
    important.maxDistance = 100.0f;
    important.Play();
    StepFrame(0.02);
    const auto [left, right] = Loudness(4410);
    EXPECT_GT(right - left, 0.1) << "the right one took the left one's voice: " << left << " vs " << right;
    EXPECT_TRUE(unimportant.IsPlaying()) << "it goes on silently";
    StepFrame(0.1);
    // The three frames count 0, 0.02 and 0.1 s. Losing the voice takes nothing away, and the 0.2 s
    // rendered in between adds nothing, since time comes from the frames.
    EXPECT_NEAR(unimportant.Time(), 0.12f, 1e-4);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {

/// Authored data that names a sound by its file.
class SoundSet : public DataAsset {
public:
    // The JSON file gives a path string for this field, and the catalog loads the clip behind it.
    Ref<AudioClip> footstep;
    Ref<AudioClip> none;
};

}  // namespace Engine::Testing

// Makes the class and its fields known to the data reader. Content names the type with dots, as
// "Engine.Testing.SoundSet", and a field must be listed here to be filled from a file.
DESCRIBE(Engine::Testing::SoundSet, Engine::DataAsset, FIELDS(footstep, none));

namespace Engine::Testing {
namespace {

TEST_F(Audio, ContentNamesClipsByPath)
{
    const ScopedScratchFolder scratch("dravel-audio-content");
    const std::filesystem::path& folder = scratch.Path();
    std::filesystem::create_directories(folder / "sounds");
    // 2205 stereo frames at 22050 Hz last 0.1 s; the value 128 is silence in eight bits.
    const auto good = WavBytes(2, 8, 22050, std::vector<int>(2205 * 2, 128));
    std::ofstream(folder / "sounds" / "step.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::ofstream(folder / "sounds.json")
        << R"({"$type": "Engine.Testing.SoundSet", "footstep": "sounds/step.wav", "none": null})";
    catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{folder});
    catalog->RegisterLoader(".wav", std::make_shared<WavLoader>());
    Ref<SoundSet> set = catalog->Load<SoundSet>("sounds.json");
    ASSERT_TRUE(set->footstep);
    EXPECT_FLOAT_EQ(set->footstep->Length(), 0.1f);
    EXPECT_EQ(set->footstep->Channels(), 2);
    // A null in the file reads as an empty reference, not as an error.
    EXPECT_FALSE(set->none);
}

TEST_F(Audio, ASceneFileNamesTheClipAndSetsTheSourceAndTheListener)
{
    const ScopedScratchFolder scratch("dravel-audio-scene");
    const std::filesystem::path& folder = scratch.Path();
    std::filesystem::create_directories(folder / "sounds");
    std::filesystem::create_directories(folder / "scenes");
    const auto good = WavBytes(1, 16, 8000, std::vector<int>(8000, 100));
    std::ofstream(folder / "sounds" / "wind.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::ofstream(folder / "scenes" / "field.json") << R"({"objects": [
        {"name": "Ears", "components": [{"$type": "Engine.AudioListener"}]},
        {"name": "Wind", "position": [6, 0, 0], "components": [
            {"$type": "Engine.AudioSource", "clip": "sounds/wind.wav", "volume": 0.5, "loop": true, "playOnAwake": true,
             "spatialBlend": 1, "minDistance": 2, "maxDistance": 10, "priority": 10}]}
    ]})";
    catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{folder});
    catalog->RegisterLoader(".wav", std::make_shared<WavLoader>());
    // The scene manager gets a plain pointer while the fixture keeps ownership, so the pointer is
    // cleared at the end of the test, before TearDown frees the catalog.
    SceneManager::UseAssetCatalog(catalog.get());
    SceneManager::LoadScene("scenes/field.json");
    // 1.5 s of frames against a clip of 1 s, so a sound that did not loop would not be expected to
    // last.
    StepFrames(3, 0.5);

    Ref<AudioSource> wind = FindObject("Wind")->GetComponent<AudioSource>();
    ASSERT_TRUE(wind->clip);
    EXPECT_FLOAT_EQ(wind->clip->Length(), 1.0f);
    EXPECT_TRUE(wind->IsPlaying()) << "it played on waking and loops past the clip's end";
    EXPECT_EQ(wind->priority, 10);
    // At 6 m the share left is (10 - 6) / (10 - 2) = 0.5, times the volume of 0.5.
    EXPECT_NEAR(wind->EffectiveGain(), 0.25f, 1e-5) << "half the volume, half way from 2 m to 10 m";
    EXPECT_TRUE(FindObject("Ears")->GetComponent<AudioListener>());
    SceneManager::UseAssetCatalog(nullptr);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST_F(Audio, ASoundThatCannotBeReadIsLoggedOnceAndSilentAndTheSceneLoads)
{
    const ScopedScratchFolder scratch("dravel-audio-refused");
    const std::filesystem::path& folder = scratch.Path();
    std::filesystem::create_directories(folder / "sounds");
    std::filesystem::create_directories(folder / "scenes");
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / "sounds" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    // Well formed apart from the format tag, so the format is the only ground for refusing it.
    write("mulaw.wav", WavFile(7, 1, 8, 8000, std::vector<std::uint8_t>(800, 0x55)));
    std::vector<std::uint8_t> cut = WavBytes(1, 16, 8000, std::vector<int>(800, 9000));
    // The whole file has 44 + 1600 = 1644 bytes and 822 are kept, while the data chunk still
    // declares 1600.
    cut.resize(cut.size() / 2);
    write("cut.wav", cut);
    std::ofstream(folder / "scenes" / "town.json") << R"({"objects": [
        {"name": "Wind", "components": [{"$type": "Engine.AudioSource", "clip": "sounds/mulaw.wav", "loop": true,
                                         "playOnAwake": true}]},
        {"name": "Gust", "components": [{"$type": "Engine.AudioSource", "clip": "sounds/mulaw.wav"}]},
        {"name": "Bell", "components": [{"$type": "Engine.AudioSource", "clip": "sounds/cut.wav"}]},
        {"name": "Monster"}
    ]})";
    // Counts only errors that name this one file, so the report about the cut file does not
    // disturb the total.
    int logged = 0;
    const Log::ListenerId listener = Log::AddListener([&](LogLevel level, std::string_view, std::string_view text) {
        if (level >= LogLevel::Error && text.find("mulaw.wav") != std::string_view::npos)
            ++logged;
    });
    ExpectLoggedError("mulaw.wav: only PCM sound is read (format 7)");
    ExpectLoggedError("cut.wav: a chunk runs past the end");
    catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{folder});
    catalog->RegisterLoader(".wav", std::make_shared<WavLoader>());
    SceneManager::UseAssetCatalog(catalog.get());
    SceneManager::LoadScene("scenes/town.json");
    StepFrames(3, 0.5);
    // The listener holds a reference to the local counter, so it must be gone before the function
    // returns.
    Log::RemoveListener(listener);

    EXPECT_TRUE(FindObject("Monster")) << "the rest of the scene is there";
    for (const char* name : {"Wind", "Gust", "Bell"}) {
        Ref<AudioSource> source = FindObject(name)->GetComponent<AudioSource>();
        // A refused sound still yields a clip with a length above zero, so code that uses the
        // source needs no special case for it.
        ASSERT_TRUE(source->clip) << name;
        EXPECT_GT(source->clip->Length(), 0.0f) << name;
        // The cut file held samples of 9000, so zeros throughout show that its readable half is
        // not played either. ASSERT stops at the first bad sample instead of reporting hundreds.
        for (std::int16_t sample : source->clip->Data())
            ASSERT_EQ(sample, 0) << name << " is silent";
    }
    EXPECT_TRUE(FindObject("Wind")->GetComponent<AudioSource>()->IsPlaying()) << "a silent loop plays on";
    EXPECT_EQ(logged, 1) << "named by two sources, the file is reported once";
    SceneManager::UseAssetCatalog(nullptr);
}

}  // namespace
}  // namespace Engine::Testing
