/*
 * Checks how volume settings are stored and combined, and how the components that make sound
 * follow them. Each setting has a level and an on flag; what is heard is its level times the
 * MASTER level, and zero when either is off. Some tests read the manager and the preferences file,
 * others create sources through one-shot calls, setters, the tag pass and the state player, and
 * the last measures the rendered mix. The fixture points the preferences at an empty folder, which
 * has to happen before a manager is created.
 */
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_setting_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_setter.h"
#include "engine/audio/audio_sources_setter_by_tags.h"
#include "engine/audio/audio_text.h"
#include "engine/audio/state_machine_audio_source_player.h"
#include "engine/device/data_folder.h"
#include "engine/device/platform.h"
#include "engine/device/preferences.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

Ref<AudioClip> VolumeTone(float seconds, int rate = 44100)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    // A step of 0.2 radians a sample is a tone of about 1,400 Hz at the default rate. The peak of
    // 12000 fits 16 bits.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(static_cast<double>(i) * 0.2));
    return AudioClip::Create("tone", 1, rate, std::move(samples));
}

std::size_t CountNamed(const std::string& name)
{
    std::size_t count = 0;
    // This parses as (source && name matches) ? 1 : 0, so an empty reference counts as nothing and
    // is not dereferenced.
    for (const Ref<AudioSource>& source : FindObjectsOfType<AudioSource>(true))
        count += source && source->Owner().Name() == name ? 1 : 0;
    return count;
}

/// The volume settings over preferences kept in a fresh folder of their own.
class VolumeSettings : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        _folder = std::filesystem::temp_directory_path() /
                  ("dravel-volume-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        DataFolder::SetPath(_folder);
        Preferences::ResetShared();
    }
    void TearDown() override
    {
        // The platform kind and the listener pause belong to the process, not to the scene; left
        // as a test set them, they would silence the tests that follow.
        Platform::SetKind(PlatformKind::Desktop);
        AudioListener::SetPause(false);
        SceneTest::TearDown();
        Preferences::ResetShared();
        DataFolder::SetPath({});
        std::filesystem::remove_all(_folder);
    }
    /// A manager with an extra "UI" setting authored twice (the later one counts) and a "VOICE" setting.
    AudioManager& MakeManager()
    {
        SceneObject& object = CreateObject("audio");
        AudioManager& manager = object.AddComponent<AudioManager>();
        return manager;
    }
    AudioManager& MakeManagerWithExtras()
    {
        // The extra settings are filled in on a template and the manager is then a copy of it, so
        // they are already there when the copy wakes. Fields set on a live object would come after
        // its settings were registered.
        SceneObject& object = CreateTemplate("audio template");
        AudioManager& authored = object.AddComponent<AudioManager>();
        authored.otherVolumeSettings = {AudioSetting("UI", 0.5f), AudioSetting("VOICE"), AudioSetting("UI", 0.25f)};
        return Instantiate(authored);
    }

    std::filesystem::path _folder;
};

struct LevelEvents {
    std::vector<std::pair<std::string, float>> raised;
    void Record(const std::string& id, float level) { raised.emplace_back(id, level); }
};

TEST_F(VolumeSettings, SettingsStartOnAtFullAreStoredAndSurviveARestart)
{
    AudioManager& manager = MakeManagerWithExtras();
    ASSERT_EQ(AudioManager::Singleton().Get(), &manager);
    std::vector<std::string> ids;
    // The four built-in settings come first, then the extras in the order written. UI appears
    // once, in the place of its first entry, though the values of the second one count.
    for (const auto& [id, setting] : manager.VolumeSettings())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"MASTER", "BGM", "SFX", "AMBIENT", "UI", "VOICE"}));
    EXPECT_FLOAT_EQ(manager.GetVolumeLevel("SFX"), 1.0f) << "nothing stored: on, level 1";
    EXPECT_FLOAT_EQ(manager.GetVolumeLevel("UI"), 0.25f) << "the later of two settings with one id is registered";
    EXPECT_TRUE(manager.GetVolumeIsOn("BGM"));

    auto events = std::make_shared<LevelEvents>();
    manager.onSetVolumeLevel.AddListener(manager,
                                         [events](const std::string& id, float level) { events->Record(id, level); });
    manager.SetVolumeLevelSetting("SFX", 0.5f);
    manager.SetVolumeLevelSetting("MASTER", 0.8f);
    // Changes of the on flag raise no event, and unknown ids are ignored without one, so just two
    // of these five calls are announced.
    manager.SetVolumeIsOn("BGM", false);
    manager.SetVolumeLevelSetting("NOPE", 0.3f);
    manager.SetVolumeIsOn("NOPE", false);
    EXPECT_EQ(events->raised, (std::vector<std::pair<std::string, float>>{{"SFX", 0.5f}, {"MASTER", 0.8f}}))
        << "only level changes of registered settings are announced";
    EXPECT_FLOAT_EQ(manager.GetVolumeLevel("SFX"), 0.4f);
    EXPECT_FLOAT_EQ(manager.GetSoundEffectVolume(), 0.4f);
    EXPECT_FLOAT_EQ(manager.GetVolumeLevel("BGM"), 0.0f);
    EXPECT_FLOAT_EQ(manager.GetVolumeLevelSetting("BGM"), 1.0f) << "off keeps its level";
    EXPECT_FLOAT_EQ(manager.GetVolumeLevelSetting("NOPE"), 0.0f);
    EXPECT_FALSE(manager.GetVolumeIsOn("NOPE"));
    EXPECT_FLOAT_EQ(manager.GetVolumeLevel("NOPE"), 0.0f);

    // With MASTER off the volumes come out as zero, but the settings keep their own level and
    // flag, so switching it on again brings the old mix back.
    manager.SetVolumeIsOn("MASTER", false);
    for (const char* id : {"SFX", "AMBIENT", "UI"})
        EXPECT_FLOAT_EQ(manager.GetVolumeLevel(id), 0.0f) << id << ": master off silences everything";
    EXPECT_FLOAT_EQ(manager.GetVolumeLevelSetting("SFX"), 0.5f);
    EXPECT_TRUE(manager.GetVolumeIsOn("SFX"));
    manager.SetVolumeIsOn("MASTER", true);

    // Every write is saved at once: a fresh read of the file sees it.
    Preferences stored(_folder / "preferences.json");
    EXPECT_FLOAT_EQ(stored.GetFloat("SETTING_VOLUME_LEVEL_SFX"), 0.5f);
    EXPECT_EQ(stored.GetInt("SETTING_VOLUME_ON_BGM", 7), 0);
    EXPECT_FALSE(stored.HasKey("SETTING_VOLUME_LEVEL_NOPE"));
    // Dropping the shared preferences stands in for a restart: the next setting has to load its
    // level from the file. It finds 0.5, and the scale of 2 makes that 1.
    Preferences::ResetShared();
    const AudioSetting reread("SFX", 2.0f);
    EXPECT_FLOAT_EQ(reread.Level(), 1.0f) << "the stored level times the authored scale";
}

TEST_F(VolumeSettings, TheFirstManagerWinsAndAHeadlessProcessHearsNothing)
{
    AudioManager& first = MakeManager();
    SceneObject& second = CreateObject("second");
    second.AddComponent<AudioManager>();
    // The reference turns empty when its object is destroyed, which the plain C++ reference above
    // cannot show.
    const Ref<SceneObject> secondRef(second);
    StepFrame();
    EXPECT_FALSE(secondRef) << "a later manager destroys its own object";
    EXPECT_EQ(AudioManager::Singleton().Get(), &first);
    // Immediate, so that no manager is left when Singleton() is called next and has to make one
    // itself.
    DestroyImmediate(first.Owner());
    const Ref<AudioManager> made = AudioManager::Singleton();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Owner().Name(), "_AudioManager");

    DestroyImmediate(made->Owner());
    // Set while no manager exists, so that the next one starts up on a server: the listener is
    // then paused, and a setting that would otherwise be at 1 reports zero.
    Platform::SetKind(PlatformKind::Server);
    const Ref<AudioManager> headless = AudioManager::Singleton();
    EXPECT_TRUE(AudioListener::Pause());
    EXPECT_FLOAT_EQ(headless->GetVolumeLevel("SFX"), 0.0f);
    AudioManager::PlaySfxClipAtPoint(VolumeTone(0.2f), {}, 1.0f);
    SceneObject& speaker = CreateObject("speaker");
    const Ref<AudioSource> source(speaker.AddComponent<AudioSource>());
    AudioManager::PlaySfxClipAtAudioSource(VolumeTone(0.2f), source);
    EXPECT_EQ(CountNamed("One shot audio"), 0u);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(VolumeSettings, OneShotsNeedAClipAndThePlacedOneEndsWithItsSound)
{
    AudioManager& manager = MakeManager();
    manager.SetVolumeLevelSetting("SFX", 0.5f);
    // Each form gets a null clip, and the third an empty source too; all of them must return
    // without creating an object.
    AudioManager::PlaySfxClipAtPoint(nullptr, {}, 40.0f, 50.0f, 1.0f);
    AudioManager::PlaySfxClipAtPoint(nullptr, {}, 1.0f);
    AudioManager::PlaySfxClipAtAudioSource(nullptr, {}, 1.0f);
    EXPECT_EQ(CountNamed("One shot audio"), 0u) << "no clip, nothing made";

    AudioListener::SetPause(true);
    AudioManager::PlaySfxClipAtPoint(VolumeTone(0.3f), {1, 2, 3}, 1.0f);
    EXPECT_EQ(CountNamed("One shot audio"), 0u) << "the plain form waits out the pause";
    // The distance form takes the nearest and farthest distance before the volume; 0.5 asked for
    // times 0.5 for SFX gives the 0.25 checked below.
    AudioManager::PlaySfxClipAtPoint(VolumeTone(0.3f), {1, 2, 3}, 40.0f, 50.0f, 0.5f);
    AudioListener::SetPause(false);
    const std::vector<Ref<AudioSource>> made = FindObjectsOfType<AudioSource>();
    ASSERT_EQ(made.size(), 1u) << "the distance form plays through the pause";
    EXPECT_FLOAT_EQ(made[0]->volume, 0.25f);
    EXPECT_FLOAT_EQ(made[0]->minDistance, 40.0f);
    EXPECT_FLOAT_EQ(made[0]->maxDistance, 50.0f);
    EXPECT_FLOAT_EQ(made[0]->spatialBlend, 1.0f);
    EXPECT_EQ(made[0]->GetTransform().Position(), glm::vec3(1, 2, 3));
    // Ten steps make 0.2 s, within the 0.3 s clip; ten more make 0.4 s, past its end.
    StepFrames(10, 0.02);
    EXPECT_TRUE(made[0]);
    StepFrames(10, 0.02);
    EXPECT_FALSE(made[0]) << "gone once the clip has ended";
}

TEST_F(VolumeSettings, FollowingSourcesTouchTheVolumeOnlyWhenItsHundredthsChange)
{
    AudioManager& manager = MakeManager();
    SceneObject& radio = CreateObject("radio");
    radio.SetActive(false);
    AudioSourceSetterWithoutControls& setter = radio.AddComponent<AudioSourceSetterWithoutControls>();
    setter.type = AudioComponentSettingType::Bgm;
    radio.SetActive(true);
    const Ref<AudioSource> source = setter.Source();
    ASSERT_TRUE(source) << "a source is added";
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    // Each change needs a frame before it shows, because the setter follows the volume as frames
    // pass and writes to the source only if the step of a hundredth has moved.
    manager.SetVolumeLevelSetting("BGM", 0.0f);
    StepFrame();
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    source->volume = 0.7f;  // marks whether the next frames write it
    manager.SetVolumeLevelSetting("BGM", 0.005f);
    StepFrame();
    EXPECT_FLOAT_EQ(source->volume, 0.7f) << "0.005 is step 0, as 0 was";
    manager.SetVolumeLevelSetting("BGM", 0.5f);
    StepFrame();
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    manager.SetVolumeIsOn("MASTER", false);
    StepFrame();
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
}

TEST_F(VolumeSettings, ASourceSetterPlaysItsClipsAtTheSettingsVolume)
{
    AudioManager& manager = MakeManager();
    manager.SetVolumeLevelSetting("AMBIENT", 0.6f);
    const Ref<AudioClip> wind = VolumeTone(1.0f);
    SceneObject& object = CreateObject("wind");
    object.SetActive(false);
    AudioSourceSetter& setter = object.AddComponent<AudioSourceSetter>();
    setter.type = AudioComponentSettingType::Ambient;
    setter.randomClips = {wind};
    object.SetActive(true);
    ASSERT_TRUE(setter.Source());
    EXPECT_TRUE(setter.Source()->IsPlaying()) << "plays when it wakes";
    EXPECT_EQ(setter.Source()->clip, wind);
    EXPECT_FLOAT_EQ(setter.Source()->volume, 0.6f);
    setter.Pause();
    EXPECT_FALSE(setter.Source()->IsPlaying());
    setter.UnPause();
    EXPECT_TRUE(setter.Source()->IsPlaying());
    setter.Stop();
    EXPECT_FALSE(setter.Source()->IsPlaying());

    setter.randomClips = {Ref<AudioClip>()};
    setter.Play();
    EXPECT_EQ(setter.Source()->clip, wind) << "an empty entry falls back on the source's clip";
    setter.Source()->clip = nullptr;
    // The Play() above has started the source again; without this stop the check below would see
    // that old sound and not the missing clip.
    setter.Source()->Stop();
    setter.Play();
    EXPECT_FALSE(setter.Source()->IsPlaying()) << "no clip at all: nothing";

    SceneObject& point = CreateObject("point");
    point.SetActive(false);
    AudioSourceSetter& atPoint = point.AddComponent<AudioSourceSetter>();
    atPoint.playMode = AudioSourceSetter::PlayMode::PlayClipAtPoint;
    // Waking and enabling are separate triggers, and both happen on the first activation. With
    // only the second one on, each activation gives exactly one sound.
    atPoint.playOnAwake = false;
    atPoint.playOnEnable = true;
    atPoint.randomClips = {wind};
    point.SetActive(true);
    EXPECT_EQ(CountNamed("One shot audio"), 1u) << "not for waking, but for the enable that follows it";
    point.SetActive(false);
    point.SetActive(true);
    // No frame has passed, so the first one-second sound still exists and the count goes to 2.
    EXPECT_EQ(CountNamed("One shot audio"), 2u) << "and again for each later enable";
    EXPECT_FALSE(atPoint.Source()) << "the point mode keeps no source";
}

TEST_F(VolumeSettings, TheTagPassBindsEverySourceByItsTag)
{
    AudioManager& manager = MakeManager();
    manager.otherVolumeSettings = {};
    struct Case {
        const char* tag;
        AudioComponentSettingType type;
        const char* otherId;
    };
    // Tags map to the built-in settings, a custom tag goes through the Other type with an id, and
    // a tag without a match falls back on SFX.
    const Case cases[] = {
        {"BGM", AudioComponentSettingType::Bgm, ""},         {"SFX", AudioComponentSettingType::Sfx, ""},
        {"AMBIENT", AudioComponentSettingType::Ambient, ""}, {"Radio", AudioComponentSettingType::Other, "VOICE"},
        {"Untagged", AudioComponentSettingType::Sfx, ""},
    };
    std::vector<Ref<AudioSource>> sources;
    for (const Case& c : cases) {
        SceneObject& object = CreateObject(c.tag);
        object.SetTag(c.tag);
        sources.emplace_back(object.AddComponent<AudioSource>());
    }
    sources.back()->Owner().SetActive(false);  // inactive ones are bound too
    SceneObject& bound = CreateObject("bound");
    bound.SetTag("BGM");
    // Bound to AMBIENT although its tag says BGM, so a pass that overwrote or doubled the binding
    // would be seen.
    bound.AddComponent<AudioSourceSetterWithoutControls>().type = AudioComponentSettingType::Ambient;

    SceneObject& pass = CreateObject("pass");
    pass.SetActive(false);
    AudioSourcesSetterByTags& byTags = pass.AddComponent<AudioSourcesSetterByTags>();
    // One tag is listed with two ids; the later entry wins, so the Radio source ends up with
    // VOICE.
    byTags.customIdTags = {{"Radio", "UI"}, {"Radio", "VOICE"}};
    byTags.setOnStart = true;
    pass.SetActive(true);
    StepFrame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].tag);
        const auto setters = sources[i]->Owner().GetComponents<AudioSourceSetterWithoutControls>();
        ASSERT_EQ(setters.size(), 1u);
        EXPECT_EQ(setters[0]->type, cases[i].type);
        EXPECT_EQ(setters[0]->otherSettingId, cases[i].otherId);
    }
    const auto kept = bound.GetComponents<AudioSourceSetterWithoutControls>();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->type, AudioComponentSettingType::Ambient) << "an object bound already keeps its binding";
}

TEST_F(VolumeSettings, TheSettingsScreenResetsToWhatItSawWhenOpened)
{
    AudioManager& manager = MakeManager();
    // Changed before the screen opens, so the value to return to differs from the starting level
    // of 1 and the two cannot be confused.
    manager.SetVolumeLevelSetting("MASTER", 0.9f);
    SceneObject& screen = CreateObject("settings screen");
    screen.SetActive(false);
    AudioSettingManager& settings = screen.AddComponent<AudioSettingManager>();
    screen.SetActive(true);
    EXPECT_EQ(settings.DefaultVolumeSettings().size(), 4u);

    auto events = std::make_shared<LevelEvents>();
    manager.onSetVolumeLevel.AddListener(manager,
                                         [events](const std::string& id, float level) { events->Record(id, level); });
    manager.SetVolumeLevelSetting("MASTER", 0.2f);
    manager.SetVolumeIsOn("SFX", false);
    settings.ResetAudioSetting();
    EXPECT_EQ(events->raised.size(), 1u) << "the reset announces nothing";
    EXPECT_FLOAT_EQ(manager.GetVolumeLevelSetting("MASTER"), 0.9f) << "the value when the screen opened";
    EXPECT_FLOAT_EQ(manager.GetSoundEffectVolume(), 0.9f);
    EXPECT_TRUE(manager.GetVolumeIsOn("SFX"));
    EXPECT_FLOAT_EQ(Preferences(_folder / "preferences.json").GetFloat("SETTING_VOLUME_LEVEL_MASTER"), 0.9f);
}

TEST_F(VolumeSettings, AStateSoundFiresOncePerCycleAndItsSourcesEnd)
{
    MakeManager();
    SceneObject& zombie = CreateObject("zombie");
    zombie.GetTransform().SetPosition({5, 0, 0});
    Animator& animator = zombie.AddComponent<Animator>();
    StateMachineAudioSourcePlayer player;
    player.type = AudioComponentSettingType::Sfx;
    // A fraction of a cycle: with a looping state, the sound is due as the time passes 0.5, 1.5
    // and 2.5.
    player.triggerTime = 0.5f;
    player.randomClips = {VolumeTone(0.1f)};
    StateInfo state;
    state.loop = true;
    state.valid = true;
    player.OnStateEnter(animator, state, 0);
    std::size_t most = 0;
    int fired = 0;
    for (int frame = 0; frame <= 30; ++frame) {  // three cycles, a tenth at a time
        state.normalizedTime = static_cast<float>(frame) * 0.1f;
        // Counting right before and after the update tells a new source from one still sounding.
        const std::size_t before = CountNamed("audioSource");
        player.OnStateUpdate(animator, state, 0);
        fired += CountNamed("audioSource") > before ? 1 : 0;
        most = std::max(most, CountNamed("audioSource"));
        // Two of these steps cover the 0.1 s clip, while firings lie ten frames apart, so one
        // source is gone well before the next appears.
        StepFrame(0.05);
    }
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(most, 1u) << "each source is gone when its sound has ended";
    StepFrames(4, 0.05);
    EXPECT_EQ(CountNamed("audioSource"), 0u);
    ASSERT_TRUE(player.LastSource() == nullptr);

    StateMachineAudioSourcePlayer silent;
    silent.triggerTime = 0.0f;
    silent.OnStateEnter(animator, state, 0);
    // The state still stands at 3.0, far beyond the trigger time of 0, so only the empty clip list
    // keeps a source from being made.
    silent.OnStateUpdate(animator, state, 0);
    EXPECT_EQ(CountNamed("audioSource"), 0u) << "no clips: no source";
}

TEST(VolumeText, LevelsShowAsGroupedWholePercentages)
{
    // Levels are multiplied by 100 and rounded to a whole number: 0.555 becomes 55.5 and shows as
    // 56, 0.004 becomes 0.4 and shows as 0. Nothing is clamped, so levels above 1 and below 0 keep
    // their size and sign.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "100%"}, {0.004f, "0%"}, {0.555f, "56%"}, {12.5f, "1,250%"}, {-0.5f, "-50%"}};
    for (const auto& [level, shown] : cases)
        EXPECT_EQ(AudioText::FormatLevel("{0}%", level), shown) << level;
    EXPECT_EQ(AudioText::FormatLevel("Volume {0} ({0})", 0.3f), "Volume 30 (30)");
}

class VolumeLoopback : public VolumeSettings {
protected:
    void SetUp() override
    {
        VolumeSettings::SetUp();
        // A skip during SetUp also keeps the test body from running, so the body can take an open
        // device for granted.
        if (!Engine::Audio::OpenLoopback(44100))
            GTEST_SKIP() << "OpenAL has no loopback device";
        CreateObject("ears").AddComponent<AudioListener>();
    }
    static double Loudness(int frames)
    {
        const std::vector<float> samples = Engine::Audio::RenderLoopback(frames);
        double sum = 0;
        for (float s : samples)
            sum += double(s) * s;
        // Root mean square, which grows in proportion to volume, so that halving a volume halves
        // the result; the lower bound of 1 avoids dividing by zero.
        return std::sqrt(sum / std::max<std::size_t>(samples.size(), 1));
    }
    double Settled()
    {
        // The frame lets the setters pass a changed volume to their source. The first 2048 frames
        // are rendered and thrown away, so that sound from before the change does not enter the
        // measurement.
        StepFrame(0.02);
        Loudness(2048);
        return Loudness(4096);
    }
};

TEST_F(VolumeLoopback, EachChannelsVolumeReachesTheMixer)
{
    AudioManager& manager = MakeManager();
    SceneObject& music = CreateObject("music");
    AudioSource& musicSource = music.AddComponent<AudioSource>();
    music.AddComponent<AudioSourceSetterWithoutControls>().type = AudioComponentSettingType::Bgm;
    musicSource.clip = VolumeTone(3.0f);
    musicSource.loop = true;
    musicSource.Play();
    const double full = Settled();
    // Later results are divided by this one, so the test stops here if there is hardly any sound.
    ASSERT_GT(full, 0.01);
    manager.SetVolumeLevelSetting("BGM", 0.5f);
    EXPECT_NEAR(Settled() / full, 0.5, 0.05);
    manager.SetVolumeLevelSetting("SFX", 0.1f);
    EXPECT_NEAR(Settled() / full, 0.5, 0.05) << "another channel leaves the music alone";
    // BGM at 0.5 times MASTER at 0.5 gives a quarter of the full loudness.
    manager.SetVolumeLevelSetting("MASTER", 0.5f);
    EXPECT_NEAR(Settled() / full, 0.25, 0.03);
    manager.SetVolumeIsOn("BGM", false);
    EXPECT_LT(Settled(), 1e-4);
}

}  // namespace
}  // namespace Engine::Testing
