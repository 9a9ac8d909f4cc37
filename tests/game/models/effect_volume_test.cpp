/*
 * Plays pooled effects with a remote sound and child sources, and checks the volume each source
 * ends up with. An effect is built as a template, taken from the pool, stepped until its parts
 * play, then handed back. A volume is the level of the source's setting multiplied by the master
 * level. The audio manager, the preferences and the listener's pause are shared state, so set-up
 * and tear-down order matters.
 */
#include "game/core/pool_system.h"
#include "game/models/effects/fx_collection.h"
#include "game/models/effects/game_effect.h"
#include "model_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_setter.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::ModelsTests {
namespace {

/// Effects with a one second remote sound, under a live audio manager whose settings are kept in a fresh folder:
/// master 0.8, effects 0.25, ambient 0.5.
class EffectVolumeTest : public ModelTest {
protected:
    // The folder carries the test's name and is emptied first, so neither another test nor an
    // earlier run that broke off can supply old settings. The data path is changed and the shared
    // preferences are reset before the audio manager is created, so that it works with the fresh
    // folder.
    void SetUp() override
    {
        ModelTest::SetUp();
        _folder =
            std::filesystem::temp_directory_path() /
            ("dravel-effect-volume-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Engine::DataFolder::SetPath(_folder);
        Engine::Preferences::ResetShared();
        catalog->RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
        Write("sounds/beep.wav", Wav(8000));
        manager = Engine::CreateObject("audio").AddComponent<Engine::AudioManager>();
        manager->SetVolumeLevelSetting("MASTER", 0.8f);
        manager->SetVolumeLevelSetting("SFX", 0.25f);
        manager->SetVolumeLevelSetting("AMBIENT", 0.5f);
    }
    // Undoes the set-up in reverse. The pause is lifted because a test may end with it on. The
    // scene goes before the preferences are reset, and the folder is deleted last, when the data
    // path no longer points at it.
    void TearDown() override
    {
        Engine::AudioListener::SetPause(false);
        ModelTest::TearDown();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(_folder);
    }

    /// A template with a child that holds an authored sound and a sound setter.
    GameEffect& Template(GameEffect::PlayMode mode)
    {
        Engine::SceneObject& object = Engine::CreateTemplate("blast");
        Engine::SceneObject& child = Engine::CreateObject("sparks");
        child.GetTransform().SetParent(&object.GetTransform(), false);
        Engine::AudioSource& crackle = child.AddComponent<Engine::AudioSource>();
        // 8000 samples at 8000 per second on one channel make one second of sound.
        crackle.clip = Engine::AudioClip::Create("crackle", 1, 8000, std::vector<std::int16_t>(8000, 5000));
        Engine::SceneObject& hum = Engine::CreateObject("hum");
        hum.GetTransform().SetParent(&object.GetTransform(), false);
        hum.AddComponent<Engine::AudioSource>().clip = crackle.clip;
        Engine::AudioSourceSetter& setter = hum.AddComponent<Engine::AudioSourceSetter>();
        // Gives hum a setting of its own, while sparks has a bare source that follows the effect's
        // volume.
        setter.type = Engine::AudioComponentSettingType::Ambient;
        GameEffect& effect = object.AddComponent<GameEffect>();
        effect.playMode = mode;
        effect.lifeTime = 3;
        effect.remoteRandomSoundEffects = {AssetReferenceAudioClip("sounds/beep.wav")};
        effect.SetPoolSize(2);
        return effect;
    }
    // Searches inactive children too, so it also works on a template. A missing part is recorded
    // as a test failure.
    static Engine::AudioSource& Part(GameEffect& effect, const std::string& name)
    {
        for (const auto& source : effect.GetComponentsInChildren<Engine::AudioSource>(true))
            if (source->Owner().Name() == name)
                return *source;
        ADD_FAILURE() << "no " << name;
        return *effect.GetComponent<Engine::AudioSource>();
    }
    /// Steps until the effect's collection has started (after its sound was fetched).
    bool Started(GameEffect& effect)
    {
        return StepUntil([&] { return Part(effect, "sparks").IsPlaying(); });
    }
    static std::size_t OneShots()
    {
        // One-shot sounds live on objects of their own outside the effect, so they are found by
        // name across the scene, inactive ones included.
        std::size_t count = 0;
        for (const auto& source : Engine::FindObjectsOfType<Engine::AudioSource>(true))
            count += source->Owner().Name() == "One shot audio" ? 1 : 0;
        return count;
    }

    std::filesystem::path _folder;
    Engine::Ref<Engine::AudioManager> manager;
};

TEST_F(EffectVolumeTest, AnEffectsOwnSourceFollowsItsSettingAndItsPartsTheEffectsVolume)
{
    GameEffect& prefab = Template(GameEffect::PlayMode::PlayClipAtAudioSource);
    // Changes the setting of the effect's own source only. The parts stay on the effects level,
    // which is why two different volumes are expected below.
    prefab.settingType = Engine::AudioComponentSettingType::Ambient;
    EXPECT_EQ(prefab.SettingId(), "AMBIENT");
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(Started(*copy));
    Engine::AudioSource& own = *copy->GetComponent<Engine::AudioSource>();
    ASSERT_TRUE(own.clip);
    EXPECT_FLOAT_EQ(own.clip->Length(), 1.0f) << "the remote sound";
    EXPECT_TRUE(own.IsPlaying());
    // 0.5 times 0.8 gives 0.4 here, and for the parts 0.25 times 0.8 gives 0.2.
    EXPECT_FLOAT_EQ(own.volume, 0.4f) << "ambient times master";
    EXPECT_FLOAT_EQ(Part(*copy, "sparks").volume, 0.2f) << "the parts play at effects times master";
    EXPECT_TRUE(Part(*copy, "hum").IsPlaying()) << "the sound setters are played with the rest";
    EXPECT_FALSE(Part(prefab, "hum").IsPlaying()) << "the template itself never plays";

    // Master off silences every part of the next use.
    PoolSystem::PushBack(Engine::Ref<IPoolDescriptor>(*copy));
    manager->SetVolumeIsOn("MASTER", false);
    // Taken after master was switched off, because the volumes are checked on a new use and not on
    // a copy that is already playing.
    Engine::Ref<GameEffect> next = PoolSystem::GetInstance(prefab);
    ASSERT_TRUE(Started(*next));
    EXPECT_FLOAT_EQ(next->GetComponent<Engine::AudioSource>()->volume, 0.0f);
    EXPECT_FLOAT_EQ(Part(*next, "sparks").volume, 0.0f);
}

TEST_F(EffectVolumeTest, APointSoundUsesTheEffectsDistancesAndAPausedListenerStartsNone)
{
    GameEffect& prefab = Template(GameEffect::PlayMode::PlayClipAtPoint);
    prefab.minPointDistance = 7;
    prefab.maxPointDistance = 70;
    // The quaternion takes w first, so this is no rotation. The position lies off the origin to
    // show that the sound is placed where the effect is.
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab, glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Started(*copy));
    Engine::Ref<Engine::AudioSource> shot;
    for (const auto& source : Engine::FindObjectsOfType<Engine::AudioSource>(true))
        if (source->Owner().Name() == "One shot audio")
            shot = source;
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetTransform().Position(), glm::vec3(4, 0, 0));
    // The setting type is left alone in this test, so the shot plays at effects times master, 0.25
    // times 0.8.
    EXPECT_FLOAT_EQ(shot->volume, 0.2f);
    EXPECT_FLOAT_EQ(shot->minDistance, 7.0f);
    EXPECT_FLOAT_EQ(shot->maxDistance, 70.0f);
    EXPECT_FLOAT_EQ(shot->spatialBlend, 1.0f);

    // While paused, the random sound is not even fetched; the visuals start all the same.
    StepFrames(100, 0.02);
    ASSERT_EQ(OneShots(), 0u) << "the one-shot ends with its sound";
    PoolSystem::PushBack(Engine::Ref<IPoolDescriptor>(*copy));
    // The pause must be on before the effect is taken from the pool, since that is when the sound
    // would be chosen and started.
    Engine::AudioListener::SetPause(true);
    Engine::Ref<GameEffect> paused = PoolSystem::GetInstance(prefab);
    StepFrames(5);
    EXPECT_EQ(OneShots(), 0u);
    EXPECT_TRUE(paused->Owner().ActiveSelf());
    // The effect is given its end time even without a sound, so a paused listener does not keep it
    // from running out.
    EXPECT_GE(paused->DestroyTime(), 0.0);
}

}  // namespace
}  // namespace Korvane::ModelsTests
