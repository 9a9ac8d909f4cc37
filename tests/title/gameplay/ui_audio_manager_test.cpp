/*
 * Drives the interface sound manager through real clips and scenes written to a temporary folder,
 * and reads the result from its audio sources. Dedicated sounds and music get a player object
 * each, named kind:id:number, while one-shots and streak announcers play on the manager's own
 * source, so the tests look in two places. Clips load and players come and go over frames, which
 * is why most calls are followed by a step before the check. Volumes come from the engine's
 * settings, shared by all tests through one singleton object.
 */
#include "title/gameplay/ui_audio_manager.h"
#include "title/gameplay/ui_audio_players.h"

#include "game/assets/remote_assets_manager.h"
#include "game/entities/character/character_audio_settings.h"
#include "game/instance/game_instance.h"

#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "support/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ui_audio_manager_test {

using Dravel::EnumBGMList;
using Dravel::EnumSFXUIList;
using Dravel::KillStreakEnum;
using Dravel::UIAudioManager;

/// The sound manager with clips of distinct lengths (click 0.1 s, popup 0.5 s, the two tracks 4 s, a double kill
/// 0.6 s), a music entry that is only remote and has never played, and two files under "sounds/effect/".
class UIAudioManagerTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        folder = std::make_unique<Engine::Testing::SoundFolder>("ui-audio");
        for (const auto& [name, seconds] : {std::pair{"click", 0.1f},
                                            {"popup", 0.5f},
                                            {"login", 4.0f},
                                            {"menu", 4.0f},
                                            {"double", 0.6f},
                                            {"effect/Click2", 0.3f}})
            folder->Clip(name, seconds);
        std::filesystem::create_directories(folder->root / "scenes");
        for (const char* scene : {"home", "lobby", "town", "shed"})
            std::ofstream(folder->root / "scenes" / (std::string(scene) + ".json"))
                << R"({"name": ")" << scene << R"(", "objects": []})";
        instance = Engine::MakeShared<Korvane::GameInstance>();
        // Only these two scenes are given a role. "town" and "shed" exist as files but are named
        // nowhere in the instance, so "town" stands for a map in the scene test.
        instance->homeScene.SetSceneName("home");
        instance->lobbyScene.SetSceneName("lobby");
        Korvane::GameInstance::SetSingleton(instance);
        volumes = Engine::AudioManager::Singleton();

        MakeManager();
    }

    /// The sound manager as the first scene authors it: its fields set before it wakes.
    void MakeManager()
    {
        Engine::SceneObject& object = Engine::CreateObject("audio");
        object.SetActive(false);
        object.AddComponent<Engine::AudioSource>();
        manager = Engine::Ref<UIAudioManager>(object.AddComponent<UIAudioManager>());
        // Half a second at 44100 samples per second, at about 421 Hz (0.06 x 44100 / 2 pi) and
        // roughly half of full scale. It is the one entry with a direct clip, so it needs no
        // loading before its loudness is measured.
        std::vector<std::int16_t> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<std::int16_t>(16000.0 * std::sin(static_cast<double>(i) * 0.06));
        Dravel::SoundData accept(EnumSFXUIList::UI_Accept, EnumBGMList::Null,
                                 Engine::AudioClip::Create("tone", 1, 44100, tone), nullptr);
        manager->allSoundData = {Sound(EnumSFXUIList::UI_Click, EnumBGMList::Null, "click"),
                                 Sound(EnumSFXUIList::UI_Popup, EnumBGMList::Null, "popup"),
                                 Sound(EnumSFXUIList::Null, EnumBGMList::BGM_Login, "login"),
                                 Sound(EnumSFXUIList::Null, EnumBGMList::BGM_MainMenu, "menu"), accept};
        // Only the double kill has a line; the streak test relies on the triple kill having none.
        manager->killStreakSoundData = {{KillStreakEnum::DoubleKill, Clip("double")}};
        object.SetActive(true);
        StepFrame();
    }

    void TearDown() override
    {
        // The manager goes first, with a frame to let the destruction happen, while the game
        // instance is still installed. The folder goes last, after the clips loaded from it have
        // been released.
        Engine::Destroy(manager->Owner());
        StepFrame();
        Korvane::GameInstance::SetSingleton({});
        SceneTest::TearDown();
        Korvane::RemoteAssetsManager::ReleaseAll();
        folder.reset();
    }

    static Korvane::AssetReferenceAudioClip Clip(const std::string& name)
    {
        return Korvane::AssetReferenceAudioClip("sounds/" + name + ".wav");
    }

    static Dravel::SoundData Sound(EnumSFXUIList sfx, EnumBGMList bgm, const std::string& clip)
    {
        Dravel::SoundData data;
        data.sfxID = sfx;
        data.bgmID = bgm;
        data.remoteClip = Clip(clip);
        return data;
    }

    /// The names of the players the manager lists, in order.
    std::vector<std::string> Players() const
    {
        std::vector<std::string> names;
        // The list can hold references to players already destroyed, so empty ones are passed
        // over.
        for (const auto& player : manager->allAudioObject)
            if (player)
                names.push_back(player->Owner().Name());
        return names;
    }

    // One-shots add no player to the manager's list; they can be seen only among the clips of its
    // own source.
    std::vector<std::string> ManagerClips() const
    {
        std::vector<std::string> names;
        for (const auto& clip : manager->GetComponent<Engine::AudioSource>()->PlayingClips())
            names.push_back(clip->Name());
        return names;
    }

    // The newest player whose name starts with the prefix, so "BGM:" finds whatever track is on.
    // Without a match the result is null, which callers must rule out before using it.
    Engine::Ref<Engine::AudioSource> SourceOf(const std::string& prefix) const
    {
        const auto players = manager->PlayersNamed(prefix);
        return players.empty() ? nullptr : players.back()->GetComponent<Engine::AudioSource>();
    }

    std::unique_ptr<Engine::Testing::SoundFolder> folder;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Engine::AudioManager> volumes;
    Engine::Ref<UIAudioManager> manager;
};

TEST_F(UIAudioManagerTest, MusicSwitchesTracksAndDropsTheOtherPlayersButRefusesTheSameTrack)
{
    EXPECT_EQ(UIAudioManager::instance(), manager);
    manager->PlayBGM(EnumBGMList::BGM_Login, 1, true, false);
    manager->PlaySFX(EnumSFXUIList::UI_Popup, false, 1, false);
    StepFrame();
    // Both kinds draw their numbers from one counter: the music takes 0 and the popup 1.
    EXPECT_EQ(Players(), (std::vector<std::string>{"BGM:BGM_Login:0", "SFX:UI_Popup:1"}));
    EXPECT_EQ(manager->currentBGM, EnumBGMList::BGM_Login);
    const Engine::Ref<Engine::AudioSource> login = SourceOf("BGM:BGM_Login");
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->IsPlaying());
    EXPECT_TRUE(login->loop);
    EXPECT_EQ(login->priority, 130);

    manager->PlayBGM(EnumBGMList::BGM_Login, 1, true, false);
    StepFrame();
    EXPECT_EQ(Players().size(), 2u) << "the same track again is refused";

    manager->PlayBGM(EnumBGMList::BGM_MainMenu, 1, true, false);
    StepFrame();
    // The number is 2, so the refused call above used none up.
    EXPECT_EQ(Players(), (std::vector<std::string>{"BGM:BGM_MainMenu:2"})) << "the login music and the popup go";
    // The reference turns empty once the old player is destroyed.
    EXPECT_FALSE(login);

    const Engine::Ref<Engine::AudioSource> menu = SourceOf("BGM:BGM_MainMenu");
    StepFrames(10);
    const float into = menu->Time();
    manager->PlayBGM(EnumBGMList::BGM_MainMenu, 1, true, true);
    StepFrame();
    EXPECT_EQ(Players().size(), 1u) << "a replay plays the same source again";
    // The ten frames before moved the track on, so a smaller time after one more frame means that
    // it was started over.
    EXPECT_LT(menu->Time(), into);

    manager->StopAllBGM();
    StepFrame();
    EXPECT_TRUE(Players().empty());
    EXPECT_EQ(manager->currentBGM, EnumBGMList::Null);

    // A stop made while a track's clip still loads holds: the track does not start once its clip is there.
    Korvane::RemoteAssetsManager::ReleaseAll();
    // With the clips released just before, this track has to load again. No frame is stepped
    // before the stop, so the stop arrives while the load is pending; the five frames after it
    // give a late start time to show.
    manager->PlayBGM(EnumBGMList::BGM_Login, 1, true, false);
    manager->StopAllBGM();
    StepFrames(5);
    EXPECT_TRUE(Players().empty());
}

TEST_F(UIAudioManagerTest, InterfaceSoundsPlayOnceOrOnAPlayerOfTheirOwnThatEndsWithTheClip)
{
    manager->PlaySFX(EnumSFXUIList::UI_Click, false, 1, false);
    StepFrame();
    manager->PlaySFX(EnumSFXUIList::UI_Click, false, 1, false);
    StepFrame();
    EXPECT_EQ(Players(), (std::vector<std::string>{"SFX:UI_Click:0"})) << "a second dedicated click is refused";
    manager->PlaySFX(EnumSFXUIList::UI_Click, false, 1, true);
    StepFrame();
    EXPECT_EQ(ManagerClips(), (std::vector<std::string>{"click"})) << "a one-shot always plays";
    StepFrames(8);
    EXPECT_TRUE(Players().empty()) << "the player goes once its 0.1 s clip has played";

    // UI_Back is missing from allSoundData. The one-shot click from before has ended during the
    // eight frames, so the manager's source must be silent.
    manager->PlaySFX(EnumSFXUIList::UI_Back, false, 1, true);
    StepFrame();
    EXPECT_TRUE(ManagerClips().empty()) << "an id without an entry plays nothing";

    // Names compare by prefix: a running Click2 counts as Click.
    manager->LoadResPlayUI("Click2", false, 1, false);
    StepFrame();
    manager->LoadResPlayUI("Click", false, 1, false);
    StepFrame();
    // Click2 gets number 1, since neither the one-shots nor the refused click took one.
    EXPECT_EQ(Players(), (std::vector<std::string>{"SFX:Click2:1"}));
    manager->LoadResStopUI("Click");
    StepFrame();
    EXPECT_TRUE(Players().empty());

    // Numbers 0 and 1 are used, so these calls take 2 to 65533 and the next one returns 65534. The
    // counter then stands at 65535, which is given out as 0, and wraps to a real 0 after it; two
    // names in a row can therefore be equal.
    for (int i = 0; i < 65532; ++i)
        manager->GetAudioSourceId("x");
    EXPECT_EQ(manager->GetAudioSourceId("x"), "x:65534");
    EXPECT_EQ(manager->GetAudioSourceId("x"), "x:0") << "65535 reads as 0";
    EXPECT_EQ(manager->GetAudioSourceId("x"), "x:0") << "and the counter wraps to 0";
}

TEST_F(UIAudioManagerTest, VolumesFollowTheSettingsAndAreAppliedAgainOnChange)
{
    volumes->SetVolumeLevelSetting("MASTER", 0.5f);
    volumes->SetVolumeLevelSetting("BGM", 0.4f);
    volumes->SetVolumeLevelSetting("SFX", 0.8f);
    EXPECT_FLOAT_EQ(manager->GetBGMVolume(), 0.2f);
    EXPECT_FLOAT_EQ(manager->GetSFXVolume(), 0.4f);
    EXPECT_FLOAT_EQ(manager->GetUIVolume(), 0.5f) << "without a UI setting the master level";
    manager->PlayBGM(EnumBGMList::BGM_Login, 0.5f, true, false);
    manager->PlaySFX(EnumSFXUIList::UI_Popup, false, 1, false);
    StepFrame();
    // Master 0.5 x music 0.4 x the call's own ratio 0.5.
    EXPECT_FLOAT_EQ(SourceOf("BGM:")->volume, 0.1f);
    // A new effect starts at the interface volume, here the master level of 0.5, and not at the
    // effects' 0.4. Master x effects applies when a setting changes, as below.
    EXPECT_FLOAT_EQ(SourceOf("SFX:")->volume, 0.5f);

    volumes->SetVolumeLevelSetting("MASTER", 1.0f);
    // No frame is stepped after the setting changes: the new volumes are on the running sources
    // when the setter returns. The ratio of 0.5 must be remembered for this, 1 x 0.4 x 0.5.
    EXPECT_FLOAT_EQ(SourceOf("BGM:")->volume, 0.2f) << "music: master x music x its own ratio";
    EXPECT_FLOAT_EQ(SourceOf("SFX:")->volume, 0.8f) << "an effect: master x effects";
    volumes->SetVolumeLevelSetting("BGM", 1.0f);
    EXPECT_FLOAT_EQ(SourceOf("BGM:")->volume, 0.5f);
    EXPECT_FLOAT_EQ(SourceOf("SFX:")->volume, 0.8f);

    // The characters' sounds read the same settings.
    const auto settings = Korvane::ICharacterAudioSettings::Installed();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->SfxSettingId(), "SFX");
    EXPECT_FLOAT_EQ(settings->GetVolumeLevel("SFX"), 0.8f);
}

TEST_F(UIAudioManagerTest, FadesMoveTheTrackThatPlaysAndLeaveAnUnplayedOneAlone)
{
    manager->FadeBGMToValue(EnumBGMList::BGM_MainMenu, 0.3f, 1.0f);
    manager->FadeBGMToDefault(EnumBGMList::BGM_MainMenu, 1.0f);
    StepFrame();  // a registered track that never played has no source: nothing to fade, nothing thrown

    manager->PlayBGM(EnumBGMList::BGM_Login, 1, true, false);
    StepFrame();
    manager->FadeBGMToValue(EnumBGMList::BGM_Login, 0.2f, 0.5f);
    // Forty frames outlast the half-second fade, so the volume has settled at its target.
    StepFrames(40);
    EXPECT_NEAR(SourceOf("BGM:")->volume, 0.2f, 1e-4f);
    manager->FadeBGMToValue(EnumBGMList::BGM_Login, 0.9f, 1.0f);
    StepFrames(10);
    manager->LoadResFadeBGMToValue("BGM_Login", 0.5f, 0.2f);  // kills the fade where it stands
    StepFrames(20);
    // Had the one-second fade gone on, it would still be pulling towards 0.9 here. The second fade
    // finds the track by name, though it was started by its enum value.
    EXPECT_NEAR(SourceOf("BGM:")->volume, 0.5f, 1e-4f);

    // The listing is written to the error log, so its lines must be expected beforehand. The first
    // covers click and popup, the second the two tracks, the third the tone.
    Engine::Testing::ExpectLoggedError("SFX Name:  || Path:");
    Engine::Testing::ExpectLoggedError("BGM Name:  || Path:");
    Engine::Testing::ExpectLoggedError("SFX Name: tone || Path:");
    manager->ShowAllFilesList();  // entries with only a remote clip list an empty name, a direct clip its own
}

TEST_F(UIAudioManagerTest, TheSceneChoosesTheMusicAQuarterSecondAfterItLoads)
{
    Engine::SceneManager::LoadScene("home");
    // Eleven frames fall short of the quarter second and three more pass it; these counts depend
    // on the length of a test frame.
    StepFrames(11);
    EXPECT_EQ(manager->currentBGM, EnumBGMList::Null) << "not before 0.25 s";
    StepFrames(3);
    EXPECT_EQ(manager->currentBGM, EnumBGMList::BGM_Login);
    Engine::SceneManager::LoadScene("shed", Engine::LoadSceneMode::Additive);
    StepFrames(20);
    EXPECT_EQ(manager->currentBGM, EnumBGMList::BGM_Login) << "an additive load changes nothing";
    Engine::SceneManager::LoadScene("lobby");
    StepFrames(20);
    EXPECT_EQ(manager->currentBGM, EnumBGMList::BGM_MainMenu);
    // Number 1 follows the login music's 0: the additive load started no player, and the lobby
    // replaced the one there was.
    EXPECT_EQ(Players(), (std::vector<std::string>{"BGM:BGM_MainMenu:1"}));
    Engine::SceneManager::LoadScene("town");
    StepFrames(20);
    EXPECT_EQ(manager->currentBGM, EnumBGMList::Null) << "a map stops the music";
    EXPECT_TRUE(Players().empty());
}

TEST_F(UIAudioManagerTest, AStreakPlaysItsAnnouncerAndOneWithoutALineStaysSilent)
{
    manager->PlayKillStreak(KillStreakEnum::TripleKill);
    StepFrame();
    EXPECT_TRUE(ManagerClips().empty());
    manager->PlayKillStreak(KillStreakEnum::DoubleKill);
    StepFrame();
    EXPECT_EQ(ManagerClips(), (std::vector<std::string>{"double"}));
}

TEST_F(UIAudioManagerTest, AMasterVolumeOfAFifthIsHeardAtAFifthAfterARestart)
{
    // The loopback device mixes into memory, so loudness can be measured without a sound card.
    // Where it cannot be opened, the test is skipped, not failed.
    if (!Engine::Audio::OpenLoopback(44100))
        GTEST_SKIP() << "OpenAL has no loopback device";
    Engine::CreateObject("ears").AddComponent<Engine::AudioListener>();
    // The loudness of the tone, an interface sound, over its first tenth of a second.
    const auto heard = [this] {
        manager->PlaySFX(EnumSFXUIList::UI_Accept, false, 1, true);
        StepFrame();
        // 4410 samples a channel are a tenth of a second, well inside the tone. The root mean
        // square over them grows in proportion to the volume, so two results can be compared as a
        // ratio.
        const std::vector<float> samples = Engine::Audio::RenderLoopback(4410);
        double sum = 0;
        for (float sample : samples)
            sum += static_cast<double>(sample) * sample;
        StepFrames(40);  // the half-second tone ends
        return std::sqrt(sum / static_cast<double>(samples.size()));
    };
    const double full = heard();
    // Silence here would make the ratio at the end meaningless, so the test stops.
    ASSERT_GT(full, 0.01);

    volumes->SetVolumeLevelSetting("MASTER", 0.2f);
    // Both objects have to be gone before Singleton is asked again, or the old settings object
    // could answer with the level it still holds in memory.
    Engine::Destroy(manager->Owner());
    Engine::Destroy(volumes->Owner());
    StepFrame();
    Engine::Preferences::ResetShared();  // saved, and read again by the next start's settings
    volumes = Engine::AudioManager::Singleton();
    MakeManager();
    EXPECT_FLOAT_EQ(manager->GetMasterVolume(), 0.2f);
    // The lambda reads the manager member at each call and so plays through the new one. The tone
    // has no interface setting of its own, which leaves the master level alone to scale it.
    EXPECT_NEAR(heard() / full, 0.2, 0.01);
    Engine::Audio::Close();
}

}  // namespace ui_audio_manager_test
