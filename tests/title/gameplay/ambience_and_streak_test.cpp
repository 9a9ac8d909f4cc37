/*
 * Checks, by stepping frames, that ambient zones of one kind follow a shared clock and that the
 * local player's kills build a timed streak with matching icon, text and sound. The ambience
 * fixture sets up the sound manager, the day/night controller and a spawnable player; its helpers
 * place zones, move players and read what plays. The streak fixture extends it, so the notice
 * works with the same manager and characters. Frame counts assume 0.02 s a frame: 25 frames are
 * half a second. The scratch sound folder is made first and released last, around everything that
 * plays from it.
 */
#include "title/gameplay/day_night_controller.h"
#include "title/gameplay/ui_audio_manager.h"
#include "title/gameplay/ui_audio_players.h"
#include "title/gameplay/ui_kill_streak_notify_manager.h"

#include "game/assets/remote_assets_manager.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"

#include "game/entities/entity_test_support.h"

#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"
#include "support/wav_file.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ambience_and_streak_test {

using Dravel::AmbientSoundPlayer;
using Dravel::EnumAmbientList;
using Dravel::UIAudioManager;
using entity_test_support::EntityNetTest;

// Ties the template registered in SetUp to the spawns in SpawnPlayer; both must use the same id.
constexpr int32_t PlayerAsset = 973;

/// The sound manager with one ambience kind, the forest: a 3 s day clip and a 2 s night clip; a day/night
/// controller standing at day; players that walk into trigger zones of the forest, 4 units wide.
class AmbienceTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        folder = std::make_unique<Engine::Testing::SoundFolder>("ambience");
        folder->Clip("day", 3.0f);
        folder->Clip("night", 2.0f);
        folder->Clip("double", 0.6f);
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);

        // Stays inactive while its components are added and the sound tables filled, so the
        // manager is complete when it is activated.
        Engine::SceneObject& audio = Engine::CreateObject("audio");
        audio.SetActive(false);
        audio.AddComponent<Engine::AudioSource>();
        manager = Engine::Ref<UIAudioManager>(audio.AddComponent<UIAudioManager>());
        Dravel::AmbientSoundData forest;
        // Key 0 holds the day clips and key 1 the night clips. With one clip under each key, the
        // next clip of the same time of day is the same one again, which keeps the expected names
        // predictable.
        forest.ambId = EnumAmbientList::Forest;
        forest.eachTimeSounds = {{0, {Korvane::AssetReferenceAudioClip("sounds/day.wav")}},
                                 {1, {Korvane::AssetReferenceAudioClip("sounds/night.wav")}}};
        manager->allAmbientData = {forest};
        // Only the double kill has a sound, so a test can tell an announced streak from a silent
        // one.
        manager->killStreakSoundData = {
            {Dravel::KillStreakEnum::DoubleKill, Korvane::AssetReferenceAudioClip("sounds/double.wav")}};
        audio.SetActive(true);

        Engine::SceneObject& sky = Engine::CreateObject("day night");
        sky.SetActive(false);
        dayNight = Engine::Ref<Dravel::DayNightController>(sky.AddComponent<Dravel::DayNightController>());
        dayNight->_skyboxColorSet.assign(7, glm::vec4(1.0f));
        // With no transition time a stage change need not be waited out in the tests.
        dayNight->_transitionTime = 0.0f;
        sky.SetActive(true);
        StepFrame();
        // Stages 2 and 3 count as day and stage 5 as night in the tests below.
        dayNight->SetCurrentTimeStage(2);

        Engine::SceneObject& player = Engine::CreateTemplate("player");
        player.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        player.AddComponent<Engine::CapsuleCollider>();
        auto& body = player.AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where Walk puts it instead of falling out
        // of a zone between steps.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        player.AddComponent<Korvane::PlayerCharacterEntity>();
        server->RegisterSpawnable(player);
    }

    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter({});
        // The manager goes first, and the frame after it still runs with the game instance set.
        // The assets are released next, and the folder last, because its destructor detaches the
        // catalog and deletes the clip files.
        Engine::Destroy(manager->Owner());
        StepFrame();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
        Korvane::RemoteAssetsManager::ReleaseAll();
        folder.reset();
    }

    // Only a spawn with `local` set becomes the playing character; a later local spawn would
    // replace the earlier one. A failed spawn is reported but does not stop the test, so the
    // caller then gets an empty reference.
    Engine::Ref<Korvane::PlayerCharacterEntity> SpawnPlayer(Engine::Vec3 at, bool local)
    {
        auto spawned = Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, at);
        EXPECT_TRUE(spawned);
        if (local)
            Korvane::GameInstance::SetPlayingCharacterAsEntity(spawned.As<Korvane::BasePlayerCharacterEntity>());
        return spawned;
    }

    Engine::Ref<AmbientSoundPlayer> Zone(Engine::Vec3 at)
    {
        // Inactive until the collider, source and sound kind are in place, as with the manager.
        Engine::SceneObject& object = Engine::CreateObject("forest");
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        auto& sphere = object.AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(2.0f);
        sphere.SetIsTrigger(true);
        object.AddComponent<Engine::AudioSource>();
        auto& zone = object.AddComponent<AmbientSoundPlayer>();
        zone.soundData.ambId = EnumAmbientList::Forest;
        object.SetActive(true);
        return Engine::Ref<AmbientSoundPlayer>(zone);
    }

    // Gives an empty string when the zone has no source, is not playing or has no clip, so one
    // comparison with "" covers silence in each form.
    static std::string ClipOf(const Engine::Ref<AmbientSoundPlayer>& zone)
    {
        const Engine::Ref<Engine::AudioSource>& source = zone->soundData.source;
        return source && source->IsPlaying() && source->clip ? source->clip->Name() : std::string();
    }

    // Sets the position in one jump, with nothing crossed on the way, then steps frames so that
    // the trigger enter or exit can reach the zone.
    void Walk(const Engine::Ref<Korvane::PlayerCharacterEntity>& player, Engine::Vec3 to, int frames = 3)
    {
        player->GetTransform().SetPosition(to);
        StepFrames(frames);
    }

    // The forest's shared state in the manager, not a zone's own copy. It is dereferenced
    // unchecked, so the manager must be alive and the forest registered.
    const Dravel::AmbientSoundData& Clock() const { return *manager->RegisteredAmbient(EnumAmbientList::Forest); }

    std::unique_ptr<Engine::Testing::SoundFolder> folder;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<UIAudioManager> manager;
    Engine::Ref<Dravel::DayNightController> dayNight;
};

TEST_F(AmbienceTest, ZonesOfAKindPlayInStepAndTakeTheNextClipTogether)
{
    // The player starts 20 units away and the zones reach only 2 units from their centres, so both
    // begin silent. They stand 20 units apart, so the player is never in both.
    Engine::Ref<Korvane::PlayerCharacterEntity> local = SpawnPlayer({0, 0, -20}, true);
    const Engine::Ref<AmbientSoundPlayer> first = Zone({0, 0, 0});
    const Engine::Ref<AmbientSoundPlayer> second = Zone({20, 0, 0});
    StepFrames(25);
    // Stops the test here if no clip was chosen, since the lines below read through it.
    ASSERT_TRUE(Clock().currentClip);
    EXPECT_EQ(Clock().currentClip->Name(), "day");
    EXPECT_FLOAT_EQ(Clock().clipTime, 0.0f) << "after the turn to day the clock waits for a zone to play";
    EXPECT_EQ(ClipOf(first), "");

    Walk(local, {0, 0, 0});
    EXPECT_TRUE(first->isPlayerNearby);
    EXPECT_EQ(ClipOf(first), "day");
    StepFrames(25);
    EXPECT_GT(Clock().clipTime, 0.2f) << "and runs once one has";
    // The short trip out and back shows that the clock keeps its place: a zone restarting from 0
    // would miss it by far more than 0.05 s.
    Walk(local, {0, 0, -20});
    Walk(local, {0, 0, 0});
    EXPECT_NEAR(first->soundData.source->Time(), Clock().clipTime, 0.05f) << "re-entered at the kind's clock";

    Walk(local, {20, 0, 0});
    EXPECT_EQ(ClipOf(first), "") << "leaving stops the zone at once";
    EXPECT_EQ(ClipOf(second), "day");
    EXPECT_NEAR(second->soundData.source->Time(), Clock().clipTime, 0.05f);

    // The 3 s clip runs out for the kind: every zone nearby starts the next clip at 0.
    const float left = 3.0f - Clock().clipTime;
    // Steps just past the end of the clip: with the clock at 0.8 s, 2.2 s remain, which is 110
    // frames plus 3 to spare. Few enough frames follow the restart for both times to be under 0.2
    // s.
    StepFrames(static_cast<int>(left / 0.02f) + 3);
    EXPECT_LT(Clock().clipTime, 0.2f);
    EXPECT_EQ(ClipOf(second), "day");
    EXPECT_LT(second->soundData.source->Time(), 0.2f);
}

TEST_F(AmbienceTest, OnlyTheLocalPlayersOwnCharacterStartsAZone)
{
    // The local player stays outside throughout, so a zone that started could only have been
    // started by the other character.
    SpawnPlayer({0, 0, -20}, true);
    Engine::Ref<Korvane::PlayerCharacterEntity> other = SpawnPlayer({0, 0, 20}, false);
    const Engine::Ref<AmbientSoundPlayer> zone = Zone({0, 0, 0});
    StepFrames(5);
    Walk(other, {0, 0, 0});
    EXPECT_FALSE(zone->isPlayerNearby) << "another player of the same class does not start it";
    EXPECT_EQ(ClipOf(zone), "");
}

TEST_F(AmbienceTest, ATurnToNightJumpsEveryKindToANightClipAtItsStart)
{
    Engine::Ref<Korvane::PlayerCharacterEntity> local = SpawnPlayer({0, 0, -20}, true);
    const Engine::Ref<AmbientSoundPlayer> zone = Zone({0, 0, 0});
    Walk(local, {0, 0, 0});
    // 40 frames outside are 0.8 s, so passing 0.5 s shows that the clock runs on after the last
    // listener has left.
    Walk(local, {0, 0, -20}, 40);
    EXPECT_EQ(ClipOf(zone), "");
    EXPECT_GT(Clock().clipTime, 0.5f);
    const float before = Clock().clipTime;
    dayNight->SetCurrentTimeStage(3);  // still day: nothing changes
    StepFrame();
    EXPECT_EQ(Clock().currentClip->Name(), "day");
    EXPECT_GT(Clock().clipTime, before);

    dayNight->SetCurrentTimeStage(5);  // night, with nobody near: the clock waits at the start of the night clip
    // 20 frames are 0.4 s, long enough for a running clock to show; staying at exactly 0 proves
    // that it waits.
    StepFrames(20);
    EXPECT_EQ(Clock().currentClip->Name(), "night");
    EXPECT_FLOAT_EQ(Clock().clipTime, 0.0f);

    Walk(local, {0, 0, 0});
    EXPECT_EQ(ClipOf(zone), "night");
    StepFrames(20);
    EXPECT_GT(Clock().clipTime, 0.2f) << "the clock runs again once a zone has played it";
}

/// The kill streak notice over the same world: kills of the local player, shown with five icons and four texts.
class KillStreakTest : public AmbienceTest {
protected:
    void SetUp() override
    {
        // The base fixture has to come first: it registers the player template that both spawns
        // use.
        AmbienceTest::SetUp();
        local = SpawnPlayer({0, 0, 0}, true);
        other = SpawnPlayer({5, 0, 0}, false);
        Engine::SceneObject& root = Engine::CreateObject("streak");
        root.SetActive(false);
        root.AddComponent<Engine::RectTransform>();
        for (int i = 0; i < 5; ++i)
            icons.push_back(Engine::MakeShared<Engine::UISprite>());
        for (int i = 0; i < 4; ++i)
            texts.push_back(Engine::MakeShared<Engine::UISprite>());
        notice = Engine::Ref<Dravel::UIKillStreakNotifyManager>(root.AddComponent<Dravel::UIKillStreakNotifyManager>());
        notice->streakIcon = Image(root, "icon");
        notice->streakTextImage = Image(root, "text");
        notice->streakBackground = Image(root, "background");
        notice->streakeIconStandard = icons;
        notice->streakeTextSprite = texts;
        root.SetActive(true);
        StepFrame();
    }

    // Makes a child object with an image, one for each part of the notice.
    static Engine::Ref<Engine::ImageGraphic> Image(Engine::SceneObject& parent, const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name, parent.GetTransform());
        object.AddComponent<Engine::RectTransform>();
        return Engine::Ref<Engine::ImageGraphic>(object.AddComponent<Engine::ImageGraphic>());
    }

    // Reports a kill straight to the notice by the killer's object id; no victim or damage is
    // involved.
    void Kill(const Engine::Ref<Korvane::PlayerCharacterEntity>& killer,
              Korvane::HitBoxPosition hit = Korvane::HitBoxPosition::Body)
    {
        notice->ShowKillStreak(killer->GetObjectId(), hit);
    }

    // Names of the clips sounding now on the manager's own source, so it must be read before a
    // clip ends: the 0.6 s "double" lasts 30 frames.
    std::vector<std::string> Announced() const
    {
        std::vector<std::string> names;
        for (const auto& clip : manager->GetComponent<Engine::AudioSource>()->PlayingClips())
            names.push_back(clip->Name());
        return names;
    }

    Engine::Ref<Korvane::PlayerCharacterEntity> local;
    Engine::Ref<Korvane::PlayerCharacterEntity> other;
    std::vector<Engine::Ref<Engine::UISprite>> icons;
    std::vector<Engine::Ref<Engine::UISprite>> texts;
    Engine::Ref<Dravel::UIKillStreakNotifyManager> notice;
};

TEST_F(KillStreakTest, KillsWithinTwoSecondsOfEachOtherBuildAStreak)
{
    struct Row {
        std::vector<float> gaps;  ///< Seconds before each kill.
        int count;
        bool firstKill;
        int icon;
        int text;  ///< -1: the text is hidden.
    };
    // The icon index is the count less one, held at 4, and the text index is one below the icon: 3
    // kills give icon 2 and text 1, 7 kills give icon 4 and text 3. The second row spans 3 s in
    // all, so it passes only if each kill restarts the two seconds.
    const Row rows[] = {
        {{0.0f}, 1, false, 0, -1},
        {{0.0f, 1.5f, 1.5f}, 3, false, 2, 1},
        {{0.0f, 2.1f}, 1, false, 0, -1},  // the streak ran out before the second kill
        {{0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 7, false, 4, 3},
    };
    for (const Row& row : rows) {
        notice->ResetStreak();
        // 2.4 s without a kill, longer than the window, so no row inherits time from the one
        // before.
        StepFrames(120);
        for (float gap : row.gaps) {
            // Adding a half rounds to the nearest frame, as the cast alone would cut 24.99 to 24.
            // A gap of 1.5 s gives 75 frames and 2.1 s gives 105, on either side of the 100-frame
            // window.
            StepFrames(static_cast<int>(gap / 0.02f + 0.5f));
            Kill(local);
        }
        EXPECT_EQ(notice->KillCount(), row.count) << row.gaps.size() << " kills";
        EXPECT_EQ(notice->IsFirstKill(), row.firstKill);
        EXPECT_EQ(notice->streakIcon->Sprite(), icons[static_cast<std::size_t>(row.icon)]);
        EXPECT_EQ(notice->streakTextImage->Owner().ActiveSelf(), row.text >= 0);
        if (row.text >= 0)
            EXPECT_EQ(notice->streakTextImage->Sprite(), texts[static_cast<std::size_t>(row.text)]);
    }
    EXPECT_EQ(Dravel::UIKillStreakNotifyManager::GetStreakByKillCount(2), Dravel::KillStreakEnum::DoubleKill);
    // Counts past five keep the highest streak.
    EXPECT_EQ(Dravel::UIKillStreakNotifyManager::GetStreakByKillCount(9), Dravel::KillStreakEnum::PentaKill);
}

TEST_F(KillStreakTest, ADoubleKillIsAnnouncedAndOthersKillsCountForNothing)
{
    Kill(other);
    EXPECT_EQ(notice->KillCount(), 0) << "another player's kill";
    Kill(local);
    StepFrame();
    EXPECT_TRUE(Announced().empty()) << "no line is authored for a first kill";
    // A head hit still announces the double kill, and nothing else with it.
    Kill(local, Korvane::HitBoxPosition::Head);
    StepFrame();
    EXPECT_EQ(Announced(), (std::vector<std::string>{"double"}));

    Engine::Time::SetTimeScale(0.0f);
    // 200 frames would be 4 s at normal speed, twice the window, so the count survives only
    // because the streak follows scaled time.
    StepFrames(200);
    EXPECT_EQ(notice->KillCount(), 2) << "while the game stands still the streak does not run out";
    // The scale is global, so it is put back before going on; 110 frames are then 2.2 s, enough to
    // end the streak.
    Engine::Time::SetTimeScale(1.0f);
    StepFrames(110);
    EXPECT_EQ(notice->KillCount(), 0);
}

}  // namespace ambience_and_streak_test
