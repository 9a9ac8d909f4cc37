/*
 * Runs a zombie through stepped frames and judges its sounds from outside: whether its own audio
 * source is playing, for how many frames, and which placed one-shot objects exist. The fixture
 * writes silent WAV files into a temporary folder, serves them through an asset catalog and
 * registers a zombie and a player template. A test then spawns from those templates, calls Join
 * where players matter, and steps 30 frames a second, so clip lengths turn into frame counts. The
 * catalog, game instance, current map and data folder are shared state, which is why teardown
 * order matters.
 */
#include "title/gameplay/general_z_activity_component.h"
#include "title/gameplay/survival_map_info.h"
#include "title/gameplay/zombie_sound_data.h"
#include "title/gameplay/zombie_sound_manager.h"

#include "game/assets/remote_assets_manager.h"
#include "game/data/character_sound_data.h"
#include "game/data/damage_element.h"
#include "game/data/world/monster_character.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/movement/agent_nav_entity_movement.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/game_entity_model.h"
#include "game/network/base_game_network_manager.h"

#include "game/entities/entity_test_support.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/device/data_folder.h"
#include "engine/device/platform.h"
#include "engine/device/preferences.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "support/wav_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zombie_sound_test {

using entity_test_support::EntityNetTest;

// Each id is written into a template's network identity and passed again to Spawn, so the two must
// differ from each other.
constexpr int32_t ZombieAsset = 961;
constexpr int32_t PlayerAsset = 963;
constexpr int PlayerLayer = 17;
constexpr int MonsterLayer = 18;

/// A zombie that never lands a blow, so nobody is hurt but the one the test strikes.
class HarmlessZombie : public Korvane::MonsterCharacterEntity {
public:
    float GetAttackDistance(bool) const override { return 1.5f; }
    bool CanAttack() const override { return false; }
};

using Engine::Testing::WriteSilentWav;

/// Zombies on an 80 by 80 floor with a sound set whose clips differ in length, so that what a source plays shows in
/// how long it plays: groan 0.5 s, hurt 1.5 s, step 0.1 s; the alert plays as a placed one-shot.
class ZombieSoundTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        // The test's name keeps tests from sharing a folder. The folder is emptied first, because
        // a run that died before TearDown leaves its files behind.
        _root = std::filesystem::temp_directory_path() /
                ("dravel-zombie-sounds-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_root);
        WriteSilentWav(_root / "sounds/groan.wav", 0.5f);
        WriteSilentWav(_root / "sounds/hurt.wav", 1.5f);
        WriteSilentWav(_root / "sounds/step.wav", 0.1f);
        WriteSilentWav(_root / "sounds/alert.wav", 0.8f);
        Engine::DataFolder::SetPath(_root / "data");
        Engine::Preferences::ResetShared();
        // The fixture owns the catalog and the scene manager is handed a raw pointer to it, so the
        // catalog has to stay alive until TearDown unhooks it.
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        catalog->RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
        Engine::SceneManager::UseAssetCatalog(catalog.get());

        auto& floor = Engine::CreateObject("floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
        // tests spawn. It reaches 40 units each way from the origin.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});

        sounds = Engine::DataAsset::Create<Dravel::ZombieSoundData>("zombie sounds");
        // The list entries are paths relative to the catalog's root, so they must match the files
        // written above.
        sounds->groanSounds = {Korvane::AssetReferenceAudioClip("sounds/groan.wav")};
        sounds->hurtSounds = {Korvane::AssetReferenceAudioClip("sounds/hurt.wav")};
        sounds->alertSounds = {Korvane::AssetReferenceAudioClip("sounds/alert.wav")};
        sounds->normalFootsteps = {Korvane::AssetReferenceAudioClip("sounds/step.wav")};
        data = Engine::DataAsset::Create<Korvane::MonsterCharacter>("walker");
        data->characteristic = Korvane::MonsterCharacteristic::Normal;
        data->allyId = 1;
        // A range of 12 sorts the distances used by the tests: players at 30 are out of sight,
        // while those at 8 and 11 are within it.
        data->visualRange = 12;
        data->stats.baseStats.hp = 100;
        data->stats.baseStats.moveSpeed = 3;
        data->characterSoundData = sounds;
        element = Engine::DataAsset::Create<Korvane::DamageElement>("blunt");
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        // The same asset goes into both tables under the same key, and TearDown has to clear both.
        Korvane::GameInstance::Characters().insert_or_assign(data->DataId(), data);
        Korvane::GameInstance::MonsterCharacters().insert_or_assign(data->DataId(), data);
        map = Engine::DataAsset::Create<Dravel::SurvivalMapInfo>("town");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(map);

        Engine::SceneObject& zombie = Engine::CreateTemplate("zombie");
        zombie.SetLayer(MonsterLayer);
        zombie.AddComponent<Engine::NetworkIdentity>().hashAssetId = ZombieAsset;
        zombie.AddComponent<Engine::CapsuleCollider>();
        zombie.AddComponent<Engine::CrowdAgent>();
        zombie.AddComponent<Korvane::AgentNavEntityMovement>();
        auto& entity = zombie.AddComponent<HarmlessZombie>();
        entity.characterDatabase = data;
        // Source() reaches the zombie's audio source through this model, so without it there would
        // be nothing to sample.
        entity.model = zombie.AddComponent<Korvane::GameEntityModel>();
        zombie.AddComponent<Dravel::GeneralZActivityComponent>();
        zombie.AddComponent<Dravel::ZombieSoundManager>();
        // The template is registered once its components are complete, since later spawns refer to
        // it by asset id alone.
        server->RegisterSpawnable(zombie);
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.SetLayer(PlayerLayer);
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<Engine::CapsuleCollider>();
        playerTemplate.AddComponent<Korvane::PlayerCharacterEntity>();
        server->RegisterSpawnable(playerTemplate);
    }

    void TearDown() override
    {
        // The playing character is a pointer that does not own its player, so it is cleared before
        // the base teardown gets to the entities.
        Korvane::GameInstance::SetPlayingCharacter({});
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::MonsterCharacters().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
        // Loaded assets are released while the catalog is still installed. Then the scene manager
        // lets go of its raw pointer, and after that the catalog may be destroyed.
        Korvane::RemoteAssetsManager::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        // The folder goes last, when the catalog is gone and the data folder no longer points into
        // it.
        std::filesystem::remove_all(_root);
    }

    // Also stores the zombie in the fixture, where Source, RunFrames and Strike find it. Call this
    // before any of them; a second call would redirect them to the newer zombie.
    Engine::Ref<HarmlessZombie> SpawnZombie(Engine::Vec3 at)
    {
        zombie = Spawn<HarmlessZombie>(ZombieAsset, at);
        EXPECT_TRUE(zombie);
        zombie->SetCurrentHp(100);
        return zombie;
    }

    Engine::Ref<Korvane::PlayerCharacterEntity> SpawnPlayer(Engine::Vec3 at, bool local)
    {
        auto spawned = Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, at);
        EXPECT_TRUE(spawned);
        spawned->SetCurrentHp(100);
        // The shared pointer has an empty deleter because the scene owns the player. It does not
        // keep the player alive.
        if (local)
            Korvane::GameInstance::SetPlayingCharacter(
                std::shared_ptr<Korvane::IPlayerCharacterData>(&*spawned, [](Korvane::IPlayerCharacterData*) {}));
        return spawned;
    }

    Engine::Ref<Engine::AudioSource> Source() const { return zombie->CharacterModel()->GenericAudioSource(); }

    /// Server frames; counts the frames in which the zombie's own source is playing.
    int RunFrames(int frames)
    {
        int playing = 0;
        for (int i = 0; i < frames; ++i) {
            // Each pass is one frame of 1/30 s. The zombie's update, late update and state send
            // are called by hand after the step, and the source is sampled after them, so the
            // count reflects the frame's final state. 60 passes are two seconds.
            StepFrame(1.0 / 30);
            zombie->DoUpdate();
            zombie->DoLateUpdate();
            zombie->SendServerState(server->TickTimestamp());
            playing += Source()->IsPlaying() ? 1 : 0;
        }
        return playing;
    }

    /// The placed one-shots now playing, by clip name.
    static std::vector<std::string> OneShots()
    {
        std::vector<std::string> names;
        // Placed sounds are told apart by the name of their owner object, so the zombie's own
        // source is not listed. A clip's name is its file name without folder or extension, as in
        // "alert".
        for (const Engine::Ref<Engine::AudioSource>& source : Engine::FindObjectsOfType<Engine::AudioSource>())
            if (source->Owner().Name() == "One shot audio" && source->clip)
                names.push_back(source->clip->Name());
        return names;
    }

    void Strike(const Engine::Ref<Korvane::PlayerCharacterEntity>& attacker)
    {
        Korvane::DamageMap damage;
        // Minimum and maximum are both 1, which leaves nothing to chance and is small beside the
        // 100 hp a spawn starts with, so a zombie outlives several strikes.
        damage.insert_or_assign(element, Korvane::MinMaxFloat{1, 1});
        zombie->ApplyDamage(Korvane::HitBoxPosition::None, attacker->GetTransform().Position(), attacker->GetInfo(),
                            damage, Korvane::CharacterItem::Empty, {}, 0, 1);
    }

    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<Dravel::ZombieSoundData> sounds;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MonsterCharacter> data;
    Engine::Ref<Korvane::DamageElement> element;
    Engine::Ref<Dravel::SurvivalMapInfo> map;
    Engine::Ref<HarmlessZombie> zombie;
};

TEST_F(ZombieSoundTest, AnIdleZombieGroansOneGroanAtATimeAndAHitWaitsForItsEnd)
{
    SpawnZombie({0, 0, 0});
    // At 30 units the player is beyond the visual range of 12, so it is the strike and not a
    // sighting that disturbs the zombie.
    Engine::Ref<Korvane::PlayerCharacterEntity> far = SpawnPlayer({0, 0, 30}, false);
    Join();
    // Five frames are about 0.17 s, so the 0.5 s groan is still running when it is checked and
    // when the hit lands.
    RunFrames(5);
    ASSERT_TRUE(Source());
    EXPECT_TRUE(Source()->IsPlaying()) << "an idle zombie groans";
    EXPECT_TRUE(OneShots().empty());

    // The hit comes while the groan plays: the hurt sound is dropped, and the hit ends the idling.
    Strike(far);
    const int playing = RunFrames(60);
    // A whole groan is 15 frames and one more allows for rounding at the edge. The hurt sound
    // would give 45, and a new groan would also push the count over.
    EXPECT_LE(playing, 16) << "only what is left of the 0.5 s groan, not the 1.5 s hurt sound";
    EXPECT_FALSE(Source()->IsPlaying());

    Strike(far);
    // 1.5 s are 45 frames, so 40 leaves some slack, while a groan of 15 frames would fall far
    // short.
    EXPECT_GE(RunFrames(60), 40) << "on a quiet source the hurt sound plays, 1.5 s long";
}

TEST_F(ZombieSoundTest, AFirstSightingStopsTheGroanAndCriesOutOnceAsAPlacedSound)
{
    // Set before the spawn. This kind goes for a player it can see without being struck first.
    data->characteristic = Korvane::MonsterCharacteristic::Aggressive;
    SpawnZombie({0, 0, 0});
    SpawnPlayer({30, 0, 0}, false);
    Join();
    RunFrames(5);
    ASSERT_TRUE(Source()->IsPlaying());
    // 8 units is inside the visual range of 12, unlike the first player at 30, so this is the
    // first sighting.
    Engine::Ref<Korvane::PlayerCharacterEntity> near = SpawnPlayer({0, 0, 8}, false);
    Join();
    int alerts = 0;
    bool stopped = false;
    bool sawAlert = false;
    // Four seconds are 120 frames. The alert lasts 0.8 s, or 24 frames, so a repeated cry would
    // have time to show up after a silent gap.
    for (int i = 0; i < 30 * 4; ++i) {
        RunFrames(1);
        const std::vector<std::string> shots = OneShots();
        // Counts the change from no placed sound to some, so one cry lasting 24 frames counts
        // once. The clip, the stopped groan and the distances are checked at that moment too,
        // since the source may play something else later.
        if (!shots.empty() && !sawAlert) {
            ++alerts;
            EXPECT_EQ(shots, (std::vector<std::string>{"alert"}));
            stopped = !Source()->IsPlaying();
            for (const auto& source : Engine::FindObjectsOfType<Engine::AudioSource>())
                if (source->Owner().Name() == "One shot audio") {
                    EXPECT_FLOAT_EQ(source->minDistance, 40.0f);
                    EXPECT_FLOAT_EQ(source->maxDistance, 50.0f);
                }
        }
        sawAlert = !shots.empty();
    }
    EXPECT_EQ(alerts, 1) << "one cry for the first sighting, none while the chase goes on";
    EXPECT_TRUE(stopped) << "the groan was stopped for the alert";
    EXPECT_EQ(zombie->GetTargetEntity(), near.As<Korvane::BaseGameEntity>());
    EXPECT_TRUE(OneShots().empty()) << "the placed sound's object is gone once it has ended";
}

TEST_F(ZombieSoundTest, AChasingZombieStepsOnlyNearTheLocalPlayer)
{
    // Slow enough to keep the zombie walking to the end. The test runs 161 frames, about 5.4 s,
    // which is some 8 units at 1.5 a second; the target stands 11 away and the attack distance is
    // 1.5. At the fixture's speed of 3 it would arrive too early and stop stepping.
    data->stats.baseStats.moveSpeed = 1.5f;
    SpawnZombie({0, 0, 0});
    Engine::Ref<Korvane::PlayerCharacterEntity> target = SpawnPlayer({0, 0, 11}, false);
    // The chased player and the local one are different, so the footsteps can be shown to depend
    // on the local player's distance and not on the target's.
    Engine::Ref<Korvane::PlayerCharacterEntity> local = SpawnPlayer({59, 0, 0}, true);
    Join();
    RunFrames(5);
    Strike(target);  // the chase starts; the hurt sound is dropped, as the groan still plays
    Dravel::ZombieSoundManager& manager = *zombie->GetComponent<Dravel::ZombieSoundManager>();
    // The local player keeps beside the walking zombie, `side` units away; counts the footsteps that start.
    const auto steps = [&](float side, int frames) {
        int started = 0;
        // Starting from the present state keeps a sound that is already running from being counted
        // as a new step.
        bool wasPlaying = Source()->IsPlaying();
        for (int i = 0; i < frames; ++i) {
            // Moved before every frame because the zombie walks on. The offset runs along x while
            // the chase runs along z, so the distance stays at `side`.
            local->GetTransform().SetPosition(zombie->GetTransform().Position() + Engine::Vec3(side, 0, 0));
            RunFrames(1);
            const bool playing = Source()->IsPlaying();
            // A step lasts about 3 frames and the next comes about 12 frames after it began, so
            // there are quiet frames between them and each start is seen.
            started += playing && !wasPlaying ? 1 : 0;
            wasPlaying = playing;
        }
        return started;
    };
    steps(59, 16);  // the groan ends
    // 40 frames are 1.33 s, which holds about three steps at 0.4 s apart. The bounds of 2 and 4
    // allow for where the first one falls.
    const int near = steps(59, 40);
    EXPECT_GE(near, 2) << "0.1 s steps about every 0.4 s while it walks";
    EXPECT_LE(near, 4);
    // 15 frames are 0.5 s, longer than the step interval, so a step left over from the nearer
    // stretch has passed before the silence is checked.
    steps(61, 15);  // a step scheduled before may still sound
    EXPECT_FALSE(manager.IsFootstepPending()) << "61 units from the local player: no footsteps";
    EXPECT_EQ(steps(61, 15), 0);

    // The swap is made on the data asset the living zombie already uses, so it takes effect
    // without a new spawn. 30 frames would hold at least two steps if the zombie were still heard.
    data->characterSoundData = Engine::DataAsset::Create<Korvane::PlayerCharacterSoundData>("survivor sounds");
    EXPECT_EQ(steps(59, 30), 0) << "sound data of the player kind keeps a zombie silent";
    data->characterSoundData = sounds;
    EXPECT_GE(steps(59, 40), 2) << "its own kind of sound data again: it is heard again";
}

/// Counts the draws from the global random.
class CountingRandom : public Engine::RandomSource {
public:
    std::uint32_t NextBits() override
    {
        ++draws;
        // std::mt19937 returns a type that may be wider than 32 bits, though its values are not,
        // so the cast loses nothing.
        return static_cast<std::uint32_t>(bits());
    }
    int draws = 0;
    std::mt19937 bits{7};
};

TEST_F(ZombieSoundTest, OnAServerNothingPlaysAndEachPickStillDrawsItsRandom)
{
    SpawnZombie({0, 0, 0});
    // With a second clip in each list a pick has a real choice to make, so it needs a random draw.
    sounds->groanSounds.push_back(Korvane::AssetReferenceAudioClip("sounds/hurt.wav"));
    sounds->alertSounds.push_back(Korvane::AssetReferenceAudioClip("sounds/groan.wav"));
    Dravel::ZombieSoundManager& manager = *zombie->GetComponent<Dravel::ZombieSoundManager>();
    const auto counting = std::make_shared<CountingRandom>();
    // Installed after the spawn, so whatever the spawn drew is not counted.
    Engine::Random::SetSource(counting);
    // Platform kind and random source are global. A destructor puts them back on every way out of
    // the test, including an exception.
    struct Restore {
        ~Restore()
        {
            Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
            Engine::Random::SetSource(nullptr);
        }
    } restore;
    // The same picks on a server and then on a player's machine, from the same random bits.
    std::vector<int> draws;
    // The server pass comes first because sounds started in the desktop pass would still be
    // playing and would break the check for silence.
    for (const Engine::PlatformKind kind : {Engine::PlatformKind::Server, Engine::PlatformKind::Desktop}) {
        Engine::Platform::SetKind(kind);
        const bool heard = kind == Engine::PlatformKind::Desktop;
        const std::string_view name = Engine::Platform::KindName(kind);
        counting->draws = 0;
        // Count and seed are reset for each pass, so both platforms pick from an identical stream
        // and their counts can be compared.
        counting->bits.seed(7);
        manager.PlayRandomSound(Dravel::ZombieSoundData::BehaviourType::IdleGroan, false, false);
        manager.PlayRandomSound(Dravel::ZombieSoundData::BehaviourType::Alert, false, true);
        // Recorded before any frame is stepped, so the number covers the two picks and no draws
        // made during frames.
        draws.push_back(counting->draws);
        // Five frames are about 0.17 s, shorter than the shortest clip that can be picked (0.5 s).
        // StepFrame is used instead of RunFrames, so the zombie's updates are not called by hand
        // here.
        for (int i = 0; i < 5; ++i)
            StepFrame(1.0 / 30);
        EXPECT_EQ(Source()->IsPlaying(), heard) << name;
        // One and not two: the groan plays on the zombie's own source, and the alert is the one
        // placed in the scene.
        EXPECT_EQ(OneShots().size(), heard ? 1u : 0u) << name;
    }
    EXPECT_GE(draws[0], 2) << "one draw for each pick at least";
    EXPECT_EQ(draws[0], draws[1]) << "the server draws as the player's machine does";
}

}  // namespace zombie_sound_test

DESCRIBE(zombie_sound_test::HarmlessZombie, Korvane::MonsterCharacterEntity);
